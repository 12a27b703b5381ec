// TCustomGrid: counts and fixed areas, sizes as a default plus exceptions, hidden cells, the
// cell under a point and the rectangle of a cell, and scrolling by whole cells.

#include "support/qstringprinter.h"
#include "widgetsupport/qtprinters.h"
#include "widgetsupport/recordinggrid.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace pivra {

// GoogleTest finds this printer by argument-dependent lookup, which does not reach into the
// unnamed namespace below, so it stands directly in pivra. A failed comparison then prints a cell
// as (2, 3) instead of as bytes.
inline void PrintTo(const TGridCoord& Value, std::ostream* Out) {
    *Out << "(" << Value.X << ", " << Value.Y << ")";
}

namespace {

// A shown grid whose viewport is Width x Height.
class GridFixture : public ::testing::Test {
protected:
    // An ASSERT_ that fails in here returns only from Show, and the calling test runs on. The
    // viewport check matters because the tests reckon in pixels: a frame or a scroll bar would
    // take room from Width x Height and shift the expected edges.
    void Show(int Width, int Height) {
        FGrid.resize(Width, Height);
        FGrid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FGrid));
        ASSERT_EQ(FGrid.viewport()->size(), QSize(Width, Height));
    }

    TRecordingGrid FGrid;
};

// ---- Counts and fixed areas

TEST_F(GridFixture, StartsWithFiveByFiveCellsAndOneFixedColumnAndRow) {
    EXPECT_EQ(FGrid.ColCount(), 5);
    EXPECT_EQ(FGrid.RowCount(), 5);
    EXPECT_EQ(FGrid.FixedCols(), 1);
    EXPECT_EQ(FGrid.FixedRows(), 1);
    // Later tests build their pixel numbers on these three defaults: a column spans 64 + 1 = 65
    // pixels and a row 24 + 1 = 25, the line counted with the cell before it.
    EXPECT_EQ(FGrid.DefaultColWidth(), 64);
    EXPECT_EQ(FGrid.DefaultRowHeight(), 24);
    EXPECT_EQ(FGrid.GridLineWidth(), 1);
    EXPECT_EQ(FGrid.Col(), 1);
    EXPECT_EQ(FGrid.Row(), 1);
    EXPECT_EQ(FGrid.LeftCol(), 1);
    EXPECT_EQ(FGrid.TopRow(), 1);
    EXPECT_EQ(FGrid.Options(),
              goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    EXPECT_EQ(FGrid.Color(), clWindow);
    EXPECT_EQ(FGrid.FixedColor(), clBtnFace);
    EXPECT_TRUE(FGrid.TabStop());
}

TEST_F(GridFixture, FixedCountsMustLeaveAScrolledCell) {
    // Five fixed columns of five would leave none to scroll, and -1 is below the range, so both
    // calls keep the old value of 1. Four is the greatest count that five columns accept.
    FGrid.SetFixedCols(5);
    FGrid.SetFixedRows(-1);
    EXPECT_EQ(FGrid.FixedCols(), 1) << "refused with a warning";
    EXPECT_EQ(FGrid.FixedRows(), 1);
    FGrid.SetFixedCols(4);
    EXPECT_EQ(FGrid.FixedCols(), 4);
    FGrid.SetColCount(3);
    EXPECT_EQ(FGrid.ColCount(), 3);
    EXPECT_EQ(FGrid.FixedCols(), 2) << "fewer columns reduce the fixed ones first";
    // The count is raised from 0 to 1. That one row has to be a scrolled one, so the fixed rows
    // drop from 1 to 0.
    FGrid.SetRowCount(0);
    EXPECT_EQ(FGrid.RowCount(), 1) << "at least one row";
    EXPECT_EQ(FGrid.FixedRows(), 0);
    EXPECT_TRUE(FGrid.ColAxis().CheckConsistency());
    EXPECT_TRUE(FGrid.RowAxis().CheckConsistency());
}

TEST_F(GridFixture, ChangingTheFixedCountsStartsAtTheFirstScrolledCell) {
    FGrid.SetColCount(10);
    FGrid.SetRowCount(10);
    FGrid.SetCol(6);
    FGrid.SetRow(7);
    // Only the row axis changes, yet both coordinates start over: Col goes from 6 back to 1 as
    // well. Rows 0 .. 2 are now fixed, which makes row 3 the first that can be current, and the
    // selection shrinks to that single cell.
    FGrid.SetFixedRows(3);
    EXPECT_EQ(FGrid.Col(), 1);
    EXPECT_EQ(FGrid.Row(), 3);
    EXPECT_EQ(FGrid.TopRow(), 3);
    EXPECT_EQ(FGrid.Selection(), (TGridRect{1, 3, 1, 3}));
}

TEST_F(GridFixture, FewerCellsKeepTheCurrentCellInside) {
    FGrid.SetColCount(10);
    FGrid.SetCol(9);
    FGrid.SetColCount(4);
    EXPECT_EQ(FGrid.Col(), 3);
    // Each recorded pair holds the counts before the change: 5 x 5 before growing to ten columns,
    // 10 x 5 before shrinking to four. Moving the current cell adds no entry.
    EXPECT_EQ(FGrid.SizeChanges, (std::vector<std::pair<int, int>>{{5, 5}, {10, 5}}));
}

// ---- Sizes

TEST_F(GridFixture, SizesAreADefaultWithExceptionsAndANewDefaultResetsThem) {
    FGrid.SetColWidths(2, 40);
    FGrid.SetRowHeights(3, 0);
    EXPECT_EQ(FGrid.ColWidths(2), 40);
    EXPECT_EQ(FGrid.ColWidths(3), 64);
    EXPECT_EQ(FGrid.RowHeights(3), 0);
    EXPECT_EQ(FGrid.ColAxis().ExceptionCount(), 1);
    EXPECT_EQ(FGrid.ColWidthChanges, 1);
    EXPECT_EQ(FGrid.RowHeightChanges, 1);
    FGrid.SetColWidths(2, 40);
    EXPECT_EQ(FGrid.ColWidthChanges, 1) << "no change, no call";
    // A new default touches five columns but is reported by one call, so the counter goes from 1
    // to 2.
    FGrid.SetDefaultColWidth(30);
    EXPECT_EQ(FGrid.ColWidths(2), 30);
    EXPECT_EQ(FGrid.ColAxis().ExceptionCount(), 0);
    EXPECT_EQ(FGrid.ColWidthChanges, 2);
}

TEST_F(GridFixture, BadSizesAndIndexesWarnAndChangeNothing) {
    // With five columns the valid indexes are 0 .. 4, so 5 and -1 lie just outside on either side.
    // Reading the width at index 5 gives 0 instead of failing.
    FGrid.SetColWidths(5, 10);
    FGrid.SetColWidths(-1, 10);
    FGrid.SetRowHeights(1, -3);
    FGrid.SetDefaultRowHeight(-1);
    FGrid.SetGridLineWidth(-2);
    EXPECT_EQ(FGrid.ColWidths(5), 0);
    EXPECT_EQ(FGrid.RowHeights(1), 24);
    EXPECT_EQ(FGrid.DefaultRowHeight(), 24);
    EXPECT_EQ(FGrid.GridLineWidth(), 1);
    EXPECT_EQ(FGrid.ColWidthChanges + FGrid.RowHeightChanges, 0);
}

// ---- The cell under a point and the rectangle of a cell

TEST_F(GridFixture, PointsAndCellRectanglesAgree) {
    Show(400, 200);
    FGrid.SetColWidths(2, 30);
    FGrid.SetColWidths(3, 0); // hidden
    // Columns: 0 at 0 (65), 1 at 65, 2 at 130 (31), 4 at 161; rows every 25.
    struct TCase {
        int X, Y;
        TGridCoord Cell;
    };
    // The line after a cell counts as part of that cell: x = 64 still hits column 0, x = 160
    // column 2 (130 + 30), y = 124 row 4. Column 4 with its line ends at 161 + 65 = 226, and the
    // rows end at 5 * 25 = 125, so those are the first points that hit nothing.
    const TCase cases[] = {
        {0, 0, {0, 0}},       {63, 23, {0, 0}},   {64, 24, {0, 0}} /* the line */,
        {65, 25, {1, 1}},     {130, 60, {2, 2}},  {160, 60, {2, 2}},
        {161, 60, {4, 2}},    {224, 124, {4, 4}}, {226, 60, {-1, -1}} /* after the cells */,
        {100, 125, {-1, -1}}, {-1, 5, {-1, -1}},  {399, 199, {-1, -1}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FGrid.MouseCoord(c.X, c.Y), c.Cell) << "at " << c.X << ", " << c.Y;
    // Unlike MouseCoord, CellRect leaves the line out, so the rectangle is 64 x 24 although the
    // cell spans 65 x 25.
    EXPECT_EQ(FGrid.CellRect(0, 0), QRect(0, 0, 64, 24));
    EXPECT_EQ(FGrid.CellRect(2, 1), QRect(130, 25, 30, 24));
    EXPECT_EQ(FGrid.CellRect(4, 4), QRect(161, 100, 64, 24));
    EXPECT_TRUE(FGrid.CellRect(3, 1).isEmpty()) << "hidden";
    EXPECT_TRUE(FGrid.CellRect(5, 1).isEmpty()) << "out of range";
}

TEST_F(GridFixture, EveryShownCellRoundTripsThroughItsRectangle) {
    Show(300, 130);
    FGrid.SetColCount(20);
    FGrid.SetRowCount(30);
    // The fixed rows are set before the grid is scrolled, because changing a fixed count takes the
    // view back to the first scrolled cell and would undo SetTopRow.
    FGrid.SetFixedRows(2);
    FGrid.SetColWidths(4, 0);
    FGrid.SetRowHeights(5, 7);
    FGrid.SetTopRow(4);
    FGrid.SetLeftCol(3);
    int shown = 0;
    for (int col = 0; col < FGrid.ColCount(); ++col)
        for (int row = 0; row < FGrid.RowCount(); ++row) {
            const QRect rect = FGrid.CellRect(col, row);
            if (rect.isEmpty()) continue;
            ++shown;
            // QRect::bottomRight is the last pixel inside the rectangle, not the one after it, so
            // both corners and the centre must map back to the same cell. For cut cells this also
            // checks that the rectangle ends within the viewport.
            for (const QPoint& p : {rect.topLeft(), rect.center(), rect.bottomRight()})
                EXPECT_EQ(FGrid.MouseCoord(p.x(), p.y()), (TGridCoord{col, row}))
                    << "cell " << col << ", " << row;
        }
    // Columns 0, 3, 5, 6, 7 (the last cut) and rows 0, 1, 4, 5 (7 high), 6, 7 (cut).
    EXPECT_EQ(shown, 5 * 6);
    EXPECT_TRUE(FGrid.CellRect(3, 1).isValid()) << "fixed rows stay";
    EXPECT_TRUE(FGrid.CellRect(1, 2).isEmpty()) << "scrolled out";
    // Columns 0, 3, 5 and 6 take 4 * 65 = 260 pixels, the hidden column 4 none. Column 7 therefore
    // has 40 of its 64 pixels left.
    EXPECT_EQ(FGrid.CellRect(7, 0).width(), 300 - 260) << "cut at the viewport's edge";
}

TEST_F(GridFixture, BoxRectCoversTheShownCellsOfABlock) {
    Show(400, 200);
    FGrid.SetColCount(10);
    FGrid.SetLeftCol(2);
    // BoxRect takes the left, top, right and bottom cell, the last two inclusive. Corners one past
    // the last cell are accepted and cut. The result counts the lines: five rows give 125.
    EXPECT_EQ(FGrid.BoxRect(0, 0, FGrid.ColCount(), FGrid.RowCount()), QRect(0, 0, 400, 125));
    // Columns 2 .. 3 and rows 1 .. 2 give 2 * 65 by 2 * 25. Column 2 stands at 65, right after the
    // fixed column, because LeftCol is 2.
    EXPECT_EQ(FGrid.BoxRect(2, 1, 3, 2), QRect(65, 25, 130, 50));
    EXPECT_EQ(FGrid.BoxRect(1, 1, 3, 2), QRect(65, 25, 130, 50)) << "column 1 scrolled out";
    EXPECT_TRUE(FGrid.BoxRect(1, 1, 1, 2).isEmpty());
}

// ---- Scrolling by whole cells

TEST_F(GridFixture, TopRowMovesByCellsWithinItsRange) {
    Show(300, 100); // the fixed row and three whole rows of 25
    FGrid.SetRowCount(20);
    EXPECT_EQ(FGrid.VisibleRowCount(), 3);
    FGrid.SetTopRow(5);
    EXPECT_EQ(FGrid.TopRow(), 5);
    EXPECT_EQ(FGrid.TopLeftChanges, 1);
    FGrid.SetTopRow(5);
    EXPECT_EQ(FGrid.TopLeftChanges, 1) << "no move, no call";
    // Three rows fit, so with the last index 19 the greatest top row is 17 (rows 17, 18, 19).
    FGrid.SetTopRow(100);
    EXPECT_EQ(FGrid.TopRow(), 17) << "the last row stays at the bottom";
    FGrid.SetTopRow(0);
    EXPECT_EQ(FGrid.TopRow(), 1) << "never a fixed row";
    // The three calls are the moves to 5, 17 and 1; the repeated 5 added none.
    EXPECT_EQ(FGrid.TopLeftChanges, 3);
}

TEST_F(GridFixture, ScrollingSkipsHiddenRows) {
    Show(300, 100);
    FGrid.SetRowCount(20);
    FGrid.SetRowHeights(4, 0);
    FGrid.SetRowHeights(5, 0);
    FGrid.SetTopRow(4);
    EXPECT_EQ(FGrid.TopRow(), 6);
    FGrid.SetRowHeights(18, 0);
    FGrid.SetRowHeights(19, 0);
    FGrid.SetTopRow(100);
    EXPECT_EQ(FGrid.TopRow(), 15) << "rows 15 .. 17 fill the view";
}

TEST_F(GridFixture, ShrinkingCellsBringsTheTopRowBackIntoRange) {
    Show(300, 100);
    FGrid.SetRowCount(20);
    FGrid.SetTopRow(17);
    FGrid.SetRowCount(10);
    EXPECT_EQ(FGrid.TopRow(), 7);
    // Spans shrink from 25 to 11, which leaves 100 - 11 = 89 pixels under the fixed row. Rows 2 ..
    // 9 take 88 of them, so the top row falls from 7 to 2 without being set.
    FGrid.SetDefaultRowHeight(10);
    EXPECT_EQ(FGrid.TopRow(), 2) << "seven rows of 11 fit under the fixed one";
    EXPECT_GE(FGrid.TopLeftChanges, 2);
}

TEST(GridScrollBars, TheBarsCountScrolledCellsAndMoveTheGrid) {
    TRecordingGrid grid;
    grid.SetScrollBars(ssBoth);
    grid.SetRowCount(40);
    grid.SetColCount(30);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(bar->maximum());
    // The height is read from the viewport and not taken as 200, because the horizontal bar takes
    // some of it and its thickness depends on the style.
    const int height = grid.viewport()->height();
    const QRect last = grid.CellRect(0, 39);
    ASSERT_FALSE(last.isEmpty());
    // QRect::bottom is the last pixel inside, so one is added to reach the cell's end and another
    // for its line.
    EXPECT_LE(last.bottom() + 1 + 1, height) << "the last row is shown whole, line included";
    EXPECT_GT(25 + (40 - grid.TopRow() + 1) * 25, height) << "one row more would not fit";
    grid.TopLeftChanges = 0;
    // The bar counts scrolled rows from 0, so with one fixed row the value 10 means row 11. After
    // row 20 is hidden, the value 19 would mean that row; the grid goes on to 21 and sets the bar
    // to 20 to match.
    bar->setValue(10);
    EXPECT_EQ(grid.TopRow(), 11);
    EXPECT_EQ(grid.TopLeftChanges, 1);
    grid.SetRowHeights(20, 0);
    bar->setValue(19);
    EXPECT_EQ(grid.TopRow(), 21) << "a hidden row under the bar gives way to the next";
    EXPECT_EQ(bar->value(), 20);
    grid.horizontalScrollBar()->setValue(4);
    EXPECT_EQ(grid.LeftCol(), 5);
}

TEST(GridScrollBars, TheWheelScrollsWholeRows) {
    TRecordingGrid grid;
    grid.SetScrollBars(ssBoth);
    grid.SetRowCount(40);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Angle deltas are in eighths of a degree, so -120 is one usual wheel notch towards the user.
    // The lines per notch are a desktop setting, so the expected row is worked out from it.
    QWheelEvent wheel(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(grid.TopRow(), 1 + QApplication::wheelScrollLines());
}

TEST(GridScrollBars, ScrollBarsFollowTheSetting) {
    TRecordingGrid grid;
    grid.SetScrollBars(ssVertical);
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    grid.SetOptions(grid.Options() | goThumbTracking);
    EXPECT_TRUE(grid.verticalScrollBar()->hasTracking());
    // The flag is made a TGridOptions before the complement is taken, so clearing it leaves the
    // other options set.
    grid.SetOptions(grid.Options() & ~TGridOptions(goThumbTracking));
    EXPECT_FALSE(grid.verticalScrollBar()->hasTracking());
}

} // namespace

} // namespace pivra
