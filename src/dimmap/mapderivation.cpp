#include "dimmap/mapderivation.h"

#include "dimmap/cubedim.h"
#include "dimmap/dimmapmessages.h"
#include "dimmap/queryanalysis.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <optional>

namespace pivra {

namespace {

// The select item that feeds Field, when the statement was analysed and Field is one of its
// select items (its field number gives the place).
std::optional<recProjectorInfo> SelectItemOf(const TQueryAnalysis* Analysis, const TField& Field) {
    const int place = Field.FieldNo() - 1;
    // A field beyond the analysed items (persistent fields that do not follow the select list)
    // is matched by its name alone.
    if (!Analysis || place < 0 || place >= Analysis->ProjectorCount()) return std::nullopt;
    recProjectorInfo info;
    Analysis->GetProjectorInfo(place, info);
    return info;
}

// The first item from position From on that describes Field: its Fieldname is the field's name
// (or the text of the field's select item) and, with query information, it is of the select
// item's kind. -1 when there is none. Comparisons are exact.
int FindMatchingItem(const TDimensionItems& Map, int From, const TField& Field,
                     const std::optional<recProjectorInfo>& SelectItem) {
    for (int j = From; j < Map.Count(); ++j) {
        const TDimensionItem* item = Map.Items(j);
        const bool named = item->Fieldname() == Field.FieldName() ||
                           (SelectItem && item->Fieldname() == SelectItem->Expression);
        if (named && (!SelectItem || item->DimensionType() == SelectItem->DimensionType)) return j;
    }
    return -1;
}

// Puts the item for Field at position Index: the matching one, or a new one that is not loaded
// and of unknown kind. In a map made by field names (ByName) the new item is also never loaded
// (diInactive): such a map names every field it loads.
void PlaceItem(TDimensionItems& Map, int Index, const TField& Field,
               const std::optional<recProjectorInfo>& SelectItem, bool ByName) {
    const int match = FindMatchingItem(Map, Index, Field, SelectItem);
    TDimensionItem* item = match >= 0 ? Map.Items(match) : Map.Add();
    item->SetIndex(Index);
    if (match < 0) {
        item->TDimensionItem::SetActive(false); // unguarded: the map may be a cube's own
        item->SetDimensionType(dimUnknown);
        if (ByName) item->SetActiveFlag(diInactive);
    }
    if (item->Name().isEmpty()) item->SetName(Field.FieldName());
    item->SetFieldname(Field.FieldName());
    item->SetFieldType(Field.DataType());
    if (match < 0) item->SetDefaults(); // a date field gets its year binning
    if (SelectItem) {
        item->SetDimensionType(SelectItem->DimensionType);
        item->SetBaseName(SelectItem->BaseName);
    }
}

// Behind the field items only averages may stay, and only those whose sum and count are still
// there; a kept average is loaded exactly when both are.
void DropStaleItems(TDimensionItems& Map, int FieldCount) {
    for (int j = Map.Count() - 1; j >= FieldCount; --j)
        if (Map.Items(j)->DerivedFrom() < 0) Map.Delete(j);
    for (int j = Map.Count() - 1; j >= FieldCount; --j) {
        TDimensionItem* item = Map.Items(j);
        int sum = -1, count = -1;
        if (item->DimensionType() == dimAverage && item->DerivedFrom() >= 0 &&
            Map.FindSumAndCount(j, sum, count)) {
            item->SetDerivedFrom(sum);
            item->TDimensionItem::SetActive(Map.Items(sum)->Active() && Map.Items(count)->Active());
        } else {
            Map.Delete(j);
        }
    }
}

// Every sum that has a count of the same base field gets its average, unless it has one.
void AddMissingAverages(TDimensionItems& Map, int FieldCount) {
    for (int i = 0; i < FieldCount; ++i) {
        const TDimensionItem* item = Map.Items(i);
        int sum = -1, count = -1;
        if (item->DimensionType() != dimSum || !Map.FindSumAndCount(i, sum, count) ||
            Map.HasSummary(item->BaseName(), dimAverage))
            continue;
        const int average = Map.AddAverage(i);
        Map.Items(average)->TDimensionItem::SetActive(Map.Items(sum)->Active() &&
                                                      Map.Items(count)->Active());
    }
}

// Whether DataSet has a field named exactly Name: items match their fields by exact names
// (FindMatchingItem), so a name in another case would match none and its item be dropped.
bool HasFieldNamed(const TDataSet& DataSet, const QString& Name) {
    for (int i = 0; i < DataSet.FieldCount(); ++i)
        if (DataSet.Fields(i)->FieldName() == Name) return true;
    return false;
}

// Whether Map was made by field names (it has an item of AddFieldItem's). An item made for a
// field by name whose field DataSet lacks is an error naming the field and the fields there are,
// before anything of Map changes.
bool CheckNamedFields(const TDataSet& DataSet, const TDimensionItems& Map) {
    bool byName = false;
    for (int j = 0; j < Map.Count(); ++j) {
        const TDimensionItem& item = *Map.Items(j);
        byName = byName || item.NamesField();
        if (!item.NamesField() || HasFieldNamed(DataSet, item.Fieldname())) continue;
        QStringList fields;
        for (int i = 0; i < DataSet.FieldCount(); ++i)
            fields << DataSet.Fields(i)->FieldName();
        throw EDimensionMapError(DimMapTexts::tr("The dimension map names the field '%1', which "
                                                 "the dataset does not have (its fields: %2)")
                                     .arg(item.Fieldname(), fields.join(QStringLiteral(", "))));
    }
    return byName;
}

} // namespace

void MapEveryField(TDataSet& DataSet, TCubeDims& Map) {
    const bool opens = !DataSet.Active() && !DataSet.CursorOpen();
    if (opens) DataSet.OpenCursor();
    TCubeDims map;
    try {
        for (int i = 0; i < DataSet.FieldCount(); ++i) {
            const TField& field = *DataSet.Fields(i);
            const TFieldType type = field.DataType();
            const bool amount = type == ftFloat || type == ftCurrency || type == ftBCD;
            map.AddFieldItem(field.FieldName(), amount ? dimSum : dimDimension).SetFieldType(type);
        }
    } catch (...) {
        if (opens) DataSet.CloseCursor();
        throw;
    }
    if (opens) DataSet.CloseCursor();
    Map.Assign(&map);
}

uint8_t RefreshDimensionMap(TDataSet& DataSet, TDimensionItems* Map, bool& Analyzed,
                            bool& FieldsMatch) {
    Analyzed = false;
    if (!Map) return 4;
    const bool byName = CheckNamedFields(DataSet, *Map);
    std::unique_ptr<TQueryAnalysis> analysis;
    if (DataSet.IsSQLQuery()) {
        try {
            analysis = AnalyzeQueryDataSet(DataSet);
        } catch (const std::exception&) {
            // A statement that cannot be analysed leaves the fields' names to go by.
            analysis.reset();
        }
    }
    Analyzed = analysis != nullptr;
    const uint8_t result = analysis ? analysis->CrossTabStatus() : 0;

    const int fieldCount = DataSet.FieldCount();
    for (int i = 0; i < fieldCount; ++i) {
        const TField& field = *DataSet.Fields(i);
        PlaceItem(*Map, i, field, SelectItemOf(analysis.get(), field), byName);
    }
    DropStaleItems(*Map, fieldCount);
    AddMissingAverages(*Map, fieldCount);
    FieldsMatch = FieldsMatchCursor(DataSet);
    return result;
}

uint8_t SyncDimensionMap(TDataSet& DataSet, TDimensionItems* Map, bool& Analyzed,
                         bool& FieldsMatch) {
    // A cursor that is open already (the dataset active, or its cursor opened by its owner)
    // stays as it is.
    const bool opens = !DataSet.Active() && !DataSet.CursorOpen();
    if (opens) DataSet.OpenCursor();
    try {
        const uint8_t result = RefreshDimensionMap(DataSet, Map, Analyzed, FieldsMatch);
        if (opens) DataSet.CloseCursor();
        return result;
    } catch (...) {
        if (opens) DataSet.CloseCursor();
        throw;
    }
}

uint8_t CheckDimensionMap(TDataSet& DataSet, TDimensionItems* Map, bool& FieldsMatch) {
    bool analyzed = false;
    const uint8_t result = SyncDimensionMap(DataSet, Map, analyzed, FieldsMatch);
    return result != 0 ? result : MapStatus(*Map);
}

uint8_t MapStatus(const TDimensionItems& Map) {
    bool hasDimension = false;
    bool hasKnownSummary = false;
    for (int i = 0; i < Map.Count(); ++i) {
        const TDimensionItem* item = Map.Items(i);
        if (item->ActiveFlag() == diInactive) continue;
        const TDimFlags type = item->DimensionType();
        if (type == dimUnknown) return 6;
        if (type == dimDimension)
            hasDimension = true;
        else
            hasKnownSummary = true;
    }
    if (!hasDimension) return 1;
    return hasKnownSummary ? 0 : 2;
}

bool FieldsMatchCursor(TDataSet& DataSet) {
    if (!DataSet.IsEngineDataSet()) return true;
    return DataSet.FieldCount() == DataSet.EngineCursorFieldCount();
}

} // namespace pivra
