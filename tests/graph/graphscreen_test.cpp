// What reaches the screen after a pivot: the graph in a shown window must repaint its viewport
// with the chart built for the new view. Nothing here grabs the widget, since a grab paints on
// demand and would hide a view that is never repainted.

#include "graph/graphtesting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace pivra {
namespace {

// Counts the paint events that reach a widget.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* Widget) { Widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Count;
        return false;
    }
};

// The non-zero values of the series, sorted: what the bars, slices or points show, whatever
// sets Qt Charts splits them into.
QList<double> ShownValues(const QList<QAbstractSeries*>& Series) {
    QList<double> shown;
    for (QAbstractSeries* series : Series)
        for (const QList<double>& values : ValuesOf(series))
            for (double value : values)
                if (value != 0) shown << value;
    std::sort(shown.begin(), shown.end());
    return shown;
}

QList<double> ModelValues(const TCustomChart& Chart) {
    QList<double> values;
    for (const TChartSeries* series : ActiveSeries(Chart))
        for (double value : series->Values())
            if (value != 0) values << value;
    std::sort(values.begin(), values.end());
    return values;
}

// Each shown series' title with its points' labels and values: what a pivot changes.
QStringList ModelPoints(const TCustomChart& Chart) {
    QStringList points;
    for (const TChartSeries* series : ActiveSeries(Chart))
        for (int i = 0; i < series->Count(); ++i)
            points << QStringLiteral("%1 %2 %3")
                          .arg(series->Title(), series->Labels()[i])
                          .arg(series->Values()[i]);
    return points;
}

// Runs the event loop until the viewport was painted with the chart of the last refresh, or two
// seconds have passed.
void RunUntilPainted(TPivraGraph& Graph, const TPaintCounter& Paints) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (Paints.Count > 0 && Graph.chart() == Graph.BuiltChart()) return;
        QThread::msleep(5);
    }
}

struct TPivotCase {
    const char* What;
    std::function<void(TGraphForm&)> Pivot;
};

TEST(GraphOnScreen, EveryKindOfNotificationRepaintsTheViewWithTheNewChart) {
    const TPivotCase cases[] = {
        {"a dimension closed (state change)", [](TGraphForm& f) { f.ShowRegionsOnly(); }},
        {"rows and columns swapped (layout change)",
         [](TGraphForm& f) { f.Source->SwapDimensions(dgRows, dgColumns, false, 0, 0); }},
        {"another summary (summary change)", [](TGraphForm& f) { f.Source->SetCurrentSummary(1); }},
        {"the cube built again (new dimensions)",
         [](TGraphForm& f) {
             TCubeDims map;
             map.Assign(f.Sales.Cube.DimensionMap());
             map.Items(3)->SetActiveFlag(diInactive); // Amount goes: Qty is shown
             f.Sales.Cube.ApplyDimensionMap(&map, true);
         }},
        {"a member drilled", [](TGraphForm& f) { f.Source->DrillDimension(0, 2); }},
    };
    for (const TPivotCase& c : cases) {
        SCOPED_TRACE(c.What);
        TGraphForm f;
        f.Form->resize(700, 500);
        f.Graph->resize(640, 480);
        f.Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Form.get()));
        TPaintCounter first(f.Graph->viewport());
        RunUntilPainted(*f.Graph, first);
        const QStringList before = ModelPoints(*f.Graph);

        TPaintCounter paints(f.Graph->viewport());
        c.Pivot(f);
        ASSERT_NE(ModelPoints(*f.Graph), before) << "the pivot changes what the chart shows";
        RunUntilPainted(*f.Graph, paints);

        EXPECT_GT(paints.Count, 0) << "no paint reached the viewport";
        EXPECT_EQ(f.Graph->chart(), f.Graph->BuiltChart())
            << "the view still shows the chart of an earlier refresh";
        EXPECT_EQ(ShownValues(f.Graph->chart()->series()), ModelValues(*f.Graph));
    }
}

} // namespace
} // namespace pivra
