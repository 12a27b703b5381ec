// The cube built from a TMemoryDataSet of generated orders with the demo's map (CustNo, SaleDate
// by year, the sum of ItemsTotal), against a plain loop that sums the same rows into a dense
// array of the same cells (each row's customer and year index worked out beforehand), in the
// same run; and the first read of every total of that cube (every cell with a -1) against its
// build. Prints both ratios with both times.
//
//   cubebuild_bench [--orders=N] [benchmark options]     (default 10,000,000 orders)

#include "arrays/numericarrays.h"
#include "benchreport.h"
#include "cube/datacache.h"
#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "platform/datetime.h"
#include "platform/field.h"
#include "platform/memorydataset.h"
#include "sample/sampleorders.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace pivra;

namespace {

int64_t gOrders = 10000000;
const int CustomerCount = 1000;
const int FirstYear = 2003;
const int YearCount = 10;

TSampleOrderOptions Options() {
    TSampleOrderOptions options;
    options.OrderCount = gOrders;
    options.CustomerCount = CustomerCount;
    options.FirstYear = FirstYear;
    options.YearCount = YearCount;
    return options;
}

// The rows as the dense loop reads them: a cell number per row (customer index * years + year
// index) and its total, made once from the generated orders.
struct TDenseRows {
    std::vector<int32_t> Cell;
    std::vector<int64_t> ItemsTotal;
};
TDenseRows gDense;
std::unique_ptr<TMemoryDataSet> gDataSet;

void MakeRows() {
    std::vector<double> customers;
    for (int c = 0; c < CustomerCount; ++c)
        customers.push_back(TSampleOrderGenerator::CustomerNumber(c));
    gDataSet = std::make_unique<TMemoryDataSet>();
    gDataSet->AddField(QStringLiteral("CustNo"), ftFloat);
    gDataSet->AddField(QStringLiteral("SaleDate"), ftDateTime);
    gDataSet->AddField(QStringLiteral("ItemsTotal"), ftCurrency);
    TSampleOrderGenerator generator(Options());
    TSampleOrder order;
    std::vector<Variant> record(3);
    while (generator.Next(order)) {
        record[0] = Variant(order.CustNo);
        record[1] = Variant::FromDate(order.SaleDate);
        record[2] = Variant::FromCurrency(order.ItemsTotal);
        gDataSet->AppendRecord(record);
        int year = 0, month = 0, day = 0;
        DecodeDate(order.SaleDate, year, month, day);
        const auto customer = std::lower_bound(customers.begin(), customers.end(), order.CustNo);
        gDense.Cell.push_back(int32_t(customer - customers.begin()) * YearCount +
                              (year - FirstYear));
        gDense.ItemsTotal.push_back(order.ItemsTotal);
    }
}

int64_t gDenseGrandTotal = 0, gCubeGrandTotal = 0; // what each path found, to compare

// The floor: each row added into its cell, then the totals of each customer, each year and all
// from those cells.
void BM_DenseArrayLoop(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int64_t> cells(size_t(CustomerCount) * YearCount, 0);
        const size_t rows = gDense.Cell.size();
        const int32_t* cell = gDense.Cell.data();
        const int64_t* total = gDense.ItemsTotal.data();
        for (size_t r = 0; r < rows; ++r)
            cells[size_t(cell[r])] += total[r];
        std::vector<int64_t> byCustomer(CustomerCount, 0), byYear(YearCount, 0);
        int64_t all = 0;
        for (int c = 0; c < CustomerCount; ++c)
            for (int y = 0; y < YearCount; ++y) {
                const int64_t value = cells[size_t(c) * YearCount + y];
                byCustomer[size_t(c)] += value;
                byYear[size_t(y)] += value;
                all += value;
            }
        benchmark::DoNotOptimize(byCustomer.data());
        benchmark::DoNotOptimize(byYear.data());
        gDenseGrandTotal = all;
    }
}

// The demo's map over the dataset's three fields.
void SetDemoMap(TPivraCube& cube) {
    TCubeDims map;
    gDataSet->OpenCursor();
    for (int f = 0; f < gDataSet->FieldCount(); ++f) {
        const TField& field = *gDataSet->Fields(f);
        TCubeDim& item = map.AddFieldItem(field.FieldName(), f == 2 ? dimSum : dimDimension,
                                          f == 1 ? binYear : binNone);
        item.SetName(field.FieldName());
        item.SetFieldType(field.DataType());
    }
    gDataSet->CloseCursor();
    cube.SetDimensionMap(&map);
}

std::unique_ptr<TPivraCube> MakeCube() {
    auto cube = std::make_unique<TPivraCube>();
    cube->SetShowProgressDialog(false);
    SetDemoMap(*cube);
    cube->SetDataSet(gDataSet.get());
    return cube;
}

// Opening the dataset builds the cube; closing it closes the cube.
void BM_CubeBuild(benchmark::State& state) {
    auto cube = MakeCube();
    for (auto _ : state) {
        gDataSet->Open();
        state.PauseTiming();
        if (!cube->Active()) state.SkipWithError("the cube was not built");
        gDataSet->Close();
        state.ResumeTiming();
    }
    cube->SetDataSet(nullptr);
}

// Every cell with a -1: each customer's total, each year's and the grand total.
void ReadEveryTotal(TPivraCube& cube) {
    TSmallIntArray coord;
    coord.SetItems(0, -1);
    coord.SetItems(1, -1);
    Variant value;
    for (int d = 0; d < 2; ++d) {
        for (int v = 0; v < cube.GetValueCount(d); ++v) {
            coord.SetItems(d, int16_t(v));
            cube.GetSummaryAsVariant(coord, value);
        }
        coord.SetItems(d, -1);
    }
    cube.GetSummaryAsVariant(coord, value);
    gCubeGrandTotal = value.AsCurrency();
}

void BM_EveryTotalFirstRead(benchmark::State& state) {
    auto cube = MakeCube();
    gDataSet->Open();
    for (auto _ : state) {
        cube->DataCache().ResetTotals(); // every total is computed again
        ReadEveryTotal(*cube);
    }
    gDataSet->Close();
    cube->SetDataSet(nullptr);
}

// The fastest of three repetitions: the run least disturbed by other load.
BENCHMARK(BM_DenseArrayLoop)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_CubeBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_EveryTotalFirstRead)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(argc, argv,
                         {{"--orders=", [](const char* V) { gOrders = std::atoll(V); }}});
    std::printf("Filling a TMemoryDataSet with %lld sample orders\n",
                static_cast<long long>(gOrders));
    std::fflush(stdout);
    MakeRows();

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double dense = reporter.Seconds("BM_DenseArrayLoop");
    const double build = reporter.Seconds("BM_CubeBuild");
    const double totals = reporter.Seconds("BM_EveryTotalFirstRead");
    const long long orders = static_cast<long long>(gOrders);
    if (dense > 0 && build > 0)
        std::printf("\nCube build (%.4f s) / dense array loop (%.4f s) over %lld orders: %.3f "
                    "(aim: at most 3.00)\n",
                    build, dense, orders, build / dense);
    if (build > 0 && totals > 0)
        std::printf("Every total read (%.6f s) / cube build (%.4f s): %.5f (aim: at most 1.00)\n",
                    totals, build, totals / build);
    const bool same = gDenseGrandTotal == gCubeGrandTotal;
    std::printf("Both paths found the same grand total: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
