#pragma once
// Values that the database engines hand over as text: numbers, money, ISO-8601 dates and times,
// Booleans. Both engines read through these, so one text gives one value whichever engine sent
// it. Each parser takes the whole text (surrounding blanks allowed) and returns false, touching
// nothing, when the text is not a value of its kind.

#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <string_view>

namespace pivra {

PIVRA_CORE_EXPORT bool ParseIntegerText(std::string_view text, int64_t& value);
PIVRA_CORE_EXPORT bool ParseFloatText(std::string_view text,
                                      double& value); // also "Infinity", "-Infinity", "NaN"
// A decimal amount as ten-thousandths, rounded half to even beyond the fourth decimal. Accepts
// the money forms "$1,234.50", "-$1,234.50" and "($1,234.50)" as well; false when out of range.
PIVRA_CORE_EXPORT bool ParseCurrencyText(std::string_view text, int64_t& tenThousandths);
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff...]]" (also with "T" between), a zone suffix ("Z",
// "+02", "-05:30") being ignored, or a time of day alone "HH:MM[:SS[.fff]]" (a fraction of a day).
PIVRA_CORE_EXPORT bool ParseDateTimeText(std::string_view text, TDateTime& value);
// "t", "true", "yes", "on", "1" and "f", "false", "no", "off", "0", in any case.
PIVRA_CORE_EXPORT bool ParseBooleanText(std::string_view text, bool& value);

// The date-time number of a calendar date and time of day (proleptic Gregorian calendar); false
// when a part is out of its range.
PIVRA_CORE_EXPORT bool DateTimeFromParts(int year, int month, int day, int hour, int minute,
                                         int second, double secondFraction, TDateTime& value);
// "YYYY-MM-DD HH:MM:SS" (with ".fff" when the value has milliseconds) of a date-time number.
PIVRA_CORE_EXPORT QString DateTimeToIsoText(TDateTime value);

} // namespace pivra
