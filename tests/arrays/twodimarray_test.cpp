// TTwoDimArray: sizing, the row-then-column range checks, the column's own item rules, the memory
// guard, and that its reference block leaves MemoryInUse when it is freed.

#include "arrays/arraytesting.h"
#include "arrays/twodimarray.h"

namespace pivra {

namespace {

// The message carries the offending number, so a test can tell which of two bad positions was
// reported.
QString RowError(int32_t Row) {
    return QStringLiteral("列序超出範圍 : %1").arg(Row);
}
QString ColumnError(int32_t Col) {
    return QStringLiteral("欄序超出範圍 : %1").arg(Col);
}

TEST(TwoDimArray, StartsWithoutRowsOrColumns) {
    TTwoDimArray grid;
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.ColCount(), 0);
    // With no rows even position 0 is out of range, and the row is what gets reported although the
    // column is missing too.
    EXPECT_TRUE(Raises<EDynArrayRangeError>([&] { grid.GetValue(0, 0); }, RowError(0)));
}

TEST(TwoDimArray, ValuesAreWrittenAndReadByRowAndColumn) {
    TTwoDimArray grid;
    grid.SetSize(3, 2);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 2);
    // Rows run upwards inside each column because a column accepts a write only to an existing row
    // or to the next one. The values differ in every cell, from -5 at (0, 0) to 16 at (2, 1), so
    // swapped coordinates would be noticed.
    for (int32_t col = 0; col < 2; ++col)
        for (int32_t row = 0; row < 3; ++row)
            grid.SetValue(row, col, int16_t(10 * row + col - 5));
    for (int32_t col = 0; col < 2; ++col)
        for (int32_t row = 0; row < 3; ++row)
            EXPECT_EQ(grid.GetValue(row, col), 10 * row + col - 5) << row << ", " << col;
    grid.SetValue(1, 1, -1);
    EXPECT_EQ(grid.GetValue(1, 1), -1) << "an existing cell is overwritten";
    // The neighbouring column is read to show that overwriting (1, 1) did not touch it: 10 * 1 + 0
    // - 5 is 5.
    EXPECT_EQ(grid.GetValue(1, 0), 5);
}

TEST(TwoDimArray, RangeErrorsTestTheRowFirstAndTreatNegativesAsOutOfRange) {
    struct Case {
        int32_t Row;
        int32_t Col;
        QString Message;
    };
    // The grid is 3 by 2, so {3, 0} and {0, 2} are the first positions past each edge. In {3, 2}
    // and {-5, -5} both parts are bad and the row is the one named.
    const Case cases[] = {
        {3, 0, RowError(3)},      {0, 2, ColumnError(2)}, {-1, 0, RowError(-1)},
        {0, -1, ColumnError(-1)}, {3, 2, RowError(3)},    {-5, -5, RowError(-5)},
    };
    TTwoDimArray grid;
    grid.SetSize(3, 2);
    for (const Case& c : cases) {
        EXPECT_TRUE(Raises<EDynArrayRangeError>([&] { grid.GetValue(c.Row, c.Col); }, c.Message))
            << c.Row << ", " << c.Col;
        EXPECT_TRUE(Raises<EDynArrayRangeError>([&] { grid.SetValue(c.Row, c.Col, 1); }, c.Message))
            << c.Row << ", " << c.Col;
    }
    EXPECT_THROW(grid.GetValue(3, 0), ERangeError) << "a kind of the platform's range error";
}

TEST(TwoDimArray, EachColumnKeepsItsOwnItemRule) {
    TTwoDimArray grid;
    grid.SetSize(3, 1);
    // A column is filled from row 0: a read needs a written row, a write may append only.
    EXPECT_TRUE(Raises<EArrayError>([&] { grid.GetValue(0, 0); }, IndexError(0)));
    // Row 2 lies inside the grid, so the range check passes and the empty column itself refuses:
    // it can only append at row 0. The exception is therefore EArrayError and not
    // EDynArrayRangeError.
    EXPECT_TRUE(Raises<EArrayError>([&] { grid.SetValue(2, 0, 7); }, IndexError(2)));
    grid.SetValue(0, 0, 7);
    EXPECT_EQ(grid.GetValue(0, 0), 7);
    // Writing row 0 makes only that row readable. Row 1 is inside the grid but still unwritten.
    EXPECT_TRUE(Raises<EArrayError>([&] { grid.GetValue(1, 0); }, IndexError(1)));
}

TEST(TwoDimArray, SetSizeReplacesTheGrid) {
    TTwoDimArray grid;
    grid.SetSize(2, 2);
    grid.SetValue(0, 0, 9);
    grid.SetSize(4, 3);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_TRUE(Raises<EArrayError>([&] { grid.GetValue(0, 0); }, IndexError(0)))
        << "the new columns are empty";
    // Zero columns are refused with the column message, and the previous 4 by 3 grid stays in
    // place.
    EXPECT_TRUE(Raises<EDynArrayRangeError>([&] { grid.SetSize(2, 0); }, ColumnError(0)));
    EXPECT_EQ(grid.ColCount(), 3);
}

TEST(TwoDimArray, TheGuardRefusesAColumnBlockBeyondTheLimit) {
    TTwoDimArray grid;
    grid.SetSize(2, 1);
    grid.SetValue(0, 0, 4);
    {
        // Room for a block of 999 references, not 1000.
        TScopedMemoryLimit limit(MemoryInUse() + 999 * TTwoDimArray::ReferenceSize);
        // Taken while the old grid is still counted. The same figure after the refusal shows that
        // nothing of the failed attempt stays in the count.
        const int64_t inUse = MemoryInUse();
        // Zero rows leave the block of column references as the only large request. At 4 bytes
        // each, 1000 references need 4000 bytes and the limit leaves 3996.
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { grid.SetSize(0, 1000); }, kLowCapacity));
        EXPECT_EQ(MemoryInUse(), inUse);
    }
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.GetValue(0, 0), 4) << "a refused SetSize leaves the grid";
}

TEST(TwoDimArray, AColumnTheHeapGuardRefusesLeavesTheOldGrid) {
    TTwoDimArray grid;
    grid.SetSize(1, 1);
    grid.SetValue(0, 0, 3);
    {
        // The limit equals what the heap already holds, so there is no room for columns of 100000
        // rows. The old cell must survive, which means the existing grid may not be given up
        // before its replacement is complete.
        TScopedMemoryLimit limit(HeapInUse());
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { grid.SetSize(100000, 2); }, kLowCapacity));
    }
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.GetValue(0, 0), 3);
}

TEST(TwoDimArray, CountsItsBlocksInMemoryInUseOnlyWhileItExists) {
    const int64_t start = MemoryInUse();
    {
        TTwoDimArray grid;
        // For 10 rows and 3 columns this is 12 + 60 = 72 bytes. The slots are counted as soon as
        // the size is set, before a value is written.
        grid.SetSize(10, 3);
        // Three references of 4 bytes, and three columns of ten 16-bit slots.
        EXPECT_EQ(MemoryInUse() - start, 3 * 4 + 3 * 10 * 2);
        grid.SetSize(5, 2);
        // 8 + 20 = 28 bytes: the blocks of the first size are no longer counted once the second is
        // in place.
        EXPECT_EQ(MemoryInUse() - start, 2 * 4 + 2 * 5 * 2);
    }
    EXPECT_EQ(MemoryInUse(), start);
}

// Regression: destroyed grids used to leave their reference blocks in MemoryInUse, so that every
// pivot added to it until the guard refused work that fitted.
TEST(TwoDimArray, ManyGridsCreatedAndDestroyedLeaveMemoryInUseWhereItWas) {
    const int64_t start = MemoryInUse();
    for (int i = 0; i < 2000; ++i) {
        TTwoDimArray grid;
        // The column count runs from 50 to 56, so the reference block changes size from one grid
        // to the next. A few bytes left over by each grid would add up over 2000 rounds.
        grid.SetSize(4, 50 + i % 7);
        grid.SetValue(0, 0, int16_t(i));
    }
    EXPECT_EQ(MemoryInUse(), start);
}

} // namespace

} // namespace pivra
