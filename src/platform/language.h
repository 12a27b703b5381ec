#pragma once
// The language of the suite's texts. Every user-visible text is written in the source language
// (mostly Traditional Chinese, some English) and looked up through Qt's translators when shown:
// SetLanguage installs the suite's translation for a language, and texts made after it read in
// that language. The source texts need no translation: Chinese, the C/POSIX locale and any
// language the suite has no translation for show them exactly as written.
//
// A text stored when it was made (a summary name a map derives, a caption in a form file) keeps
// the language it was made in: nothing rewrites it later.
//
// Installing a translator needs the QCoreApplication (or QApplication) of the program: without
// one SetLanguage changes nothing and returns false. Call it on the thread that owns the forms.

#include "pivra/core_export.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace pivra {

// Translates the texts that the platform layer's files write inline.
struct PlatformTexts {
    Q_DECLARE_TR_FUNCTIONS(pivra::Platform)
};

// Shows the suite's texts in Locale's language from now on: its translation when the suite has
// one, else the source texts. False when Locale's language has a translation that could not be
// installed (no application object yet); the language in force then stays as it was.
PIVRA_CORE_EXPORT bool SetLanguage(const QLocale& Locale);

// The language in force: QLocale::c() while the source texts are shown.
PIVRA_CORE_EXPORT QLocale Language();

// The languages the suite has a translation for (the source language is not among them).
PIVRA_CORE_EXPORT QList<QLocale::Language> TranslatedLanguages();

// The locale a language name stands for: "en", "en_US", "en_US.UTF-8", "zh-TW", "C", "POSIX"
// ("C" and "POSIX", with or without an encoding, are QLocale::c()); nullopt for a name that names
// no language.
PIVRA_CORE_EXPORT std::optional<QLocale> LocaleFromName(const QString& Name);

// The language the environment asks for, as the C library's message catalogues read it: the
// locale of the messages is the first set of LC_ALL, LC_MESSAGES and LANG; when it is C or POSIX
// (or none is set) the source texts are shown and LANGUAGE is not consulted; otherwise the first
// entry of the colon-separated list LANGUAGE that is the source language or has a translation
// wins, and the locale of the messages itself when none does.
PIVRA_CORE_EXPORT QLocale LanguageFromEnvironment();

// The language a program's command line asks for: the last --lang LANGUAGE or --lang=LANGUAGE,
// taken out of Arguments with every other one. Language stays nullopt when none is given. False
// with Error (Arguments unchanged) for a --lang without a value or one that names no language.
PIVRA_CORE_EXPORT bool TakeLanguageOption(QStringList& Arguments, std::optional<QLocale>& Language,
                                          QString& Error);

} // namespace pivra
