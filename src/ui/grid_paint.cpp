// TCustomGrid: painting. Only the cells shown and within the part of the viewport to repaint
// are drawn, so a repaint costs what is visible, whatever the counts.

#include "ui/grid.h"

#include <QPaintEvent>
#include <QPainter>
#include <vector>

namespace pivra {

namespace {

struct TShownCell {
    int Index;
    int Start; // pixel where the cell starts
};

// The cells of Axis shown within From .. To - 1 (pixels), in order: the fixed ones, then the
// scrolled ones from First on.
std::vector<TShownCell> ShownCells(const TGridAxis& Axis, int Client, int From, int To) {
    std::vector<TShownCell> cells;
    auto visit = [&](int First, int Last, int64_t& Position) {
        for (int i = First; i <= Last && Position < Client; ++i) {
            const int64_t span = Axis.Span(i);
            if (span == 0) continue;
            if (Position + span > From && Position < To) cells.push_back({i, int(Position)});
            Position += span;
        }
    };
    int64_t position = 0;
    visit(0, Axis.FixedCount() - 1, position);
    visit(Axis.First(), Axis.Count() - 1, position);
    return cells;
}

} // namespace

void TCustomGrid::paintEvent(QPaintEvent* Event) {
    QPainter painter(viewport());
    FPaintRect = Event->rect();
    FCanvas.Begin(&painter, palette());
    Paint();
    if (FGridState == gsColSizing || FGridState == gsRowSizing) DrawSizingLine();
    FCanvas.End();
}

void TCustomGrid::Paint() {
    QPainter* painter = FCanvas.Painter();
    if (!painter) return;
    // Whatever no cell covers (lines left out by the options, the area after the last cell)
    // shows the grid's colour.
    painter->fillRect(FPaintRect, FCanvas.DrawnColor(Color()));
    const std::vector<TShownCell> cols =
        ShownCells(FCols, ClientWidth(), FPaintRect.left(), FPaintRect.right() + 1);
    const std::vector<TShownCell> rows =
        ShownCells(FRows, ClientHeight(), FPaintRect.top(), FPaintRect.bottom() + 1);
    const bool focused = IsActiveControl();
    for (const TShownCell& row : rows)
        for (const TShownCell& col : cols) {
            const QRect rect(col.Start, row.Start, FCols.Size(col.Index), FRows.Size(row.Index));
            PaintCell(col.Index, row.Index, rect, focused);
        }
}

TGridDrawState TCustomGrid::DrawStateOf(int ACol, int ARow, bool Focused) const {
    const TGridCoord keyboard = KeyboardCell();
    const bool focused = Focused && ACol == keyboard.X && ARow == keyboard.Y;
    if (IsFixedCell(ACol, ARow)) return focused ? gdFixed | gdFocused : TGridDrawState(gdFixed);
    TGridDrawState state;
    if (focused) state |= gdFocused;
    if (Selection().Contains(ACol, ARow)) state |= gdSelected;
    return state;
}

void TCustomGrid::PaintCell(int ACol, int ARow, const QRect& ARect, bool Focused) {
    const TGridDrawState state = DrawStateOf(ACol, ARow, Focused);
    const bool designing = ComponentState().Contains(csDesigning);
    const bool fixed = state.testFlag(gdFixed);
    if (FDefaultDrawing || designing) {
        FCanvas.Font()->Assign(Font());
        const bool highlight =
            state.testFlag(gdSelected) &&
            (!state.testFlag(gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)));
        if (fixed) {
            FCanvas.Brush().Color = FFixedColor;
        } else if (highlight) {
            FCanvas.Brush().Color = clHighlight;
            FCanvas.Font()->SetColor(clHighlightText);
        } else {
            FCanvas.Brush().Color = Color();
        }
        FCanvas.FillRect(ARect);
    }
    DrawCell(ACol, ARow, ARect, state);
    if (FDefaultDrawing && fixed && Ctl3D() && (FOptions & (goFixedVertLine | goFixedHorzLine)))
        FCanvas.DrawRaisedEdge(ARect, true, true);
    if (FDefaultDrawing && !designing && state.testFlag(gdFocused) &&
        !FOptions.testFlag(goRowSelect))
        FCanvas.DrawFocusRect(ARect);
    DrawLines(ARect, fixed);
}

void TCustomGrid::DrawCell(int, int, const QRect&, TGridDrawState) {}

// The line after a cell (right of it and below it), where the options draw one: fixed cells in
// black, scrolled cells in silver (grey on a silver grid).
void TCustomGrid::DrawLines(const QRect& ARect, bool Fixed) {
    const bool vertical = FOptions.testFlag(Fixed ? goFixedVertLine : goVertLine);
    const bool horizontal = FOptions.testFlag(Fixed ? goFixedHorzLine : goHorzLine);
    const int colLine = FCols.LineWidth();
    const int rowLine = FRows.LineWidth();
    if ((!vertical || colLine == 0) && (!horizontal || rowLine == 0)) return;
    TColor lineColor = clBlack;
    if (!Fixed) lineColor = ColorToRGB(Color()) == clSilver ? clGray : clSilver;
    const QColor color = FCanvas.DrawnColor(lineColor);
    QPainter* painter = FCanvas.Painter();
    const int right = ARect.left() + ARect.width();
    const int bottom = ARect.top() + ARect.height();
    if (vertical && colLine > 0)
        painter->fillRect(QRect(right, ARect.top(), colLine, ARect.height() + rowLine), color);
    if (horizontal && rowLine > 0)
        painter->fillRect(QRect(ARect.left(), bottom, ARect.width() + colLine, rowLine), color);
}

void TCustomGrid::DrawSizingLine() {
    QPainter* painter = FCanvas.Painter();
    const bool columns = FGridState == gsColSizing;
    const int width = std::max(1, (columns ? FCols : FRows).LineWidth());
    const QRect line = columns ? QRect(FSizing.Position, 0, width, ClientHeight())
                               : QRect(0, FSizing.Position, ClientWidth(), width);
    painter->fillRect(line, QBrush(FCanvas.DrawnColor(clWindowText), Qt::Dense4Pattern));
}

} // namespace pivra
