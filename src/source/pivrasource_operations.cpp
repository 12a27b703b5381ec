// The pivot operations the controls call. Each one that changes the layout does so inside one
// update bracket, opened only when something really changes, and publishes nkLayoutChange; the
// normalisation at EndUpdate recomputes levels and flags.
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

#include <vector>

namespace pivra {

using PivotSource::RaiseOutOfRange;

// Works on State alone; Group and Position stay put, so a reopened dimension returns to its old
// place. An Index that finds no dimension, or a fixed dimension, ends the call before the bracket
// opens, so nothing is published.
void TPivraSource::ToggleDimension(TDimGroup Group, int32_t Index, bool ByLevel) {
    const int32_t dim = FindDimension(Group, Index, ByLevel);
    if (dim < 0) return;
    TDimInfo& info = FState.DimInfo->Items(dim);
    if (info.State == psFixed) return;
    BeginUpdate();
    if (info.State == psOpen) {
        info.State = psClosed;
    } else {
        // Reached from every state but open and fixed, so toggling a drilled dimension opens it
        // rather than closing it, and the member it was drilled to is dropped.
        info.State = psOpen;
        info.Member = 0;
    }
    EndUpdate(nkLayoutChange);
}

// Opens at most one dimension: the first closed one placed after Index, or the first of the whole
// group when Index is negative. With places 0 open, 1 drilled and 2 closed, Index 0 gives after =
// 0, passes over place 1 and opens place 2. When none is closed, nothing is published.
void TPivraSource::OpenNextDimension(TDimGroup Group, int32_t Index, bool ByLevel) {
    int32_t after = -1;
    if (Index >= 0) {
        const int32_t dim = FindDimension(Group, Index, ByLevel);
        if (dim < 0) return;
        after = FState.DimInfo->Items(dim).Position;
    }
    const TIArray& list = FState.DimInfo->GroupList(Group, false);
    for (int32_t place = std::max(after + 1, 0); place < list.Count(); ++place) {
        const int32_t dim = list.Items(place);
        // The list is indexed by Position and holds -1 where no dimension has that place.
        if (dim < 0) continue;
        TDimInfo& info = FState.DimInfo->Items(dim);
        if (info.State != psClosed) continue; // drilled, fixed and unset ones are passed over
        BeginUpdate();
        info.State = psOpen;
        info.Member = 0;
        EndUpdate(nkLayoutChange);
        return;
    }
}

// Closes only open dimensions, so drilled ones beyond Index keep their member. The dimension at
// Index itself stays open because the comparison is strict.
void TPivraSource::CollapseAfter(TDimGroup Group, int32_t Index, bool ByLevel) {
    int32_t after = -1; // Index -1: every open dimension of the group
    if (Index != -1) {
        const int32_t dim = FindDimension(Group, Index, ByLevel);
        if (dim < 0) return;
        after = FState.DimInfo->Items(dim).Position;
    }
    std::vector<int32_t> closing;
    for (int32_t dim = 0; dim < FState.DimInfo->Count(); ++dim) {
        const TDimInfo& info = FState.DimInfo->Items(dim);
        if (info.Group == Group && info.State == psOpen && info.Position > after)
            closing.push_back(dim);
    }
    if (closing.empty()) return;
    BeginUpdate();
    for (const int32_t dim : closing) {
        TDimInfo& info = FState.DimInfo->Items(dim);
        info.State = psClosed;
        info.Member = 0;
    }
    EndUpdate(nkLayoutChange);
}

// Drilling again to the same member publishes nothing, while another member replaces the old one
// in a new publication.
void TPivraSource::DrillDimension(int32_t Dim, int32_t Member) {
    if (Dim < 0) return;
    TDimInfo& info = FState.DimInfo->Items(Dim);
    if (info.State == psFixed || (info.State == psDrilled && info.Member == Member)) return;
    BeginUpdate();
    info.State = psDrilled;
    info.Member = Member;
    EndUpdate(nkLayoutChange);
}

void TPivraSource::DrillDimensionAt(TDimGroup Group, int32_t Index, bool ByLevel, int32_t Member) {
    const int32_t dim = FindDimension(Group, Index, ByLevel);
    if (dim >= 0) DrillDimension(dim, Member);
}

// The dimension lands in front of the one at ToIndex, or last in ToGroup when there is none.
// Moving A from 0 to 2 in A, B, C closes the gap (B 0, C 1), takes C's place 1 and pushes C to 2,
// giving B, A, C.
void TPivraSource::MoveDimension(TDimGroup FromGroup, TDimGroup ToGroup, bool ByLevel,
                                 int32_t ToIndex, int32_t FromIndex) {
    if (FromGroup == ToGroup && ToIndex == FromIndex) return;
    BeginUpdate();
    try {
        const int32_t source = FindDimension(FromGroup, FromIndex, ByLevel);
        if (source < 0) RaiseOutOfRange(); // before anything changed: the state stays as it was
        // Looked up before any Position changes, since the shifts below would make ToIndex find
        // another dimension. A missing target is allowed, unlike a missing source.
        const int32_t target = FindDimension(ToGroup, ToIndex, ByLevel);
        TDimInfoArray& infos = *FState.DimInfo;
        TDimInfo& moved = infos.Items(source);

        // Close the gap the dimension leaves in its group.
        for (int32_t dim = 0; dim < infos.Count(); ++dim) {
            TDimInfo& info = infos.Items(dim);
            if (dim != source && info.Group == FromGroup && info.Position > moved.Position)
                --info.Position;
        }
        // Its new place: before the target, or after the others of the target group.
        const int32_t toCount = infos.CountInGroup(ToGroup, false);
        // Within one group the count still includes the moved dimension, so the last place is one
        // less: 2 in a group of three.
        int32_t place = toCount - (moved.Group == ToGroup ? 1 : 0);
        if (target >= 0 && ToIndex < toCount) place = infos.Items(target).Position;
        for (int32_t dim = 0; dim < infos.Count(); ++dim) {
            TDimInfo& info = infos.Items(dim);
            if (dim != source && info.Group == ToGroup && info.Position >= place) ++info.Position;
        }
        moved.Group = ToGroup;
        moved.Position = place;
    } catch (...) {
        // Without this the bracket would stay open and NotifyLinks would remain silent from then
        // on.
        d->CancelUpdate();
        throw;
    }
    EndUpdate(nkLayoutChange);
}

// Exchanges only Group and Position; each dimension takes its State and Member along. Both must
// exist, and this is checked before the first write, so a raise leaves the layout unchanged.
void TPivraSource::SwapDimensions(TDimGroup FromGroup, TDimGroup ToGroup, bool ByLevel,
                                  int32_t ToIndex, int32_t FromIndex) {
    if (FromGroup == ToGroup && ToIndex == FromIndex) return;
    BeginUpdate();
    try {
        const int32_t source = FindDimension(FromGroup, FromIndex, ByLevel);
        const int32_t target = FindDimension(ToGroup, ToIndex, ByLevel);
        if (source < 0 || target < 0) RaiseOutOfRange();
        TDimInfo& first = FState.DimInfo->Items(source);
        TDimInfo& second = FState.DimInfo->Items(target);
        const int32_t firstPosition = first.Position;
        first.Group = ToGroup;
        first.Position = second.Position;
        second.Group = FromGroup;
        second.Position = firstPosition;
    } catch (...) {
        d->CancelUpdate();
        throw;
    }
    EndUpdate(nkLayoutChange);
}

// The cube is switched before the links hear of it, so a link that reads values while handling the
// notification gets the new summary. Inside an open bracket NotifyLinks does nothing.
void TPivraSource::SetCurrentSummary(int32_t Summary) {
    if (FCube && Summary >= 0 && Summary < FCube->SummaryCount()) FCube->SetCurrentSummary(Summary);
    // An index at or above SummaryCount is kept only until the next normalisation of an active
    // source, where ComputeLevels sets it back to 0.
    FState.CurrentSummary = Summary;
    NotifyLinks(nkSummaryChange);
}

} // namespace pivra
