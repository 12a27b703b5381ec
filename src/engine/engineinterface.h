#pragma once
// The operations the suite needs of the database engine, in one place. Most are members of the
// engine's classes; this header gathers them and adds the free ones:
//
// - whether a dataset is served by the engine      TDataSet::IsEngineDataSet (TTable, TQuery)
// - the engine locale and its string comparison    TDataSet::EngineStringCompare / ...LocaleName,
//                                                   TEngineLocale::Compare (enginelocale.h)
// - whether the default session is active          DefaultSessionActive, StartEngine
// - the field count of the engine cursor           TDataSet::EngineCursorFieldCount
// - a query's statement text and database handle   TQuery::Text, TDBDataSet::DBHandle
// - a database's SQL-based flag, driver name       TDatabase::IsSQLBased, ::DriverName, ::Handle
// - the keyed store of the grouping path           TGroupingStore (groupingstore.h)
// - the demo's table "orders.DB"                   TTable with TableName "orders.DB"

#include "engine/database.h"
#include "engine/dbdataset.h"
#include "engine/enginelocale.h"
#include "engine/groupingstore.h"
#include "engine/query.h"
#include "engine/table.h"
#include "pivra/core_export.h"

namespace pivra {

// True once the engine was started or any database connected.
PIVRA_CORE_EXPORT bool DefaultSessionActive();
PIVRA_CORE_EXPORT void StartEngine();
// The TDBDataSet behind a dataset, or nullptr for a dataset the engine does not serve.
PIVRA_CORE_EXPORT TDBDataSet* EngineDataSet(TDataSet* DataSet);
// Registers TDatabase, TTable and TQuery with the class registry, so that forms can declare them.
PIVRA_CORE_EXPORT void RegisterEngineClasses();

} // namespace pivra
