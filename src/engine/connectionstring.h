#pragma once
// A database name is either a SQLite file or a PostgreSQL connection string; these helpers tell
// them apart and describe a connection string for messages without its password.

#include "pivra/core_export.h"
#include <QString>

namespace pivra {

// True when `databaseName` is a PostgreSQL connection string: a "postgresql://" or "postgres://"
// URI, or "keyword=value" pairs ("host=db1 dbname=sales"). Anything else names a SQLite file.
PIVRA_CORE_EXPORT bool IsConnectionString(const QString& databaseName);

// The connection string without its password, for messages: "host=db1 port=5432 dbname=sales".
// A string that libpq cannot parse is shown with any password value masked.
PIVRA_CORE_EXPORT QString RedactedConnectionString(const QString& connectionString);

// The password a connection string carries ("password=..." or the user info of a URI); empty for
// a SQLite file name or a string without one. Of a string libpq cannot parse, what a password
// would be, as typed.
PIVRA_CORE_EXPORT QString ConnectionPassword(const QString& databaseName);

// The one masking of secrets in texts that are shown, printed or stored (messages, captions):
// every password=... pair and URI user-info password in Text is masked, and when DatabaseName
// is a connection string, so is each occurrence of its password (as libpq gave it back, and as
// typed into a URI, also inside libpq's own messages) and DatabaseName itself is shown without
// its password.
PIVRA_CORE_EXPORT QString MaskPassword(const QString& text,
                                       const QString& databaseName = QString());

} // namespace pivra
