// Display formats as workbook number formats: number patterns (sections, digit groups, literals
// a spreadsheet would read as codes), date patterns (minutes, milliseconds, markers, the named
// formats of the settings) and the default currency layout.

#include "source/excelformat.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// Feeds display patterns to the Excel format functions and compares the resulting codes character
// by character. Two tables of these rows, one for number patterns and one for date patterns, run
// through the same kind of loop, and their texts go through QString::fromUtf8 because some hold a
// euro sign. The other tests cover a date format that names itself, the currency layouts built
// from the settings, and the choice ExcelFormatOf makes from the kind of value and its pattern.
struct TFormatCase {
    const char* Pattern;
    const char* Expected;
    const char* Why;
};

// Digit groups need four integer placeholders, so "0," is padded with '#' to "#,##0", while
// "0,0000" already has five and stays as it is. An empty section is filled from the first one
// because a spreadsheet would show nothing for it.
TEST(ExcelNumberFormat, PatternsBecomeCodesThatShowTheSameText) {
    // A literal of one character gets a backslash, a longer run gets quotes: 'Q' becomes \Q, but
    // "a""b" is joined to "ab" first.
    const TFormatCase cases[] = {
        {"", "General", "no pattern: the general rendering"},
        {"#,##0.00", "#,##0.00", "the same symbols"},
        {"0.00,", "#,##0.00", "a trailing ',' groups digits here but would divide by 1000"},
        {"0,", "#,##0", "groups need a separator between integer placeholders"},
        {"0,0000", "0,0000", "enough integer placeholders already"},
        {"0%", "0\\%", "'%' would multiply by 100"},
        {"'Q'0", "\\Q0", "single-quoted literal"},
        {"\"a\"\"b\"0", "\"ab\"0", "adjacent literals as one"},
        {"0 pcs", "0 \"pcs\"", "bare letters are literals"},
        {"#,##0;;\"zero\"", "#,##0;-#,##0;\"zero\"",
         "an empty negative section falls back to the "
         "first with a sign"},
        {"0.0;(0.0);", "0.0;(0.0);0.0", "an empty zero section falls back to the first"},
        {"0.0E+00", "0.0E+00", "exponent"},
        {"0.0e-0", "0.0e-0", "lower-case exponent"},
        {"E0", "\\E0", "an E without a sign is a literal"},
        {"0/0", "0\\/0", "'/' would make a fraction"},
        {"\"say \"0", "\"say \"0", "a blank inside a literal"},
        {"0.00 €", "0.00 \\€", "one literal character is escaped"},
    };
    for (const TFormatCase& c : cases)
        EXPECT_EQ(ExcelNumberFormat(QString::fromUtf8(c.Pattern)), QString::fromUtf8(c.Expected))
            << c.Pattern << ": " << c.Why;
}

TEST(ExcelDateFormat, PatternsBecomeDateCodes) {
    // The named patterns expand from these settings, "ddddd" to m/d/yyyy for instance, so settings
    // taken from the machine's locale would change the expected texts.
    const TFormatSettings us = TFormatSettings::Fixed();
    const TFormatCase cases[] = {
        {"mmm, yyyy", "mmm, yyyy", "month name and year"},
        {"\"Q\"m, yyyy", "\\Qm, yyyy", "a quoted literal"},
        {"hh:nn:ss", "hh:mm:ss", "minutes are 'n' in our patterns, 'm' after an hour there"},
        {"yyyy-mm-dd hh:nn:ss.zzz", "yyyy-mm-dd hh:mm:ss.000", "milliseconds as a fraction"},
        {"yy/m/d", "yy/m/d", "separators stand"},
        {"y", "yy", "a short year run"},
        {"ddddd", "m/d/yyyy", "the short date format"},
        {"dddddd", "dddd, mmmm d, yyyy", "the long date format"},
        {"dddd d", "dddd d", "day names"},
        {"t", "h:mm AM/PM", "the short time format"},
        {"tt", "h:mm:ss AM/PM", "the long time format"},
        {"h:nn am/pm", "h:mm AM/PM", "the marker"},
        {"h a/p", "h A/P", "the short marker"},
        {"c", "m/d/yyyy h:mm:ss AM/PM", "short date and long time"},
        {"", "m/d/yyyy h:mm:ss AM/PM", "no pattern is c"},
        {"week w", "\"week\" \\w", "letters that are no codes"},
    };
    for (const TFormatCase& c : cases)
        EXPECT_EQ(ExcelDateFormat(QString::fromUtf8(c.Pattern), us, true),
                  QString::fromUtf8(c.Expected))
            << c.Pattern << ": " << c.Why;
    // Dates without a time of day show none, as the default rendering leaves it out.
    EXPECT_EQ(ExcelDateFormat("", us, false), "m/d/yyyy");
    // With false as the last argument "c" loses its long time and keeps the short date, just as
    // the empty pattern does.
    EXPECT_EQ(ExcelDateFormat("c", us, false), "m/d/yyyy");
    EXPECT_EQ(ExcelDateFormat("hh:nn", us, false), "hh:mm") << "an explicit time stays";
}

TEST(ExcelDateFormat, ANamedFormatThatNamesItselfEnds) {
    TFormatSettings s = TFormatSettings::Fixed();
    // "ddddd" stands for the short date format, which is now "ddddd" again. The expansion has to
    // stop instead of recursing without end, and as no other code is left the result is empty.
    s.ShortDateFormat = QStringLiteral("ddddd");
    EXPECT_EQ(ExcelDateFormat("ddddd", s, false), "");
}

TEST(ExcelCurrencyFormat, TheSymbolStandsWhereTheSettingsPlaceIt) {
    TFormatSettings s = TFormatSettings::Fixed();
    EXPECT_EQ(ExcelCurrencyFormat(s), "\"$\"#,##0.00;(\"$\"#,##0.00)");
    s.CurrencyString = QStringLiteral("€");
    // 3 puts the symbol after the number with a blank between, and 8 does the same behind a minus
    // sign.
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    EXPECT_EQ(ExcelCurrencyFormat(s), "#,##0.00 \"€\";-#,##0.00 \"€\"");
    s.ThousandSeparator = QChar();
    // A quote cannot stand inside a quoted literal, so the symbol is split in three: "N", then \",
    // then "T".
    s.CurrencyString = QStringLiteral("N\"T");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 1;
    EXPECT_EQ(ExcelCurrencyFormat(s), "\"N\"\\\"\"T\"0.00;-\"N\"\\\"\"T\"0.00")
        << "no digit groups; a quote in the symbol escaped";
}

TEST(ExcelFormatOf, TheKindChoosesTheDefault) {
    const TFormatSettings us = TFormatSettings::Fixed();
    using K = TValueFormat;
    // The pattern is ignored for this kind, whereas vkNumber below uses it.
    EXPECT_EQ(ExcelFormatOf({K::vkGeneral, "0.00"}, us), "General");
    EXPECT_EQ(ExcelFormatOf({K::vkText, ""}, us), "General");
    EXPECT_EQ(ExcelFormatOf({K::vkNumber, ""}, us), "General");
    EXPECT_EQ(ExcelFormatOf({K::vkNumber, "0.0"}, us), "0.0");
    EXPECT_EQ(ExcelFormatOf({K::vkCurrency, ""}, us), ExcelCurrencyFormat(us));
    EXPECT_EQ(ExcelFormatOf({K::vkCurrency, "#,##0"}, us), "#,##0");
    EXPECT_EQ(ExcelFormatOf({K::vkDate, "", false}, us), "m/d/yyyy");
}

} // namespace

} // namespace pivra
