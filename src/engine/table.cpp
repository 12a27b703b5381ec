/*
 * Opens one engine table, found either in the database that DatabaseName names or as a file in a
 * folder. TableFolder makes that choice and the other methods follow it: with a folder, TableName
 * yields a file path that serves as the database name and a base name that serves as the table;
 * without one, both properties pass through unchanged.
 */
#include "engine/table.h"

#include "engine/connectionstring.h"
#include "engine/enginemessages.h"

#include <QDir>
#include <QFileInfo>

namespace pivra {

QString DefaultDataFolder() {
    const QString setting = qEnvironmentVariable("PIVRA_DATA");
    return setting.isEmpty() ? QStringLiteral("./data") : setting;
}

TTable::TTable(QObject* Owner) : TDBDataSet(Owner) {}

TTable::~TTable() {
    Close();
    CloseCursor();
}

void TTable::SetTableName(const QString& Value) {
    if (Value == FTableName) return;
    if (CursorOpen())
        DatabaseError(EngineTexts::tr("Cannot perform this operation on an open dataset"));
    FTableName = Value;
}

void TTable::CheckReadyToOpen() const {
    if (FTableName.isEmpty()) DatabaseError(EngineTexts::tr("Missing TableName property"));
}

QString TTable::TableFolder() const {
    const QString name = DatabaseName();
    if (name.isEmpty()) return DefaultDataFolder();
    if (!IsConnectionString(name) && QFileInfo(name).isDir()) return name;
    return {};
}

QString TTable::TableFile() const {
    const QString folder = TableFolder();
    if (folder.isEmpty()) return {};
    // orders becomes orders.DB, while orders.sqlite keeps its extension.
    const QString file = QFileInfo(FTableName).suffix().isEmpty() ? FTableName + ".DB" : FTableName;
    return QFileInfo(QDir(folder), file).absoluteFilePath();
}

QString TTable::TableInDatabase() const {
    if (TableFolder().isEmpty()) return FTableName;
    // Only the last extension is dropped: a.b.DB holds the table a.b.
    return QFileInfo(FTableName).completeBaseName();
}

QString TTable::EffectiveDatabaseName() const {
    const QString file = TableFile();
    return file.isEmpty() ? DatabaseName() : file;
}

std::unique_ptr<TEngineCursor> TTable::OpenEngineCursor(TDatabase& Database) {
    return Database.Handle()->OpenTable(TableInDatabase());
}

} // namespace pivra
