// RecordCountEstimate: a SQLite table answers from its largest rowid without counting; what has
// no such answer is counted; none of them gives 0 while it has records.

#include "engine/enginetestdatabase.h"
#include "engine/query.h"
#include "engine/table.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// Opens a new table object for each estimate, so no count made by an earlier call can influence
// the answer.
int64_t EstimateOfTable(const TEngineTestDatabase& Db, const char* Name) {
    TTable table;
    table.SetDatabaseName(Db.DatabaseName());
    table.SetTableName(QString::fromLatin1(Name));
    table.Open();
    return table.RecordCountEstimate();
}

TEST(RecordCountEstimate, SqliteTablesViewsAndQueries) {
    TEngineTestDatabase db(TTestEngine::SQLite);
    // Each table is a different way to an estimate. The row left in thinned has rowid 4, so its
    // estimate is 4; keyed has no rowid; own has a text column named rowid that hides SQLite's
    // own; big is a view.
    db.Execute(
        QStringLiteral("CREATE TABLE orders (CustNo FLOAT);"
                       "INSERT INTO orders VALUES (1), (2), (3), (4);"
                       "CREATE TABLE thinned (CustNo FLOAT);"
                       "INSERT INTO thinned VALUES (1), (2), (3), (4);"
                       "DELETE FROM thinned WHERE CustNo < 4;"
                       "CREATE TABLE emptied (CustNo FLOAT);"
                       "CREATE TABLE keyed (Code TEXT PRIMARY KEY, CustNo FLOAT) WITHOUT ROWID;"
                       "INSERT INTO keyed VALUES ('a', 1), ('b', 2);"
                       "CREATE TABLE own (rowid TEXT, CustNo FLOAT);"
                       "INSERT INTO own VALUES ('x', 1), (NULL, 2), ('y', 3);"
                       "CREATE VIEW big AS SELECT * FROM orders WHERE CustNo > 1;"));
    EXPECT_EQ(EstimateOfTable(db, "orders"), 4);
    EXPECT_EQ(EstimateOfTable(db, "thinned"), 4) << "the largest rowid, not the count of 1";
    EXPECT_EQ(EstimateOfTable(db, "emptied"), 0);
    // These three have no usable largest rowid and get their true number of records.
    EXPECT_EQ(EstimateOfTable(db, "keyed"), 2);
    EXPECT_EQ(EstimateOfTable(db, "own"), 3);
    EXPECT_EQ(EstimateOfTable(db, "big"), 3);

    TQuery query;
    query.SetDatabaseName(db.DatabaseName());
    query.SetSQL({QStringLiteral("SELECT CustNo FROM orders WHERE CustNo <> 2")});
    query.Open();
    // The condition drops one of the four orders, and a query's result has to be counted.
    EXPECT_EQ(query.RecordCountEstimate(), 3);
    // Once counted, the count is the estimate.
    TTable table;
    table.SetDatabaseName(db.DatabaseName());
    table.SetTableName(QStringLiteral("thinned"));
    table.Open();
    // The order matters: before RecordCount, a table opened on thinned estimates 4, as above. The
    // exact count of 1 then replaces that estimate.
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.RecordCountEstimate(), 1);
}

// A PostgreSQL table answers from the planner's statistics, at least 1 while it holds a row
// (never analysed, or a view) and 0 exactly when it holds none; the names are quoted.
TEST(RecordCountEstimate, PostgresTablesAnswerFromTheirStatistics) {
    TEngineTestDatabase db(TTestEngine::PostgreSQL);
    PIVRA_REQUIRE_ENGINE(db);
    db.Execute(QStringLiteral(
        "CREATE TABLE orders (n int4); INSERT INTO orders SELECT generate_series(1, 1000);"
        "ANALYZE orders;"
        "CREATE TABLE \"it's new\" (n int4); INSERT INTO \"it's new\" VALUES (1), (2);"
        "CREATE TABLE emptied (n int4); CREATE VIEW big AS SELECT * FROM orders;"));
    EXPECT_EQ(EstimateOfTable(db, "orders"), 1000);
    EXPECT_GE(EstimateOfTable(db, "it's new"), 1);
    EXPECT_EQ(EstimateOfTable(db, "emptied"), 0);
    EXPECT_GE(EstimateOfTable(db, "big"), 1);
}

} // namespace

} // namespace pivra
