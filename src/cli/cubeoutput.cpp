#include "cli/cubeoutput.h"

#include "source/outputtext.h"

#include "arrays/numericarrays.h"
#include "cube/datacache.h"
#include "cube/pivracube.h"

#include <QStringList>
#include <vector>

namespace pivra {

namespace {

// ---- The cells

// Calls Visit(Coord, Values) for every cell address of the cube in address order (last dimension
// fastest, each dimension's members in order and then all members) at which some summary has a
// value; Values holds each summary's value there, Empty where it has none. Nothing of the walk is
// kept, so its memory does not grow with the cells.
template <class TVisit>
void ForEachCell(TCustomDataStore& Cube, TVisit&& Visit) {
    const int dims = Cube.DimensionCount();
    const int sums = Cube.SummaryCount();
    TDataCache& cache = Cube.DataCache();
    TSmallIntArray coord;
    for (int d = 0; d < dims; ++d)
        coord.SetItems(d, int16_t(0));
    std::vector<Variant> values(static_cast<size_t>(sums));
    for (;;) {
        bool any = false;
        for (int s = 0; s < sums; ++s) {
            Variant& value = values[size_t(s)];
            value = Variant();
            if (cache.LookupAsFirstRead(coord, s, value))
                any = true;
            else
                value = Variant();
        }
        if (any) Visit(coord, values);
        int d = dims - 1;
        for (; d >= 0; --d) {
            const int16_t digit = coord.Items(d);
            if (digit == -1) {
                coord.SetItems(d, int16_t(0)); // wraps; the next dimension to the left advances
                continue;
            }
            coord.SetItems(d, digit + 1 < Cube.GetValueCount(d) ? int16_t(digit + 1) : int16_t(-1));
            break;
        }
        if (d < 0) break;
    }
}

// Reads every cell once without printing, so that a cell that cannot be read (a total out of its
// type's range) fails the command before anything is written.
void CheckEveryCell(TCustomDataStore& Cube) {
    ForEachCell(Cube, [](const TSmallIntArray&, const std::vector<Variant>&) {});
}

// The second walk: Print(Coord, Values, First) for each cell with a value.
template <class TPrint>
void PrintCells(TCustomDataStore& Cube, TPrint&& Print) {
    bool first = true;
    ForEachCell(Cube, [&](const TSmallIntArray& Coord, const std::vector<Variant>& Values) {
        Print(Coord, Values, first);
        first = false;
    });
    Cube.DataCache().ResetTotals(); // the marks the walks left belong to no current summary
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
    CheckEveryCell(Cube);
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
    PrintCells(Cube,
               [&](const TSmallIntArray& Coord, const std::vector<Variant>& Values, bool First) {
                   Out << (First ? "" : ",") << "{\"coord\":[";
                   for (int32_t d = 0; d < Coord.Count(); ++d)
                       Out << (d ? "," : "") << Coord.Items(d);
                   Out << "],\"values\":[";
                   for (size_t s = 0; s < Values.size(); ++s)
                       Out << (s ? "," : "") << ValueText(Values[s], true);
                   Out << "]}";
               });
    Out << "]}\n";
}

void WriteCubeCsv(TCustomDataStore& Cube, QTextStream& Out) {
    CheckEveryCell(Cube);
    QStringList header;
    for (const QString& name : DimensionNames(Cube) + SummaryNames(Cube))
        header << CsvField(name);
    Out << header.join(QChar(',')) << "\n";
    PrintCells(Cube, [&](const TSmallIntArray& Coord, const std::vector<Variant>& Values, bool) {
        QStringList line;
        for (int32_t d = 0; d < Coord.Count(); ++d)
            line << QString::number(Coord.Items(d));
        for (const Variant& value : Values)
            line << CsvField(ValueText(value, false));
        Out << line.join(QChar(',')) << "\n";
    });
}

} // namespace pivra
