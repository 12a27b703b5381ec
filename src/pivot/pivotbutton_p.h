#pragma once
// The machinery of TPivotButton, not part of its API: the state of a press and of a drag, and the
// drop marker a button shows while another one is dragged over it. Only the button's own files
// and its tests (through their test peer) include this header.

#include "pivot/pivotbutton.h"

#include "pivra/widgets_export.h"
#include <QPointer>

namespace pivra {

struct PIVRA_WIDGETS_EXPORT TPivotButton::TPrivate {
    int DragState = 0;                 // 0 idle, 1 left button pressed, 2 dragging
    int DownX = 0, DownY = 0;          // where the left button went down
    QPointer<TPivotButton> DragTarget; // the button under the pointer while dragging
    int DragCursor = 0;                // the cursor number shown while dragging
    // What this button shows while a button is dragged over it: a bar on the side where the
    // dragged one would go, a frame for a swap, nothing for a refusal.
    TPivotDropZone DropMarker = dzRefused;
};

} // namespace pivra
