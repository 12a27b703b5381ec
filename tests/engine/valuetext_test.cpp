// The text forms in which the engines hand over values.

#include "engine/valuetext.h"

#include "support/clibrarylocale.h"

#include <QDate>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace pivra {

namespace {

struct TDateCase {
    const char* Text;
    bool Valid;
    double Expected; // date-time number
};

TEST(ValueText, DateTimeForms) {
    // 37622 is 1 January 2003; 0 is 30 December 1899.
    const TDateCase cases[] = {
        {"2003-01-01", true, 37622.0},
        {"1899-12-30", true, 0.0},
        {"1899-12-29 06:00:00", true, -1.25}, // before day 0 the fraction still counts forward
        {"2003-01-01 12:00", true, 37622.5},
        {"2003-01-01 18:00:00", true, 37622.75},
        {"2003-01-01T06:00:00", true, 37622.25},
        {"2003-01-01 00:00:00.5", true, 37622.0 + 0.5 / 86400},
        {"2003-01-01 06:00:00+02", true, 37622.25}, // zone printed by timestamptz: ignored
        {"2003-01-01 06:00:00-05:30", true, 37622.25},
        {"2003-01-01 06:00:00Z", true, 37622.25},
        {"  2003-01-01  ", true, 37622.0},
        {"12:00:00", true, 0.5}, // a time of day alone
        {"06:00", true, 0.25},
        {"2000-02-29", true, 36585.0}, // leap day
        {"1900-02-29", false, 0},      // 1900 was not a leap year
        {"2003-13-01", false, 0},
        {"2003-01-32", false, 0},
        {"2003-01-01 24:00:00", false, 0},
        {"2003-1-1", false, 0},
        {"01/02/2003", false, 0},
        {"2003-01-01 BC", false, 0},
        {"infinity", false, 0},
        {"", false, 0},
        {"0000-01-01", false, 0},
        // The two shapes engines print, at the edges of their parts.
        {"9999-12-31 23:59:59", true, 2958465.0 + 86399.0 / 86400},
        {"2003-01-01t06:00:00", true, 37622.25},
        {"2003-01-01 06:00:00 ", true, 37622.25},
        {"2003-01-01 06:60:00", false, 0},
        {"2003-01-01 06:00:60", false, 0},
        {"2003-01-01 06:00:0x", false, 0},
        {"2003-01-01 06-00-00", false, 0},
        {"2003-00-10", false, 0},
        {"2003-01-00", false, 0},
        {"2003+01-01", false, 0},
    };
    for (const TDateCase& c : cases) {
        TDateTime value = -99;
        EXPECT_EQ(ParseDateTimeText(c.Text, value), c.Valid) << c.Text;
        if (c.Valid)
            EXPECT_NEAR(value, c.Expected, 1e-9) << c.Text;
        else
            EXPECT_EQ(value, -99) << c.Text << ": a failed parse leaves the value alone";
    }
}

// Every day of the Gregorian years around 1600, 1900 and 2000, over a table's usual span and at
// the calendar's end is the day QDate counts from 30 December 1899 (QDate's years before 1582 are
// Julian, so the first day of the calendar is checked by its number); the years are read in turns
// with years sixteen apart (2003 and 2019, say), which the parse keeps in the same slot.
TEST(ValueText, EveryDayOfTheseYearsIsTheDayQDateCounts) {
    const int64_t epoch = QDate(1899, 12, 30).toJulianDay();
    const auto expectDay = [epoch](const QDate& day) {
        const std::string text = day.toString(Qt::ISODate).toStdString() + " 12:00:00";
        TDateTime value = 0;
        ASSERT_TRUE(ParseDateTimeText(text, value)) << text;
        ASSERT_EQ(value, double(day.toJulianDay() - epoch) + (value < 0 ? -0.5 : 0.5)) << text;
    };
    const std::pair<int, int> spans[] = {
        {1600, 1602}, {1899, 1901}, {1999, 2001}, {2003, 2020}, {9997, 9999}};
    for (const auto& [first, last] : spans) {
        for (QDate date(first, 1, 1); date.year() <= last; date = date.addDays(1)) {
            expectDay(date);
            const QDate sixteenLater(date.year() + 16, date.month(), date.day());
            if (sixteenLater.isValid() && sixteenLater.year() <= 9999) expectDay(sixteenLater);
        }
    }
    TDateTime value = 0;
    ASSERT_TRUE(ParseDateTimeText("0001-01-01", value));
    EXPECT_EQ(value, -693593.0) << "the first day of the calendar";
    EXPECT_FALSE(ParseDateTimeText("2019-02-29", value)) << "no 29 February in 2019";
    EXPECT_TRUE(ParseDateTimeText("2020-02-29", value));
    EXPECT_FALSE(ParseDateTimeText("1900-02-29", value)) << "a century that is no leap year";
    EXPECT_TRUE(ParseDateTimeText("2000-02-29", value)) << "one that is";
}

// The shapes engines print, "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS", have a parse of their own; a
// leading blank sends a text through the general parser. Over dates and times at the edges of
// their ranges, and every character of a date-time replaced by a character just outside the
// digits or by another separator, both read the same: the same answer, the same value.
TEST(ValueText, TheCommonShapesReadAsTheGeneralParserReadsThem) {
    std::vector<std::string> texts;
    for (const char* year : {"0000", "0001", "1899", "1900", "2000", "2003", "9999"})
        for (const char* month : {"00", "01", "02", "12", "13"})
            for (const char* day : {"00", "01", "28", "29", "30", "31", "32"}) {
                const std::string date = std::string(year) + "-" + month + "-" + day;
                texts.push_back(date);
                for (const char* time : {" 00:00:00", "T23:59:59", "t12:30:15", " 24:00:00",
                                         " 12:60:00", " 12:00:60", " 99:99:99"})
                    texts.push_back(date + time);
            }
    const std::string base = "2004-02-29 13:45:30";
    for (size_t at = 0; at < base.size(); ++at)
        for (char c : {'/', ':', '-', ' ', 'T', 'a', '\0'}) {
            std::string text = base;
            text[at] = c;
            texts.push_back(text);
        }
    for (const std::string& text : texts) {
        TDateTime common = -99, general = -99;
        const bool valid = ParseDateTimeText(text, common);
        EXPECT_EQ(ParseDateTimeText(" " + text, general), valid) << text;
        EXPECT_EQ(common, general) << text;
    }
}

TEST(ValueText, DateTimeTextRoundTrips) {
    const char* texts[] = {"2003-01-01 00:00:00", "1899-12-29 06:00:00", "9999-12-31 23:59:59",
                           "0001-01-01 00:00:00", "2024-02-29 13:45:30.250"};
    for (const char* text : texts) {
        TDateTime value = 0;
        ASSERT_TRUE(ParseDateTimeText(text, value)) << text;
        EXPECT_EQ(DateTimeToIsoText(value), QString::fromLatin1(text));
    }
    // A time that rounds up to the next midnight moves the date.
    EXPECT_EQ(DateTimeToIsoText(37622.0 - 1e-10), QStringLiteral("2003-01-01 00:00:00"));
}

// The fraction of a second reads the same whatever the C library's locale (a comma decimal
// point under de_DE, which a program following its user's locale has set).
TEST(ValueText, FractionsOfASecondReadUnderAnyLocale) {
    const TCLibraryLocale german("de_DE.UTF-8");
    if (!german.Installed()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    for (const char* text : {"2024-02-29 13:45:30.250", "2003-01-01 00:00:00.5"}) {
        TDateTime value = 0;
        ASSERT_TRUE(ParseDateTimeText(text, value)) << text;
        EXPECT_EQ(DateTimeToIsoText(value), QString::fromLatin1(text).leftJustified(23, u'0'))
            << text;
    }
}

struct TCurrencyCase {
    const char* Text;
    bool Valid;
    int64_t Expected; // ten-thousandths
};

TEST(ValueText, CurrencyForms) {
    const TCurrencyCase cases[] = {
        {"12.34", true, 123400},
        {"-12.34", true, -123400},
        {"+7", true, 70000},
        {"0.00005", true, 0}, // half to even: 0.0000|5 -> 0.0000
        {"0.00015", true, 2}, // 0.0001|5 -> 0.0002
        {"0.000151", true, 2},
        {"0.00025", true, 2}, // 0.0002|5 -> 0.0002
        {"0.000250001", true, 3},
        {"-0.00015", true, -2},
        {"1.23456789", true, 12346},
        {"$1,234.50", true, 12345000}, // PostgreSQL money with lc_monetary C
        {"-$1,234.50", true, -12345000},
        {"($3.00)", true, -30000},
        {"1.5e3", true, 15000000},
        {"922337203685477.5807", true, INT64_MAX},
        {"922337203685477.5808", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"1,2.3.4", false, 0},
        {"NaN", false, 0},
    };
    for (const TCurrencyCase& c : cases) {
        int64_t value = -99;
        EXPECT_EQ(ParseCurrencyText(c.Text, value), c.Valid) << c.Text;
        EXPECT_EQ(value, c.Valid ? c.Expected : -99) << c.Text;
    }
}

TEST(ValueText, NumbersAndBooleans) {
    int64_t i = 0;
    EXPECT_TRUE(ParseIntegerText(" -9000000000 ", i));
    EXPECT_EQ(i, -9000000000LL);
    EXPECT_TRUE(ParseIntegerText("+5", i));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(ParseIntegerText("5.0", i));
    EXPECT_FALSE(ParseIntegerText("99999999999999999999", i));
    EXPECT_FALSE(ParseIntegerText("", i));

    double f = 0;
    EXPECT_TRUE(ParseFloatText("1.5e-3", f));
    EXPECT_DOUBLE_EQ(f, 0.0015);
    EXPECT_TRUE(ParseFloatText("-Infinity", f));
    EXPECT_TRUE(std::isinf(f) && f < 0);
    // 'NaN' is refused as any text that is no number: it made every sum over it NaN.
    for (const char* nan : {"NaN", "nan", "-nan", "NAN"})
        EXPECT_FALSE(ParseFloatText(nan, f)) << nan;
    EXPECT_FALSE(ParseFloatText("1,5", f));
    EXPECT_FALSE(ParseFloatText("one", f));

    const std::pair<const char*, bool> booleans[] = {
        {"t", true},      {"TRUE", true}, {"yes", true}, {"1", true},   {"f", false},
        {"False", false}, {"no", false},  {"0", false},  {"off", false}};
    for (const auto& [text, expected] : booleans) {
        bool b = !expected;
        EXPECT_TRUE(ParseBooleanText(text, b)) << text;
        EXPECT_EQ(b, expected) << text;
    }
    bool b = false;
    EXPECT_FALSE(ParseBooleanText("maybe", b));
    EXPECT_FALSE(ParseBooleanText("2", b));
}

} // namespace

} // namespace pivra
