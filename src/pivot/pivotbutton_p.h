#pragma once
// The machinery of TPivotButton, not part of its API: the state of a press and of a drag, the
// drop marker a button shows while another one is dragged over it, its menu, and the helpers of
// the drag (pivotbutton_drag.cpp), the menus (pivotbutton_menus.cpp) and the tooltip
// (pivotbutton.cpp). Only the button's own files and its tests (through their test peer) include
// this header; applications use pivotbutton.h.

#include "pivot/pivotbutton.h"

#include "pivra/widgets_export.h"
#include <QPoint>
#include <QPointer>

namespace pivra {

struct PIVRA_WIDGETS_EXPORT TPivotButton::TPrivate {
    explicit TPrivate(TPivotButton& Button) : q(Button) {}

    // ---- The drag
    // Sets the marker this button shows while another one is dragged over it; repaints.
    void SetDropMarker(TPivotDropZone Value);
    void StartDrag();
    void EndDrag();
    void TrackDrag(const QPoint& Global);
    void Drop(const QPoint& Global);
    // The pivot button under the screen point Global, or nullptr.
    TPivotButton* ButtonAt(const QPoint& Global) const;
    // Alt+Left / Alt+Right move one place along the group, Alt+Up / Alt+Down to the other axis.
    bool KeyboardMove(int Key);

    // ---- Menus and tooltip
    // The full name and state, for the tooltip and for assistive tools.
    void UpdateHint();
    // The command chosen in the quick menu, in a list menu.
    void QuickCommand(int Command);
    void ListCommand(int Command);
    // The menu, made on first use, emptied.
    TQuickMenu* ClearedMenu();

    TPivotButton& q;

    int DragState = 0;                 // 0 idle, 1 left button pressed, 2 dragging
    int DownX = 0, DownY = 0;          // where the left button went down
    QPointer<TPivotButton> DragTarget; // the button under the pointer while dragging
    int DragCursor = 0;                // the cursor number shown while dragging
    // What this button shows while a button is dragged over it: a bar on the side where the
    // dragged one would go, a frame for a swap, nothing for a refusal.
    TPivotDropZone DropMarker = dzRefused;
    TQuickMenu* Menu = nullptr; // owned (a QObject child); made on first use
};

} // namespace pivra
