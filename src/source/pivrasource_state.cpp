// The pivot state's own rules: normalisation (levels and outline flags), the state built for a
// cube's dimensions (keeping what can be kept of the old one), and applying a saved state.
#include "source/pivrasource.h"

#include "dimmap/bindata.h"

#include <vector>

namespace pivra {

namespace {

bool ClosedOrOpen(TDimState State) {
    return State == psClosed || State == psOpen;
}

// The cube's dimensions are its loaded dimension items, in map order.
std::vector<const TCubeDim*> LoadedDimensionItems(const TCubeDims& Map) {
    std::vector<const TCubeDim*> items;
    for (int i = 0; i < Map.Count(); ++i) {
        const TCubeDim* item = Map.Items(i);
        if (item->Active() && item->DimensionType() == dimDimension) items.push_back(item);
    }
    return items;
}

// Binned as a single-value set: such a dimension is pinned to that value by the map.
bool IsFixedByMap(const TCubeDim* Item) {
    return Item && Item->BinType() == binSet && !Item->StartValue().isEmpty();
}

} // namespace

// ---- Normalisation

void TPivraSource::ComputeLevels() {
    TDimInfoArray& infos = *FState.DimInfo;
    if (!FActive || FState.DimensionCount == 0 || infos.Count() == 0 || FState.SummaryCount == 0) {
        FOpenRowDims = FOpenColDims = FRowDims = FColDims = 0;
        return;
    }
    // Only open dimensions of the rows and columns have a level; the group passes give those.
    for (int32_t dim = 0; dim < infos.Count(); ++dim)
        infos.Items(dim).Level = -1;
    ComputeGroupLevels(dgRows, FOpenRowDims, FRowDims);
    ComputeGroupLevels(dgColumns, FOpenColDims, FColDims);
    if (FState.CurrentSummary >= FState.SummaryCount) FState.CurrentSummary = 0;
}

void TPivraSource::ComputeGroupLevels(TDimGroup Group, int32_t& OpenDims, int32_t& Dims) {
    TDimInfoArray& infos = *FState.DimInfo;
    const TIArray& list = infos.GroupList(Group, false);
    std::vector<int32_t> order; // the group's dimensions in Position order; holes -1
    for (int32_t place = 0; place < list.Count(); ++place)
        order.push_back(list.Items(place));

    // Backward: each dimension's flags tell what the next closed-or-open one after it is.
    int32_t next = -1;
    for (size_t k = order.size(); k-- > 0;) {
        if (order[k] < 0) continue;
        TDimInfo& info = infos.Items(order[k]);
        info.Flags = next < 0                            ? 0
                     : infos.Items(next).State == psOpen ? TDimInfoFlags(dfCollapsible)
                                                         : TDimInfoFlags(dfExpandable);
        if (ClosedOrOpen(info.State)) next = order[k];
    }
    // Forward: open dimensions take levels 0, 1, 2 ... in Position order.
    OpenDims = 0;
    for (const int32_t dim : order) {
        if (dim < 0) continue;
        TDimInfo& info = infos.Items(dim);
        if (info.State == psOpen) info.Level = OpenDims++;
    }
    Dims = infos.CountInGroup(Group, false);
}

// ---- The state for the cube's dimensions

void TPivraSource::BuildDimensionInfo() {
    BeginUpdate();
    try {
        if (FActive && FCube && FCube->DimensionCount() > 0 && FCube->SummaryCount() > 0) {
            const int32_t dimensions = FCube->DimensionCount();
            const int32_t summaries = FCube->SummaryCount();
            // A state without names (read from a stream) is kept as it stands when it fits the
            // cube; one with names is matched dimension by dimension.
            const bool retain = FState.DimInfo->FieldNames().isEmpty() &&
                                dimensions == FState.DimensionCount &&
                                summaries == FState.SummaryCount;
            if (FState.CurrentSummary >= summaries) FState.CurrentSummary = 0;
            FState.DimensionCount = dimensions;
            FState.SummaryCount = summaries;
            FOpenRowDims = FOpenColDims = FRowDims = FColDims = FOtherDims = 0;

            const std::vector<const TCubeDim*> items =
                FCube->DimensionMap() ? LoadedDimensionItems(*FCube->DimensionMap())
                                      : std::vector<const TCubeDim*>();
            std::unique_ptr<TDimInfoArray> old = std::move(FState.DimInfo);
            FState.DimInfo = std::make_unique<TDimInfoArray>(dimensions);
            for (int32_t dim = 0; dim < dimensions; ++dim)
                LayoutDimension(dim, size_t(dim) < items.size() ? items[size_t(dim)] : nullptr,
                                *old, retain);
            FState.RowSubtotals = FState.ColSubtotals = true;
        }
    } catch (...) {
        CancelUpdate();
        throw;
    }
    EndUpdate(nkNewDimensions);
}

void TPivraSource::LayoutDimension(int32_t Dim, const TCubeDim* Item, const TDimInfoArray& Old,
                                   bool Retain) {
    TDimInfo& info = FState.DimInfo->Items(Dim);
    const QString fieldName = Item ? Item->Fieldname() : QString();
    FState.DimInfo->FieldNames().append(fieldName);
    info.Member = 0;
    int32_t oldDim = -1;
    if (Retain && Dim < Old.Count()) {
        const TDimInfo& was = Old.Items(Dim);
        info.Group = was.Group;
        info.State = was.State;
        info.Member = was.Member;
        info.Position = was.Position;
        info.Level = was.Level;
    } else if (!Retain && Old.IndexOfName(fieldName, oldDim) && oldDim < Old.Count()) {
        const TDimInfo& was = Old.Items(oldDim);
        info.Group = was.Group;
        info.State = was.State;
        info.Member = was.Member;
    } else if (IsFixedByMap(Item)) {
        info.State = psFixed;
    } else if (FOpenColDims > 0) {
        info.Group = dgRows;
        info.Member = -1;
        info.State = FOpenRowDims == 0 ? psOpen : psClosed;
    } else {
        info.Group = dgColumns;
        info.State = psOpen;
        info.Member = -1;
    }

    if (IsFixedByMap(Item)) {
        info.State = psFixed;
        info.Group = dgFixed;
        info.Member = FirstFixedMember(Dim, *Item);
    } else if (info.Group == dgFixed || info.State == psFixed) {
        // Fixed before, but the map no longer pins it: it comes back as an open row.
        info.Group = dgRows;
        info.State = psOpen;
    }
    if (!Retain) PlaceDimension(info);
}

void TPivraSource::PlaceDimension(TDimInfo& Info) {
    const bool open = Info.State == psOpen;
    if (Info.Group == dgRows) {
        Info.Position = FRowDims++;
        Info.Level = open ? FOpenRowDims++ : -1;
    } else if (Info.Group == dgColumns) {
        Info.Position = FColDims++;
        Info.Level = open ? FOpenColDims++ : -1;
    } else {
        Info.Position = Info.Level = FOtherDims++;
    }
}

int32_t TPivraSource::FirstFixedMember(int32_t Dim, const TCubeDim& Item) const {
    const QString other =
        Item.BinData() ? Item.BinData()->OtherBinName() : TBinData().OtherBinName();
    const int32_t members = GetMemberCount(Dim);
    for (int32_t member = 0; member < members; ++member) {
        QString name;
        GetMemberName(Dim, member, name);
        if (name != other) return member;
    }
    return 0;
}

// ---- Applying a saved state

void TPivraSource::ApplyState(const TPivotState& State) {
    if (&State != &FState) {
        FState.DimensionCount = State.DimensionCount;
        if (!FState.DimInfo) FState.DimInfo = std::make_unique<TDimInfoArray>(0);
        if (State.DimInfo)
            FState.DimInfo->Assign(*State.DimInfo);
        else
            FState.DimInfo = std::make_unique<TDimInfoArray>(0);
        FState.CurrentSummary = State.CurrentSummary;
        FState.SummaryCount = State.SummaryCount;
        FState.SparseRows = State.SparseRows;
        FState.SparseCols = State.SparseCols;
        FState.Analysis = State.Analysis;
    }
    FState.RowSubtotals = FState.ColSubtotals = true;
    const TDimInfoArray& infos = *FState.DimInfo;
    FRowDims = infos.CountInGroup(dgRows, false);
    FOpenRowDims = infos.CountInGroup(dgRows, true);
    FColDims = infos.CountInGroup(dgColumns, false);
    FOpenColDims = infos.CountInGroup(dgColumns, true);
    // Every record counts, whatever its group: a fixed dimension (stored unplaced) or one of the
    // other group must not make a stored layout look as if it were for another cube.
    FState.DimensionCount = infos.Count();
    BuildDimensionInfo();
}

} // namespace pivra
