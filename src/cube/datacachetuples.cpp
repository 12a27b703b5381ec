// TDataCache::GetDimensionTuples: the header tuples of one pivot axis.
//
// The levels are walked depth first, outermost level first, values in ascending order. Each
// tuple is one column of the table; a column is started by copying the rows of the levels above
// from the column before, so every column is written top to bottom. With Totals, the total tuple
// of an enclosing value follows its children (-1 from its level down), and the grand total comes
// last. With empty suppression, a value without records (over the deeper levels and every
// dimension off the axis) is left out with its whole subtree; one whose values sum to zero is not.

#include "arrays/memoryguard.h"
#include "cube/cubemessages.h"
#include "cube/datacache.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"

#include <limits>

namespace pivra {

class TDimensionTuples {
public:
    TDimensionTuples(TDataCache& Cache, const TIntArray& Dims, bool Totals, TTwoDimArray& Tuples);
    // Sizes the table, walks the levels and returns the number of tuples written.
    int32_t Run();

private:
    void WalkLevel(int32_t Level);
    // Starts column C + 1 with rows 0 .. Level - 1 of column C.
    void StartColumn(int32_t Level);
    // Whether the summaries give suppression anything to go by.
    bool CurrentSummaryAllNull() const;

    TDataCache& FCache;
    TTwoDimArray& FTuples;
    const bool FTotals;
    std::vector<int32_t> FDims;   // cache dimension per level, outermost first
    std::vector<int32_t> FCounts; // value count per level
    TSmallIntArray FWork;         // the coordinate asked for emptiness: -1 off the walk
    int32_t FColumn = 0;          // the column being written
    bool FPending = false;        // column FColumn is complete; the next value starts another
};

TDimensionTuples::TDimensionTuples(TDataCache& Cache, const TIntArray& Dims, bool Totals,
                                   TTwoDimArray& Tuples)
    : FCache(Cache), FTuples(Tuples), FTotals(Totals) {
    for (int32_t level = 0; level < Dims.Count(); ++level) {
        const int32_t dim = Dims.Items(level);
        FDims.push_back(dim);
        FCounts.push_back(FCache.DimensionAt(dim).Count()); // a bad index: the list error
        // Tuples hold 16-bit value indexes.
        if (FCounts.back() > std::numeric_limits<int16_t>::max())
            throw ECacheError(CubeMessages::TooMuchData());
    }
}

bool TDimensionTuples::CurrentSummaryAllNull() const {
    const TSummary* summary = FCache.CurrentSummaryItem();
    // A derived summary stores nothing itself; its sum operand, which its lookups read first,
    // says whether there is anything to show.
    if (summary && summary->IsDerived())
        summary = FCache.FindSummaryByMapIndex(summary->Aggregate.Operand(0));
    return !summary || summary->AllValuesNull();
}

int32_t TDimensionTuples::Run() {
    int64_t columns = 1; // the most tuples any walk writes: every value and total of each level
    for (const int32_t count : FCounts)
        columns = std::min<int64_t>(columns * (int64_t(count) + 1), int64_t(1) << 40);
    if (columns > std::numeric_limits<int32_t>::max()) RaiseLowCapacity();
    FTuples.SetSize(int32_t(FDims.size()), int32_t(columns));

    if (FCache.FSuppressEmpty && CurrentSummaryAllNull()) FCache.FSuppressEmpty = false;
    if (FCache.FSuppressEmpty)
        for (int32_t dim = 0; dim < FCache.DimensionCount(); ++dim)
            FWork.SetItems(dim, -1);

    WalkLevel(0);
    return FPending ? FColumn + 1 : FColumn;
}

void TDimensionTuples::StartColumn(int32_t Level) {
    for (int32_t row = 0; row < Level; ++row)
        FTuples.SetValue(row, FColumn + 1, FTuples.GetValue(row, FColumn));
    ++FColumn;
    FPending = false;
}

void TDimensionTuples::WalkLevel(int32_t Level) {
    const int32_t last = int32_t(FDims.size()) - 1;
    const int32_t dim = FDims[size_t(Level)];
    const bool suppress = FCache.FSuppressEmpty;
    for (int32_t v = 0; v < FCounts[size_t(Level)]; ++v) {
        if (suppress) {
            FWork.SetItems(dim, int16_t(v));
            // Empty is without records: a value whose cells sum to zero still shows.
            if (!FCache.HasRecords(FWork)) continue;
        }
        if (FPending) StartColumn(Level);
        FTuples.SetValue(Level, FColumn, int16_t(v));
        if (Level < last)
            WalkLevel(Level + 1);
        else
            FPending = true;
    }
    if (suppress) FWork.SetItems(dim, -1);
    if (!FTotals) return;
    // The total of the enclosing value. When every value of this level was left out, the
    // enclosing value's column is still open and takes it.
    if (FPending) StartColumn(Level);
    for (int32_t row = Level; row <= last; ++row)
        FTuples.SetValue(row, FColumn, -1);
    FPending = true;
}

int32_t TDataCache::GetDimensionTuples(const TIntArray& Dims, bool Totals, TTwoDimArray& Tuples) {
    if (Dims.Count() == 0) return 1;
    const TScreenCursorGuard cursor(crHourGlass);
    TDimensionTuples tuples(*this, Dims, Totals, Tuples);
    return tuples.Run();
}

} // namespace pivra
