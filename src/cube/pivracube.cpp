/*
 * Opens and closes a cube in step with its dataset and answers reads from the built cache. A
 * change in the dataset reaches SetActive through the data link; SetActive fires the events, and
 * OpenCache settles the data level before RunBuild runs the build with or without the progress
 * dialog. FDataLevel is the state shared by it all: Active() is derived from it, and TPivraCube
 * compares it with the level its sources were last told. Requests that arrive during a build are
 * queued, cancel the build where a dialog runs, and are carried out after it has unwound.
 */
#include "cube/pivracube.h"

#include "arrays/memoryguard.h"
#include "cube/progressdialog.h"
#include "platform/dataset.h"
#include "platform/uiservices.h"

#include <QMetaMethod>
#include <algorithm>
#include <new>

namespace pivra {

// ---- The data link

void TMultiDimDataLink::ActiveChanged() {
    // A dataset that closes in the middle of a build also comes through here; SetActive then
    // queues the close instead of clearing the cache under the build.
    FCube->SetActive(Active());
}

// ---- Construction and destruction

TCustomDataStore::TCustomDataStore(QObject* Owner)
    : QObject(Owner), FDataCache(std::make_unique<TDataCache>()),
      FDataLink(std::make_unique<TMultiDimDataLink>(this)),
      FDimensionMap(std::make_unique<TCubeDims>(this)),
      FInternalSource(std::make_unique<TDataSource>()) {
    FDimensionMap->SetCubeMap(true);
    FInternalSource->SetSubComponent(true);
    FDataLink->SetDataSource(FInternalSource.get());
    SetActive(FDataLink->Active());
}

TCustomDataStore::~TCustomDataStore() {
    Destroying();
    // Unbinding the link closes the cube, without events since it is being destroyed.
    FDataLink->SetDataSource(nullptr);
    // The link goes before the source it was bound to. The cache must still exist up to here,
    // because the close set off by the unbinding clears it.
    FDataLink.reset();
    FInternalSource.reset();
    FDataCache->Clear();
}

// ---- Properties

void TCustomDataStore::SetDesignDataLevel(TCubeDataLevel Value) {
    // The flag records that a change was made, not a net difference: going from dlTotals to
    // dlNames and back leaves it set. Nothing is reopened here.
    if (Value == FDesignDataLevel) return;
    FDesignDataLevel = Value;
    FDesignLevelChanged = true;
}

void TCustomDataStore::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet) RemoveFreeNotification(FDataSet);
    if (Value) FreeNotification(Value);
    // Stored before the internal source is told, since that call can open or close the cube
    // through the link, and handlers run by it should already see the new dataset.
    FDataSet = Value;
    FInternalSource->SetDataSet(Value);
}

void TCustomDataStore::SetDimensionMap(TCubeDims* Value) {
    if (!Value || Value == FDimensionMap.get()) return; // the cube always has its own map
    FDimensionMap->Assign(Value);
    FDimensionMap->SetCubeMap(true);
}

void TCustomDataStore::SetMaxDimensions(int32_t Value) {
    FMaxDimensions = std::min(Value, 16);
}

void TCustomDataStore::Notification(QObject* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataSet) {
        FDataSet = nullptr; // the data source clears its own reference
    }
}

// ---- Opening and closing

void TCustomDataStore::SetActive(bool Value) {
    // OpenCache stores the level before it builds, so during a build Active() is already true: a
    // request to open ends here, while a request to close goes on to be queued.
    if (Value == Active()) return;
    if (DeferWhileBuilding([this, Value] { SetActive(Value); })) return;
    const bool destroying = ComponentState().Contains(csDestroying);
    if (Value) {
        DoBeforeOpen();
        bool opened = true;
        try {
            OpenCache();
        } catch (...) {
            // The level is reset along with the cache, so that Active() reports a closed cube to
            // whoever catches the error.
            FDataLevel = dlNone;
            CloseCache();
            // A build cancelled for a request made meanwhile has not failed: it gave way.
            if (FDeferredRequests.empty()) throw;
            opened = false;
        }
        if (opened) DoAfterOpen();
        // The queue can be filled even after a build that completed, when no later poll noticed
        // the cancel. The sources hear of this open's outcome first, then the requests run and
        // report their own changes. After a cancelled build, a queued SetActive(false) finds the
        // cube closed and returns at once.
        if (!FDeferredRequests.empty()) {
            StateChanged();
            RunDeferredRequests();
            return;
        }
    } else {
        if (!destroying) DoBeforeClose();
        // BeforeClose handlers still see the loaded cube; from here on Active() is false, so
        // AfterClose handlers see a closed one.
        FDataLevel = dlNone;
        CloseCache();
        if (!destroying) DoAfterClose();
    }
    StateChanged();
}

void TCustomDataStore::OpenCache() {
    if (FCacheOpen) return;
    // ComputeDataLevel comes last because it stores the level, which makes the cube count as
    // active. In design mode a level of dlNone also ends here without a build.
    if (!FDataLink->DataSource() || !FDataLink->Active() || !ComputeDataLevel()) {
        FDataLevel = dlNone;
        return;
    }
    FDataCache->Open();
    RunBuild();
    // Reached only when the build returned normally; an exception leaves both open flags unset and
    // SetActive clears what was partly built.
    FCacheOpen = true;
    FDataCache->SetOpen(true);
}

void TCustomDataStore::CloseCache() {
    FDataCache->Clear();
    FDataCache->SetOpen(false);
    FCacheOpen = false;
}

bool TCustomDataStore::ComputeDataLevel() {
    FDataLevel = Designing() ? FDesignDataLevel : dlTotals;
    return FDataLevel != dlNone;
}

void TCustomDataStore::RunBuild() {
    // Clears the flag on an exception too; otherwise the requests run after a cancelled build
    // would be queued again instead of carried out.
    struct TBuildingScope {
        bool& Flag;
        explicit TBuildingScope(bool& Building) : Flag(Building) { Flag = true; }
        ~TBuildingScope() { Flag = false; }
    } building(FBuilding);
    // The progress logic records a failed work also when its message is empty, so no failed
    // build passes for a finished one.
    RunWithProgress(FShowProgressDialog, [this](TProgressDialog*) {
        // An allocation that fails anywhere in the build (not only in an array, which the
        // memory guard refuses itself) fails the build with the guard's error.
        try {
            BuildCube();
        } catch (const std::bad_alloc&) {
            // Without the dialog this error reaches the caller as it is. With the dialog it is
            // caught there, and ExecuteProgressDialog raises an ECacheError that carries only its
            // text.
            RaiseLowCapacity();
        }
    });
}

bool TCustomDataStore::DeferWhileBuilding(std::function<void()> Request) {
    if (!FBuilding) return false;
    // The build reads the dataset and writes the cache and the map: closing or remapping under
    // it would pull them away mid-record. The poll that let this request through reports the
    // cancel, and the build unwinds before the request runs.
    FDeferredRequests.push_back(std::move(Request));
    // With no current dialog nothing is cancelled: the build runs to its end and the request waits
    // for it.
    if (TProgressDialog* dialog = ProgressDialog()) dialog->CancelButtonClick();
    return true;
}

void TCustomDataStore::RunDeferredRequests() {
    std::vector<std::function<void()>> requests;
    // The queue is emptied before the first request runs. A request may start a new build, and
    // SetActive reads a filled queue as a sign that the build gave way, so old entries would hide
    // a real failure. If a request throws, those after it are dropped.
    requests.swap(FDeferredRequests);
    for (const std::function<void()>& request : requests)
        request();
}

TCapacityErrorEvent TCustomDataStore::LowCapacityHandler() const {
    // With an empty handler RunUnderLowCapacity keeps eaFail, so in design mode the error
    // propagates.
    if (Designing()) return {};
    if (!isSignalConnected(QMetaMethod::fromSignal(&TCustomDataStore::lowCapacity)))
        return OnLowCapacity;
    auto* self = const_cast<TCustomDataStore*>(this);
    // The handler is copied, so assigning OnLowCapacity later does not affect a build under way.
    // Receivers share the handler's Action and run after it, so they can overrule its answer. The
    // result holds a plain pointer to the cube and must not outlive it.
    return [self, handler = OnLowCapacity](TErrorAction& Action) {
        if (handler) handler(Action);
        Q_EMIT self->lowCapacity(&Action);
    };
}

// ---- Events

void TCustomDataStore::DoBeforeOpen() {
    if (BeforeOpen) BeforeOpen(this);
    Q_EMIT cubeOpening();
}
void TCustomDataStore::DoAfterOpen() {
    if (AfterOpen) AfterOpen(this);
    Q_EMIT cubeOpened();
}
void TCustomDataStore::DoBeforeClose() {
    if (BeforeClose) BeforeClose(this);
    Q_EMIT cubeClosing();
}
void TCustomDataStore::DoAfterClose() {
    if (AfterClose) AfterClose(this);
    Q_EMIT cubeClosed();
}
void TCustomDataStore::DoRefresh(TCubeDims* DimMap) {
    if (OnRefresh) OnRefresh(this, DimMap);
    Q_EMIT mapRefreshed(DimMap);
}

// ---- Access operations

bool TCustomDataStore::CanDropDimension(int32_t) {
    return true;
}
bool TCustomDataStore::CanDropSummary(int32_t) {
    return true;
}

namespace {

// The item of Map that is the Index-th loaded dimension (Dimension) or summary, or nullptr.
const TCubeDim* LoadedItem(const TCubeDims& Map, int32_t Index, bool Dimension) {
    const int item = Map.LoadedItemIndex(Index, Dimension);
    return item >= 0 ? Map.Items(item) : nullptr;
}

} // namespace

void TCustomDataStore::GetDimensionName(int32_t Index, QString& Name) const {
    const TCubeDim* item = LoadedItem(*FDimensionMap, Index, true);
    Name = item ? item->Name() : QString();
    if (Name.isEmpty()) FDataCache->GetDimensionName(Index, Name);
}

void TCustomDataStore::GetSummaryName(int32_t Index, QString& Name) const {
    const TCubeDim* item = LoadedItem(*FDimensionMap, Index, false);
    Name = item ? item->Name() : QString();
    if (Name.isEmpty()) FDataCache->GetSummaryName(Index, Name);
}

int32_t TCustomDataStore::GetValueCount(int32_t Dim) const {
    return FDataCache->GetValueCount(Dim);
}

void TCustomDataStore::GetValueAsString(int32_t Dim, int32_t ValueIndex, QString& Text) const {
    FDataCache->GetValueAsString(Dim, ValueIndex, Text);
}

void TCustomDataStore::GetValueAsVariant(int32_t Dim, int32_t ValueIndex, Variant& Value) const {
    FDataCache->GetValueAsVariant(Dim, ValueIndex, Value);
}

void TCustomDataStore::GetSummaryAsString(const TSmallIntArray& Coord, QString& Text) {
    FDataCache->GetSummaryAsString(Coord, Text);
}

void TCustomDataStore::GetSummaryAsVariant(const TSmallIntArray& Coord, Variant& Value) {
    FDataCache->GetSummaryAsVariant(Coord, Value);
}

void TCustomDataStore::SetCurrentSummary(int32_t Value) {
    if (Value == FDataCache->CurrentSummary()) return;
    FDataCache->SetCurrentSummary(Value);
    StateChanged();
}

int32_t TCustomDataStore::GetDimensionTuples(const TIntArray& Dims, bool Totals,
                                             TTwoDimArray& Tuples) {
    return FDataCache->GetDimensionTuples(Dims, Totals, Tuples);
}

bool TCustomDataStore::NeedsGrouping() const {
    for (int i = 0; i < FDimensionMap->Count(); ++i) {
        const TCubeDim& item = *FDimensionMap->Items(i);
        if (item.IsBinned() || !item.Active()) return true;
    }
    return false;
}

// ---- TPivraCube

TPivraCube::TPivraCube(QObject* Owner) : TCustomDataStore(Owner) {}

// Sources are detached here because the base destructor, which closes the cube, no longer reaches
// this class's StateChanged and could not tell them.
TPivraCube::~TPivraCube() {
    Destroying();
    while (!FSources.empty())
        RemoveSource(FSources.back());
}

void TPivraCube::AddSource(TCubeSource* Source) {
    // Refusing duplicates keeps one entry per source, so a change is told once and a single erase
    // in RemoveSource detaches it.
    if (!Source || std::find(FSources.begin(), FSources.end(), Source) != FSources.end()) return;
    FSources.push_back(Source);
    Source->SetCubeReference(this);
}

void TPivraCube::RemoveSource(TCubeSource* Source) {
    const auto it = std::find(FSources.begin(), FSources.end(), Source);
    if (it == FSources.end()) return;
    Source->SetCubeReference(nullptr);
    FSources.erase(it);
}

void TPivraCube::NotifySources(int32_t Kind) {
    // Counting down with a fresh bounds check lets a source detach itself while being told. With
    // three sources, if the one at 2 removes itself, 1 and 0 still follow; if two entries go at
    // once, index 1 fails the check and is passed over.
    for (size_t i = FSources.size(); i-- > 0;)
        if (i < FSources.size()) FSources[i]->CubeStateChanged(Kind);
}

void TPivraCube::StateChanged() {
    if (DataLevel() == FNotifiedLevel) return;
    // Stored before anyone is told, so a nested call at the same level returns at once.
    FNotifiedLevel = DataLevel();
    if (FNotifiedLevel != dlNone) {
        TCubeDims& map = *DimensionMap();
        int32_t dim = 0;
        for (int i = 0; i < map.Count(); ++i) {
            TCubeDim& item = *map.Items(i);
            // The cache numbers loaded dimensions alone, so dim advances only on those. For a
            // loaded dimension, a summary, an unloaded dimension and a loaded dimension, the first
            // item takes count 0 and the last count 1.
            if (item.Active() && item.DimensionType() == dimDimension)
                item.SetValueCount(GetValueCount(dim++));
        }
    }
    NotifySources(0);
}

// Index is a position in the map, while sources know dimensions by their order among the loaded
// ones. With a loaded, an unloaded and a loaded dimension, Index 2 counts two loaded, so sources
// are asked about dimension 1. Index should name a dimension item: for a summary the count stands
// for the last loaded dimension before it.
bool TPivraCube::CanDropDimension(int32_t Index) {
    const TCubeDims& map = *DimensionMap();
    if (Index < 0 || Index >= map.Count() || !map.Items(Index)->Active()) return true;
    int32_t loaded = 0;
    for (int i = 0; i <= Index; ++i)
        if (map.Items(i)->Active() && map.Items(i)->DimensionType() == dimDimension) ++loaded;
    for (const TCubeSource* source : FSources)
        if (loaded > 0 && source->UsesDimension(loaded - 1)) return false;
    return true;
}

// Works as CanDropDimension does, counting loaded items of any type other than dimDimension. After
// one loaded dimension and one loaded summary, a second loaded summary at Index 2 is asked about
// as summary 1.
bool TPivraCube::CanDropSummary(int32_t Index) {
    const TCubeDims& map = *DimensionMap();
    if (Index < 0 || Index >= map.Count() || !map.Items(Index)->Active()) return true;
    int32_t loaded = 0;
    for (int i = 0; i <= Index; ++i)
        if (map.Items(i)->Active() && map.Items(i)->DimensionType() != dimDimension) ++loaded;
    for (const TCubeSource* source : FSources)
        if (loaded > 0 && source->UsesSummary(loaded - 1)) return false;
    return true;
}

void TPivraCube::ShowCubeEditor() {
    UiService<TCubeEditorService>().ShowCubeEditor(this);
}

} // namespace pivra
