#pragma once
// The rows of a build must come one per combination of dimension values, in ascending coordinate
// order, for the cell index to pair them with cells: a row out of order or a second row for a
// combination would be left out of the index without a word. These two steps check the rows and,
// when a dataset delivered them otherwise (a scan of unordered or ungrouped records), aggregate
// them into that shape, so that a cube never loses records.

#include "cube/dimension.h"
#include "pivra/core_export.h"

namespace pivra {

class TDataCache;

// Whether every data row's coordinate (its builder values' indexes in the cache dimensions, which
// hold their sorted distinct values) is greater than the one before, first dimension most
// significant.
PIVRA_CORE_EXPORT bool RowsStrictlyAscending(const TDataCache& Cache, const TBuilderDims& Builders);

// Sorts the data rows by coordinate and merges the rows of each combination into one: sums and
// counts add (a count over raw records adds the records it counted), minima and maxima keep the
// least and the greatest value that is not null (null when none is). Builders and the cache's
// field summaries are refilled with one row per combination, in ascending order.
PIVRA_CORE_EXPORT void AggregateRows(TDataCache& Cache, TBuilderDims& Builders);

} // namespace pivra
