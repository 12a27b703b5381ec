#pragma once
// Date and time texts: FormatDateTime's pattern letters, the default date and time texts, and
// reading dates and times back. Every routine has an overload with explicit settings and one
// that uses the process-wide FormatSettings().

#include "platform/formatsettings.h"
#include "platform/variant.h" // TDateTime

#include "pivra/core_export.h"
#include <QString>

namespace pivra {

// Value formatted by a pattern. Letters are case-insensitive; a run of the same letter counts:
//   c       short date, then the long time unless the time of day is zero
//   d dd    day (1..31, 01..31)        ddd dddd   short, long day name
//   ddddd   short date format          dddddd     long date format
//   m mm    month (1..12, 01..12), or minutes right after an hour    mmm mmmm   month names
//   yy      two-digit year             yyyy       four-digit year
//   h hh    hour; 12-hour when an am/pm marker follows before the next hour or came earlier
//   n nn    minutes                    s ss       seconds       z zzz   milliseconds
//   t tt    short, long time format
//   am/pm a/p   the marker, in the case written    ampm   TimeAMString / TimePMString
//   /  :    DateSeparator, TimeSeparator
//   '...' "..."  literal text; any other character is literal.
// An empty pattern formats as "c".
PIVRA_CORE_EXPORT QString FormatDateTime(const QString& Format, TDateTime Value,
                                         const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString FormatDateTime(const QString& Format, TDateTime Value);

// The short date; the long time; the short date followed by the long time unless the time of day
// is zero (the date is written also when it is day 0, 30 December 1899).
PIVRA_CORE_EXPORT QString DateToStr(TDateTime Value, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString DateToStr(TDateTime Value);
PIVRA_CORE_EXPORT QString TimeToStr(TDateTime Value, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString TimeToStr(TDateTime Value);
PIVRA_CORE_EXPORT QString DateTimeToStr(TDateTime Value, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString DateTimeToStr(TDateTime Value);

// A date read as two or three numbers separated by DateSeparator, in the order of day, month and
// year in ShortDateFormat (the first of d, m, y that it names decides: month-day-year,
// day-month-year or year-month-day). Without a year the current year is taken; a year of one or
// two digits falls into the century window. StrToDate raises EConvertError "'%s' is not a valid
// date".
PIVRA_CORE_EXPORT bool TryStrToDate(const QString& S, TDateTime& Value,
                                    const TFormatSettings& Settings);
PIVRA_CORE_EXPORT bool TryStrToDate(const QString& S, TDateTime& Value);
PIVRA_CORE_EXPORT TDateTime StrToDate(const QString& S, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT TDateTime StrToDate(const QString& S);

// A time read as hours[:minutes[:seconds[.milliseconds]]] with TimeSeparator and
// DecimalSeparator, with TimeAMString / TimePMString (or AM / PM) before or after. StrToTime
// raises EConvertError "'%s' is not a valid time".
PIVRA_CORE_EXPORT bool TryStrToTime(const QString& S, TDateTime& Value,
                                    const TFormatSettings& Settings);
PIVRA_CORE_EXPORT bool TryStrToTime(const QString& S, TDateTime& Value);
PIVRA_CORE_EXPORT TDateTime StrToTime(const QString& S, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT TDateTime StrToTime(const QString& S);

// A date optionally followed by a time, or a time alone. StrToDateTime raises EConvertError
// "'%s' is not a valid date and time".
PIVRA_CORE_EXPORT bool TryStrToDateTime(const QString& S, TDateTime& Value,
                                        const TFormatSettings& Settings);
PIVRA_CORE_EXPORT bool TryStrToDateTime(const QString& S, TDateTime& Value);
PIVRA_CORE_EXPORT TDateTime StrToDateTime(const QString& S, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT TDateTime StrToDateTime(const QString& S);

} // namespace pivra
