#include "platform/datetime.h"

#include "platform/exceptions.h"
#include "platform/language.h"

#include <QDateTime>
#include <cmath>

namespace pivra {

namespace {

// Day 1 is 1 January 0001; the date-time number 0 (30 December 1899) is day 693594.
constexpr int64_t DateDelta = 693594;

struct TimeStamp {
    int64_t Date; // days, 1 = 1 January 0001
    int64_t Time; // milliseconds since midnight, 0 .. MSecsPerDay - 1
};

// The day count and time of day of a date-time number. The fraction's absolute value is the time
// of day even for negative numbers, so the day is the integral part truncated towards zero.
TimeStamp ToTimeStamp(TDateTime value) {
    const double milliseconds = std::nearbyint(value * double(MSecsPerDay));
    // Far past the dates (1.0E+308, an infinity or NaN) there are no 64-bit milliseconds: such a
    // number names no day, as one before 1 January 0001 does.
    if (!(std::fabs(milliseconds) < 9.2e18)) return {0, 0};
    const int64_t msecs = static_cast<int64_t>(milliseconds);
    return {DateDelta + msecs / MSecsPerDay, std::llabs(msecs) % MSecsPerDay};
}

constexpr int MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                  {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Civil date of a day count (1 = 1 January 0001), by 400/100/4/1-year cycles.
void DaysToCivil(int64_t days, int& year, int& month, int& day) {
    constexpr int64_t D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    int64_t t = days - 1;
    int64_t y = 1;
    y += (t / D400) * 400;
    t %= D400;
    int64_t i = t / D100, d = t % D100;
    if (i == 4) { // last day of a 400-year cycle
        --i;
        d += D100;
    }
    y += i * 100;
    i = d / D4;
    d %= D4;
    y += i * 4;
    i = d / D1;
    d %= D1;
    if (i == 4) { // last day of a 4-year cycle
        --i;
        d += D1;
    }
    y += i;
    year = static_cast<int>(y);
    const bool leap = IsLeapYear(year);
    month = 1;
    while (d >= MonthDays[leap][month - 1]) {
        d -= MonthDays[leap][month - 1];
        ++month;
    }
    day = static_cast<int>(d) + 1;
}

} // namespace

bool IsLeapYear(int Year) {
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int DaysInAMonth(int Year, int Month) {
    if (Month < 1 || Month > 12) return 0;
    return MonthDays[IsLeapYear(Year)][Month - 1];
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return false;
    if (Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
    int64_t days = Day;
    for (int m = 1; m < Month; ++m)
        days += DaysInAMonth(Year, m);
    const int64_t y = Year - 1;
    days += y * 365 + y / 4 - y / 100 + y / 400;
    Date = static_cast<double>(days - DateDelta);
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime result = 0;
    if (!TryEncodeDate(Year, Month, Day, result))
        throw EConvertError(PlatformTexts::tr("Invalid argument to date encode"));
    return result;
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
    const TimeStamp stamp = ToTimeStamp(Date);
    if (stamp.Date <= 0) {
        Year = Month = Day = 0;
        return;
    }
    DaysToCivil(stamp.Date, Year, Month, Day);
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 ||
        MSec > 999)
        return false;
    const int64_t msecs = ((int64_t(Hour) * 60 + Min) * 60 + Sec) * 1000 + MSec;
    Time = double(msecs) / double(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    TDateTime result = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, result))
        throw EConvertError(PlatformTexts::tr("Invalid argument to time encode"));
    return result;
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec) {
    int64_t t = ToTimeStamp(Time).Time;
    MSec = static_cast<int>(t % 1000);
    t /= 1000;
    Sec = static_cast<int>(t % 60);
    t /= 60;
    Min = static_cast<int>(t % 60);
    Hour = static_cast<int>(t / 60);
}

TDateTime ComposeDateTime(TDateTime Date, TDateTime Time) {
    return Date >= 0 ? Date + Time : Date - Time;
}

TDateTime DateOf(TDateTime Value) {
    return std::trunc(Value);
}

TDateTime TimeOf(TDateTime Value) {
    return Value - std::trunc(Value);
}

int DaysInMonth(TDateTime Value) {
    int y = 0, m = 0, d = 0;
    DecodeDate(Value, y, m, d);
    return DaysInAMonth(y, m);
}

int DayOfWeek(TDateTime Value) {
    // Day 1 (1 January 0001) was a Monday.
    const int64_t days = ToTimeStamp(Value).Date;
    const int64_t sundayBased = ((days % 7) + 7) % 7; // 0 Sunday .. 6 Saturday
    return static_cast<int>(sundayBased) + 1;
}

TDateTime Date() {
    const QDate today = QDate::currentDate();
    return EncodeDate(today.year(), today.month(), today.day());
}

TDateTime Now() {
    // One reading of the clock, so that a call at midnight cannot mix two days.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return EncodeDate(d.year(), d.month(), d.day()) +
           EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

} // namespace pivra
