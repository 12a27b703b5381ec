#include "cube/densegrouping.h"

#include "cube/daybins.h"
#include "cube/densecells.h"
#include "engine/groupingstore.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <memory>
#include <optional>
#include <vector>

using namespace PivraDense;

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
