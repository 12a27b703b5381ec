// The tooltip of a chart's point: hovering a bar, a slice or a point shows its series, category
// and value in the series' value format; leaving it hides the tip.

#include "chart/charttesting.h"
#include "chart/charttips.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QXYSeries>
#include <gtest/gtest.h>

namespace pivra {

namespace {

const QStringList Years{"2001", "2002", "2003"};

// Hovers point Index of the first Qt series of Chart (or leaves it when Enter is false), as Qt
// Charts signals it for that kind of series.
void Hover(QChart* Chart, int Index, bool Enter = true, int Set = 0) {
    QAbstractSeries* series = Chart->series().value(0);
    ASSERT_NE(series, nullptr);
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
        emit bars->barSets().value(Set)->hovered(Enter, Index);
    } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
        emit pie->slices().value(Index)->hovered(Enter);
    } else if (auto* area = qobject_cast<QAreaSeries*>(series)) {
        emit area->hovered(QPointF(Index, 0), Enter);
    } else {
        emit qobject_cast<QXYSeries*>(series)->hovered(QPointF(Index, 0), Enter);
    }
}

// Whether the tip is gone within a second (Qt hides it after a short delay).
bool TipHides() {
    return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000);
}

class ChartTips : public ::testing::TestWithParam<TSeriesClassCase> {};

TEST_P(ChartTips, HoveringAPointShowsItsSeriesCategoryAndValue) {
    TChartFixture f;
    TChartSeries* series = f.AddSeries(GetParam().Class, "Sales", {10, 20.5, 30}, Years);
    series->SetValueFormat("0.00");
    f.Chart()->Refresh();
    Hover(f.Built(), 1);
    EXPECT_EQ(QToolTip::text(), "Sales\n2002: 20.50");
    Hover(f.Built(), 1, false);
    EXPECT_TRUE(TipHides());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, ChartTips, ::testing::ValuesIn(SeriesClassCases()));

TEST(ChartTipsOf, BarsSharingASeriesTellTheirOwnSeries) {
    TChartFixture f;
    f.AddSeries(&TBarSeries::staticMetaObject, "North", {1, 2, 3}, Years);
    f.AddSeries(&TBarSeries::staticMetaObject, "South", {4, 5, 6}, Years);
    f.Chart()->Refresh();
    Hover(f.Built(), 2, true, 1);
    EXPECT_EQ(QToolTip::text(), "South\n2003: 6");
    QToolTip::hideText();
}

TEST(ChartTipsOf, ASeriesGoneSinceTheBuildShowsNoTip) {
    TChartFixture f;
    TChartSeries* series = f.AddSeries(&TLineSeries::staticMetaObject, "Sales", {1, 2}, Years);
    f.Chart()->Refresh();
    QChart* built = f.Built();
    QToolTip::hideText();
    ASSERT_TRUE(TipHides());
    delete series;
    Hover(built, 0);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST(ChartTipsOf, TheTextNamesTheSeriesByTitleElseByName) {
    TChartFixture f;
    TChartSeries* series = f.AddSeries(&TBarSeries::staticMetaObject, "", {1234.5}, {"A"});
    series->setObjectName("Series7");
    EXPECT_EQ(PointTipText(*series, 0, "A"), "Series7\nA: 1,234.5");
    series->SetTitle("Totals");
    EXPECT_EQ(PointTipText(*series, 0, "A"), "Totals\nA: 1,234.5");
}

} // namespace

} // namespace pivra
