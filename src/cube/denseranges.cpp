// Reading a SQLite table in rowid ranges, each on a thread of its own: the cursor grouping of
// many records on every usable processor, with the cells of one pass (see denserecordblocks_p.h).

#include "cube/backgroundjob.h"
#include "cube/denserecordblocks_p.h"
#include "engine/sqliteengine.h"
#include "engine/table.h"
#include "platform/dataset.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <system_error>
#include <thread>

namespace pivra {

namespace PivraDense {

namespace {

std::atomic<int64_t> FMinimumRangeRecords{200'000};

// One rowid range of the table: its codes, cells and buffer of its own.
struct TRangePart {
    TRangePart(const TRangePlan& Plan, TGroupingStore& Store, int MaxCellBits, int64_t RunningBound)
        : Buffer(Plan.Reads.size()) {
        const TColumnData none{};
        Keys.reserve(Plan.KeyKinds.size());
        Sums.reserve(Plan.SumKinds.size());
        for (size_t k = 0; k < Plan.KeyKinds.size(); ++k)
            Keys.emplace_back(Plan.KeyKinds[k], int(k), Store, none, Plan.KeyBins[k]);
        for (size_t s = 0; s < Plan.SumKinds.size(); ++s) {
            Sums.emplace_back(Plan.SumKinds[s], Plan.SumRules[s], none);
            Sums.back().SetRunningBound(RunningBound);
        }
        Cells = std::make_unique<TDenseCells>(Keys, Sums, MaxCellBits);
    }
    TRangePart(const TRangePart&) = delete;
    TRangePart& operator=(const TRangePart&) = delete;

    // Reads and merges the rows of Cursor; false where the one pass must read the table instead
    // (a value that does not read, a text the block does not keep or that does not parse, a
    // running currency total out of its bound, too many cells) or where Stop was set.
    bool Read(TEngineCursor& Cursor, const TRangePlan& Plan, std::atomic<size_t>& Done,
              const std::atomic<bool>& Stop) noexcept {
        const std::vector<TRecordReader::TColumnRead>& Reads = Plan.Reads;
        try {
            bool more = Cursor.Next();
            while (more) {
                if (Stop) return false;
                more = Fill(Cursor, Reads);
                if (more && Buffer.Filled < kBuffer) { // a text the block does not keep
                    if (!TakeRowAlone(Cursor, Reads)) return false;
                    more = Cursor.Next();
                }
                if (Buffer.Filled < kBuffer && more) continue;
                if (OutOfRange(Plan)) return false;
                Merge();
                Done += Buffer.Filled;
                Buffer.Clear();
            }
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    bool Fill(TEngineCursor& Cursor, const std::vector<TRecordReader::TColumnRead>& Reads) {
        std::vector<TColumnBlock> targets;
        targets.reserve(Reads.size());
        for (size_t c = 0; c < Reads.size(); ++c) {
            const bool texts = Reads[c].Kind == TRecordReader::TColumnKind::DateTimeOrText;
            targets.push_back(Buffer.Columns[c].Target(texts, &Cursor, Reads[c].Column));
        }
        TRecordBlock block;
        block.Reads = Reads.data();
        block.Columns = targets.data();
        block.Count = Reads.size();
        block.Capacity = kBuffer;
        block.Filled = Buffer.Filled;
        const bool more = Cursor.ReadBlock(block);
        Buffer.Filled = block.Filled;
        return more;
    }
    // The row the cursor stands on, whose date-time text is empty or longer than a block keeps,
    // read alone and its text parsed at once; false where it does not parse.
    bool TakeRowAlone(const TEngineCursor& Cursor,
                      const std::vector<TRecordReader::TColumnRead>& Reads) {
        std::vector<TRecordReader::TColumnValue> values(Reads.size());
        Cursor.ReadColumns(Reads.data(), Reads.size(), values.data());
        const size_t place = Buffer.Filled;
        for (size_t c = 0; c < Reads.size(); ++c) {
            const TRecordReader::TColumnValue& value = values[c];
            TBlockColumn& column = Buffer.Columns[c];
            if (Reads[c].Kind == TRecordReader::TColumnKind::Currency ||
                Reads[c].Kind == TRecordReader::TColumnKind::Integer)
                column.Integers[place] = value.Integer;
            else
                column.Floats[place] = value.Number;
            if (value.State == TRecordReader::TDateTimeRead::Text &&
                !ParseDateTimeText(value.Text, column.Floats[place]))
                return false;
            column.KeepNoText(place);
            column.Nulls[place] = value.State == TRecordReader::TDateTimeRead::Null;
        }
        ++Buffer.Filled;
        return true;
    }
    // Whether some integer of the buffer lies outside its field's range.
    bool OutOfRange(const TRangePlan& Plan) const {
        for (size_t c = 0; c < Plan.Reads.size(); ++c) {
            if (Plan.Reads[c].Kind != TRecordReader::TColumnKind::Integer) continue;
            const auto [low, high] = Plan.IntegerRanges[c];
            const TBlockColumn& column = Buffer.Columns[c];
            for (size_t r = 0; r < Buffer.Filled; ++r)
                if (!column.Nulls[r] && (column.Integers[r] < low || column.Integers[r] > high))
                    return true;
        }
        return false;
    }
    void Merge() {
        ParseTexts(Buffer.Columns, Buffer.Filled);
        for (size_t k = 0; k < Keys.size(); ++k)
            Keys[k].SetData(Buffer.Columns[k].Data());
        for (size_t s = 0; s < Sums.size(); ++s)
            Sums[s].SetData(Buffer.Columns[Keys.size() + s].Data());
        for (size_t at = 0; at < Buffer.Filled; at += kBlock)
            Cells->Add(at, std::min(kBlock, Buffer.Filled - at));
    }

public:
    std::vector<TKeyCodes> Keys;
    std::vector<TSumCells> Sums;
    std::unique_ptr<TDenseCells> Cells;
    TBuffer Buffer;
};

// The bits of a part's cells: together the parts take no more than the whole array.
int PartCellBits(size_t Parts) {
    int bits = kMaxCellBits;
    for (size_t p = 1; p < Parts; p *= 2)
        --bits;
    return std::max(bits, 12);
}

// Waits for the readers, passing on what they read; what Passed raises stops them first.
void AwaitReaders(std::vector<std::thread>& Readers, std::vector<std::atomic<size_t>>& Done,
                  std::atomic<size_t>& Finished, std::atomic<bool>& Stop,
                  const std::function<void(size_t)>& Passed, size_t& PassedSoFar) {
    const auto joinAll = [&] {
        for (std::thread& reader : Readers)
            if (reader.joinable()) reader.join();
    };
    try {
        for (;;) {
            // Finished counts the readers that started; those that could not start never run.
            const bool all = Finished == Readers.size();
            size_t done = 0;
            for (const auto& part : Done)
                done += part;
            if (done > PassedSoFar) {
                const size_t step = done - PassedSoFar;
                PassedSoFar = done;
                Passed(step);
            }
            if (all) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } catch (...) {
        Stop = true;
        joinAll();
        throw;
    }
    joinAll();
}

} // namespace

int64_t MinimumRangeRecords() {
    return FMinimumRangeRecords;
}

void SetMinimumRangeRecords(int64_t Records) {
    FMinimumRangeRecords = Records;
}

bool GroupInRowidRanges(TDataSet& DataSet, const TRangePlan& Plan, TGroupingStore& Store,
                        const std::function<void(size_t)>& Passed, size_t& PassedSoFar) {
    auto* table = qobject_cast<TTable*>(&DataSet);
    auto* sqlite = table ? dynamic_cast<TSqliteConnection*>(table->DBHandle()) : nullptr;
    if (!sqlite || DataSet.OnCalcFields || Plan.Reads.empty()) return false;
    const int64_t records = DataSet.RecordCountEstimate();
    // A range takes at least a quarter of the least records read in ranges: with fewer, the
    // readers' set-up outweighs their share.
    const int64_t perRange = std::max<int64_t>(1, MinimumRangeRecords() / 4);
    const size_t parts = std::min<size_t>(UsableProcessors(), size_t(records / perRange));
    if (parts < 2 || records < MinimumRangeRecords()) return false;
    QString rowid;
    int64_t least = 0, greatest = 0;
    const QString name = table->TableInDatabase();
    if (!sqlite->RowidBounds(name, rowid, least, greatest)) return false;

    std::vector<std::unique_ptr<TRangePart>> ranges;
    for (size_t p = 0; p < parts; ++p)
        ranges.push_back(std::make_unique<TRangePart>(Plan, Store, PartCellBits(parts),
                                                      INT64_MAX / int64_t(parts)));
    // Range p covers the rowids from First(p) to First(p + 1) - 1.
    const __int128 span = __int128(greatest) - least + 1;
    const auto first = [&](size_t p) { return int64_t(least + span * __int128(p) / parts); };
    std::vector<std::atomic<size_t>> done(parts);
    std::vector<char> read(parts, 0);
    std::atomic<size_t> finished{0};
    std::atomic<bool> stop{false};
    const QString path = sqlite->Description();
    std::vector<std::thread> readers;
    readers.reserve(parts); // a thread once started is never lost to a growing vector
    try {
        for (size_t p = 0; p < parts; ++p)
            readers.emplace_back([&, p] {
                try {
                    TSqliteConnection connection(path, TSqliteConnection::TOpenMode::ReadOnly);
                    const int64_t last = p + 1 == parts ? greatest : first(p + 1) - 1;
                    auto cursor = connection.OpenTableRange(name, rowid, first(p), last);
                    read[p] = ranges[p]->Read(*cursor, Plan, done[p], stop);
                } catch (...) {
                    read[p] = 0;
                }
                ++finished;
            });
    } catch (const std::system_error&) { // no thread to be had: one pass follows
        // The readers that did start stop and count themselves; AwaitReaders waits for those.
        stop = true;
    }
    AwaitReaders(readers, done, finished, stop, Passed, PassedSoFar);
    if (stop || std::find(read.begin(), read.end(), 0) != read.end()) return false;
    TDenseCells& merged = *ranges.front()->Cells;
    merged.SetMaxCellBits(kMaxCellBits);
    try {
        for (size_t p = 1; p < parts; ++p)
            merged.Merge(*ranges[p]->Cells);
    } catch (...) {
        return false;
    }
    merged.Post(Store);
    return true;
}

} // namespace PivraDense

} // namespace pivra
