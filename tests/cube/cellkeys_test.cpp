// The cell keys (a coordinate per cell, computed from its address) and the cell index entries
// with their marks.

#include "cubetesting.h"

#include "arrays/memoryguard.h"

namespace pivra {

namespace {

// ---- Cell keys

// The coordinate of Cell worked out digit by digit from the slots (last dimension fastest).
std::vector<int16_t> SlowKey(const std::vector<int32_t>& Counts, int64_t Cell) {
    // A count of n gives n + 1 slots: 0 to n - 1 for the values and slot n for the total, which a
    // key writes as -1. With counts {3, 2}, cell 7 gives 7 % 3 = 1, then 7 / 3 = 2 and 2 % 4 = 2,
    // so the key is {2, 1}; cell 11 gives {-1, -1}.
    std::vector<int16_t> key(Counts.size());
    // The index is unsigned, so it is tested before it is decremented. Empty counts skip the loop
    // and give an empty key.
    for (size_t i = Counts.size(); i-- > 0;) {
        const int64_t slotCount = Counts[i] + 1;
        const int64_t slot = Cell % slotCount;
        key[i] = int16_t(slot == Counts[i] ? -1 : slot);
        Cell /= slotCount;
    }
    return key;
}

TEST(CellKeys, EveryCellsKeyReadsBackToItsAddress) {
    // The shape without dimensions is the edge case: its product stays 1, so it has a single cell
    // with an empty key, which is not a total.
    for (const std::vector<int32_t>& counts :
         {std::vector<int32_t>{3, 2}, {2, 3, 1}, {1}, {4, 1, 2, 3}, {}}) {
        TCellKeys keys;
        keys.SetShape(counts);
        int64_t cells = 1;
        for (const int32_t count : counts)
            cells *= count + 1;
        ASSERT_EQ(keys.ShapeCells(), cells);
        for (int64_t cell = 0; cell < cells; ++cell) {
            // Keys go in by ascending address because Add accepts only the next one; it returns
            // the new count, hence cell + 1.
            const std::vector<int16_t> key = SlowKey(counts, cell);
            ASSERT_EQ(keys.AddressOf(key), cell) << CoordText(key);
            ASSERT_EQ(keys.Add(key), cell + 1);
        }
        TSmallIntArray key;
        std::vector<int32_t> totals;
        // The visited totals are collected first, then used up one by one in the loop below, so
        // that both the cells visited and their order are compared with the slow keys.
        keys.ForEachTotal(keys.Count(), [&](int32_t cell) { totals.push_back(cell); });
        size_t nextTotal = 0;
        for (int32_t cell = 0; cell < keys.Count(); ++cell) {
            keys.GetKey(cell, key);
            const std::vector<int16_t> entries(key.Data(), key.Data() + key.Count());
            EXPECT_EQ(entries, SlowKey(counts, cell)) << "cell " << cell;
            for (int32_t d = 0; d < keys.DimensionCount(); ++d)
                EXPECT_EQ(keys.KeyEntry(cell, d), entries[size_t(d)]);
            const bool total = std::find(entries.begin(), entries.end(), -1) != entries.end();
            EXPECT_EQ(keys.HasAllEntry(cell), total) << CoordText(entries);
            if (total) {
                ASSERT_LT(nextTotal, totals.size());
                EXPECT_EQ(totals[nextTotal++], cell) << "totals are visited in address order";
            }
        }
        // An entry left over here would be a cell that was visited although its key has no -1.
        EXPECT_EQ(nextTotal, totals.size()) << "only total cells are visited";
    }
}

TEST(CellKeys, StridesAreTheProductsOfTheLaterSlots) {
    TCellKeys keys;
    // The slots are 3, 4 and 2, so the strides are 4 * 2 = 8, then 2, then 1, and the whole shape
    // has 3 * 8 = 24 cells.
    keys.SetShape({2, 3, 1});
    EXPECT_EQ(keys.Stride(0), 8);
    EXPECT_EQ(keys.Stride(1), 2);
    EXPECT_EQ(keys.Stride(2), 1);
    EXPECT_EQ(keys.ShapeCells(), 24);
    EXPECT_EQ(keys.MemorySize() > 0, true);
    EXPECT_LT(keys.MemorySize(), 200) << "no storage per cell";
}

TEST(CellKeys, AKeyOutOfAddressOrderOrShapeIsRefused) {
    TCellKeys keys;
    keys.SetShape({2, 2});
    // Two dimensions of 3 slots each make 9 cells, so this is room for the full shape.
    keys.SetSize(9);
    EXPECT_EQ(keys.Capacity(), 9);
    keys.Add(std::vector<int16_t>{0, 0});
    // The strides are 3 and 1, so {1, 0} has address 3 while address 1 is next. The error carries
    // the address of the refused key.
    EXPECT_TRUE(Raises<EArrayError>([&] { keys.Add(std::vector<int16_t>{1, 0}); }, IndexError(3)));
    // A value index must be below its count. The total is slot 2 here, but a key has to name it as
    // -1, so a 2 has no address and the error carries -1.
    EXPECT_TRUE(Raises<EArrayError>([&] { keys.Add(std::vector<int16_t>{0, 2}); }, IndexError(-1)));
    EXPECT_TRUE(Raises<EArrayError>([&] { keys.Add(std::vector<int16_t>{0}); }, IndexError(-1)));
    EXPECT_EQ(keys.Count(), 1) << "a refused key is not entered";
    EXPECT_EQ(keys.AddressOf(std::vector<int16_t>{-2, 0}), -1);
    TSmallIntArray key;
    // The limit is the number of keys entered, not the shape: address 1 exists in the shape but
    // has not been added yet.
    EXPECT_TRUE(Raises<EArrayError>([&] { keys.GetKey(1, key); }, IndexError(1)));
    EXPECT_TRUE(Raises<EArrayError>([&] { keys.HasAllEntry(-1); }, IndexError(-1)));
    EXPECT_TRUE(Raises<EArrayError>([&] { keys.SetSize(0); }, IndexError(0)));
    keys.SetShape({3});
    EXPECT_EQ(keys.Count(), 0) << "a new shape starts empty";
}

TEST(CellKeys, ADimensionWithoutValuesHasOnlyItsTotalSlot) {
    TCellKeys keys;
    // The second dimension has 0 + 1 slots, so there are 3 * 1 cells and each of them has -1 in
    // that dimension. That makes every cell a total, even those with a value in the first
    // dimension.
    keys.SetShape({2, 0});
    EXPECT_EQ(keys.ShapeCells(), 3);
    for (int cell = 0; cell < 3; ++cell)
        keys.AddNext();
    std::vector<int32_t> totals;
    keys.ForEachTotal(3, [&](int32_t cell) { totals.push_back(cell); });
    EXPECT_EQ(totals, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(keys.KeyEntry(1, 0), 1);
    EXPECT_EQ(keys.KeyEntry(1, 1), -1);
}

// ---- Cell index entries

std::vector<int32_t> RowsOf(const TIndexInfo& Index) {
    std::vector<int32_t> rows;
    for (int32_t cell = 0; cell < Index.Count(); ++cell)
        rows.push_back(Index.Row(cell));
    return rows;
}

TEST(IndexInfo, EntriesAreRowNumbersOrMarks) {
    TIndexInfo index;
    EXPECT_EQ(index.RowsMemory(), 4) << "room for one entry at construction";
    // The 99 is ignored: the third argument is stored only for an explicit entry that is not
    // empty. A plain entry gets its row number from its position.
    EXPECT_EQ(index.AddEntry(false, false, 99), 1);
    // AddEntry leaves both counters alone, so the caller raises them. The fourth entry is at
    // position 3, and with one empty and one total counted its row is 3 - 1 - 1 = 1.
    index.IncEmptyCount();
    EXPECT_EQ(index.AddEntry(false, true, 99), 2);
    index.IncTotalCount();
    EXPECT_EQ(index.AddEntry(true, false, -3), 3);
    EXPECT_EQ(index.AddEntry(false, false, 0), 4);
    EXPECT_EQ(index.AddEntry(true, true, -4), 5) << "Empty wins over Explicit";
    // A row number skips the empty and total entries counted so far.
    EXPECT_EQ(RowsOf(index), (std::vector<int32_t>{0, -1, -3, 1, -1}));
    EXPECT_EQ(index.EmptyCount(), 1);
    EXPECT_EQ(index.TotalCount(), 1);
    EXPECT_TRUE(index.IsEmpty(1));
    EXPECT_FALSE(index.IsEmpty(2));
    // SetRow replaces the stored mark as given, here turning an empty entry into -4.
    index.SetRow(4, -4);
    EXPECT_EQ(index.Row(4), -4);
    EXPECT_TRUE(Raises<EArrayError>([&] { index.Row(5); }, IndexError(5)));
    EXPECT_TRUE(Raises<EArrayError>([&] { index.SetRow(9, 0); }, IndexError(9)));
}

TEST(IndexInfo, AppendedEntriesAreCountedAsTheBuildSays) {
    TIndexInfo index;
    // The empty and total counts are taken from the arguments and added to those held, so the two
    // calls give 1 + 0 empties and 2 + 1 = 3 totals.
    index.AppendEntries({0, -1, -3, 1}, 1, 1);
    index.AppendEntries({-3, -3}, 0, 2);
    EXPECT_EQ(RowsOf(index), (std::vector<int32_t>{0, -1, -3, 1, -3, -3}));
    EXPECT_EQ(index.EmptyCount(), 1);
    EXPECT_EQ(index.TotalCount(), 3);
    EXPECT_GE(index.RowsMemory(), 6 * 4);
}

TEST(IndexInfo, AResetPutsEveryTotalBackToPending) {
    TCellKeys keys;
    keys.SetShape({2}); // cells (0) (1) (-1)
    keys.AddNext(3);
    TIndexInfo index;
    // Cells 1 and 2 both hold -1, but only cell 2 is a total by its key. The reset must therefore
    // go by the keys and not by the marks.
    index.AppendEntries({0, -1, -1}, 2, 0); // the total entered as -1
    index.ResetTotalMarks(keys);
    EXPECT_EQ(RowsOf(index), (std::vector<int32_t>{0, -1, -3})) << "detail cells keep theirs";
    index.SetRow(2, -4);
    index.ResetTotalMarks(keys);
    EXPECT_EQ(index.Row(2), -3);
    index.SetRow(2, -2);
    index.SetRow(1, 5); // a detail cell written: a reset leaves it
    index.ResetTotalMarks(keys);
    EXPECT_EQ(RowsOf(index), (std::vector<int32_t>{0, 5, -3}));
    // Entries added after a reset are reset too (the next reset walks every cell).
    TCellKeys more;
    more.SetShape({1, 1}); // cells (0,0) (0,-1) (-1,0) (-1,-1)
    more.AddNext(4);
    TIndexInfo grown;
    // Only two of the four cells have entries at the first reset, so it must stop at the end of
    // the index although the keys go further.
    grown.AppendEntries({0, -1}, 0, 0);
    grown.ResetTotalMarks(more);
    grown.AppendEntries({-4, -2}, 0, 0);
    grown.ResetTotalMarks(more);
    EXPECT_EQ(RowsOf(grown), (std::vector<int32_t>{0, -3, -3, -3}));
}

TEST(IndexInfo, ARefusedCapacityChangesNothing) {
    TIndexInfo index;
    index.AddEntry(false, false, 0);
    const std::vector<int32_t> chunk(100000, -3);
    {
        // With a limit of one byte every growth of the rows is refused. The limit ends with the
        // block, before the unchanged state is checked.
        TScopedMemoryLimit limit(1);
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { index.SetCapacity(1000000); }, kLowCapacity));
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { index.AppendEntries(chunk, 0, 100000); },
                                              kLowCapacity));
        // The room for one entry made at construction is already taken, so even a single further
        // entry has to grow the rows.
        EXPECT_TRUE(
            Raises<ELowCapacityError>([&] { index.AddEntry(true, false, -3); }, kLowCapacity));
    }
    EXPECT_EQ(index.Count(), 1);
    EXPECT_EQ(index.TotalCount(), 0) << "refused entries are not counted";
    EXPECT_EQ(index.RowsMemory(), 4);
}

} // namespace

} // namespace pivra
