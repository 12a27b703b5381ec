// The pivra cube command: its arguments, its JSON and CSV output over a small table, and its
// failures.

#include "clitesting.h"

#include "cli/cubecommand.h"
#include "cli/terminalprogress.h"
#include "cube/progressdialog.h"

#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Checks pivra's cube command from argument list to printed text, and some of its parts alone. The
// command tests hand arguments to RunPivra and compare the exit status, standard output and
// standard error with expected texts, often to the last character, so a change of wording or
// layout shows up here. The argument tests call the parser directly and need no database, and the
// progress test feeds stages to the terminal display. Status 0 is a finished run, 1 a run that
// failed, 2 a refused command line. Expected numbers rest on the rows that the sales table starts
// with.
class CubeCommand : public ::testing::Test {
protected:
    QStringList Base() const { return Sales.Base("cube"); }
    // GoogleTest constructs a new fixture object for each test, so rows that one test inserts here
    // do not reach the exact totals another test expects.
    TSalesDatabase Sales;
};

// A coordinate is an index into the members of its dimension, and -1 is the total over that
// dimension: [1,-1] is North over both years, 11.5 + 4 = 15.5. East has nothing in 2004, so there
// is no [0,1] at all. Its count is 0 in the detail cell but null in the total [0,-1], which is
// still printed because its Amount has a value.
TEST_F(CubeCommand, JsonHoldsDimensionsSummariesAndEveryCellWithAValue) {
    const TRun run = RunPivra(Base() + QStringList{"--dim", "Region", "--dim", "Day:year", "--sum",
                                                   "Amount", "--count", "Qty"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QString expected =
        QStringLiteral("{\"dimensions\":[{\"name\":\"Region\",\"members\":[\"East\",\"North\"]},"
                       "{\"name\":\"Day\",\"members\":[\"2003\",\"2004\"]}],"
                       "\"summaries\":[\"Amount的總值\",\"Qty的總筆數\"],\"cells\":["
                       "{\"coord\":[0,0],\"values\":[2.25,0]},"
                       "{\"coord\":[0,-1],\"values\":[2.25,null]},"
                       "{\"coord\":[1,0],\"values\":[11.5,2]},"
                       "{\"coord\":[1,1],\"values\":[4,1]},"
                       "{\"coord\":[1,-1],\"values\":[15.5,3]},"
                       "{\"coord\":[-1,0],\"values\":[13.75,2]},"
                       "{\"coord\":[-1,1],\"values\":[4,1]},"
                       "{\"coord\":[-1,-1],\"values\":[17.75,3]}]}\n");
    EXPECT_EQ(run.Out, expected);
}

// The CSV names each cell's members by their texts, and its level the dimensions it totals.
TEST_F(CubeCommand, CsvHoldsTheSameCellsByTheirMembersTexts) {
    // An empty member text marks a totalled dimension, and level repeats its name, so a total
    // differs from a member whose text is empty. The last row takes the larger maximum, 10.5, and
    // does not add the two.
    const TRun run =
        RunPivra(Base() + QStringList{"--dim", "Region", "--max", "Amount", "--format", "csv"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral(
                           "Region,level,Amount的極大值\nEast,,2.25\nNorth,,10.5\n,Region,10.5\n"));
    // East has no row with level Day here: its Qty total is without a value, and Qty is the one
    // summary, so the whole row drops out. The JSON test keeps the same cell because Amount fills
    // it.
    const TRun two = RunPivra(Base() + QStringList{"--dim", "Region", "--dim", "Day:year", "--sum",
                                                   "Qty", "--format", "csv"});
    ASSERT_EQ(two.Code, 0) << two.Err.toStdString();
    EXPECT_EQ(two.Out, QStringLiteral("Region,Day,level,Qty的總值\n"
                                      "East,2003,,0\n"
                                      "North,2003,,3\n"
                                      "North,2004,,3\n"
                                      "North,,Day,6\n"
                                      ",2003,Region,3\n"
                                      ",2004,Region,3\n"
                                      ",,Region+Day,6\n"));
}

TEST_F(CubeCommand, AGroupedQueryNeedsNoOptions) {
    // The arguments are spelled out because Base() already names a table, and --table together
    // with --sql is refused. Region becomes the dimension and Total the summary without being
    // told; the grand total adds the query's own sums, 2.25 + 15.5 = 17.75.
    const TRun run = RunPivra({"cube", "--database", Sales.Db.DatabaseName(), "--sql",
                               "SELECT Region, SUM(Amount) AS Total FROM sales GROUP BY Region"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("{\"dimensions\":[{\"name\":\"Region\",\"members\":"
                                      "[\"East\",\"North\"]}],\"summaries\":[\"Total\"],"
                                      "\"cells\":[{\"coord\":[0],\"values\":[2.25]},"
                                      "{\"coord\":[1],\"values\":[15.5]},"
                                      "{\"coord\":[-1],\"values\":[17.75]}]}\n"));
}

// With options, a query's fields are what the options make them, as a table's are: a plain
// column can be summed, an aggregate column can be a maximum, and fields without an option are
// not loaded.
TEST_F(CubeCommand, OptionsMapTheFieldsOfAQueryAsTheyDoATables) {
    // The second query yields two North records, 11.5 for 2003 and 4 for 2004, so the maximum of
    // Total is 11.5 where a sum would give 15.5. Y and N get no option and must not appear in the
    // output.
    const struct {
        const char* Sql;
        QStringList Options;
        const char* Summary;
        const char* Cells;
    } cases[] = {
        {"SELECT Region, Amount FROM sales",
         {"--dim", "Region", "--sum", "Amount"},
         "Amount的總值",
         "[{\"coord\":[0],\"values\":[2.25]},{\"coord\":[1],\"values\":[15.5]},"
         "{\"coord\":[-1],\"values\":[17.75]}]"},
        {"SELECT Region, strftime('%Y', Day) AS Y, SUM(Amount) AS Total, COUNT(*) AS N "
         "FROM sales GROUP BY 1, 2",
         {"--dim", "Region", "--max", "Total"},
         "Total的極大值",
         "[{\"coord\":[0],\"values\":[2.25]},{\"coord\":[1],\"values\":[11.5]},"
         "{\"coord\":[-1],\"values\":[11.5]}]"},
    };
    for (const auto& c : cases) {
        const TRun run = RunPivra(
            QStringList{"cube", "--database", Sales.Db.DatabaseName(), "--sql", c.Sql} + c.Options);
        ASSERT_EQ(run.Code, 0) << c.Sql << ": " << run.Err.toStdString();
        // Both texts go into one arg call, which fills %1 and %2 in a single pass, so a percent
        // sign inside a text would not be taken for a place marker.
        EXPECT_EQ(run.Out, QStringLiteral("{\"dimensions\":[{\"name\":\"Region\",\"members\":"
                                          "[\"East\",\"North\"]}],\"summaries\":[\"%1\"],"
                                          "\"cells\":%2}\n")
                               .arg(QString::fromUtf8(c.Summary), QString::fromUtf8(c.Cells)))
            << c.Sql;
    }
}

// --data names the folder of the database files: a table file in it by --table alone, and a
// relative --database within it.
TEST_F(CubeCommand, TheDataFolderHoldsTablesAndRelativeDatabases) {
    const QFileInfo file(Sales.Db.DatabaseName());
    const QString folder = file.absolutePath();
    // The copy takes the table's name, which is what lets --table sales find it without
    // --database. QFile::copy does not overwrite, so a sales.DB already in the folder stops the
    // test here.
    ASSERT_TRUE(QFile::copy(file.absoluteFilePath(), folder + "/sales.DB"));
    const QStringList options = {"--dim", "Region", "--sum", "Amount"};
    // Read before the first run, so that the comparison at the end covers both runs with --data.
    const QByteArray setting = qgetenv("PIVRA_DATA");
    const TRun byTable =
        RunPivra(QStringList{"cube", "--data", folder, "--table", "sales"} + options);
    ASSERT_EQ(byTable.Code, 0) << byTable.Err.toStdString();
    const TRun byName = RunPivra(
        QStringList{"cube", "--data", folder, "--database", file.fileName(), "--table", "sales"} +
        options);
    ASSERT_EQ(byName.Code, 0) << byName.Err.toStdString();
    EXPECT_EQ(byName.Out, byTable.Out);
    EXPECT_TRUE(byName.Out.contains("\"values\":[17.75]")) << byName.Out.toStdString();
    EXPECT_EQ(qgetenv("PIVRA_DATA"), setting) << "the setting is the run's own";
}

TEST_F(CubeCommand, AFailingBuildPrintsTheCubesMessageAndExitsOne) {
    const TRun run = RunPivra(Base());
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    // The cube's message, then the fields and a command line that builds a cube.
    const QString tried = "pivra cube --database " + Sales.Db.DatabaseName() +
                          " --table sales --dim Region --dim Day:year --sum Amount";
    EXPECT_EQ(run.Err, QStringLiteral("統計軸與彙總欄無法自行決定.  請自行設定統計表格式\n"
                                      "fields: Region (text), Day (date-time), Amount (currency), "
                                      "Qty (integer)\ntry: ") +
                           tried + "\n");
    // The suggested command line must itself work. mid(1) drops the program name, which RunPivra
    // does not take, and splitting at spaces requires a database path that has none.
    const TRun suggested = RunPivra(tried.split(' ').mid(1));
    EXPECT_EQ(suggested.Code, 0) << suggested.Err.toStdString();
    const TRun missing = RunPivra(Base() + QStringList{"--dim", "Nope", "--sum", "Amount"});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_TRUE(missing.Err.contains("Nope")) << missing.Err.toStdString();
}

// Every detail fits the currency range, the grand total does not: the command fails with the
// overflow and prints nothing of the cells it read before.
TEST_F(CubeCommand, ATotalOutOfRangeFailsWithNothingHalfWritten) {
    // The two rows need different regions: each region alone stays at 900000000000000, and the
    // overflow first arises when the grand total adds them to 1800000000000000 and the rest. In
    // one region the detail cell would already overflow, and the late failure would go untested.
    Sales.Db.Execute(
        "INSERT INTO sales VALUES ('West', '2004-01-10 00:00:00', 900000000000000, 1);"
        "INSERT INTO sales VALUES ('South', '2004-01-10 00:00:00', 900000000000000, 1)");
    for (const char* format : {"json", "csv"}) {
        const TRun run = RunPivra(
            Base() + QStringList{"--dim", "Region", "--sum", "Amount", "--format", format});
        EXPECT_EQ(run.Code, 1) << format;
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        EXPECT_EQ(run.Err, "Arithmetic overflow\n");
    }
}

// Records the size of every write that reaches it.
class TWriteRecorder : public QIODevice {
public:
    // Opened at construction, since QIODevice refuses writes while it is closed.
    TWriteRecorder() { open(QIODevice::WriteOnly); }
    qint64 Largest = 0, Total = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Returning Size reports every byte as taken; a smaller number would tell the stream of a
    // short write.
    qint64 writeData(const char*, qint64 Size) override {
        Largest = std::max(Largest, Size);
        Total += Size;
        return Size;
    }
};

// Regression: the command gathered every cell (and then the whole text) before printing, so its
// memory grew with the cells. The cells now reach the output as they are printed, in the
// stream's own pieces.
TEST_F(CubeCommand, CellsReachTheOutputAsTheyArePrinted) {
    // Counts i from 0 to 2999, giving 3000 regions R0000 to R2999. The padded number keeps each
    // name distinct, so each row becomes a cell of its own.
    Sales.Db.Execute(
        "WITH RECURSIVE r(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM r WHERE i < 2999) "
        "INSERT INTO sales SELECT printf('R%04d', i), '2003-02-01 00:00:00', i + 0.5, i FROM r");
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        TWriteRecorder device;
        // The device is declared before the stream because QTextStream flushes into its device
        // when destroyed, so the device has to outlive it.
        QTextStream out(&device), err;
        QString errors;
        err.setString(&errors);
        const int code = RunPivraCommand(Base() + QStringList{"--dim", "Region", "--sum", "Amount",
                                                              "--sum", "Qty", "--format", format},
                                         out, err, false);
        ASSERT_EQ(code, 0) << errors.toStdString();
        // A CSV row such as R1000,,1000.5,1000 takes 19 bytes with its newline, so 3000 rows pass
        // 40,000. With each write below 20,000 bytes, that total needs at least three writes. Text
        // still in the stream's buffer is not counted, as the stream is alive here.
        EXPECT_GT(device.Total, 40'000);
        EXPECT_LT(device.Largest, 20'000) << "the output was written in one piece";
    }
}

TEST(CubeArguments, BadArgumentsAreNamed) {
    // The arguments start after the command name. Exactly one of --table, --sql and --csv must be
    // given, so both none and two of them lead to the same message.
    const struct {
        QStringList Arguments;
        QString Error;
    } cases[] = {
        {{"--table", "t", "--bogus", "1"}, "unknown argument --bogus"},
        {{"--table"}, "--table needs a value"},
        {{"--dim", "A"}, "name one of --table, --sql or --csv"},
        {{"--table", "t", "--sql", "select 1"}, "name one of --table, --sql or --csv"},
        {{"--table", "t", "--dim", "D:week"},
         "--dim D:week: unknown binning \"week\" (year, quarter, month or value=TEXT)"},
        {{"--table", "t", "--dim", "D:year@2003-13-01"},
         "--dim D:year@2003-13-01: the start date must be YYYY-MM-DD"},
        {{"--table", "t", "--dim", "D@2003-01-01"},
         "--dim D@2003-01-01: a start date needs year, quarter or month binning"},
        {{"--table", "t", "--max-cells", "many"}, "--max-cells many: not a number"},
        {{"--table", "t", "--format", "xml"}, "--format xml: json or csv"},
        {{"--table", "t", "--sum", "A", "--count", "A"},
         "A is named by more than one option; a field is one dimension or one summary"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseCubeArguments(c.Arguments, error)) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(error, c.Error) << c.Arguments.join(' ').toStdString();
    }
}

TEST(CubeArguments, DimensionOptionsCarryTheirBinning) {
    QString error;
    // The text after the colon picks the binning: month@2003-04-01 splits at the @ into bin and
    // start date, value=red at the = into a set bin and its value. Fields keeps the order of the
    // options.
    const auto options = ParseCubeArguments(
        {"--table", "t", "--dim", "D:month@2003-04-01", "--dim", "C:value=red", "--max-dims", "3"},
        error);
    ASSERT_TRUE(options) << error.toStdString();
    ASSERT_EQ(options->Fields.size(), 2u);
    EXPECT_EQ(options->Fields[0].Field, QString("D"));
    EXPECT_EQ(options->Fields[0].Bin, binMonth);
    EXPECT_EQ(options->Fields[0].StartDate, QString("2003-04-01"));
    EXPECT_EQ(options->Fields[1].Bin, binSet);
    EXPECT_EQ(options->Fields[1].SetValue, QString("red"));
    EXPECT_EQ(options->MaxDimensions, 3);
}

TEST(PivraCommand, AnotherCommandShowsTheUsage) {
    const TRun run = RunPivra({"list"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_TRUE(run.Err.startsWith("usage: pivra cube")) << run.Err.toStdString();
}

TEST_F(CubeCommand, QuarterAndSingleValueBinning) {
    // Quarters without rows get no member, so Q2 and Q4 of 2003 are absent between the three
    // listed. Binning must not change the grand total, which stays at the 6 of the unbinned table.
    const TRun run = RunPivra(Base() + QStringList{"--dim", "Region:value=North", "--dim",
                                                   "Day:quarter@2003-01-01", "--sum", "Qty"});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // North in its own bin, East among the other values; quarters Q1 2003, Q3 2003, Q1 2004.
    EXPECT_TRUE(run.Out.contains(QStringLiteral("\"members\":[\"Q1, 2003\",\"Q3, 2003\","
                                                "\"Q1, 2004\"]")))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("{\"coord\":[-1,-1],\"values\":[6]}")))
        << run.Out.toStdString();
    // A date's chosen value in ISO form, as the JSON prints dates.
    const TRun byDate =
        RunPivra(Base() + QStringList{"--dim", "Day:value=2003-03-01", "--sum", "Amount"});
    ASSERT_EQ(byDate.Code, 0) << byDate.Err.toStdString();
    EXPECT_TRUE(byDate.Out.contains(QStringLiteral("\"members\":[\"SingleValue\",\"其他值\"]")))
        << byDate.Out.toStdString();
    // 2.25 is East's amount on that day. If the ISO text did not match the stored date, the amount
    // would fall under the other values instead of coordinate 0.
    EXPECT_TRUE(byDate.Out.contains(QStringLiteral("{\"coord\":[0],\"values\":[2.25]}")))
        << byDate.Out.toStdString();
}

TEST_F(CubeCommand, ADateBinOnAFieldThatIsNoDateIsRefused) {
    // The parser cannot know a field's type, so Region:year passes as an argument and fails in the
    // build: status 1, not the 2 of a usage error.
    const TRun run = RunPivra(Base() + QStringList{"--dim", "Region:year", "--sum", "Qty"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, QStringLiteral("The bin type does not match the fieldtype.\n"));
    EXPECT_TRUE(run.Out.isEmpty());
}

TEST(TerminalProgress, TheBuildsStagesShowOnOneLineThatIsClearedAtTheEnd) {
    QString text;
    QTextStream err(&text);
    {
        TTerminalProgress progress(err, true, 0);
        // The stage and its polls reach the display without using the dialog parameter. Four polls
        // on a stage of 4 steps bring it to 100%.
        ExecuteProgressDialog([](TProgressDialog&) {
            BeginProgressStage(QStringLiteral("搜尋資料中..."), 4);
            for (int i = 0; i < 4; ++i)
                PollProgress();
        });
        // The carriage return goes back to the start of the line and ESC [K erases to its end, so
        // a shorter text leaves no remains of a longer one.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\x1b[K搜尋資料中... "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("100%"))) << text.toStdString();
        progress.Finish();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\x1b[K"))) << "the line is cleared";
    }
    QString quiet;
    QTextStream quietErr(&quiet);
    {
        TTerminalProgress progress(quietErr, false, 0);
        ExecuteProgressDialog([](TProgressDialog&) { PollProgress(); });
    }
    EXPECT_TRUE(quiet.isEmpty()) << "not installed when standard error is no terminal";
}

// --timeout ends a server statement that runs longer, with the server's message and exit 1; a
// timeout that is no positive number of seconds is a usage error.
TEST(CubeCommandTimeout, AStatementLongerThanTheTimeoutEndsTheCommand) {
    // Comes before the engine is required, so it does not depend on a server. x.db need not exist,
    // since the arguments are refused first.
    const TRun zero = RunPivra({"cube", "--database", "x.db", "--table", "t", "--timeout", "0"});
    EXPECT_EQ(zero.Code, 2);
    EXPECT_TRUE(zero.Err.contains("--timeout 0: a number of seconds, 1 or more"))
        << zero.Err.toStdString();
    TEngineTestDatabase db(TTestEngine::PostgreSQL);
    PIVRA_REQUIRE_ENGINE(db);
    // The sleep is far longer than the limit of 1 second, so the statement cannot finish in time
    // by chance. The message checked is PostgreSQL's English one, so the server has to report in
    // English.
    const TRun run =
        RunPivra({"cube", "--database", db.DatabaseName(), "--sql",
                  "SELECT 'x' AS k, pg_sleep(30) AS v", "--dim", "k", "--timeout", "1"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.contains("canceling statement due to statement timeout"))
        << run.Err.toStdString();
}

} // namespace

// --output writes what standard output would get into the file, by a temporary file renamed
// over it: a run that fails leaves the file as it was, and nothing half written.
TEST_F(CubeCommand, OutputGoesIntoTheFileOnlyWhenTheRunSucceeds) {
    QTemporaryDir folder;
    const QString path = folder.filePath("cube.json");
    const QStringList map = {"--dim", "Region", "--sum", "Amount"};
    // The same run without --output gives the reference text that the file must hold, both after
    // the successful run and after the failed one.
    const TRun printed = RunPivra(Base() + map);
    const TRun written = RunPivra(Base() + map + QStringList{"--output", path});
    EXPECT_EQ(written.Code, 0) << written.Err.toStdString();
    EXPECT_TRUE(written.Out.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), printed.Out);
    file.close();
    const TRun failed = RunPivra(Base() + QStringList{"--dim", "Nope", "--output", path});
    EXPECT_EQ(failed.Code, 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), printed.Out) << "the file is as it was";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"cube.json"})
        << "no temporary file is left";
    // Missing folders are not created for the output; the run fails with status 1.
    const TRun nowhere =
        RunPivra(Base() + map + QStringList{"--output", folder.filePath("no/such/cube.json")});
    EXPECT_EQ(nowhere.Code, 1);
    EXPECT_TRUE(nowhere.Err.startsWith("pivra cube: cannot write ")) << nowhere.Err.toStdString();
}

// The dimensions the options name are loaded whatever --max-cells says: where they do not fit in
// it, the run fails naming the first one left out and the limit, instead of passing the limit
// unheeded. Regions 2 and months 4: 2 cells, then 8.
TEST_F(CubeCommand, ANamedDimensionTheCellLimitLeavesOutIsAnError) {
    // The order matters, as cells multiply dimension by dimension: Region alone makes 2, with
    // Day:month 2 * 4 = 8. A limit of 4 therefore blames the month and a limit of 1 the region.
    // The limit is inclusive, since 8 passes, and totals do not count towards it: with them there
    // would be 3 * 5 = 15.
    const QStringList map = {"--dim", "Region", "--dim", "Day:month", "--sum", "Amount"};
    const struct {
        QStringList Limits;
        int Code;
        QString Err;
    } cases[] = {
        {{"--max-cells", "4"}, 1, "--max-cells 4 leaves Day:month unloaded\n"},
        {{"--max-cells", "1"}, 1, "--max-cells 1 leaves Region unloaded\n"},
        {{"--max-cells", "8"}, 0, ""},
        {{"--max-dims", "1"}, 1, "統計軸總數超過 1.\n"},
    };
    for (const auto& c : cases) {
        const TRun run = RunPivra(Base() + map + c.Limits + QStringList{"--format", "csv"});
        EXPECT_EQ(run.Code, c.Code) << c.Limits.join(' ').toStdString();
        EXPECT_EQ(run.Err, c.Err) << c.Limits.join(' ').toStdString();
        EXPECT_EQ(run.Out.isEmpty(), c.Code != 0);
    }
}

} // namespace pivra
