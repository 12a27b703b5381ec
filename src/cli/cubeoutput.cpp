#include "cli/cubeoutput.h"

#include "arrays/numericarrays.h"
#include "cube/pivracube.h"
#include "platform/datetime.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <vector>

namespace {

// ---- Values as text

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

// A value as JSON; Quote says whether texts are quoted (JSON) or written as they are (CSV).
QString ValueText(const Variant& Value, bool Quote) {
    const auto text = [Quote](const QString& Text) { return Quote ? JsonString(Text) : Text; };
    switch (Value.VarType()) {
    case varEmpty:
    case varNull:
        return Quote ? QStringLiteral("null") : QString();
    case varSingle:
    case varDouble:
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
        return QString::number(Value.AsInteger());
    default:
        return text(Value.AsString());
    }
}

QString CsvField(const QString& Text) {
    if (!Text.contains(QChar(',')) && !Text.contains(QChar('"')) && !Text.contains(QChar('\n')))
        return Text;
    QString quoted = Text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QChar('"') + quoted + QChar('"');
}

// ---- The cells

// Every cell address of the cube in address order (last dimension fastest, each dimension's
// members in order and then all members), with the value of each summary where it has one.
struct TCubeCells {
    std::vector<std::vector<int16_t>> Coords;
    std::vector<std::vector<Variant>> Values; // per cell, per summary; Empty where none
};

TCubeCells CollectCells(TCustomDataStore& Cube) {
    const int dims = Cube.DimensionCount();
    const int sums = Cube.SummaryCount();
    std::vector<std::vector<int16_t>> all;
    std::vector<int16_t> key(size_t(dims), 0);
    for (;;) {
        all.push_back(key);
        int d = dims - 1;
        for (; d >= 0; --d) {
            int16_t& digit = key[size_t(d)];
            if (digit == -1) {
                digit = 0; // wraps; the next dimension to the left advances
                continue;
            }
            digit = digit + 1 < Cube.GetValueCount(d) ? int16_t(digit + 1) : int16_t(-1);
            break;
        }
        if (d < 0) break;
    }
    // One summary at a time: switching the current summary resets the totals kept.
    std::vector<std::vector<Variant>> values(all.size(), std::vector<Variant>(size_t(sums)));
    const int current = Cube.CurrentSummary();
    for (int s = 0; s < sums; ++s) {
        Cube.DataCache().SetCurrentSummary(s);
        for (size_t c = 0; c < all.size(); ++c) {
            TSmallIntArray coord;
            for (const int16_t entry : all[c])
                coord.SetItems(coord.Count(), entry);
            if (Cube.DataCache().IsEmptyCell(coord)) continue;
            Cube.GetSummaryAsVariant(coord, values[c][size_t(s)]);
        }
    }
    Cube.DataCache().SetCurrentSummary(current);
    TCubeCells cells;
    for (size_t c = 0; c < all.size(); ++c) {
        bool any = false;
        for (const Variant& value : values[c])
            any = any || !value.IsEmpty();
        if (!any) continue;
        cells.Coords.push_back(std::move(all[c]));
        cells.Values.push_back(std::move(values[c]));
    }
    return cells;
}

QStringList DimensionNames(TCustomDataStore& Cube) {
    QStringList names;
    for (int d = 0; d < Cube.DimensionCount(); ++d) {
        QString name;
        Cube.GetDimensionName(d, name);
        names << name;
    }
    return names;
}

QStringList SummaryNames(TCustomDataStore& Cube) {
    QStringList names;
    for (int s = 0; s < Cube.SummaryCount(); ++s) {
        QString name;
        Cube.GetSummaryName(s, name);
        names << name;
    }
    return names;
}

} // namespace

void WriteCubeJson(TCustomDataStore& Cube, QTextStream& Out) {
    const QStringList dimensions = DimensionNames(Cube);
    Out << "{\"dimensions\":[";
    for (int d = 0; d < dimensions.size(); ++d) {
        Out << (d ? "," : "") << "{\"name\":" << JsonString(dimensions[d]) << ",\"members\":[";
        for (int v = 0; v < Cube.GetValueCount(d); ++v) {
            QString text;
            Cube.GetValueAsString(d, v, text);
            Out << (v ? "," : "") << JsonString(text);
        }
        Out << "]}";
    }
    Out << "],\"summaries\":[";
    const QStringList summaries = SummaryNames(Cube);
    for (int s = 0; s < summaries.size(); ++s)
        Out << (s ? "," : "") << JsonString(summaries[s]);
    Out << "],\"cells\":[";
    const TCubeCells cells = CollectCells(Cube);
    for (size_t c = 0; c < cells.Coords.size(); ++c) {
        Out << (c ? "," : "") << "{\"coord\":[";
        for (size_t d = 0; d < cells.Coords[c].size(); ++d)
            Out << (d ? "," : "") << cells.Coords[c][d];
        Out << "],\"values\":[";
        for (size_t s = 0; s < cells.Values[c].size(); ++s)
            Out << (s ? "," : "") << ValueText(cells.Values[c][s], true);
        Out << "]}";
    }
    Out << "]}\n";
}

void WriteCubeCsv(TCustomDataStore& Cube, QTextStream& Out) {
    QStringList header;
    for (const QString& name : DimensionNames(Cube) + SummaryNames(Cube))
        header << CsvField(name);
    Out << header.join(QChar(',')) << "\n";
    const TCubeCells cells = CollectCells(Cube);
    for (size_t c = 0; c < cells.Coords.size(); ++c) {
        QStringList line;
        for (const int16_t entry : cells.Coords[c])
            line << QString::number(entry);
        for (const Variant& value : cells.Values[c])
            line << CsvField(ValueText(value, false));
        Out << line.join(QChar(',')) << "\n";
    }
}
