// TDateTime helpers: encoding and decoding dates and times, negative date-time numbers, and the
// calendar helpers, checked against QDate as an independent calendar.

#include "platform/datetime.h"
#include "platform/exceptions.h"

#include "support/qstringprinter.h"

#include <QDate>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>

namespace pivra {

namespace {

struct Ymd {
    int year, month, day;
};

// Turns the three output arguments into one value for the checks. The fields start at zero, so a
// zero date alone does not show that DecodeDate wrote to them.
Ymd Decoded(TDateTime value) {
    Ymd d{};
    DecodeDate(value, d.year, d.month, d.day);
    return d;
}

struct Hmsz {
    int hour, min, sec, msec;
};

Hmsz DecodedTime(TDateTime value) {
    Hmsz t{};
    DecodeTime(value, t.hour, t.min, t.sec, t.msec);
    return t;
}

} // namespace

TEST(DateTime, EncodesDatesAsDaysSince30December1899) {
    struct Case {
        int year, month, day;
        double expected;
    };
    // The pair 1900-01-01 as 2 and 1900-03-01 as 61 leaves 59 days for January and February, so
    // 1900 has no leap day. The first and last rows of the calendar, the years 1 and 9999, are
    // here too, and days before the epoch count downwards from -1.
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},    {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2001, 1, 1, 36892},   {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
        {120, 5, 10, -650000}, {1899, 12, 29, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
        const Ymd d = Decoded(c.expected);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
    }
}

TEST(DateTime, InvalidDatesAreRefused) {
    // Besides months and days out of range, the list has 29 February in a common year and in 1900,
    // and years outside 1 to 9999.
    const Ymd bad[] = {{2001, 2, 29}, {1900, 2, 29}, {0, 1, 1},     {10000, 1, 1}, {2001, 13, 1},
                       {2001, 0, 1},  {2001, 1, 0},  {2001, 4, 31}, {-5, 1, 1}};
    for (const Ymd& d : bad) {
        // The 123 must survive, since a refused date may not change the caller's variable.
        TDateTime value = 123;
        EXPECT_FALSE(TryEncodeDate(d.year, d.month, d.day, value));
        EXPECT_EQ(value, 123);
        try {
            EncodeDate(d.year, d.month, d.day);
            ADD_FAILURE() << "no error for " << d.year << "-" << d.month << "-" << d.day;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
}

// A number whose milliseconds leave 64 bits (a form's StartDate = 1.0E+308) overflowed the
// conversion (undefined behaviour): it names no day, as one before the first date does.
TEST(DateTime, NumbersFarPastTheDatesDecodeAsNoDay) {
    // A day has 86400000 milliseconds, so 1.0E+14 days come to 8.64E+21, well above the 9.2E+18 or
    // so that a signed 64-bit number holds. The NaN needs care of its own, because every ordered
    // comparison with it is false and a plain range check can let it through.
    const double far[] = {1.0E+308, -1.0E+308, 1.0E+14, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (const double value : far) {
        SCOPED_TRACE(value);
        const Ymd d = Decoded(value);
        EXPECT_EQ(std::make_tuple(d.year, d.month, d.day), std::make_tuple(0, 0, 0));
        // The time is all zeros as well, so midnight and no day at all look the same here; only
        // the zero date tells them apart.
        const Hmsz t = DecodedTime(value);
        EXPECT_EQ(std::make_tuple(t.hour, t.min, t.sec, t.msec), std::make_tuple(0, 0, 0, 0));
    }
}

TEST(DateTime, AgreesWithQDateAcrossTheWholeRange) {
    const QDate epoch(1899, 12, 30);
    // The loop runs from 1 January 0001 to the end of 9999. A step of 997 days keeps it to some
    // 3700 dates, and as 997 leaves 3 when divided by 7, the dates go through all the weekdays.
    for (int days = -693593; days <= 2958465; days += 997) {
        const QDate expected = epoch.addDays(days);
        const Ymd d = Decoded(days);
        // ASSERT ends the test at the first wrong date, so one error in the calendar does not
        // print thousands of failures.
        ASSERT_EQ(d.year, expected.year()) << days;
        ASSERT_EQ(d.month, expected.month()) << days;
        ASSERT_EQ(d.day, expected.day()) << days;
        ASSERT_EQ(EncodeDate(d.year, d.month, d.day), days);
        // QDate counts Monday as 1 to Sunday as 7, and DayOfWeek counts Sunday as 1 to Saturday as
        // 7. The remainder turns 7 into 0, so Sunday gives 1 and Saturday, 6, gives 7.
        ASSERT_EQ(DayOfWeek(days), expected.dayOfWeek() % 7 + 1) << days;
        ASSERT_EQ(DaysInMonth(days), expected.daysInMonth()) << days;
    }
}

TEST(DateTime, NegativeNumbersKeepTheTimeOfDayInTheirFraction) {
    // -650000 is the null date of the storage arrays: 10 May 120, a Friday.
    const Ymd null = Decoded(-650000.0);
    EXPECT_EQ(null.year, 120);
    EXPECT_EQ(null.month, 5);
    EXPECT_EQ(null.day, 10);
    EXPECT_EQ(DayOfWeek(-650000.0), 6);

    // -1.25 is 29 December 1899 at 06:00: the day truncates towards zero.
    const Ymd d = Decoded(-1.25);
    EXPECT_EQ(d.year, 1899);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(DecodedTime(-1.25).hour, 6);
    // -0.5 is still day 0 (30 December 1899), at noon.
    EXPECT_EQ(Decoded(-0.5).day, 30);
    EXPECT_EQ(DecodedTime(-0.5).hour, 12);

    // For a negative day the time is subtracted, so the size of the fraction remains the time of
    // day.
    EXPECT_EQ(ComposeDateTime(-1, 0.25), -1.25);
    EXPECT_EQ(ComposeDateTime(36892, 0.25), 36892.25);
    EXPECT_EQ(DateOf(-1.25), -1);
    // TimeOf keeps the sign of the number, while DecodeTime reads the same fraction as 06:00.
    // DateOf and TimeOf therefore add up to the value again.
    EXPECT_EQ(TimeOf(-1.25), -0.25);
    EXPECT_EQ(DateOf(36892.75), 36892);
    EXPECT_EQ(TimeOf(36892.75), 0.75);

    // Before 1 January 0001 there is no calendar date.
    const Ymd none = Decoded(-693594.0);
    EXPECT_EQ(none.year, 0);
    EXPECT_EQ(none.month, 0);
    EXPECT_EQ(none.day, 0);
}

TEST(DateTime, EncodesAndDecodesTimesOfDay) {
    struct Case {
        Hmsz time;
        double expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},
        {{12, 0, 0, 0}, 0.5},
        {{6, 0, 0, 0}, 0.25},
        {{18, 0, 0, 0}, 0.75},
        {{23, 59, 59, 999}, 86399999.0 / 86400000.0},
        {{13, 5, 9, 45}, (13 * 3600000.0 + 5 * 60000 + 9 * 1000 + 45) / 86400000.0},
    };
    for (const Case& c : cases) {
        const TDateTime t = EncodeTime(c.time.hour, c.time.min, c.time.sec, c.time.msec);
        EXPECT_DOUBLE_EQ(t, c.expected);
        // The time is decoded with a large day number added, which takes bits away from the
        // fraction. The result can fall just short of a whole millisecond, so decoding has to
        // round for every field to come back exactly.
        const Hmsz back = DecodedTime(36892 + t);
        EXPECT_EQ(back.hour, c.time.hour);
        EXPECT_EQ(back.min, c.time.min);
        EXPECT_EQ(back.sec, c.time.sec);
        EXPECT_EQ(back.msec, c.time.msec);
    }
    // Each entry is one step outside the range of a single field, so no other field can be the
    // cause of the refusal.
    const Hmsz bad[] = {
        {24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const Hmsz& t : bad) {
        TDateTime value = 7;
        EXPECT_FALSE(TryEncodeTime(t.hour, t.min, t.sec, t.msec, value));
        EXPECT_EQ(value, 7);
        EXPECT_THROW(EncodeTime(t.hour, t.min, t.sec, t.msec), EConvertError);
    }
    // The loop above already requires the throw for this time; here only its text is compared.
    try {
        EncodeTime(24, 0, 0, 0);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
}

TEST(DateTime, CalendarHelpers) {
    struct Case {
        int year;
        bool leap;
    };
    // Years divisible by 100 are leap years only when 400 divides them too: 1900 is not one, 1600
    // and 2000 are.
    const Case years[] = {{1900, false}, {2000, true}, {2004, true}, {2001, false}, {1600, true}};
    for (const Case& c : years)
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(DaysInAMonth(2000, 2), 29);
    EXPECT_EQ(DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(DaysInAMonth(2001, 4), 30);
    EXPECT_EQ(DaysInAMonth(2001, 12), 31);
    // A month that does not exist gives 0 days and no exception.
    EXPECT_EQ(DaysInAMonth(2001, 13), 0);
    EXPECT_EQ(DayOfWeek(EncodeDate(2001, 1, 1)), 2); // a Monday
    EXPECT_EQ(DayOfWeek(0), 7);                      // 30 December 1899 was a Saturday
}

TEST(DateTime, TodayAndNowFollowTheClock) {
    // The date is read before and after the calls, because midnight may pass between them; the
    // results are then held between the two days and not compared with one.
    const QDate before = QDate::currentDate();
    const TDateTime today = Date();
    const TDateTime now = Now();
    const QDate after = QDate::currentDate();
    EXPECT_EQ(TimeOf(today), 0);
    const QDate epoch(1899, 12, 30);
    EXPECT_GE(today, epoch.daysTo(before));
    EXPECT_LE(today, epoch.daysTo(after));
    EXPECT_GE(now, today);
    // The bound is the start of the day after the last reading, since Now carries a time of day.
    EXPECT_LT(now, epoch.daysTo(after) + 1);
}

} // namespace pivra
