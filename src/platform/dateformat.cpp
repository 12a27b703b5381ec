/*
 * Turns date-times into text by interpreting a format pattern, and text into date-times by
 * scanning it with the separators and field order of the settings. For writing, one DateTimeWriter
 * decodes the value once and calls itself again for formats named inside a pattern, with the
 * output and the 12-hour state shared between the levels. For reading, ScanDate and ScanTime
 * advance a common TextScanner. The Try functions accept a text only when it is used up to its end
 * and set the result only on success; the StrTo functions raise EConvertError instead. Overloads
 * without settings take FormatSettings().
 */
#include "platform/dateformat.h"

#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/language.h"

#include <QStringView>

namespace pivra {

namespace {

// ---- Writing

// Case-insensitive test that `text` starts with `prefix` at `pos`.
bool StartsWithAt(QStringView text, qsizetype pos, QLatin1String prefix) {
    return text.mid(pos).startsWith(prefix, Qt::CaseInsensitive);
}

QChar UpperAscii(QChar c) {
    // Folds ASCII letters only, so other letters in a pattern are never taken for a token.
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}

// Refers to the settings without copying them, so it must not outlive them. One instance writes
// one value.
class DateTimeWriter {
public:
    DateTimeWriter(TDateTime value, const TFormatSettings& settings)
        : FValue(value), FSettings(settings) {
        DecodeDate(value, FYear, FMonth, FDay);
        DecodeTime(value, FHour, FMin, FSec, FMSec);
    }

    // Appends a pattern. The short and long date and time formats may be named from inside a
    // pattern; two levels are followed, so a format naming itself cannot loop.
    void Append(QStringView format, int level = 0) {
        // At level 1 a named format is being expanded, and a name inside it writes nothing: for
        // the pattern "c" the short date format is written, but a ddddd within that format adds no
        // text.
        if (level >= 2) return;
        QChar lastToken = u' ';
        qsizetype i = 0;
        while (i < format.size()) {
            const QChar starter = format[i++];
            QChar token = UpperAscii(starter);
            if (token >= u'A' && token <= u'Z') {
                // Only letters change lastToken, so the colon in "h:mm" keeps the H and mm means
                // minutes. In "hh:nn:ss mm" the last letter is S and mm is the month.
                if (token == u'M' && lastToken == u'H') token = u'N'; // minutes after an hour
                lastToken = token;
            }
            // The run of the same character that starts here (case-sensitive, as typed).
            auto takeRun = [&]() {
                // Starts at 1 because the starter is already consumed. The comparison is exact, so
                // "dD" makes two runs of one.
                qsizetype count = 1;
                while (i < format.size() && format[i] == starter)
                    ++i, ++count;
                return count;
            };
            switch (token.unicode()) {
            case 'Y': {
                const qsizetype count = takeRun();
                // For 2005, y and yy give "05", and three or more give "2005".
                if (count <= 2)
                    Number(FYear % 100, 2);
                else
                    Number(FYear, 4);
                break;
            }
            case 'M': {
                const qsizetype count = takeRun();
                if (count <= 2)
                    Number(FMonth, count);
                else
                    Name(count == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames,
                         FMonth - 1, 12);
                break;
            }
            case 'D': {
                const qsizetype count = takeRun();
                if (count <= 2)
                    Number(FDay, count);
                else if (count == 3)
                    DayName(FSettings.ShortDayNames);
                else if (count == 4)
                    DayName(FSettings.LongDayNames);
                else if (count == 5)
                    Append(FSettings.ShortDateFormat, level + 1);
                else
                    Append(FSettings.LongDateFormat, level + 1);
                break;
            }
            case 'H': {
                const qsizetype count = takeRun();
                // The flag is never reset, so later hours stay on the 12-hour clock, in nested
                // formats too.
                if (MarkerFollows(format, i)) FUse12Hour = true;
                int hour = FHour;
                // Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
                if (FUse12Hour) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
                Number(hour, qMin<qsizetype>(count, 2));
                break;
            }
            case 'N':
                Number(FMin, qMin<qsizetype>(takeRun(), 2));
                break;
            case 'S':
                Number(FSec, qMin<qsizetype>(takeRun(), 2));
                break;
            case 'Z':
                // Seven milliseconds are "7" for z or zz and "007" from zzz on.
                Number(FMSec, takeRun() < 3 ? 1 : 3);
                break;
            case 'T':
                Append(takeRun() == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat,
                       level + 1);
                break;
            case 'C':
                takeRun();
                Append(FSettings.ShortDateFormat, level + 1);
                // A value at exactly midnight is written as its date alone.
                if (FHour != 0 || FMin != 0 || FSec != 0 || FMSec != 0) {
                    FOut += u' ';
                    Append(FSettings.LongTimeFormat, level + 1);
                }
                break;
            case 'A':
                // Steps back to the letter already consumed, because Marker matches from the
                // marker's first character and returns the position to go on from.
                i = Marker(format, i - 1);
                break;
            case '/':
                if (!FSettings.DateSeparator.isNull()) FOut += FSettings.DateSeparator;
                break;
            case ':':
                if (!FSettings.TimeSeparator.isNull()) FOut += FSettings.TimeSeparator;
                break;
            case '\'':
            case '"': {
                // Only the same kind of quote closes the text, so the other kind can stand inside
                // it. An unclosed quote runs to the end of the pattern.
                const qsizetype close = format.indexOf(starter, i);
                const qsizetype end = close < 0 ? format.size() : close;
                FOut += format.mid(i, end - i);
                i = end < format.size() ? end + 1 : end;
                break;
            }
            default:
                FOut += starter;
                break;
            }
        }
    }

    const QString& Text() const { return FOut; }

private:
    void Number(int value, qsizetype digits) {
        // Pads but does not cut: with one digit 12 stays "12", with two digits 5 becomes "05".
        FOut += QString::number(value).rightJustified(digits, u'0');
    }

    void Name(const QString* names, int index, int count) {
        // An index outside the table writes nothing instead of reading past the array.
        if (index >= 0 && index < count) FOut += names[index];
    }

    void DayName(const QString* names) {
        if (FYear > 0) Name(names, DayOfWeek(FValue) - 1, 7);
    }

    // Whether an am/pm marker follows an hour before the next hour (quoted text skipped): the
    // hour is then written on the 12-hour clock.
    static bool MarkerFollows(QStringView format, qsizetype from) {
        // The next unquoted a or h decides. For 15:04, "hh:nn hh am/pm" gives "15:04 03 pm": the
        // first hour meets another h and stays on the 24-hour clock, the second meets the marker.
        bool quoted = false;
        for (qsizetype p = from; p < format.size(); ++p) {
            const QChar c = format[p];
            if (c == u'\'' || c == u'"') {
                quoted = !quoted;
            } else if (!quoted && (c == u'a' || c == u'A')) {
                return StartsWithAt(format, p, QLatin1String("am/pm")) ||
                       StartsWithAt(format, p, QLatin1String("a/p")) ||
                       StartsWithAt(format, p, QLatin1String("ampm"));
            } else if (!quoted && (c == u'h' || c == u'H')) {
                return false;
            }
        }
        return false;
    }

    // Writes the marker (or day name) that starts at `pos` and returns the position after it. A
    // marker also puts the hours that follow it on the 12-hour clock ("AMPM h:nn").
    qsizetype Marker(QStringView format, qsizetype pos) {
        const bool pm = FHour >= 12;
        if (StartsWithAt(format, pos, QLatin1String("am/pm"))) {
            FOut += format.mid(pm ? pos + 3 : pos, 2); // "am" or "pm" as written
            FUse12Hour = true;
            return pos + 5;
        }
        if (StartsWithAt(format, pos, QLatin1String("a/p"))) {
            FOut += format[pm ? pos + 2 : pos];
            FUse12Hour = true;
            return pos + 3;
        }
        if (StartsWithAt(format, pos, QLatin1String("ampm"))) {
            // Takes the texts of the settings, whereas the two forms with a slash copy the letters
            // and their case from the pattern.
            FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
            FUse12Hour = true;
            return pos + 4;
        }
        // Tested before aaa, which would match as well and leave the fourth a as literal text.
        if (StartsWithAt(format, pos, QLatin1String("aaaa"))) {
            DayName(FSettings.LongDayNames);
            return pos + 4;
        }
        if (StartsWithAt(format, pos, QLatin1String("aaa"))) {
            DayName(FSettings.ShortDayNames);
            return pos + 3;
        }
        // An a that starts no marker is literal text.
        FOut += format[pos];
        return pos + 1;
    }

    // Kept beside the decoded parts because DayName computes the weekday from it.
    TDateTime FValue;
    const TFormatSettings& FSettings;
    int FYear = 0, FMonth = 0, FDay = 0;
    int FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
    bool FUse12Hour = false; // set once an hour or a marker asked for the 12-hour clock
    QString FOut;
};

// ---- Reading

// A cursor over a date or time text; every scan skips the blanks before what it reads.
class TextScanner {
public:
    // Keeps a view only, so the scanned string has to outlive the scanner.
    explicit TextScanner(QStringView text) : FText(text) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    qsizetype Pos() const { return FPos; }

    void SkipBlanks() {
        while (FPos < FText.size() && FText[FPos] == u' ')
            ++FPos;
    }

    // Up to four significant digits (reading stops once the number reaches 1000).
    bool Number(int& value, int& length) {
        SkipBlanks();
        qsizetype p = FPos;
        int n = 0;
        // In "20015" the loop stops at 2001 and leaves the 5 for the next scan. The bound also
        // keeps n at 9999 or below, so it cannot overflow.
        while (p < FText.size() && FText[p] >= u'0' && FText[p] <= u'9' && n < 1000)
            n = n * 10 + (FText[p++].unicode() - u'0');
        if (p == FPos) return false;
        // Counts the digits as typed, leading zeros included; ScanDate tells a short year from a
        // full one by this and not by the value.
        length = static_cast<int>(p - FPos);
        FPos = p;
        value = n;
        return true;
    }

    bool Char(QChar c) {
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }

    bool Symbol(const QString& symbol) {
        // An empty text would match everywhere: with an empty AM string, ScanMarker would take any
        // time for a morning one.
        if (symbol.isEmpty()) return false;
        SkipBlanks();
        if (FText.mid(FPos).startsWith(symbol, Qt::CaseInsensitive)) {
            FPos += symbol.size();
            return true;
        }
        return false;
    }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

enum DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The order of the fields, decided by the first of d, m and y in the short date format.
DateOrder DateOrderOf(const QString& shortDateFormat) {
    for (const QChar c : shortDateFormat) {
        switch (UpperAscii(c).unicode()) {
        case 'Y':
            return YearMonthDay;
        case 'M':
            return MonthDayYear;
        case 'D':
            return DayMonthYear;
        default:
            break;
        }
    }
    return MonthDayYear;
}

int CurrentYear() {
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    return year;
}

// A two-digit year goes into the hundred years that start TwoDigitYearCenturyWindow years before
// this year (with a window of 0, into this century).
int ExpandYear(int year, int window) {
    // With 2024 as this year and a window of 50 the base is 1974 and its century 1900: 74 gives
    // 1974, while 73 gives 1973, which lies before the base and becomes 2073. With a window of 0
    // the second step has to be skipped, or 10 would turn from 2010 into 2110.
    const int centuryBase = CurrentYear() - window;
    year += centuryBase / 100 * 100;
    if (window > 0 && year < centuryBase) year += 100;
    return year;
}

bool ScanDate(TextScanner& scan, TDateTime& value, const TFormatSettings& s) {
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    // Two numbers with a separator between them are the least that counts as a date. A failure
    // leaves the scanner advanced, so a caller that wants to try something else needs a new one.
    if (!(scan.Number(n1, l1) && scan.Char(s.DateSeparator) && scan.Number(n2, l2))) return false;
    const DateOrder order = DateOrderOf(s.ShortDateFormat);
    int year = 0, month = 0, day = 0, yearLength = 0;
    if (scan.Char(s.DateSeparator)) {
        if (!scan.Number(n3, l3)) return false;
        switch (order) {
        case MonthDayYear:
            year = n3, yearLength = l3, month = n1, day = n2;
            break;
        case DayMonthYear:
            year = n3, yearLength = l3, month = n2, day = n1;
            break;
        case YearMonthDay:
            year = n1, yearLength = l1, month = n2, day = n3;
            break;
        }
    } else {
        year = CurrentYear();
        // Keeps the current year out of ExpandYear below. Without a typed year, a year-first order
        // reads as month and day.
        yearLength = 4;
        if (order == DayMonthYear)
            day = n1, month = n2;
        else
            month = n1, day = n2;
    }
    scan.Char(s.DateSeparator); // a trailing separator is allowed ("1.2.2001.")
    // Blanks at the end are consumed so that the caller's AtEnd test holds.
    scan.SkipBlanks();
    // Decided by the digits typed: "05" is expanded, while "0005" stays the year 5.
    if (yearLength <= 2) year = ExpandYear(year, s.TwoDigitYearCenturyWindow);
    return TryEncodeDate(year, month, day, value);
}

// -1 when no marker is found, else the hours to add (0 for AM, 12 for PM).
int ScanMarker(TextScanner& scan, const TFormatSettings& s) {
    // AM and PM are understood whatever texts the settings hold, in either case of letters.
    if (scan.Symbol(s.TimeAMString) || scan.Symbol(QStringLiteral("AM"))) return 0;
    if (scan.Symbol(s.TimePMString) || scan.Symbol(QStringLiteral("PM"))) return 12;
    return -1;
}

bool ScanTime(TextScanner& scan, TDateTime& value, const TFormatSettings& s) {
    // The marker may stand before or after the time, as in "PM 3:15" and "3:15 PM". It is looked
    // for at the end only when none came first, so a second marker is left over and the text is
    // refused.
    int baseHour = ScanMarker(scan, s);
    int hour = 0, min = 0, sec = 0, msec = 0, length = 0;
    if (!scan.Number(hour, length)) return false;
    // Minutes and seconds are optional, so "7" alone is seven o'clock; a separator, though, must
    // be followed by a number.
    if (scan.Char(s.TimeSeparator)) {
        if (!scan.Number(min, length)) return false;
        if (scan.Char(s.TimeSeparator)) {
            if (!scan.Number(sec, length)) return false;
            // The digits are a count of milliseconds and not a decimal fraction: ".5" is 5 and
            // ".500" is 500.
            if (scan.Char(s.DecimalSeparator) && !scan.Number(msec, length)) return false;
        }
    }
    if (baseHour < 0) baseHour = ScanMarker(scan, s);
    if (baseHour >= 0) {
        // With a marker the hour has to be 1 to 12. 12 AM becomes 0, 12 PM becomes 0 + 12 = 12 and
        // 3 PM becomes 15.
        if (hour == 0 || hour > 12) return false;
        if (hour == 12) hour = 0;
        hour += baseHour;
    }
    scan.SkipBlanks();
    return TryEncodeTime(hour, min, sec, msec, value);
}

// Pattern is a text of the context pivra::Platform (QT_TRANSLATE_NOOP), raised translated.
[[noreturn]] void ThrowConvert(const char* pattern, const QString& text) {
    throw EConvertError(FormatMessage(PlatformTexts::tr(pattern), {text}));
}

} // namespace

// ---- Writing

QString FormatDateTime(const QString& Format, TDateTime Value, const TFormatSettings& Settings) {
    DateTimeWriter writer(Value, Settings);
    // DateTimeToStr relies on this: it passes an empty format to get the short date and, unless it
    // is midnight, the long time.
    writer.Append(Format.isEmpty() ? QStringView(u"c") : QStringView(Format));
    return writer.Text();
}

QString FormatDateTime(const QString& Format, TDateTime Value) {
    return FormatDateTime(Format, Value, FormatSettings());
}

QString DateToStr(TDateTime Value, const TFormatSettings& Settings) {
    return FormatDateTime(Settings.ShortDateFormat, Value, Settings);
}

QString DateToStr(TDateTime Value) {
    return DateToStr(Value, FormatSettings());
}

QString TimeToStr(TDateTime Value, const TFormatSettings& Settings) {
    return FormatDateTime(Settings.LongTimeFormat, Value, Settings);
}

QString TimeToStr(TDateTime Value) {
    return TimeToStr(Value, FormatSettings());
}

QString DateTimeToStr(TDateTime Value, const TFormatSettings& Settings) {
    return FormatDateTime(QString(), Value, Settings);
}

QString DateTimeToStr(TDateTime Value) {
    return DateTimeToStr(Value, FormatSettings());
}

// ---- Reading

bool TryStrToDate(const QString& S, TDateTime& Value, const TFormatSettings& Settings) {
    TextScanner scan(S);
    TDateTime date = 0;
    // Scans into a local, so Value keeps its old content when the date is good but other text
    // follows it.
    if (!ScanDate(scan, date, Settings) || !scan.AtEnd()) return false;
    Value = date;
    return true;
}

bool TryStrToDate(const QString& S, TDateTime& Value) {
    return TryStrToDate(S, Value, FormatSettings());
}

TDateTime StrToDate(const QString& S, const TFormatSettings& Settings) {
    TDateTime value = 0;
    if (!TryStrToDate(S, value, Settings))
        ThrowConvert(QT_TRANSLATE_NOOP("pivra::Platform", "'%s' is not a valid date"), S);
    return value;
}

TDateTime StrToDate(const QString& S) {
    return StrToDate(S, FormatSettings());
}

bool TryStrToTime(const QString& S, TDateTime& Value, const TFormatSettings& Settings) {
    TextScanner scan(S);
    TDateTime time = 0;
    if (!ScanTime(scan, time, Settings) || !scan.AtEnd()) return false;
    Value = time;
    return true;
}

bool TryStrToTime(const QString& S, TDateTime& Value) {
    return TryStrToTime(S, Value, FormatSettings());
}

TDateTime StrToTime(const QString& S, const TFormatSettings& Settings) {
    TDateTime value = 0;
    if (!TryStrToTime(S, value, Settings))
        ThrowConvert(QT_TRANSLATE_NOOP("pivra::Platform", "'%s' is not a valid time"), S);
    return value;
}

TDateTime StrToTime(const QString& S) {
    return StrToTime(S, FormatSettings());
}

bool TryStrToDateTime(const QString& S, TDateTime& Value, const TFormatSettings& Settings) {
    TextScanner scan(S);
    TDateTime date = 0, time = 0;
    // The date has to come first and the time after it is optional; a date followed by something
    // that is no time fails this attempt as a whole.
    if (ScanDate(scan, date, Settings) &&
        (scan.AtEnd() || (ScanTime(scan, time, Settings) && scan.AtEnd()))) {
        Value = ComposeDateTime(date, time);
        return true;
    }
    // Starts over with a new scanner, because the failed attempt has moved the first one. With "/"
    // as the date separator "3:15" gets here: ScanDate reads the 3, finds no separator and gives
    // up.
    return TryStrToTime(S, Value, Settings); // a time alone
}

bool TryStrToDateTime(const QString& S, TDateTime& Value) {
    return TryStrToDateTime(S, Value, FormatSettings());
}

TDateTime StrToDateTime(const QString& S, const TFormatSettings& Settings) {
    TDateTime value = 0;
    if (!TryStrToDateTime(S, value, Settings))
        ThrowConvert(QT_TRANSLATE_NOOP("pivra::Platform", "'%s' is not a valid date and time"), S);
    return value;
}

TDateTime StrToDateTime(const QString& S) {
    return StrToDateTime(S, FormatSettings());
}

} // namespace pivra
