#pragma once
// A fresh, empty database per test on either engine, so that the same cases run against SQLite
// and PostgreSQL. SQLite: a new file in a temporary folder. PostgreSQL: a new schema in the test
// server named by PIVRA_PG_CONNINFO (scripts/test.sh starts one), set as the search path of the
// connection string, and dropped afterwards. Tests on PostgreSQL skip when the variable is unset.

#include "engine/engineconnection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace pivra {

enum class TTestEngine { SQLite, PostgreSQL };

const char* TestEngineName(TTestEngine engine);

// The test server's connection string, or empty when none is given.
QString TestServerConnectionString();

class TEngineTestDatabase {
public:
    // Creates the database; for PostgreSQL without a server, `Available` is false.
    explicit TEngineTestDatabase(TTestEngine engine);
    ~TEngineTestDatabase();

    bool Available() const { return FAvailable; }
    TTestEngine Engine() const { return FEngine; }
    // What a dataset's DatabaseName names: the SQLite file or the connection string.
    const QString& DatabaseName() const { return FDatabaseName; }
    // A connection of the test itself, for setting up tables.
    TEngineConnection& Connection();
    // Runs statements that set up the test's tables.
    void Execute(const QString& sql) { Connection().Execute(sql); }
    // The folder of the SQLite file (a scratch folder on PostgreSQL too).
    QString Folder() const { return FFolder.path(); }

private:
    TTestEngine FEngine;
    bool FAvailable = false;
    QTemporaryDir FFolder; // holds the SQLite file
    QString FDatabaseName; // file path or connection string with the schema as search path
    QString FSchema;       // PostgreSQL: the test's own schema
    std::unique_ptr<TEngineConnection> FConnection;
};

// The skip (or failure) for a test on an engine that is not available: PostgreSQL tests skip
// only when no server was given at all.
#define PIVRA_REQUIRE_ENGINE(db)                                                                   \
    do {                                                                                           \
        if (!(db).Available())                                                                     \
            GTEST_SKIP() << "PIVRA_PG_CONNINFO is not set: no PostgreSQL server to test against "  \
                            "(scripts/test.sh starts one)";                                        \
    } while (0)

} // namespace pivra
