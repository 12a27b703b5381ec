/*
 * Runs the pivra tool: it finds the command named by the first argument, parses the rest against
 * that command's options and turns the outcome into an exit status. Commands builds a table in
 * which each entry carries its options and a Run function, so RunPivraCommand treats help,
 * version, progress and output alike for all of them. Run returns a status once the options could
 * be used, or nullopt with an error text, which becomes a usage error with status 2. The language
 * is set before the table is built, because its texts are translated while it is being built.
 */
#include "cli/pivracommand.h"
#include "cli/clitexts.h"

#include "cli/cubecommand.h"
#include "cli/recordscommand.h"
#include "cli/viewcommand.h"
#include "platform/commandline.h"
#include "platform/language.h"

#include <QSaveFile>
#include <functional>
#include <optional>
#include <vector>

namespace pivra {

QString PivraUsage() {
    return CliTexts::tr(
        "usage: pivra cube [--data DIR] [--database NAME] (--table NAME | --sql TEXT |\n"
        "                   --csv FILE|- [--delimiter CHAR] [--header|--no-header]\n"
        "                   [--type FIELD:TYPE]...)\n"
        "                  [--dim FIELD[:year|:quarter|:month][@YYYY-MM-DD]]... "
        "[--dim FIELD:value=TEXT]...\n"
        "                  [--sum FIELD]... [--count FIELD]... [--min FIELD]... [--max FIELD]...\n"
        "                  [--max-dims N] [--max-sums N] [--max-cells N] [--timeout SECONDS]\n"
        "                  [--format json|csv] [--server-grouping auto|never|always]\n"
        "       pivra view (the options of pivra cube but --format)\n"
        "                  [--rows DIM,...] [--cols DIM,...] [--sparse-rows] [--sparse-cols]\n"
        "                  [--summary NAME] [--sort DIM:label|label-desc|value|value-desc]\n"
        "                  [--top DIM:N] [--bottom DIM:N] [--filter DIM=TEXT,...] [--filter "
        "DIM!=TEXT,...]\n"
        "                  [--show-as total|row|column|parent|running-rows|running-columns]\n"
        "                  [--format text|csv|json|xlsx] [--output FILE] [--cells-sheet]\n"
        "       pivra records (the options of pivra view) [--cell DIM=TEXT,...] [--limit N]\n"
        "       pivra COMMAND --help\n"
        "       pivra --help | --version\n"
        "\n"
        "pivra cube prints every cell of the cube; pivra view prints the cross-tab with the\n"
        "dimensions named by --rows and --cols open on the rows and the columns, outermost first;\n"
        "--output writes it to FILE (a workbook for xlsx, which needs it).\n"
        "An option's value follows it (--table orders) or is joined to it (--table=orders).\n"
        "--lang LANGUAGE (en, zh_TW, C ...) shows the texts in LANGUAGE; without it LANGUAGE,\n"
        "LC_ALL, LC_MESSAGES and LANG choose, and the C locale shows the texts as written.\n"
        "Exit status: 0 done, 1 the data could not be read or the cube not built, 2 a usage "
        "error.");
}

namespace {

QString SeeHelp() {
    return CliTexts::tr("see pivra --help");
}

// One command of the tool: its options, what it does, and how it runs once they are read.
struct TCommand {
    QString Name;
    QString Purpose;
    std::vector<TOptionSpec> Options;
    // Whether the command writes --output FILE itself (the view: a workbook is no text stream);
    // for the others the text they print goes to FILE (RunIntoFile).
    bool WritesOutputItself = false;
    // Reads the parsed options and runs, printing to Out; nullopt with Error for options that
    // cannot be used.
    std::function<std::optional<int>(const TCommandLine&, QTextStream& Out, bool Progress,
                                     QString& Error)>
        Run;
};

// The option list comes from Line, which was made from this command's specs, so the help shows the
// options that the parser accepts.
QString CommandHelp(const TCommand& Command, const TCommandLine& Line) {
    return CliTexts::tr("usage: pivra %1 [OPTIONS]\n\n%2\n\noptions:\n%3")
        .arg(Command.Name, Command.Purpose, Line.OptionsHelp());
}

// Used for each fault in a known command's arguments. The fault is printed before the long usage
// text, and the 2 returned is the status of a usage error.
int BadArguments(const QString& Command, const QString& Error, QTextStream& Err) {
    Err << "pivra " << Command << ": " << Error << "\n"
        << PivraUsage() << "\n"
        << SeeHelp() << "\n";
    Err.flush();
    return 2;
}

int PrintVersion(QTextStream& Out) {
    Out << "pivra " << PivraVersion() << "\n";
    Out.flush();
    return 0;
}

// The Run functions keep a reference to Err, so the table must not outlive that stream. Out is a
// parameter instead, which is what lets RunIntoFile put a file in its place.
std::vector<TCommand> Commands(QTextStream& Err) {
    return {
        {QStringLiteral("cube"),
         CliTexts::tr("Builds a cube from a table or a query and prints every cell with a value, "
                      "details and totals,\nas JSON or CSV."),
         CubeCommandSpecs(), false,
         [&Err](const TCommandLine& Line, QTextStream& Out, bool ShowProgress,
                QString& Error) -> std::optional<int> {
             const auto options = ReadCubeCommandOptions(Line, Error);
             if (!options) return std::nullopt;
             return RunCubeCommand(*options, Out, Err, ShowProgress);
         }},
        {QStringLiteral("view"),
         CliTexts::tr("Builds a cube as pivra cube does and prints the cross-tab, as the grid "
                      "shows it, as aligned text,\nCSV or JSON. Every dimension that neither "
                      "--rows nor --cols names is closed."),
         ViewCommandSpecs(), true,
         [&Err](const TCommandLine& Line, QTextStream& Out, bool ShowProgress,
                QString& Error) -> std::optional<int> {
             const auto options = ReadViewOptions(Line, Error);
             if (!options) return std::nullopt;
             return RunViewCommand(*options, Out, Err, ShowProgress);
         }},
        {QStringLiteral("records"),
         CliTexts::tr("Lays out the view as pivra view does and prints the records behind one "
                      "of its cells, with\ntheir count, as aligned text, CSV or JSON."),
         RecordsCommandSpecs(), false,
         [&Err](const TCommandLine& Line, QTextStream& Out, bool ShowProgress,
                QString& Error) -> std::optional<int> {
             const auto options = ReadRecordsOptions(Line, Error);
             if (!options) return std::nullopt;
             return RunRecordsCommand(*options, Out, Err, ShowProgress);
         }},
    };
}

// --output FILE: the command prints into a temporary file beside FILE, which replaces FILE only
// when the command succeeds; a failed or refused run leaves FILE as it was.
std::optional<int> RunIntoFile(const TCommand& Command, const TCommandLine& Line, QTextStream& Err,
                               bool Progress, QString& Error) {
    const QString path = Line.Value("output");
    // QSaveFile writes to a temporary file and puts it in place of path only on commit.
    QSaveFile file(path);
    // A file that cannot be opened gives status 1 and not nullopt: the arguments were well formed,
    // so no usage text should follow. The cube has not been built yet, so nothing is lost.
    if (!file.open(QIODevice::WriteOnly)) {
        Err << "pivra " << Command.Name << ": "
            << CliTexts::tr("cannot write %1: %2").arg(path, file.errorString()) << "\n";
        Err.flush();
        return 1;
    }
    QTextStream out(&file);
    const std::optional<int> status = Command.Run(Line, out, Progress, Error);
    // The stream holds text in its own buffer; without this flush the end of the output would be
    // missing from the file that commit puts in place.
    out.flush();
    // An empty optional also differs from 0, so refused options and a failed run both discard the
    // temporary file. The status goes back unchanged, because the caller must tell nullopt from 1.
    if (status != 0) {
        file.cancelWriting();
        return status;
    }
    // Write errors from earlier, such as a full disk, also show up here, since commit fails after
    // any of them. A run that returned 0 can therefore still end with 1.
    if (!file.commit()) {
        Err << "pivra " << Command.Name << ": "
            << CliTexts::tr("cannot write %1: %2").arg(path, file.errorString()) << "\n";
        Err.flush();
        return 1;
    }
    return 0;
}

} // namespace

int RunPivraCommand(const QStringList& Arguments, QTextStream& Out, QTextStream& Err,
                    bool ShowProgress) {
    // --lang, anywhere on the line, chooses the language before anything is said.
    QStringList arguments = Arguments;
    std::optional<QLocale> language;
    QString languageError;
    // Works on the copy, and everything below reads the copy and not Arguments.
    if (!TakeLanguageOption(arguments, language, languageError)) {
        Err << "pivra: " << languageError << "\n" << SeeHelp() << "\n";
        Err.flush();
        return 2;
    }
    // Must come before Commands and PivraUsage are called, as both translate their texts at that
    // moment.
    if (language) SetLanguage(*language);
    const QString first = arguments.isEmpty() ? QString() : arguments.first();
    // "help" on its own is the general help; with a word after it, it is the help of that command,
    // handled below.
    if (first == "--help" || first == "-h" || (first == "help" && arguments.size() == 1)) {
        Out << PivraUsage() << "\n";
        Out.flush();
        return 0;
    }
    if (first == "--version") return PrintVersion(Out);
    // "pivra help view" is "pivra view --help".
    const bool helpWord = first == "help" && arguments.size() > 1;
    const QString name = helpWord ? arguments[1] : first;
    // With no arguments the name is empty and matches no entry, so the loop ends and the usage is
    // printed below.
    for (const TCommand& command : Commands(Err)) {
        if (command.Name != name) continue;
        TCommandLine line(command.Options);
        QString error;
        // Skips the command's name, and the word help before it: "help view" leaves nothing to
        // parse, "view --rows A" leaves "--rows A". Parsing comes before the test for help, so a
        // line that does not parse is refused even if it asks for help.
        if (!line.Parse(arguments.mid(helpWord ? 2 : 1), error))
            return BadArguments(name, error, Err);
        if (helpWord || line.HelpAsked()) {
            Out << CommandHelp(command, line);
            Out.flush();
            return 0;
        }
        if (line.VersionAsked()) return PrintVersion(Out);
        if (line.IsSet("progress") && line.IsSet("no-progress"))
            return BadArguments(name, "--progress and --no-progress contradict each other", Err);
        // ShowProgress is only the default: --progress turns the display on when it is false, and
        // --no-progress turns it off when it is true.
        const bool progress =
            line.IsSet("progress") || (ShowProgress && !line.IsSet("no-progress"));
        // `pivra cube --output F` goes through RunIntoFile, while `pivra view --output F` is run
        // directly because the view writes F itself.
        const std::optional<int> status = line.IsSet("output") && !command.WritesOutputItself
                                              ? RunIntoFile(command, line, Err, progress, error)
                                              : command.Run(line, Out, progress, error);
        // nullopt can come from either branch and means that error says which option could not be
        // used; any other result is the exit status as it stands.
        return status ? *status : BadArguments(name, error, Err);
    }
    // Reached when no command has the name. For "help foo" the name reported is foo, not help; an
    // empty line gets the usage alone, still with status 2.
    Err << PivraUsage() << "\n";
    if (!first.isEmpty())
        Err << "pivra: "
            << (first.startsWith('-') ? CliTexts::tr("unknown option %1")
                                      : CliTexts::tr("unknown command %1"))
                   .arg(name)
            << "\n"
            << SeeHelp() << "\n";
    Err.flush();
    return 2;
}

} // namespace pivra
