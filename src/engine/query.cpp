/*
 * Turns SQL lines into a dataset's cursor: statement and database name are checked, then the
 * database's engine opens the text.
 */
#include "engine/query.h"

#include "engine/connectionstring.h"
#include "engine/enginemessages.h"

#include <QFileInfo>

namespace pivra {

TQuery::TQuery(QObject* Owner) : TDBDataSet(Owner) {}

TQuery::~TQuery() {
    // Closed here because, once this destructor ends, virtual calls no longer reach this class's
    // overrides.
    Close();
    CloseCursor();
}

void TQuery::SetSQL(const QStringList& Value) {
    // Setting equal lines again is accepted even while the cursor is open.
    if (Value == FSQL) return;
    if (CursorOpen())
        DatabaseError(EngineTexts::tr("Cannot perform this operation on an open dataset"));
    FSQL = Value;
}

void TQuery::CheckReadyToOpen() const {
    if (Text().trimmed().isEmpty()) DatabaseError(EngineTexts::tr("No SQL statement available"));
    if (DatabaseName().isEmpty()) DatabaseError(EngineTexts::tr("Missing DatabaseName property"));
    // The connection string test comes first, so such a name is not looked up as a path.
    if (!IsConnectionString(DatabaseName()) && QFileInfo(DatabaseName()).isDir())
        DatabaseError(EngineTexts::tr("A query needs a database file or a connection string, not "
                                      "the folder \"%1\"")
                          .arg(DatabaseName()));
}

std::unique_ptr<TEngineCursor> TQuery::OpenEngineCursor(TDatabase& Database) {
    return Database.Handle()->OpenQuery(Text());
}

} // namespace pivra
