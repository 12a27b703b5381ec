#pragma once
// A database name is either a SQLite file or a PostgreSQL connection string; these helpers tell
// them apart and describe a connection string for messages without its password.

#include <QString>

namespace pivra {

// True when `databaseName` is a PostgreSQL connection string: a "postgresql://" or "postgres://"
// URI, or "keyword=value" pairs ("host=db1 dbname=sales"). Anything else names a SQLite file.
bool IsConnectionString(const QString& databaseName);

// The connection string without its password, for messages: "host=db1 port=5432 dbname=sales".
// A string that libpq cannot parse is shown with any password value masked.
QString RedactedConnectionString(const QString& connectionString);

} // namespace pivra
