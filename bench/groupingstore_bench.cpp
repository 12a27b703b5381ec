// The grouping store over many records: insert-or-add by (customer, sale year), then the ordered
// read-back, as the cube's grouping path uses it. Prints records grouped per second, and the
// ratio against an ordered std::map doing the same grouping in the same run.
//
//   groupingstore_bench [--records=N] [--customers=N] [benchmark options]
//   (default 10,000,000 records of 1,000,000 customers over 10 years)

#include "benchreport.h"
#include "engine/groupingstore.h"
#include "engine/valuetext.h"
#include "platform/variant.h"
#include "sampleorders.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

int64_t gRecords = 10000000;
int gCustomers = 1000000;

// The records, made before any timing: customer, first day of the sale year, amount.
struct TRecord {
    double CustNo;
    double SaleYear;
    int64_t ItemsTotal;
};
std::vector<TRecord> gInput;
int64_t gStoreRows = 0, gMapRows = 0; // distinct keys found by each path
int64_t gStoreTotal = 0, gMapTotal = 0;

void MakeRecords() {
    TSampleOrderOptions options;
    options.OrderCount = gRecords;
    options.CustomerCount = gCustomers;
    options.YearCount = 10;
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
    gInput.reserve(size_t(gRecords));
    TSampleOrder order;
    while (generator.Next(order))
        gInput.push_back({order.CustNo, yearOfDay[size_t(std::floor(order.SaleDate) - first)],
                          order.ItemsTotal});
}

void BM_GroupingStore(benchmark::State& state) {
    for (auto _ : state) {
        TGroupingStore store({varDouble, varDate}, {varCurrency});
        for (const TRecord& r : gInput) {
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
        gStoreRows = store.RowCount();
        gStoreTotal = total;
    }
    state.SetItemsProcessed(state.iterations() * gRecords);
}

void BM_OrderedMap(benchmark::State& state) {
    for (auto _ : state) {
        std::map<std::pair<double, double>, int64_t> groups;
        for (const TRecord& r : gInput)
            groups[{r.CustNo, r.SaleYear}] += r.ItemsTotal;
        int64_t total = 0;
        for (const auto& [key, sum] : groups)
            total += sum;
        benchmark::DoNotOptimize(total);
        gMapRows = int64_t(groups.size());
        gMapTotal = total;
    }
    state.SetItemsProcessed(state.iterations() * gRecords);
}

BENCHMARK(BM_GroupingStore)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OrderedMap)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            gRecords = std::atoll(argv[i] + 10);
        else if (std::strncmp(argv[i], "--customers=", 12) == 0)
            gCustomers = std::atoi(argv[i] + 12);
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    std::printf("Making %lld records of %d customers\n", static_cast<long long>(gRecords),
                gCustomers);
    MakeRecords();

    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double store = reporter.Seconds("BM_GroupingStore");
    const double map = reporter.Seconds("BM_OrderedMap");
    const bool same = gStoreRows == gMapRows && gStoreTotal == gMapTotal;
    if (store > 0) {
        std::printf(
            "\nGrouping store: %lld records into %lld keys in %.2f s: %.1f million records/s\n",
            static_cast<long long>(gRecords), static_cast<long long>(gStoreRows), store,
            double(gRecords) / store / 1e6);
    }
    if (store > 0 && map > 0) {
        std::printf("Grouping store / ordered std::map: %.3f\n", store / map);
        std::printf("Both found the same keys and totals: %s\n", same ? "yes" : "NO");
    }
    return store > 0 && map > 0 && !same ? 1 : 0;
}
