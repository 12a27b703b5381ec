// Reading generated orders through TTable against a bare SQLite loop over the same file, in the
// same run. Both read every value of every record as the cube's scan does: CustNo as a float,
// SaleDate as a date-time (its ISO-8601 text parsed), ItemsTotal as currency. The ratio printed
// at the end is the cost of the dataset path; the aim is at most 1.2.
//
//   tablescan_bench [--orders=N] [benchmark options]     (default 1,000,000 orders)

#include "benchreport.h"
#include "engine/table.h"
#include "engine/valuetext.h"
#include "platform/field.h"
#include "sample/sampleorders.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

using namespace pivra;

namespace {

QString gDatabase;         // the generated orders file
int64_t gOrders = 1000000; // orders in it

// The sums of what was read, so that nothing can be left out by the optimiser and both paths
// can be checked against each other.
struct TTotals {
    double CustNo = 0;
    double SaleDate = 0;
    int64_t ItemsTotal = 0;
    int64_t Records = 0;
};
TTotals gBareTotals, gTableTotals;

void BM_BareSqliteLoop(benchmark::State& state) {
    for (auto _ : state) {
        TTotals totals;
        sqlite3* db = nullptr;
        // The same open flags as the engine's connection: no mutexes, one thread.
        sqlite3_open_v2(gDatabase.toUtf8().constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM orders", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            totals.CustNo += sqlite3_column_double(stmt, 0);
            TDateTime date = 0;
            ParseDateTimeText({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                               size_t(sqlite3_column_bytes(stmt, 1))},
                              date);
            totals.SaleDate += date;
            totals.ItemsTotal += std::llrint(sqlite3_column_double(stmt, 2) * 10000.0);
            ++totals.Records;
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(totals);
        gBareTotals = totals;
    }
    state.SetItemsProcessed(state.iterations() * gOrders);
}

void BM_TTableScan(benchmark::State& state) {
    for (auto _ : state) {
        TTotals totals;
        TTable table;
        table.SetDatabaseName(gDatabase);
        table.SetTableName(QStringLiteral("orders"));
        table.Open();
        // Fields resolved once, values read through typed accessors.
        const TField* custNo = table.FieldByName(QStringLiteral("CustNo"));
        const TField* saleDate = table.FieldByName(QStringLiteral("SaleDate"));
        const TField* itemsTotal = table.FieldByName(QStringLiteral("ItemsTotal"));
        for (; !table.Eof(); table.Next()) {
            totals.CustNo += custNo->AsFloat();
            totals.SaleDate += saleDate->AsDateTime();
            totals.ItemsTotal += itemsTotal->AsCurrency();
            ++totals.Records;
        }
        table.Close();
        benchmark::DoNotOptimize(totals);
        gTableTotals = totals;
    }
    state.SetItemsProcessed(state.iterations() * gOrders);
}

// Five repetitions each; the ratio uses the fastest of each, the runs least disturbed by load.
BENCHMARK(BM_BareSqliteLoop)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
BENCHMARK(BM_TTableScan)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(argc, argv,
                         {{"--orders=", [](const char* V) { gOrders = std::atoll(V); }}});

    QTemporaryDir folder;
    gDatabase = QDir(folder.path()).filePath(QStringLiteral("orders.DB"));
    TSampleOrderOptions options;
    options.OrderCount = gOrders;
    options.CustomerCount = 1000;
    options.YearCount = 10;
    std::printf("Writing %lld sample orders to %s\n", static_cast<long long>(gOrders),
                gDatabase.toUtf8().constData());
    WriteSampleOrdersSqlite(gDatabase, options);

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const bool same = gBareTotals.Records == gTableTotals.Records &&
                      gBareTotals.ItemsTotal == gTableTotals.ItemsTotal &&
                      gBareTotals.CustNo == gTableTotals.CustNo &&
                      gBareTotals.SaleDate == gTableTotals.SaleDate;
    const double bare = reporter.Seconds("BM_BareSqliteLoop");
    const double table = reporter.Seconds("BM_TTableScan");
    if (bare > 0 && table > 0) {
        std::printf("\nTTable / bare SQLite loop over %lld orders: %.3f (aim: at most 1.20)\n",
                    static_cast<long long>(gOrders), table / bare);
        std::printf("Both paths read the same values: %s\n", same ? "yes" : "NO");
    }
    return same ? 0 : 1;
}
