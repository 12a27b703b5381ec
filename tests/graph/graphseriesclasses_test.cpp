// What the graph shows for each of the seven series classes: with two open dimensions a series per
// member of the rows' dimension over the columns' members, with one a single series coloured point
// by point; the series' titles, labels and values, and the QChart's series, sets or slices,
// categories, axis titles and legend.

#include "graph/graphtesting.h"
#include "platform/classname.h"

#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QXYSeries>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// The members in the order the cube gives them; the expected values below are listed in this same
// order.
const QStringList Regions{"East", "North", "West"};

QStringList QtNamesOf(const QList<QAbstractSeries*>& Series) {
    QStringList names;
    for (QAbstractSeries* s : Series)
        names << s->name();
    return names;
}

// Returns one label per bar set. The cast result is not checked, so callers pass a series they
// know to be a bar series, plain or stacked.
QStringList SetLabelsOf(QAbstractSeries* Series) {
    QStringList labels;
    for (QBarSet* set : qobject_cast<QAbstractBarSeries*>(Series)->barSets())
        labels << set->label();
    return labels;
}

// The series must be a pie, since the cast result is used unchecked.
QStringList SliceLabelsOf(QAbstractSeries* Series) {
    QStringList labels;
    for (QPieSlice* slice : qobject_cast<QPieSeries*>(Series)->slices())
        labels << slice->label();
    return labels;
}

// Each test runs once per series class. The parameter supplies the class for the form, its
// expected name and Qt type, and whether it uses axes; the helpers turn the Qt type into the three
// branches the tests take: bars, pies and the rest.
class GraphSeriesClasses : public ::testing::TestWithParam<TSeriesClassCase> {
protected:
    bool IsPie() const { return GetParam().QtType == QAbstractSeries::SeriesTypePie; }
    // Tests the parameter's type, which is one of the unstacked kinds. The series drawn for a
    // single open dimension is stacked, so its own type would not match here.
    bool IsBar() const {
        return GetParam().QtType == QAbstractSeries::SeriesTypeBar ||
               GetParam().QtType == QAbstractSeries::SeriesTypeHorizontalBar;
    }

    // Category axis labels and the axis titles the QChart shows.
    void ExpectAxes(QChart* Chart, const QStringList& Categories, const QString& Summary) {
        if (!GetParam().UsesAxes) {
            EXPECT_TRUE(Chart->axes().isEmpty()) << "a pie has no axes";
            return;
        }
        QBarCategoryAxis* categories = CategoryAxis(Chart);
        QValueAxis* values = ValueAxis(Chart);
        // A failed assertion leaves just this helper, and the calling test goes on.
        ASSERT_NE(categories, nullptr);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(categories->categories(), Categories);
        EXPECT_EQ(categories->titleText(), "Region");
        EXPECT_EQ(values->titleText(), Summary);
        // With one open dimension the smallest value is 60, so an axis fitted to the data alone
        // would start above 0 and distort the lengths of the bars.
        EXPECT_LE(values->min(), 0.0) << "the value axis includes 0";
    }
};

TEST_P(GraphSeriesClasses, TwoOpenDimensionsGiveASeriesPerRowMember) {
    TGraphForm f(GetParam().Class);
    QString summary;
    f.Source->GetSummaryName(0, summary);
    // An empty name would let the comparisons of the value titles pass on blank titles.
    ASSERT_FALSE(summary.isEmpty());

    // The model: a series per year, titled and identified by the year, a point per region.
    EXPECT_EQ(f.Graph->SeriesKey(), "Region+Year");
    const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(TitlesOf(shown), QStringList({"2020", "2021"}));
    // One row per year, one value per region. North has 0 in 2020, and the point stays in the
    // series so that the values keep in step with the three categories.
    const QList<QList<double>> values{{30, 0, 40}, {30, 60, 50}};
    for (int i = 0; i < 2; ++i) {
        TChartSeries& s = *shown[i];
        EXPECT_STREQ(ShortClassName(s.metaObject()), GetParam().ClassName);
        EXPECT_EQ(s.Identifier(), s.Title());
        EXPECT_EQ(s.Style().toInt(), GraphSeriesStyle);
        EXPECT_EQ(s.Labels(), Regions);
        EXPECT_EQ(s.Values(), values[i]) << s.Title().toStdString();
        // Colours follow the position in the shown list, the first series taking palette entry 0.
        EXPECT_EQ(s.SeriesColor(), f.Graph->Palette(i));
        EXPECT_EQ(s.ParentChart(), f.Graph);
        EXPECT_FALSE(s.Marks()->Visible());
    }
    EXPECT_EQ(AxisTitlesOf(*f.Graph), QStringList({"Region", "Region", summary, summary}));

    // The QChart.
    QChart* chart = f.Built();
    ASSERT_NE(chart, nullptr);
    const QList<QAbstractSeries*> drawn = chart->series();
    if (IsBar()) {
        // Qt Charts places bars side by side when they are sets of one series, so each graph
        // series becomes a set here and its title the set's label.
        ASSERT_EQ(drawn.size(), 1) << "the bar series share one Qt series";
        EXPECT_EQ(drawn[0]->type(), GetParam().QtType);
        EXPECT_EQ(SetLabelsOf(drawn[0]), QStringList({"2020", "2021"}));
        EXPECT_EQ(ValuesOf(drawn[0]), values);
        EXPECT_EQ(LegendLabelsOf(chart), QStringList({"2020", "2021"}));
    } else if (IsPie()) {
        ASSERT_EQ(drawn.size(), 2) << "a pie per series";
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(drawn[i]->type(), QAbstractSeries::SeriesTypePie);
            EXPECT_EQ(SliceLabelsOf(drawn[i]), Regions);
            // A pie has one list of values, wrapped here because ValuesOf returns a list per set.
            EXPECT_EQ(ValuesOf(drawn[i]), QList<QList<double>>{values[i]});
        }
        EXPECT_EQ(QtNamesOf(drawn), QStringList({"2020", "2021"}));
        // Two pies of three slices give six entries, the regions twice over.
        EXPECT_EQ(LegendLabelsOf(chart), Regions + Regions) << "a pie's legend lists its slices";
    } else {
        ASSERT_EQ(drawn.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(drawn[i]->type(), GetParam().QtType);
            EXPECT_EQ(ValuesOf(drawn[i]), QList<QList<double>>{values[i]});
        }
        EXPECT_EQ(QtNamesOf(drawn), QStringList({"2020", "2021"}));
        EXPECT_EQ(LegendLabelsOf(chart), QStringList({"2020", "2021"}));
    }
    ExpectAxes(chart, Regions, summary);
}

// The single series takes its identifier from the dimension's 1D template, while its title is the
// plain dimension name. Its values are the totals over both years, such as 0 + 60 = 60 for North.
TEST_P(GraphSeriesClasses, OneOpenDimensionGivesOneSeriesColouredPerPoint) {
    TGraphForm f(GetParam().Class);
    f.ShowRegionsOnly();
    QString summary;
    f.Source->GetSummaryName(0, summary);

    EXPECT_EQ(f.Graph->SeriesKey(), "Region");
    const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
    ASSERT_EQ(shown.size(), 1);
    TChartSeries& single = *shown[0];
    EXPECT_STREQ(ShortClassName(single.metaObject()), GetParam().ClassName);
    EXPECT_EQ(single.Identifier(), "1D Template: Region");
    EXPECT_EQ(single.Title(), "Region") << "the legend and a pie's title show no internal name";
    EXPECT_TRUE(single.ColorEachPoint());
    EXPECT_EQ(single.Labels(), Regions);
    EXPECT_EQ(single.Values(), QList<double>({60, 60, 90}));
    EXPECT_EQ(AxisTitlesOf(*f.Graph), QStringList({"Region", "Region", summary, summary}));

    QChart* chart = f.Built();
    const QList<QAbstractSeries*> drawn = chart->series();
    ASSERT_EQ(drawn.size(), 1);
    if (IsBar()) {
        // A bar set is coloured as a whole, so a colour per point takes a set per point. Stacking
        // puts each set's bar at the full width of its category; grouped sets would each reserve a
        // slot in every category and leave thin, shifted bars.
        const auto stacked = GetParam().QtType == QAbstractSeries::SeriesTypeBar
                                 ? QAbstractSeries::SeriesTypeStackedBar
                                 : QAbstractSeries::SeriesTypeHorizontalStackedBar;
        EXPECT_EQ(drawn[0]->type(), stacked) << "a set per point, each in its colour";
        EXPECT_EQ(SetLabelsOf(drawn[0]), Regions);
        EXPECT_EQ(LegendLabelsOf(chart), Regions) << "the legend lists the points";
        const QList<QBarSet*> sets = qobject_cast<QAbstractBarSeries*>(drawn[0])->barSets();
        for (int i = 0; i < sets.size(); ++i)
            EXPECT_EQ(sets[i]->color(), ColorToQColor(single.ValueColor(i)));
        // The loop above would also pass if ValueColor gave one colour for all points; this
        // comparison rules that out for the first two.
        EXPECT_NE(sets[0]->color(), sets[1]->color());
    } else if (IsPie()) {
        EXPECT_EQ(SliceLabelsOf(drawn[0]), Regions);
        EXPECT_EQ(ValuesOf(drawn[0]), (QList<QList<double>>{{60, 60, 90}}));
        EXPECT_EQ(LegendLabelsOf(chart), Regions);
        QStringList pieTitles;
        // The pie's title is an extra graphics item on the chart, not a part of the Qt series. It
        // is found by the tag stored under OverlayItemKey, and that tag is what the cast to a text
        // item relies on.
        for (QGraphicsItem* item : chart->childItems())
            if (item->data(OverlayItemKey).toString() == QLatin1String(OverlayPieTitle))
                pieTitles << static_cast<QGraphicsSimpleTextItem*>(item)->text();
        EXPECT_EQ(pieTitles, QStringList({"Region"}));
    } else {
        EXPECT_EQ(drawn[0]->type(), GetParam().QtType);
        EXPECT_EQ(ValuesOf(drawn[0]), (QList<QList<double>>{{60, 60, 90}}));
        // The remaining classes draw one connected series, so the legend has a single entry with
        // the title, even though the points have colours of their own.
        EXPECT_EQ(LegendLabelsOf(chart), QStringList({"Region"}));
    }
    ExpectAxes(chart, Regions, summary);
}

// Creates both tests for each entry of SeriesClassCases, so a class added there is covered without
// a change here, provided it fits one of the three branches.
INSTANTIATE_TEST_SUITE_P(AllClasses, GraphSeriesClasses, ::testing::ValuesIn(SeriesClassCases()));

} // namespace

} // namespace pivra
