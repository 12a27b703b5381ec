#pragma once
// TFormatSettings: the locale-dependent texts and separators that the formatting routines use
// (numbers, currency, dates and times). One process-wide object is taken from the user's locale on
// first use; tests and applications may replace it, and every routine also has an overload that
// takes its settings explicitly.

#include "pivra/core_export.h"
#include <QChar>
#include <QString>

class QLocale;

namespace pivra {

struct PIVRA_CORE_EXPORT TFormatSettings {
    QString CurrencyString;      // currency symbol, e.g. "$" or "€"
    int CurrencyFormat = 0;      // placement of a positive amount: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;       // placement of a negative amount: 0 "($1)" .. 15 "(1 $)"
    QChar ThousandSeparator;     // digit group separator; a null QChar writes no separator
    QChar DecimalSeparator;      // separator of the fraction
    int CurrencyDecimals = 2;    // digits after the decimal separator in currency texts
    QChar DateSeparator;         // written for '/' in a date format
    QChar TimeSeparator;         // written for ':' in a date format
    QString ShortDateFormat;     // e.g. "M/d/yyyy"; its order of d, m, y is how dates are read
    QString LongDateFormat;      // e.g. "dddd, mmmm d, yyyy"
    QString TimeAMString;        // "AM"
    QString TimePMString;        // "PM"
    QString ShortTimeFormat;     // e.g. "h:nn AMPM"
    QString LongTimeFormat;      // e.g. "h:nn:ss AMPM"
    QString ShortMonthNames[12]; // "Jan" .. "Dec"
    QString LongMonthNames[12];  // "January" .. "December"
    QString ShortDayNames[7];    // "Sun" .. "Sat" (index 0 is Sunday)
    QString LongDayNames[7];     // "Sunday" .. "Saturday"
    // Two-digit years are read into the hundred years that start this many years before the
    // current year; 0 reads them into the current century.
    int TwoDigitYearCenturyWindow = 50;

    // The settings of a locale: its date and time formats (translated to the pattern letters of
    // the formatting routines), separators, currency symbol and placement, month and day names.
    static TFormatSettings FromLocale(const QLocale& locale);
    // Fixed US-English-like settings that do not depend on the machine (used by the tests).
    static TFormatSettings Fixed();
};

// The layout of a currency text for CurrencyFormat (Negative false, 0..3) or NegCurrFormat
// (Negative true, 0..15): '$' stands for CurrencyString, '1' for the amount, e.g. "($1)" or
// "-1 $". A format out of range gives the layout of format 0.
PIVRA_CORE_EXPORT const char* CurrencyLayout(bool Negative, int Format);

// The process-wide settings, taken from QLocale::system() on first use.
PIVRA_CORE_EXPORT const TFormatSettings& FormatSettings();
// Replaces the process-wide settings.
PIVRA_CORE_EXPORT void SetFormatSettings(const TFormatSettings& settings);

} // namespace pivra
