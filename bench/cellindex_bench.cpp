// The cube's cell table: the index build over a three-dimensional cube, and the first read of its
// totals (one per value of each dimension, and the grand total). Each is measured against a floor
// in the same run:
// - the build against filling a plain array of the same cells straight from the rows' addresses
//   (no pairing, no marks worked out, no keys);
// - the totals against one pass over the rows that adds each row into every total it belongs to.
// Prints cells per second and the two ratios.
//
//   cellindex_bench [--values=N] [--fill=K] [benchmark options]
//   (default 300 x 300 x 20 values, a row for one combination in 4)

#include "benchreport.h"
#include "cube/cellindexbuild.h"
#include "cube/datacache.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace pivra;

namespace {

int gValues = 300; // values of the first two dimensions; the third has 20
int gFill = 4;     // one combination in gFill has a row
const int ThirdValues = 20;

// The rows of the cube, made once: value indexes per dimension, in coordinate order.
struct TRows {
    std::vector<int32_t> A, B, C;
    std::vector<double> Sales;
};
TRows gRows;

void MakeRows() {
    uint32_t seed = 7;
    for (int a = 0; a < gValues; ++a)
        for (int b = 0; b < gValues; ++b)
            for (int c = 0; c < ThirdValues; ++c) {
                seed = seed * 1103515245u + 12345u;
                // Every value appears (c == 0 always has a row), so the lists are complete.
                if (c != 0 && (seed >> 16) % uint32_t(gFill) != 0) continue;
                gRows.A.push_back(a);
                gRows.B.push_back(b);
                gRows.C.push_back(c);
                gRows.Sales.push_back(double((seed >> 8) % 1000) / 10);
            }
}

// A cache holding the rows, its dimensions' sorted values copied, the index not built.
struct TCube {
    TDataCache Cache;
    TBuilderDims Builders;
    TSummary* Sales = nullptr;

    TCube() {
        Cache.Open();
        const std::vector<int32_t>* columns[] = {&gRows.A, &gRows.B, &gRows.C};
        const int32_t rows = int32_t(gRows.Sales.size());
        for (int d = 0; d < 3; ++d) {
            auto dim = std::make_unique<TDimension>(1, ftInteger);
            dim->FieldIndex = d;
            auto builder = std::make_unique<TBuilderDim>(rows, ftInteger);
            builder->FieldIndex = d;
            auto& values = static_cast<TIntArray&>(builder->Storage());
            for (int32_t r = 0; r < rows; ++r)
                values.SetItems(r, (*columns[d])[size_t(r)]);
            dim->CopyFrom(*builder, true, true);
            Cache.AddDimension(std::move(dim));
            Builders.push_back(std::move(builder));
        }
        auto sales = std::make_unique<TSummary>(rows, ftFloat);
        sales->FieldIndex = 3;
        sales->Lookup = &TDataCache::LookupCell;
        for (int32_t r = 0; r < rows; ++r)
            sales->SetFloat(r, gRows.Sales[size_t(r)]);
        Sales = sales.get();
        Cache.AddSummary(std::move(sales));
    }
};

int64_t gCells = 0;
double gTotalByIndex = 0, gTotalByRows = 0; // the grand totals each path found

void BM_IndexBuild(benchmark::State& State) {
    for (auto _ : State) {
        State.PauseTiming();
        auto cube = std::make_unique<TCube>();
        State.ResumeTiming();
        BuildCellIndex(cube->Cache, cube->Builders);
        State.PauseTiming();
        gCells = cube->Cache.CellCount();
        cube.reset();
        State.ResumeTiming();
    }
}

// The floor of a dense table: every cell -1 or -3, then each row's number at its address.
void BM_DirectFill(benchmark::State& State) {
    const int64_t s0 = int64_t(gValues + 1) * (ThirdValues + 1), s1 = ThirdValues + 1;
    const int64_t cells = int64_t(gValues + 1) * s0;
    for (auto _ : State) {
        std::vector<int32_t> entries(size_t(cells), -1);
        for (int64_t a = 0; a <= gValues; ++a)
            for (int64_t b = 0; b <= gValues; ++b)
                for (int64_t c = 0; c <= ThirdValues; ++c)
                    if (a == gValues || b == gValues || c == ThirdValues)
                        entries[size_t(a * s0 + b * s1 + c)] = -3;
        for (size_t r = 0; r < gRows.Sales.size(); ++r)
            entries[size_t(gRows.A[r] * s0 + gRows.B[r] * s1 + gRows.C[r])] = int32_t(r);
        benchmark::DoNotOptimize(entries.data());
    }
}

// Every total of one dimension's values (the others all values), and the grand total.
void ReadTotals(TDataCache& Cache, const TSummary& Sales) {
    TSmallIntArray coord;
    for (int d = 0; d < 3; ++d)
        coord.SetItems(d, -1);
    Variant value;
    for (int d = 0; d < 3; ++d) {
        for (int v = 0; v < Cache.GetValueCount(d); ++v) {
            coord.SetItems(d, int16_t(v));
            Cache.LookupCell(coord, Sales, value);
        }
        coord.SetItems(d, -1);
    }
    Cache.LookupCell(coord, Sales, value);
    gTotalByIndex = value.AsDouble();
}

void BM_TotalsFirstRead(benchmark::State& State) {
    TCube cube;
    BuildCellIndex(cube.Cache, cube.Builders);
    for (auto _ : State) {
        cube.Cache.ResetTotals(); // every total is computed again
        ReadTotals(cube.Cache, *cube.Sales);
    }
}

// The floor of these totals: one pass over the rows, each added into its three totals and the
// grand total.
void BM_TotalsByRows(benchmark::State& State) {
    for (auto _ : State) {
        std::vector<double> byA(static_cast<size_t>(gValues), 0.0);
        std::vector<double> byB(static_cast<size_t>(gValues), 0.0);
        std::vector<double> byC(static_cast<size_t>(ThirdValues), 0.0);
        double all = 0;
        for (size_t r = 0; r < gRows.Sales.size(); ++r) {
            const double sales = gRows.Sales[r];
            byA[size_t(gRows.A[r])] += sales;
            byB[size_t(gRows.B[r])] += sales;
            byC[size_t(gRows.C[r])] += sales;
            all += sales;
        }
        benchmark::DoNotOptimize(byA.data());
        benchmark::DoNotOptimize(byB.data());
        benchmark::DoNotOptimize(byC.data());
        gTotalByRows = all;
    }
}

BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DirectFill)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_TotalsFirstRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TotalsByRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(argc, argv,
                         {{"--values=", [](const char* V) { gValues = std::atoi(V); }},
                          {"--fill=", [](const char* V) { gFill = std::max(1, std::atoi(V)); }}});
    MakeRows();
    std::printf("%zu rows over %d x %d x %d values\n", gRows.Sales.size(), gValues, gValues,
                ThirdValues);

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double build = reporter.Seconds("BM_IndexBuild");
    const double fill = reporter.Seconds("BM_DirectFill");
    const double totals = reporter.Seconds("BM_TotalsFirstRead");
    const double byRows = reporter.Seconds("BM_TotalsByRows");
    if (build > 0)
        std::printf("\nIndex build: %lld cells in %.3f s: %.1f million cells/s\n",
                    static_cast<long long>(gCells), build, double(gCells) / build / 1e6);
    if (build > 0 && fill > 0) std::printf("Index build / direct fill: %.2f\n", build / fill);
    if (totals > 0 && byRows > 0) {
        const bool same = std::abs(gTotalByIndex - gTotalByRows) <= 1e-6 * std::abs(gTotalByRows);
        std::printf("Totals first read / one pass over the rows: %.2f; same grand total: %s\n",
                    totals / byRows, same ? "yes" : "NO");
        return same ? 0 : 1;
    }
    return 0;
}
