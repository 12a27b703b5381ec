#pragma once
// The server engine: a PostgreSQL database (or an engine that speaks its protocol) through libpq.
//
// Cursors are server-side cursors (DECLARE ... CURSOR) fetched in batches, so a cursor holds one
// batch of rows, never the whole result. All cursors of a connection share one read-only
// transaction, begun by the first and ended by the last; each statement inside it runs under a
// savepoint, so a failing statement does not break the other cursors.

#include "engine/connectionsettings.h"
#include "engine/engineconnection.h"

#include "pivra/core_export.h"
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <functional>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace pivra {

class PIVRA_CORE_EXPORT TPostgresConnection : public TEngineConnection {
public:
    // Connects by a libpq connection string ("host=... dbname=..." or a postgresql:// URI).
    // Raises EDatabaseError "Cannot open database ..." with libpq's text; the message shows the
    // connection parameters without the password.
    // The settings give the lock timeout, the statement timeout and the keepalives.
    explicit TPostgresConnection(const QString& connectionString,
                                 const TConnectionSettings& settings = DefaultConnectionSettings());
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

    // A statement whose rows the server streams as it makes them, one row at a time, without a
    // server-side cursor (the server may then run it on parallel workers), with Parameters bound
    // as the texts of $1, $2, ... Until the first row (or the end) comes, WhileWaiting is called
    // about every 20 ms; when it raises, a cancel request goes to the server, the statement's end
    // is awaited and the exception passes on. The cursor reads its rows once (no Rewind, no
    // RowCount); while it is open the connection runs nothing else. A failing statement raises
    // EDatabaseError "Cannot run query in database ...: <the server's text>".
    std::unique_ptr<TEngineCursor> OpenStreamed(const QString& sql, const QStringList& parameters,
                                                const std::function<void()>& whileWaiting);
    // An identifier quoted by libpq (PQescapeIdentifier): "name" with each " doubled.
    QString EscapeIdentifier(const QString& name) const;

    PGconn* Handle() const { return FConn; }
    // The process id of the connection's server process; 0 once the connection is given up.
    int BackendPid() const;

    // ---- for the cursors
    using TResult = std::unique_ptr<PGresult, void (*)(PGresult*)>;
    // Runs one statement (inside the cursors' transaction under a savepoint); returns its result,
    // or a null result with the engine's text in `error`.
    // Values are text parameters ($1, $2 ...; a null pointer for NULL).
    TResult Run(const QString& sql, QString& error, const std::vector<const char*>& values = {});
    void BeginCursor();                  // the first open cursor begins the transaction
    void EndCursor(const QString& name); // closes it; the last one ends the transaction
    QString NewCursorName();
    // The pg_type name of a type, with domains resolved to their base type. Without MayQuery
    // (while a streamed statement runs) a type neither built in nor met before is named by its
    // object id.
    QString TypeName(uint32_t typeOid, bool mayQuery = true);
    // ---- for streamed statements
    // The next result of the streamed statement: one row, its end, or its error.
    TResult NextStreamResult();
    // Ends the streamed statement: when Abandon, sends a cancel request; waits for what the
    // server still sends, and releases (or, when Failed, rolls back) the statement's savepoint.
    void EndStream(bool abandon, bool failed);

private:
    // Sends SQL (Single: exactly one statement) and waits for its result (AwaitResult); the
    // first failed result, else the last; null when the connection is or was given up.
    TResult Exec(const QByteArray& sql, bool single, const std::vector<const char*>& values = {});
    // WhileWaiting (if any) is called between the steps of the wait, until a cancel is sent.
    bool AwaitResult(const std::function<void()>& whileWaiting = {});
    // Waits at most a second more for a cancelled statement's end; false (given up) after it.
    bool AwaitCancelled();
    // The error of a failed result: why the connection was given up, or the server's message.
    QString LastError(const PGresult* result) const;
    // Raises the wait handler's cancel when the user cancelled the statement waited for.
    void RaiseIfCanceled();
    void SendCancel();
    // Gives the connection up (a server that does not answer); false, for AwaitResult.
    bool Lost(const QString& reason);
    std::unique_ptr<TEngineCursor> Open(const QString& sql, const QString& countSql,
                                        const QString& subject, const QString& failurePattern,
                                        const QStringList& failureArgs,
                                        const QString& estimateSql = {});
    TEngineLocale QueryLocale();

    PGconn* FConn = nullptr;             // the open connection; owned; null once given up
    int FStatementTimeout = 0;           // seconds; 0: none
    bool FUserCanceled = false;          // the statement waited for was cancelled by the user
    QString FLostError;                  // why the connection was given up; empty while it lives
    int FOpenCursors = 0;                // cursors alive in the current transaction
    int FCursorSerial = 0;               // numbers the cursor names
    bool FStreamOpen = false;            // a streamed statement runs (its transaction, savepoint)
    QHash<uint32_t, QString> FTypeNames; // type names met so far, by object id
};

} // namespace pivra
