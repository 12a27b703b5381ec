#pragma once
// TDateTime helpers: the date-time number is the count of days since 30 December 1899, its
// fraction the time of day. Dates are proleptic Gregorian from 1 January 0001 to 31 December 9999.
// For a negative number the integral part is still the day and the fraction, by its absolute
// value, still the time of day: -1.25 is 29 December 1899, 06:00.

#include "pivra/core_export.h"
#include "platform/variant.h" // TDateTime

namespace pivra {

// Milliseconds in a day, the resolution at which a date-time number is decoded.
constexpr int64_t MSecsPerDay = 86400000;

// The date-time number of a calendar date; raises EConvertError "Invalid argument to date encode"
// for a year outside 1..9999, a month outside 1..12 or a day outside the month.
PIVRA_CORE_EXPORT TDateTime EncodeDate(int Year, int Month, int Day);
PIVRA_CORE_EXPORT bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
// The calendar date of a date-time number. A number before 1 January 0001 gives 0, 0, 0.
PIVRA_CORE_EXPORT void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);

// The fraction of a day for a time of day; raises EConvertError "Invalid argument to time encode"
// for an hour outside 0..23, minutes or seconds outside 0..59, milliseconds outside 0..999.
PIVRA_CORE_EXPORT TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
PIVRA_CORE_EXPORT bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
// The time of day of a date-time number (rounded to the millisecond).
PIVRA_CORE_EXPORT void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec);

// A date plus a time of day, keeping the rule that the fraction of a negative number counts
// away from zero (the time is subtracted from a negative date).
PIVRA_CORE_EXPORT TDateTime ComposeDateTime(TDateTime Date, TDateTime Time);

// The date part (the number truncated towards zero) and the time part (its fraction).
PIVRA_CORE_EXPORT TDateTime DateOf(TDateTime Value);
PIVRA_CORE_EXPORT TDateTime TimeOf(TDateTime Value);

PIVRA_CORE_EXPORT bool IsLeapYear(int Year);
// Days in a month of a year (28..31); 0 for a month outside 1..12.
PIVRA_CORE_EXPORT int DaysInAMonth(int Year, int Month);
// Days in the month of a date-time number.
PIVRA_CORE_EXPORT int DaysInMonth(TDateTime Value);
// Day of the week of a date-time number: 1 is Sunday .. 7 is Saturday.
PIVRA_CORE_EXPORT int DayOfWeek(TDateTime Value);

// Today at midnight, and the current date and time, in local time.
PIVRA_CORE_EXPORT TDateTime Date();
PIVRA_CORE_EXPORT TDateTime Now();

} // namespace pivra
