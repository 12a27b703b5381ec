// TDataCache: addressing a coordinate and reading summaries at it, totals included.

#include "cube/cubemessages.h"
#include "cube/datacache.h"
#include "platform/exceptions.h"

namespace pivra {

namespace {

// The number in the message can be a coordinate's size, one of its entries or a cell address,
// depending on which caller raised it.
[[noreturn]] void RaiseIndexError(int64_t Index) {
    throw EArrayError(FormatMessage(CubeMessages::IndexOutOfRange(), {QString::number(Index)}));
}

} // namespace

// ---- Addressing

std::span<const int16_t> TDataCache::Entries(const TSmallIntArray& Coord) const {
    // The span only views Coord's own storage, so Coord must outlive it and stay unchanged while
    // it is in use.
    const std::span<const int16_t> entries(Coord.Data(), size_t(Coord.Count()));
    // The size is checked first because the loop indexes FDimensions by the coordinate's
    // positions.
    if (int32_t(entries.size()) != DimensionCount()) RaiseIndexError(Coord.Count());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] < -1 || entries[i] >= FDimensions[i]->Count()) RaiseIndexError(entries[i]);
    return entries;
}

// With value counts 2 and 2 and strides 3 and 1, (1, 0) is detail cell 3. (1, -1) gives t = 1 + 2
// + 3 = 6, so TotalCell is 5 and BlockSize 3 - 1 = 2 (cells 3 and 4), a block total. (-1, 1) gives
// TotalCell 7 and is a scan total.
void TDataCache::LocateCell(int32_t& Cell, int32_t& TotalCell, const TSmallIntArray& Coord,
                            int32_t& BlockSize) const {
    const std::span<const int16_t> coord = Entries(Coord);
    const int32_t k = int32_t(coord.size());
    int64_t cell = 0;
    int64_t t = 1; // address of the coordinate, plus one
    int32_t allCount = 0;
    bool trailing = false;     // the -1 entries seen so far end the coordinate
    bool seenSpecific = false; // a specific entry lies after the current one
    BlockSize = 0;
    for (int32_t i = k - 1; i >= 0; --i) {
        const TDimension& dim = *FDimensions[size_t(i)];
        if (coord[size_t(i)] == -1) {
            ++allCount;
            // The walk runs inwards to outwards, so the outermost -1 that has a dimension before
            // it decides BlockSize.
            if (i > 0) BlockSize = FDimensions[size_t(i) - 1]->Stride - 1;
            // The all-values slot follows the last value, so -1 counts as value index Count.
            t += int64_t(dim.Count()) * dim.Stride;
            // A -1 met after a specific entry turns this off again, as in (-1, 0, -1).
            trailing = !seenSpecific;
        } else {
            t += int64_t(coord[size_t(i)]) * dim.Stride;
            cell += int64_t(coord[size_t(i)]) * dim.Stride;
            seenSpecific = true;
        }
    }
    // A detail coordinate leaves TotalCell and the last chosen FTotalFunc as they were.
    if (allCount == 0) {
        Cell = int32_t(cell);
        return;
    }
    Cell = -1;
    TotalCell = int32_t(t - 1);
    // The grand total, with every entry -1, has no specific leading entries and counts as a scan
    // total.
    FTotalFunc = trailing && allCount < k ? tfBlockTotal : tfScanTotal;
}

bool TDataCache::HasAllEntry(const TSmallIntArray& Coord) {
    for (int32_t i = 0; i < Coord.Count(); ++i)
        if (Coord.Data()[i] == -1) return true;
    return false;
}

int32_t TDataCache::CellCount() const noexcept {
    return FCellKeys ? FCellKeys->Count() : 0;
}

// Specific entries fix the base address; each -1 adds a count and a stride to step through. For
// counts 2 and 2 with strides 3 and 1, (1, -1) gives base 3, count 2, stride 1: cells 3 and 4,
// without the total slot at 5.
TTotalShape TDataCache::TotalShape(std::span<const int16_t> Coord) const {
    TTotalShape shape;
    for (size_t i = 0; i < Coord.size(); ++i) {
        const TDimension& dim = *FDimensions[i];
        if (Coord[i] == -1) {
            shape.Counts.push_back(dim.Count());
            shape.Strides.push_back(dim.Stride);
        } else {
            shape.Base += int64_t(Coord[i]) * dim.Stride;
        }
    }
    return shape;
}

// ---- Lookups

bool TDataCache::LookupCell(const TSmallIntArray& Coord, const TSummary& Summary, Variant& Value) {
    int32_t cell = -1, totalCell = -1, blockSize = 0;
    LocateCell(cell, totalCell, Coord, blockSize);
    if (cell < 0) return LookupTotal(totalCell, Entries(Coord), Summary, Value);
    if (!FCellIndex) RaiseIndexError(cell);
    const int32_t row = FCellIndex->Row(cell);
    // A negative entry is a mark, not a row number, and must not reach the summary.
    if (row < 0) return false;
    // A minimum or maximum has no value where its row's value was null.
    if (Summary.IsNullRow(row)) return false;
    Summary.GetValue(row, Value);
    return true;
}

bool TDataCache::LookupTotal(int32_t TotalCell, std::span<const int16_t> Coord,
                             const TSummary& Summary, Variant& Value) {
    // Unlike a detail cell, a total that is not found still overwrites Value, with integer 0.
    Value = Variant(int32_t(0));
    if (!FCellIndex) RaiseIndexError(TotalCell);
    const int32_t mark = FCellIndex->Row(TotalCell);
    // The mark belongs to the cell and not to a summary: once one summary has marked it empty,
    // every summary read here gets False until the mark is set back to pending.
    if (mark == cmEmptyTotal || mark >= 0) return false;
    TTotalValue total;
    if (const TTotalValue* kept = FKeptTotals.Find(Summary, TotalCell)) {
        total = *kept;
    } else {
        const TTotalShape shape = TotalShape(Coord);
        // Every detail cell of the shape lies before the total cell, whose entry exists.
        total = FCellIndex->ReadRows(
            [&](const int32_t* rows, int32_t) { return ComputeTotal(Summary, shape, rows); });
        // A total that found nothing is kept too, so it is not computed again.
        FKeptTotals.Keep(Summary, TotalCell, total);
    }
    Value = total.Value;
    if (mark == cmTotalPending) FCellIndex->SetRow(TotalCell, total.Found ? cmTotal : cmEmptyTotal);
    return total.Found;
}

// Operands are read through LookupCell directly, sum first. At a pending total it is therefore the
// sum that sets the mark, and an empty sum ends the lookup before the count is read. Value is
// assigned only on success.
bool TDataCache::LookupAverage(const TSmallIntArray& Coord, const TSummary& Summary,
                               Variant& Value) {
    const TSummary* sum = FindSummaryByMapIndex(Summary.Aggregate.Operand(0));
    Variant sumValue;
    if (!sum || !LookupCell(Coord, *sum, sumValue)) return false;
    const TSummary* count = FindSummaryByMapIndex(Summary.Aggregate.Operand(1));
    Variant countValue;
    if (!count || !LookupCell(Coord, *count, countValue)) return false;
    const TAggDefinition::TCombine combine =
        Summary.Aggregate.Combine() ? Summary.Aggregate.Combine() : DivideValues;
    Value = combine({sumValue, countValue});
    return true;
}

bool TDataCache::Lookup(const TSummary& Summary, const TSmallIntArray& Coord, Variant& Value) {
    // A summary's own lookup function takes precedence over the two defaults.
    TSummary::TLookup lookup = Summary.Lookup;
    if (!lookup)
        lookup = Summary.IsDerived() ? &TDataCache::LookupAverage : &TDataCache::LookupCell;
    return (this->*lookup)(Coord, Summary, Value);
}

bool TDataCache::LookupAsFirstRead(const TSmallIntArray& Coord, int32_t I, Variant& Value) {
    const TSummary& summary = SummaryAt(I);
    int32_t cell = -1, totalCell = -1, blockSize = 0;
    LocateCell(cell, totalCell, Coord, blockSize);
    if (cell < 0 && FCellIndex) {
        // The mark another summary's read left is set back to pending, as a reset leaves it.
        const int32_t mark = FCellIndex->Row(totalCell);
        // Only the mark is reset. Totals already kept for this summary stay, so LookupTotal finds
        // them without computing and just records the mark anew.
        if (mark == cmEmptyTotal || mark == cmTotal) FCellIndex->SetRow(totalCell, cmTotalPending);
    }
    return Lookup(summary, Coord, Value);
}

// ---- The current summary

void TDataCache::GetSummaryAsString(const TSmallIntArray& Coord, QString& Text) {
    Text.clear();
    const TSummary* summary = CurrentSummaryItem();
    Variant value;
    if (summary && Lookup(*summary, Coord, value)) FormatValue(summary->Definition, value, Text);
}

void TDataCache::GetSummaryAsVariant(const TSmallIntArray& Coord, Variant& Value) {
    const TSummary* summary = CurrentSummaryItem();
    if (!summary) return;
    Value = Variant(int32_t(0)).AsType(uint16_t(summary->DataType()));
    // The lookup gets its own variant because a missing total writes integer 0, which would
    // replace the typed zero set above.
    Variant value;
    if (Lookup(*summary, Coord, value)) Value = std::move(value);
}

bool TDataCache::IsEmptyCell(const TSmallIntArray& Coord) {
    const TSummary* summary = CurrentSummaryItem();
    Variant value;
    return !(summary && Lookup(*summary, Coord, value));
}

// Goes by the rows of the detail cells and not by total marks, which depend on the summary that
// was read. Nothing is kept, so each call on a total looks at the detail cells again.
bool TDataCache::HasRecords(const TSmallIntArray& Coord) {
    int32_t cell = -1, totalCell = -1, blockSize = 0;
    LocateCell(cell, totalCell, Coord, blockSize);
    if (!FCellIndex) RaiseIndexError(cell < 0 ? totalCell : cell);
    if (cell >= 0) return FCellIndex->Row(cell) >= 0;
    const TTotalShape shape = TotalShape(Entries(Coord));
    return FCellIndex->ReadRows(
        [&](const int32_t* rows, int32_t) { return AnyDetailRow(shape, rows); });
}

void TDataCache::SetCurrentSummary(int32_t I) {
    // Choosing the same summary again keeps the computed totals, and skips the range check.
    if (I == FCurrentSummary) return;
    if (FListsExist && (I < 0 || I >= SummaryCount()))
        throw EListError(FormatMessage(CubeMessages::ListIndexOutOfBounds(), {QString::number(I)}));
    FCurrentSummary = I;
    ResetTotals();
}

void TDataCache::ResetTotals() {
    // Kept totals and marks must be dropped together: LookupTotal would answer a pending cell from
    // a stale kept total.
    FKeptTotals.Clear();
    if (FCellIndex && FCellKeys) FCellIndex->ResetTotalMarks(*FCellKeys);
}

} // namespace pivra
