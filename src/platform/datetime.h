#pragma once
// TDateTime helpers: the date-time number is the count of days since 30 December 1899, its
// fraction the time of day. Dates are proleptic Gregorian from 1 January 0001 to 31 December 9999.
// For a negative number the integral part is still the day and the fraction, by its absolute
// value, still the time of day: -1.25 is 29 December 1899, 06:00.

#include "platform/variant.h" // TDateTime

namespace pivra {

// Milliseconds in a day, the resolution at which a date-time number is decoded.
constexpr int64_t MSecsPerDay = 86400000;

// The date-time number of a calendar date; raises EConvertError "Invalid argument to date encode"
// for a year outside 1..9999, a month outside 1..12 or a day outside the month.
TDateTime EncodeDate(int Year, int Month, int Day);
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
// The calendar date of a date-time number. A number before 1 January 0001 gives 0, 0, 0.
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);

// The fraction of a day for a time of day; raises EConvertError "Invalid argument to time encode"
// for an hour outside 0..23, minutes or seconds outside 0..59, milliseconds outside 0..999.
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
// The time of day of a date-time number (rounded to the millisecond).
void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec);

// A date plus a time of day, keeping the rule that the fraction of a negative number counts
// away from zero (the time is subtracted from a negative date).
TDateTime ComposeDateTime(TDateTime Date, TDateTime Time);

// The date part (the number truncated towards zero) and the time part (its fraction).
TDateTime DateOf(TDateTime Value);
TDateTime TimeOf(TDateTime Value);

bool IsLeapYear(int Year);
// Days in a month of a year (28..31); 0 for a month outside 1..12.
int DaysInAMonth(int Year, int Month);
// Days in the month of a date-time number.
int DaysInMonth(TDateTime Value);
// Day of the week of a date-time number: 1 is Sunday .. 7 is Saturday.
int DayOfWeek(TDateTime Value);

// Today at midnight, and the current date and time, in local time.
TDateTime Date();
TDateTime Now();

} // namespace pivra
