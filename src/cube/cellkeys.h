#pragma once
// TCellKeys: the coordinate of every cell of the cache's cell table. A cell's coordinate follows
// from its address, so nothing is stored per cell: the keys hold the table's shape (each
// dimension's value count and stride) and the number of cells entered, and compute a coordinate
// when one is asked for.
//
// Address space: dimension i has N(i) + 1 slots, slot v for value index v and slot N(i) for all
// values (coordinate entry -1). Stride(i) is the product of (N(j) + 1) over j > i; the address
// of a coordinate is the sum of slot(i) x Stride(i). Cells are entered in address order, so cell
// 0 is (0, ..., 0) and the last cell is the grand total (-1, ..., -1).

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace pivra {

class TSmallIntArray;

class PIVRA_CORE_EXPORT TCellKeys {
public:
    // The shape of the table: one value count per dimension, in the cache's order. Clears the
    // keys entered. The cell count is the product of (count + 1), computed in 64 bits.
    void SetShape(const std::vector<int32_t>& ValueCounts);
    int32_t DimensionCount() const noexcept { return int32_t(FCounts.size()); }
    int32_t ValueCount(int32_t Dim) const { return FCounts.at(size_t(Dim)); }
    int32_t Stride(int32_t Dim) const { return int32_t(FStrides.at(size_t(Dim))); }
    int64_t ShapeCells() const noexcept { return FShapeCells; }

    // Keys entered: cells 0 .. Count - 1.
    int32_t Count() const noexcept { return FCount; }
    int32_t Capacity() const noexcept { return FCapacity; }
    // Room for N keys (N >= Count); nothing is allocated, since keys take no storage.
    void SetSize(int32_t N);
    // Enters the key of the next cell, which must be the coordinate of address Count (keys come
    // in address order); any other key raises the arrays' range error with its address. Returns
    // the new Count.
    int32_t Add(std::span<const int16_t> Key);
    // Enters the next N keys without looking at them, for the index build, which walks the
    // addresses in order itself. Returns the new Count.
    int32_t AddNext(int32_t N = 1) noexcept;
    void Clear();

    // The coordinate of Cell (0 .. Count - 1, else the range error) into Key, resized to the
    // dimension count.
    void GetKey(int32_t Cell, TSmallIntArray& Key) const;
    // Entry Dim of the coordinate of Cell: a value index, or -1.
    int16_t KeyEntry(int32_t Cell, int32_t Dim) const;
    // Some entry of the coordinate of Cell is -1 (a total cell).
    bool HasAllEntry(int32_t Cell) const;
    // The address of a coordinate of this shape; -1 when an entry lies outside -1 .. N - 1 or
    // the entry count differs from the dimension count.
    int64_t AddressOf(std::span<const int16_t> Key) const noexcept;

    // Calls Visit(Cell) for every total cell below Limit, in address order.
    template <class F>
    void ForEachTotal(int32_t Limit, F&& Visit) const;

    // Bytes held: the shape only.
    int64_t MemorySize() const noexcept;

private:
    void CheckCell(int32_t Cell) const;

    std::vector<int32_t> FCounts;  // value count per dimension
    std::vector<int64_t> FStrides; // cells between consecutive slots of each dimension
    int64_t FShapeCells = 1;       // product of (count + 1)
    int32_t FCount = 0;            // keys entered
    int32_t FCapacity = 0;         // keys room was made for
};

template <class F>
void TCellKeys::ForEachTotal(int32_t Limit, F&& Visit) const {
    // An odometer over the slots, last dimension fastest, counting the digits at their all-values
    // slot so that each cell costs one step and, now and then, a carry.
    const size_t dims = FCounts.size();
    std::vector<int32_t> slot(dims, 0);
    int32_t allSlots =
        0; // digits at their all-values slot (a dimension without values has no other)
    for (const int32_t count : FCounts)
        if (count == 0) ++allSlots;
    for (int32_t cell = 0; cell < Limit; ++cell) {
        if (allSlots > 0) Visit(cell);
        for (size_t i = dims; i-- > 0;) {
            if (slot[i] == FCounts[i]) { // all values: wraps to value 0 and carries
                slot[i] = 0;
                if (FCounts[i] > 0) --allSlots;
                continue;
            }
            if (++slot[i] == FCounts[i]) ++allSlots;
            break;
        }
    }
}

} // namespace pivra
