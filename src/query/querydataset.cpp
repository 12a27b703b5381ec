// The analysis that deriving a map asks for (dimmap/queryanalysis.h), over the engine's queries.

#include "dimmap/queryanalysis.h"
#include "engine/engineinterface.h"
#include "query/xtabquery.h"

namespace pivra {

std::unique_ptr<TQueryAnalysis> AnalyzeQueryDataSet(TDataSet& DataSet) {
    TDBDataSet* query = EngineDataSet(&DataSet);
    if (!query || !query->IsSQLQuery()) return nullptr;
    auto analyser = std::make_unique<TXtabQuery>();
    analyser->SetDatabaseHandle(query->DBHandle());
    analyser->SetRemoveUntabulated(false);
    analyser->Analyze(query->StatementText());
    return analyser;
}

} // namespace pivra
