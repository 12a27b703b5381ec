#pragma once
// TDataCache: the storage of a built cube. It holds the loaded dimensions (each the sorted list of
// its distinct values), the loaded summaries (each one value per data row) and a dense cell table
// that maps every combination of dimension values, the all-values slot of each dimension
// included, to a data row or a mark (indexinfo.h). Detail cells point at rows; totals are
// computed from the detail cells under them when they are first read, and kept until the totals
// are reset (a change of the current summary). The build (cachestructures.h, cellindexbuild.h)
// fills the cache; the cube's access operations forward here.
//
// A coordinate has one entry per loaded dimension, in the cache's order: a value index, or -1 for
// all values of that dimension (a total). Addresses: see cellkeys.h.

#include "arrays/numericarrays.h"
#include "arrays/twodimarray.h"
#include "cube/cellkeys.h"
#include "cube/celltotals.h"
#include "cube/dimension.h"
#include "cube/indexinfo.h"
#include "cube/summary.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pivra {

// Which total computation the last LocateCell chose. Both read the same detail cells: a block
// total is one whose -1 entries end the coordinate (its cells form one block before the total
// cell), a scan total any other.
enum TTotalFunc : uint8_t { tfScanTotal, tfBlockTotal };

class PIVRA_CORE_EXPORT TDataCache {
public:
    TDataCache();
    TDataCache(const TDataCache&) = delete;
    TDataCache& operator=(const TDataCache&) = delete;
    ~TDataCache();

    // ---- Lifecycle
    // Creates the empty lists, the cell keys and the cell index where missing.
    void Open();
    // Frees every dimension and summary (from the last), the lists, the cell keys and the cell
    // index; CurrentSummary 0, IndexBuilt False.
    void Clear();
    bool IsOpen() const noexcept { return FIsOpen; }
    void SetOpen(bool Value) noexcept { FIsOpen = Value; } // set and cleared by the cube
    bool IndexBuilt() const noexcept { return FIndexBuilt; }
    void SetIndexBuilt(bool Value) noexcept { FIndexBuilt = Value; }

    // ---- Dimensions and summaries
    // Sizes of the lists; 0 when they do not exist.
    int32_t DimensionCount() const noexcept;
    int32_t SummaryCount() const noexcept;
    // Item I, or nullptr when the list does not exist; an index outside the list raises
    // EListError "List index out of bounds (%d)".
    TDimension* Dimensions(int32_t I) const;
    TSummary* Summaries(int32_t I) const;
    // Take the item into the list (dimensions and field summaries in ascending FieldIndex,
    // derived summaries after every field summary) and return its index; the lists are made
    // when missing. A missing item raises "General array error.".
    int32_t AddDimension(std::unique_ptr<TDimension> Dim);
    int32_t AddSummary(std::unique_ptr<TSummary> Summary);
    // The last item that matches, or nullptr.
    TDimension* FindDimension(const QString& FieldName) const;
    TSummary* FindSummary(const QString& Name) const;
    TSummary* FindSummaryByField(int32_t FieldIndex) const;
    TSummary* FindSummaryByMapIndex(int32_t MapIndex) const;

    // ---- Names and values
    // The dimension's definition name (empty: the cube takes names from its map).
    void GetDimensionName(int32_t I, QString& Name) const;
    // The summary's name: its field name, or the base field name of an average.
    void GetSummaryName(int32_t I, QString& Name) const;
    // Distinct values of dimension Dim; 0 when the lists do not exist.
    int32_t GetValueCount(int32_t Dim) const;
    // Display text of value V: empty for a null substitute; a string as itself; any other value
    // formatted by the dimension's definition.
    void GetValueAsString(int32_t Dim, int32_t V, QString& Text) const;
    // Value V; a null substitute leaves Value as the caller passed it; without lists, Empty.
    void GetValueAsVariant(int32_t Dim, int32_t V, Variant& Value) const;

    // ---- Reading the current summary at a coordinate
    // Formatted by the summary's definition; empty when there is no value.
    // (Not const: a total read records its mark and is kept.)
    void GetSummaryAsString(const TSmallIntArray& Coord, QString& Text);
    // 0 of the summary's type when there is no value.
    void GetSummaryAsVariant(const TSmallIntArray& Coord, Variant& Value);
    bool IsEmptyCell(const TSmallIntArray& Coord);
    // True when a record went into the cell at Coord, or into a detail cell under the total at
    // Coord, whatever its summaries sum to.
    bool HasRecords(const TSmallIntArray& Coord);
    int32_t CurrentSummary() const noexcept { return FCurrentSummary; }
    // A different summary resets the totals (every total cell back to -3).
    void SetCurrentSummary(int32_t I);
    bool SuppressEmpty() const noexcept { return FSuppressEmpty; }
    void SetSuppressEmpty(bool Value) noexcept { FSuppressEmpty = Value; }

    // ---- Cells
    // Address computation. A detail coordinate gives its address in Cell. A total gives Cell -1,
    // its address in TotalCell, in BlockSize the cells before it that share its specific leading
    // entries, and chooses the total computation (TotalFunc). An entry outside -1 .. count - 1,
    // or a coordinate whose size is not the dimension count, raises the arrays' range error.
    void LocateCell(int32_t& Cell, int32_t& TotalCell, const TSmallIntArray& Coord,
                    int32_t& BlockSize) const;
    TTotalFunc TotalFunc() const noexcept { return FTotalFunc; }
    // Summary's value at Coord; False (Value untouched at a detail cell) when there is none.
    bool LookupCell(const TSmallIntArray& Coord, const TSummary& Summary, Variant& Value);
    // The average of Summary's operands at Coord: sum / count, False when either is missing.
    bool LookupAverage(const TSmallIntArray& Coord, const TSummary& Summary, Variant& Value);
    // Summary I's value at Coord as the first read after a reset of the totals gives it (False
    // when there is none). A walk that reads every summary of each cell in turn uses it: making
    // each summary current in turn would reset every total cell each time.
    bool LookupAsFirstRead(const TSmallIntArray& Coord, int32_t I, Variant& Value);
    // Some entry of Coord is -1.
    static bool HasAllEntry(const TSmallIntArray& Coord);
    // Coordinates entered in the cell keys.
    int32_t CellCount() const noexcept;
    // Every total cell back to -3 and the kept totals dropped.
    void ResetTotals();

    // ---- Header enumeration
    // The header tuples of one pivot axis: Dims lists cache dimension indexes, one per level,
    // outermost first; each tuple is a column of Tuples (one row per level: a value index, or -1
    // for a total). Returns the number of tuples written; 1 (the grand total) for no level.
    int32_t GetDimensionTuples(const TIntArray& Dims, bool Totals, TTwoDimArray& Tuples);

    // ---- Memory
    // Bytes held: the dimensions' and summaries' MemoryUsage plus the cell keys, or the heap the
    // process holds when that is more.
    int64_t MemoryUsed() const;

    // ---- What the index build fills (cellindexbuild.h)
    TCellKeys* CellKeys() const noexcept { return FCellKeys.get(); }
    TIndexInfo* CellIndex() const noexcept { return FCellIndex.get(); }

private:
    friend class TDimensionTuples;

    // Summaries[CurrentSummary], or nullptr when there is none.
    TSummary* CurrentSummaryItem() const;
    TDimension& DimensionAt(int32_t I) const;
    TSummary& SummaryAt(int32_t I) const;
    std::span<const int16_t> Entries(const TSmallIntArray& Coord) const;
    // The detail cells under the total of Coord.
    TTotalShape TotalShape(std::span<const int16_t> Coord) const;
    // The total of Summary at TotalCell, kept or computed, recording the mark of a -3 cell.
    bool LookupTotal(int32_t TotalCell, std::span<const int16_t> Coord, const TSummary& Summary,
                     Variant& Value);
    // Summary's Lookup operation at Coord.
    bool Lookup(const TSummary& Summary, const TSmallIntArray& Coord, Variant& Value);

    bool FListsExist = false;
    std::vector<std::unique_ptr<TSummary>> FSummaries;    // field order, derived ones last
    std::vector<std::unique_ptr<TDimension>> FDimensions; // field order
    int32_t FCurrentSummary = 0;                          // the summary value lookups read
    std::unique_ptr<TCellKeys> FCellKeys;                 // the coordinate of every cell entered
    std::unique_ptr<TIndexInfo> FCellIndex;               // row number or mark per cell
    mutable TTotalFunc FTotalFunc = tfScanTotal;          // chosen by the last LocateCell
    bool FSuppressEmpty = false;                          // header enumeration skips empty tuples
    bool FIsOpen = false;                                 // the cache holds a finished build
    bool FIndexBuilt = false;                             // cell keys and cell index are complete
    TKeptTotals FKeptTotals;                              // totals computed since the last reset
};

} // namespace pivra
