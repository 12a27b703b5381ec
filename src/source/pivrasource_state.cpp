// The pivot state's own rules: normalisation (levels and outline flags), the state built for a
// cube's dimensions (keeping what can be kept of the old one), and applying a saved state.
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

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

void TPivraSource::TPrivate::ComputeLevels() {
    TDimInfoArray& infos = *q.FState.DimInfo;
    if (!q.FActive || q.FState.DimensionCount == 0 || infos.Count() == 0 ||
        q.FState.SummaryCount == 0) {
        q.FOpenRowDims = q.FOpenColDims = q.FRowDims = q.FColDims = 0;
        return;
    }
    // Only open dimensions of the rows and columns have a level; the group passes give those.
    for (int32_t dim = 0; dim < infos.Count(); ++dim)
        infos.Items(dim).Level = -1;
    ComputeGroupLevels(dgRows, q.FOpenRowDims, q.FRowDims);
    ComputeGroupLevels(dgColumns, q.FOpenColDims, q.FColDims);
    if (q.FState.CurrentSummary >= q.FState.SummaryCount) q.FState.CurrentSummary = 0;
}

void TPivraSource::TPrivate::ComputeGroupLevels(TDimGroup Group, int32_t& OpenDims, int32_t& Dims) {
    TDimInfoArray& infos = *q.FState.DimInfo;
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

void TPivraSource::TPrivate::BuildDimensionInfo() {
    q.BeginUpdate();
    try {
        if (q.FActive && q.FCube && q.FCube->DimensionCount() > 0 && q.FCube->SummaryCount() > 0) {
            const int32_t dimensions = q.FCube->DimensionCount();
            const int32_t summaries = q.FCube->SummaryCount();
            // A state without names (read from a stream) is kept as it stands when it fits the
            // cube; one with names is matched dimension by dimension.
            const bool retain = q.FState.DimInfo->FieldNames().isEmpty() &&
                                dimensions == q.FState.DimensionCount &&
                                summaries == q.FState.SummaryCount;
            if (q.FState.CurrentSummary >= summaries) q.FState.CurrentSummary = 0;
            q.FState.DimensionCount = dimensions;
            q.FState.SummaryCount = summaries;
            q.FOpenRowDims = q.FOpenColDims = q.FRowDims = q.FColDims = OtherDims = 0;

            const std::vector<const TCubeDim*> items =
                q.FCube->DimensionMap() ? LoadedDimensionItems(*q.FCube->DimensionMap())
                                        : std::vector<const TCubeDim*>();
            std::unique_ptr<TDimInfoArray> old = std::move(q.FState.DimInfo);
            q.FState.DimInfo = std::make_unique<TDimInfoArray>(dimensions);
            for (int32_t dim = 0; dim < dimensions; ++dim)
                LayoutDimension(dim, size_t(dim) < items.size() ? items[size_t(dim)] : nullptr,
                                *old, retain);
            q.FState.RowSubtotals = q.FState.ColSubtotals = true;
        }
    } catch (...) {
        CancelUpdate();
        throw;
    }
    q.EndUpdate(nkNewDimensions);
}

void TPivraSource::TPrivate::LayoutDimension(int32_t Dim, const TCubeDim* Item,
                                             const TDimInfoArray& Old, bool Retain) {
    TDimInfo& info = q.FState.DimInfo->Items(Dim);
    const QString fieldName = Item ? Item->Fieldname() : QString();
    q.FState.DimInfo->FieldNames().append(fieldName);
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
    } else if (q.FOpenColDims > 0) {
        info.Group = dgRows;
        info.Member = -1;
        info.State = q.FOpenRowDims == 0 ? psOpen : psClosed;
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

void TPivraSource::TPrivate::PlaceDimension(TDimInfo& Info) {
    const bool open = Info.State == psOpen;
    if (Info.Group == dgRows) {
        Info.Position = q.FRowDims++;
        Info.Level = open ? q.FOpenRowDims++ : -1;
    } else if (Info.Group == dgColumns) {
        Info.Position = q.FColDims++;
        Info.Level = open ? q.FOpenColDims++ : -1;
    } else {
        Info.Position = Info.Level = OtherDims++;
    }
}

int32_t TPivraSource::TPrivate::FirstFixedMember(int32_t Dim, const TCubeDim& Item) const {
    const QString other =
        Item.BinData() ? Item.BinData()->OtherBinName() : TBinData().OtherBinName();
    const int32_t members = q.GetMemberCount(Dim);
    for (int32_t member = 0; member < members; ++member) {
        QString name;
        q.GetMemberName(Dim, member, name);
        if (name != other) return member;
    }
    return 0;
}

// ---- Applying a saved state

void TPivraSource::TPrivate::ApplyState(const TPivotState& State) {
    if (&State != &q.FState) {
        q.FState.DimensionCount = State.DimensionCount;
        if (!q.FState.DimInfo) q.FState.DimInfo = std::make_unique<TDimInfoArray>(0);
        if (State.DimInfo)
            q.FState.DimInfo->Assign(*State.DimInfo);
        else
            q.FState.DimInfo = std::make_unique<TDimInfoArray>(0);
        q.FState.CurrentSummary = State.CurrentSummary;
        q.FState.SummaryCount = State.SummaryCount;
        q.FState.SparseRows = State.SparseRows;
        q.FState.SparseCols = State.SparseCols;
        q.FState.Analysis = State.Analysis;
    }
    q.FState.RowSubtotals = q.FState.ColSubtotals = true;
    const TDimInfoArray& infos = *q.FState.DimInfo;
    q.FRowDims = infos.CountInGroup(dgRows, false);
    q.FOpenRowDims = infos.CountInGroup(dgRows, true);
    q.FColDims = infos.CountInGroup(dgColumns, false);
    q.FOpenColDims = infos.CountInGroup(dgColumns, true);
    // Every record counts, whatever its group: a fixed dimension (stored unplaced) or one of the
    // other group must not make a stored layout look as if it were for another cube.
    q.FState.DimensionCount = infos.Count();
    BuildDimensionInfo();
}

} // namespace pivra
