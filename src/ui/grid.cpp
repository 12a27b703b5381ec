// TCustomGrid: construction, counts, sizes, settings, scrolling and geometry.

#include "ui/grid.h"

#include "ui/widgetservices.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace pivra {

// The order matters: UpdateLineWidths reads FOptions, and ResetToFirstCell reads the counts and
// fixed counts, which put the current cell at (1, 1). The axes are filled directly instead of
// through the grid's setters, and the closing UpdateScrollRange brings the bars in line with the
// result.
TCustomGrid::TCustomGrid(QWidget* Owner) : QAbstractScrollArea(Owner), TControl(this) {
    EnsureWidgetServices();
    FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    FCols.SetDefaultSize(64);
    FRows.SetDefaultSize(24);
    FCols.SetCount(5);
    FRows.SetCount(5);
    FCols.SetFixedCount(1);
    FRows.SetFixedCount(1);
    UpdateLineWidths();
    ResetToFirstCell();
    SetColor(clWindow);
    SetTabStop(true);
    SetNoTabFocusPolicy(Qt::ClickFocus);
    SetClickOnRelease(false); // the grid clicks when its current cell moves
    // Qt no longer clears the viewport before a paint event, so the painting code must cover every
    // pixel, including the area past the last cell.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // for the sizing cursor over borders
    SetBorderStyle(bsSingle);
    SetScrollBars(ssBoth);
    resize(320, 120);
    UpdateScrollRange();
}

TCustomGrid::~TCustomGrid() {
    // Must run in this body, while the axes and the scroll area are still whole.
    Destroying();
}

int TCustomGrid::ClientWidth() const {
    // The viewport leaves out the frame and the scroll bars, so all cell geometry is measured
    // against this width and not the widget's own.
    return viewport()->width();
}

int TCustomGrid::ClientHeight() const {
    return viewport()->height();
}

// Needs up-to-date counts on both axes. In row select mode the anchor goes to the last column
// while the current cell stays in the first scrollable one: with 5 columns and 1 fixed, they span
// columns 1 to 4.
void TCustomGrid::ResetToFirstCell() {
    FCols.SetFirst(FixedCols());
    FRows.SetFirst(FixedRows());
    FCurrent = {FixedCols(), FixedRows()};
    FAnchor = FCurrent;
    if (FOptions.testFlag(goRowSelect)) FAnchor.X = ColCount() - 1;
}

// ---- Counts

void TCustomGrid::SetColCount(int Value) {
    // A grid keeps at least one column, so 0 and negative counts become 1.
    Value = std::max(Value, 1);
    if (Value == ColCount()) return;
    const int oldCols = ColCount();
    // The fixed count must stay below the count. Going from 5 columns with 3 fixed to 2 columns
    // leaves 1 fixed. This has to come before SetCount because SetFixedCols checks against the old
    // count, and it also sends the current cell back to the first one.
    if (Value <= FixedCols()) SetFixedCols(Value - 1);
    FCols.SetCount(Value);
    ClampCurrent();
    UpdateScrollRange();
    InvalidateGrid();
    // Called last with the old counts, when the counts, the current cell and the bars already hold
    // their new state.
    SizeChanged(oldCols, RowCount());
}

void TCustomGrid::SetRowCount(int Value) {
    Value = std::max(Value, 1);
    if (Value == RowCount()) return;
    const int oldRows = RowCount();
    // The same order as for columns: the fixed rows shrink while the old row count still stands.
    if (Value <= FixedRows()) SetFixedRows(Value - 1);
    FRows.SetCount(Value);
    ClampCurrent();
    UpdateScrollRange();
    InvalidateGrid();
    SizeChanged(ColCount(), oldRows);
}

// Call after a count has changed. std::clamp needs its low bound at or below its high one, which
// holds because the fixed count stays below the count. With the current column at 4, a cut from 5
// columns to 3 moves it to 2.
void TCustomGrid::ClampCurrent() {
    auto clamp = [](TGridCoord& Cell, const TGridAxis& Cols, const TGridAxis& Rows) {
        Cell.X = std::clamp(Cell.X, Cols.FixedCount(), Cols.Count() - 1);
        Cell.Y = std::clamp(Cell.Y, Rows.FixedCount(), Rows.Count() - 1);
    };
    clamp(FCurrent, FCols, FRows);
    clamp(FAnchor, FCols, FRows);
}

void TCustomGrid::SetFixedCols(int Value) {
    // One scrollable column must remain, so with 5 columns at most 4 can be fixed. A bad value is
    // refused with a warning and not adjusted.
    if (Value < 0 || Value >= ColCount()) {
        qWarning("TCustomGrid::SetFixedCols: %d fixed columns need more than %d columns", Value,
                 ColCount());
        return;
    }
    if (Value == FixedCols()) return;
    FCols.SetFixedCount(Value);
    // The first scrolled column and the current cell may now lie among the fixed columns, so both
    // start over. Rows are reset as well.
    ResetToFirstCell();
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetFixedRows(int Value) {
    if (Value < 0 || Value >= RowCount()) {
        qWarning("TCustomGrid::SetFixedRows: %d fixed rows need more than %d rows", Value,
                 RowCount());
        return;
    }
    if (Value == FixedRows()) return;
    FRows.SetFixedCount(Value);
    ResetToFirstCell();
    UpdateScrollRange();
    InvalidateGrid();
}

// ---- Sizes

void TCustomGrid::SetDefaultColWidth(int Value) {
    if (Value < 0) {
        qWarning("TCustomGrid::SetDefaultColWidth: %d is negative", Value);
        return;
    }
    // There is no test for an equal value, so every accepted call recomputes the range and runs
    // the hook.
    FCols.SetDefaultSize(Value);
    UpdateScrollRange();
    InvalidateGrid();
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    if (Value < 0) {
        qWarning("TCustomGrid::SetDefaultRowHeight: %d is negative", Value);
        return;
    }
    FRows.SetDefaultSize(Value);
    UpdateScrollRange();
    InvalidateGrid();
    RowHeightsChanged();
}

int TCustomGrid::ColWidths(int Index) const {
    if (Index < 0 || Index >= ColCount()) {
        qWarning("TCustomGrid::ColWidths: column %d out of range", Index);
        return 0;
    }
    return FCols.Size(Index);
}

void TCustomGrid::SetColWidths(int Index, int Value) {
    if (Index < 0 || Index >= ColCount() || Value < 0) {
        qWarning("TCustomGrid::SetColWidths: no width %d for column %d", Value, Index);
        return;
    }
    // An unchanged width stops here, without a repaint or a call of ColWidthsChanged.
    if (FCols.Size(Index) == Value) return;
    FCols.SetSize(Index, Value);
    UpdateScrollRange();
    InvalidateGrid();
    ColWidthsChanged();
}

int TCustomGrid::RowHeights(int Index) const {
    if (Index < 0 || Index >= RowCount()) {
        qWarning("TCustomGrid::RowHeights: row %d out of range", Index);
        return 0;
    }
    return FRows.Size(Index);
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
    if (Index < 0 || Index >= RowCount() || Value < 0) {
        qWarning("TCustomGrid::SetRowHeights: no height %d for row %d", Value, Index);
        return;
    }
    if (FRows.Size(Index) == Value) return;
    FRows.SetSize(Index, Value);
    UpdateScrollRange();
    InvalidateGrid();
    RowHeightsChanged();
}

namespace {

// Sets the sizes of Indexes on Axis; true when one of them changed.
bool SetAxisSizes(TGridAxis& Axis, const std::vector<int>& Indexes, int Value, const char* What) {
    if (Value < 0) {
        qWarning("TCustomGrid::%s: size %d is negative", What, Value);
        return false;
    }
    bool changed = false;
    for (int index : Indexes) {
        if (index < 0 || index >= Axis.Count()) {
            qWarning("TCustomGrid::%s: index %d out of range", What, index);
            // A bad index is skipped and the others still apply: {1, 9, 2} on five columns sets 1
            // and 2 and warns about 9.
            continue;
        }
        if (Axis.Size(index) == Value) continue;
        Axis.SetSize(index, Value);
        changed = true;
    }
    return changed;
}

} // namespace

void TCustomGrid::SetColWidthsOf(const std::vector<int>& Indexes, int Value) {
    // The whole batch costs one range update, one repaint and one hook call, and nothing when no
    // width changed.
    if (!SetAxisSizes(FCols, Indexes, Value, "SetColWidthsOf")) return;
    UpdateScrollRange();
    InvalidateGrid();
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeightsOf(const std::vector<int>& Indexes, int Value) {
    if (!SetAxisSizes(FRows, Indexes, Value, "SetRowHeightsOf")) return;
    UpdateScrollRange();
    InvalidateGrid();
    RowHeightsChanged();
}

void TCustomGrid::SetHiddenRules(TGridAxis::THiddenRule Cols, TGridAxis::THiddenRule Rows) {
    FCols.SetHiddenRule(std::move(Cols));
    FRows.SetHiddenRule(std::move(Rows));
    // Hiding or showing cells changes how far the grid can scroll, and the first cell may have to
    // move.
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetGridLineWidth(int Value) {
    if (Value < 0) {
        qWarning("TCustomGrid::SetGridLineWidth: %d is negative", Value);
        return;
    }
    if (FGridLineWidth == Value) return;
    FGridLineWidth = Value;
    // The axes must know the new line width before the scroll range is computed from their spans.
    UpdateLineWidths();
    UpdateScrollRange();
    InvalidateGrid();
}

// Lines take room only where some option draws them: between columns with a vertical line
// option, between rows with a horizontal one.
void TCustomGrid::UpdateLineWidths() {
    const bool vertical = FOptions & (goFixedVertLine | goVertLine);
    const bool horizontal = FOptions & (goFixedHorzLine | goHorzLine);
    FCols.SetLineWidth(vertical ? FGridLineWidth : 0);
    FRows.SetLineWidth(horizontal ? FGridLineWidth : 0);
}

// ---- Settings

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (FOptions == Value) return;
    // True only when row select is being switched on; a call that leaves it on, or turns it off,
    // keeps the current cell and anchor.
    const bool rowSelect = Value.testFlag(goRowSelect) && !FOptions.testFlag(goRowSelect);
    FOptions = Value;
    UpdateLineWidths();
    if (rowSelect) {
        // The current row is kept, and a selection over several rows shrinks to that one,
        // stretched from the first scrollable column to the last.
        FCurrent.X = FixedCols();
        FAnchor = {ColCount() - 1, FCurrent.Y};
    }
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    if (FFixedColor == Value) return;
    FFixedColor = Value;
    InvalidateGrid();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
    if (FDefaultDrawing == Value) return;
    FDefaultDrawing = Value;
    InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    const bool horizontal = Value == ssHorizontal || Value == ssBoth;
    const bool vertical = Value == ssVertical || Value == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
    // An equal value is applied again too, so a repeated call picks up the present Ctl3D setting.
    FBorderStyle = Value;
    if (Value == bsNone) {
        setFrameStyle(QFrame::NoFrame);
    } else if (Ctl3D()) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
}

// ---- Scrolling

namespace {

// The room that cells From .. Count - 1 of Axis take, counted until it reaches Cap.
int CappedAxisExtent(const TGridAxis& Axis, int From, int Cap) {
    // Stopping at the cap keeps this cheap for huge grids: with rows spanning 25 pixels and a cap
    // of 384, the loop ends after 16 rows (400) and returns 384. The sum is 64-bit so that large
    // sizes can't overflow it.
    int64_t extent = 0;
    for (int i = From; i < Axis.Count() && extent < Cap; ++i)
        extent += Axis.Span(i);
    return int(std::min<int64_t>(extent, Cap));
}

// Qt's cap for a scroll area that fits its content: 36 x 24 lines of the font.
QSize ContentCap(const QWidget& Widget) {
    const int line = Widget.fontMetrics().height();
    return {36 * line, 24 * line};
}

} // namespace

QSize TCustomGrid::CappedExtent() const {
    const QSize cap = ContentCap(*this);
    return {CappedAxisExtent(FCols, 0, cap.width()), CappedAxisExtent(FRows, 0, cap.height())};
}

QSize TCustomGrid::sizeHint() const {
    const QSize cap = ContentCap(*this);
    const QSize extent = CappedExtent();
    const int frame = 2 * frameWidth();
    QSize hint(extent.width() + frame, extent.height() + frame);
    // A bar shows where the cells go past the cap; it takes room across the other axis.
    if (extent.width() >= cap.width() && horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        hint.rheight() += horizontalScrollBar()->sizeHint().height();
    // The extent is already cut to the cap, so this holds just when the rows reach it. The
    // vertical bar then needs extra width.
    if (extent.height() >= cap.height() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
    return hint;
}

QSize TCustomGrid::minimumSizeHint() const {
    const QSize cap = ContentCap(*this);
    // The fixed cells and the first shown cell after them.
    auto fixedAndOne = [](const TGridAxis& Axis, int Cap) {
        // Hidden cells have no span and are passed over. A fixed column spanning 65 and a first
        // shown one of 65 ask for 130 pixels, before the frame is added.
        int64_t extent = Axis.FixedExtent();
        for (int i = Axis.FixedCount(); i < Axis.Count(); ++i)
            if (const int64_t span = Axis.Span(i); span > 0) {
                extent += span;
                break;
            }
        return int(std::min<int64_t>(extent, Cap));
    };
    const int frame = 2 * frameWidth();
    return QSize(fixedAndOne(FCols, cap.width()) + frame, fixedAndOne(FRows, cap.height()) + frame)
        .expandedTo(QAbstractScrollArea::minimumSizeHint());
}

// To be called after anything that changes counts, sizes, lines, hidden cells or the client area.
// It refreshes the size hint, sets range and steps of both bars, and then brings the first cells
// and the bar positions into agreement.
void TCustomGrid::UpdateScrollRange() {
    // Layouts are asked to measure again only when the capped extent differs, so rows added beyond
    // the cap cause no new layout.
    if (const QSize extent = CappedExtent(); extent != FHintedExtent) {
        FHintedExtent = extent;
        updateGeometry();
    }
    const int clampedLeft = FCols.ClampFirst(LeftCol(), ClientWidth());
    const int clampedTop = FRows.ClampFirst(TopRow(), ClientHeight());
    // Setting a range can change a bar's value, which makes Qt call scrollContentsBy. The flag
    // stops that call from moving the grid halfway through the update.
    FUpdatingScrollBars = true;
    auto update = [](QScrollBar* Bar, const TGridAxis& Axis, int Client, bool Tracking) {
        // Bar value 0 stands for the first cell after the fixed ones: if the last useful first
        // column is 8 and 1 is fixed, the range is 0 to 7.
        Bar->setRange(0, std::max(0, Axis.MaxFirst(Client) - Axis.FixedCount()));
        Bar->setPageStep(std::max(1, Axis.LastFullyVisible(Client) - Axis.First() + 1));
        Bar->setSingleStep(1);
        // Without tracking, Qt reports a dragged thumb's position only when it is released.
        Bar->setTracking(Tracking);
    };
    const bool tracking = FOptions.testFlag(goThumbTracking);
    update(horizontalScrollBar(), FCols, ClientWidth(), tracking);
    update(verticalScrollBar(), FRows, ClientHeight(), tracking);
    FUpdatingScrollBars = false;
    // When the old first cell no longer fits the range, MoveTopLeft does the rest, including the
    // page steps, which were just computed from the old first cell. Otherwise only the bar values
    // need setting.
    if (clampedLeft != LeftCol() || clampedTop != TopRow()) {
        MoveTopLeft(clampedLeft, clampedTop);
    } else {
        FUpdatingScrollBars = true;
        horizontalScrollBar()->setValue(LeftCol() - FixedCols());
        verticalScrollBar()->setValue(TopRow() - FixedRows());
        FUpdatingScrollBars = false;
    }
}

// The common route for scrolling by bar, by code and after a range update. Both targets are
// clamped, so callers may pass any index, and a call that ends at the same cells has no effect.
void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
    const int left = FCols.ClampFirst(ALeft, ClientWidth());
    const int top = FRows.ClampFirst(ATop, ClientHeight());
    if (left == LeftCol() && top == TopRow()) return;
    FCols.SetFirst(left);
    FRows.SetFirst(top);
    FUpdatingScrollBars = true;
    horizontalScrollBar()->setValue(left - FixedCols());
    verticalScrollBar()->setValue(top - FixedRows());
    // The page steps follow the new first cells, since with uneven sizes a different number of
    // cells fits at each position.
    verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
    horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
    FUpdatingScrollBars = false;
    InvalidateGrid();
    TopLeftChanged();
}

// The pixel offsets are ignored because the grid scrolls by whole cells. The base method isn't
// called; MoveTopLeft repaints the viewport instead.
void TCustomGrid::scrollContentsBy(int, int) {
    if (FUpdatingScrollBars) return;
    // The bars count scrolled cells; a value on a hidden cell lands on the next one shown.
    const int left = FixedCols() + horizontalScrollBar()->value();
    const int top = FixedRows() + verticalScrollBar()->value();
    // With 1 fixed column, a bar value of 3 asks for column 4.
    MoveTopLeft(left, top);
    // Put the bars where the grid really is (a hidden cell was skipped, say).
    FUpdatingScrollBars = true;
    horizontalScrollBar()->setValue(LeftCol() - FixedCols());
    verticalScrollBar()->setValue(TopRow() - FixedRows());
    FUpdatingScrollBars = false;
}

void TCustomGrid::SetLeftCol(int Value) {
    MoveTopLeft(Value, TopRow());
}

void TCustomGrid::SetTopRow(int Value) {
    MoveTopLeft(LeftCol(), Value);
}

int TCustomGrid::VisibleColCount() const {
    // First column 2 and last fully visible column 5 give 4. This is a difference of indexes, so
    // hidden columns in between count too; when not even the first one fits, the result is 0.
    return std::max(0, FCols.LastFullyVisible(ClientWidth()) - LeftCol() + 1);
}

int TCustomGrid::VisibleRowCount() const {
    return std::max(0, FRows.LastFullyVisible(ClientHeight()) - TopRow() + 1);
}

// Does nothing here; MoveTopLeft calls it last, after the first cells and the bars are set and the
// repaint is requested.
void TCustomGrid::TopLeftChanged() {}

void TCustomGrid::ColWidthsChanged() {}

void TCustomGrid::RowHeightsChanged() {}

void TCustomGrid::SizeChanged(int, int) {}

// ---- Geometry

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
    const int col = FCols.CellAtPixel(X, ClientWidth());
    const int row = FRows.CellAtPixel(Y, ClientHeight());
    // A miss on one axis gives up both, so the caller doesn't get a column without a row.
    if (col < 0 || row < 0) return {};
    return {col, row};
}

QRect TCustomGrid::CellRect(int ACol, int ARow) const {
    int64_t left = 0, top = 0;
    // A cell that has no place in the client area at present, on either axis, gives an empty
    // rectangle.
    if (!FCols.CellStart(ACol, ClientWidth(), left) || !FRows.CellStart(ARow, ClientHeight(), top))
        return {};
    // Size leaves out the grid line, and the cell is cut at the client edge: a column 64 wide
    // starting at 65 in a client of 100 gets 35.
    const int64_t right = std::min<int64_t>(left + FCols.Size(ACol), ClientWidth());
    const int64_t bottom = std::min<int64_t>(top + FRows.Size(ARow), ClientHeight());
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

namespace {

// The pixels that the shown cells among First .. Last take along Axis, lines included, cut at
// Client; false when none of them is shown.
bool ShownSpan(const TGridAxis& Axis, int First, int Last, int Client, int64_t& From, int64_t& To) {
    First = std::max(First, 0);
    Last = std::min(Last, Axis.Count() - 1);
    if (First > Last) return false;
    // The range has two parts, the fixed cells and the scrolled cells now in view; what lies
    // between them is scrolled away. With 1 fixed column, first column 4 and last visible 7,
    // asking for 0 to 9 leaves column 0 and columns 4 to 7.
    const int fixedLast = std::min(Last, Axis.FixedCount() - 1);
    const int scrolledFirst = std::max(First, Axis.First());
    const int scrolledLast = std::min(Last, Axis.LastVisible(Client));
    // The first shown cell is looked for in the fixed part and then in the scrolled part, the last
    // one the other way round. A negative index means that the part has none.
    int firstShown = Axis.NextVisible(First, 1, First, fixedLast);
    if (firstShown < 0)
        firstShown = Axis.NextVisible(scrolledFirst, 1, scrolledFirst, scrolledLast);
    int lastShown = Axis.NextVisible(scrolledLast, -1, scrolledFirst, scrolledLast);
    if (lastShown < 0) lastShown = Axis.NextVisible(fixedLast, -1, First, fixedLast);
    int64_t lastStart = 0;
    if (firstShown < 0 || lastShown < 0 || !Axis.CellStart(firstShown, Client, From) ||
        !Axis.CellStart(lastShown, Client, lastStart))
        return false;
    // Span adds the line after the last cell, so a repaint of this range covers it.
    To = std::min<int64_t>(lastStart + Axis.Span(lastShown), Client);
    return To > From;
}

} // namespace

// One rectangle from the first to the last shown cell on each axis, empty when either axis shows
// none.
QRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const {
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    if (!ShownSpan(FCols, ALeft, ARight, ClientWidth(), left, right) ||
        !ShownSpan(FRows, ATop, ABottom, ClientHeight(), top, bottom))
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// ---- Invalidation

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
    // CellRect stops short of the lines, so the update is widened by the lines to the right and
    // below. The column, row and block versions use BoxRect, which includes them.
    const QRect rect = CellRect(ACol, ARow);
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(0, 0, FCols.LineWidth(), FRows.LineWidth()));
}

void TCustomGrid::InvalidateCol(int ACol) {
    const QRect rect = BoxRect(ACol, 0, ACol, RowCount() - 1);
    if (!rect.isEmpty()) viewport()->update(rect);
}

void TCustomGrid::InvalidateRow(int ARow) {
    const QRect rect = BoxRect(0, ARow, ColCount() - 1, ARow);
    if (!rect.isEmpty()) viewport()->update(rect);
}

void TCustomGrid::InvalidateGrid() {
    viewport()->update();
}

// The edges must be in order: with Left above Right, or Top above Bottom, nothing is repainted.
void TCustomGrid::InvalidateBlock(const TGridRect& Block) {
    const QRect rect = BoxRect(Block.Left, Block.Top, Block.Right, Block.Bottom);
    if (!rect.isEmpty()) viewport()->update(rect);
}

// ---- Qt events

bool TCustomGrid::event(QEvent* Event) {
    // The result isn't used, so the scroll area's own handling runs whatever the control's hooks
    // did.
    DispatchControlEvent(Event);
    if (Event->type() == QEvent::FontChange) InvalidateGrid();
    return QAbstractScrollArea::event(Event);
}

void TCustomGrid::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    // A larger client area shows more cells, so the range shrinks and the first cell may have to
    // move back.
    UpdateScrollRange();
}

} // namespace pivra
