// TCustomPivraGrid: fitted columns. A column is fitted to the widest text among its shown cells,
// each measured with the font it is drawn in, plus the room the drawing keeps around a text and
// beside an open / close image.

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"

#include "ui/flagscope.h"

#include <QFontMetrics>

namespace pivra {

namespace {

// Left offset, right margin and the grid line: a fitted text never touches the next cell.
constexpr int TextMargin = 2 + 3 + 1;
// A fitted column is never narrower than this, so that it stays easy to grab.
constexpr int MinFitWidth = 8;

} // namespace

const TFont* TCustomPivraGrid::TPrivate::TextFontOf(TPivraDrawState DrawState) const {
    if (DrawState & dsData) return q.FDataFont;
    if (DrawState & (dsRowCaption | dsColCaption)) return q.FCaptionFont;
    if (DrawState & (dsRowLabel | dsColLabel)) return q.FLabelFont;
    return q.Font();
}

void TCustomPivraGrid::SetAutoFitColumns(bool Value) {
    if (FAutoFitColumns == Value) return;
    FAutoFitColumns = Value;
    if (Value && FLaidOut) FitColumns();
}

int TCustomPivraGrid::TPrivate::FitWidthOf(int ACol) {
    int widest = 0;
    const int viewCol = q.ViewColOf(ACol);
    for (int row = 0; row < q.RowCount(); ++row) {
        if (IsHidden(dgRows, row) || q.RowHeights(row) == 0) continue;
        QString text;
        TAlignment alignment;
        TPivraDrawState state = 0;
        q.GetCellText(q.ViewRowOf(row), viewCol, text, alignment, state);
        if (text.isEmpty()) continue;
        int width = QFontMetrics(TextFontOf(state)->ToQFont()).horizontalAdvance(text);
        if (state & (dsExpandable | dsCollapsible)) width += ImageSize;
        widest = std::max(widest, width);
    }
    return std::max(widest + TextMargin, MinFitWidth);
}

void TCustomPivraGrid::FitColumn(int ACol) {
    if (!d->CanExport() || ACol < FOutlinerCols || ACol >= ColCount()) return;
    if (d->IsHidden(dgColumns, ACol) || ColWidths(ACol) == 0) return;
    const int width = d->FitWidthOf(ACol);
    TFlagScope sizing(FSizing);
    SetColWidths(ACol, width);
}

void TCustomPivraGrid::FitColumns() {
    if (!d->CanExport()) return;
    for (int col = FOutlinerCols; col < ColCount(); ++col)
        FitColumn(col);
}

} // namespace pivra
