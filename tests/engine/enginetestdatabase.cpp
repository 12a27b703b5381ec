/*
 * Gives one test its own place to create tables and removes it afterwards. The constructor works
 * out the database name, opens the connection on it and sets the available flag last. Without a
 * server it returns early and leaves the connection null, so Connection() may only be used once
 * Available() is true. A recorded schema name is what tells the destructor to drop something.
 */
#include "enginetestdatabase.h"

#include "engine/postgresengine.h"
#include "engine/sqliteengine.h"

#include <QCoreApplication>
#include <atomic>
#include <unistd.h>

namespace pivra {

const char* TestEngineName(TTestEngine engine) {
    return engine == TTestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

QString TestServerConnectionString() {
    return qEnvironmentVariable("PIVRA_PG_CONNINFO");
}

TEngineTestDatabase::TEngineTestDatabase(TTestEngine engine) : FEngine(engine) {
    if (engine == TTestEngine::SQLite) {
        FDatabaseName = FFolder.filePath(QStringLiteral("test.db"));
        FConnection = std::make_unique<TSqliteConnection>(FDatabaseName,
                                                          TSqliteConnection::TOpenMode::CreateFile);
        FAvailable = true;
        return;
    }
    const QString server = TestServerConnectionString();
    if (server.isEmpty()) return;
    // One schema per test: ctest runs the tests in parallel processes against one server.
    static std::atomic<int> serial{0};
    // The process id separates parallel processes and the serial separates objects within one.
    FSchema = QStringLiteral("pivra_test_%1_%2").arg(getpid()).arg(++serial);
    {
        TPostgresConnection admin(server);
        admin.Execute("CREATE SCHEMA " + FSchema);
    }
    FDatabaseName = server + QStringLiteral(" options='-csearch_path=%1'").arg(FSchema);
    FConnection = std::make_unique<TPostgresConnection>(FDatabaseName);
    FAvailable = true;
}

TEngineTestDatabase::~TEngineTestDatabase() {
    // Closed first, because locks held by an open session would make DROP SCHEMA wait.
    FConnection.reset();
    if (FSchema.isEmpty()) return;
    try {
        TPostgresConnection admin(TestServerConnectionString());
        admin.Execute("DROP SCHEMA " + FSchema + " CASCADE");
    } catch (...) {
        // The throwaway server goes away with its schemas anyway.
    }
}

TEngineConnection& TEngineTestDatabase::Connection() {
    return *FConnection;
}

} // namespace pivra
