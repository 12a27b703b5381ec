#pragma once
// The numbers behind the editor's memory page and its cell-limit question: how many dimensions,
// summaries and cells a map loads, and how many values a dimension has after a new grouping.
// Cell products are 64-bit and saturate, so that many dimensions of large or unknown counts can
// never wrap into a small or negative number.

#include "dimmap/cubedim.h"

#include "pivra/widgets_export.h"
#include <cstdint>

namespace pivra {

// A × B for A, B >= 0; INT64_MAX when the product would pass it.
PIVRA_WIDGETS_EXPORT int64_t SaturatingProduct(int64_t A, int64_t B);

// The counts of a map by load state: Cur* the items loaded now (Active), Act* those marked
// diActive, Need* those marked diAsNeeded. Dimensions count into *Dims and multiply *Cells by
// their value count; an unknown count (0 or less) makes that product 0. Summaries count only
// when they are not derived from another item.
struct PIVRA_WIDGETS_EXPORT TMapCounts {
    int32_t CurDims = 0, ActDims = 0, NeedDims = 0;
    int32_t CurSums = 0, ActSums = 0, NeedSums = 0;
    int64_t CurCells = 1, ActCells = 1, NeedCells = 1;

    // The cells of the items that are loaded now; < 0 when some count is unknown.
    int64_t CurrentCells() const;
    // The cells of everything active or as needed; < 0 when some count is unknown.
    int64_t DemandCells() const;
};
PIVRA_WIDGETS_EXPORT TMapCounts CountMap(const TCubeDims& Map);

// The cell estimate asked before a map is applied: the product of the value counts of every
// dimension that may load (ActiveFlag not diInactive), 50 standing in for an unknown count.
struct PIVRA_WIDGETS_EXPORT TCellEstimate {
    int64_t Cells = 1;
    bool SomeUnknown = false; // some count was 0 or less (the 50 is a guess)
};
PIVRA_WIDGETS_EXPORT TCellEstimate EstimateCells(const TCubeDims& Map);

// The value count of a dimension regrouped from Old's grouping to NewType, estimated from Old's
// count (a month count divided by 12 is a year count); 0 where nothing sensible is known. Old is
// the item as the cube last loaded it, or nullptr when the cube has no such item.
PIVRA_WIDGETS_EXPORT int32_t RegroupedValueCount(const TCubeDim* Old, TBinType NewType);

} // namespace pivra
