#include "source/outputtext.h"

#include "platform/datetime.h"

#include <QLocale>
#include <cmath>

namespace pivra {

namespace {

// Ten-thousandths as an exact decimal: 123400 -> "12.34".
QString CurrencyText(int64_t TenThousandths) {
    const bool negative = TenThousandths < 0;
    const uint64_t magnitude =
        negative ? uint64_t(0) - uint64_t(TenThousandths) : uint64_t(TenThousandths);
    QString text = QString::number(magnitude / 10000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QChar('0'));
    while (fraction.endsWith(QChar('0')))
        fraction.chop(1);
    if (!fraction.isEmpty()) text += QChar('.') + fraction;
    return negative ? QChar('-') + text : text;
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

// East Asian wide and full-width code points: the CJK blocks, Hangul, the full-width forms and the
// wide emoji. A terminal gives each of them two columns.
bool IsWide(char32_t C) {
    static constexpr struct {
        char32_t First, Last;
    } kWide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
        {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
        {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    for (const auto& range : kWide)
        if (C >= range.First && C <= range.Last) return true;
    return false;
}

} // namespace

int TerminalWidth(const QString& Text) {
    int width = 0;
    for (const char32_t c : Text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
            break;
        default:
            width += IsWide(c) ? 2 : 1;
        }
    }
    return width;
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
