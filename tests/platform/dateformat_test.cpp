// Date and time texts: FormatDateTime's letters, the default texts, reading dates and times, and
// format settings taken from a locale.

#include "platform/dateformat.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/formatsettings.h"
#include "platform/numberformat.h"

#include "support/messageof.h"
#include "support/qstringprinter.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// The settings used by most cases, so that results do not depend on the locale of the machine. A
// static local is built once and lives to the end of the program, which lets the case tables keep
// its address.
const TFormatSettings& Us() {
    static const TFormatSettings settings = TFormatSettings::Fixed();
    return settings;
}

// Day-month-year with dots.
const TFormatSettings& Dotted() {
    // The format string is written with dots itself, and DateSeparator is set to match it, because
    // it is the separator setting that decides how a slash in a format is written.
    static const TFormatSettings settings = [] {
        TFormatSettings s = TFormatSettings::Fixed();
        s.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        s.DateSeparator = u'.';
        return s;
    }();
    return settings;
}

// Year-month-day.
const TFormatSettings& YearFirst() {
    static const TFormatSettings settings = [] {
        TFormatSettings s = TFormatSettings::Fixed();
        s.ShortDateFormat = QStringLiteral("yyyy/m/d");
        return s;
    }();
    return settings;
}

// Builds the expected values from the date and time parts, with midnight as the default.
// ComposeDateTime is used instead of a plain sum because before day 0 the time is subtracted: day
// -1 with 0.25 is -1.25.
TDateTime At(int year, int month, int day, int hour = 0, int min = 0, int sec = 0, int msec = 0) {
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

int ThisYear() {
    return QDate::currentDate().year();
}

} // namespace

// ---- FormatDateTime

struct DateFormatCase {
    const char* format;
    TDateTime value;
    const char* expected;
};

TEST(FormatDateTime, DateLetters) {
    const TDateTime march15 = At(2001, 3, 15);
    // The count of letters picks the form: one or two y give two digits, and three give the full
    // year like four. The full year is padded, so year 120 is written 0120. Quoted text is copied
    // without its quotes and never read as letters, so 'mm' m gives "mm 3". Characters with no
    // meaning, such as x, # and !, are copied as they stand.
    const DateFormatCase cases[] = {
        {"yyyy", march15, "2001"},
        {"yy", At(2009, 1, 1), "09"},
        {"y", At(2009, 1, 1), "09"},
        {"yyy", march15, "2001"},
        {"yyyy", -650000, "0120"},
        {"mmm, yyyy", march15, "Mar, 2001"},
        {"mmmm yyyy", march15, "March 2001"},
        {"\"Q\"m, yyyy", At(2001, 1, 1), "Q1, 2001"},
        {"'Q'm, yyyy", At(2001, 10, 1), "Q10, 2001"},
        {"m/d/yyyy", march15, "3/15/2001"},
        {"mm/dd/yyyy", At(2001, 3, 5), "03/05/2001"},
        {"d mmm", march15, "15 Mar"},
        {"ddd, d", march15, "Thu, 15"},
        {"dddd, mmmm d, yyyy", At(2001, 1, 1), "Monday, January 1, 2001"},
        {"ddddd", march15, "3/15/2001"},
        {"dddddd", march15, "Thursday, March 15, 2001"},
        {"aaa aaaa", march15, "Thu Thursday"},
        {"c", march15, "3/15/2001"},
        {"DD/MM/YYYY", At(2001, 3, 5), "05/03/2001"}, // letters in any case
        {"'mm' m", march15, "mm 3"},
        {"d-m-yy", march15, "15-3-01"},
        {"x# y!", march15, "x# 01!"},
    };
    for (const DateFormatCase& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value, Us()), QString::fromUtf8(c.expected))
            << c.format;
}

TEST(FormatDateTime, TimeLettersAndMarkers) {
    const TDateTime afternoon = At(2001, 3, 5, 14, 7, 9, 45);
    // The meaning of m depends on what came before it: in "mm hh mm" the first is the month 03 and
    // the second, after the hour, the minutes 07. A marker anywhere in the format puts the hour on
    // the 12-hour clock, so 14 becomes 2 and both 0 and 12 become 12. The am/pm and a/p markers
    // keep the letter case of the format, while ampm takes its text from the settings. The format
    // c adds the time even when only one millisecond is set.
    const DateFormatCase cases[] = {
        {"d/m/yy hh:nn", afternoon, "5/3/01 14:07"},
        {"hh:mm:ss", afternoon, "14:07:09"}, // m after an hour is minutes
        {"h:m:s", afternoon, "14:7:9"},
        {"hh 'x' mm", afternoon, "14 x 07"}, // quoted text between keeps the hour
        {"hh:nn:ss.zzz", afternoon, "14:07:09.045"},
        {"s.z", afternoon, "9.45"},
        {"h:nn am/pm", afternoon, "2:07 pm"},
        {"h:nn AM/PM", At(2001, 3, 5, 0, 30), "12:30 AM"},
        {"h:nn Am/pM", At(2001, 3, 5, 12, 30), "12:30 pM"},
        {"h:nn a/p", At(2001, 3, 5, 9, 0), "9:00 a"},
        {"h:nn A/P", afternoon, "2:07 P"},
        {"hh:nn ampm", At(2001, 3, 5, 13, 0), "01:00 PM"},
        {"hh 'am/pm' hh", afternoon, "14 am/pm 14"}, // a quoted marker does not count
        {"t", afternoon, "2:07 PM"},
        {"tt", afternoon, "2:07:09 PM"},
        {"c", afternoon, "3/5/2001 2:07:09 PM"},
        {"c", At(2001, 3, 5, 0, 0, 0, 1), "3/5/2001 12:00:00 AM"},
        {"hh:nn", -1.25, "06:00"},
        {"mm hh mm", afternoon, "03 14 07"},
    };
    for (const DateFormatCase& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value, Us()), QString::fromUtf8(c.expected))
            << c.format;
}

TEST(FormatDateTime, SeparatorsAndNestedFormatsComeFromTheSettings) {
    TFormatSettings s = TFormatSettings::Fixed();
    // The slash and the colon in a format stand for these settings, so the same format strings as
    // above now give dashes and dots.
    s.DateSeparator = u'-';
    s.TimeSeparator = u'.';
    const TDateTime value = At(2001, 3, 15, 9, 5);
    EXPECT_EQ(FormatDateTime("m/d/yyyy h:nn", value, s), "3-15-2001 9.05");
    EXPECT_EQ(FormatDateTime("ddddd", value, s), "3-15-2001");
    // A short date format that names itself stops after two levels instead of looping.
    s.ShortDateFormat = QStringLiteral("ddddd|");
    // The outer ddddd is replaced by the short format, whose own ddddd then gives nothing, so only
    // the bar after it is left.
    EXPECT_EQ(FormatDateTime("ddddd", value, s), "|");
    // The overload without settings uses the process-wide ones.
    SetFormatSettings(Dotted());
    EXPECT_EQ(DateToStr(value), "15.03.2001");
    // The process-wide settings outlive the test, so they are put back for the tests that run
    // after it.
    SetFormatSettings(TFormatSettings::Fixed());
    EXPECT_EQ(DateToStr(value), "3/15/2001");
}

TEST(FormatDateTime, DefaultTexts) {
    // The value is noon, but DateToStr writes the date alone.
    EXPECT_EQ(DateToStr(At(2001, 3, 15, 12), Us()), "3/15/2001");
    EXPECT_EQ(TimeToStr(0.5, Us()), "12:00:00 PM");
    EXPECT_EQ(TimeToStr(At(2001, 3, 15, 9, 5, 3), Us()), "9:05:03 AM");
    // A value with no time part is written as a date only, while 36892.5 on the next line gets its
    // time as well.
    EXPECT_EQ(DateTimeToStr(36892, Us()), "1/1/2001");
    EXPECT_EQ(DateTimeToStr(36892.5, Us()), "1/1/2001 12:00:00 PM");
    EXPECT_EQ(DateTimeToStr(0.5, Us()), "12/30/1899 12:00:00 PM"); // day 0 is still a date
    EXPECT_EQ(DateTimeToStr(-650000, Us()), "5/10/0120");
    // An empty format gives the same text as DateTimeToStr gave for this value above.
    EXPECT_EQ(FormatDateTime("", 36892.5, Us()), "1/1/2001 12:00:00 PM");
}

// ---- Reading dates

TEST(StrToDate, ReadsTheFieldsInTheOrderOfTheShortDateFormat) {
    struct Case {
        const TFormatSettings* settings;
        const char* text;
        TDateTime expected;
    };
    // The order of the fields comes from the short date format, so 3/15 and 15.3 name the same day
    // under different settings. Spaces around the fields are skipped. A year of two digits goes
    // through the century window, while 0001 and 0120 have four digits and are taken as they
    // stand.
    const Case cases[] = {
        {&Us(), "3/15/2001", At(2001, 3, 15)},
        {&Us(), "03/05/2001", At(2001, 3, 5)},
        {&Us(), " 3 / 15 / 2001 ", At(2001, 3, 15)},
        {&Us(), "3/15/99", At(1999, 3, 15)},
        {&Us(), "3/15/01", At(2001, 3, 15)},
        {&Us(), "2/29/2000", At(2000, 2, 29)},
        {&Us(), "12/31/9999", At(9999, 12, 31)},
        {&Us(), "1/1/0001", At(1, 1, 1)},
        {&Us(), "5/10/0120", -650000},
        {&Dotted(), "15.3.2001", At(2001, 3, 15)},
        {&Dotted(), "15.03.2001.", At(2001, 3, 15)}, // a trailing separator is allowed
        {&YearFirst(), "2001/3/15", At(2001, 3, 15)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToDate(c.text, *c.settings), c.expected) << c.text;
        // The throwing and the trying form are run on the same text, so that both must agree on
        // the value.
        TDateTime value = 0;
        EXPECT_TRUE(TryStrToDate(c.text, value, *c.settings)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    // Without a year, the current one.
    EXPECT_EQ(StrToDate("3/15", Us()), At(ThisYear(), 3, 15));
    EXPECT_EQ(StrToDate("15.3", Dotted()), At(ThisYear(), 3, 15));
}

TEST(StrToDate, TwoDigitYearsFallIntoTheCenturyWindow) {
    TFormatSettings s = TFormatSettings::Fixed();
    // The year is read once, so that the window and the expected dates come from the same one.
    const int year = ThisYear();
    // Window 50: the hundred years from fifty years ago.
    const int base = year - 50;
    // The values lie at both ends and around the middle of the century. With the year 2025 the
    // base is 1975: 50 first gives 1950, which is before the base and so moves to 2050, while 99
    // gives 1999 and stays.
    for (int yy : {0, 1, 49, 50, 51, 99}) {
        int expected = base / 100 * 100 + yy;
        if (expected < base) expected += 100;
        // The year is padded to two digits, so 1 is written as 01. The number of digits matters to
        // the reader, as the 099 case below shows.
        EXPECT_EQ(StrToDate(QStringLiteral("1/2/%1").arg(yy, 2, 10, QChar(u'0')), s),
                  At(expected, 1, 2))
            << yy;
    }
    // Window 0: the current century.
    s.TwoDigitYearCenturyWindow = 0;
    // No window shift applies here, so in any year from 2000 to 2099 the text means 2099, even
    // though that may be far ahead.
    EXPECT_EQ(StrToDate("1/2/99", s), At(year / 100 * 100 + 99, 1, 2));
    // Three or four digits are taken as they stand.
    EXPECT_EQ(StrToDate("1/2/099", s), At(99, 1, 2));
}

TEST(StrToDate, RejectsMalformedTextsWithTheMessage) {
    // The texts cover an empty field, a separator in front, text or a time left over after the
    // date, a day the month does not have, the wrong separator, a year above 9999 or of five
    // digits, and a single number, which is too little for a date.
    const char* const texts[] = {"",          "abc",        "2/30/2001",       "3/15/2001x",
                                 "13/1/2001", "3-15-2001",  "3/15/2001 10:00", "3/15/20011",
                                 "3//2001",   "3/15/10000", "/3/15",           "3"};
    for (const char* text : texts) {
        // The 7 is a mark: a failed read must leave the caller's variable untouched.
        TDateTime value = 7;
        EXPECT_FALSE(TryStrToDate(text, value, Us())) << text;
        EXPECT_EQ(value, 7);
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToDate(text, Us()); }),
                  QStringLiteral("'%1' is not a valid date").arg(text));
    }
    EXPECT_THROW(StrToDate("15/3/2001", Us()), EConvertError); // month 15
    // The slash is refused when the settings name a dot, although the month 3 and day 15 would
    // make a valid date in another order.
    EXPECT_THROW(StrToDate("3/15/2001", Dotted()), EConvertError);
}

TEST(StrToDate, RoundTripsTheShortDate) {
    // All three formats write the year with four digits, so the years 1 and 120 come back as they
    // were and are not moved by the century window. The dates include both ends of the range, a
    // leap day and day 0.
    const TFormatSettings* all[] = {&Us(), &Dotted(), &YearFirst()};
    const TDateTime dates[] = {At(2001, 1, 1), At(2000, 2, 29),  At(1999, 12, 31), At(1899, 12, 30),
                               At(1, 1, 1),    At(9999, 12, 31), -650000};
    for (const TFormatSettings* s : all)
        for (TDateTime d : dates) {
            const QString text = DateToStr(d, *s);
            EXPECT_EQ(StrToDate(text, *s), d) << text.toStdString();
        }
}

// ---- Reading times and date-times

TEST(StrToTime, ReadsHoursMinutesSecondsAndMarkers) {
    struct Case {
        const char* text;
        TDateTime expected;
    };
    // An hour may stand alone, and the marker may come before or after the time in either letter
    // case. On the 12-hour clock 12 AM is 0 and 12 PM stays 12, while 1 PM becomes 13.
    const Case cases[] = {
        {"13:05", EncodeTime(13, 5, 0, 0)},
        {"13:05:09", EncodeTime(13, 5, 9, 0)},
        {"1:05:09.045", EncodeTime(1, 5, 9, 45)},
        {"1:05 PM", EncodeTime(13, 5, 0, 0)},
        {"1:05 pm", EncodeTime(13, 5, 0, 0)},
        {"12:00 AM", 0},
        {"12:30 PM", EncodeTime(12, 30, 0, 0)},
        {"PM 1:05", EncodeTime(13, 5, 0, 0)},
        {"9", EncodeTime(9, 0, 0, 0)},
        {" 9 : 30 ", EncodeTime(9, 30, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToTime(c.text, Us()), c.expected) << c.text;
    // With a marker the hour must lie from 1 to 12, so both 13:00 PM and 0:30 AM are refused. A
    // colon must be followed by a number.
    const char* const bad[] = {"13:00 PM", "0:30 AM", "25:00", "12:60", "abc", "", "1:05 XM", "1:"};
    for (const char* text : bad)
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToTime(text, Us()); }),
                  QStringLiteral("'%1' is not a valid time").arg(text));
    // Localised markers.
    TFormatSettings s = TFormatSettings::Fixed();
    // Only the PM text is replaced. It stands before the time, as it does in the Chinese time
    // format tested further down.
    s.TimePMString = QStringLiteral("下午");
    EXPECT_EQ(StrToTime("下午 1:05", s), EncodeTime(13, 5, 0, 0));
}

TEST(StrToDateTime, ReadsADateWithAnOptionalTimeOrATimeAlone) {
    struct Case {
        const char* text;
        TDateTime expected;
    };
    // A time alone gives a bare fraction with no date added. For 12/29/1899 6:00 the day is -1 and
    // the quarter day is taken away from it, which gives -1.25; adding it would give -0.75, a time
    // on day 0.
    const Case cases[] = {
        {"1/1/2001 1:05:09 PM", At(2001, 1, 1, 13, 5, 9)},
        {"1/1/2001", 36892},
        {"1:05 PM", EncodeTime(13, 5, 0, 0)},
        {"12/29/1899 6:00", -1.25},
        {"5/10/0120", -650000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToDateTime(c.text, Us()), c.expected) << c.text;
    // The message quotes the whole text and speaks of a date and time, even when the date is good
    // and only the time part fails.
    const char* const bad[] = {"1/1/2001 25:00", "1/1/2001 x", "x", ""};
    for (const char* text : bad)
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToDateTime(text, Us()); }),
                  QStringLiteral("'%1' is not a valid date and time").arg(text));
    // What DateTimeToStr writes reads back.
    for (TDateTime v : {At(2001, 3, 15, 14, 7, 9), 36892.0, At(1899, 12, 29, 6)})
        EXPECT_EQ(StrToDateTime(DateTimeToStr(v, Us()), Us()), v);
}

// ---- Settings

TEST(FormatSettingsTest, FixedSettingsAreUsEnglish) {
    const TFormatSettings s = TFormatSettings::Fixed();
    EXPECT_EQ(s.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(s.LongTimeFormat, "h:nn:ss AMPM");
    EXPECT_EQ(s.DateSeparator, u'/');
    EXPECT_EQ(s.TimeSeparator, u':');
    EXPECT_EQ(s.DecimalSeparator, u'.');
    EXPECT_EQ(s.ThousandSeparator, u',');
    EXPECT_EQ(s.CurrencyString, "$");
    EXPECT_EQ(s.CurrencyFormat, 0);
    EXPECT_EQ(s.NegCurrFormat, 0);
    EXPECT_EQ(s.CurrencyDecimals, 2);
    // The name arrays start at 0, with January and with Sunday. DayOfWeek counts Sunday as 1, so
    // its result is one more than the index here.
    EXPECT_EQ(s.ShortMonthNames[0], "Jan");
    EXPECT_EQ(s.LongMonthNames[11], "December");
    EXPECT_EQ(s.ShortDayNames[0], "Sun");
    EXPECT_EQ(s.LongDayNames[6], "Saturday");
}

TEST(FormatSettingsTest, FromLocaleMapsTraditionalChinese) {
    // The locale is named outright and not taken from the system, so the result is the same on
    // each machine's own setting.
    const TFormatSettings s =
        TFormatSettings::FromLocale(QLocale(QLocale::Chinese, QLocale::Taiwan));
    EXPECT_EQ(s.ShortDateFormat, "yyyy/m/d");
    EXPECT_EQ(s.DateSeparator, u'/');
    EXPECT_EQ(s.DecimalSeparator, u'.');
    EXPECT_EQ(s.ThousandSeparator, u',');
    EXPECT_EQ(s.CurrencyString, "$");
    EXPECT_EQ(s.CurrencyFormat, 0);
    EXPECT_EQ(s.NegCurrFormat, 0);
    EXPECT_EQ(s.TimeAMString, "上午");
    EXPECT_EQ(s.TimePMString, "下午");
    EXPECT_EQ(s.LongMonthNames[0], "1月");
    EXPECT_EQ(s.LongDayNames[0], "星期日");
    EXPECT_EQ(s.LongDateFormat, "yyyy年m月d日 dddd");
    // The day period becomes the am/pm marker, so the hour is on the 12-hour clock.
    EXPECT_EQ(s.ShortTimeFormat, "AMPM h:nn");
    // An afternoon time is needed to show both the marker and the change of the hour from 13 to 1.
    const TDateTime value = At(2001, 3, 15, 13, 5);
    EXPECT_EQ(FormatDateTime("ddddd t", value, s), "2001/3/15 下午 1:05");
    EXPECT_EQ(FormatDateTime("dddddd", value, s), "2001年3月15日 星期四");
    EXPECT_EQ(StrToDate("2001/3/15", s), At(2001, 3, 15));
}

TEST(FormatSettingsTest, FromLocaleMapsGerman) {
    const TFormatSettings s =
        TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    // The German short form has a year of two digits, so reading 15.03.01 back below depends on
    // the century window.
    EXPECT_EQ(s.ShortDateFormat, "dd.mm.yy");
    EXPECT_EQ(s.DateSeparator, u'.');
    EXPECT_EQ(s.DecimalSeparator, u',');
    EXPECT_EQ(s.ThousandSeparator, u'.');
    EXPECT_EQ(s.CurrencyString, "€");
    EXPECT_EQ(s.CurrencyFormat, 3); // "1 €"
    EXPECT_EQ(s.NegCurrFormat, 8);  // "-1 €"
    EXPECT_EQ(s.CurrencyDecimals, 2);
    EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(s.TimeSeparator, u':');
    EXPECT_EQ(s.LongMonthNames[2], "März");
    EXPECT_EQ(s.LongDayNames[1], "Montag");
    const TDateTime value = At(2001, 3, 15, 14, 7, 9);
    // With no marker in the German time format the hour stays on the 24-hour clock as 14.
    EXPECT_EQ(DateTimeToStr(value, s), "15.03.01 14:07:09");
    EXPECT_EQ(StrToDate("15.03.01", s), At(2001, 3, 15));
    // The negative format 8 puts the minus in front and the symbol last after a space. The number
    // in between is rounded to two decimals and uses the dot for thousands and the comma for
    // decimals.
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, s.CurrencyDecimals, s), "-1.234,50 €");
    // In the format string the comma and the dot are fixed signs for grouping and decimals; the
    // characters written come from the settings.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, s), "1.234,50");
}

// Dates written with a locale's short date read back with it, also where the locale's own short
// form names the month (the C locale's "d MMM yyyy" becomes "d/m/yyyy").
TEST(FormatSettingsTest, EveryLocalesShortDateReadsBack) {
    const struct {
        QLocale Locale;
        const char* Written; // 1 January 2003
    } cases[] = {
        {QLocale::c(), "1/1/2003"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/1/03"},
        {QLocale(QLocale::German, QLocale::Germany), "01.01.03"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "2003/1/1"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2003/01/01"},
        {QLocale(QLocale::French, QLocale::France), "01/01/2003"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "01/01/2003"},
    };
    const TDateTime start = At(2003, 1, 1);
    for (const auto& c : cases) {
        const TFormatSettings s = TFormatSettings::FromLocale(c.Locale);
        // For 1 January the day and the month are equal, so this text shows the padding, the
        // separators and the place of the year, but not whether day and month are swapped.
        const QString written = DateToStr(start, s);
        EXPECT_EQ(written, QString::fromLatin1(c.Written)) << c.Locale.name().toStdString();
        TDateTime read = 0;
        EXPECT_TRUE(TryStrToDate(written, read, s)) << c.Locale.name().toStdString();
        EXPECT_EQ(read, start) << c.Locale.name().toStdString();
        // 22 December settles what 1 January cannot: a reader that swapped the fields would meet
        // month 22 and fail.
        EXPECT_EQ(StrToDate(DateToStr(At(2026, 12, 22), s), s), At(2026, 12, 22))
            << c.Locale.name().toStdString();
    }
}

TEST(FormatSettingsTest, TheProcessWideSettingsCanBeReplaced) {
    // The reference is taken before the change on purpose. SetFormatSettings must replace the
    // contents of the one object, for a new object would leave this reference with the old text.
    const TFormatSettings& current = FormatSettings();
    TFormatSettings changed = TFormatSettings::Fixed();
    changed.CurrencyString = QStringLiteral("NT$");
    SetFormatSettings(changed);
    EXPECT_EQ(current.CurrencyString, "NT$"); // references stay valid and see the change
    // The amount is a whole number of ten-thousandths, so 10000 is written as 1.00.
    EXPECT_EQ(CurrToStrF(10000, ffCurrency, 2), "NT$1.00");
    // Put back so that later tests do not see the changed currency text.
    SetFormatSettings(TFormatSettings::Fixed());
    EXPECT_EQ(CurrToStrF(10000, ffCurrency, 2), "$1.00");
}

} // namespace pivra
