// TCustomGrid: the current cell, the selection and the keyboard.

#include "ui/grid.h"

#include <QKeyEvent>
#include <algorithm>

namespace pivra {

// ---- Current cell and selection

bool TCustomGrid::SelectCell(int, int) {
    return true;
}

TGridRect TCustomGrid::Selection() const {
    return {std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y),
            std::max(FCurrent.X, FAnchor.X), std::max(FCurrent.Y, FAnchor.Y)};
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
    const TGridRect old = Selection();
    MoveCurrent(Value.Left, Value.Top, true, true);
    if (FCurrent != TGridCoord{Value.Left, Value.Top}) return; // refused
    if (FOptions.testFlag(goRangeSelect)) {
        FAnchor = {std::clamp(Value.Right, FixedCols(), ColCount() - 1),
                   std::clamp(Value.Bottom, FixedRows(), RowCount() - 1)};
        SelectionMoved(old);
    }
}

void TCustomGrid::SetCol(int Value) {
    if (Value != Col()) FocusCell(Value, Row(), true);
}

void TCustomGrid::SetRow(int Value) {
    if (Value != Row()) FocusCell(Col(), Value, true);
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) {
        qWarning("TCustomGrid::MoveCurrent: cell %d, %d out of range", ACol, ARow);
        return;
    }
    if (!SelectCell(ACol, ARow)) return;
    const TGridRect old = Selection();
    const TGridCoord oldCurrent = FCurrent;
    FCurrent = {ACol, ARow};
    if (MoveAnchor || !FOptions.testFlag(goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions.testFlag(goRowSelect)) FAnchor.X = ColCount() - 1;
    }
    if (FOptions.testFlag(goRowSelect)) FCurrent.X = FixedCols();
    if (Show) ClampInView(FCurrent);
    SelectionMoved(old);
    InvalidateCell(oldCurrent.X, oldCurrent.Y);
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    Click();
}

void TCustomGrid::MoveAnchor(const TGridCoord& Anchor) {
    if (!FOptions.testFlag(goRangeSelect)) {
        MoveCurrent(Anchor.X, Anchor.Y, true, true);
        return;
    }
    const TGridRect old = Selection();
    FAnchor = Anchor;
    if (FOptions.testFlag(goRowSelect)) FAnchor.X = ColCount() - 1;
    ClampInView(Anchor);
    SelectionMoved(old);
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSelection) {
    const TGridRect now = Selection();
    if (now == OldSelection) return;
    InvalidateBlock(OldSelection);
    InvalidateBlock(now);
}

void TCustomGrid::ClampInView(const TGridCoord& Cell) {
    // Along one axis: the First that shows Index whole, as far as it fits.
    auto firstShowing = [](const TGridAxis& Axis, int Index, int Client) {
        if (Index < Axis.FixedCount() || Index >= Axis.Count()) return Axis.First();
        if (Index < Axis.First()) return Index;
        if (Index <= Axis.LastFullyVisible(Client)) return Axis.First();
        const int fitting = Axis.FirstFitting(Index + 1, int64_t(Client) - Axis.FixedExtent());
        return std::min(fitting, Index); // a cell too big to fit is shown from its start
    };
    MoveTopLeft(firstShowing(FCols, Cell.X, ClientWidth()),
                firstShowing(FRows, Cell.Y, ClientHeight()));
}

bool TCustomGrid::IsActiveControl() const {
    if (hasFocus()) return true;
    const QWidget* top = window();
    return top && top->focusWidget() == this;
}

// ---- Keyboard

namespace {

// Where a step along an axis lands: the next cell shown from From + Step on, within the
// scrolled cells; From itself when there is none.
int StepShown(const TGridAxis& Axis, int From, int Step) {
    const int next = Axis.NextVisible(From + Step, Step, Axis.FixedCount(), Axis.Count() - 1);
    return next >= 0 ? next : From;
}

// The cell shown nearest to Target among the scrolled cells, looking first in the direction
// Step; From when there is none.
int NearestShown(const TGridAxis& Axis, int Target, int Step, int From) {
    const int low = Axis.FixedCount();
    const int high = Axis.Count() - 1;
    Target = std::clamp(Target, low, high);
    int shown = Axis.NextVisible(Target, Step, low, high);
    if (shown < 0) shown = Axis.NextVisible(Target, -Step, low, high);
    return shown >= 0 ? shown : From;
}

} // namespace

TGridCoord TCustomGrid::KeyTarget(int Key, TShiftState Shift, const TGridCoord& From) {
    TGridCoord to = From;
    const bool ctrl = Shift.testFlag(ssCtrl);
    const int page = std::max(1, VisibleRowCount());
    switch (Key) {
    case Qt::Key_Up:
        to.Y = StepShown(FRows, From.Y, -1);
        break;
    case Qt::Key_Down:
        to.Y = StepShown(FRows, From.Y, 1);
        break;
    case Qt::Key_Left:
        if (!FOptions.testFlag(goRowSelect)) to.X = StepShown(FCols, From.X, -1);
        break;
    case Qt::Key_Right:
        if (!FOptions.testFlag(goRowSelect)) to.X = StepShown(FCols, From.X, 1);
        break;
    case Qt::Key_PageDown:
        to.Y = NearestShown(FRows, From.Y + page, 1, From.Y);
        MoveTopLeft(LeftCol(), TopRow() + page);
        break;
    case Qt::Key_PageUp:
        to.Y = NearestShown(FRows, From.Y - page, -1, From.Y);
        MoveTopLeft(LeftCol(), TopRow() - page);
        break;
    case Qt::Key_Home:
        if (ctrl) to.Y = NearestShown(FRows, FixedRows(), 1, From.Y);
        if (!FOptions.testFlag(goRowSelect)) to.X = NearestShown(FCols, FixedCols(), 1, From.X);
        break;
    case Qt::Key_End:
        if (ctrl) to.Y = NearestShown(FRows, RowCount() - 1, -1, From.Y);
        if (!FOptions.testFlag(goRowSelect)) to.X = NearestShown(FCols, ColCount() - 1, -1, From.X);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!FOptions.testFlag(goTabs)) break;
        const int step = Key == Qt::Key_Backtab || Shift.testFlag(ssShift) ? -1 : 1;
        const int col = FCols.NextVisible(From.X + step, step, FixedCols(), ColCount() - 1);
        if (col >= 0) {
            to.X = col;
            break;
        }
        // On to the first (last) cell of the next (previous) row shown.
        const int row = FRows.NextVisible(From.Y + step, step, FixedRows(), RowCount() - 1);
        if (row < 0) break;
        to = {NearestShown(FCols, step > 0 ? FixedCols() : ColCount() - 1, step, From.X), row};
        break;
    }
    default:
        break;
    }
    return to;
}

void TCustomGrid::KeyDown(int& Key, TShiftState Shift) {
    TControl::KeyDown(Key, Shift);
    if (Key == 0) return; // the handler took it
    // With Shift the current cell moves and the anchor stays: the range grows or shrinks.
    const bool tab = Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
    const TGridCoord to = KeyTarget(Key, Shift, FCurrent);
    if (tab && (to == FCurrent || Shift.testFlag(ssCtrl))) {
        // Tab never traps the keyboard: from the last cell (Shift+Tab from the first), and with
        // Ctrl from any cell, it goes on to the next (previous) control of the window.
        const bool back = Key == Qt::Key_Backtab || Shift.testFlag(ssShift);
        if (QAbstractScrollArea::focusNextPrevChild(!back)) Key = 0;
        return;
    }
    if (to == FCurrent) return;
    FocusCell(to.X, to.Y, tab || !Shift.testFlag(ssShift));
}

void TCustomGrid::keyPressEvent(QKeyEvent* Event) {
    DispatchKeyPress(Event);
}

void TCustomGrid::keyReleaseEvent(QKeyEvent* Event) {
    DispatchKeyRelease(Event);
}

bool TCustomGrid::focusNextPrevChild(bool Next) {
    // With goTabs, Tab moves between cells instead of leaving the grid.
    if (FOptions.testFlag(goTabs)) return false;
    return QAbstractScrollArea::focusNextPrevChild(Next);
}

void TCustomGrid::focusInEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusInEvent(Event);
    InvalidateCell(KeyboardCell().X, KeyboardCell().Y);
}

void TCustomGrid::focusOutEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusOutEvent(Event);
    InvalidateCell(KeyboardCell().X, KeyboardCell().Y);
}

} // namespace pivra
