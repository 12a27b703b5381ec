#pragma once
// Display formats as spreadsheet number formats. The suite's number patterns (FormatFloat,
// FormatCurr) and date patterns (FormatDateTime) are turned into the format codes a workbook
// stores, so that a cell written as a number shows in a spreadsheet as the grid shows it. The
// codes use the workbook's invariant symbols ('.' decimal point, ',' digit groups, '/' and ':'
// separators), which a spreadsheet shows in its own locale, as our patterns do.

#include "platform/formatsettings.h"

#include "pivra/core_export.h"
#include <QString>

namespace pivra {

// How a column of values is shown: the kind of value and the display format that applies to it.
struct PIVRA_CORE_EXPORT TValueFormat {
    enum TKind { vkGeneral, vkNumber, vkCurrency, vkDate, vkText };
    TKind Kind = vkGeneral;
    QString Pattern;     // the display format; empty: the kind's default rendering
    bool HasTime = true; // dates: some value has a time of day (the default rendering shows it)
};

// A FormatFloat / FormatCurr pattern as a number format: literals quoted, '%' and letters
// escaped (a spreadsheet would scale by '%'), digit groups as "#,##0" (a trailing ',' would scale
// by a thousand), and an empty negative or zero section filled as the pattern falls back (to the
// first section, negatives with a leading '-'). An empty pattern gives "General".
PIVRA_CORE_EXPORT QString ExcelNumberFormat(const QString& Pattern);

// A FormatDateTime pattern as a date format: minutes 'n' as 'm', milliseconds as "000", the
// marker "ampm" as "AM/PM", the named formats (c, ddddd, dddddd, t, tt) expanded from Settings,
// literals quoted. An empty pattern is "c": the short date, and the long time when HasTime.
PIVRA_CORE_EXPORT QString ExcelDateFormat(const QString& Pattern, const TFormatSettings& Settings,
                                          bool HasTime);

// The default currency text of Settings (symbol placed by CurrencyFormat and NegCurrFormat, digit
// groups, two decimals) as a number format.
PIVRA_CORE_EXPORT QString ExcelCurrencyFormat(const TFormatSettings& Settings);

// The number format of Format's values; "General" for general and text values.
PIVRA_CORE_EXPORT QString ExcelFormatOf(const TValueFormat& Format,
                                        const TFormatSettings& Settings);

} // namespace pivra
