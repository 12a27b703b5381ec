#pragma once
// TRecordReader: typed reads of the current record's columns, implemented by each dataset's
// cursor. The fields of a dataset read through it directly, one call per value, so a record scan
// boxes nothing. Each read returns false for a SQL NULL (the value is then 0, "" or false); a
// value that does not convert raises EDatabaseError naming it and its column.

#include "platform/exceptions.h"
#include "platform/language.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TRecordReader {
public:
    virtual ~TRecordReader() = default;

    virtual bool IsNull(int Column) const = 0;
    virtual bool ReadInt64(int Column, int64_t& Value) const = 0;
    virtual bool ReadDouble(int Column, double& Value) const = 0;
    virtual bool ReadCurrency(int Column, int64_t& TenThousandths) const = 0;
    virtual bool ReadDateTime(int Column, TDateTime& Value) const = 0;
    virtual bool ReadBoolean(int Column, bool& Value) const = 0;
    virtual bool ReadString(int Column, QString& Value) const = 0;

    // A date-time read for loops that parse the dates of many records apart from reading them:
    // where the cursor holds the value as text, Text gets it (valid until the cursor moves) and
    // the answer is Text, for the engine's date-time text parse; RaiseDateTimeText raises for a
    // text that does not parse what ReadDateTime raises. Otherwise what ReadDateTime reads.
    enum class TDateTimeRead : uint8_t { Null, Value, Text };
    virtual TDateTimeRead ReadDateTimeOrText(int Column, TDateTime& Value,
                                             std::string_view& Text) const {
        return ReadDateTime(Column, Value) ? TDateTimeRead::Value : TDateTimeRead::Null;
    }
    // Several reads of the current record in one call, for loops over many records: Reads[i]
    // names a column and its read, Values[i] gets what that single read gives.
    // Presence reads whether the value is null and nothing else; Integer is ReadInt64's.
    enum class TColumnKind : uint8_t { Double, Currency, DateTimeOrText, Presence, Integer };
    struct TColumnRead {
        int Column;
        TColumnKind Kind;
    };
    struct TColumnValue {
        TDateTimeRead State = TDateTimeRead::Null; // Value or Text (DateTimeOrText only) or Null
        double Number = 0;                         // Double and DateTimeOrText
        int64_t Integer = 0;                       // Currency and Integer
        std::string_view Text;                     // a date-time text, valid until the cursor moves
    };
    virtual void ReadColumns(const TColumnRead* Reads, size_t Count, TColumnValue* Values) const {
        for (size_t i = 0; i < Count; ++i) {
            TColumnValue& value = Values[i];
            bool present = false;
            switch (Reads[i].Kind) {
            case TColumnKind::Double:
                present = ReadDouble(Reads[i].Column, value.Number);
                break;
            case TColumnKind::Currency:
                present = ReadCurrency(Reads[i].Column, value.Integer);
                break;
            case TColumnKind::Integer:
                present = ReadInt64(Reads[i].Column, value.Integer);
                break;
            case TColumnKind::DateTimeOrText:
                value.State = ReadDateTimeOrText(Reads[i].Column, value.Number, value.Text);
                continue;
            case TColumnKind::Presence:
                present = !IsNull(Reads[i].Column);
                break;
            }
            value.State = present ? TDateTimeRead::Value : TDateTimeRead::Null;
        }
    }
    // Record is the number of the record holding Text (RecordNumber when it was read), for
    // loops that parse it after the reader moved on.
    [[noreturn]] virtual void RaiseDateTimeText(int Column, std::string_view Text,
                                                int64_t Record) const {
        // Only readers that hand over texts reach this; theirs names the column and the value.
        throw EDatabaseError(PlatformTexts::tr("'%1' is not a valid date and time")
                                 .arg(QString::fromUtf8(Text.data(), qsizetype(Text.size()))));
    }
    // The number of the current record, the first being 1; 0 where the reader does not count
    // them (or stands before the first).
    virtual int64_t RecordNumber() const { return 0; }
};

// Where a block read puts one column's values: a record's value at the record's place in the
// block.
struct PIVRA_CORE_EXPORT TColumnBlock {
    uint8_t* Nulls = nullptr;    // 1 where the value is null (every kind)
    double* Numbers = nullptr;   // Double reads, and DateTimeOrText values that are numbers
    int64_t* Integers = nullptr; // Currency and Integer reads
    // DateTimeOrText: a text the cursor holds, copied to TextBytes + place *
    // TRecordBlock::TextRoom, its length at TextLengths[place]; 0 there where the value is not a
    // text.
    uint8_t* TextLengths = nullptr;
    char* TextBytes = nullptr;
};

// Records read into block columns many at a time, for loops over many records
// (TDataSet::ReadBlock): column i takes Reads[i] into Columns[i].
struct PIVRA_CORE_EXPORT TRecordBlock {
    static constexpr size_t TextRoom = 40; // the longest date-time text a block keeps
    const TRecordReader::TColumnRead* Reads = nullptr;
    TColumnBlock* Columns = nullptr;
    size_t Count = 0;    // columns
    size_t Capacity = 0; // places
    size_t Filled = 0;   // places taken; each record read takes the next
    // For readers that read a record at a time (TakeRecord): its values.
    std::vector<TRecordReader::TColumnValue> Values;
};

// Copies a text of at most 48 characters by a few overlapping words, reading nothing beyond it
// (its end may be the end of a cursor's buffer).
inline void CopyShortText(char* To, std::string_view Text) {
    const char* from = Text.data();
    const size_t n = Text.size();
    if (n >= 16) {
        std::memcpy(To, from, 16);
        if (n > 32) std::memcpy(To + 16, from + 16, 16);
        std::memcpy(To + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(To, from, 8);
        std::memcpy(To + n - 8, from + n - 8, 8);
    } else {
        for (size_t i = 0; i < n; ++i)
            To[i] = from[i];
    }
}

// Whether a block keeps a date-time text: an empty one or a longer one is left for a read of its
// record alone, which parses it at once (and raises for it).
inline bool BlockKeepsText(std::string_view Text) {
    return !Text.empty() && Text.size() <= TRecordBlock::TextRoom;
}

// Reads the current record into Block's next place by one ReadColumns call and takes the place;
// false, taking nothing, where the block does not keep one of its date-time texts.
inline bool TakeRecord(const TRecordReader& Reader, TRecordBlock& Block) {
    Block.Values.resize(Block.Count);
    Reader.ReadColumns(Block.Reads, Block.Count, Block.Values.data());
    const size_t place = Block.Filled;
    for (size_t i = 0; i < Block.Count; ++i) {
        const TRecordReader::TColumnValue& value = Block.Values[i];
        TColumnBlock& to = Block.Columns[i];
        switch (Block.Reads[i].Kind) {
        case TRecordReader::TColumnKind::Currency:
        case TRecordReader::TColumnKind::Integer:
            to.Integers[place] = value.Integer;
            break;
        case TRecordReader::TColumnKind::DateTimeOrText:
            if (value.State != TRecordReader::TDateTimeRead::Text) {
                to.TextLengths[place] = 0;
            } else if (BlockKeepsText(value.Text)) {
                CopyShortText(to.TextBytes + place * TRecordBlock::TextRoom, value.Text);
                to.TextLengths[place] = uint8_t(value.Text.size());
            } else {
                return false;
            }
            [[fallthrough]];
        case TRecordReader::TColumnKind::Double:
            to.Numbers[place] = value.Number;
            break;
        case TRecordReader::TColumnKind::Presence:
            break;
        }
        to.Nulls[place] = value.State == TRecordReader::TDateTimeRead::Null;
    }
    ++Block.Filled;
    return true;
}

} // namespace pivra
