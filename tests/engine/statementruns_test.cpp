// How often and how a SQLite dataset's statement runs: once per open cursor (the first row, the
// field types and the records all come from that one run), on a file that waits for a writer
// instead of failing at once, and never rounding a value its column's type does not hold.

#include "cube/pivracube.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/sqliteengine.h"
#include "engine/table.h"
#include "enginetestdatabase.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <QScopeGuard>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace pivra {

using ::testing::HasSubstr;

namespace {

// Counts the runs of one statement on a database component's connection: SQLite reports each
// start of a prepared statement, a start after a reset included.
class TStatementRuns {
public:
    TStatementRuns(TDatabase& Database, const QString& Sql) : FSql(Sql.toUtf8()) {
        FDb = static_cast<TSqliteConnection*>(Database.Handle())->Handle();
        sqlite3_trace_v2(FDb, SQLITE_TRACE_STMT, &TStatementRuns::Trace, this);
    }
    ~TStatementRuns() { sqlite3_trace_v2(FDb, 0, nullptr, nullptr); }
    int Runs() const { return FRuns; }

private:
    static int Trace(unsigned, void* Context, void* Statement, void*) {
        auto* self = static_cast<TStatementRuns*>(Context);
        if (self->FSql == sqlite3_sql(static_cast<sqlite3_stmt*>(Statement))) ++self->FRuns;
        return 0;
    }
    sqlite3* FDb = nullptr;
    QByteArray FSql;
    int FRuns = 0;
};

class StatementRuns : public ::testing::Test {
protected:
    void SetUp() override {
        Db.Execute(QStringLiteral("CREATE TABLE t (k TEXT, n INTEGER);"
                                  "INSERT INTO t VALUES ('a', 1), ('b', 2), ('a', 3), ('c', 4);"));
        Database.SetDatabaseName(Db.DatabaseName());
        Database.Open();
    }
    std::unique_ptr<TQuery> Query(const QString& Sql) {
        auto query = std::make_unique<TQuery>();
        query->SetDatabaseName(Db.DatabaseName());
        query->SetSQL({Sql});
        return query;
    }
    TEngineTestDatabase Db{TTestEngine::SQLite};
    TDatabase Database; // the component the datasets' DatabaseName finds
};

TEST_F(StatementRuns, ACubeBuildRunsItsQueryOnce) {
    const QString sql = QStringLiteral("SELECT k, SUM(n) AS total FROM t GROUP BY k");
    const TStatementRuns runs(Database, sql);
    auto query = Query(sql);
    TPivraCube cube;
    cube.SetDataSet(query.get());
    query->Open();
    ASSERT_TRUE(cube.Active());
    EXPECT_EQ(cube.DimensionCount(), 1);
    EXPECT_EQ(runs.Runs(), 1);
    cube.SetDataSet(nullptr);
}

TEST_F(StatementRuns, FirstOnAnOpenedQueryDoesNotRunItAgain) {
    const QString sql = QStringLiteral("SELECT k, n FROM t");
    const TStatementRuns runs(Database, sql);
    auto query = Query(sql);
    query->Open();
    query->First();
    EXPECT_EQ(query->FieldByName("k")->AsString(), QStringLiteral("a"));
    EXPECT_EQ(runs.Runs(), 1);
    // Once it moved on, going back to the first record is a second run.
    query->Next();
    query->First();
    EXPECT_EQ(query->FieldByName("n")->AsInteger(), 1);
    EXPECT_EQ(runs.Runs(), 2);
}

// The type of a column without a declared type whose first values are null comes from its first
// value that is not null; the rows before it are read back from that same run.
TEST_F(StatementRuns, TypesFromLaterRowsComeFromTheSameRun) {
    const QString sql =
        QStringLiteral("SELECT k, CASE WHEN n > 2 THEN n * 1.5 END AS big, n FROM t ORDER BY n");
    const TStatementRuns runs(Database, sql);
    auto query = Query(sql);
    query->Open();
    EXPECT_EQ(query->FieldByName("big")->DataType(), ftFloat);
    QStringList rows;
    for (; !query->Eof(); query->Next())
        rows << query->FieldByName("k")->AsString() + ":" + query->FieldByName("big")->AsString() +
                    ":" + QString::number(query->FieldByName("n")->AsInteger());
    EXPECT_EQ(rows.join(' '), QStringLiteral("a::1 b::2 a:4.5:3 c:6:4"));
    EXPECT_EQ(runs.Runs(), 1);
}

TEST_F(StatementRuns, AColumnNullInEveryRowIsAStringColumn) {
    auto query = Query(QStringLiteral("SELECT k, NULL AS blank FROM t"));
    query->Open();
    EXPECT_EQ(query->FieldByName("blank")->DataType(), ftString);
    int records = 0;
    for (; !query->Eof(); query->Next())
        ++records;
    EXPECT_EQ(records, 4);
}

// SQLite keeps 2.5 in an INTEGER column: it is refused as a text would be, never rounded (a
// rounded 2.5 changed sums and merged the member 2.5 into 2).
TEST_F(StatementRuns, AFractionInAnIntegerColumnIsRefusedNotRounded) {
    Db.Execute(QStringLiteral("INSERT INTO t VALUES ('d', 2.5)"));
    TTable table;
    table.SetDatabaseName(Db.DatabaseName());
    table.SetTableName(QStringLiteral("t"));
    table.Open();
    ASSERT_EQ(table.FieldByName("n")->DataType(), ftInteger);
    std::string message;
    try {
        for (; !table.Eof(); table.Next())
            table.FieldByName("n")->AsInteger();
    } catch (const EDatabaseError& e) {
        message = e.Message().toStdString();
    }
    EXPECT_THAT(message, HasSubstr("Value '2.5' of field \"n\" in record 5 of table \"t\""));
    EXPECT_THAT(message, HasSubstr("is not a valid integer"));
}

// The row a value that does not convert stands in is counted in the statement's order, from
// the row the column types were looked ahead in to the rows after a rewind.
TEST_F(StatementRuns, AValueThatDoesNotConvertNamesItsRecord) {
    Db.Execute(QStringLiteral("INSERT INTO t VALUES ('d', 2.5)"));
    const struct {
        const char* Sql;
        int Record;
    } cases[] = {
        {"SELECT n FROM t ORDER BY n DESC", 3},
        {"SELECT k, n FROM t", 5},
        // The first row is stepped to type the untyped column: it still is record 1.
        {"SELECT k, n + 0 AS n FROM t WHERE k <> 'b'", 4},
        // Typed from rows looked ahead past the first, nulls.
        {"SELECT CASE WHEN n < 3 THEN NULL ELSE 1 END AS x, n FROM t", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        auto cursor = Db.Connection().OpenQuery(QString::fromUtf8(c.Sql));
        const int n = cursor->FindColumn(QStringLiteral("n"));
        for (int round = 0; round < 2; ++round) {
            QString message = QStringLiteral("nothing raised");
            try {
                while (cursor->Next())
                    cursor->AsInt64(n);
            } catch (const EDatabaseError& e) {
                message = e.Message();
            }
            EXPECT_THAT(message.toStdString(), HasSubstr("Value '2.5' of field \"n\" in record " +
                                                         std::to_string(c.Record) + " of query"));
            cursor->Rewind();
        }
    }
}

// A reader no longer fails at once with "database is locked" while a writer holds the file for
// a moment: it waits for it, from its first statement on.
TEST(SqliteBusyWait, AReaderWaitsForAWriterHoldingTheFile) {
    TEngineTestDatabase db(TTestEngine::SQLite);
    db.Execute(QStringLiteral("CREATE TABLE t (k TEXT); INSERT INTO t VALUES ('a')"));
    TSqliteConnection writer(db.DatabaseName());
    writer.Execute(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO t VALUES ('b')"));
    std::thread commit([&writer] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        writer.Execute(QStringLiteral("COMMIT"));
    });
    const auto join = qScopeGuard([&commit] { commit.join(); });
    try {
        TSqliteConnection reader(db.DatabaseName(), TSqliteConnection::TOpenMode::ReadOnly);
        auto cursor = reader.OpenQuery(QStringLiteral("SELECT count(*) FROM t"));
        ASSERT_TRUE(cursor->Next());
        EXPECT_EQ(cursor->AsInt64(0), 2) << "read after the writer's commit";
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << e.Message().toStdString();
    }
}

} // namespace

} // namespace pivra
