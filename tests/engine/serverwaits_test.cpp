// A PostgreSQL dataset only reads and never waits for ever: its statements run in a read-only
// transaction, a lock is waited for no longer than the lock timeout, a statement no longer than
// the statement timeout (also when the server process is stopped and never answers), and a
// cancel from the wait handler ends the wait within a second.

#include "cube/pivracube.h"
#include "engine/database.h"
#include "engine/postgresengine.h"
#include "engine/query.h"
#include "enginetestdatabase.h"
#include "platform/exceptions.h"

#include <QScopeGuard>
#include <chrono>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace pivra {

using ::testing::HasSubstr;

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) {
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

// What opening Query raised (EUserCanceled or EDatabaseError), and how long it took.
struct TOpenResult {
    std::string Error;
    bool Canceled = false;
    double Seconds = 0;
};

TOpenResult OpenFailing(TDataSet& Query) {
    TOpenResult result;
    const auto start = TClock::now();
    try {
        Query.Open();
        result.Error = "(opened)";
    } catch (const EUserCanceled& e) {
        result.Canceled = true;
        result.Error = e.Message().toStdString();
    } catch (const EDatabaseError& e) {
        result.Error = e.Message().toStdString();
    }
    result.Seconds = SecondsSince(start);
    return result;
}

class ServerWaits : public ::testing::Test {
protected:
    void SetUp() override {
        PIVRA_REQUIRE_ENGINE(Db);
        Db.Execute(QStringLiteral("CREATE TABLE t (k text, n integer);"
                                  "INSERT INTO t VALUES ('a', 1), ('b', 2);"
                                  "CREATE SEQUENCE s;"
                                  "CREATE TABLE written (n integer);"
                                  "CREATE FUNCTION writes() RETURNS SETOF t LANGUAGE sql AS "
                                  "'INSERT INTO written VALUES (1) RETURNING ''w'', n';"));
        Database.SetDatabaseName(Db.DatabaseName());
    }
    std::unique_ptr<TQuery> Query(const QString& Sql) {
        auto query = std::make_unique<TQuery>();
        query->SetDatabaseName(Db.DatabaseName());
        query->SetSQL({Sql});
        return query;
    }
    QString Scalar(const QString& Sql) {
        auto cursor = Db.Connection().OpenQuery(Sql);
        cursor->Next();
        return cursor->AsString(0);
    }
    TEngineTestDatabase Db{TTestEngine::PostgreSQL};
    TDatabase Database; // the component the datasets' DatabaseName finds
};

TEST_F(ServerWaits, ACubesStatementsCannotWrite) {
    const struct {
        const char* Sql;
        const char* Server; // the server's own message
    } cases[] = {
        {"SELECT 'x' AS k, nextval('s') AS v",
         "cannot execute nextval() in a read-only transaction"},
        {"SELECT * FROM writes()", "cannot execute INSERT in a read-only transaction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        auto query = Query(QString::fromUtf8(c.Sql));
        TPivraCube cube;
        cube.SetDataSet(query.get());
        EXPECT_THAT(OpenFailing(*query).Error, HasSubstr(c.Server));
        EXPECT_FALSE(cube.Active());
        cube.SetDataSet(nullptr);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT is_called::text FROM s")), QStringLiteral("false"))
        << "the sequence moved";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM written")), QStringLiteral("0"));
}

TEST_F(ServerWaits, ALockedTableIsWaitedForNoLongerThanTheLockTimeout) {
    TPostgresConnection holder(Db.DatabaseName());
    holder.Execute(QStringLiteral("BEGIN; LOCK TABLE t IN ACCESS EXCLUSIVE MODE"));
    Database.SetLockTimeout(1);
    auto query = Query(QStringLiteral("SELECT k, n FROM t"));
    const TOpenResult result = OpenFailing(*query);
    EXPECT_THAT(result.Error, HasSubstr("canceling statement due to lock timeout"));
    EXPECT_LT(result.Seconds, 10.0);
    holder.Execute(QStringLiteral("ROLLBACK"));
}

TEST_F(ServerWaits, AStatementEndsAtTheStatementTimeout) {
    Database.SetStatementTimeout(1);
    auto query = Query(QStringLiteral("SELECT 'x' AS k, pg_sleep(30) AS v"));
    const TOpenResult result = OpenFailing(*query);
    EXPECT_THAT(result.Error, HasSubstr("canceling statement due to statement timeout"));
    EXPECT_LT(result.Seconds, 10.0);
}

// The server process of the connection, stopped (SIGSTOP) until the guard goes.
class TStoppedBackend {
public:
    explicit TStoppedBackend(TDatabase& Database)
        : FPid(static_cast<TPostgresConnection*>(Database.Handle())->BackendPid()) {
        FStopped = FPid > 0 && ::kill(FPid, SIGSTOP) == 0;
    }
    ~TStoppedBackend() {
        if (FStopped) ::kill(FPid, SIGCONT);
    }
    bool Stopped() const { return FStopped; }

private:
    int FPid = 0;
    bool FStopped = false;
};

TEST_F(ServerWaits, AStoppedServerIsGivenUpShortlyAfterTheStatementTimeout) {
    Database.SetStatementTimeout(1);
    Database.Open();
    const TStoppedBackend stopped(Database);
    if (!stopped.Stopped()) GTEST_SKIP() << "the server process cannot be stopped from here";
    auto query = Query(QStringLiteral("SELECT k, n FROM t"));
    const TOpenResult result = OpenFailing(*query);
    EXPECT_THAT(result.Error,
                HasSubstr("the server did not answer within the statement timeout of 1 s"));
    EXPECT_LT(result.Seconds, 10.0);
}

// A wait handler that asks for a cancel once the statement has waited for a while.
class TCancelAfter {
public:
    explicit TCancelAfter(std::chrono::milliseconds Delay)
        : FStart(TClock::now()),
          FDelay(Delay), FHandler{[this] {
                                      ++FAsked;
                                      return TClock::now() - FStart >= FDelay;
                                  },
                                  [] { throw EUserCanceled(QStringLiteral("canceled")); }},
          FPrevious(SetServerWaitHandler(&FHandler)) {}
    ~TCancelAfter() { SetServerWaitHandler(FPrevious); }
    int Asked() const { return FAsked; }

private:
    TClock::time_point FStart;
    std::chrono::milliseconds FDelay;
    int FAsked = 0;
    TServerWaitHandler FHandler;
    const TServerWaitHandler* FPrevious;
};

TEST_F(ServerWaits, ACancelEndsAWaitingStatementWithinASecond) {
    auto query = Query(QStringLiteral("SELECT 'x' AS k, pg_sleep(30) AS v"));
    const TCancelAfter cancel(std::chrono::milliseconds(300));
    const TOpenResult result = OpenFailing(*query);
    EXPECT_TRUE(result.Canceled) << result.Error;
    EXPECT_GT(cancel.Asked(), 1) << "asked while the statement waited";
    EXPECT_LT(result.Seconds, 0.3 + 1.0 + 1.0) << "more than a second after the cancel";
    // The connection is still good for the next statement.
    auto next = Query(QStringLiteral("SELECT k FROM t"));
    next->Open();
    EXPECT_FALSE(next->Eof());
}

TEST_F(ServerWaits, ACancelEndsTheWaitForAStoppedServerWithinASecond) {
    Database.Open();
    const TStoppedBackend stopped(Database);
    if (!stopped.Stopped()) GTEST_SKIP() << "the server process cannot be stopped from here";
    auto query = Query(QStringLiteral("SELECT k, n FROM t"));
    const TCancelAfter cancel(std::chrono::milliseconds(300));
    const TOpenResult result = OpenFailing(*query);
    EXPECT_TRUE(result.Canceled) << result.Error;
    EXPECT_LT(result.Seconds, 0.3 + 1.0 + 1.0) << "more than a second after the cancel";
}

// The statement that server grouping streams without a cursor waits as the cursors' do: a cancel
// that a stopped server process cannot answer ends the wait within a second, as the user's
// cancel (not as the connection given up).
TEST_F(ServerWaits, ACancelEndsTheWaitOfAStreamedStatementForAStoppedServerWithinASecond) {
    Database.Open();
    auto* server = static_cast<TPostgresConnection*>(Database.Handle());
    // Stopped once the statement is sent and waited for (not while its transaction begins).
    std::optional<TStoppedBackend> stopped;
    const auto stopOnce = [&] {
        if (!stopped) stopped.emplace(Database);
    };
    const TCancelAfter cancel(std::chrono::milliseconds(300));
    const auto start = TClock::now();
    std::string error = "(opened)";
    try {
        server->OpenStreamed(QStringLiteral("SELECT 'x' AS k, pg_sleep(30) AS v"), {}, stopOnce);
    } catch (const EUserCanceled&) {
        error.clear();
    } catch (const EDatabaseError& e) {
        error = e.Message().toStdString();
    }
    if (!stopped || !stopped->Stopped())
        GTEST_SKIP() << "the server process cannot be stopped from here";
    EXPECT_EQ(error, "") << "not the user's cancel";
    EXPECT_LT(SecondsSince(start), 0.3 + 1.0 + 1.0) << "more than a second after the cancel";
}

} // namespace

} // namespace pivra
