// The demo's two costs against references measured in the same run over the same generated
// orders file (table "orders": CustNo, SaleDate, ItemsTotal):
//
// (a) the demo's cube (CustNo; SaleDate by year from 1 January 2003; the sum of ItemsTotal)
//     built from the table inside the Qt progress window, offscreen, against the same build
//     without the window;
// (b) `pivra-demo --screenshot` over that table (start, build in the window, grid and chart
//     painted, PNG written) against `pivra cube` over the same file with the same map, each a
//     child process.
//
// The file is generated once into the data folder (orders-N.DB, shared with cubecli_bench) and
// reused by later runs; the demo reads it as PIVRA_DATA/orders.DB through a link in a folder of
// its own.
//
//   demo_bench [--orders=N] [--data=DIR] [benchmark options]
//   (default 500,000 orders, or PIVRA_BENCH_ORDERS; 10,000,000 for the full measure; data in
//   build-bench/data)

#include "benchreport.h"
#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "engine/table.h"
#include "platform/field.h"
#include "sample/sampleorders.h"
#include "ui/qtuiservices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace pivra;

namespace {

int64_t gOrders = 500000;
QString gDataFolder = QStringLiteral("build-bench/data"); // where generated files are kept
QString gDatabase;                                        // the generated orders file
QString gDemoFolder;  // PIVRA_DATA for the demo: orders.DB, a link to gDatabase
bool gFailed = false; // some build or some child run failed

// ---- (a) The build with and without the window

// The demo form's map over the table's three fields.
void SetDemoMap(TPivraCube& Cube, TTable& Table) {
    TCubeDims map;
    Table.OpenCursor();
    for (int f = 0; f < Table.FieldCount(); ++f) {
        const TField& field = *Table.Fields(f);
        TCubeDim& item = map.AddFieldItem(field.FieldName(), f == 2 ? dimSum : dimDimension,
                                          f == 1 ? binYear : binNone);
        item.SetName(f == 1 ? QStringLiteral("SaleYear") : field.FieldName());
        item.SetFieldType(field.DataType());
        item.SetActiveFlag(diAsNeeded);
        if (f == 1) item.SetStartDate(37622); // 1 January 2003
    }
    Table.CloseCursor();
    Cube.SetDimensionMap(&map);
}

// Opening the table builds the cube; closing it closes the cube.
void RunBuilds(benchmark::State& State, bool InWindow) {
    TTable table;
    table.SetDatabaseName(gDatabase);
    table.SetTableName(QStringLiteral("orders"));
    TPivraCube cube;
    SetDemoMap(cube, table);
    cube.SetShowProgressDialog(InWindow);
    cube.SetDataSet(&table);
    for (auto _ : State) {
        table.Open();
        State.PauseTiming();
        if (!cube.Active()) {
            gFailed = true;
            State.SkipWithError("the cube was not built");
        }
        table.Close();
        State.ResumeTiming();
    }
    cube.SetDataSet(nullptr);
}

void BM_BuildWithoutWindow(benchmark::State& State) {
    RunBuilds(State, false);
}
void BM_BuildInWindow(benchmark::State& State) {
    RunBuilds(State, true);
}

// ---- (b) The programs

void BM_PivraCubeCommand(benchmark::State& State) {
    const std::vector<std::string> argv = {
        PIVRA_COMMAND, "cube",   "--database", gDatabase.toStdString(), "--table", "orders",
        "--dim",       "CustNo", "--dim",      "SaleDate:year",         "--sum",   "ItemsTotal",
        "--format",    "json"};
    for (auto _ : State)
        if (RunChild(argv, {.QuietErrors = true}) != 0) gFailed = true;
}

void BM_DemoScreenshot(benchmark::State& State) {
    const std::string shot = QDir(gDemoFolder).filePath(QStringLiteral("demo.png")).toStdString();
    const TChildOptions options{.QuietErrors = true,
                                .Environment = {{"PIVRA_DATA", gDemoFolder.toStdString()}}};
    for (auto _ : State)
        if (RunChild({PIVRA_DEMO, "--screenshot", shot}, options) != 0) gFailed = true;
}

// The fastest of three repetitions: the run least disturbed by other load.
BENCHMARK(BM_BuildWithoutWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BuildInWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PivraCubeCommand)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DemoScreenshot)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// ---- The data

// A folder whose orders.DB is the generated file, for the demo's PIVRA_DATA.
QString EnsureDemoFolder() {
    const QString folder =
        QDir(gDataFolder)
            .absoluteFilePath(QStringLiteral("demo-%1").arg(static_cast<long long>(gOrders)));
    QDir().mkpath(folder);
    const QString table = QDir(folder).filePath(QStringLiteral("orders.DB"));
    if (!QFileInfo(table).exists()) QFile::link(gDatabase, table);
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    if (const char* orders = std::getenv("PIVRA_BENCH_ORDERS")) gOrders = std::atoll(orders);
    InitializeBenchmarks(
        argc, argv,
        {{"--orders=", [](const char* V) { gOrders = std::atoll(V); }},
         {"--data=", [](const char* V) { gDataFolder = QString::fromLocal8Bit(V); }}});
    // The window needs a platform; without a display it is the offscreen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    InstallQtUiServices();
    gDatabase = EnsureBenchOrders(gDataFolder, gOrders);
    gDemoFolder = EnsureDemoFolder();

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double plain = reporter.Seconds("BM_BuildWithoutWindow");
    const double window = reporter.Seconds("BM_BuildInWindow");
    const double command = reporter.Seconds("BM_PivraCubeCommand");
    const double demo = reporter.Seconds("BM_DemoScreenshot");
    const long long orders = static_cast<long long>(gOrders);
    if (plain > 0 && window > 0)
        std::printf("\nBuild in the progress window (%.3f s) / without it (%.3f s) over %lld "
                    "orders: %.3f (aim: at most 1.10)\n",
                    window, plain, orders, window / plain);
    if (command > 0 && demo > 0)
        std::printf("pivra-demo --screenshot (%.3f s) / pivra cube (%.3f s) over %lld orders: "
                    "%.3f (aim: at most 1.30)\n",
                    demo, command, orders, demo / command);
    if (gFailed) std::printf("A build or a program run FAILED\n");
    return gFailed ? 1 : 0;
}
