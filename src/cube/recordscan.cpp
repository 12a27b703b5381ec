/*
 * Fills the builder dimensions and field summaries from the dataset, and later turns the builders
 * into sorted cache dimensions. Where a field's values go and how they are read is settled once
 * per scan as a list of slots; the loop then walks that list for each record, using its row number
 * as the index in every target. Values take a direct path when field and array share a type, and a
 * Variant otherwise. Summary writes and the final copies run under the low-capacity protocol.
 * CopyBuilders reads what the builders hold, so they must be filled before it runs.
 */
#include "cube/recordscan.h"

#include "arrays/numericarrays.h"
#include "cube/datacache.h"
#include "cube/progressdialog.h"
#include "dimmap/cubedim.h"
#include "platform/dataset.h"
#include "platform/field.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace pivra {

namespace {

// One loaded field of the scan, resolved before the loop: where its values go and how they are
// read. Exactly one of Builder and Summary is set.
struct TScanSlot {
    // The three pointers are borrowed: the dataset, the builder list and the cache must keep these
    // objects alive while the slots are in use.
    const TField* Field = nullptr;
    TBuilderDim* Builder = nullptr;
    TSummary* Summary = nullptr;
    // The field's values are of the array's own type, so the typed accessor reads them as they
    // are stored; otherwise they go through a Variant and the array's conversion.
    bool TypedRead = false;
    bool Refused = false; // the memory guard refused a value and the protocol went on without it
};

TBuilderDim* LastBuilderOfField(const TBuilderDims& Builders, int32_t FieldIndex) {
    // Searches from the back, so the last builder made for a field wins: with builders for fields
    // 0, 2 and 2, a lookup of 2 gives the third.
    for (auto it = Builders.rbegin(); it != Builders.rend(); ++it)
        if ((*it)->FieldIndex == FieldIndex) return it->get();
    return nullptr;
}

std::vector<TScanSlot> ResolveSlots(TDataCache& Cache, const TCubeDims& Map, TDataSet& DataSet,
                                    const TBuilderDims& Builders) {
    std::vector<TScanSlot> targets;
    // Fields and map items pair up by position, up to the shorter list: five fields and three
    // items give slots for fields 0 to 2 at most.
    const int fields = std::min(DataSet.FieldCount(), Map.Count());
    for (int f = 0; f < fields; ++f) {
        const TCubeDim& item = *Map.Items(f);
        if (!item.Active()) continue;
        TScanSlot slot;
        slot.Field = DataSet.Fields(f);
        if (item.DimensionType() == dimDimension)
            slot.Builder = LastBuilderOfField(Builders, f);
        else
            slot.Summary = Cache.FindSummaryByField(f);
        const TCustomArray* target = slot.Builder ? static_cast<TCustomArray*>(slot.Builder)
                                                  : static_cast<TCustomArray*>(slot.Summary);
        if (!target) continue; // no structure was made for it (nothing to fill)
        // Only an exact match counts. An integer field that feeds a varDouble array takes the
        // Variant path, although the number would fit.
        slot.TypedRead = FieldVarType(slot.Field->DataType()) == target->DataType();
        targets.push_back(slot);
    }
    return targets;
}

// ---- Storing one value

void StoreDimensionValue(TBuilderDim& Builder, int32_t Row, const TField& Field, bool Typed) {
    // Null is tested before the read path is chosen, because a typed accessor returns a plain
    // value that cannot express it.
    if (Field.IsNull()) {
        Builder.SetValue(Row, Variant::Null());
        return;
    }
    if (Typed) {
        // Each case must name the array class that really backs the data type, since static_cast
        // checks nothing: varDate shares TDoubleArray with varDouble, and varBoolean lies in a
        // TWordArray.
        TBaseArray& storage = Builder.Storage();
        switch (Builder.DataType()) {
        case varSmallint:
            static_cast<TSmallIntArray&>(storage).SetItems(Row, int16_t(Field.AsInteger()));
            return;
        case varInteger:
            static_cast<TIntArray&>(storage).SetItems(Row, Field.AsInteger());
            return;
        case varSingle:
            static_cast<TSingleArray&>(storage).SetItems(Row, float(Field.AsFloat()));
            return;
        case varDouble:
            static_cast<TDoubleArray&>(storage).SetItems(Row, Field.AsFloat());
            return;
        case varDate:
            static_cast<TDoubleArray&>(storage).SetItems(Row, Field.AsDateTime());
            return;
        case varCurrency:
            static_cast<TCurrencyArray&>(storage).SetItems(Row, Field.AsCurrency());
            return;
        case varBoolean:
            // True is stored with all sixteen bits set, the pattern of -1 in a 16-bit Variant
            // boolean, so a 1 would not compare equal to it.
            static_cast<TWordArray&>(storage).SetItems(Row, Field.AsBoolean() ? 65535 : 0);
            return;
        case varString:
            Builder.SetValue(Row, Variant(Field.AsString()));
            return;
        default:
            break;
        }
    }
    // Reached by untyped slots, and by typed ones whose data type has no case above.
    Builder.SetValue(Row, Field.AsVariant());
}

void StoreSummaryValue(TSummary& Summary, int32_t Row, const TField& Field, bool Typed) {
    if (Field.IsNull()) {
        Summary.SetNull(Row);
        return;
    }
    if (Typed) {
        // Goes through the summary's own setters, not its storage as dimensions do. Three setters
        // serve six types, a date being passed on as a float.
        switch (Summary.DataType()) {
        case varSmallint:
        case varInteger:
            Summary.SetInteger(Row, Field.AsInteger());
            return;
        case varSingle:
        case varDouble:
            Summary.SetFloat(Row, Field.AsFloat());
            return;
        case varDate:
            Summary.SetFloat(Row, Field.AsDateTime());
            return;
        case varCurrency:
            Summary.SetCurrency(Row, Field.AsCurrency());
            return;
        default:
            break;
        }
    }
    Summary.SetValue(Row, Field.AsVariant());
}

// Clamps instead of letting the cast wrap: 3,000,000,000 records give 2,147,483,647. This limits
// the progress range only, not the number of records read.
int32_t ProgressRange(int64_t Records) {
    return int32_t(std::min<int64_t>(Records, std::numeric_limits<int32_t>::max()));
}

} // namespace

void ScanRecords(TDataCache& Cache, TCubeDims& Map, TDataSet& DataSet, const TDataSetFacts& Facts,
                 TBuilderDims& Builders, const TCapacityErrorEvent& OnLowCapacity) {
    BeginProgressStage(ProgressMessages::Searching(), ProgressRange(DataSet.RecordCount()));
    std::vector<TScanSlot> targets = ResolveSlots(Cache, Map, DataSet, Builders);
    DataSet.First();
    for (int32_t row = 0; !DataSet.Eof(); ++row) {
        // Polls before the record is stored, so a cancel raised here leaves the earlier rows in
        // place and nothing of this one.
        PollProgress();
        for (TScanSlot& slot : targets) {
            if (slot.Builder) {
                StoreDimensionValue(*slot.Builder, row, *slot.Field, slot.TypedRead);
            } else if (!slot.Refused) {
                // A refused summary takes no further values: its next row would not follow on.
                slot.Refused = !RunUnderLowCapacity(OnLowCapacity, [&] {
                    StoreSummaryValue(*slot.Summary, row, *slot.Field, slot.TypedRead);
                });
            }
        }
        DataSet.Next();
    }
    if (Map.TakeModified()) RefreshDisplayFormats(Cache, Map, Facts);
}

void CopyBuilders(TDataCache& Cache, const TBuilderDims& Builders,
                  const TStringArray::TCompareProc& EngineCompare,
                  const TCapacityErrorEvent& OnLowCapacity) {
    // Builder d belongs to cache dimension d; a surplus on either side is left untouched.
    const int32_t count = std::min<int32_t>(Cache.DimensionCount(), int32_t(Builders.size()));
    for (int32_t d = 0; d < count; ++d) {
        TDimension& dim = *Cache.Dimensions(d);
        // The comparison has to be set before CopyFrom, which builds the sorted list. Both types
        // are tested because a string field's dimension may hold another type, for which a string
        // order means nothing.
        if (EngineCompare && dim.Definition.DataType() == ftString && dim.DataType() == varString)
            dim.SetCompareProc(EngineCompare);
        RunUnderLowCapacity(OnLowCapacity, [&] { dim.CopyFrom(*Builders[size_t(d)], true, true); });
    }
}

} // namespace pivra
