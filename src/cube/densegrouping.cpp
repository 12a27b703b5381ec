#include "cube/densegrouping.h"

#include "cube/daybins.h"
#include "cube/progressdialog.h"
#include "engine/groupingstore.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace {

constexpr int kMaxCellBits = 22;                      // the dense array holds at most 4M cells
constexpr int64_t kMaxDirectSpan = 1 << 20;           // values a key's direct array covers at most
constexpr size_t kBlock = 1024;                       // records encoded and added per block
constexpr double kLargestDirect = 4503599627370496.0; // 2^52: a double beyond is never direct

// Raised inside the dense grouping where the cells would outgrow the dense array, and where a
// currency sum overflows (the store raises for that record).
struct TTooManyCells {};
struct TOverflow {};

// Where a column's values are read from: a memory dataset's stored column, or the buffer of the
// record a cursor stands on. Floats for Float and DayBinned keys and double and single sums;
// Integers for the others.
struct TColumnData {
    const uint8_t* Nulls = nullptr; // 1 where the value is null
    const double* Floats = nullptr;
    const int64_t* Integers = nullptr;
    bool HasNulls = true; // some value may be null: the loops test each one
};

TColumnData StoredColumn(const TMemoryDataSet& Memory, int Column) {
    return {Memory.StoredNulls(Column), Memory.StoredFloats(Column), Memory.StoredIntegers(Column),
            Memory.HasNulls(Column)};
}

bool IsIntegerVarType(uint16_t Type) {
    return Type == varSmallint || Type == varInteger || Type == varByte || Type == varWord;
}

bool IsIntegerFieldType(TFieldType Type) {
    return Type == ftSmallint || Type == ftInteger || Type == ftWord || Type == ftAutoInc;
}

// ---- Key columns

// How a key column's stored value becomes a key of the store.
enum class TKeyKind : uint8_t {
    Float,     // a Float column's doubles (single, double and date keys)
    DayBinned, // a date column through its item's year, quarter or month bins (TDayBins)
    Currency,  // a Currency column's ten-thousandths
    Integer,   // an Integer column's integers
    Boolean,   // a Boolean column's 0 or 1
};

// One member of a key column as the store's pending key takes it again when it is posted.
struct TMember {
    bool Null = false;
    double Float = 0;    // Float and DayBinned
    int64_t Integer = 0; // Currency, Integer and Boolean
};

// A key column encoded into member codes 0 .. MemberCount - 1, in the order met. Two values get
// one code exactly when the store would give them one key slot.
class TKeyCodes {
public:
    TKeyCodes(TKeyKind Kind, int Key, TGroupingStore& Store, const TColumnData& Data,
              TCubeDim* BinnedItem)
        : FKind(Kind), FKey(Key), FStore(Store), FHasNulls(Data.HasNulls), FNulls(Data.Nulls),
          FFloats(Data.Floats), FIntegers(Data.Integers) {
        if (BinnedItem) FDayBins = std::make_unique<TDayBins>(*BinnedItem);
    }

    // The codes of the records Begin .. Begin + Count - 1.
    void Encode(size_t Begin, size_t Count, uint32_t* Codes);
    // The code of one value (Number for Float and DayBinned keys, else Integer).
    uint32_t CodeOfValue(bool Null, double Number, int64_t Integer);
    uint32_t MemberCount() const { return uint32_t(FMembers.size()); }
    // Sets the store's pending key of this column to the member Code.
    void SetPendingKey(uint32_t Code) const { SetPending(FMembers[Code]); }
    // Sets it to record Record's value, binned as the record-by-record grouping bins it.
    void SetPendingRecord(size_t Record) {
        TMember member{FNulls[Record] != 0, FFloats[Record], FIntegers[Record]};
        if (!member.Null && FKind == TKeyKind::DayBinned)
            FDayBins->BinOf(member.Float, member.Null, member.Float);
        SetPending(member);
    }

private:
    uint32_t NullCode() {
        if (!FNullCode) FNullCode = CodeOfMember({true, 0, 0});
        return *FNullCode;
    }
    // The code of an integral identity (the value, or a date's day) through the direct array.
    uint32_t DirectCode(int64_t Identity) {
        const uint64_t offset = uint64_t(Identity) - uint64_t(FLow);
        if (offset < FDirect.size() && FDirect[offset] >= 0) return uint32_t(FDirect[offset]);
        return DirectMiss(Identity);
    }
    uint32_t DirectMiss(int64_t Identity);
    uint32_t CodeOfRecord(size_t Record);
    template <class TIdentity>
    void EncodeDirect(size_t Begin, size_t Count, uint32_t* Codes, TIdentity Identity);
    template <bool TestNulls>
    void EncodeColumn(size_t Begin, size_t Count, uint32_t* Codes);
    uint32_t FloatCode(double Value);
    uint32_t DateBinCode(double Date);
    TMember MemberOfIdentity(int64_t Identity);
    uint32_t CodeOfMember(const TMember& Member);
    void SetPending(const TMember& Member) const;

    TKeyKind FKind;
    int FKey; // the store's key column
    TGroupingStore& FStore;
    bool FHasNulls; // some record is null: the loops test each record
    const uint8_t* FNulls;
    const double* FFloats;
    const int64_t* FIntegers;
    std::unique_ptr<TDayBins> FDayBins; // DayBinned: the item's bins

    int64_t FLow = 0;                              // the identity of FDirect[0]
    std::vector<int32_t> FDirect;                  // code per identity FLow + i; -1 for one not met
    std::unordered_map<int64_t, uint32_t> FSparse; // codes of identities beyond the direct span
    std::unordered_map<uint64_t, uint32_t> FFloatBits; // codes of non-integral doubles, by bits
    std::unordered_map<uint64_t, uint32_t> FBySlot;    // code per store key slot
    std::vector<TMember> FMembers;                     // member per code
    std::optional<uint32_t> FNullCode;
};

void TKeyCodes::SetPending(const TMember& Member) const {
    if (Member.Null) {
        FStore.SetKeyNull(FKey);
        return;
    }
    switch (FKind) {
    case TKeyKind::Float:
    case TKeyKind::DayBinned:
        FStore.SetKeyFloat(FKey, Member.Float);
        return;
    case TKeyKind::Currency:
        FStore.SetKeyCurrency(FKey, Member.Integer);
        return;
    case TKeyKind::Integer:
        FStore.SetKeyInteger(FKey, Member.Integer);
        return;
    case TKeyKind::Boolean:
        FStore.SetKeyBoolean(FKey, Member.Integer != 0);
        return;
    }
}

// A value met for the first time: its member is the store's key slot, so that values the store
// keys alike (a null and its substitute, -0 and 0) share a code.
uint32_t TKeyCodes::CodeOfMember(const TMember& Member) {
    SetPending(Member);
    const uint64_t slot = FStore.PendingKeySlot(FKey);
    const auto [it, inserted] = FBySlot.try_emplace(slot, uint32_t(FMembers.size()));
    if (inserted) FMembers.push_back(Member);
    return it->second;
}

TMember TKeyCodes::MemberOfIdentity(int64_t Identity) {
    switch (FKind) {
    case TKeyKind::Float:
        return {false, double(Identity), 0};
    case TKeyKind::DayBinned: {
        bool null = false;
        double bin = 0;
        // The day's own number: every date away from the end of that day takes its bin.
        FDayBins->BinOf(double(Identity), null, bin);
        return {null, bin, 0};
    }
    default:
        return {false, 0, Identity};
    }
}

uint32_t TKeyCodes::DirectMiss(int64_t Identity) {
    const int64_t low = FDirect.empty() ? Identity : std::min(FLow, Identity);
    const int64_t high =
        FDirect.empty() ? Identity : std::max(FLow + int64_t(FDirect.size()) - 1, Identity);
    if (uint64_t(high) - uint64_t(low) >= uint64_t(kMaxDirectSpan)) {
        const auto found = FSparse.find(Identity);
        if (found != FSparse.end()) return found->second;
        const uint32_t code = CodeOfMember(MemberOfIdentity(Identity));
        FSparse.emplace(Identity, code);
        return code;
    }
    if (low != FLow || high - low + 1 != int64_t(FDirect.size())) {
        std::vector<int32_t> direct(size_t(high - low + 1), -1);
        if (!FDirect.empty())
            std::copy(FDirect.begin(), FDirect.end(), direct.begin() + (FLow - low));
        FDirect = std::move(direct);
        FLow = low;
    }
    const uint32_t code = CodeOfMember(MemberOfIdentity(Identity));
    FDirect[size_t(Identity - FLow)] = int32_t(code);
    return code;
}

uint32_t TKeyCodes::FloatCode(double Value) {
    const uint64_t bits = std::bit_cast<uint64_t>(Value);
    const auto found = FFloatBits.find(bits);
    if (found != FFloatBits.end()) return found->second;
    const uint32_t code = CodeOfMember({false, Value, 0});
    FFloatBits.emplace(bits, code);
    return code;
}

// A date outside the calendar or at the very end of its day: binned on its own.
uint32_t TKeyCodes::DateBinCode(double Date) {
    bool null = false;
    double bin = 0;
    FDayBins->BinOf(Date, null, bin);
    return CodeOfMember({null, bin, 0});
}

uint32_t TKeyCodes::CodeOfValue(bool Null, double Number, int64_t Integer) {
    if (Null) return NullCode();
    switch (FKind) {
    case TKeyKind::Float:
        if (std::fabs(Number) < kLargestDirect && double(int64_t(Number)) == Number)
            return DirectCode(int64_t(Number));
        return FloatCode(Number);
    case TKeyKind::DayBinned: {
        int64_t day = 0;
        if (TDayBins::WithinDay(Number, day)) return DirectCode(day);
        return DateBinCode(Number);
    }
    default:
        return DirectCode(Integer);
    }
}

// Any record's code: the null code, the direct array (growing), or the dictionaries.
uint32_t TKeyCodes::CodeOfRecord(size_t Record) {
    return CodeOfValue(FNulls[Record] != 0, FFloats ? FFloats[Record] : 0,
                       FIntegers ? FIntegers[Record] : 0);
}

// The loop over a block: each record whose identity (Identity(I, Id): false for a record that
// has none, such as a null) has a code in the direct array takes it inline; any other goes
// through CodeOfRecord, after which the array is looked at anew (it may have grown). A loop
// without branches, which the block would redo on any miss, runs slower: the branches are
// predicted, and their speculation overlaps the direct array's reads.
template <class TIdentity>
void TKeyCodes::EncodeDirect(size_t Begin, size_t Count, uint32_t* Codes, TIdentity Identity) {
    size_t i = 0;
    while (i < Count) {
        const uint64_t low = uint64_t(FLow), span = FDirect.size();
        const int32_t* direct = FDirect.data();
        for (; i < Count; ++i) {
            int64_t identity = 0;
            if (!Identity(i, identity)) break;
            const uint64_t offset = uint64_t(identity) - low;
            if (offset >= span || direct[offset] < 0) break;
            Codes[i] = uint32_t(direct[offset]);
        }
        if (i < Count) {
            Codes[i] = CodeOfRecord(Begin + i);
            ++i;
        }
    }
}

void TKeyCodes::Encode(size_t Begin, size_t Count, uint32_t* Codes) {
    if (FHasNulls)
        EncodeColumn<true>(Begin, Count, Codes);
    else
        EncodeColumn<false>(Begin, Count, Codes);
}

template <bool TestNulls>
void TKeyCodes::EncodeColumn(size_t Begin, size_t Count, uint32_t* Codes) {
    const uint8_t* __restrict nulls = FNulls + Begin;
    switch (FKind) {
    case TKeyKind::Float: {
        const double* __restrict values = FFloats + Begin;
        return EncodeDirect(Begin, Count, Codes, [=](size_t I, int64_t& Identity) {
            const double value = values[I];
            Identity = int64_t(std::fabs(value) < kLargestDirect ? value : 0.5);
            return !(TestNulls && nulls[I]) && double(Identity) == value;
        });
    }
    case TKeyKind::DayBinned: {
        const double* __restrict values = FFloats + Begin;
        return EncodeDirect(Begin, Count, Codes, [=](size_t I, int64_t& Identity) {
            return !(TestNulls && nulls[I]) && TDayBins::WithinDay(values[I], Identity);
        });
    }
    default: {
        const int64_t* __restrict values = FIntegers + Begin;
        return EncodeDirect(Begin, Count, Codes, [=](size_t I, int64_t& Identity) {
            Identity = values[I];
            return !(TestNulls && nulls[I]);
        });
    }
    }
}

// ---- Sum columns

// How a sum column's stored values are merged per cell.
enum class TSumKind : uint8_t {
    RawCount, // 1 per record whose value is not null
    Double,   // a Float column's doubles (double and date sums)
    Single,   // a Float column's doubles, each as a single (single sums)
    Currency, // a Currency column's ten-thousandths, exact (an overflow raises)
    Integer,  // an Integer column's integers; 64 bits that wrap, as the store's
};

// A sum column and its value per cell: null until a record that is not null falls in the cell,
// which takes its value; each later one adds, or keeps the least or the greatest.
class TSumCells {
public:
    TSumCells(TSumKind Kind, TGroupingStore::TSumRule Rule, const TColumnData& Data)
        : FKind(Kind), FRule(Rule), FHasNulls(Data.HasNulls), FNulls(Data.Nulls),
          FFloats(Data.Floats), FIntegers(Data.Integers) {}

    void Resize(size_t Cells) {
        FValues.assign(Cells, 0);
        FNullCells.assign(Cells, 1);
    }
    // Moves the cells to a layout of Cells cells; Map gives each old cell's new place (or -1).
    void Relayout(size_t Cells, const std::vector<int64_t>& Map);
    // Merges the records Begin .. Begin + Count - 1 into their cells.
    void Add(size_t Begin, size_t Count, const uint32_t* Cells);
    // Sets the store's pending sum Sum to the value of a cell.
    void SetPendingSum(TGroupingStore& Store, int Sum, size_t Cell) const;
    // Sets it to record Record's value, as the record-by-record grouping sets it.
    void SetPendingRecord(TGroupingStore& Store, int Sum, size_t Record) const;

private:
    TSumKind FKind;
    TGroupingStore::TSumRule FRule;
    bool FHasNulls; // some record is null: the loops test each record
    const uint8_t* FNulls;
    const double* FFloats;
    const int64_t* FIntegers;
    // Per cell: the value's bits (a double, a single in the low half, or an integer), and 1
    // while no record that is not null has fallen in it.
    std::vector<uint64_t> FValues;
    std::vector<uint8_t> FNullCells;
};

void TSumCells::Relayout(size_t Cells, const std::vector<int64_t>& Map) {
    std::vector<uint64_t> values(Cells, 0);
    std::vector<uint8_t> nulls(Cells, 1);
    for (size_t c = 0; c < Map.size(); ++c) {
        if (Map[c] < 0) continue;
        values[size_t(Map[c])] = FValues[c];
        nulls[size_t(Map[c])] = FNullCells[c];
    }
    FValues = std::move(values);
    FNullCells = std::move(nulls);
}

// The per-record merge, typed: TValue is the value as stored in its cell's bits (int64_t for
// currency, whose sums raise on overflow; uint64_t for integers, which wrap).
template <class TValue>
TValue FromBits(uint64_t Bits) {
    if constexpr (std::is_same_v<TValue, float>)
        return std::bit_cast<float>(uint32_t(Bits));
    else
        return std::bit_cast<TValue>(Bits);
}

template <class TValue>
uint64_t ToBits(TValue Value) {
    if constexpr (std::is_same_v<TValue, float>)
        return uint64_t(std::bit_cast<uint32_t>(Value));
    else
        return std::bit_cast<uint64_t>(Value);
}

// The merge of one value into a cell that holds one already, by the column's rule.
template <class TValue, TGroupingStore::TSumRule Rule>
TValue Merged(TValue Into, TValue Value) {
    if constexpr (std::is_same_v<TValue, uint64_t>) { // integers: compared with their sign
        if constexpr (Rule == TGroupingStore::srMinimum)
            return int64_t(Value) < int64_t(Into) ? Value : Into;
        else if constexpr (Rule == TGroupingStore::srMaximum)
            return int64_t(Into) < int64_t(Value) ? Value : Into;
        else
            return Into + Value;
    } else if constexpr (Rule == TGroupingStore::srMinimum) {
        return Value < Into ? Value : Into;
    } else if constexpr (Rule == TGroupingStore::srMaximum) {
        return Into < Value ? Value : Into;
    } else if constexpr (std::is_same_v<TValue, int64_t>) {
        int64_t total = 0;
        if (__builtin_add_overflow(Into, Value, &total)) throw TOverflow();
        return total;
    } else {
        return TValue(Into + Value);
    }
}

// The records Begin .. Begin + Count - 1 merged into their cells. Read(R) is record R's value;
// with SkipNulls the null records take no part, else every record does (a count is never null;
// a column without nulls needs no test). Every
// pointer is a local one, so that the stores into the cells (bytes among them, which may alias
// anything) do not make the loop read its columns' addresses again.
template <class TValue, TGroupingStore::TSumRule Rule, bool SkipNulls, class TRead>
void MergeRecords(size_t Begin, size_t Count, const uint32_t* __restrict Cells,
                  const uint8_t* __restrict Nulls, TRead Read, uint64_t* __restrict Values,
                  uint8_t* __restrict NullCells) {
    for (size_t i = 0; i < Count; ++i) {
        const size_t record = Begin + i;
        if (SkipNulls && Nulls[record]) continue;
        const TValue value = Read(record);
        const uint32_t cell = Cells[i];
        if (NullCells[cell]) {
            NullCells[cell] = 0;
            Values[cell] = ToBits(value);
        } else {
            Values[cell] = ToBits(Merged<TValue, Rule>(FromBits<TValue>(Values[cell]), value));
        }
    }
}

template <class TValue, bool SkipNulls, class TRead>
void MergeByRule(TGroupingStore::TSumRule Rule, size_t Begin, size_t Count, const uint32_t* Cells,
                 const uint8_t* Nulls, TRead Read, uint64_t* Values, uint8_t* NullCells) {
    switch (Rule) {
    case TGroupingStore::srMinimum:
        return MergeRecords<TValue, TGroupingStore::srMinimum, SkipNulls>(
            Begin, Count, Cells, Nulls, Read, Values, NullCells);
    case TGroupingStore::srMaximum:
        return MergeRecords<TValue, TGroupingStore::srMaximum, SkipNulls>(
            Begin, Count, Cells, Nulls, Read, Values, NullCells);
    default:
        return MergeRecords<TValue, TGroupingStore::srSum, SkipNulls>(Begin, Count, Cells, Nulls,
                                                                      Read, Values, NullCells);
    }
}

template <class TValue, class TRead>
void MergeColumn(TGroupingStore::TSumRule Rule, bool SkipNulls, size_t Begin, size_t Count,
                 const uint32_t* Cells, const uint8_t* Nulls, TRead Read, uint64_t* Values,
                 uint8_t* NullCells) {
    if (SkipNulls)
        MergeByRule<TValue, true>(Rule, Begin, Count, Cells, Nulls, Read, Values, NullCells);
    else
        MergeByRule<TValue, false>(Rule, Begin, Count, Cells, Nulls, Read, Values, NullCells);
}

void TSumCells::Add(size_t Begin, size_t Count, const uint32_t* Cells) {
    const uint8_t* nulls = FNulls;
    const double* floats = FFloats;
    const int64_t* integers = FIntegers;
    uint64_t* values = FValues.data();
    uint8_t* nullCells = FNullCells.data();
    const bool skipNulls = FHasNulls && FKind != TSumKind::RawCount;
    switch (FKind) {
    case TSumKind::RawCount:
        if (!FHasNulls)
            return MergeColumn<uint64_t>(
                FRule, false, Begin, Count, Cells, nulls, [](size_t) { return uint64_t(1); },
                values, nullCells);
        return MergeColumn<uint64_t>(
            FRule, false, Begin, Count, Cells, nulls,
            [nulls](size_t R) { return uint64_t(nulls[R] ? 0 : 1); }, values, nullCells);
    case TSumKind::Double:
        return MergeColumn<double>(
            FRule, skipNulls, Begin, Count, Cells, nulls, [floats](size_t R) { return floats[R]; },
            values, nullCells);
    case TSumKind::Single:
        return MergeColumn<float>(
            FRule, skipNulls, Begin, Count, Cells, nulls,
            [floats](size_t R) { return float(floats[R]); }, values, nullCells);
    case TSumKind::Currency:
        return MergeColumn<int64_t>(
            FRule, skipNulls, Begin, Count, Cells, nulls,
            [integers](size_t R) { return integers[R]; }, values, nullCells);
    default:
        return MergeColumn<uint64_t>(
            FRule, skipNulls, Begin, Count, Cells, nulls,
            [integers](size_t R) { return uint64_t(integers[R]); }, values, nullCells);
    }
}

void TSumCells::SetPendingRecord(TGroupingStore& Store, int Sum, size_t Record) const {
    const bool null = FNulls[Record] != 0;
    if (FKind == TSumKind::RawCount) return Store.SetSumInteger(Sum, null ? 0 : 1);
    if (null) return Store.SetSumNull(Sum);
    switch (FKind) {
    case TSumKind::Double:
    case TSumKind::Single:
        return Store.SetSumFloat(Sum, FFloats[Record]);
    case TSumKind::Currency:
        return Store.SetSumCurrency(Sum, FIntegers[Record]);
    default:
        return Store.SetSumInteger(Sum, FIntegers[Record]);
    }
}

void TSumCells::SetPendingSum(TGroupingStore& Store, int Sum, size_t Cell) const {
    if (FNullCells[Cell]) {
        Store.SetSumNull(Sum);
        return;
    }
    const uint64_t bits = FValues[Cell];
    switch (FKind) {
    case TSumKind::Double:
        Store.SetSumFloat(Sum, FromBits<double>(bits));
        return;
    case TSumKind::Single:
        Store.SetSumFloat(Sum, double(FromBits<float>(bits)));
        return;
    case TSumKind::Currency:
        Store.SetSumCurrency(Sum, int64_t(bits));
        return;
    default:
        Store.SetSumInteger(Sum, int64_t(bits));
    }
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

// ---- The dense array

// The cells over the combined member codes: each key's code takes its own bits of the cell
// number, enough for the members met so far, so that a key's new member widens only its bits
// (the cells met so far move to the wider layout).
class TDenseCells {
public:
    TDenseCells(std::vector<TKeyCodes>& Keys, std::vector<TSumCells>& Sums)
        : FKeys(Keys), FSums(Sums), FBits(Keys.size(), 0), FShifts(Keys.size(), 0) {
        Resize();
    }

    // Merges the records Begin .. Begin + Count - 1 (at most kBlock). Raises TTooManyCells
    // when the cells would outgrow the dense array, TOverflow for a currency sum's overflow.
    void Add(size_t Begin, size_t Count);
    // Posts one row per cell met into Store.
    void Post(TGroupingStore& Store) const;

private:
    void Resize();
    void Widen();

    std::vector<TKeyCodes>& FKeys;
    std::vector<TSumCells>& FSums;
    std::vector<int> FBits;       // per key: the bits its codes take
    std::vector<int> FShifts;     // per key: where its bits start in the cell number
    std::vector<uint8_t> FMet;    // per cell: 1 once a record fell in it
    std::vector<uint32_t> FCodes; // per key, kBlock codes of the block being added
    uint32_t FBlockCells[kBlock] = {};
};

void TDenseCells::Resize() {
    int shift = 0;
    for (size_t k = 0; k < FBits.size(); ++k) {
        FShifts[k] = shift;
        shift += FBits[k];
    }
    const size_t cells = size_t(1) << shift;
    FMet.assign(cells, 0);
    for (TSumCells& sum : FSums)
        sum.Resize(cells);
    FCodes.assign(FKeys.size() * kBlock, 0);
}

// Some key has more members than its bits hold: every key gets the bits its members need, and
// the cells met move to their places in the wider layout.
void TDenseCells::Widen() {
    std::vector<int> bits(FKeys.size());
    for (size_t k = 0; k < FKeys.size(); ++k)
        bits[k] = std::bit_width(std::max<uint32_t>(FKeys[k].MemberCount(), 1) - 1);
    int total = 0;
    for (int b : bits)
        total += b;
    if (total > kMaxCellBits) throw TTooManyCells();
    std::vector<int> shifts(bits.size());
    for (size_t k = 0, shift = 0; k < bits.size(); shift += size_t(bits[k]), ++k)
        shifts[k] = int(shift);
    std::vector<int64_t> map(FMet.size(), -1);
    for (size_t cell = 0; cell < FMet.size(); ++cell) {
        if (!FMet[cell]) continue;
        uint64_t moved = 0;
        for (size_t k = 0; k < bits.size(); ++k) {
            const uint64_t code = (cell >> FShifts[k]) & ((uint64_t(1) << FBits[k]) - 1);
            moved |= code << shifts[k];
        }
        map[cell] = int64_t(moved);
    }
    const size_t cells = size_t(1) << total;
    std::vector<uint8_t> met(cells, 0);
    for (size_t cell = 0; cell < map.size(); ++cell)
        if (map[cell] >= 0) met[size_t(map[cell])] = 1;
    for (TSumCells& sum : FSums)
        sum.Relayout(cells, map);
    FMet = std::move(met);
    FBits = std::move(bits);
    FShifts = std::move(shifts);
}

void TDenseCells::Add(size_t Begin, size_t Count) {
    bool widen = false;
    for (size_t k = 0; k < FKeys.size(); ++k) {
        FKeys[k].Encode(Begin, Count, FCodes.data() + k * kBlock);
        widen = widen || FKeys[k].MemberCount() > (uint32_t(1) << FBits[k]);
    }
    if (widen) Widen();
    // Local pointers: the stores into the cells met (bytes) may alias anything else.
    uint32_t* __restrict cells = FBlockCells;
    uint8_t* __restrict met = FMet.data();
    std::fill_n(cells, Count, 0);
    for (size_t k = 0; k < FKeys.size(); ++k) {
        const uint32_t* __restrict codes = FCodes.data() + k * kBlock;
        const int shift = FShifts[k];
        for (size_t i = 0; i < Count; ++i)
            cells[i] |= codes[i] << shift;
    }
    for (size_t i = 0; i < Count; ++i)
        met[cells[i]] = 1;
    for (TSumCells& sum : FSums)
        sum.Add(Begin, Count, FBlockCells);
}

void TDenseCells::Post(TGroupingStore& Store) const {
    for (size_t cell = 0; cell < FMet.size(); ++cell) {
        if (!FMet[cell]) continue;
        for (size_t k = 0; k < FKeys.size(); ++k)
            FKeys[k].SetPendingKey(uint32_t((cell >> FShifts[k]) & ((size_t(1) << FBits[k]) - 1)));
        for (size_t s = 0; s < FSums.size(); ++s)
            FSums[s].SetPendingSum(Store, int(s), cell);
        Store.Post();
    }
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

// ---- Record by record

namespace {

// How a column's value is read from the record the cursor stands on: the reads the
// record-by-record grouping makes for the column's key or sum type.
enum class TValueRead : uint8_t { Float, DateTime, Currency, Boolean, Integer, NullOnly };

// A column's values of the records read but not merged yet, at most kBlock of them, where the
// block encoders and merges read them (through TColumnData, as a memory dataset's columns).
struct TBlockColumn {
    TBlockColumn() : Nulls(kBlock, 1), Floats(kBlock, 0), Integers(kBlock, 0) {}
    TColumnData Data() { return {Nulls.data(), Floats.data(), Integers.data(), true}; }
    std::vector<uint8_t> Nulls;
    std::vector<double> Floats;    // Float and DateTime reads
    std::vector<int64_t> Integers; // Currency, Boolean and Integer reads
};

// A column read from the record the cursor stands on into its block column.
struct TRecordColumn {
    TRecordColumn(const TField& Field, TValueRead Read)
        : Field(&Field), Read(Read), Reader(Field) {}
    void ReadInto(size_t I) {
        bool present = false;
        switch (Read) {
        case TValueRead::Float:
            present = Reader.ReadFloat(Block->Floats[I]);
            break;
        case TValueRead::DateTime:
            present = Reader.ReadDateTime(Block->Floats[I]);
            break;
        case TValueRead::Currency:
            present = Reader.ReadCurrency(Block->Integers[I]);
            break;
        default:
            present = !Field->IsNull();
            if (present && Read != TValueRead::NullOnly)
                Block->Integers[I] = Read == TValueRead::Boolean ? int64_t(Field->AsBoolean())
                                                                 : int64_t(Field->AsInteger());
        }
        Block->Nulls[I] = !present;
    }
    const TField* Field;
    TValueRead Read;
    TFieldReader Reader;
    std::unique_ptr<TBlockColumn> Block = std::make_unique<TBlockColumn>();
};

struct TKeyChoice {
    TKeyKind Kind;
    TValueRead Read;
};

std::optional<TKeyChoice> RecordKeyOf(const TDenseKey& Key, uint16_t KeyType) {
    if (Key.BinnedItem) {
        if (KeyType == varDate && TDayBins::Applies(*Key.BinnedItem, *Key.Field))
            return TKeyChoice{TKeyKind::DayBinned, TValueRead::DateTime};
        return std::nullopt;
    }
    if (KeyType == varSingle || KeyType == varDouble)
        return TKeyChoice{TKeyKind::Float, TValueRead::Float};
    if (KeyType == varDate) return TKeyChoice{TKeyKind::Float, TValueRead::DateTime};
    if (KeyType == varCurrency) return TKeyChoice{TKeyKind::Currency, TValueRead::Currency};
    if (KeyType == varBoolean) return TKeyChoice{TKeyKind::Boolean, TValueRead::Boolean};
    if (IsIntegerVarType(KeyType)) return TKeyChoice{TKeyKind::Integer, TValueRead::Integer};
    return std::nullopt;
}

struct TSumChoice {
    TSumKind Kind;
    TValueRead Read;
};

std::optional<TSumChoice> RecordSumOf(const TDenseSum& Sum, uint16_t SumType) {
    if (Sum.RawCount) {
        if (IsIntegerVarType(SumType)) return TSumChoice{TSumKind::RawCount, TValueRead::NullOnly};
        return std::nullopt;
    }
    if (SumType == varSingle) return TSumChoice{TSumKind::Single, TValueRead::Float};
    if (SumType == varDouble) return TSumChoice{TSumKind::Double, TValueRead::Float};
    if (SumType == varDate) return TSumChoice{TSumKind::Double, TValueRead::DateTime};
    if (SumType == varCurrency) return TSumChoice{TSumKind::Currency, TValueRead::Currency};
    if (IsIntegerVarType(SumType)) return TSumChoice{TSumKind::Integer, TValueRead::Integer};
    return std::nullopt;
}

} // namespace

struct TDenseRecords::TState {
    explicit TState(TGroupingStore& Store) : Store(Store) {}
    // Merges the records read into the block, or after the hand-over posts them one by one.
    void Flush();
    void PostBlock();

    TGroupingStore& Store;
    std::vector<TRecordColumn> KeyColumns, SumColumns;
    std::vector<TKeyCodes> Keys;
    std::vector<TSumCells> Sums;
    std::unique_ptr<TDenseCells> Cells;
    size_t Filled = 0;   // records read into the block columns
    bool Active = false; // records are merged here (false: not applicable, or handed over)
};

void TDenseRecords::TState::Flush() {
    if (Filled == 0) return;
    try {
        Cells->Add(0, Filled);
    } catch (const TTooManyCells&) {
        // The cells of this block were not placed yet: the combinations of the earlier blocks go
        // to the store, then this block's records one by one, and every later record after them.
        Cells->Post(Store);
        Active = false;
        PostBlock();
    } catch (const TOverflow&) {
        throw EVariantError(QStringLiteral("Arithmetic overflow"));
    }
    Filled = 0;
}

void TDenseRecords::TState::PostBlock() {
    for (size_t r = 0; r < Filled; ++r) {
        for (TKeyCodes& key : Keys)
            key.SetPendingRecord(r);
        for (size_t s = 0; s < Sums.size(); ++s)
            Sums[s].SetPendingRecord(Store, int(s), r);
        Store.Post();
    }
}

TDenseRecords::TDenseRecords(const std::vector<TDenseKey>& Keys, const std::vector<TDenseSum>& Sums,
                             TGroupingStore& Store)
    : F(std::make_unique<TState>(Store)) {
    F->Keys.reserve(Keys.size());
    F->Sums.reserve(Sums.size());
    F->KeyColumns.reserve(Keys.size());
    F->SumColumns.reserve(Sums.size());
    for (size_t k = 0; k < Keys.size(); ++k) {
        const auto choice = RecordKeyOf(Keys[k], Store.KeyType(int(k)));
        if (!choice) return;
        TRecordColumn& column = F->KeyColumns.emplace_back(*Keys[k].Field, choice->Read);
        F->Keys.emplace_back(choice->Kind, int(k), Store, column.Block->Data(), Keys[k].BinnedItem);
    }
    for (size_t s = 0; s < Sums.size(); ++s) {
        const auto choice = RecordSumOf(Sums[s], Store.SumType(int(s)));
        const TGroupingStore::TSumRule rule = Store.SumRule(int(s));
        if (!choice || rule == TGroupingStore::srVariantSum) return;
        TRecordColumn& column = F->SumColumns.emplace_back(*Sums[s].Field, choice->Read);
        F->Sums.emplace_back(choice->Kind, rule, column.Block->Data());
    }
    F->Cells = std::make_unique<TDenseCells>(F->Keys, F->Sums);
    F->Active = true;
}

TDenseRecords::~TDenseRecords() = default;

bool TDenseRecords::Add() {
    if (!F->Active) return false;
    for (TRecordColumn& column : F->KeyColumns)
        column.ReadInto(F->Filled);
    for (TRecordColumn& column : F->SumColumns)
        column.ReadInto(F->Filled);
    if (++F->Filled == kBlock) F->Flush();
    return true;
}

void TDenseRecords::Finish() {
    F->Flush();
    if (!F->Active) return;
    F->Cells->Post(F->Store);
    F->Active = false;
}
