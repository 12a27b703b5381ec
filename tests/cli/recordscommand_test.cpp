// pivra records: the records behind one cell of a view over the small sales table, as JSON, CSV
// and text; the limit, the view's filters, and names that name nothing.

#include "clitesting.h"

#include "support/qstringprinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
