#pragma once
// The block columns of the cursor grouping (TDenseRecords): the records read from a cursor but
// not merged yet, a buffer of them per column, with the date-time texts kept for the merge to
// parse. Private to the cube's dense grouping (denserecords.cpp, denseranges.cpp).

#include "cube/densecells.h"
#include "engine/valuetext.h"
#include "platform/recordreader.h"

#include "pivra/core_export.h"
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pivra {

class TCubeDim;
class TDataSet;

namespace PivraDense {

// Records read into the block columns before they are merged: 32 of the cells' blocks, so that
// the merging thread is handed few, large pieces of work (each hand-over costs the reading
// thread a wake-up of the other; with 8,192 records a buffer they cost a tenth of the reading).
constexpr size_t kBuffer = 32 * kBlock;
// The longest date-time text kept for parsing at the merge; a longer one is parsed as it is read.
constexpr size_t kTextRoom = TRecordBlock::TextRoom;

// A text that did not parse: raised on the reading thread as the cursor raises it.
struct PIVRA_CORE_EXPORT TBadDateTimeText {
    const TRecordReader* Cursor;
    int Column;
    std::string Text;
    int64_t Record; // the number of its record, 0 when not known
};

// A column's values of the records read but not merged yet, at most kBuffer of them, where the
// block encoders and merges read them (through TColumnData, as a memory dataset's columns).
struct PIVRA_CORE_EXPORT TBlockColumn {
    TBlockColumn() : Nulls(kBuffer, 1), Floats(kBuffer, 0), Integers(kBuffer, 0) {}
    TColumnData Data() { return {Nulls.data(), Floats.data(), Integers.data(), true}; }
    // Keeps record I's date-time text for ParseTexts.
    void KeepText(size_t I, std::string_view Text, const TRecordReader* Cursor, int Column) {
        MakeTextRoom(Cursor, Column);
        CopyShortText(&TextBytes[I * kTextRoom], Text);
        TextLengths[I] = uint8_t(Text.size());
        TextsKept = true;
    }
    // Record I's value is no text (where texts are kept at all).
    void KeepNoText(size_t I) {
        if (!TextLengths.empty()) TextLengths[I] = 0;
    }
    void MakeTextRoom(const TRecordReader* Cursor, int Column) {
        if (!TextLengths.empty()) return;
        TextLengths.assign(kBuffer, 0);
        TextBytes.resize(kBuffer * kTextRoom);
        TextCursor = Cursor;
        TextColumn = Column;
    }
    // Where a block read puts this column's values; Texts: with room for date-time texts, which
    // are then taken as kept.
    TColumnBlock Target(bool Texts, const TRecordReader* Cursor, int Column) {
        if (Texts) {
            MakeTextRoom(Cursor, Column);
            TextsKept = true;
        }
        return {Nulls.data(), Floats.data(), Integers.data(), Texts ? TextLengths.data() : nullptr,
                Texts ? TextBytes.data() : nullptr};
    }
    std::string_view KeptText(size_t I) const {
        return {&TextBytes[I * kTextRoom], TextLengths[I]};
    }
    // Parses the texts kept of records 0 .. Filled - 1 into Floats; the first record whose text
    // does not parse, or -1.
    int64_t ParseTexts(size_t Filled) {
        if (!TextsKept) return -1;
        for (size_t r = 0; r < Filled; ++r) {
            if (TextLengths[r] == 0) continue;
            if (!ParseDateTimeText(KeptText(r), Floats[r])) return int64_t(r);
            TextLengths[r] = 0;
        }
        TextsKept = false;
        return -1;
    }
    void ForgetTexts() {
        if (TextsKept) std::fill(TextLengths.begin(), TextLengths.end(), 0);
        TextsKept = false;
    }
    std::vector<uint8_t> Nulls;
    std::vector<double> Floats;    // Float and DateTime reads
    std::vector<int64_t> Integers; // Currency, Boolean and Integer reads
    // Date-time texts kept: per record its length (0: none) and kTextRoom characters.
    std::vector<uint8_t> TextLengths;
    std::vector<char> TextBytes;
    bool TextsKept = false;
    const TRecordReader* TextCursor = nullptr;
    int TextColumn = -1;
};

// Parses the date-time texts kept in a buffer's columns; raises TBadDateTimeText for the first
// record holding one that does not parse. FirstRecord is the number of the buffer's first record
// (0 when not known).
inline void ParseTexts(std::vector<TBlockColumn>& Columns, size_t Filled, int64_t FirstRecord = 0) {
    int64_t first = -1;
    const TBlockColumn* firstColumn = nullptr;
    for (TBlockColumn& column : Columns) {
        const int64_t bad = column.ParseTexts(Filled);
        if (bad >= 0 && (first < 0 || bad < first)) {
            first = bad;
            firstColumn = &column;
        }
    }
    if (first >= 0)
        throw TBadDateTimeText{firstColumn->TextCursor, firstColumn->TextColumn,
                               std::string(firstColumn->KeptText(size_t(first))),
                               FirstRecord > 0 ? FirstRecord + first : 0};
}

// The records read into the block columns of one buffer; two buffers take turns, one filled by
// the reading thread while the merging thread merges the other.
struct PIVRA_CORE_EXPORT TBuffer {
    explicit TBuffer(size_t Columns) : Columns(Columns) {}
    void Clear() {
        Filled = Merged = 0;
        for (TBlockColumn& column : Columns)
            column.ForgetTexts();
    }
    std::vector<TBlockColumn> Columns; // the key columns, then the sum columns
    size_t Filled = 0;                 // records read into it
    size_t Merged = 0;                 // records merged (the rest are posted after a hand-over)
    int64_t FirstRecord = 0;           // the cursor's number of its first record; 0: not known
};

// What the readers of a table's rowid ranges need of a cursor grouping: how each key and sum
// column is encoded and merged, and the block reads of the columns, keys first.
struct PIVRA_CORE_EXPORT TRangePlan {
    std::vector<TKeyKind> KeyKinds;
    std::vector<TCubeDim*> KeyBins; // a key's map item where it bins by date (TDayBins)
    std::vector<TSumKind> SumKinds;
    std::vector<TGroupingStore::TSumRule> SumRules;
    std::vector<TRecordReader::TColumnRead> Reads;
    // Per column, the integers its field takes: a range read outside it leaves to the one pass.
    std::vector<std::pair<int64_t, int64_t>> IntegerRanges;
};

// Groups the records of DataSet, a SQLite table read in rowid ranges on the processors this
// process may use (UsableProcessors), each range by its own read-only connection into codes and
// cells of its own, merged in range order and posted into Store, which holds no row yet; true
// then. Passed(n) follows the records read (for the progress's polls, on the calling thread);
// what it raises stops the readers and passes on. False, with nothing posted, where the ranges
// do not apply (a dataset other than a SQLite table with rowids, fewer records than
// MinimumRangeRecords, one processor) or where some range meets what the one pass must meet in
// order (a value that does not read, a text that does not parse, an overflow, too many cells):
// Passed then followed PassedSoFar records already.
PIVRA_CORE_EXPORT bool GroupInRowidRanges(TDataSet& DataSet, const TRangePlan& Plan,
                                          TGroupingStore& Store,
                                          const std::function<void(size_t)>& Passed,
                                          size_t& PassedSoFar);
// Tables with fewer records (by their estimate) are read in one pass; tests lower it.
PIVRA_CORE_EXPORT int64_t MinimumRangeRecords();
PIVRA_CORE_EXPORT void SetMinimumRangeRecords(int64_t Records);

} // namespace PivraDense

} // namespace pivra
