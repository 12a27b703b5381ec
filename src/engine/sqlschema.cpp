/*
 * Matches the column references of a SELECT to database columns. The constructor does all the work
 * that needs the connection: it walks the WITH and FROM clauses into FTables, then opens each
 * named table and copies its column descriptions. The lookups run later on those copies alone.
 * They turn on Known: an entry whose columns were not read ends Resolve or StarColumns without an
 * answer once reached, as it might hold the name, while HasColumn passes over it.
 */
#include "engine/sqlschema.h"

#include <QJsonArray>

namespace pivra {

namespace {

// Names compare as the engines resolve them: an exact match first, then one without regard to
// case (SQLite's rule; PostgreSQL's folded names match exactly).
bool SameName(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// A missing level reads as an empty object in Qt's JSON, so a node that is no String gives an
// empty string instead of failing.
QString StringValue(const QJsonValue& Node) {
    return Node.toObject().value("String").toObject().value("sval").toString();
}

} // namespace

TSqlSchema::TSqlSchema(TEngineConnection* Database, const QJsonObject& Select) {
    // The WITH names come first because CollectTables needs them to tell a common table expression
    // from a real table.
    QStringList cteNames;
    for (const QJsonValue& cte : Select.value("withClause").toObject().value("ctes").toArray())
        cteNames << cte.toObject().value("CommonTableExpr").toObject().value("ctename").toString();
    for (const QJsonValue& item : Select.value("fromClause").toArray())
        CollectTables(item, cteNames);
    if (!Database) return;
    for (TFromTable& table : FTables)
        if (!table.Relation.isEmpty()) ReadColumns(*Database, table);
}

void TSqlSchema::CollectTables(const QJsonValue& FromItem, const QStringList& CteNames) {
    const QJsonObject item = FromItem.toObject();
    if (item.contains("JoinExpr")) {
        const QJsonObject join = item.value("JoinExpr").toObject();
        // Left before right keeps FTables in written order: a JOIN b JOIN c nests as (a, b), c and
        // is stored as a, b, c.
        CollectTables(join.value("larg"), CteNames);
        CollectTables(join.value("rarg"), CteNames);
        return;
    }
    TFromTable table;
    if (item.contains("RangeVar")) {
        const QJsonObject range = item.value("RangeVar").toObject();
        table.Schema = range.value("schemaname").toString();
        table.Relation = range.value("relname").toString();
        table.Alias = range.value("alias").toObject().value("aliasname").toString();
        // A name of the WITH clause is no table of the database.
        if (table.Schema.isEmpty() && CteNames.contains(table.Relation)) table.Relation.clear();
    } else {
        // A subquery, a function or anything else: only its alias is known.
        const QJsonObject body = item.begin()->toObject();
        table.Alias = body.value("alias").toObject().value("aliasname").toString();
    }
    FTables.push_back(std::move(table));
}

void TSqlSchema::ReadColumns(TEngineConnection& Database, TFromTable& Table) {
    // The names are quoted: they are the parser's reading of the user's names, and quoted they
    // name exactly that table (SQLite still matches them without regard to case).
    std::unique_ptr<TEngineCursor> cursor =
        Table.Schema.isEmpty()
            ? Database.OpenTable(Table.Relation)
            : Database.OpenQuery("SELECT * FROM " + QuoteIdentifier(Table.Schema) + "." +
                                 QuoteIdentifier(Table.Relation));
    const QString shown = !Table.Alias.isEmpty()   ? Table.Alias
                          : Table.Schema.isEmpty() ? Table.Relation
                                                   : Table.Schema + "." + Table.Relation;
    // Only the cursor's column descriptions are used here; no record is read.
    for (int i = 0; i < cursor->ColumnCount(); ++i) {
        const TColumnInfo& column = cursor->Column(i);
        Table.Columns.push_back(
            {column.Name, column.DataType, column.Size, column.EngineType, shown});
    }
    Table.Known = true;
}

// The exact pass covers all columns before the loose one starts, so with columns Id and ID the
// name ID finds the second. The result points into Table.Columns and is valid only while that
// vector stays unchanged.
const TSqlField* TSqlSchema::FindColumn(const TFromTable& Table, const QString& Name) {
    for (const TSqlField& column : Table.Columns)
        if (column.Name == Name) return &column;
    for (const TSqlField& column : Table.Columns)
        if (SameName(column.Name, Name)) return &column;
    return nullptr;
}

// An alias hides the table's own name: after FROM orders o, the qualifier o matches and orders
// does not. One part also matches a schema-qualified entry by its table name alone; two parts
// match only entries without an alias.
std::vector<const TSqlSchema::TFromTable*>
TSqlSchema::TablesNamed(const QStringList& Qualifier) const {
    std::vector<const TFromTable*> named;
    for (const TFromTable& table : FTables) {
        bool matches = false;
        if (Qualifier.size() == 1)
            matches = table.Alias.isEmpty() ? SameName(table.Relation, Qualifier[0])
                                            : SameName(table.Alias, Qualifier[0]);
        else if (Qualifier.size() == 2)
            matches = table.Alias.isEmpty() && SameName(table.Schema, Qualifier[0]) &&
                      SameName(table.Relation, Qualifier[1]);
        if (matches) named.push_back(&table);
    }
    return named;
}

// All parts but the last form the qualifier, so three parts read as schema, table, column.
// Candidates are tried in FROM order and the first one with the column wins; an unknown table
// stops the search only when it is reached before that.
std::optional<TSqlField> TSqlSchema::Resolve(const QStringList& Parts) const {
    if (Parts.isEmpty() || Parts.size() > 3) return std::nullopt;
    std::vector<const TFromTable*> candidates;
    if (Parts.size() == 1) {
        for (const TFromTable& table : FTables)
            candidates.push_back(&table);
    } else {
        candidates = TablesNamed(Parts.mid(0, Parts.size() - 1));
    }
    for (const TFromTable* table : candidates) {
        if (!table->Known) return std::nullopt; // the column may be this table's
        if (const TSqlField* column = FindColumn(*table, Parts.last())) return *column;
    }
    return std::nullopt;
}

std::optional<std::vector<TSqlField>> TSqlSchema::StarColumns(const QString& Qualifier) const {
    std::vector<const TFromTable*> tables;
    if (Qualifier.isEmpty()) {
        for (const TFromTable& table : FTables)
            tables.push_back(&table);
    } else {
        tables = TablesNamed({Qualifier});
    }
    if (tables.empty()) return std::nullopt;
    std::vector<TSqlField> columns;
    for (const TFromTable* table : tables) {
        if (!table->Known) return std::nullopt;
        // Columns are joined in FROM order with repeated names kept: for FROM orders, lines with
        // columns (id, total) and (id, qty) the list is id, total, id, qty.
        columns.insert(columns.end(), table->Columns.begin(), table->Columns.end());
    }
    return columns;
}

bool TSqlSchema::HasColumn(const QString& Name) const {
    for (const TFromTable& table : FTables)
        if (table.Known && FindColumn(table, Name)) return true;
    return false;
}

QStringList ColumnRefParts(const QJsonObject& ColumnRef) {
    QStringList parts;
    for (const QJsonValue& field : ColumnRef.value("fields").toArray())
        parts << (field.toObject().contains("A_Star") ? QStringLiteral("*") : StringValue(field));
    return parts;
}

} // namespace pivra
