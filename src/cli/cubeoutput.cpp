#include "cli/cubeoutput.h"

#include "source/outputtext.h"

#include "arrays/numericarrays.h"
#include "cube/pivracube.h"

#include <QStringList>
#include <vector>

namespace pivra {

namespace {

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

} // namespace pivra
