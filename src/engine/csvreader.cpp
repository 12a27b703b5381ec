#include "engine/csvreader.h"

#include "engine/csvcolumn_p.h"
#include "engine/csvparts_p.h"
#include "engine/csvsource_p.h"
#include "engine/csvsplitter_p.h"
#include "engine/enginemessages.h"
#include "platform/memorydataset.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

namespace pivra {

namespace {

using namespace PivraCsv;

constexpr int64_t kEstimateAfter = 1024; // records read before the columns reserve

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

    // Parts: the parts to read at once (0: as many as are worth it, 1: one pass).
    std::vector<TMemoryDataSet::TColumnValues> Run(size_t Parts) {
        const size_t parts = Parts ? Parts : CsvPartsWorthReading(FSource.Size());
        if (parts > 1) {
            if (std::optional<std::vector<TCsvColumn>> columns = ReadInParts(parts)) {
                FColumns = std::move(*columns);
                FReadInParts = true;
                return Finished();
            }
            if (!FSource.Rewind())
                throw ECsvError(EngineTexts::tr("%1: cannot be read a second time").arg(FName));
        }
        for (;;) {
            try {
                ReadAll();
                break;
            } catch (const TRetypeAsText& retype) {
                FAsText[retype.Column] = true;
                if (!FSource.Rewind())
                    throw ECsvError(EngineTexts::tr("%1: cannot be read a second time").arg(FName));
            }
        }
        return Finished();
    }

    // Whether the records were read in parts at once.
    bool ReadInParts() const { return FReadInParts; }

private:
    std::vector<TMemoryDataSet::TColumnValues> Finished() {
        std::vector<TMemoryDataSet::TColumnValues> columns;
        for (size_t c = 0; c < FColumns.size(); ++c)
            columns.push_back(FColumns[c].Finish(FNames[c]));
        return columns;
    }

    // The delimiter, the header and the columns, from the start of the text; Fields holds the
    // first record and Line its line.
    bool Begin(std::vector<TSpan>& Fields, int64_t& Line) {
        const std::string_view start = FSplitter.Start();
        const char delimiter = FOptions.Delimiter ? FOptions.Delimiter : DetectDelimiter(start);
        FSplitter.SetDelimiter(delimiter);
        FLayout.Delimiter = delimiter;
        if (!FSplitter.Next(Fields, Line))
            throw ECsvError(EngineTexts::tr("%1 is empty").arg(FName));
        const bool header = FOptions.Header.value_or(LooksLikeHeader(Fields));
        if (FNames.empty()) NameColumns(Fields, header, Line);
        MakeColumns();
        FLayout.RecordsBegin = int64_t(FSplitter.BomSize()) + (header ? FSplitter.BytesTaken() : 0);
        return header;
    }

    // The records read in parts at once; nullopt where the text needs one pass. A fault of
    // the start is left for the one pass to report.
    std::optional<std::vector<TCsvColumn>> ReadInParts(size_t Parts) {
        try {
            std::vector<TSpan> fields;
            int64_t line = 0;
            Begin(fields, line);
        } catch (const ECsvError&) {
            FNames.clear();
            return std::nullopt;
        }
        FLayout.Columns = FColumns;
        return ReadCsvInParts(FSource, FLayout, Parts);
    }

    void ReadAll() {
        std::vector<TSpan> fields;
        int64_t line = 0;
        const bool header = Begin(fields, line);
        if (header && !FSplitter.Next(fields, line)) return; // a header alone: no records
        int64_t records = 0;
        do {
            if (fields.size() != FColumns.size())
                FSplitter.Fault(line, EngineTexts::tr("%1 fields where %2 has %3")
                                          .arg(fields.size())
                                          .arg(header ? EngineTexts::tr("the header")
                                                      : EngineTexts::tr("the first line"))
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
                  EngineTexts::tr("\"%1\" is not %2")
                      .arg(QString::fromUtf8(text.data(), qsizetype(text.size())),
                           KindArticleName(FColumns[Column].Kind())));
        case TAdd::NotUtf8:
            Fault(Column, Line, EngineTexts::tr("the text is not UTF-8"));
        }
    }

    [[noreturn]] void Fault(size_t Column, int64_t Line, const QString& What) const {
        throw ECsvError(EngineTexts::tr("%1 line %2, column %3 (%4): %5")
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
                    FSplitter.Fault(Line, EngineTexts::tr("the header names %1 twice (columns %2 "
                                                          "and %3)")
                                              .arg(name)
                                              .arg(d + 1)
                                              .arg(c + 1));
            FNames << name;
        }
        FAsText.assign(size_t(FNames.size()), false);
        for (const auto& [field, type] : FOptions.Types)
            if (ColumnNamed(field) < 0)
                throw ECsvError(
                    EngineTexts::tr("%1 has no field %2 to give a type (its fields: %3)")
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
    TCsvLayout FLayout; // what the start decided, for the parts
    bool FReadInParts = false;
};

// Parts: as TCsvRead::Run takes them. True when the records were read in parts.
bool ReadInto(TByteSource& Source, const QString& Name, const TCsvOptions& Options,
              TMemoryDataSet& DataSet, size_t Parts) {
    TCsvRead read(Source, Name, Options);
    DataSet.AssignColumns(read.Run(Parts));
    return read.ReadInParts();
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
    return EngineTexts::tr("integer, float, currency, date, datetime, boolean or text");
}

namespace {

bool ReadFile(const QString& Path, const TCsvOptions& Options, TMemoryDataSet& DataSet,
              size_t Parts) {
    if (Path == QStringLiteral("-")) {
        const QString name = EngineTexts::tr("standard input");
        TSpooledInput input(STDIN_FILENO, name);
        return ReadInto(input, name, Options, DataSet, Parts);
    }
    TFileSource file(Path);
    if (file.Regular()) return ReadInto(file, Path, Options, DataSet, Parts);
    TSpooledInput input(file.Handle(), Path); // a pipe or a device: read once
    return ReadInto(input, Path, Options, DataSet, Parts);
}

} // namespace

void ReadCsvFile(const QString& Path, const TCsvOptions& Options, TMemoryDataSet& DataSet) {
    ReadFile(Path, Options, DataSet, 0);
}

bool ReadCsvFileInParts(const QString& Path, const TCsvOptions& Options, TMemoryDataSet& DataSet,
                        size_t Parts) {
    return ReadFile(Path, Options, DataSet, Parts);
}

void ReadCsvBytes(QByteArrayView Bytes, const QString& Name, const TCsvOptions& Options,
                  TMemoryDataSet& DataSet) {
    TMemorySource memory(Bytes);
    ReadInto(memory, Name, Options, DataSet, 0);
}

} // namespace pivra
