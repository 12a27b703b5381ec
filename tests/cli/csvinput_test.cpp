// pivra cube and view over --csv: the same rows as a CSV file and in SQLite give the same cube;
// the CSV's options and their misuse.

#include "clitesting.h"

#include "cli/maphint.h"
#include "engine/valuetext.h"
#include "sample/sampleorders.h"

#include "support/qstringprinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pivra {
namespace {

QString WriteFile(const QTemporaryDir& Folder, const QString& Name, const QByteArray& Text) {
    const QString path = Folder.filePath(Name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text);
    return path;
}

// The rows of TSalesDatabase, written as a CSV file would have them (the null Qty empty).
const QByteArray kSalesCsv = "Region,Day,Amount,Qty\n"
                             "North,2003-02-01 00:00:00,10.5,1\n"
                             "East,2003-03-01 00:00:00,2.25,\n"
                             "North,2004-01-10 00:00:00,4,3\n"
                             "North,2003-07-01 00:00:00,1,2\n";

TEST(CsvInput, ACsvFileAndTheSameRowsInSqliteGiveTheSameCube) {
    TSalesDatabase sales;
    QTemporaryDir folder;
    const QString csv = WriteFile(folder, "sales.csv", kSalesCsv);
    const QStringList maps[] = {
        {"--dim", "Region", "--dim", "Day:year", "--sum", "Amount", "--count", "Qty"},
        {"--dim", "Day:quarter", "--max", "Amount", "--min", "Qty"},
        {"--dim", "Region:value=North", "--dim", "Day", "--sum", "Qty"},
    };
    for (const QStringList& map : maps) {
        const TRun database = RunPivra(sales.Base("cube") + map);
        ASSERT_EQ(database.Code, 0) << database.Err.toStdString();
        // The amounts are money in the table: the CSV's column is given that type.
        const TRun file =
            RunPivra(QStringList{"cube", "--csv", csv, "--type", "Amount:currency"} + map);
        ASSERT_EQ(file.Code, 0) << file.Err.toStdString();
        EXPECT_EQ(file.Out, database.Out) << map.join(' ').toStdString();
    }
}

// The demo's 5,000 sample orders, from the SQLite file and from the CSV of the same rows.
TEST(CsvInput, TheSampleOrdersGiveTheSameCubeFromCsvAsFromTheirTable) {
    QTemporaryDir folder;
    const QString database = EnsureDemoOrders(folder.path());
    QByteArray text = "CustNo,SaleDate,ItemsTotal\n";
    TSampleOrderGenerator orders{TSampleOrderOptions{}};
    for (TSampleOrder order; orders.Next(order);)
        text += QByteArray::number(order.CustNo, 'g', 17) + "," +
                DateTimeToIsoText(order.SaleDate).toUtf8() + "," +
                QByteArray::number(double(order.ItemsTotal) / 10000.0, 'f', 2) + "\n";
    const QString csv = WriteFile(folder, "orders.csv", text);
    const QStringList map = {"--dim", "CustNo", "--dim", "SaleDate:year", "--sum", "ItemsTotal"};
    const TRun table =
        RunPivra(QStringList{"cube", "--database", database, "--table", "orders"} + map);
    ASSERT_EQ(table.Code, 0) << table.Err.toStdString();
    const TRun file =
        RunPivra(QStringList{"cube", "--csv", csv, "--type", "ItemsTotal:currency"} + map);
    ASSERT_EQ(file.Code, 0) << file.Err.toStdString();
    EXPECT_EQ(file.Out, table.Out);
    EXPECT_GT(file.Out.count("\"coord\""), 300) << "every customer and year, and their totals";
}

TEST(CsvInput, OptionsOfTheCsvAndTheirMisuse) {
    QTemporaryDir folder;
    const QString csv = WriteFile(folder, "s.csv", "k;v\na;1\nb;2\na;3\n");
    const TRun view = RunPivra({"view", "--csv", csv, "--delimiter", ";", "--dim", "k", "--sum",
                                "v", "--rows", "k", "--format", "csv"});
    EXPECT_EQ(view.Code, 0) << view.Err.toStdString();
    EXPECT_EQ(view.Out, QStringLiteral("v的總值,\nk,v的總值\na,4\nb,2\n小計/總計,6\n"));
    // Without the header the first line is a record: k's sum counts it as a member of Column1.
    const QString plain = WriteFile(folder, "p.csv", "k;1\na;1\nb;2\na;3\n");
    const TRun noHeader = RunPivra({"cube", "--csv", plain, "--no-header", "--dim", "Column1",
                                    "--sum", "Column2", "--format", "csv"});
    EXPECT_EQ(noHeader.Code, 0) << noHeader.Err.toStdString();
    EXPECT_EQ(noHeader.Out,
              QStringLiteral("Column1,level,Column2的總值\na,,4\nb,,2\nk,,1\n,Column1,7\n"));
    const struct {
        QStringList Arguments;
        int Code;
        QString Err;
    } cases[] = {
        {{"--csv", csv, "--table", "t"}, 2, "name one of --table, --sql or --csv"},
        {{"--csv", csv, "--database", "x.db"}, 2, "--csv reads a file of its own: no --database"},
        {{"--table", "t", "--type", "v:integer"}, 2, "--type goes with --csv"},
        {{"--csv", csv, "--type", "v"},
         2,
         "--type v: FIELD:TYPE, the TYPE integer, float, currency, date, datetime, boolean or "
         "text"},
        {{"--csv", csv, "--delimiter", "::"},
         2,
         "--delimiter ::: one character other than a quote (or tab)"},
        {{"--csv", csv, "--header", "--no-header"},
         2,
         "--header and --no-header contradict each other"},
        {{"--csv", csv, "--delimiter", ";", "--type", "v:date", "--dim", "k"},
         1,
         csv + " line 2, column 2 (v): \"1\" is not a date (YYYY-MM-DD)"},
        {{"--csv", folder.filePath("none.csv"), "--dim", "k"},
         1,
         "The CSV file \"" + folder.filePath("none.csv") +
             "\" cannot be opened: No such file or directory"},
    };
    for (const auto& c : cases) {
        const TRun run = RunPivra(QStringList{"cube"} + c.Arguments);
        EXPECT_EQ(run.Code, c.Code) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Err.startsWith((c.Code == 2 ? "pivra cube: " : "") + c.Err + "\n"))
            << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
    }
}

// Integers past 32 bits (ids, amounts in cents) are summed and binned as a 64-bit integer column
// of a database is, not refused for their type; a column given the integer type reads the same.
TEST(CsvInput, IntegersPast32BitsAreSummedAndGroupedAsFloats) {
    QTemporaryDir folder;
    const QString csv = WriteFile(folder, "big.csv", "k,n,q\na,6000000000,1\na,1,1\nb,-2,1\n");
    const struct {
        QStringList Arguments;
        QString Out;
    } cases[] = {
        {{"--dim", "k", "--sum", "n"}, "k,level,n的總值\na,,6000000001\nb,,-2\n,k,5999999999\n"},
        {{"--dim", "k", "--sum", "n", "--type", "n:integer"},
         "k,level,n的總值\na,,6000000001\nb,,-2\n,k,5999999999\n"},
        {{"--dim", "n", "--sum", "q"}, "n,level,q的總值\n-2,,1\n1,,1\n6000000000,,1\n,n,3\n"},
    };
    for (const auto& c : cases) {
        const TRun run =
            RunPivra(QStringList{"cube", "--csv", csv, "--format", "csv", "--raw"} + c.Arguments);
        EXPECT_EQ(run.Code, 0) << c.Arguments.join(' ').toStdString() << ": "
                               << run.Err.toStdString();
        EXPECT_EQ(run.Out, c.Out) << c.Arguments.join(' ').toStdString();
    }
}

// Without options the cube cannot tell dimensions from summaries: the fields and a command line
// that names them follow its message; with nothing to sum there is no command line to try.
TEST(CsvInput, AnUnderivableMapListsTheFieldsAndACommandThatWorks) {
    QTemporaryDir folder;
    const QString path = WriteFile(folder, "my orders.csv", kSalesCsv);
    const TRun run = RunPivra({"view", "--csv", path});
    EXPECT_EQ(run.Code, 1);
    const QString tried =
        "pivra view --csv '" + path + "' --dim Region --dim Day:year --sum Amount";
    EXPECT_EQ(run.Err,
              "統計軸與彙總欄無法自行決定.  請自行設定統計表格式\nfields: Region (text), Day "
              "(date-time), Amount (float), Qty (integer)\ntry: " +
                  tried + "\n")
        << run.Err.toStdString();
    const TRun words = RunPivra({"view", "--csv", WriteFile(folder, "w.csv", "a,b\nx,y\n")});
    EXPECT_EQ(words.Code, 1);
    EXPECT_TRUE(words.Err.endsWith("\nfields: a (text), b (text)\n")) << words.Err.toStdString();
}

TEST(CsvInput, ShellWordsAreQuotedOnlyWhereAShellWouldSplitOrExpandThem) {
    const struct {
        const char* Text;
        const char* Word;
    } cases[] = {{"orders.csv", "orders.csv"},
                 {"/tmp/a-b_c,d", "/tmp/a-b_c,d"},
                 {"my file.csv", "'my file.csv'"},
                 {"it's", "'it'\\''s'"},
                 {"$HOME", "'$HOME'"},
                 {"", "''"},
                 {"SaleDate:year", "SaleDate:year"}};
    for (const auto& c : cases)
        EXPECT_EQ(ShellWord(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Word)) << c.Text;
}

} // namespace
} // namespace pivra
