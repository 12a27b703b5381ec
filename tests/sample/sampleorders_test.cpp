// The deterministic sample orders, written to SQLite and loaded into PostgreSQL.

#include "engine/enginetestdatabase.h"
#include "engine/postgresengine.h"
#include "engine/sqliteengine.h"
#include "engine/valuetext.h"
#include "platform/exceptions.h"
#include "sample/sampleorders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace pivra {

namespace {

// The day numbers bound the five years exactly: 39448 - 37622 = 1826, which is 5 x 365 days and
// one leap day in 2004. The upper bound is exclusive, so a sale late on 31 December 2007 still
// passes.
TEST(SampleOrders, DefaultsAreTheDemosTable) {
    const std::vector<TSampleOrder> orders = SampleOrders(TSampleOrderOptions());
    ASSERT_EQ(orders.size(), 5000u);
    std::set<double> customers;
    std::set<int> years;
    for (const TSampleOrder& o : orders) {
        customers.insert(o.CustNo);
        // Takes the first four characters of the ISO text as the year, so 2003-05-17 counts as
        // 2003.
        years.insert(DateTimeToIsoText(o.SaleDate).left(4).toInt());
        EXPECT_GE(o.SaleDate, 37622.0 + 8 / 24.0); // from 1 January 2003, 8:00
        EXPECT_LT(o.SaleDate, 39448.0);            // before 1 January 2008
        EXPECT_GE(o.ItemsTotal, 100000);           // 10.00
        EXPECT_LE(o.ItemsTotal, 99999900);         // 9999.99
        // ItemsTotal is an integer count of ten-thousandths, so one cent is 100 units: 12.34 is
        // 123400, and 123450 would be half a cent too much.
        EXPECT_EQ(o.ItemsTotal % 100, 0) << "whole cents";
    }
    // The sets drop duplicates, so these sizes mean that each customer and each year was drawn at
    // least once among the 5000 orders.
    EXPECT_EQ(customers.size(), 60u);
    EXPECT_EQ(years, (std::set<int>{2003, 2004, 2005, 2006, 2007}));
    // A std::set iterates in ascending order, so begin() is the lowest customer number in use.
    EXPECT_EQ(*customers.begin(), TSampleOrderGenerator::CustomerNumber(0));
}

TEST(SampleOrders, SameOptionsGiveTheSameRowsOnEveryRun) {
    TSampleOrderOptions options;
    options.OrderCount = 1000;
    const auto a = SampleOrders(options);
    const auto b = SampleOrders(options);
    // Stops here on a length mismatch, because the loop indexes b with positions of a.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].CustNo, b[i].CustNo);
        ASSERT_EQ(a[i].SaleDate, b[i].SaleDate);
        ASSERT_EQ(a[i].ItemsTotal, b[i].ItemsTotal);
    }
    // A larger set starts with the smaller one.
    options.OrderCount = 2000;
    // Row 999 is the last row of the smaller set. It matches only if the order count has no
    // influence on the rows generated before it.
    const auto larger = SampleOrders(options);
    EXPECT_EQ(larger[999].ItemsTotal, a[999].ItemsTotal);
    // Another seed gives other rows.
    options.Seed = 7;
    const auto other = SampleOrders(options);
    // OrderCount is still 2000, so other[i] exists for each of the 1000 rows of a. Fewer than 10
    // equal totals are allowed, since two seeds can hit the same amount by chance.
    int same = 0;
    for (size_t i = 0; i < a.size(); ++i)
        same += other[i].ItemsTotal == a[i].ItemsTotal;
    EXPECT_LT(same, 10);
}

TEST(SampleOrders, BadOptionsAreRefused) {
    TSampleOrderOptions options;
    options.CustomerCount = 0;
    EXPECT_THROW(TSampleOrderGenerator{options}, ERangeError);
    // Back to the defaults before each case, so that only one option is out of range and it alone
    // can cause the exception.
    options = TSampleOrderOptions();
    options.OrderCount = -1;
    EXPECT_THROW(TSampleOrderGenerator{options}, ERangeError);
    options = TSampleOrderOptions();
    options.FirstYear = 0;
    EXPECT_THROW(TSampleOrderGenerator{options}, ERangeError);
}

// Reads the three columns of every row of a cursor.
std::vector<TSampleOrder> ReadOrders(TEngineCursor& cursor) {
    std::vector<TSampleOrder> rows;
    // Columns are looked up by name, so the check does not depend on their order in the table.
    const int cust = cursor.FindColumn(QStringLiteral("CustNo"));
    const int date = cursor.FindColumn(QStringLiteral("SaleDate"));
    const int total = cursor.FindColumn(QStringLiteral("ItemsTotal"));
    EXPECT_EQ(cursor.Column(cust).DataType, ftFloat);
    EXPECT_EQ(cursor.Column(date).DataType, ftDateTime);
    EXPECT_EQ(cursor.Column(total).DataType, ftCurrency);
    // Next() comes before the first read as well. The braces fill TSampleOrder by position:
    // customer, date, total.
    while (cursor.Next())
        rows.push_back({cursor.AsDouble(cust), cursor.AsDateTime(date), cursor.AsCurrency(total)});
    return rows;
}

// Compares position by position, so the rows must also arrive in generated order. A failed ASSERT
// leaves only this helper, not the test that called it.
void ExpectSameOrders(const std::vector<TSampleOrder>& actual,
                      const std::vector<TSampleOrder>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].CustNo, expected[i].CustNo) << i;
        // Dates are in days, so 1e-9 allows about 0.09 milliseconds of rounding on the way through
        // the database. Customer numbers and totals must come back exactly.
        ASSERT_NEAR(actual[i].SaleDate, expected[i].SaleDate, 1e-9) << i;
        ASSERT_EQ(actual[i].ItemsTotal, expected[i].ItemsTotal) << i;
    }
}

TEST(SampleOrders, SqliteFileHoldsTheSameRows) {
    QTemporaryDir folder;
    TSampleOrderOptions options;
    options.OrderCount = 700;
    const QString path = folder.filePath(QStringLiteral("orders.DB"));
    WriteSampleOrdersSqlite(path, options);
    // The rows are written under this temporary name and renamed at the end, so a finished run
    // leaves only the final file.
    EXPECT_FALSE(QFile::exists(path + ".partial"));
    TSqliteConnection db(path);
    auto cursor = db.OpenTable(QStringLiteral("orders"));
    EXPECT_EQ(cursor->ColumnCount(), 3);
    ExpectSameOrders(ReadOrders(*cursor), SampleOrders(options));
}

TEST(SampleOrders, WritingIntoAMissingFolderFails) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("no/such/folder/orders.DB"));
    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
    // name the path that could not be written.
    try {
        WriteSampleOrdersSqlite(path, TSampleOrderOptions());
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

// A run that fails (here the rename onto a folder of that name; a full disk fails the same way)
// left its .partial file behind.
TEST(SampleOrders, AFailedWriteLeavesNoPartialFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orders.DB"));
    // Makes orders.DB a folder with something in it, so the finished file cannot be renamed onto
    // that name.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    TSampleOrderOptions options;
    options.OrderCount = 10;
    EXPECT_THROW(WriteSampleOrdersSqlite(path, options), EDatabaseError);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".partial")));
    // QDir::Files leaves folders out, so the blocking orders.DB folder does not count and the list
    // must be empty.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST(SampleOrders, DemoTableIsWrittenOnlyWhenMissing) {
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("data"));
    // The data folder does not exist yet, so this call has to create it as well as the table.
    const QString path = EnsureDemoOrders(data);
    EXPECT_EQ(path, QDir(data).filePath(QStringLiteral("orders.DB")));
    {
        // The inner scope closes this connection before the second EnsureDemoOrders. Cutting the
        // table to 10 rows marks it: a rewrite would bring back 5000.
        TSqliteConnection db(path);
        EXPECT_EQ(db.OpenTable(QStringLiteral("orders"))->RowCount(), 5000);
        db.Execute(QStringLiteral("DELETE FROM orders WHERE rowid > 10"));
    }
    EnsureDemoOrders(data);
    TSqliteConnection db(path);
    EXPECT_EQ(db.OpenTable(QStringLiteral("orders"))->RowCount(), 10)
        << "an existing table is kept";
}

TEST(SampleOrders, PostgresTableHoldsTheSameRows) {
    TEngineTestDatabase db(TTestEngine::PostgreSQL);
    PIVRA_REQUIRE_ENGINE(db);
    TSampleOrderOptions options;
    options.OrderCount = 2500;
    LoadSampleOrdersPostgres(db.DatabaseName(), QStringLiteral("orders"), options);
    // Loading twice shows that the table is replaced: appending would leave 5000 rows instead of
    // 2500.
    LoadSampleOrdersPostgres(db.DatabaseName(), QStringLiteral("orders"), options); // replaces
    auto cursor = db.Connection().OpenQuery(QStringLiteral("SELECT * FROM orders"));
    EXPECT_EQ(cursor->RowCount(), 2500);
    ExpectSameOrders(ReadOrders(*cursor), SampleOrders(options));
}

} // namespace

} // namespace pivra
