// `pivra cube` over the generated orders file against two references measured in the same run on
// the same file: a bare SQLite loop that steps "SELECT <the cube's columns> FROM orders" and reads
// them, and SQLite's own GROUP BY of the same cells. The command runs as a child process, prints
// every cell with its totals as JSON to /dev/null, and its peak memory is read from the child's
// resource usage. The shape of the cube:
//
//   demo    the demo's map: CustNo, SaleDate by year, the sum of ItemsTotal (1000 customers over
//           ten years, 11,011 cells with the totals)
//   months  three dimensions: CustNo, SaleDate by year and SaleMonth (the month's number, a column
//           of its own), the sum of ItemsTotal (143,143 cells); the demo's two dimensions over
//           the same file are measured in the same rounds, and the 3-dimension cube's time
//           against theirs is printed
//   days    high cardinality: 20,000 customers over one year, CustNo and the sale's day both
//           unbinned (about 5.5 million cells at 10 million orders)
//
// The files are generated once into the data folder (orders-N.DB, orders-months-N.DB,
// orders-days-N.DB) and reused by later runs.
//
//   cubecli_bench [--orders=N] [--data=DIR] [--shape=demo|months|days] [benchmark options]
//   (default 10,000,000 orders in build-bench/data)

#include "benchreport.h"
#include "sample/sampleorders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
QString gShape = QStringLiteral("demo");                  // the cube measured (see above)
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
        sqlite3_prepare_v2(
            db,
            gShape == u"months" ? "SELECT CustNo, strftime('%Y', SaleDate), SaleMonth, "
                                  "SUM(ItemsTotal) FROM orders GROUP BY 1, 2, 3"
            : gShape == u"days"
                ? "SELECT CustNo, SaleDate, SUM(ItemsTotal) FROM orders GROUP BY 1, 2"
                : "SELECT CustNo, strftime('%Y', SaleDate), SUM(ItemsTotal) FROM "
                  "orders GROUP BY 1, 2",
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
        const bool months = gShape == u"months";
        sqlite3_prepare_v2(db,
                           months ? "SELECT CustNo, SaleDate, SaleMonth, ItemsTotal FROM orders"
                                  : "SELECT CustNo, SaleDate, ItemsTotal FROM orders",
                           -1, &stmt, nullptr);
        const int last = months ? 3 : 2;
        double custNo = 0, itemsTotal = 0;
        int64_t dateBytes = 0, month = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            custNo += sqlite3_column_double(stmt, 0);
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
            dateBytes += sqlite3_column_bytes(stmt, 1);
            if (months) month += sqlite3_column_int64(stmt, 2);
            itemsTotal += sqlite3_column_double(stmt, last);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(custNo);
        benchmark::DoNotOptimize(dateBytes);
        benchmark::DoNotOptimize(itemsTotal);
        benchmark::DoNotOptimize(month);
    }
}

// The command's dimension options for a shape.
std::vector<const char*> DimensionOptions(const QString& Shape) {
    if (Shape == u"months")
        return {"--dim", "CustNo", "--dim", "SaleDate:year", "--dim", "SaleMonth"};
    if (Shape == u"days") return {"--dim", "CustNo", "--dim", "SaleDate"};
    return {"--dim", "CustNo", "--dim", "SaleDate:year"};
}

// Runs the command over Database, its output to /dev/null; returns its exit status and notes its
// peak memory.
int RunCommand(const QString& Database, const QString& Shape) {
    std::vector<std::string> argv = {PIVRA_COMMAND,          "cube",    "--database",
                                     Database.toStdString(), "--table", "orders"};
    for (const char* option : DimensionOptions(Shape))
        argv.push_back(option);
    for (const char* option : {"--sum", "ItemsTotal", "--format", "json"})
        argv.push_back(option);
    return RunChild(argv, {.PeakKilobytes = &gPeakKilobytes});
}

bool gTwoDimensions = false; // the months shape: the demo's two dimensions over its file as well

void BM_PivraCubeCommand(benchmark::State& state) {
    for (auto _ : state)
        if (RunCommand(gDatabase, gShape) != 0) gCommandFailed = true;
}

void BM_TwoDimensionCube(benchmark::State& state) {
    for (auto _ : state)
        if (RunCommand(gDatabase, QStringLiteral("demo")) != 0) gCommandFailed = true;
}

// A file derived from the orders file Source by one INSERT ... SELECT into a new table orders,
// written beside its place and renamed over it; returns its path.
QString EnsureDerived(const QString& Path, const QString& Source, const char* Create,
                      const char* Select) {
    if (QFileInfo::exists(Path)) return Path;
    std::printf("Writing %s\n", Path.toUtf8().constData());
    const QString partial = Path + QStringLiteral(".partial");
    QFile::remove(partial);
    sqlite3* db = nullptr;
    sqlite3_open(partial.toUtf8().constData(), &db);
    const QByteArray sql = QStringLiteral("PRAGMA journal_mode = OFF; ATTACH '%1' AS source; %2; "
                                          "INSERT INTO orders %3 FROM source.orders ORDER BY rowid")
                               .arg(QString(Source).replace(QChar('\''), QStringLiteral("''")),
                                    QLatin1String(Create), QLatin1String(Select))
                               .toUtf8();
    char* error = nullptr;
    const bool done = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    sqlite3_close(db);
    if (!done) {
        std::fprintf(stderr, "cannot write %s: %s\n", Path.toUtf8().constData(), error);
        std::exit(1);
    }
    QFile::rename(partial, Path);
    return Path;
}

// The orders file of the shape, written once.
QString EnsureShapeOrders() {
    const QString demo = EnsureBenchOrders(gDataFolder, gOrders);
    const QString n = QString::number(static_cast<long long>(gOrders));
    const QDir folder(gDataFolder);
    if (gShape == u"months") {
        gTwoDimensions = true;
        return EnsureDerived(folder.absoluteFilePath("orders-months-" + n + ".DB"), demo,
                             "CREATE TABLE orders (CustNo FLOAT, SaleDate TIMESTAMP, SaleMonth "
                             "INTEGER, ItemsTotal MONEY)",
                             "SELECT CustNo, SaleDate, CAST(substr(SaleDate, 6, 2) AS INTEGER), "
                             "ItemsTotal");
    }
    if (gShape != u"days") return demo;
    const QString days = folder.absoluteFilePath("orders-days-" + n + ".DB");
    if (QFileInfo::exists(days)) return days;
    const QString customers = folder.absoluteFilePath("orders-20000-customers-" + n + ".DB");
    TSampleOrderOptions options;
    options.OrderCount = gOrders;
    options.CustomerCount = 20000;
    options.YearCount = 1;
    std::printf("Writing %s\n", customers.toUtf8().constData());
    WriteSampleOrdersSqlite(customers, options);
    EnsureDerived(days, customers,
                  "CREATE TABLE orders (CustNo FLOAT, SaleDate TIMESTAMP, ItemsTotal MONEY)",
                  "SELECT CustNo, substr(SaleDate, 1, 10), ItemsTotal");
    QFile::remove(customers);
    return days;
}

// The GROUP BY is only a reference, and the slowest: one run. The bare loop and the command run
// in turns, five rounds, so that a spell of other load on the machine falls on both alike.
constexpr int kRounds = 5;

void RegisterBenchmarks() {
    RegisterSingleRun("BM_SqliteGroupBy", BM_SqliteGroupBy);
    for (int round = 0; round < kRounds; ++round) {
        RegisterSingleRun("BM_BareScanLoop", BM_BareScanLoop);
        RegisterSingleRun("BM_PivraCubeCommand", BM_PivraCubeCommand);
        if (gTwoDimensions) RegisterSingleRun("BM_TwoDimensionCube", BM_TwoDimensionCube);
    }
}

// Each round's ratio command / bare loop, in the order of the rounds.
std::vector<double> RoundRatios(const std::vector<double>& Bare, const std::vector<double>& Cube) {
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(Bare.size(), Cube.size()); ++i)
        if (Bare[i] > 0) ratios.push_back(Cube[i] / Bare[i]);
    return ratios;
}

// The median of the rounds' ratios command / bare loop; 0 without rounds.
double MedianRoundRatio(const std::vector<double>& Bare, const std::vector<double>& Cube) {
    std::vector<double> ratios = RoundRatios(Bare, Cube);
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
         {"--data=", [](const char* V) { gDataFolder = QString::fromLocal8Bit(V); }},
         {"--shape=", [](const char* V) { gShape = QString::fromLocal8Bit(V); }}});
    if (gShape != u"demo" && gShape != u"months" && gShape != u"days") {
        std::fprintf(stderr, "--shape=%s: demo, months or days\n", gShape.toUtf8().constData());
        return 2;
    }
    gDatabase = EnsureShapeOrders();
    RegisterBenchmarks();

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double groupBy = reporter.Seconds("BM_SqliteGroupBy");
    const double bare = reporter.Seconds("BM_BareScanLoop");
    const double cube = reporter.Seconds("BM_PivraCubeCommand");
    const long long orders = static_cast<long long>(gOrders);
    if (bare > 0 && cube > 0) {
        std::printf("\npivra cube (%.3f s) / bare scan loop (%.3f s) over %lld orders (%s), the "
                    "fastest of %d rounds each: %.3f\n",
                    cube, bare, orders, gShape.toUtf8().constData(), kRounds, cube / bare);
        std::printf("pivra cube per order: %.1f ns (bare loop: %.1f ns)\n", cube * 1e9 / orders,
                    bare * 1e9 / orders);
        const std::vector<double> bareRounds = reporter.EverySecond("BM_BareScanLoop"),
                                  cubeRounds = reporter.EverySecond("BM_PivraCubeCommand");
        std::printf("median of the %d rounds' ratios: %.3f\n", kRounds,
                    MedianRoundRatio(bareRounds, cubeRounds));
        std::printf("rounds' ratios:");
        for (const double ratio : RoundRatios(bareRounds, cubeRounds))
            std::printf(" %.3f", ratio);
        std::printf("\n");
    }
    if (groupBy > 0 && cube > 0)
        std::printf("pivra cube (%.3f s) / SQLite GROUP BY (%.3f s): %.3f (for comparison)\n", cube,
                    groupBy, cube / groupBy);
    const double two = reporter.Seconds("BM_TwoDimensionCube");
    if (two > 0 && cube > 0)
        std::printf("3-dimension cube (%.3f s) / 2-dimension cube (%.3f s): %.3f\n", cube, two,
                    cube / two);
    if (cube > 0) std::printf("pivra cube peak memory: %.1f MB\n", double(gPeakKilobytes) / 1024.0);
    if (gCommandFailed) std::printf("pivra cube FAILED (exit status not 0)\n");
    return gCommandFailed ? 1 : 0;
}
