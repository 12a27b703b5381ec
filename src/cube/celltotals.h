#pragma once
// The machinery behind the cache's totals: the walk over the detail cells under a total, the
// typed accumulation of one summary's values over them, and the totals already computed since
// the marks were last reset. Private to the data cache.
//
// A total over the dimensions whose coordinate entry is -1 is made of the detail cells that agree
// with the coordinate on every other entry: the base address of the specific entries plus every
// combination of values of the -1 dimensions. The walk visits exactly those cells (a strided walk,
// the last -1 dimension innermost) and never the total cells between them.

#include "platform/variant.h"

#include "pivra/core_export.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pivra {

class TSummary;

// The cells under one total.
struct PIVRA_CORE_EXPORT TTotalShape {
    int64_t Base = 0;             // address of the coordinate with every -1 entry at value 0
    std::vector<int32_t> Counts;  // value count of each -1 dimension, outermost first
    std::vector<int64_t> Strides; // stride of each -1 dimension
};

struct PIVRA_CORE_EXPORT TTotalValue {
    Variant Value; // the sum, minimum or maximum; 0 when nothing contributes
    bool Found = false;
};

// Combines Summary's values over the detail cells of Shape that hold a row (entry 0 or more) by
// the summary's total rule. Rows holds the entries of every cell the shape reaches.
PIVRA_CORE_EXPORT TTotalValue ComputeTotal(const TSummary& Summary, const TTotalShape& Shape,
                                           const int32_t* Rows);

// True when a detail cell of Shape holds a row.
PIVRA_CORE_EXPORT bool AnyDetailRow(const TTotalShape& Shape, const int32_t* Rows);

// Totals computed since the last reset, per summary and total cell. A kept total only saves
// its computation, so the store is bounded and yields first: it holds at most BudgetBytes worth
// of totals (starting again empty when full, since the totals read now are the ones that will be
// read again), counts what it holds in the memory guard's MemoryInUse, and gives everything up
// instead of keeping a total that would bring MemoryInUse past the memory limit.
class PIVRA_CORE_EXPORT TKeptTotals {
public:
    // What one kept total costs, its hash node and bucket included.
    static constexpr int64_t BytesPerTotal = int64_t(sizeof(TTotalValue)) + 48;
    static constexpr int64_t DefaultBudget = int64_t(16) << 20;

    explicit TKeptTotals(int64_t BudgetBytes = DefaultBudget) : FBudget(BudgetBytes) {}
    ~TKeptTotals() { Clear(); }
    TKeptTotals(const TKeptTotals&) = delete;
    TKeptTotals& operator=(const TKeptTotals&) = delete;

    const TTotalValue* Find(const TSummary& Summary, int32_t Cell) const;
    void Keep(const TSummary& Summary, int32_t Cell, const TTotalValue& Total);
    void Clear() noexcept;
    bool IsEmpty() const noexcept { return FCount == 0; }
    int64_t Count() const noexcept { return FCount; }

private:
    std::unordered_map<const TSummary*, std::unordered_map<int32_t, TTotalValue>> FTotals;
    int64_t FBudget;    // bytes the kept totals may take
    int64_t FCount = 0; // totals kept, each counted in MemoryInUse
};

} // namespace pivra
