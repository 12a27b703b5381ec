/*
 * Turns the value counts of a map's dimensions into cell numbers and estimates a dimension's count
 * after regrouping. CountMap gathers counts by load state and TMapCounts multiplies them on
 * request, reporting -1 once a count is unknown. EstimateCells puts a guess in place of an unknown
 * count and flags it. Both multiply through SaturatingProduct.
 */
#include "editor/cellestimate.h"

#include <algorithm>
#include <limits>

namespace pivra {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kUnknownValueCount = 50; // what the cube's item selection assumes, too

bool IsDimension(const TCubeDim& Item) {
    return Item.DimensionType() == dimDimension;
}

// Multiplies Cells by a known count; an unknown count makes the product unknown (0) for good.
void MultiplyKnown(int64_t& Cells, int32_t ValueCount) {
    Cells = ValueCount > 0 ? SaturatingProduct(Cells, ValueCount) : 0;
}

} // namespace

int64_t SaturatingProduct(int64_t A, int64_t B) {
    if (A == 0 || B == 0) return 0;
    // Dividing first tests for overflow without causing it; B is not zero here.
    return A > kMax / B ? kMax : A * B;
}

int64_t TMapCounts::CurrentCells() const {
    // CurCells starts at 1, so -1 means an unknown count, while a map without loaded summaries
    // gives 0.
    return CurCells <= 0 ? -1 : SaturatingProduct(CurCells, CurSums);
}

int64_t TMapCounts::DemandCells() const {
    if (ActCells <= 0 || NeedCells <= 0) return -1;
    return SaturatingProduct(SaturatingProduct(ActCells, NeedSums + ActSums), NeedCells);
}

TMapCounts CountMap(const TCubeDims& Map) {
    TMapCounts counts;
    for (int i = 0; i < Map.Count(); ++i) {
        const TCubeDim& item = *Map.Items(i);
        if (IsDimension(item)) {
            // Active and ActiveFlag are tested separately, so a loaded item marked diAsNeeded
            // counts in both Cur* and Need*.
            if (item.Active()) {
                ++counts.CurDims;
                MultiplyKnown(counts.CurCells, item.ValueCount());
            }
            if (item.ActiveFlag() == diActive) {
                ++counts.ActDims;
                MultiplyKnown(counts.ActCells, item.ValueCount());
            } else if (item.ActiveFlag() == diAsNeeded) {
                ++counts.NeedDims;
                MultiplyKnown(counts.NeedCells, item.ValueCount());
            }
        } else if (item.DerivedFrom() < 0) {
            if (item.Active()) ++counts.CurSums;
            if (item.ActiveFlag() == diActive) ++counts.ActSums;
            if (item.ActiveFlag() == diAsNeeded) ++counts.NeedSums;
        }
    }
    return counts;
}

TCellEstimate EstimateCells(const TCubeDims& Map) {
    TCellEstimate estimate;
    for (int i = 0; i < Map.Count(); ++i) {
        const TCubeDim& item = *Map.Items(i);
        if (!IsDimension(item) || item.ActiveFlag() == diInactive) continue;
        int64_t count = item.ValueCount();
        if (count <= 0) {
            // Counts of 12 and 0 give 12 × 50 = 600 cells with SomeUnknown set.
            count = kUnknownValueCount;
            estimate.SomeUnknown = true;
        }
        estimate.Cells = SaturatingProduct(estimate.Cells, count);
    }
    return estimate;
}

int32_t RegroupedValueCount(const TCubeDim* Old, TBinType NewType) {
    if (!Old) return 0;
    const TBinType from = Old->BinType();
    if (NewType == from) return Old->ValueCount();
    // Widened to 64 bits so that the multiplications by up to 12 below cannot overflow.
    const int64_t count = Old->ValueCount();
    int64_t estimate = 0;
    switch (NewType) {
    case binNone:
        if (from == binSet && Old->BinData()) estimate = Old->BinData()->TotalValueCount();
        break;
    case binYear:
        // Integer division rounds down: 30 months give 2 years, but 11 months give 0, which
        // CountMap treats as unknown.
        if (from == binMonth) estimate = count / 12;
        if (from == binQuarter) estimate = count / 4;
        break;
    case binQuarter:
        if (from == binMonth) estimate = count / 3;
        if (from == binYear) estimate = count * 4;
        break;
    case binMonth:
        if (from == binQuarter) estimate = count * 3;
        if (from == binYear) estimate = count * 12;
        break;
    case binSet:
        estimate = 2; // the chosen values and all others
        break;
    default:
        break;
    }
    // 200,000,000 years regrouped to months would be 2,400,000,000, so the result is capped at
    // 2,147,483,647.
    return int32_t(std::clamp<int64_t>(estimate, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

} // namespace pivra
