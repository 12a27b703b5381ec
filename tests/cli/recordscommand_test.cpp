// pivra records: the records behind one cell of a view over the small sales table, as JSON, CSV
// and text; the limit, the view's filters, and names that name nothing.

#include "clitesting.h"

#include "support/qstringprinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

namespace pivra {

namespace {

class RecordsCommand : public ::testing::Test {
protected:
    TRun Records(const QStringList& Options) {
        return RunPivra(Sales.Base("records") +
                        QStringList{"--dim", "Region", "--dim", "Day:year", "--sum", "Amount"} +
                        Options);
    }
    QJsonObject Json(const QStringList& Options) {
        const TRun run = Records(Options + QStringList{"--format", "json"});
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        return QJsonDocument::fromJson(run.Out.toUtf8()).object();
    }
    // The Amount of each record, in the order printed.
    static std::vector<double> Amounts(const QJsonObject& Records) {
        const qsizetype column = Records["columns"].toArray().toVariantList().indexOf("Amount");
        std::vector<double> amounts;
        for (const QJsonValue record : Records["records"].toArray())
            amounts.push_back(record.toArray().at(column).toDouble());
        std::sort(amounts.begin(), amounts.end());
        return amounts;
    }
    TSalesDatabase Sales;
};

// The table: North 2003 10.5 and 1, North 2004 4, East 2003 2.25.
TEST_F(RecordsCommand, ACellNamedByItsMembersPrintsItsRecordsAndTheirCount) {
    const QJsonObject north = Json({"--cell", "Region=North,Day=2003"});
    EXPECT_EQ(north["columns"].toArray(), QJsonArray({"Region", "Day", "Amount", "Qty"}));
    EXPECT_EQ(Amounts(north), (std::vector<double>{1, 10.5}));
    EXPECT_EQ(north["count"].toInt(), 2);
    for (const QJsonValue record : north["records"].toArray())
        EXPECT_EQ(record.toArray().at(0).toString(), "North");

    const QJsonObject all = Json({});
    EXPECT_EQ(Amounts(all), (std::vector<double>{1, 2.25, 4, 10.5})) << "no --cell: every record";
    const QJsonObject year = Json({"--cell", "Day=2004"});
    EXPECT_EQ(Amounts(year), std::vector<double>{4}) << "a dimension left out means all";
}

TEST_F(RecordsCommand, TheLimitCapsTheRecordsButNotTheCount) {
    const QJsonObject one = Json({"--cell", "Region=North", "--limit", "1"});
    EXPECT_EQ(one["records"].toArray().size(), 1);
    EXPECT_EQ(one["count"].toInt(), 3);
}

TEST_F(RecordsCommand, TheViewsFilterLimitsTheMembersLeftOut) {
    const QJsonObject kept = Json({"--filter", "Region=East"});
    EXPECT_EQ(Amounts(kept), std::vector<double>{2.25});
    EXPECT_EQ(kept["count"].toInt(), 1);
}

TEST_F(RecordsCommand, CsvAndTextHaveAHeaderAndOneLinePerRecord) {
    const TRun csv = Records({"--cell", "Region=East", "--format", "csv"});
    ASSERT_EQ(csv.Code, 0) << csv.Err.toStdString();
    const QStringList lines = csv.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << csv.Out.toStdString();
    EXPECT_EQ(lines[0], "Region,Day,Amount,Qty");
    EXPECT_EQ(lines[1], "East,2003-03-01 00:00:00,2.25,")
        << "the stored text of the date; a null Qty";
    const TRun text = Records({"--cell", "Region=East"});
    EXPECT_TRUE(text.Out.endsWith("1 of 1 records\n")) << text.Out.toStdString();
}

// A DATE column of SQLite holds its days as "YYYY-MM-DD" text: a day, a year bin and a fiscal
// year select exactly the days of their cell, the first and the last day included, the day after
// left out (the amounts are the days' own numbers, so that a wrong day shows).
TEST(RecordsOfDays, ADateColumnSelectsTheDaysOfItsCell) {
    TEngineTestDatabase db{TTestEngine::SQLite};
    db.Execute("CREATE TABLE d (Day DATE, Amount REAL);"
               "INSERT INTO d VALUES ('2000-12-31', 1);"
               "INSERT INTO d VALUES ('2001-01-01', 2);"
               "INSERT INTO d VALUES ('2001-06-30', 3);"
               "INSERT INTO d VALUES ('2001-07-01', 4);"
               "INSERT INTO d VALUES ('2001-12-31', 5);"
               "INSERT INTO d VALUES ('2002-01-01', 6);");
    const struct {
        QString Dim, Cell;
        std::vector<double> Amounts;
    } cases[] = {
        {"Day", "Day=2001-01-01", {2}},
        {"Day", "Day=2001-12-31", {5}},
        {"Day:year", "Day=2001", {2, 3, 4, 5}},
        {"Day:month", "Day=Jan, 2002", {6}},
        {"Day:quarter", "Day=Q3, 2001", {4}},
        {"Day:year@2000-07-01", "Day=2001", {1, 2, 3}},
        {"Day:year@2000-07-01", "Day=2002", {4, 5, 6}},
    };
    for (const auto& c : cases) {
        const TRun run =
            RunPivra({"records", "--database", db.DatabaseName(), "--table", "d", "--dim", c.Dim,
                      "--sum", "Amount", "--cell", c.Cell, "--raw", "--format", "json"});
        ASSERT_EQ(run.Code, 0) << c.Cell.toStdString() << ": " << run.Err.toStdString();
        const QJsonObject records = QJsonDocument::fromJson(run.Out.toUtf8()).object();
        std::vector<double> amounts;
        for (const QJsonValue record : records["records"].toArray())
            amounts.push_back(record.toArray().at(1).toDouble());
        std::sort(amounts.begin(), amounts.end());
        EXPECT_EQ(amounts, c.Amounts) << c.Dim.toStdString() << " " << c.Cell.toStdString();
        EXPECT_EQ(records["count"].toInt(), int(c.Amounts.size())) << c.Cell.toStdString();
    }
}

// The cube keeps a null number as 0: the member 0 of a number dimension holds the records whose
// value is null (East's Qty), and the records behind it are those.
TEST_F(RecordsCommand, TheZeroMemberOfANumberHoldsItsNulls) {
    const TRun run =
        RunPivra(Sales.Base("records") + QStringList{"--dim", "Qty", "--sum", "Amount", "--cell",
                                                     "Qty=0", "--format", "json"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QJsonObject records = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    EXPECT_EQ(Amounts(records), std::vector<double>{2.25});
    EXPECT_EQ(records["count"].toInt(), 1);
}

TEST_F(RecordsCommand, NamesThatNameNothingAreReported) {
    const struct {
        QStringList Options;
        QString Error;
    } cases[] = {
        {{"--cell", "Nowhere=1"}, "--cell Nowhere: the cube has no dimension Nowhere"},
        {{"--cell", "Region=Atlantis"}, "--cell Region: Region has no member 'Atlantis'"},
        {{"--cell", "Region"}, "--cell Region: DIM=TEXT,..."},
        {{"--limit", "-3"}, "--limit -3: a number of records, 0 or more"},
    };
    for (const auto& c : cases) {
        const TRun run = Records(c.Options);
        EXPECT_EQ(run.Code, 2) << c.Options.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(c.Error)) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
    }
}

} // namespace

} // namespace pivra
