#include "platform/commandline.h"

#include "pivra/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>

namespace pivra {

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// What a command-line word is to the parser: the name of an option (without dashes and without
// an "=value" part), whether it carried "=value", and whether it is an option at all.
struct TWord {
    bool IsOption = false;
    QString Name;
    bool HasValue = false;
};

TWord WordOf(const QString& Argument) {
    TWord word;
    if (Argument.startsWith(QStringLiteral("--")) && Argument.size() > 2) {
        word.IsOption = true;
        const qsizetype equals = Argument.indexOf(QChar('='));
        word.Name = Argument.mid(2, equals < 0 ? -1 : equals - 2);
        word.HasValue = equals >= 0;
    } else if (Argument.startsWith(QChar('-')) && Argument.size() > 1 &&
               Argument != QStringLiteral("--")) {
        word.IsOption = true;
        word.Name = Argument.mid(1);
    }
    return word;
}

} // namespace

TCommandLine::TCommandLine(std::vector<TOptionSpec> Options)
    : FOptions(std::move(Options)), FParser(std::make_unique<QCommandLineParser>()) {
    FOptions.push_back(
        {kHelp,
         {},
         QCoreApplication::translate("pivra::TCommandLine", "print this help and exit")});
    FOptions.push_back(
        {kVersion,
         {},
         QCoreApplication::translate("pivra::TCommandLine", "print the version and exit")});
    // Words like -table are refused as the unknown option they are, not read letter by letter.
    FParser->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const TOptionSpec& option : FOptions) {
        QStringList names{option.Name};
        if (option.Name == kHelp) names.prepend(QStringLiteral("h"));
        FParser->addOption(QCommandLineOption(names, option.Help, option.ValueName));
    }
}

TCommandLine::~TCommandLine() = default;

const TOptionSpec* TCommandLine::Find(const QString& Name) const {
    const QString name = Name == QStringLiteral("h") ? kHelp : Name;
    const auto found = std::find_if(FOptions.begin(), FOptions.end(),
                                    [&](const TOptionSpec& Option) { return Option.Name == name; });
    return found == FOptions.end() ? nullptr : &*found;
}

// The parser tells that something is wrong, and in its own words; this names the first word at
// fault as the suite's messages do, walking the words as the parser reads them (an option that
// takes a value takes the next word, whatever it is).
QString TCommandLine::FirstFault(const QStringList& Arguments) const {
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        const QString& argument = Arguments[i];
        const TWord word = WordOf(argument);
        const TOptionSpec* option = word.IsOption ? Find(word.Name) : nullptr;
        if (!option)
            return QCoreApplication::translate("pivra::TCommandLine", "unknown argument %1")
                .arg(argument);
        const bool takesValue = !option->ValueName.isEmpty();
        if (!takesValue && word.HasValue)
            return QCoreApplication::translate("pivra::TCommandLine", "--%1 takes no value")
                .arg(option->Name);
        if (takesValue && !word.HasValue && ++i >= Arguments.size())
            return QCoreApplication::translate("pivra::TCommandLine", "%1 needs a value")
                .arg(argument);
    }
    return {};
}

bool TCommandLine::Parse(const QStringList& Arguments, QString& Error) {
    // The parser takes the program's name first.
    const bool parsed = FParser->parse(QStringList{QStringLiteral("pivra")} + Arguments);
    Error = FirstFault(Arguments);
    if (!parsed && Error.isEmpty()) Error = FParser->errorText();
    return Error.isEmpty();
}

bool TCommandLine::HelpAsked() const {
    return FParser->isSet(kHelp);
}

bool TCommandLine::VersionAsked() const {
    return FParser->isSet(kVersion);
}

bool TCommandLine::IsSet(const QString& Name) const {
    return FParser->isSet(Name);
}

QString TCommandLine::Value(const QString& Name) const {
    const QStringList values = FParser->values(Name);
    return values.isEmpty() ? QString() : values.last();
}

QStringList TCommandLine::Values(const QString& Name) const {
    return FParser->values(Name);
}

std::vector<std::pair<QString, QString>> TCommandLine::InOrder() const {
    // optionNames() lists each occurrence by the name it was given with, values() each value of
    // one option in order: the k-th occurrence of an option has its k-th value.
    std::vector<std::pair<QString, QString>> given;
    std::vector<std::pair<QString, qsizetype>> seen; // option name, occurrences so far
    for (const QString& written : FParser->optionNames()) {
        const TOptionSpec* option = Find(written);
        if (!option) continue;
        auto count = std::find_if(seen.begin(), seen.end(),
                                  [&](const auto& Seen) { return Seen.first == option->Name; });
        if (count == seen.end()) count = seen.insert(seen.end(), {option->Name, 0});
        const QStringList values = FParser->values(option->Name);
        given.emplace_back(option->Name,
                           count->second < values.size() ? values[count->second] : QString());
        ++count->second;
    }
    return given;
}

QString TCommandLine::OptionsHelp() const {
    QStringList left;
    int width = 0;
    for (const TOptionSpec& option : FOptions) {
        QString text = option.Name == kHelp ? QStringLiteral("-h, --help")
                                            : QStringLiteral("--") + option.Name;
        if (!option.ValueName.isEmpty()) text += QChar(' ') + option.ValueName;
        width = std::max(width, int(text.size()));
        left << text;
    }
    // Each help text in the column after the widest option, wrapped at the line width.
    constexpr int kLineWidth = 100;
    const int indent = width + 4;
    QString help;
    for (size_t i = 0; i < FOptions.size(); ++i) {
        QString line = QStringLiteral("  %1  ").arg(left[qsizetype(i)], -width);
        for (const QString& word : FOptions[i].Help.split(QChar(' '), Qt::SkipEmptyParts)) {
            if (line.size() > indent && line.size() + 1 + word.size() > kLineWidth) {
                help += line + QChar('\n');
                line = QString(indent, QChar(' '));
            } else if (line.size() > indent) {
                line += QChar(' ');
            }
            line += word;
        }
        help += line + QChar('\n');
    }
    return help;
}

QString PivraVersion() {
    return QStringLiteral(PIVRA_VERSION_STR);
}

} // namespace pivra
