// The pivot source over a cube of about a million cells (three dimensions of 100 members, one
// record per combination): a pivot operation's republication (normalisation, header tables with
// subtotals and empty-row suppression) against the cube's build in the same run, and reading
// every cell of a visible 50 x 20 window, totals included, against reading 1000 detail cells, and
// that window with its values shown as shares and as running totals against it plain.
//
//   pivotsource_bench [--members=N] [benchmark options]     (default 100 members per dimension)

#include "benchcube.h"
#include "benchreport.h"
#include "cube/datacache.h"
#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "platform/memorydataset.h"
#include "source/pivrasource.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace pivra;

namespace {

int gMembers = 100;
std::unique_ptr<TMemoryDataSet> gDataSet;

// D0, D1, D2 with members 0 .. gMembers - 1 and Amount; every combination once, so that the
// cube's detail cells all hold data and the totals have the most cells under them.
void MakeRows() {
    gDataSet = std::make_unique<TMemoryDataSet>();
    FillCombinations(
        *gDataSet, {"D0", "D1", "D2"}, "Amount", {gMembers, gMembers, gMembers},
        [](const std::vector<int>& At) { return double((At[0] * 7 + At[1] * 3 + At[2]) % 101); });
}

std::unique_ptr<TPivraCube> MakeCube() {
    auto cube = std::make_unique<TPivraCube>();
    cube->SetShowProgressDialog(false);
    SetDimensionsAndSum(*cube, {"D0", "D1", "D2"}, "Amount");
    cube->SetDataSet(gDataSet.get());
    return cube;
}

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

// A built cube and a source over it with rows D0, D1 and columns D2, all open: 10,101 row
// positions and 101 column positions with subtotals, rows suppressed when empty.
struct TPivotFixture {
    TPivotFixture() : Cube(MakeCube()) {
        gDataSet->Open();
        Source.SetPivraCube(Cube.get());
        // The first layout: D0 open on the columns, D1 open on the rows, D2 closed on the rows.
        Source.SwapDimensions(dgRows, dgColumns, false, 0, 1); // D2 to the columns, D0 to rows
        Source.ToggleDimension(dgColumns, 0, false);           // D2 open
        Source.MoveDimension(dgRows, dgRows, false, 0, 1);     // rows D0, D1
    }
    ~TPivotFixture() {
        Source.SetPivraCube(nullptr);
        gDataSet->Close();
        Cube->SetDataSet(nullptr);
    }
    std::unique_ptr<TPivraCube> Cube;
    TPivraSource Source;
};

std::unique_ptr<TPivotFixture> gPivot;

TPivotFixture& Pivot() {
    if (!gPivot) gPivot = std::make_unique<TPivotFixture>();
    return *gPivot;
}

// Each iteration is one operation and its publication; odd iterations undo even ones, so the
// layout alternates between two shapes of the same size class.
void BM_PublishMove(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    bool there = false;
    for (auto _ : state) {
        if (!there)
            source.MoveDimension(dgRows, dgColumns, false, 0, 1); // D1 before D2 on the columns
        else
            source.MoveDimension(dgColumns, dgRows, false, 9, 0); // and back to the rows' end
        there = !there;
    }
    if (there) source.MoveDimension(dgColumns, dgRows, false, 9, 0);
    state.counters["rows"] = source.RowCount();
}

void BM_PublishSwap(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    for (auto _ : state)
        source.SwapDimensions(dgRows, dgColumns, false, 0, 0);
    if (state.iterations() % 2) source.SwapDimensions(dgRows, dgColumns, false, 0, 0);
    state.counters["rows"] = source.RowCount();
}

void BM_PublishToggle(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    for (auto _ : state)
        source.ToggleDimension(dgRows, 1, false); // the inner row level closes and opens
    if (state.iterations() % 2) source.ToggleDimension(dgRows, 1, false);
    state.counters["rows"] = source.RowCount();
}

void BM_PublishDrill(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    int32_t member = 0;
    for (auto _ : state)
        source.DrillDimension(2, member++ % gMembers); // the column dimension pinned
    source.ToggleDimension(dgColumns, 0, false);       // open again
    state.counters["rows"] = source.RowCount();
}

// The first publication after a rebuild: no total is known yet, so empty-row suppression
// computes the totals of every row value it asks about.
void BM_FirstPublishToggle(benchmark::State& state) {
    TPivotFixture& pivot = Pivot();
    for (auto _ : state) {
        state.PauseTiming();
        pivot.Cube->DataCache().ResetTotals();
        state.ResumeTiming();
        pivot.Source.ToggleDimension(dgRows, 1, false);
    }
    if (state.iterations() % 2) pivot.Source.ToggleDimension(dgRows, 1, false);
    state.counters["rows"] = pivot.Source.RowCount();
}

// The last 50 rows (the last outer member's detail, its subtotal and the grand total) by the
// last 20 columns (the column total included).
void ReadWindow(TPivraSource& Source) {
    QString text;
    int32_t totals = 0;
    for (int32_t row = Source.RowCount() - 50; row < Source.RowCount(); ++row)
        for (int32_t col = Source.ColCount() - 20; col < Source.ColCount(); ++col) {
            Source.GetValueText(row, col, text, totals);
            benchmark::DoNotOptimize(text.data());
        }
}

void BM_ReadWindow(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    for (auto _ : state)
        ReadWindow(source);
}

// The same window with every total computed afresh, as after a rebuild.
void BM_FirstReadWindow(benchmark::State& state) {
    TPivotFixture& pivot = Pivot();
    for (auto _ : state) {
        state.PauseTiming();
        pivot.Cube->DataCache().ResetTotals();
        state.ResumeTiming();
        ReadWindow(pivot.Source);
    }
}

// 1000 detail cells: the first 50 rows' detail positions by 20 detail columns.
void BM_ReadDetailCells(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    QString text;
    int32_t totals = 0;
    for (auto _ : state)
        for (int32_t row = 0; row < 50; ++row)
            for (int32_t col = 0; col < 20; ++col) {
                source.GetValueText(row, col, text, totals);
                benchmark::DoNotOptimize(text.data());
            }
}

// ---- The analyst's settings: each iteration changes one and republishes

// Rows D1 by value, alternately descending and ascending (10,000 row members ranked per run).
void BM_PublishSortByValue(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        source.SetDimSort(1, descending ? msValueDesc : msValueAsc);
    }
    source.SetDimSort(1, msMemberOrder);
    state.counters["rows"] = source.RowCount();
}

// The top 10 of D1 within each D0 run, alternately the top 10 and the bottom 10.
void BM_PublishTop10(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    bool bottom = false;
    for (auto _ : state) {
        bottom = !bottom;
        source.SetDimTop(1, 10, bottom);
    }
    source.SetDimTop(1, 0, false);
    state.counters["rows"] = source.RowCount();
}

// A filter keeping half of D1's members, alternately the even and the odd ones.
void BM_PublishFilterHalf(benchmark::State& state) {
    TPivraSource& source = Pivot().Source;
    QStringList even, odd;
    for (int32_t m = 0; m < source.GetMemberCount(1); ++m) {
        QString text;
        source.GetMemberName(1, m, text);
        (m % 2 ? odd : even) << text;
    }
    bool useOdd = false;
    for (auto _ : state) {
        useOdd = !useOdd;
        source.SetDimFilter(1, useOdd ? odd : even);
    }
    source.ClearDimFilter(1);
    state.counters["rows"] = source.RowCount();
}

// The window of BM_ReadWindow with every value shown as Mode: a share of a total, or a running
// total down the rows.
void ReadWindowShownAs(benchmark::State& state, TShowValuesAs Mode) {
    TPivraSource& source = Pivot().Source;
    source.SetShowValuesAs(Mode);
    for (auto _ : state)
        ReadWindow(source);
    source.SetShowValuesAs(svValue);
}

// The plain window again, in turns with the shown-as ones (see RegisterShowAsRounds).
void BM_ReadWindowPlain(benchmark::State& state) {
    ReadWindowShownAs(state, svValue);
}

BENCHMARK(BM_CubeBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PublishMove)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PublishSwap)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PublishToggle)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PublishDrill)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FirstPublishToggle)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ReadWindow)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_FirstReadWindow)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_ReadDetailCells)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_PublishSortByValue)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PublishTop10)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PublishFilterHalf)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The plain window and each shown-as mode in turns, five rounds, so that a spell of other load on
// the machine falls on all of them alike; each is compared by its fastest round.
constexpr int kShowAsRounds = 5;
const std::vector<std::pair<const char*, TShowValuesAs>> kShowAsModes = {
    {"BM_ReadWindowShare", svGrandTotal},
    {"BM_ReadWindowRowShare", svRowTotal},
    {"BM_ReadWindowParentShare", svParentTotal},
    {"BM_ReadWindowRunning", svRunningRows},
};

void RegisterShowAsRounds() {
    for (int round = 0; round < kShowAsRounds; ++round) {
        benchmark::RegisterBenchmark("BM_ReadWindowPlain", BM_ReadWindowPlain)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2);
        for (const auto& [name, mode] : kShowAsModes)
            benchmark::RegisterBenchmark(name, ReadWindowShownAs, mode)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.2);
    }
}

} // namespace

int main(int argc, char** argv) {
    InitializeBenchmarks(argc, argv,
                         {{"--members=", [](const char* V) { gMembers = std::atoi(V); }}});
    std::printf("Filling a TMemoryDataSet with %d x %d x %d records\n", gMembers, gMembers,
                gMembers);
    std::fflush(stdout);
    MakeRows();

    RegisterShowAsRounds();
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    gPivot.reset();
    benchmark::Shutdown();

    const double build = reporter.Seconds("BM_CubeBuild");
    const double frame = 1.0 / 60;
    std::printf("\n");
    for (const char* name : {"BM_PublishMove", "BM_PublishSwap", "BM_PublishToggle",
                             "BM_PublishDrill", "BM_FirstPublishToggle", "BM_PublishSortByValue",
                             "BM_PublishTop10", "BM_PublishFilterHalf"}) {
        const double publish = reporter.Seconds(name);
        if (publish > 0 && build > 0)
            std::printf("%s (%.3f ms) / cube build (%.1f ms): %.5f; / one 60 Hz frame: %.3f "
                        "(aim: below 1)\n",
                        name + 3, publish * 1e3, build * 1e3, publish / build, publish / frame);
    }
    const double detail = reporter.Seconds("BM_ReadDetailCells");
    for (const char* name : {"BM_ReadWindow", "BM_FirstReadWindow"}) {
        const double window = reporter.Seconds(name);
        if (window > 0 && detail > 0)
            std::printf("%s of 50 x 20 with totals (%.1f us) / 1000 detail cells (%.1f us): %.2f\n",
                        name + 3, window * 1e6, detail * 1e6, window / detail);
    }
    const double plain = reporter.Seconds("BM_ReadWindowPlain");
    for (const auto& [name, mode] : kShowAsModes) {
        const double shown = reporter.Seconds(name);
        if (plain > 0 && shown > 0)
            std::printf("%s (%.1f us) / ReadWindowPlain (%.1f us), the fastest of %d rounds: "
                        "%.2f%s\n",
                        name + 3, shown * 1e6, plain * 1e6, kShowAsRounds, shown / plain,
                        mode == svGrandTotal ? " (aim: at most 1.2)" : "");
    }
    return 0;
}
