// TGridAxis: sizes as a default plus exceptions, hidden cells, extents and the cell at an offset,
// what fits in the client area, and the first scrolled cell the grid may show.

#include "ui/gridaxis.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// Ten cells of 20 with a line of 1 (spans of 21), cell 3 of 40, cell 5 hidden, one fixed cell.
TGridAxis SampleAxis() {
    // The default comes before the single sizes, since a new default drops them, and the count
    // before the fixed count, which it limits. The shown cells start at 0, 21, 42, 63, 104, 125
    // (cell 6), 146, 167 and 188, and the axis ends at 209. The tests below take their offsets
    // from this row.
    TGridAxis axis;
    axis.SetDefaultSize(20);
    axis.SetCount(10);
    axis.SetFixedCount(1);
    axis.SetLineWidth(1);
    axis.SetSize(3, 40);
    axis.SetSize(5, 0);
    axis.SetFirst(1);
    return axis;
}

TEST(GridAxis, SizesAreADefaultPlusExceptions) {
    TGridAxis axis = SampleAxis();
    EXPECT_EQ(axis.ExceptionCount(), 2);
    EXPECT_EQ(axis.Size(2), 20);
    EXPECT_EQ(axis.Size(3), 40);
    EXPECT_TRUE(axis.IsHidden(5));
    axis.SetSize(3, 20);
    EXPECT_EQ(axis.ExceptionCount(), 1) << "a size equal to the default is no exception";
    // Cell 7 gets its own size, then a count of 6 cuts it off. Growing back to 10 does not restore
    // the 33, and the one exception left is the hidden cell 5.
    axis.SetSize(7, 33);
    axis.SetCount(6);
    EXPECT_EQ(axis.ExceptionCount(), 1) << "cells beyond the count lose their sizes";
    axis.SetCount(10);
    EXPECT_EQ(axis.Size(7), 20);
    axis.SetDefaultSize(30);
    EXPECT_EQ(axis.ExceptionCount(), 0) << "a new default applies to every cell";
    EXPECT_EQ(axis.Size(5), 30);
    EXPECT_TRUE(axis.CheckConsistency());
}

TEST(GridAxis, ExtentsCountSizesAndLinesButNothingForHiddenCells) {
    const TGridAxis axis = SampleAxis();
    struct TCase {
        int From, To;
        int64_t Extent;
    };
    // From is included and To is not. The whole axis is eight spans of 21 plus one of 41, which
    // makes 209. Bounds outside the cells are cut, so -5 .. 2 counts cells 0 and 1, and a reversed
    // range gives 0.
    const TCase cases[] = {
        {0, 0, 0},  {0, 1, 21},   {0, 3, 63},  {3, 4, 41},  {5, 6, 0},
        {4, 7, 42}, {0, 10, 209}, {-5, 2, 42}, {8, 99, 42}, {6, 4, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(axis.Extent(c.From, c.To), c.Extent) << c.From << ".." << c.To;
    EXPECT_EQ(axis.Span(3), 41);
    EXPECT_EQ(axis.Span(5), 0);
    EXPECT_EQ(axis.FixedExtent(), 21);
}

TEST(GridAxis, TheCellAtAnOffsetIsNeverAHiddenOne) {
    const TGridAxis axis = SampleAxis();
    struct TCase {
        int From;
        int64_t Offset;
        int Cell;
    };
    // Offsets count from the start of cell From, and a cell owns its line: 20 is still cell 0, 21
    // is cell 1. Cell 5 has no extent, so 125 falls to cell 6, and so does offset 0 from cell 5.
    // At or past the end, and below 0, the answer is -1.
    const TCase cases[] = {
        {0, 0, 0},   {0, 20, 0},  {0, 21, 1},  {0, 62, 2},  {0, 63, 3},   {0, 103, 3},
        {0, 104, 4}, {0, 124, 4}, {0, 125, 6}, {0, 208, 9}, {0, 209, -1}, {0, -1, -1},
        {5, 0, 6},   {4, 21, 6},  {9, 20, 9},  {9, 21, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(axis.CellAtOffset(c.From, c.Offset), c.Cell)
            << "from " << c.From << " at " << c.Offset;
}

TEST(GridAxis, TheShownCellsDependOnFirstAndTheClientSize) {
    TGridAxis axis = SampleAxis();
    axis.SetFirst(4); // cells 1 .. 3 scrolled out
    // A start of -1 lets the check for 0 prove that CellStart wrote its result. The return value
    // tells whether the cell is shown.
    int64_t start = -1;
    EXPECT_TRUE(axis.CellStart(0, 100, start));
    EXPECT_EQ(start, 0);
    EXPECT_FALSE(axis.CellStart(2, 100, start)) << "scrolled out";
    EXPECT_TRUE(axis.CellStart(4, 100, start));
    EXPECT_EQ(start, 21);
    EXPECT_FALSE(axis.CellStart(5, 100, start)) << "hidden";
    EXPECT_TRUE(axis.CellStart(6, 100, start));
    EXPECT_EQ(start, 42);
    EXPECT_FALSE(axis.CellStart(9, 100, start)) << "starts beyond the client";
    EXPECT_EQ(axis.CellAtPixel(10, 100), 0);
    EXPECT_EQ(axis.CellAtPixel(21, 100), 4);
    EXPECT_EQ(axis.CellAtPixel(42, 100), 6);
    // Cell 8 reaches to 104, but the pixels of the client are 0 .. 99, so pixel 100 belongs to no
    // cell.
    EXPECT_EQ(axis.CellAtPixel(100, 100), -1) << "outside the client";
    EXPECT_EQ(axis.LastVisible(100), 8);      // 84 .. 104
    EXPECT_EQ(axis.LastFullyVisible(100), 7); // 63 .. 83
    EXPECT_EQ(axis.LastVisible(1000), 9);
}

TEST(GridAxis, MaxFirstLetsTheLastCellEndWithinTheClient) {
    TGridAxis axis = SampleAxis();
    // Room after the fixed cell: client - 21. From the end: 9, 8, 7, 6 (84), the hidden 5 (84),
    // 4 (105), 3 (146).
    struct TCase {
        int Client;
        int MaxFirst;
    };
    // One pixel decides: with 104 after the fixed cell First stays at 6, with 105 cell 4 fits too.
    // The hidden 5 costs nothing but is not given as an answer. If not even one cell fits, or the
    // client is smaller than the fixed cell, the last cell is still returned.
    const TCase cases[] = {
        {21 + 84, 6},  {21 + 104, 6}, {21 + 105, 4}, {21 + 145, 4},
        {21 + 146, 3}, {1000, 1},     {21 + 10, 9},  {5, 9},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(axis.MaxFirst(c.Client), c.MaxFirst) << "client " << c.Client;
    EXPECT_EQ(axis.ClampFirst(99, 21 + 84), 6);
    EXPECT_EQ(axis.ClampFirst(0, 21 + 84), 1) << "never a fixed cell";
    EXPECT_EQ(axis.ClampFirst(5, 1000), 1) << "all of it fits";
    EXPECT_EQ(axis.ClampFirst(5, 21 + 146), 3);
}

TEST(GridAxis, ClampFirstLeavesAHiddenCellForTheNextShownOne) {
    TGridAxis axis = SampleAxis();
    EXPECT_EQ(axis.ClampFirst(5, 21 + 42), 6);
    axis.SetSize(8, 0);
    axis.SetSize(9, 0);
    // 6 and 7 end the shown cells; with room for one cell the greatest First is 7.
    EXPECT_EQ(axis.MaxFirst(21 + 21), 7);
    // Cell 9 is hidden and nothing is shown after it, so the search has to turn back and ends at
    // 7.
    EXPECT_EQ(axis.ClampFirst(9, 21 + 21), 7) << "back to the last shown cell";
}

TEST(GridAxis, NextVisibleStepsOverHiddenCellsWithinItsBounds) {
    TGridAxis axis = SampleAxis();
    axis.SetSize(6, 0);
    // The start cell itself is tried first, which is why a start at the shown cell 9 returns 9.
    // From 5 forwards the hidden 5 and 6 are passed; with an upper bound of 6 nothing is left and
    // the answer is -1.
    EXPECT_EQ(axis.NextVisible(5, 1, 0, 9), 7);
    EXPECT_EQ(axis.NextVisible(6, -1, 0, 9), 4);
    EXPECT_EQ(axis.NextVisible(5, 1, 0, 6), -1);
    EXPECT_EQ(axis.NextVisible(9, -1, 0, 99), 9) << "bounds are cut to the cells";
    EXPECT_EQ(axis.NextVisible(12, -1, 0, 99), -1) << "a start outside the bounds finds nothing";
}

TEST(GridAxis, AMillionCellsCostWhatTheirExceptionsCost) {
    TGridAxis axis;
    axis.SetDefaultSize(20);
    axis.SetCount(1'000'000);
    axis.SetFixedCount(2);
    axis.SetSize(500'000, 0);
    axis.SetSize(999'999, 50);
    axis.SetFirst(2);
    EXPECT_EQ(axis.ExceptionCount(), 2);
    // No line width is set here, so the extent is sizes alone: 999,998 cells of 20, one of 50 and
    // a hidden one. No time is measured; a walk over the cells would show only as a slow test.
    EXPECT_EQ(axis.Extent(0, 1'000'000), int64_t(999'998) * 20 + 50);
    EXPECT_EQ(axis.CellAtOffset(0, int64_t(500'000) * 20), 500'001);
    // 160 pixels after the fixed cells: the last cell (50) and five of the default ones.
    EXPECT_EQ(axis.MaxFirst(200), 999'994);
    EXPECT_TRUE(axis.CheckConsistency());
}

TEST(GridAxis, FixedAndCountStayConsistent) {
    TGridAxis axis;
    axis.SetCount(3);
    // The axis allows fixed cells to fill it, 3 of 3, whereas the grid keeps one back for
    // scrolling. A negative count becomes 0.
    axis.SetFixedCount(5);
    EXPECT_EQ(axis.FixedCount(), 3);
    axis.SetCount(2);
    EXPECT_EQ(axis.FixedCount(), 2);
    axis.SetCount(-4);
    EXPECT_EQ(axis.Count(), 0);
    EXPECT_TRUE(axis.CheckConsistency());
}

} // namespace

} // namespace pivra
