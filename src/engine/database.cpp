/*
 * Lets datasets share database connections by name. Every TDatabase enters itself in the session's
 * list when built and leaves it when destroyed, temporary ones included. A dataset gets its
 * connected database from OpenDatabase and attaches itself; on closing it detaches before calling
 * ReleaseDatabase, since that call may destroy a temporary database. Disconnecting closes the
 * attached datasets first, because their cursors read through the connection.
 */
#include "engine/database.h"

#include "engine/connectionstring.h"
#include "engine/dbdataset.h"
#include "engine/enginemessages.h"
#include "engine/postgresengine.h"
#include "engine/sqliteengine.h"
#include "platform/exceptions.h"

#include <algorithm>

namespace pivra {

// Built on first use, so a TDatabase constructed during static initialisation already finds it.
TSession& Session() {
    static TSession session;
    return session;
}

// ---- TDatabase

TDatabase::TDatabase(QObject* Owner) : QObject(Owner) {
    Session().FDatabases.push_back(this);
}

TDatabase::~TDatabase() {
    Destroying();
    SetConnected(false);
    auto& all = Session().FDatabases;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void TDatabase::SetDatabaseName(const QString& Value) {
    if (Value == FDatabaseName) return;
    if (Connected())
        throw EDatabaseError(
            Name() + EngineTexts::tr(": Cannot perform this operation on an open database"));
    FDatabaseName = Value;
}

void TDatabase::SetConnected(bool Value) {
    // During loading the value is only kept; Loaded connects later, so DatabaseName may be read
    // after Connected.
    if (ComponentState().Contains(csLoading)) {
        FStreamedConnected = Value;
        return;
    }
    if (Value == Connected()) return;
    if (!Value) {
        // Loops over a copy, since closing a dataset detaches it and so erases it from FDataSets.
        for (TDBDataSet* dataSet : std::vector<TDBDataSet*>(FDataSets)) {
            dataSet->Close();
            dataSet->CloseCursor();
        }
        FConnection.reset();
        return;
    }
    if (FDatabaseName.isEmpty())
        throw EDatabaseError((Name().isEmpty() ? QString() : Name() + QStringLiteral(": ")) +
                             EngineTexts::tr("Missing DatabaseName property"));
    if (IsConnectionString(FDatabaseName))
        FConnection = std::make_unique<TPostgresConnection>(FDatabaseName, FSettings);
    else
        // The datasets only read: the file is opened so that nothing can change it.
        FConnection = std::make_unique<TSqliteConnection>(FDatabaseName,
                                                          TSqliteConnection::TOpenMode::ReadOnly);
    Session().Start();
}

void TDatabase::Loaded() {
    TComponent::Loaded();
    if (FStreamedConnected) {
        FStreamedConnected = false;
        SetConnected(true);
    }
}

bool TDatabase::IsSQLBased() const {
    return IsConnectionString(FDatabaseName);
}

QString TDatabase::DriverName() const {
    return IsSQLBased() ? QStringLiteral("POSTGRESQL") : QStringLiteral("STANDARD");
}

const TEngineLocale& TDatabase::Locale() const {
    static const TEngineLocale binary;
    return FConnection ? FConnection->Locale() : binary;
}

QString TDatabase::Description() const {
    return IsSQLBased() ? RedactedConnectionString(FDatabaseName) : FDatabaseName;
}

void TDatabase::AttachDataSet(TDBDataSet* DataSet) {
    FDataSets.push_back(DataSet);
}

void TDatabase::DetachDataSet(TDBDataSet* DataSet) {
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), DataSet), FDataSets.end());
}

// ---- TSession

TDatabase* TSession::FindDatabase(const QString& DatabaseName) const {
    // Temporary databases stand in this list too and are skipped, so that a component of the same
    // name wins over them.
    for (TDatabase* database : FDatabases)
        if (database->DatabaseName() == DatabaseName && !FTemporary.count(database))
            return database;
    for (const auto& [database, owned] : FTemporary)
        if (database->DatabaseName() == DatabaseName) return database;
    return nullptr;
}

TDatabase* TSession::OpenDatabase(const QString& DatabaseName) {
    TDatabase* database = FindDatabase(DatabaseName);
    if (!database) {
        // The constructor already lists it in FDatabases; if Open raises, its destructor takes it
        // out again.
        auto temporary = std::make_unique<TDatabase>();
        temporary->SetDatabaseName(DatabaseName);
        temporary->Open(); // raises before the session keeps anything
        database = temporary.get();
        FTemporary[database] = std::move(temporary);
    }
    // Only temporary databases are counted, from 0 for a new one; a component that is already
    // connected ignores Open.
    if (FTemporary.count(database))
        ++FTemporaryUsers[database];
    else
        database->Open();
    return database;
}

void TSession::ReleaseDatabase(TDatabase* Database) {
    // A component has no entry here and stays connected. With two users of a temporary database,
    // the first release leaves 1 and returns; the second reaches 0 and destroys it, closing its
    // connection.
    const auto users = FTemporaryUsers.find(Database);
    if (users == FTemporaryUsers.end() || --users->second > 0) return;
    FTemporaryUsers.erase(users);
    FTemporary.erase(Database);
}

} // namespace pivra
