// Whether a parsed statement is a valid grouped query: the "needs regrouping" answer of the
// parser. A statement that summarises (a summary in its select list, a grouping clause or a
// HAVING clause) must group every part of its select items that lies outside a summary: such a
// part is a grouping item itself, or it is built only from grouping items and constants.

#include "engine/sqlparser.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pivra {

namespace {

// The name parts of a column reference's parse tree, in lower case.
QStringList NameParts(const QJsonValue& Shape) {
    QStringList parts;
    const QJsonArray fields =
        Shape.toObject().value("ColumnRef").toObject().value("fields").toArray();
    for (const QJsonValue& field : fields)
        parts << field.toObject().value("String").toObject().value("sval").toString().toLower();
    return parts;
}

// Two references to one column: the same column of the same table where the schema knows both;
// otherwise the same name, and the same qualifier where both have one.
bool SameColumn(const TSqlField* FieldA, const QJsonValue& ShapeA, const TSqlField* FieldB,
                const QJsonValue& ShapeB) {
    if (FieldA && FieldB)
        return FieldA->Table.compare(FieldB->Table, Qt::CaseInsensitive) == 0 &&
               FieldA->Name.compare(FieldB->Name, Qt::CaseInsensitive) == 0;
    const QStringList a = NameParts(ShapeA);
    const QStringList b = NameParts(ShapeB);
    if (a.isEmpty() || b.isEmpty() || a.last() != b.last()) return false;
    if (a.size() == 1 || b.size() == 1) return true;
    return a.mid(0, a.size() - 1) == b.mid(0, b.size() - 1);
}

} // namespace

bool TSqlStatement::SameExpression(const TSqlNode& A, const TSqlNode& B) {
    if (A.FKind == nkField && B.FKind == nkField)
        return SameColumn(A.Field(), A.FShape, B.Field(), B.FShape);
    return A.FShape == B.FShape;
}

bool TSqlStatement::IsGrouped(const TSqlNode& Expression) const {
    if (Expression.FAggregate) return true; // a summary reads the group's rows
    for (const auto& grouping : FGroupingItems)
        if (SameExpression(Expression, *grouping)) return true;
    switch (Expression.Kind()) {
    case nkField:
    case nkStar:
        return false; // a column that no grouping item names
    case nkSubquery:
        // A subquery gives one value; what it reads of this statement's rows cannot be told
        // apart here, so it is taken as grouped.
        if (Expression.ArgumentCount() == 0) return true;
        break;
    default:
        break;
    }
    for (int i = 0; i < Expression.ArgumentCount(); ++i)
        if (!IsGrouped(Expression.Argument(i))) return false;
    return true; // constants, and expressions of grouped parts
}

TSqlParseResult TSqlStatement::GroupingState() const {
    bool summarises = FHasGroupingClause || !FGroupingItems.empty();
    for (const auto& item : FSelectItems)
        summarises = summarises || item->Expression().ContainsSummary();
    if (!summarises) return prParsed;
    for (const auto& item : FSelectItems) {
        if (!IsGrouped(item->Expression()))
            return FGroupingItems.empty() ? prNoGrouping : prUngroupedItem;
    }
    return prParsed;
}

} // namespace pivra
