// TCustomPivraGrid: presses on outliner buttons and caption edges, caption drags with their drop
// targets and markers, and the right press that opens a menu or examines a cell (the keys are in
// pivragrid_keys.cpp). Every pivot change is a call of a source operation.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"
#include "ui/showingerrors.h"

namespace pivra {

// ---- Points and zones

TViewCell TCustomPivraGrid::TPrivate::MouseToViewCell(int X, int Y) const {
    const TGridCoord cell = q.MouseCoord(X, Y);
    if (cell.X < 0 || cell.Y < 0) return {-1000, q.ViewRowOf(cell.Y)};
    return {q.ViewColOf(cell.X), q.ViewRowOf(cell.Y)};
}

// The grid column under a point; Outside when the point lies outside the cells.
int TCustomPivraGrid::TPrivate::ColumnUnder(int X, int Y, int Outside) const {
    const TGridCoord cell = q.MouseCoord(X, Y);
    return cell.X < 0 || cell.Y < 0 ? Outside : cell.X;
}

// The outer quarters of a cell are its left and right zones. Outside the cells there is no
// column to measure, so the quarter is 0.
TCustomPivraGrid::TPrivate::TZone TCustomPivraGrid::TPrivate::HorizontalZone(int X, int Y) const {
    const int c = ColumnUnder(X, Y, q.ColCount());
    const int w = c < q.ColCount() ? q.ColAxis().Size(c) / 4 : 0;
    const int l = ColumnUnder(X - w, Y, -1);
    const int r = ColumnUnder(X + w, Y, q.ColCount());
    if (l < c || (c == 0 && X <= w)) return zLeft;
    if (c < r) return zRight;
    return zMiddle;
}

// ---- Presses

void TCustomPivraGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    d->LeaveHeader(); // the keyboard goes back to the current cell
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
        d->DownCell = d->MouseToViewCell(X, Y);
        TPivraCellKind kind;
        TPivraDrawState drawState = 0;
        int member = -1;
        GetCellInfo(d->DownCell.Y, d->DownCell.X, kind, drawState, member);
        if (Button == mbRight) {
            d->RightPress(kind, X, Y);
            return;
        }
        if (kind == gkColOutliner) {
            const QRect rect = CellRect(GridColOf(d->DownCell.X), GridRowOf(d->DownCell.Y));
            if (X >= rect.left() + rect.width() - OutlinerButtonWidth)
                d->PressOutliner(dgColumns, drawState);
        } else if (kind == gkRowOutliner) {
            d->PressOutliner(dgRows, drawState);
        } else if (kind == gkRowCaption || kind == gkColCaption) {
            d->PressCaption(kind, X, Y);
        }
    });
}

void TCustomPivraGrid::TPrivate::PressOutliner(TDimGroup Group, TPivraDrawState DrawState) {
    TPivraSource* source = q.PivraSource();
    if (!source) return;
    if (DrawState & dsExpandable)
        source->OpenNextDimension(Group, -1, true);
    else if (DrawState & dsCollapsible)
        source->CollapseAfter(Group, -1, true);
}

// The middle of a caption starts a drag; its right quarter opens the next dimension, or closes
// the following ones when the next one is open; its left quarter does nothing.
void TCustomPivraGrid::TPrivate::StepCaption(TPivraCellKind Kind, int Col) {
    TPivraSource* source = q.PivraSource();
    if (!source) return;
    const TDimGroup group = Kind == gkRowCaption ? dgRows : dgColumns;
    const int level = Kind == gkRowCaption ? Col + q.FOpenRowDims : Col;
    const int dim = source->FindDimension(group, level, true);
    if (q.FOptions.testFlag(cgOutliner) && dim >= 0 && (source->GetDimFlags(dim) & dfCollapsible))
        source->CollapseAfter(group, level, true);
    else
        source->OpenNextDimension(group, level, true);
}

void TCustomPivraGrid::TPrivate::PressCaption(TPivraCellKind Kind, int X, int Y) {
    switch (HorizontalZone(X, Y)) {
    case zMiddle:
        if (!q.FOptions.testFlag(cgPivotable)) return;
        DragState = 1;
        DropCell = DownCell;
        InvalidateDropCells();
        return;
    case zRight:
        StepCaption(Kind, DownCell.X);
        return;
    case zLeft:
        return;
    }
}

void TCustomPivraGrid::TPrivate::RightPress(TPivraCellKind Kind, int X, int Y) {
    switch (Kind) {
    case gkData:
        ExamineCell(DownCell);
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
    if (d->DragState == 1) d->TrackDrop(X, Y);
}

void TCustomPivraGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (d->DragState != 1) return;
    d->TrackDrop(X, Y);
    d->InvalidateDropCells();
    d->DragState = 0;
    ShowingErrors([this] { d->DropDimension(); });
}

void TCustomPivraGrid::CancelDrag() {
    if (d->DragState != 1) return;
    d->InvalidateDropCells();
    d->DragState = 0;
}

void TCustomPivraGrid::TPrivate::InvalidateDropCells() {
    const int col = q.GridColOf(DropCell.X);
    const int row = q.GridRowOf(DropCell.Y);
    if (row < 0 || row >= q.RowCount()) return;
    for (int c : {col, col - 1})
        if (c >= 0 && c < q.ColCount()) q.InvalidateCell(c, row);
}

// The target a point offers, by the first matching case.
void TCustomPivraGrid::TPrivate::CandidateTarget(const TViewCell& C, TZone Z, TViewCell& T,
                                                 bool& Swap) const {
    const int captionRow = -q.FOpenColDims - 1;
    Swap = false;
    if (q.FOpenColDims >= 1 && q.FOpenRowDims >= 1 && C.Y == captionRow && C.X == -q.FOpenRowDims &&
        Z == zLeft) {
        T = C;
    } else if (C.Y >= -1 && q.FOpenRowDims == 0) {
        T = {0, -1};
    } else if (C.Y != -1 || C.X < 0 || q.FOpenColDims != 0 || (C.X == 0 && Z == zLeft)) {
        Swap = Z == zMiddle;
        T.X = Z == zRight ? C.X + 1 : C.X;
        const bool rowSide = (C.Y != captionRow && C.Y >= DownCell.Y) || q.FOpenColDims < 1;
        if (rowSide) {
            T.Y = -1;
            if (T.X >= 0) {
                T.X = 0;
                Swap = false;
            }
        } else {
            T.Y = captionRow;
            if (T.X >= q.FOpenColDims) {
                T.X = q.FOpenColDims;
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

void TCustomPivraGrid::TPrivate::TrackDrop(int X, int Y) {
    const TViewCell c = MouseToViewCell(X, Y);
    const TZone zone = HorizontalZone(X, Y);
    // Left of the row label columns, or outside the cells: the target stays.
    if (c.X + q.FOpenRowDims < 0) return;
    TViewCell target;
    bool swap = false;
    CandidateTarget(c, zone, target, swap);
    if (swap == DropIsSwap && target == DropCell) return;
    // Inserting the caption at its own place, or just after it, would change nothing.
    if (!swap && target.Y == DownCell.Y && (target.X == DownCell.X || target.X == DownCell.X + 1))
        return;
    InvalidateDropCells();
    DropCell = target;
    DropIsSwap = swap;
    InvalidateDropCells();
}

int TCustomPivraGrid::TPrivate::DropMarkerAt(int ViewRow, int ViewCol) const {
    if (DragState != 1 || ViewRow != DropCell.Y) return 0;
    if (DropIsSwap) return ViewCol == DropCell.X ? 2 : 0;
    const int t = DropCell.X;
    if (t > q.FOpenColDims) return ViewCol == t - 1 ? 4 : 0;
    if (ViewCol == t) return 1;
    if (ViewCol == t - 1) return 3;
    return 0;
}

void TCustomPivraGrid::TPrivate::DropDimension() {
    if (!q.FOptions.testFlag(cgPivotable)) return;
    TPivraSource* source = q.PivraSource();
    auto captionPlace = [this](const TViewCell& Cell, TDimGroup& Group, int& Index) {
        const TPivraCellKind kind = q.CellKindAt(Cell.Y, Cell.X);
        if (kind == gkRowCaption) {
            Group = dgRows;
            Index = Cell.X + q.FOpenRowDims;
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
    if (!captionPlace(DownCell, fromGroup, fromIndex)) return;
    if (DropIsSwap) {
        if (!captionPlace(DropCell, toGroup, toIndex) || !source) return;
        source->SwapDimensions(fromGroup, toGroup, true, toIndex, fromIndex);
        return;
    }
    if (!source) return;
    const TViewCell& t = DropCell;
    const int captionRow = -q.FOpenColDims - 1;
    if (t.Y == captionRow && t.X == -q.FOpenRowDims && q.FOpenColDims > 0 && q.FOpenRowDims > 0) {
        toGroup = dgColumns; // the first column place
        toIndex = 0;
    } else if (t.Y == -1 && t.X <= 0) {
        toGroup = dgRows;
        toIndex = t.X + q.FOpenRowDims;
    } else if (t.Y == captionRow && t.X >= 0 && t.X <= q.FOpenColDims) {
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
    const TViewCell cell = d->MouseToViewCell(X, Y);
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

} // namespace pivra
