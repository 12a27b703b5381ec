// The build driver: validates the map against the dataset, chooses the loaded items, and runs
// the build steps in order (structures, scan or grouping, the copy to sorted distinct values,
// the cell index).

#include "arrays/numericarrays.h"
#include "cube/cachestructures.h"
#include "cube/cellindexbuild.h"
#include "cube/cubebuildmessages.h"
#include "cube/cubemessages.h"
#include "cube/densecells.h"
#include "cube/groupingpath.h"
#include "cube/pivracube.h"
#include "cube/recordscan.h"
#include "cube/rowaggregation.h"
#include "cube/servergrouping.h"
#include "cube/summary.h"
#include "dimmap/dimensionitem.h"
#include "dimmap/mapderivation.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"

#include <cmath>

namespace pivra {

namespace {

QString HintFor(const TDataSet& DataSet) {
    return DataSet.IsSQLQuery() ? CubeBuildMessages::QueryHint() : CubeBuildMessages::DataSetHint();
}

// The build's answer to CheckDimensionMap's result: nothing for 0, else the map error.
void RaiseMapStatus(uint8_t Status, const QString& Hint) {
    switch (Status) {
    case 0:
        return;
    case 1:
        throw EDimensionMapError(CubeBuildMessages::NoDimension() + " " + Hint);
    case 2:
        throw EDimensionMapError(CubeBuildMessages::NoSummary() + " " + Hint);
    case 3:
        throw EDimensionMapError(CubeBuildMessages::DimensionsNotGrouped() + " " + Hint);
    case 6:
        throw EDimensionMapError(CubeBuildMessages::UndeterminedItems());
    default:
        throw EDimensionMapError(Hint);
    }
}

void CheckLimits(const TCubeDims& Map, int32_t MaxDimensions, int32_t MaxSummaries) {
    if (Map.ActiveDimensionCount() > MaxDimensions)
        throw EDimensionMapError(FormatMessage(CubeBuildMessages::TooManyDimensions(),
                                               {QString::number(MaxDimensions)}));
    if (Map.ActiveSummaryCount() > MaxSummaries)
        throw EDimensionMapError(
            FormatMessage(CubeBuildMessages::TooManySummaries(), {QString::number(MaxSummaries)}));
}

// The server's grouping for this build, or none (an empty plan's Sql) when the records stream:
// ServerGrouping sgNever, or sgAuto with a map the server cannot group. With sgAlways such a map
// raises ECacheError naming the reason.
TServerGroupingPlan ChooseServerGrouping(TServerGrouping Mode, const TCubeDims& Map,
                                         const TDataSet& DataSet, bool FieldsMatch) {
    if (Mode == sgNever) return {};
    TServerGroupingPlan plan = PlanServerGrouping(Map, DataSet, !DataSet.IsSQLQuery(), FieldsMatch);
    if (plan.Possible()) return plan;
    if (Mode == sgAlways)
        throw ECacheError(FormatMessage(CubeBuildMessages::ServerCannotGroup(), {plan.Refusal}));
    return {};
}

// A float sum past the type's range reads as infinity: that is an overflow, as a currency sum
// past its range is.
void CheckFloatSums(const TDataCache& Cache) {
    for (int32_t i = 0; i < Cache.SummaryCount(); ++i) {
        const TSummary& summary = *Cache.Summaries(i);
        if (summary.IsDerived() || summary.TotalRule() != trSum || summary.DataType() != varDouble)
            continue;
        const auto& values = static_cast<const TDoubleArray&>(summary.Storage());
        for (int32_t row = 0; row < values.Count(); ++row)
            if (!std::isfinite(values.Data()[row]))
                throw EVariantError(CubeTexts::tr("Arithmetic overflow"));
    }
}

// A map with nothing binned and every item loaded is scanned one data row per record, rows that
// the aggregation then sorts and merges by key. Grouped by key, its records make the same rows
// one per combination at once: where each loaded dimension is a number, a date, a currency
// value or a Boolean, whose keys the grouping orders and tells apart as the dimension's values.
bool GroupsUnbinnedByKey(const TCubeDims& Map, const TDataSet& DataSet) {
    const int fields = std::min(DataSet.FieldCount(), Map.Count());
    for (int f = 0; f < fields; ++f) {
        const TCubeDim& item = *Map.Items(f);
        if (!item.Active() || item.DimensionType() != dimDimension) continue;
        const auto type = uint16_t(FieldVarType(DataSet.Fields(f)->DataType()));
        if (!(type == varSingle || type == varDouble || type == varDate || type == varCurrency ||
              type == varBoolean || PivraDense::IsIntegerVarType(type)))
            return false;
    }
    return true;
}

} // namespace

void TCustomDataStore::BuildCube() {
    TDataSet* dataSet = FDataSet;
    if (!dataSet) throw ECacheError(CubeBuildMessages::DataSetHint());
    const QString hint = HintFor(*dataSet);
    TCubeDims& map = *FDimensionMap;

    bool fieldsMatch = true;
    RaiseMapStatus(CheckDimensionMap(*dataSet, &map, fieldsMatch), hint);
    SelectActiveItems(map, nullptr);
    CheckLimits(map, FMaxDimensions, FMaxSummaries);
    // Not RecordCount: a database table would count its records in a pass of their own.
    if (dataSet->RecordCountEstimate() < 1) throw ECacheError(CubeBuildMessages::NoRecords());
    if (!FUseGrouping && (NeedsGrouping() || !fieldsMatch)) FUseGrouping = true;
    if (Designing() && FDesignDataLevel == dlNone) return;

    const auto engineCompare = dataSet->EngineStringCompare();
    TStringArray::TCompareProc compare;
    if (engineCompare)
        compare = [engineCompare](const QString& A, const QString& B) {
            return engineCompare(A, B);
        };
    const TServerGroupingPlan server =
        ChooseServerGrouping(FServerGrouping, map, *dataSet, fieldsMatch);
    // UseGrouping stays as the map sets it: this grouping gives the scan's rows.
    const bool unbinned =
        !FUseGrouping && server.Sql.isEmpty() && GroupsUnbinnedByKey(map, *dataSet);
    const bool grouped = FUseGrouping || !server.Sql.isEmpty() || unbinned;
    // A count over the fields of a table counts its records; a query's count column is
    // delivered already counted.
    TDataSetFacts facts = DataSetFactsOf(*dataSet, !dataSet->IsSQLQuery(), !grouped);
    // The grouping path writes one data row per grouped row, not per record: its arrays start
    // small and grow with the distinct keys, so its memory does not follow the record count.
    if (grouped) facts.RecordCount = 1;
    TBuilderDims builders; // freed on every way out
    CreateStructures(*FDataCache, map, facts, builders);
    if (Designing() && FDesignDataLevel == dlNames) return;

    const TCapacityErrorEvent onLowCapacity = LowCapacityHandler();
    if (!server.Sql.isEmpty())
        GroupOnServer(*FDataCache, map, *dataSet, server, facts, builders, compare, onLowCapacity);
    else if (FUseGrouping || unbinned)
        GroupRecords(*FDataCache, map, *dataSet, facts, builders, compare, onLowCapacity,
                     unbinned ? TGroupingInput::UnbinnedRecords : TGroupingInput::Records);
    else
        ScanRecords(*FDataCache, map, *dataSet, facts, builders, onLowCapacity);
    CopyBuilders(*FDataCache, builders, compare, onLowCapacity);
    // The index pairs rows with cells in ascending order, one row per cell: rows that a dataset
    // delivers otherwise are aggregated first, so that no record is lost.
    if (!RowsStrictlyAscending(*FDataCache, builders)) AggregateRows(*FDataCache, builders);
    CheckFloatSums(*FDataCache);
    if (Designing() && FDesignDataLevel == dlValues) return;
    BuildCellIndex(*FDataCache, builders, onLowCapacity);
}

} // namespace pivra
