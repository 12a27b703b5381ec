// The language of pivra's texts: --lang en shows the English translation (the total label, the
// summary names a map derives, the errors), --lang zh_TW and C the source texts, and a --lang that
// names no language is a usage error.

#include "clitesting.h"

#include "support/languagescope.h"
#include "support/qstringprinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// The local QFile closes on return, so the text is on disk before the command opens it. The path
// is good while Folder lives, as QTemporaryDir deletes its files with itself.
QString WriteCsv(const QTemporaryDir& Folder, const QByteArray& Text) {
    const QString path = Folder.filePath("s.csv");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text);
    return path;
}

TEST(CliLanguage, LangChoosesTheLanguageOfTheViewAndItsNames) {
    TLanguageScope application(QLocale::c()); // the translator needs an application object
    QTemporaryDir folder;
    const QString csv = WriteCsv(folder, "k,v\na,1\nb,2\na,3\n");
    const QStringList view = {"view", "--csv",  csv, "--dim",    "k",  "--sum",
                              "v",    "--rows", "k", "--format", "csv"};
    const QString chinese = QString::fromUtf8("v的總值,\nk,v的總值\na,4\nb,2\n小計/總計,6\n");
    struct TCase {
        QStringList Language;
        QString Out;
    };
    // The figures are the same in each language: a is 1 + 3 = 4, b is 2, the total 6. Only the
    // derived name and the total label change. Both ways of giving the option are covered, and a
    // locale name with region and encoding.
    const TCase cases[] = {
        {{"--lang", "en"}, "Sum of v,\nk,Sum of v\na,4\nb,2\nTotal,6\n"},
        {{"--lang=en_US.UTF-8"}, "Sum of v,\nk,Sum of v\na,4\nb,2\nTotal,6\n"},
        {{"--lang", "zh_TW"}, chinese},
        {{"--lang", "C"}, chinese},
    };
    for (const TCase& c : cases) {
        const TRun run = RunPivra(view + c.Language);
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, c.Out) << c.Language.join(' ').toStdString();
    }
    const TRun first = RunPivra(QStringList{"--lang", "en"} + view);
    EXPECT_EQ(first.Out, cases[0].Out) << "--lang before the command";
}

TEST(CliLanguage, ErrorsReadInTheLanguageChosen) {
    TLanguageScope application(QLocale::c());
    QTemporaryDir folder;
    // A header without records, so the cube has no data and fails with code 1, whose message is
    // then compared in two languages.
    const QString csv = WriteCsv(folder, "k,v\n");
    const QStringList cube = {"cube", "--csv", csv, "--dim", "k", "--sum", "v"};
    const TRun english = RunPivra(cube + QStringList{"--lang", "en"});
    EXPECT_EQ(english.Code, 1);
    EXPECT_TRUE(english.Err.contains("There is no data to show")) << english.Err.toStdString();
    const TRun source = RunPivra(cube + QStringList{"--lang", "C"});
    EXPECT_EQ(source.Code, 1);
    EXPECT_TRUE(source.Err.contains(QString::fromUtf8("沒有資料可顯示")))
        << source.Err.toStdString();

    // The file is still the empty one, yet the code is 2 and not 1: the language is settled before
    // the data is looked at. The error starts with "pivra:" and does not name the cube command.
    const TRun unknown = RunPivra(cube + QStringList{"--lang", "klingon"});
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_TRUE(unknown.Err.startsWith("pivra: unknown language 'klingon' for --lang"))
        << unknown.Err.toStdString();
    const TRun missing = RunPivra(cube + QStringList{"--lang"});
    EXPECT_EQ(missing.Code, 2);
    EXPECT_TRUE(missing.Err.startsWith("pivra: --lang needs a value")) << missing.Err.toStdString();
}

} // namespace

} // namespace pivra
