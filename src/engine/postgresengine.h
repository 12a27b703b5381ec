#pragma once
// The server engine: a PostgreSQL database (or an engine that speaks its protocol) through libpq.
//
// Cursors are server-side cursors (DECLARE ... CURSOR) fetched in batches, so a cursor holds one
// batch of rows, never the whole result. All cursors of a connection share one transaction, begun
// by the first and ended by the last; each statement inside it runs under a savepoint, so a
// failing statement does not break the other cursors.

#include "engine/engineconnection.h"

#include <QHash>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace pivra {

class TPostgresConnection : public TEngineConnection {
public:
    // Connects by a libpq connection string ("host=... dbname=..." or a postgresql:// URI).
    // Raises EDatabaseError "Cannot open database ..." with libpq's text; the message shows the
    // connection parameters without the password.
    explicit TPostgresConnection(const QString& connectionString);
    ~TPostgresConnection() override;
    TPostgresConnection(const TPostgresConnection&) = delete;
    TPostgresConnection& operator=(const TPostgresConnection&) = delete;

    TEngineKind Kind() const override { return TEngineKind::PostgreSQL; }
    QString DriverName() const override { return QStringLiteral("POSTGRESQL"); }
    bool IsSQLBased() const override { return true; }

    std::unique_ptr<TEngineCursor> OpenTable(const QString& tableName) override;
    std::unique_ptr<TEngineCursor> OpenQuery(const QString& sql) override;
    void Execute(const QString& sql) override;
    TStatementRows SelectRows(const QString& sql, const std::vector<Variant>& Params,
                              int64_t Limit) override;

    PGconn* Handle() const { return FConn; }

    // ---- for the cursors
    using TResult = std::unique_ptr<PGresult, void (*)(PGresult*)>;
    // Runs one statement (inside the cursors' transaction under a savepoint); returns its result,
    // or a null result with the engine's text in `error`.
    TResult Run(const QString& sql, QString& error);
    void BeginCursor();                  // the first open cursor begins the transaction
    void EndCursor(const QString& name); // closes it; the last one ends the transaction
    QString NewCursorName();
    // The pg_type name of a type, with domains resolved to their base type.
    QString TypeName(uint32_t typeOid);

private:
    std::unique_ptr<TEngineCursor> Open(const QString& sql, const QString& countSql,
                                        const QString& subject, const QString& failurePattern,
                                        const QStringList& failureArgs);
    TEngineLocale QueryLocale();

    PGconn* FConn = nullptr;             // the open connection; owned
    int FOpenCursors = 0;                // cursors alive in the current transaction
    int FCursorSerial = 0;               // numbers the cursor names
    QHash<uint32_t, QString> FTypeNames; // type names met so far, by object id
};

} // namespace pivra
