// The option reader of the programs' command lines: the order of the options given, the word at
// fault, and the help text made from the options.

#include "platform/commandline.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace pivra {
namespace {

// Both spellings of a value are covered, the next word (--dim A) and the joined form (--sum=B). A
// word after an option that needs a value is taken as that value even when it starts with a dash,
// so -C is read as the second dim and not as an unknown option.
TEST(CommandLineReader, KeepsTheOrderOfEveryOptionAndItsValues) {
    TCommandLine line(
        {{"dim", "FIELD", "a dimension"}, {"sum", "FIELD", "a sum"}, {"flag", {}, "a switch"}});
    QString error;
    ASSERT_TRUE(line.Parse({"--dim", "A", "--sum=B", "--flag", "--dim", "-C", "--sum="}, error))
        << error.toStdString();
    const std::vector<std::pair<QString, QString>> expected = {
        {"dim", "A"}, {"sum", "B"}, {"flag", ""}, {"dim", "-C"}, {"sum", ""}};
    EXPECT_EQ(line.InOrder(), expected);
    EXPECT_EQ(line.Values("dim"), (QStringList{"A", "-C"}));
    // The sum option was given twice, as B and then as nothing, and the empty result matches the
    // later one. QString compares a null and an empty string as equal, so this does not tell the
    // two apart.
    EXPECT_EQ(line.Value("sum"), QString());
    EXPECT_TRUE(line.IsSet("flag"));
    EXPECT_FALSE(line.HelpAsked());
}

TEST(CommandLineReader, TheFirstWordAtFaultIsNamed) {
    const struct {
        QStringList Arguments;
        const char* Error;
    } cases[] = {
        {{"--dim", "A", "--nope", "x"}, "unknown argument --nope"},
        {{"-x"}, "unknown argument -x"},
        {{"-"}, "unknown argument -"},
        {{"--", "--dim", "A"}, "unknown argument --"},
        {{"--dim"}, "--dim needs a value"},
        {{"--flag=1"}, "--flag takes no value"},
        {{"--dim", "A", "word"}, "unknown argument word"},
    };
    for (const auto& c : cases) {
        // Each case gets a new reader, so options read before a failure cannot carry over into the
        // next case.
        TCommandLine line({{"dim", "FIELD", "a dimension"}, {"flag", {}, "a switch"}});
        QString error;
        EXPECT_FALSE(line.Parse(c.Arguments, error)) << c.Error;
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
    }
}

TEST(CommandLineReader, HelpListsEveryOptionWithItsValueAndWrapsLongTexts) {
    // Forty words of four letters with single spaces between them make 199 characters, so the text
    // cannot fit on one line of 100.
    const QString longText = QString("word ").repeated(40).trimmed();
    TCommandLine line({{"table", "NAME", "the table read"}, {"long", "X", longText}});
    const QString help = line.OptionsHelp();
    EXPECT_TRUE(help.startsWith("  --table NAME  the table read\n")) << help.toStdString();
    EXPECT_TRUE(help.contains("  -h, --help    print this help and exit\n")) << help.toStdString();
    EXPECT_TRUE(help.contains("  --version     print the version and exit\n"));
    // The limit covers the whole line, with the indent and the option column counted in.
    for (const QString& text : help.split('\n'))
        EXPECT_LE(text.size(), 100) << text.toStdString();
    EXPECT_EQ(help.count("word"), 40) << "no word of a wrapped text is lost";
}

} // namespace
} // namespace pivra
