#pragma once
// The grouping path of a build: every record is binned (each binned dimension value replaced by
// its bin) and posted into a keyed grouping store whose key is the loaded dimensions; a record
// whose binned key is already there is merged into that row. The store is then read back in key
// order, one data row per distinct key, into the builder dimensions and the cache's summaries:
// the order the cell index build needs.
//
// Merging follows each summary's kind and leaves nulls out, as SQL does: sums and counts add,
// minima and maxima keep the least and the greatest value, and a row stays null only when every
// record merged into it was null. A count over raw records adds the records whose value is not
// null.

#include "arrays/stringarray.h"
#include "cube/cachestructures.h"
#include "cube/dimension.h"
#include "cube/lowcapacity.h"
#include "pivra/core_export.h"

namespace pivra {

class TCubeDims;
class TDataCache;
class TDataSet;

// Groups the records of DataSet (its cursor open) into Builders and the cache's field summaries.
// String keys order by EngineCompare when given, else by the string arrays' default order, so
// that the rows come back in the order of the dimension value lists. While a progress dialog is
// current the stages are "群組資料中 ..." (range: the record count, as the dataset estimates it)
// and "搜尋資料中..." (range: the distinct keys), each record and each row polling; a cancel
// raises EUserCanceled "你放棄了資料統計.". More than 16 loaded dimensions raise ECacheError
// "統計軸總數超過 %d." (16). A summary value refused by the memory guard goes through the
// low-capacity protocol (with eaContinue that summary takes no further values). Set binning records
// the values met in the map items' bin data; afterwards a changed map refreshes the dimensions'
// display formats.
//
// With Input ServerGroups the records are the rows of a server's grouped statement (see
// servergrouping.h): the date bins are binned already (set bins are not), each count is a count
// to add, integer sums are read as 64-bit integers, and no stage "群組資料中 ..." is begun (the
// caller's stage stays until the rows are read).
//
// With Input UnbinnedRecords the records are those of a map the record scan would read (nothing
// binned, every item loaded): grouped by key into the rows the scan's aggregation would make,
// under the scan's caption "搜尋資料中...".
enum class TGroupingInput { Records, ServerGroups, UnbinnedRecords };
PIVRA_CORE_EXPORT void GroupRecords(TDataCache& Cache, TCubeDims& Map, TDataSet& DataSet,
                                    const TDataSetFacts& Facts, TBuilderDims& Builders,
                                    const TStringArray::TCompareProc& EngineCompare = {},
                                    const TCapacityErrorEvent& OnLowCapacity = {},
                                    TGroupingInput Input = TGroupingInput::Records);

} // namespace pivra
