#pragma once
// TXtabQuery: the cross-tab analysis of an SQL query. The statement is parsed by the database
// engine's statement parser (engine/sqlparser.h); each select item is recorded with its kind (a
// dimension, or the kind of summary) and the field it groups by or summarises. A statement whose
// grouping is missing or leaves a plain select item out is regrouped on every select item that
// is no summary.
//
// Caller's order: create, set DatabaseHandle (and RemoveUntabulated), Analyze, then read
// CrossTabStatus and the records. Each Analyze replaces the statement and rebuilds the lists.

#include "dimmap/queryanalysis.h"
#include "engine/sqlparser.h"

#include "pivra/core_export.h"
#include <memory>
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TXtabQuery : public TQueryAnalysis {
public:
    TXtabQuery();
    ~TXtabQuery() override;
    TXtabQuery(const TXtabQuery&) = delete;
    TXtabQuery& operator=(const TXtabQuery&) = delete;

    // The database in whose context statements are parsed (its schema gives the fields' names
    // and types); nullptr parses without a schema. Not owned.
    TEngineConnection* DatabaseHandle() const { return FDatabaseHandle; }
    void SetDatabaseHandle(TEngineConnection* Value) { FDatabaseHandle = Value; }
    // When true, Analyze removes the select items whose type cannot be tabulated.
    bool RemoveUntabulated() const { return FRemoveUntabulated; }
    void SetRemoveUntabulated(bool Value) { FRemoveUntabulated = Value; }
    // True once a statement was parsed.
    bool Parsed() const { return FParsed; }

    // Parses SQL and fills the lists. A statement the parser refuses raises its error and the
    // lists keep what they held; see the failure notes in xtabquery.cpp for the others.
    void Analyze(const QString& SQL);

    uint8_t CrossTabStatus() const override;
    // The statement has at least as many grouping items as there are dimension items.
    bool GroupingComplete() const;
    int ProjectorCount() const override { return int(FProjectors.size()); }
    int DimensionCount() const { return int(FDimensionItems.size()); }
    int SummaryCount() const { return int(FSummaryItems.size()); }
    void GetProjectorInfo(int Index, recProjectorInfo& Info) const override;

    // The classification of expression nodes by their kind.
    static TDimFlags ExpressionSummaryType(const TSqlNode& Node);
    static TFieldType ExpressionFieldType(const TSqlNode& Node);
    static TFieldType ProjectorFieldType(const TSqlSelectItem& Item);

private:
    void Regroup();
    void RemoveUntabulatedItems();
    void BuildLists();
    // Fills Record from select item Item; raises when the item cannot be recorded.
    void RecordItem(const TSqlSelectItem& Item, recProjectorInfo& Record);
    void ClearLists();

    TEngineConnection* FDatabaseHandle = nullptr;
    std::unique_ptr<TSqlStatement> FStatement; // the parsed statement; replaced by each Analyze
    std::vector<std::unique_ptr<recProjectorInfo>> FProjectors; // one per select item, in order
    std::vector<recProjectorInfo*> FDimensionItems; // the dimension records of FProjectors
    std::vector<recProjectorInfo*> FSummaryItems;   // all other records of FProjectors
    bool FRemoveUntabulated = false;
    bool FParsed = false;
};

} // namespace pivra
