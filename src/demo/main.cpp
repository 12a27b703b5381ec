// pivra-demo: the demo application over the sample sales orders.
//
//   pivra-demo [--form FILE] [--screenshot FILE] [--lang LANGUAGE] [--dark]
//   pivra-demo --design FILE [--lang LANGUAGE]
//
// --form reads the main form from FILE instead of the bundled one; --screenshot writes the
// window's rendering, once the cube is built and the grid and chart have painted, to FILE as PNG
// and exits (errors go to standard error, exit status 1). --design opens the form file FILE as a
// form designer does and the cube editor on its cube; FILE is written back only when the editor's
// OK changed the cube (errors go to standard error, exit status 1). --dark draws the window in
// the Fusion style with a dark palette. The tables are read from
// PIVRA_DATA (default ./data); a missing orders.DB is made from the sample orders first. The
// window's geometry and the grid's height are remembered between runs, except by a screenshot run.
// --lang LANGUAGE (en, zh_TW, C ...) shows the suite's texts in LANGUAGE; without it the language
// comes from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, and the C locale shows the source texts.
// --help and --version print to standard output and need no display, nor does --screenshot (it
// draws offscreen when there is none); a usage error (an unknown
// option, a missing value, --design with another option) exits with status 2.

#include "arrays/arraymessages.h"
#include "demo/darkpalette.h"
#include "demo/demostart.h"
#include "demo/demotexts.h"
#include "demo/designform.h"
#include "demo/mainform.h"
#include "demo/mainmenu.h"
#include "editor/widgetservices.h"
#include "engine/connectionstring.h"
#include "platform/commandline.h"
#include "platform/exceptions.h"
#include "platform/language.h"
#include "platform/uiservices.h"
#include "ui/application.h"
#include "ui/qtuiservices.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <vector>

using namespace pivra;

namespace {

void PrintError(const QString& Text) {
    const QByteArray line = MaskPassword(Text).toUtf8() + '\n';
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

std::vector<TOptionSpec> DemoOptions() {
    return {
        {"form", "FILE", "read the main form from FILE instead of the bundled one"},
        {"screenshot", "FILE", "write the window to FILE as PNG once it has painted, then exit"},
        {"design", "FILE", "edit the cube of the form file FILE and write the file back on OK"},
        {"dark", "", "the dark look: the Fusion style with a dark palette"},
    };
}

QString DemoHelp(const TCommandLine& Line) {
    return QStringLiteral(
               "usage: pivra-demo [--form FILE] [--screenshot FILE] [--lang LANGUAGE] [--dark]\n"
               "       pivra-demo --design FILE [--lang LANGUAGE]\n\n"
               "The Pivra demo over the sample sales orders (the table orders.DB in "
               "PIVRA_DATA, default ./data).\n\noptions:\n") +
           Line.OptionsHelp() +
           QStringLiteral("  --lang LANGUAGE  show the texts in LANGUAGE (en, zh_TW, C ...); by "
                          "default LANGUAGE, LC_ALL,\n                   LC_MESSAGES and LANG "
                          "choose\n");
}

void PrintOut(const QString& Text) {
    const QByteArray bytes = Text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// A usage error: what is wrong, and where the help is.
int BadArguments(const QString& Error) {
    PrintError(DemoTexts::tr("pivra-demo: %1\nsee pivra-demo --help").arg(Error));
    return 2;
}

// Whether a word of the command line is one of the options the application takes for itself
// (-platform offscreen, --style fusion ...), which only it removes from the arguments.
bool IsApplicationOption(const QString& Argument) {
    static const QStringList kOptions = {"platform",
                                         "platformpluginpath",
                                         "platformtheme",
                                         "plugin",
                                         "qwindowgeometry",
                                         "qwindowicon",
                                         "qwindowtitle",
                                         "reverse",
                                         "session",
                                         "style",
                                         "stylesheet",
                                         "widgetcount",
                                         "display",
                                         "geometry",
                                         "title",
                                         "name",
                                         "visual",
                                         "ncols",
                                         "cmap",
                                         "nograb",
                                         "dograb",
                                         "sync",
                                         "fontengine"};
    QString name = Argument;
    while (name.startsWith(QChar('-')))
        name.remove(0, 1);
    return kOptions.contains(name.section(QChar('='), 0, 0));
}

// What the command line asks before the application starts, which needs no display: --help and
// --version, and a usage error (unless it may be the application's own option); nullopt to go on.
std::optional<int> AnswerBeforeStart(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::optional<QLocale> language;
    QString error;
    if (!TakeLanguageOption(arguments, language, error)) return BadArguments(error);
    TCommandLine line(DemoOptions());
    if (!line.Parse(arguments, error)) {
        if (std::any_of(arguments.begin(), arguments.end(), IsApplicationOption))
            return std::nullopt;
        return BadArguments(error);
    }
    if (line.HelpAsked()) {
        PrintOut(DemoHelp(line));
        return 0;
    }
    if (line.VersionAsked()) {
        PrintOut(QStringLiteral("pivra-demo %1\n").arg(PivraVersion()));
        return 0;
    }
    return std::nullopt;
}

// A screenshot is the form's own rendering and needs no screen: without a display (and with no
// platform chosen) it is drawn offscreen, where Qt's default platform would abort.
void DrawOffscreenWithoutADisplay(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
    bool screenshot = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (IsApplicationOption(argument) && argument.contains(QStringLiteral("platform")))
            return; // -platform NAME chooses
        screenshot = screenshot || argument == QStringLiteral("--screenshot") ||
                     argument.startsWith(QStringLiteral("--screenshot="));
    }
    if (screenshot) qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

static int RunDemo(int argc, char** argv) {
    if (const auto answered = AnswerBeforeStart(argc, argv)) return *answered;
    DrawOffscreenWithoutADisplay(argc, argv);
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pivra-demo"));
    // The application has taken its own options (-platform, -style ...) out of its arguments.
    QStringList arguments = app.arguments().mid(1);
    std::optional<QLocale> language;
    QString error;
    if (!TakeLanguageOption(arguments, language, error)) return BadArguments(error);
    // --lang, else the environment's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    SetLanguage(language ? *language : LanguageFromEnvironment());
    TCommandLine options(DemoOptions());
    if (!options.Parse(arguments, error)) return BadArguments(error);
    const QString formOption = QStringLiteral("form");
    const QString shotOption = QStringLiteral("screenshot");
    const QString designOption = QStringLiteral("design");
    const bool screenshot = options.IsSet(shotOption);
    const bool design = options.IsSet(designOption);
    if (design && (screenshot || options.IsSet(formOption)))
        return BadArguments(DemoTexts::tr("--design takes its own form file: no --form or "
                                          "--screenshot"));

    if (options.IsSet(QStringLiteral("dark"))) UseDarkLook(app);
    InstallWidgetServices();
    TScreenshotFailure failures;
    if (screenshot) InstallUiService<TMessageService>(&failures); // no modal box in a run alone

    std::unique_ptr<TForm1> form;
    try {
        EnsureOrdersTable(DemoDataFolder());
        EnsureReadableShortDates();
        RegisterDemoClasses();
        if (design) {
            DesignFormFile(options.Value(designOption)); // written back or left as it was
            return 0;
        }
        const QString text = options.IsSet(formOption) ? ReadFormFile(options.Value(formOption))
                                                       : BundledMainFormText();
        form = options.IsSet(formOption) ? CreateMainForm(text, options.Value(formOption))
                                         : CreateMainForm(text);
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
            SaveFormScreenshot(*form, options.Value(shotOption));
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

// Memory running out outside every handler ends the demo with the memory guard's message and
// status 1, never with an abort.
int main(int argc, char** argv) {
    try {
        return RunDemo(argc, argv);
    } catch (const std::bad_alloc&) {
        PrintError(ArrayMessages::LowCapacity());
        return 1;
    }
}
