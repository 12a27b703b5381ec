#pragma once
// A built cube as text, for tests that build one cube two ways and compare: every member of every
// dimension with its type and, for each summary, every cell with at most two entries other than
// -1 (every cell of a cube of two dimensions), its value with its type and as the cube shows it.

#include "cubetesting.h"

#include "cube/pivracube.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pivra {

// One cell of the current summary: its value, with its type, and as the cube shows it.
inline std::string CubeCellText(TPivraCube& Cube, const std::vector<int16_t>& Coord) {
    Variant value;
    QString shown;
    Cube.GetSummaryAsVariant(TCoord(Coord), value);
    Cube.GetSummaryAsString(TCoord(Coord), shown);
    return CoordText(Coord) + "=" + std::to_string(value.VarType()) + "/" +
           (value.IsNull() ? std::string("null") : value.AsString().toStdString()) + " '" +
           shown.toStdString() + "'\n";
}

// The members and, for the first Summaries summaries (all when negative), the cells.
inline std::string CubeText(TPivraCube& Cube, int32_t Summaries = -1) {
    std::string text;
    const int32_t dims = Cube.DimensionCount();
    for (int32_t d = 0; d < dims; ++d) {
        text += "dim " + std::to_string(d) + ":";
        for (int32_t v = 0; v < Cube.GetValueCount(d); ++v) {
            Variant value;
            Cube.GetValueAsVariant(d, v, value);
            text += " " + std::to_string(value.VarType()) + "/" + value.AsString().toStdString();
        }
        text += "\n";
    }
    const int32_t summaries = Summaries < 0 ? Cube.SummaryCount() : Summaries;
    for (int32_t s = 0; s < summaries; ++s) {
        Cube.SetCurrentSummary(s);
        text += "summary " + std::to_string(s) + "\n";
        std::vector<int16_t> coord(size_t(dims), -1);
        for (;;) {
            if (std::count_if(coord.begin(), coord.end(), [](int16_t E) { return E >= 0; }) <= 2)
                text += CubeCellText(Cube, coord);
            int32_t d = 0; // the next coordinate, first entry fastest
            while (d < dims && ++coord[size_t(d)] == Cube.GetValueCount(d))
                coord[size_t(d++)] = -1;
            if (d == dims) break;
        }
    }
    return text;
}

} // namespace pivra
