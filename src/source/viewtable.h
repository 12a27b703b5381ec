#pragma once
// TViewTable: the cross-tab of a source as a table of texts and values, read once from the
// source and then written out (viewwriters.h: aligned text, CSV, JSON, tab-separated copy).
// `pivra view`, the grid's CSV export and copy and the demo's Export CSV read their tables here;
// TPivraTableModel reads single header positions and cells through the same functions.
//
// Labels follow the grid: a run of one member (or of subtotal and total positions, which read as
// one run) shows its label on its first position, "小計/總計" at totals. A table may hold a
// subset of the view's positions (the grid leaves its hidden rows and columns out, a copy takes
// the selection); its runs are then counted over the positions it holds, so a run whose first
// positions are left out shows its label on its first position held.

#include "platform/variant.h"
#include "source/excelformat.h"
#include "source/pivotstate.h"

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pivra {

class TPivraSource;

// The label of a subtotal or total position, in the language in force (platform/language.h).
PIVRA_CORE_EXPORT QString TotalLabel();
// Its source text, "小計/總計": what TotalLabel reads while no translation is loaded.
extern PIVRA_CORE_EXPORT const QString kTotalLabel;

// The texts a table is read with. The defaults are the source's own: the dimension's name as its
// caption, the member's name as its label, the current summary's value text. A control that shows
// other texts (display names, formats) reads its table through a derived class.
class PIVRA_CORE_EXPORT TViewTexts {
public:
    explicit TViewTexts(TPivraSource& Source) : FSource(Source) {}
    virtual ~TViewTexts() = default;
    TPivraSource& Source() const { return FSource; }

    // The caption of the open dimension at Level of Group.
    virtual QString DimensionCaption(TDimGroup Group, int32_t Level);
    // The label of member Member (>= 0) of the open dimension at Level of Group.
    virtual QString MemberLabel(TDimGroup Group, int32_t Level, int32_t Member);
    // The text of the cell at view row Row, column Col of the current summary.
    virtual QString CellText(int32_t Row, int32_t Col);

private:
    TPivraSource& FSource;
};

// The label of Member at Level of Group: TotalLabel() for a total (Member < 0), else the member's.
PIVRA_CORE_EXPORT QString HeaderLabel(TViewTexts& Texts, TDimGroup Group, int32_t Level,
                                      int32_t Member);

// What one header position of Group reads, per open level, outermost first.
struct PIVRA_CORE_EXPORT THeaderPosition {
    QStringList Labels;       // the member's label, TotalLabel() where the level totals
    std::vector<bool> Totals; // the level totals here
    std::vector<bool> Starts; // a run of the level starts here
};
PIVRA_CORE_EXPORT THeaderPosition ReadHeaderPosition(TViewTexts& Texts, TDimGroup Group,
                                                     int32_t Position);

// No record contributes to the cell at view row Row, column Col of the current summary: GetValue
// gives the summary type's 0 there and GetValueText an empty text. True as well where the source
// has no values to give (no cube, or a cube loaded without totals).
PIVRA_CORE_EXPORT bool IsEmptyViewCell(TPivraSource& Source, int32_t Row, int32_t Col);

// The value GetValue gives for a cell; empty where no record contributes to it.
PIVRA_CORE_EXPORT Variant ViewCellValue(TPivraSource& Source, int32_t Row, int32_t Col);

// What a source shows, as the grid labels it.
struct PIVRA_CORE_EXPORT TViewTable {
    QStringList RowDimensions, ColDimensions; // captions of the open dimensions, outermost first
    // The view position of each table row (column), ascending; 0, 1, ... for the whole view.
    std::vector<int32_t> RowPositions, ColPositions;
    // Per table row (column), one label per open level: the run's label at its first position,
    // "" where a run continues.
    std::vector<QStringList> RowLabels, ColLabels;
    // Per table row (column) and open level: at the first position of a run the number of table
    // rows (columns) the run covers, 0 where a run continues.
    std::vector<std::vector<int32_t>> RowSpans, ColSpans;
    // Per table row (column) and open level: the position is a subtotal or total at that level.
    std::vector<std::vector<bool>> RowTotals, ColTotals;
    std::vector<std::vector<QString>> Values; // [row][column]: the cell's text
    // [row][column]: the value GetValue gives; empty where no record contributes to the cell
    std::vector<std::vector<Variant>> Raw;
    // The name of the summary shown, for the writers to name it (the text's and the CSV's corner
    // cell, the JSON's "summary"); empty: they name none.
    QString Summary;
    // The summary's name, then "Name = Member" for each dimension drilled or fixed to one member
    // (the heading of the exports).
    QStringList Heading;
    TValueFormat ValueFormat; // how the values are shown: their kind and display format

    // The label of the run that table row Row (column Col) belongs to, at Level: what a copy
    // shows on every position of the run.
    QString FullRowLabel(size_t Row, qsizetype Level) const;
    QString FullColLabel(size_t Col, qsizetype Level) const;
};

// Reads the whole view of an active source with its own texts.
PIVRA_CORE_EXPORT TViewTable ReadViewTable(TPivraSource& Source);

// Reads the view positions Rows and Columns (ascending) with Texts. The heading and the value
// format are the source's (ViewHeading, ViewValueFormat); a control that shows others sets them
// afterwards.
PIVRA_CORE_EXPORT TViewTable ReadViewTable(TViewTexts& Texts, const std::vector<int32_t>& Rows,
                                           const std::vector<int32_t>& Cols);

} // namespace pivra
