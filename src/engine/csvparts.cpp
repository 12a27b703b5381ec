#include "engine/csvparts_p.h"

#include "engine/csvsplitter_p.h"
#include "platform/processors.h"

#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace pivra::PivraCsv {

namespace {

constexpr int64_t kPartBytes = int64_t(4) << 20; // a part is worth a thread from this size on
constexpr int64_t kEstimateAfter = 1024;         // records read before a part's columns reserve
constexpr size_t kSearchBlock = 64 * 1024;       // bytes read at a time to find a line break

// The first byte after the first line break at From or later; End when there is none.
int64_t LineStartFrom(const TByteSource& Source, int64_t From, int64_t End) {
    std::vector<char> block(kSearchBlock);
    while (From < End) {
        const std::unique_ptr<TByteSource> part =
            Source.Part(From, std::min<int64_t>(End, From + int64_t(kSearchBlock)));
        const size_t read = part->Read(block.data(), block.size());
        if (read == 0) return End;
        if (const void* lineBreak = std::memchr(block.data(), '\n', read))
            return From + (static_cast<const char*>(lineBreak) - block.data()) + 1;
        From += int64_t(read);
    }
    return End;
}

// Where the parts start, Begin first, and End: Parts pieces of about the same size, each cut
// after a line break (empty parts dropped).
std::vector<int64_t> PartBounds(const TByteSource& Source, int64_t Begin, int64_t End,
                                size_t Parts) {
    std::vector<int64_t> bounds{Begin};
    for (size_t i = 1; i < Parts; ++i) {
        const int64_t cut = LineStartFrom(
            Source, std::max(bounds.back(), Begin + (End - Begin) * int64_t(i) / int64_t(Parts)),
            End);
        if (cut > bounds.back() && cut < End) bounds.push_back(cut);
    }
    bounds.push_back(End);
    return bounds;
}

// The columns of the records of Part; nullopt where the part gives up. ReserveBytes: the bytes
// whose records the columns make room for (the first part's columns are the whole read's).
std::optional<std::vector<TCsvColumn>> ReadPart(TByteSource& Part, const TCsvLayout& Layout,
                                                int64_t ReserveBytes) {
    try {
        std::vector<TCsvColumn> columns = Layout.Columns;
        TCsvSplitter splitter(Part, QString());
        splitter.Start(false);
        splitter.SetDelimiter(Layout.Delimiter);
        std::vector<TSpan> fields;
        int64_t line = 0, records = 0;
        while (splitter.Next(fields, line)) {
            if (splitter.AnyQuoted() || fields.size() != columns.size()) return std::nullopt;
            for (size_t c = 0; c < fields.size(); ++c)
                if (columns[c].Add({fields[c].Data, fields[c].Size}) != TAdd::Done)
                    return std::nullopt;
            if (++records == kEstimateAfter) {
                const double perRecord = double(splitter.BytesTaken()) / double(records);
                const auto estimate = size_t(double(ReserveBytes) / perRecord * 1.2) + 1024;
                for (TCsvColumn& column : columns)
                    column.Reserve(estimate);
            }
        }
        return columns;
    } catch (...) { // a fault, or memory: the one-pass read meets it again and reports it
        return std::nullopt;
    }
}

// The parts' columns joined in order into the first part's, each part freed once it has joined,
// so that the records are in memory about once; nullopt where two parts' kinds do not join, or
// memory runs out (the parts are freed then, for the one pass).
std::optional<std::vector<TCsvColumn>>
JoinParts(std::vector<std::optional<std::vector<TCsvColumn>>>& Parts) {
    size_t records = 0;
    for (const auto& part : Parts)
        records += part->empty() ? 0 : part->front().Count();
    try {
        std::vector<TCsvColumn> columns = std::move(*Parts[0]);
        for (TCsvColumn& column : columns)
            column.Reserve(records);
        for (size_t i = 1; i < Parts.size(); ++i) {
            for (size_t c = 0; c < columns.size(); ++c)
                if (!columns[c].Append(std::move((*Parts[i])[c]))) return std::nullopt;
            Parts[i].reset();
        }
        return columns;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

size_t CsvPartsWorthReading(int64_t Bytes) {
    return std::max<size_t>(1, std::min<size_t>(UsableProcessors(), size_t(Bytes / kPartBytes)));
}

std::optional<std::vector<TCsvColumn>> ReadCsvInParts(const TByteSource& Source,
                                                      const TCsvLayout& Layout, size_t Parts) {
    const int64_t end = Source.Size();
    if (Parts < 2 || end <= Layout.RecordsBegin || !Source.Part(0, 0)) return std::nullopt;
    const std::vector<int64_t> bounds = PartBounds(Source, Layout.RecordsBegin, end, Parts);
    const size_t count = bounds.size() - 1;
    std::vector<std::unique_ptr<TByteSource>> parts;
    for (size_t i = 0; i < count; ++i)
        parts.push_back(Source.Part(bounds[i], bounds[i + 1]));
    std::vector<std::optional<std::vector<TCsvColumn>>> read(count);
    {
        std::vector<std::jthread> threads;
        for (size_t i = 1; i < count; ++i) {
            const auto readPart = [&, i] {
                read[i] = ReadPart(*parts[i], Layout, bounds[i + 1] - bounds[i]);
            };
            try {
                threads.emplace_back(readPart);
            } catch (const std::system_error&) { // no thread to be had: this one reads the part
                readPart();
            }
        }
        read[0] = ReadPart(*parts[0], Layout, end - Layout.RecordsBegin);
    }
    for (const auto& part : read)
        if (!part) return std::nullopt;

    return JoinParts(read);
}

} // namespace pivra::PivraCsv
