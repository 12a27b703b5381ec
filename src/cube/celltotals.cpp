/*
 * Computes the value of a total cell from the detail rows beneath it and keeps finished totals
 * within a memory budget. ComputeTotal picks summing or an extreme by the summary's rule, then a
 * loop over the raw array or a Variant loop by its data type. Those loops share ForEachRow, which
 * turns a shape into the row numbers of one total. TKeptTotals is a separate store that
 * ComputeTotal neither reads nor fills.
 */
#include "cube/celltotals.h"

#include "arrays/memoryguard.h"

#include "cube/cubemessages.h"
#include "cube/summary.h"
#include "platform/exceptions.h"

#include <cmath>
#include <limits>

namespace pivra {

namespace {

// ---- The walk

// Calls Visit(Row) for every detail cell of Shape whose entry is a row.
template <class F>
void ForEachRow(const TTotalShape& Shape, const int32_t* Rows, F&& Visit) {
    // Rows is indexed by cell address; a negative entry stands for no row and is passed over.
    const size_t levels = Shape.Counts.size();
    for (const int32_t count : Shape.Counts)
        if (count == 0) return; // a dimension without values has no detail cells
    // With no dimension to run over, the cell at Base is the only one.
    if (levels == 0) {
        if (Rows[Shape.Base] >= 0) Visit(Rows[Shape.Base]);
        return;
    }
    // The innermost dimension gets its own loop, so most steps are a single pointer addition
    // without a carry.
    const int32_t innerCount = Shape.Counts[levels - 1];
    const int64_t innerStride = Shape.Strides[levels - 1];
    std::vector<int32_t> digit(levels, 0); // value index of each outer -1 dimension
    int64_t outer = Shape.Base;            // address with the innermost digit at 0
    for (;;) {
        const int32_t* cell = Rows + outer;
        for (int32_t v = 0; v < innerCount; ++v, cell += innerStride)
            if (*cell >= 0) Visit(*cell);
        size_t i = levels - 1;
        while (i-- > 0) {
            // An odometer over the outer dimensions. Counts {2, 3} with strides {4, 1} and Base 0
            // visit cells 0, 1, 2, then 4, 5, 6; the next step reaches 8, is taken back by 2 x 4
            // to 0 and carries. Cells 3 and 7, the all-values slots, are never touched, so no
            // total is added into another.
            outer += Shape.Strides[i];
            if (++digit[i] < Shape.Counts[i]) break;
            outer -= int64_t(Shape.Counts[i]) * Shape.Strides[i];
            digit[i] = 0;
        }
        // The decrement in the loop condition wraps i when no digit is left to advance; a break
        // leaves it at a valid digit.
        if (i == size_t(-1)) return; // every outer digit wrapped: the walk is done
    }
}

// ---- Accumulation by the summary's storage type

Variant IntegerResult(int64_t Sum) {
    if (Sum >= std::numeric_limits<int32_t>::min() && Sum <= std::numeric_limits<int32_t>::max())
        return Variant(int32_t(Sum));
    return Variant::FromInt64(Sum); // as Variant addition widens a sum that leaves 32 bits
}

// Adds what the array stores, null rows included. 32-bit integers are summed in 64 bits, which
// fewer than 2^31 cells cannot overflow; a float sum is checked by SumTotal.
template <class TArray, class TSum>
TSum TypedSum(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows) {
    const auto* values = static_cast<const TArray&>(Summary.Storage()).Data();
    TSum sum = 0;
    ForEachRow(Shape, Rows, [&](int32_t row) { sum += TSum(values[row]); });
    return sum;
}

// A currency or integer total leaves the 64-bit range as the grouping store's merge does: with
// an error, never by wrapping around.
template <class TArray>
int64_t CheckedSum(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows) {
    const int64_t* values = static_cast<const TArray&>(Summary.Storage()).Data();
    int64_t sum = 0;
    bool overflow = false;
    // The flag stays set after the first overflow, and the wrapped sum is then discarded. Partial
    // sums are what is checked, so a sum that leaves the range on the way fails even if later rows
    // would bring it back.
    ForEachRow(Shape, Rows,
               [&](int32_t row) { overflow |= __builtin_add_overflow(sum, values[row], &sum); });
    if (overflow) throw EVariantError(CubeTexts::tr("Arithmetic overflow"));
    return sum;
}

// Any other type adds by Variant addition from 0; null substitutes (dates, Booleans) add nothing.
Variant VariantSum(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows) {
    Variant sum(int32_t(0));
    ForEachRow(Shape, Rows, [&](int32_t row) {
        if (!Summary.IsNullValue(row)) sum = sum + Summary.GetValue(row);
    });
    return sum;
}

// Found means a sum other than zero, not that rows exist: rows 5 and -5 report false just as an
// empty block does. AnyDetailRow tells the two apart.
TTotalValue SumTotal(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows) {
    TTotalValue total;
    switch (Summary.DataType()) {
    case varInteger: {
        const int64_t sum = Summary.WideIntegers()
                                ? CheckedSum<TLargeIntArray>(Summary, Shape, Rows)
                                : TypedSum<TIntArray, int64_t>(Summary, Shape, Rows);
        return {IntegerResult(sum), sum != 0};
    }
    case varDouble: {
        // A float total past the type's range is an overflow, as a currency total's is.
        const double sum = TypedSum<TDoubleArray, double>(Summary, Shape, Rows);
        // A NaN or infinity among the values ends up here as well, since no later addition makes
        // the sum finite again.
        if (!std::isfinite(sum)) throw EVariantError(CubeTexts::tr("Arithmetic overflow"));
        return {Variant(sum), sum != 0};
    }
    case varCurrency: {
        const int64_t sum = CheckedSum<TCurrencyArray>(Summary, Shape, Rows);
        return {Variant::FromCurrency(sum), sum != 0};
    }
    default:
        total.Value = VariantSum(Summary, Shape, Rows);
        total.Found = total.Value.Compare(Variant(int32_t(0))) != vrEqual;
        return total;
    }
}

// The row holding the least (Greatest false) or greatest value, or -1 when no row contributes.
template <class TArray>
int32_t TypedExtremeRow(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows,
                        bool Greatest) {
    const auto* values = static_cast<const TArray&>(Summary.Storage()).Data();
    const bool skipNulls = Summary.HasNullRows();
    int32_t best = -1;
    ForEachRow(Shape, Rows, [&](int32_t row) {
        if (skipNulls && Summary.IsNullRow(row)) return;
        // The strict comparison keeps the first of equal values: for 4, 9, 9 in rows 0, 1, 2 the
        // greatest is row 1. Testing best < 0 first admits any first value without a sentinel.
        if (best < 0 || (Greatest ? values[row] > values[best] : values[row] < values[best]))
            best = row;
    });
    return best;
}

int32_t VariantExtremeRow(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows,
                          bool Greatest) {
    int32_t best = -1;
    Variant bestValue;
    ForEachRow(Shape, Rows, [&](int32_t row) {
        // Without these tests the substitute stored for a null could win as an extreme.
        if (Summary.IsNullRow(row) || Summary.IsNullValue(row)) return;
        const Variant value = Summary.GetValue(row);
        const TVariantRelationship order = value.Compare(bestValue);
        // For the first contributing row the comparison is against an empty Variant, and best < 0
        // decides instead.
        if (best < 0 || order == (Greatest ? vrGreaterThan : vrLessThan)) {
            best = row;
            bestValue = value;
        }
    });
    return best;
}

TTotalValue ExtremeTotal(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows,
                         bool Greatest) {
    int32_t best = -1;
    switch (Summary.DataType()) {
    case varInteger:
        best = Summary.WideIntegers()
                   ? TypedExtremeRow<TLargeIntArray>(Summary, Shape, Rows, Greatest)
                   : TypedExtremeRow<TIntArray>(Summary, Shape, Rows, Greatest);
        break;
    case varDouble:
        best = TypedExtremeRow<TDoubleArray>(Summary, Shape, Rows, Greatest);
        break;
    case varCurrency:
        best = TypedExtremeRow<TCurrencyArray>(Summary, Shape, Rows, Greatest);
        break;
    default:
        best = VariantExtremeRow(Summary, Shape, Rows, Greatest);
    }
    // Unlike a sum, an extreme of 0 counts as found; only a block without contributing rows does
    // not.
    if (best < 0) return {Variant(int32_t(0)), false};
    return {Summary.GetValue(best), true};
}

} // namespace

// ForEachRow cannot be stopped early, so this costs a walk over the whole block.
bool AnyDetailRow(const TTotalShape& Shape, const int32_t* Rows) {
    bool any = false;
    ForEachRow(Shape, Rows, [&any](int32_t) { any = true; });
    return any;
}

TTotalValue ComputeTotal(const TSummary& Summary, const TTotalShape& Shape, const int32_t* Rows) {
    switch (Summary.TotalRule()) {
    case trMinimum:
        return ExtremeTotal(Summary, Shape, Rows, false);
    case trMaximum:
        return ExtremeTotal(Summary, Shape, Rows, true);
    case trNone:
        return {Variant(int32_t(0)), false};
    default:
        return SumTotal(Summary, Shape, Rows);
    }
}

// Totals are keyed by the summary's address, not its contents: after its values change, the old
// totals are returned until replaced or cleared. The pointer must not be used after Clear, which
// Keep may call.
const TTotalValue* TKeptTotals::Find(const TSummary& Summary, int32_t Cell) const {
    const auto summary = FTotals.find(&Summary);
    if (summary == FTotals.end()) return nullptr;
    const auto total = summary->second.find(Cell);
    return total == summary->second.end() ? nullptr : &total->second;
}

void TKeptTotals::Keep(const TSummary& Summary, int32_t Cell, const TTotalValue& Total) {
    auto& cells = FTotals[&Summary];
    if (const auto kept = cells.find(Cell); kept != cells.end()) {
        kept->second = Total;
        return;
    }
    // A full budget drops every total rather than choosing one: with a budget of 1000 and 100
    // bytes per total, the eleventh clears the ten before it.
    if ((FCount + 1) * BytesPerTotal > FBudget) Clear();
    if (MemoryInUse() + BytesPerTotal > MemoryLimit()) {
        Clear(); // the first memory to give back
        return;
    }
    // Looked up afresh because Clear may have destroyed the map that cells refers to.
    FTotals[&Summary].emplace(Cell, Total);
    ++FCount;
    AddMemoryInUse(BytesPerTotal);
}

void TKeptTotals::Clear() noexcept {
    FTotals.clear();
    // Gives back exactly what Keep charged, so it has to run before the count is reset.
    AddMemoryInUse(-FCount * BytesPerTotal);
    FCount = 0;
}

} // namespace pivra
