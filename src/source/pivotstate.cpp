// The state records and the small integer array that serves them.
#include "source/pivotstate.h"

#include <QCoreApplication>

namespace pivra {

namespace {

// The largest place GroupList writes: a stored state may carry any position, and the list must
// not grow without bound for a corrupt one. Header tables hold 16-bit indexes, so no real group
// comes near it.
constexpr int32_t kMaxListIndex = 0x7FFF;

} // namespace

void PivotSource::RaiseOutOfRange() {
    throw EArrayError(QCoreApplication::translate("pivra::TPivraSource", "超出範圍"));
}

using PivotSource::RaiseOutOfRange;

// ---- TIArray

TIArray::TIArray(int32_t InitialCount, int32_t Delta) : FDelta(Delta > 0 ? Delta : 20) {
    if (InitialCount < 0) RaiseOutOfRange();
    FCapacity = CapacityFor(InitialCount);
    FItems.reserve(size_t(FCapacity));
    FItems.resize(size_t(InitialCount));
}

int32_t TIArray::CapacityFor(int32_t N) const {
    return FDelta == 1 ? N : FDelta * (N / FDelta + 1);
}

void TIArray::SetCount(int32_t N) {
    if (N < 0) RaiseOutOfRange();
    if (N > FCapacity || N < FCapacity - FDelta) {
        // A new block for N elements; the first min(Count, N) survive.
        std::vector<int32_t> block;
        FCapacity = CapacityFor(N);
        block.reserve(size_t(FCapacity));
        block.assign(FItems.begin(), FItems.begin() + std::min<qsizetype>(Count(), N));
        FItems.swap(block);
    }
    FItems.resize(size_t(N));
}

int32_t TIArray::Items(int32_t I) const {
    if (I < 0 || I >= Count()) RaiseOutOfRange();
    return FItems[size_t(I)];
}

void TIArray::SetItems(int32_t I, int32_t Value) {
    if (I < 0) RaiseOutOfRange();
    if (I >= Count()) {
        if (!FAutoGrow) RaiseOutOfRange();
        SetCount(I + 1);
    }
    FItems[size_t(I)] = Value;
}

// ---- TDimInfoArray

TDimInfoArray::TDimInfoArray(int32_t Count) {
    if (Count < 0) RaiseOutOfRange();
    FItems.resize(size_t(Count));
}

TDimInfo& TDimInfoArray::Items(int32_t Dim) {
    if (Dim < 0 || Dim >= Count()) RaiseOutOfRange();
    return FItems[size_t(Dim)];
}

const TDimInfo& TDimInfoArray::Items(int32_t Dim) const {
    if (Dim < 0 || Dim >= Count()) RaiseOutOfRange();
    return FItems[size_t(Dim)];
}

int32_t TDimInfoArray::CountInGroup(TDimGroup Group, bool OpenOnly) const {
    int32_t count = 0;
    for (const TDimInfo& info : FItems)
        if (info.Group == Group && (!OpenOnly || info.State == psOpen)) ++count;
    return count;
}

int32_t TDimInfoArray::FindByIndex(TDimGroup Group, int32_t Index, bool ByLevel) const {
    // A negative index names no dimension: every closed dimension has Level -1, and "the one at
    // level -1" is none of them.
    if (Index < 0) return -1;
    for (int32_t dim = 0; dim < Count(); ++dim) {
        const TDimInfo& info = FItems[size_t(dim)];
        if (info.Group == Group && (ByLevel ? info.Level : info.Position) == Index) return dim;
    }
    return -1;
}

const TIArray& TDimInfoArray::GroupList(TDimGroup Group, bool OpenOnly) {
    if (!FList) FList = std::make_unique<TIArray>();
    TIArray& list = *FList;
    list.SetCount(0);
    list.SetAutoGrow(true);
    for (int32_t dim = 0; dim < Count(); ++dim) {
        const TDimInfo& info = FItems[size_t(dim)];
        if (info.Group != Group || (OpenOnly && info.State != psOpen)) continue;
        const int32_t place = OpenOnly ? info.Level : info.Position;
        // A stored state may leave a place out of range; such a dimension is in no list.
        if (place < 0 || place > kMaxListIndex) continue;
        // Places no dimension takes (gaps in stored positions) read as -1.
        for (int32_t hole = list.Count(); hole < place; ++hole)
            list.SetItems(hole, -1);
        list.SetItems(place, dim);
    }
    list.SetAutoGrow(false);
    return list;
}

bool TDimInfoArray::IndexOfName(const QString& FieldName, int32_t& Dim) const {
    const qsizetype index = FFieldNames.indexOf(FieldName);
    if (index < 0) return false;
    Dim = int32_t(index);
    return true;
}

void TDimInfoArray::Assign(const TDimInfoArray& Source) {
    if (&Source == this) return;
    FItems = Source.FItems;
    FFieldNames = Source.FFieldNames;
}

// ---- TPivotState

void TPivotState::Assign(const TPivotState& Source) {
    if (&Source == this) return;
    DimensionCount = Source.DimensionCount;
    SummaryCount = Source.SummaryCount;
    CurrentSummary = Source.CurrentSummary;
    RowSubtotals = Source.RowSubtotals;
    ColSubtotals = Source.ColSubtotals;
    SparseRows = Source.SparseRows;
    SparseCols = Source.SparseCols;
    if (!DimInfo) DimInfo = std::make_unique<TDimInfoArray>(0);
    DimInfo->Assign(*Source.DimInfo);
    Analysis = Source.Analysis;
}

} // namespace pivra
