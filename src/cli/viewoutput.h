#pragma once
// Printing a pivoted view: the source's headers and cells read once into a table, then written as
// aligned text, as CSV or as JSON.

#include "platform/variant.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

namespace pivra {

class TPivraSource;

// What a source shows, as the grid labels it.
struct TViewTable {
    QStringList RowDimensions, ColDimensions; // names of the open dimensions, outermost first
    // Per row (column) position, one label per open level: the member's text at the first
    // position of each run, "小計/總計" for a run of subtotal and total positions, "" where a run
    // continues.
    std::vector<QStringList> RowLabels, ColLabels;
    std::vector<std::vector<QString>> Values; // [row][column]: the text GetValueText gives
    // [row][column]: the value GetValue gives; empty where no record contributes to the cell
    std::vector<std::vector<Variant>> Raw;
};

// Reads the view of an active source.
TViewTable ReadViewTable(TPivraSource& Source);

// The grid's cells, top down and left to right: a caption row holding the column dimensions'
// names above the first data columns; one label row per open column level, the last of which
// holds the row dimensions' names in the row label columns; then one row per row position, its
// labels and its values. The caption row is left out when it is empty.
std::vector<QStringList> ViewGridCells(const TViewTable& View);

// The grid cells in aligned columns (by terminal width, so wide characters count twice): the
// row label columns left-aligned, the data columns right-aligned, two spaces between columns.
void WriteViewText(const TViewTable& View, QTextStream& Out);

// The grid cells as CSV, one line per grid row.
void WriteViewCsv(const TViewTable& View, QTextStream& Out);

// One JSON object: {"rowDimensions":[NAME,...],"colDimensions":[NAME,...],"rows":[[LABEL,...],...],
// "cols":[[LABEL,...],...],"values":[[TEXT,...],...],"raw":[[V,...],...]}; raw values are numbers
// (currency exact), null where the cell is empty.
void WriteViewJson(const TViewTable& View, QTextStream& Out);

} // namespace pivra
