/*
 * Prints a built cube as JSON or CSV through one shared pair of cell walks. A writer first calls
 * CheckEveryCell, then prints the names and members, and last lets PrintCells hand it each cell's
 * coordinates and values. The coordinates index the same dimension order as the name and member
 * lists, and a negative one stands for a total over that dimension. The walks leave marks in the
 * cube's data cache, which PrintCells clears at the end, so it has to be the last walk.
 */
#include "cli/cubeoutput.h"

#include "source/outputtext.h"

#include "cube/cubecells.h"
#include "cube/datacache.h"
#include "cube/pivracube.h"

#include <QStringList>
#include <charconv>
#include <vector>

namespace pivra {

namespace {

// Reads every cell once without printing, so that a cell that cannot be read (a total out of its
// type's range) fails the command before anything is written.
void CheckEveryCell(TCustomDataStore& Cube) {
    ForEachCubeCell(Cube, [](const TSmallIntArray&, const std::vector<Variant>&) {});
}

// The second walk: Print(Coord, Values, First) for each cell with a value.
template <class TPrint>
void PrintCells(TCustomDataStore& Cube, TPrint&& Print) {
    // Lets a writer put a separator before each cell but the first without knowing how many
    // follow; a cube with no cells prints none.
    bool first = true;
    ForEachCubeCell(Cube, [&](const TSmallIntArray& Coord, const std::vector<Variant>& Values) {
        Print(Coord, Values, first);
        first = false;
    });
    Cube.DataCache().ResetTotals(); // the marks the walks left belong to no current summary
}

// Appends the digits with no temporary string and no locale. The longest int, -2147483648, takes
// 11 of the 16 characters; to_chars writes no terminator, so the length comes from end.
void AppendInteger(QString& Text, int Value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
    Text += QLatin1String(digits, end - digits);
}

// The list index is the dimension's number, which lets the writers look names up by coordinate
// position.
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
    // The cells' text gathers in a buffer written out in large pieces: a cube may list millions.
    QString cells;
    constexpr qsizetype kFlushAt = 1 << 10;
    cells.reserve(kFlushAt + 1024);
    PrintCells(Cube,
               [&](const TSmallIntArray& Coord, const std::vector<Variant>& Values, bool First) {
                   cells += First ? QLatin1String("{\"coord\":[") : QLatin1String(",{\"coord\":[");
                   for (int32_t d = 0; d < Coord.Count(); ++d) {
                       if (d) cells += QChar(',');
                       AppendInteger(cells, Coord.Items(d));
                   }
                   cells += QLatin1String("],\"values\":[");
                   for (size_t s = 0; s < Values.size(); ++s) {
                       if (s) cells += QChar(',');
                       cells += ValueText(Values[s], true);
                   }
                   cells += QLatin1String("]}");
                   // The test comes after a whole cell, so a piece may run past the limit by one
                   // cell's text. What stays below the limit at the end goes out with the closing
                   // brackets.
                   if (cells.size() >= kFlushAt) {
                       Out << cells;
                       cells.clear();
                   }
               });
    Out << cells << "]}\n";
}

void WriteCubeCsv(TCustomDataStore& Cube, QTextStream& Out) {
    CheckEveryCell(Cube);
    const QStringList dimensions = DimensionNames(Cube);
    // Each dimension's member texts, read once.
    std::vector<QStringList> members(size_t(dimensions.size()));
    for (int d = 0; d < dimensions.size(); ++d)
        for (int v = 0; v < Cube.GetValueCount(d); ++v) {
            QString text;
            Cube.GetValueAsString(d, v, text);
            // Quoted here once, so the cell lines below can join the text as it is.
            members[size_t(d)] << CsvField(text);
        }
    QStringList header;
    for (const QString& name : dimensions)
        header << CsvField(name);
    // Without this column a total could not be told from a member whose text is empty, as both
    // leave the dimension's column empty.
    header << QStringLiteral("level");
    for (const QString& name : SummaryNames(Cube))
        header << CsvField(name);
    Out << header.join(QChar(',')) << "\n";
    PrintCells(Cube, [&](const TSmallIntArray& Coord, const std::vector<Variant>& Values, bool) {
        QStringList line, totals;
        for (int32_t d = 0; d < Coord.Count(); ++d) {
            const int16_t member = Coord.Items(d);
            line << (member < 0 ? QString() : members[size_t(d)][member]);
            // With the dimensions Region and Year, the coordinates (-1, 2) leave Region empty,
            // print Year's third member and give the level "Region"; (-1, -1) gives "Region+Year",
            // the grand total.
            if (member < 0) totals << dimensions[d];
        }
        line << CsvField(totals.join(QChar('+')));
        for (const Variant& value : Values)
            line << CsvField(ValueText(value, false));
        Out << line.join(QChar(',')) << "\n";
    });
}

} // namespace pivra
