// The cube graph over 1,000 series members x 100 categories, against Qt Charts used by hand in
// the same run:
//
//   refresh   a pivot that opens the series dimension: the graph's RefreshSeries (model and
//             QChart, unpainted), against a loop that reads the same 100,000 values by
//             GetGraphValue into a hand-built QBarSeries with the same category and value axes;
//   grab      the first offscreen grab() of a new graph (layout and paint), against the first
//             grab() of a new QChartView showing the hand-built chart; and the grab() after a
//             pivot, which also lets the previous chart go, against a view that takes a new
//             hand-built chart in place of its old one.
//
// Prints both ratios with both times; the graph aims at 2 and 1.5 at most.
//
//   graph_bench [benchmark options]

#include "benchcube.h"
#include "benchreport.h"
#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "graph/pivragraph.h"
#include "platform/memorydataset.h"
#include "source/pivrasource.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

using namespace pivra;

namespace {

const int SeriesMembers = 1000;
const int Categories = 100;

// A cube of one record per (category, member): Category opens on the columns (the graph's
// categories), Member on the rows (a series per member).
struct TGraphBench {
    TGraphBench() {
        FillCombinations(
            Data, {"Category", "Member"}, "Amount", {Categories, SeriesMembers},
            [](const std::vector<int>& At) { return double((At[0] * 7 + At[1] * 3) % 101 + 1); });
        Cube.SetShowProgressDialog(false);
        SetDimensionsAndSum(Cube, {"Category", "Member"}, "Amount");
        Cube.SetDataSet(&Data);
        Data.Open();
        Source.SetPivraCube(&Cube);
        Graph.resize(1280, 800);
        Graph.SetPivraSource(&Source);
    }
    ~TGraphBench() {
        Graph.SetPivraSource(nullptr);
        Source.SetPivraCube(nullptr);
        Cube.SetDataSet(nullptr);
    }

    bool MembersOpen() const { return Source.FindDimension(dgRows, 0, true) == 1; }
    void ToggleMembers() { Source.ToggleDimension(dgRows, 0, false); }

    TMemoryDataSet Data;
    TPivraCube Cube;
    TPivraSource Source;
    TPivraGraph Graph;
};

TGraphBench* gBench = nullptr;

// Lets the event loop delete the charts and series a step left for it.
void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The chart the graph builds, by hand: one bar series with a set per member, the categories'
// names on a category axis, a value axis from 0.
QChart* HandBuiltChart(TPivraSource& Source) {
    const int categoryDim = 0;
    const int seriesDim = 1;
    auto* chart = new QChart;
    auto* bars = new QBarSeries;
    QList<QBarSet*> sets;
    sets.reserve(SeriesMembers);
    double high = 0;
    Variant value;
    QString name;
    for (int m = 0; m < SeriesMembers; ++m) {
        Source.GetMemberName(seriesDim, m, name);
        auto* set = new QBarSet(name);
        QList<qreal> values;
        values.reserve(Categories);
        for (int c = 0; c < Categories; ++c) {
            Source.GetGraphValue(categoryDim, c, seriesDim, m, value);
            values.append(value.AsDouble());
            high = std::max(high, values.back());
        }
        set->append(values);
        sets.append(set);
    }
    bars->append(sets);
    chart->addSeries(bars);
    QStringList labels;
    for (int c = 0; c < Categories; ++c) {
        Source.GetMemberName(categoryDim, c, name);
        labels.append(name);
    }
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    auto* values = new QValueAxis;
    values->setRange(0, high);
    values->applyNiceNumbers();
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(categories);
    bars->attachAxis(values);
    return chart;
}

void BM_GraphRefreshAfterPivot(benchmark::State& State) {
    TGraphBench& b = *gBench;
    for (auto _ : State) {
        State.PauseTiming();
        if (b.MembersOpen()) b.ToggleMembers();
        Settle();
        State.ResumeTiming();
        b.ToggleMembers(); // opens the members: a thousand series of a hundred points
        benchmark::DoNotOptimize(b.Graph.BuiltChart());
    }
    State.counters["series"] = double(b.Graph.SeriesCount());
}

void BM_HandBuiltBarSeries(benchmark::State& State) {
    TGraphBench& b = *gBench;
    if (!b.MembersOpen()) b.ToggleMembers();
    for (auto _ : State) {
        QChart* chart = HandBuiltChart(b.Source);
        benchmark::DoNotOptimize(chart);
        State.PauseTiming();
        delete chart;
        State.ResumeTiming();
    }
}

// A new graph over the view, as the demo makes one for each chart type: its first grab().
void BM_GraphFirstGrab(benchmark::State& State) {
    TGraphBench& b = *gBench;
    if (!b.MembersOpen()) b.ToggleMembers();
    for (auto _ : State) {
        State.PauseTiming();
        auto graph = std::make_unique<TPivraGraph>();
        graph->resize(b.Graph.size());
        graph->SetPivraSource(&b.Source);
        State.ResumeTiming();
        const QImage image = graph->grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        State.PauseTiming();
        graph.reset();
        Settle();
        State.ResumeTiming();
    }
}

// A new view of the hand-built chart: its first grab().
void BM_HandBuiltFirstGrab(benchmark::State& State) {
    TGraphBench& b = *gBench;
    if (!b.MembersOpen()) b.ToggleMembers();
    for (auto _ : State) {
        State.PauseTiming();
        auto view = std::make_unique<QChartView>(HandBuiltChart(b.Source));
        view->resize(b.Graph.size());
        State.ResumeTiming();
        const QImage image = view->grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        State.PauseTiming();
        view.reset();
        Settle();
        State.ResumeTiming();
    }
}

// The graph's grab() after a pivot rebuilt it: the view lets its previous chart go and lays out
// the new one.
void BM_GraphGrabAfterPivot(benchmark::State& State) {
    TGraphBench& b = *gBench;
    if (!b.MembersOpen()) b.ToggleMembers();
    b.Graph.grab();
    for (auto _ : State) {
        State.PauseTiming();
        b.ToggleMembers();
        b.ToggleMembers(); // closed and open again: a new chart of the same view
        Settle();
        State.ResumeTiming();
        const QImage image = b.Graph.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The same by hand: a view showing a chart takes a new one and grabs it.
void BM_HandBuiltGrabAfterSwap(benchmark::State& State) {
    TGraphBench& b = *gBench;
    if (!b.MembersOpen()) b.ToggleMembers();
    QChartView view(HandBuiltChart(b.Source));
    view.resize(b.Graph.size());
    view.grab();
    for (auto _ : State) {
        State.PauseTiming();
        QChart* next = HandBuiltChart(b.Source);
        QChart* old = view.chart();
        Settle();
        State.ResumeTiming();
        view.setChart(next);
        const QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        State.PauseTiming();
        delete old;
        State.ResumeTiming();
    }
}

BENCHMARK(BM_GraphRefreshAfterPivot)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_HandBuiltBarSeries)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_GraphFirstGrab)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_HandBuiltFirstGrab)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_GraphGrabAfterPivot)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_HandBuiltGrabAfterSwap)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

void PrintRatio(const TRatioReporter& Reporter, const char* What, const char* Measured,
                const char* Reference, double Aim) {
    const double measured = Reporter.Seconds(Measured);
    const double reference = Reporter.Seconds(Reference);
    if (measured <= 0 || reference <= 0) return;
    std::printf("%s: %.1f ms against %.1f ms by hand, ratio %.2f (aim: at most %.1f)\n", What,
                measured * 1e3, reference * 1e3, measured / reference, Aim);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TGraphBench bench;
    gBench = &bench;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, "RefreshSeries after a pivot", "BM_GraphRefreshAfterPivot",
               "BM_HandBuiltBarSeries", 2.0);
    PrintRatio(reporter, "first grab() of a new graph", "BM_GraphFirstGrab",
               "BM_HandBuiltFirstGrab", 1.5);
    PrintRatio(reporter, "grab() after a pivot", "BM_GraphGrabAfterPivot",
               "BM_HandBuiltGrabAfterSwap", 1.5);
    gBench = nullptr;
    benchmark::Shutdown();
    return 0;
}
