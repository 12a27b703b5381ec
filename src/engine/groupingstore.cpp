/*
 * Groups rows by their keys, accumulates summaries for each group and gives the groups back in key
 * order. The caller fills a pending row through the setters; Post then adds it into the group
 * found through an open-addressing hash table, or inserts a new group. Sort merges groups whose
 * keys compare equal, frees the table and lays the rows out in order. Reading works only after
 * Sort, and Post only before it; Clear starts again. Keys and sums are 64-bit slots, read
 * according to the column's kind.
 */
#include "engine/groupingstore.h"

#include "engine/enginelocale.h"
#include "engine/enginemessages.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace pivra {

namespace {

// The cube's null substitutes (the value arrays' defaults): a null key groups with these.
constexpr double kNullDate = -650000.0;
const QString kNullString = QStringLiteral("0");
constexpr int64_t kNullBooleanCode = -1; // sorts before False (0) and True (65535)
constexpr int64_t kTrueCode = 65535;

// Probing wraps with a mask of size - 1, which works only for a power of two; growth doubles, so
// the size stays one.
constexpr size_t kInitialTable = 1024; // open-addressing slots; a power of two
constexpr uint64_t kSignBit = uint64_t(1) << 63;

// A double's bits as an unsigned number in numeric order (NaN after +infinity).
uint64_t SortableDouble(uint64_t bits) {
    // A negative number of larger magnitude is smaller, so its bits are inverted; a positive one
    // only gets the top bit, which lifts it above the negatives. 1.0 (3FF0...) becomes BFF0... and
    // -1.0 (BFF0...) becomes 400F..., which sorts first.
    return (bits & kSignBit) ? ~bits : bits | kSignBit;
}

[[noreturn]] void Unsupported(uint16_t varType, const char* role) {
    throw EUnsupportedTypeError(
        FormatMessage(EngineTexts::tr("The grouping store cannot hold %s values of type %s"),
                      {QString::fromLatin1(role), VarTypeAsText(varType)}));
}

} // namespace

TGroupingStore::TSlotKind TGroupingStore::KeySlotKind(uint16_t varType) {
    switch (varType) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
        return TSlotKind::Integer;
    case varSingle:
        return TSlotKind::Single;
    case varDouble:
    // Dates share the Float kind with doubles; only the null substitute tells them apart, through
    // FKeyTypes.
    case varDate:
        return TSlotKind::Float;
    case varCurrency:
        return TSlotKind::Currency;
    case varBoolean:
        return TSlotKind::Boolean;
    case varString:
    case varOleStr:
        return TSlotKind::String;
    default:
        Unsupported(varType, "key");
    }
}

TGroupingStore::TSlotKind TGroupingStore::SumSlotKind(uint16_t varType) {
    const TSlotKind kind = KeySlotKind(varType);
    if (kind == TSlotKind::Boolean || kind == TSlotKind::String) Unsupported(varType, "sum");
    return kind;
}

TGroupingStore::TGroupingStore(std::vector<uint16_t> keyTypes, std::vector<uint16_t> sumTypes,
                               TStringCompare compareStrings)
    : FKeyTypes(std::move(keyTypes)), FSumTypes(std::move(sumTypes)),
      FCompare(compareStrings ? std::move(compareStrings) : TStringCompare(CompareCodePoints)) {
    for (uint16_t t : FKeyTypes)
        FKeyKinds.push_back(KeySlotKind(t));
    for (uint16_t t : FSumTypes)
        FSumKinds.push_back(SumSlotKind(t));
    // Inserting and adding only read the pending row, so a column that is not set again keeps the
    // value of the row before.
    FPendingKey.assign(FKeyTypes.size(), 0);
    FPendingSum.assign(FSumTypes.size(), 0);
    FPendingNull.assign(FSumTypes.size(), 0);
    Clear();
}

// ---- The pending row

uint64_t TGroupingStore::NullKeySlot(int key) const {
    switch (FKeyKinds[size_t(key)]) {
    case TSlotKind::Float:
        return DoubleSlot(FKeyTypes[size_t(key)] == varDate ? kNullDate : 0.0);
    case TSlotKind::Single:
        // A Single key is held as the bits of a double, unlike a Single sum, which holds a float's
        // bits in the low half of its slot.
        return DoubleSlot(0.0);
    case TSlotKind::Boolean:
        return uint64_t(kNullBooleanCode);
    default:
        Q_ASSERT(FKeyKinds[size_t(key)] != TSlotKind::String);
        return 0;
    }
}

void TGroupingStore::SetKeyNull(int key) {
    // A string slot is an id and not a fixed code, so the substitute has to be interned like any
    // other text.
    if (FKeyKinds[size_t(key)] == TSlotKind::String)
        SetKeyString(key, kNullString);
    else
        FPendingKey[size_t(key)] = NullKeySlot(key);
}

uint64_t TGroupingStore::BooleanKeySlot(int key, bool value) const {
    Q_ASSERT(FKeyKinds[size_t(key)] == TSlotKind::Boolean);
    return uint64_t(value ? kTrueCode : 0);
}

void TGroupingStore::SetKeyString(int key, QStringView value) {
    Q_ASSERT(FKeyKinds[size_t(key)] == TSlotKind::String);
    const QString text = value.toString();
    // Equal texts share one id, so string keys can be matched by slot. Ids follow arrival ("b"
    // then "a" get 0 and 1 in an empty store) and say nothing about order; SortableKeys ranks
    // them.
    auto it = FStringIds.constFind(text);
    if (it == FStringIds.constEnd()) {
        it = FStringIds.insert(text, uint32_t(FStrings.size()));
        FStrings.push_back(text);
    }
    FPendingKey[size_t(key)] = *it;
}

void TGroupingStore::SetSumInteger(int sum, int64_t value) {
    switch (FSumKinds[size_t(sum)]) {
    case TSlotKind::Integer:
        FPendingSum[size_t(sum)] = uint64_t(value);
        FPendingNull[size_t(sum)] = 0;
        return;
    case TSlotKind::Currency:
        // Currency slots count ten-thousandths: 12 is stored as 120000.
        SetSumCurrency(sum, value * 10000);
        return;
    default:
        SetSumFloat(sum, double(value));
    }
}

// ---- Insert or add

void TGroupingStore::SetSumRules(std::vector<TSumRule> rules) {
    // Columns without a rule get srVariantSum, and surplus rules are dropped.
    rules.resize(FSumTypes.size(), srVariantSum);
    FSumRules = std::move(rules);
}

namespace {

// Whether slot A holds a smaller value than slot B, both of a column of Kind.
template <class TKind>
bool SlotLess(uint64_t A, uint64_t B, TKind Kind, TKind IntegerKind, TKind CurrencyKind,
              TKind SingleKind) {
    // Integer and Currency slots are signed values kept in unsigned storage, so they are compared
    // as signed. A comparison with NaN is false: a NaN that arrives later never replaces the held
    // value, and one already held stays.
    if (Kind == IntegerKind || Kind == CurrencyKind) return int64_t(A) < int64_t(B);
    if (Kind == SingleKind)
        return std::bit_cast<float>(uint32_t(A)) < std::bit_cast<float>(uint32_t(B));
    return std::bit_cast<double>(A) < std::bit_cast<double>(B);
}

} // namespace

void TGroupingStore::AddSum(uint64_t& slot, uint8_t& null, uint64_t value, bool isNull, int sum) {
    // The rule decides what a null does. For the values 5, Null, 3 the variant sum ends as Null,
    // srSum as 8, the minimum as 3 and the maximum as 5.
    const TSumRule rule = size_t(sum) < FSumRules.size() ? FSumRules[size_t(sum)] : srVariantSum;
    if (rule != srVariantSum) {
        // Nulls take no part; a Null column takes the first value that is not.
        if (isNull) return;
        if (null) {
            null = 0;
            slot = value;
            return;
        }
        if (rule != srSum) {
            const TSlotKind kind = FSumKinds[size_t(sum)];
            const bool take = rule == srMinimum ? SlotLess(value, slot, kind, TSlotKind::Integer,
                                                           TSlotKind::Currency, TSlotKind::Single)
                                                : SlotLess(slot, value, kind, TSlotKind::Integer,
                                                           TSlotKind::Currency, TSlotKind::Single);
            if (take) slot = value;
            return;
        }
    } else if (null) {
        return; // Null plus anything stays Null
    }
    // Only the variant sum gets here with a null value, since the other rules have returned above;
    // the column is Null from now on.
    if (isNull) {
        null = 1;
        slot = 0;
        return;
    }
    switch (FSumKinds[size_t(sum)]) {
    case TSlotKind::Integer: // 64 bits hold any integer sum of fewer than 2^32 rows
        slot = uint64_t(int64_t(slot) + int64_t(value));
        break;
    case TSlotKind::Currency: {
        int64_t total = 0;
        // The sum goes to a separate total, so the slot keeps its old value when the overflow
        // throws.
        if (__builtin_add_overflow(int64_t(slot), int64_t(value), &total))
            throw EVariantError(EngineTexts::tr("Arithmetic overflow"));
        slot = uint64_t(total);
        break;
    }
    case TSlotKind::Single:
        slot = std::bit_cast<uint32_t>(std::bit_cast<float>(uint32_t(slot)) +
                                       std::bit_cast<float>(uint32_t(value)));
        break;
    default:
        slot = std::bit_cast<uint64_t>(std::bit_cast<double>(slot) + std::bit_cast<double>(value));
    }
}

void TGroupingStore::AddPendingInto(uint32_t group) {
    const size_t m = FSumTypes.size();
    // Without sum columns a row ends after its keys, and SumSlot(group, 0) would point past it.
    if (m == 0) return;
    uint64_t* sums = &SumSlot(group, 0);
    uint8_t* nulls = FSumNulls.data() + size_t(group) * m;
    for (size_t s = 0; s < m; ++s) {
        // Two values that are not null add alike under every rule but the minimum and the
        // maximum: nearly every record of a sum column, taken here without the general rules.
        const TSumRule rule = s < FSumRules.size() ? FSumRules[s] : srVariantSum;
        // Float and Currency are finished here; Integer and Single pass these tests but fall
        // through to AddSum, which gives them the same plain addition.
        if ((rule == srVariantSum || rule == srSum) && !FPendingNull[s] && !nulls[s]) {
            const uint64_t value = FPendingSum[s];
            if (FSumKinds[s] == TSlotKind::Float) {
                sums[s] = std::bit_cast<uint64_t>(std::bit_cast<double>(sums[s]) +
                                                  std::bit_cast<double>(value));
                continue;
            }
            if (FSumKinds[s] == TSlotKind::Currency) {
                int64_t total = 0;
                if (__builtin_add_overflow(int64_t(sums[s]), int64_t(value), &total))
                    throw EVariantError(EngineTexts::tr("Arithmetic overflow"));
                sums[s] = uint64_t(total);
                continue;
            }
        }
        AddSum(sums[s], nulls[s], FPendingSum[s], FPendingNull[s] != 0, int(s));
    }
}

// Used when Sort merges two groups. The row of from stays in FRows but gets no entry in FOrder, so
// PlaceRowsInOrder leaves it behind.
void TGroupingStore::AddSums(uint32_t into, uint32_t from) {
    const size_t m = FSumTypes.size();
    for (size_t s = 0; s < m; ++s)
        AddSum(SumSlot(into, s), FSumNulls[size_t(into) * m + s], SumSlot(from, s),
               FSumNulls[size_t(from) * m + s] != 0, int(s));
}

void TGroupingStore::Grow() {
    Rehash(FTable.size() * 2);
}

void TGroupingStore::Reserve(size_t Rows) {
    // A sorted store has an empty table, and doubling a size of zero would never end the loop
    // below.
    if (FSorted) return;
    const size_t total = FGroupHashes.size() + Rows;
    FRows.reserve(total * RowWidth());
    FSumNulls.reserve(total * FSumTypes.size());
    FGroupHashes.reserve(total);
    size_t places = FTable.size();
    // For 1000 rows in an empty store, 10000 exceeds 1024 * 7 = 7168, so the table doubles to 2048
    // places, whose limit is 14336.
    while (total * 10 > places * 7) // the load factor InsertPending keeps
        places *= 2;
    if (places > FTable.size()) Rehash(places);
}

void TGroupingStore::Rehash(size_t Places) {
    std::vector<uint64_t> table(Places, 0);
    const size_t mask = table.size() - 1;
    for (size_t g = 0; g < FGroupHashes.size(); ++g) {
        size_t i = FGroupHashes[g] & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        // A place holds the hash in its high half and the group number plus one in its low half,
        // so 0 can mean free: group 0 with hash 5 gives 0x500000001. The kept hashes make it
        // unnecessary to read the keys again.
        table[i] = (uint64_t(FGroupHashes[g]) << 32) | uint64_t(g + 1);
    }
    FTable.swap(table);
}

// N is the key count fixed at compile time; Post passes 0 for any count other than 1 to 3. The
// hash is computed once and serves both the search and the insertion. The result is true when the
// row opened a new group.
template <size_t N>
bool TGroupingStore::PostKeys() {
    const uint32_t hash = HashPending<N>();
    const int64_t group = FindPending<N>(hash);
    if (group >= 0) {
        AddPendingInto(uint32_t(group));
        return false;
    }
    InsertPending(hash);
    return true;
}

bool TGroupingStore::Post() {
    if (FSorted)
        throw EListError(EngineTexts::tr("The grouping store is sorted and takes no more rows"));
    switch (FKeyTypes.size()) { // the usual cubes' key counts, unrolled
    case 1:
        return PostKeys<1>();
    case 2:
        return PostKeys<2>();
    case 3:
        return PostKeys<3>();
    default:
        return PostKeys<0>();
    }
}

// Expects that FindPending has just missed this key: nothing here looks for a duplicate. The
// pending row is copied as it stands, so a group whose first value is null starts out Null.
void TGroupingStore::InsertPending(uint32_t hash) {
    // Group numbers plus one must fit in the low 32 bits of a table place.
    if (FGroupHashes.size() >= UINT32_MAX - 1)
        throw EListError(EngineTexts::tr("The grouping store holds too many keys"));
    const uint32_t group = uint32_t(FGroupHashes.size());
    FRows.insert(FRows.end(), FPendingKey.begin(), FPendingKey.end());
    FRows.insert(FRows.end(), FPendingSum.begin(), FPendingSum.end());
    FSumNulls.insert(FSumNulls.end(), FPendingNull.begin(), FPendingNull.end());
    FGroupHashes.push_back(hash);
    // With 1024 places the 717th group makes the table double, as 7170 exceeds 7168. Free places
    // always remain, which is what ends the probing loops.
    if ((FGroupHashes.size()) * 10 > FTable.size() * 7) // load factor 0.7
        Grow();
    const size_t mask = FTable.size() - 1;
    size_t i = hash & mask;
    while (FTable[i] != 0)
        i = (i + 1) & mask;
    FTable[i] = (uint64_t(hash) << 32) | uint64_t(group + 1);
}

// ---- Sort

// Each key slot as an unsigned number whose order is the key order: integers with the sign bit
// flipped, floats by their ordered bits, strings by their rank under the comparison.
std::vector<uint64_t> TGroupingStore::SortableKeys() const {
    std::vector<uint64_t> rank;
    // Ranking compares the distinct strings once, so that sorting the rows needs integer
    // comparisons only and no collation calls.
    if (std::find(FKeyKinds.begin(), FKeyKinds.end(), TSlotKind::String) != FKeyKinds.end()) {
        std::vector<uint32_t> ids(FStrings.size());
        std::iota(ids.begin(), ids.end(), 0);
        std::sort(ids.begin(), ids.end(),
                  [&](uint32_t a, uint32_t b) { return FCompare(FStrings[a], FStrings[b]) < 0; });
        rank.assign(FStrings.size(), 0);
        uint64_t r = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            // Strings that the comparison finds equal share a rank, even with different ids. If it
            // held "a" and "A" equal, then "a", "A", "b" would get 0, 0, 1, and groups differing
            // only in that would merge.
            if (i > 0 && FCompare(FStrings[ids[i - 1]], FStrings[ids[i]]) != 0) ++r;
            rank[ids[i]] = r;
        }
    }
    const size_t n = FKeyTypes.size();
    std::vector<uint64_t> sortable(FGroupHashes.size() * n);
    for (size_t i = 0; i < sortable.size(); ++i) {
        // The array is flat, n slots to a group; with no keys it is empty and the division by n is
        // never reached.
        const uint64_t slot = KeySlot(uint32_t(i / n), int(i % n));
        switch (FKeyKinds[i % n]) {
        case TSlotKind::Float:
        case TSlotKind::Single:
            sortable[i] = SortableDouble(slot);
            break;
        case TSlotKind::String:
            sortable[i] = rank[slot];
            break;
        default:
            // Flipping the sign bit puts -1 at 7FFF... and 0 at 8000..., so negatives come first,
            // and the null Boolean before False.
            sortable[i] = slot ^ kSignBit;
        }
    }
    return sortable;
}

// N must equal the key count, as it is also the stride through sortable. Each entry carries its
// key, so comparisons need no look into another array; arrays compare from the first element,
// which makes the first key the leading one.
template <int N>
void TGroupingStore::SortFixed(const std::vector<uint64_t>& sortable) {
    struct TEntry {
        std::array<uint64_t, N> Key;
        uint32_t Row;
    };
    const size_t rows = FGroupHashes.size();
    std::vector<TEntry> entries(rows);
    for (size_t g = 0; g < rows; ++g) {
        std::copy_n(sortable.begin() + ptrdiff_t(g * N), N, entries[g].Key.begin());
        entries[g].Row = uint32_t(g);
    }
    std::sort(entries.begin(), entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
    for (size_t i = 0; i < rows; ++i) {
        // Equal neighbours come from strings of equal rank, as the other key mappings are one to
        // one. The first of the run stays in FOrder and takes the sums of the rest; std::sort
        // leaves open which group that is.
        if (i > 0 && entries[i].Key == entries[i - 1].Key) {
            AddSums(FOrder.back(), entries[i].Row);
            continue;
        }
        FOrder.push_back(entries[i].Row);
    }
}

// Serves stores with no keys or more than four. It sorts group numbers and reads the keys through
// them, then merges equal neighbours as SortFixed does.
void TGroupingStore::SortGeneral(const std::vector<uint64_t>& sortable) {
    const size_t n = FKeyTypes.size();
    std::vector<uint32_t> rows(FGroupHashes.size());
    std::iota(rows.begin(), rows.end(), 0);
    auto key = [&](uint32_t g) { return sortable.begin() + ptrdiff_t(size_t(g) * n); };
    std::sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) {
        return std::lexicographical_compare(key(a), key(a) + ptrdiff_t(n), key(b),
                                            key(b) + ptrdiff_t(n));
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && std::equal(key(rows[i]), key(rows[i]) + ptrdiff_t(n), key(rows[i - 1]))) {
            AddSums(FOrder.back(), rows[i]);
            continue;
        }
        FOrder.push_back(rows[i]);
    }
}

void TGroupingStore::Sort() {
    if (FSorted) return;
    FOrder.clear();
    FOrder.reserve(FGroupHashes.size());
    const std::vector<uint64_t> sortable = SortableKeys();
    switch (FKeyTypes.size()) {
    case 1:
        SortFixed<1>(sortable);
        break;
    case 2:
        SortFixed<2>(sortable);
        break;
    case 3:
        SortFixed<3>(sortable);
        break;
    case 4:
        SortFixed<4>(sortable);
        break;
    default:
        SortGeneral(sortable);
    }
    FSorted = true;
    std::vector<uint64_t>().swap(FTable); // no more inserts: free the hash table
    // Has to follow the merging, which addresses rows by their insertion numbers; this call
    // renumbers them.
    PlaceRowsInOrder();
}

// Many rows read back through the order would each be a cache miss: moved into it once, where
// the loop does nothing else, the misses overlap, and the read-back walks memory in order.
void TGroupingStore::PlaceRowsInOrder() {
    const size_t width = RowWidth(), sums = FSumTypes.size();
    std::vector<uint64_t> rows(FOrder.size() * width);
    std::vector<uint8_t> nulls(FOrder.size() * sums);
    for (size_t r = 0; r < FOrder.size(); ++r) {
        // With three groups and FOrder {2, 0}, group 1 having been merged, rows 2 and 0 are copied
        // to places 0 and 1. String slots stay valid, because FStrings is not reordered.
        const size_t group = FOrder[r];
        // Through data(): a store without summaries has no null flags, and indexing its empty
        // vector would bind a reference to no element.
        std::copy_n(FRows.data() + group * width, width, rows.data() + r * width);
        std::copy_n(FSumNulls.data() + group * sums, sums, nulls.data() + r * sums);
    }
    FRows.swap(rows);
    FSumNulls.swap(nulls);
    // Rows now lie at their sorted positions, so the order becomes the identity and GroupOf can go
    // on indexing through it.
    std::iota(FOrder.begin(), FOrder.end(), 0u);
    std::vector<uint32_t>().swap(FGroupHashes); // of the rows as inserted: no longer needed
}

// Types, rules and the pending row survive. A string key set before this call holds an id of the
// emptied list, so it must be set again before the next Post.
void TGroupingStore::Clear() {
    FRows.clear();
    FSumNulls.clear();
    FGroupHashes.clear();
    FStrings.clear();
    FStringIds.clear();
    FOrder.clear();
    FTable.assign(kInitialTable, 0);
    FSorted = false;
}

// ---- Read-back

uint32_t TGroupingStore::GroupOf(int64_t row, int column, bool sum) const {
    // The read methods below pass through here, so the sorted state and both indexes are checked
    // before a slot is touched. Row counts in key order.
    if (!FSorted)
        throw EListError(EngineTexts::tr("The grouping store is read only after it is sorted"));
    if (row < 0 || row >= int64_t(FOrder.size()) || column < 0 ||
        column >= (sum ? SumCount() : KeyCount()))
        throw EListError(FormatMessage(EngineTexts::tr("List index out of bounds (%d)"),
                                       {QString::number(row)}));
    return FOrder[size_t(row)];
}

bool TGroupingStore::KeyIsNull(int64_t row, int key) const {
    const uint32_t g = GroupOf(row, key, false);
    // Only Boolean keys have a null code outside their values. Other null keys read as their
    // substitute, a null string as "0", and give false here.
    return FKeyKinds[size_t(key)] == TSlotKind::Boolean &&
           int64_t(KeySlot(g, key)) == kNullBooleanCode;
}

int64_t TGroupingStore::KeyInteger(int64_t row, int key) const {
    const int64_t v = int64_t(KeySlot(GroupOf(row, key, false), key));
    // True is stored as 65535 and returned as 1. False and null both give 0, so KeyIsNull has to
    // be asked to tell them apart.
    return FKeyKinds[size_t(key)] == TSlotKind::Boolean ? (v == kTrueCode ? 1 : 0) : v;
}

double TGroupingStore::KeyFloat(int64_t row, int key) const {
    return std::bit_cast<double>(KeySlot(GroupOf(row, key, false), key));
}

int64_t TGroupingStore::KeyCurrency(int64_t row, int key) const {
    return int64_t(KeySlot(GroupOf(row, key, false), key));
}

QString TGroupingStore::KeyString(int64_t row, int key) const {
    return FStrings[KeySlot(GroupOf(row, key, false), key)];
}

bool TGroupingStore::SumIsNull(int64_t row, int sum) const {
    return FSumNulls[size_t(GroupOf(row, sum, true)) * FSumTypes.size() + size_t(sum)] != 0;
}

int64_t TGroupingStore::SumInteger(int64_t row, int sum) const {
    // The null flag is not looked at here or in SumFloat; SumIsNull has to be asked first.
    return int64_t(SumSlot(GroupOf(row, sum, true), size_t(sum)));
}

double TGroupingStore::SumFloat(int64_t row, int sum) const {
    const uint64_t slot = SumSlot(GroupOf(row, sum, true), size_t(sum));
    // A Single sum keeps its float in the low 32 bits; reading the slot as a double would give an
    // unrelated number.
    if (FSumKinds[size_t(sum)] == TSlotKind::Single) return std::bit_cast<float>(uint32_t(slot));
    return std::bit_cast<double>(slot);
}

int64_t TGroupingStore::SumCurrency(int64_t row, int sum) const {
    // The result is still in ten-thousandths: 12.5 comes back as 125000.
    return SumInteger(row, sum);
}

} // namespace pivra
