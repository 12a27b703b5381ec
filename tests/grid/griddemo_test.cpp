// The grid over the demo's orders (CustNo, SaleDate by year, the sum of ItemsTotal): every
// caption, label and value text equals what `pivra view --format json` prints for the same
// layout. The command runs as a child process from the build tree.

#include "dimmap/cubedim.h"
#include "dimmap/dimensionitem.h"
#include "engine/table.h"
#include "grid/pivragrid.h"
#include "platform/field.h"
#include "platform/formatsettings.h"
#include "sample/sampleorders.h"
#include "support/qstringprinter.h"
#include "widgetsupport/grabcheck.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// The path starts from the test program's own folder and not the working directory, so the tests
// can be started from anywhere.
QString PivraCommand() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/pivra");
}

// A value that is not a JSON string becomes an empty text here, so a number in the output would
// show up as a mismatch.
QStringList Strings(const QJsonArray& Array) {
    QStringList texts;
    for (const QJsonValue& value : Array)
        texts << value.toString();
    return texts;
}

// Holds one chain from table to cube to source to grid, and compares what the grid shows with the
// output of the command run on the same database folder.
class PivraGridDemo : public ::testing::Test {
public:
    void SetUp() override {
        // A skip or a failed assertion here keeps the test body from running, but TearDown still
        // runs, so it must also work on objects that were never connected.
        if (!QFileInfo::exists(PivraCommand())) GTEST_SKIP() << "no pivra command beside the tests";
        ASSERT_TRUE(Folder.isValid());
        // The command formats with the system's settings; so does the grid here.
        SetFormatSettings(TFormatSettings::FromLocale(QLocale::system()));
        // The orders table has to exist before the cursor below opens it.
        EnsureDemoOrders(Folder.path());
        Table.SetDatabaseName(Folder.filePath("orders.DB"));
        Table.SetTableName(QStringLiteral("orders"));
        // The map `pivra view --dim CustNo --dim SaleDate:year --sum ItemsTotal` builds.
        Table.OpenCursor();
        TCubeDims map;
        // ItemsTotal becomes the sum, SaleDate a dimension by year, and any other field, such as
        // CustNo, a plain dimension. The cursor is open only to give the field names and types.
        for (int f = 0; f < Table.FieldCount(); ++f) {
            const TField& field = *Table.Fields(f);
            const QString name = field.FieldName();
            map.AddFieldItem(name, name == "ItemsTotal" ? dimSum : dimDimension,
                             name == "SaleDate" ? binYear : binNone)
                .SetFieldType(field.DataType());
        }
        Table.CloseCursor();
        Cube.SetShowProgressDialog(false);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(&Table);
        // The cube is already attached to the table, so opening the table is what makes it active;
        // nothing opens the cube directly.
        Table.Open();
        ASSERT_TRUE(Cube.Active());
        Source.SetPivraCube(&Cube);
        Grid.SetPivraSource(&Source);
    }
    // Puts the fixed format settings back for later tests in the same process, then detaches from
    // the grid down to the table, so that no object is left pointing at one destroyed before it.
    void TearDown() override {
        SetFormatSettings(TFormatSettings::Fixed());
        Grid.SetPivraSource(nullptr);
        Source.SetPivraCube(nullptr);
        Cube.SetDataSet(nullptr);
    }

    // What `pivra view` prints for the demo cube in Format, with the Layout options.
    QByteArray Print(const QString& Format, const QStringList& Layout) {
        // Layout goes after the fixed arguments, so an empty list asks for the command's default
        // layout. The wait is limited to 60 seconds and the output is read after the process ends.
        QProcess pivra;
        pivra.start(PivraCommand(), QStringList{"view", "--data", Folder.path(), "--database",
                                                Folder.filePath("orders.DB"), "--table", "orders",
                                                "--dim", "CustNo", "--dim", "SaleDate:year",
                                                "--sum", "ItemsTotal", "--format", Format} +
                                        Layout);
        EXPECT_TRUE(pivra.waitForFinished(60000));
        EXPECT_EQ(pivra.exitCode(), 0) << pivra.readAllStandardError().toStdString();
        return pivra.readAllStandardOutput();
    }
    // Output that does not parse gives an empty object, which then fails the size checks in
    // ExpectSameView.
    QJsonObject View(const QStringList& Layout) {
        return QJsonDocument::fromJson(Print("json", Layout)).object();
    }

    // Takes the column first, while GetCellText takes the row first. Negative positions reach the
    // labels and captions, and values start at 0, 0.
    QString CellText(int ViewCol, int ViewRow) {
        QString text;
        TAlignment alignment;
        TPivraDrawState state;
        Grid.GetCellText(ViewRow, ViewCol, text, alignment, state);
        return text;
    }

    // Every caption, label and value of the grid against the command's view.
    void ExpectSameView(const QJsonObject& View) {
        const QStringList rowDims = Strings(View["rowDimensions"].toArray());
        const QStringList colDims = Strings(View["colDimensions"].toArray());
        ASSERT_EQ(Grid.OpenRowDims(), rowDims.size());
        ASSERT_EQ(Grid.OpenColDims(), colDims.size());
        // Row captions sit just above the first value row. With two open row dimensions, l = 0
        // reads column -2 and l = 1 reads column -1.
        for (int l = 0; l < rowDims.size(); ++l)
            EXPECT_EQ(CellText(l - Grid.OpenRowDims(), -1), rowDims[l]);
        // Column captions lie one row above the column labels: with one open column dimension the
        // labels are in row -1 and the caption is in row -2.
        for (int l = 0; l < colDims.size(); ++l)
            EXPECT_EQ(CellText(l, -Grid.OpenColDims() - 1), colDims[l]);
        const QJsonArray rows = View["rows"].toArray(), cols = View["cols"].toArray();
        const QJsonArray values = View["values"].toArray();
        // The sizes are asserted before the loops, so a layout of another size stops here instead
        // of reporting every cell.
        ASSERT_EQ(Source.RowCount(), rows.size());
        ASSERT_EQ(Source.ColCount(), cols.size());
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList labels = Strings(rows[r].toArray());
            for (int l = 0; l < labels.size(); ++l)
                EXPECT_EQ(CellText(l - Grid.OpenRowDims(), r), labels[l]) << "row " << r;
            const QStringList texts = Strings(values[r].toArray());
            for (int c = 0; c < texts.size(); ++c)
                EXPECT_EQ(CellText(c, r), texts[c]) << "cell " << c << "," << r;
        }
        // The outermost column label is in the topmost label row: with two open dimensions, l = 0
        // reads row -2 and l = 1 reads row -1.
        for (int c = 0; c < cols.size(); ++c) {
            const QStringList labels = Strings(cols[c].toArray());
            for (int l = 0; l < labels.size(); ++l)
                EXPECT_EQ(CellText(c, l - Grid.OpenColDims()), labels[l]) << "column " << c;
        }
    }

    // Members are destroyed in reverse order, so the folder is removed last, after the table that
    // uses its files.
    QTemporaryDir Folder;
    TTable Table;
    TPivraCube Cube;
    TPivraSource Source;
    TPivraGrid Grid;
};

TEST_F(PivraGridDemo, FirstLayoutShowsWhatPivraViewPrints) {
    ExpectSameView(View({}));
    Grid.resize(688, 300);
    const QImage image = GrabImage(&Grid);
    // The text checks do not need painting, so this one makes sure the grid really draws: more
    // than 1000 pixels must differ from the button face colour.
    EXPECT_GT(CountPixelsUnlike(image, image.rect(), Rgb8(ColorToQColor(clBtnFace))), 1000);
    KeepGrab(image, QStringLiteral("grid-demo"));
}

// The dimension names are taken from the command's own first view, so they are spelled as its
// options expect. The grid swaps the first column and row dimensions, and the command gets the
// same layout through --rows and --cols.
TEST_F(PivraGridDemo, SwappedLayoutShowsWhatPivraViewPrints) {
    const QJsonObject first = View({});
    const QString customers = first["colDimensions"].toArray()[0].toString();
    const QString years = first["rowDimensions"].toArray()[0].toString();
    Source.SwapDimensions(dgColumns, dgRows, true, 0, 0);
    ExpectSameView(View({"--rows", customers, "--cols", years}));
}

// Compares the whole text, so separators, quoting and line ends have to agree as well as the
// values.
TEST_F(PivraGridDemo, CsvExportWithDefaultSettingsEqualsPivraViewCsv) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Grid.ExportCsv(buffer);
    EXPECT_EQ(QString::fromUtf8(buffer.data()), QString::fromUtf8(Print("csv", {})));
}

} // namespace

} // namespace pivra
