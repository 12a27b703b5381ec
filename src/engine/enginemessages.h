#pragma once
// The texts of the engine layer's errors. Each names the database (never with its password) and
// the table or query, and ends with the engine's own text. EngineTexts::tr translates the texts
// that the engine's files write inline.

#include <QCoreApplication>
#include <QString>

namespace pivra {

struct EngineTexts {
    Q_DECLARE_TR_FUNCTIONS(pivra::Engine)
};

namespace EngineMessages {

inline QString OpenDatabaseFailed() {
    return EngineTexts::tr("Cannot open database \"%s\": %s");
}
inline QString OpenTableFailed() {
    return EngineTexts::tr("Cannot open table \"%s\" in database \"%s\": %s");
}
inline QString QueryFailed() {
    return EngineTexts::tr("Cannot run query in database \"%s\": %s");
}
// The first placeholder is the cursor's subject: table "orders", or query.
inline QString ReadFailed() {
    return EngineTexts::tr("Cannot read %s in database \"%s\": %s");
}
inline QString StatementFailed() {
    return EngineTexts::tr("Statement failed in database \"%s\": %s");
}
inline QString ConversionFailed() {
    return EngineTexts::tr("Value '%s' of field \"%s\" in %s of database \"%s\" is not a valid %s");
}
// The same naming the row, counted from 1 in the order the statement gives them.
inline QString ConversionFailedInRecord() {
    return EngineTexts::tr(
        "Value '%s' of field \"%s\" in record %s of %s of database \"%s\" is not a valid %s");
}
inline QString MoreThanOneStatement() {
    return EngineTexts::tr("more than one statement given");
}
// A query's statement that would change the database; the placeholder is the statement.
inline QString StatementWrites() {
    return EngineTexts::tr("a query only reads, and this statement would change the database: %s");
}

} // namespace EngineMessages

} // namespace pivra
