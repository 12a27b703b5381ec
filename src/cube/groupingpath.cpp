#include "cube/groupingpath.h"

#include "cube/cubebuildmessages.h"
#include "cube/datacache.h"
#include "cube/progressdialog.h"
#include "dimmap/cubedim.h"
#include "engine/groupingstore.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kMaxGroupingKeys = 16; // loaded dimensions the grouping key holds

// A loaded dimension field: its key column, its builder, and its map item when it is binned.
struct TKeyColumn {
    const TField* Field = nullptr;
    TBuilderDim* Builder = nullptr;
    TCubeDim* BinnedItem = nullptr;
};

// A loaded summary field and its sum column.
struct TSumColumn {
    const TField* Field = nullptr;
    TSummary* Summary = nullptr;
    bool Refused = false; // the memory guard refused a value; no further values are stored
};

TBuilderDim* LastBuilderOfField(const TBuilderDims& Builders, int32_t FieldIndex) {
    for (auto it = Builders.rbegin(); it != Builders.rend(); ++it)
        if ((*it)->FieldIndex == FieldIndex) return it->get();
    return nullptr;
}

TGroupingStore::TSumRule SumRuleOf(const TSummary& Summary) {
    switch (Summary.TotalRule()) {
    case trMinimum:
        return TGroupingStore::srMinimum;
    case trMaximum:
        return TGroupingStore::srMaximum;
    default:
        return TGroupingStore::srSum;
    }
}

// ---- Posting one record

void SetKeyFromVariant(TGroupingStore& Store, int Key, const Variant& Value) {
    if (Value.IsNull() || Value.IsEmpty()) {
        Store.SetKeyNull(Key);
        return;
    }
    switch (Store.KeyType(Key)) {
    case varSingle:
    case varDouble:
        Store.SetKeyFloat(Key, Value.AsDouble());
        return;
    case varDate:
        Store.SetKeyFloat(Key, Value.AsDate());
        return;
    case varCurrency:
        Store.SetKeyCurrency(Key, Value.AsCurrency());
        return;
    case varBoolean:
        Store.SetKeyBoolean(Key, Value.AsBoolean());
        return;
    case varString:
    case varOleStr:
        Store.SetKeyString(Key, Value.AsString());
        return;
    default:
        Store.SetKeyInteger(Key, Value.AsInteger());
    }
}

void SetKey(TGroupingStore& Store, int Key, TKeyColumn& Column) {
    const TField& field = *Column.Field;
    if (Column.BinnedItem) {
        Variant value = field.AsVariant();
        Column.BinnedItem->BinValue(value);
        SetKeyFromVariant(Store, Key, value);
        return;
    }
    if (field.IsNull()) {
        Store.SetKeyNull(Key);
        return;
    }
    switch (Store.KeyType(Key)) {
    case varSingle:
    case varDouble:
        Store.SetKeyFloat(Key, field.AsFloat());
        return;
    case varDate:
        Store.SetKeyFloat(Key, field.AsDateTime());
        return;
    case varCurrency:
        Store.SetKeyCurrency(Key, field.AsCurrency());
        return;
    case varBoolean:
        Store.SetKeyBoolean(Key, field.AsBoolean());
        return;
    case varString:
    case varOleStr:
        Store.SetKeyString(Key, field.AsString());
        return;
    default:
        Store.SetKeyInteger(Key, field.AsInteger());
    }
}

void SetSum(TGroupingStore& Store, int Sum, const TSumColumn& Column) {
    const TField& field = *Column.Field;
    if (Column.Summary->CountsRawValues()) { // one record counts when its value is not null
        Store.SetSumInteger(Sum, field.IsNull() ? 0 : 1);
        return;
    }
    if (field.IsNull()) {
        Store.SetSumNull(Sum);
        return;
    }
    switch (Store.SumType(Sum)) {
    case varSingle:
    case varDouble:
        Store.SetSumFloat(Sum, field.AsFloat());
        return;
    case varDate:
        Store.SetSumFloat(Sum, field.AsDateTime());
        return;
    case varCurrency:
        Store.SetSumCurrency(Sum, field.AsCurrency());
        return;
    default:
        Store.SetSumInteger(Sum, field.AsInteger());
    }
}

// ---- Reading one row back

Variant KeyValue(const TGroupingStore& Store, int64_t Row, int Key) {
    if (Store.KeyIsNull(Row, Key)) return Variant::Null();
    switch (Store.KeyType(Key)) {
    case varSmallint:
        return Variant(int16_t(Store.KeyInteger(Row, Key)));
    case varSingle:
        return Variant(float(Store.KeyFloat(Row, Key)));
    case varDouble:
        return Variant(Store.KeyFloat(Row, Key));
    case varDate:
        return Variant::FromDate(Store.KeyFloat(Row, Key));
    case varCurrency:
        return Variant::FromCurrency(Store.KeyCurrency(Row, Key));
    case varBoolean:
        return Variant(Store.KeyInteger(Row, Key) != 0);
    case varString:
    case varOleStr:
        return Variant(Store.KeyString(Row, Key));
    default:
        return Variant(int32_t(Store.KeyInteger(Row, Key)));
    }
}

void StoreSum(const TGroupingStore& Store, int64_t Row, int Sum, TSummary& Summary,
              int32_t DataRow) {
    if (Store.SumIsNull(Row, Sum)) {
        Summary.SetNull(DataRow);
        return;
    }
    if (Summary.CountsRawValues()) {
        // The row holds the count of its records already: stored as it is, not as 1 or 0.
        static_cast<TCustomArray&>(Summary).SetValue(DataRow,
                                                     Variant(int32_t(Store.SumInteger(Row, Sum))));
        return;
    }
    switch (Store.SumType(Sum)) {
    case varSingle:
    case varDouble:
    case varDate:
        Summary.SetFloat(DataRow, Store.SumFloat(Row, Sum));
        return;
    case varCurrency:
        Summary.SetCurrency(DataRow, Store.SumCurrency(Row, Sum));
        return;
    default:
        Summary.SetValue(DataRow, Variant::FromInt64(Store.SumInteger(Row, Sum)));
    }
}

int32_t ProgressRange(int64_t Count) {
    return int32_t(std::min<int64_t>(Count, std::numeric_limits<int32_t>::max()));
}

} // namespace

void GroupRecords(TDataCache& Cache, TCubeDims& Map, TDataSet& DataSet, const TDataSetFacts& Facts,
                  TBuilderDims& Builders, const TStringArray::TCompareProc& EngineCompare,
                  const TCapacityErrorEvent& OnLowCapacity) {
    BeginProgressStage(ProgressMessages::Grouping(), ProgressRange(DataSet.RecordCount()));
    std::vector<TKeyColumn> keys;
    std::vector<TSumColumn> sums;
    const int fields = std::min(DataSet.FieldCount(), Map.Count());
    for (int f = 0; f < fields; ++f) {
        TCubeDim& item = *Map.Items(f);
        if (!item.Active()) continue;
        if (item.DimensionType() == dimDimension) {
            TBuilderDim* builder = LastBuilderOfField(Builders, f);
            if (!builder) continue;
            if (int(keys.size()) == kMaxGroupingKeys)
                throw ECacheError(FormatMessage(CubeBuildMessages::TooManyDimensions(),
                                                {QString::number(kMaxGroupingKeys)}));
            keys.push_back({DataSet.Fields(f), builder, item.IsBinned() ? &item : nullptr});
        } else if (TSummary* summary = Cache.FindSummaryByField(f)) {
            sums.push_back({DataSet.Fields(f), summary});
        }
    }

    std::vector<uint16_t> keyTypes, sumTypes;
    std::vector<TGroupingStore::TSumRule> rules;
    for (const TKeyColumn& key : keys)
        keyTypes.push_back(uint16_t(key.Builder->DataType()));
    for (const TSumColumn& sum : sums) {
        sumTypes.push_back(uint16_t(sum.Summary->DataType()));
        rules.push_back(SumRuleOf(*sum.Summary));
    }
    // The keys must come back in the order of the dimension value lists.
    const TStringArray::TCompareProc order =
        EngineCompare ? EngineCompare : TStringArray().CompareProc();
    TGroupingStore store(keyTypes, sumTypes, [&order](QStringView A, QStringView B) {
        return order(A.toString(), B.toString());
    });
    store.SetSumRules(rules);

    for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
        for (size_t k = 0; k < keys.size(); ++k)
            SetKey(store, int(k), keys[k]);
        for (size_t s = 0; s < sums.size(); ++s)
            SetSum(store, int(s), sums[s]);
        store.Post();
        PollProgress();
    }
    store.Sort();

    BeginProgressStage(ProgressMessages::Searching(), ProgressRange(store.RowCount()));
    for (int64_t row = 0; row < store.RowCount(); ++row) {
        PollProgress();
        const int32_t dataRow = int32_t(row);
        for (size_t k = 0; k < keys.size(); ++k)
            keys[k].Builder->SetValue(dataRow, KeyValue(store, row, int(k)));
        for (size_t s = 0; s < sums.size(); ++s) {
            TSumColumn& sum = sums[s];
            if (sum.Refused) continue;
            sum.Refused = !RunUnderLowCapacity(
                OnLowCapacity, [&] { StoreSum(store, row, int(s), *sum.Summary, dataRow); });
        }
    }
    store.Clear();
    if (Map.TakeModified()) RefreshDisplayFormats(Cache, Map, Facts);
}
