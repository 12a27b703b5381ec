// TCustomGrid: the mouse. A left press on a scrolled cell makes it current and starts selecting;
// a press on a border within the fixed area starts sizing that column or row; at design time
// the grid takes only the presses its DesignHitTest accepts.

#include "ui/grid.h"

#include <QMouseEvent>
#include <algorithm>

namespace pivra {

namespace {

// The border of a shown scrolled cell of Axis under Pos, as (index, border position), or
// index -1. A thin line is easier to hit through a zone of 7 pixels around it.
std::pair<int, int> BorderAt(const TGridAxis& Axis, int Pos, int Client) {
    const int line = Axis.LineWidth();
    const int range = std::max(line, 7);
    const int back = line < 7 ? (range - line) / 2 : 0;
    const int last = Axis.LastVisible(Client);
    for (int i = Axis.NextVisible(Axis.First(), 1, Axis.First(), last); i >= 0;
         i = Axis.NextVisible(i + 1, 1, i + 1, last)) {
        int64_t start = 0;
        if (!Axis.CellStart(i, Client, start)) break;
        const int64_t border = start + Axis.Size(i);
        if (Pos >= border - back && Pos <= border - back + range) return {i, int(border)};
    }
    return {-1, 0};
}

} // namespace

TCustomGrid::TSizingHit TCustomGrid::CalcSizingState(int X, int Y) const {
    TGridOptions options = FOptions;
    if (ComponentState().Contains(csDesigning)) options |= goColSizing | goRowSizing;
    const int64_t fixedWidth = FCols.FixedExtent();
    const int64_t fixedHeight = FRows.FixedExtent();
    TSizingHit hit;
    // Columns are sized on the fixed rows, rows on the fixed columns.
    if (X > fixedWidth && options.testFlag(goColSizing)) {
        if (Y >= fixedHeight) return hit;
        const auto [index, border] = BorderAt(FCols, X, ClientWidth());
        if (index >= 0) hit = {gsColSizing, index, border, border - X};
    } else if (Y > fixedHeight && options.testFlag(goRowSizing)) {
        if (X >= fixedWidth) return hit;
        const auto [index, border] = BorderAt(FRows, Y, ClientHeight());
        if (index >= 0) hit = {gsRowSizing, index, border, border - Y};
    }
    return hit;
}

int TCustomGrid::ColBorderAt(int X, int Y) const {
    const TSizingHit hit = CalcSizingState(X, Y);
    return hit.State == gsColSizing ? hit.Index : -1;
}

bool TCustomGrid::DesignHitTest(int X, int Y) {
    return CalcSizingState(X, Y).State != gsNormal;
}

void TCustomGrid::UpdateSizingCursor(int X, int Y) {
    switch (CalcSizingState(X, Y).State) {
    case gsColSizing:
        viewport()->setCursor(Qt::SplitHCursor);
        break;
    case gsRowSizing:
        viewport()->setCursor(Qt::SplitVCursor);
        break;
    default:
        viewport()->unsetCursor();
        break;
    }
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && !Shift.testFlag(ssDouble)) {
        if (!ComponentState().Contains(csDesigning) && focusPolicy() != Qt::NoFocus) setFocus();
        const TSizingHit hit = CalcSizingState(X, Y);
        if (hit.State != gsNormal) {
            FGridState = hit.State;
            FSizing = hit;
            viewport()->update();
        } else {
            const TGridCoord cell = MouseCoord(X, Y);
            if (cell.X >= FixedCols() && cell.Y >= FixedRows()) {
                if (Shift.testFlag(ssShift))
                    MoveAnchor(cell);
                else
                    MoveCurrent(cell.X, cell.Y, true, true);
                FGridState = gsSelecting;
            }
        }
    }
    TControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    switch (FGridState) {
    case gsSelecting: {
        const TGridCoord cell = MouseCoord(X, Y);
        if (cell.X >= FixedCols() && cell.Y >= FixedRows() && cell != FAnchor) MoveAnchor(cell);
        break;
    }
    case gsColSizing:
        FSizing.Position = X + FSizing.Offset;
        viewport()->update();
        break;
    case gsRowSizing:
        FSizing.Position = Y + FSizing.Offset;
        viewport()->update();
        break;
    default:
        UpdateSizingCursor(X, Y);
        break;
    }
    TControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        switch (FGridState) {
        case gsSelecting: {
            const TGridCoord cell = MouseCoord(X, Y);
            if (cell.X >= FixedCols() && cell.Y >= FixedRows() && cell != FAnchor) MoveAnchor(cell);
            FGridState = gsNormal;
            Click();
            break;
        }
        case gsColSizing:
        case gsRowSizing: {
            // The new size runs from the cell's start to where the border was let go; a size
            // of 1 pixel or less is no size.
            const bool columns = FGridState == gsColSizing;
            const TGridAxis& axis = columns ? FCols : FRows;
            int64_t start = 0;
            if (axis.CellStart(FSizing.Index, columns ? ClientWidth() : ClientHeight(), start)) {
                const int64_t size = FSizing.Position - start;
                if (size > 1) {
                    if (columns)
                        SetColWidths(FSizing.Index, int(size));
                    else
                        SetRowHeights(FSizing.Index, int(size));
                }
            }
            FGridState = gsNormal;
            viewport()->update();
            break;
        }
        default:
            break;
        }
    }
    TControl::MouseUp(Button, Shift, X, Y);
}

// ---- Qt events (from the viewport, in its coordinates)

void TCustomGrid::mousePressEvent(QMouseEvent* Event) {
    if (ComponentState().Contains(csDesigning) && FGridState == gsNormal) {
        const QPoint at = Event->position().toPoint();
        FDesignerHasMouse = !DesignHitTest(at.x(), at.y());
        if (FDesignerHasMouse) return; // the designer's press
    }
    DispatchMousePress(Event);
}

void TCustomGrid::mouseMoveEvent(QMouseEvent* Event) {
    if (FDesignerHasMouse) return;
    DispatchMouseMove(Event);
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent* Event) {
    if (FDesignerHasMouse) {
        if (Event->buttons() == Qt::NoButton) FDesignerHasMouse = false;
        return;
    }
    DispatchMouseRelease(Event);
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (FDesignerHasMouse) return;
    DispatchMouseDoubleClick(Event);
}

} // namespace pivra
