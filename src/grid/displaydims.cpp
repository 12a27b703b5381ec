/*
 * Stores the display settings of the grid's items and turns a real change into a reaction of the
 * grid. Each setter compares, stores, then calls Changed, which reaches the grid through the
 * owning collection. The value is stored before the grid reacts, so a layout or synchronisation
 * already reads the new one.
 */
#include "grid/displaydims.h"

#include "grid/pivragrid.h"

namespace pivra {

// ---- TDisplayDim

TDisplayDim::TDisplayDim(TCollection* Collection) : TCollectionItem(Collection) {}

void TDisplayDim::SetDisplayName(const QString& Value) {
    if (FSettings.DisplayName == Value) return;
    FSettings.DisplayName = Value;
    Changed(Relayout);
}

void TDisplayDim::SetFieldName(const QString& Value) {
    // The grid keeps the name in step with the source; only a form being read may set it.
    auto* dims = qobject_cast<TDisplayDims*>(Collection());
    TCustomPivraGrid* grid = dims ? dims->Grid() : nullptr;
    // An item outside a TDisplayDims has no grid, so its name is refused as well.
    if (!grid || !grid->ComponentState().Contains(csLoading)) return;
    if (FSettings.FieldName == Value) return;
    FSettings.FieldName = Value;
    Changed(Resync);
}

void TDisplayDim::SetFormat(const QString& Value) {
    if (FSettings.Format == Value) return;
    FSettings.Format = Value;
    Changed(Resync);
}

void TDisplayDim::SetAlignment(TAlignment Value) {
    if (FSettings.Alignment == Value) return;
    FSettings.Alignment = Value;
    Changed(Relayout);
}

void TDisplayDim::SetColor(TColor Value) {
    if (FSettings.Color == Value) return;
    FSettings.Color = Value;
    Changed(Relayout);
}

void TDisplayDim::SetSubtotals(bool Value) {
    if (FSettings.Subtotals == Value) return;
    FSettings.Subtotals = Value;
    Changed(Resync);
}

// Going through the setters means each value that differs triggers its own reaction, up to five
// for one call, unless the collection is holding reactions back.
void TDisplayDim::Assign(const TPersistent* Source) {
    const auto* other = dynamic_cast<const TDisplayDim*>(Source);
    if (!other) return;
    SetDisplayName(other->DisplayName());
    SetColor(other->Color());
    SetSubtotals(other->Subtotals());
    SetAlignment(other->Alignment());
    SetFormat(other->Format());
}

void TDisplayDim::Changed(TReaction Reaction) {
    auto* dims = qobject_cast<TDisplayDims*>(Collection());
    // A change made inside an open update is stored, but nothing here replays it later.
    if (!dims || dims->Updating || dims->UpdateCount() > 0) return;
    TCustomPivraGrid* grid = dims->Grid();
    if (!grid || grid->ComponentState().Contains(csLoading)) return;
    if (Reaction == Resync)
        grid->SyncDimensions();
    else
        grid->Layout();
}

// ---- TDisplayDims

TDisplayDims::TDisplayDims(TCustomPivraGrid* Grid)
    : TCollection(&TDisplayDim::staticMetaObject, FactoryOf<TDisplayDim>(), Grid), FGrid(Grid) {}

const TDisplaySettings& TDisplayDims::SettingsAt(int Index) const {
    // Static because a reference is returned: it must outlive the call. Index -1 and index Count()
    // both read these defaults.
    static const TDisplaySettings defaults;
    if (Index < 0 || Index >= Count()) return defaults;
    return Items(Index)->Settings();
}

QObject* TDisplayDims::GetOwner() const {
    return FGrid;
}

} // namespace pivra
