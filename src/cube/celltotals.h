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

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pivra {

class TSummary;

// The cells under one total.
struct TTotalShape {
    int64_t Base = 0;             // address of the coordinate with every -1 entry at value 0
    std::vector<int32_t> Counts;  // value count of each -1 dimension, outermost first
    std::vector<int64_t> Strides; // stride of each -1 dimension
};

struct TTotalValue {
    Variant Value; // the sum, minimum or maximum; 0 when nothing contributes
    bool Found = false;
};

// Combines Summary's values over the detail cells of Shape that hold a row (entry 0 or more) by
// the summary's total rule. Rows holds the entries of every cell the shape reaches.
TTotalValue ComputeTotal(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows);

// Totals computed since the last reset, per summary and total cell.
class TKeptTotals {
public:
    const TTotalValue* Find(const TSummary& Summary, int32_t Cell) const;
    void Keep(const TSummary& Summary, int32_t Cell, const TTotalValue& Total);
    void Clear() noexcept { FTotals.clear(); }
    bool IsEmpty() const noexcept { return FTotals.empty(); }

private:
    std::unordered_map<const TSummary*, std::unordered_map<int32_t, TTotalValue>> FTotals;
};

} // namespace pivra
