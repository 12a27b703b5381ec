#pragma once
// The command lines of the suite's programs (pivra and its commands, pivra-demo): each declares
// its options once, as a list of TOptionSpec, and reads its arguments through QCommandLineParser
// (`--opt value` and `--opt=value`, `-h`/`--help`, `--version`). The messages name the argument
// at fault in our own words, and the help text is made from the same declarations, so an option
// added to a list is parsed, refused when misused and shown in the help alike.

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class QCommandLineParser;

namespace pivra {

// One option: `--Name VALUE` when it takes a value, `--Name` alone for a switch.
struct PIVRA_CORE_EXPORT TOptionSpec {
    QString Name;      // the long name without the dashes ("table")
    QString ValueName; // the value's name in the help ("NAME"); empty for a switch
    QString Help;      // what the option does, for the help text
};

class PIVRA_CORE_EXPORT TCommandLine {
public:
    // Options besides -h/--help and --version, which every command line has.
    explicit TCommandLine(std::vector<TOptionSpec> Options);
    ~TCommandLine();
    TCommandLine(const TCommandLine&) = delete;
    TCommandLine& operator=(const TCommandLine&) = delete;

    // Reads Arguments (the program's or command's name not included). False with Error naming
    // the first argument at fault: "unknown argument --x" (also for a word that is no option),
    // "--x needs a value", "--x takes no value".
    bool Parse(const QStringList& Arguments, QString& Error);

    bool HelpAsked() const;
    bool VersionAsked() const;
    bool IsSet(const QString& Name) const;
    // The value of the option's last occurrence; empty when it was not given.
    QString Value(const QString& Name) const;
    // Every value of an option, in the order given.
    QStringList Values(const QString& Name) const;
    // Every option given, in the order given, with its value (empty for a switch).
    std::vector<std::pair<QString, QString>> InOrder() const;

    // The options as help lines ("  --table NAME  the table read"), the texts in one column.
    QString OptionsHelp() const;

private:
    const TOptionSpec* Find(const QString& Name) const;
    QString FirstFault(const QStringList& Arguments) const;

    std::vector<TOptionSpec> FOptions; // the declared options, -h/--help and --version last
    std::unique_ptr<QCommandLineParser> FParser;
};

// The version of the build, as `--version` prints it after the program's name.
PIVRA_CORE_EXPORT QString PivraVersion();

} // namespace pivra
