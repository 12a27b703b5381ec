#include "engine/valuetext.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pivra {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `count` digits at `pos` into `value`; advances `pos`.
bool ReadDigits(std::string_view text, size_t& pos, int count, int& value) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    pos += count;
    return true;
}

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

constexpr int64_t kUnixEpochAsDateTime = 25569; // 1 January 1970 as a date-time number

// "HH:MM[:SS[.fff]]" at `pos`; the time of day as a fraction of a day.
bool ReadTimeOfDay(std::string_view text, size_t& pos, int& hour, int& minute, int& second,
                   double& fraction) {
    if (!ReadDigits(text, pos, 2, hour) || pos >= text.size() || text[pos] != ':') return false;
    ++pos;
    if (!ReadDigits(text, pos, 2, minute)) return false;
    second = 0;
    fraction = 0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadDigits(text, pos, 2, second)) return false;
        if (pos < text.size() && text[pos] == '.') {
            const size_t start = pos;
            ++pos;
            while (pos < text.size() && IsDigit(text[pos]))
                ++pos;
            if (pos == start + 1) return false;
            // from_chars reads the point whatever the C library's locale (strtod would stop
            // at it under a locale whose decimal separator is a comma).
            std::from_chars(text.data() + start, text.data() + pos, fraction);
        }
    }
    return true;
}

// A zone suffix ("Z", "+02", "-05:30", "+0530") is accepted and ignored: the value is the wall
// time the engine printed.
bool ReadZoneSuffix(std::string_view text, size_t& pos) {
    if (pos == text.size()) return true;
    if (text[pos] == 'Z' || text[pos] == 'z') return pos + 1 == text.size();
    if (text[pos] != '+' && text[pos] != '-') return false;
    ++pos;
    int hours = 0, minutes = 0;
    if (!ReadDigits(text, pos, 2, hours)) return false;
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (pos < text.size() && !ReadDigits(text, pos, 2, minutes)) return false;
    if (pos < text.size() && text[pos] == ':') { // PostgreSQL prints seconds of historic zones
        ++pos;
        if (!ReadDigits(text, pos, 2, minutes)) return false;
    }
    return pos == text.size();
}

} // namespace

bool ParseIntegerText(std::string_view text, int64_t& value) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    // 'NaN' is a word, not a number: a sum over it would be no number either.
    if (std::isnan(v)) return false;
    value = v;
    return true;
}

bool ParseFloatText(std::string_view text, double& value) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    // 'NaN' is a word, not a number: a sum over it would be no number either.
    if (std::isnan(v)) return false;
    value = v;
    return true;
}

bool ParseCurrencyText(std::string_view text, int64_t& tenThousandths) {
    text = Trimmed(text);
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = Trimmed(text.substr(1, text.size() - 2));
    }
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = negative != (text.front() == '-');
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);

    // Integer part (group separators allowed between digits), then up to any number of decimals.
    __int128 units = 0; // ten-thousandths, before the sign
    size_t pos = 0;
    bool anyDigit = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            units = units * 10 + (c - '0');
            anyDigit = true;
            if (units > (__int128(1) << 64)) return false;
        } else if (c == ',' && anyDigit && pos + 1 < text.size() && IsDigit(text[pos + 1])) {
            continue;
        } else {
            break;
        }
    }
    units *= 10000;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int64_t scale = 1000;
        bool roundUp = false, restNonZero = false;
        int firstDropped = -1;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            const int digit = text[pos] - '0';
            anyDigit = true;
            if (scale > 0) {
                units += digit * scale;
                scale /= 10;
            } else if (firstDropped < 0) {
                firstDropped = digit;
            } else if (digit != 0) {
                restNonZero = true;
            }
        }
        if (firstDropped > 5 || (firstDropped == 5 && (restNonZero || units % 2 != 0)))
            roundUp = true;
        if (roundUp) ++units;
    }
    if (pos != text.size() || !anyDigit) {
        // Exponent forms ("1.5e3") are rare in money columns; read them as a float.
        double f = 0;
        if (!ParseFloatText(text, f) || !std::isfinite(f)) return false;
        const double scaled = std::nearbyint(f * 10000.0) * (negative ? -1 : 1);
        if (!(std::fabs(scaled) < 9.2233720368547758e18)) return false;
        tenThousandths = int64_t(scaled);
        return true;
    }
    if (negative) units = -units;
    if (units > INT64_MAX || units < INT64_MIN) return false;
    tenThousandths = int64_t(units);
    return true;
}

namespace {

// 1 January of a year as days since 1 January 1970, and whether the year is a leap year, kept
// for the last years asked in a slot per year modulo 16: the dates of a table mostly fall in a
// few neighbouring years, and every date a scan reads comes through here.
struct TYearStart {
    int Year = 0; // 0: no year kept
    bool Leap = false;
    int64_t Days = 0;
};

const TYearStart& YearStart(int year) {
    thread_local TYearStart kept[16];
    TYearStart& slot = kept[year & 15];
    if (slot.Year != year)
        slot = {year, (year % 4 == 0 && year % 100 != 0) || year % 400 == 0,
                DaysFromCivil(year, 1, 1)};
    return slot;
}

} // namespace

namespace {

// The date-time number of a date and a time of day (whole seconds and a fraction of one); false
// for a date outside years 1 .. 9999 or a day beyond its month. Inline: the common shapes' parser
// calls it for every date a scan reads.
inline bool ComposeDateTime(int year, int month, int day, int seconds, double secondFraction,
                            TDateTime& value) {
    if (year < 1 || year > 9999 || unsigned(month - 1) > 11u || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int kDaysBefore[2][12] = {
        {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
        {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
    const TYearStart& start = YearStart(year);
    if (day > kDays[month - 1] + (month == 2 && start.Leap)) return false;
    const int64_t days = start.Days + kDaysBefore[start.Leap][month - 1] + day - 1;
    const double date = double(days + kUnixEpochAsDateTime);
    const double time = (double(seconds) + secondFraction) / 86400.0;
    // Before day 0 the time of day is still the fraction's absolute value.
    value = date >= 0 ? date + time : date - time;
    return true;
}

} // namespace

bool DateTimeFromParts(int year, int month, int day, int hour, int minute, int second,
                       double secondFraction, TDateTime& value) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    return ComposeDateTime(year, month, day, hour * 3600 + minute * 60 + second, secondFraction,
                           value);
}

namespace {

// Eight characters read as one little-endian word: character i in bits 8i .. 8i + 7.
inline uint64_t Word(const char* Text) {
    uint64_t word = 0;
    std::memcpy(&word, Text, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// Whether the characters of Word under Mask (0xFF per character) are all digits.
inline bool DigitsUnder(uint64_t Word, uint64_t Mask) {
    const uint64_t high = Mask & 0xF0F0F0F0F0F0F0F0ull, threes = Mask & 0x3030303030303030ull;
    // A character 0x30 .. 0x3F plus 6 stays below 0x46, so no carry crosses into the next one.
    return (Word & high) == threes && ((Word + (Mask & 0x0606060606060606ull)) & high) == threes;
}

inline int DigitAt(uint64_t Word, int Index) {
    return int((Word >> (8 * Index)) & 0xFF) - '0';
}

// The two shapes that engines print dates and date-times in, "YYYY-MM-DD" and
// "YYYY-MM-DD HH:MM:SS" (or with "T"), read by whole words; false when the text has another shape
// (the general parser reads it then). The value is what the general parser gives for the text.
bool ParseCommonDateTime(std::string_view text, bool& valid, TDateTime& value) {
    if (text.size() != 10 && text.size() != 19) return false;
    const char* t = text.data();
    // "YYYY-MM-": digits but at 4 and 7, dashes there.
    const uint64_t head = Word(t);
    if ((head & 0xFF0000FF00000000ull) != 0x2D00002D00000000ull ||
        !DigitsUnder(head, 0x00FFFF00FFFFFFFFull))
        return false;
    const unsigned dayTens = unsigned(t[8]) - '0', dayUnits = unsigned(t[9]) - '0';
    if (dayTens > 9 || dayUnits > 9) return false;
    const int year =
        DigitAt(head, 0) * 1000 + DigitAt(head, 1) * 100 + DigitAt(head, 2) * 10 + DigitAt(head, 3);
    const int month = DigitAt(head, 5) * 10 + DigitAt(head, 6);
    const int day = int(dayTens * 10 + dayUnits);
    int seconds = 0;
    if (text.size() == 19) {
        // "DD HH:MM" from character 8, then ":SS".
        const uint64_t tail = Word(t + 8);
        const char separator = t[10];
        if ((separator != ' ' && separator != 'T' && separator != 't') || t[13] != ':' ||
            t[16] != ':' || !DigitsUnder(tail, 0xFFFF00FFFF000000ull))
            return false;
        const unsigned secondTens = unsigned(t[17]) - '0', secondUnits = unsigned(t[18]) - '0';
        if (secondTens > 9 || secondUnits > 9) return false;
        const int hour = DigitAt(tail, 3) * 10 + DigitAt(tail, 4);
        const int minute = DigitAt(tail, 6) * 10 + DigitAt(tail, 7);
        const int second = int(secondTens * 10 + secondUnits);
        if (hour > 23 || minute > 59 || second > 59) {
            valid = false;
            return true;
        }
        seconds = hour * 3600 + minute * 60 + second;
    }
    valid = ComposeDateTime(year, month, day, seconds, 0, value);
    return true;
}

} // namespace

bool ParseDateTimeText(std::string_view text, TDateTime& value) {
    bool valid = false;
    if (ParseCommonDateTime(text, valid, value)) return valid;
    text = Trimmed(text);
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    if (text.size() >= 5 && text[2] == ':') { // a time of day alone
        if (!ReadTimeOfDay(text, pos, hour, minute, second, fraction) ||
            !ReadZoneSuffix(text, pos) || hour > 23 || minute > 59 || second > 59)
            return false;
        value = (hour * 3600.0 + minute * 60.0 + second + fraction) / 86400.0;
        return true;
    }
    if (!ReadDigits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-' ||
        !ReadDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-' ||
        !ReadDigits(text, pos, 2, day))
        return false;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T' && text[pos] != 't') return false;
        ++pos;
        if (!ReadTimeOfDay(text, pos, hour, minute, second, fraction) || !ReadZoneSuffix(text, pos))
            return false;
    }
    return DateTimeFromParts(year, month, day, hour, minute, second, fraction, value);
}

bool ParseBooleanText(std::string_view text, bool& value) {
    text = Trimmed(text);
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "t" || lower == "true" || lower == "yes" || lower == "on" || lower == "1") {
        value = true;
        return true;
    }
    if (lower == "f" || lower == "false" || lower == "no" || lower == "off" || lower == "0") {
        value = false;
        return true;
    }
    return false;
}

QString DateTimeToIsoText(TDateTime value) {
    double whole = std::trunc(value);
    int64_t millis = std::llround(std::fabs(value - whole) * 86400000.0);
    if (millis >= 86400000) { // rounds up to the next midnight
        millis -= 86400000;
        whole += 1;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(int64_t(whole) - kUnixEpochAsDateTime, year, month, day);
    const int64_t seconds = millis / 1000;
    QString text =
        QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, int(seconds / 3600),
                          int(seconds / 60 % 60), int(seconds % 60));
    if (millis % 1000 != 0) text += QString::asprintf(".%03d", int(millis % 1000));
    return text;
}

} // namespace pivra
