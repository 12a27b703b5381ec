#pragma once
// The machinery of TCustomPivraGrid, not part of its API: the state of a press and of a caption
// drag, of the popup menu last opened and of the paint under way. Only the grid's own files and
// its tests (through their test peer) include this header; applications use pivragrid.h.

#include "grid/pivragrid.h"

#include "pivra/widgets_export.h"
#include <QRect>

namespace pivra {

struct PIVRA_WIDGETS_EXPORT TCustomPivraGrid::TPrivate {
    // ---- Mouse and drag (pivragrid_mouse.cpp)
    TViewCell DownCell;      // view cell of the last press
    int DragState = 0;       // 0 idle, 1 dragging a caption
    TViewCell DropCell;      // the current drop target
    bool DropIsSwap = false; // the target swaps rather than inserts

    // ---- Menus (pivragrid_menus.cpp): recorded when a menu opened, the pressed caption's or
    // label's group, open level and (for labels) position along the axis.
    TDimGroup MenuGroup = dgRows;
    int MenuLevel = -1;
    int MenuPosition = 0;

    // ---- Painting (pivragrid_draw.cpp)
    bool PaintFailed = false; // an exception was shown during the paint under way
    QRect DrawCellRect;       // the cell being drawn, while DrawCell runs
};

} // namespace pivra
