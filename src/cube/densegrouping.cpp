#include "cube/densegrouping.h"

#include "cube/backgroundjob.h"
#include "cube/daybins.h"
#include "cube/densecells.h"
#include "cube/progressdialog.h"
#include "engine/groupingstore.h"
#include "platform/dataset.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace pivra {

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

// A key or sum column of the memory dataset as the dense grouping reads it.
struct TKeyPlan {
    TKeyKind Kind;
    TColumnData Data;
    TCubeDim* BinnedItem;
};
struct TSumPlan {
    TSumKind Kind;
    TGroupingStore::TSumRule Rule;
    TColumnData Data;
};
struct TPlan {
    std::vector<TKeyPlan> Keys;
    std::vector<TSumPlan> Sums;
};

std::optional<TPlan> PlanOf(const TMemoryDataSet& Memory, const std::vector<TDenseKey>& Keys,
                            const std::vector<TDenseSum>& Sums, const TGroupingStore& Store) {
    TPlan plan;
    for (size_t k = 0; k < Keys.size(); ++k) {
        const TFieldReader reader(*Keys[k].Field);
        if (reader.Memory() != &Memory) return std::nullopt;
        const auto kind = KeyKindOf(Keys[k], Store.KeyType(int(k)), reader);
        if (!kind) return std::nullopt;
        plan.Keys.push_back({*kind, StoredColumn(Memory, reader.Column()), Keys[k].BinnedItem});
    }
    for (size_t s = 0; s < Sums.size(); ++s) {
        const TFieldReader reader(*Sums[s].Field);
        const TGroupingStore::TSumRule rule = Store.SumRule(int(s));
        if (reader.Memory() != &Memory || rule == TGroupingStore::srVariantSum) return std::nullopt;
        const auto kind = SumKindOf(Sums[s], Store.SumType(int(s)), reader);
        if (!kind) return std::nullopt;
        plan.Sums.push_back({*kind, rule, StoredColumn(Memory, reader.Column())});
    }
    return plan;
}

// The key codes, sum cells and dense array of one part of the records. Not movable: the array
// refers to the columns.
struct TPart {
    TPart(const TPlan& Plan, TGroupingStore& Store, int MaxCellBits) {
        Keys.reserve(Plan.Keys.size());
        Sums.reserve(Plan.Sums.size());
        for (size_t k = 0; k < Plan.Keys.size(); ++k)
            Keys.emplace_back(Plan.Keys[k].Kind, int(k), Store, Plan.Keys[k].Data,
                              Plan.Keys[k].BinnedItem);
        for (const TSumPlan& sum : Plan.Sums)
            Sums.emplace_back(sum.Kind, sum.Rule, sum.Data);
        Cells = std::make_unique<TDenseCells>(Keys, Sums, MaxCellBits);
    }
    TPart(const TPart&) = delete;
    TPart& operator=(const TPart&) = delete;

    // Adds the records Begin .. End - 1; false where one would raise (a bin function, a currency
    // sum's overflow) or the cells outgrow the array.
    bool Add(size_t Begin, size_t End) noexcept {
        try {
            for (size_t begin = Begin; begin < End; begin += kBlock)
                Cells->Add(begin, std::min(kBlock, End - begin));
            return true;
        } catch (...) {
            return false;
        }
    }

    std::vector<TKeyCodes> Keys;
    std::vector<TSumCells> Sums;
    std::unique_ptr<TDenseCells> Cells;
};

// Splitting pays off from about this many records per part; a part's own array stays smaller
// than the whole one, so that the parts together take no more memory than it.
constexpr size_t kPartRecords = size_t(1) << 18;
constexpr size_t kMaxParts = 8;
constexpr int kPartCellBits = kMaxCellBits - 3;
// While every running currency total of every part stays inside this bound, no running total of
// the records in their own order can overflow (it is at most kMaxParts part totals), nor the
// merge: the parts give exactly what one pass gives, the overflow error included, since a part
// that leaves the bound makes the records group again in one pass.
constexpr int64_t kPartRunningBound = int64_t(1) << 59;
static_assert(kPartRunningBound <= INT64_MAX / int64_t(kMaxParts));

size_t PartCount(const TPlan& Plan, size_t Records) {
    for (const TSumPlan& sum : Plan.Sums)
        if (sum.Kind == TSumKind::Double || sum.Kind == TSumKind::Single)
            return 1; // floating-point sums add in record order only
    for (const TKeyPlan& key : Plan.Keys)
        if (key.BinnedItem && !TDayBins::BinsOnAnyThread(*key.BinnedItem)) return 1;
    return std::max<size_t>(1, std::min({UsableProcessors(), kMaxParts, Records / kPartRecords}));
}

// The records in Parts contiguous parts, each grouped on a thread of its own, then merged in
// record order into the first part; nullptr where some part gave up or the merge raised.
std::unique_ptr<TPart> GroupInParts(const TPlan& Plan, TGroupingStore& Store, size_t Records,
                                    size_t Parts) {
    std::vector<std::unique_ptr<TPart>> parts;
    for (size_t p = 0; p < Parts; ++p) {
        parts.push_back(std::make_unique<TPart>(Plan, Store, kPartCellBits));
        for (TSumCells& sum : parts.back()->Sums)
            sum.SetRunningBound(kPartRunningBound);
    }
    const auto begin = [&](size_t Part) { return Records * Part / Parts; };
    std::vector<char> added(Parts, 0);
    try {
        std::vector<std::jthread> threads;
        for (size_t p = 1; p < Parts; ++p)
            threads.emplace_back([&, p] { added[p] = parts[p]->Add(begin(p), begin(p + 1)); });
        added[0] = parts[0]->Add(0, begin(1));
    } catch (const std::system_error&) {
        return nullptr; // no thread to be had: the threads started have ended, one pass follows
    }
    if (std::find(added.begin(), added.end(), 0) != added.end()) return nullptr;
    TPart& merged = *parts[0];
    merged.Cells->SetMaxCellBits(kMaxCellBits);
    try {
        for (size_t p = 1; p < Parts; ++p)
            merged.Cells->Merge(*parts[p]->Cells);
    } catch (...) {
        return nullptr;
    }
    return std::move(parts[0]);
}

} // namespace

bool GroupDense(TDataSet& DataSet, const std::vector<TDenseKey>& Keys,
                const std::vector<TDenseSum>& Sums, TGroupingStore& Store) {
    auto* memory = qobject_cast<TMemoryDataSet*>(&DataSet);
    if (!memory || DataSet.OnCalcFields || ProgressDialog() != nullptr) return false;
    const std::optional<TPlan> plan = PlanOf(*memory, Keys, Sums, Store);
    if (!plan) return false;
    const size_t records = size_t(memory->StoredRecordCount());
    const size_t parts = PartCount(*plan, records);
    std::unique_ptr<TPart> grouped;
    // Where a part gives up (a record raised, a running total left the bound, or the part
    // outgrew its smaller array) the records are grouped again in one pass.
    if (parts > 1) grouped = GroupInParts(*plan, Store, records, parts);
    if (!grouped) {
        grouped = std::make_unique<TPart>(*plan, Store, kMaxCellBits);
        // A bin function or a currency sum raised, or the cells outgrew the array: the record by
        // record grouping does it again and raises what it raises, at the record it does.
        if (!grouped->Add(0, records)) return false;
    }
    grouped->Cells->Post(Store);
    // Where a loop over the records leaves the cursor: past the last one.
    DataSet.First();
    memory->MoveToLastRecord();
    DataSet.Next();
    return true;
}

} // namespace pivra
