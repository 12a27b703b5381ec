#pragma once
// Bringing a dimension map into line with the fields of its dataset, before a cube builds and
// when the cube editor loads a cube. Afterwards the map holds one item per dataset field, in
// field order, followed only by average summaries derived from sum and count items. Items that
// still describe a field keep the user's settings; a field without an item gets a new item of
// kind dimUnknown that is not loaded; items whose field is gone are dropped. For an SQL query
// the statement is analysed (queryanalysis.h), so that each field is classified as a dimension
// or a kind of summary and each summary learns its base field.
//
// The refresh changes the map in place: items move, come and go, so indexes held before it are
// invalid afterwards.

#include "dimmap/dimensionitem.h"

#include "pivra/core_export.h"
#include <cstdint>

namespace pivra {

class TDataSet;
class TCubeDims;

// Aligns Map with the fields of DataSet, whose cursor must be open. Returns 4 when Map is
// nullptr (and does nothing); otherwise 0 when DataSet is no query or its analysis failed, else
// the analysis's CrossTabStatus (0 usable, 1 no dimension, 2 no summary, 3 grouping
// incomplete). Analyzed says whether a statement was analysed; FieldsMatch is
// FieldsMatchCursor(DataSet). A failure of the analysis is not reported: the map is then
// aligned by field names alone. Failures while changing the map propagate.
PIVRA_CORE_EXPORT uint8_t RefreshDimensionMap(TDataSet& DataSet, TDimensionItems* Map,
                                              bool& Analyzed, bool& FieldsMatch);

// RefreshDimensionMap on an inactive DataSet: opens its cursor alone (the dataset does not
// become active, no record is fetched for display) and closes it again afterwards, also when
// the refresh fails. An active dataset is refreshed as it is.
PIVRA_CORE_EXPORT uint8_t SyncDimensionMap(TDataSet& DataSet, TDimensionItems* Map, bool& Analyzed,
                                           bool& FieldsMatch);

// SyncDimensionMap; a zero result is replaced by MapStatus(Map). The cube's build calls this.
PIVRA_CORE_EXPORT uint8_t CheckDimensionMap(TDataSet& DataSet, TDimensionItems* Map,
                                            bool& FieldsMatch);

// Looks only at the items that may be loaded (ActiveFlag not diInactive): 6 when one of them is
// of unknown kind; else 1 when none is a dimension; else 0 when at least one is a summary of a
// known kind; else 2.
PIVRA_CORE_EXPORT uint8_t MapStatus(const TDimensionItems& Map);

// Replaces Map's items by one loaded item per field of DataSet, in field order (its cursor is
// opened for the while when it is closed): a sum for a float, currency or BCD field, a dimension
// for any other. Fields are named as AddFieldItem names them.
PIVRA_CORE_EXPORT void MapEveryField(TDataSet& DataSet, TCubeDims& Map);

// For a table or query of the database engine: the dataset has exactly the fields of its
// engine cursor (persistent fields may add to them or leave some out). True for any other
// dataset.
PIVRA_CORE_EXPORT bool FieldsMatchCursor(TDataSet& DataSet);

} // namespace pivra
