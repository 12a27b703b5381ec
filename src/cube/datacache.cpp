/*
 * Holds the cube's dimensions and summaries in two ordered lists, with the cell keys and cell
 * index that go with them, and answers lookups by position, name, field or map index. Adding an
 * item opens the cache by itself and inserts the item at its sorted place, so positions can shift
 * while the lists are being filled. Clear empties everything and closes the cache. While it is
 * closed, the pointer accessors return null and the value readers give empty results, but an index
 * outside an open cache's lists raises EListError.
 */
#include "cube/datacache.h"

#include "arrays/arraymessages.h"
#include "arrays/memoryguard.h"
#include "cube/cubemessages.h"
#include "platform/exceptions.h"

#include <algorithm>

namespace pivra {

namespace {

[[noreturn]] void RaiseListIndex(int32_t Index) {
    throw EListError(FormatMessage(CubeMessages::ListIndexOutOfBounds(), {QString::number(Index)}));
}

// Searches from the back, so when several items match, the one latest in list order wins; null
// when none does.
template <class T>
T* LastMatch(const std::vector<std::unique_ptr<T>>& List, auto&& Matches) {
    for (auto it = List.rbegin(); it != List.rend(); ++it)
        if (Matches(**it)) return it->get();
    return nullptr;
}

} // namespace

TDataCache::TDataCache() = default;

TDataCache::~TDataCache() {
    Clear();
}

// ---- Lifecycle

void TDataCache::Open() {
    // Can be called repeatedly: cell keys and an index that already exist are kept, which lets
    // each Add call it.
    FListsExist = true;
    if (!FCellKeys) FCellKeys = std::make_unique<TCellKeys>();
    if (!FCellIndex) FCellIndex = std::make_unique<TIndexInfo>();
}

void TDataCache::Clear() {
    // Kept totals are keyed by summary address, so they go before the summaries do; a later
    // summary allocated at the same address would otherwise find totals that are not its own.
    FKeptTotals.Clear();
    while (!FDimensions.empty())
        FDimensions.pop_back();
    // Removes from the back, so derived summaries, which sit last, are destroyed before the field
    // summaries.
    while (!FSummaries.empty())
        FSummaries.pop_back();
    FListsExist = false;
    FCellKeys.reset();
    FIndexBuilt = false;
    FCellIndex.reset();
    FCurrentSummary = 0;
}

// ---- Dimensions and summaries

int32_t TDataCache::DimensionCount() const noexcept {
    return int32_t(FDimensions.size());
}

int32_t TDataCache::SummaryCount() const noexcept {
    return int32_t(FSummaries.size());
}

TDimension& TDataCache::DimensionAt(int32_t I) const {
    if (I < 0 || I >= DimensionCount()) RaiseListIndex(I);
    return *FDimensions[size_t(I)];
}

TSummary& TDataCache::SummaryAt(int32_t I) const {
    if (I < 0 || I >= SummaryCount()) RaiseListIndex(I);
    return *FSummaries[size_t(I)];
}

TDimension* TDataCache::Dimensions(int32_t I) const {
    return FListsExist ? &DimensionAt(I) : nullptr;
}

TSummary* TDataCache::Summaries(int32_t I) const {
    return FListsExist ? &SummaryAt(I) : nullptr;
}

int32_t TDataCache::AddDimension(std::unique_ptr<TDimension> Dim) {
    if (!Dim) throw EArrayError(ArrayMessages::GeneralArrayError());
    Open();
    // Equal field indexes keep arrival order: with 1, 3, 3 present, another 3 goes to position 3,
    // while a 2 goes to position 1 and moves both 3s up.
    const auto at = std::upper_bound(
        FDimensions.begin(), FDimensions.end(), Dim->FieldIndex,
        [](int32_t fieldIndex, const auto& item) { return fieldIndex < item->FieldIndex; });
    const auto added = FDimensions.insert(at, std::move(Dim));
    return int32_t(added - FDimensions.begin());
}

int32_t TDataCache::AddSummary(std::unique_ptr<TSummary> Summary) {
    if (!Summary) throw EArrayError(ArrayMessages::GeneralArrayError());
    Open();
    // Field summaries by field index, before the derived ones; derived ones in arrival order.
    const bool derived = Summary->IsDerived();
    const int32_t fieldIndex = Summary->FieldIndex;
    // A derived summary matches nothing and lands at the end. With fields 2 and 5 followed by a
    // derived one, field 4 stops at 5 (position 1) and field 7 stops at the derived one (position
    // 2).
    const auto at = std::find_if(FSummaries.begin(), FSummaries.end(), [&](const auto& item) {
        return derived ? false : (item->IsDerived() || item->FieldIndex > fieldIndex);
    });
    const auto added = FSummaries.insert(at, std::move(Summary));
    return int32_t(added - FSummaries.begin());
}

TDimension* TDataCache::FindDimension(const QString& FieldName) const {
    return LastMatch(FDimensions, [&](const TDimension& d) { return d.FieldName == FieldName; });
}

TSummary* TDataCache::FindSummary(const QString& Name) const {
    return LastMatch(FSummaries, [&](const TSummary& s) { return s.Name == Name; });
}

TSummary* TDataCache::FindSummaryByField(int32_t FieldIndex) const {
    return LastMatch(FSummaries, [&](const TSummary& s) { return s.FieldIndex == FieldIndex; });
}

TSummary* TDataCache::FindSummaryByMapIndex(int32_t MapIndex) const {
    return LastMatch(FSummaries, [&](const TSummary& s) { return s.MapIndex == MapIndex; });
}

TSummary* TDataCache::CurrentSummaryItem() const {
    // Clear resets the current position to 0, which is out of range while the list is empty, hence
    // null here instead of an error.
    if (FCurrentSummary < 0 || FCurrentSummary >= SummaryCount()) return nullptr;
    return FSummaries[size_t(FCurrentSummary)].get();
}

// ---- Names and values

void TDataCache::GetDimensionName(int32_t I, QString& Name) const {
    // Has no closed state of its own: Clear leaves the list empty, so any index then raises the
    // list error.
    Name = DimensionAt(I).Definition.Name;
}

void TDataCache::GetSummaryName(int32_t I, QString& Name) const {
    Name = SummaryAt(I).Name;
}

int32_t TDataCache::GetValueCount(int32_t Dim) const {
    return FListsExist ? DimensionAt(Dim).Count() : 0;
}

void TDataCache::GetValueAsString(int32_t Dim, int32_t V, QString& Text) const {
    Text.clear();
    if (!FListsExist) return;
    const TDimension& dim = DimensionAt(Dim);
    const Variant value = dim.GetValue(V); // an index outside the values raises the range error
    // A null value leaves the text empty; strings are passed on as they are, and only other types
    // go through the dimension's format.
    if (dim.IsNullValue(V)) return;
    if (value.VarType() == varString)
        Text = value.AsString();
    else
        FormatValue(dim.Definition, value, Text);
}

void TDataCache::GetValueAsVariant(int32_t Dim, int32_t V, Variant& Value) const {
    if (!FListsExist) {
        Value = Variant();
        return;
    }
    const TDimension& dim = DimensionAt(Dim);
    Variant value = dim.GetValue(V);
    // For a null value the caller's Value keeps what it held before the call, unlike the closed
    // cache above, which resets it.
    if (!dim.IsNullValue(V)) Value = std::move(value);
}

// ---- Memory

int64_t TDataCache::MemoryUsed() const {
    int64_t bytes = 0;
    for (const auto& dim : FDimensions)
        bytes += dim->MemoryUsage();
    for (const auto& summary : FSummaries)
        bytes += summary->MemoryUsage();
    if (FCellKeys) bytes += FCellKeys->MemorySize();
    // The sum covers dimensions, summaries and cell keys only; the heap figure replaces it when
    // larger.
    return std::max(bytes, HeapInUse());
}

} // namespace pivra
