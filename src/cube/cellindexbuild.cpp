#include "cube/cellindexbuild.h"

#include "arrays/arraymessages.h"
#include "arrays/memoryguard.h"
#include "cube/cubemessages.h"
#include "cube/datacache.h"
#include "cube/progressdialog.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <limits>

namespace pivra {

namespace {

// ---- The value index of a builder's row in its cache dimension

// Rows come in coordinate order, so a row's value is mostly the one of the row before (always so
// for the outer dimensions) or the next one: Hint, the index of the row before, and the index
// after it are tried before the binary search. Equal raw values are equal by any comparer.
template <class TArray>
int32_t TypedIndexOf(const TDimension& Dim, const TBuilderDim& Builder, int32_t Row, int32_t Hint) {
    const auto& values = static_cast<const TArray&>(Dim.Storage());
    const auto value = static_cast<const TArray&>(Builder.Storage()).Items(Row);
    if (Hint >= 0 && Hint < values.Count() && values.Items(Hint) == value) return Hint;
    if (Hint >= 0 && Hint + 1 < values.Count() && values.Items(Hint + 1) == value) return Hint + 1;
    return values.IndexOf(value);
}

int32_t ValueIndexOf(const TDimension& Dim, const TBuilderDim& Builder, int32_t Row, int32_t Hint) {
    if (Row >= Builder.Count()) return -1; // the builder has no value for this row
    if (Dim.DataType() != Builder.DataType()) return Dim.IndexOf(Builder.GetValue(Row));
    switch (Dim.DataType()) {
    case varSmallint:
        return TypedIndexOf<TSmallIntArray>(Dim, Builder, Row, Hint);
    case varInteger:
        return TypedIndexOf<TIntArray>(Dim, Builder, Row, Hint);
    case varSingle:
        return TypedIndexOf<TSingleArray>(Dim, Builder, Row, Hint);
    case varDouble:
    case varDate:
        return TypedIndexOf<TDoubleArray>(Dim, Builder, Row, Hint);
    case varCurrency:
        return TypedIndexOf<TCurrencyArray>(Dim, Builder, Row, Hint);
    case varBoolean:
        return TypedIndexOf<TWordArray>(Dim, Builder, Row, Hint);
    default:
        return TypedIndexOf<TStringArray>(Dim, Builder, Row, Hint);
    }
}

// ---- The build

class TIndexBuild {
public:
    TIndexBuild(TDataCache& Cache, const TBuilderDims& Builders,
                const TCapacityErrorEvent& OnLowCapacity)
        : FCache(Cache), FBuilders(Builders), FOnLowCapacity(OnLowCapacity),
          FDims(Cache.DimensionCount()) {}

    void Run();

private:
    void SetStrides();
    void CheckMemory();
    void BuildFor(int32_t SummaryIndex, TSummary& Summary);
    void Walk(const TSummary& Summary);
    // The address of data row Row's detail cell; -1 when the builders have no value for it or a
    // value is missing from its dimension's list (such a row matches no cell).
    int64_t RowAddress(int32_t Row);

    // ---- The walk's steps
    // Advances the key to the next cell address, last dimension fastest, each dimension's slots
    // in the order 0, 1, ..., N - 1, all values. True when the new key is a detail coordinate.
    bool NextKey();
    // Whether the cells just entered that lie between the first and the last member of the total
    // key's block along one of its all-values dimensions hold anything other than -1.
    bool BlockHasData() const;
    // A detail cell: the next row number, or -1 (counted as empty) when Empty.
    void AddDetailCell(bool Empty);
    // A total cell, -3: to be computed when read.
    void AddTotalCell();
    void Enter(int32_t Entry);
    // Hands the entries waiting to the cell index and the keys (under the low-capacity protocol;
    // when the cube goes on after a refusal, the walk stops there).
    void Flush();

    TDataCache& FCache;
    const TBuilderDims& FBuilders;
    const TCapacityErrorEvent& FOnLowCapacity;
    const int32_t FDims;
    int32_t FCells = 0;                         // cells of the table
    std::vector<int32_t> FCounts;               // value count per dimension
    std::vector<int64_t> FStrides;              // stride per dimension
    std::vector<const TDimension*> FDimensions; // the cache's dimensions, in order
    std::vector<int32_t> FRowIndex;             // value index per dimension of the last row read

    std::vector<int32_t> FSlot;    // the key of the cell to enter next, as a slot per dimension
    int32_t FAllSlots = 0;         // dimensions of the key at their all-values slot
    int64_t FAdded = 0;            // cells entered (also the address of the key)
    int32_t FNextRow = 0;          // row number of the next detail cell with data
    int64_t FLastNonEmpty = -1;    // address of the last cell entered with something but -1
    std::vector<int32_t> FPending; // entries waiting for Flush, in address order
    int32_t FPendingEmpty = 0;     // of those, empty detail entries
    int32_t FPendingTotal = 0;     // of those, total entries
    bool FStopped = false;         // a refused flush ended the walk
};

// Entries handed to the cell index at a time: the index's lock is taken once per chunk.
constexpr size_t ChunkSize = 4096;

void TIndexBuild::Run() {
    if (int32_t(FBuilders.size()) != FDims) throw EArrayError(ArrayMessages::GeneralArrayError());
    FCache.Open(); // the keys and the index exist from here
    SetStrides();
    RunUnderLowCapacity(FOnLowCapacity, [&] {
        CheckMemory();
        FCache.CellKeys()->SetSize(FCells);
    });
    const int32_t remembered = FCache.CurrentSummary();
    for (int32_t s = 0; s < FCache.SummaryCount(); ++s) {
        TSummary& summary = *FCache.Summaries(s);
        if (summary.IsDerived()) continue;
        summary.CellKeys = FCache.CellKeys();
        summary.CellIndex = FCache.CellIndex();
        // Only the first field summary builds; the others share its result.
        if (!FCache.IndexBuilt()) BuildFor(s, summary);
    }
    // A current summary chosen before the summaries existed may lie outside them: the summary that
    // built the index stays current then.
    if (remembered >= 0 && remembered < FCache.SummaryCount()) FCache.SetCurrentSummary(remembered);
}

// Strides from the last dimension to the first; the cell count in 64 bits, so that a table too
// large to number is refused instead of wrapping around.
void TIndexBuild::SetStrides() {
    FCounts.assign(size_t(FDims), 0);
    FStrides.assign(size_t(FDims), 1);
    int64_t product = 1;
    for (int32_t i = FDims - 1; i >= 0; --i) {
        TDimension& dim = *FCache.Dimensions(i);
        // Coordinate entries are 16-bit: a value index above 32,767 cannot be addressed.
        if (dim.Count() > std::numeric_limits<int16_t>::max())
            throw ECacheError(CubeMessages::TooMuchData());
        FCounts[size_t(i)] = dim.Count();
        FStrides[size_t(i)] = product;
        product *= int64_t(dim.Count()) + 1;
        // Only a count that 32 bits cannot hold is too much data; a table below that which the
        // arrays cannot hold is a shortage of memory, for the memory check and OnLowCapacity.
        if (product > std::numeric_limits<int32_t>::max())
            throw ECacheError(CubeMessages::TooMuchData());
    }
    FDimensions.clear();
    for (int32_t i = 0; i < FDims; ++i) {
        FCache.Dimensions(i)->Stride = int32_t(FStrides[size_t(i)]);
        FDimensions.push_back(FCache.Dimensions(i));
    }
    FRowIndex.assign(size_t(FDims), -1);
    FCells = int32_t(product);
    FCache.CellKeys()->SetShape(FCounts);
}

// One coordinate entry and one cell entry per cell, on top of what the cube holds already.
void TIndexBuild::CheckMemory() {
    const int64_t need = int64_t(FCells) * (4 * int64_t(FDims)) + FCache.MemoryUsed();
    if (FCells > TBaseArray::MaxCapacity || need > MemoryLimit()) RaiseLowCapacity();
}

void TIndexBuild::BuildFor(int32_t SummaryIndex, TSummary& Summary) {
    BeginProgressStage(FormatMessage(CubeMessages::BuildingIndex(), {Summary.Name}), FCells);
    FCache.SetCurrentSummary(SummaryIndex);
    RunUnderLowCapacity(FOnLowCapacity, [&] { FCache.CellIndex()->SetCapacity(FCells); });
    Walk(Summary);
    FCache.SetIndexBuilt(true);
    Summary.CellKeys = FCache.CellKeys();
}

int64_t TIndexBuild::RowAddress(int32_t Row) {
    int64_t address = 0;
    for (size_t d = 0; d < size_t(FDims); ++d) {
        FRowIndex[d] = ValueIndexOf(*FDimensions[d], *FBuilders[d], Row, FRowIndex[d]);
        if (FRowIndex[d] < 0) address = -1;
        if (address >= 0) address += FRowIndex[d] * FStrides[d];
    }
    return address;
}

// Every cell in address order. A detail cell that agrees with the current row (the row's address
// is the key's) takes the next row number and the walk moves to the next row; any other cell is
// empty and the same row is tried against the next cell. Where the key turns into a total and
// the cells just entered along one of its all-values dimensions hold data, that total and every
// total straight after it are entered as -3; a total whose block held nothing comes back as a key
// that no row matches, so it is entered as an empty cell (-1).
void TIndexBuild::Walk(const TSummary& Summary) {
    const int32_t rows = Summary.Count();
    int32_t row = 0;
    int64_t rowAddress = rows > 0 ? RowAddress(0) : -1;
    FSlot.assign(size_t(FDims), 0);
    FAllSlots = int32_t(std::count(FCounts.begin(), FCounts.end(), 0));
    FPending.reserve(ChunkSize);
    while (FAdded < FCells && !FStopped) {
        const bool mismatch = rowAddress != FAdded;
        AddDetailCell(mismatch);
        if (!NextKey() && BlockHasData()) {
            do {
                AddTotalCell();
                PollProgress();
            } while (!NextKey() && FAdded < FCells);
        }
        PollProgress();
        if (mismatch) continue;
        rowAddress = row < rows - 1 ? RowAddress(++row) : -1; // after the last row, none is left
    }
    Flush();
}

bool TIndexBuild::NextKey() {
    for (int32_t i = FDims - 1; i >= 0; --i) {
        int32_t& slot = FSlot[size_t(i)];
        const int32_t count = FCounts[size_t(i)];
        if (slot == count) { // from all values back to value 0, and the digit before advances
            slot = 0;
            if (count > 0) --FAllSlots;
            continue;
        }
        if (++slot == count) ++FAllSlots;
        break;
    }
    return FAllSlots == 0;
}

bool TIndexBuild::BlockHasData() const {
    for (int32_t i = 0; i < FDims; ++i) {
        const size_t d = size_t(i);
        if (FSlot[d] != FCounts[d]) continue;
        // From the cell before member 1 of the block along i to the last cell entered.
        const int64_t from = std::max<int64_t>(0, FAdded - (FCounts[d] - 1) * FStrides[d] - 1);
        if (FLastNonEmpty >= from) return true;
    }
    return false;
}

void TIndexBuild::AddDetailCell(bool Empty) {
    if (Empty) ++FPendingEmpty;
    Enter(Empty ? int32_t(cmNoData) : FNextRow++);
}

void TIndexBuild::AddTotalCell() {
    ++FPendingTotal;
    Enter(cmTotalPending);
}

void TIndexBuild::Enter(int32_t Entry) {
    if (FStopped) return;
    if (Entry != cmNoData) FLastNonEmpty = FAdded;
    ++FAdded;
    FPending.push_back(Entry);
    if (FPending.size() == ChunkSize) Flush();
}

void TIndexBuild::Flush() {
    if (FPending.empty() || FStopped) return;
    const bool entered = RunUnderLowCapacity(FOnLowCapacity, [&] {
        FCache.CellIndex()->AppendEntries(FPending, FPendingEmpty, FPendingTotal);
    });
    if (entered)
        FCache.CellKeys()->AddNext(int32_t(FPending.size()));
    else
        FStopped = true; // the cells after the last ones entered are not in the table
    FPending.clear();
    FPendingEmpty = 0;
    FPendingTotal = 0;
}

} // namespace

void BuildCellIndex(TDataCache& Cache, const TBuilderDims& Builders,
                    const TCapacityErrorEvent& OnLowCapacity) {
    TIndexBuild(Cache, Builders, OnLowCapacity).Run();
}

} // namespace pivra
