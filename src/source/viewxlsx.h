#pragma once
// A cross-tab as a workbook (XLSX). The first sheet holds the view as TViewSheet lays it out: the
// heading row, the header rows and label columns with each run of a label merged into one cell,
// subtotal and total labels and values bold and shaded, the values as numbers with the summary's
// display format as their number format (dates as dates), panes frozen below the header rows and
// right of the label columns, and the columns as wide as their texts. Optionally a sheet with a
// chart's picture and a sheet with the cube's every cell in long form.

#include "source/excelformat.h"
#include "source/viewsheet.h"

#include "pivra/core_export.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace pivra {

class TCustomDataStore;

// Fill colours of the view's cells, as 0xRRGGBB; NoFill leaves a cell unfilled. The defaults are
// the grid's default colours; totals are shaded even where the grid's default leaves their
// values in the data colour.
struct PIVRA_CORE_EXPORT TSheetColors {
    static constexpr uint32_t NoFill = 0xFFFFFFFF;
    uint32_t Caption = 0x99B4D1;  // dimension names
    uint32_t Label = 0xF0F0F0;    // member labels
    uint32_t LabelSum = 0xBFCDDB; // subtotal and total labels
    uint32_t Data = 0xFFFFE1;     // values
    uint32_t DataSum = 0xDCE6F0;  // values of subtotal and total rows and columns
};

struct PIVRA_CORE_EXPORT TXlsxOptions {
    TSheetColors Colors;
    QByteArray ChartPng; // when not empty: a sheet "Chart" holding this picture
    // When set: a sheet "Cells" with one row per cell of the cube that has a value (detail and
    // totals), a column per dimension (the member's text; empty for all members) and per summary.
    TCustomDataStore* Cube = nullptr;
};

// Writes the workbook to Path, replacing it only when the whole workbook was written. Raises
// Exception "Cannot write \"PATH\": REASON" when it cannot, and names the limit when the view
// has more rows or columns than a sheet holds.
PIVRA_CORE_EXPORT void WriteViewXlsx(const TViewSheet& Sheet, const QString& Path,
                                     const TXlsxOptions& Options);

} // namespace pivra
