// TPivraSource as a component: its links, the update bracket and the publication, the cube it
// reads and the state accessors. The state rules live in pivrasource_state.cpp, the pivot
// operations in pivrasource_operations.cpp, the view in pivrasource_view.cpp and the stream form in
// pivrasource_stream.cpp.
#include "source/pivrasource.h"
#include "source/pivrasource_p.h"

#include "source/analysisview_p.h"

#include "platform/designer.h"

#include <QMetaMethod>
#include <algorithm>

namespace pivra {

// ---- TPivraDataLink

TPivraDataLink::~TPivraDataLink() {
    SetPivraSource(nullptr);
}

void TPivraDataLink::SetPivraSource(TPivraSource* Source) {
    if (Source == FPivraSource) return;
    if (FPivraSource) FPivraSource->RemoveLink(this);
    if (Source) Source->AddLink(this);
    FPivraSource = Source;
    Notify(nkSourceChange);
}

void TPivraDataLink::Notify(TPivraNotifyKind) {}

// ---- Creation and destruction

TPivraSource::TPivraSource(QObject* Owner) : QObject(Owner), d(std::make_unique<TPrivate>(*this)) {
    d->BuildDimensionInfo();
}

TPivraSource::~TPivraSource() {
    Destroying();
    while (!FLinks.empty())
        FLinks.back()->SetPivraSource(nullptr);
    if (FCube) {
        d->Attaching = true; // the cube's SetCubeReference(nullptr) must not publish any more
        FCube->RemoveSource(this);
    }
    FCube = nullptr;
}

// ---- Links

void TPivraSource::AddLink(TPivraDataLink* Link) {
    if (!Link) return;
    // A link belongs to one source: leaving the old one keeps its list free of a stale entry.
    if (Link->FPivraSource && Link->FPivraSource != this) Link->FPivraSource->RemoveLink(Link);
    if (std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end()) FLinks.push_back(Link);
    Link->FPivraSource = this;
}

void TPivraSource::RemoveLink(TPivraDataLink* Link) {
    const auto it = std::find(FLinks.begin(), FLinks.end(), Link);
    if (it == FLinks.end()) return;
    Link->FPivraSource = nullptr;
    FLinks.erase(it);
}

// ---- Update bracket and publication

void TPivraSource::SaveState(TPivotState& State) const {
    State.Assign(FState);
}

void TPivraSource::RestoreState(const TPivotState& State) {
    BeginUpdate();
    try {
        d->ApplyState(State);
    } catch (...) {
        d->CancelUpdate();
        throw;
    }
    EndUpdate(nkNewDimensions);
}

void TPivraSource::BeginUpdate() {
    ++FUpdateCount;
}

void TPivraSource::EndUpdate(TPivraNotifyKind Kind) {
    d->ComputeLevels();
    if (FUpdateCount > 1) {
        --FUpdateCount;
        return;
    }
    try {
        if (OnBeforePivot ||
            isSignalConnected(QMetaMethod::fromSignal(&TPivraSource::beforePivot))) {
            if (OnBeforePivot) OnBeforePivot(this);
            Q_EMIT beforePivot();
            d->ComputeLevels(); // the handler may have pivoted; its changes join this publication
        }
        d->BuildHeaders();
    } catch (...) {
        // A failed publication must not leave the bracket open: that would silence the source.
        FUpdateCount = 0;
        throw;
    }
    FUpdateCount = 0;
    NotifyLinks(Kind);
    if (OnAfterPivot) OnAfterPivot(this);
    Q_EMIT afterPivot();
}

void TPivraSource::TPrivate::CancelUpdate() {
    if (q.FUpdateCount > 0) --q.FUpdateCount;
}

void TPivraSource::NotifyLinks(TPivraNotifyKind Kind) {
    if (FUpdateCount > 0) return;
    // Last registered first; a link may leave (or make others leave) while it is told.
    for (size_t i = FLinks.size(); i-- > 0;)
        if (i < FLinks.size()) FLinks[i]->Notify(Kind);
    const TComponentState state = ComponentState();
    if (state.Contains(csDesigning) && !state.Contains(csLoading) &&
        (Kind == nkSummaryChange || Kind == nkLayoutChange))
        NotifyDesigner(this);
    const TNotifyEvent* event = nullptr;
    void (TPivraSource::*signal)() = nullptr;
    switch (Kind) {
    case nkStateChange:
        event = &OnStateChange;
        signal = &TPivraSource::stateChanged;
        break;
    case nkSummaryChange:
        event = &OnSummaryChange;
        signal = &TPivraSource::summaryChanged;
        break;
    case nkLayoutChange:
        event = &OnLayoutChange;
        signal = &TPivraSource::layoutChanged;
        break;
    case nkNewDimensions:
        event = &OnNewDimensions;
        signal = &TPivraSource::newDimensions;
        break;
    case nkSourceChange:
        break;
    }
    if (event && *event) (*event)(this);
    if (signal) Q_EMIT(this->*signal)();
}

// ---- Sparse settings

void TPivraSource::SetSparseRows(bool Value) {
    // While a form is read, the value belongs to the state the reader gathers: the published
    // property and the defined one share the name, and the reader hands both to this setter.
    if (ComponentState().Contains(csLoading)) {
        d->LoadingState.SparseRows = Value;
        return;
    }
    if (!FActive || Value == FState.SparseRows) return;
    BeginUpdate();
    FState.SparseRows = Value;
    EndUpdate(nkLayoutChange);
    NotifyDesigner(this);
}

void TPivraSource::SetSparseCols(bool Value) {
    if (ComponentState().Contains(csLoading)) {
        d->LoadingState.SparseCols = Value;
        return;
    }
    if (!FActive || Value == FState.SparseCols) return;
    BeginUpdate();
    FState.SparseCols = Value;
    EndUpdate(nkLayoutChange);
    NotifyDesigner(this);
}

// ---- The cube

void TPivraSource::SetPivraCube(TPivraCube* Value) {
    if (Value == FCube) return;
    d->Attaching = true;
    try {
        if (FCube) FCube->RemoveSource(this);
        if (Value) Value->AddSource(this);
    } catch (...) {
        d->Attaching = false;
        throw;
    }
    d->Attaching = false;
    FCube = Value;
    CubeStateChanged(nkStateChange);
}

void TPivraSource::SetCubeReference(TPivraCube* Cube) {
    FCube = Cube;
    // The cube leaves on its own (it is being destroyed): the source becomes inactive and its
    // links see the empty view rather than tables of a cube that is gone.
    if (!Cube && !d->Attaching && !ComponentState().Contains(csDestroying))
        CubeStateChanged(nkStateChange);
}

void TPivraSource::CubeStateChanged(int32_t Kind) {
    if (d->InCubeStateChanged) return;
    d->InCubeStateChanged = true;
    try {
        if (Kind == nkStateChange) {
            FDataLevel = FCube ? FCube->DataLevel() : dlNone;
            FActive = FCube && FDataLevel != dlNone;
            d->BuildDimensionInfo();
        }
        NotifyLinks(TPivraNotifyKind(Kind));
    } catch (...) {
        d->InCubeStateChanged = false;
        throw;
    }
    d->InCubeStateChanged = false;
}

bool TPivraSource::UsesDimension(int32_t Index) const {
    const TDimInfoArray& infos = *FState.DimInfo;
    return Index >= 0 && Index < infos.Count() && infos.Items(Index).State != psClosed;
}

bool TPivraSource::UsesSummary(int32_t Index) const {
    return FState.CurrentSummary == Index;
}

void TPivraSource::Notification(QObject* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCube.data()) SetCubeReference(nullptr);
}

// ---- State accessors

TDimGroup TPivraSource::GetDimGroup(int32_t Dim) const {
    return FState.DimInfo->Items(Dim).Group;
}

TDimState TPivraSource::GetDimState(int32_t Dim) const {
    return FState.DimInfo->Items(Dim).State;
}

TDimInfoFlags TPivraSource::GetDimFlags(int32_t Dim) const {
    return FState.DimInfo->Items(Dim).Flags;
}

int32_t TPivraSource::GetDimMember(int32_t Dim) const {
    return FState.DimInfo->Items(Dim).Member;
}

int32_t TPivraSource::GetDimPosition(int32_t Dim, bool ByLevel) const {
    const TDimInfo& info = FState.DimInfo->Items(Dim);
    return ByLevel ? info.Level : info.Position;
}

int32_t TPivraSource::GetGroupDimCount(TDimGroup Group, bool OpenOnly) const {
    return FState.DimInfo->CountInGroup(Group, OpenOnly);
}

int32_t TPivraSource::FindDimension(TDimGroup Group, int32_t Index, bool ByLevel) const {
    return FState.DimInfo->FindByIndex(Group, Index, ByLevel);
}

} // namespace pivra
