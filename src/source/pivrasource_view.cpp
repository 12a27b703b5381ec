// The view: header tables built at every publication, the header lookups (from the tables, or
// computed for a design-time preview without member data), cell coordinates and values, and the
// names and members passed through from the cube.
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

#include "source/analysisview_p.h"

#include "platform/exceptions.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

namespace pivra {

namespace {

// The member count a preview assumes for dimension indexes 0 to 4; later ones take 2.
constexpr std::array<int32_t, 5> kPreviewSpans = {2, 3, 4, 3, 2};

int32_t PreviewMembers(int32_t Dim) {
    return Dim >= 0 && Dim < int32_t(kPreviewSpans.size()) ? kPreviewSpans[size_t(Dim)] : 2;
}

// Stands in for a released table, so that a lookup raises the table's own range error.
const TTwoDimArray& EmptyTable() {
    static const TTwoDimArray empty;
    return empty;
}

// Writes Value at Index of a coordinate that already has Index entries or is one short.
void PutEntry(TSmallIntArray& Coord, int32_t Index, int32_t Value) {
    Coord.SetItems(Index, int16_t(Value));
}

// Positions is what the cube wrote for Levels open dimensions; none at all becomes one total
// position, so that every axis has at least one.
int32_t FilledPositions(int32_t Positions, int32_t Levels, TTwoDimArray& Table) {
    if (Positions > 0 || Levels == 0) return Positions;
    for (int32_t level = 0; level < Levels; ++level)
        Table.SetValue(level, 0, -1);
    return 1;
}

} // namespace

// ---- Building the headers

void TPivraSource::TPrivate::BuildHeaders() {
    const auto release = [this](int32_t Rows, int32_t Cols) {
        AnalysisView.reset();
        q.FRowCount = Rows;
        q.FColCount = Cols;
        RowTable.reset();
        ColTable.reset();
    };
    if (!q.FActive || !q.FCube || q.FState.DimensionCount == 0 || q.FState.DimInfo->Count() == 0 ||
        q.FState.SummaryCount == 0) {
        release(1, 1);
        return;
    }
    if (q.FState.CurrentSummary >= q.FState.SummaryCount) q.FState.CurrentSummary = 0;
    q.FCube->SetCurrentSummary(q.FState.CurrentSummary);

    if (q.FDataLevel == dlValues || q.FDataLevel == dlTotals) {
        TIntArray rowDims, colDims;
        LevelList(dgRows, q.FOpenRowDims, rowDims);
        LevelList(dgColumns, q.FOpenColDims, colDims);
        // New tables replace the old ones only when both are built: a failure keeps the view.
        auto rowTable = std::make_unique<TTwoDimArray>();
        auto colTable = std::make_unique<TTwoDimArray>();
        const bool totals = q.FDataLevel == dlTotals;
        q.FCube->SetSuppressEmpty(totals && !q.FState.SparseRows);
        int32_t rowTuples = q.FCube->GetDimensionTuples(rowDims, q.FState.RowSubtotals, *rowTable);
        q.FCube->SetSuppressEmpty(totals && !q.FState.SparseCols);
        int32_t colTuples = q.FCube->GetDimensionTuples(colDims, q.FState.ColSubtotals, *colTable);
        // The analyst's settings reshape what the cube wrote (and only when there are any).
        std::unique_ptr<TAnalysisView> analysis = ResolveAnalysis();
        if (analysis) {
            rowTuples = ShapeAxis(*analysis, dgRows, rowDims, rowTuples, *rowTable);
            colTuples = ShapeAxis(*analysis, dgColumns, colDims, colTuples, *colTable);
        }
        // Suppression can leave an axis without a position; it still has its one total.
        const int32_t rows = std::max(FilledPositions(rowTuples, rowDims.Count(), *rowTable), 1);
        const int32_t cols = std::max(FilledPositions(colTuples, colDims.Count(), *colTable), 1);
        RowTable = std::move(rowTable);
        ColTable = std::move(colTable);
        AnalysisView = std::move(analysis);
        q.FRowCount = rows;
        q.FColCount = cols;
    } else if (q.FDataLevel == dlNames) {
        release(1, q.FOpenColDims > 0 ? q.FOpenColDims : 1);
    } else {
        release(1, 1);
    }
}

void TPivraSource::TPrivate::LevelList(TDimGroup Group, int32_t OpenDims, TIntArray& List) const {
    for (int32_t level = 0; level < OpenDims; ++level)
        List.SetItems(level, -1);
    const TDimInfoArray& infos = *q.FState.DimInfo;
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        if (info.Group != Group || info.State != psOpen || info.Level < 0) continue;
        if (info.Level >= OpenDims)
            throw Exception(QCoreApplication::translate("pivra::Source", "row error"));
        List.SetItems(info.Level, dim);
    }
    for (int32_t level = 0; level < OpenDims; ++level)
        if (List.Items(level) < 0)
            throw Exception(QCoreApplication::translate("pivra::Source", "row error"));
}

// ---- Header lookups

bool TPivraSource::TPrivate::HasMemberData() const {
    return q.FDataLevel == dlValues || (q.FDataLevel == dlTotals && q.FActive);
}

const TTwoDimArray& TPivraSource::TPrivate::HeaderTable(TDimGroup Group) const {
    const TTwoDimArray* table = Group == dgRows ? RowTable.get() : ColTable.get();
    return table ? *table : EmptyTable();
}

int32_t TPivraSource::GetHeaderMember(TDimGroup Group, int32_t Level, int32_t Index, bool& IsTotal,
                                      bool& IsGroupStart) const {
    if (!d->HasMemberData()) return d->PreviewMember(Group, Level, Index, IsTotal, IsGroupStart);
    const TTwoDimArray& table = d->HeaderTable(Group);
    const int32_t member = table.GetValue(Level, Index);
    IsTotal = member < 0;
    IsGroupStart = Index == 0 || table.GetValue(Level, Index - 1) != member;
    // A member run ends where a run of an outer level ends, even when the next outer value
    // starts with the same member. Total positions stay one run, so that a subtotal and the
    // outer total after it read as one.
    for (int32_t outer = 0; !IsGroupStart && member >= 0 && outer < Level; ++outer)
        IsGroupStart = table.GetValue(outer, Index - 1) != table.GetValue(outer, Index);
    return member;
}

int32_t TPivraSource::TPrivate::PreviewSpan(TDimGroup Group, int32_t Level) const {
    const TDimGroup axis = Group == dgRows ? dgRows : dgColumns;
    const int32_t openDims = axis == dgRows ? q.FOpenRowDims : q.FOpenColDims;
    const bool subtotals = axis == dgRows ? q.FState.RowSubtotals : q.FState.ColSubtotals;
    if (Level >= openDims) return 1;
    return PreviewMembers(q.FindDimension(axis, Level, true)) * PreviewSpan(Group, Level + 1) +
           (subtotals ? 1 : 0);
}

int32_t TPivraSource::TPrivate::PreviewMember(TDimGroup Group, int32_t Level, int32_t Index,
                                              bool& IsTotal, bool& IsGroupStart) const {
    if (Level < 0 || Index < 0) EmptyTable().GetValue(Level, Index); // the table's range error
    const bool subtotals = Group == dgRows ? q.FState.RowSubtotals : q.FState.ColSubtotals;
    int32_t rest = Index;
    for (int32_t level = 0; level <= Level; ++level) {
        const int32_t span = PreviewSpan(Group, level);
        rest %= span;
        if (subtotals && rest == span - 1) {
            IsTotal = true;
            IsGroupStart = level == Level;
            return -1;
        }
    }
    const int32_t span = PreviewSpan(Group, Level + 1);
    IsGroupStart = rest % span == 0;
    IsTotal = false;
    return rest / span;
}

void TPivraSource::GetHeaderSpan(TDimGroup Group, int32_t Level, std::array<int32_t, 2>& Range,
                                 int32_t Index) const {
    const int32_t last = (Group == dgRows ? FRowCount : FColCount) - 1;
    const auto groupStart = [&](int32_t Position) {
        bool isTotal = false, isStart = false;
        GetHeaderMember(Group, Level, Position, isTotal, isStart);
        return isStart;
    };
    Range = {Index, Index};
    while (Range[0] > 0 && !groupStart(Range[0]))
        --Range[0];
    while (Range[1] < last && !groupStart(Range[1] + 1))
        ++Range[1];
}

// ---- Cells

void TPivraSource::TPrivate::CellCoordinate(int32_t Row, int32_t Col, int32_t& TotalCount) {
    const TDimInfoArray& infos = *q.FState.DimInfo;
    if (CellCoord.Count() > infos.Count()) CellCoord.Clear();
    TotalCount = 0;
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        int32_t member = -1;
        if (info.State == psOpen && info.Level >= 0 &&
            (info.Group == dgRows || info.Group == dgColumns)) {
            member = info.Group == dgRows ? HeaderTable(dgRows).GetValue(info.Level, Row)
                                          : HeaderTable(dgColumns).GetValue(info.Level, Col);
            if (member == -1) ++TotalCount;
        } else if (info.State == psDrilled || info.State == psFixed) {
            member = info.Member;
        }
        PutEntry(CellCoord, dim, member);
    }
}

void TPivraSource::GetValueText(int32_t Row, int32_t Col, QString& Text, int32_t& TotalCount) {
    if (!d->CanReadCells()) {
        Text.clear();
        return;
    }
    if (d->AnalysisView) {
        d->ShownText(d->ShownCell(Row, Col, TotalCount, false), Text);
        return;
    }
    d->CellCoordinate(Row, Col, TotalCount);
    FCube->GetSummaryAsString(d->CellCoord, Text);
}

void TPivraSource::GetValue(int32_t Row, int32_t Col, Variant& Value, int32_t& TotalCount) {
    if (!d->CanReadCells()) {
        Value = Variant(QString());
        return;
    }
    if (d->AnalysisView) {
        d->ShownVariant(d->ShownCell(Row, Col, TotalCount, false), Value);
        return;
    }
    d->CellCoordinate(Row, Col, TotalCount);
    FCube->GetSummaryAsVariant(d->CellCoord, Value);
}

bool TPivraSource::GetCellCoordinates(int32_t Col, int32_t Row, TSmallIntArray& Values) const {
    Values.Clear();
    const TDimInfoArray& infos = *FState.DimInfo;
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        int32_t member = -1; // closed, and unset read as closed
        if (info.State == psDrilled || info.State == psFixed) {
            member = info.Member;
        } else if (info.State == psOpen && info.Level >= 0) {
            const bool onRows = info.Group == dgRows;
            const int32_t position = onRows ? Row : Col;
            const TTwoDimArray* table = onRows ? d->RowTable.get() : d->ColTable.get();
            if (position >= 0 && table) member = table->GetValue(info.Level, position);
            if (IsOthersMember(dim, member)) member = -1; // "其他" stands for several members
        }
        PutEntry(Values, dim, member);
    }
    return true;
}

void TPivraSource::GetGraphValue(int32_t DimA, int32_t MemberA, int32_t DimB, int32_t MemberB,
                                 Variant& Value) {
    if (!d->CanReadCells()) {
        Value = Variant(int32_t(0));
        return;
    }
    const TDimInfoArray& infos = *FState.DimInfo;
    if (d->CellCoord.Count() > infos.Count()) d->CellCoord.Clear();
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        int32_t member = -1;
        if (info.State == psDrilled || info.State == psFixed)
            member = info.Member;
        else if (dim == DimB)
            member = MemberB;
        else if (dim == DimA)
            member = MemberA;
        PutEntry(d->CellCoord, dim, member);
    }
    if (d->AnalysisView) {
        // Totals over the kept members of every filtered dimension left at all members.
        std::vector<TMemberPart> parts = d->BaseParts(*d->AnalysisView);
        for (int32_t dim = 0; dim < infos.Count(); ++dim)
            if (d->CellCoord.Items(dim) >= 0)
                parts[size_t(dim)] = TMemberPart{d->CellCoord.Items(dim)};
        const TSummary* summary = d->ShownSummary();
        if (!summary) return;
        const TCombinedValue value = CombineParts(FCube->DataCache(), *summary, parts);
        Value =
            value.Found ? value.Value : Variant(int32_t(0)).AsType(uint16_t(summary->DataType()));
        if (value.Found && IsShareMode(FState.Analysis.ShowAs))
            Value = d->GraphShare(value.Value.AsDouble(), DimA, DimB, parts);
        return;
    }
    FCube->GetSummaryAsVariant(d->CellCoord, Value);
}

// A point's share, as the grid shows its cells': over the total of its mode, with the point's
// dimensions on the other axis (a row's total), on the rows (a column's total), all of them
// (the grand total), or its deepest one on the rows, else on the columns (the parent run's).
double TPivraSource::TPrivate::GraphShare(double Value, int32_t DimA, int32_t DimB,
                                          std::vector<TMemberPart>& Parts) {
    const TDimInfoArray& infos = *q.FState.DimInfo;
    const TShowValuesAs mode = q.FState.Analysis.ShowAs;
    const auto on = [&](int32_t Dim, TDimGroup Group) {
        return Dim >= 0 && Dim < infos.Count() && infos.Items(Dim).Group == Group &&
               infos.Items(Dim).State == psOpen;
    };
    const auto deepest = [&](TDimGroup Group) {
        int32_t found = -1;
        for (const int32_t dim : {DimA, DimB})
            if (on(dim, Group) && (found < 0 || infos.Items(dim).Level > infos.Items(found).Level))
                found = dim;
        return found;
    };
    for (const int32_t dim : {DimA, DimB}) {
        if (dim < 0 || dim >= infos.Count()) continue;
        const bool widen = mode == svGrandTotal || (mode == svRowTotal && on(dim, dgColumns)) ||
                           (mode == svColumnTotal && on(dim, dgRows)) ||
                           (mode == svParentTotal &&
                            dim == (deepest(dgRows) >= 0 ? deepest(dgRows) : deepest(dgColumns)));
        if (widen) Parts[size_t(dim)] = AnalysisView->AllOf(dim);
    }
    const TCombinedValue base = CombineParts(q.FCube->DataCache(), *ShownSummary(), Parts);
    const double whole = base.Found ? base.Value.AsDouble() : 0;
    return whole == 0 ? 0 : Value / whole;
}

// ---- Names and members

void TPivraSource::GetDimensionName(int32_t Dim, QString& Text) const {
    Text.clear();
    if (FActive && FCube) FCube->GetDimensionName(Dim, Text);
}

void TPivraSource::GetSummaryName(int32_t Summary, QString& Text) const {
    Text.clear();
    if (FActive && FCube) FCube->GetSummaryName(Summary, Text);
}

int32_t TPivraSource::GetMemberCount(int32_t Dim) const {
    if (!FCube || (FDataLevel != dlValues && FDataLevel != dlTotals)) return 0;
    return FCube->GetValueCount(Dim);
}

void TPivraSource::GetMemberName(int32_t Dim, int32_t Member, QString& Text) const {
    Text.clear();
    if (IsOthersMember(Dim, Member)) {
        Text = OthersMemberName();
        return;
    }
    if (FCube && (FDataLevel == dlValues || FDataLevel == dlTotals))
        FCube->GetValueAsString(Dim, Member, Text);
}

void TPivraSource::GetMemberValue(int32_t Dim, int32_t Member, Variant& Value) const {
    if (IsOthersMember(Dim, Member)) {
        Value = Variant(kOthersMemberName);
        return;
    }
    if (FCube && (FDataLevel == dlValues || FDataLevel == dlTotals))
        FCube->GetValueAsVariant(Dim, Member, Value);
    else
        Value = Variant(QString());
}

} // namespace pivra
