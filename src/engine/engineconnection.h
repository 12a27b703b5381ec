#pragma once
// The thin layer over the database engines: a connection to one database and forward cursors
// over its statements, with typed reads of the current row. SQLite (sqliteengine.h) and
// PostgreSQL (postgresengine.h) implement it; the datasets read through it.
//
// Errors are EDatabaseError whose message names the database and the table or query and carries
// the engine's own text. A connection's description never holds a password.

#include "engine/enginelocale.h"
#include "engine/fieldtypemap.h"
#include "platform/recordreader.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pivra {

// One column of a cursor.
struct PIVRA_CORE_EXPORT TColumnInfo {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;          // string length in characters; 0 for the other types
    bool Required = false; // a NOT NULL column of a table
    QString EngineType;    // the engine's own type name, for messages ("VARCHAR(20)", "int4")
    int TypeModifier = -1; // PostgreSQL's type modifier (a numeric's precision and scale); -1
                           // when the type has none or the engine tells none
};

// Rows read at once: the column names and each row's values (integers, floats, texts, nulls).
struct PIVRA_CORE_EXPORT TStatementRows {
    QStringList Columns;
    std::vector<std::vector<Variant>> Rows;
};

// A parameter value as the text both engines take for it (ISO-8601 for a date; "1"/"0" for a
// Boolean); nullopt for a null.
PIVRA_CORE_EXPORT std::optional<QString> ParameterText(const Variant& Value);

// A forward cursor over the rows of one statement. It holds the current row only (the engine
// streams the rest), so reading a table costs memory for one row, not for the table.
class PIVRA_CORE_EXPORT TEngineCursor : public TRecordReader {
public:
    int ColumnCount() const { return int(FColumns.size()); }
    const TColumnInfo& Column(int column) const { return FColumns[size_t(column)]; }
    // Index of the column with that name (exact, then without regard to case), or -1.
    int FindColumn(const QString& name) const;

    // Moves to the next row; the first call gives the first row. False past the last row.
    virtual bool Next() = 0;
    // Reads the current row and the ones after it into Block as TDataSet::ReadBlock says; true
    // while the cursor stands on a row. By default a row at a time by ReadColumns.
    virtual bool ReadBlock(TRecordBlock& Block) {
        while (Block.Filled < Block.Capacity && TakeRecord(*this, Block))
            if (!Next()) return false;
        return true;
    }
    // Back before the first row.
    virtual void Rewind() = 0;
    // Number of rows of the statement, counted by the engine (a query's by a count over it,
    // never by running the statement again).
    virtual int64_t RowCount() = 0;
    // The rows for a progress range, at once where the engine can tell (else RowCount); 0
    // exactly when there are none.
    virtual int64_t RowCountEstimate() { return RowCount(); }

    // Typed reads of the current row (TRecordReader): false for a SQL NULL; a value that does
    // not convert raises EDatabaseError naming it, the column and the table or query. The As...
    // forms give 0, "" or false for a NULL.
    int64_t AsInt64(int column) const {
        int64_t v = 0;
        ReadInt64(column, v);
        return v;
    }
    double AsDouble(int column) const {
        double v = 0;
        ReadDouble(column, v);
        return v;
    }
    int64_t AsCurrency(int column) const { // ten-thousandths
        int64_t v = 0;
        ReadCurrency(column, v);
        return v;
    }
    TDateTime AsDateTime(int column) const {
        TDateTime v = 0;
        ReadDateTime(column, v);
        return v;
    }
    bool AsBoolean(int column) const {
        bool v = false;
        ReadBoolean(column, v);
        return v;
    }
    QString AsString(int column) const {
        QString v;
        ReadString(column, v);
        return v;
    }

    // "table \"orders\"" or "query": what the cursor reads, for messages.
    const QString& Subject() const { return FSubject; }

    [[noreturn]] void RaiseDateTimeText(int column, std::string_view text,
                                        int64_t record) const override {
        RaiseConversion(column, QString::fromUtf8(text.data(), qsizetype(text.size())),
                        "date and time", record);
    }
    // The row Next stands on, counted from 1 since the statement started (Rewind starts again).
    int64_t RecordNumber() const override { return FRecordNumber; }

protected:
    // Raises the conversion error of the value in Column of Record (by default the current row).
    [[noreturn]] void RaiseConversion(int column, const QString& valueText, const char* targetKind,
                                      int64_t record = -1) const;
    // Counts a step of Next: Row is whether it reached a row.
    bool CountRow(bool row) {
        if (row) ++FRecordNumber;
        return row;
    }
    void ResetRowCount() { FRecordNumber = 0; }

    std::vector<TColumnInfo> FColumns; // in statement order
    QString FSubject;                  // what the cursor reads, for messages
    QString FDatabase;                 // the database's description, for messages

private:
    int64_t FRecordNumber = 0; // the current row's number; 0 before the first
};

class PIVRA_CORE_EXPORT TEngineConnection {
public:
    virtual ~TEngineConnection() = default;

    virtual TEngineKind Kind() const = 0;
    // Names the database in messages: the SQLite file, or the PostgreSQL connection parameters
    // without the password.
    const QString& Description() const { return FDescription; }
    // "STANDARD" for SQLite (the embedded desktop driver), "POSTGRESQL" for a server.
    virtual QString DriverName() const = 0;
    // True for a server database (PostgreSQL), false for the embedded one.
    virtual bool IsSQLBased() const = 0;
    const TEngineLocale& Locale() const { return FLocale; }

    // A cursor over all rows of a table, in the table's own order; the table name is quoted.
    virtual std::unique_ptr<TEngineCursor> OpenTable(const QString& tableName) = 0;
    // A cursor over the rows of a statement, which runs as given (one statement) and only reads:
    // a statement that would change the database is refused (SQLite, before it runs) or fails
    // with the server's message (PostgreSQL runs the cursors in a read-only transaction).
    virtual std::unique_ptr<TEngineCursor> OpenQuery(const QString& sql) = 0;
    // Runs one statement that returns no rows.
    virtual void Execute(const QString& sql) = 0;
    // The first Limit rows (every row when Limit < 0) of one statement whose parameters $1, $2
    // ... take Params in order. The values are bound, never put into the statement's text: a
    // null as NULL, integers and Booleans as integers, floats and currency as floats, dates as
    // ISO-8601 text ("2003-02-01 00:00:00"), everything else as text.
    virtual TStatementRows SelectRows(const QString& sql, const std::vector<Variant>& Params,
                                      int64_t Limit) = 0;

protected:
    QString FDescription;  // names the database in messages; never a password
    TEngineLocale FLocale; // the database's string order
};

// An identifier quoted for SQL in both engines: "name" with each " doubled. A name that is empty
// or holds a NUL character raises EDatabaseError.
PIVRA_CORE_EXPORT QString QuoteIdentifier(const QString& name);

// A statement text without trailing blanks and semicolons, so that it can stand inside another.
PIVRA_CORE_EXPORT QString StatementBody(const QString& sql);

} // namespace pivra
