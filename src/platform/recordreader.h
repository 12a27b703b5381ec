#pragma once
// TRecordReader: typed reads of the current record's columns, implemented by each dataset's
// cursor. The fields of a dataset read through it directly, one call per value, so a record scan
// boxes nothing. Each read returns false for a SQL NULL (the value is then 0, "" or false); a
// value that does not convert raises EDatabaseError naming it and its column.

#include "platform/exceptions.h"
#include "platform/variant.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>

class TRecordReader {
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
    enum class TColumnKind : uint8_t { Double, Currency, DateTimeOrText };
    struct TColumnRead {
        int Column;
        TColumnKind Kind;
    };
    struct TColumnValue {
        TDateTimeRead State = TDateTimeRead::Null; // Value or Text (DateTimeOrText only) or Null
        double Number = 0;                         // Double and DateTimeOrText
        int64_t Integer = 0;                       // Currency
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
            case TColumnKind::DateTimeOrText:
                value.State = ReadDateTimeOrText(Reads[i].Column, value.Number, value.Text);
                continue;
            }
            value.State = present ? TDateTimeRead::Value : TDateTimeRead::Null;
        }
    }
    [[noreturn]] virtual void RaiseDateTimeText(int Column, std::string_view Text) const {
        // Only readers that hand over texts reach this; theirs names the column and the value.
        throw EDatabaseError(QStringLiteral("'%1' is not a valid date and time")
                                 .arg(QString::fromUtf8(Text.data(), qsizetype(Text.size()))));
    }
};
