#pragma once
// TIndexInfo: the cell index of the cache, one integer per cell in cell address order:
//
//   0 or more  a detail cell with data: its row number in every summary's values
//   -1         a cell without data (a detail combination no row has, or a total whose block held
//              no data when the index was built)
//   -2         a total that was computed and is empty for the current summary
//   -3         a total not yet computed for the current summary
//   -4         a total that was computed and is not empty
//
// Every operation on the entries holds the index's lock for its duration.

#include "arrays/numericarrays.h"

#include "pivra/core_export.h"
#include <cstdint>
#include <mutex>
#include <vector>

namespace pivra {

class TCellKeys;

// The marks of the cell index.
enum TCellMark : int32_t {
    cmNoData = -1,
    cmEmptyTotal = -2,
    cmTotalPending = -3,
    cmTotal = -4,
};

class PIVRA_CORE_EXPORT TIndexInfo {
public:
    TIndexInfo();
    TIndexInfo(const TIndexInfo&) = delete;
    TIndexInfo& operator=(const TIndexInfo&) = delete;

    int32_t EmptyCount() const;
    int32_t TotalCount() const;
    int32_t Count() const;
    // Count an empty detail entry or a total entry that AddEntry adds (AppendEntries counts its
    // own).
    void IncEmptyCount();
    void IncTotalCount();

    // Appends one entry: -1 when Empty; Value when Explicit; otherwise the next row number
    // (Count - EmptyCount - TotalCount). Returns the new Count.
    int32_t AddEntry(bool Explicit, bool Empty, int32_t Value);
    // Appends the entries the index build worked out, under one lock, and counts Empties and
    // Totals of them. A refusal of the memory guard (ELowCapacityError) changes nothing.
    void AppendEntries(const std::vector<int32_t>& Entries, int32_t Empties, int32_t Totals);
    // The entry of Cell, 0 .. Count - 1 (else the arrays' range error).
    int32_t Row(int32_t Cell) const;
    void SetRow(int32_t Cell, int32_t Value);
    bool IsEmpty(int32_t Cell) const { return Row(Cell) == cmNoData; }
    // Room for N entries; the memory guard may refuse (ELowCapacityError), changing nothing.
    void SetCapacity(int32_t N);
    // Bytes of the entry block (capacity x 4).
    int64_t RowsMemory() const;

    // Calls Read(Entries, Count) with the entries held under the lock, for readers that walk
    // many entries (the totals).
    template <class F>
    decltype(auto) ReadRows(F&& Read) const {
        std::lock_guard lock(FLock);
        return Read(FRows.Data(), FRows.Count());
    }

    // Puts every total cell (a cell whose key has a -1 entry) back to -3. After one full pass
    // only the totals written since (by SetRow) are touched again.
    void ResetTotalMarks(const TCellKeys& Keys);

private:
    void NoteWritten(int32_t Cell); // keeps FWritten current

    mutable std::mutex FLock;
    int32_t FEmptyCount = 0; // empty detail entries added
    int32_t FTotalCount = 0; // total entries added
    TIntArray FRows;         // row number or mark per cell, in cell address order
    // True when every total cell holds -3 but those in FWritten, the cells SetRow wrote since the
    // last reset; a reset then only visits those. An entry added, or too many cells written,
    // makes it False and the next reset walks every cell.
    bool FMarksReset = false;
    std::vector<int32_t> FWritten;
};

} // namespace pivra
