// Which items of a dimension map a cube loads within its limits, how a new map compares with
// the cube's, and how the cube takes a new map.

#include "cube/cubebuildmessages.h"
#include "cube/pivracube.h"
#include "platform/exceptions.h"
#include "platform/fieldtype.h"

namespace pivra {

namespace {

constexpr int32_t kNoCellLimit = 2'000'000'000;

bool IsDimension(const TCubeDim& Item) {
    return Item.DimensionType() == dimDimension;
}

// The loaded state is the cube's own decision: set past the guard of a cube map.
void Load(TCubeDim& Item, bool Value) {
    static_cast<TDimensionItem&>(Item).SetActive(Value);
}

int32_t ValueCountOrDefault(const TCubeDim& Item) {
    return Item.ValueCount() > 0 ? Item.ValueCount() : 50;
}

// The running estimate of SelectActiveItems and its "try to load" step.
struct TSelection {
    int32_t MaxDimensions, MaxSummaries, Limit;
    int64_t Cells = 1;
    int32_t Dims = 0, Sums = 0;

    void TryLoad(TCubeDim& Item) {
        if (IsDimension(Item)) {
            if (Dims >= MaxDimensions || Cells >= Limit) return;
            const int64_t next = Cells * ValueCountOrDefault(Item);
            if (next > Limit) return;
            Cells = next;
            ++Dims;
            Load(Item, true);
        } else {
            if (Sums >= MaxSummaries || Cells >= Limit) return;
            if (Sums > 0) {
                const int64_t next = (Sums + 1) * Cells / Sums;
                if (next > Limit) return;
                Cells = next;
            }
            ++Sums;
            Load(Item, true);
        }
    }
};

} // namespace

void TCustomDataStore::SelectActiveItems(TCubeDims& NewMap, const TCubeDims* OldMap) {
    TSelection selection{FMaxDimensions, FMaxSummaries, FMaxCells > 0 ? FMaxCells : kNoCellLimit};
    const int count = NewMap.Count();
    for (int i = 0; i < count; ++i) {
        TCubeDim& item = *NewMap.Items(i);
        if (OldMap && i < OldMap->Count())
            item.SetWasActive(OldMap->Items(i)->Active() && item.ActiveFlag() != diInactive);
        if (item.ActiveFlag() == diActive) Load(item, true);
        if (item.ActiveFlag() == diInactive) Load(item, false);
        if (!item.Active()) continue;
        if (IsDimension(item))
            ++selection.Dims;
        else if (item.DerivedFrom() < 0)
            ++selection.Sums;
    }
    selection.Cells = selection.Sums > 0 ? selection.Sums : 1;
    for (int i = 0; i < count; ++i) {
        const TCubeDim& item = *NewMap.Items(i);
        if (item.Active() && IsDimension(item) && item.ActiveFlag() != diInactive)
            selection.Cells *= ValueCountOrDefault(item);
    }
    // Items in use by a source, items loaded before, items loaded as needed: last first.
    for (int i = count - 1; i >= 0; --i) {
        TCubeDim& item = *NewMap.Items(i);
        if (item.Active()) continue;
        const bool inUse = IsDimension(item) ? !CanDropDimension(i) : !CanDropSummary(i);
        if (inUse) selection.TryLoad(item);
    }
    for (int i = count - 1; i >= 0; --i) {
        TCubeDim& item = *NewMap.Items(i);
        if (!item.Active() && item.WasActive()) selection.TryLoad(item);
    }
    for (int i = count - 1; i >= 0; --i) {
        TCubeDim& item = *NewMap.Items(i);
        if (!item.Active() && item.ActiveFlag() == diAsNeeded) selection.TryLoad(item);
    }
    // An average is loaded exactly when its sum and its count are.
    for (int i = 0; i < count; ++i) {
        TCubeDim& item = *NewMap.Items(i);
        if (IsDimension(item) || item.DerivedFrom() < 0) continue;
        int sum = -1, countItem = -1;
        const bool found = NewMap.FindSumAndCount(i, sum, countItem);
        Load(item, found && NewMap.Items(sum)->Active() && NewMap.Items(countItem)->Active());
    }

    if (Designing()) {
        if (selection.Sums > FMaxSummaries)
            throw EDimensionMapError(FormatMessage(CubeBuildMessages::TooManySummaries(),
                                                   {QString::number(FMaxSummaries)}));
        if (selection.Dims > FMaxDimensions)
            throw EDimensionMapError(FormatMessage(CubeBuildMessages::TooManyDimensions(),
                                                   {QString::number(FMaxDimensions)}));
        if (selection.Cells > selection.Limit)
            throw EDimensionMapError(FormatMessage(
                CubeBuildMessages::TooManyCells(),
                {QString::number(selection.Cells), QString::number(selection.Limit)}));
    }
    auto someLoadable = [&](bool Dimension) {
        for (int i = 0; i < count; ++i) {
            const TCubeDim& item = *NewMap.Items(i);
            if (IsDimension(item) == Dimension && item.ActiveFlag() != diInactive) return true;
        }
        return false;
    };
    if (selection.Sums == 0)
        throw EDimensionMapError(someLoadable(false) ? CubeBuildMessages::NoRoomForSummary()
                                                     : CubeBuildMessages::NoSummaryDefined());
    if (selection.Dims == 0)
        throw EDimensionMapError(someLoadable(true) ? CubeBuildMessages::NoRoomForDimension()
                                                    : CubeBuildMessages::NoDimensionDefined());
}

bool TCustomDataStore::CompareMaps(const TCubeDims& NewMap, uint8_t& Action) {
    const TCubeDims& map = *FDimensionMap;
    if (map.Count() == 0) return false;
    auto structural = [&Action] {
        Action = 0;
        return true;
    };
    if (FDesignLevelChanged) {
        FDesignLevelChanged = false;
        return structural();
    }
    if (NewMap.Count() == 0) return false;
    if (NewMap.Count() != map.Count()) return structural();
    bool changed = false;
    for (int i = 0; i < map.Count(); ++i) {
        const TCubeDim& a = *map.Items(i);
        const TCubeDim& b = *NewMap.Items(i);
        const bool dated = a.FieldType() == ftDate || a.FieldType() == ftDateTime;
        // A new type (a sum made an average, a dimension made a summary) changes what the
        // cells hold: the cache built for the old type would go on showing it under the new.
        if (a.Fieldname() != b.Fieldname() || a.Active() != b.Active() ||
            (dated && a.StartDate() != b.StartDate()) || a.BinType() != b.BinType() ||
            a.DimensionType() != b.DimensionType())
            return structural();
        if (a.Format() != b.Format()) {
            if (IsDimension(b)) {
                if (TDimension* dim = FDataCache->FindDimension(b.Fieldname()))
                    dim->Definition.DisplayFormat = b.Format();
            } else if (TSummary* summary = FDataCache->FindSummary(b.Fieldname())) {
                summary->Definition.DisplayFormat = b.Format();
            }
            changed = true;
        } else if (a.Name() != b.Name()) {
            changed = true;
        }
    }
    return changed;
}

void TCustomDataStore::ApplyDimensionMap(TCubeDims* NewMap, bool Rebuild) {
    if (FBuilding) {
        // Kept as a copy: the caller's map may be gone by the time the build has unwound.
        std::shared_ptr<TCubeDims> copy;
        if (NewMap) {
            copy = std::make_shared<TCubeDims>();
            copy->Assign(NewMap);
        }
        DeferWhileBuilding([this, copy, Rebuild] { ApplyDimensionMap(copy.get(), Rebuild); });
        return;
    }
    if (!NewMap) {
        SetActive(false);
        SetActive(true);
        return;
    }
    DoRefresh(NewMap);
    SelectActiveItems(*NewMap, FDimensionMap.get());
    uint8_t action = 2;
    const bool changed = CompareMaps(*NewMap, action);
    if (!changed && !Rebuild) {
        SetDimensionMap(NewMap);
        return;
    }
    if (Rebuild) action = 0;
    if (action == 0) {
        RebuildWithMap(*NewMap);
    } else if (!FCacheOpen) {
        // A closed cube has no cells to rename: the map is all there is to change, and the cube
        // stays closed (its data level none) until it is opened.
        SetDimensionMap(NewMap);
    } else {
        SetDimensionMap(NewMap);
        FDataLevel = dlNone;
        StateChanged();
        ComputeDataLevel();
        StateChanged();
    }
}

// A rebuild that fails (a limit the new map passes, say) has already closed the cube under the new
// map. The cube then gets back the map it had and is opened again as it was, and the failure is
// reported: a map that cannot be loaded never leaves the cube closed or its map half-applied.
void TCustomDataStore::RebuildWithMap(TCubeDims& NewMap) {
    TCubeDims oldMap;
    oldMap.Assign(FDimensionMap.get());
    const bool wasActive = Active();
    SetDimensionMap(&NewMap);
    try {
        SetActive(false);
        SetActive(true);
    } catch (...) {
        SetDimensionMap(&oldMap);
        if (wasActive) {
            try {
                SetActive(true);
            } catch (...) {
                // The old map no longer builds either; the cube stays closed and the first
                // failure is the one reported.
            }
        }
        throw;
    }
}

} // namespace pivra
