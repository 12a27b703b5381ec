// Grouping on a PostgreSQL server: for a table of cases pivra cube prints exactly the same cube
// whether the server groups the records (--server-grouping always) or streams them (never);
// a map the server cannot group streams under auto and fails under always, naming the reason.

#include "clitesting.h"

#include "engine/postgresengine.h"
#include "support/qstringprinter.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace pivra {

namespace {

// The hostile text of a single-value bin: quotes, a statement separator and a comment.
const QString kHostile = QStringLiteral("O'Brien\"; DROP TABLE sales; --");

// Sales of every column type the server groups or aggregates, with nulls in every column,
// dates on both sides of fiscal starts, a date-time that rounds to the next day's first
// millisecond, numeric values with more than four decimals (ties rounding half to even) and CJK
// members.
class ServerGrouping : public ::testing::Test {
protected:
    void SetUp() override {
        PIVRA_REQUIRE_ENGINE(Db);
        Db.Execute(QStringLiteral(
            "CREATE TABLE sales (\"Region\" text, \"Day\" timestamp, \"Born\" date, "
            "\"Amount\" numeric(12,2), \"Price\" numeric, \"Qty\" int4, \"Small\" int2, "
            "\"Flag\" bool, \"Cash\" money, \"Ratio\" float8, \"Tag\" json);"
            "CREATE TABLE custs (\"Region\" text, \"Name\" varchar(20));"
            "INSERT INTO custs VALUES ('North', 'Ann'), ('East', 'Bo'), ('台北', '陳'), "
            "('North', 'Cy');"));
        const char* rows[] = {
            "('North', '2003-06-30 23:59:59.9996', '2003-01-15', 10.50, 1.00005, 1, 2, true, 5.25, "
            "0.5, '{\"a\":1}')",
            "('East', '2003-07-01 00:00:00', '2003-01-14', 2.25, 1.00015, NULL, 3, false, 1, 1.5, "
            "'{\"a\":2}')",
            "(NULL, '2003-06-30 12:00:00', '2003-02-01', 4, -2.00005, 3, NULL, NULL, 2.5, NULL, "
            "NULL)",
            "('台北', NULL, NULL, NULL, 3.123456, 2, 7, true, NULL, 2.5, '{\"a\":1}')",
            "('東京', '2004-02-29 12:00:00', '2004-02-01', 7.75, NULL, 3, 1, false, 0.75, -1, "
            "'[]')",
            "('north', '2003-01-31 08:00:00', '2002-12-31', -1.25, 0.00005, 5, 2, true, -3, 0.25, "
            "'{}')",
            "('O''Brien\"; DROP TABLE sales; --', '2003-10-05 00:00:00', '2003-10-01', 1, 2, 1, "
            "1, NULL, 1, 3, '{}')",
            "('North', '2002-12-31 23:59:59', '2003-07-01', 3.5, 1.5, 3, 2, true, 4, 0.5, '{}')",
        };
        for (const char* row : rows)
            Db.Execute(QStringLiteral("INSERT INTO sales VALUES ") + QString::fromUtf8(row));
    }
    QStringList Table() const {
        return {"cube", "--database", Db.DatabaseName(), "--table", "sales"};
    }
    QStringList Query(const QString& Sql) const {
        return {"cube", "--database", Db.DatabaseName(), "--sql", Sql};
    }
    TEngineTestDatabase Db{TTestEngine::PostgreSQL};
};

// The same cube either way, and the server's way actually taken (always does not fall back).
void ExpectSameCube(const QStringList& Command) {
    const TRun streamed = RunPivra(Command + QStringList{"--server-grouping", "never"});
    const TRun grouped = RunPivra(Command + QStringList{"--server-grouping", "always"});
    ASSERT_EQ(streamed.Code, 0) << streamed.Err.toStdString();
    ASSERT_EQ(grouped.Code, 0) << grouped.Err.toStdString();
    EXPECT_EQ(grouped.Out, streamed.Out);
    const TRun automatic = RunPivra(Command);
    EXPECT_EQ(automatic.Out, streamed.Out);
}

TEST_F(ServerGrouping, GroupsExactlyAsTheStreamedBuildForEveryKindOfDimensionAndSummary) {
    const QList<QStringList> cases = {
        {"--dim", "Region", "--sum", "Amount", "--count", "Qty"},
        {"--dim", "Day:year@2003-07-01", "--sum", "Amount", "--min", "Born", "--max", "Qty"},
        {"--dim", "Day:year", "--dim", "Flag", "--sum", "Cash"},
        {"--dim", "Day:quarter@2003-02-01", "--dim", "Region", "--sum", "Qty", "--count", "Amount"},
        {"--dim", "Day:quarter", "--dim", "Flag", "--max", "Ratio", "--min", "Born"},
        {"--dim", "Day:month@2003-07-15", "--sum", "Price", "--min", "Small"},
        {"--dim", "Born:year@2003-01-15", "--sum", "Small"},
        {"--dim", "Born:quarter@2003-10-01", "--dim", "Small", "--count", "Amount"},
        {"--dim", "Born:month", "--max", "Cash", "--min", "Ratio"},
        {"--dim", "Region:value=" + kHostile, "--sum", "Amount"},
        {"--dim", "Region:value=North", "--dim", "Qty", "--sum", "Cash"},
        {"--dim", "Qty:value=3", "--count", "Cash", "--max", "Day"},
        {"--dim", "Day:value=2003-07-01", "--sum", "Qty"},
        {"--dim", "Flag", "--dim", "Small", "--min", "Price", "--max", "Cash"},
        {"--dim", "Ratio", "--dim", "Born", "--sum", "Qty"},
        {"--dim", "Price", "--sum", "Amount"},
        {"--dim", "Flag", "--sum", "Price"}, // numeric sums of values rounded half to even
    };
    for (const QStringList& options : cases) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        ExpectSameCube(Table() + options);
    }
}

TEST_F(ServerGrouping, AQueryIsGroupedAsASubqueryWithItsOwnWhereAndJoin) {
    const QString join = QStringLiteral(
        "SELECT s.\"Region\", c.\"Name\", s.\"Amount\", s.\"Day\" FROM sales s JOIN custs c "
        "ON c.\"Region\" = s.\"Region\" WHERE s.\"Qty\" > 1 -- a trailing comment");
    ExpectSameCube(Query(join) +
                   QStringList{"--dim", "Name", "--dim", "Day:year", "--sum", "Amount"});
    // A query's count column holds delivered counts, which add up.
    const QString counted = QStringLiteral(
        "SELECT \"Flag\", \"Region\", COUNT(*) AS n, MAX(\"Amount\") AS top FROM sales "
        "GROUP BY \"Flag\", \"Region\"");
    ExpectSameCube(Query(counted) + QStringList{"--dim", "Flag", "--count", "n", "--max", "top"});
    // With no options the map comes from the statement's own grouping.
    ExpectSameCube(Query(counted));
}

TEST_F(ServerGrouping, AMapTheServerCannotGroupStreamsUnderAutoAndFailsUnderAlwaysNamingWhy) {
    struct TCase {
        QStringList Options;
        const char* Reason;
    };
    const TCase cases[] = {
        {{"--dim", "Region", "--sum", "Ratio"},
         "The server cannot group this cube: summary Ratio adds floating-point values"},
        {{"--dim", "Tag", "--sum", "Qty"},
         "The server cannot group this cube: the server does not group dimension Tag of type "
         "json"},
        {{"--dim", "Region", "--max", "Flag"},
         "The server cannot group this cube: the server does not aggregate summary Flag of type "
         "bool"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Options.join(u' ').toStdString());
        const TRun always =
            RunPivra(Table() + c.Options + QStringList{"--server-grouping", "always"});
        EXPECT_EQ(always.Code, 1);
        EXPECT_TRUE(always.Err.startsWith(QString::fromUtf8(c.Reason))) << always.Err.toStdString();
        const TRun automatic = RunPivra(Table() + c.Options);
        const TRun never =
            RunPivra(Table() + c.Options + QStringList{"--server-grouping", "never"});
        EXPECT_EQ(automatic.Code, never.Code);
        EXPECT_EQ(automatic.Out, never.Out);
        EXPECT_EQ(automatic.Err, never.Err);
    }
}

TEST(ServerGroupingOnSQLite, AlwaysFailsForADatabaseThatIsNoServer) {
    TSalesDatabase sales;
    const TRun run = RunPivra(sales.Base("cube") + QStringList{"--dim", "Region", "--sum", "Amount",
                                                               "--server-grouping", "always"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, QStringLiteral("The server cannot group this cube: the dataset is not a "
                                      "table or query of a PostgreSQL server\n"));
    const TRun bad = RunPivra(sales.Base("cube") + QStringList{"--server-grouping", "sometimes"});
    EXPECT_EQ(bad.Code, 2);
    EXPECT_TRUE(
        bad.Err.contains(QStringLiteral("--server-grouping sometimes: auto, never or always")));
}

// An ICU database: CJK members come in its collation's order either way.
TEST(ServerGroupingIcu, CjkMembersOfAnIcuDatabaseComeInItsCollationsOrder) {
    const QString server = TestServerConnectionString();
    if (server.isEmpty()) GTEST_SKIP() << "PIVRA_PG_CONNINFO is not set";
    const QString name = QStringLiteral("pivra_sg_icu_%1").arg(getpid());
    TEngineTestDatabase admin(TTestEngine::PostgreSQL);
    admin.Execute("CREATE DATABASE " + name +
                  " TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'zh-Hant' LOCALE 'C'");
    const QString database = server + " dbname=" + name;
    {
        std::unique_ptr<TEngineConnection> db = std::make_unique<TPostgresConnection>(database);
        db->Execute(QString::fromUtf8(
            "CREATE TABLE words (w text, n int4); INSERT INTO words VALUES ('中文', 1), "
            "('一', 2), ('台北', 3), ('東京', 4), ('apple', 5), ('Apple', 6), ('éclair', 7), "
            "('中文', 8), (NULL, 9), ('b', 10);"));
    }
    ExpectSameCube(
        {"cube", "--database", database, "--table", "words", "--dim", "w", "--sum", "n"});
    admin.Execute("DROP DATABASE " + name);
}

} // namespace

} // namespace pivra
