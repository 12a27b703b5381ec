#include "source/outputtext.h"

#include "platform/datetime.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <utf8proc.h>

namespace pivra {

namespace {

// Ten-thousandths as an exact decimal: 123400 -> "12.34".
QString CurrencyText(int64_t TenThousandths) {
    // Written into a buffer of its own: a cube's listing writes one per cell.
    const bool negative = TenThousandths < 0;
    uint64_t magnitude =
        negative ? uint64_t(0) - uint64_t(TenThousandths) : uint64_t(TenThousandths);
    char text[32];
    char* end = text + sizeof text;
    char* at = end;
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) { // four digits, the trailing zeros left out
        int digits = 4;
        for (; fraction % 10 == 0; --digits)
            fraction /= 10;
        for (; digits > 0; --digits, fraction /= 10)
            *--at = char('0' + fraction % 10);
        *--at = '.';
    }
    magnitude /= 10000;
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--at = '-';
    return QString::fromLatin1(at, end - at);
}

// A date-time number as ISO-8601: the date alone when it has no time of day.
QString IsoDateText(TDateTime Value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(Value, year, month, day);
    DecodeTime(Value, hour, minute, second, msec);
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(year, 4, 10, QChar('0'))
                       .arg(month, 2, 10, QChar('0'))
                       .arg(day, 2, 10, QChar('0'));
    if (hour || minute || second || msec)
        text += QStringLiteral("T%1:%2:%3")
                    .arg(hour, 2, 10, QChar('0'))
                    .arg(minute, 2, 10, QChar('0'))
                    .arg(second, 2, 10, QChar('0'));
    return text;
}

QString NumberText(double Value) {
    if (!std::isfinite(Value)) return QStringLiteral("null");
    return QString::number(Value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

int TerminalWidth(const QString& Text) {
    // By grapheme clusters (a letter and its combining marks, an emoji sequence joined by ZWJ,
    // a flag's two regional indicators): each takes the widest of its characters' widths as
    // utf8proc gives them (East Asian wide and full-width: two), two where an emoji presentation
    // selector or a regional indicator asks for the emoji's picture.
    int width = 0, cluster = 0;
    utf8proc_int32_t state = 0, previous = -1;
    for (const char32_t c : Text.toUcs4()) {
        const auto code = utf8proc_int32_t(c);
        if (previous >= 0 && utf8proc_grapheme_break_stateful(previous, code, &state)) {
            width += cluster;
            cluster = 0;
        }
        int own = utf8proc_charwidth(code);
        if (c == 0xFE0F || (c >= 0x1F1E6 && c <= 0x1F1FF)) own = 2;
        cluster = std::max(cluster, own);
        previous = code;
    }
    return width + cluster;
}

QString JsonString(const QString& Text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
            else
                out += c;
        }
    }
    return out + QChar('"');
}

QString ValueText(const Variant& Value, bool Quote) {
    const auto text = [Quote](const QString& Text) { return Quote ? JsonString(Text) : Text; };
    switch (Value.VarType()) {
    case varEmpty:
    case varNull:
        return Quote ? QStringLiteral("null") : QString();
    case varSingle:
    case varDouble:
        // JSON has no infinities (a float total out of range): they are written as no value.
        if (!std::isfinite(Value.AsDouble())) return Quote ? QStringLiteral("null") : QString();
        return NumberText(Value.AsDouble());
    case varCurrency:
        return CurrencyText(Value.AsCurrency());
    case varDate:
        return text(IsoDateText(Value.AsDate()));
    case varBoolean:
        return Value.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varShortInt:
    case varLongWord:
    case varInt64: // an integer total that leaves 32 bits
        return QString::number(Value.AsInt64());
    default:
        return text(Value.AsString());
    }
}

QString CsvField(const QString& Text) {
    if (!Text.contains(QChar(',')) && !Text.contains(QChar('"')) && !Text.contains(QChar('\n')) &&
        !Text.contains(QChar('\r')))
        return Text;
    QString quoted = Text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QChar('"') + quoted + QChar('"');
}

QString VisibleText(const QString& Text) {
    QString visible;
    visible.reserve(Text.size());
    for (const QChar c : Text) {
        const char16_t code = c.unicode();
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        if (!control) {
            visible += c;
        } else if (code == u'\n') {
            visible += QStringLiteral("\\n");
        } else if (code == u'\r') {
            visible += QStringLiteral("\\r");
        } else if (code == u'\t') {
            visible += QStringLiteral("\\t");
        } else {
            visible += QStringLiteral("\\x%1").arg(int(code), 2, 16, QChar(u'0'));
        }
    }
    return visible;
}

} // namespace pivra
