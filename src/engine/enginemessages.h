#pragma once
// The texts of the engine layer's errors. Each names the database (never with its password) and
// the table or query, and ends with the engine's own text.

#include <QString>

namespace pivra {

inline const QString kOpenDatabaseFailed = QStringLiteral("Cannot open database \"%s\": %s");
inline const QString kOpenTableFailed =
    QStringLiteral("Cannot open table \"%s\" in database \"%s\": %s");
inline const QString kQueryFailed = QStringLiteral("Cannot run query in database \"%s\": %s");
// The first placeholder is the cursor's subject: table "orders", or query.
inline const QString kReadFailed = QStringLiteral("Cannot read %s in database \"%s\": %s");
inline const QString kStatementFailed = QStringLiteral("Statement failed in database \"%s\": %s");
inline const QString kConversionFailed =
    QStringLiteral("Value '%s' of field \"%s\" in %s of database \"%s\" is not a valid %s");
// The same naming the row, counted from 1 in the order the statement gives them.
inline const QString kConversionFailedInRecord = QStringLiteral(
    "Value '%s' of field \"%s\" in record %s of %s of database \"%s\" is not a valid %s");
inline const QString kMoreThanOneStatement = QStringLiteral("more than one statement given");
// A query's statement that would change the database; the placeholder is the statement.
inline const QString kStatementWrites =
    QStringLiteral("a query only reads, and this statement would change the database: %s");

} // namespace pivra
