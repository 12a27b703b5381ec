#pragma once
// Number texts: pattern formatting of floats and currency amounts (FormatFloat, FormatCurr), the
// fixed layouts of FloatToStrF and CurrToStrF, and reading numbers from text. Every routine has
// an overload with explicit settings and one that uses the process-wide FormatSettings().

#include "platform/formatsettings.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>

namespace pivra {

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Value formatted by a pattern: '0' a digit (a zero where the value has none), '#' a digit where
// the value has one, '.' the decimal separator, ',' anywhere in a section turns on digit groups,
// "E+0", "E-0", "e+0", "e-0" scientific notation with at least as many exponent digits as zeros,
// '...' and "..." literal text, any other character literal. Up to three sections separated by
// ';' are for positive, negative and zero values; a missing or empty section falls back to the
// first (a negative value then gets a leading '-'); a value that rounds to zero takes the zero
// section, or the first without one. Digits round half away from zero. An empty pattern gives
// FloatToStr's text.
PIVRA_CORE_EXPORT QString FormatFloat(const QString& Format, double Value,
                                      const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString FormatFloat(const QString& Format, double Value);
// The same for a currency amount in ten-thousandths, with its exact decimal digits.
PIVRA_CORE_EXPORT QString FormatCurr(const QString& Format, int64_t Value,
                                     const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString FormatCurr(const QString& Format, int64_t Value);

// Value in a fixed layout:
// - ffGeneral: the shorter of fixed and scientific notation with Precision significant digits,
//   trailing zeros removed; scientific when the value has more than Precision integer digits or
//   is below 0.0001; its exponent has no '+' and at least Digits digits ("1.5E20", "1E-5").
// - ffExponent: "-d.dddE+dd" with Precision significant digits and at least Digits exponent
//   digits.
// - ffFixed: Digits decimals; ffNumber: the same with digit groups; ffCurrency: ffNumber with
//   the currency symbol placed by CurrencyFormat / NegCurrFormat. These switch to the general
//   layout when the value has more than Precision integer digits.
// Precision is limited to 1..17 (a double holds no more), Digits to 0..18 (ffExponent: 0..4).
// Infinity and NaN give "INF", "-INF" and "NAN".
PIVRA_CORE_EXPORT QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits,
                                      const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
// The general layout with 15 significant digits.
PIVRA_CORE_EXPORT QString FloatToStr(double Value, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString FloatToStr(double Value);

// A currency amount (ten-thousandths) in a layout of FloatToStrF with its exact digits; Digits
// (0..4) are the decimals of ffFixed, ffNumber and ffCurrency and the exponent digits of
// ffExponent.
PIVRA_CORE_EXPORT QString CurrToStrF(int64_t Value, TFloatFormat Format, int Digits,
                                     const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString CurrToStrF(int64_t Value, TFloatFormat Format, int Digits);
// The general layout: all decimals that are not zero ("1.5", "-0.0001", "12").
PIVRA_CORE_EXPORT QString CurrToStr(int64_t Value, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT QString CurrToStr(int64_t Value);

// A float read from text: blanks around, an optional sign, digits with the settings' decimal
// separator, an optional exponent. StrToFloat raises EConvertError
// "'%s' is not a valid floating point value".
PIVRA_CORE_EXPORT bool TryStrToFloat(const QString& S, double& Value,
                                     const TFormatSettings& Settings);
PIVRA_CORE_EXPORT bool TryStrToFloat(const QString& S, double& Value);
PIVRA_CORE_EXPORT double StrToFloat(const QString& S, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT double StrToFloat(const QString& S);

// A currency amount (ten-thousandths) read as a float is, rounded half to even at four decimals;
// StrToCurr raises the float message, also for an amount out of the currency range.
PIVRA_CORE_EXPORT bool TryStrToCurr(const QString& S, int64_t& Value,
                                    const TFormatSettings& Settings);
PIVRA_CORE_EXPORT bool TryStrToCurr(const QString& S, int64_t& Value);
PIVRA_CORE_EXPORT int64_t StrToCurr(const QString& S, const TFormatSettings& Settings);
PIVRA_CORE_EXPORT int64_t StrToCurr(const QString& S);

// An integer read from text: leading blanks, an optional sign, decimal digits or hexadecimal ones
// after '$' or "0x"; nothing may follow. StrToInt raises EConvertError
// "'%s' is not a valid integer value", also for a value out of range.
PIVRA_CORE_EXPORT bool TryStrToInt(const QString& S, int32_t& Value);
PIVRA_CORE_EXPORT int32_t StrToInt(const QString& S);
PIVRA_CORE_EXPORT bool TryStrToInt64(const QString& S, int64_t& Value);
PIVRA_CORE_EXPORT int64_t StrToInt64(const QString& S);

} // namespace pivra
