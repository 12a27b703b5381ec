/*
 * Produces a repeatable series of sales orders from a seed and stores it as an SQLite file or a
 * PostgreSQL table. The generator hands out one order at a time, so the writers need not hold the
 * whole series; SampleOrders collects it in memory. Both writers construct the generator first,
 * which checks the options, then a TOrderText from the same options, whose day table must cover
 * the dates the generator draws.
 */
#include "sample/sampleorders.h"

#include "engine/engineconnection.h"
#include "engine/postgresengine.h"
#include "engine/sqliteengine.h"
#include "engine/valuetext.h"
#include "platform/exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>

namespace pivra {

// Translates the generator's messages into the language in force.
struct SampleTexts {
    Q_DECLARE_TR_FUNCTIONS(pivra::Sample)
};

namespace {

// Also called for the year after the last sale year, so that year must be valid too, or the error
// is raised.
TDateTime FirstOfJanuary(int year) {
    TDateTime value = 0;
    if (!DateTimeFromParts(year, 1, 1, 0, 0, 0, 0, value))
        throw ERangeError(SampleTexts::tr("Sample orders: year %1 is out of range").arg(year));
    return value;
}

// The text forms of one order, as both databases take them.
class TOrderText {
public:
    explicit TOrderText(const TSampleOrderOptions& options)
        : FFirstDay(FirstOfJanuary(options.FirstYear)) {
        const int days = int(FirstOfJanuary(options.FirstYear + options.YearCount) - FFirstDay);
        for (int d = 0; d < days; ++d) // one text per day, made once
            FDays.push_back(DateTimeToIsoText(FFirstDay + d).left(10).toStdString());
    }
    // "YYYY-MM-DD HH:00:00"
    const char* SaleDate(TDateTime saleDate) {
        const double day = std::floor(saleDate);
        // The fraction comes from hour / 24.0, which is often inexact in binary, so it is rounded,
        // not truncated: 0.375 * 24 gives 9 and the text "09:00:00".
        const int hour = int(std::lround((saleDate - day) * 24));
        std::snprintf(FDate, sizeof FDate, "%s %02d:00:00", FDays[size_t(day - FFirstDay)].c_str(),
                      hour);
        return FDate;
    }
    // "1234.56"
    static std::string Amount(int64_t tenThousandths) {
        char text[32];
        const int64_t cents = tenThousandths / 100;
        std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                      static_cast<long long>(cents % 100));
        return text;
    }

private:
    TDateTime FFirstDay;
    std::vector<std::string> FDays; // "YYYY-MM-DD" of each day of the sale years
    char FDate[40] = {};
};

// SQLITE_DONE and SQLITE_ROW are normal results of sqlite3_step. The message is the connection's
// latest, so check before making another call on db.
void Check(sqlite3* db, int rc, const QString& path) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw EDatabaseError(
            FormatMessage(SampleTexts::tr("Cannot write sample orders to \"%s\": %s"),
                          {path, QString::fromUtf8(sqlite3_errmsg(db))}));
}

} // namespace

// ---- Generator

TSampleOrderGenerator::TSampleOrderGenerator(const TSampleOrderOptions& options)
    : FOptions(options), FState(options.Seed) {
    // Zero customers or years would make Next take a remainder by zero; zero orders is valid and
    // yields an empty series.
    if (options.OrderCount < 0 || options.CustomerCount < 1 || options.YearCount < 1)
        throw ERangeError(SampleTexts::tr("Sample orders need a count of 0 or more, at least one "
                                          "customer and at least one year"));
    FFirstDay = int(FirstOfJanuary(options.FirstYear));
    FDayCount = int(FirstOfJanuary(options.FirstYear + options.YearCount)) - FFirstDay;
}

uint64_t TSampleOrderGenerator::Random() {
    // Each call moves FState on and mixes a copy of it. Unsigned arithmetic wraps, so a seed gives
    // the same numbers on every platform.
    uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double TSampleOrderGenerator::CustomerNumber(int index) {
    // Index 6 gives 1066, 7 gives 1070 and 8 gives 1081: the steps are 4 or 11, so two customers
    // never share a number.
    return 1000.0 + 10.0 * index + index % 7;
}

bool TSampleOrderGenerator::Next(TSampleOrder& order) {
    if (FProduced >= FOptions.OrderCount) return false;
    ++FProduced;
    // Four draws per order, in a fixed sequence: customer, day, hour, total. Reordering, adding or
    // removing one changes the orders a seed produces.
    order.CustNo = CustomerNumber(int(Random() % uint64_t(FOptions.CustomerCount)));
    const int day = int(Random() % uint64_t(FDayCount));
    const int hour = 8 + int(Random() % 10);
    order.SaleDate = FFirstDay + day + hour / 24.0;
    // In ten-thousandths: 1000 to 999999 cents, times 100, is 10.00 to 9999.99.
    order.ItemsTotal = int64_t(1000 + Random() % 999000) * 100; // whole cents
    return true;
}

std::vector<TSampleOrder> SampleOrders(const TSampleOrderOptions& options) {
    TSampleOrderGenerator generator(options);
    std::vector<TSampleOrder> orders;
    orders.reserve(size_t(options.OrderCount));
    TSampleOrder order;
    while (generator.Next(order))
        orders.push_back(order);
    return orders;
}

// ---- SQLite

namespace {

// Writes the orders into the new database file `partial`.
void WriteOrdersFile(const QString& partial, const TSampleOrderOptions& options) {
    TSampleOrderGenerator generator(options);
    TOrderText text(options);
    TSqliteConnection db(partial, TSqliteConnection::TOpenMode::CreateFile);
    // With no rollback journal a failed write cannot be undone, which is acceptable because the
    // caller deletes the partial file. One transaction spans all inserts, sparing a commit per
    // row.
    db.Execute(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                              "CREATE TABLE orders (CustNo FLOAT, SaleDate TIMESTAMP, "
                              "ItemsTotal MONEY); BEGIN"));
    sqlite3_stmt* insert = nullptr;
    Check(db.Handle(),
          sqlite3_prepare_v2(db.Handle(), "INSERT INTO orders VALUES (?, ?, ?)", -1, &insert,
                             nullptr),
          partial);
    TSampleOrder order;
    try {
        while (generator.Next(order)) {
            sqlite3_bind_double(insert, 1, order.CustNo);
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so the buffer inside
            // text must stay unchanged until sqlite3_step has run; the next SaleDate call, which
            // overwrites it, comes after the reset.
            sqlite3_bind_text(insert, 2, text.SaleDate(order.SaleDate), -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, double(order.ItemsTotal) / 10000.0);
            Check(db.Handle(), sqlite3_step(insert), partial);
            sqlite3_reset(insert);
        }
    } catch (...) {
        // The statement must be finalized before db is destroyed, as SQLite does not fully close a
        // connection with open statements.
        sqlite3_finalize(insert);
        throw;
    }
    sqlite3_finalize(insert);
    db.Execute(QStringLiteral("COMMIT"));
}

} // namespace

void WriteSampleOrdersSqlite(const QString& path, const TSampleOrderOptions& options) {
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    // A failed run (a full disk, a place it cannot be renamed to) leaves nothing behind.
    try {
        WriteOrdersFile(partial, options);
        if (std::rename(QFile::encodeName(partial).constData(),
                        QFile::encodeName(path).constData()) != 0)
            throw EDatabaseError(
                FormatMessage(SampleTexts::tr("Cannot write sample orders to \"%s\": %s"),
                              {path, QString::fromLocal8Bit(std::strerror(errno))}));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

QString EnsureDemoOrders(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("orders.DB"));
    // An existing file is kept as it is, so a change of the default options has no effect until it
    // is deleted.
    if (!QFile::exists(path)) WriteSampleOrdersSqlite(path, TSampleOrderOptions());
    return path;
}

// ---- PostgreSQL

void LoadSampleOrdersPostgres(const QString& connectionString, const QString& tableName,
                              const TSampleOrderOptions& options) {
    TSampleOrderGenerator generator(options);
    TOrderText text(options);
    TPostgresConnection db(connectionString);
    const QString table = QuoteIdentifier(tableName);
    db.Execute("DROP TABLE IF EXISTS " + table + "; CREATE TABLE " + table +
               " (\"CustNo\" float8, \"SaleDate\" timestamp, \"ItemsTotal\" numeric(12,2))");
    auto fail = [&](const char* error) {
        throw EDatabaseError(
            FormatMessage(SampleTexts::tr("Cannot load sample orders into \"%s\": %s"),
                          {db.Description(), QString::fromUtf8(error).simplified()}));
    };
    PGresult* start = PQexec(db.Handle(), ("COPY " + table + " FROM STDIN").toUtf8().constData());
    const bool copying = PQresultStatus(start) == PGRES_COPY_IN;
    PQclear(start);
    if (!copying) fail(PQerrorMessage(db.Handle()));

    std::string buffer;
    TSampleOrder order;
    char line[96];
    while (generator.Next(order)) {
        // One row of COPY's text format: tabs between columns, a newline at the end. 17
        // significant digits let a double be read back exactly.
        std::snprintf(line, sizeof line, "%.17g\t%s\t%s\n", order.CustNo,
                      text.SaleDate(order.SaleDate), TOrderText::Amount(order.ItemsTotal).c_str());
        buffer += line;
        if (buffer.size() > (1 << 20)) {
            if (PQputCopyData(db.Handle(), buffer.data(), int(buffer.size())) != 1)
                fail(PQerrorMessage(db.Handle()));
            buffer.clear();
        }
    }
    // Sends the remainder, if any, then ends the copy; a null message means success, while a text
    // would make the server fail it.
    if ((!buffer.empty() && PQputCopyData(db.Handle(), buffer.data(), int(buffer.size())) != 1) ||
        PQputCopyEnd(db.Handle(), nullptr) != 1)
        fail(PQerrorMessage(db.Handle()));
    // Whether the server accepted the rows is known only from this result, after the end of the
    // data.
    PGresult* end = PQgetResult(db.Handle());
    const bool ok = PQresultStatus(end) == PGRES_COMMAND_OK;
    // Copied because PQclear frees the text. The loop below then drains the connection: libpq
    // takes no new command until PQgetResult has returned null.
    const QByteArray error = PQresultErrorMessage(end);
    PQclear(end);
    while (PGresult* rest = PQgetResult(db.Handle()))
        PQclear(rest);
    if (!ok) fail(error.constData());
}

QString EnsureBenchOrders(const QString& folder, int64_t orderCount) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).absoluteFilePath(
        QStringLiteral("orders-%1.DB").arg(static_cast<long long>(orderCount)));
    // The name holds only the order count: a file for 1000 orders, orders-1000.DB, is reused even
    // after the customer or year count below changes.
    if (QFileInfo::exists(path)) return path;
    TSampleOrderOptions options;
    options.OrderCount = orderCount;
    options.CustomerCount = 1000;
    options.YearCount = 10;
    std::printf("Writing %lld sample orders to %s\n", static_cast<long long>(orderCount),
                path.toUtf8().constData());
    std::fflush(stdout);
    WriteSampleOrdersSqlite(path, options); // written beside and renamed: never half a file
    return path;
}

} // namespace pivra
