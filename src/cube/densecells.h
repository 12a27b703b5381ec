#pragma once
// The pieces of the dense grouping shared by its two front ends (a memory dataset's stored
// columns, and block columns filled from a cursor): key columns encoded into member codes, sum
// columns merged per cell by the store's rules, and the dense array of cells over the combined
// codes, posted into the grouping store at the end.

#include "cube/daybins.h"
#include "engine/groupingstore.h"
#include "platform/field.h"

#include "pivra/core_export.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pivra {

class TCubeDim;

namespace PivraDense {

constexpr int kMaxCellBits = 22;                      // the dense array holds at most 4M cells
constexpr int kMaxManyRecordsCellBits = 24;           // or 16M, where the records are many
constexpr int64_t kMaxDirectSpan = 1 << 20;           // values a key's direct array covers at most
constexpr size_t kBlock = 1024;                       // records encoded and added per block
constexpr double kLargestDirect = 4503599627370496.0; // 2^52: a double beyond is never direct

// Raised inside the dense grouping where the cells would outgrow the dense array, and where a
// currency sum overflows (the store raises for that record).
struct PIVRA_CORE_EXPORT TTooManyCells {};
struct PIVRA_CORE_EXPORT TOverflow {};

// Where a column's values are read from: a memory dataset's stored column, or the buffer of the
// record a cursor stands on. Floats for Float and DayBinned keys and double and single sums;
// Integers for the others.
struct PIVRA_CORE_EXPORT TColumnData {
    const uint8_t* Nulls = nullptr; // 1 where the value is null
    const double* Floats = nullptr;
    const int64_t* Integers = nullptr;
    bool HasNulls = true; // some value may be null: the loops test each one
};

// The bits of the cells an array over Records records may take: beyond kMaxCellBits where the
// records outnumber half the cells, whose 9 bytes a cell (a sum) cost less than the grouping
// store's row and probes for each combination they would otherwise make.
inline int CellBitsForRecords(int64_t Records) {
    int bits = kMaxCellBits;
    while (bits < kMaxManyRecordsCellBits && (int64_t(1) << bits) < Records * 2)
        ++bits;
    return bits;
}

inline bool IsIntegerVarType(uint16_t Type) {
    return Type == varSmallint || Type == varInteger || Type == varByte || Type == varWord;
}

inline bool IsIntegerFieldType(TFieldType Type) {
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
struct PIVRA_CORE_EXPORT TMember {
    bool Null = false;
    double Float = 0;    // Float and DayBinned
    int64_t Integer = 0; // Currency, Integer and Boolean
};

// A key column encoded into member codes 0 .. MemberCount - 1, in the order met. Two values get
// one code exactly when the store would give them one key slot. Encoding reads nothing of the
// store that changes: codes of one column over different records may be made on different
// threads.
class PIVRA_CORE_EXPORT TKeyCodes {
public:
    TKeyCodes(TKeyKind Kind, int Key, TGroupingStore& Store, const TColumnData& Data,
              TCubeDim* BinnedItem)
        : FKind(Kind), FKey(Key), FStore(Store), FHasNulls(Data.HasNulls), FNulls(Data.Nulls),
          FFloats(Data.Floats), FIntegers(Data.Integers) {
        if (BinnedItem) FDayBins = std::make_unique<TDayBins>(*BinnedItem);
    }

    // The codes of the records Begin .. Begin + Count - 1.
    void Encode(size_t Begin, size_t Count, uint32_t* Codes);
    uint32_t MemberCount() const { return uint32_t(FMembers.size()); }
    const TMember& Member(uint32_t Code) const { return FMembers[Code]; }
    // Reads the column's values from Data from now on (records numbered from its start).
    void SetData(const TColumnData& Data) {
        FHasNulls = Data.HasNulls;
        FNulls = Data.Nulls;
        FFloats = Data.Floats;
        FIntegers = Data.Integers;
    }
    // The code of a member (a new code when the store keys it apart from every member so far).
    uint32_t CodeOfMember(const TMember& Member);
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
    // The code of one value (Number for Float and DayBinned keys, else Integer).
    uint32_t CodeOfValue(bool Null, double Number, int64_t Integer);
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
    uint64_t SlotOf(const TMember& Member) const;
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
class PIVRA_CORE_EXPORT TSumCells {
public:
    TSumCells(TSumKind Kind, TGroupingStore::TSumRule Rule, const TColumnData& Data)
        : FKind(Kind), FRule(Rule), FHasNulls(Data.HasNulls), FNulls(Data.Nulls),
          FFloats(Data.Floats), FIntegers(Data.Integers) {}

    void Resize(size_t Cells) {
        FValues.assign(Cells, 0);
        FNullCells.assign(Cells, 1);
    }
    // Every record takes part in this column's cells (a count, or a column without nulls): a
    // cell holds a value exactly when some record fell in it.
    bool TakesEveryRecord() const { return FKind == TSumKind::RawCount || !FHasNulls; }
    bool HoldsValue(size_t Cell) const { return FNullCells[Cell] == 0; }
    // Merges cell PartCell of another part's cells of the same column into Cell, as if that
    // part's records came after the ones merged here. Raises TOverflow as Add does.
    void MergeCell(size_t Cell, const TSumCells& Part, size_t PartCell);
    // For one part of the records among several: a currency sum's running total in a cell must
    // stay inside -Bound .. Bound, else Add raises TOverflow (0: no bound but the type's).
    void SetRunningBound(int64_t Bound) { FRunningBound = Bound; }
    // Reads the column's values from Data from now on (records numbered from its start).
    void SetData(const TColumnData& Data) {
        FHasNulls = Data.HasNulls;
        FNulls = Data.Nulls;
        FFloats = Data.Floats;
        FIntegers = Data.Integers;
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
    int64_t FRunningBound = 0;
    bool FHasNulls; // some record is null: the loops test each record
    const uint8_t* FNulls;
    const double* FFloats;
    const int64_t* FIntegers;
    // Per cell: the value's bits (a double, a single in the low half, or an integer), and 1
    // while no record that is not null has fallen in it.
    std::vector<uint64_t> FValues;
    std::vector<uint8_t> FNullCells;
};

// ---- The dense array

// The cells over the combined member codes: each key's code takes its own bits of the cell
// number, enough for the members met so far, so that a key's new member widens only its bits
// (the cells met so far move to the wider layout).
class PIVRA_CORE_EXPORT TDenseCells {
public:
    TDenseCells(std::vector<TKeyCodes>& Keys, std::vector<TSumCells>& Sums,
                int MaxCellBits = kMaxCellBits)
        : FKeys(Keys), FSums(Sums), FMaxCellBits(MaxCellBits), FBits(Keys.size(), 0),
          FShifts(Keys.size(), 0) {
        for (size_t s = 0; s < Sums.size() && FWitness < 0; ++s)
            if (Sums[s].TakesEveryRecord()) FWitness = int(s);
        Resize();
    }

    // Merges the records Begin .. Begin + Count - 1 (at most kBlock). Raises TTooManyCells
    // when the cells would take more than 2^MaxCellBits places, TOverflow for a currency sum's
    // overflow.
    void Add(size_t Begin, size_t Count);
    // Merges the cells of another part of the records (the same columns, with key codes of
    // their own) into these, as if its records had been added here after this part's. Raises
    // as Add does.
    void Merge(const TDenseCells& Part);
    void SetMaxCellBits(int Bits) { FMaxCellBits = Bits; }
    // Posts one row per cell met into Store.
    void Post(TGroupingStore& Store) const;

private:
    void Resize();
    void Widen();
    // The code of key Key in cell Cell.
    uint32_t CodeAt(size_t Cell, size_t Key) const {
        return uint32_t((Cell >> FShifts[Key]) & ((size_t(1) << FBits[Key]) - 1));
    }
    // Whether a record fell in the cell.
    bool Met(size_t Cell) const {
        return FWitness >= 0 ? FSums[size_t(FWitness)].HoldsValue(Cell) : FMet[Cell] != 0;
    }

    std::vector<TKeyCodes>& FKeys;
    std::vector<TSumCells>& FSums;
    int FMaxCellBits;
    std::vector<int> FBits;   // per key: the bits its codes take
    std::vector<int> FShifts; // per key: where its bits start in the cell number
    // A sum column that takes every record, whose cells holding a value are the cells met; -1
    // when there is none, and FMet (per cell: 1 once a record fell in it) is kept instead.
    int FWitness = -1;
    std::vector<uint8_t> FMet;
    std::vector<uint32_t> FCodes; // per key, kBlock codes of the block being added
    uint32_t FBlockCells[kBlock] = {};
};

} // namespace PivraDense

} // namespace pivra
