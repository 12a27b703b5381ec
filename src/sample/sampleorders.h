#pragma once
// The deterministic sample orders: the rows of the demo's table "orders.DB" (fields CustNo,
// SaleDate, ItemsTotal) for any size, the same rows on every machine for the same options.
// Tests, benchmarks and the demo program share them.

#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace pivra {

struct PIVRA_CORE_EXPORT TSampleOrderOptions {
    int64_t OrderCount = 5000; // rows; the demo's default, up to 10 million for benchmarks
    int CustomerCount = 60;    // distinct customer numbers
    int FirstYear = 2003;      // sale dates fall in FirstYear .. FirstYear + YearCount - 1
    int YearCount = 5;
    uint64_t Seed = 20030101; // the same seed gives the same rows
};

struct PIVRA_CORE_EXPORT TSampleOrder {
    double CustNo = 0;      // customer number (a float field, as in the demo's table)
    TDateTime SaleDate = 0; // a day and a whole hour between 8:00 and 17:00
    int64_t ItemsTotal = 0; // currency in ten-thousandths: whole cents, 10.00 .. 9999.99
};

// Yields the orders one by one; memory does not grow with the order count.
class PIVRA_CORE_EXPORT TSampleOrderGenerator {
public:
    explicit TSampleOrderGenerator(const TSampleOrderOptions& options);
    // The next order; false after OrderCount orders.
    bool Next(TSampleOrder& order);
    const TSampleOrderOptions& Options() const { return FOptions; }
    // Customer number i (0 .. CustomerCount - 1): ascending four- and five-digit numbers.
    static double CustomerNumber(int index);

private:
    uint64_t Random(); // splitmix64: fixed arithmetic, so every platform draws the same numbers

    TSampleOrderOptions FOptions;
    uint64_t FState;       // the generator's state
    int64_t FProduced = 0; // orders yielded so far
    int FFirstDay = 0;     // date-time number of 1 January of FirstYear
    int FDayCount = 0;     // days in the years of the sale dates
};

// All orders in memory (for small sizes: tests and the demo's checks).
PIVRA_CORE_EXPORT std::vector<TSampleOrder> SampleOrders(const TSampleOrderOptions& options);

// Writes the orders as the SQLite database file `path` holding the table "orders" (CustNo FLOAT,
// SaleDate TIMESTAMP as ISO-8601 text, ItemsTotal MONEY). The file is written beside its place
// and renamed over it at the end, so a failed run leaves no half-written database.
PIVRA_CORE_EXPORT void WriteSampleOrdersSqlite(const QString& path,
                                               const TSampleOrderOptions& options);

// Loads the orders into the PostgreSQL database of `connectionString` as table `tableName`
// (replaced when it exists; "CustNo" float8, "SaleDate" timestamp, "ItemsTotal" numeric(12,2)).
PIVRA_CORE_EXPORT void LoadSampleOrdersPostgres(const QString& connectionString,
                                                const QString& tableName,
                                                const TSampleOrderOptions& options);

// The demo's table: `folder`/orders.DB with the default options, written when it is missing.
// Returns the file's path.
PIVRA_CORE_EXPORT QString EnsureDemoOrders(const QString& folder);

// The benchmarks' table: `folder`/orders-N.DB holding N = `orderCount` orders of 1000 customers
// over ten years, written (with a line on standard output) when it is missing, so that every
// benchmark reads the same rows and a large file is made once. Returns the file's absolute path.
PIVRA_CORE_EXPORT QString EnsureBenchOrders(const QString& folder, int64_t orderCount);

} // namespace pivra
