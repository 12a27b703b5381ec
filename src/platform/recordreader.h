#pragma once
// TRecordReader: typed reads of the current record's columns, implemented by each dataset's
// cursor. The fields of a dataset read through it directly, one call per value, so a record scan
// boxes nothing. Each read returns false for a SQL NULL (the value is then 0, "" or false); a
// value that does not convert raises EDatabaseError naming it and its column.

#include "platform/variant.h"

#include <QString>
#include <cstdint>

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
};
