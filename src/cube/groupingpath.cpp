#include "cube/groupingpath.h"

#include "cube/cubebuildmessages.h"
#include "cube/datacache.h"
#include "cube/daybins.h"
#include "cube/densegrouping.h"
#include "cube/progressdialog.h"
#include "dimmap/cubedim.h"
#include "engine/groupingstore.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace pivra {

namespace {

constexpr int kMaxGroupingKeys = 16; // loaded dimensions the grouping key holds

// How a key column's value is read and keyed in the record loop, chosen once before it.
enum class TKeyRead : uint8_t {
    Binned,    // the value as a Variant through the item's bin function, keyed by its type
    DayBinned, // a date through the item's bins kept per day (TDayBins)
    Float,     // ReadFloat into a single or double key
    Date,      // ReadDateTime into a date key
    Currency,  // ReadCurrency into a currency key
    Other,     // Booleans, strings and integers through the field's accessors
};

// A loaded dimension field: its key column, its builder, and its map item when it is binned.
struct TKeyColumn {
    TKeyColumn(const TField& Field, TBuilderDim& Builder, TCubeDim* BinnedItem)
        : Field(&Field), Builder(&Builder), BinnedItem(BinnedItem), Reader(Field) {}
    const TField* Field;
    TBuilderDim* Builder;
    TCubeDim* BinnedItem;
    TKeyRead Read = TKeyRead::Other;
    TFieldReader Reader;
    std::unique_ptr<TDayBins> DayBins; // for DayBinned
};

// How a sum column's value is read in the record loop.
enum class TSumRead : uint8_t {
    RawCount, // 1 for a value that is not null, else 0
    Float,    // ReadFloat into a single or double sum
    Date,     // ReadDateTime into a date sum
    Currency, // ReadCurrency into a currency sum
    Other,    // integers through the field's accessor
    Int64,    // a server's grouped integers (a sum or a count) as the cursor's 64-bit integers
    // A Boolean as the code its summary stores (True 65535, False 0), added as integers: the
    // scan merges the records of a cell so, by Variant addition of the stored codes. A null adds
    // the null code when the summary adds (BooleanSum) and is left out by a minimum or maximum
    // (BooleanExtreme), as the scan's merge does.
    BooleanSum,
    BooleanExtreme,
};

// A loaded summary field and its sum column.
struct TSumColumn {
    TSumColumn(const TField& Field, TSummary& Summary)
        : Field(&Field), Summary(&Summary), Reader(Field) {}
    const TField* Field;
    TSummary* Summary;
    TSumRead Read = TSumRead::Other;
    TFieldReader Reader;
    bool Refused = false;  // the memory guard refused a value; no further values are stored
    bool SawValue = false; // a record had a value that is not null (read for Boolean sums)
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

// The key and sum reads are chosen once per column, so that the loop makes one typed read of the
// cursor per value and boxes nothing; the binned keys other than date bins (set bins, custom
// functions) go through a Variant as the bin functions take one.
void ChooseKeyRead(TKeyColumn& Column, uint16_t KeyType) {
    if (Column.BinnedItem) {
        if (KeyType == varDate && TDayBins::Applies(*Column.BinnedItem, *Column.Field)) {
            Column.Read = TKeyRead::DayBinned;
            Column.DayBins = std::make_unique<TDayBins>(*Column.BinnedItem);
        } else {
            Column.Read = TKeyRead::Binned;
        }
        return;
    }
    switch (KeyType) {
    case varSingle:
    case varDouble:
        Column.Read = TKeyRead::Float;
        return;
    case varDate:
        Column.Read = TKeyRead::Date;
        return;
    case varCurrency:
        Column.Read = TKeyRead::Currency;
        return;
    default:
        Column.Read = TKeyRead::Other;
    }
}

void ChooseSumRead(TSumColumn& Column, uint16_t SumType, TGroupingInput Input) {
    if (Column.Summary->DataType() == varBoolean) { // never grouped by a server
        const TTotalRule rule = Column.Summary->TotalRule();
        Column.Read = rule == trMinimum || rule == trMaximum ? TSumRead::BooleanExtreme
                                                             : TSumRead::BooleanSum;
        return;
    }
    if (Input == TGroupingInput::ServerGroups &&
        (Column.Summary->CountsRawValues() || !(SumType == varSingle || SumType == varDouble ||
                                                SumType == varDate || SumType == varCurrency))) {
        Column.Read = TSumRead::Int64;
        return;
    }
    if (Column.Summary->CountsRawValues()) {
        Column.Read = TSumRead::RawCount;
        return;
    }
    switch (SumType) {
    case varSingle:
    case varDouble:
        Column.Read = TSumRead::Float;
        return;
    case varDate:
        Column.Read = TSumRead::Date;
        return;
    case varCurrency:
        Column.Read = TSumRead::Currency;
        return;
    default:
        Column.Read = TSumRead::Other;
    }
}

void SetOtherKey(TGroupingStore& Store, int Key, const TField& Field) {
    if (Field.IsNull()) {
        Store.SetKeyNull(Key);
        return;
    }
    switch (Store.KeyType(Key)) {
    case varBoolean:
        Store.SetKeyBoolean(Key, Field.AsBoolean());
        return;
    case varString:
    case varOleStr:
        Store.SetKeyString(Key, Field.AsString());
        return;
    default:
        Store.SetKeyInteger(Key, Field.AsInteger());
    }
}

void SetKey(TGroupingStore& Store, int Key, TKeyColumn& Column) {
    double number = 0;
    int64_t currency = 0;
    switch (Column.Read) {
    case TKeyRead::DayBinned: {
        bool null = !Column.Reader.ReadDateTime(number);
        if (!null) Column.DayBins->BinOf(number, null, number);
        if (null)
            Store.SetKeyNull(Key);
        else
            Store.SetKeyFloat(Key, number);
        return;
    }
    case TKeyRead::Float:
    case TKeyRead::Date: {
        const bool present = Column.Read == TKeyRead::Float ? Column.Reader.ReadFloat(number)
                                                            : Column.Reader.ReadDateTime(number);
        if (present)
            Store.SetKeyFloat(Key, number);
        else
            Store.SetKeyNull(Key);
        return;
    }
    case TKeyRead::Currency:
        if (Column.Reader.ReadCurrency(currency))
            Store.SetKeyCurrency(Key, currency);
        else
            Store.SetKeyNull(Key);
        return;
    case TKeyRead::Binned: {
        Variant value = Column.Field->AsVariant();
        Column.BinnedItem->BinValue(value);
        SetKeyFromVariant(Store, Key, value);
        return;
    }
    default:
        SetOtherKey(Store, Key, *Column.Field);
    }
}

void SetBooleanSum(TGroupingStore& Store, int Sum, TSumColumn& Column) {
    if (!Column.Field->IsNull()) {
        Column.SawValue = true;
        Store.SetSumInteger(Sum, Column.Field->AsBoolean() ? 65535 : 0);
    } else if (Column.Read == TSumRead::BooleanSum) {
        Store.SetSumInteger(Sum, Column.Summary->NullBoolean());
    } else {
        Store.SetSumNull(Sum);
    }
}

void SetSum(TGroupingStore& Store, int Sum, TSumColumn& Column) {
    double number = 0;
    int64_t currency = 0;
    switch (Column.Read) {
    case TSumRead::RawCount: // one record counts when its value is not null
        Store.SetSumInteger(Sum, Column.Field->IsNull() ? 0 : 1);
        return;
    case TSumRead::Float:
    case TSumRead::Date: {
        const bool present = Column.Read == TSumRead::Float ? Column.Reader.ReadFloat(number)
                                                            : Column.Reader.ReadDateTime(number);
        if (present)
            Store.SetSumFloat(Sum, number);
        else
            Store.SetSumNull(Sum);
        return;
    }
    case TSumRead::Currency:
        if (Column.Reader.ReadCurrency(currency))
            Store.SetSumCurrency(Sum, currency);
        else
            Store.SetSumNull(Sum);
        return;
    case TSumRead::Int64: {
        int64_t integer = 0;
        const TRecordReader* cursor = Column.Reader.Cursor();
        if (cursor && cursor->ReadInt64(Column.Reader.Column(), integer))
            Store.SetSumInteger(Sum, integer);
        else
            Store.SetSumNull(Sum);
        return;
    }
    case TSumRead::BooleanSum:
    case TSumRead::BooleanExtreme:
        SetBooleanSum(Store, Sum, Column);
        return;
    default:
        if (Column.Field->IsNull())
            Store.SetSumNull(Sum);
        else
            Store.SetSumInteger(Sum, Column.Field->AsInteger());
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

void StoreSum(const TGroupingStore& Store, int64_t Row, int Sum, const TSumColumn& Column,
              int32_t DataRow) {
    TSummary& Summary = *Column.Summary;
    // A Boolean summary whose every record is null is null in every cell, as the scan leaves it;
    // otherwise its sums are stored as the scan stores its merged codes (their low 16 bits).
    if (Store.SumIsNull(Row, Sum) || (Column.Read == TSumRead::BooleanSum && !Column.SawValue)) {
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

// The columns as the dense grouping of a memory dataset takes them.
std::vector<TDenseKey> DenseKeys(const std::vector<TKeyColumn>& Keys) {
    std::vector<TDenseKey> dense;
    for (const TKeyColumn& key : Keys)
        dense.push_back({key.Field, key.BinnedItem});
    return dense;
}

std::vector<TDenseSum> DenseSums(const std::vector<TSumColumn>& Sums) {
    std::vector<TDenseSum> dense;
    for (const TSumColumn& sum : Sums)
        dense.push_back({sum.Field, sum.Read == TSumRead::RawCount});
    return dense;
}

int32_t ProgressRange(int64_t Count) {
    return int32_t(std::min<int64_t>(Count, std::numeric_limits<int32_t>::max()));
}

} // namespace

void GroupRecords(TDataCache& Cache, TCubeDims& Map, TDataSet& DataSet, const TDataSetFacts& Facts,
                  TBuilderDims& Builders, const TStringArray::TCompareProc& EngineCompare,
                  const TCapacityErrorEvent& OnLowCapacity, TGroupingInput Input) {
    const bool serverGroups = Input == TGroupingInput::ServerGroups;
    if (!serverGroups)
        BeginProgressStage(Input == TGroupingInput::UnbinnedRecords ? ProgressMessages::Searching()
                                                                    : ProgressMessages::Grouping(),
                           ProgressRange(DataSet.RecordCountEstimate()));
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
            // A server bins the dates itself; set bins are left to the cube.
            const bool binned = item.IsBinned() && (!serverGroups || item.BinType() == binSet);
            keys.emplace_back(*DataSet.Fields(f), *builder, binned ? &item : nullptr);
        } else if (TSummary* summary = Cache.FindSummaryByField(f)) {
            sums.emplace_back(*DataSet.Fields(f), *summary);
        }
    }

    std::vector<uint16_t> keyTypes, sumTypes;
    std::vector<TGroupingStore::TSumRule> rules;
    for (TKeyColumn& key : keys) {
        keyTypes.push_back(uint16_t(key.Builder->DataType()));
        ChooseKeyRead(key, keyTypes.back());
    }
    bool booleanSums = false;
    for (TSumColumn& sum : sums) {
        // The store adds and compares numbers and dates: a Boolean summary goes in as the
        // integer codes its summary stores.
        const bool boolean = sum.Summary->DataType() == varBoolean;
        booleanSums = booleanSums || boolean;
        sumTypes.push_back(boolean ? uint16_t(varInteger) : uint16_t(sum.Summary->DataType()));
        rules.push_back(SumRuleOf(*sum.Summary));
        ChooseSumRead(sum, sumTypes.back(), Input);
    }
    // The keys must come back in the order of the dimension value lists.
    const TStringArray::TCompareProc order =
        EngineCompare ? EngineCompare : TStringArray().CompareProc();
    TGroupingStore store(keyTypes, sumTypes, [&order](QStringView A, QStringView B) {
        return order(A.toString(), B.toString());
    });
    store.SetSumRules(rules);

    const std::vector<TDenseKey> denseKeys = DenseKeys(keys);
    const std::vector<TDenseSum> denseSums = DenseSums(sums);
    const auto postRecord = [&] {
        for (size_t k = 0; k < keys.size(); ++k)
            SetKey(store, int(k), keys[k]);
        for (size_t s = 0; s < sums.size(); ++s)
            SetSum(store, int(s), sums[s]);
        store.Post();
    };
    // A server's few rows are merged as they come; so are records with Boolean sums, which the
    // column readers of the dense groupings do not read as their summaries' codes.
    if (serverGroups || booleanSums) {
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
            postRecord();
            PollProgress();
        }
    } else if (!GroupDense(DataSet, denseKeys, denseSums, store)) {
        TDenseRecords dense(denseKeys, denseSums, store);
        dense.ReadAll(DataSet, postRecord, [](size_t Records) {
            for (; Records > 0; --Records)
                PollProgress(); // a poll per record, as the progress range counts them
        });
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
            sum.Refused = !RunUnderLowCapacity(OnLowCapacity,
                                               [&] { StoreSum(store, row, int(s), sum, dataRow); });
        }
    }
    store.Clear();
    if (Map.TakeModified()) RefreshDisplayFormats(Cache, Map, Facts);
}

} // namespace pivra
