#pragma once
// The machinery of TPivraPivot, not part of its API: the buttons of the last rebuild, the counts
// that placed them, the re-entry guards, and the helpers that make, free and find buttons. Only
// the panel's own files and its tests (through their test peer) include this header;
// applications use pivotpanel.h.

#include "pivot/pivotpanel.h"

#include "pivra/widgets_export.h"
#include <QPointer>
#include <vector>

namespace pivra {

struct PIVRA_WIDGETS_EXPORT TPivraPivot::TPrivate {
    explicit TPrivate(TPivraPivot& Panel) : q(Panel) {}

    // A button of Kind for Group, owned by the panel and shown; iDim -1.
    TPivotButton* NewButton(TPivotButtonKind Kind, TDimGroup Group);
    void DestroyButton(QPointer<TPivotButton>& Button);
    void DestroyDimensionButtons();
    void DestroyAll();
    void HandSourceToButtons();
    // The on-demand button is wanted: the cube's map has items that may still be loaded.
    bool HasOnDemandItems() const;
    // The dimensions of Group in position order.
    std::vector<int> GroupDimensions(TDimGroup Group) const;

    // Which groups are shown, their button counts (0 for a group not shown: R rows, C columns,
    // S the summary area with the fixed dimensions) and the spacings (B border width, BS button
    // spacing, GS group spacing) (pivotpanel_layout.cpp).
    struct TShown {
        bool Rows, Cols, Sums;
        int R, C, S;
        int B, BS, GS;
    };
    TShown Shown() const;

    TPivraPivot& q;

    std::vector<QPointer<TPivotButton>> Buttons; // by dimension index; null where none
    bool HasButtonList = false;                  // Buttons was made by a rebuild
    QPointer<TPivotButton> RowsCaption, ColsCaption, SummaryButton, InactiveButton;
    // The dimensions in dgRows, dgColumns and dgFixed at the last rebuild.
    int RowButtonCount = 0, ColButtonCount = 0, FixedButtonCount = 0;
    int SummaryAreaButtons = 1; // the summary button, and the on-demand button when it exists
    int CaptionSize = 0;        // a caption's length along its group; ButtonHeight when made
    // Re-entry guards: summary-area buttons being made or freed; every button being freed.
    bool InSummaryArea = false;
    bool DestroyingAll = false;
};

} // namespace pivra
