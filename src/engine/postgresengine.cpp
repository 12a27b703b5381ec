#include "engine/postgresengine.h"

#include "engine/connectionstring.h"
#include "engine/enginemessages.h"
#include "engine/valuetext.h"
#include "platform/exceptions.h"

#include <QScopeGuard>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <utility>

namespace pivra {

namespace {

// The keepalive keywords after "keepalives": idle seconds before the first probe, seconds
// between probes, probes lost before the connection counts as broken.
const char* keepAlivesKeyword(int Index) {
    static const char* const names[] = {"keepalives_idle", "keepalives_interval",
                                        "keepalives_count"};
    return names[Index];
}

constexpr int kFetchBatch = 2000; // rows per FETCH: memory per cursor stays one batch

// libpq messages end in a line break and may span lines; simplified() folds them into one line
// that fits inside a larger message.
QString Trimmed(const char* text) {
    return QString::fromUtf8(text ? text : "").simplified();
}

// Prefers the server's primary message, which has no severity prefix. Without a result, or without
// that field, the connection's last error text is used.
QString ResultError(PGconn* conn, const PGresult* result) {
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return primary ? Trimmed(primary) : Trimmed(PQerrorMessage(conn));
}

// A query that finds no rows still counts as success (PGRES_TUPLES_OK); an empty statement does
// not.
bool Succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// How a column's text is read.
enum class TTextKind { Number, Money, Boolean, DateTime, Text };

TTextKind TextKindOf(const TColumnInfo& column) {
    // Tested before the field type, so a money column gets its own kind whatever field type it was
    // mapped to.
    if (column.EngineType == u"money") return TTextKind::Money;
    switch (column.DataType) {
    case ftBoolean:
        return TTextKind::Boolean;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return TTextKind::DateTime;
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftCurrency:
        return TTextKind::Number;
    default:
        return TTextKind::Text;
    }
}

class TPostgresCursor final : public TEngineCursor {
public:
    TPostgresCursor(TPostgresConnection& conn, QString name, QString declareSql, QString countSql,
                    QString subject, QString estimateSql = {})
        : FConnection(conn), FName(std::move(name)), FDeclareSql(std::move(declareSql)),
          FCountSql(std::move(countSql)), FEstimateSql(std::move(estimateSql)),
          FBatch(nullptr, &PQclear) {
        FSubject = std::move(subject);
        FDatabase = conn.Description();
    }
    // A cursor over a streamed statement whose first result (a row, or the end) is First.
    TPostgresCursor(TPostgresConnection& conn, TPostgresConnection::TResult first, QString subject)
        : FConnection(conn), FBatch(std::move(first)), FStreamed(true) {
        FSubject = std::move(subject);
        FDatabase = conn.Description();
        DescribeResult(FBatch.get(), false);
        FFirstPending = true;
        FExhausted = PQresultStatus(FBatch.get()) != PGRES_SINGLE_TUPLE;
        if (FExhausted) FConnection.EndStream(false, false);
    }
    ~TPostgresCursor() override {
        if (!FStreamed)
            FConnection.EndCursor(FName);
        else if (!FExhausted)
            FConnection.EndStream(true, true);
    }

    // Declares the cursor and reads its columns; `DescribeColumns` needs the declared portal.
    void Describe();

    bool Next() override;
    void Rewind() override;
    int64_t RowCount() override;
    int64_t RowCountEstimate() override;

    // libpq also reports NULL when there is no batch or the row is out of range, so reads before
    // the first row or after the last give false.
    bool IsNull(int column) const override { return PQgetisnull(FBatch.get(), FRow, column); }
    bool ReadInt64(int column, int64_t& value) const override;
    bool ReadDouble(int column, double& value) const override;
    bool ReadCurrency(int column, int64_t& value) const override;
    bool ReadDateTime(int column, TDateTime& value) const override;
    bool ReadBoolean(int column, bool& value) const override;
    bool ReadString(int column, QString& value) const override {
        if (IsNull(column)) {
            value.clear();
            return false;
        }
        value = QString::fromUtf8(PQgetvalue(FBatch.get(), FRow, column),
                                  PQgetlength(FBatch.get(), FRow, column));
        return true;
    }

private:
    std::string_view Text(int column) const {
        return {PQgetvalue(FBatch.get(), FRow, column),
                size_t(PQgetlength(FBatch.get(), FRow, column))};
    }
    [[noreturn]] void RaiseRead(const QString& error) const {
        throw EDatabaseError(
            FormatMessage(EngineMessages::ReadFailed(), {FSubject, FDatabase, error}));
    }
    [[noreturn]] void RaiseValue(int column, const char* kind) const {
        RaiseConversion(column, AsString(column), kind);
    }
    void ReadRequiredFlags(const PGresult* description);
    // The columns of a described portal or of a streamed statement's first result.
    void DescribeResult(const PGresult* description, bool mayQuery);
    bool NextStreamed();
    bool NextFetched(); // the next row of the server-side cursor's batches

    TPostgresConnection& FConnection;
    QString FName;                       // the server-side cursor's name
    QString FDeclareSql;                 // declares the cursor
    QString FCountSql;                   // counts the statement's rows
    QString FEstimateSql;                // estimates them at once (a table's); empty: count
    TPostgresConnection::TResult FBatch; // the rows of the last FETCH
    int FRow = -1;                       // the current row within FBatch
    bool FExhausted = false;             // the last FETCH gave fewer rows than asked: no more rows
    std::vector<TTextKind> FKinds;       // per column: how its text is read
    bool FStreamed = false;              // a streamed statement: FBatch holds one row
    bool FFirstPending = false;          // streamed: FBatch is the first result, not read yet
};

void TPostgresCursor::Describe() {
    // Raises the engine's text alone: the caller says what could not be opened.
    QString error;
    if (!FConnection.Run(FDeclareSql, error)) throw EDatabaseError(error);
    TPostgresConnection::TResult description(
        PQdescribePortal(FConnection.Handle(), FName.toUtf8().constData()), &PQclear);
    if (!description || PQresultStatus(description.get()) != PGRES_COMMAND_OK)
        throw EDatabaseError(ResultError(FConnection.Handle(), description.get()));
    DescribeResult(description.get(), true);
    ReadRequiredFlags(description.get());
}

void TPostgresCursor::DescribeResult(const PGresult* description, bool mayQuery) {
    for (int i = 0; i < PQnfields(description); ++i) {
        TColumnInfo info;
        info.Name = QString::fromUtf8(PQfname(description, i));
        info.EngineType = FConnection.TypeName(PQftype(description, i), mayQuery);
        info.TypeModifier = PQfmod(description, i);
        const TEngineFieldType type = PostgresFieldType(info.EngineType, info.TypeModifier);
        info.DataType = type.DataType;
        info.Size = type.Size;
        FColumns.push_back(info);
        FKinds.push_back(TextKindOf(info));
    }
}

// NOT NULL flags of the columns that come straight from a table, in one catalog query.
void TPostgresCursor::ReadRequiredFlags(const PGresult* description) {
    // Holds (table id, column number) pairs for the IN list, such as "(16402,1),(16402,3)".
    // Computed columns have table id 0 and system columns have numbers below 1; both are left out
    // and keep their default flag.
    QStringList pairs;
    for (int i = 0; i < int(FColumns.size()); ++i)
        if (PQftable(description, i) != 0 && PQftablecol(description, i) > 0)
            pairs << QStringLiteral("(%1,%2)")
                         .arg(PQftable(description, i))
                         .arg(PQftablecol(description, i));
    // An empty IN list would be a syntax error.
    if (pairs.isEmpty()) return;
    QString error;
    TPostgresConnection::TResult flags = FConnection.Run(
        "SELECT attrelid, attnum, attnotnull FROM pg_attribute WHERE (attrelid, attnum) IN (" +
            pairs.join(u',') + ")",
        error);
    if (!flags) throw EDatabaseError(error);
    for (int r = 0; r < PQntuples(flags.get()); ++r) {
        // Object ids are unsigned 32-bit numbers, so those above 2147483647 would not fit the int
        // that atoi gives.
        const uint32_t table = uint32_t(std::strtoul(PQgetvalue(flags.get(), r, 0), nullptr, 10));
        const int attnum = std::atoi(PQgetvalue(flags.get(), r, 1));
        const bool notNull = PQgetvalue(flags.get(), r, 2)[0] == 't';
        // Goes through all columns without stopping at a match, since a statement may select the
        // same table column twice.
        for (int i = 0; i < int(FColumns.size()); ++i)
            if (PQftable(description, i) == table && PQftablecol(description, i) == attnum)
                FColumns[size_t(i)].Required = notNull;
    }
}

bool TPostgresCursor::NextStreamed() {
    if (FFirstPending) {
        FFirstPending = false;
        FRow = 0;
        return !FExhausted;
    }
    if (FExhausted) return false;
    TPostgresConnection::TResult next = FConnection.NextStreamResult();
    const ExecStatusType status = next ? PQresultStatus(next.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_SINGLE_TUPLE) {
        FBatch = std::move(next);
        FRow = 0;
        return true;
    }
    FExhausted = true;
    FRow = 1; // past the last row: nothing to read
    if (status == PGRES_TUPLES_OK) {
        FConnection.EndStream(false, false);
        return false;
    }
    const QString error = ResultError(FConnection.Handle(), next.get());
    FConnection.EndStream(false, true);
    RaiseRead(error);
}

bool TPostgresCursor::Next() {
    return CountRow(FStreamed ? NextStreamed() : NextFetched());
}

bool TPostgresCursor::NextFetched() {
    if (FBatch && FRow + 1 < PQntuples(FBatch.get())) {
        ++FRow;
        return true;
    }
    if (FExhausted) {
        FRow = FBatch ? PQntuples(FBatch.get()) : 0;
        return false;
    }
    QString error;
    FBatch = FConnection.Run(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kFetchBatch).arg(FName),
                             error);
    if (!FBatch) RaiseRead(error);
    FExhausted = PQntuples(FBatch.get()) < kFetchBatch;
    FRow = 0;
    return PQntuples(FBatch.get()) > 0;
}

void TPostgresCursor::Rewind() {
    if (FStreamed) RaiseRead(EngineTexts::tr("the rows of a streamed statement are read once"));
    // A forward cursor cannot go back: declare it anew.
    QString error;
    FBatch.reset();
    FRow = -1;
    FExhausted = false;
    ResetRowCount();
    if (!FConnection.Run("CLOSE " + FName, error) || !FConnection.Run(FDeclareSql, error))
        RaiseRead(error);
}

int64_t TPostgresCursor::RowCount() {
    if (FStreamed) RaiseRead(EngineTexts::tr("the rows of a streamed statement are not counted"));
    QString error;
    TPostgresConnection::TResult count = FConnection.Run(FCountSql, error);
    if (!count) RaiseRead(error);
    int64_t rows = 0;
    ParseIntegerText(PQgetvalue(count.get(), 0, 0), rows);
    return rows;
}

// A table's planner statistics answer at once, where counting takes a pass over the table;
// whether it holds a row at all is looked up exactly.
int64_t TPostgresCursor::RowCountEstimate() {
    if (FEstimateSql.isEmpty() || FStreamed) return RowCount();
    QString error;
    TPostgresConnection::TResult estimate = FConnection.Run(FEstimateSql, error);
    if (!estimate) RaiseRead(error);
    int64_t rows = 0;
    ParseIntegerText(PQgetvalue(estimate.get(), 0, 0), rows);
    return rows;
}

// Each read parses the column's text by the column's type; a NULL gives false.

bool TPostgresCursor::ReadInt64(int column, int64_t& value) const {
    value = 0;
    if (IsNull(column)) return false;
    double f = 0;
    switch (FKinds[size_t(column)]) {
    case TTextKind::Boolean:
        value = AsBoolean(column) ? 1 : 0;
        return true;
    case TTextKind::Money:
        value = std::llround(double(AsCurrency(column)) / 10000.0);
        return true;
    default:
        if (ParseIntegerText(Text(column), value)) return true;
        // A number with a fraction is no integer: rounding it would change sums.
        if (ParseFloatText(Text(column), f) && std::fabs(f) < 9.2233720368547758e18 &&
            std::trunc(f) == f) {
            value = int64_t(f);
            return true;
        }
        RaiseValue(column, "integer");
    }
}

bool TPostgresCursor::ReadDouble(int column, double& value) const {
    value = 0;
    if (IsNull(column)) return false;
    switch (FKinds[size_t(column)]) {
    case TTextKind::Boolean:
        value = AsBoolean(column) ? 1 : 0;
        return true;
    case TTextKind::Money:
        value = double(AsCurrency(column)) / 10000.0;
        return true;
    // Gives the date-time number itself, the reverse of what ReadDateTime accepts from a numeric
    // column.
    case TTextKind::DateTime:
        value = AsDateTime(column);
        return true;
    default:
        if (!ParseFloatText(Text(column), value)) RaiseValue(column, "float");
        return true;
    }
}

bool TPostgresCursor::ReadCurrency(int column, int64_t& value) const {
    value = 0;
    if (IsNull(column)) return false;
    if (FKinds[size_t(column)] == TTextKind::Boolean) {
        // One in the currency scale of 10000.
        value = AsBoolean(column) ? 10000 : 0;
        return true;
    }
    if (!ParseCurrencyText(Text(column), value)) RaiseValue(column, "currency value");
    return true;
}

bool TPostgresCursor::ReadDateTime(int column, TDateTime& value) const {
    value = 0;
    if (IsNull(column)) return false;
    const bool parsed = FKinds[size_t(column)] == TTextKind::Number // a date-time number
                            ? ParseFloatText(Text(column), value)
                            : ParseDateTimeText(Text(column), value);
    if (!parsed) RaiseValue(column, "date and time");
    return true;
}

bool TPostgresCursor::ReadBoolean(int column, bool& value) const {
    value = false;
    if (IsNull(column)) return false;
    double f = 0;
    // Boolean text is tried for every kind of column. Only numeric columns then fall back to a
    // number, where anything but zero is true, so 0.5 reads as true.
    if (ParseBooleanText(Text(column), value)) return true;
    if (FKinds[size_t(column)] == TTextKind::Number && ParseFloatText(Text(column), f)) {
        value = f != 0;
        return true;
    }
    RaiseValue(column, "Boolean");
}

} // namespace

TPostgresConnection::TPostgresConnection(const QString& connectionString,
                                         const TConnectionSettings& settings)
    : FStatementTimeout(settings.StatementTimeout) {
    FDescription = RedactedConnectionString(connectionString);
    // Earlier keywords are defaults that the connection string overrides. Keepalives let a
    // connection whose server host went away fail instead of waiting for ever.
    const QByteArray conninfo = connectionString.toUtf8();
    const char* keepAlives = settings.KeepAlives ? "1" : "0";
    const char* keywords[] = {"connect_timeout",
                              "keepalives",
                              keepAlivesKeyword(0),
                              keepAlivesKeyword(1),
                              keepAlivesKeyword(2),
                              "dbname",
                              nullptr};
    const char* values[] = {"10", keepAlives, "30", "10", "3", conninfo.constData(), nullptr};
    FConn = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
    if (!FConn || PQstatus(FConn) != CONNECTION_OK) {
        // libpq's text may quote the connection string, or a piece of it that it could not
        // read (a password's bad percent escape).
        const QString error = FConn ? MaskPassword(Trimmed(PQerrorMessage(FConn)), connectionString)
                                    : EngineTexts::tr("out of memory");
        PQfinish(FConn);
        FConn = nullptr;
        throw EDatabaseError(
            FormatMessage(EngineMessages::OpenDatabaseFailed(), {FDescription, error}));
    }
    try {
        PQsetClientEncoding(FConn, "UTF8");
        // Fixed output forms that the cursors parse: ISO dates, money without a locale.
        Execute(QStringLiteral("SET DateStyle = 'ISO, YMD'; SET lc_monetary = 'C'"));
        // Waits end: for a lock, and for a statement that runs too long (in milliseconds).
        if (settings.LockTimeout > 0)
            Execute(
                QStringLiteral("SET lock_timeout = %1").arg(qint64(settings.LockTimeout) * 1000));
        if (settings.StatementTimeout > 0)
            Execute(QStringLiteral("SET statement_timeout = %1")
                        .arg(qint64(settings.StatementTimeout) * 1000));
        FLocale = QueryLocale();
    } catch (...) {
        PQfinish(FConn);
        throw;
    }
}

TPostgresConnection::~TPostgresConnection() {
    PQfinish(FConn);
}

int TPostgresConnection::BackendPid() const {
    return FConn ? PQbackendPID(FConn) : 0;
}

// Never raises for a failed lookup: it falls back to the "C" collation, so the connection still
// opens. Provider 'i' means ICU and takes the ICU locale; other providers use datcollate.
TEngineLocale TPostgresConnection::QueryLocale() {
    QString error;
    TResult r =
        Run(QStringLiteral("SELECT datcollate, datlocprovider, daticulocale FROM pg_database "
                           "WHERE datname = current_database()"),
            error);
    if (!r || PQntuples(r.get()) != 1) return TEngineLocale::FromCollation(QStringLiteral("C"));
    if (PQgetvalue(r.get(), 0, 1)[0] == 'i')
        return TEngineLocale::FromIcuLocale(QString::fromUtf8(PQgetvalue(r.get(), 0, 2)));
    return TEngineLocale::FromCollation(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)));
}

TPostgresConnection::TResult TPostgresConnection::Run(const QString& sql, QString& error,
                                                      const std::vector<const char*>& values) {
    const bool guarded = FOpenCursors > 0;
    if (guarded) Exec(QByteArrayLiteral("SAVEPOINT pivra_statement"), false);
    // A parameterised send runs exactly one statement; a text with two is refused by the server.
    TResult result = Exec(sql.toUtf8(), true, values);
    const bool ok = result && Succeeded(result.get());
    if (!ok) error = FLostError.isEmpty() ? ResultError(FConn, result.get()) : FLostError;
    if (guarded)
        Exec(ok ? QByteArrayLiteral("RELEASE SAVEPOINT pivra_statement")
                : QByteArrayLiteral("ROLLBACK TO SAVEPOINT pivra_statement; "
                                    "RELEASE SAVEPOINT pivra_statement"),
             false);
    if (!ok) result.reset();
    RaiseIfCanceled();
    return result;
}

TPostgresConnection::TResult TPostgresConnection::Exec(const QByteArray& sql, bool single,
                                                       const std::vector<const char*>& values) {
    TResult none(nullptr, &PQclear);
    if (!FConn) return none;
    const int sent = single ? PQsendQueryParams(FConn, sql.constData(), int(values.size()), nullptr,
                                                values.data(), nullptr, nullptr, 0)
                            : PQsendQuery(FConn, sql.constData());
    if (!sent || !AwaitResult()) return none;
    // The results of every statement sent; the first that failed, else the last.
    TResult kept(nullptr, &PQclear);
    while (PGresult* next = PQgetResult(FConn)) {
        TResult result(next, &PQclear);
        if (kept && !Succeeded(kept.get())) continue;
        kept = std::move(result);
    }
    return kept;
}

// Waits for the connection's result without blocking for ever: the socket is watched in short
// steps, between which the wait handler may ask for a cancel and the statement timeout (with a
// grace for the server's own timeout to act) is checked. A cancelled statement whose server does
// not answer within a second of the cancel (a server process that is stopped) is given up, and so
// is the connection.
bool TPostgresConnection::AwaitResult(const std::function<void()>& whileWaiting) {
    using TClock = std::chrono::steady_clock;
    constexpr auto kStep = std::chrono::milliseconds(50);
    constexpr auto kAfterCancel = std::chrono::seconds(1);
    const auto start = TClock::now();
    const auto deadline = FStatementTimeout > 0 ? start + std::chrono::seconds(FStatementTimeout) +
                                                      std::chrono::seconds(2)
                                                : TClock::time_point::max();
    std::optional<TClock::time_point> canceledAt;
    bool timedOut = false;
    while (PQisBusy(FConn)) {
        pollfd watch{PQsocket(FConn), POLLIN, 0};
        if (watch.fd < 0) return Lost(EngineTexts::tr("the connection to the server is closed"));
        if (::poll(&watch, 1, int(kStep.count())) < 0 && errno != EINTR)
            return Lost(QString::fromLocal8Bit(std::strerror(errno)));
        if (!PQconsumeInput(FConn)) return Lost(Trimmed(PQerrorMessage(FConn)));
        if (!PQisBusy(FConn)) break;
        if (whileWaiting && !canceledAt) whileWaiting();
        const auto now = TClock::now();
        if (canceledAt) {
            if (now - *canceledAt < kAfterCancel) continue;
            return Lost(timedOut
                            ? EngineTexts::tr(
                                  "the server did not answer within the statement timeout of %1 s")
                                  .arg(FStatementTimeout)
                            : EngineTexts::tr("the server did not answer the cancel"));
        }
        const TServerWaitHandler* handler = ServerWaitHandler();
        FUserCanceled = handler && handler->CancelRequested && handler->CancelRequested();
        timedOut = !FUserCanceled && now >= deadline;
        if (FUserCanceled || timedOut) {
            SendCancel();
            canceledAt = TClock::now();
        }
    }
    return true;
}

bool TPostgresConnection::AwaitCancelled() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (PQisBusy(FConn)) {
        pollfd watch{PQsocket(FConn), POLLIN, 0};
        if (watch.fd < 0 || (::poll(&watch, 1, 50) < 0 && errno != EINTR) || !PQconsumeInput(FConn))
            return Lost(Trimmed(PQerrorMessage(FConn)));
        if (std::chrono::steady_clock::now() >= until)
            return Lost(EngineTexts::tr("the server did not answer the cancel"));
    }
    return true;
}

void TPostgresConnection::SendCancel() {
    PGcancel* cancel = PQgetCancel(FConn);
    if (!cancel) return;
    char error[256];
    PQcancel(cancel, error, int(sizeof error));
    PQfreeCancel(cancel);
}

bool TPostgresConnection::Lost(const QString& reason) {
    FLostError = EngineTexts::tr("the connection to the server was given up: ") + reason;
    PQfinish(FConn);
    FConn = nullptr;
    return false;
}

void TPostgresConnection::BeginCursor() {
    if (FOpenCursors == 0) {
        QString error;
        // The cursors read: in a read-only transaction a statement that writes (nextval, a
        // function that inserts) fails with the server's message, and nothing is committed.
        if (!Run(QStringLiteral("BEGIN TRANSACTION READ ONLY"), error))
            throw EDatabaseError(
                FormatMessage(EngineMessages::StatementFailed(), {FDescription, error}));
    }
    ++FOpenCursors;
}

void TPostgresConnection::EndCursor(const QString& name) {
    if (FOpenCursors == 0) return;
    QString ignored; // a cursor whose declaration failed has nothing to close
    Run("CLOSE " + name, ignored);
    if (--FOpenCursors == 0) Exec(QByteArrayLiteral("COMMIT"), false);
}

// Names must stay in lower case: the SQL uses them unquoted, which PostgreSQL folds to lower case,
// while PQdescribePortal takes the name exactly as given.
QString TPostgresConnection::NewCursorName() {
    return QStringLiteral("pivra_cursor_%1").arg(++FCursorSerial);
}

QString TPostgresConnection::TypeName(uint32_t typeOid, bool mayQuery) {
    QString name = PostgresBuiltinTypeName(typeOid);
    if (!name.isEmpty()) return name;
    if (const auto it = FTypeNames.constFind(typeOid); it != FTypeNames.constEnd()) return *it;
    if (!mayQuery) return QString::number(typeOid);
    // Domains read as their base type, enumerations and other string types as text.
    QString error;
    TResult r = Run(QStringLiteral("SELECT t.typname, b.typname, t.typtype, t.typcategory FROM "
                                   "pg_type t LEFT JOIN pg_type b ON b.oid = t.typbasetype "
                                   "WHERE t.oid = %1")
                        .arg(typeOid),
                    error);
    if (r && PQntuples(r.get()) == 1) {
        name = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
        if (!PQgetisnull(r.get(), 0, 1))
            name = QString::fromUtf8(PQgetvalue(r.get(), 0, 1));
        else if (PQgetvalue(r.get(), 0, 2)[0] == 'e' || PQgetvalue(r.get(), 0, 3)[0] == 'S')
            name = QStringLiteral("text");
    } else {
        name = QString::number(typeOid);
    }
    FTypeNames.insert(typeOid, name);
    return name;
}

std::unique_ptr<TEngineCursor>
TPostgresConnection::Open(const QString& sql, const QString& countSql, const QString& subject,
                          const QString& failurePattern, const QStringList& failureArgs,
                          const QString& estimateSql) {
    BeginCursor();
    const QString name = NewCursorName();
    auto cursor = std::make_unique<TPostgresCursor>(
        *this, name, "DECLARE " + name + " NO SCROLL CURSOR FOR " + sql, countSql, subject,
        estimateSql);
    try {
        cursor->Describe();
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(FormatMessage(failurePattern, failureArgs + QStringList{e.Message()}));
    }
    return cursor;
}

std::unique_ptr<TEngineCursor> TPostgresConnection::OpenTable(const QString& tableName) {
    const QString quoted = QuoteIdentifier(tableName);
    // The quoted name as a string literal: each ' doubled.
    const QString literal = "'" + QString(quoted).replace(u'\'', QStringLiteral("''")) + "'";
    const QString estimate =
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM " + quoted +
        ") THEN GREATEST(1, (SELECT CAST(reltuples AS bigint) FROM pg_class WHERE oid = "
        "to_regclass(" +
        literal + "))) ELSE 0 END";
    return Open("SELECT * FROM " + quoted, "SELECT count(*) FROM " + quoted,
                FormatMessage(EngineTexts::tr("table \"%s\""), {tableName}),
                EngineMessages::OpenTableFailed(), {tableName, FDescription}, estimate);
}

std::unique_ptr<TEngineCursor> TPostgresConnection::OpenQuery(const QString& sql) {
    const QString body = StatementBody(sql);
    // The newlines keep a trailing line comment of the statement from swallowing the ")".
    return Open(body, "SELECT count(*) FROM (\n" + body + "\n) AS pivra_rows",
                QStringLiteral("query"), EngineMessages::QueryFailed(), {FDescription});
}

namespace {

// A value of a text-format result as the type of its column says.
Variant ResultValue(const PGresult* Result, int Row, int Column) {
    if (PQgetisnull(Result, Row, Column)) return Variant::Null();
    const QString text =
        QString::fromUtf8(PQgetvalue(Result, Row, Column), PQgetlength(Result, Row, Column));
    switch (PQftype(Result, Column)) {
    case 20: // int8
    case 21: // int2
    case 23: // int4
        return Variant::FromInt64(text.toLongLong());
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return Variant(text.toDouble());
    default:
        return Variant(text);
    }
}

} // namespace

TStatementRows TPostgresConnection::SelectRows(const QString& sql,
                                               const std::vector<Variant>& Params, int64_t Limit) {
    // Text parameters of unknown type: the server takes each as the type its place asks for.
    std::vector<std::optional<QByteArray>> texts;
    for (const Variant& param : Params) {
        const std::optional<QString> text = ParameterText(param);
        texts.push_back(text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt);
    }
    std::vector<const char*> values;
    for (const auto& text : texts)
        values.push_back(text ? text->constData() : nullptr);
    // Inside the cursors' read-only transaction (begun for it when no cursor is open): the
    // statement holds a user's query, which only reads; and it is waited for as theirs are.
    BeginCursor();
    const auto endTransaction = qScopeGuard([this] {
        if (--FOpenCursors == 0) Exec(QByteArrayLiteral("COMMIT"), false);
    });
    QString error;
    TResult result = Run(sql, error, values);
    if (!result)
        throw EDatabaseError(FormatMessage(EngineMessages::QueryFailed(), {FDescription, error}));
    TStatementRows rows;
    const int columns = PQnfields(result.get());
    for (int c = 0; c < columns; ++c)
        rows.Columns << QString::fromUtf8(PQfname(result.get(), c));
    const int count = PQntuples(result.get());
    for (int r = 0; r < count && (Limit < 0 || r < Limit); ++r) {
        std::vector<Variant> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(ResultValue(result.get(), r, c));
        rows.Rows.push_back(std::move(row));
    }
    return rows;
}

void TPostgresConnection::Execute(const QString& sql) {
    TResult result = Exec(sql.toUtf8(), false);
    if (!result || !Succeeded(result.get()))
        throw EDatabaseError(FormatMessage(
            EngineMessages::StatementFailed(),
            {FDescription, FLostError.isEmpty() ? ResultError(FConn, result.get()) : FLostError}));
}

// ---- Streamed statements

std::unique_ptr<TEngineCursor>
TPostgresConnection::OpenStreamed(const QString& sql, const QStringList& parameters,
                                  const std::function<void()>& whileWaiting) {
    const auto fail = [this](const QString& error) {
        throw EDatabaseError(FormatMessage(EngineMessages::QueryFailed(), {FDescription, error}));
    };
    // In the cursors' read-only transaction (begun for it when no cursor is open), under a
    // savepoint, so that a failing statement does not break the other cursors.
    BeginCursor();
    FStreamOpen = true;
    Exec(QByteArrayLiteral("SAVEPOINT pivra_statement"), false);
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    for (const QString& parameter : parameters)
        texts.push_back(parameter.toUtf8());
    for (const QByteArray& text : texts)
        values.push_back(text.constData());
    if (!FConn || !PQsendQueryParams(FConn, sql.toUtf8().constData(), int(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0)) {
        const QString error = LastError(nullptr);
        EndStream(false, true);
        fail(error);
    }
    PQsetSingleRowMode(FConn);
    try {
        // A cancel that the server did not answer (a stopped server process) is still the
        // user's: it comes before the connection given up.
        const bool answered = AwaitResult(whileWaiting);
        RaiseIfCanceled();
        if (!answered) fail(FLostError);
    } catch (...) {
        EndStream(true, true);
        throw;
    }
    TResult first(PQgetResult(FConn), &PQclear);
    const ExecStatusType status = first ? PQresultStatus(first.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
        const QString error = LastError(first.get());
        EndStream(false, true);
        fail(error);
    }
    return std::make_unique<TPostgresCursor>(*this, std::move(first), QStringLiteral("query"));
}

TPostgresConnection::TResult TPostgresConnection::NextStreamResult() {
    // Each row is waited for as a statement is: never for ever.
    const bool answered = FConn && AwaitResult();
    RaiseIfCanceled();
    if (!answered) throw EDatabaseError(FLostError);
    return TResult(PQgetResult(FConn), &PQclear);
}

void TPostgresConnection::EndStream(bool abandon, bool failed) {
    if (!FStreamOpen) return;
    FStreamOpen = false;
    const auto endTransaction = qScopeGuard([this] {
        if (--FOpenCursors == 0) Exec(QByteArrayLiteral("COMMIT"), false);
    });
    if (!FConn) return;
    if (abandon) SendCancel();
    // The statement's remaining results (after a cancel: its error) until its end, waited for
    // no longer than a cancel is.
    bool drained = true;
    while (drained && PQisBusy(FConn))
        drained = AwaitCancelled();
    while (drained && FConn)
        if (PGresult* rest = PQgetResult(FConn))
            PQclear(rest);
        else
            break;
    Exec(failed || abandon ? QByteArrayLiteral("ROLLBACK TO SAVEPOINT pivra_statement; "
                                               "RELEASE SAVEPOINT pivra_statement")
                           : QByteArrayLiteral("RELEASE SAVEPOINT pivra_statement"),
         false);
}

QString TPostgresConnection::LastError(const PGresult* result) const {
    return FLostError.isEmpty() ? ResultError(FConn, result) : FLostError;
}

void TPostgresConnection::RaiseIfCanceled() {
    if (!std::exchange(FUserCanceled, false)) return;
    if (const TServerWaitHandler* handler = ServerWaitHandler(); handler && handler->RaiseCanceled)
        handler->RaiseCanceled();
}

QString TPostgresConnection::EscapeIdentifier(const QString& name) const {
    const QByteArray text = name.toUtf8();
    char* quoted = PQescapeIdentifier(FConn, text.constData(), size_t(text.size()));
    if (!quoted)
        throw EDatabaseError(FormatMessage(EngineMessages::StatementFailed(),
                                           {FDescription, Trimmed(PQerrorMessage(FConn))}));
    const QString result = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return result;
}

} // namespace pivra
