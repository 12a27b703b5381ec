#pragma once
// TPivraPivot: a panel that shows a TPivraSource's layout as rows of pivot buttons: the current
// summary (and, when the cube loads some items only on demand, a button listing them), the fixed
// dimensions, a caption and one button per dimension for the rows, the same for the columns. The
// buttons carry the user's interaction; the panel creates them, keeps one per dimension and places
// them in one of three arrangements. It listens to its source through a TPivotDataLink and
// rebuilds its buttons after every change the source publishes.
//
// The panel owns its buttons: they are not written to a form, and they are freed with
// deleteLater, because a button may be the one whose own command made the source rebuild.

#include "pivot/pivotbutton.h"
#include "source/pivrasource.h"
#include "ui/panel.h"

#include "pivra/widgets_export.h"
#include <QFlags>
#include <QObject>
#include <QPointer>
#include <memory>

namespace pivra {

namespace PivraPivotEnums {
Q_NAMESPACE_EXPORT(PIVRA_WIDGETS_EXPORT)
// How the groups are arranged: side by side in one row, one under another in one column, or the
// summary area and the columns in the top row with the rows down the left side.
enum TPivraButtonPosition { xtHorizontal, xtVertical, xtLeftTop };
Q_ENUM_NS(TPivraButtonPosition)
enum TPivraPivotOption { xtRows = 1, xtColumns = 2, xtSummaries = 4 };
Q_DECLARE_FLAGS(TPivraPivotOptions, TPivraPivotOption)
Q_FLAG_NS(TPivraPivotOptions)
} // namespace PivraPivotEnums
PIVRA_WIDGETS_EXPORT Q_DECLARE_OPERATORS_FOR_FLAGS(
    PivraPivotEnums::TPivraPivotOptions) using PivraPivotEnums::TPivraButtonPosition;
using PivraPivotEnums::TPivraPivotOption;
using PivraPivotEnums::TPivraPivotOptions;
using enum PivraPivotEnums::TPivraButtonPosition;
using enum PivraPivotEnums::TPivraPivotOption;

class TPivraPivot;

// The panel's attachment to its source.
class PIVRA_WIDGETS_EXPORT TPivotDataLink : public TPivraDataLink {
public:
    explicit TPivotDataLink(TPivraPivot* Panel) : FPanel(Panel) {}
    TPivraPivot* Panel() const { return FPanel; }
    void SetPanel(TPivraPivot* Value) { FPanel = Value; }
    // Nothing without a panel or while Busy. nkSummaryChange repaints; nkSourceChange hands the
    // link's source to the panel; the other kinds rebuild the buttons.
    void Notify(TPivraNotifyKind Kind) override;

private:
    TPivraPivot* FPanel; // the panel that owns the link, or nullptr once it is going
};

class PIVRA_WIDGETS_EXPORT TPivraPivot : public TCustomPanel {
    Q_OBJECT
    Q_CLASSINFO("default:ButtonAutoSize", "True")
    Q_CLASSINFO("default:GroupLayout", "xtHorizontal")
    Q_CLASSINFO("default:Groups", "[xtRows, xtColumns, xtSummaries]")
    Q_CLASSINFO("default:ButtonSpacing", "0")
    Q_CLASSINFO("default:ButtonWidth", "64")
    Q_CLASSINFO("default:ButtonHeight", "24")
    Q_CLASSINFO("default:GroupSpacing", "10")
    Q_PROPERTY(bool ButtonAutoSize READ ButtonAutoSize WRITE SetButtonAutoSize)
    Q_PROPERTY(TPivraSource* PivraSource READ PivraSource WRITE SetPivraSource)
    Q_PROPERTY(
        PivraPivotEnums::TPivraButtonPosition GroupLayout READ GroupLayout WRITE SetGroupLayout)
    Q_PROPERTY(pivra::PivraPivotEnums::TPivraPivotOptions Groups READ Groups WRITE SetGroups)
    Q_PROPERTY(int ButtonSpacing READ ButtonSpacing WRITE SetButtonSpacing)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(int GroupSpacing READ GroupSpacing WRITE SetGroupSpacing)

public:
    // Defaults, no source; the caption is the panel's name.
    explicit TPivraPivot(QWidget* Owner = nullptr);
    ~TPivraPivot() override;

    // ---- Published (each setter stores, then UpdateButtons)
    bool ButtonAutoSize() const { return FButtonAutoSize; }
    void SetButtonAutoSize(bool Value);
    TPivraSource* PivraSource() const { return FPivraSource; }
    // Also hands the source to every pivot button on the panel.
    void SetPivraSource(TPivraSource* Value);
    TPivraButtonPosition GroupLayout() const { return FGroupLayout; }
    void SetGroupLayout(TPivraButtonPosition Value);
    TPivraPivotOptions Groups() const { return FGroups; }
    void SetGroups(TPivraPivotOptions Value);
    int ButtonSpacing() const { return FButtonSpacing; }
    void SetButtonSpacing(int Value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value);
    int GroupSpacing() const { return FGroupSpacing; }
    void SetGroupSpacing(int Value);
    void SetBorderWidth(int Value) override;
    void SetBorderStyle(TBorderStyle Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The natural size for a Qt layout: the shown buttons at ButtonWidth x ButtonHeight in the
    // GroupLayout, with their captions and spacings, inside the border. A horizontal panel is one
    // button row high (a vertical one a button wide) also before it has buttons.
    QSize sizeHint() const override;
    // One button inside the border.
    QSize minimumSizeHint() const override;

    // ---- Buttons
    // Rebuilds the button set for the source's layout and places it; with no active source the
    // panel is empty and shows its name.
    void UpdateButtons();
    // The button of dimension Dim, made when missing; nothing unless the source is active.
    void EnsureButton(int Dim);
    // The size of a dimension button, from the panel's size when ButtonAutoSize.
    void GetButtonSize(int& Width, int& Height) const;
    // Places every button for GroupLayout (only with an active source), and puts those in sight
    // in the Tab order in their visual order, from the panel's place in it.
    void LayoutButtons();

    // What the last rebuild made (nullptr: none).
    TPivotButton* DimensionButton(int Dim) const;
    int ButtonCount() const;
    TPivotButton* RowsCaption() const;
    TPivotButton* ColsCaption() const;
    TPivotButton* SummaryButton() const;
    TPivotButton* InactiveButton() const;

    TPivotDataLink* Link() const { return FLink.get(); }

protected:
    void AdjustClientRect(QRect& Rect) const override;
    // A pivot button put on the panel (by a form or in code) gets the panel's source.
    bool event(QEvent* Event) override;
    void Resize() override;
    void Loaded() override;

private:
    friend class TPivraPivotTestPeer; // the tests' view of the machinery

    // The panel's machinery (pivotpanel_p.h): the buttons it made, the counts that placed them,
    // the re-entry guards.
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
    void ChainTabOrder();

    std::unique_ptr<TPivotDataLink> FLink;
    QPointer<TPivraSource> FPivraSource; // not owned
    bool FButtonAutoSize = true;
    TPivraButtonPosition FGroupLayout = xtHorizontal;
    TPivraPivotOptions FGroups = TPivraPivotOptions(xtRows | xtColumns | xtSummaries);
    int FButtonSpacing = 0;
    int FButtonWidth = 64;
    int FButtonHeight = 24;
    int FGroupSpacing = 10;
};

// Registers TPivraPivot and TPivotButton with the class registry.
PIVRA_WIDGETS_EXPORT void RegisterPivotClasses();

} // namespace pivra
