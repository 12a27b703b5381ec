// `pivra cube` over a PostgreSQL table of the generated orders (the demo's map: CustNo, SaleDate
// by year, the sum of ItemsTotal) against the server's own GROUP BY of the same detail cells,
// measured in the same run on the same server: the cube with the server grouping (always), and
// with every record streamed to it (never). The server is the one PIVRA_PG_CONNINFO names
// (scripts/test-postgres.sh run ... starts a throwaway one); without it the benchmark says so
// and does nothing.
//
//   servercube_bench [--orders=N] [--table=NAME] [--loaded-table=NAME] [benchmark options]
//   (default 10,000,000 orders of 1000 customers over ten years, loaded once into the table
//   NAME_N; --loaded-table names a table of the orders loaded already, such as the sharded
//   set-up's orders, which is read as it is)

#include "benchreport.h"
#include "engine/postgresengine.h"
#include "platform/exceptions.h"
#include "sample/sampleorders.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pivra;

namespace {

QString gServer;                                 // the server's connection string
int64_t gOrders = 10000000;                      // orders in the table
QString gTable = QStringLiteral("orders_bench"); // the table (its name gets the order count)
bool gCommandFailed = false;
bool gLoadedTable = false; // --loaded-table: the table holds the orders already

// Loads the orders when the table does not hold them yet.
void EnsureTable() {
    {
        TPostgresConnection db(gServer);
        try {
            auto count =
                db.OpenStreamed("SELECT count(*) FROM " + db.EscapeIdentifier(gTable), {}, {});
            if (count->Next() && count->AsInt64(0) == gOrders) return;
        } catch (const EDatabaseError&) { // no such table yet
        }
    }
    std::printf("loading %lld orders into %s\n", static_cast<long long>(gOrders),
                gTable.toUtf8().constData());
    TSampleOrderOptions options;
    options.OrderCount = gOrders;
    options.CustomerCount = 1000;
    options.YearCount = 10;
    LoadSampleOrdersPostgres(gServer, gTable, options);
    TPostgresConnection db(gServer);
    db.Execute("ANALYZE " + db.EscapeIdentifier(gTable));
}

// The server's GROUP BY of the cube's detail cells, every row fetched by the client.
void BM_ServerGroupBy(benchmark::State& state) {
    TPostgresConnection db(gServer);
    const QString sql = "SELECT \"CustNo\", date_trunc('year', \"SaleDate\"), SUM(\"ItemsTotal\") "
                        "FROM " +
                        db.EscapeIdentifier(gTable) + " GROUP BY 1, 2";
    for (auto _ : state) {
        auto rows = db.OpenStreamed(sql, {}, {});
        int64_t count = 0;
        while (rows->Next())
            ++count;
        benchmark::DoNotOptimize(count);
    }
}

int RunCommand(const char* Mode) {
    return RunChild({PIVRA_COMMAND, "cube", "--database", gServer.toStdString(), "--table",
                     gTable.toStdString(), "--dim", "CustNo", "--dim", "SaleDate:year", "--sum",
                     "ItemsTotal", "--server-grouping", Mode});
}

void BM_PivraCubeServerGrouping(benchmark::State& state) {
    for (auto _ : state)
        if (RunCommand("always") != 0) gCommandFailed = true;
}

void BM_PivraCubeStreamed(benchmark::State& state) {
    for (auto _ : state)
        if (RunCommand("never") != 0) gCommandFailed = true;
}

constexpr int kRounds = 5;

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(argc, argv,
                         {{"--orders=", [](const char* V) { gOrders = std::atoll(V); }},
                          {"--table=", [](const char* V) { gTable = QString::fromLocal8Bit(V); }},
                          {"--loaded-table=", [](const char* V) {
                               gTable = QString::fromLocal8Bit(V);
                               gLoadedTable = true;
                           }}});
    gServer = qEnvironmentVariable("PIVRA_PG_CONNINFO");
    if (gServer.isEmpty()) {
        std::printf("PIVRA_PG_CONNINFO is not set: no server (scripts/test-postgres.sh run ...)\n");
        return 0;
    }
    if (!gLoadedTable) {
        gTable += QStringLiteral("_%1").arg(gOrders);
        EnsureTable();
    }
    // The reference and the command in turns, so that other load falls on both alike; the
    // streamed build is slow and only a comparison: one run.
    for (int round = 0; round < kRounds; ++round) {
        RegisterSingleRun("BM_ServerGroupBy", BM_ServerGroupBy);
        RegisterSingleRun("BM_PivraCubeServerGrouping", BM_PivraCubeServerGrouping);
    }
    RegisterSingleRun("BM_PivraCubeStreamed", BM_PivraCubeStreamed);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double groupBy = reporter.Seconds("BM_ServerGroupBy");
    const double grouped = reporter.Seconds("BM_PivraCubeServerGrouping");
    const double streamed = reporter.Seconds("BM_PivraCubeStreamed");
    const long long orders = static_cast<long long>(gOrders);
    if (groupBy > 0 && grouped > 0)
        std::printf("\npivra cube, server grouping (%.3f s) / the server's GROUP BY (%.3f s) over "
                    "%lld orders, the fastest of %d rounds each: %.3f (aim: at most 1.20)\n",
                    grouped, groupBy, orders, kRounds, grouped / groupBy);
    if (grouped > 0 && streamed > 0)
        std::printf("pivra cube streamed (%.3f s) / server grouping (%.3f s): %.2f\n", streamed,
                    grouped, streamed / grouped);
    if (gCommandFailed) std::printf("pivra cube FAILED (exit status not 0)\n");
    return gCommandFailed ? 1 : 0;
}
