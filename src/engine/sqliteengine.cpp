#include "engine/sqliteengine.h"

#include "engine/enginemessages.h"
#include "engine/valuetext.h"
#include "platform/exceptions.h"
#include "platform/rounding.h"

#include <QFileInfo>
#include <cmath>
#include <sqlite3.h>
#include <vector>

namespace pivra {

namespace {

// How long a statement waits for a writer that holds the database file.
constexpr int kBusyTimeoutMs = 5000;

// SQLite keeps one message per connection, that of its latest failure, so this has to run before
// another call on the same handle replaces it.
QString ErrorText(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

std::string_view TextOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text ? text : "", size_t(sqlite3_value_bytes(value))};
}

// True when the SQL after the first statement holds only blanks, semicolons and comments.
bool IsEmptyTail(sqlite3* db, const char* tail) {
    // Blanks, semicolons and comments compile without error to no statement at all. So "; -- done"
    // gives true, while "; DELETE FROM t" gives false.
    while (tail && *tail) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        // A tail that does not compile is more than blanks, so it counts as further SQL.
        if (sqlite3_prepare_v2(db, tail, -1, &next, &rest) != SQLITE_OK) return false;
        if (next) {
            sqlite3_finalize(next);
            return false;
        }
        // The compiler took nothing from the text: another pass would start at the same place and
        // never end.
        if (rest == tail) break;
        tail = rest;
    }
    return true;
}

// Type of a column that has no declared type (an expression), by its first value.
TEngineFieldType TypeOfValue(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: // count() and sum() give 64-bit integers: float, as the type map says
    case SQLITE_FLOAT:
        return {ftFloat, 0};
    case SQLITE_BLOB:
        return {ftBlob, 0};
    case SQLITE_TEXT: {
        // date() and datetime() of SQLite give ISO-8601 text: keep them dates.
        const std::string_view text = TextOf(value);
        TDateTime dt = 0;
        if ((text.size() == 10 || text.size() == 19) && ParseDateTimeText(text, dt))
            return {text.size() == 10 ? ftDate : ftDateTime, 0};
        return {ftString, kDefaultStringSize};
    }
    default:
        return {ftString, kDefaultStringSize};
    }
}

class TSqliteCursor final : public TEngineCursor {
public:
    TSqliteCursor(TSqliteConnection& db, sqlite3_stmt* stmt, QString countSql, QString subject,
                  QString estimateSql = {})
        : FConnection(db), FStmt(stmt, &sqlite3_finalize), FCountSql(std::move(countSql)),
          FEstimateSql(std::move(estimateSql)) {
        // Subject and database are set before the columns are described, since describing may step
        // the statement and a failure there names both.
        FSubject = std::move(subject);
        FDatabase = db.Description();
        DescribeColumns();
    }

    ~TSqliteCursor() override { DropLookahead(); }

    bool Next() override { return CountRow(Step()); }
    bool Step() {
        if (FPeeked) {
            FPeeked = false;
            return FAtRow;
        }
        if (!FLookahead.empty()) {
            if (++FLookaheadRow < FLookahead.size()) return true;
            // Past the rows looked ahead: the statement stands on the last of them already.
            DropLookahead();
        }
        if (FAtEnd) { // stepping again would start the statement over
            FAtRow = false;
            return false;
        }
        const int rc = sqlite3_step(FStmt.get());
        FAtRow = rc == SQLITE_ROW;
        FAtEnd = rc == SQLITE_DONE;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw EDatabaseError(FormatMessage(EngineMessages::ReadFailed(),
                                               {FSubject, FDatabase, ErrorText(Db())}));
        return FAtRow;
    }
    void Rewind() override {
        DropLookahead();
        ResetRowCount();
        sqlite3_reset(FStmt.get());
        FPeeked = false;
        FAtRow = false;
        FAtEnd = false;
    }
    int64_t RowCount() override;
    int64_t RowCountEstimate() override;

    bool IsNull(int column) const override {
        return sqlite3_value_type(Value(column)) == SQLITE_NULL;
    }
    bool ReadInt64(int column, int64_t& value) const override;
    bool ReadDouble(int column, double& value) const override;
    bool ReadCurrency(int column, int64_t& value) const override;
    bool ReadDateTime(int column, TDateTime& value) const override;
    TDateTimeRead ReadDateTimeOrText(int column, TDateTime& value,
                                     std::string_view& text) const override;
    void ReadColumns(const TColumnRead* reads, size_t count, TColumnValue* values) const override;
    bool ReadBlock(TRecordBlock& block) override;
    bool ReadBoolean(int column, bool& value) const override;
    bool ReadString(int column, QString& value) const override;

private:
    sqlite3* Db() const { return FConnection.Handle(); }
    // The value of a column in the current row: from the rows looked ahead while they last,
    // else from the statement.
    sqlite3_value* Value(int column) const {
        if (FLookahead.empty()) return sqlite3_column_value(FStmt.get(), column);
        return FLookahead[FLookaheadRow][size_t(column)];
    }
    void DescribeColumns();
    void TypeByLookahead(std::vector<int> Columns);
    void KeepCurrentRow();
    void DropLookahead();
    [[noreturn]] void RaiseValue(int column, const char* kind) const {
        RaiseConversion(column, AsString(column), kind);
    }

    TSqliteConnection& FConnection;
    // The prepared statement; owned (a member, so a throwing constructor still finalizes it).
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> FStmt;
    QString FCountSql;    // counts the statement's rows; empty: count by stepping
    QString FEstimateSql; // estimates them at once (a table's largest rowid); empty: count
    bool FPeeked = false; // the first row was stepped while describing; Next returns it
    bool FAtRow = false;  // the statement stands on a row
    bool FAtEnd = false;  // the statement ran past its last row
    // Rows stepped while the types of columns whose first values are null were looked for, each
    // a copy of its values; the cursor reads them before it steps the statement on. The
    // statement stands on the last of them.
    std::vector<std::vector<sqlite3_value*>> FLookahead;
    size_t FLookaheadRow = 0; // the current row within FLookahead
};

// How many rows the type of a column whose first values are null is looked for in: they are kept
// in memory until they are read.
constexpr size_t kTypeLookaheadRows = 1024;

void TSqliteCursor::DescribeColumns() {
    const int count = sqlite3_column_count(FStmt.get());
    bool needFirstRow = false;
    for (int i = 0; i < count; ++i) {
        TColumnInfo info;
        info.Name = QString::fromUtf8(sqlite3_column_name(FStmt.get(), i));
        const char* declared = sqlite3_column_decltype(FStmt.get(), i);
        info.EngineType = QString::fromUtf8(declared ? declared : "");
        const TEngineFieldType type = SqliteFieldType(info.EngineType);
        info.DataType = type.DataType;
        info.Size = type.Size;
        needFirstRow = needFirstRow || info.DataType == ftUnknown;
        // Debian's SQLite is built with the column metadata functions.
        const char* table = sqlite3_column_table_name(FStmt.get(), i);
        const char* origin = sqlite3_column_origin_name(FStmt.get(), i);
        int notNull = 0;
        if (table && origin &&
            sqlite3_table_column_metadata(Db(), sqlite3_column_database_name(FStmt.get(), i), table,
                                          origin, nullptr, nullptr, &notNull, nullptr,
                                          nullptr) == SQLITE_OK)
            info.Required = notNull != 0;
        FColumns.push_back(std::move(info));
    }
    if (!needFirstRow) return;
    Step(); // not a row read yet: the first Next returns it
    FPeeked = true;
    std::vector<int> nullFirst;
    for (int i = 0; i < count; ++i) {
        if (FColumns[size_t(i)].DataType != ftUnknown) continue;
        if (FAtRow && sqlite3_column_type(FStmt.get(), i) == SQLITE_NULL) {
            nullFirst.push_back(i);
            continue;
        }
        const TEngineFieldType type = FAtRow ? TypeOfValue(sqlite3_column_value(FStmt.get(), i))
                                             : TEngineFieldType{ftString, kDefaultStringSize};
        FColumns[size_t(i)].DataType = type.DataType;
        FColumns[size_t(i)].Size = type.Size;
    }
    if (!nullFirst.empty()) TypeByLookahead(nullFirst); // the first row stays the peeked one
}

// A column without a declared type whose first value is null (a SUM over nulls first, say) takes
// the type of its first value that is not null. The rows up to it come from the same execution
// of the statement (a statement runs once): they are copied as they are stepped and read back
// before the statement steps on. A column null in each of the first kTypeLookaheadRows rows is a
// string column.
void TSqliteCursor::TypeByLookahead(std::vector<int> Columns) {
    KeepCurrentRow(); // the first row, stepped already
    while (!Columns.empty()) {
        const std::vector<sqlite3_value*>& row = FLookahead.back();
        for (size_t k = Columns.size(); k-- > 0;) {
            const int column = Columns[k];
            if (sqlite3_value_type(row[size_t(column)]) == SQLITE_NULL) continue;
            const TEngineFieldType type = TypeOfValue(row[size_t(column)]);
            FColumns[size_t(column)].DataType = type.DataType;
            FColumns[size_t(column)].Size = type.Size;
            Columns.erase(Columns.begin() + qsizetype(k));
        }
        if (Columns.empty() || FLookahead.size() >= kTypeLookaheadRows) break;
        const int rc = sqlite3_step(FStmt.get());
        if (rc == SQLITE_DONE) {
            FAtEnd = true;
            break;
        }
        if (rc != SQLITE_ROW)
            throw EDatabaseError(FormatMessage(EngineMessages::ReadFailed(),
                                               {FSubject, FDatabase, ErrorText(Db())}));
        KeepCurrentRow();
    }
    for (const int column : Columns) {
        FColumns[size_t(column)].DataType = ftString;
        FColumns[size_t(column)].Size = kDefaultStringSize;
    }
    FLookaheadRow = 0;
}

void TSqliteCursor::KeepCurrentRow() {
    std::vector<sqlite3_value*> row(size_t(ColumnCount()), nullptr);
    FLookahead.push_back(row); // first, so that DropLookahead frees what is copied below
    for (int i = 0; i < ColumnCount(); ++i) {
        sqlite3_value* copy = sqlite3_value_dup(sqlite3_column_value(FStmt.get(), i));
        if (!copy) throw std::bad_alloc();
        FLookahead.back()[size_t(i)] = copy;
    }
}

void TSqliteCursor::DropLookahead() {
    for (const std::vector<sqlite3_value*>& row : FLookahead)
        for (sqlite3_value* value : row)
            sqlite3_value_free(value);
    FLookahead.clear();
    FLookaheadRow = 0;
}

int64_t TSqliteCursor::RowCount() {
    if (!FCountSql.isEmpty()) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(Db(), FCountSql.toUtf8().constData(), -1, &count, nullptr) ==
            SQLITE_OK) {
            const int rc = sqlite3_step(count);
            const int64_t rows = sqlite3_column_int64(count, 0);
            sqlite3_finalize(count);
            if (rc == SQLITE_ROW) return rows;
            throw EDatabaseError(FormatMessage(EngineMessages::ReadFailed(),
                                               {FSubject, FDatabase, ErrorText(Db())}));
        }
        sqlite3_finalize(count);
    }
    // A statement that cannot stand in a subquery (a PRAGMA, say) could only be counted by running
    // it a second time, and a statement runs once.
    throw EDatabaseError(
        FormatMessage(EngineMessages::ReadFailed(),
                      {FSubject, FDatabase,
                       EngineTexts::tr("its rows cannot be counted; a SELECT statement can be")}));
}

// A table's largest rowid is found in its b-tree at once: the row count when no row was ever
// deleted, an estimate above it otherwise. An empty table, a table without rowids, a view or a
// table whose own column is named rowid is counted.
int64_t TSqliteCursor::RowCountEstimate() {
    if (FEstimateSql.isEmpty()) return RowCount();
    sqlite3_stmt* largest = nullptr;
    int64_t rows = 0;
    // max() over an empty table gives one row holding NULL, which the type test turns away. A
    // table without rowids fails to compile. In both cases rows stays 0 and the exact count is
    // used. Rowids 1, 2 and 9 give 9 for three rows.
    if (sqlite3_prepare_v2(Db(), FEstimateSql.toUtf8().constData(), -1, &largest, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(largest) == SQLITE_ROW && sqlite3_column_type(largest, 0) == SQLITE_INTEGER)
        rows = sqlite3_column_int64(largest, 0);
    sqlite3_finalize(largest);
    return rows > 0 ? rows : RowCount();
}

// Each read takes the column's value once (sqlite3_column_value) and asks it for its storage
// class and its content: one trip into the statement per value, as a bare loop makes.

inline bool TSqliteCursor::ReadInt64(int column, int64_t& value) const {
    sqlite3_value* v = Value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        value = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT: {
        // SQLite keeps 2.5 in an INTEGER column as it is: a value with a fraction is no
        // integer, and rounding it would change sums and merge members.
        const double number = sqlite3_value_double(v);
        if (!(std::fabs(number) < 9.2233720368547758e18) || std::trunc(number) != number)
            RaiseValue(column, "integer");
        value = int64_t(number);
        return true;
    }
    case SQLITE_NULL:
        value = 0;
        return false;
    default:
        if (!ParseIntegerText(TextOf(v), value)) RaiseValue(column, "integer");
        return true;
    }
}

inline bool TSqliteCursor::ReadDouble(int column, double& value) const {
    sqlite3_value* v = Value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT:
        value = sqlite3_value_double(v);
        return true;
    case SQLITE_INTEGER:
        value = double(sqlite3_value_int64(v));
        return true;
    case SQLITE_NULL:
        value = 0;
        return false;
    default:
        if (!ParseFloatText(TextOf(v), value)) RaiseValue(column, "float");
        return true;
    }
}

inline bool TSqliteCursor::ReadCurrency(int column, int64_t& value) const {
    sqlite3_value* v = Value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT: {
        const double scaled = RoundToEven(sqlite3_value_double(v) * 10000.0);
        if (!(std::fabs(scaled) < 9.2233720368547758e18)) RaiseValue(column, "currency value");
        value = int64_t(scaled);
        return true;
    }
    case SQLITE_INTEGER:
        if (__builtin_mul_overflow(sqlite3_value_int64(v), int64_t(10000), &value))
            RaiseValue(column, "currency value");
        return true;
    case SQLITE_NULL:
        value = 0;
        return false;
    default:
        if (!ParseCurrencyText(TextOf(v), value)) RaiseValue(column, "currency value");
        return true;
    }
}

inline TRecordReader::TDateTimeRead
TSqliteCursor::ReadDateTimeOrText(int column, TDateTime& value, std::string_view& text) const {
    sqlite3_value* v = Value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: // a date-time number: days since 30 December 1899
        value = sqlite3_value_double(v);
        return TDateTimeRead::Value;
    case SQLITE_NULL:
        value = 0;
        return TDateTimeRead::Null;
    default: // a date-time text
        text = TextOf(v);
        return TDateTimeRead::Text;
    }
}

// The single reads called directly, so that they are inlined into one loop.
void TSqliteCursor::ReadColumns(const TColumnRead* reads, size_t count,
                                TColumnValue* values) const {
    for (size_t i = 0; i < count; ++i) {
        TColumnValue& value = values[i];
        bool present = false;
        switch (reads[i].Kind) {
        case TColumnKind::Double:
            present = TSqliteCursor::ReadDouble(reads[i].Column, value.Number);
            break;
        case TColumnKind::Currency:
            present = TSqliteCursor::ReadCurrency(reads[i].Column, value.Integer);
            break;
        case TColumnKind::Integer:
            present = TSqliteCursor::ReadInt64(reads[i].Column, value.Integer);
            break;
        case TColumnKind::DateTimeOrText:
            value.State =
                TSqliteCursor::ReadDateTimeOrText(reads[i].Column, value.Number, value.Text);
            continue;
        case TColumnKind::Presence:
            present = !TSqliteCursor::IsNull(reads[i].Column);
            break;
        }
        value.State = present ? TDateTimeRead::Value : TDateTimeRead::Null;
    }
}

// One loop over the rows and their columns, the single reads inlined into it, each value written
// straight to its block column.
bool TSqliteCursor::ReadBlock(TRecordBlock& block) {
    while (block.Filled < block.Capacity) {
        const size_t place = block.Filled;
        for (size_t i = 0; i < block.Count; ++i) {
            const TColumnRead read = block.Reads[i];
            TColumnBlock& to = block.Columns[i];
            bool present = false;
            switch (read.Kind) {
            case TColumnKind::Double:
                present = TSqliteCursor::ReadDouble(read.Column, to.Numbers[place]);
                break;
            case TColumnKind::Currency:
                present = TSqliteCursor::ReadCurrency(read.Column, to.Integers[place]);
                break;
            case TColumnKind::Integer:
                present = TSqliteCursor::ReadInt64(read.Column, to.Integers[place]);
                break;
            case TColumnKind::DateTimeOrText: {
                std::string_view text;
                const TDateTimeRead state =
                    TSqliteCursor::ReadDateTimeOrText(read.Column, to.Numbers[place], text);
                uint8_t length = 0;
                if (state == TDateTimeRead::Text) {
                    if (!BlockKeepsText(text)) return true; // this row is read alone
                    CopyShortText(to.TextBytes + place * TRecordBlock::TextRoom, text);
                    length = uint8_t(text.size());
                }
                to.TextLengths[place] = length;
                present = state != TDateTimeRead::Null;
                break;
            }
            case TColumnKind::Presence:
                present = !TSqliteCursor::IsNull(read.Column);
                break;
            }
            to.Nulls[place] = !present;
        }
        ++block.Filled;
        if (!TSqliteCursor::Next()) return false;
    }
    return true;
}

// Numbers and nulls are settled by the shared read, which has already set value; only text still
// needs parsing here.
bool TSqliteCursor::ReadDateTime(int column, TDateTime& value) const {
    std::string_view text;
    switch (ReadDateTimeOrText(column, value, text)) {
    case TDateTimeRead::Text:
        if (!ParseDateTimeText(text, value)) RaiseValue(column, "date and time");
        return true;
    case TDateTimeRead::Value:
        return true;
    default:
        return false;
    }
}

bool TSqliteCursor::ReadBoolean(int column, bool& value) const {
    sqlite3_value* v = Value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        value = sqlite3_value_int64(v) != 0;
        return true;
    case SQLITE_FLOAT:
        value = sqlite3_value_double(v) != 0;
        return true;
    case SQLITE_NULL:
        value = false;
        return false;
    default:
        if (!ParseBooleanText(TextOf(v), value)) RaiseValue(column, "Boolean");
        return true;
    }
}

bool TSqliteCursor::ReadString(int column, QString& value) const {
    sqlite3_value* v = Value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        value = QString::number(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        value = QString::number(sqlite3_value_double(v), 'g', 17);
        return true;
    case SQLITE_NULL:
        value.clear();
        return false;
    default: {
        const std::string_view text = TextOf(v);
        value = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return true;
    }
    }
}

} // namespace

TSqliteConnection::TSqliteConnection(const QString& path, TOpenMode mode) {
    FDescription = path;
    if (path.isEmpty()) // SQLite would open a private temporary database
        throw EDatabaseError(FormatMessage(EngineMessages::OpenDatabaseFailed(),
                                           {path, EngineTexts::tr("no file name given")}));
    int flags = (mode == TOpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                SQLITE_OPEN_NOMUTEX;
    if (mode == TOpenMode::CreateFile) flags |= SQLITE_OPEN_CREATE;
    const int rc =
        sqlite3_open_v2(QFileInfo(path).filePath().toUtf8().constData(), &FDb, flags, nullptr);
    QString error;
    if (rc != SQLITE_OK) {
        error = FDb ? ErrorText(FDb) : QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        // Before the first statement: a writer holding the file for a moment is waited for.
        sqlite3_busy_timeout(FDb, kBusyTimeoutMs);
        if (sqlite3_exec(FDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            error = ErrorText(FDb); // the file exists but is no database ("file is not a database")
    }
    if (!error.isEmpty()) {
        sqlite3_close(FDb);
        FDb = nullptr;
        throw EDatabaseError(FormatMessage(EngineMessages::OpenDatabaseFailed(), {path, error}));
    }
}

TSqliteConnection::~TSqliteConnection() {
    // Unlike sqlite3_close, this accepts statements that are still open: SQLite keeps the
    // connection alive until the last of them is finalized.
    sqlite3_close_v2(FDb);
}

std::unique_ptr<TEngineCursor> TSqliteConnection::OpenTable(const QString& tableName) {
    const QString quoted = QuoteIdentifier(tableName);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, ("SELECT * FROM " + quoted).toUtf8().constData(), -1, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw EDatabaseError(FormatMessage(EngineMessages::OpenTableFailed(),
                                           {tableName, FDescription, ErrorText(FDb)}));
    }
    return std::make_unique<TSqliteCursor>(
        *this, stmt, "SELECT count(*) FROM " + quoted,
        FormatMessage(EngineTexts::tr("table \"%s\""), {tableName}),
        "SELECT max(rowid) FROM " + quoted);
}

bool TSqliteConnection::RowidBounds(const QString& tableName, QString& rowidName, int64_t& least,
                                    int64_t& greatest) {
    const QString quoted = QuoteIdentifier(tableName);
    QStringList columns;
    sqlite3_stmt* info = nullptr;
    const QByteArray name = tableName.toUtf8();
    if (sqlite3_prepare_v2(FDb, "SELECT name FROM pragma_table_info(?)", -1, &info, nullptr) ==
            SQLITE_OK &&
        sqlite3_bind_text(info, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT) ==
            SQLITE_OK)
        while (sqlite3_step(info) == SQLITE_ROW)
            columns << QString::fromUtf8(
                           reinterpret_cast<const char*>(sqlite3_column_text(info, 0)))
                           .toLower();
    sqlite3_finalize(info);
    rowidName.clear();
    for (const char* name : {"rowid", "_rowid_", "oid"})
        if (!columns.contains(QLatin1String(name))) {
            rowidName = QLatin1String(name);
            break;
        }
    if (columns.isEmpty() || rowidName.isEmpty()) return false;
    // Each bound by a statement of its own: SQLite seeks the one end of the rowid tree for a
    // lone min() or max(), where both in one statement scan the whole table.
    const auto bound = [&](const char* Aggregate, int64_t& Value) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql =
            (QLatin1String(Aggregate) + "(" + rowidName + ") FROM " + quoted).toUtf8();
        // A view or a table without rowids has no such column: the statement does not prepare.
        const bool found =
            sqlite3_prepare_v2(FDb, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER;
        if (found) Value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return found;
    };
    return bound("SELECT min", least) && bound("SELECT max", greatest);
}

std::unique_ptr<TEngineCursor> TSqliteConnection::OpenTableRange(const QString& tableName,
                                                                 const QString& rowidName,
                                                                 int64_t from, int64_t last) {
    const QString quoted = QuoteIdentifier(tableName);
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 BETWEEN %3 AND %4 ORDER BY %2")
                            .arg(quoted, rowidName)
                            .arg(from)
                            .arg(last);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw EDatabaseError(FormatMessage(EngineMessages::OpenTableFailed(),
                                           {tableName, FDescription, ErrorText(FDb)}));
    }
    return std::make_unique<TSqliteCursor>(
        *this, stmt, QString(), FormatMessage(EngineTexts::tr("table \"%s\""), {tableName}));
}

std::unique_ptr<TEngineCursor> TSqliteConnection::OpenQuery(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(FDb, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw EDatabaseError(
            FormatMessage(EngineMessages::QueryFailed(), {FDescription, ErrorText(FDb)}));
    }
    if (!stmt || !IsEmptyTail(FDb, tail)) {
        sqlite3_finalize(stmt);
        throw EDatabaseError(
            FormatMessage(EngineMessages::QueryFailed(),
                          {FDescription, stmt ? EngineMessages::MoreThanOneStatement()
                                              : EngineTexts::tr("no statement given")}));
    }
    // A query reads: a statement that would change a database (INSERT ... RETURNING, VACUUM
    // INTO, a writing PRAGMA) is refused before it runs.
    if (!sqlite3_stmt_readonly(stmt)) {
        sqlite3_finalize(stmt);
        throw EDatabaseError(FormatMessage(
            EngineMessages::QueryFailed(),
            {FDescription, FormatMessage(EngineMessages::StatementWrites(), {sql.trimmed()})}));
    }
    // The newlines keep a trailing line comment of the statement from swallowing the ")".
    const QString countSql = "SELECT count(*) FROM (\n" + StatementBody(sql) + "\n)";
    return std::make_unique<TSqliteCursor>(*this, stmt, countSql, QStringLiteral("query"));
}

namespace {

void BindParameter(sqlite3_stmt* Stmt, int Index, const Variant& Value) {
    switch (Value.VarType()) {
    case varNull:
    case varEmpty:
        sqlite3_bind_null(Stmt, Index);
        return;
    case varSmallint:
    case varInteger:
    case varInt64:
    case varBoolean:
        sqlite3_bind_int64(Stmt, Index,
                           Value.VarType() == varBoolean ? (Value.AsBoolean() ? 1 : 0)
                                                         : Value.AsInt64());
        return;
    case varSingle:
    case varDouble:
    case varCurrency:
        sqlite3_bind_double(Stmt, Index, Value.AsDouble());
        return;
    default: {
        // The text's own length: a NUL inside it is part of the value.
        const QByteArray text = ParameterText(Value).value_or(QString()).toUtf8();
        sqlite3_bind_text(Stmt, Index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

Variant ColumnValue(sqlite3_stmt* Stmt, int Column) {
    switch (sqlite3_column_type(Stmt, Column)) {
    case SQLITE_NULL:
        return Variant::Null();
    case SQLITE_INTEGER:
        return Variant::FromInt64(sqlite3_column_int64(Stmt, Column));
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(Stmt, Column));
    default: {
        const std::string_view text = TextOf(sqlite3_column_value(Stmt, Column));
        return Variant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    }
}

} // namespace

TStatementRows TSqliteConnection::SelectRows(const QString& sql, const std::vector<Variant>& Params,
                                             int64_t Limit) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(FDb, text.constData(), int(text.size()), &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, &sqlite3_finalize);
    if (prepared != SQLITE_OK || !raw)
        throw EDatabaseError(
            FormatMessage(EngineMessages::QueryFailed(), {FDescription, ErrorText(FDb)}));
    if (!sqlite3_stmt_readonly(raw)) // it holds a user's query, which only reads
        throw EDatabaseError(FormatMessage(
            EngineMessages::QueryFailed(),
            {FDescription, FormatMessage(EngineMessages::StatementWrites(), {sql.trimmed()})}));
    for (size_t k = 0; k < Params.size(); ++k)
        BindParameter(raw, int(k) + 1, Params[k]);
    TStatementRows rows;
    for (int c = 0; c < sqlite3_column_count(raw); ++c)
        rows.Columns << QString::fromUtf8(sqlite3_column_name(raw, c));
    int rc = SQLITE_ROW;
    while ((Limit < 0 || int64_t(rows.Rows.size()) < Limit) &&
           (rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<Variant> values;
        for (int c = 0; c < rows.Columns.size(); ++c)
            values.push_back(ColumnValue(raw, c));
        rows.Rows.push_back(std::move(values));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw EDatabaseError(
            FormatMessage(EngineMessages::QueryFailed(), {FDescription, ErrorText(FDb)}));
    return rows;
}

void TSqliteConnection::Execute(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(FDb));
        sqlite3_free(error);
        throw EDatabaseError(
            FormatMessage(EngineMessages::StatementFailed(), {FDescription, text}));
    }
}

} // namespace pivra
