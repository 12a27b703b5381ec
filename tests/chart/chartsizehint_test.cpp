// The chart in plain Qt layouts: a size hint of a plot with its title and legend beside it, and
// a minimum that keeps room for the axes.

#include "chart/charttesting.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace pivra {

namespace {

const QStringList Years{"2001", "2002", "2003"};

// A bar chart of three series, refreshed.
void AddThreeSeries(TChartFixture& Fixture) {
    for (const char* title : {"North", "South", "Overseas and far away"})
        Fixture.AddSeries(TChartSeriesClass(&TBarSeries::staticMetaObject),
                          QString::fromLatin1(title), {1, 2, 3}, Years);
    Fixture.Chart()->Refresh();
}

} // namespace

TEST(ChartSizeHint, APlotOfLinesOfTheFontWithTheTitle) {
    TChartFixture f;
    const int line = f.Chart()->fontMetrics().height();
    const int frame = 2 * f.Chart()->frameWidth();
    EXPECT_EQ(f.Chart()->sizeHint(), QSize(25 * line + frame, 15 * line + frame))
        << "no series: no legend, an empty title";
    EXPECT_EQ(f.Chart()->minimumSizeHint(), QSize(10 * line + frame, 6 * line + frame));
    f.Chart()->Title()->SetText({"Sales", "by year"});
    EXPECT_EQ(f.Chart()->sizeHint().height(), 17 * line + frame);
}

TEST(ChartSizeHint, TheLegendWidensOrHeightensTheHintByItsSide) {
    TChartFixture f;
    const QSize plot = f.Chart()->sizeHint();
    AddThreeSeries(f);
    const QSize right = f.Chart()->sizeHint();
    EXPECT_GT(right.width(), plot.width()) << "the legend stands right of the plot";
    EXPECT_EQ(right.height(), plot.height());

    f.Chart()->Legend()->SetAlignment(laBottom);
    f.Chart()->Refresh();
    const QSize bottom = f.Chart()->sizeHint();
    EXPECT_EQ(bottom.width(), plot.width());
    EXPECT_GT(bottom.height(), plot.height()) << "the legend stands under the plot";

    f.Chart()->Legend()->SetVisible(false);
    f.Chart()->Refresh();
    EXPECT_EQ(f.Chart()->sizeHint(), plot);
}

TEST(ChartSizeHint, AQVBoxLayoutGivesTheChartAtLeastItsMinimum) {
    QWidget window; // outlives the fixture, whose series leave the chart first
    TChartFixture f;
    AddThreeSeries(f);
    auto* layout = new QVBoxLayout(&window);
    f.Chart()->setParent(&window);
    layout->addWidget(f.Chart());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_GE(f.Chart()->height(), f.Chart()->minimumSizeHint().height());
    EXPECT_GE(f.Chart()->width(), f.Chart()->sizeHint().width())
        << "a window that fits its layout is as wide as the chart wants";
}

} // namespace pivra
