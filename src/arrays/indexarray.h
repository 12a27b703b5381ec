#pragma once
// TIndexArray: a growable list of owned TSmallIntArray objects, one cell key (coordinate) each.
// The cache sizes it once for the cells it expects (SetSize) and lets it grow on demand only
// when the memory guard refused that size.

#include "arrays/numericarrays.h"

#include "pivra/core_export.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TIndexArray {
public:
    // Bytes the memory guard and MemorySize count for each reference.
    static constexpr int64_t ReferenceSize = 4;

    TIndexArray() = default;
    TIndexArray(const TIndexArray&) = delete;
    TIndexArray& operator=(const TIndexArray&) = delete;
    ~TIndexArray();

    // Bytes of the reference block plus the blocks of the arrays added (their size when added).
    int64_t MemorySize() const noexcept { return FMemorySize; }
    int32_t Count() const noexcept { return int32_t(FItems.size()); }
    int32_t Capacity() const noexcept { return FCapacity; }
    // When set, Add grows a full array by the Grow step; False after construction.
    bool GrowOnDemand() const noexcept { return FGrowOnDemand; }
    void SetGrowOnDemand(bool Value) noexcept { FGrowOnDemand = Value; }

    // Room for N references (N >= Count). Refused with ELowCapacityError, changing nothing, when
    // N x 4 bytes and MemoryInUse together pass MemoryLimit.
    void SetSize(int32_t N);
    // Takes ownership of Keys and stores it at position Count; returns the new Count. A full
    // array grows first when GrowOnDemand is set and refuses with the index error otherwise
    // (Keys is then freed). A missing Keys raises "General array error.".
    int32_t Add(std::unique_ptr<TSmallIntArray> Keys);
    // The array at I, 0 .. Count - 1, else EArrayError "陣列序超出範圍 : %d".
    TSmallIntArray& Items(int32_t I);
    const TSmallIntArray& Items(int32_t I) const;
    // Grows the reference block by the typed arrays' step; the memory guard may refuse it
    // (ELowCapacityError), leaving the array as it was.
    void Grow();

private:
    void CheckItem(int32_t I) const;
    // Makes the reference block hold NewCapacity references and accounts the change.
    void ResizeBlock(int32_t NewCapacity);

    int64_t FMemorySize = 0;                             // see MemorySize
    int32_t FCapacity = 0;                               // references the block holds room for
    bool FGrowOnDemand = false;                          // see GrowOnDemand
    std::vector<std::unique_ptr<TSmallIntArray>> FItems; // the Count arrays, in order added
};

} // namespace pivra
