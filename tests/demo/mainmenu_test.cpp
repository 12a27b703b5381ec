// The demo's menu bar: Cube > Edit Cube... opens the editor on the form's cube, File > Export
// CSV... writes the cross-tab as the command line's CSV; the controls keep their places under the
// bar.

#include "cube/pivracube.h"
#include "demo/demostart.h"
#include "demo/mainform.h"
#include "demo/mainmenu.h"
#include "graph/pivragraph.h"
#include "grid/pivragrid.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "source/pivrasource.h"
#include "source/viewtablewriters.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"
#include "support/xlsxreadback.h"
#include "ui/stdctrls.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

namespace pivra {

namespace {

class TRecordingEditor : public TCubeEditorService {
public:
    void ShowCubeEditor(QObject* Cube) override { Opened.push_back(Cube); }
    QList<QObject*> Opened;
};

class TRecordingMessages : public TMessageService {
public:
    void ShowMessage(const QString& Text) override { Shown << Text; }
    QStringList Shown;
};

// The menu action whose text is Path ("&Cube/&Edit Cube..."), or nullptr.
QAction* MenuAction(QMenuBar& Bar, const QString& Menu, const QString& Item) {
    for (QAction* menu : Bar.actions())
        if (menu->text() == Menu && menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == Item) return action;
    return nullptr;
}

class DemoMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterDemoClasses(); }
    void SetUp() override {
        qputenv("PIVRA_DATA", Data.path().toUtf8());
        EnsureOrdersTable(Data.path());
        Form = CreateMainForm(BundledMainFormText());
        AddMainMenu(*Form);
    }
    void TearDown() override { qunsetenv("PIVRA_DATA"); }

    QTemporaryDir Data;
    TRecordingMessages Messages;
    TUiServiceScope<TMessageService> MessageScope{Messages};
    std::unique_ptr<TForm1> Form;
};

TEST_F(DemoMenuTest, TheControlsKeepTheirPlacesUnderTheMenuBar) {
    QMenuBar* bar = Form->MenuBar();
    ASSERT_NE(bar, nullptr);
    const int barHeight = bar->height();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(Form->size(), QSize(688, 453 + barHeight));
    EXPECT_EQ(Form->PivraGrid1()->geometry(), QRect(0, 41 + barHeight, 688, 120));
    EXPECT_EQ(Form->Splitter1()->geometry(), QRect(0, 161 + barHeight, 688, 3));
}

TEST_F(DemoMenuTest, EditCubeOpensTheEditorOnTheFormsCube) {
    TRecordingEditor editor;
    TUiServiceScope<TCubeEditorService> scope(editor);
    QAction* edit = MenuAction(*Form->MenuBar(), "&Cube", "&Edit Cube...");
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    EXPECT_EQ(editor.Opened, QList<QObject*>({Form->PivraCube1()}));
    EXPECT_NE(MenuAction(*Form->MenuBar(), "&File", "&Export CSV..."), nullptr);
}

TEST_F(DemoMenuTest, ExportWritesTheCrossTabAsTheCommandLineCsv) {
    const QString file = QDir(Data.path()).filePath("view.csv");
    EXPECT_EQ(MessageOf<Exception>([&] { ExportViewCsv(*Form->PivraSource1(), file); }),
              QString("The cube is not built"));
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(Form->DoCreate()) << Messages.Shown.join('\n').toStdString();
    ExportViewCsv(*Form->PivraSource1(), file);
    QString expected;
    QTextStream out(&expected);
    WriteViewCsv(ReadViewTable(*Form->PivraSource1()), out);
    out.flush();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(text.contains("2003")) << text.toStdString();

    const QString unwritable = QDir(Data.path()).filePath("missing/folder/view.csv");
    EXPECT_TRUE(MessageOf<Exception>([&] {
                    ExportViewCsv(*Form->PivraSource1(), unwritable);
                }).startsWith("Cannot write \"" + QDir::toNativeSeparators(unwritable)));
}

TEST_F(DemoMenuTest, TheFileMenuOffersTheWorkbookPrintingAndPdf) {
    QStringList items;
    for (QAction* menu : Form->MenuBar()->actions())
        if (menu->text() == "&File")
            for (QAction* action : menu->menu()->actions())
                items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"&Open Table...", "&Export CSV...", "Export &XLSX...", "-",
                                  "&Print...", "Print Pre&view...", "Export P&DF...",
                                  "&Fit to Page Width", "-", "E&xit"}));
    EXPECT_TRUE(Form->PivraGrid1()->ShowCopyAll());
}

TEST_F(DemoMenuTest, TheWorkbookHoldsTheViewTheChartAndTheCubesCells) {
    const QString file = QDir(Data.path()).filePath("view.xlsx");
    EXPECT_EQ(MessageOf<Exception>([&] { ExportFormXlsx(*Form, file); }),
              QString("The cube is not built"));
    ASSERT_TRUE(Form->DoCreate()) << Messages.Shown.join('\n').toStdString();
    // The demo's cube with its column dimension opened too.
    TPivraSource& source = *Form->PivraSource1();
    if (source.OpenColDims() == 0 && source.ColDims() > 0)
        source.OpenNextDimension(dgColumns, -1, true);
    ASSERT_EQ(source.OpenRowDims() + source.OpenColDims(), 2);
    ExportFormXlsx(*Form, file);
    QString error;
    const QJsonObject book = ReadXlsx(file, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"View", "Chart", "Cells"}));
    EXPECT_EQ(book["Chart"].toObject()["images"].toInt(), 1);
    // The view's values are those of the view's JSON, as pivra view writes it.
    QString json;
    QTextStream out(&json);
    WriteViewJson(ReadViewTable(*Form->PivraSource1()), out);
    out.flush();
    const QJsonObject expected = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonObject view = book["View"].toObject();
    const int labelCols = int(expected["rowDimensions"].toArray().size());
    const int headerRows = 2 + int(expected["colDimensions"].toArray().size());
    ASSERT_GE(labelCols, 1);
    const QJsonArray raw = expected["raw"].toArray();
    ASSERT_GT(raw.size(), 3);
    int numbers = 0;
    for (int r = 0; r < raw.size(); ++r)
        for (int c = 0; c < raw[r].toArray().size(); ++c) {
            const QJsonValue value = raw[r].toArray()[c];
            const QJsonObject cell = SheetCell(view, headerRows + r, labelCols + c);
            if (value.isNull()) {
                EXPECT_EQ(cell["t"].toString(), "blank");
            } else {
                EXPECT_NEAR(cell["v"].toDouble(), value.toDouble(), 1e-9) << r << "," << c;
                ++numbers;
            }
        }
    EXPECT_GT(numbers, 10);
    EXPECT_EQ(view["freeze"].toString(), QStringLiteral("B%1").arg(headerRows + 1))
        << "one label column";
    // ItemsTotal is currency: the locale's currency format of the fixed settings.
    EXPECT_EQ(SheetCell(view, headerRows, 1)["fmt"].toString(), "\"$\"#,##0.00;(\"$\"#,##0.00)");
    const QJsonObject cells = book["Cells"].toObject();
    EXPECT_EQ(SheetRowTexts(cells, 0).mid(0, 2), (QStringList{"CustNo", "SaleYear"}));
}

TEST_F(DemoMenuTest, ThePdfHoldsTheGridAndTheChartOnItsOwnPage) {
    ASSERT_TRUE(Form->DoCreate()) << Messages.Shown.join('\n').toStdString();
    const QString file = QDir(Data.path()).filePath("view.pdf");
    Form->PivraGrid1()->ExportPdf(file, FormPrintOptions(*Form));
    ASSERT_TRUE(QFile::exists(file));
    QProcess info;
    info.start("pdfinfo", {file});
    ASSERT_TRUE(info.waitForFinished(30000));
    const int pages = QRegularExpression("Pages:\\s+(\\d+)")
                          .match(QString::fromUtf8(info.readAllStandardOutput()))
                          .captured(1)
                          .toInt();
    ASSERT_GE(pages, 2);
    QProcess text;
    text.start("pdftotext",
               {"-f", QString::number(pages), "-l", QString::number(pages), file, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(TForm1::ChartTitle()))
        << "the chart's own page, last";
    QAction* fit = Form->findChild<QAction*>("FitToPageWidth");
    ASSERT_NE(fit, nullptr);
    EXPECT_FALSE(FormPrintOptions(*Form).FitToWidth);
    fit->setChecked(true);
    EXPECT_TRUE(FormPrintOptions(*Form).FitToWidth);
    EXPECT_EQ(FormPrintOptions(*Form).Chart, static_cast<QWidget*>(Form->QVG()));
}

// File > Print... hands the grid a QPrinter: at the printer's resolution the pages hold the same
// table as the PDF export's.
TEST_F(DemoMenuTest, APrinterGetsTheSamePagesAsThePdf) {
    ASSERT_TRUE(Form->DoCreate()) << Messages.Shown.join('\n').toStdString();
    const QString file = QDir(Data.path()).filePath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    Form->PivraGrid1()->Print(printer, FormPrintOptions(*Form));
    QProcess text;
    text.start("pdftotext", {"-f", "1", "-l", "1", "-layout", file, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& expected : {"ItemsTotal", "SaleYear", "2003", "2007"})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n"
                                             << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression("\\b1\\s*/\\s*2\\b")))
        << "the grid, then the chart";
}

TEST_F(DemoMenuTest, TheGeometryAndTheGridHeightAreRememberedForTheNextRun) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Data.path());
    const std::unique_ptr<TForm1> fresh = CreateMainForm(BundledMainFormText());
    RestoreFormGeometry(*fresh); // the first run: nothing remembered
    EXPECT_EQ(fresh->PivraGrid1()->Height(), 120);

    Form->resize(800, 600);
    Form->PivraGrid1()->SetHeight(200);
    SaveFormGeometry(*Form);
    const std::unique_ptr<TForm1> next = CreateMainForm(BundledMainFormText());
    AddMainMenu(*next);
    RestoreFormGeometry(*next);
    EXPECT_EQ(next->size(), QSize(800, 600));
    EXPECT_EQ(next->PivraGrid1()->Height(), 200);
    EXPECT_EQ(next->Splitter1()->y(), next->PivraGrid1()->geometry().bottom() + 1)
        << "the splitter stays under the grid";
}

// View > Fit Columns Automatically sets the grid's AutoFitColumns and the next run starts with the
// choice the last one left.
TEST_F(DemoMenuTest, AutoFitColumnsIsToggledInTheViewMenuAndRemembered) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Data.path());
    const std::unique_ptr<TForm1> first = CreateMainForm(BundledMainFormText());
    AddMainMenu(*first); // nothing remembered: off
    QAction* toggle = MenuAction(*first->MenuBar(), "&View", "&Fit Columns Automatically");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(first->PivraGrid1()->AutoFitColumns());
    toggle->trigger();
    EXPECT_TRUE(first->PivraGrid1()->AutoFitColumns());

    const std::unique_ptr<TForm1> next = CreateMainForm(BundledMainFormText());
    AddMainMenu(*next);
    QAction* again = MenuAction(*next->MenuBar(), "&View", "&Fit Columns Automatically");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isChecked());
    EXPECT_TRUE(next->PivraGrid1()->AutoFitColumns());
    again->trigger();
    EXPECT_FALSE(next->PivraGrid1()->AutoFitColumns());
    const std::unique_ptr<TForm1> last = CreateMainForm(BundledMainFormText());
    AddMainMenu(*last);
    EXPECT_FALSE(last->PivraGrid1()->AutoFitColumns());
}

} // namespace

} // namespace pivra

namespace pivra {

namespace {

// Every command of the menu bar shows its key, no two commands share one, and the key runs the
// command from the window.
TEST_F(DemoMenuTest, EveryMenuCommandHasItsOwnKey) {
    QStringList keys;
    for (QAction* menu : Form->MenuBar()->actions())
        for (QAction* action : menu->menu()->actions()) {
            if (action->isSeparator()) continue;
            EXPECT_FALSE(action->shortcut().isEmpty()) << action->text().toStdString();
            keys << action->shortcut().toString();
        }
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size())
        << keys.join(' ').toStdString();

    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QAction* autoFit = MenuAction(*Form->MenuBar(), "&View", "&Fit Columns Automatically");
    ASSERT_NE(autoFit, nullptr);
    const bool before = autoFit->isChecked();
    QTest::keyClick(Form.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(autoFit->isChecked(), before);
    autoFit->setChecked(before); // the choice is remembered: leave it as it was
}

} // namespace

} // namespace pivra
