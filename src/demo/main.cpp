// pivra-demo: the demo application over the sample sales orders.
//
//   pivra-demo [--form FILE] [--screenshot FILE]
//   pivra-demo --design FILE
//
// --form reads the main form from FILE instead of the bundled one; --screenshot writes the
// window's rendering, once the cube is built and the grid and chart have painted, to FILE as PNG
// and exits (errors go to standard error, exit status 1). --design opens the form file FILE as a
// form designer does and the cube editor on its cube; FILE is written back only when the editor's
// OK changed the cube (errors go to standard error, exit status 1). The tables are read from
// PIVRA_DATA (default ./data); a missing orders.DB is made from the sample orders first. The
// window's geometry and the grid's height are remembered between runs, except by a screenshot run.

#include "demo/demostart.h"
#include "demo/designform.h"
#include "demo/mainform.h"
#include "demo/mainmenu.h"
#include "editor/cubeeditorservice.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "ui/qtuiservices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

using namespace pivra;

namespace {

void PrintError(const QString& Text) {
    const QByteArray line = Text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

// A failing create handler in a screenshot run: the message went to standard error (the
// headless message service), and the run fails.
class TScreenshotFailure : public TMessageService {
public:
    void ShowMessage(const QString& Text) override {
        Failed = true;
        PrintError(Text);
    }
    bool Failed = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pivra-demo"));
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Pivra demo over the sample sales orders"));
    options.addHelpOption();
    const QCommandLineOption formOption(QStringLiteral("form"),
                                        QStringLiteral("Read the main form from <file>."),
                                        QStringLiteral("file"));
    const QCommandLineOption shotOption(
        QStringLiteral("screenshot"),
        QStringLiteral("Write the window to <file> as PNG once it has painted, then exit."),
        QStringLiteral("file"));
    const QCommandLineOption designOption(
        QStringLiteral("design"),
        QStringLiteral("Edit the cube of the form file <file> and write the file back on OK."),
        QStringLiteral("file"));
    options.addOption(formOption);
    options.addOption(shotOption);
    options.addOption(designOption);
    options.process(app);
    const bool screenshot = options.isSet(shotOption);
    const bool design = options.isSet(designOption);
    if (design && (screenshot || options.isSet(formOption))) {
        PrintError(QStringLiteral("--design takes its own form file: no --form or --screenshot"));
        return 1;
    }

    InstallQtUiServices();
    InstallCubeEditorService();
    TScreenshotFailure failures;
    if (screenshot) InstallUiService<TMessageService>(&failures); // no modal box in a run alone

    std::unique_ptr<TForm1> form;
    try {
        EnsureOrdersTable(DemoDataFolder());
        EnsureReadableShortDates();
        RegisterDemoClasses();
        if (design) {
            DesignFormFile(options.value(designOption)); // written back or left as it was
            return 0;
        }
        const QString text = options.isSet(formOption) ? ReadFormFile(options.value(formOption))
                                                       : BundledMainFormText();
        form = CreateMainForm(text);
    } catch (const Exception& e) {
        PrintError(e.Message());
        return 1;
    }
    AddMainMenu(*form);
    if (!screenshot) RestoreFormGeometry(*form); // a screenshot shows the form's own geometry
    form->DoCreate();
    if (screenshot) {
        if (failures.Failed) return 1;
        try {
            SaveFormScreenshot(*form, options.value(shotOption));
        } catch (const Exception& e) {
            PrintError(e.Message());
            return 1;
        }
        return 0;
    }
    form->show();
    const int status = app.exec();
    SaveFormGeometry(*form);
    return status;
}
