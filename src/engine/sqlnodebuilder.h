#pragma once
// Builds the expression nodes of the SQL parser (sqlparser.h) from libpg_query's parse tree:
// each node's kind, its arguments and, for a column reference, its field object.

#include "engine/sqlparser.h"
#include "engine/sqlschema.h"
#include "engine/sqlsource.h"

#include "pivra/core_export.h"
#include <QJsonObject>
#include <memory>

namespace pivra {

class PIVRA_CORE_EXPORT TSqlNodeBuilder {
public:
    TSqlNodeBuilder(std::shared_ptr<const TSqlSource> Source, const TSqlSchema& Schema)
        : FSource(std::move(Source)), FSchema(Schema) {}

    // The node of an expression of the parse tree (an object such as {"ColumnRef": {...}}).
    // Its text starts at Start, or at the first location in its tree when Start is -1.
    std::unique_ptr<TSqlNode> Build(const QJsonValue& Expression, int Start = -1) const;

    // A reference to Field that the statement text does not hold (a column of an expanded *, an
    // added grouping item); its text is the field's name.
    static std::unique_ptr<TSqlNode> FieldReference(const TSqlField& Field);

private:
    void BuildFunctionCall(TSqlNode& Node, const QJsonObject& Call) const;
    void BuildOperator(TSqlNode& Node, const QJsonObject& Operator) const;
    // Appends the node of Expression to Node's arguments; a list adds each of its items, an
    // absent value nothing.
    void AddArgument(TSqlNode& Node, const QJsonValue& Expression) const;
    void AddArguments(TSqlNode& Node, const QJsonValue& List) const;

    std::shared_ptr<const TSqlSource> FSource;
    const TSqlSchema& FSchema;
};

} // namespace pivra
