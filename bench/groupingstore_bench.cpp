// The grouping store over many records: insert-or-add by (customer, sale year), then the ordered
// read-back, as the cube's grouping path uses it. Two shapes: many distinct keys (1,000,000
// customers over 10 years) and few (the demo's 60 customers over 5 years). Prints records grouped
// per second, and the ratio against an ordered std::map doing the same grouping in the same run.
//
//   groupingstore_bench [--records=N] [--customers=N] [benchmark options]
//   (default 10,000,000 records; --customers sets the many-keys shape)

#include "benchreport.h"
#include "engine/groupingstore.h"
#include "engine/valuetext.h"
#include "platform/variant.h"
#include "sample/sampleorders.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

using namespace pivra;

namespace {

int64_t gRecords = 10000000;

// One record, made before any timing: customer, first day of the sale year, amount.
struct TRecord {
    double CustNo;
    double SaleYear;
    int64_t ItemsTotal;
};

struct TShape {
    const char* Name;
    int Customers;
    int Years;
    std::vector<TRecord> Input;
    int64_t StoreRows = 0, MapRows = 0;   // distinct keys found by each path
    int64_t StoreTotal = 0, MapTotal = 0; // sum of the grouped amounts found by each path
};
TShape gShapes[] = {{"many keys", 1000000, 10, {}}, {"few keys", 60, 5, {}}};

void MakeRecords(TShape& shape) {
    TSampleOrderOptions options;
    options.OrderCount = gRecords;
    options.CustomerCount = shape.Customers;
    options.YearCount = shape.Years;
    TSampleOrderGenerator generator(options);
    // The year bin of each day of the range, computed once per day.
    TDateTime first = 0, last = 0;
    DateTimeFromParts(options.FirstYear, 1, 1, 0, 0, 0, 0, first);
    DateTimeFromParts(options.FirstYear + options.YearCount, 1, 1, 0, 0, 0, 0, last);
    std::vector<double> yearOfDay;
    for (double day = first; day < last; ++day) {
        TDateTime start = 0;
        DateTimeFromParts(DateTimeToIsoText(day).left(4).toInt(), 1, 1, 0, 0, 0, 0, start);
        yearOfDay.push_back(start);
    }
    shape.Input.reserve(size_t(gRecords));
    TSampleOrder order;
    while (generator.Next(order))
        shape.Input.push_back({order.CustNo, yearOfDay[size_t(std::floor(order.SaleDate) - first)],
                               order.ItemsTotal});
}

void BM_GroupingStore(benchmark::State& state) {
    TShape& shape = gShapes[state.range(0)];
    for (auto _ : state) {
        TGroupingStore store({varDouble, varDate}, {varCurrency});
        for (const TRecord& r : shape.Input) {
            store.SetKeyFloat(0, r.CustNo);
            store.SetKeyFloat(1, r.SaleYear);
            store.SetSumCurrency(0, r.ItemsTotal);
            store.Post();
        }
        store.Sort();
        int64_t total = 0;
        for (int64_t row = 0; row < store.RowCount(); ++row)
            total += store.SumCurrency(row, 0);
        benchmark::DoNotOptimize(total);
        shape.StoreRows = store.RowCount();
        shape.StoreTotal = total;
    }
    state.SetItemsProcessed(state.iterations() * gRecords);
}

void BM_OrderedMap(benchmark::State& state) {
    TShape& shape = gShapes[state.range(0)];
    for (auto _ : state) {
        std::map<std::pair<double, double>, int64_t> groups;
        for (const TRecord& r : shape.Input)
            groups[{r.CustNo, r.SaleYear}] += r.ItemsTotal;
        int64_t total = 0;
        for (const auto& [key, sum] : groups)
            total += sum;
        benchmark::DoNotOptimize(total);
        shape.MapRows = int64_t(groups.size());
        shape.MapTotal = total;
    }
    state.SetItemsProcessed(state.iterations() * gRecords);
}

BENCHMARK(BM_GroupingStore)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK(BM_OrderedMap)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(
        argc, argv,
        {{"--records=", [](const char* V) { gRecords = std::atoll(V); }},
         {"--customers=", [](const char* V) { gShapes[0].Customers = std::atoi(V); }}});
    for (TShape& shape : gShapes) {
        std::printf("Making %lld records of %d customers over %d years\n",
                    static_cast<long long>(gRecords), shape.Customers, shape.Years);
        MakeRecords(shape);
    }

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool allSame = true;
    for (int k = 0; k < 2; ++k) {
        const TShape& shape = gShapes[k];
        const std::string arg = "/" + std::to_string(k);
        const double store = reporter.Seconds("BM_GroupingStore" + arg);
        const double map = reporter.Seconds("BM_OrderedMap" + arg);
        if (store <= 0) continue;
        std::printf("\nGrouping store, %s: %lld records into %lld keys in %.2f s: %.1f million "
                    "records/s\n",
                    shape.Name, static_cast<long long>(gRecords),
                    static_cast<long long>(shape.StoreRows), store, double(gRecords) / store / 1e6);
        if (map <= 0) continue;
        const bool same = shape.StoreRows == shape.MapRows && shape.StoreTotal == shape.MapTotal;
        allSame = allSame && same;
        std::printf("Grouping store / ordered std::map: %.3f; same keys and totals: %s\n",
                    store / map, same ? "yes" : "NO");
    }
    return allSame ? 0 : 1;
}
