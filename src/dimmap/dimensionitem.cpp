/*
 * Holds what each field contributes to a cube, as a dimension or a summary, and answers counts and
 * lookups by scanning the items afresh, with no cached totals to keep in step. Property setters
 * report edits through the virtual ItemChanged, which a descendant can override; Assign bypasses
 * it. AddAverage asks FindSumAndCount for the two items it needs and appends a new one only when
 * both exist. Free functions supply display names, Variant types and the test for a count of all
 * records.
 */
#include "dimmap/dimensionitem.h"

#include "dimmap/dimmapmessages.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

namespace pivra {

// ---- TDimensionItem

TDimensionItem::TDimensionItem(TCollection* Collection) : TCollectionItem(Collection) {}

TDimensionItems* TDimensionItem::Map() const {
    return qobject_cast<TDimensionItems*>(Collection());
}

void TDimensionItem::SetFormat(const QString& Value) {
    FFormat = Value;
    ItemChanged();
}

void TDimensionItem::SetFieldType(TFieldType Value) {
    FFieldType = Value;
    ItemChanged();
}

void TDimensionItem::SetFieldname(const QString& Value) {
    FFieldname = Value;
    ItemChanged();
}

void TDimensionItem::SetBaseName(const QString& Value) {
    FBaseName = Value;
    ItemChanged();
}

void TDimensionItem::SetName(const QString& Value) {
    FName = Value;
    ItemChanged();
}

void TDimensionItem::SetDerivedFrom(int Value) {
    FDerivedFrom = Value;
    ItemChanged();
}

void TDimensionItem::SetDimensionType(TDimFlags Value) {
    FDimensionType = Value;
    ItemChanged();
}

void TDimensionItem::SetActiveFlag(TActiveFlags Value) {
    // Setting the same flag again reports no change but still resets the loaded state: an item
    // with diActive that SetActive(false) unloaded is loaded again by SetActiveFlag(diActive).
    if (Value != FActiveFlag) {
        FActiveFlag = Value;
        ItemChanged();
    }
    // The flag implies the loaded state; a stream restores the saved state afterwards.
    FActive = FActiveFlag == diActive;
}

void TDimensionItem::SetActive(bool Value) {
    FActive = Value;
    ItemChanged();
}

void TDimensionItem::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TDimensionItem*>(Source);
    if (!source) return;
    FName = source->FName;
    FFormat = source->FFormat;
    FActive = source->FActive;
    FFieldname = source->FFieldname;
    FDerivedFrom = source->FDerivedFrom;
    FDimensionType = source->FDimensionType;
    FFieldType = source->FFieldType;
    FBaseName = source->FBaseName;
    FActiveFlag = source->FActiveFlag;
    FNamesField = source->FNamesField;
}

void TDimensionItem::SetDefaults() {}

void TDimensionItem::ItemChanged() {}

// ---- TDimensionItems

TDimensionItems::TDimensionItems(QObject* Owner)
    : TDimensionItems(Owner, &TDimensionItem::staticMetaObject, FactoryOf<TDimensionItem>()) {}

// ItemClass and Factory must describe the same TDimensionItem descendant, because Items and Add
// cast what the collection returns without a check.
TDimensionItems::TDimensionItems(QObject* Owner, const QMetaObject* ItemClass, ItemFactory Factory)
    : TCollection(ItemClass, std::move(Factory), Owner) {}

TDimensionItem* TDimensionItems::Items(int Index) const {
    return static_cast<TDimensionItem*>(GetItem(Index));
}

TDimensionItem* TDimensionItems::Add() {
    return static_cast<TDimensionItem*>(TCollection::Add());
}

int TDimensionItems::DimensionCount() const {
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->DimensionType() == dimDimension) ++count;
    return count;
}

int TDimensionItems::SummaryCount() const {
    return Count() - DimensionCount();
}

int TDimensionItems::ActiveDimensionCount() const {
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        const TDimensionItem* item = Items(i);
        if (item->DimensionType() == dimDimension && item->Active()) ++count;
    }
    return count;
}

int TDimensionItems::ActiveSummaryCount() const {
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        const TDimensionItem* item = Items(i);
        if (item->DimensionType() != dimDimension && item->Active()) ++count;
    }
    return count;
}

int TDimensionItems::LoadedItemIndex(int Loaded, bool Dimension) const {
    if (Loaded < 0) return -1;
    // Only items that pass both tests advance seen. With a loaded dimension at 0, a loaded sum at
    // 1, an unloaded dimension at 2 and a loaded dimension at 3, asking for dimension 1 skips 1
    // and 2 and returns 3.
    for (int i = 0, seen = 0; i < Count(); ++i) {
        const TDimensionItem* item = Items(i);
        if (!item->Active() || (item->DimensionType() == dimDimension) != Dimension) continue;
        if (seen++ == Loaded) return i;
    }
    return -1;
}

bool TDimensionItems::HasSummary(const QString& BaseName, TDimFlags DimensionType) const {
    for (int i = 0; i < Count(); ++i) {
        const TDimensionItem* item = Items(i);
        if (item->BaseName() == BaseName && item->DimensionType() == DimensionType) return true;
    }
    return false;
}

bool TDimensionItems::FindSumAndCount(int Index, int& SumIndex, int& CountIndex) const {
    if (Index >= Count()) return false;
    SumIndex = -1;
    CountIndex = -1;
    const TDimensionItem* start = Items(Index);
    const QString base = start->BaseName();
    // The starting item fills its own half and is not searched for: starting from a count of Price
    // keeps that count even if the map also has a COUNTALL item.
    if (start->DimensionType() == dimSum)
        SumIndex = Index;
    else if (start->DimensionType() == dimCount)
        CountIndex = Index;

    // A count of all records wins over counts of the same base field; without one, the last
    // count of the same base field wins.
    if (CountIndex < 0) {
        // With a sum of Price at 0, counts of Price at 1 and 2 and a count over * at 3, a start
        // from 0 moves CountIndex through 1 and 2 and stops at 3; without item 3 it ends at 2. The
        // base name is tested first, so a COUNTALL item over Price itself does not end the search.
        for (int i = 0; i < Count(); ++i) {
            const TDimensionItem* item = Items(i);
            if (item->DimensionType() != dimCount) continue;
            if (item->BaseName() == base) {
                CountIndex = i;
            } else if (CountsAllRecords(*item)) {
                CountIndex = i;
                break;
            }
        }
    }
    if (SumIndex < 0) {
        // Unlike the count search, the first match ends this one: sums of Price at 0 and 4 give 0.
        for (int i = 0; i < Count(); ++i) {
            const TDimensionItem* item = Items(i);
            if (item->DimensionType() == dimSum && item->BaseName() == base) {
                SumIndex = i;
                break;
            }
        }
    }
    return SumIndex >= 0 && CountIndex >= 0;
}

int TDimensionItems::AddAverage(int Index) {
    int sumIndex = -1;
    int countIndex = -1;
    // Checked before Add, so a failed lookup leaves the map as it was.
    if (!FindSumAndCount(Index, sumIndex, countIndex)) return -1;
    const QString base = Items(Index)->BaseName();

    TDimensionItem* average = Add();
    average->SetIndex(Count() - 1);
    average->TDimensionItem::SetActive(true); // a derived summary starts loaded, unguarded
    average->SetDimensionType(dimAverage);
    average->SetName(SummaryDisplayName(dimAverage, base));
    average->SetFieldname(average->Name());
    // Records the item the caller named, not the sum or count found: AddAverage on a count at 2
    // stores 2 even when its sum is at 0.
    average->SetDerivedFrom(Index);
    // Stored directly: the setter of ActiveFlag would unload the item again.
    average->FBaseName = base;
    average->FActiveFlag = diAsNeeded;
    return average->Index();
}

// ---- Free functions

QString SummaryDisplayName(TDimFlags DimensionType, const QString& Name) {
    QString pattern;
    switch (DimensionType) {
    case dimSum:
        pattern = DimMapMessages::SumOf();
        break;
    case dimCount:
        pattern = DimMapMessages::CountOf();
        break;
    case dimAverage:
        pattern = DimMapMessages::AverageOf();
        break;
    case dimMin:
        pattern = DimMapMessages::MinimumOf();
        break;
    case dimMax:
        pattern = DimMapMessages::MaximumOf();
        break;
    default:
        pattern = DimMapMessages::SummaryOf();
        break;
    }
    return FormatMessage(pattern, {Name});
}

// A cube item with set binning converts its start text to the type returned here. Several field
// types share one code: small, word and auto-increment integers widen to varInteger, and times
// share varDate with dates because a date Variant is a day count whose fraction is the time of
// day.
int FieldVarType(TFieldType FieldType) {
    switch (FieldType) {
    case ftString:
    case ftMemo:
    case ftFixedChar:
    case ftGuid:
        return varString;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return varInteger;
    case ftBoolean:
        return varBoolean;
    case ftFloat:
        return varDouble;
    case ftCurrency:
    case ftBCD:
        return varCurrency;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return varDate;
    case ftWideString:
        return varOleStr;
    case ftVariant:
        return varVariant;
    case ftInterface:
        return varUnknown;
    case ftIDispatch:
        return varDispatch;
    default:
        return varEmpty; // no Variant holds these (blobs, cursors, large integers, ...)
    }
}

bool CountsAllRecords(const TDimensionItem& Item) {
    // The type test applies to both alternatives, so a sum over * or a sum named COUNTALL does not
    // qualify.
    return Item.DimensionType() == dimCount &&
           (Item.Name().toUpper() == QLatin1String("COUNTALL") ||
            Item.BaseName() == QLatin1String("*"));
}

} // namespace pivra
