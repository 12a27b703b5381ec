#include "platform/language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

// The compiled translations are a resource of the core library. Naming its initialiser here keeps
// the resource in programs that link the library statically, where nothing else refers to it.
static void InitTranslationResource() {
    Q_INIT_RESOURCE(pivra_translations);
}

namespace pivra {

namespace {

// The translator installed for the language in force (none while the source texts show), and
// that language.
struct TLanguageState {
    std::unique_ptr<QTranslator> Translator;
    QLocale Locale = QLocale::c();
};

TLanguageState& State() {
    static TLanguageState state;
    return state;
}

// The source texts are Chinese; the C locale, and a locale that names no language, show them.
bool ShowsSourceTexts(const QLocale& Locale) {
    const QLocale::Language language = Locale.language();
    return language == QLocale::C || language == QLocale::AnyLanguage ||
           language == QLocale::Chinese;
}

// The compiled translation of Language, or an empty name when the suite has none.
QString TranslationFile(QLocale::Language Language) {
    switch (Language) {
    case QLocale::English:
        return QStringLiteral(":/pivra/i18n/pivra_en.qm");
    default:
        return QString();
    }
}

void RemoveTranslator(TLanguageState& State) {
    if (State.Translator) QCoreApplication::removeTranslator(State.Translator.get());
    State.Translator.reset();
}

} // namespace

bool SetLanguage(const QLocale& Locale) {
    TLanguageState& state = State();
    const QString file = ShowsSourceTexts(Locale) ? QString() : TranslationFile(Locale.language());
    if (file.isEmpty()) {
        RemoveTranslator(state);
        state.Locale = Locale;
        return true;
    }
    if (!QCoreApplication::instance()) return false;
    InitTranslationResource();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file)) return false;
    RemoveTranslator(state);
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    state.Translator = std::move(translator);
    state.Locale = Locale;
    return true;
}

QLocale Language() {
    return State().Locale;
}

QList<QLocale::Language> TranslatedLanguages() {
    return {QLocale::English};
}

std::optional<QLocale> LocaleFromName(const QString& Name) {
    // The encoding and the modifier ("en_US.UTF-8", "de_DE@euro") say nothing of the language.
    const QString name = Name.section(u'.', 0, 0).section(u'@', 0, 0).trimmed();
    if (name == QLatin1String("C") || name == QLatin1String("POSIX")) return QLocale::c();
    if (name.isEmpty()) return std::nullopt;
    const QLocale locale(name);
    if (locale.language() == QLocale::C)
        return std::nullopt; // what QLocale makes of an unknown name
    return locale;
}

QLocale LanguageFromEnvironment() {
    QString messages;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(variable);
        if (!messages.isEmpty()) break;
    }
    const std::optional<QLocale> locale = LocaleFromName(messages);
    if (!locale || *locale == QLocale::c()) return QLocale::c();
    const QList<QLocale::Language> translated = TranslatedLanguages();
    for (const QString& entry : qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts)) {
        const std::optional<QLocale> wanted = LocaleFromName(entry);
        if (wanted && (ShowsSourceTexts(*wanted) || translated.contains(wanted->language())))
            return *wanted;
    }
    return *locale;
}

bool TakeLanguageOption(QStringList& Arguments, std::optional<QLocale>& Language, QString& Error) {
    const QString option = QStringLiteral("--lang");
    QStringList rest;
    std::optional<QString> name;
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        const QString& argument = Arguments[i];
        if (argument.startsWith(option + u'=')) {
            name = argument.mid(option.size() + 1);
        } else if (argument == option) {
            if (i + 1 >= Arguments.size()) {
                Error = QCoreApplication::translate("pivra::TCommandLine", "%1 needs a value")
                            .arg(option);
                return false;
            }
            name = Arguments[++i];
        } else {
            rest << argument;
        }
    }
    if (!name) return true;
    const std::optional<QLocale> locale = LocaleFromName(*name);
    if (!locale) {
        Error = QCoreApplication::translate(
                    "pivra::TCommandLine",
                    "unknown language '%1' for --lang (a language such as en or zh_TW, or C)")
                    .arg(*name);
        return false;
    }
    Arguments = rest;
    Language = locale;
    return true;
}

} // namespace pivra
