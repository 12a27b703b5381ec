// The records behind one cell of a cube over the generated orders table (10M orders of 1,000
// customers over ten years, no index), read as the records window reads them (ReadRecordsOf:
// the first 10,000 and their count), against the statements it runs stepped by SQLite alone
// (prepared, bound and every column of every row read), in turns in the same run. Two cells: a
// customer in one year (about 1,000 records, fewer than the limit: one statement) and a year's
// total (about a million: the first 10,000, then the count, a second statement).
//
//   drillthrough_bench [--orders=N] [--data=DIR] [benchmark options]
//   (default 10,000,000 orders in build-bench/data)

#include "benchreport.h"
#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "engine/engineconnection.h"
#include "engine/table.h"
#include "sample/sampleorders.h"
#include "source/drillthrough.h"
#include "source/pivrasource.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace pivra;

namespace {

QString gDatabase;                                        // the generated orders file
int64_t gOrders = 10000000;                               // orders in it
QString gDataFolder = QStringLiteral("build-bench/data"); // where generated files are kept
constexpr int64_t kLimit = 10000;                         // the records window's first rows

// The cube of the demo's map over the orders table and a source over it.
struct TOrdersCube {
    TOrdersCube() {
        Table.SetDatabaseName(gDatabase);
        Table.SetTableName("orders");
        Cube.SetShowProgressDialog(false);
        TCubeDims map;
        map.AddFieldItem("CustNo", dimDimension);
        map.AddFieldItem("SaleDate", dimDimension, binYear);
        map.AddFieldItem("ItemsTotal", dimSum);
        Cube.SetDimensionMap(&map);
        Cube.SetDataSet(&Table);
        Table.Open();
        Source.SetPivraCube(&Cube);
    }
    ~TOrdersCube() {
        Source.SetPivraCube(nullptr);
        Cube.SetDataSet(nullptr);
    }
    TTable Table;
    TPivraCube Cube;
    TPivraSource Source;
};

std::unique_ptr<TOrdersCube> gCube;

// The members of a cell: customer Customer (-1: all) in year Year (-1: all).
std::vector<std::vector<int32_t>> CellMembers(int32_t Customer, int32_t Year) {
    std::vector<std::vector<int32_t>> members(2);
    if (Customer >= 0) members[0] = {Customer};
    if (Year >= 0) members[1] = {Year};
    return members;
}

struct TCell {
    const char* Name;
    int32_t Customer, Year;
    TCellRecords First; // one reading: the statements and their parameters
};

std::vector<TCell> gCells = {{"CustomerYear", 500, 5, {}}, {"YearTotal", -1, 5, {}}};

// Steps one statement with its parameters through SQLite alone, reading every column of the
// first Limit rows (every row when Limit < 0).
int64_t StepStatement(sqlite3* Db, const QString& Sql, const std::vector<Variant>& Params,
                      int64_t Limit) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &stmt, nullptr);
    for (size_t p = 0; p < Params.size(); ++p) {
        const Variant& value = Params[p];
        if (value.VarType() == varDouble || value.VarType() == varCurrency) {
            sqlite3_bind_double(stmt, int(p) + 1, value.AsDouble());
        } else {
            const QByteArray text = ParameterText(value).value_or(QString()).toUtf8();
            sqlite3_bind_text(stmt, int(p) + 1, text.constData(), int(text.size()),
                              SQLITE_TRANSIENT);
        }
    }
    int64_t rows = 0, bytes = 0;
    while ((Limit < 0 || rows < Limit) && sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                bytes += sqlite3_column_bytes(stmt, c);
            else
                bytes += int64_t(sqlite3_column_double(stmt, c));
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void BM_Records(benchmark::State& state, TCell* Cell) {
    for (auto _ : state) {
        const TCellRecords records =
            ReadRecordsOf(gCube->Source, CellMembers(Cell->Customer, Cell->Year), kLimit);
        benchmark::DoNotOptimize(records.Count);
    }
}

void BM_SqliteAlone(benchmark::State& state, TCell* Cell) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(gDatabase.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    for (auto _ : state) {
        StepStatement(db, Cell->First.Statement, Cell->First.Parameters, kLimit);
        if (!Cell->First.CountStatement.isEmpty())
            StepStatement(db, Cell->First.CountStatement, Cell->First.Parameters, -1);
    }
    sqlite3_close(db);
}

constexpr int kRounds = 5;

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(
        argc, argv,
        {{"--orders=", [](const char* V) { gOrders = std::atoll(V); }},
         {"--data=", [](const char* V) { gDataFolder = QString::fromLocal8Bit(V); }}});
    gDatabase = EnsureBenchOrders(gDataFolder, gOrders);
    std::printf("Building the cube over %lld orders\n", static_cast<long long>(gOrders));
    std::fflush(stdout);
    gCube = std::make_unique<TOrdersCube>();
    if (!gCube->Cube.Active()) {
        std::printf("the cube was not built\n");
        return 1;
    }
    for (TCell& cell : gCells) {
        cell.First = ReadRecordsOf(gCube->Source, CellMembers(cell.Customer, cell.Year), kLimit);
        std::printf("%s: %zu of %lld records; %s\n", cell.Name, cell.First.Rows.size(),
                    static_cast<long long>(cell.First.Count),
                    cell.First.CountStatement.isEmpty() ? "one statement"
                                                        : "the first rows, then the count");
        // Each in turns with its reference, so that a spell of other load falls on both alike.
        for (int round = 0; round < kRounds; ++round) {
            benchmark::RegisterBenchmark((std::string("BM_SqliteAlone/") + cell.Name).c_str(),
                                         BM_SqliteAlone, &cell)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark((std::string("BM_Records/") + cell.Name).c_str(),
                                         BM_Records, &cell)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gCube.reset();

    std::printf("\n");
    for (const TCell& cell : gCells) {
        const double alone = reporter.Seconds(std::string("BM_SqliteAlone/") + cell.Name);
        const double records = reporter.Seconds(std::string("BM_Records/") + cell.Name);
        if (alone > 0 && records > 0)
            std::printf("%s: records (%.1f ms) / the same statements by SQLite alone (%.1f ms), "
                        "the fastest of %d rounds each: %.3f (aim: at most 1.5)\n",
                        cell.Name, records * 1e3, alone * 1e3, kRounds, records / alone);
    }
    return 0;
}
