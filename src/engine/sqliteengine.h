#pragma once
// The embedded engine: a SQLite database file through SQLite's C API.

#include "engine/engineconnection.h"
#include "pivra/core_export.h"

struct sqlite3;

namespace pivra {

class PIVRA_CORE_EXPORT TSqliteConnection : public TEngineConnection {
public:
    enum class TOpenMode {
        ExistingFile, // a missing file is an error: opening never creates an empty database
        CreateFile,   // for writers of new databases (the sample-data generator)
        ReadOnly,     // an existing file, only read (the datasets', the readers of rowid ranges)
    };
    // Opens the database file at `path` (relative to the current folder); raises EDatabaseError
    // "Cannot open database ..." with SQLite's text when the file is missing or no database.
    // Statements wait up to five seconds for a writer that holds the file.
    explicit TSqliteConnection(const QString& path, TOpenMode mode = TOpenMode::ExistingFile);
    ~TSqliteConnection() override;
    TSqliteConnection(const TSqliteConnection&) = delete;
    TSqliteConnection& operator=(const TSqliteConnection&) = delete;

    TEngineKind Kind() const override { return TEngineKind::SQLite; }
    QString DriverName() const override { return QStringLiteral("STANDARD"); }
    bool IsSQLBased() const override { return false; }

    std::unique_ptr<TEngineCursor> OpenTable(const QString& tableName) override;
    // The least and the greatest rowid of a table, and the name that reaches them (rowid, _rowid_
    // or oid: one the table's own columns do not shadow); false for a table without rowids, a
    // view, an empty table, or one whose columns shadow all three names.
    bool RowidBounds(const QString& tableName, QString& rowidName, int64_t& least,
                     int64_t& greatest);
    // The rows of a table whose rowid lies in From .. Last, in rowid order: the columns and the
    // reads of OpenTable's cursor over them.
    std::unique_ptr<TEngineCursor>
    OpenTableRange(const QString& tableName, const QString& rowidName, int64_t from, int64_t last);
    std::unique_ptr<TEngineCursor> OpenQuery(const QString& sql) override;
    void Execute(const QString& sql) override;
    TStatementRows SelectRows(const QString& sql, const std::vector<Variant>& Params,
                              int64_t Limit) override;

    sqlite3* Handle() const { return FDb; }

private:
    sqlite3* FDb = nullptr; // the open database; owned
};

} // namespace pivra
