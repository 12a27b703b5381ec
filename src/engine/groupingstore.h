#pragma once
// The keyed grouping store of the cube's grouping path: insert-or-add by key, then read back one
// row per distinct key in ascending key order, first key most significant.
//
// Keys and sums are typed by the Variant type codes of the cube's value arrays. The order of the
// keys is exactly the order of the cube's dimension value lists: integers and currency by value,
// floats and dates by value, Booleans null < False < True, strings by the given comparison (the
// engine locale's for engine datasets). A null key takes the place of the cube's null substitute
// of its type (0, the date -650000, the string "0"), so it groups and sorts where the dimension
// list puts that value; only a null Boolean key stays apart (it reads back as Null).
//
// Sums add by the Variant addition rules for values of one type: Null with anything is Null,
// integers widen when the sum outgrows their type, singles stay single, currency is exact. A sum
// column may instead add, or keep the least or the greatest value, leaving nulls out
// (SetSumRules).
//
// The shape is an in-process hash aggregation (open addressing over flat key slots) followed by
// one sort of the distinct keys; memory follows the distinct keys, not the records posted.

#include "pivra/core_export.h"
#include <QHash>
#include <QString>
#include <QStringView>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TGroupingStore {
public:
    using TStringCompare = std::function<int(QStringView, QStringView)>;

    // Raises EUnsupportedTypeError for a type code that no key or sum column can hold. Keys:
    // varSmallint, varInteger, varSingle, varDouble, varCurrency, varDate, varBoolean, varByte,
    // varWord, varOleStr, varString. Sums: the numeric ones of those (not Boolean or strings).
    // Without a comparison, strings compare by code point.
    TGroupingStore(std::vector<uint16_t> keyTypes, std::vector<uint16_t> sumTypes,
                   TStringCompare compareStrings = {});

    // How a sum column merges the values posted for one key. srVariantSum is the Variant addition
    // (Null with anything is Null); the others leave nulls out as SQL does: a column stays Null
    // only while every value posted was Null.
    enum TSumRule : uint8_t { srVariantSum, srSum, srMinimum, srMaximum };
    // One rule per sum column (missing ones are srVariantSum); set before the first Post.
    void SetSumRules(std::vector<TSumRule> rules);

    TSumRule SumRule(int sum) const {
        return size_t(sum) < FSumRules.size() ? FSumRules[size_t(sum)] : srVariantSum;
    }
    int KeyCount() const { return int(FKeyTypes.size()); }
    int SumCount() const { return int(FSumTypes.size()); }
    uint16_t KeyType(int key) const { return FKeyTypes[size_t(key)]; }
    uint16_t SumType(int sum) const { return FSumTypes[size_t(sum)]; }

    // ---- The pending row: typed setters, so the record loop boxes nothing. A setter that does
    // not fit the column's type asserts; every column is set before Post.
    // The setters are inline: a record loop calls them once per column of every record.
    void SetKeyNull(int key);
    void SetKeyInteger(int key, int64_t value) { // smallint, integer, byte, word
        Q_ASSERT(FKeyKinds[size_t(key)] == TSlotKind::Integer);
        FPendingKey[size_t(key)] = uint64_t(value);
    }
    void SetKeyFloat(int key, double value) { // single, double, date (a date-time number)
        FPendingKey[size_t(key)] = FloatKeySlot(key, value);
    }
    void SetKeyCurrency(int key, int64_t tenThousandths) {
        Q_ASSERT(FKeyKinds[size_t(key)] == TSlotKind::Currency);
        FPendingKey[size_t(key)] = uint64_t(tenThousandths);
    }
    void SetKeyBoolean(int key, bool value) {
        FPendingKey[size_t(key)] = BooleanKeySlot(key, value);
    }
    void SetKeyString(int key, QStringView value);
    void SetSumNull(int sum) {
        FPendingSum[size_t(sum)] = 0;
        FPendingNull[size_t(sum)] = 1;
    }
    void SetSumInteger(int sum, int64_t value); // any numeric sum column
    void SetSumFloat(int sum, double value) {   // single, double, date
        const TSlotKind kind = FSumKinds[size_t(sum)];
        Q_ASSERT(kind == TSlotKind::Float || kind == TSlotKind::Single);
        FPendingSum[size_t(sum)] = kind == TSlotKind::Single
                                       ? uint64_t(std::bit_cast<uint32_t>(float(value)))
                                       : std::bit_cast<uint64_t>(value);
        FPendingNull[size_t(sum)] = 0;
    }
    void SetSumCurrency(int sum, int64_t tenThousandths) { // currency
        Q_ASSERT(FSumKinds[size_t(sum)] == TSlotKind::Currency);
        FPendingSum[size_t(sum)] = uint64_t(tenThousandths);
        FPendingNull[size_t(sum)] = 0;
    }
    // The slot a value takes in a key column, as its setter leaves it pending: two values are one
    // key of the store exactly when they take the same slot (for callers that group keys before
    // posting). Not for string columns, whose slots are given as the strings are met; the others
    // read nothing that changes, so that several threads may ask at once. An integer or
    // currency value is its own slot.
    uint64_t NullKeySlot(int key) const;
    uint64_t FloatKeySlot(int key, double value) const {
        const TSlotKind kind = FKeyKinds[size_t(key)];
        Q_ASSERT(kind == TSlotKind::Float || kind == TSlotKind::Single);
        return DoubleSlot(kind == TSlotKind::Single ? double(float(value)) : value);
    }
    uint64_t BooleanKeySlot(int key, bool value) const;
    // Inserts the pending row when its key is new (true), else adds its sums into the row that
    // has the key (false). Raises EListError after Sort.
    bool Post();
    // Makes room for Rows more distinct keys at once (for a caller that knows how many it will
    // post), so that the rows and the hash table do not grow by doubling on the way.
    void Reserve(size_t Rows);

    // Ends the inserts and sorts the rows by key. Keys that the string comparison finds equal
    // become one row (their sums added). Does nothing when already sorted.
    void Sort();
    bool Sorted() const { return FSorted; }
    // Number of rows: the distinct keys posted (after Sort, the rows to read).
    int64_t RowCount() const {
        return FSorted ? int64_t(FOrder.size()) : int64_t(FGroupHashes.size());
    }

    // ---- Read-back after Sort, row 0 .. RowCount - 1 in ascending key order (EListError before
    // Sort or for a row out of range).
    bool KeyIsNull(int64_t row, int key) const;      // only Boolean keys can be null
    int64_t KeyInteger(int64_t row, int key) const;  // integer kinds; Boolean: 0 or 1
    double KeyFloat(int64_t row, int key) const;     // single, double, date
    int64_t KeyCurrency(int64_t row, int key) const; // ten-thousandths
    QString KeyString(int64_t row, int key) const;
    bool SumIsNull(int64_t row, int sum) const;
    int64_t SumInteger(int64_t row, int sum) const;
    double SumFloat(int64_t row, int sum) const; // single (as stored), double, date
    int64_t SumCurrency(int64_t row, int sum) const;

    // Deletes every row; the store takes new rows again.
    void Clear();

private:
    enum class TSlotKind : uint8_t { Integer, Float, Single, Currency, Boolean, String };
    static TSlotKind KeySlotKind(uint16_t varType);
    // A double key's slot: -0 and +0 are one key, and so is every NaN.
    static uint64_t DoubleSlot(double v) {
        if (v == 0) v = 0;
        if (v != v) v = std::numeric_limits<double>::quiet_NaN();
        return std::bit_cast<uint64_t>(v);
    }
    static TSlotKind SumSlotKind(uint16_t varType);

    // Per key slot one full 64 x 64 -> 128-bit multiply whose two halves are folded together:
    // every bit of the slot reaches the bits that pick a table slot, also for double keys that
    // differ only in their high bits. N is the number of key columns when the caller knows it
    // (the loops unroll), 0 otherwise.
    template <size_t N>
    uint32_t HashPending() const {
        const size_t n = N ? N : FKeyTypes.size();
        const uint64_t* slot = FPendingKey.data();
        uint64_t h = 0x243F6A8885A308D3ULL;
        for (size_t k = 0; k < n; ++k) {
            const unsigned __int128 product =
                (unsigned __int128)(h ^ slot[k]) * 0x9E3779B97F4A7C15ULL;
            h = uint64_t(product) ^ uint64_t(product >> 64);
        }
        return uint32_t(h ^ (h >> 32));
    }
    // The row that holds the pending key, or -1.
    template <size_t N>
    int64_t FindPending(uint32_t hash) const {
        const size_t n = N ? N : FKeyTypes.size();
        const size_t width = RowWidth(), mask = FTable.size() - 1;
        const uint64_t tagged = uint64_t(hash) << 32;
        const uint64_t *table = FTable.data(), *rows = FRows.data(), *key = FPendingKey.data();
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const uint64_t entry = table[i];
            if (entry == 0) return -1;
            if ((entry & ~uint64_t(UINT32_MAX)) != tagged) continue;
            const uint32_t group = uint32_t(entry) - 1;
            const uint64_t* stored = rows + size_t(group) * width;
            size_t k = 0;
            while (k < n && stored[k] == key[k])
                ++k;
            if (k == n) return group;
        }
    }
    template <size_t N>
    bool PostKeys();
    void InsertPending(uint32_t hash);
    void AddPendingInto(uint32_t group);
    void AddSums(uint32_t into, uint32_t from); // merges two rows after the sort
    void AddSum(uint64_t& slot, uint8_t& null, uint64_t value, bool isNull, int sum);
    size_t RowWidth() const { return FKeyTypes.size() + FSumTypes.size(); }
    uint64_t KeySlot(uint32_t group, int key) const {
        return FRows[size_t(group) * RowWidth() + size_t(key)];
    }
    uint64_t& SumSlot(uint32_t group, size_t sum) {
        return FRows[size_t(group) * RowWidth() + FKeyTypes.size() + sum];
    }
    uint64_t SumSlot(uint32_t group, size_t sum) const {
        return FRows[size_t(group) * RowWidth() + FKeyTypes.size() + sum];
    }
    void Grow();
    void Rehash(size_t Places); // a table of Places slots (a power of two) for the rows
    template <int N>
    void SortFixed(const std::vector<uint64_t>& sortable);
    void SortGeneral(const std::vector<uint64_t>& sortable);
    std::vector<uint64_t> SortableKeys() const;
    void PlaceRowsInOrder();
    uint32_t GroupOf(int64_t row, int column, bool sum) const;

    std::vector<uint16_t> FKeyTypes;  // Variant type code per key column
    std::vector<uint16_t> FSumTypes;  // Variant type code per sum column
    std::vector<TSlotKind> FKeyKinds; // how each key column's slot is read
    std::vector<TSlotKind> FSumKinds; // how each sum column's slot is added
    std::vector<TSumRule> FSumRules;  // how each sum column merges (srVariantSum by default)
    TStringCompare FCompare;          // the string order of the keys

    // One row per distinct key, in insertion order:
    // KeyCount key slots (integer, double bits, string id) then SumCount sum slots (int64, double
    // or float bits) per row, side by side: a Post that finds its key adds into the same cache
    // line.
    std::vector<uint64_t> FRows;
    std::vector<uint8_t> FSumNulls;     // SumCount flags per row: the sum is Null
    std::vector<uint32_t> FGroupHashes; // the key's hash per row (32 bits), for growth
    // Open-addressing table: a row's hash in the high 32 bits and the row + 1 in the low ones, so
    // that a probe compares hashes without leaving the table; 0 for a free slot.
    std::vector<uint64_t> FTable;
    std::vector<QString> FStrings;       // distinct string keys; a string slot holds an index here
    QHash<QString, uint32_t> FStringIds; // the index of each distinct string

    std::vector<uint64_t> FPendingKey; // the pending row's key slots
    std::vector<uint64_t> FPendingSum; // the pending row's sum slots
    std::vector<uint8_t> FPendingNull; // the pending row's null sums

    bool FSorted = false;         // Sort ran: no more inserts, FOrder is the read-back order
    std::vector<uint32_t> FOrder; // rows in key order; rows merged into an equal key left out
};

} // namespace pivra
