#pragma once
// Writing a TViewTable: as aligned text, as CSV, as JSON (what `pivra view` prints and the grid
// and the demo export), and as the tab-separated text of a copy.

#include "source/viewtable.h"

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

namespace pivra {

// The grid's cells, top down and left to right: a caption row holding the column dimensions'
// names above the first data columns of the view (the caption of level L above view column L,
// where the table holds it); one label row per open column level, the last of which holds the
// row dimensions' names in the row label columns; then one row per table row, its labels and its
// values. The table's Summary stands in the caption row's first cell (the corner), where there
// is a row label column. The caption row is left out when it is empty.
PIVRA_CORE_EXPORT std::vector<QStringList> ViewGridCells(const TViewTable& View);

// The grid cells in aligned columns (by terminal width, so wide characters count twice): the
// row label columns left-aligned, the data columns right-aligned, two spaces between columns.
// Control characters of the texts are written as visible escapes (VisibleText).
PIVRA_CORE_EXPORT void WriteViewText(const TViewTable& View, QTextStream& Out);

// The grid cells as CSV, one line per grid row.
PIVRA_CORE_EXPORT void WriteViewCsv(const TViewTable& View, QTextStream& Out);

// One JSON object:
// {["summary":NAME,]"rowDimensions":[NAME,...],"colDimensions":[NAME,...],"rows":[[LABEL,...],...],
// "cols":[[LABEL,...],...],"values":[[TEXT,...],...],"raw":[[V,...],...]}; raw values are numbers
// (currency exact), null where the cell is empty.
PIVRA_CORE_EXPORT void WriteViewJson(const TViewTable& View, QTextStream& Out);

// The table as tab-separated lines, each ended by a line break: one line per open column level
// with the column labels (the row dimensions' names in the last of them), then per row its labels
// and values. Every position shows its run's label, so that each line stands on its own.
PIVRA_CORE_EXPORT QString ViewCopyText(const TViewTable& View);

} // namespace pivra
