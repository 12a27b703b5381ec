// TCustomPivraGrid: what each cell is, its draw state and its text, and examining a data cell.

#include "dimmap/binning.h"
#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"
#include "source/viewtable.h"

#include <memory>

namespace pivra {

// ---- Display settings

const TDisplaySettings& TCustomPivraGrid::DisplaySettings(int Index) const {
    return FDimensions->SettingsAt(Index);
}

const TDisplaySettings& TCustomPivraGrid::LevelSettings(TDimGroup Group, int Level) const {
    TPivraSource* source = PivraSource();
    // Without a source the index is -1, the same index SummarySettings falls back on, so callers
    // get a settings reference in either case.
    const int dim = source ? source->FindDimension(Group, Level, true) : -1;
    return DisplaySettings(dim);
}

// The source accepts a current summary beyond its summaries, and an application may shorten the
// collection: a missing item reads as the defaults.
const TDisplaySettings& TCustomPivraGrid::SummarySettings() const {
    TPivraSource* source = PivraSource();
    if (!source) return DisplaySettings(-1);
    // Dimensions and summaries share one settings collection, summaries last: with 4 dimensions,
    // summary 1 reads item 5.
    return DisplaySettings(source->DimensionCount() + source->CurrentSummary());
}

// ---- Kinds

TPivraCellKind TCustomPivraGrid::CellKindAt(int ViewRow, int ViewCol) const {
    // View coordinates put the first data cell at (0, 0), and headings have negative rows or
    // columns. The tests run in order and the first match wins, so moving one can change what a
    // cell is.
    const int r = ViewRow, c = ViewCol;
    const bool outliner = FOptions.testFlag(cgOutliner);
    if (c >= 0 && r >= 0) return gkData;
    // With two open row dimensions the captions sit in row -1, columns -2 and -1.
    if (FOpenRowDims > 0 && r == -1 && c >= -FOpenRowDims && c < 0) return gkRowCaption;
    // With two open column dimensions the captions sit in row -3, columns 0 and 1, just above the
    // column labels in rows -2 and -1.
    if (FOpenColDims > 0 && r == -FOpenColDims - 1 && c >= 0 && c < FOpenColDims)
        return gkColCaption;
    if (r >= 0 && c >= -FOpenRowDims && c < 0) return gkRowLabel;
    if (c >= 0 && r >= -FOpenColDims && r < 0) return gkColLabel;
    // With no open column dimension the first formula would give row -1, which the row captions
    // use, so the button sits in row -2 instead.
    if (outliner && FColDims > 0 && c == -1 &&
        ((FOpenColDims > 0 && r == -FOpenColDims - 1) || (FOpenColDims == 0 && r == -2)))
        return gkColOutliner;
    const bool outlinerColumn = GridColOf(c) == 0;
    // Must come before the general outliner test, which would also match this cell in row -1.
    if (outliner && FRowDims > 0 && outlinerColumn && r == -1) return gkRowOutliner;
    if (outliner && outlinerColumn) return gkOutliner;
    return gkBlank;
}

bool TCustomPivraGrid::TPrivate::IsHidden(TDimGroup Group, int GridIndex) const {
    const TGridAxis& axis = Group == dgRows ? q.RowAxis() : q.ColAxis();
    // An index outside the axis counts as hidden, so callers need no range check of their own.
    return GridIndex < 0 || GridIndex >= axis.Count() || axis.IsHidden(GridIndex);
}

// A label that continues its run still shows the run's text when every earlier row (column) of
// the run is hidden. Only the hidden rows before it are walked: the walk stops at the first
// shown one, or at the run's start.
bool TCustomPivraGrid::TPrivate::RunStartsHere(TDimGroup Group, int Level, int Position) {
    TPivraSource* source = q.PivraSource();
    const bool rows = Group == dgRows;
    // Grid index of position 0; adding p relies on positions and grid indexes advancing together.
    const int toGrid = rows ? q.GridRowOf(0) : q.GridColOf(0);
    for (int p = Position - 1; p >= 0; --p) {
        // For a run starting at position 3 with 3 and 4 hidden, position 5 steps back over 4,
        // finds the start at 3 and returns true. If 4 were shown, it would carry the text and the
        // answer would be false.
        if (!IsHidden(Group, toGrid + p)) return false;
        bool isTotal = false, isGroupStart = false;
        source->GetHeaderMember(Group, Level, p, isTotal, isGroupStart);
        if (isGroupStart) return true;
    }
    return false;
}

void TCustomPivraGrid::GetCellInfo(int ViewRow, int ViewCol, TPivraCellKind& Kind,
                                   TPivraDrawState& DrawState, int& Member) {
    // Kind is set even without a source, while DrawState then stays 0. Member is written only for
    // row and column labels, so the caller must initialise it.
    Kind = CellKindAt(ViewRow, ViewCol);
    DrawState = 0;
    TPivraSource* source = PivraSource();
    if (!source) return;
    const bool outliner = FOptions.testFlag(cgOutliner);
    auto outlineFlags = [&](TDimGroup Group, int Level) -> TPivraDrawState {
        if (!outliner) return 0;
        const int dim = source->FindDimension(Group, Level, true);
        if (dim < 0) return 0;
        const TDimInfoFlags flags = source->GetDimFlags(dim);
        if (flags & dfExpandable) return dsExpandable;
        if (flags & dfCollapsible) return dsCollapsible;
        return 0;
    };
    // The outliner buttons follow the state of the group's first dimension, whereas captions
    // follow the flags of the dimension at their own level.
    auto firstDimState = [&](TDimGroup Group) -> TPivraDrawState {
        if (!outliner) return 0;
        const int dim = source->FindDimension(Group, 0, false);
        if (dim < 0) return 0;
        const TDimState state = source->GetDimState(dim);
        if (state == psClosed) return dsExpandable;
        if (state == psOpen) return dsCollapsible;
        return 0;
    };
    auto label = [&](TDimGroup Group, int Level, int Position, TPivraDrawState Base) {
        bool isTotal = false, isGroupStart = false;
        Member = source->GetHeaderMember(Group, Level, Position, isTotal, isGroupStart);
        DrawState = Base;
        if (isTotal) DrawState |= dsTotal;
        const int grid = Group == dgRows ? GridRowOf(Position) : GridColOf(Position);
        // The walk back is made only when the row or column just before is hidden, which spares
        // the usual label the extra source calls.
        if (!isGroupStart && grid > 0 && d->IsHidden(Group, grid - 1))
            isGroupStart = d->RunStartsHere(Group, Level, Position);
        if (isGroupStart) DrawState |= dsGroupStart;
    };
    switch (Kind) {
    case gkBlank:
        DrawState = dsBlank;
        break;
    case gkRowCaption:
        // The level counts from the leftmost caption: with two open row dimensions, column -2 is
        // level 0 and column -1 is level 1.
        DrawState = dsRowCaption | outlineFlags(dgRows, ViewCol + FOpenRowDims);
        break;
    case gkColCaption:
        // Column captions run rightwards from column 0, so the view column is already the level.
        DrawState = dsColCaption | outlineFlags(dgColumns, ViewCol);
        break;
    case gkRowLabel:
        label(dgRows, ViewCol + FOpenRowDims, ViewRow, dsRowLabel);
        break;
    case gkColLabel:
        label(dgColumns, ViewRow + FOpenColDims, ViewCol, dsColLabel);
        break;
    case gkData:
        DrawState = dsData;
        break;
    case gkRowOutliner:
        DrawState = dsRowOutliner | firstDimState(dgRows);
        break;
    case gkColOutliner:
        DrawState = dsColOutliner | firstDimState(dgColumns);
        break;
    case gkOutliner:
        DrawState = dsOutliner;
        break;
    }
}

// ---- Texts

void TCustomPivraGrid::TPrivate::DimensionCaption(TDimGroup Group, int Level, QString& Text) {
    TPivraSource* source = q.PivraSource();
    const int dim = source->FindDimension(Group, Level, true);
    // A display name from the settings wins; the source's own name is asked for only when that is
    // empty and the dimension exists.
    Text = q.DisplaySettings(dim).DisplayName;
    if (Text.isEmpty() && dim >= 0) source->GetDimensionName(dim, Text);
}

void TCustomPivraGrid::TPrivate::MemberLabel(TDimGroup Group, int Level, int Member,
                                             QString& Text) {
    // Text is left as it was when there is no member or no dimension.
    if (Member < 0) return;
    TPivraSource* source = q.PivraSource();
    const int dim = source->FindDimension(Group, Level, true);
    if (dim < 0) return;
    // Without a format the source supplies the text; with one, the member's value is fetched and
    // formatted here.
    const QString& format = q.DisplaySettings(dim).Format;
    if (format.isEmpty()) {
        source->GetMemberName(dim, Member, Text);
    } else {
        Variant value;
        source->GetMemberValue(dim, Member, value);
        Text = FormatVariant(value, format);
    }
}

QString TCustomPivraGrid::TPrivate::DataText(int ViewRow, int ViewCol, int32_t& TotalCount) {
    TPivraSource* source = q.PivraSource();
    const QString& format = q.SummarySettings().Format;
    QString text;
    if (format.isEmpty()) {
        // Both branches pass TotalCount on to the source, since GetCellText needs it to recognise
        // totals whatever the format.
        source->GetValueText(ViewRow, ViewCol, text, TotalCount);
    } else {
        Variant value;
        source->GetValue(ViewRow, ViewCol, value, TotalCount);
        text = FormatVariant(value, format);
    }
    return text;
}

void TCustomPivraGrid::GetCellText(int ViewRow, int ViewCol, QString& Text, TAlignment& Alignment,
                                   TPivraDrawState& DrawState) {
    Text.clear();
    Alignment = taCenter;
    TPivraCellKind kind;
    int member = -1;
    GetCellInfo(ViewRow, ViewCol, kind, DrawState, member);
    TPivraSource* source = PivraSource();
    // DrawState is already filled in at this point, so an inactive source still yields the cell's
    // state, with empty text.
    if (!source || !source->Active()) return;
    switch (kind) {
    case gkRowCaption:
        d->DimensionCaption(dgRows, ViewCol + FOpenRowDims, Text);
        break;
    case gkColCaption:
        d->DimensionCaption(dgColumns, ViewCol, Text);
        break;
    case gkRowLabel:
    case gkColLabel:
        // Only the label that starts a run, or stands in for a hidden start, gets text. The others
        // stay empty, and the drawing code may fill one in when the run's start is scrolled out of
        // view.
        if (!(DrawState & dsGroupStart)) break;
        if (DrawState & dsTotal)
            Text = TotalLabel();
        else if (kind == gkRowLabel)
            d->MemberLabel(dgRows, ViewCol + FOpenRowDims, member, Text);
        else
            d->MemberLabel(dgColumns, ViewRow + FOpenColDims, member, Text);
        break;
    case gkData: {
        int32_t totalCount = 0;
        Text = d->DataText(ViewRow, ViewCol, totalCount);
        // A data cell's total flag is set only here, because it comes with the value; GetCellInfo
        // alone never reports it.
        if (totalCount > 0) DrawState |= dsTotal;
        break;
    }
    default:
        break;
    }
}

// ---- Examining a cell

void TCustomPivraGrid::TPrivate::ExamineCell(const TViewCell& Cell) {
    TPivraSource* source = q.PivraSource();
    // Does nothing unless the source is active, so neither the handler nor the signal fires.
    if (!source || !source->Active()) return;
    // Freed on every path, also when the handler raises.
    auto values = std::make_unique<TValueArray>();
    values->SetSorted(false);
    // Takes the column first, unlike GetValue and GetValueText, which take the row first.
    source->GetCellCoordinates(Cell.X, Cell.Y, *values);
    if (q.OnPivraExamineCell)
        q.OnPivraExamineCell(&q, Cell.X, Cell.Y, source->CurrentSummary(), *values);
    // Emitted after the handler and with the same array, so an exception from the handler skips
    // the signal.
    Q_EMIT q.cellExamined(Cell.X, Cell.Y, source->CurrentSummary(), *values);
}

} // namespace pivra
