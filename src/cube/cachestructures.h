#pragma once
// Making the cache's dimensions and summaries from the dimension map at the start of a build, and
// refreshing the dimensions' display formats from the map after the rows were read.
//
// The steps take what they need of the dataset as plain facts (TDataSetFacts), which the cube
// fills from its dataset's fields; they never touch the dataset itself.

#include "cube/dimension.h"
#include "dimmap/cubedim.h"
#include "platform/fieldtype.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace pivra {

class TDataCache;
class TDataSet;
class TField;
class TSummary;

// What the structures need of one dataset field.
struct PIVRA_CORE_EXPORT TFieldFacts {
    QString Name;                    // the field's name
    int32_t Index = 0;               // position in the dataset's field list
    int32_t FieldNo = 0;             // the field's number in the dataset
    TFieldType DataType = ftUnknown; // the field's data type
    int32_t DisplayWidth = 0;
    int32_t Precision = 0; // digits of a float or currency field (ignored for other fields)
    QString DisplayFormat; // display format of a numeric or date-time field
};

struct PIVRA_CORE_EXPORT TDataSetFacts {
    std::vector<TFieldFacts> Fields; // every dataset field, in field order
    int32_t RecordCount = 0;         // the dataset's record count: the capacity of row values
    // The records are raw records (of a table), not the rows of a grouped query: a count summary
    // then counts the records whose value is not null. With False a count is a delivered count,
    // added up.
    bool RawRecords = false;
};

// The facts of Field as its dataset reports them.
PIVRA_CORE_EXPORT TFieldFacts FieldFactsOf(const TField& Field);
// The facts of every field of DataSet (its cursor open) and its record count, which serves as the
// capacity of the row values (at most the arrays' largest capacity; they grow past a reservation
// anyway).
// Without CountRecords the record count is left at 1 and the dataset is not asked for it (the
// grouping path's arrays grow with the grouped rows).
PIVRA_CORE_EXPORT TDataSetFacts DataSetFactsOf(TDataSet& DataSet, bool RawRecords,
                                               bool CountRecords = true);

// For each dataset field whose map item (the item at the same position) is loaded: a dimension
// and its builder, or a summary. Then a derived summary for each loaded map item derived from
// another. Builders receives the builder dimensions in the cache's dimension order.
PIVRA_CORE_EXPORT void CreateStructures(TDataCache& Cache, const TCubeDims& Map,
                                        const TDataSetFacts& DataSet, TBuilderDims& Builders);

// A dimension of Field (named values when the item bins by set) and its builder, inserted into
// Builders at the dimension's position in the cache. A field type that no value array holds
// raises EUnsupportedTypeError "欄位 %s 中含有不支援的資料型態: %s" (field name, type name),
// leaving the cache and Builders as they were.
PIVRA_CORE_EXPORT void CreateDimension(TDataCache& Cache, const TCubeDim& Item,
                                       const TFieldFacts& Field, const TDataSetFacts& DataSet,
                                       TBuilderDims& Builders);

// A summary of Field; a count over raw records (DataSet.RawRecords) holds 1 or 0 per record. A
// field whose values are text, or a type no value array holds, raises EUnsupportedTypeError
// "欄位 %s 中含有不支援的資料型態: %s" ("String" for string fields), leaving the cache as it was.
PIVRA_CORE_EXPORT void CreateSummary(TDataCache& Cache, const TCubeDim& Item,
                                     const TFieldFacts& Field, const TDataSetFacts& DataSet);

// A derived summary (an average) of Item, after the field summaries. Without a sum or a count
// item for it in Map, without the sum's summary in the cache, or when Item is not an average:
// ECacheError "無法建置統計資料.".
PIVRA_CORE_EXPORT void CreateSummary(TDataCache& Cache, const TCubeDim& Item,
                                     const TDimensionItems& Map);

// The operands of a derived summary: the count item (the first "COUNTALL" count over another
// base, else the last count over BaseName) and the sum item (the first sum over BaseName). Fails,
// with SumIndex -1, when either is missing or Kind is not dimAverage; on success Summary's
// aggregate becomes their average and SumIndex the sum item's index.
PIVRA_CORE_EXPORT bool ResolveAverage(TSummary& Summary, const QString& BaseName,
                                      const TDimensionItems& Map, int32_t& SumIndex,
                                      TDimFlags Kind);

// For each dimension item of Map, the cache dimension of the dataset field at the item's position
// takes the item's Format when it has one, and its bin format when it is binned (which wins).
// The caller runs this when the map's TakeModified reports a change.
PIVRA_CORE_EXPORT void RefreshDisplayFormats(TDataCache& Cache, const TCubeDims& Map,
                                             const TDataSetFacts& DataSet);

} // namespace pivra
