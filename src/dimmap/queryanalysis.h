#pragma once
// What deriving a map from a dataset (mapderivation.h) asks of the analysis of an SQL query:
// one record per select item, saying whether the item is a dimension or a kind of summary and
// which field it groups by or summarises, and whether the query as a whole is a usable
// cross-tab query.
//
// The cross-tab analyser that does the work (TXtabQuery, src/query/) sits above this folder, on
// top of the database engine and its statement parser. This folder sees only the interface and
// the declaration of AnalyzeQueryDataSet; the analyser's folder defines that function, and the
// two meet when pivra_core is linked.

#include "dimmap/dimenums.h"
#include "platform/fieldtype.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace pivra {

class TDataSet;

// One analysed select item of an SQL query.
struct PIVRA_CORE_EXPORT recProjectorInfo {
    int32_t Index = 0;                // the item's 1-based place in the select list
    TFieldType FieldType = ftUnknown; // the type of the item's base field; ftUnknown if unknown
    QString Name;                     // the item's name as the parser reports it
    QString Expression;               // the text of the item's expression
    // The field the item groups by or summarises; "*" for a count of all records; otherwise a
    // text of the parser (the summarised expression, or the item's own expression).
    QString BaseName;
    TDimFlags DimensionType = dimDimension; // dimension or kind of summary
};

// The analysis of one statement.
class PIVRA_CORE_EXPORT TQueryAnalysis {
public:
    virtual ~TQueryAnalysis() = default;

    // 0 a usable cross-tab query, 1 no dimension item, 2 no summary item, 3 grouping
    // incomplete (fewer grouping items than dimension items).
    virtual uint8_t CrossTabStatus() const = 0;
    // The number of select items analysed.
    virtual int ProjectorCount() const = 0;
    // A copy of the record of select item Index (0-based); outside the list EListError.
    virtual void GetProjectorInfo(int Index, recProjectorInfo& Info) const = 0;
};

// The analysis of DataSet's statement when DataSet is an SQL query of the database engine (its
// cursor open, so that its database is at hand); nullptr for any other dataset. Raises whatever
// the analysis raises: a statement that cannot be parsed, a summary without its argument, ...
// Defined in src/query/querydataset.cpp.
PIVRA_CORE_EXPORT std::unique_ptr<TQueryAnalysis> AnalyzeQueryDataSet(TDataSet& DataSet);

} // namespace pivra
