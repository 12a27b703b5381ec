// The pivra view command: the cross-tab as text, CSV and JSON over a small table, the layout its
// options ask for, its failures, and the demo's orders with totals that add up.

#include "clitesting.h"

#include "cli/viewcommand.h"
#include "sample/sampleorders.h"
#include "source/outputtext.h"

#include "support/qstringprinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace pivra {

namespace {

// Runs the view command over the small sales table and over the demo's orders, and compares its
// text, CSV and JSON. View adds two dimensions and a sum to the arguments of the table; ViewJson
// parses the result for tests that look at parts of it. The command first builds the cube and then
// lays out the axes, so a wrong axis name is reported only after a build that worked. The later
// tests cover the parser, value texts and column widths alone, and then check that totals add up
// on a larger table.
class ViewCommand : public ::testing::Test {
protected:
    // Region and the year of Day as dimensions, the sum of Amount.
    TRun View(const QStringList& Options) {
        // The caller's options come last, after the table and the fields shared by the tests of
        // this class.
        return RunPivra(Sales.Base("view") +
                        QStringList{"--dim", "Region", "--dim", "Day:year", "--sum", "Amount"} +
                        Options);
    }
    QJsonObject ViewJson(const QStringList& Options) {
        const TRun run = View(Options + QStringList{"--format", "json"});
        // An EXPECT, since a gtest ASSERT can't be used in a function that returns a value. After
        // a failed run the caller gets whatever the output parses to, an empty object if there is
        // none.
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        return QJsonDocument::fromJson(run.Out.toUtf8()).object();
    }
    TSalesDatabase Sales;
};

// Regions East and North, years 2003 and 2004; East has no 2004.
TEST_F(ViewCommand, TextShowsCaptionsLabelsTotalsAndValuesInAlignedColumns) {
    // The year stands under the field's own name, Day. East 2004 stays blank, not $0.00, and the
    // blank still takes up its column so that North's $4.00 lines up.
    const TRun run = View({"--rows", "Day", "--cols", "Region"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // 小計/總計 is nine columns wide on a terminal.
    EXPECT_EQ(run.Out, QStringLiteral("           Region\n"
                                      "Day          East   North  小計/總計\n"
                                      "2003        $2.25  $11.50     $13.75\n"
                                      "2004                $4.00      $4.00\n"
                                      "小計/總計   $2.25  $15.50     $17.75\n"));
    EXPECT_EQ(View({}).Out, run.Out) << "without --rows and --cols the first layout stands: the "
                                        "first dimension on the columns, the second on the rows";
}

TEST_F(ViewCommand, CsvHasTheGridsCellsWithNestedColumnLabels) {
    const TRun run = View({"--cols", "Region,Day", "--format", "csv"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // The heading line names the summary first.
    EXPECT_EQ(run.Out, QStringLiteral("Amount的總值,,,,,\n"
                                      "Region,Day,,,,\n"
                                      "East,,North,,,小計/總計\n"
                                      "2003,小計/總計,2003,2004,小計/總計,\n"
                                      "$2.25,$2.25,$11.50,$4.00,$15.50,$17.75\n"));
}

TEST_F(ViewCommand, JsonLabelsTheFirstPositionOfEachRunAndNullsEmptyCells) {
    // An empty label repeats the one above it, so ["","2004"] belongs to North. No dimension on
    // the columns still leaves one column, which is why cols holds one empty list.
    const TRun nested = View({"--rows", "Region,Day", "--format", "json"});
    ASSERT_EQ(nested.Code, 0) << nested.Err.toStdString();
    EXPECT_EQ(nested.Out,
              QStringLiteral("{\"rowDimensions\":[\"Region\",\"Day\"],\"colDimensions\":[],"
                             "\"rows\":[[\"East\",\"2003\"],[\"\",\"小計/總計\"],"
                             "[\"North\",\"2003\"],[\"\",\"2004\"],[\"\",\"小計/總計\"],"
                             "[\"小計/總計\",\"\"]],\"cols\":[[]],"
                             "\"values\":[[\"$2.25\"],[\"$2.25\"],[\"$11.50\"],[\"$4.00\"],"
                             "[\"$15.50\"],[\"$17.75\"]],"
                             "\"raw\":[[2.25],[2.25],[11.5],[4],[15.5],[17.75]]}\n"));
    // Row 2004 shows both forms of an empty cell: an empty text in values and null in raw, so a
    // reader of raw can tell it from zero.
    const TRun crossed = View({"--rows", "Day", "--cols", "Region", "--format", "json"});
    EXPECT_EQ(crossed.Out,
              QStringLiteral("{\"rowDimensions\":[\"Day\"],\"colDimensions\":[\"Region\"],"
                             "\"rows\":[[\"2003\"],[\"2004\"],[\"小計/總計\"]],"
                             "\"cols\":[[\"East\"],[\"North\"],[\"小計/總計\"]],"
                             "\"values\":[[\"$2.25\",\"$11.50\",\"$13.75\"],"
                             "[\"\",\"$4.00\",\"$4.00\"],[\"$2.25\",\"$15.50\",\"$17.75\"]],"
                             "\"raw\":[[2.25,11.5,13.75],[null,4,4],[2.25,15.5,17.75]]}\n"));
}

TEST_F(ViewCommand, SparseOptionsKeepTheRowsAndColumnsWithoutData) {
    // Joins the two labels of a row as "first|second"; nothing before the bar means that the first
    // label carries on from an earlier row.
    const auto rows = [](const QJsonObject& View) {
        QStringList labels;
        for (const QJsonValue row : View["rows"].toArray())
            labels << row.toArray().at(0).toString() + "|" + row.toArray().at(1).toString();
        return labels;
    };
    EXPECT_EQ(
        rows(ViewJson({"--rows", "Region,Day"})),
        (QStringList{"East|2003", "|小計/總計", "North|2003", "|2004", "|小計/總計", "小計/總計|"}))
        << "East has no 2004";
    // Two regions of two years and a subtotal each, plus the grand total, make 7 rows instead of
    // 6; the added one is East 2004.
    const QStringList sparse = rows(ViewJson({"--rows", "Region,Day", "--sparse-rows"}));
    EXPECT_EQ(sparse, (QStringList{"East|2003", "|2004", "|小計/總計", "North|2003", "|2004",
                                   "|小計/總計", "小計/總計|"}));
    const QJsonObject columns = ViewJson({"--cols", "Region,Day", "--sparse-cols"});
    EXPECT_EQ(columns["cols"].toArray().size(), 7) << "East 2004 kept on the columns";
    // Column 1 is East 2004, after East 2003. A default QJsonValue is null, so the cell exists but
    // has no value.
    EXPECT_EQ(columns["raw"].toArray().at(0).toArray().at(1), QJsonValue()) << "and empty";
}

TEST_F(ViewCommand, ADimensionNamedByNeitherAxisIsClosed) {
    // Naming one axis sets the whole layout: Day is on neither, so its years are added up, 11.50 +
    // 4.00 = 15.50 for North.
    const QJsonObject view = ViewJson({"--cols", "Region"});
    EXPECT_EQ(view["rowDimensions"].toArray().size(), 0);
    EXPECT_EQ(view["rows"].toArray(), QJsonArray({QJsonArray()})) << "one row, no label";
    EXPECT_EQ(view["values"].toArray(), QJsonArray({QJsonArray({"$2.25", "$15.50", "$17.75"})}));
    // An empty --rows is still a layout. It closes both dimensions, whereas leaving the option out
    // gives the first layout.
    const QJsonObject none = ViewJson({"--rows", ""});
    EXPECT_EQ(none["values"].toArray(), QJsonArray({QJsonArray({"$17.75"})})) << "the grand total";
}

TEST_F(ViewCommand, BadNamesAndFailedBuildsAreReported) {
    const TRun unknown = View({"--rows", "Day,Nope"});
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_TRUE(unknown.Out.isEmpty());
    EXPECT_EQ(unknown.Err, QStringLiteral("pivra view: --rows Nope: the cube has no dimension Nope "
                                          "(its dimensions: Region, Day)\n"));
    const TRun fixed = RunPivra(Sales.Base("view") + QStringList{"--dim", "Region:value=North",
                                                                 "--dim", "Day:year", "--sum",
                                                                 "Amount", "--cols", "Region"});
    EXPECT_EQ(fixed.Code, 2);
    EXPECT_EQ(fixed.Err, QStringLiteral("pivra view: --cols Region: the dimension is fixed to one "
                                        "member by its binning\n"));
    const TRun failed = RunPivra(Sales.Base("view"));
    EXPECT_EQ(failed.Code, 1);
    EXPECT_TRUE(failed.Err.startsWith(
        QStringLiteral("統計軸與彙總欄無法自行決定.  請自行設定統計表格式\nfields: Region (text)")))
        << failed.Err.toStdString();
    EXPECT_TRUE(failed.Err.endsWith("--table sales --dim Region --dim Day:year --sum Amount\n"))
        << failed.Err.toStdString();
    const TRun option = RunPivra(Sales.Base("view") + QStringList{"--cols"});
    EXPECT_EQ(option.Code, 2);
    EXPECT_TRUE(option.Err.startsWith("pivra view: --cols needs a value\nusage: pivra cube"))
        << option.Err.toStdString();
}

// --summary picks the summary shown, by its name or its field's name, and the outputs name it:
// the text's and the CSV's corner cell (a row of its own above the row dimensions' names when no
// dimension is open on the columns), the JSON's "summary".
TEST_F(ViewCommand, TheSummaryNamedIsShownAndNamed) {
    const QStringList two = {"--count", "Qty"};
    const struct {
        QStringList Options;
        QString Out;
    } cases[] = {
        {{"--summary", "Qty", "--rows", "Day", "--cols", "Region"},
         "Qty的總筆數  Region\n"
         "Day            East  North  小計/總計\n"
         "2003              0      2          2\n"
         "2004                     1          1\n"
         "小計/總計                3          3\n"},
        // The CSV's heading line names it first, and the header over the data column again.
        {{"--summary", "Qty的總筆數", "--rows", "Region", "--format", "csv"},
         "Qty的總筆數,\nRegion,Qty的總筆數\nEast,\nNorth,3\n小計/總計,3\n"},
        {{"--summary", "Amount", "--rows", "Region", "--format", "csv"},
         "Amount的總值,\nRegion,Amount的總值\nEast,$2.25\nNorth,$15.50\n小計/總計,$17.75\n"},
        {{"--summary", "Qty", "--cols", "Region", "--format", "json"},
         "{\"summary\":\"Qty的總筆數\",\"rowDimensions\":[],\"colDimensions\":[\"Region\"],"
         "\"rows\":[[]],\"cols\":[[\"East\"],[\"North\"],[\"小計/總計\"]],"
         "\"values\":[[\"\",\"3\",\"3\"]],\"raw\":[[null,3,3]]}\n"},
    };
    for (const auto& c : cases) {
        const TRun run = View(two + c.Options);
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, c.Out) << c.Options.join(' ').toStdString();
    }
    const TRun unknown = View(two + QStringList{"--summary", "Nope"});
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_EQ(unknown.Err,
              QStringLiteral("pivra view: --summary Nope: the cube has no summary Nope "
                             "(its summaries: Amount的總值, Qty的總筆數)\n"));
}

TEST(ViewArguments, BadArgumentsAreNamed) {
    const struct {
        QStringList Arguments;
        QString Error;
    } cases[] = {
        {{"--table", "t", "--format", "xml"}, "--format xml: text, csv, json or xlsx"},
        {{"--table", "t", "--format", "text", "--rows"}, "--rows needs a value"},
        {{"--table", "t", "--rows", "A,B", "--cols", "B"},
         "B is named more than once by --rows and --cols"},
        {{"--table", "t", "--rows", "A", "--rows", "A"},
         "A is named more than once by --rows and --cols"},
        {{"--table", "t", "--bogus", "1"}, "unknown argument --bogus"},
        {{"--rows", "A"}, "name one of --table, --sql or --csv"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseViewArguments(c.Arguments, error)) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(error, c.Error) << c.Arguments.join(' ').toStdString();
    }
}

TEST(ViewArguments, AxesAddUpAndTheCubesOptionsPassThrough) {
    QString error;
    // --sql takes the next argument whatever it looks like, so the first --sparse-rows is the
    // query text and not a switch.
    const auto options =
        ParseViewArguments({"--sql", "--sparse-rows", "--rows", "A, B", "--rows", "C",
                            "--sparse-cols", "--dim", "A:year", "--format", "csv"},
                           error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->Cube.Sql, QString("--sparse-rows")) << "an option's value is its value";
    EXPECT_FALSE(options->SparseRows);
    EXPECT_TRUE(options->SparseCols);
    // A second --rows adds to the first, and the blank after the comma is dropped.
    EXPECT_EQ(options->Rows, (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(options->Layout);
    EXPECT_EQ(options->Format, QString("csv"));
    // --dim is not an option of the view itself; it reaches the cube's options with its binning
    // intact.
    ASSERT_EQ(options->Cube.Fields.size(), 1u);
    EXPECT_EQ(options->Cube.Fields[0].Bin, binYear);
}

// Wide characters count twice when the columns are lined up.
// JSON has no infinities: a float that is not finite is no value, in JSON and CSV alike.
TEST(OutputText, ValuesAsJsonAndAsCsvFields) {
    const double inf = std::numeric_limits<double>::infinity();
    // Currency is held in units of 1/10000, so -12345 is -1.2345. 6000000000 does not fit in 32
    // bits. The quote is escaped for JSON but comes back unchanged for CSV, so quoting a CSV field
    // is not part of ValueText.
    const struct {
        Variant Value;
        const char* Json;
        const char* Csv;
    } cases[] = {
        {Variant(2.5), "2.5", "2.5"},
        {Variant(inf), "null", ""},
        {Variant(-inf), "null", ""},
        {Variant::Null(), "null", ""},
        {Variant::FromCurrency(-12345), "-1.2345", "-1.2345"},
        {Variant::FromInt64(6000000000), "6000000000", "6000000000"},
        {Variant("a\"b"), "\"a\\\"b\"", "a\"b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueText(c.Value, true), QString::fromUtf8(c.Json)) << c.Json;
        EXPECT_EQ(ValueText(c.Value, false), QString::fromUtf8(c.Csv)) << c.Csv;
    }
}

TEST(ViewText, WideCharactersTakeTwoColumns) {
    // Width is counted per character on screen, not per QChar: the four Chinese characters of
    // 小計/總計 take 8 columns and the slash 1. A half-width kana takes 1 and a full-width letter 2, a
    // combining accent takes none, and the last case is a surrogate pair that forms one wide
    // character.
    const struct {
        QString Text;
        int Width;
    } cases[] = {{"", 0},    {"East", 4},    {"台北", 4}, {"小計/總計", 9},
                 {"ｱＡ", 3}, {"e\u0301", 1}, {"한국", 4}, {QString::fromUcs4(U"\U00020000"), 2}};
    for (const auto& c : cases)
        EXPECT_EQ(TerminalWidth(c.Text), c.Width) << c.Text.toStdString();
}

// A member holding a terminal's escape sequence was written raw: the text view shows it.
TEST(ViewText, ControlCharactersOfTheDataAreWrittenAsVisibleEscapes) {
    TEngineTestDatabase db(TTestEngine::SQLite);
    db.Execute(
        QStringLiteral("CREATE TABLE t (City TEXT, Amount INTEGER);"
                       "INSERT INTO t VALUES ('a' || char(27) || '[2J' || char(10) || 'b', 5);"
                       "INSERT INTO t VALUES ('c' || char(7) || char(155), 1);"));
    const TRun run = RunPivra({"view", "--database", db.DatabaseName(), "--table", "t", "--dim",
                               "City", "--sum", "Amount", "--rows", "City"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("City\n"
                                      "a\\x1b[2J\\nb  5\n"
                                      "c\\x07\\x9b    1\n"
                                      "小計/總計    6\n"));
}

// Emoji take two columns as terminals draw them: outside the blocks of faces (a rocket, a check
// mark), as one picture for a sequence joined by ZWJ, for a flag's two letters, and for a
// character shown as an emoji by its presentation selector.
TEST(ViewText, EmojiTakeTheColumnsATerminalGivesThem) {
    const struct {
        const char32_t* Text;
        int Width;
    } cases[] = {
        {U"\U0001F680", 2},                                 // rocket
        {U"\u2705", 2},                                     // white heavy check mark
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467", 2}, // a family, joined by ZWJ
        {U"\U0001F1F9\U0001F1FC", 2},                       // the flag of two regional indicators
        {U"\u2764\uFE0F", 2},                               // heart with emoji presentation
        {U"a\U0001F680b", 4},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUcs4(c.Text);
        EXPECT_EQ(TerminalWidth(text), c.Width) << text.toStdString();
    }
}

TEST(ViewText, ChineseMembersLineUpWithTheirValues) {
    TEngineTestDatabase db(TTestEngine::SQLite);
    db.Execute(QStringLiteral("CREATE TABLE t (City TEXT, Amount INTEGER);"
                              "INSERT INTO t VALUES ('台北', 5);"
                              "INSERT INTO t VALUES ('Tainan', 120);"));
    const TRun run = RunPivra({"view", "--database", db.DatabaseName(), "--table", "t", "--dim",
                               "City", "--sum", "Amount", "--rows", "City"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // Each line below the heading is 14 columns wide: 9 for the widest label, a gap of 2 and 3 for
    // the number. 台北 has 2 characters but takes 4 columns, so it is followed by 9 blanks and not
    // 11. The amounts are integers and get no dollar sign.
    EXPECT_EQ(run.Out, QStringLiteral("City\n"
                                      "Tainan     120\n"
                                      "台北         5\n"
                                      "小計/總計  125\n"));
}

TEST(PivraCommand, HelpPrintsTheUsageOfBothCommands) {
    const TRun run = RunPivra({"--help"});
    // Help that was asked for is a success and goes to standard output; the usage shown for a
    // wrong command goes to standard error with code 2.
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Out.startsWith("usage: pivra cube")) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("pivra view")) << run.Out.toStdString();
    EXPECT_TRUE(run.Err.isEmpty());
}

// The generated version header carries the project's version (given to this test by the build).
TEST(PivraCommand, VersionPrintsTheProjectsVersion) {
    const TRun run = RunPivra({"--version"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, QStringLiteral("pivra " PIVRA_PROJECT_VERSION "\n"));
    EXPECT_TRUE(run.Err.isEmpty());
}

// The demo's orders by sale year and customer: the last row and the last column are the totals,
// and each total is the sum of its row or column (in cents, as the amounts are).
TEST(ViewDemoOrders, TheTotalRowAndColumnAreTheSumsOfTheirRowsAndColumns) {
    QTemporaryDir folder;
    const QString path = EnsureDemoOrders(folder.path());
    // SQLite has already summed by customer and year, so the cube takes its dimensions and its
    // summary from the query without options.
    const TRun run =
        RunPivra({"view", "--database", path, "--sql",
                  "SELECT CustNo, strftime('%Y', SaleDate) AS SaleYear, SUM(ItemsTotal) AS Total "
                  "FROM orders GROUP BY 1, 2",
                  "--rows", "SaleYear", "--cols", "CustNo", "--format", "json"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QJsonObject view = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    const QJsonArray rows = view["rows"].toArray(), cols = view["cols"].toArray();
    // The sizes are asserted before the loops, which take the last row and column to be the
    // totals.
    ASSERT_EQ(rows.size(), 5 + 1) << "five sale years and the total";
    ASSERT_EQ(cols.size(), 60 + 1) << "sixty customers and the total";
    EXPECT_EQ(rows.last().toArray(), QJsonArray({"小計/總計"}));
    EXPECT_EQ(cols.last().toArray(), QJsonArray({"小計/總計"}));
    const QJsonArray raw = view["raw"].toArray();
    // JSON numbers are doubles; rounding to whole cents lets the sums be compared exactly. A null
    // cell reads as 0 here and adds nothing.
    const auto cents = [&](qsizetype r, qsizetype c) {
        return std::llround(raw[r].toArray()[c].toDouble() * 100);
    };
    const qsizetype lastRow = rows.size() - 1, lastCol = cols.size() - 1;
    int64_t all = 0;
    // Stops before the total row, which would otherwise be counted twice in all.
    for (qsizetype r = 0; r < lastRow; ++r) {
        int64_t sum = 0;
        for (qsizetype c = 0; c < lastCol; ++c)
            sum += cents(r, c);
        EXPECT_EQ(cents(r, lastCol), sum) << "row " << r;
        all += sum;
    }
    for (qsizetype c = 0; c < lastCol; ++c) {
        int64_t sum = 0;
        for (qsizetype r = 0; r < lastRow; ++r)
            sum += cents(r, c);
        EXPECT_EQ(cents(lastRow, c), sum) << "column " << c;
    }
    // The corner has to equal the sum of the row totals, so rows and grand total are tied together
    // as well as the columns.
    EXPECT_EQ(cents(lastRow, lastCol), all);
    // Without this a table of nothing but zeros would pass all the sums above.
    EXPECT_GT(all, 0);
}

// Every raw value of a view in cents (-1 for an empty cell): the query's SUM is a float, the
// table's ItemsTotal a currency.
std::vector<std::vector<int64_t>> Cents(const QJsonValue& Raw) {
    // Keeps the shape of the table, rows of columns, so that two views can be compared with a
    // single equality. An empty cell gets a value no order amount has, and so differs from a zero.
    std::vector<std::vector<int64_t>> cents;
    for (const QJsonValue& row : Raw.toArray()) {
        cents.emplace_back();
        for (const QJsonValue& value : row.toArray())
            cents.back().push_back(value.isNull() ? -1 : std::llround(value.toDouble() * 100));
    }
    return cents;
}

// The demo's own map names the year of SaleDate "SaleYear"; --rows finds a binned date dimension by
// that name, by its field name and by its display name, and the view equals the grouped query's.
TEST(ViewDemoOrders, ABinnedDateIsFoundByItsYearNameItsFieldAndItsDisplayName) {
    QTemporaryDir folder;
    const QString path = EnsureDemoOrders(folder.path());
    // Every view in this test has the customers on the columns; the callers choose the source of
    // the data and the rows.
    const auto view = [&](const QStringList& Options) {
        const TRun run = RunPivra(QStringList{"view", "--database", path, "--format", "json"} +
                                  Options + QStringList{"--cols", "CustNo"});
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        return QJsonDocument::fromJson(run.Out.toUtf8()).object();
    };
    // The reference: here SaleYear is a real column of the query, with the year as text, and no
    // binning takes part.
    const QJsonObject grouped =
        view({"--sql",
              "SELECT CustNo, strftime('%Y', SaleDate) AS SaleYear, SUM(ItemsTotal) AS Total "
              "FROM orders GROUP BY 1, 2",
              "--rows", "SaleYear"});
    // The lower-case spelling shows that the comparison ignores case.
    for (const char* name : {"SaleYear", "saleyear", "SaleDate"}) {
        const QJsonObject binned = view({"--table", "orders", "--dim", "CustNo", "--dim",
                                         "SaleDate:year", "--sum", "ItemsTotal", "--rows", name});
        EXPECT_EQ(binned["rows"], grouped["rows"]) << name;
        EXPECT_EQ(binned["cols"], grouped["cols"]) << name;
        // Compared in cents, because one side comes from a float sum and the other from currency;
        // the labels above must match as they are.
        EXPECT_EQ(Cents(binned["raw"]), Cents(grouped["raw"])) << name;
    }
    // The name SaleYear exists only through the dimension on SaleDate, so without that --dim it
    // must be unknown although the table has the field.
    const TRun unknown = RunPivra({"view", "--database", path, "--table", "orders", "--dim",
                                   "CustNo", "--sum", "ItemsTotal", "--rows", "SaleYear"});
    EXPECT_NE(unknown.Code, 0) << "SaleDate is no dimension here";
    EXPECT_TRUE(unknown.Err.contains("SaleYear")) << unknown.Err.toStdString();
    // Two of those names are one dimension: refused as a name given twice is.
    for (const QStringList& twice : {QStringList{"--rows", "SaleYear", "--cols", "SaleDate"},
                                     QStringList{"--rows", "SaleYear,SaleDate"}}) {
        // As texts the two names differ, so the parser's check for repeats lets them through. They
        // turn out to be one dimension only when they are looked up in the cube, and the message
        // then gives both names.
        const TRun run = RunPivra(QStringList{"view", "--database", path, "--table", "orders",
                                              "--dim", "SaleDate:year", "--sum", "ItemsTotal"} +
                                  twice);
        EXPECT_EQ(run.Code, 2) << twice.join(' ').toStdString();
        EXPECT_EQ(run.Err, "pivra view: SaleYear and SaleDate name the same dimension\n");
    }
}

} // namespace

} // namespace pivra
