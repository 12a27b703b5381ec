// The language of the suite's texts: which language a name, the environment and a command line
// ask for, and what SetLanguage shows: the English translation, or the source texts for Chinese,
// C and languages without a translation. Every entry of the English .ts file is what the loaded
// translation returns.

#include "arrays/arraymessages.h"
#include "cube/progressdialog.h"
#include "platform/language.h"
#include "source/viewtable.h"
#include "support/languagescope.h"
#include "support/qstringprinter.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace pivra {

namespace {

// Sets the locale variables for the length of a scope (an empty value unsets one) and restores
// them after it.
class TEnvironmentScope {
public:
    // All four variables are saved and then set or unset, not just the ones given, so the settings
    // of the shell that runs the tests don't leak into a case.
    explicit TEnvironmentScope(const std::map<const char*, const char*>& Values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            // qgetenv returns an empty array both for an unset variable and for an empty one, so
            // whether it is set has to be asked separately.
            FSaved[name] = qEnvironmentVariableIsSet(name)
                               ? std::optional<QByteArray>(qgetenv(name))
                               : std::nullopt;
            const auto value = Values.find(name);
            if (value == Values.end() || !*value->second)
                qunsetenv(name);
            else
                qputenv(name, value->second);
        }
    }
    // A variable that was not set before is unset again rather than left behind as an empty one.
    ~TEnvironmentScope() {
        for (const auto& [name, value] : FSaved)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    // Holds the state from before the constructor's changes; nullopt marks a variable that was not
    // set.
    std::map<const char*, std::optional<QByteArray>> FSaved;
};

TEST(LanguageNames, NamesReadAsTheirLanguageAndCOrPosixAsTheSourceTexts) {
    struct TCase {
        const char* Name;
        std::optional<QLocale::Language> Language; // nullopt: names no language
    };
    // The encoding after the dot and the modifier after @ do not affect the language, and a hyphen
    // works like an underscore. C and POSIX are real answers, different from no answer: QLocale
    // itself falls back to C for a name it doesn't know, so a C result could not signal an unknown
    // name.
    const TCase cases[] = {
        {"en", QLocale::English},
        {"en_US.UTF-8", QLocale::English},
        {"en-GB", QLocale::English},
        {"zh_TW.UTF-8", QLocale::Chinese},
        {"de_DE@euro", QLocale::German},
        {"C", QLocale::C},
        {"C.UTF-8", QLocale::C},
        {"POSIX", QLocale::C},
        {"", std::nullopt},
        {"klingon", std::nullopt},
    };
    for (const TCase& c : cases) {
        const std::optional<QLocale> locale = LocaleFromName(QString::fromUtf8(c.Name));
        // This must be an ASSERT: the lines below dereference c.Language whenever a locale was
        // returned, so both have to agree first.
        ASSERT_EQ(locale.has_value(), c.Language.has_value()) << c.Name;
        if (locale) {
            EXPECT_EQ(locale->language(), *c.Language) << c.Name;
        }
    }
}

TEST(LanguageNames, TheEnvironmentChoosesAsTheMessageCataloguesDo) {
    struct TCase {
        std::map<const char*, const char*> Variables;
        QLocale::Language Expected;
        const char* Why;
    };
    // The first of LC_ALL, LC_MESSAGES and LANG that is set gives the locale, and LANGUAGE can
    // then override it unless that locale is C. With de:en, German is passed over for lack of a
    // translation and English is taken. Chinese needs no translation to be served, because the
    // source texts are Chinese.
    const TCase cases[] = {
        {{}, QLocale::C, "nothing set is the C locale"},
        {{{"LANG", "en_US.UTF-8"}}, QLocale::English, "LANG alone"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, QLocale::C, "LANGUAGE is not read under C"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, QLocale::C, "LC_ALL before LANG"},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "zh_TW.UTF-8"}},
         QLocale::English,
         "LC_MESSAGES before LANG"},
        {{{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}},
         QLocale::Chinese,
         "LC_ALL before LC_MESSAGES"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:en"}},
         QLocale::English,
         "the first entry of LANGUAGE with a translation"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_TW:en"}},
         QLocale::Chinese,
         "the source language is an entry too"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}},
         QLocale::German,
         "no entry of LANGUAGE is served: the locale itself"},
    };
    for (const TCase& c : cases) {
        // Declared inside the loop so that the variables are restored before the next row saves
        // and sets its own.
        TEnvironmentScope environment(c.Variables);
        EXPECT_EQ(LanguageFromEnvironment().language(), c.Expected) << c.Why;
    }
}

TEST(LanguageNames, TheLangOptionIsTakenOutOfTheCommandLine) {
    struct TCase {
        QStringList Arguments;
        bool Ok;
        QStringList Rest;
        std::optional<QLocale::Language> Language;
        QString Error;
    };
    // The value may follow as the next argument or after an equals sign. Every occurrence is
    // removed and the last one wins, so --lang=C followed by --lang en gives English and leaves
    // only cube. On an error the arguments stay as they were and no language is returned.
    const TCase cases[] = {
        {{"view", "--rows", "Day"}, true, {"view", "--rows", "Day"}, std::nullopt, ""},
        {{"view", "--lang", "en", "--rows", "Day"},
         true,
         {"view", "--rows", "Day"},
         QLocale::English,
         ""},
        {{"--lang=C", "cube", "--lang", "en"}, true, {"cube"}, QLocale::English, ""},
        {{"--lang=zh_TW", "cube"}, true, {"cube"}, QLocale::Chinese, ""},
        {{"cube", "--lang"}, false, {"cube", "--lang"}, std::nullopt, "--lang needs a value"},
        {{"cube", "--lang", "klingon"},
         false,
         {"cube", "--lang", "klingon"},
         std::nullopt,
         "unknown language 'klingon' for --lang (a language such as en or zh_TW, or C)"},
    };
    for (const TCase& c : cases) {
        // TakeLanguageOption edits the list in place, so it gets a copy and the row stays usable
        // for the failure messages.
        QStringList arguments = c.Arguments;
        std::optional<QLocale> language;
        QString error;
        EXPECT_EQ(TakeLanguageOption(arguments, language, error), c.Ok)
            << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(arguments, c.Rest) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(error, c.Error);
        // Stops the test on a mismatch, since the expected language is dereferenced below.
        ASSERT_EQ(language.has_value(), c.Language.has_value())
            << c.Arguments.join(' ').toStdString();
        if (language) {
            EXPECT_EQ(language->language(), *c.Language);
        }
    }
}

TEST(Language, EnglishShowsTheTranslationAndChineseCAndOthersTheSourceTexts) {
    struct TCase {
        QLocale Locale;
        QString LowCapacity, Total, Building;
    };
    const QString sourceLowCapacity = QString::fromUtf8("電腦記憶體不足,請減少資料顯示欄位總數 .");
    const QString sourceBuilding = QString::fromUtf8("建置資料中...");
    // The territory makes no difference to the English texts. German has no translation and falls
    // back to the Chinese source texts, not to English.
    const TCase cases[] = {
        {English(), "Not enough memory: show fewer fields.", "Total", "Building the data..."},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Not enough memory: show fewer fields.",
         "Total", "Building the data..."},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), sourceLowCapacity, kTotalLabel,
         sourceBuilding},
        {QLocale::c(), sourceLowCapacity, kTotalLabel, sourceBuilding},
        {QLocale(QLocale::German, QLocale::Germany), sourceLowCapacity, kTotalLabel,
         sourceBuilding},
    };
    for (const TCase& c : cases) {
        TLanguageScope language(c.Locale);
        EXPECT_EQ(ArrayMessages::LowCapacity(), c.LowCapacity) << c.Locale.name().toStdString();
        EXPECT_EQ(TotalLabel(), c.Total) << c.Locale.name().toStdString();
        EXPECT_EQ(ProgressMessages::Building(), c.Building) << c.Locale.name().toStdString();
        // The whole locale is compared, not just its language: the one asked for must be reported
        // even when, as for German, the source texts are shown.
        EXPECT_EQ(Language(), c.Locale);
    }
    // The label is spelled out here, while the table above compares with kTotalLabel, so this line
    // also fixes the wording of the constant.
    EXPECT_EQ(TotalLabel(), QString::fromUtf8("小計/總計")) << "the scope ended";
}

TEST(Language, WithoutAnApplicationNoTranslationIsInstalled) {
    // Qt installs translators on the application object, so the refusal can be tested only in a
    // program that has not created one.
    if (QCoreApplication::instance()) GTEST_SKIP() << "this test program has an application";
    EXPECT_FALSE(SetLanguage(English()));
    // The refused call must leave no trace: the language is still C and the label is still the
    // source text.
    EXPECT_EQ(Language(), QLocale::c());
    EXPECT_EQ(TotalLabel(), kTotalLabel);
    EXPECT_TRUE(SetLanguage(QLocale::c())) << "the source texts need no translator";
}

// The .ts file as lupdate keeps it: context, source text and translation of each entry.
struct TEntry {
    QString Context, Source, Translation;
};

// Reads the file in one forward pass. A context's name comes before its messages, so it is
// remembered and copied into each entry that follows. Problems are reported with EXPECT because
// the ASSERT macros can't be used in a function that returns a value; the caller then checks for
// an empty list.
std::vector<TEntry> ReadEntries(const QString& Path) {
    QFile file(Path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Path.toStdString();
    std::vector<TEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // readElementText moves on to the closing tag of the same element, so the checks below
        // still see the same name and don't match by accident.
        if (xml.name() == u"name") context = xml.readElementText();
        // The entry is added when its message opens. The source and translation elements lie
        // inside the message, so back() is the entry they belong to.
        if (xml.name() == u"message") entries.push_back({context, {}, {}});
        if (xml.name() == u"source") entries.back().Source = xml.readElementText();
        if (xml.name() == u"translation") entries.back().Translation = xml.readElementText();
    }
    // The loop also ends on malformed XML, because atEnd() is true after an error. Without this
    // check a broken file would just give a shorter list.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

TEST(Language, TheLoadedEnglishTranslationHoldsEveryEntryOfItsTsFile) {
    const std::vector<TEntry> entries =
        ReadEntries(QStringLiteral(PIVRA_TEST_SUPPORT_DIR "/../../translations/pivra_en.ts"));
    // With no entries the loop below would check nothing and the test would pass.
    ASSERT_FALSE(entries.empty());
    TLanguageScope language(English());
    for (const TEntry& entry : entries) {
        EXPECT_FALSE(entry.Translation.isEmpty()) << entry.Source.toStdString();
        // The lookup needs the context as well as the source text. translate() returns the source
        // text when it finds no match, so an entry absent from the loaded translation fails here,
        // unless its translation is identical to its source.
        EXPECT_EQ(QCoreApplication::translate(entry.Context.toUtf8().constData(),
                                              entry.Source.toUtf8().constData()),
                  entry.Translation)
            << entry.Context.toStdString() << ": " << entry.Source.toStdString();
    }
}

} // namespace

} // namespace pivra
