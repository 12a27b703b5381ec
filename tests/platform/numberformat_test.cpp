// Number texts: FormatFloat / FormatCurr patterns, the FloatToStrF and CurrToStrF layouts, and
// reading floats, integers and currency amounts back.

#include "platform/exceptions.h"
#include "platform/formatsettings.h"
#include "platform/numberformat.h"

#include "support/clibrarylocale.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace pivra {

namespace {

// Checks number texts in both directions: patterns and fixed layouts turn values into text, and
// the reading functions turn text back into floats, integers and currency amounts. Most tests are
// tables of input and expected result walked by one loop, so a new case is usually a new row.
// Currency amounts are int64_t counts of ten-thousandths throughout. The separators come from the
// settings passed in, mainly the two shared constant sets built on first use here; a test that
// needs other settings changes its own copy. One test replaces the process-wide settings and has
// to put them back.
const TFormatSettings& Us() {
    static const TFormatSettings settings = TFormatSettings::Fixed();
    return settings;
}

// Comma decimals and dot groups, euro after the amount.
const TFormatSettings& Continental() {
    // Starts from the fixed settings and overrides only what differs, so all else matches Us().
    // Formats 3 and 8 give "1.234,50 €" and "-1.234,50 €".
    static const TFormatSettings settings = [] {
        TFormatSettings s = TFormatSettings::Fixed();
        s.DecimalSeparator = u',';
        s.ThousandSeparator = u'.';
        s.CurrencyString = QStringLiteral("€");
        s.CurrencyFormat = 3;
        s.NegCurrFormat = 8;
        return s;
    }();
    return settings;
}

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// ---- FormatFloat

struct PatternCase {
    // Rows fill these members by position, so their order matters. The expected text is UTF-8.
    const char* format;
    double value;
    const char* expected;
};

TEST(FormatFloat, DigitPlaceholdersSeparatorsAndRounding) {
    // A '0' always yields a digit, a '#' only when the value has one there. Rounding works on
    // decimal digits: the double nearest to 2.675 lies slightly below it, so rounding the binary
    // value would give 2.67, while 2.68 is expected. Rounding may also carry into a new group, as
    // 999.5 becomes 1,000.
    const PatternCase cases[] = {
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 123456789012.345, "123,456,789,012.35"},
        {"#,##0.00", 0.005, "0.01"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0", 1234567, "1,234,567"},
        {",0", 1234567, "1,234,567"}, // ',' anywhere turns on the groups
        {"0,000", 5, "0,005"},
        {"000", 5, "005"},
        {"000", 12345, "12345"}, // integer digits are never cut
        {"0", 2.5, "3"},         // half away from zero
        {"0", -2.5, "-3"},
        {"0", 0.5, "1"},
        {"0", 0.4, "0"},
        {"0.00", 2.675, "2.68"}, // the value's decimal digits round, not its binary form
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.1 + 0.2, "0.30"},
        {"0.##", 1, "1"}, // no separator without fraction digits
        {"0.##", 1.1, "1.1"},
        {"0.##", 1.129, "1.13"},
        {"0.#0", 1.5, "1.50"},
        {"#.##", 0.5, ".5"},
        {"#.00", 0.5, ".50"},
        {"#", 0, ""},
        {"#", 7, "7"},
        {".00", 12.5, "12.50"},
        {"#0.0", -0.04, "0.0"}, // a value that rounds to zero has no sign
        {"0.000", 1e-10, "0.000"},
        {"0.00", 1e15, "1000000000000000.00"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value, Us()), QString::fromUtf8(c.expected))
            << c.format << " with " << c.value;
}

TEST(FormatFloat, LiteralTextAndPlaceholdersAroundIt) {
    // Digits are dealt to the placeholders from the right and literals keep their place between
    // them: 1234 in "00-00" is 12-34. With "##-##" and 5 the unused '#' vanish but the dash stays,
    // giving "-5", which is not a negative number.
    const PatternCase cases[] = {
        {"\"$\"#,##0.00", 12.3, "$12.30"},
        {"'#'0", 5, "#5"},
        {"0 kg", 12, "12 kg"},
        {"0 'kg'", 12, "12 kg"},
        {"00-00", 1234, "12-34"},
        {"00-00", 5, "00-05"},
        {"##-##", 5, "-5"},
        {"0.0 \"%\"", -3.25, "-3.3 %"},
        {"\"a;b\"0", 1, "a;b1"},           // ';' inside quotes does not split sections
        {"\"unclosed 0", 1, "unclosed 0"}, // an open quote runs to the end
        {"x0x", -1, "-x1x"},               // the sign leads the whole text
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value, Us()), QString::fromUtf8(c.expected))
            << c.format << " with " << c.value;
}

TEST(FormatFloat, ScientificNotation) {
    // The integer placeholders decide the exponent: 12345 in "00.00E+0" is 12.345 times 10 to the
    // 3rd, so 12.35E+3. "E+" always writes the exponent's sign, "E-" only a minus, and the zeros
    // after it set the least number of exponent digits. Rounding can raise the exponent: 9.96e99
    // with one decimal becomes 10.0E+99 and is written 1.0E+100.
    const PatternCase cases[] = {
        {"0.###E+00", 12345, "1.235E+04"},    {"0.###E+00", 0.00012345, "1.235E-04"},
        {"0.###E+00", -12345, "-1.235E+04"},  {"0.###E+00", 1, "1E+00"},
        {"0.000E+00", 1, "1.000E+00"},        {"0.000E-00", 1234, "1.234E03"},
        {"0.000E-00", 0.001234, "1.234E-03"}, {"0.00e+0", 12345, "1.23e+4"},
        {"00.00E+0", 12345, "12.35E+3"},      {"0.00E+00", 0, "0.00E+00"},
        {"0.0E+000", 9.96e99, "1.0E+100"},    {"0E+0", 5e-324, "5E-324"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value, Us()), QString::fromUtf8(c.expected))
            << c.format << " with " << c.value;
}

TEST(FormatFloat, SectionsForPositiveNegativeAndZero) {
    // The section is chosen by the sign, then again if the value rounds to zero: -0.4 has no
    // digits left in "(#,##0)" and ends as "zero". A negative section supplies its own sign marks,
    // so "-0" with -2 gives one minus, not two. Sections after the third have no effect.
    const PatternCase cases[] = {
        {"#,##0;(#,##0);zero", 1234, "1,234"},
        {"#,##0;(#,##0);zero", -1234, "(1,234)"},
        {"#,##0;(#,##0);zero", 0, "zero"},
        {"#,##0;(#,##0);zero", -0.4, "zero"}, // rounds to zero in the negative section
        {"#,##0;(#,##0);zero", 0.4, "zero"},
        {"0.00;(0.00)", 0, "0.00"}, // no zero section: the first one
        {"0.00;(0.00)", -0.001, "0.00"},
        {"0.00;;\"nil\"", -1.5, "-1.50"}, // an empty negative section: the first, with a sign
        {"0.00;;\"nil\"", 0, "nil"},
        {"0.00;\"neg\";", 0, "0.00"}, // an empty zero section: the first
        {"0;-0;0;ignored", -2, "-2"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value, Us()), QString::fromUtf8(c.expected))
            << c.format << " with " << c.value;
}

TEST(FormatFloat, EmptyPatternSpecialValuesAndSettings) {
    // An empty pattern falls back to the general layout, which changes to an exponent for large
    // values.
    EXPECT_EQ(FormatFloat("", 1.5, Us()), "1.5");
    EXPECT_EQ(FormatFloat("", 1e20, Us()), "1E20");
    // Infinite and undefined values ignore the pattern, so no decimals are added to the word.
    EXPECT_EQ(FormatFloat("0.00", Inf, Us()), "INF");
    EXPECT_EQ(FormatFloat("0.00", -Inf, Us()), "-INF");
    EXPECT_EQ(FormatFloat("0.00", NaN, Us()), "NAN");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, Continental()), "1.234,50");
    EXPECT_EQ(FormatFloat("0.###E+00", 12345, Continental()), "1,235E+04");
    TFormatSettings noGroups = TFormatSettings::Fixed();
    // A null character as the separator turns grouping off even though the pattern asks for it.
    noGroups.ThousandSeparator = QChar();
    EXPECT_EQ(FormatFloat("#,##0", 1234567, noGroups), "1234567");
    // The overload without settings uses the process-wide ones.
    SetFormatSettings(Continental());
    // 2.25 is exact in binary, so this is a true half, rounded away from zero, and the comma
    // proves which settings were used.
    EXPECT_EQ(FormatFloat("0.0", 2.25), "2,3");
    // The settings belong to the whole process; left changed, they would alter later tests that
    // rely on the defaults.
    SetFormatSettings(TFormatSettings::Fixed());
    EXPECT_EQ(FormatFloat("0.0", 2.25), "2.3");
}

// ---- FormatCurr

TEST(FormatCurr, UsesTheExactDigitsOfTheAmount) {
    struct Case {
        const char* format;
        // Ten-thousandths: 12345678 is 1234.5678, which "#,##0.00" writes as 1,234.57.
        int64_t value;
        const char* expected;
    };
    // The two INT64 limits have 19 digits, more than a double can carry, so they come out right
    // only if the integer's own digits are used. INT64_MIN also has no positive counterpart in
    // int64_t, so its sign cannot simply be negated away.
    const Case cases[] = {
        {"#,##0.00", 12345678, "1,234.57"},
        {"0.000", 125, "0.013"}, // 0.0125: half away from zero, exactly
        {"0.00", 125, "0.01"},
        {"0", -15000, "-2"},
        {"0", 25000, "3"},
        {"#,##0;(#,##0)", -12340000, "(1,234)"},
        {"#,##0.00;(#,##0.00);-", 0, "-"},
        {"#,##0.00;(#,##0.00);-", 49, "-"}, // 0.0049 rounds to zero
        {"0.0000", INT64_MAX, "922337203685477.5807"},
        {"#,##0.0000", INT64_MIN, "-922,337,203,685,477.5808"},
        {"0.00E+00", 12345678, "1.23E+03"},
        {"", 15000, "1.5"},
        {"\"$\"0.00", 10000, "$1.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCurr(c.format, c.value, Us()), QString::fromUtf8(c.expected))
            << c.format << " with " << c.value;
}

// ---- FloatToStrF, FloatToStr

TEST(FloatToStrF, Layouts) {
    struct Case {
        double value;
        TFloatFormat format;
        // The precision is the number of significant digits. The meaning of digits depends on the
        // layout: decimals for fixed, number and currency, but the least number of exponent digits
        // for exponent and general, so 4 gives E+0000.
        int precision, digits;
        const char* expected;
    };
    // Precision is applied before the decimals: 1234.5678 with 4 digits is 1235, then written as
    // 1235.00. When the integer part needs more digits than the precision, as 12345.6 with 3, the
    // text switches to an exponent. The general layout does the same, so 1e15 with its 16 digits
    // becomes 1E15, and it also switches for small values: 0.0001 stays plain while 0.00001 is
    // 1E-5.
    const Case cases[] = {
        {1234.5678, ffFixed, 15, 2, "1234.57"},
        {1234.5678, ffFixed, 4, 2, "1235.00"}, // the precision rounds first
        {-5, ffFixed, 15, 1, "-5.0"},
        {2.5, ffFixed, 15, 0, "3"},
        {0.000123, ffFixed, 15, 2, "0.00"},
        {12345.6, ffFixed, 3, 2, "1.23E4"}, // more integer digits than the precision
        {1234.5678, ffNumber, 15, 2, "1,234.57"},
        {-1234567.5, ffNumber, 15, 0, "-1,234,568"},
        {1234.5678, ffExponent, 4, 2, "1.235E+03"},
        {0.000123, ffExponent, 3, 0, "1.23E-4"},
        {-1, ffExponent, 3, 4, "-1.00E+0000"},
        {0, ffExponent, 3, 2, "0.00E+00"},
        {1234.5678, ffGeneral, 6, 0, "1234.57"},
        {1234.5678, ffGeneral, 2, 0, "1.2E3"},
        {1234.5678, ffGeneral, 2, 2, "1.2E03"},
        {1e20, ffGeneral, 15, 2, "1E20"},
        {1.5e-7, ffGeneral, 15, 2, "1.5E-07"},
        {0.0001, ffGeneral, 15, 0, "0.0001"},
        {0.00001, ffGeneral, 15, 0, "1E-5"},
        {0.00012345, ffGeneral, 15, 0, "0.00012345"},
        {1e15, ffGeneral, 15, 0, "1E15"},
        {123456789012345.0, ffGeneral, 15, 0, "123456789012345"},
        {0.1 + 0.2, ffGeneral, 15, 0, "0.3"},
        {0.1 + 0.2, ffGeneral, 17, 0, "0.30000000000000004"},
        {-0.0, ffGeneral, 15, 0, "0"},
        {Inf, ffFixed, 15, 2, "INF"},
        {-Inf, ffGeneral, 15, 0, "-INF"},
        {NaN, ffCurrency, 15, 2, "NAN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, Us()),
                  QString::fromUtf8(c.expected))
            << c.value << " format " << c.format << " precision " << c.precision;
}

TEST(FloatToStrF, CurrencyPlacementForEachFormat) {
    // The position in each list is the value of CurrencyFormat or NegCurrFormat, so the entries
    // must not be reordered.
    const char* const positive[4] = {"$1,234.50", "1,234.50$", "$ 1,234.50", "1,234.50 $"};
    const char* const negative[16] = {"($1,234.50)", "-$1,234.50",  "$-1,234.50",   "$1,234.50-",
                                      "(1,234.50$)", "-1,234.50$",  "1,234.50-$",   "1,234.50$-",
                                      "-1,234.50 $", "-$ 1,234.50", "1,234.50 $-",  "$ 1,234.50-",
                                      "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)"};
    // A copy of its own, because the loops below change it for each format.
    TFormatSettings s = TFormatSettings::Fixed();
    for (int f = 0; f < 4; ++f) {
        s.CurrencyFormat = f;
        EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, s), QString::fromUtf8(positive[f]))
            << "CurrencyFormat " << f;
        // 12345000 ten-thousandths are the same 1234.5, so the float and the currency function
        // must agree on every placement.
        EXPECT_EQ(CurrToStrF(12345000, ffCurrency, 2, s), QString::fromUtf8(positive[f]));
    }
    for (int f = 0; f < 16; ++f) {
        s.NegCurrFormat = f;
        EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, s), QString::fromUtf8(negative[f]))
            << "NegCurrFormat " << f;
        EXPECT_EQ(CurrToStrF(-12345000, ffCurrency, 2, s), QString::fromUtf8(negative[f]));
    }
    EXPECT_EQ(FloatToStrF(0, ffCurrency, 15, 2, Us()), "$0.00");
    EXPECT_EQ(FloatToStrF(-0.001, ffCurrency, 15, 2, Us()), "$0.00"); // zero has no sign
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, Continental()), "-1.234,50 €");
    // With no decimals, 1234.5 rounds up to 1235 before the groups are set.
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 0, Continental()), "1.235 €");
}

TEST(FloatToStr, GeneralTextWithFifteenDigits) {
    struct Case {
        double value;
        const char* expected;
    };
    // Fifteen significant digits are written and the last one is rounded, so 2/3 ends in 7.
    // Trailing zeros are dropped, so 100 has no separator.
    const Case cases[] = {
        {-1.5, "-1.5"},
        {100, "100"},
        {1e-10, "1E-10"},
        {123.456, "123.456"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e100, "1E100"},
        {-1.25e-300, "-1.25E-300"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E16"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value, Us()), QString::fromUtf8(c.expected)) << c.value;
    EXPECT_EQ(FloatToStr(1.5, Continental()), "1,5");
}

// The C library's locale decides how printf writes a decimal point; a program that follows its
// user's locale has set it (a comma under de_DE), and the texts must still be those of the
// settings given.
TEST(FloatToStr, TheCLibrarysLocaleChangesNoText) {
    // Has to be set up before the conversions, which are meant to run under this locale.
    const TCLibraryLocale german("de_DE.UTF-8");
    // Without the locale the conversions would run under the usual decimal point and prove
    // nothing, so the test is skipped, not passed.
    if (!german.Installed()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    const struct {
        double Value;
        const char* Us;
        const char* Continental;
    } cases[] = {
        {11, "11", "11"},
        {0.5, "0.5", "0,5"},
        {-1234.5, "-1234.5", "-1234,5"},
        {123456790.12, "123456790.12", "123456790,12"},
        {1e100, "1E100", "1E100"},
    };
    // Both settings run under the same comma locale: a comma from the C library would show up in
    // the Us() texts, where a dot is expected.
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStr(c.Value, Us()), QString::fromUtf8(c.Us)) << c.Value;
        EXPECT_EQ(FloatToStr(c.Value, Continental()), QString::fromUtf8(c.Continental)) << c.Value;
    }
    EXPECT_EQ(FloatToStrF(1234567.5, ffCurrency, 15, 2, Continental()),
              QString::fromUtf8("1.234.567,50 €"));
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5, Continental()), QString::fromUtf8("1.234.567,50"));
}

// ---- CurrToStr, CurrToStrF

TEST(CurrToStr, WritesTheDecimalsThatAreNotZero) {
    struct Case {
        int64_t value;
        const char* expected;
    };
    // At most four decimals, without trailing zeros: 120000 is 12 and 15000 is 1.5. The smallest
    // amount, -1, is -0.0001.
    const Case cases[] = {
        {15000, "1.5"},
        {-1, "-0.0001"},
        {120000, "12"},
        {0, "0"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrToStr(c.value, Us()), QString::fromUtf8(c.expected));
    EXPECT_EQ(CurrToStrF(125, ffFixed, 2, Us()), "0.01");
    // -155 is -0.0155, and its half rounds away from zero to -0.02; 0.0125 above is below the half
    // and stays 0.01.
    EXPECT_EQ(CurrToStrF(-155, ffFixed, 2, Us()), "-0.02");
    EXPECT_EQ(CurrToStrF(12345678, ffNumber, 4, Us()), "1,234.5678");
    EXPECT_EQ(CurrToStrF(12345678, ffNumber, 9, Us()), "1,234.5678"); // at most four decimals
    EXPECT_EQ(CurrToStrF(INT64_MIN, ffNumber, 4, Us()), "-922,337,203,685,477.5808");
    // The general layout ignores the number of decimals: 2 is asked for, but the text is not
    // padded to 1,50.
    EXPECT_EQ(CurrToStrF(15000, ffGeneral, 2, Continental()), "1,5");
}

// ---- Reading numbers

TEST(StrToFloat, ReadsSignDigitsDecimalSeparatorAndExponent) {
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks and tabs around the number are skipped, and a bare separator on either side of the
    // digits is accepted. A value too small for a double, 1e-400, reads as 0, whereas one too
    // large is refused in the next test.
    const Case cases[] = {
        {"1.5", 1.5},
        {" -2.5e3 ", -2500},
        {"1.", 1},
        {".5", 0.5},
        {"+3", 3},
        {"1e-2", 0.01},
        {"1E+2", 100},
        {"007", 7},
        {"0.1", 0.1},
        {"-0", 0},
        {"1e-400", 0},
        {"\t12\t", 12},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToFloat(c.text, Us()), c.expected) << c.text;
        // Not an expected result of any row, so a read that reports success without storing a
        // value is noticed.
        double value = -99;
        EXPECT_TRUE(TryStrToFloat(c.text, value, Us())) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    EXPECT_EQ(StrToFloat("1,5", Continental()), 1.5);
}

TEST(StrToFloat, RejectsOtherTextsWithTheMessage) {
    // Each text must be a complete number: a sign, separator or exponent without digits fails, and
    // so does anything left over after the number. Hexadecimal is for the integer functions only.
    const char* const texts[] = {"",    "abc", "1,5", "1e", "1.2.3", "--1",  "1e400",
                                 "1 2", "+",   ".",   "e5", "1e+",   "0x10", "1.5x"};
    for (const char* text : texts) {
        double value = -99;
        EXPECT_FALSE(TryStrToFloat(text, value, Us())) << text;
        EXPECT_EQ(value, -99) << "a failed read leaves the value alone: " << text;
        // The message quotes the text exactly as given, so for the empty one it begins with two
        // quotes.
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToFloat(text, Us()); }),
                  QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
    // The dot is the group separator in these settings and is not taken for a decimal point.
    EXPECT_THROW(StrToFloat("1.5", Continental()), EConvertError);
}

TEST(StrToInt, ReadsDecimalAndHexadecimalIntegers) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Hexadecimal digits are taken as a 32-bit pattern, so $FFFFFFFF is -1 although it exceeds
    // INT32_MAX as a count. A minus goes before the prefix: -$10 is -16.
    const Case cases[] = {
        {"12", 12},
        {" -7", -7},
        {"+5", 5},
        {"$FF", 255},
        {"0x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"0007", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.expected) << c.text;
    // A leading blank is accepted above, but a trailing one is refused here, unlike in StrToFloat.
    // $100000000 needs 33 bits and does not fit the pattern.
    const char* const bad[] = {"2147483648", "-2147483649", "12 ", "1.0", "",           "abc",
                               "$",          "0x",          "$1G", "1e3", "$100000000", "- 1"};
    for (const char* text : bad) {
        int32_t value = -99;
        EXPECT_FALSE(TryStrToInt(text, value)) << text;
        EXPECT_EQ(value, -99);
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt(text); }),
                  QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    // The same pattern rule with 64 bits.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296);
    // One more than INT64_MAX must be refused and not wrap around to a negative number.
    EXPECT_EQ(MessageOf<EConvertError>([] { StrToInt64("9223372036854775808"); }),
              "'9223372036854775808' is not a valid integer value");
}

TEST(StrToCurr, RoundsToTenThousandthsHalfToEven) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    // An exact half goes to the even neighbour, unlike in FormatCurr: 0.00015 is 1.5 units and
    // becomes 2, -0.00025 is -2.5 units and becomes -2. Anything above the half rounds up, however
    // little, as 0.000050001 does. Long runs of zeros on either side must not count as overflow.
    const Case cases[] = {
        {"1.23456", 12346},
        {"0.00005", 0},
        {"0.00015", 2},
        {"0.000050001", 1},
        {"-0.00025", -2},
        {"-1.5", -15000},
        {"1e3", 10000000},
        {"12.5e-2", 1250},
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"0.00000000000000000000001", 0},
        {"000000000000000000000001", 10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToCurr(c.text, Us()), c.expected) << c.text;
    EXPECT_EQ(StrToCurr("1,5", Continental()), 15000);
    // The first two lie one ten-thousandth beyond each end of the range. Overflow and unreadable
    // text give the same message.
    const char* const bad[] = {"922337203685477.5808", "-922337203685477.5809", "1e19", "abc", ""};
    for (const char* text : bad)
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToCurr(text, Us()); }),
                  QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace pivra
