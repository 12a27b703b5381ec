#include "cli/pivracommand.h"

#include "cli/cubecommand.h"
#include "cli/viewcommand.h"

namespace pivra {

QString PivraUsage() {
    return QStringLiteral(
        "usage: pivra cube [--data DIR] [--database NAME] (--table NAME | --sql TEXT)\n"
        "                  [--dim FIELD[:year|:quarter|:month][@YYYY-MM-DD]]... "
        "[--dim FIELD:value=TEXT]...\n"
        "                  [--sum FIELD]... [--count FIELD]... [--min FIELD]... [--max FIELD]...\n"
        "                  [--max-dims N] [--max-sums N] [--max-cells N] [--format json|csv]\n"
        "       pivra view (the options of pivra cube but --format)\n"
        "                  [--rows DIM,...] [--cols DIM,...] [--sparse-rows] [--sparse-cols]\n"
        "                  [--format text|csv|json]\n"
        "       pivra --help\n"
        "\n"
        "pivra cube prints every cell of the cube; pivra view prints the cross-tab with the\n"
        "dimensions named by --rows and --cols open on the rows and the columns, outermost first.");
}

namespace {

int BadArguments(const QString& Command, const QString& Error, QTextStream& Err) {
    Err << "pivra " << Command << ": " << Error << "\n" << PivraUsage() << "\n";
    Err.flush();
    return 2;
}

} // namespace

int RunPivraCommand(const QStringList& Arguments, QTextStream& Out, QTextStream& Err,
                    bool ShowProgress) {
    const QString command = Arguments.isEmpty() ? QString() : Arguments.first();
    if (command == "--help" || command == "-h" || command == "help") {
        Out << PivraUsage() << "\n";
        Out.flush();
        return 0;
    }
    QString error;
    if (command == "cube") {
        const auto options = ParseCubeArguments(Arguments.mid(1), error);
        if (!options) return BadArguments(command, error, Err);
        return RunCubeCommand(*options, Out, Err, ShowProgress);
    }
    if (command == "view") {
        const auto options = ParseViewArguments(Arguments.mid(1), error);
        if (!options) return BadArguments(command, error, Err);
        return RunViewCommand(*options, Out, Err, ShowProgress);
    }
    Err << PivraUsage() << "\n";
    Err.flush();
    return 2;
}

} // namespace pivra
