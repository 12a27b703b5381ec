/*
 * Keeps one integer per cell, a row number or a mark, behind a mutex that each method locks for
 * its own duration. A build appends entries, and the empty and total counts let implicit row
 * numbers skip cells that hold no row. Later writes are noted so that a reset of the totals can
 * revisit just those cells; appending drops that shortcut.
 */
#include "cube/indexinfo.h"

#include "cube/cellkeys.h"

namespace pivra {

TIndexInfo::TIndexInfo() : FRows(1) {}

int32_t TIndexInfo::EmptyCount() const {
    std::lock_guard lock(FLock);
    return FEmptyCount;
}

int32_t TIndexInfo::TotalCount() const {
    std::lock_guard lock(FLock);
    return FTotalCount;
}

int32_t TIndexInfo::Count() const {
    std::lock_guard lock(FLock);
    return FRows.Count();
}

void TIndexInfo::IncEmptyCount() {
    std::lock_guard lock(FLock);
    ++FEmptyCount;
}

void TIndexInfo::IncTotalCount() {
    std::lock_guard lock(FLock);
    ++FTotalCount;
}

int32_t TIndexInfo::AddEntry(bool Explicit, bool Empty, int32_t Value) {
    std::lock_guard lock(FLock);
    const int32_t cell = FRows.Count();
    // Empty wins over Explicit. With 5 entries, 1 counted empty and 1 counted total, the next
    // implicit row is 5 - 1 - 1 = 3, so the caller must count such entries before the next
    // implicit one.
    FRows.SetItems(cell, Empty ? int32_t(cmNoData)
                               : (Explicit ? Value : cell - FEmptyCount - FTotalCount));
    FMarksReset = false; // a new cell: the next reset walks every cell
    return FRows.Count();
}

void TIndexInfo::AppendEntries(const std::vector<int32_t>& Entries, int32_t Empties,
                               int32_t Totals) {
    std::lock_guard lock(FLock);
    const int64_t needed = int64_t(FRows.Count()) + int64_t(Entries.size());
    if (needed > FRows.Capacity()) {
        // Grow by the arrays' step at least, so that appending chunk by chunk stays linear.
        const int64_t step = FRows.Capacity() + TBaseArray::GrowDelta(FRows.Capacity());
        FRows.SetCapacity(
            int32_t(std::min<int64_t>(std::max(needed, step), TBaseArray::MaxCapacity)));
    }
    for (const int32_t entry : Entries)
        FRows.SetItems(FRows.Count(), entry);
    FEmptyCount += Empties;
    FTotalCount += Totals;
    FMarksReset = false;
}

int32_t TIndexInfo::Row(int32_t Cell) const {
    std::lock_guard lock(FLock);
    return FRows.Items(Cell);
}

void TIndexInfo::SetRow(int32_t Cell, int32_t Value) {
    std::lock_guard lock(FLock);
    // Tested before the write, which raises Count.
    if (Cell == FRows.Count()) FMarksReset = false; // an append: a new cell
    FRows.SetItems(Cell, Value);
    NoteWritten(Cell);
}

void TIndexInfo::NoteWritten(int32_t Cell) {
    if (!FMarksReset) return;
    // Past a few written cells per hundred, one walk over all of them costs less to keep.
    if (FWritten.size() > size_t(FRows.Count() / 16) + 64) {
        FMarksReset = false;
        FWritten.clear();
        return;
    }
    FWritten.push_back(Cell);
}

void TIndexInfo::SetCapacity(int32_t N) {
    std::lock_guard lock(FLock);
    FRows.SetCapacity(N);
}

int64_t TIndexInfo::RowsMemory() const {
    std::lock_guard lock(FLock);
    return int64_t(FRows.Capacity()) * FRows.ItemSize();
}

void TIndexInfo::ResetTotalMarks(const TCellKeys& Keys) {
    std::lock_guard lock(FLock);
    const int32_t cells = std::min(FRows.Count(), Keys.Count());
    if (FMarksReset) {
        // Detail cells may be listed too, so the key decides which entries become pending.
        for (const int32_t cell : FWritten)
            if (cell < cells && Keys.HasAllEntry(cell)) FRows.SetItems(cell, cmTotalPending);
    } else {
        Keys.ForEachTotal(cells, [&](int32_t cell) { FRows.SetItems(cell, cmTotalPending); });
        FMarksReset = true;
    }
    FWritten.clear();
}

} // namespace pivra
