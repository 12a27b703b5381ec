#include "cube/densegrouping.h"

#include "cube/backgroundjob.h"
#include "cube/cubemessages.h"
#include "cube/daybins.h"
#include "cube/densecells.h"
#include "cube/denserecordblocks_p.h"
#include "engine/groupingstore.h"
#include "engine/valuetext.h"
#include "platform/dataset.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace pivra {

using namespace PivraDense;

namespace {

// How a column's value is read from the record the cursor stands on: the reads the
// record-by-record grouping makes for the column's key or sum type.
enum class TValueRead : uint8_t { Float, DateTime, Currency, Boolean, Integer, NullOnly };

// A column read from the record the cursor stands on into a block column.
struct TRecordColumn {
    TRecordColumn(const TField& Field, TValueRead Read)
        : Field(&Field), Read(Read), Reader(Field),
          IntegerBatch(Read == TValueRead::Integer && Reader.IntegerFromCursor(Low, High)) {}
    void ReadInto(TBlockColumn& Block, size_t I) const {
        bool present = false;
        switch (Read) {
        case TValueRead::Float:
            present = Reader.ReadFloat(Block.Floats[I]);
            break;
        case TValueRead::DateTime:
            present = ReadDateTimeInto(Block, I);
            break;
        case TValueRead::Currency:
            present = Reader.ReadCurrency(Block.Integers[I]);
            break;
        default:
            present = !Field->IsNull();
            if (present && Read != TValueRead::NullOnly)
                Block.Integers[I] = Read == TValueRead::Boolean ? int64_t(Field->AsBoolean())
                                                                : int64_t(Field->AsInteger());
        }
        Block.Nulls[I] = !present;
    }
    // A date-time the cursor holds as text is kept for the merge to parse, unless it is empty or
    // long.
    bool ReadDateTimeInto(TBlockColumn& Block, size_t I) const {
        std::string_view text;
        const TRecordReader* cursor = nullptr;
        switch (Reader.ReadDateTimeOrText(Block.Floats[I], text, cursor)) {
        case TRecordReader::TDateTimeRead::Text:
            TakeText(Block, I, text, cursor);
            return true;
        case TRecordReader::TDateTimeRead::Value:
            Block.KeepNoText(I);
            return true;
        default:
            Block.KeepNoText(I);
            return false;
        }
    }
    void TakeText(TBlockColumn& Block, size_t I, std::string_view Text,
                  const TRecordReader* Cursor) const {
        if (!BlockKeepsText(Text)) { // a kept length of 0 is no text
            if (!ParseDateTimeText(Text, Block.Floats[I]))
                Cursor->RaiseDateTimeText(Reader.Column(), Text, Cursor->RecordNumber());
            Block.KeepNoText(I);
            return;
        }
        Block.KeepText(I, Text, Cursor, Reader.Column());
    }
    // The read of this column in a record's batch of reads, if it reads the cursor's column
    // straight.
    std::optional<TRecordReader::TColumnKind> BatchKind() const {
        using TKind = TRecordReader::TColumnKind;
        if (Read == TValueRead::Float && Reader.FloatFromCursor()) return TKind::Double;
        if (Read == TValueRead::Currency && Reader.CurrencyFromCursor()) return TKind::Currency;
        if (Read == TValueRead::DateTime && Reader.DateTimeFromCursor())
            return TKind::DateTimeOrText;
        if (Read == TValueRead::NullOnly && Reader.NullFromCursor()) return TKind::Presence;
        if (IntegerBatch) return TKind::Integer;
        return std::nullopt;
    }
    // The first of the records From .. Filled - 1 of Block whose integer lies outside the
    // field's range (which AsInteger raises for), or -1.
    int64_t FirstOutOfRange(const TBlockColumn& Block, size_t From, size_t Filled) const {
        if (!IntegerBatch) return -1;
        for (size_t r = From; r < Filled; ++r)
            if (!Block.Nulls[r] && (Block.Integers[r] < Low || Block.Integers[r] > High))
                return int64_t(r);
        return -1;
    }
    // Record I's value in Block from the batch's Value.
    void TakeValue(TBlockColumn& Block, size_t I, const TRecordReader::TColumnValue& Value,
                   const TRecordReader* Cursor) const {
        using TState = TRecordReader::TDateTimeRead;
        if (Read == TValueRead::Currency || IntegerBatch)
            Block.Integers[I] = Value.Integer;
        else
            Block.Floats[I] = Value.Number;
        // The cursor still stands on the record: the field raises for it as it reads it.
        if (IntegerBatch && Value.State != TState::Null &&
            (Value.Integer < Low || Value.Integer > High))
            Field->RaiseOutOfRange(Value.Integer);
        if (Value.State == TState::Text)
            TakeText(Block, I, Value.Text, Cursor);
        else
            Block.KeepNoText(I);
        Block.Nulls[I] = Value.State == TState::Null;
    }
    const TField* Field;
    TValueRead Read;
    TFieldReader Reader;
    int64_t Low = 0, High = 0; // an integer field's range
    bool IntegerBatch;         // an Integer read straight from the cursor, checked for its range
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
    ~TState() { Merger.reset(); } // before the buffers it may be merging
    void MakeBuffers();
    void MakeBatch();
    // Reads the record the cursor stands on into the buffer's next place.
    void ReadRecord(TBuffer& Buffer);
    // Notes the cursor's number of the record about to go to the empty Buffer's first place.
    void NoteFirstRecord(TBuffer& Buffer) const;
    // Reads records from DataSet's current one on into the buffer's free places.
    void ReadBlock(TDataSet& DataSet, TBuffer& Buffer);
    // A read raised: the errors of the records read before its record come first, as a pass
    // over the records one by one meets them.
    void RaiseEarlierFailure();
    // Settles a merge's failure, unless it is a hand-over (not an error of a record).
    void SettleError(std::exception_ptr Failure, TBuffer& Buffer);
    // Parses and merges a full buffer (on the merging thread, when there is one).
    void Merge(TBuffer& Buffer);
    // Hands the full current buffer over, or merges it here without a merging thread.
    void Dispatch();
    // Waits for the merge of the other buffer and settles its outcome.
    void AwaitMerge();
    // The outcome of a merge that raised: a hand-over, or the error as the record loop raises it.
    void Settle(std::exception_ptr Failure, TBuffer& Buffer);
    // After a hand-over: the buffer's records not merged, posted one by one.
    void PostRecords(TBuffer& Buffer, size_t From);
    void PointAt(TBuffer& Buffer);
    TBuffer& Current() { return *Buffers[CurrentBuffer]; }
    TBuffer& Other() { return *Buffers[1 - CurrentBuffer]; }

    TGroupingStore& Store;
    std::vector<TRecordColumn> Columns; // the key columns, then the sum columns
    std::vector<TKeyCodes> Keys;
    std::vector<TSumCells> Sums;
    std::unique_ptr<TDenseCells> Cells;
    std::unique_ptr<TBuffer> Buffers[2];
    int CurrentBuffer = 0;
    bool Merging = false;  // the other buffer is being merged
    bool Threaded = false; // the merges may run on a thread of their own
    std::unique_ptr<TBackgroundJob> Merger;
    // Every column reads the same cursor's column straight: one batch of reads per record.
    bool Batched = false;
    std::vector<TRecordReader::TColumnRead> BatchReads;
    std::vector<TRecordReader::TColumnValue>
        BatchValues;     // the merging thread, once there is work for it
    bool Active = false; // records are merged here (false: not applicable, or handed over)
    // The columns' kinds for readers of rowid ranges; RangesApply: no floating-point sum (which
    // adds in record order only) and no application's bin function (which stays on one thread).
    TRangePlan Ranges;
    bool RangesApply = true;
};

void TDenseRecords::TState::MakeBatch() {
    for (const TRecordColumn& column : Columns) {
        const auto kind = column.BatchKind();
        if (!kind || column.Field->DataSet() != Columns.front().Field->DataSet()) return;
        BatchReads.push_back({column.Reader.Column(), *kind});
    }
    BatchValues.resize(BatchReads.size());
    Batched = !Columns.empty();
}

void TDenseRecords::TState::NoteFirstRecord(TBuffer& Buffer) const {
    if (Buffer.Filled > 0) return;
    const TRecordReader* cursor = Columns.front().Reader.Cursor();
    Buffer.FirstRecord = cursor ? cursor->RecordNumber() : 0;
}

void TDenseRecords::TState::ReadRecord(TBuffer& Buffer) {
    NoteFirstRecord(Buffer);
    const size_t i = Buffer.Filled;
    if (!Batched) {
        for (size_t c = 0; c < Columns.size(); ++c)
            Columns[c].ReadInto(Buffer.Columns[c], i);
        return;
    }
    const TRecordReader* cursor = Columns.front().Reader.Cursor();
    if (cursor)
        cursor->ReadColumns(BatchReads.data(), BatchReads.size(), BatchValues.data());
    else
        std::fill(BatchValues.begin(), BatchValues.end(), TRecordReader::TColumnValue{});
    for (size_t c = 0; c < Columns.size(); ++c)
        Columns[c].TakeValue(Buffer.Columns[c], i, BatchValues[c], cursor);
}

void TDenseRecords::TState::ReadBlock(TDataSet& DataSet, TBuffer& Buffer) {
    NoteFirstRecord(Buffer);
    const TRecordReader* cursor = Columns.front().Reader.Cursor();
    std::vector<TColumnBlock> targets;
    targets.reserve(Columns.size());
    for (size_t c = 0; c < Columns.size(); ++c) {
        const bool texts = BatchReads[c].Kind == TRecordReader::TColumnKind::DateTimeOrText;
        targets.push_back(Buffer.Columns[c].Target(texts, cursor, BatchReads[c].Column));
    }
    TRecordBlock block;
    block.Reads = BatchReads.data();
    block.Columns = targets.data();
    block.Count = Columns.size();
    block.Capacity = kBuffer;
    block.Filled = Buffer.Filled;
    const size_t from = Buffer.Filled;
    try {
        DataSet.ReadBlock(block);
    } catch (...) {
        Buffer.Filled = block.Filled;
        throw;
    }
    Buffer.Filled = block.Filled;
    // An integer out of its field's range raises as the field reads it, once the records before
    // it are merged (the cursor has moved on: the error is made from the value).
    int64_t first = -1;
    size_t column = 0;
    for (size_t c = 0; c < Columns.size(); ++c) {
        const int64_t bad = Columns[c].FirstOutOfRange(Buffer.Columns[c], from, Buffer.Filled);
        if (bad >= 0 && (first < 0 || bad < first)) first = bad, column = c;
    }
    if (first < 0) return;
    const int64_t value = Buffer.Columns[column].Integers[size_t(first)];
    Buffer.Filled = size_t(first);
    Columns[column].Field->RaiseOutOfRange(value);
}

void TDenseRecords::TState::SettleError(std::exception_ptr Failure, TBuffer& Buffer) {
    if (!Failure) return;
    try {
        std::rethrow_exception(Failure);
    } catch (const TTooManyCells&) {
        return;
    } catch (...) {
    }
    Settle(Failure, Buffer);
}

void TDenseRecords::TState::RaiseEarlierFailure() {
    bool handedOver = false;
    if (Merging) {
        Merging = false;
        const std::exception_ptr earlier = Merger->Wait();
        SettleError(earlier, Other());
        handedOver = earlier != nullptr;
    }
    TBuffer& current = Current();
    if (handedOver) { // the cells are left as the hand-over found them: the texts alone
        try {
            ParseTexts(current.Columns, current.Filled, current.FirstRecord);
        } catch (...) {
            Settle(std::current_exception(), current);
        }
        return;
    }
    try {
        Merge(current);
    } catch (...) {
        SettleError(std::current_exception(), current);
    }
}

void TDenseRecords::TState::MakeBuffers() {
    for (auto& buffer : Buffers) {
        buffer = std::make_unique<TBuffer>(Columns.size());
    }
}

void TDenseRecords::TState::PointAt(TBuffer& Buffer) {
    for (size_t k = 0; k < Keys.size(); ++k)
        Keys[k].SetData(Buffer.Columns[k].Data());
    for (size_t s = 0; s < Sums.size(); ++s)
        Sums[s].SetData(Buffer.Columns[Keys.size() + s].Data());
}

void TDenseRecords::TState::Merge(TBuffer& Buffer) {
    ParseTexts(Buffer.Columns, Buffer.Filled, Buffer.FirstRecord);
    PointAt(Buffer);
    for (Buffer.Merged = 0; Buffer.Merged < Buffer.Filled; Buffer.Merged += kBlock)
        Cells->Add(Buffer.Merged, std::min(kBlock, Buffer.Filled - Buffer.Merged));
    Buffer.Merged = Buffer.Filled;
}

void TDenseRecords::TState::Settle(std::exception_ptr Failure, TBuffer& Buffer) {
    try {
        std::rethrow_exception(Failure);
    } catch (const TTooManyCells&) {
        // The cells of the block being added were not placed: the combinations merged so far go
        // to the store, then the buffer's records from that block one by one, and every later
        // record after them.
        Cells->Post(Store);
        Active = false;
        PostRecords(Buffer, Buffer.Merged);
    } catch (const TOverflow&) {
        throw EVariantError(CubeTexts::tr("Arithmetic overflow"));
    } catch (const TBadDateTimeText& bad) {
        bad.Cursor->RaiseDateTimeText(bad.Column, bad.Text, bad.Record);
    }
}

void TDenseRecords::TState::PostRecords(TBuffer& Buffer, size_t From) {
    ParseTexts(Buffer.Columns, Buffer.Filled, Buffer.FirstRecord);
    PointAt(Buffer);
    for (size_t r = From; r < Buffer.Filled; ++r) {
        for (TKeyCodes& key : Keys)
            key.SetPendingRecord(r);
        for (size_t s = 0; s < Sums.size(); ++s)
            Sums[s].SetPendingRecord(Store, int(s), r);
        Store.Post();
    }
}

void TDenseRecords::TState::AwaitMerge() {
    if (!Merging) return;
    Merging = false;
    const std::exception_ptr failure = Merger->Wait();
    if (failure) Settle(failure, Other());
    Other().Clear();
}

void TDenseRecords::TState::Dispatch() {
    TBuffer& full = Current();
    if (!Threaded) {
        try {
            Merge(full);
        } catch (...) {
            Settle(std::current_exception(), full);
        }
        full.Clear();
        return;
    }
    AwaitMerge();
    if (!Active) { // handed over by that merge: this buffer's records follow its own
        PostRecords(full, 0);
        full.Clear();
        return;
    }
    if (!Merger) {
        try {
            Merger = std::make_unique<TBackgroundJob>();
        } catch (const std::system_error&) { // no thread to be had: merged here from now on
            Threaded = false;
            return Dispatch();
        }
    }
    Merger->Start([this, &full] { Merge(full); });
    Merging = true;
    CurrentBuffer = 1 - CurrentBuffer;
}

TDenseRecords::TDenseRecords(const std::vector<TDenseKey>& Keys, const std::vector<TDenseSum>& Sums,
                             TGroupingStore& Store)
    : F(std::make_unique<TState>(Store)) {
    F->Keys.reserve(Keys.size());
    F->Sums.reserve(Sums.size());
    F->Columns.reserve(Keys.size() + Sums.size());
    const TColumnData none{};
    F->Threaded = UsableProcessors() > 1;
    for (size_t k = 0; k < Keys.size(); ++k) {
        const auto choice = RecordKeyOf(Keys[k], Store.KeyType(int(k)));
        if (!choice) return;
        F->Columns.emplace_back(*Keys[k].Field, choice->Read);
        F->Keys.emplace_back(choice->Kind, int(k), Store, none, Keys[k].BinnedItem);
        F->Ranges.KeyKinds.push_back(choice->Kind);
        F->Ranges.KeyBins.push_back(Keys[k].BinnedItem);
        // An application's own bin function stays on the thread that reads.
        if (Keys[k].BinnedItem && !TDayBins::BinsOnAnyThread(*Keys[k].BinnedItem))
            F->Threaded = F->RangesApply = false;
    }
    for (size_t s = 0; s < Sums.size(); ++s) {
        const auto choice = RecordSumOf(Sums[s], Store.SumType(int(s)));
        const TGroupingStore::TSumRule rule = Store.SumRule(int(s));
        if (!choice || rule == TGroupingStore::srVariantSum) return;
        F->Columns.emplace_back(*Sums[s].Field, choice->Read);
        F->Sums.emplace_back(choice->Kind, rule, none);
        F->Ranges.SumKinds.push_back(choice->Kind);
        F->Ranges.SumRules.push_back(rule);
        if (choice->Kind == TSumKind::Double || choice->Kind == TSumKind::Single)
            F->RangesApply = false;
    }
    F->MakeBuffers();
    F->MakeBatch();
    F->Cells = std::make_unique<TDenseCells>(F->Keys, F->Sums);
    F->Active = true;
}

TDenseRecords::~TDenseRecords() = default;

bool TDenseRecords::Add() {
    if (!F->Active) return false;
    TBuffer& buffer = F->Current();
    try {
        F->ReadRecord(buffer);
    } catch (...) {
        F->RaiseEarlierFailure();
        throw;
    }
    if (++buffer.Filled == kBuffer) F->Dispatch();
    return true;
}

size_t TDenseRecords::AddBlock(TDataSet& DataSet) {
    if (!F->Active || !F->Batched || F->Columns.front().Field->DataSet() != &DataSet) return 0;
    TBuffer& buffer = F->Current();
    const size_t before = buffer.Filled;
    try {
        F->ReadBlock(DataSet, buffer);
    } catch (...) {
        F->RaiseEarlierFailure();
        throw;
    }
    const size_t taken = buffer.Filled - before;
    if (buffer.Filled == kBuffer) F->Dispatch();
    return taken;
}

bool TDenseRecords::Applies() const {
    return F->Active;
}

void TDenseRecords::ReadAll(TDataSet& DataSet, const std::function<void()>& PostRecord,
                            const std::function<void(size_t)>& Passed) {
    size_t passedSoFar = 0; // by the readers of rowid ranges, which the one pass does not repeat
    if (F->Active && F->Batched && F->RangesApply &&
        F->Columns.front().Field->DataSet() == &DataSet) {
        F->Ranges.Reads = F->BatchReads;
        F->Ranges.IntegerRanges.clear();
        for (const TRecordColumn& column : F->Columns)
            F->Ranges.IntegerRanges.push_back(column.IntegerBatch
                                                  ? std::pair{column.Low, column.High}
                                                  : std::pair{INT64_MIN, INT64_MAX});
        if (GroupInRowidRanges(DataSet, F->Ranges, F->Store, Passed, passedSoFar)) {
            F->Active = false;
            return;
        }
    }
    if (F->Active) F->Cells->SetMaxCellBits(CellBitsForRecords(DataSet.RecordCountEstimate()));
    const auto passed = [&](size_t Records) {
        const size_t again = std::min(Records, passedSoFar);
        passedSoFar -= again;
        if (Records > again) Passed(Records - again);
    };
    for (DataSet.First(); !DataSet.Eof();) {
        size_t taken = AddBlock(DataSet);
        if (taken == 0) { // this record alone
            if (!Add()) PostRecord();
            DataSet.Next();
            taken = 1;
        }
        passed(taken);
    }
    Finish();
}

void TDenseRecords::Finish() {
    if (!F->Active) return;
    F->AwaitMerge();
    TBuffer& last = F->Current();
    if (F->Active) {
        try {
            F->Merge(last);
        } catch (...) {
            F->Settle(std::current_exception(), last);
        }
    } else {
        F->PostRecords(last, 0);
    }
    last.Clear();
    if (!F->Active) return;
    F->Cells->Post(F->Store);
    F->Active = false;
}

} // namespace pivra
