#include "cube/densecells.h"

#include "cube/daybins.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

namespace pivra {

namespace PivraDense {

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
    const auto [it, inserted] = FBySlot.try_emplace(SlotOf(Member), uint32_t(FMembers.size()));
    if (inserted) FMembers.push_back(Member);
    return it->second;
}

uint64_t TKeyCodes::SlotOf(const TMember& Member) const {
    if (Member.Null) return FStore.NullKeySlot(FKey);
    switch (FKind) {
    case TKeyKind::Float:
    case TKeyKind::DayBinned:
        return FStore.FloatKeySlot(FKey, Member.Float);
    case TKeyKind::Boolean:
        return FStore.BooleanKeySlot(FKey, Member.Integer != 0);
    default: // currency and integers: the value is the slot
        return uint64_t(Member.Integer);
    }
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

namespace {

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

// Currency sums whose running totals must stay inside -Bound .. Bound: TOverflow as soon as one
// leaves it (see TSumCells::SetRunningBound).
template <bool SkipNulls>
void MergeBoundedSums(size_t Begin, size_t Count, const uint32_t* __restrict Cells,
                      const uint8_t* __restrict Nulls, const int64_t* __restrict Records,
                      int64_t Bound, uint64_t* __restrict Values, uint8_t* __restrict NullCells) {
    for (size_t i = 0; i < Count; ++i) {
        const size_t record = Begin + i;
        if (SkipNulls && Nulls[record]) continue;
        const uint32_t cell = Cells[i];
        const int64_t into = NullCells[cell] ? 0 : int64_t(Values[cell]);
        int64_t total = 0;
        if (__builtin_add_overflow(into, Records[record], &total) || total > Bound ||
            total < -Bound)
            throw TOverflow();
        NullCells[cell] = 0;
        Values[cell] = uint64_t(total);
    }
}

} // namespace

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
        if (FRunningBound > 0 && FRule == TGroupingStore::srSum) {
            if (skipNulls)
                return MergeBoundedSums<true>(Begin, Count, Cells, nulls, integers, FRunningBound,
                                              values, nullCells);
            return MergeBoundedSums<false>(Begin, Count, Cells, nulls, integers, FRunningBound,
                                           values, nullCells);
        }
        return MergeColumn<int64_t>(
            FRule, skipNulls, Begin, Count, Cells, nulls,
            [integers](size_t R) { return integers[R]; }, values, nullCells);
    default:
        return MergeColumn<uint64_t>(
            FRule, skipNulls, Begin, Count, Cells, nulls,
            [integers](size_t R) { return uint64_t(integers[R]); }, values, nullCells);
    }
}

namespace {

template <class TValue>
uint64_t MergedBits(TGroupingStore::TSumRule Rule, uint64_t Into, uint64_t Value) {
    const TValue into = FromBits<TValue>(Into), value = FromBits<TValue>(Value);
    switch (Rule) {
    case TGroupingStore::srMinimum:
        return ToBits(Merged<TValue, TGroupingStore::srMinimum>(into, value));
    case TGroupingStore::srMaximum:
        return ToBits(Merged<TValue, TGroupingStore::srMaximum>(into, value));
    default:
        return ToBits(Merged<TValue, TGroupingStore::srSum>(into, value));
    }
}

} // namespace

void TSumCells::MergeCell(size_t Cell, const TSumCells& Part, size_t PartCell) {
    if (Part.FNullCells[PartCell]) return;
    const uint64_t value = Part.FValues[PartCell];
    if (FNullCells[Cell]) {
        FNullCells[Cell] = 0;
        FValues[Cell] = value;
        return;
    }
    uint64_t& into = FValues[Cell];
    switch (FKind) {
    case TSumKind::Double:
        into = MergedBits<double>(FRule, into, value);
        return;
    case TSumKind::Single:
        into = MergedBits<float>(FRule, into, value);
        return;
    case TSumKind::Currency:
        into = MergedBits<int64_t>(FRule, into, value);
        return;
    default: // counts and integers
        into = MergedBits<uint64_t>(FRule, into, value);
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
    if (total > FMaxCellBits) throw TTooManyCells();
    std::vector<int> shifts(bits.size());
    for (size_t k = 0, shift = 0; k < bits.size(); shift += size_t(bits[k]), ++k)
        shifts[k] = int(shift);
    std::vector<int64_t> map(FMet.size(), -1);
    for (size_t cell = 0; cell < FMet.size(); ++cell) {
        if (!Met(cell)) continue;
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
    if (FWitness < 0)
        for (size_t i = 0; i < Count; ++i)
            met[cells[i]] = 1;
    for (TSumCells& sum : FSums)
        sum.Add(Begin, Count, FBlockCells);
}

// The part's codes are translated into these columns' codes first (new members join them), so
// that the layout is widened at most once; each cell the part met then merges into its place.
void TDenseCells::Merge(const TDenseCells& Part) {
    std::vector<std::vector<uint32_t>> codes(FKeys.size());
    bool widen = false;
    for (size_t k = 0; k < FKeys.size(); ++k) {
        const TKeyCodes& partKey = Part.FKeys[k];
        codes[k].resize(partKey.MemberCount());
        for (uint32_t code = 0; code < partKey.MemberCount(); ++code)
            codes[k][code] = FKeys[k].CodeOfMember(partKey.Member(code));
        widen = widen || FKeys[k].MemberCount() > (uint32_t(1) << FBits[k]);
    }
    if (widen) Widen();
    for (size_t partCell = 0; partCell < Part.FMet.size(); ++partCell) {
        if (!Part.Met(partCell)) continue;
        size_t cell = 0;
        for (size_t k = 0; k < FKeys.size(); ++k)
            cell |= size_t(codes[k][Part.CodeAt(partCell, k)]) << FShifts[k];
        FMet[cell] = 1;
        for (size_t s = 0; s < FSums.size(); ++s)
            FSums[s].MergeCell(cell, Part.FSums[s], partCell);
    }
}

void TDenseCells::Post(TGroupingStore& Store) const {
    size_t met = 0;
    for (size_t cell = 0; cell < FMet.size(); ++cell)
        met += Met(cell);
    Store.Reserve(met);
    for (size_t cell = 0; cell < FMet.size(); ++cell) {
        if (!Met(cell)) continue;
        for (size_t k = 0; k < FKeys.size(); ++k)
            FKeys[k].SetPendingKey(CodeAt(cell, k));
        for (size_t s = 0; s < FSums.size(); ++s)
            FSums[s].SetPendingSum(Store, int(s), cell);
        Store.Post();
    }
}

} // namespace PivraDense

} // namespace pivra
