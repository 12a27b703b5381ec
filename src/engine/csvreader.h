#pragma once
// Reading CSV text (a file, or standard input) into a memory dataset, one typed column per field.
//
// The delimiter (comma, semicolon, tab or bar) and whether the first line is a header are
// detected unless given. Fields may be quoted ("a ""b"", c"), with delimiters and line breaks
// inside; lines end in LF or CR LF; a UTF-8 byte order mark at the start is skipped. An empty
// field is null; a quoted empty field is an empty text. Each column is typed by all its values:
// integer, float, ISO-8601 date or date-time, Boolean (true/false), else text, unless a type is
// given for it. A fault (a record with another number of fields, a stray quote, text that is not
// UTF-8, a value that is not of its column's given type) raises ECsvError naming the input, the
// line and the column: no record is ever skipped.

#include "platform/exceptions.h"

#include "pivra/core_export.h"
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace pivra {

class TMemoryDataSet;

enum class TCsvType { Integer, Float, Currency, Date, DateTime, Boolean, Text };

// "integer", "float", "currency", "date", "datetime", "boolean" or "text"; nullopt otherwise.
PIVRA_CORE_EXPORT std::optional<TCsvType> CsvTypeOf(const QString& Word);
// The words CsvTypeOf takes, for messages.
PIVRA_CORE_EXPORT QString CsvTypeWords();

struct PIVRA_CORE_EXPORT TCsvOptions {
    char Delimiter = 0;         // 0: detected from the first lines
    std::optional<bool> Header; // whether the first line names the fields; nullopt: detected
    // Fields whose type is given instead of taken from their values, by header name (or by
    // "ColumnN" without a header).
    std::vector<std::pair<QString, TCsvType>> Types;
};

class PIVRA_CORE_EXPORT ECsvError : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// Reads the file Path ("-" is standard input) into DataSet, whose cursor is closed, replacing
// its fields and records. Raises ECsvError for a fault of the text or a file that cannot be
// read; DataSet is then as it was.
PIVRA_CORE_EXPORT void ReadCsvFile(const QString& Path, const TCsvOptions& Options,
                                   TMemoryDataSet& DataSet);

// The same over bytes in memory; Name stands for the input in messages.
PIVRA_CORE_EXPORT void ReadCsvBytes(QByteArrayView Bytes, const QString& Name,
                                    const TCsvOptions& Options, TMemoryDataSet& DataSet);

} // namespace pivra
