// The command line of pivra: each option form, --help per command, --version, and each usage
// error with its exit status and message.

#include "clitesting.h"

#include "support/qstringprinter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pivra {
namespace {

// What one command line must give: the exit status, and texts that standard output and standard
// error must start with, contain and end with (empty: no demand; Out "" with OutEmpty: nothing).
struct TCommandCase {
    QStringList Arguments;
    int Code;
    QString OutStarts, OutHas, ErrStarts, ErrHas, ErrEnds;
    bool OutEmpty = false;
};

// Whether Text starts with, holds or ends with Part (an empty Part asks nothing; an empty
// output is a null string, which QString's tests take for holding nothing at all).
bool StartsWith(const QString& Text, const QString& Part) {
    return Part.isEmpty() || Text.startsWith(Part);
}
bool Holds(const QString& Text, const QString& Part) {
    return Part.isEmpty() || Text.contains(Part);
}
bool EndsWith(const QString& Text, const QString& Part) {
    return Part.isEmpty() || Text.endsWith(Part);
}

void CheckCase(const TCommandCase& Case, const TRun& Run) {
    const std::string line = Case.Arguments.join(' ').toStdString();
    EXPECT_EQ(Run.Code, Case.Code) << line << "\n" << Run.Err.toStdString();
    EXPECT_TRUE(StartsWith(Run.Out, Case.OutStarts)) << line << "\n" << Run.Out.toStdString();
    EXPECT_TRUE(Holds(Run.Out, Case.OutHas)) << line << "\n" << Run.Out.toStdString();
    EXPECT_TRUE(StartsWith(Run.Err, Case.ErrStarts)) << line << "\n" << Run.Err.toStdString();
    EXPECT_TRUE(Holds(Run.Err, Case.ErrHas)) << line << "\n" << Run.Err.toStdString();
    EXPECT_TRUE(EndsWith(Run.Err, Case.ErrEnds)) << line << "\n" << Run.Err.toStdString();
    if (Case.OutEmpty) EXPECT_TRUE(Run.Out.isEmpty()) << line << "\n" << Run.Out.toStdString();
    if (Case.Code == 0) EXPECT_TRUE(Run.Err.isEmpty()) << line << "\n" << Run.Err.toStdString();
}

TEST(PivraCommandLine, HelpVersionAndUsageErrors) {
    TSalesDatabase sales;
    const QStringList cube = sales.Base("cube");
    const QStringList view = sales.Base("view");
    const QString see = QStringLiteral("see pivra --help\n");
    const QString notFound =
        QStringLiteral("Field 'Nope' not found (its fields: Region, Day, Amount, Qty)\n");
    QTemporaryDir folder;
    const QString csv = folder.filePath("s.csv");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("k,v\na,1\n");
    file.close();
    const TCommandCase cases[] = {
        // Help: the tool's, and each command's own (three ways to ask for it).
        {{"--help"}, 0, "usage: pivra cube", "pivra view", "", "", "", false},
        {{"-h"}, 0, "usage: pivra cube", "pivra COMMAND --help", "", "", "", false},
        {{"view", "--help"}, 0, "usage: pivra view [OPTIONS]", "--sparse-rows", "", "", "", false},
        {{"view", "-h"},
         0,
         "usage: pivra view [OPTIONS]",
         "--format text|csv|json",
         "",
         "",
         "",
         false},
        {{"cube", "--help"},
         0,
         "usage: pivra cube [OPTIONS]",
         "--format json|csv",
         "",
         "",
         "",
         false},
        {{"help", "cube"}, 0, "usage: pivra cube [OPTIONS]", "--max-cells N", "", "", "", false},
        // --help wins over options that would fail the run.
        {{"cube", "--table", "nowhere", "--help"},
         0,
         "usage: pivra cube [OPTIONS]",
         "",
         "",
         "",
         "",
         false},
        // Commands and options that do not exist: named, with the line pointing at the help.
        {{"frob"}, 2, "", "", "usage: pivra cube", "pivra: unknown command frob\n", see, true},
        {{"--frob"}, 2, "", "", "usage: pivra cube", "pivra: unknown option --frob\n", see, true},
        {{}, 2, "", "", "usage: pivra cube", "", "", true},
        {cube + QStringList{"--bogus", "1"}, 2, "", "", "pivra cube: unknown argument --bogus\n",
         "usage: pivra cube", see, true},
        {view + QStringList{"--rows"}, 2, "", "", "pivra view: --rows needs a value\n", "", see,
         true},
        {view + QStringList{"--sparse-rows=yes"}, 2, "", "",
         "pivra view: --sparse-rows takes no "
         "value\n",
         "", see, true},
        {cube + QStringList{"stray"}, 2, "", "", "pivra cube: unknown argument stray\n", "", see,
         true},
        {cube + QStringList{"--rows", "Region"}, 2, "", "", "pivra cube: unknown argument --rows\n",
         "", see, true},
        {cube + QStringList{"--dim", "Region", "--format", "text"}, 2, "", "",
         "pivra cube: --format text: json or csv\n", "", see, true},
        {cube + QStringList{"--progress", "--no-progress"}, 2, "", "",
         "pivra cube: --progress and --no-progress contradict each other\n", "", see, true},
        // A failure to build is not a usage error.
        {cube, 1, "", "", "統計軸與彙總欄無法自行決定", "", "", true},
        // A field that the input does not have: named, with the input's fields, on every
        // command and every input.
        {cube + QStringList{"--dim", "Nope", "--sum", "Amount"}, 1, "", "", notFound, "", notFound,
         true},
        {view + QStringList{"--dim", "Region", "--sum", "Nope"}, 1, "", "", notFound, "", notFound,
         true},
        {sales.Base("records") +
             QStringList{"--dim", "Region", "--count", "Nope", "--cell", "Region=North"},
         1, "", "", notFound, "", notFound, true},
        {{"cube", "--database", sales.Db.DatabaseName(), "--sql", "SELECT Qty, Day FROM sales",
          "--dim", "Day:year", "--max", "Nope"},
         1,
         "",
         "",
         "Field 'Nope' not found (its fields: Qty, Day)\n",
         "",
         "",
         true},
        {{"cube", "--csv", csv, "--dim", "Nope", "--sum", "v"},
         1,
         "",
         "",
         "Field 'Nope' not found (its fields: k, v)\n",
         "",
         "",
         true},
        {{"cube", "--database", sales.Db.DatabaseName(), "--table", "nowhere", "--dim", "A"},
         1,
         "",
         "",
         "",
         "nowhere",
         "",
         true},
    };
    for (const TCommandCase& c : cases)
        CheckCase(c, RunPivra(c.Arguments));
}

TEST(PivraCommandLine, VersionIsTheBuildsVersion) {
    const QRegularExpression version(QStringLiteral("^pivra \\d+\\.\\d+(\\.\\d+)*\n$"));
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{"cube", "--version"},
                                         QStringList{"view", "--version"}}) {
        const TRun run = RunPivra(arguments);
        EXPECT_EQ(run.Code, 0) << arguments.join(' ').toStdString();
        EXPECT_TRUE(version.match(run.Out).hasMatch()) << run.Out.toStdString();
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    }
}

// --opt=value is --opt value; a value may start with a dash, and an empty value after = is one.
TEST(PivraCommandLine, JoinedAndSeparateValuesGiveTheSameRun) {
    TSalesDatabase sales;
    const QString database = sales.Db.DatabaseName();
    const TRun separate = RunPivra({"cube", "--database", database, "--table", "sales", "--dim",
                                    "Region", "--sum", "Amount", "--format", "csv"});
    ASSERT_EQ(separate.Code, 0) << separate.Err.toStdString();
    const TRun joined = RunPivra({"cube", "--database=" + database, "--table=sales", "--dim=Region",
                                  "--sum=Amount", "--format=csv"});
    EXPECT_EQ(joined.Code, 0) << joined.Err.toStdString();
    EXPECT_EQ(joined.Out, separate.Out);
    const TRun view = RunPivra({"view", "--database=" + database, "--table=sales", "--dim=Region",
                                "--sum=Amount", "--rows=Region", "--format=csv"});
    EXPECT_EQ(view.Code, 0) << view.Err.toStdString();
    EXPECT_EQ(view.Out,
              QStringLiteral("Amount的總值,\nRegion,Amount的總值\nEast,$2.25\nNorth,$15.50\n"
                             "小計/總計,$17.75\n"));
}

} // namespace
} // namespace pivra
