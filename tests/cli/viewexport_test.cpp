// pivra view's files: the workbook (--format xlsx) read back by a reader of its own (openpyxl) and
// compared with the view's JSON, and the CSV read back by Python's csv module; --output and its
// failures.

#include "clitesting.h"

#include "support/qstringprinter.h"
#include "support/xlsxreadback.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Orders with two dimensions for each axis: Region and Product on the rows, Year and Channel on
// the columns. East has no 2021 Web and West no Pear, so suppression leaves positions out.
class TOrdersDatabase {
public:
    TOrdersDatabase() {
        // One Execute call runs the CREATE and the four INSERTs. The tables expected below are
        // worked out from these rows (Amount is 30.5 for East, 35.25 for West and 65.75 in all),
        // so a changed or added row means working them out again.
        Db.Execute(QStringLiteral(
            "CREATE TABLE orders (Region TEXT, Product TEXT, Year INTEGER, Channel TEXT, "
            "Amount MONEY, Shipped TIMESTAMP);"
            "INSERT INTO orders VALUES ('East', 'Apple', 2020, 'Web', 10, '2020-03-04 00:00:00');"
            "INSERT INTO orders VALUES ('East', 'Pear', 2021, 'Shop', 20.5, '2021-05-06 12:30:00');"
            "INSERT INTO orders VALUES ('West', 'Apple', 2021, 'Web', 30, '2021-01-02 00:00:00');"
            "INSERT INTO orders VALUES ('West', 'Apple', 2020, 'Shop', 5.25, '2020-07-08 "
            "00:00:00');"));
    }
    // pivra view over the table with Options.
    QStringList Table(const QStringList& Options) const {
        return QStringList{"view", "--database", Db.DatabaseName(), "--table", "orders"} + Options;
    }
    // The same with the four dimensions.
    QStringList View(const QStringList& Options) const {
        // The dimensions come first and Options supplies the summary and the layout. A test that
        // pins a dimension or does without one starts from Table instead.
        return Table(QStringList{"--dim", "Region", "--dim", "Product", "--dim", "Year", "--dim",
                                 "Channel"} +
                     Options);
    }
    // The default initializer opens the database before the constructor's body runs, which already
    // executes SQL on it.
    TEngineTestDatabase Db{TTestEngine::SQLite};
};

// Runs the command on the orders and hands back the result as JSON, whichever format was asked
// for. Googletest builds a new fixture for each test, so the database and the folder are not
// shared between tests.
class ViewExport : public ::testing::Test {
protected:
    // Runs the command line into a workbook and reads it back.
    QJsonObject Workbook(const QStringList& Arguments) {
        // Each call writes the same file name, so a second workbook in one test replaces the
        // first; the earlier one lives on in the returned object.
        const QString file = Folder.filePath("view.xlsx");
        const TRun run = RunPivra(Arguments + QStringList{"--format", "xlsx", "--output", file});
        // EXPECT rather than ASSERT, since googletest's fatal assertions need a function returning
        // void. After a failed run the reading below still goes ahead and may report a second
        // failure.
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty()) << "the workbook goes to the file only";
        QString error;
        const QJsonObject book = ReadXlsx(file, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return book;
    }
    QJsonObject Json(const QStringList& Options) {
        // Options are passed through Orders.View here, while Workbook takes a finished command
        // line. To compare both on one layout, a test calls Json(layout) and
        // Workbook(Orders.View(layout)).
        const TRun run = RunPivra(Orders.View(Options + QStringList{"--format", "json"}));
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        return QJsonDocument::fromJson(run.Out.toUtf8()).object();
    }
    TOrdersDatabase Orders;
    QTemporaryDir Folder;
};

// Two open levels on each axis, the smallest layout that has subtotals as well as a total on both
// rows and columns.
const QStringList TwoByTwo = {"--sum",          "Amount", "--rows",
                              "Region,Product", "--cols", "Year,Channel"};

TEST_F(ViewExport, WorkbookMergesEachRunOfALabel) {
    // SheetRowTexts and SheetCell count rows and columns from 0, while the merged ranges and the
    // freeze cell are in spreadsheet notation. Row 4, column 2 is therefore C5, the first value.
    const QJsonObject book = Workbook(Orders.View(TwoByTwo));
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"View"}));
    const QJsonObject view = book["View"].toObject();
    // Rows: the heading, the caption row, two column label rows, then East (Apple, Pear,
    // subtotal), West (Apple, subtotal) and the total. Columns: Region and Product labels, then
    // 2020 (Shop, Web, subtotal), 2021 (Shop, Web, subtotal), the total.
    EXPECT_EQ(SheetRowTexts(view, 0),
              QStringList({"Amount的總值", "", "", "", "", "", "", "", ""}));
    // The captions of the column dimensions start at the first value column, side by side, however
    // many columns their labels cover below.
    EXPECT_EQ(SheetRowTexts(view, 1), QStringList({"", "", "Year", "Channel", "", "", "", "", ""}));
    EXPECT_EQ(SheetRowTexts(view, 2),
              QStringList({"", "", "2020", "", "", "2021", "", "", "小計/總計"}));
    // The innermost column labels share their row with the names of the row dimensions. The last
    // text is empty because the total's column belongs to the merged H4:I4, whose text stands in
    // H4.
    EXPECT_EQ(SheetRowTexts(view, 3), QStringList({"Region", "Product", "Shop", "Web", "小計/總計",
                                                   "Shop", "Web", "小計/總計", ""}));
    // A repeated label is empty after the first position of its run. Without West's Pear there are
    // 3 rows for East, 2 for West and the total, six in all.
    const QStringList rowLabels[] = {{"East", "Apple"}, {"", "Pear"},      {"", "小計/總計"},
                                     {"West", "Apple"}, {"", "小計/總計"}, {"小計/總計", ""}};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(SheetRowTexts(view, 4 + r).mid(0, 2), rowLabels[r]) << "row " << r;
    // A subtotal and the total after it are one run at the inner level, as the grid shows them.
    EXPECT_EQ(view["merged"].toArray(),
              QJsonArray({"A5:A7", "A8:A9", "B9:B10", "C3:E3", "F3:H3", "H4:I4"}));
    // Four header rows and two label columns stay in place while the values scroll.
    EXPECT_EQ(view["freeze"].toString(), "C5") << "below the header rows, right of the labels";
}

TEST_F(ViewExport, WorkbookValuesAreTheViewsRawValues) {
    // The layouts cover two levels on both axes, one level on both, rows alone and columns alone.
    // The last has three column levels and keeps the columns without data, so that empty cells are
    // compared too.
    for (const QStringList& layout :
         {TwoByTwo, QStringList{"--sum", "Amount", "--rows", "Channel", "--cols", "Region"},
          QStringList{"--sum", "Amount", "--rows", "Product,Year"},
          QStringList{"--sum", "Amount", "--cols", "Region,Channel,Year", "--sparse-cols"}}) {
        const QJsonObject json = Json(layout);
        const QJsonObject view = Workbook(Orders.View(layout))["View"].toObject();
        const int labelCols = int(json["rowDimensions"].toArray().size());
        const int colLevels = int(json["colDimensions"].toArray().size());
        // The heading and one more header row stand above the values, plus a row for each column
        // level. TwoByTwo gives 2 + 2 = 4, Product,Year on the rows gives 2, and the three column
        // levels give 5.
        const int headerRows = colLevels > 0 ? 2 + colLevels : 2;
        const QJsonArray raw = json["raw"].toArray();
        for (int r = 0; r < raw.size(); ++r)
            for (int c = 0; c < raw[r].toArray().size(); ++c) {
                // raw has no headers, so its indexes are shifted by them. With TwoByTwo, raw[3][4]
                // (West Apple 2021 Web, 30) is row 7, column 6, which is G8.
                const QJsonObject cell = SheetCell(view, headerRows + r, labelCols + c);
                const QJsonValue expected = raw[r].toArray()[c];
                if (expected.isNull())
                    EXPECT_EQ(cell["t"].toString(), "blank") << layout.join(' ').toStdString();
                else
                    EXPECT_DOUBLE_EQ(cell["v"].toDouble(), expected.toDouble())
                        << layout.join(' ').toStdString() << " at " << r << "," << c;
            }
        // Every label stands where the view puts it.
        const QJsonArray rows = json["rows"].toArray();
        // Repeated labels are empty strings in the JSON, and a cell without text also reads as an
        // empty string, so merged runs compare equal without a case of their own.
        for (int r = 0; r < rows.size(); ++r)
            for (int l = 0; l < labelCols; ++l)
                EXPECT_EQ(SheetCell(view, headerRows + r, l)["v"].toString(),
                          rows[r].toArray()[l].toString());
        // Column labels start at row 2, below the heading and the captions. With no column
        // dimension the JSON still has one column position, but it holds no labels and the inner
        // loop does nothing.
        const QJsonArray cols = json["cols"].toArray();
        for (int c = 0; c < cols.size(); ++c)
            for (int l = 0; l < colLevels; ++l)
                EXPECT_EQ(SheetCell(view, 2 + l, labelCols + c)["v"].toString(),
                          cols[c].toArray()[l].toString());
    }
}

TEST_F(ViewExport, WorkbookTotalsAreBoldAndShadedAndValuesCarryTheirFormat) {
    const QJsonObject view = Workbook(Orders.View(TwoByTwo))["View"].toObject();
    // The quoted dollar sign is literal text in the number format, and the part after the
    // semicolon shows negative amounts in parentheses.
    const QString currency = "\"$\"#,##0.00;(\"$\"#,##0.00)"; // the fixed settings' currency
    // Positions count from 0 in the TwoByTwo sheet, whose values begin at row 4, column 2. Row 6,
    // column 2 is East's subtotal for 2020 Shop, which has no order: an empty cell must be bold,
    // shaded and formatted like its neighbours.
    const struct {
        int Row, Col;
        bool Bold;
        const char* Why;
    } cases[] = {
        {4, 3, false, "East Apple 2020 Web"},     {4, 4, true, "a subtotal column"},
        {6, 2, true, "East's subtotal row"},      {9, 8, true, "the grand total"},
        {7, 6, false, "West Apple 2021 Web"},     {4, 8, true, "the total column"},
        {6, 1, true, "the subtotal label"},       {4, 0, false, "a member label"},
        {2, 8, true, "the total column's label"}, {1, 2, true, "a caption"},
    };
    for (const auto& c : cases) {
        const QJsonObject cell = SheetCell(view, c.Row, c.Col);
        EXPECT_EQ(cell["bold"].toBool(), c.Bold) << c.Why;
        EXPECT_FALSE(cell["fill"].toString().isEmpty()) << c.Why << ": shaded";
        // Captions and labels lie outside this area and hold text, so the currency format is asked
        // of the value cells alone.
        if (c.Row >= 4 && c.Col >= 2) EXPECT_EQ(cell["fmt"].toString(), currency) << c.Why;
    }
    EXPECT_NE(SheetCell(view, 6, 2)["fill"], SheetCell(view, 4, 3)["fill"])
        << "totals are shaded apart from the detail";
    EXPECT_TRUE(SheetCell(view, 0, 0)["bold"].toBool()) << "the summary's name";
    // Column E is the subtotal of 2020, labelled 小計/總計. Its four Chinese characters take two
    // columns each and the slash one, 4 * 2 + 1 = 9.
    EXPECT_GE(view["widths"].toObject()["E"].toDouble(), 9.0) << "小計/總計 is nine columns wide";
}

TEST_F(ViewExport, WorkbookDatesAreDatesAndTheHeadingNamesPinnedDimensions) {
    // Table is used because Channel appears here already pinned to Web. That also leaves out
    // East's Shop order shipped at 12:30, so East's latest date is midnight on 2020-03-04 and the
    // format needs no time.
    const QJsonObject view =
        Workbook(Orders.Table({"--dim", "Region", "--dim", "Channel:value=Web", "--max", "Shipped",
                               "--rows", "Region"}))["View"]
            .toObject();
    // The fixed member is the bin that holds Web, by the cube's name for it.
    EXPECT_EQ(SheetRowTexts(view, 0).mid(0, 2),
              QStringList({"Shipped的極大值", "Channel = SingleValue"}));
    // The heading and one header row put East at row 2, and the single label column puts its value
    // in column 1.
    const QJsonObject east = SheetCell(view, 2, 1);
    EXPECT_EQ(east["t"].toString(), "d");
    EXPECT_EQ(east["v"].toString(), "2020-03-04T00:00:00");
    EXPECT_EQ(east["fmt"].toString(), "m/d/yyyy") << "no value has a time of day";
}

TEST_F(ViewExport, CellsSheetListsTheCubesEveryCellInLongForm) {
    // Product is on neither axis, so the View sheet closes it, yet the Cells sheet still lists its
    // members. Year is summed here as a plain number: East's 2020 + 2021 gives 4041.
    const QJsonObject book =
        Workbook(Orders.Table({"--dim", "Region", "--dim", "Product", "--sum", "Amount", "--sum",
                               "Year", "--rows", "Region", "--cells-sheet"}));
    ASSERT_EQ(book["sheets"].toArray(), QJsonArray({"View", "Cells"}));
    const QJsonObject cells = book["Cells"].toObject();
    // The summaries in field order.
    EXPECT_EQ(SheetRowTexts(cells, 0),
              QStringList({"Region", "Product", "Year的總值", "Amount的總值"}));
    // Region, then Product fastest, each dimension's members then all of them; every cell that
    // has a value.
    const QStringList expected[] = {
        {"East", "Apple", "2020", "10"}, {"East", "Pear", "2021", "20.5"},
        {"East", "", "4041", "30.5"},    {"West", "Apple", "4041", "35.25"},
        {"West", "", "4041", "35.25"},   {"", "Apple", "6061", "45.25"},
        {"", "Pear", "2021", "20.5"},    {"", "", "8082", "65.75"},
    };
    // Row 0 holds the column names, so the cells start at row 1.
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(SheetRowTexts(cells, r + 1), expected[r]) << "cell " << r;
    // The names' row and eight cells. West with Pear has no order and gets no row, which makes
    // eight of the nine combinations.
    EXPECT_EQ(cells["cells"].toArray().size(), 9);
    EXPECT_EQ(SheetCell(cells, 1, 3)["fmt"].toString(), "\"$\"#,##0.00;(\"$\"#,##0.00)");
    EXPECT_EQ(SheetCell(cells, 1, 2)["fmt"].toString(), "General") << "an integer sum";
    EXPECT_EQ(cells["freeze"].toString(), "A2");
}

TEST_F(ViewExport, OutputFailuresAndMissingFilesAreReported) {
    // Option combinations that cannot work end with code 2, as bad arguments do, while a file that
    // cannot be written ends with code 1. The messages are matched by their beginning because more
    // text may follow.
    const TRun noFile = RunPivra(Orders.View({"--sum", "Amount", "--format", "xlsx"}));
    EXPECT_EQ(noFile.Code, 2);
    EXPECT_TRUE(noFile.Err.startsWith("pivra view: --format xlsx needs --output FILE\n"));
    const TRun cells = RunPivra(Orders.View({"--sum", "Amount", "--cells-sheet"}));
    EXPECT_EQ(cells.Code, 2);
    EXPECT_TRUE(cells.Err.startsWith("pivra view: --cells-sheet needs --format xlsx\n"));
    for (const char* format : {"xlsx", "csv"}) {
        // The folder "missing" is never created, so opening the file fails for the workbook and
        // for the text formats alike.
        const QString bad = Folder.filePath("missing/view.out");
        const TRun run =
            RunPivra(Orders.View({"--sum", "Amount", "--format", format, "--output", bad}));
        EXPECT_EQ(run.Code, 1) << format;
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("Cannot write \"%1\"").arg(bad)))
            << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(bad));
    }
}

TEST_F(ViewExport, OutputReplacesTheFileWithTheSameTextAsTheStandardOutput) {
    const QString file = Folder.filePath("view.json");
    {
        // The inner block closes the file before the command runs, so the old text is on disk and
        // no handle is left open on it.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer file than the view's JSON is going to be, by far..."
                  "...........................................................................");
    }
    const QStringList options{"--sum", "Amount", "--rows", "Region", "--format", "json"};
    const TRun run = RunPivra(Orders.View(options + QStringList{"--output", file}));
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The same options without --output give the expected text, so the comparison holds whatever
    // the view shows, down to the final line break.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), RunPivra(Orders.View(options)).Out);
}

// ---- CSV

// The rows of a CSV file as Python's csv module reads them.
QList<QStringList> PythonCsvRows(const QString& File, QString& Error) {
    QProcess python;
    // newline='' keeps the line breaks inside quoted fields as they were written, which the names
    // with \n and \r depend on, and strict=True makes malformed CSV an error. json.dump escapes
    // non-ASCII characters, so the pipe's encoding cannot alter the wide ones.
    python.start(SystemPython(), {"-c",
                                  "import csv, json, sys\n"
                                  "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                  "    json.dump(list(csv.reader(f, strict=True)), sys.stdout)\n",
                                  File});
    // waitForFinished also returns false when Python could not be started or runs longer than 30
    // seconds.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        Error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

TEST(ViewCsv, FieldsThatNeedQuotesReadBackAsTheViewShowsThem) {
    // Member texts with every character that needs quoting, and wide characters that do not.
    const QString names[] = {"plain", "a,b",    "say \"hi\"", "two\nlines", "東京都",
                             "\"",    "cr\rlf", " spaced ",   "trail,",     "混合,\"x\""};
    TEngineTestDatabase db{TTestEngine::SQLite};
    db.Execute("CREATE TABLE t (Name TEXT, Kind TEXT, Amount REAL)");
    // Doubling gives the ten names 1, 2, 4 up to 512 and a total of 1023. No two names share an
    // amount, so a value that lands beside the wrong name shows up.
    int amount = 1;
    for (const QString& name : names) {
        // A single quote is doubled for the SQL literal. A new name must not hold a % followed by
        // a digit, because the second arg() would take it for a place marker.
        QString quoted = name;
        quoted.replace("'", "''");
        db.Execute(
            QStringLiteral("INSERT INTO t VALUES ('%1', 'k,1', %2)").arg(quoted).arg(amount));
        amount *= 2;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath("view.csv");
    const QStringList base{"view",  "--database", db.DatabaseName(), "--table", "t",
                           "--dim", "Name",       "--dim",           "Kind",    "--sum",
                           "Amount"};
    // Both passes write the same file, so the checks after the loop read the crossed layout,
    // written last.
    for (const bool crossed : {false, true}) {
        const QStringList layout = crossed ? QStringList{"--rows", "Name", "--cols", "Kind"}
                                           : QStringList{"--rows", "Name"};
        const TRun run = RunPivra(base + layout + QStringList{"--format", "csv", "--output", file});
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        QString error;
        const QList<QStringList> rows = PythonCsvRows(file, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QJsonObject json =
            QJsonDocument::fromJson(
                RunPivra(base + layout + QStringList{"--format", "json"}).Out.toUtf8())
                .object();
        // The expected rows, built from the view's JSON.
        QList<QStringList> expected;
        // Rows alone give a label and a value. Crossed with Kind there is its one member and the
        // total as well, three fields.
        const int width = crossed ? 3 : 2;
        // The heading is padded with empty fields to the width of the other rows: "Amount的總值,,"
        // when crossed. An empty QString equals the empty field that Python reads back.
        expected << (QStringList{"Amount的總值"} + QStringList(width - 1));
        if (crossed) {
            expected << QStringList{"", "Kind", ""};
            expected << QStringList{"Name", "k,1", "小計/總計"};
        } else {
            expected << QStringList{"Name", "Amount的總值"};
        }
        // The displayed texts are compared, not the raw numbers. Taking labels and their order
        // from the JSON leaves the sort order open and checks the quoting against output that
        // never went through it.
        const QJsonArray labels = json["rows"].toArray(), values = json["values"].toArray();
        for (int r = 0; r < labels.size(); ++r) {
            QStringList line{labels[r].toArray()[0].toString()};
            for (const QJsonValue value : values[r].toArray())
                line << value.toString();
            expected << line;
        }
        EXPECT_EQ(rows, expected) << (crossed ? "crossed" : "rows only");
        EXPECT_EQ(labels.size(), 11) << "every name and the total";
    }
    // Only fields that need it are quoted, and always with double quotes.
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    // The line break in front ties the match to the start of a record, so an opening quote before
    // the name would make it fail.
    EXPECT_TRUE(text.contains("\n東京都,")) << "no quotes around plain wide text";
    // A quote inside a field is doubled and the field is enclosed in quotes: say "hi" becomes "say
    // ""hi""".
    EXPECT_TRUE(text.contains("\n\"say \"\"hi\"\"\",")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n spaced ,")) << "blanks need no quotes";
}

} // namespace

} // namespace pivra
