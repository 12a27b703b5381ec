// pivra view's analyst options: --sort, --top, --bottom, --filter and --show-as over a small
// SQLite table, every expected figure summed here from the table's rows; and their bad values.

#include "clitesting.h"

#include "cli/viewcommand.h"

#include "support/qstringprinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace pivra {

namespace {

// One record of the test table. kRows is both inserted into SQLite and summed in C++, so an added
// or changed row moves the computed sums with it, but not the figures written out by hand in the
// tests below.
struct TRow {
    const char* Region;
    const char* Product;
    // Whole numbers in kRows, so their sums are exact in a double and the tests can compare them
    // with ==.
    double Amount;
};

// Ties: North and South both sum to 12.
const TRow kRows[] = {{"East", "Fig", 5},    {"North", "Fig", 7},  {"West", "Pear", 20},
                      {"South", "Pear", 12}, {"North", "Pear", 5}, {"East", "Pear", 1},
                      {"Mid", "Fig", 3},     {"West", "Fig", 2}};

class ViewAnalysis : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with its own table
    // t filled from kRows.
    ViewAnalysis() {
        QString sql = "CREATE TABLE t (Region TEXT, Product TEXT, Amount REAL);";
        // Region and Product go between the SQL quotes as they stand, so a name in kRows must hold
        // no single quote.
        for (const TRow& row : kRows)
            sql += QStringLiteral("INSERT INTO t VALUES ('%1', '%2', %3);")
                       .arg(row.Region, row.Product)
                       .arg(row.Amount);
        Db.Execute(sql);
    }
    // Product is a dimension of the cube but is placed on neither rows nor columns, which leaves
    // one value column per region. The caller's options come last, after the fixed ones.
    TRun View(const QStringList& Options) {
        return RunPivra(QStringList{"view", "--database", Db.DatabaseName(), "--table", "t",
                                    "--dim", "Region", "--dim", "Product", "--sum", "Amount",
                                    "--rows", "Region", "--cols", "", "--format", "json"} +
                        Options);
    }
    // Row label -> raw value of the one column; labels in order.
    std::vector<std::pair<QString, double>> Rows(const QStringList& Options) {
        // A failed run is recorded with EXPECT because ASSERT needs a function returning void. The
        // text is then parsed regardless, and output that is not JSON gives an empty list, so the
        // caller's comparison fails as well.
        const TRun run = View(Options);
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        const QJsonObject view = QJsonDocument::fromJson(run.Out.toUtf8()).object();
        std::vector<std::pair<QString, double>> rows;
        const QJsonArray labels = view["rows"].toArray(), raw = view["raw"].toArray();
        // Labels and raw values are parallel arrays: entry r of both belongs to the same view row,
        // and [0] takes the only row dimension and the only column.
        for (qsizetype r = 0; r < labels.size(); ++r)
            rows.emplace_back(labels[r].toArray()[0].toString(), raw[r].toArray()[0].toDouble());
        return rows;
    }
    // The map's ascending keys double as the expected member order: East 6, Mid 3, North 12, South
    // 12, West 22. Tests that walk it beside the view's rows depend on that.
    static std::map<QString, double> Sums() {
        std::map<QString, double> sums;
        for (const TRow& row : kRows)
            sums[row.Region] += row.Amount;
        return sums;
    }
    // 55 for the rows above. Sorting or folding members must leave this figure unchanged, while a
    // filter lowers it.
    static double Total() {
        double total = 0;
        for (const TRow& row : kRows)
            total += row.Amount;
        return total;
    }
    TEngineTestDatabase Db{TTestEngine::SQLite};
};

// Label of the total row, which the expectations place last.
const QString kTotal = QString::fromUtf8("小計/總計");
// Label of the row that gathers the members --top or --bottom leaves out. It stands after the kept
// members and before the total.
const QString kOthers = QString::fromUtf8("其他");

TEST_F(ViewAnalysis, SortByLabelAndByValueKeepsTiesInMemberOrder) {
    const std::map<QString, double> sums = Sums();
    std::vector<QString> members;
    for (const auto& [region, sum] : sums)
        members.push_back(region); // member order: ascending
    // Sort is the text given to the command; the two flags choose the matching comparison for the
    // expected order.
    const struct {
        const char* Sort;
        bool ByValue, Descending;
    } cases[] = {{"label", false, false},
                 {"label-desc", false, true},
                 {"value", true, false},
                 {"value-desc", true, true}};
    for (const auto& c : cases) {
        std::vector<QString> expected = members;
        // The sort must be stable and start from member order, so that equal sums keep that order
        // in both directions. By value the regions run Mid, East, North, South, West; by
        // value-desc West, North, South, East, Mid, which is not the plain reverse, as North still
        // precedes South.
        std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
            if (c.ByValue) return c.Descending ? sums.at(a) > sums.at(b) : sums.at(a) < sums.at(b);
            return c.Descending ? a > b : a < b;
        });
        const auto rows = Rows({"--sort", QStringLiteral("Region:") + c.Sort});
        // One row more than the members, for the total. ASSERT stops here on a short result,
        // before the loop indexes past its end.
        ASSERT_EQ(rows.size(), expected.size() + 1) << c.Sort;
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(rows[k].first, expected[k]) << c.Sort << " row " << k;
            EXPECT_EQ(rows[k].second, sums.at(expected[k])) << c.Sort << " row " << k;
        }
        EXPECT_EQ(rows.back(), std::make_pair(kTotal, Total())) << c.Sort;
    }
}

TEST_F(ViewAnalysis, TopAndBottomFoldTheOthersAndKeepTheTotal) {
    const std::map<QString, double> sums = Sums(); // East 6, Mid 3, North 12, South 12, West 22
    // The ranking picks West (22) and North (12), but the kept rows stay in member order, so North
    // is printed before West. East, Mid and South fold into 21.
    const auto top = Rows({"--top", "Region:2"});
    const std::vector<std::pair<QString, double>> expectedTop = {
        {"North", 12}, {"West", 22}, {kOthers, 6 + 3 + 12}, {kTotal, Total()}};
    EXPECT_EQ(top, expectedTop) << "North and South tie; member order keeps North";
    // The ranking goes by value even when the rows are sorted by label: the last region by
    // label-desc is East, yet Mid, with the smallest sum, is the one kept.
    const auto bottom = Rows({"--bottom", "Region:1", "--sort", "Region:label-desc"});
    const std::vector<std::pair<QString, double>> expectedBottom = {
        {"Mid", 3}, {kOthers, Total() - 3}, {kTotal, Total()}};
    EXPECT_EQ(bottom, expectedBottom);
    // With five regions, a top of five leaves nothing to fold, so the result is the five members
    // and the total.
    EXPECT_EQ(Rows({"--top", "Region:5"}).size(), sums.size() + 1) << "no others for five";
}

TEST_F(ViewAnalysis, FiltersKeepOrDropMembersAndTotalOverTheKept) {
    // The filter lists West first, but the rows keep member order. The total covers the kept
    // regions only: 6 + 22 = 28.
    const std::vector<std::pair<QString, double>> kept = {{"East", 6}, {"West", 22}, {kTotal, 28}};
    EXPECT_EQ(Rows({"--filter", "Region=West,East"}), kept);
    // The same list with != gives the complement, and its 27 plus the 28 above make the full 55.
    const auto dropped = Rows({"--filter", "Region!=West,East"});
    const std::vector<std::pair<QString, double>> rest = {
        {"Mid", 3}, {"North", 12}, {"South", 12}, {kTotal, 27}};
    EXPECT_EQ(dropped, rest);
    // A closed dimension's filter: only Fig.
    const std::vector<std::pair<QString, double>> figs = {
        {"East", 5}, {"Mid", 3}, {"North", 7}, {"West", 2}, {kTotal, 17}};
    EXPECT_EQ(Rows({"--filter", "Product=Fig"}), figs) << "South sold no Fig";
}

TEST_F(ViewAnalysis, ShowAsGivesSharesAsRawValuesAndPercentTexts) {
    const TRun run = View({"--show-as", "total"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QJsonObject view = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    const std::map<QString, double> sums = Sums();
    const QJsonArray raw = view["raw"].toArray(), values = view["values"].toArray();
    size_t r = 0;
    for (const auto& [region, sum] : sums) {
        // The raw value is the fraction and the text is its percentage to one decimal. East gives
        // 6 / 55, about 0.109, shown as "10.9%".
        EXPECT_DOUBLE_EQ(raw[qsizetype(r)].toArray()[0].toDouble(), sum / Total())
            << region.toStdString();
        EXPECT_EQ(values[qsizetype(r)].toArray()[0].toString(),
                  QString::number(100 * sum / Total(), 'f', 1) + "%")
            << region.toStdString();
        ++r;
    }
    // After the loop r equals the number of regions, which is the index of the total row.
    EXPECT_EQ(values[qsizetype(r)].toArray()[0].toString(), "100.0%");
    const auto running = Rows({"--show-as", "running-rows"});
    double sofar = 0;
    r = 0;
    // Each row adds its own sum to those before it, in member order: 6, 9, 21, 33, 55.
    for (const auto& [region, sum] : sums) {
        sofar += sum;
        EXPECT_DOUBLE_EQ(running[r++].second, sofar) << region.toStdString();
    }
}

// Two summaries that rank the regions in opposite orders: the ranking follows the summary that
// --summary names, whatever the first one is.
TEST(ViewAnalysisSummary, SortAndTopRankByTheSummaryShown) {
    // Amount ranks the regions A, C, B and Qty ranks them B, C, A, so ranking by the first summary
    // would turn the expected labels around. The values are Qty figures, with others of 5 + 1 = 6
    // for the top and 10 + 5 = 15 for the bottom.
    TEngineTestDatabase db{TTestEngine::SQLite};
    db.Execute("CREATE TABLE t (Region TEXT, Amount REAL, Qty INTEGER);"
               "INSERT INTO t VALUES ('A', 10, 1);"
               "INSERT INTO t VALUES ('B', 1, 10);"
               "INSERT INTO t VALUES ('C', 5, 5);");
    const struct {
        QStringList Options;
        QStringList Labels;
        std::vector<double> Values;
    } cases[] = {
        {{"--sort", "Region:value-desc"}, {"B", "C", "A", kTotal}, {10, 5, 1, 16}},
        {{"--sort", "Region:value"}, {"A", "C", "B", kTotal}, {1, 5, 10, 16}},
        {{"--top", "Region:1"}, {"B", kOthers, kTotal}, {10, 6, 16}},
        {{"--bottom", "Region:1"}, {"A", kOthers, kTotal}, {1, 15, 16}},
    };
    for (const auto& c : cases) {
        const TRun run =
            RunPivra(QStringList{"view", "--database", db.DatabaseName(), "--table", "t", "--dim",
                                 "Region", "--sum", "Amount", "--sum", "Qty", "--rows", "Region",
                                 "--summary", "Qty", "--format", "json"} +
                     c.Options);
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        const QJsonObject view = QJsonDocument::fromJson(run.Out.toUtf8()).object();
        QStringList labels;
        std::vector<double> values;
        const QJsonArray rows = view["rows"].toArray(), raw = view["raw"].toArray();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            labels << rows[r].toArray()[0].toString();
            values.push_back(raw[r].toArray()[0].toDouble());
        }
        EXPECT_EQ(labels, c.Labels) << c.Options.join(' ').toStdString();
        EXPECT_EQ(values, c.Values) << c.Options.join(' ').toStdString();
    }
}

// Month and quarter members hold a comma ("Jan, 2002"): a filter names them all the same.
TEST(ViewAnalysisFilter, MembersWhoseTextsHoldCommasAreNamed) {
    TEngineTestDatabase db{TTestEngine::SQLite};
    db.Execute("CREATE TABLE d (Day DATE, Amount REAL);"
               "INSERT INTO d VALUES ('2001-07-01', 1);"
               "INSERT INTO d VALUES ('2001-08-01', 2);"
               "INSERT INTO d VALUES ('2002-01-15', 4);");
    // Splitting the second filter at each comma would yield "Jul" and "2001", which are no
    // members, so the text has to be matched against whole member names. The labels come in date
    // order, July 2001 before January 2002, not alphabetically.
    const struct {
        QString Filter;
        QStringList Labels;
        double Total;
    } cases[] = {
        {"Day=Jan, 2002", {"Jan, 2002", kTotal}, 4},
        {"Day=Jul, 2001,Jan, 2002", {"Jul, 2001", "Jan, 2002", kTotal}, 5},
        {"Day!=Aug, 2001", {"Jul, 2001", "Jan, 2002", kTotal}, 5},
    };
    for (const auto& c : cases) {
        const TRun run = RunPivra({"view", "--database", db.DatabaseName(), "--table", "d", "--dim",
                                   "Day:month", "--sum", "Amount", "--rows", "Day", "--filter",
                                   c.Filter, "--format", "json"});
        ASSERT_EQ(run.Code, 0) << c.Filter.toStdString() << ": " << run.Err.toStdString();
        const QJsonObject view = QJsonDocument::fromJson(run.Out.toUtf8()).object();
        QStringList labels;
        for (const QJsonValue row : view["rows"].toArray())
            labels << row.toArray()[0].toString();
        EXPECT_EQ(labels, c.Labels) << c.Filter.toStdString();
        // The last row is the total over the kept months, for example 1 + 4 = 5 when August is
        // dropped.
        EXPECT_EQ(view["raw"].toArray().last().toArray()[0].toDouble(), c.Total)
            << c.Filter.toStdString();
    }
}

TEST_F(ViewAnalysis, BadValuesAreNamed) {
    // The first five cases break an option's own syntax, the next two name a dimension or member
    // the cube lacks, and the last excludes both products, leaving nothing to show. For that one
    // only the start of the message is checked.
    const struct {
        QStringList Options;
        int Code;
        QString Error;
    } cases[] = {
        {{"--sort", "Region:sideways"},
         2,
         "--sort Region:sideways: DIM:label, DIM:label-desc, DIM:value or DIM:value-desc"},
        {{"--top", "Region:0"}, 2, "--top Region:0: DIM:N with N at least 1"},
        {{"--bottom", "Region"}, 2, "--bottom Region: DIM:N with N at least 1"},
        {{"--filter", "Region"}, 2, "--filter Region: DIM=TEXT[,TEXT...] or DIM!=TEXT[,TEXT...]"},
        {{"--show-as", "upside"},
         2,
         "--show-as upside: total, row, column, parent, running-rows or running-columns"},
        {{"--sort", "Nope:label"}, 2, "--sort Nope: the cube has no dimension Nope"},
        {{"--filter", "Region=Atlantis"}, 2, "--filter Region: Region has no member 'Atlantis'"},
        {{"--filter", "Product!=Fig,Pear"}, 2, "--filter Product: "},
    };
    for (const auto& c : cases) {
        const TRun run = View(c.Options);
        EXPECT_EQ(run.Code, c.Code) << c.Options.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(c.Error))
            << c.Options.join(' ').toStdString() << ": " << run.Err.toStdString();
        // A rejected option must leave standard output empty, so that a reader of the JSON never
        // gets part of a view.
        EXPECT_TRUE(run.Out.isEmpty()) << c.Options.join(' ').toStdString();
    }
}

} // namespace

} // namespace pivra
