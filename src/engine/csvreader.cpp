#include "engine/csvreader.h"

#include "engine/csvcolumn_p.h"
#include "engine/csvsource_p.h"
#include "platform/memorydataset.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

namespace pivra {

namespace {

using namespace PivraCsv;

constexpr size_t kFirstBuffer = size_t(1) << 20; // bytes read at a time
constexpr int64_t kEstimateAfter = 1024;         // records read before the columns reserve

// One field of a record: its bytes in the buffer, or (unescaped) in the record's scratch text.
struct TSpan {
    const char* Data = nullptr;
    size_t Size = 0;
    ptrdiff_t ScratchAt = -1; // where its unescaped text starts in the scratch; -1: in the buffer
};

// ---- Splitting the text into records and fields

class TCsvSplitter {
public:
    TCsvSplitter(TByteSource& Source, const QString& Name) : FSource(Source), FName(Name) {
        FBuffer.resize(kFirstBuffer);
    }

    // The start: the first bytes read, a byte order mark skipped; the first lines, for the
    // delimiter's detection.
    std::string_view Start() {
        FBegin = FEnd = 0;
        FEof = false;
        FLine = 1;
        FBytesTaken = 0;
        Fill();
        if (FEnd - FBegin >= 3 && std::memcmp(FBuffer.data() + FBegin, "\xEF\xBB\xBF", 3) == 0)
            FBegin += 3;
        return {FBuffer.data() + FBegin, FEnd - FBegin};
    }

    void SetDelimiter(char Delimiter) {
        FDelimiter = Delimiter;
        FSpecial.fill(false);
        FSpecial[uint8_t(Delimiter)] = FSpecial['\n'] = FSpecial['\r'] = true;
    }

    // The next record's fields (valid until the next call) and the line it starts on; false at
    // the end of the text. Blank lines are passed over.
    bool Next(std::vector<TSpan>& Fields, int64_t& Line) {
        for (;;) {
            if (FBegin == FEnd && FEof) return false;
            size_t taken = 0;
            int64_t lineBreaks = 0;
            if (!TryRecord(Fields, taken, lineBreaks)) {
                if (FEof) Fault(FLine, QStringLiteral("a quoted field is not closed"));
                Fill();
                continue;
            }
            Line = FLine;
            FLine += lineBreaks;
            FBegin += taken;
            FBytesTaken += int64_t(taken);
            for (TSpan& span : Fields)
                if (span.ScratchAt >= 0) span.Data = FScratch.data() + span.ScratchAt;
            if (Fields.size() == 1 && Fields[0].Size == 0 && Fields[0].ScratchAt < 0 &&
                !FQuotedSeen)
                continue; // a blank line
            return true;
        }
    }

    int64_t BytesTaken() const { return FBytesTaken; }

    [[noreturn]] void Fault(int64_t Line, const QString& What) const {
        throw ECsvError(QStringLiteral("%1 line %2: %3").arg(FName).arg(Line).arg(What));
    }

private:
    // Reads more bytes behind the ones not taken yet, moving those to the front first (and
    // growing the buffer when one record fills it).
    void Fill() {
        if (FBegin > 0) {
            std::memmove(FBuffer.data(), FBuffer.data() + FBegin, FEnd - FBegin);
            FEnd -= FBegin;
            FBegin = 0;
        }
        if (FEnd == FBuffer.size()) FBuffer.resize(FBuffer.size() * 2);
        while (FEnd < FBuffer.size() && !FEof) {
            const size_t read = FSource.Read(FBuffer.data() + FEnd, FBuffer.size() - FEnd);
            FEof = read == 0;
            FEnd += read;
        }
    }

    // Splits the record at the front of the buffer; false where the buffer ends inside it
    // before the text does.
    bool TryRecord(std::vector<TSpan>& Fields, size_t& Taken, int64_t& LineBreaks) {
        const char* const start = FBuffer.data() + FBegin;
        const char* const end = FBuffer.data() + FEnd;
        const char* p = start;
        Fields.clear();
        FScratch.clear();
        FQuotedSeen = false;
        for (;;) {
            TSpan span;
            if (p < end && *p == '"') {
                FQuotedSeen = true;
                if (!QuotedField(p, end, span, LineBreaks)) return false;
                if (p < end && *p != FDelimiter && *p != '\n' && *p != '\r')
                    Fault(FLine + LineBreaks,
                          QStringLiteral("field %1: text after its closing quote")
                              .arg(Fields.size() + 1));
            } else {
                const char* q = p;
                while (q < end && !FSpecial[uint8_t(*q)])
                    ++q;
                span.Data = p;
                span.Size = size_t(q - p);
                p = q;
            }
            Fields.push_back(span);
            if (p == end) {
                if (!FEof) return false;
                Taken = size_t(p - start); // the last record, with no line break after it
                return true;
            }
            if (*p == FDelimiter) {
                ++p;
                continue;
            }
            if (*p == '\r') {
                if (p + 1 == end && !FEof) return false;
                ++p;
                if (p < end && *p == '\n') ++p;
            } else {
                ++p;
            }
            ++LineBreaks;
            Taken = size_t(p - start);
            return true;
        }
    }

    // A quoted field from its opening quote at P; P ends after the closing quote. Doubled quotes
    // inside stand for one, and the field's text is then copied, unescaped, to the scratch.
    bool QuotedField(const char*& P, const char* End, TSpan& Span, int64_t& LineBreaks) {
        const char* from = P + 1;
        const char* p = from;
        bool escaped = false;
        const size_t scratchAt = FScratch.size();
        for (;;) {
            const auto* quote = static_cast<const char*>(std::memchr(p, '"', size_t(End - p)));
            if (!quote) return false;
            LineBreaks += std::count(p, quote, '\n');
            if (quote + 1 == End && !FEof) return false; // a doubled quote may follow
            if (quote + 1 < End && quote[1] == '"') {
                FScratch.append(from, size_t(quote + 1 - from));
                escaped = true;
                p = from = quote + 2;
                continue;
            }
            if (escaped) {
                FScratch.append(from, size_t(quote - from));
                Span.ScratchAt = ptrdiff_t(scratchAt);
                Span.Size = FScratch.size() - scratchAt;
            } else {
                Span.Data = P + 1;
                Span.Size = size_t(quote - (P + 1));
            }
            P = quote + 1;
            return true;
        }
    }

    TByteSource& FSource;
    QString FName;
    std::vector<char> FBuffer;
    size_t FBegin = 0, FEnd = 0; // the bytes read and not taken yet
    bool FEof = false;           // the source has no more bytes
    int64_t FLine = 1;           // the line of the byte at FBegin
    int64_t FBytesTaken = 0;     // bytes of the records taken so far
    char FDelimiter = ',';
    std::array<bool, 256> FSpecial{}; // the bytes that end an unquoted field
    std::string FScratch;             // the unescaped texts of the current record's fields
    bool FQuotedSeen = false;         // the current record has a quoted field
};

// ---- Detecting the delimiter and the header

// The candidate that splits the first lines into the same number of fields (more than one), the
// most fields winning; else the one found most often in the first line; else a comma.
char DetectDelimiter(std::string_view Start) {
    static constexpr char kCandidates[] = {',', ';', '\t', '|'};
    std::vector<std::array<int, 4>> counts;
    std::array<int, 4> line{};
    bool quoted = false;
    for (size_t i = 0; i < Start.size() && counts.size() < 20; ++i) {
        const char c = Start[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') {
            counts.push_back(line);
            line = {};
        }
        for (int k = 0; k < 4; ++k)
            line[size_t(k)] += c == kCandidates[k];
    }
    if (counts.empty()) counts.push_back(line);
    int best = -1, bestCount = 0;
    for (int k = 0; k < 4; ++k) {
        const int first = counts.front()[size_t(k)];
        const bool steady = std::all_of(counts.begin(), counts.end(), [&](const auto& Counts) {
            return Counts[size_t(k)] == first;
        });
        if (steady && first > bestCount) {
            best = k;
            bestCount = first;
        }
    }
    if (best >= 0) return kCandidates[best];
    for (int k = 0; k < 4; ++k)
        if (counts.front()[size_t(k)] > bestCount) {
            best = k;
            bestCount = counts.front()[size_t(k)];
        }
    return best >= 0 ? kCandidates[best] : ',';
}

// A first record is a header unless one of its fields reads as a number, a date or a Boolean.
bool LooksLikeHeader(const std::vector<TSpan>& Fields) {
    return std::none_of(Fields.begin(), Fields.end(), [](const TSpan& Span) {
        const std::string_view text(Span.Data, Span.Size);
        return !text.empty() && InferKind(text) != TKind::Text;
    });
}

QString SpanText(const TSpan& Span) {
    return QString::fromUtf8(Span.Data, qsizetype(Span.Size));
}

// ---- The read

// A column must be read again as text (a value its kind so far cannot hold): from the start.
struct TRetypeAsText {
    size_t Column;
};

class TCsvRead {
public:
    TCsvRead(TByteSource& Source, const QString& Name, const TCsvOptions& Options)
        : FSource(Source), FName(Name), FOptions(Options), FSplitter(Source, Name) {}

    std::vector<TMemoryDataSet::TColumnValues> Run() {
        for (;;) {
            try {
                ReadAll();
                break;
            } catch (const TRetypeAsText& retype) {
                FAsText[retype.Column] = true;
                if (!FSource.Rewind())
                    throw ECsvError(QStringLiteral("%1: cannot be read a second time").arg(FName));
            }
        }
        std::vector<TMemoryDataSet::TColumnValues> columns;
        for (size_t c = 0; c < FColumns.size(); ++c)
            columns.push_back(FColumns[c].Finish(FNames[c]));
        return columns;
    }

private:
    void ReadAll() {
        const std::string_view start = FSplitter.Start();
        const char delimiter = FOptions.Delimiter ? FOptions.Delimiter : DetectDelimiter(start);
        FSplitter.SetDelimiter(delimiter);
        std::vector<TSpan> fields;
        int64_t line = 0;
        if (!FSplitter.Next(fields, line))
            throw ECsvError(QStringLiteral("%1 is empty").arg(FName));
        const bool header = FOptions.Header.value_or(LooksLikeHeader(fields));
        if (FNames.empty()) NameColumns(fields, header, line);
        MakeColumns();
        if (header && !FSplitter.Next(fields, line)) return; // a header alone: no records
        int64_t records = 0;
        do {
            if (fields.size() != FColumns.size())
                FSplitter.Fault(line, QStringLiteral("%1 fields where %2 has %3")
                                          .arg(fields.size())
                                          .arg(header ? QStringLiteral("the header")
                                                      : QStringLiteral("the first line"))
                                          .arg(FColumns.size()));
            for (size_t c = 0; c < fields.size(); ++c)
                Add(c, fields[c], line);
            if (++records == kEstimateAfter) Reserve(records);
        } while (FSplitter.Next(fields, line));
    }

    void Add(size_t Column, const TSpan& Span, int64_t Line) {
        const std::string_view text(Span.Data, Span.Size);
        switch (FColumns[Column].Add(text)) {
        case TAdd::Done:
            return;
        case TAdd::NotItsType:
            if (!FColumns[Column].Given()) throw TRetypeAsText{Column};
            Fault(Column, Line,
                  QStringLiteral("\"%1\" is not %2")
                      .arg(QString::fromUtf8(text.data(), qsizetype(text.size())),
                           KindArticleName(FColumns[Column].Kind())));
        case TAdd::NotUtf8:
            Fault(Column, Line, QStringLiteral("the text is not UTF-8"));
        }
    }

    [[noreturn]] void Fault(size_t Column, int64_t Line, const QString& What) const {
        throw ECsvError(QStringLiteral("%1 line %2, column %3 (%4): %5")
                            .arg(FName)
                            .arg(Line)
                            .arg(Column + 1)
                            .arg(FNames[qsizetype(Column)], What));
    }

    // The fields' names: the header's (an empty one, and every one without a header, ColumnN).
    void NameColumns(const std::vector<TSpan>& Fields, bool Header, int64_t Line) {
        for (size_t c = 0; c < Fields.size(); ++c) {
            QString name = Header ? SpanText(Fields[c]).trimmed() : QString();
            if (name.isEmpty()) name = QStringLiteral("Column%1").arg(c + 1);
            for (size_t d = 0; d < c; ++d)
                if (FNames[d].compare(name, Qt::CaseInsensitive) == 0)
                    FSplitter.Fault(Line, QStringLiteral("the header names %1 twice (columns %2 "
                                                         "and %3)")
                                              .arg(name)
                                              .arg(d + 1)
                                              .arg(c + 1));
            FNames << name;
        }
        FAsText.assign(size_t(FNames.size()), false);
        for (const auto& [field, type] : FOptions.Types)
            if (ColumnNamed(field) < 0)
                throw ECsvError(QStringLiteral("%1 has no field %2 to give a type (its fields: %3)")
                                    .arg(FName, field, FNames.join(QStringLiteral(", "))));
    }

    qsizetype ColumnNamed(const QString& Name) const {
        const qsizetype exact = FNames.indexOf(Name);
        if (exact >= 0) return exact;
        for (qsizetype c = 0; c < FNames.size(); ++c)
            if (FNames[c].compare(Name, Qt::CaseInsensitive) == 0) return c;
        return -1;
    }

    void MakeColumns() {
        FColumns.clear();
        for (qsizetype c = 0; c < FNames.size(); ++c) {
            std::optional<TCsvType> given;
            for (const auto& [field, type] : FOptions.Types)
                if (ColumnNamed(field) == c) given = type;
            if (!given && FAsText[size_t(c)]) given = TCsvType::Text;
            FColumns.emplace_back(given, FAsText[size_t(c)]);
        }
    }

    // Room for the records the whole input holds, estimated from the bytes of the first ones;
    // room not used is never touched, so it costs no memory.
    void Reserve(int64_t Records) {
        const int64_t size = FSource.Size();
        if (size <= 0 || FSplitter.BytesTaken() <= 0) return;
        const double perRecord = double(FSplitter.BytesTaken()) / double(Records);
        const auto estimate = size_t(double(size) / perRecord * 1.2) + 1024;
        for (TCsvColumn& column : FColumns)
            column.Reserve(estimate);
    }

    TByteSource& FSource;
    QString FName;
    const TCsvOptions& FOptions;
    TCsvSplitter FSplitter;
    QStringList FNames;        // the fields' names, decided by the first pass
    std::vector<bool> FAsText; // columns found to need text in an earlier pass
    std::vector<TCsvColumn> FColumns;
};

void ReadInto(TByteSource& Source, const QString& Name, const TCsvOptions& Options,
              TMemoryDataSet& DataSet) {
    TCsvRead read(Source, Name, Options);
    DataSet.AssignColumns(read.Run());
}

} // namespace

std::optional<TCsvType> CsvTypeOf(const QString& Word) {
    static const std::pair<const char*, TCsvType> kWords[] = {
        {"integer", TCsvType::Integer},   {"float", TCsvType::Float},
        {"currency", TCsvType::Currency}, {"date", TCsvType::Date},
        {"datetime", TCsvType::DateTime}, {"boolean", TCsvType::Boolean},
        {"text", TCsvType::Text}};
    for (const auto& [word, type] : kWords)
        if (Word.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return type;
    return std::nullopt;
}

QString CsvTypeWords() {
    return QStringLiteral("integer, float, currency, date, datetime, boolean or text");
}

void ReadCsvFile(const QString& Path, const TCsvOptions& Options, TMemoryDataSet& DataSet) {
    if (Path == QStringLiteral("-")) {
        const QString name = QStringLiteral("standard input");
        TSpooledInput input(STDIN_FILENO, name);
        ReadInto(input, name, Options, DataSet);
        return;
    }
    TFileSource file(Path);
    if (file.Regular()) {
        ReadInto(file, Path, Options, DataSet);
        return;
    }
    TSpooledInput input(file.Handle(), Path); // a pipe or a device: read once
    ReadInto(input, Path, Options, DataSet);
}

void ReadCsvBytes(QByteArrayView Bytes, const QString& Name, const TCsvOptions& Options,
                  TMemoryDataSet& DataSet) {
    TMemorySource memory(Bytes);
    ReadInto(memory, Name, Options, DataSet);
}

} // namespace pivra
