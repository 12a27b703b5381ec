#pragma once
// Splitting CSV text into records and fields, a buffer at a time: quoted fields with delimiters,
// doubled quotes and line breaks inside; lines ending in LF, CR LF or CR; blank lines passed over.

#include "engine/csvreader.h"
#include "engine/csvsource_p.h"
#include "engine/enginemessages.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace pivra::PivraCsv {

// One field of a record: its bytes in the buffer, or (unescaped) in the record's scratch text.
struct TSpan {
    const char* Data = nullptr;
    size_t Size = 0;
    ptrdiff_t ScratchAt = -1; // where its unescaped text starts in the scratch; -1: in the buffer
};

class TCsvSplitter {
public:
    static constexpr size_t kFirstBuffer = size_t(1) << 20; // bytes read at a time

    TCsvSplitter(TByteSource& Source, const QString& Name) : FSource(Source), FName(Name) {
        FBuffer.resize(kFirstBuffer);
    }

    // The start: the first bytes read, a byte order mark skipped (at the start of the text, not
    // of a part of it: SkipBom false); the first lines, for the delimiter's detection.
    std::string_view Start(bool SkipBom = true) {
        FBegin = FEnd = 0;
        FEof = false;
        FLine = 1;
        FBytesTaken = 0;
        FBomSize = 0;
        FAnyQuoted = false;
        Fill();
        if (SkipBom && FEnd - FBegin >= 3 &&
            std::memcmp(FBuffer.data() + FBegin, "\xEF\xBB\xBF", 3) == 0)
            FBegin = FBomSize = 3;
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
                if (FEof) Fault(FLine, EngineTexts::tr("a quoted field is not closed"));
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

    // Bytes of the records taken so far, and of the byte order mark skipped before them.
    int64_t BytesTaken() const { return FBytesTaken; }
    size_t BomSize() const { return FBomSize; }
    // Whether a field that starts with a quote was met since the start.
    bool AnyQuoted() const { return FAnyQuoted; }

    [[noreturn]] void Fault(int64_t Line, const QString& What) const {
        throw ECsvError(EngineTexts::tr("%1 line %2: %3").arg(FName).arg(Line).arg(What));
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
                FQuotedSeen = FAnyQuoted = true;
                if (!QuotedField(p, end, span, LineBreaks)) return false;
                if (p < end && *p != FDelimiter && *p != '\n' && *p != '\r')
                    Fault(FLine + LineBreaks,
                          EngineTexts::tr("field %1: text after its closing quote")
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
    bool FAnyQuoted = false;          // a record since the start had one
    size_t FBomSize = 0;              // the byte order mark skipped at the start
};

} // namespace pivra::PivraCsv
