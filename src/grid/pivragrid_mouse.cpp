// TCustomPivraGrid: presses on outliner buttons and caption edges, caption drags with their drop
// targets and markers, the right press that opens a menu or examines a cell, and the keys that
// go with them. Every pivot change is a call of a source operation.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"
#include "ui/showingerrors.h"

#include <QKeyEvent>

namespace pivra {

// ---- Points and zones

TViewCell TCustomPivraGrid::MouseToViewCell(int X, int Y) const {
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0 || cell.Y < 0) return {-1000, ViewRowOf(cell.Y)};
    return {ViewColOf(cell.X), ViewRowOf(cell.Y)};
}

// The grid column under a point; Outside when the point lies outside the cells.
int TCustomPivraGrid::ColumnUnder(int X, int Y, int Outside) const {
    const TGridCoord cell = MouseCoord(X, Y);
    return cell.X < 0 || cell.Y < 0 ? Outside : cell.X;
}

// The outer quarters of a cell are its left and right zones. Outside the cells there is no
// column to measure, so the quarter is 0.
TCustomPivraGrid::TZone TCustomPivraGrid::HorizontalZone(int X, int Y) const {
    const int c = ColumnUnder(X, Y, ColCount());
    const int w = c < ColCount() ? ColAxis().Size(c) / 4 : 0;
    const int l = ColumnUnder(X - w, Y, -1);
    const int r = ColumnUnder(X + w, Y, ColCount());
    if (l < c || (c == 0 && X <= w)) return zLeft;
    if (c < r) return zRight;
    return zMiddle;
}

// ---- Presses

void TCustomPivraGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A double-click on a column's right border fits that column.
    if (Button == mbLeft && Shift.testFlag(ssDouble) && FLaidOut) {
        const int column = ColBorderAt(X, Y);
        if (column >= 0) {
            ShowingErrors([&] { FitColumn(column); });
            return;
        }
    }
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    if (GridState() != gsNormal) return;
    ShowingErrors([&] {
        d->DownCell = MouseToViewCell(X, Y);
        TPivraCellKind kind;
        TPivraDrawState drawState = 0;
        int member = -1;
        GetCellInfo(d->DownCell.Y, d->DownCell.X, kind, drawState, member);
        if (Button == mbRight) {
            RightPress(kind, X, Y);
            return;
        }
        if (kind == gkColOutliner) {
            const QRect rect = CellRect(GridColOf(d->DownCell.X), GridRowOf(d->DownCell.Y));
            if (X >= rect.left() + rect.width() - OutlinerButtonWidth)
                PressOutliner(dgColumns, drawState);
        } else if (kind == gkRowOutliner) {
            PressOutliner(dgRows, drawState);
        } else if (kind == gkRowCaption || kind == gkColCaption) {
            PressCaption(kind, X, Y);
        }
    });
}

void TCustomPivraGrid::PressOutliner(TDimGroup Group, TPivraDrawState DrawState) {
    TPivraSource* source = PivraSource();
    if (!source) return;
    if (DrawState & dsExpandable)
        source->OpenNextDimension(Group, -1, true);
    else if (DrawState & dsCollapsible)
        source->CollapseAfter(Group, -1, true);
}

// The middle of a caption starts a drag; its right quarter opens the next dimension, or closes
// the following ones when the next one is open; its left quarter does nothing.
void TCustomPivraGrid::PressCaption(TPivraCellKind Kind, int X, int Y) {
    const TDimGroup group = Kind == gkRowCaption ? dgRows : dgColumns;
    const int level = Kind == gkRowCaption ? d->DownCell.X + FOpenRowDims : d->DownCell.X;
    switch (HorizontalZone(X, Y)) {
    case zMiddle:
        if (!FOptions.testFlag(cgPivotable)) return;
        d->DragState = 1;
        d->DropCell = d->DownCell;
        InvalidateDropCells();
        return;
    case zRight: {
        TPivraSource* source = PivraSource();
        if (!source) return;
        const int dim = source->FindDimension(group, level, true);
        if (FOptions.testFlag(cgOutliner) && dim >= 0 && (source->GetDimFlags(dim) & dfCollapsible))
            source->CollapseAfter(group, level, true);
        else
            source->OpenNextDimension(group, level, true);
        return;
    }
    case zLeft:
        return;
    }
}

void TCustomPivraGrid::RightPress(TPivraCellKind Kind, int X, int Y) {
    switch (Kind) {
    case gkData:
        ExamineCell(d->DownCell);
        break;
    case gkRowCaption:
    case gkColCaption:
        ShowCaptionMenu(Kind, X, Y);
        break;
    case gkRowLabel:
    case gkColLabel:
        ShowLabelMenu(Kind, X, Y);
        break;
    default:
        ShowGridMenu(X, Y);
        break;
    }
}

// ---- Dragging a caption

void TCustomPivraGrid::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomGrid::MouseMove(Shift, X, Y);
    if (d->DragState == 1) TrackDrop(X, Y);
}

void TCustomPivraGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (d->DragState != 1) return;
    TrackDrop(X, Y);
    InvalidateDropCells();
    d->DragState = 0;
    ShowingErrors([this] { DropDimension(); });
}

void TCustomPivraGrid::CancelDrag() {
    if (d->DragState != 1) return;
    InvalidateDropCells();
    d->DragState = 0;
}

void TCustomPivraGrid::InvalidateDropCells() {
    const int col = GridColOf(d->DropCell.X);
    const int row = GridRowOf(d->DropCell.Y);
    if (row < 0 || row >= RowCount()) return;
    for (int c : {col, col - 1})
        if (c >= 0 && c < ColCount()) InvalidateCell(c, row);
}

// The target a point offers, by the first matching case.
void TCustomPivraGrid::CandidateTarget(const TViewCell& C, TZone Z, TViewCell& T,
                                       bool& Swap) const {
    const int captionRow = -FOpenColDims - 1;
    Swap = false;
    if (FOpenColDims >= 1 && FOpenRowDims >= 1 && C.Y == captionRow && C.X == -FOpenRowDims &&
        Z == zLeft) {
        T = C;
    } else if (C.Y >= -1 && FOpenRowDims == 0) {
        T = {0, -1};
    } else if (C.Y != -1 || C.X < 0 || FOpenColDims != 0 || (C.X == 0 && Z == zLeft)) {
        Swap = Z == zMiddle;
        T.X = Z == zRight ? C.X + 1 : C.X;
        const bool rowSide = (C.Y != captionRow && C.Y >= d->DownCell.Y) || FOpenColDims < 1;
        if (rowSide) {
            T.Y = -1;
            if (T.X >= 0) {
                T.X = 0;
                Swap = false;
            }
        } else {
            T.Y = captionRow;
            if (T.X >= FOpenColDims) {
                T.X = FOpenColDims;
                Swap = false;
            }
            if (T.X < 0) {
                T.X = 0;
                Swap = false;
            }
        }
    } else {
        T = {1, -1};
    }
}

void TCustomPivraGrid::TrackDrop(int X, int Y) {
    const TViewCell c = MouseToViewCell(X, Y);
    const TZone zone = HorizontalZone(X, Y);
    // Left of the row label columns, or outside the cells: the target stays.
    if (c.X + FOpenRowDims < 0) return;
    TViewCell target;
    bool swap = false;
    CandidateTarget(c, zone, target, swap);
    if (swap == d->DropIsSwap && target == d->DropCell) return;
    // Inserting the caption at its own place, or just after it, would change nothing.
    if (!swap && target.Y == d->DownCell.Y &&
        (target.X == d->DownCell.X || target.X == d->DownCell.X + 1))
        return;
    InvalidateDropCells();
    d->DropCell = target;
    d->DropIsSwap = swap;
    InvalidateDropCells();
}

int TCustomPivraGrid::DropMarkerAt(int ViewRow, int ViewCol) const {
    if (d->DragState != 1 || ViewRow != d->DropCell.Y) return 0;
    if (d->DropIsSwap) return ViewCol == d->DropCell.X ? 2 : 0;
    const int t = d->DropCell.X;
    if (t > FOpenColDims) return ViewCol == t - 1 ? 4 : 0;
    if (ViewCol == t) return 1;
    if (ViewCol == t - 1) return 3;
    return 0;
}

void TCustomPivraGrid::DropDimension() {
    if (!FOptions.testFlag(cgPivotable)) return;
    TPivraSource* source = PivraSource();
    auto captionPlace = [this](const TViewCell& Cell, TDimGroup& Group, int& Index) {
        const TPivraCellKind kind = CellKindAt(Cell.Y, Cell.X);
        if (kind == gkRowCaption) {
            Group = dgRows;
            Index = Cell.X + FOpenRowDims;
            return true;
        }
        if (kind == gkColCaption) {
            Group = dgColumns;
            Index = Cell.X;
            return true;
        }
        return false;
    };
    TDimGroup fromGroup = dgRows, toGroup = dgColumns;
    int fromIndex = 0, toIndex = 0;
    if (!captionPlace(d->DownCell, fromGroup, fromIndex)) return;
    if (d->DropIsSwap) {
        if (!captionPlace(d->DropCell, toGroup, toIndex) || !source) return;
        source->SwapDimensions(fromGroup, toGroup, true, toIndex, fromIndex);
        return;
    }
    if (!source) return;
    const TViewCell& t = d->DropCell;
    const int captionRow = -FOpenColDims - 1;
    if (t.Y == captionRow && t.X == -FOpenRowDims && FOpenColDims > 0 && FOpenRowDims > 0) {
        toGroup = dgColumns; // the first column place
        toIndex = 0;
    } else if (t.Y == -1 && t.X <= 0) {
        toGroup = dgRows;
        toIndex = t.X + FOpenRowDims;
    } else if (t.Y == captionRow && t.X >= 0 && t.X <= FOpenColDims) {
        toGroup = dgColumns;
        toIndex = t.X;
    } else {
        toGroup = dgColumns;
        toIndex = 0;
    }
    source->MoveDimension(fromGroup, toGroup, true, toIndex, fromIndex);
}

// ---- Design time

bool TCustomPivraGrid::DesignHitTest(int X, int Y) {
    if (d->DragState == 1) return true;
    const TViewCell cell = MouseToViewCell(X, Y);
    switch (CellKindAt(cell.Y, cell.X)) {
    case gkRowCaption:
    case gkColCaption:
    case gkRowLabel:
    case gkColLabel:
    case gkRowOutliner:
        return true;
    case gkColOutliner: {
        const QRect rect = CellRect(GridColOf(cell.X), GridRowOf(cell.Y));
        if (X >= rect.left() + rect.width() - ImageSize) return true;
        break;
    }
    default:
        break;
    }
    return TCustomGrid::DesignHitTest(X, Y);
}

// ---- Keys: Esc ends a caption drag; Ctrl+C copies the selection; the menu key or Shift+F10
// opens the grid menu below the current cell.

void TCustomPivraGrid::KeyDown(int& Key, TShiftState Shift) {
    if (Key == Qt::Key_Escape && d->DragState == 1) {
        CancelDrag();
        Key = 0;
        return;
    }
    if (Key == Qt::Key_C && Shift.testFlag(ssCtrl)) {
        Key = 0;
        ShowingErrors([this] { CopyToClipboard(); });
        return;
    }
    if (Key == Qt::Key_Menu || (Key == Qt::Key_F10 && Shift.testFlag(ssShift))) {
        const QRect rect = CellRect(Col(), Row());
        Key = 0;
        ShowingErrors([&] { ShowGridMenu(rect.left(), rect.top() + rect.height()); });
        return;
    }
    TCustomGrid::KeyDown(Key, Shift);
}

} // namespace pivra
