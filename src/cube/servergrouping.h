#pragma once
// Grouping on the server: for a table or query of a PostgreSQL server (or any engine that speaks
// its protocol and SQL), the cube sends one statement that groups the records by the loaded
// dimensions and aggregates the loaded summaries, and builds from the grouped rows through the
// grouping path (which merges them again by the cube's own keys and sorts them in the engine's
// string order), instead of streaming every record to the client. The cells are those of the
// streamed build.
//
// The statement: SELECT <one column per dataset field> FROM <the table, or the query as a
// subquery> GROUP BY <the dimensions>. A dimension is its field; a date bin by year, quarter or
// month is an SQL expression with the bin functions' meaning (a fiscal start shifts the year of
// the dates on or after its month and day, the quarter's year on its month alone; a date-time is
// taken at the millisecond it rounds to, as the cube reads it); a set-binned dimension groups by
// its field's own values, which the cube then bins as it bins records, so that the members met
// return to the map's bin data. Nulls are a group of their own. A sum is SUM, over numeric values
// rounded to four decimals half to even as the cube reads them; a count COUNT (over a query's
// delivered counts SUM); minima and maxima MIN and MAX. Every value from the map is a bound
// parameter, every identifier is quoted by libpq, and a query's text stands unchanged inside the
// subquery.

#include "arrays/stringarray.h"
#include "cube/cachestructures.h"
#include "cube/lowcapacity.h"

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>

namespace pivra {

class TCubeDims;
class TDataCache;
class TDataSet;

// The grouped statement for a map and a dataset, or why the server cannot group it.
struct PIVRA_CORE_EXPORT TServerGroupingPlan {
    QString Sql;
    QStringList Parameters; // the texts of $1, $2, ...
    QString Refusal;        // empty when the server can group
    bool Possible() const { return Refusal.isEmpty(); }
};

// The plan for the loaded items of Map over DataSet (its cursor open). RawRecords: a count
// counts the records whose value is not null (a table), else it adds delivered counts (a query).
// FieldsMatch: the dataset's fields are its cursor's columns. The server cannot group (Refusal
// says why, naming the field) a dataset that is not a table or query of a PostgreSQL server, one
// that calculates fields, a dimension binned by an application's own function or of a type the
// server does not group as the cube does, a summary other than a sum, count, minimum or maximum,
// or a sum whose rounding follows the order of the records (floating-point values).
PIVRA_CORE_EXPORT TServerGroupingPlan PlanServerGrouping(const TCubeDims& Map,
                                                         const TDataSet& DataSet, bool RawRecords,
                                                         bool FieldsMatch);

// Runs the plan on DataSet's server and groups the rows it returns into Builders and the cache's
// summaries, as GroupRecords groups records. While a progress dialog is current its stage is
// "the server is grouping" until the server's rows come; a cancel then sends the server a cancel
// request and raises EUserCanceled "你放棄了資料統計." once the server has stopped. The server's
// error raises EDatabaseError with its text.
PIVRA_CORE_EXPORT void GroupOnServer(TDataCache& Cache, TCubeDims& Map, TDataSet& DataSet,
                                     const TServerGroupingPlan& Plan, const TDataSetFacts& Facts,
                                     TBuilderDims& Builders,
                                     const TStringArray::TCompareProc& EngineCompare,
                                     const TCapacityErrorEvent& OnLowCapacity);

} // namespace pivra
