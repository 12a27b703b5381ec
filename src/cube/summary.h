#pragma once
// TSummary: a loaded summary of the cache. A field summary holds one value per data row (row r of
// every summary belongs to the same detail cell); a derived summary (the average) holds none and
// is computed at each cell from its operands.
//
// Summary values arrive aggregated per data row. How totals over dimensions combine the detail
// cells follows the summary's kind (TotalRule): minima and maxima take the least and the greatest
// value, every other kind adds. A value stored as Null or Empty takes no part in a minimum or a
// maximum. A count over raw records (CreateRawCount) stores 1 for a record whose value is not
// null and 0 for a null one, so its totals count the non-null records; a count that a grouped
// query delivers is stored as it comes and added up.

#include "arrays/customarray.h"
#include "cube/aggdefinition.h"
#include "cube/fielddefinition.h"
#include "dimmap/dimenums.h"
#include "platform/fieldtype.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace pivra {

class TCellKeys;
class TDataCache;
class TIndexInfo;
class TSmallIntArray;

// How the totals of a summary combine the detail cells under them.
enum TTotalRule : uint8_t {
    trSum,     // added; a sum of exactly zero counts as empty
    trMinimum, // the least non-null value; empty when no cell has one
    trMaximum, // the greatest non-null value; empty when no cell has one
    // No total: an average delivered as it is (a query's AVG column) cannot be combined from
    // the averages under it, so its totals are empty (a derived average divides its sum's
    // total by its count's instead).
    trNone,
};

PIVRA_CORE_EXPORT TTotalRule TotalRuleOf(TDimFlags Kind);

class PIVRA_CORE_EXPORT TSummary : public TCustomArray {
public:
    // The cache operation that reads a summary at a coordinate (TDataCache::LookupCell for a
    // field summary, TDataCache::LookupAverage for a derived one).
    using TLookup = bool (TDataCache::*)(const TSmallIntArray& Coord, const TSummary& Summary,
                                         Variant& Value);

    // Values of the Variant type that FieldVarType gives for DataType; a type no array holds
    // raises EUnsupportedTypeError. Definition and Aggregate start empty.
    TSummary(int32_t Capacity, TFieldType DataType);
    // A count over raw records: integer values, 1 per non-null record value, 0 per null one.
    static std::unique_ptr<TSummary> CreateRawCount(int32_t Capacity);

    int32_t FieldIndex = -1;         // position of its dataset field; -1 for a derived summary
    int32_t MapIndex = -1;           // index of the map item it was made from
    TDimFlags Kind = dimSum;         // the map item's DimensionType
    TIndexInfo* CellIndex = nullptr; // the cache's cell index (not owned; none when derived)
    TCellKeys* CellKeys = nullptr;   // the cache's cell keys (not owned; none when derived)
    TFieldDefinition Definition;     // how the values are shown
    QString Name;                    // the field's name, or the base field name when derived
    TAggDefinition Aggregate;        // the operands of a derived summary
    TLookup Lookup = nullptr;        // how the cache reads it

    bool IsDerived() const noexcept { return FieldIndex < 0; }
    TTotalRule TotalRule() const noexcept { return TotalRuleOf(Kind); }
    bool CountsRawValues() const noexcept { return FCountsRawValues; }

    // ---- Storing the value of a data row (Row 0 .. Count; at Count it appends)
    // Hides TCustomArray::SetValue: a summary must be written through these so that null rows
    // and raw counts are kept. Null and Empty store the array's null substitute.
    void SetValue(int32_t Row, const Variant& Value);
    void SetNull(int32_t Row);
    // Typed writes for the record loops; a value of another type than the array holds is
    // converted as SetValue converts it.
    void SetInteger(int32_t Row, int32_t Value);
    void SetFloat(int32_t Row, double Value); // double and date-time arrays store it as is
    void SetCurrency(int32_t Row, int64_t TenThousandths);

    // Removes every row value with its null marks, so that the rows can be stored anew.
    void ClearRows();

    // True when the value of Row was stored as Null or Empty and the summary is a minimum or a
    // maximum (the only kinds for which a null row differs from its substitute).
    bool IsNullRow(int32_t Row) const noexcept {
        return Row < int32_t(FNullRows.size()) && FNullRows[size_t(Row)] != 0;
    }
    bool HasNullRows() const noexcept { return FNullRowCount > 0; }
    // Every value stored was Null or Empty, or none was stored.
    bool AllValuesNull() const noexcept;

    // The values' bytes, the null-row marks and the row block of the cell index it refers to.
    int64_t MemoryUsage() const override;

private:
    // Keeps the null mark of Row in step with the value just stored there.
    void MarkRow(int32_t Row, bool IsNull);

    bool FCountsRawValues = false;  // values are 1 / 0 per raw record (see CreateRawCount)
    int32_t FRawNullCount = 0;      // null records a raw count stored as 0
    std::vector<uint8_t> FNullRows; // 1 per row stored as null (minimum and maximum only)
    int32_t FNullRowCount = 0;      // rows marked in FNullRows
};

} // namespace pivra
