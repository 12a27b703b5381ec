// `pivra cube` over the generated orders file against two references measured in the same run on
// the same file: a bare SQLite loop that steps "SELECT CustNo, SaleDate, ItemsTotal FROM orders"
// and reads the three columns, and SQLite's own GROUP BY of the same cells. The command runs as a
// child process with the demo's map (CustNo, SaleDate by year, the sum of ItemsTotal), prints
// every cell with its totals as JSON to /dev/null, and its peak memory is read from the child's
// resource usage.
//
// The file is generated once into the data folder (orders-N.DB) and reused by later runs.
//
//   cubecli_bench [--orders=N] [--data=DIR] [benchmark options]
//   (default 10,000,000 orders in build-bench/data)

#include "benchreport.h"
#include "sample/sampleorders.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pivra;

namespace {

QString gDatabase;                                        // the generated orders file
int64_t gOrders = 10000000;                               // orders in it
QString gDataFolder = QStringLiteral("build-bench/data"); // where generated files are kept
long gPeakKilobytes = 0;                                  // the largest peak of the command's runs
bool gCommandFailed = false;                              // some run of the command did not exit 0

sqlite3* OpenReadOnly() {
    sqlite3* db = nullptr;
    // The same open flags as the engine's connection: no mutexes, one thread.
    sqlite3_open_v2(gDatabase.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    return db;
}

void BM_SqliteGroupBy(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3* db = OpenReadOnly();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT CustNo, strftime('%Y', SaleDate), SUM(ItemsTotal) FROM orders "
                           "GROUP BY 1, 2",
                           -1, &stmt, nullptr);
        double sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sum += sqlite3_column_double(stmt, 2);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_BareScanLoop(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3* db = OpenReadOnly();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT CustNo, SaleDate, ItemsTotal FROM orders", -1, &stmt,
                           nullptr);
        double custNo = 0, itemsTotal = 0;
        int64_t dateBytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            custNo += sqlite3_column_double(stmt, 0);
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
            dateBytes += sqlite3_column_bytes(stmt, 1);
            itemsTotal += sqlite3_column_double(stmt, 2);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(custNo);
        benchmark::DoNotOptimize(dateBytes);
        benchmark::DoNotOptimize(itemsTotal);
    }
}

// Runs the command with stdout to /dev/null; returns its exit status and notes its peak memory.
int RunCommand() {
    const QByteArray database = gDatabase.toUtf8();
    const char* argv[] = {PIVRA_COMMAND, "cube",          "--database", database.constData(),
                          "--table",     "orders",        "--dim",      "CustNo",
                          "--dim",       "SaleDate:year", "--sum",      "ItemsTotal",
                          "--format",    "json",          nullptr};
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    gPeakKilobytes = std::max(gPeakKilobytes, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_PivraCubeCommand(benchmark::State& state) {
    for (auto _ : state)
        if (RunCommand() != 0) gCommandFailed = true;
}

// The GROUP BY is only a reference, and the slowest: one run. The bare loop and the command run
// in turns, five rounds, so that a spell of other load on the machine falls on both alike.
constexpr int kRounds = 5;

void RegisterBenchmarks() {
    benchmark::RegisterBenchmark("BM_SqliteGroupBy", BM_SqliteGroupBy)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark("BM_BareScanLoop", BM_BareScanLoop)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_PivraCubeCommand", BM_PivraCubeCommand)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

// The median of the rounds' ratios command / bare loop; 0 without rounds.
double MedianRoundRatio(const std::vector<double>& Bare, const std::vector<double>& Cube) {
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(Bare.size(), Cube.size()); ++i)
        if (Bare[i] > 0) ratios.push_back(Cube[i] / Bare[i]);
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    const size_t middle = ratios.size() / 2;
    return ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(
        argc, argv,
        {{"--orders=", [](const char* V) { gOrders = std::atoll(V); }},
         {"--data=", [](const char* V) { gDataFolder = QString::fromLocal8Bit(V); }}});
    gDatabase = EnsureBenchOrders(gDataFolder, gOrders);
    RegisterBenchmarks();

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double groupBy = reporter.Seconds("BM_SqliteGroupBy");
    const double bare = reporter.Seconds("BM_BareScanLoop");
    const double cube = reporter.Seconds("BM_PivraCubeCommand");
    const long long orders = static_cast<long long>(gOrders);
    if (bare > 0 && cube > 0) {
        std::printf("\npivra cube (%.3f s) / bare scan loop (%.3f s) over %lld orders, the "
                    "fastest of %d rounds each: %.3f (aim: at most 1.30)\n",
                    cube, bare, orders, kRounds, cube / bare);
        std::printf("median of the %d rounds' ratios: %.3f\n", kRounds,
                    MedianRoundRatio(reporter.EverySecond("BM_BareScanLoop"),
                                     reporter.EverySecond("BM_PivraCubeCommand")));
    }
    if (groupBy > 0 && cube > 0)
        std::printf("pivra cube (%.3f s) / SQLite GROUP BY (%.3f s): %.3f (for comparison)\n", cube,
                    groupBy, cube / groupBy);
    if (cube > 0)
        std::printf("pivra cube peak memory: %.1f MB (aim: below 100 MB)\n",
                    double(gPeakKilobytes) / 1024.0);
    if (gCommandFailed) std::printf("pivra cube FAILED (exit status not 0)\n");
    return gCommandFailed ? 1 : 0;
}
