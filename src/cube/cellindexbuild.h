#pragma once
// The cell index build, the last step of a build: after the rows were read and every cache
// dimension holds its sorted distinct values, it sets each dimension's stride, sizes the cell
// table and walks every cell in address order, pairing each detail cell with the next data row
// when their coordinates agree. The result, the cell keys and the cell index, is shared by every
// field summary, since row r is the same detail cell in each.
//
// The pairing expects one row per combination of dimension values, in ascending coordinate order
// (first dimension most significant). A row whose coordinate is not ahead of the walk (out of
// order, or a second row for a combination), or whose value is missing from its dimension's
// list, is never matched: every cell after it is entered as empty and the remaining rows are not
// indexed. No error is raised for that.

#include "cube/dimension.h"
#include "cube/lowcapacity.h"
#include "pivra/core_export.h"

namespace pivra {

class TDataCache;

// Builds the index of Cache from the builder dimensions (one per cache dimension, in the cache's
// order, each with the value of every data row). While a progress dialog is current, the build
// names its stage "建置 %s 之索引..." (the first field summary's name), sets the range to the cell
// count and polls once per cell entered.
//
// OnLowCapacity is asked when the memory guard refuses a step (the low-capacity protocol): with
// eaContinue the estimate or the sizing is skipped and the tables grow as needed; a cell that
// cannot be entered ends the walk there, the cells after it not being in the table.
//
// Raises ECacheError "資料量太大,請先設定過濾條件. " when a dimension has more distinct values than
// a 16-bit coordinate entry holds (32,767) or the cells are more than 32 bits can count,
// ELowCapacityError "電腦記憶體不足,請減少資料顯示欄位總數 ." when the estimated memory passes the
// limit, the cells are more than an array holds, or a table cannot grow (unless OnLowCapacity
// continues), and EUserCanceled
// "你放棄了資料統計." on a cancel in the progress dialog.
PIVRA_CORE_EXPORT void BuildCellIndex(TDataCache& Cache, const TBuilderDims& Builders,
                                      const TCapacityErrorEvent& OnLowCapacity = {});

} // namespace pivra
