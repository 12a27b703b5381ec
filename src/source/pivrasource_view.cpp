// The view: header tables built at every publication, the header lookups (from the tables, or
// computed for a design-time preview without member data), cell coordinates and values, and the
// names and members passed through from the cube.
#include "source/pivrasource.h"

#include "source/analysisview_p.h"

#include "platform/exceptions.h"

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

void TPivraSource::BuildHeaders() {
    const auto release = [this](int32_t Rows, int32_t Cols) {
        FAnalysisView.reset();
        FRowCount = Rows;
        FColCount = Cols;
        FRowTable.reset();
        FColTable.reset();
    };
    if (!FActive || !FCube || FState.DimensionCount == 0 || FState.DimInfo->Count() == 0 ||
        FState.SummaryCount == 0) {
        release(1, 1);
        return;
    }
    if (FState.CurrentSummary >= FState.SummaryCount) FState.CurrentSummary = 0;
    FCube->SetCurrentSummary(FState.CurrentSummary);

    if (FDataLevel == dlValues || FDataLevel == dlTotals) {
        TIntArray rowDims, colDims;
        LevelList(dgRows, FOpenRowDims, rowDims);
        LevelList(dgColumns, FOpenColDims, colDims);
        // New tables replace the old ones only when both are built: a failure keeps the view.
        auto rowTable = std::make_unique<TTwoDimArray>();
        auto colTable = std::make_unique<TTwoDimArray>();
        const bool totals = FDataLevel == dlTotals;
        FCube->SetSuppressEmpty(totals && !FState.SparseRows);
        int32_t rowTuples = FCube->GetDimensionTuples(rowDims, FState.RowSubtotals, *rowTable);
        FCube->SetSuppressEmpty(totals && !FState.SparseCols);
        int32_t colTuples = FCube->GetDimensionTuples(colDims, FState.ColSubtotals, *colTable);
        // The analyst's settings reshape what the cube wrote (and only when there are any).
        std::unique_ptr<TAnalysisView> analysis = ResolveAnalysis();
        if (analysis) {
            rowTuples = ShapeAxis(*analysis, dgRows, rowDims, rowTuples, *rowTable);
            colTuples = ShapeAxis(*analysis, dgColumns, colDims, colTuples, *colTable);
        }
        // Suppression can leave an axis without a position; it still has its one total.
        const int32_t rows = std::max(FilledPositions(rowTuples, rowDims.Count(), *rowTable), 1);
        const int32_t cols = std::max(FilledPositions(colTuples, colDims.Count(), *colTable), 1);
        FRowTable = std::move(rowTable);
        FColTable = std::move(colTable);
        FAnalysisView = std::move(analysis);
        FRowCount = rows;
        FColCount = cols;
    } else if (FDataLevel == dlNames) {
        release(1, FOpenColDims > 0 ? FOpenColDims : 1);
    } else {
        release(1, 1);
    }
}

void TPivraSource::LevelList(TDimGroup Group, int32_t OpenDims, TIntArray& List) const {
    for (int32_t level = 0; level < OpenDims; ++level)
        List.SetItems(level, -1);
    const TDimInfoArray& infos = *FState.DimInfo;
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        if (info.Group != Group || info.State != psOpen || info.Level < 0) continue;
        if (info.Level >= OpenDims) throw Exception(QStringLiteral("row error"));
        List.SetItems(info.Level, dim);
    }
    for (int32_t level = 0; level < OpenDims; ++level)
        if (List.Items(level) < 0) throw Exception(QStringLiteral("row error"));
}

// ---- Header lookups

bool TPivraSource::HasMemberData() const {
    return FDataLevel == dlValues || (FDataLevel == dlTotals && FActive);
}

const TTwoDimArray& TPivraSource::HeaderTable(TDimGroup Group) const {
    const TTwoDimArray* table = Group == dgRows ? FRowTable.get() : FColTable.get();
    return table ? *table : EmptyTable();
}

int32_t TPivraSource::GetHeaderMember(TDimGroup Group, int32_t Level, int32_t Index, bool& IsTotal,
                                      bool& IsGroupStart) const {
    if (!HasMemberData()) return PreviewMember(Group, Level, Index, IsTotal, IsGroupStart);
    const TTwoDimArray& table = HeaderTable(Group);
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

int32_t TPivraSource::PreviewSpan(TDimGroup Group, int32_t Level) const {
    const TDimGroup axis = Group == dgRows ? dgRows : dgColumns;
    const int32_t openDims = axis == dgRows ? FOpenRowDims : FOpenColDims;
    const bool subtotals = axis == dgRows ? FState.RowSubtotals : FState.ColSubtotals;
    if (Level >= openDims) return 1;
    return PreviewMembers(FindDimension(axis, Level, true)) * PreviewSpan(Group, Level + 1) +
           (subtotals ? 1 : 0);
}

int32_t TPivraSource::PreviewMember(TDimGroup Group, int32_t Level, int32_t Index, bool& IsTotal,
                                    bool& IsGroupStart) const {
    if (Level < 0 || Index < 0) EmptyTable().GetValue(Level, Index); // the table's range error
    const bool subtotals = Group == dgRows ? FState.RowSubtotals : FState.ColSubtotals;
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

void TPivraSource::CellCoordinate(int32_t Row, int32_t Col, int32_t& TotalCount) {
    const TDimInfoArray& infos = *FState.DimInfo;
    if (FCellCoord.Count() > infos.Count()) FCellCoord.Clear();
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
        PutEntry(FCellCoord, dim, member);
    }
}

void TPivraSource::GetValueText(int32_t Row, int32_t Col, QString& Text, int32_t& TotalCount) {
    if (!CanReadCells()) {
        Text.clear();
        return;
    }
    if (FAnalysisView) {
        ShownText(ShownCell(Row, Col, TotalCount, false), Text);
        return;
    }
    CellCoordinate(Row, Col, TotalCount);
    FCube->GetSummaryAsString(FCellCoord, Text);
}

void TPivraSource::GetValue(int32_t Row, int32_t Col, Variant& Value, int32_t& TotalCount) {
    if (!CanReadCells()) {
        Value = Variant(QString());
        return;
    }
    if (FAnalysisView) {
        ShownVariant(ShownCell(Row, Col, TotalCount, false), Value);
        return;
    }
    CellCoordinate(Row, Col, TotalCount);
    FCube->GetSummaryAsVariant(FCellCoord, Value);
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
            const TTwoDimArray* table = onRows ? FRowTable.get() : FColTable.get();
            if (position >= 0 && table) member = table->GetValue(info.Level, position);
            if (IsOthersMember(dim, member)) member = -1; // "其他" stands for several members
        }
        PutEntry(Values, dim, member);
    }
    return true;
}

void TPivraSource::GetGraphValue(int32_t DimA, int32_t MemberA, int32_t DimB, int32_t MemberB,
                                 Variant& Value) {
    if (!CanReadCells()) {
        Value = Variant(int32_t(0));
        return;
    }
    const TDimInfoArray& infos = *FState.DimInfo;
    if (FCellCoord.Count() > infos.Count()) FCellCoord.Clear();
    for (int32_t dim = 0; dim < infos.Count(); ++dim) {
        const TDimInfo& info = infos.Items(dim);
        int32_t member = -1;
        if (info.State == psDrilled || info.State == psFixed)
            member = info.Member;
        else if (dim == DimB)
            member = MemberB;
        else if (dim == DimA)
            member = MemberA;
        PutEntry(FCellCoord, dim, member);
    }
    if (FAnalysisView) {
        // Totals over the kept members of every filtered dimension left at all members.
        std::vector<TMemberPart> parts = BaseParts(*FAnalysisView);
        for (int32_t dim = 0; dim < infos.Count(); ++dim)
            if (FCellCoord.Items(dim) >= 0) parts[size_t(dim)] = TMemberPart{FCellCoord.Items(dim)};
        const TSummary* summary = ShownSummary();
        if (!summary) return;
        const TCombinedValue value = CombineParts(FCube->DataCache(), *summary, parts);
        Value =
            value.Found ? value.Value : Variant(int32_t(0)).AsType(uint16_t(summary->DataType()));
        return;
    }
    FCube->GetSummaryAsVariant(FCellCoord, Value);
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
        Text = kOthersMemberName;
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
