#pragma once
// TBaseArray: what every typed growable array shares: the count and capacity of its contiguous
// block, the growth step, the sorted flag and the duplicates rule, deletion and clearing.
// The element type and the block itself belong to the members (numericarrays.h,
// stringarray.h).

#include "platform/persistent.h"

#include "pivra/core_export.h"
#include <cstdint>

namespace pivra {

// What Add does with a value that a sorted array already holds.
enum TDuplicates : uint8_t {
    dupIgnore = 0, // return the existing element's index, add nothing
    dupAccept = 1, // add it before the equal elements
    dupError = 2,  // refuse with EArrayError
};

class PIVRA_CORE_EXPORT TBaseArray : public TPersistent {
public:
    // The largest capacity an array may have.
    static constexpr int32_t MaxCapacity = 0x7FFFFFF;

    TBaseArray(const TBaseArray&) = delete;
    TBaseArray& operator=(const TBaseArray&) = delete;
    ~TBaseArray() override;

    int32_t Count() const noexcept { return FCount; }
    int32_t Capacity() const noexcept { return FCapacity; }
    // Bytes per element as the memory accounting counts them.
    int32_t ItemSize() const noexcept { return FItemSize; }

    // When set, Add keeps the elements in comparer order and searches by binary search. Setting
    // it does not re-sort: it is set while the array is empty or just before Assign refills it.
    bool Sorted() const noexcept { return FSorted; }
    void SetSorted(bool Value) noexcept { FSorted = Value; }
    TDuplicates Duplicates() const noexcept { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) noexcept { FDuplicates = Value; }

    // Drops every element and frees the block; an array that is already empty keeps its block.
    void Clear();
    // Sets the number of element slots. Refuses a capacity below Count or above MaxCapacity with
    // the index error, and a growth the memory guard does not allow with ELowCapacityError; a
    // refusal leaves the array as it was.
    void SetCapacity(int32_t NewCapacity);
    // Grows the capacity by a step: a quarter above 64 slots, 16 from 9 to 64, 4 up to 8.
    void Grow();
    // Removes element Index (0 .. Count - 1); the later elements move down.
    void Delete(int32_t Index);
    // The numeric arrays keep their order by sorted insertion and neither exchange nor sort:
    // these do nothing there. The string array swaps and sorts.
    virtual void Exchange(int32_t Index1, int32_t Index2) {}
    virtual void Sort() {}

    // The growth step for a block of Capacity slots (also used by the index array).
    static int32_t GrowDelta(int32_t Capacity) noexcept;

protected:
    explicit TBaseArray(int32_t ItemSize) noexcept : FItemSize(ItemSize) {}

    // Releases what elements Index .. Index + Count - 1 own before their slots are dropped.
    virtual void InvalidateItems(int32_t Index, int32_t Count) {}
    // Makes the member's block hold NewCapacity slots (FCapacity still holds the old capacity);
    // may raise std::bad_alloc, leaving the block as it was.
    virtual void ResizeBlock(int32_t NewCapacity) = 0;
    // Moves the elements Index + 1 .. Count - 1 down by one slot.
    virtual void CloseGap(int32_t Index, int32_t Count) = 0;

    // Raises the index error unless 0 <= Index < Limit.
    static void CheckIndex(int32_t Index, int32_t Limit) {
        if (Index < 0 || Index >= Limit) RaiseIndexError(Index);
    }
    [[noreturn]] static void RaiseIndexError(int64_t Index);

    // Binary search over elements 0 .. FCount - 1, shared by every member's Find. CompareAt(I)
    // compares element I with the value looked for. Index becomes the position of an equal
    // element (the first one under the accept rule) or the insertion position of a missing one.
    template <class CompareAtIndex>
    bool SearchSorted(CompareAtIndex CompareAt, int32_t& Index) const {
        bool found = false;
        int32_t low = 0;
        int32_t high = FCount - 1;
        while (low <= high) {
            const int32_t middle = (low + high) / 2;
            const int c = CompareAt(middle);
            if (c < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
                if (c == 0) {
                    found = true;
                    // With the accept rule go on left, to the first equal element.
                    if (FDuplicates != dupAccept) low = middle;
                }
            }
        }
        Index = low;
        return found;
    }

    // Exchanges count and capacity with Other; the members swap their blocks alongside.
    void SwapCounts(TBaseArray& Other) noexcept;

    int32_t FCount = 0; // elements in use: slots 0 .. FCount - 1

private:
    int32_t FCapacity = 0;   // element slots owned; 0 <= FCount <= FCapacity <= MaxCapacity
    const int32_t FItemSize; // bytes per element, fixed by the member
    bool FSorted = false;    // elements 0 .. FCount - 1 are kept in comparer order
    TDuplicates FDuplicates = dupIgnore;
};

} // namespace pivra
