/*
 * Maps sheet coordinates onto a TViewTable without copying it. Role decides what a cell is, and
 * Text and RunEnd start from that answer before they index the table. Header rows and label
 * columns are subtracted to turn a sheet cell into a table position.
 */
#include "source/viewsheet.h"

#include <algorithm>

namespace pivra {

TViewSheet::TViewSheet(const TViewTable& Table) : FTable(Table) {
    const int32_t colLevels = int32_t(Table.ColDimensions.size());
    // The heading row, then the caption row and the label rows, or the one header row.
    FFirstLabelRow = 2;
    // With two column levels the rows are 0 heading, 1 captions, 2 and 3 labels, so data starts at
    // row 4 and the names stand in row 3. With none, row 1 is the one header row and data starts
    // at row 2.
    FHeaderRows = colLevels > 0 ? 2 + colLevels : 2;
}

int32_t TViewSheet::ColCount() const {
    // The heading can be wider than the cross-tab: one label column, two data columns and five
    // heading texts give five columns.
    return std::max(LabelCols() + int32_t(FTable.ColLabels.size()), int32_t(FTable.Heading.size()));
}

bool TViewSheet::IsTotal(bool Rows, int32_t Level, int32_t Index) const {
    return (Rows ? FTable.RowTotals : FTable.ColTotals)[size_t(Index)][size_t(Level)];
}

bool TViewSheet::IsTotalPosition(bool Rows, int32_t Index) const {
    const int32_t levels = Rows ? LabelCols() : int32_t(FTable.ColDimensions.size());
    // A subtotal of an outer level totals every inner level as well.
    return levels > 0 && IsTotal(Rows, levels - 1, Index);
}

TSheetRole TViewSheet::Role(int32_t Row, int32_t Col) const {
    if (Row == 0) return Col < FTable.Heading.size() ? srHeading : srBlank;
    const int32_t labelCols = LabelCols();
    const int32_t dataCols = int32_t(FTable.ColLabels.size());
    const int32_t colLevels = int32_t(FTable.ColDimensions.size());
    // Columns that exist only because of a long heading end here, which keeps the lookups below
    // inside the table's arrays.
    if (Col >= labelCols + dataCols) return srBlank;
    if (Row >= FHeaderRows) {
        const int32_t r = Row - FHeaderRows;
        if (Col < labelCols) return IsTotal(true, Col, r) ? srTotalLabel : srLabel;
        return IsTotalPosition(true, r) || IsTotalPosition(false, Col - labelCols) ? srTotalData
                                                                                   : srData;
    }
    // This test comes before the tests by level because the names row is row 1 without column
    // levels and the last label row otherwise.
    if (Row == NamesRow() && Col < labelCols) return srCaption;
    if (colLevels == 0) return Col == labelCols ? srCaption : srBlank; // the summary's name
    if (Row == 1) return Col - labelCols < colLevels && Col >= labelCols ? srCaption : srBlank;
    if (Col < labelCols) return srBlank;
    return IsTotal(false, Row - FFirstLabelRow, Col - labelCols) ? srTotalLabel : srLabel;
}

QString TViewSheet::Text(int32_t Row, int32_t Col) const {
    const int32_t labelCols = LabelCols();
    switch (Role(Row, Col)) {
    case srHeading:
        return FTable.Heading[Col];
    case srCaption:
        // Three kinds of text share the caption role, so the position tells them apart: row
        // dimension names, the summary's name over the data column, then column dimension names.
        if (Row == NamesRow() && Col < labelCols) return FTable.RowDimensions[Col];
        if (FTable.ColDimensions.isEmpty()) return FTable.Heading.value(0);
        return FTable.ColDimensions[Col - labelCols];
    case srLabel:
    case srTotalLabel:
        if (Row >= FHeaderRows) return FTable.RowLabels[size_t(Row - FHeaderRows)][Col];
        return FTable.ColLabels[size_t(Col - labelCols)][Row - FFirstLabelRow];
    case srData:
    case srTotalData:
        return FTable.Values[size_t(Row - FHeaderRows)][size_t(Col - labelCols)];
    case srBlank:
        break;
    }
    return {};
}

int32_t TViewSheet::RunEnd(int32_t Row, int32_t Col) const {
    const TSheetRole role = Role(Row, Col);
    if (role != srLabel && role != srTotalLabel) return -1;
    const int32_t labelCols = LabelCols();
    const int32_t span =
        Row >= FHeaderRows ? FTable.RowSpans[size_t(Row - FHeaderRows)][size_t(Col)]
                           : FTable.ColSpans[size_t(Col - labelCols)][size_t(Row - FFirstLabelRow)];
    // A cell that continues a run has a label role too, but its span is 0. A row label at sheet
    // row 4 with span 3 ends at row 6; a span of 1 returns the cell's own index, so there is
    // nothing to merge.
    if (span == 0) return -1;
    return (Row >= FHeaderRows ? Row : Col) + span - 1;
}

} // namespace pivra
