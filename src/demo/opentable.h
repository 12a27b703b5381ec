#pragma once
// File > Open Table...: the demo's cube reads another table, from a SQLite file or a PostgreSQL
// database. What the user chooses (TTableChoice) is kept apart from the dialog that asks for it,
// so that listing the tables and opening one can run without a window.
//
// A connection string may carry a password. It is used to connect and for nothing else: every
// text shown (labels, titles, messages) and everything remembered (QSettings) holds the
// connection string without it.

#include "engine/connectionstring.h" // ConnectionPassword, MaskPassword

#include <QString>
#include <QStringList>

namespace pivra {

class TForm1;

// The table to open: DatabaseName is a SQLite file or a PostgreSQL connection string (with its
// password, for connecting); Table is a name from DatabaseTables.
struct TTableChoice {
    QString DatabaseName;
    QString Table;
};

// ---- Passwords

// DatabaseName as it may be shown or stored: a connection string without its password (libpq's
// keyword=value form), a SQLite file name as it is.
QString DatabaseNameWithoutPassword(const QString& DatabaseName);
// A connection string that connects with Password: ConnectionText (keyword=value pairs or a
// URI, its own password dropped) with Password added when it is not empty.
QString ConnectionWithPassword(const QString& ConnectionText, const QString& Password);

// ---- Tables

// The names of the tables and views of DatabaseName, sorted; for PostgreSQL those that the
// search path reaches without a schema name. Raises Exception with a clear text (the password
// masked) when the database cannot be opened or holds no table.
QStringList DatabaseTables(const QString& DatabaseName);

// Makes Choice's table the dataset of Form's cube, which builds from it. When the cube cannot
// classify the table's fields by its map, the cube editor opens on it so that the user can set
// the map. Any failure (the database, the table, a build that fails, an editor cancelled) is shown
// through the message service and leaves the table that was open before, and its cube, as they
// were; false then. On success the choice is remembered (RememberedTableChoice).
bool OpenTableInForm(TForm1& Form, const TTableChoice& Choice);

// The last choice opened (its database name without password), or empty fields.
TTableChoice RememberedTableChoice();

} // namespace pivra
