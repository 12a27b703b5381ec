#pragma once
// TViewSheet: a cross-tab laid out as the cells of one sheet, for the writers that hand a view on
// as a table (CSV, workbook). Top down:
//   - the heading row: the summary's name, then each dimension pinned to one member
//     ("SaleYear = 2004");
//   - with open column dimensions, the caption row: their names along the first data columns;
//   - one label row per open column level, outermost first; the last of them holds the row
//     dimensions' names in the row label columns;
//   - without open column dimensions, one header row instead: the row dimensions' names and the
//     summary's name over the data column;
//   - one row per row position: its labels, then its values.
// Labels stand on the first position of each run ("小計/總計" for subtotals and totals); the run's
// other cells are empty, and RunEnd gives where the run ends for writers that merge cells.
// The sheet reads the table in place; it must outlive the sheet.

#include "source/viewtable.h"

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pivra {

enum TSheetRole : uint8_t {
    srBlank,      // the corner, and the heading row right of its texts
    srHeading,    // the heading's texts
    srCaption,    // a dimension's name, or the summary's over the data column
    srLabel,      // a member label, or a cell that continues its run
    srTotalLabel, // the label of a subtotal or total position, or a cell continuing its run
    srData,       // a value
    srTotalData,  // a value in a subtotal or total row or column
};

class PIVRA_CORE_EXPORT TViewSheet {
public:
    explicit TViewSheet(const TViewTable& Table);

    int32_t RowCount() const { return FHeaderRows + int32_t(FTable.RowLabels.size()); }
    int32_t ColCount() const;
    // The rows above the first data row and the columns left of the first data column.
    int32_t HeaderRows() const { return FHeaderRows; }
    int32_t LabelCols() const { return int32_t(FTable.RowDimensions.size()); }

    TSheetRole Role(int32_t Row, int32_t Col) const;
    QString Text(int32_t Row, int32_t Col) const;
    // The value of a data cell (Row >= HeaderRows, Col >= LabelCols).
    const Variant& Value(int32_t Row, int32_t Col) const {
        return FTable.Raw[size_t(Row - FHeaderRows)][size_t(Col - LabelCols())];
    }
    // The text of a data cell (Row >= HeaderRows, Col >= LabelCols).
    const QString& ValueText(int32_t Row, int32_t Col) const {
        return FTable.Values[size_t(Row - FHeaderRows)][size_t(Col - LabelCols())];
    }
    // For a label cell that starts a run: the last sheet column (column labels) or the last sheet
    // row (row labels) of the run; -1 for any other cell.
    int32_t RunEnd(int32_t Row, int32_t Col) const;

    const TViewTable& Table() const { return FTable; }

private:
    // The sheet row of column level Level's labels, and of the row dimensions' names.
    int32_t ColLabelRow(int32_t Level) const { return FFirstLabelRow + Level; }
    int32_t NamesRow() const { return FHeaderRows - 1; }
    // Whether position Index of an axis is a subtotal or total position at Level, and at its
    // innermost level (where every subtotal is one).
    bool IsTotal(bool Rows, int32_t Level, int32_t Index) const;
    bool IsTotalPosition(bool Rows, int32_t Index) const;

    const TViewTable& FTable;
    int32_t FFirstLabelRow = 0; // the sheet row of the outermost column labels
    int32_t FHeaderRows = 0;
};

} // namespace pivra
