/*
 * Builds the demo's menu bar, carries out its commands and keeps the window's geometry between
 * runs. A menu action runs its command inside ShowingErrors; the export commands first ask for a
 * file name, then hand the form's source, cube, grid and chart to the writers. Components are
 * mostly looked up when a command runs, so the menu can be built before the first chart exists.
 * The checkable Fit to Page Width action holds its own state, which FormPrintOptions reads back by
 * object name, while the automatic column fit, the geometry and the grid height live in one
 * QSettings store.
 */
#include "demo/mainmenu.h"
#include "demo/demotexts.h"

#include "cube/pivracube.h"
#include "demo/mainform.h"
#include "demo/opentable.h"
#include "demo/opentabledialog.h"
#include "graph/pivragraph.h"
#include "grid/pivragrid.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "source/pivrasource.h"
#include "source/viewtablewriters.h"
#include "source/viewxlsx.h"
#include "ui/showingerrors.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

namespace pivra {

namespace {

void ExportCsvCommand(TForm1& Form) {
    const QString file = QFileDialog::getSaveFileName(
        &Form, DemoTexts::tr("Export CSV"), QStringLiteral("orders.csv"),
        DemoTexts::tr("CSV files (*.csv);;All files (*)"));
    // The dialog returns an empty name when the user cancels, and then nothing is written; the
    // other export commands follow the same rule.
    if (!file.isEmpty()) ExportViewCsv(*Form.PivraSource1(), file);
}

void ExportXlsxCommand(TForm1& Form) {
    const QString file = QFileDialog::getSaveFileName(
        &Form, DemoTexts::tr("Export XLSX"), QStringLiteral("orders.xlsx"),
        DemoTexts::tr("Excel workbooks (*.xlsx);;All files (*)"));
    if (!file.isEmpty()) ExportFormXlsx(Form, file);
}

void ExportPdfCommand(TForm1& Form) {
    const QString file = QFileDialog::getSaveFileName(
        &Form, DemoTexts::tr("Export PDF"), QStringLiteral("orders.pdf"),
        DemoTexts::tr("PDF files (*.pdf);;All files (*)"));
    if (!file.isEmpty()) Form.PivraGrid1()->ExportPdf(file, FormPrintOptions(Form));
}

void PrintCommand(TForm1& Form) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &Form);
    // The dialog puts the user's choices into printer, so the grid prints with them; any other
    // result prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        Form.PivraGrid1()->Print(printer, FormPrintOptions(Form));
}

void PrintPreviewCommand(TForm1& Form) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, &Form);
    // The preview asks for its pages again whenever it needs them redrawn, so the options are read
    // afresh each time. ShowingErrors stands inside the handler because an exception must not
    // travel through Qt's signal delivery to the one around the whole command.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &Form, [&Form](QPrinter* P) {
        ShowingErrors([&] { Form.PivraGrid1()->Print(*P, FormPrintOptions(Form)); });
    });
    preview.exec();
}

// The chart as a PNG picture, as it is drawn; empty without a chart.
QByteArray ChartPicture(TForm1& Form) {
    TPivraGraph* chart = Form.QVG();
    // Declared before the QFile, so the file is closed before the folder and its contents are
    // removed on return.
    QTemporaryDir folder;
    if (!chart || !folder.isValid()) return {};
    const QString file = folder.filePath(QStringLiteral("chart.png"));
    QFile picture(file);
    // The order matters: the picture is opened only after SaveImage has written it. A failure
    // gives empty bytes rather than an error, just as a form without a chart does.
    if (!chart->SaveImage(file) || !picture.open(QIODevice::ReadOnly)) return {};
    return picture.readAll();
}

// The dialog gathers the choice; opening it reports its own failures.
void OpenTableCommand(TForm1& Form) {
    TOpenTableDialog dialog(RememberedTableChoice(), &Form);
    if (dialog.exec() == QDialog::Accepted) OpenTableInForm(Form, dialog.Choice());
}

const QString AutoFitColumnsKey = QStringLiteral("autoFitColumns");

// View > Fit Columns Automatically: the grid's AutoFitColumns, as the last run left it.
void AddViewMenu(TForm1& Form, QMenuBar& Bar) {
    QMenu* view = Bar.addMenu(QStringLiteral("&View"));
    QAction* autoFit = view->addAction(DemoTexts::tr("&Fit Columns Automatically"));
    autoFit->setObjectName(QStringLiteral("AutoFitColumns"));
    autoFit->setCheckable(true);
    const QSettings settings(QStringLiteral("Pivra"), QStringLiteral("pivra-demo"));
    // Set before the signal is connected, so restoring the remembered state neither writes the
    // setting back nor runs the handler. Without a stored value the item starts unchecked.
    autoFit->setChecked(settings.value(AutoFitColumnsKey, false).toBool());
    TPivraGrid* grid = Form.PivraGrid1();
    if (grid) grid->SetAutoFitColumns(autoFit->isChecked());
    // The grid pointer found above is captured, so the grid must not be replaced while this menu
    // is in use. The choice is stored first and is therefore remembered even if the grid then
    // raises an error.
    QObject::connect(autoFit, &QAction::toggled, &Form, [grid](bool On) {
        QSettings(QStringLiteral("Pivra"), QStringLiteral("pivra-demo"))
            .setValue(AutoFitColumnsKey, On);
        if (grid) ShowingErrors([grid, On] { grid->SetAutoFitColumns(On); });
    });
}

// Every command of the menu bar has its key, shown beside it: the items of each menu in order
// (separators aside), File, Cube, View.
void AddMenuKeys(QMenuBar& Bar) {
    // Keys are matched by position, not by name: a command inserted, moved or removed in a menu
    // needs the same change here, or the later commands of that menu get their neighbour's key.
    const QList<QList<QKeySequence>> keys{
        {QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), QKeySequence::Print,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {QKeySequence(Qt::CTRL | Qt::Key_E)},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
    };
    const QList<QAction*> menus = Bar.actions();
    for (qsizetype m = 0; m < menus.size() && m < keys.size(); ++m) {
        if (!menus[m]->menu()) continue;
        qsizetype k = 0;
        // Separators do not advance k: Print follows the first separator of the File menu and
        // still takes entry 3, QKeySequence::Print. Items beyond the end of the row get no key.
        for (QAction* item : menus[m]->menu()->actions())
            if (!item->isSeparator() && k < keys[m].size()) item->setShortcut(keys[m][k++]);
    }
}

} // namespace

void AddMainMenu(TForm1& Form) {
    if (Form.PivraGrid1()) {
        Form.PivraGrid1()->SetShowCopyAll(true);
        Form.PivraGrid1()->SetShowFitColumns(true);
    }
    auto* bar = new QMenuBar(&Form);
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(DemoTexts::tr("&File"));
    file->addAction(DemoTexts::tr("&Open Table..."), &Form,
                    [&Form] { ShowingErrors([&Form] { OpenTableCommand(Form); }); });
    file->addAction(DemoTexts::tr("&Export CSV..."), &Form,
                    [&Form] { ShowingErrors([&Form] { ExportCsvCommand(Form); }); });
    file->addAction(DemoTexts::tr("Export &XLSX..."), &Form,
                    [&Form] { ShowingErrors([&Form] { ExportXlsxCommand(Form); }); });
    file->addSeparator();
    file->addAction(DemoTexts::tr("&Print..."), &Form,
                    [&Form] { ShowingErrors([&Form] { PrintCommand(Form); }); });
    file->addAction(DemoTexts::tr("Print Pre&view..."), &Form,
                    [&Form] { ShowingErrors([&Form] { PrintPreviewCommand(Form); }); });
    file->addAction(DemoTexts::tr("Export P&DF..."), &Form,
                    [&Form] { ShowingErrors([&Form] { ExportPdfCommand(Form); }); });
    QAction* fit = file->addAction(DemoTexts::tr("&Fit to Page Width"));
    // FormPrintOptions finds the action by this name; the two must stay the same.
    fit->setObjectName(QStringLiteral("FitToPageWidth"));
    fit->setCheckable(true);
    file->addSeparator();
    file->addAction(DemoTexts::tr("E&xit"), &Form, [&Form] { Form.close(); });
    QMenu* cube = bar->addMenu(DemoTexts::tr("&Cube"));
    cube->addAction(DemoTexts::tr("&Edit Cube..."), &Form,
                    [&Form] { ShowingErrors([&Form] { Form.PivraCube1()->ShowCubeEditor(); }); });
    AddViewMenu(Form, *bar);
    // Has to come after the last menu is filled, since it gives keys only to the items already
    // present.
    AddMenuKeys(*bar);
    Form.SetMenuBar(bar);
}

void ExportViewCsv(TPivraSource& Source, const QString& File) {
    if (!Source.Active()) throw Exception(DemoTexts::tr("The cube is not built"));
    // The view is read in full before the file is opened, so a failure here leaves no trace on
    // disk.
    const TViewTable view = ReadViewTable(Source);
    QSaveFile out(File);
    if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream text(&out);
        WriteViewCsv(view, text);
        // Empties the stream's buffer into the file; without it the last text could still be
        // waiting at commit. Until commit succeeds, an existing file of that name keeps its old
        // contents.
        text.flush();
        if (out.commit()) return;
    }
    throw Exception(FormatMessage(DemoTexts::tr("Cannot write \"%s\": %s"),
                                  {QDir::toNativeSeparators(File), out.errorString()}));
}

void ExportFormXlsx(TForm1& Form, const QString& File) {
    if (!Form.PivraSource1()->Active()) throw Exception(DemoTexts::tr("The cube is not built"));
    TXlsxOptions options;
    options.ChartPng = ChartPicture(Form);
    options.Cube = Form.PivraCube1();
    Form.PivraGrid1()->ExportXlsx(File, options);
}

TGridPrintOptions FormPrintOptions(TForm1& Form) {
    TGridPrintOptions options;
    options.Chart = Form.QVG();
    // The action belongs to the File menu, not directly to the form, so the search has to be
    // recursive. On a form without the menu bar it finds nothing and FitToWidth stays false.
    const auto* fit = Form.findChild<QAction*>(QStringLiteral("FitToPageWidth"));
    options.FitToWidth = fit && fit->isChecked();
    return options;
}

// ---- Geometry

void RestoreFormGeometry(TForm1& Form) {
    QSettings settings(QStringLiteral("Pivra"), QStringLiteral("pivra-demo"));
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    if (!geometry.isEmpty()) Form.restoreGeometry(geometry);
    const int gridHeight = settings.value(QStringLiteral("gridHeight"), 0).toInt();
    // The default of 0 means that no height is stored, so the grid keeps the one it has; a stored
    // 300 is applied and the controls are laid out again around it.
    if (gridHeight > 0 && Form.PivraGrid1()) {
        Form.PivraGrid1()->SetHeight(gridHeight);
        Form.Realign();
    }
}

// Needs the form still alive after the event loop has ended; the demo calls it between app.exec()
// and its return.
void SaveFormGeometry(const TForm1& Form) {
    QSettings settings(QStringLiteral("Pivra"), QStringLiteral("pivra-demo"));
    settings.setValue(QStringLiteral("geometry"), Form.saveGeometry());
    if (Form.PivraGrid1())
        settings.setValue(QStringLiteral("gridHeight"), Form.PivraGrid1()->Height());
}

} // namespace pivra
