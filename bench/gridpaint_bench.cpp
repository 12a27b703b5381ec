// The cross-tab grid's painting and layout cost what is visible: a 1280 x 800 frame of a grid over
// about a million cells against one over about a thousand, painted offscreen in the same run.
//
// Cubes: three dimensions of N members, one record per combination (N = 100: 1,000,000 detail
// cells; N = 10: 1,000). Layouts:
//   top       rows D0, D1 and columns D2 open, the view's top left corner shown;
//   middle    the same scrolled to the middle row and column;
//   hidden    the inner row level's subtotals hidden;
//   deep      rows D0, D1, D2 open (about a million row positions), the inner subtotals hidden;
//   page      one page scroll down from the middle and its repaint;
//   relayout  the grid's Layout after the view changed (the source's rebuild excluded), with
//             every subtotal shown and with the inner row level's subtotals hidden.
// Printed ratios are large / small for each; painting must not grow with the view's size.
//
//   gridpaint_bench [benchmark options]

#include "benchcube.h"
#include "benchreport.h"
#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "grid/pivragrid.h"
#include "platform/memorydataset.h"
#include "source/pivrasource.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace pivra;

namespace {

struct TGridBench {
    explicit TGridBench(int Members) {
        FillCombinations(Data, {"D0", "D1", "D2"}, "Amount", {Members, Members, Members},
                         [](const std::vector<int>& At) {
                             return double((At[0] * 7 + At[1] * 3 + At[2]) % 101);
                         });
        Cube.SetShowProgressDialog(false);
        SetDimensionsAndSum(Cube, {"D0", "D1", "D2"}, "Amount");
        Cube.SetDataSet(&Data);
        Data.Open();
        Source.SetPivraCube(&Cube);
        Grid.SetBorderStyle(bsNone);
        Grid.SetScrollBars(ssNone);
        Grid.resize(1280, 800);
        Grid.SetPivraSource(&Source);
        FirstLayout();
    }
    ~TGridBench() {
        Grid.SetPivraSource(nullptr);
        Source.SetPivraCube(nullptr);
        Cube.SetDataSet(nullptr);
    }

    // Rows D0, D1 and columns D2, all open (from the first layout: D0 open on the columns, D1
    // open and D2 closed on the rows).
    void FirstLayout() {
        Source.SwapDimensions(dgRows, dgColumns, false, 0, 1); // D2 to the columns, D0 to rows
        Source.ToggleDimension(dgColumns, 0, false);           // D2 open
        Source.MoveDimension(dgRows, dgRows, false, 0, 1);     // rows D0, D1
    }
    void TwoRowLevels() {
        if (Source.GetDimGroup(2) == dgRows) Source.MoveDimension(dgRows, dgColumns, false, 0, 2);
        Grid.SetTopRow(Grid.FixedRows());
        Grid.SetLeftCol(Grid.FixedCols());
    }
    // Rows D0, D1, D2 open, no column dimension.
    void ThreeRowLevels() {
        if (Source.GetDimGroup(2) != dgRows) Source.MoveDimension(dgColumns, dgRows, false, 9, 0);
    }

    void Paint() {
        Grid.viewport()->render(&Frame);
        benchmark::DoNotOptimize(Frame.constBits());
    }

    TMemoryDataSet Data;
    TPivraCube Cube;
    TPivraSource Source;
    TPivraGrid Grid;
    QImage Frame{1280, 800, QImage::Format_RGB32};
};

std::unique_ptr<TGridBench> gSmall, gLarge;

TGridBench& Bench(bool Large) {
    auto& bench = Large ? gLarge : gSmall;
    if (!bench) bench = std::make_unique<TGridBench>(Large ? 100 : 10);
    return *bench;
}

void BM_PaintTop(benchmark::State& state) {
    TGridBench& b = Bench(state.range(0));
    b.TwoRowLevels();
    for (auto _ : state)
        b.Paint();
    state.counters["cells"] = double(b.Source.RowCount()) * b.Source.ColCount();
}

void BM_PaintMiddle(benchmark::State& state) {
    TGridBench& b = Bench(state.range(0));
    b.TwoRowLevels();
    b.Grid.SetTopRow(b.Grid.RowCount() / 2);
    b.Grid.SetLeftCol(b.Grid.ColCount() / 2);
    for (auto _ : state)
        b.Paint();
}

void BM_PaintHidden(benchmark::State& state) {
    TGridBench& b = Bench(state.range(0));
    b.TwoRowLevels();
    b.Grid.Dimensions()->Items(1)->SetSubtotals(false); // D1, the inner row level
    b.Grid.SetTopRow(b.Grid.RowCount() / 2);
    for (auto _ : state)
        b.Paint();
    b.Grid.Dimensions()->Items(1)->SetSubtotals(true);
}

void BM_PaintDeep(benchmark::State& state) {
    TGridBench& b = Bench(state.range(0));
    b.ThreeRowLevels();
    b.Grid.Dimensions()->Items(2)->SetSubtotals(false); // D2, the innermost row level
    b.Grid.SetTopRow(b.Grid.RowCount() / 2);
    for (auto _ : state)
        b.Paint();
    state.counters["rows"] = b.Source.RowCount();
    b.Grid.Dimensions()->Items(2)->SetSubtotals(true);
}

void BM_PageScroll(benchmark::State& state) {
    TGridBench& b = Bench(state.range(0));
    b.TwoRowLevels();
    const int middle = b.Grid.RowCount() / 2;
    for (auto _ : state) {
        b.Grid.SetTopRow(middle);
        b.Grid.SetTopRow(middle + b.Grid.VisibleRowCount());
        b.Paint();
    }
}

void BM_Relayout(benchmark::State& state) {
    TGridBench& b = Bench(state.range(0));
    b.TwoRowLevels();
    for (auto _ : state)
        b.Grid.Layout();
}

// The same with the inner row level's subtotals hidden: the hidden rows follow from the headers
// as the axis looks at them, so this does not grow with the view either.
void BM_RelayoutHidden(benchmark::State& state) {
    TGridBench& b = Bench(state.range(0));
    b.TwoRowLevels();
    b.Grid.Dimensions()->Items(1)->SetSubtotals(false);
    for (auto _ : state)
        b.Grid.Layout();
    b.Grid.Dimensions()->Items(1)->SetSubtotals(true);
}

BENCHMARK(BM_PaintTop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PaintMiddle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PaintHidden)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PaintDeep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PageScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Relayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_RelayoutHidden)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double smallFrame = reporter.Seconds("BM_PaintTop/0");
    std::printf("\nlarge / small (limit 1.5 for frames and the page scroll, 2 for the relayout)\n");
    for (const char* name : {"BM_PaintTop", "BM_PaintMiddle", "BM_PaintHidden", "BM_PaintDeep",
                             "BM_Relayout", "BM_RelayoutHidden"}) {
        const double small = reporter.Seconds(std::string(name) + "/0");
        const double large = reporter.Seconds(std::string(name) + "/1");
        if (small > 0) std::printf("  %-16s %.2f\n", name, large / small);
    }
    const double page = reporter.Seconds("BM_PageScroll/1");
    if (smallFrame > 0)
        std::printf("  %-16s %.2f (against a small frame)\n", "BM_PageScroll", page / smallFrame);
    gSmall.reset();
    gLarge.reset();
    benchmark::Shutdown();
    return 0;
}
