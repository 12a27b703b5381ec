#include "platform/formatsettings.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace pivra {

namespace {

const char* const EnglishShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const EnglishLongMonths[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
const char* const EnglishShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const EnglishLongDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};

// ---- Translating a Qt date or time format into the pattern letters of FormatDateTime

qsizetype RunLength(const QString& text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && text[end] == text[from])
        ++end;
    return end - from;
}

// The pattern for a run of one Qt format letter, or an empty string when the letter has no
// equivalent (the time zone 't').
QString TranslateRun(QChar letter, qsizetype count) {
    switch (letter.unicode()) {
    case 'd':
        return QString(count, u'd');
    case 'M':
        return QString(qMin<qsizetype>(count, 4), u'm');
    case 'y':
        return count == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'h':
    case 'H':
        return QString(qMin<qsizetype>(count, 2), u'h');
    case 'm':
        return QString(qMin<qsizetype>(count, 2), u'n');
    case 's':
        return QString(qMin<qsizetype>(count, 2), u's');
    case 'z':
        return count >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
    case 'A':
    case 'a':
    case 'B':
        return QStringLiteral("AMPM"); // B: the day period (上午/下午), our AM/PM text
    case 't':
        return QString();
    default:
        return QStringLiteral("\"") + QString(count, letter) + u'"'; // literal letters
    }
}

// Qt quotes literal text with '...' ('' is a quote); FormatDateTime takes "..." or '...'.
// Every ASCII letter that is not one of Qt's format letters is quoted so it stays literal.
QString TranslateQtFormat(const QString& qt) {
    QString out;
    qsizetype i = 0;
    while (i < qt.size()) {
        const QChar c = qt[i];
        if (c == u'\'') {
            const qsizetype close = qt.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? qt.size() : close;
            const QString literal = end == i + 1 ? QStringLiteral("'") : qt.mid(i + 1, end - i - 1);
            out += u'"' + literal + u'"';
            i = end + 1;
        } else if (c.unicode() < 128 && c.isLetter()) {
            qsizetype count = RunLength(qt, i);
            if (c == u'A' || c == u'a')
                count = (i + 1 < qt.size() && qt[i + 1].toLower() == u'p') ? 2 : 1;
            QString run = TranslateRun(c, count);
            // "Bh:mm" reads better with a blank between the day period and the hour.
            if (c == u'B' && i + count < qt.size() && qt[i + count].isLetter()) run += u' ';
            out += run;
            i += count;
        } else {
            out += c;
            ++i;
        }
    }
    // A dropped time zone leaves "[]" or a trailing blank behind.
    out.remove(QStringLiteral("[]"));
    return out.trimmed();
}

// The first character of a format that is neither a pattern letter nor quoted: the separator
// between its fields.
QChar FirstSeparator(const QString& format, QChar fallback) {
    for (const QChar c : format)
        if (!(c.unicode() < 128 && c.isLetter()) && c != u'"' && c != u'\'' && !c.isSpace())
            return c;
    return fallback;
}

// The short date is digits only, since StrToDate reads dates back in it (a map's bin start, say).
// A locale whose short form names the month or the weekday (the C locale's "d MMM yyyy") gets
// its day, month and year in the same order as numbers, separated by the date separator.
QString NumericShortDate(const QString& format) {
    if (!format.contains(QStringLiteral("mmm")) && !format.contains(QStringLiteral("ddd")))
        return format;
    struct Field {
        qsizetype at;
        const char* text;
    };
    // The first d, m and y that are not part of a weekday name: "ddd" and longer are names.
    qsizetype day = -1;
    for (qsizetype i = format.indexOf(u'd'); i >= 0 && day < 0; i = format.indexOf(u'd', i)) {
        const qsizetype run = RunLength(format, i);
        if (run <= 2) day = i;
        i += run;
    }
    Field fields[] = {{day, "d"}, {format.indexOf(u'm'), "m"}, {format.indexOf(u'y'), "yyyy"}};
    std::sort(std::begin(fields), std::end(fields),
              [](const Field& a, const Field& b) { return a.at < b.at; });
    QStringList parts;
    for (const Field& field : fields)
        parts << QLatin1String(field.text);
    return parts.join(u'/');
}

// ---- Currency placement

// Templates of the currency formats, with '1' for the amount and '$' for the symbol.
const char* const PositiveCurrencyTemplates[4] = {"$1", "1$", "$ 1", "1 $"};
const char* const NegativeCurrencyTemplates[16] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                   "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                   "$ -1", "1- $", "($ 1)", "(1 $)"};

// The locale's currency text of an amount reduced to a template: the digits and separators of
// the amount become one '1', the symbol '$', every kind of blank a plain blank.
QString CurrencyShape(const QLocale& locale, double amount) {
    QString text = locale.toCurrencyString(amount);
    const QString symbol = locale.currencySymbol();
    if (!symbol.isEmpty()) text.replace(symbol, QStringLiteral("$"));
    QString shape;
    for (const QChar c : text) {
        const bool amountChar = c.isDigit() || c == locale.decimalPoint().front() ||
                                c == locale.groupSeparator().front();
        if (amountChar) {
            if (!shape.endsWith(u'1')) shape += u'1';
        } else if (c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F)) {
            shape += u' ';
        } else if (c == QChar(0x2212)) {
            shape += u'-'; // the minus sign some locales write
        } else {
            shape += c;
        }
    }
    return shape;
}

int MatchTemplate(const QString& shape, const char* const* templates, int count, int fallback) {
    for (int i = 0; i < count; ++i)
        if (shape == QLatin1String(templates[i])) return i;
    return fallback;
}

int CurrencyDecimalsOf(const QLocale& locale) {
    const QString text = locale.toCurrencyString(1.5);
    const qsizetype point = text.lastIndexOf(locale.decimalPoint());
    if (point < 0) return 0;
    int digits = 0;
    for (qsizetype i = point + 1; i < text.size() && text[i].isDigit(); ++i)
        ++digits;
    return digits;
}

// One object for the whole process, so that references handed out stay valid when the settings
// are replaced.
TFormatSettings& ProcessSettings() {
    static TFormatSettings settings = TFormatSettings::FromLocale(QLocale::system());
    return settings;
}

} // namespace

const char* CurrencyLayout(bool Negative, int Format) {
    if (Negative) return NegativeCurrencyTemplates[Format >= 0 && Format < 16 ? Format : 0];
    return PositiveCurrencyTemplates[Format >= 0 && Format < 4 ? Format : 0];
}

TFormatSettings TFormatSettings::Fixed() {
    TFormatSettings s;
    s.CurrencyString = QStringLiteral("$");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    s.ThousandSeparator = u',';
    s.DecimalSeparator = u'.';
    s.CurrencyDecimals = 2;
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ShortDateFormat = QStringLiteral("M/d/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    s.TimeAMString = QStringLiteral("AM");
    s.TimePMString = QStringLiteral("PM");
    s.ShortTimeFormat = QStringLiteral("h:nn AMPM");
    s.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    for (int i = 0; i < 12; ++i) {
        s.ShortMonthNames[i] = QLatin1String(EnglishShortMonths[i]);
        s.LongMonthNames[i] = QLatin1String(EnglishLongMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        s.ShortDayNames[i] = QLatin1String(EnglishShortDays[i]);
        s.LongDayNames[i] = QLatin1String(EnglishLongDays[i]);
    }
    s.TwoDigitYearCenturyWindow = 50;
    return s;
}

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale) {
    TFormatSettings s = Fixed();
    s.CurrencyString = locale.currencySymbol();
    s.CurrencyFormat = MatchTemplate(CurrencyShape(locale, 1.0), PositiveCurrencyTemplates, 4, 0);
    s.NegCurrFormat = MatchTemplate(CurrencyShape(locale, -1.0), NegativeCurrencyTemplates, 16, 0);
    s.CurrencyDecimals = CurrencyDecimalsOf(locale);
    s.DecimalSeparator = locale.decimalPoint().front();
    const QString group = locale.groupSeparator();
    s.ThousandSeparator = group.isEmpty() ? QChar() : group.front();
    s.ShortDateFormat =
        NumericShortDate(TranslateQtFormat(locale.dateFormat(QLocale::ShortFormat)));
    s.LongDateFormat = TranslateQtFormat(locale.dateFormat(QLocale::LongFormat));
    s.ShortTimeFormat = TranslateQtFormat(locale.timeFormat(QLocale::ShortFormat));
    s.LongTimeFormat = TranslateQtFormat(locale.timeFormat(QLocale::LongFormat));
    s.DateSeparator = FirstSeparator(s.ShortDateFormat, u'/');
    s.TimeSeparator = FirstSeparator(s.LongTimeFormat, u':');
    s.TimeAMString = locale.amText();
    s.TimePMString = locale.pmText();
    for (int i = 0; i < 12; ++i) {
        s.ShortMonthNames[i] = locale.monthName(i + 1, QLocale::ShortFormat);
        s.LongMonthNames[i] = locale.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i; // Qt counts Monday 1 .. Sunday 7
        s.ShortDayNames[i] = locale.dayName(qtDay, QLocale::ShortFormat);
        s.LongDayNames[i] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    return s;
}

const TFormatSettings& FormatSettings() {
    return ProcessSettings();
}

void SetFormatSettings(const TFormatSettings& settings) {
    ProcessSettings() = settings;
}

} // namespace pivra
