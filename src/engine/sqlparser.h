#pragma once
// The SQL statement parser of the query analysis. A SELECT statement is parsed by libpg_query
// (the PostgreSQL grammar, which reads the standard forms of SQLite statements just as well) into
// its select items and its grouping items. Each item's expression is a tree of nodes with a kind,
// arguments and a text; a column reference also carries a field object, whose name and type come
// from the schema of the database the statement is parsed for.
//
// Names and texts are taken from the statement text at the parse nodes' locations, so they keep
// the user's case ("Sum(ItemsTotal)", "CustNo"), never the parser's folded lower case.
//
// The statement can be changed afterwards as the analysis needs it: select items removed,
// grouping items removed and added. The changes are made to the parsed form only; the text of
// the statement is never rewritten or run.

#include "engine/engineconnection.h"
#include "platform/fieldtype.h"

#include "pivra/core_export.h"
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QJsonArray;

namespace pivra {

class TSqlNodeBuilder;
class TSqlSchema;
class TSqlSource;

// What Parse answers. Both regroup answers say that the statement summarises (it has summaries
// or a grouping clause) while some plain select item is not grouped, so that it is no valid
// grouped query as it stands.
enum TSqlParseResult : uint16_t {
    prParsed = 0,
    prNoGrouping = 0x2EAF,    // summaries beside plain items, and no grouping clause at all
    prUngroupedItem = 0x2EB7, // a grouping clause that leaves a plain select item out
};

// The kinds of expression nodes. The codes are the parser's own; what the analysis relies on is
// the category each kind falls in: the summaries, the field reference, the numeric kinds, the
// string kinds, the kinds that take their type from their arguments, and all others.
enum TSqlNodeKind : int16_t {
    nkOther = 0, // comparisons, conditions, anything without a category of its own
    // Pass their arguments' type through.
    nkCase = 1,      // CASE ... END
    nkFunction = 9,  // a function call of no other kind
    nkCast = 24,     // CAST(x AS type), x::type
    nkCoalesce = 31, // COALESCE, NULLIF, GREATEST, LEAST
    // Summaries.
    nkAverage = 2,
    nkCount = 3,
    nkMax = 4,
    nkMin = 5,
    nkSum = 6,
    // A column of a table.
    nkField = 12,
    // Numeric.
    nkArithmetic = 10,      // a + b, a - b, a * b, a / b, a % b, a ^ b
    nkNegate = 18,          // -a, +a
    nkNumericFunction = 22, // ABS, ROUND, FLOOR, ...
    // String.
    nkConcat = 35, // a || b
    nkUpper = 36,
    nkLower = 37,
    nkSubstring = 38,
    nkTrim = 40,           // TRIM, LTRIM, RTRIM, BTRIM
    nkStringFunction = 46, // REPLACE, LPAD, ...
    // Others with a name.
    nkSubquery = 45, // (SELECT ...), EXISTS (...), x IN (SELECT ...)
    nkConstant = 50, // a number, a string, NULL, TRUE
    nkStar = 51,     // the * of COUNT(*), or a * that the schema cannot expand
};

// The field object of a column reference: the column as the database's schema describes it.
struct PIVRA_CORE_EXPORT TSqlField {
    QString Name;                    // the column's name in the schema (its own case)
    TFieldType DataType = ftUnknown; // through the engine layer's type map
    int Size = 0;                    // string length in characters; 0 for the other types
    QString EngineType;              // the engine's type name ("VARCHAR(20)", "int4")
    QString Table; // the table as the statement names it ("orders", "main.orders")
};

// One node of an expression tree.
class PIVRA_CORE_EXPORT TSqlNode {
public:
    ~TSqlNode();
    TSqlNode(const TSqlNode&) = delete;
    TSqlNode& operator=(const TSqlNode&) = delete;

    TSqlNodeKind Kind() const { return FKind; }
    int ArgumentCount() const { return int(FArguments.size()); }
    // The argument at Index (0-based); outside the list the list-index error.
    const TSqlNode& Argument(int Index) const;
    // The node's text as the statement has it ("Sum(ItemsTotal)", "a * b").
    const QString& Text() const;
    // The field object of a column reference found in the schema; nullptr otherwise (no
    // database given, the column belongs to a subquery, or it is no column reference).
    const TSqlField* Field() const { return FField ? &*FField : nullptr; }
    // True when the node contains a summary (a call of an aggregate function) anywhere in its
    // tree, itself included.
    bool ContainsSummary() const;

private:
    friend class TSqlNodeBuilder;
    friend class TSqlSelectItem;
    friend class TSqlStatement;
    TSqlNode() = default;

    TSqlNodeKind FKind = nkOther;
    bool FAggregate = false; // a call of an aggregate function (known summary kind or not)
    std::vector<std::unique_ptr<TSqlNode>> FArguments;
    std::optional<TSqlField> FField;
    QJsonValue FShape; // the parse tree without locations: compares nodes by what they say
    // Where the text comes from: a fixed text (nodes the statement text does not hold), or the
    // statement text starting at FStart (byte offset) and running at least past FLastLocation.
    std::shared_ptr<const TSqlSource> FSource;
    int FStart = -1;
    int FLastLocation = -1;
    mutable std::optional<QString> FText; // found on first use
    mutable int FEnd = -1;                // where the text ends in the statement (byte offset)
};

// One item of the select list.
class PIVRA_CORE_EXPORT TSqlSelectItem {
public:
    ~TSqlSelectItem();
    TSqlSelectItem(const TSqlSelectItem&) = delete;
    TSqlSelectItem& operator=(const TSqlSelectItem&) = delete;

    // The alias when there is one; else a column's name as the statement writes it; else the
    // expression's text.
    const QString& Name() const;
    const TSqlNode& Expression() const { return *FExpression; }

private:
    friend class TSqlStatement;
    TSqlSelectItem() = default;

    std::unique_ptr<TSqlNode> FExpression;
    QString FAlias;                       // the parser's (folded) alias; empty without one
    mutable std::optional<QString> FName; // found on first use
};

class PIVRA_CORE_EXPORT TSqlStatement {
public:
    TSqlStatement();
    ~TSqlStatement();
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;

    // Parses Sql, which must be one SELECT statement. Column references are looked up in the
    // tables of Database (the tables' column lists are read through it); with Database nullptr
    // no node gets a field object and a * stays unexpanded. Malformed SQL, or SQL that is not a
    // single SELECT, raises EDatabaseError naming the statement and the place of the error; a
    // table that cannot be opened raises the engine's error. On any error the statement keeps
    // what it held before.
    TSqlParseResult Parse(TEngineConnection* Database, const QString& Sql);

    int SelectItemCount() const { return int(FSelectItems.size()); }
    const TSqlSelectItem& SelectItem(int Index) const;
    void RemoveSelectItem(int Index);

    int GroupingItemCount() const { return int(FGroupingItems.size()); }
    // The grouping item's expression.
    const TSqlNode& GroupingItem(int Index) const;
    void RemoveGroupingItem(int Index);
    // Appends a grouping item that references Field.
    void AddGroupingItem(const TSqlField& Field);

    // The grouping answer for the statement as it stands now (Parse gives it for the statement
    // as written).
    TSqlParseResult GroupingState() const;

private:
    static std::vector<std::unique_ptr<TSqlSelectItem>>
    BuildSelectItems(const TSqlNodeBuilder& Builder, const TSqlSchema& Schema,
                     const QJsonArray& Targets);
    static std::vector<std::unique_ptr<TSqlNode>> BuildGroupingItems(const TSqlNodeBuilder& Builder,
                                                                     const TSqlSchema& Schema,
                                                                     const TSqlSource& Source,
                                                                     const QJsonArray& Targets,
                                                                     const QJsonArray& GroupClause);
    // Whether every part of Expression outside a summary is grouped by the grouping items.
    bool IsGrouped(const TSqlNode& Expression) const;
    static bool SameExpression(const TSqlNode& A, const TSqlNode& B);

    std::vector<std::unique_ptr<TSqlSelectItem>> FSelectItems;
    std::vector<std::unique_ptr<TSqlNode>> FGroupingItems;
    bool FHasGroupingClause = false; // the statement as written groups (GROUP BY or HAVING)
};

} // namespace pivra
