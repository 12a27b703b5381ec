#include "platform/numberformat.h"

#include "platform/exceptions.h"
#include "platform/language.h"

#include <QStringView>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pivra {

namespace {

// ---- Decimal digits of a value

// A value as decimal digits: Value = 0.Digits x 10^Exponent. Digits has no leading or trailing
// zeros and is empty for zero (which is never negative). Infinity and NaN carry their text.
struct DecimalRec {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
    const char* Special = nullptr; // "INF" or "NAN"

    bool IsZero() const { return Special == nullptr && Digits.empty(); }
};

// "As many decimals as the precision allows".
constexpr int Unlimited = 9999;

void TrimTrailingZeros(DecimalRec& rec) {
    while (!rec.Digits.empty() && rec.Digits.back() == '0')
        rec.Digits.pop_back();
    if (rec.Digits.empty()) {
        rec.Exponent = 0;
        rec.Negative = false;
    }
}

// Keeps at most `keep` digits, rounding half away from zero. A negative `keep` rounds the value
// to zero (its first digit lies beyond the kept places).
void RoundDigits(DecimalRec& rec, int keep) {
    if (keep >= static_cast<int>(rec.Digits.size())) return;
    if (keep < 0) {
        rec.Digits.clear();
        TrimTrailingZeros(rec);
        return;
    }
    const bool up = rec.Digits[keep] >= '5';
    rec.Digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && rec.Digits[i] == '9')
            rec.Digits[i--] = '0';
        if (i < 0) {
            rec.Digits.insert(rec.Digits.begin(), '1');
            ++rec.Exponent;
        } else {
            ++rec.Digits[i];
        }
    }
    TrimTrailingZeros(rec);
}

// The digits of a double with at most Precision significant digits and at most Decimals digits
// after the decimal point. The digits are first taken from the value's 15-digit decimal form
// (more when Precision asks for them), the precision a double holds reliably, so that 0.1 + 0.2
// counts as 0.3 and 2.675 as 2.675; then the text rounds half away from zero.
DecimalRec FromDouble(double value, int precision, int decimals) {
    DecimalRec rec;
    if (std::isnan(value)) {
        rec.Special = "NAN";
        return rec;
    }
    rec.Negative = std::signbit(value) && value != 0;
    if (std::isinf(value)) {
        rec.Special = "INF";
        return rec;
    }
    if (value == 0) {
        rec.Negative = false;
        return rec;
    }
    const int base = std::clamp(precision, 15, 17);
    // to_chars, not printf: printf writes the decimal point of the C library's locale, which a
    // program that follows its user's locale has set (a comma under de_DE).
    char buffer[64];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, base - 1)
                          .ptr;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.') rec.Digits += *p;
    rec.Exponent = std::atoi(std::string(p + 1, end).c_str()) + 1;
    TrimTrailingZeros(rec);
    RoundDigits(rec,
                decimals >= Unlimited ? precision : std::min(precision, rec.Exponent + decimals));
    return rec;
}

// The exact digits of a currency amount in ten-thousandths, rounded like FromDouble.
DecimalRec FromCurrency(int64_t value, int precision, int decimals) {
    DecimalRec rec;
    rec.Negative = value < 0;
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    if (magnitude == 0) {
        rec.Negative = false;
        return rec;
    }
    rec.Digits = std::to_string(magnitude);
    rec.Exponent = static_cast<int>(rec.Digits.size()) - 4;
    TrimTrailingZeros(rec);
    RoundDigits(rec,
                decimals >= Unlimited ? precision : std::min(precision, rec.Exponent + decimals));
    return rec;
}

QString SpecialText(const DecimalRec& rec) {
    QString text = QLatin1String(rec.Special);
    if (rec.Negative && text == QLatin1String("INF")) text.prepend(u'-');
    return text;
}

// Inserts the thousand separator between groups of three digits.
QString GroupDigits(const QString& digits, QChar separator) {
    if (separator.isNull() || digits.size() <= 3) return digits;
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

QString ExponentText(int exponent, bool plusSign, int minDigits) {
    QString text =
        exponent < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
    return text + QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
}

// ---- Fixed layouts (FloatToStrF, CurrToStrF)

QString GeneralText(const DecimalRec& rec, int precision, int expDigits, const TFormatSettings& s) {
    if (rec.Special) return SpecialText(rec);
    if (rec.IsZero()) return QStringLiteral("0");
    QString out = rec.Negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(rec.Digits.data(), rec.Digits.size());
    if (rec.Exponent > precision || rec.Exponent < -3) {
        out += digits[0];
        if (digits.size() > 1) out += s.DecimalSeparator + digits.mid(1);
        return out + u'E' + ExponentText(rec.Exponent - 1, false, expDigits);
    }
    if (rec.Exponent <= 0)
        return out + u'0' + s.DecimalSeparator + QString(-rec.Exponent, u'0') + digits;
    out += digits.left(rec.Exponent).leftJustified(rec.Exponent, u'0');
    if (digits.size() > rec.Exponent) out += s.DecimalSeparator + digits.mid(rec.Exponent);
    return out;
}

QString ExponentLayoutText(const DecimalRec& rec, int precision, int expDigits,
                           const TFormatSettings& s) {
    if (rec.Special) return SpecialText(rec);
    QString digits = QString::fromLatin1(rec.Digits.data(), rec.Digits.size());
    digits = digits.leftJustified(precision, u'0');
    QString out = rec.Negative ? QStringLiteral("-") : QString();
    out += digits[0];
    if (precision > 1) out += s.DecimalSeparator + digits.mid(1);
    const int exponent = rec.IsZero() ? 0 : rec.Exponent - 1;
    return out + u'E' + ExponentText(exponent, true, expDigits);
}

// The unsigned amount with `decimals` decimals, grouped when asked.
QString FixedDigits(const DecimalRec& rec, int decimals, bool grouped, const TFormatSettings& s) {
    const QString digits = QString::fromLatin1(rec.Digits.data(), rec.Digits.size());
    QString integral = rec.Exponent <= 0
                           ? QStringLiteral("0")
                           : digits.left(rec.Exponent).leftJustified(rec.Exponent, u'0');
    QString out = grouped ? GroupDigits(integral, s.ThousandSeparator) : integral;
    if (decimals > 0) {
        const QString fraction =
            rec.Exponent < 0 ? QString(-rec.Exponent, u'0') + digits : digits.mid(rec.Exponent);
        out += s.DecimalSeparator + fraction.leftJustified(decimals, u'0', true);
    }
    return out;
}

QString CurrencyText(const QString& amount, bool negative, const TFormatSettings& s) {
    const int format = negative ? s.NegCurrFormat : s.CurrencyFormat;
    QString out;
    for (const char* p = CurrencyLayout(negative, format); *p; ++p) {
        if (*p == '$')
            out += s.CurrencyString;
        else if (*p == '1')
            out += amount;
        else
            out += QLatin1Char(*p);
    }
    return out;
}

QString FixedLayoutText(const DecimalRec& rec, TFloatFormat format, int decimals,
                        const TFormatSettings& s) {
    if (rec.Special) return SpecialText(rec);
    const QString amount = FixedDigits(rec, decimals, format != ffFixed, s);
    if (format == ffCurrency) return CurrencyText(amount, rec.Negative, s);
    return rec.Negative ? u'-' + amount : amount;
}

// ---- Patterns (FormatFloat, FormatCurr)

// The sections of a pattern (at most three), split at ';' outside quoted text.
struct Sections {
    QStringView Items[3];
    size_t Count = 0;
};

Sections SplitSections(QStringView format) {
    Sections sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < format.size() && sections.Count < 2; ++i) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = format.indexOf(c, i + 1);
            i = close < 0 ? format.size() : close;
        } else if (c == u';') {
            sections.Items[sections.Count++] = format.mid(start, i - start);
            start = i + 1;
        }
    }
    QStringView last = format.mid(std::min(start, format.size()));
    // A third ';' ends the zero section; what follows is ignored.
    qsizetype end = 0;
    for (; end < last.size(); ++end) {
        const QChar c = last[end];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = last.indexOf(c, end + 1);
            end = close < 0 ? last.size() - 1 : close;
        } else if (c == u';') {
            break;
        }
    }
    sections.Items[sections.Count++] = last.left(end);
    return sections;
}

// What a section asks for: its digit placeholders, where the decimal point sits among them, how
// many integer and fraction digits its '0's force, digit groups and scientific notation.
struct SectionLayout {
    int DigitCount = 0;   // '0' and '#' placeholders
    int DecimalIndex = 0; // placeholders before the decimal point
    int MinInt = 0;       // integer digits always written (from the first '0' on)
    int MinFrac = 0;      // fraction digits always written (up to the last '0')
    bool Thousands = false;
    bool Scientific = false;
};

bool IsExponentMark(QStringView section, qsizetype i) {
    return (section[i] == u'E' || section[i] == u'e') && i + 1 < section.size() &&
           (section[i + 1] == u'+' || section[i + 1] == u'-');
}

SectionLayout ScanSection(QStringView section) {
    SectionLayout layout;
    int decimalIndex = -1, firstZero = -1, lastZero = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = section.indexOf(c, i + 1);
            i = close < 0 ? section.size() : close;
        } else if (c == u',') {
            layout.Thousands = true;
        } else if (c == u'.') {
            if (decimalIndex < 0) decimalIndex = layout.DigitCount;
        } else if (IsExponentMark(section, i)) {
            layout.Scientific = true;
            for (++i; i + 1 < section.size() && section[i + 1] == u'0'; ++i) {
            }
        } else if (c == u'#') {
            ++layout.DigitCount;
        } else if (c == u'0') {
            if (firstZero < 0) firstZero = layout.DigitCount;
            lastZero = ++layout.DigitCount;
        }
    }
    layout.DecimalIndex = decimalIndex < 0 ? layout.DigitCount : decimalIndex;
    layout.MinInt = firstZero < 0 ? 0 : std::max(0, layout.DecimalIndex - firstZero);
    layout.MinFrac = std::max(0, lastZero - layout.DecimalIndex);
    return layout;
}

// Writes one section: the value's digits go into the placeholders from the decimal point
// outwards; integer digits beyond the placeholders are all written at the first one. The digits
// are ASCII and are kept as such until they are written.
class SectionWriter {
public:
    SectionWriter(const SectionLayout& layout, const DecimalRec& rec, const TFormatSettings& s)
        : FLayout(layout), FSettings(s) {
        const std::string& digits = rec.Digits;
        const auto intPart = [&](size_t count) {
            FInt = digits.substr(0, std::min(count, digits.size()));
            FInt.resize(count, '0');
        };
        if (layout.Scientific) {
            // The mantissa fills the integer placeholders; the exponent takes the rest.
            if (!rec.IsZero()) {
                intPart(size_t(layout.DecimalIndex));
                if (size_t(layout.DecimalIndex) < digits.size())
                    FFrac = digits.substr(size_t(layout.DecimalIndex));
                FExponent = rec.Exponent - layout.DecimalIndex;
            }
        } else if (rec.Exponent > 0) {
            intPart(size_t(rec.Exponent));
            if (size_t(rec.Exponent) < digits.size()) FFrac = digits.substr(size_t(rec.Exponent));
        } else {
            FFrac.assign(size_t(-rec.Exponent), '0');
            FFrac += digits;
        }
        while (!FFrac.empty() && FFrac.back() == '0' && qsizetype(FFrac.size()) > layout.MinFrac)
            FFrac.pop_back();
        FWriteFraction = !FFrac.empty() || layout.MinFrac > 0;
        FIntPlace = layout.DecimalIndex;
    }

    // Appends the section written with the value to Out.
    void Write(QStringView section, QString& Out) {
        FOut = &Out;
        FOut->reserve(FOut->size() + section.size() + qsizetype(FInt.size() + FFrac.size()) * 2);
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (c == u'0' || c == u'#') {
                Placeholder();
            } else if (c == u'"' || c == u'\'') {
                const qsizetype close = section.indexOf(c, i + 1);
                const qsizetype end = close < 0 ? section.size() : close;
                FOut->append(section.mid(i + 1, end - i - 1));
                i = end;
            } else if (IsExponentMark(section, i)) {
                const bool plus = section[i + 1] == u'+';
                int zeros = 0;
                for (i += 1; i + 1 < section.size() && section[i + 1] == u'0'; ++i)
                    ++zeros;
                FOut->append(c);
                FOut->append(ExponentText(FExponent, plus, zeros));
            } else if (c != u',' && c != u'.') {
                FOut->append(c);
            }
        }
    }

private:
    void Placeholder() {
        if (FFirst) {
            for (int place = static_cast<int>(FInt.size()); place > FLayout.DecimalIndex; --place)
                IntegerDigit(place);
            FFirst = false;
        }
        if (FIntPlace > 0) {
            IntegerDigit(FIntPlace--);
            if (FIntPlace == 0) DecimalSeparator();
            return;
        }
        DecimalSeparator();
        ++FFracPlace;
        if (size_t(FFracPlace) <= FFrac.size())
            FOut->append(QLatin1Char(FFrac[size_t(FFracPlace) - 1]));
        else if (FFracPlace <= FLayout.MinFrac)
            FOut->append(u'0');
    }

    // The integer digit at a place (1 = units); a '0' placeholder pads, a '#' writes nothing.
    void IntegerDigit(int place) {
        const size_t n = FInt.size();
        if (size_t(place) <= n)
            FOut->append(QLatin1Char(FInt[n - size_t(place)]));
        else if (place <= FLayout.MinInt)
            FOut->append(u'0');
        else
            return;
        if (FLayout.Thousands && !FLayout.Scientific && place > 1 && (place - 1) % 3 == 0 &&
            !FSettings.ThousandSeparator.isNull())
            FOut->append(FSettings.ThousandSeparator);
    }

    void DecimalSeparator() {
        if (FWriteFraction && !FSeparatorWritten) FOut->append(FSettings.DecimalSeparator);
        FSeparatorWritten = true;
    }

    const SectionLayout& FLayout;
    const TFormatSettings& FSettings;
    std::string FInt;  // integer digits of the value (mantissa in scientific notation)
    std::string FFrac; // fraction digits, trailing zeros beyond MinFrac removed
    int FExponent = 0;
    bool FWriteFraction = false; // a decimal separator is written only before fraction digits
    bool FFirst = true;
    bool FSeparatorWritten = false;
    int FIntPlace = 0;  // place of the next integer placeholder, counting down to 1
    int FFracPlace = 0; // fraction placeholders written so far
    QString* FOut = nullptr;
};

// A pattern split into its sections, each scanned: the pattern last used on this thread is kept,
// as a view or an export formats one pattern cell after cell.
struct ParsedPattern {
    QString Format;
    Sections Parts; // views into Format
    SectionLayout Layouts[3];
};

const ParsedPattern& ParsePattern(QStringView format) {
    thread_local ParsedPattern last;
    thread_local bool parsed = false;
    if (!parsed || last.Format != format) {
        last.Format = format.toString();
        last.Parts = SplitSections(last.Format);
        for (size_t i = 0; i < last.Parts.Count; ++i)
            last.Layouts[i] = ScanSection(last.Parts.Items[i]);
        parsed = true;
    }
    return last;
}

// Formats by a pattern. `sign` picks the section; `digitsFor` gives the value's digits for a
// precision and a number of decimals; `fixedPrecision` is the precision outside scientific
// notation.
template <typename DigitsFor>
QString FormatPattern(QStringView format, int sign, DigitsFor digitsFor, int fixedPrecision,
                      const TFormatSettings& s) {
    const ParsedPattern& pattern = ParsePattern(format);
    const Sections& sections = pattern.Parts;
    auto usable = [&](size_t i) { return i < sections.Count && !sections.Items[i].isEmpty(); };
    auto digitsOf = [&](const SectionLayout& layout) {
        if (layout.Scientific) return digitsFor(std::max(1, layout.DigitCount), Unlimited);
        return digitsFor(fixedPrecision, layout.DigitCount - layout.DecimalIndex);
    };
    size_t index = sign > 0 ? 0 : sign < 0 ? 1 : 2;
    if (!usable(index)) index = 0;
    SectionLayout layout = pattern.Layouts[index];
    DecimalRec rec = digitsOf(layout);
    if (rec.Special) return SpecialText(rec);
    // A value that rounds to zero is written as zero: by the zero section, else the first.
    if (rec.IsZero() && index != 2 && (usable(2) || index != 0)) {
        index = usable(2) ? 2 : 0;
        layout = pattern.Layouts[index];
        rec = digitsOf(layout);
    }
    QString out;
    if (index == 0 && rec.Negative) out.append(u'-');
    SectionWriter(layout, rec, s).Write(sections.Items[index], out);
    return out;
}

// ---- Reading numbers

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// A float text split into its parts: Value = Digits x 10^Exponent (Digits an integer).
struct NumberText {
    bool Negative = false;
    std::string Digits; // all mantissa digits, the decimal point removed
    long Exponent = 0;
};

bool ParseNumberText(QStringView s, QChar decimalSeparator, NumberText& out) {
    qsizetype i = 0, n = s.size();
    while (i < n && IsBlank(s[i]))
        ++i;
    while (n > i && IsBlank(s[n - 1]))
        --n;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) out.Negative = s[i++] == u'-';
    bool anyDigit = false, point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            out.Digits += static_cast<char>(c.unicode());
            if (point) --out.Exponent;
            anyDigit = true;
        } else if (c == decimalSeparator && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return false;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) negativeExponent = s[i++] == u'-';
        if (i == n) return false;
        long exponent = 0;
        for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i)
            exponent = std::min(exponent * 10 + (s[i].unicode() - '0'), 100000L);
        out.Exponent += negativeExponent ? -exponent : exponent;
    }
    return i == n;
}

int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Reads an integer in 32 or 64 bits. Decimal texts must lie in the signed range; hexadecimal
// ones may use all the bits and are taken as the two's complement pattern ("$FFFFFFFF" is -1).
bool ParseInteger(QStringView s, bool sixtyFourBits, int64_t& value) {
    qsizetype i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        i += 1;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == s.size()) return false;
    uint64_t limit = sixtyFourBits ? uint64_t(INT64_MAX) : uint64_t(INT32_MAX);
    if (base == 16)
        limit = sixtyFourBits ? UINT64_MAX : UINT32_MAX;
    else if (negative)
        limit += 1;
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int digit = HexDigitValue(s[i]);
        if (digit < 0 || digit >= base) return false;
        if (magnitude > (limit - digit) / base) return false;
        magnitude = magnitude * base + digit;
    }
    if (base == 16 && !sixtyFourBits)
        magnitude = static_cast<uint64_t>(int64_t(int32_t(uint32_t(magnitude))));
    const uint64_t bits = negative ? 0 - magnitude : magnitude;
    value = sixtyFourBits ? static_cast<int64_t>(bits) : int32_t(uint32_t(bits));
    return true;
}

[[noreturn]] void ThrowInvalidFloat(const QString& s) {
    throw EConvertError(
        FormatMessage(PlatformTexts::tr("'%s' is not a valid floating point value"), {s}));
}

[[noreturn]] void ThrowInvalidInteger(const QString& s) {
    throw EConvertError(FormatMessage(PlatformTexts::tr("'%s' is not a valid integer value"), {s}));
}

} // namespace

// ---- Patterns

QString FormatFloat(const QString& Format, double Value, const TFormatSettings& Settings) {
    if (Format.isEmpty()) return FloatToStr(Value, Settings);
    const int sign = std::isnan(Value) ? 1 : Value > 0 ? 1 : Value < 0 ? -1 : 0;
    auto digitsFor = [Value](int precision, int decimals) {
        return FromDouble(Value, precision, decimals);
    };
    return FormatPattern(Format, sign, digitsFor, 15, Settings);
}

QString FormatFloat(const QString& Format, double Value) {
    return FormatFloat(Format, Value, FormatSettings());
}

QString FormatCurr(const QString& Format, int64_t Value, const TFormatSettings& Settings) {
    if (Format.isEmpty()) return CurrToStr(Value, Settings);
    const int sign = Value > 0 ? 1 : Value < 0 ? -1 : 0;
    auto digitsFor = [Value](int precision, int decimals) {
        return FromCurrency(Value, precision, decimals);
    };
    return FormatPattern(Format, sign, digitsFor, 19, Settings);
}

QString FormatCurr(const QString& Format, int64_t Value) {
    return FormatCurr(Format, Value, FormatSettings());
}

// ---- Fixed layouts

QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits,
                    const TFormatSettings& Settings) {
    Precision = std::clamp(Precision, 1, 17);
    switch (Format) {
    case ffGeneral:
        return GeneralText(FromDouble(Value, Precision, Unlimited), Precision,
                           std::clamp(Digits, 0, 4), Settings);
    case ffExponent:
        return ExponentLayoutText(FromDouble(Value, Precision, Unlimited), Precision,
                                  std::clamp(Digits, 0, 4), Settings);
    case ffFixed:
    case ffNumber:
    case ffCurrency:
    default: {
        Digits = std::clamp(Digits, 0, 18);
        const DecimalRec rec = FromDouble(Value, Precision, Digits);
        if (!rec.Special && rec.Exponent > Precision)
            return GeneralText(FromDouble(Value, Precision, Unlimited), Precision, 0, Settings);
        return FixedLayoutText(rec, Format, Digits, Settings);
    }
    }
}

QString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits) {
    return FloatToStrF(Value, Format, Precision, Digits, FormatSettings());
}

QString FloatToStr(double Value, const TFormatSettings& Settings) {
    return FloatToStrF(Value, ffGeneral, 15, 0, Settings);
}

QString FloatToStr(double Value) {
    return FloatToStr(Value, FormatSettings());
}

// A currency amount has at most 19 digits, so 19 significant digits keep all of them.
constexpr int CurrencyPrecision = 19;

QString CurrToStrF(int64_t Value, TFloatFormat Format, int Digits,
                   const TFormatSettings& Settings) {
    switch (Format) {
    case ffGeneral:
        return GeneralText(FromCurrency(Value, CurrencyPrecision, Unlimited), CurrencyPrecision, 0,
                           Settings);
    case ffExponent:
        return ExponentLayoutText(FromCurrency(Value, CurrencyPrecision, Unlimited),
                                  CurrencyPrecision, std::clamp(Digits, 0, 4), Settings);
    default:
        Digits = std::clamp(Digits, 0, 4);
        return FixedLayoutText(FromCurrency(Value, CurrencyPrecision, Digits), Format, Digits,
                               Settings);
    }
}

QString CurrToStrF(int64_t Value, TFloatFormat Format, int Digits) {
    return CurrToStrF(Value, Format, Digits, FormatSettings());
}

QString CurrToStr(int64_t Value, const TFormatSettings& Settings) {
    return CurrToStrF(Value, ffGeneral, 0, Settings);
}

QString CurrToStr(int64_t Value) {
    return CurrToStr(Value, FormatSettings());
}

// ---- Reading numbers

bool TryStrToFloat(const QString& S, double& Value, const TFormatSettings& Settings) {
    NumberText text;
    if (!ParseNumberText(S, Settings.DecimalSeparator, text)) return false;
    // strtod rounds the decimal text correctly; the text it reads is ours, in the C form.
    const std::string c =
        (text.Negative ? "-" : "") + text.Digits + "e" + std::to_string(text.Exponent);
    errno = 0;
    const double result = std::strtod(c.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(result)) return false;
    Value = result;
    return true;
}

bool TryStrToFloat(const QString& S, double& Value) {
    return TryStrToFloat(S, Value, FormatSettings());
}

double StrToFloat(const QString& S, const TFormatSettings& Settings) {
    double value = 0;
    if (!TryStrToFloat(S, value, Settings)) ThrowInvalidFloat(S);
    return value;
}

double StrToFloat(const QString& S) {
    return StrToFloat(S, FormatSettings());
}

bool TryStrToCurr(const QString& S, int64_t& Value, const TFormatSettings& Settings) {
    NumberText text;
    if (!ParseNumberText(S, Settings.DecimalSeparator, text)) return false;
    std::string digits = text.Digits;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    long shift = text.Exponent + 4; // the value in ten-thousandths is digits x 10^shift
    if (digits.empty()) {
        Value = 0;
        return true;
    }
    if (shift > 19 || static_cast<long>(digits.size()) + shift > 19) return false;
    unsigned __int128 magnitude = 0;
    const long kept = static_cast<long>(digits.size()) + std::min(shift, 0L);
    for (long i = 0; i < kept; ++i)
        magnitude = magnitude * 10 + (digits[i] - '0');
    for (long i = 0; i < shift; ++i)
        magnitude *= 10;
    if (kept >= 0 && kept < static_cast<long>(digits.size())) {
        // Dropped digits round half to even, as the floating-point unit rounds.
        const std::string dropped = digits.substr(std::max(kept, 0L));
        const bool half =
            dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
        if (dropped[0] > '5' || (dropped[0] == '5' && !half) || (half && (magnitude & 1)))
            ++magnitude;
    } else if (kept < 0) {
        magnitude = 0; // below half of a ten-thousandth
    }
    const unsigned __int128 limit =
        static_cast<unsigned __int128>(INT64_MAX) + (text.Negative ? 1 : 0);
    if (magnitude > limit) return false;
    Value = text.Negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(magnitude))
                          : static_cast<int64_t>(magnitude);
    return true;
}

bool TryStrToCurr(const QString& S, int64_t& Value) {
    return TryStrToCurr(S, Value, FormatSettings());
}

int64_t StrToCurr(const QString& S, const TFormatSettings& Settings) {
    int64_t value = 0;
    if (!TryStrToCurr(S, value, Settings)) ThrowInvalidFloat(S);
    return value;
}

int64_t StrToCurr(const QString& S) {
    return StrToCurr(S, FormatSettings());
}

bool TryStrToInt(const QString& S, int32_t& Value) {
    int64_t value = 0;
    if (!ParseInteger(S, false, value)) return false;
    Value = static_cast<int32_t>(value);
    return true;
}

int32_t StrToInt(const QString& S) {
    int32_t value = 0;
    if (!TryStrToInt(S, value)) ThrowInvalidInteger(S);
    return value;
}

bool TryStrToInt64(const QString& S, int64_t& Value) {
    return ParseInteger(S, true, Value);
}

int64_t StrToInt64(const QString& S) {
    int64_t value = 0;
    if (!TryStrToInt64(S, value)) ThrowInvalidInteger(S);
    return value;
}

} // namespace pivra
