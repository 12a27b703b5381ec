#include "cube/densegrouping.h"

#include "cube/densecells.h"
#include "cube/progressdialog.h"
#include "engine/groupingstore.h"
#include "platform/dataset.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace PivraDense;

namespace {

TColumnData StoredColumn(const TMemoryDataSet& Memory, int Column) {
    return {Memory.StoredNulls(Column), Memory.StoredFloats(Column), Memory.StoredIntegers(Column),
            Memory.HasNulls(Column)};
}

// ---- Choosing the columns' kinds

std::optional<TKeyKind> KeyKindOf(const TDenseKey& Key, uint16_t KeyType,
                                  const TFieldReader& Reader) {
    const TField& field = *Key.Field;
    const TMemoryDataSet::TStorage storage = Reader.Memory()->ColumnStorage(Reader.Column());
    if (Key.BinnedItem) {
        if (KeyType == varDate && TDayBins::Applies(*Key.BinnedItem, field) && Reader.DatesStored())
            return TKeyKind::DayBinned;
        return std::nullopt; // other bins go through Variants, record by record
    }
    if (KeyType == varSingle || KeyType == varDouble) {
        if (Reader.FloatsStored()) return TKeyKind::Float;
    } else if (KeyType == varDate) {
        if (Reader.DatesStored()) return TKeyKind::Float;
    } else if (KeyType == varCurrency) {
        if (Reader.CurrencyStored()) return TKeyKind::Currency;
    } else if (IsIntegerVarType(KeyType)) {
        if (storage == TMemoryDataSet::TStorage::Integer && IsIntegerFieldType(field.DataType()))
            return TKeyKind::Integer;
    } else if (KeyType == varBoolean) {
        if (storage == TMemoryDataSet::TStorage::Boolean && field.DataType() == ftBoolean)
            return TKeyKind::Boolean;
    }
    return std::nullopt;
}

std::optional<TSumKind> SumKindOf(const TDenseSum& Sum, uint16_t SumType,
                                  const TFieldReader& Reader) {
    const TMemoryDataSet::TStorage storage = Reader.Memory()->ColumnStorage(Reader.Column());
    if (Sum.RawCount) {
        if (IsIntegerVarType(SumType)) return TSumKind::RawCount;
    } else if (SumType == varSingle || SumType == varDouble) {
        if (Reader.FloatsStored())
            return SumType == varSingle ? TSumKind::Single : TSumKind::Double;
    } else if (SumType == varDate) {
        if (Reader.DatesStored()) return TSumKind::Double;
    } else if (SumType == varCurrency) {
        if (Reader.CurrencyStored()) return TSumKind::Currency;
    } else if (IsIntegerVarType(SumType)) {
        if (storage == TMemoryDataSet::TStorage::Integer &&
            IsIntegerFieldType(Sum.Field->DataType()))
            return TSumKind::Integer;
    }
    return std::nullopt;
}

} // namespace

bool GroupDense(TDataSet& DataSet, const std::vector<TDenseKey>& Keys,
                const std::vector<TDenseSum>& Sums, TGroupingStore& Store) {
    auto* memory = qobject_cast<TMemoryDataSet*>(&DataSet);
    if (!memory || DataSet.OnCalcFields || ProgressDialog() != nullptr) return false;
    std::vector<TKeyCodes> keys;
    std::vector<TSumCells> sums;
    keys.reserve(Keys.size());
    sums.reserve(Sums.size());
    for (size_t k = 0; k < Keys.size(); ++k) {
        const TFieldReader reader(*Keys[k].Field);
        if (reader.Memory() != memory) return false;
        const auto kind = KeyKindOf(Keys[k], Store.KeyType(int(k)), reader);
        if (!kind) return false;
        keys.emplace_back(*kind, int(k), Store, StoredColumn(*memory, reader.Column()),
                          Keys[k].BinnedItem);
    }
    for (size_t s = 0; s < Sums.size(); ++s) {
        const TFieldReader reader(*Sums[s].Field);
        const TGroupingStore::TSumRule rule = Store.SumRule(int(s));
        if (reader.Memory() != memory || rule == TGroupingStore::srVariantSum) return false;
        const auto kind = SumKindOf(Sums[s], Store.SumType(int(s)), reader);
        if (!kind) return false;
        sums.emplace_back(*kind, rule, StoredColumn(*memory, reader.Column()));
    }

    auto cells = std::make_unique<TDenseCells>(keys, sums);
    const size_t records = size_t(memory->StoredRecordCount());
    try {
        for (size_t begin = 0; begin < records; begin += kBlock)
            cells->Add(begin, std::min(kBlock, records - begin));
    } catch (...) {
        // A bin function or a currency sum raised, or the cells outgrew the array: the record by
        // record grouping does it again and raises what it raises, at the record it does.
        return false;
    }
    cells->Post(Store);
    // Where a loop over the records leaves the cursor: past the last one.
    DataSet.First();
    memory->MoveToLastRecord();
    DataSet.Next();
    return true;
}
