#pragma once
// The record scan and the copy to sorted distinct values, two steps of a build.
//
// The scan reads every record of the dataset in the dataset's own order and stores, for each
// loaded map item, the record's value as one data row: dimension values into the builder
// dimensions, summary values into the cache's field summaries. It neither bins nor aggregates:
// one record is one data row. The copy then turns each builder dimension into its cache
// dimension, the sorted list of its distinct values; it runs after the scan and after grouping.
//
// The map items stand in dataset field order (the map was aligned with the dataset before), so map
// item F describes dataset field F.

#include "arrays/stringarray.h"
#include "cube/cachestructures.h"
#include "cube/dimension.h"
#include "cube/lowcapacity.h"
#include "pivra/core_export.h"

namespace pivra {

class TCubeDims;
class TDataCache;
class TDataSet;

// Reads every record of DataSet (its cursor open) from the first into Builders (one per cache
// dimension, in the cache's order) and the cache's field summaries, row r from record r. Each
// field is resolved to its builder or summary once, before the loop, and read by the typed
// accessor of the array it goes to. Null values are stored as the arrays' null substitutes and
// counted. While a progress dialog is current the stage is named "搜尋資料中...", its range is
// the record count and each record polls it; a cancel raises EUserCanceled "你放棄了資料統計.".
// A summary value refused by the memory guard goes through the low-capacity protocol: with
// eaContinue that summary takes no further values. Afterwards, when the map reports a change
// (TakeModified), the dimensions' display formats are refreshed from it.
PIVRA_CORE_EXPORT void ScanRecords(TDataCache& Cache, TCubeDims& Map, TDataSet& DataSet,
                                   const TDataSetFacts& Facts, TBuilderDims& Builders,
                                   const TCapacityErrorEvent& OnLowCapacity = {});

// Copies each builder into the cache dimension at its position as the sorted list of its
// distinct values. With EngineCompare set (the dataset's engine locale), string dimensions
// order their values by it; otherwise each type's default order. A copy refused by the memory
// guard goes through the low-capacity protocol: with eaContinue the dimension keeps what it got
// and the next one is copied.
PIVRA_CORE_EXPORT void CopyBuilders(TDataCache& Cache, const TBuilderDims& Builders,
                                    const TStringArray::TCompareProc& EngineCompare = {},
                                    const TCapacityErrorEvent& OnLowCapacity = {});

} // namespace pivra
