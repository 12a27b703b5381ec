#include "demo/mainmenu.h"

#include "cube/pivracube.h"
#include "demo/mainform.h"
#include "demo/opentable.h"
#include "demo/opentabledialog.h"
#include "grid/pivragrid.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "source/pivrasource.h"
#include "source/viewtablewriters.h"
#include "ui/showingerrors.h"

#include <QDir>
#include <QFileDialog>
#include <QMenuBar>
#include <QSaveFile>
#include <QSettings>
#include <QTextStream>

namespace pivra {

namespace {

void ExportCsvCommand(TForm1& Form) {
    const QString file = QFileDialog::getSaveFileName(
        &Form, QStringLiteral("Export CSV"), QStringLiteral("orders.csv"),
        QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (!file.isEmpty()) ExportViewCsv(*Form.PivraSource1(), file);
}

// The dialog gathers the choice; opening it reports its own failures.
void OpenTableCommand(TForm1& Form) {
    TOpenTableDialog dialog(RememberedTableChoice(), &Form);
    if (dialog.exec() == QDialog::Accepted) OpenTableInForm(Form, dialog.Choice());
}

} // namespace

void AddMainMenu(TForm1& Form) {
    auto* bar = new QMenuBar(&Form);
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open Table..."), &Form,
                    [&Form] { ShowingErrors([&Form] { OpenTableCommand(Form); }); });
    file->addAction(QStringLiteral("&Export CSV..."), &Form,
                    [&Form] { ShowingErrors([&Form] { ExportCsvCommand(Form); }); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), &Form, [&Form] { Form.close(); });
    QMenu* cube = bar->addMenu(QStringLiteral("&Cube"));
    cube->addAction(QStringLiteral("&Edit Cube..."), &Form,
                    [&Form] { ShowingErrors([&Form] { Form.PivraCube1()->ShowCubeEditor(); }); });
    Form.SetMenuBar(bar);
}

void ExportViewCsv(TPivraSource& Source, const QString& File) {
    if (!Source.Active()) throw Exception(QStringLiteral("The cube is not built"));
    const TViewTable view = ReadViewTable(Source);
    QSaveFile out(File);
    if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream text(&out);
        WriteViewCsv(view, text);
        text.flush();
        if (out.commit()) return;
    }
    throw Exception(FormatMessage(QStringLiteral("Cannot write \"%s\": %s"),
                                  {QDir::toNativeSeparators(File), out.errorString()}));
}

// ---- Geometry

void RestoreFormGeometry(TForm1& Form) {
    QSettings settings(QStringLiteral("Pivra"), QStringLiteral("pivra-demo"));
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    if (!geometry.isEmpty()) Form.restoreGeometry(geometry);
    const int gridHeight = settings.value(QStringLiteral("gridHeight"), 0).toInt();
    if (gridHeight > 0 && Form.PivraGrid1()) {
        Form.PivraGrid1()->SetHeight(gridHeight);
        Form.Realign();
    }
}

void SaveFormGeometry(const TForm1& Form) {
    QSettings settings(QStringLiteral("Pivra"), QStringLiteral("pivra-demo"));
    settings.setValue(QStringLiteral("geometry"), Form.saveGeometry());
    if (Form.PivraGrid1())
        settings.setValue(QStringLiteral("gridHeight"), Form.PivraGrid1()->Height());
}

} // namespace pivra
