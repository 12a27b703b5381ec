#pragma once
// The cube component. TCustomDataStore turns the records of a dataset into a cube: it follows its
// dataset through an internal data source and a data link (TMultiDimDataLink), builds itself when
// the dataset opens and clears itself when it closes. Which fields are dimensions and which are
// summaries, and which of them are loaded, is described by its dimension map. TPivraCube is the
// published class that forms place; it adds the sources that read the cube and are told when it
// changes.
//
// Events in order: on opening BeforeOpen, the build, AfterOpen, then the sources are told; on
// closing BeforeClose, clear, AfterClose, then the sources; a failed open fires BeforeOpen only
// and leaves the cube closed. During destruction no open or close event fires.

#include "arrays/numericarrays.h"
#include "arrays/twodimarray.h"
#include "cube/datacache.h"
#include "cube/lowcapacity.h"
#include "cube/servergroupingmode.h"
#include "dimmap/cubedim.h"
#include "platform/component.h"
#include "platform/dataset.h"
#include "platform/datasource.h"

#include "pivra/core_export.h"
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pivra {

class TDataSet;
class TPivraCube;
class TProgressDialog;

// How much of a cube is loaded.
enum TCubeDataLevel : uint8_t {
    dlNone = 0,   // nothing; the cube is closed
    dlNames = 1,  // dimensions and summaries with their names and formats, no values
    dlValues = 2, // dimension values, no cell index (summaries cannot be read)
    dlTotals = 3, // everything: the level of every cube outside design mode
};

class TCustomDataStore;

// The cube's side of its dataset: opens or closes the cube when the dataset opens or closes.
class PIVRA_CORE_EXPORT TMultiDimDataLink : public TDataLink {
public:
    explicit TMultiDimDataLink(TCustomDataStore* Cube) : FCube(Cube) {}
    void LayoutChanged() override {} // the layout of the dataset changes nothing here

protected:
    void ActiveChanged() override;

private:
    TCustomDataStore* FCube; // the cube that owns the link
};

// What a cube asks of a source that reads it (the pivot source implements it).
class PIVRA_CORE_EXPORT TCubeSource {
public:
    virtual ~TCubeSource() = default;
    // The cube changed its state (Kind 0).
    virtual void CubeStateChanged(int32_t Kind) = 0;
    // The cube takes (Cube) or drops (nullptr) the source.
    virtual void SetCubeReference(TPivraCube* Cube) = 0;
    // Whether the source's pivot state shows loaded dimension Index (a state other than closed)
    // or reads loaded summary Index as its current summary.
    virtual bool UsesDimension(int32_t Index) const = 0;
    virtual bool UsesSummary(int32_t Index) const = 0;
};

using TCubeNotifyEvent = std::function<void(TCustomDataStore* DataCube)>;
using TCubeRefreshEvent = std::function<void(TCustomDataStore* DataCube, TCubeDims* DimMap)>;

class PIVRA_CORE_EXPORT TCustomDataStore : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TCustomDataStore(QObject* Owner = nullptr);
    ~TCustomDataStore() override;

    // ---- State
    bool Active() const { return FDataLevel != dlNone; }
    // Opens (builds) or closes the cube; a failed build leaves it closed and propagates. Asked
    // while the cube builds (by an event that the progress dialog let through), the request
    // cancels the build and takes effect once the build has unwound.
    void SetActive(bool Value);
    // A build runs now.
    bool Building() const { return FBuilding; }
    TCubeDataLevel DataLevel() const { return FDataLevel; }
    TCubeDataLevel DesignDataLevel() const { return FDesignDataLevel; }
    // A different value also sets DesignLevelChanged (consumed by CompareMaps).
    void SetDesignDataLevel(TCubeDataLevel Value);
    bool DesignLevelChanged() const { return FDesignLevelChanged; }
    // Set by the first build that needs the grouping path; stays set for the component's life.
    bool UseGrouping() const { return FUseGrouping; }

    // ---- Configuration
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    TCubeDims* DimensionMap() const { return FDimensionMap.get(); }
    // Takes a copy of Value (the cube's own map stays the cube's); nullptr changes nothing.
    void SetDimensionMap(TCubeDims* Value);
    bool ShowProgressDialog() const { return FShowProgressDialog; }
    void SetShowProgressDialog(bool Value) { FShowProgressDialog = Value; }
    int32_t MaxDimensions() const { return FMaxDimensions; }
    void SetMaxDimensions(int32_t Value); // at most 16 is stored
    int32_t MaxSummaries() const { return FMaxSummaries; }
    void SetMaxSummaries(int32_t Value) { FMaxSummaries = Value; }
    // 0 or less: no limit on the estimated cell count.
    int32_t MaxCells() const { return FMaxCells; }
    void SetMaxCells(int32_t Value) { FMaxCells = Value; }
    // Whether a PostgreSQL table or query is grouped by its server (sgAuto: where the map allows
    // it, the records streamed otherwise, with the same cells either way).
    TServerGrouping ServerGrouping() const { return FServerGrouping; }
    void SetServerGrouping(TServerGrouping Value) { FServerGrouping = Value; }

    TDataCache& DataCache() { return *FDataCache; }
    const TDataCache& DataCache() const { return *FDataCache; }
    TMultiDimDataLink& DataLink() { return *FDataLink; }
    TDataSource& InternalSource() { return *FInternalSource; }

    // ---- Events
    TCapacityErrorEvent OnLowCapacity;
    TCubeNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TCubeRefreshEvent OnRefresh;

    // Each event also as a Qt signal, emitted right after its handler (handler or not), so that
    // any number of receivers can connect.
Q_SIGNALS:
    void cubeOpening();                          // BeforeOpen
    void cubeOpened();                           // AfterOpen
    void cubeClosing();                          // BeforeClose
    void cubeClosed();                           // AfterClose
    void mapRefreshed(pivra::TCubeDims* DimMap); // OnRefresh
    // OnLowCapacity: a receiver may set *Action to eaContinue to skip the failed step. With a
    // receiver and no handler the build asks the receivers alone.
    void lowCapacity(pivra::TErrorAction* Action);

public:
    // ---- Access operations
    virtual void DataChanged() {}
    virtual void StateChanged() {}
    virtual bool CanDropDimension(int32_t Index);
    virtual bool CanDropSummary(int32_t Index);
    // Names from the map (the Index-th loaded dimension / summary item), else the cache's.
    virtual void GetDimensionName(int32_t Index, QString& Name) const;
    virtual void GetSummaryName(int32_t Index, QString& Name) const;
    virtual int32_t GetValueCount(int32_t Dim) const;
    virtual void GetValueAsString(int32_t Dim, int32_t ValueIndex, QString& Text) const;
    virtual void GetSummaryAsString(const TSmallIntArray& Coord, QString& Text);
    virtual void GetSummaryAsVariant(const TSmallIntArray& Coord, Variant& Value);
    void GetValueAsVariant(int32_t Dim, int32_t ValueIndex, Variant& Value) const;
    int32_t DimensionCount() const { return FDataCache->DimensionCount(); }
    int32_t SummaryCount() const { return FDataCache->SummaryCount(); }
    int32_t CurrentSummary() const { return FDataCache->CurrentSummary(); }
    void SetCurrentSummary(int32_t Value);
    int32_t GetDimensionTuples(const TIntArray& Dims, bool Totals, TTwoDimArray& Tuples);
    int64_t MemoryUsed() const { return FDataCache->MemoryUsed(); }
    void SetSuppressEmpty(bool Value) { FDataCache->SetSuppressEmpty(Value); }
    virtual void LayoutChanged() { FDataLink->LayoutChanged(); }

    // ---- Loaded items and map refresh (loadeditems.cpp)
    // Chooses which items of NewMap are loaded, within MaxDimensions, MaxSummaries and MaxCells;
    // OldMap (may be nullptr) says which were loaded before. Raises EDimensionMapError when
    // nothing can be loaded (and, in design mode, when the limits are passed).
    void SelectActiveItems(TCubeDims& NewMap, const TCubeDims* OldMap);
    // Whether NewMap differs from the map in structure (Action 0, True) or only in names and
    // formats (True, Action untouched; the formats are applied to the cache at once).
    bool CompareMaps(const TCubeDims& NewMap, uint8_t& Action);
    // Takes NewMap: rebuilds when its structure differs or Rebuild is asked, else renames. With
    // NewMap nullptr the cube is closed and opened again. A map that cannot be loaded raises and
    // leaves the cube's map and state as they were.
    void ApplyDimensionMap(TCubeDims* NewMap, bool Rebuild);
    // Some item is binned or some item is not loaded.
    bool NeedsGrouping() const;

protected:
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoRefresh(TCubeDims* DimMap);
    void Notification(QObject* AComponent, TOperation Operation) override;
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    // The level a build loads to: dlTotals, or DesignDataLevel in design mode. Stored.
    bool ComputeDataLevel();
    void SetDataLevel(TCubeDataLevel Value) { FDataLevel = Value; }

private:
    friend class TMultiDimDataLink;

    void RebuildWithMap(TCubeDims& NewMap); // loadeditems.cpp
    void OpenCache();
    void CloseCache();
    void RunBuild();
    // While a build runs: cancels it and keeps Request to run once it has unwound; true then.
    // Otherwise false, and the caller carries on at once.
    bool DeferWhileBuilding(std::function<void()> Request);
    // Runs the requests kept during the last build, in the order they were made.
    void RunDeferredRequests();
    void BuildCube(); // cubebuild.cpp
    TCapacityErrorEvent LowCapacityHandler() const;

    std::unique_ptr<TDataCache> FDataCache;       // the built cube
    std::unique_ptr<TMultiDimDataLink> FDataLink; // link to the dataset; runs the build
    TCubeDataLevel FDataLevel = dlNone;           // how much is loaded now
    TCubeDataLevel FDesignDataLevel = dlTotals;   // how much to load in design mode
    std::unique_ptr<TCubeDims> FDimensionMap;     // the map of dimensions and summaries
    TDataSet* FDataSet = nullptr;                 // the dataset read; cleared when it goes
    bool FShowProgressDialog = true;              // build inside the progress dialog
    bool FUseGrouping = false;                    // build through the grouping path
    bool FDesignLevelChanged = false;             // consumed by CompareMaps
    int32_t FMaxDimensions = 5;                   // limit on loaded dimensions (<= 16)
    int32_t FMaxSummaries = 10;                   // limit on loaded summaries
    int32_t FMaxCells = 0;                        // limit on the cell estimate; 0 none
    TServerGrouping FServerGrouping = sgAuto;     // who groups a server's records
    std::unique_ptr<TDataSource> FInternalSource; // its dataset is DataSet; DataLink's source
    bool FCacheOpen = false;                      // the cache holds a build
    bool FBuilding = false;                       // RunBuild runs
    // Opening, closing and map changes asked for while the build ran, in order.
    std::vector<std::function<void()>> FDeferredRequests;
};

class PIVRA_CORE_EXPORT TPivraCube : public TCustomDataStore {
    Q_OBJECT
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(TCubeDims* DimensionMap READ DimensionMap WRITE SetDimensionMap)
    Q_PROPERTY(bool ShowProgressDialog READ ShowProgressDialog WRITE SetShowProgressDialog)
    Q_PROPERTY(int MaxDimensions READ MaxDimensions WRITE SetMaxDimensions)
    Q_PROPERTY(int MaxSummaries READ MaxSummaries WRITE SetMaxSummaries)
    Q_PROPERTY(int MaxCells READ MaxCells WRITE SetMaxCells)
    Q_PROPERTY(pivra::PivraCubeEnums::TServerGrouping ServerGrouping READ ServerGrouping WRITE
                   SetServerGrouping)
    Q_CLASSINFO("default:ServerGrouping", "sgAuto")
public:
    explicit TPivraCube(QObject* Owner = nullptr);
    ~TPivraCube() override;

    // ---- Sources, in attach order
    void AddSource(TCubeSource* Source);
    void RemoveSource(TCubeSource* Source);
    int32_t SourceCount() const { return int32_t(FSources.size()); }
    // Tells each source, from the last attached to the first.
    void NotifySources(int32_t Kind);
    TCubeDataLevel NotifiedLevel() const { return FNotifiedLevel; }

    // Opens the cube editor on this cube (modal) through the cube editor service.
    void ShowCubeEditor();

    // When the level changed since the sources were last told: the loaded dimension items take
    // their value counts and the sources are told.
    void StateChanged() override;
    bool CanDropDimension(int32_t Index) override;
    bool CanDropSummary(int32_t Index) override;

    // A form file binds the cube's events to methods of the form by name: OnLowCapacity to one
    // taking (pivra::TErrorAction&); BeforeOpen, AfterOpen, BeforeClose and AfterClose to one
    // taking (QObject* Cube); OnRefresh to one taking (QObject* Cube, pivra::TCubeDims* Map).
    bool ReadEventProperty(const QString& Name, const QString& MethodName, QObject* Root) override;
    QList<TEventBinding> EventBindings() const override;

private:
    QMap<QString, QString> FEventMethods;   // event property -> the form's method bound to it
    std::vector<TCubeSource*> FSources;     // attached sources, in attach order
    TCubeDataLevel FNotifiedLevel = dlNone; // the level last told to the sources
};

} // namespace pivra
