#pragma once
// The tables a SELECT statement reads (its FROM clause, joins included) and their columns, read
// from the database's schema, so that the parser can give a column reference its field object.
//
// A FROM entry that is no table of the database (a subquery, a function, a name of the
// statement's WITH clause) has no known columns; references that may belong to it stay without
// a field object.

#include "engine/engineconnection.h"
#include "engine/sqlparser.h"

#include "pivra/core_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TSqlSchema {
public:
    // Reads the columns of the tables of Select (a SelectStmt of the parse tree) through Database;
    // with Database nullptr no table has known columns. A table that cannot be opened raises the
    // engine's error.
    TSqlSchema(TEngineConnection* Database, const QJsonObject& Select);

    // The column that a reference names: its name parts as the parser gives them (folded unless
    // quoted), the column last. None when no table with known columns has it, or when a table
    // without known columns might.
    std::optional<TSqlField> Resolve(const QStringList& Parts) const;

    // The columns that a * stands for (Qualifier empty) or a table.* (the table's name or
    // alias); none when some table in question has no known columns.
    std::optional<std::vector<TSqlField>> StarColumns(const QString& Qualifier) const;

    // True when some table with known columns has a column of that name.
    bool HasColumn(const QString& Name) const;

private:
    struct TFromTable {
        QString Schema;     // as the parser gives it; empty when not qualified
        QString Relation;   // the table's name as the parser gives it
        QString Alias;      // empty when the statement gives none
        bool Known = false; // the columns were read from the database
        std::vector<TSqlField> Columns;
    };

    void CollectTables(const QJsonValue& FromItem, const QStringList& CteNames);
    void ReadColumns(TEngineConnection& Database, TFromTable& Table);
    // The tables a qualifier (one or two name parts) names.
    std::vector<const TFromTable*> TablesNamed(const QStringList& Qualifier) const;
    static const TSqlField* FindColumn(const TFromTable& Table, const QString& Name);

    std::vector<TFromTable> FTables; // in the order of the FROM clause
};

// The name parts of a ColumnRef node as the parser gives them; a * part is "*".
PIVRA_CORE_EXPORT QStringList ColumnRefParts(const QJsonObject& ColumnRef);

} // namespace pivra
