// The pivra view command: its arguments and the width of texts in its aligned columns.

#include "clitesting.h"

#include "cli/outputtext.h"
#include "cli/viewcommand.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewArguments, BadArgumentsAreNamed) {
    const struct {
        QStringList Arguments;
        QString Error;
    } cases[] = {
        {{"--table", "t", "--format", "xml"}, "--format xml: text, csv or json"},
        {{"--table", "t", "--format", "text", "--rows"}, "--rows needs a value"},
        {{"--table", "t", "--rows", "A,B", "--cols", "B"},
         "B is named more than once by --rows and --cols"},
        {{"--table", "t", "--rows", "A", "--rows", "A"},
         "A is named more than once by --rows and --cols"},
        {{"--table", "t", "--bogus", "1"}, "unknown argument --bogus"},
        {{"--rows", "A"}, "name either --table or --sql"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseViewArguments(c.Arguments, error)) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(error, c.Error) << c.Arguments.join(' ').toStdString();
    }
}

TEST(ViewArguments, AxesAddUpAndTheCubesOptionsPassThrough) {
    QString error;
    const auto options =
        ParseViewArguments({"--sql", "--sparse-rows", "--rows", "A, B", "--rows", "C",
                            "--sparse-cols", "--dim", "A:year", "--format", "csv"},
                           error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->Cube.Sql, QString("--sparse-rows")) << "an option's value is its value";
    EXPECT_FALSE(options->SparseRows);
    EXPECT_TRUE(options->SparseCols);
    EXPECT_EQ(options->Rows, (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(options->Layout);
    EXPECT_EQ(options->Format, QString("csv"));
    ASSERT_EQ(options->Cube.Fields.size(), 1u);
    EXPECT_EQ(options->Cube.Fields[0].Bin, binYear);
}

// Wide characters count twice when the columns are lined up.
TEST(ViewText, WideCharactersTakeTwoColumns) {
    const struct {
        QString Text;
        int Width;
    } cases[] = {{"", 0},    {"East", 4},    {"台北", 4}, {"小計/總計", 9},
                 {"ｱＡ", 3}, {"e\u0301", 1}, {"한국", 4}, {QString::fromUcs4(U"\U00020000"), 2}};
    for (const auto& c : cases)
        EXPECT_EQ(TerminalWidth(c.Text), c.Width) << c.Text.toStdString();
}

TEST(PivraCommand, HelpPrintsTheUsageOfBothCommands) {
    const TRun run = RunPivra({"--help"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Out.startsWith("usage: pivra cube")) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("pivra view")) << run.Out.toStdString();
    EXPECT_TRUE(run.Err.isEmpty());
}

} // namespace
