// What the chart kit hands to Qt Charts: the QChart built from a chart's model, for each of the
// seven series classes, and when it is built.

#include "chart/chartpalette.h"
#include "chart/charttesting.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTest>
#include <QTextDocument>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <functional>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Given to the first series only, so the tests can tell labels taken from a series apart from the
// indexes used when a series has none.
const QStringList Years{"2001", "2002", "2003"};

// Brings a model colour into the form that Qt's series and brushes report, so that the two can be
// compared directly.
QColor Drawn(TColor Color) {
    return ColorToQColor(Color);
}

QList<QPointF> PointsOf(QXYSeries* Series) {
    return Series->points();
}

// ---- The seven classes

class ChartBuildByClass : public ::testing::TestWithParam<TSeriesClassCase> {
protected:
    // Gives opposite sides the same caption, so the title expected for an axis does not depend on
    // which of the two sides is read. The first series has labels and a negative value, and the
    // second has neither; the tests rely on that difference for pies, category labels and the
    // value range.
    void SetUp() override {
        f.Chart()->BottomAxis()->Title()->SetCaption(QStringLiteral("SaleYear"));
        f.Chart()->TopAxis()->Title()->SetCaption(QStringLiteral("SaleYear"));
        f.Chart()->LeftAxis()->Title()->SetCaption(QStringLiteral("ItemsTotal"));
        f.Chart()->RightAxis()->Title()->SetCaption(QStringLiteral("ItemsTotal"));
        first = f.AddSeries(GetParam().Class, QStringLiteral("1221"), {10, -20, 30}, Years);
        second = f.AddSeries(GetParam().Class, QStringLiteral("1231"), {1, 2, 3});
    }

    // Refresh builds at once, without waiting for the event loop. A change in the model leads to a
    // new QChart, so fetch the chart again after each refresh instead of keeping an earlier
    // pointer.
    QChart* Refreshed() {
        f.Chart()->Refresh();
        return f.Built();
    }

    TChartFixture f;
    TChartSeries* first = nullptr;
    TChartSeries* second = nullptr;
};

TEST_P(ChartBuildByClass, EachSeriesBecomesTheQtSeriesOfItsClassWithItsValues) {
    const TSeriesClassCase& c = GetParam();
    const QList<QAbstractSeries*> built = Refreshed()->series();
    // Decided by the Qt type, so both upright and horizontal bars count here. It sets how many Qt
    // series the two model series turn into.
    const bool bars = c.QtType == QAbstractSeries::SeriesTypeBar ||
                      c.QtType == QAbstractSeries::SeriesTypeHorizontalBar;
    // Bars share one Qt series, a set per series; every other class draws a Qt series each.
    ASSERT_EQ(built.size(), bars ? 1 : 2);
    for (QAbstractSeries* series : built)
        EXPECT_EQ(series->type(), c.QtType);
    // ValuesOf gives a list per bar set or series. One bar series with two sets and two separate
    // series with one list each therefore end up in the same nested shape, and one expectation
    // serves every class.
    QList<QList<double>> values;
    for (QAbstractSeries* series : built)
        values << ValuesOf(series);
    // A slice cannot have a negative size, so -20 becomes a slice of 20.
    const double firstSecond = c.QtType == QAbstractSeries::SeriesTypePie ? 20 : -20;
    EXPECT_EQ(values, (QList<QList<double>>{{10, firstSecond, 30}, {1, 2, 3}}))
        << "a pie's slices are the absolute values";
    // The shared bar series stands for both model series, so its name is not compared.
    if (!bars) {
        EXPECT_EQ(built[0]->name(), "1221");
        EXPECT_EQ(built[1]->name(), "1231");
    }
}

TEST_P(ChartBuildByClass, PointsStandAtTheirIndexOverTheCategories) {
    QChart* chart = Refreshed();
    if (!GetParam().UsesAxes) {
        // A pie has no axes: its slices are the points in order, labelled like categories.
        QStringList labels;
        // The slices carry the category labels themselves, because there is no axis to write them
        // on.
        for (QPieSlice* slice : qobject_cast<QPieSeries*>(chart->series()[0])->slices())
            labels << slice->label();
        EXPECT_EQ(labels, Years);
        EXPECT_TRUE(chart->axes().isEmpty());
        return;
    }
    QBarCategoryAxis* categories = CategoryAxis(chart);
    // Both axes are asserted to exist before they are used, since a null pointer here would end
    // the whole test run and not just this case.
    QValueAxis* values = ValueAxis(chart);
    ASSERT_NE(categories, nullptr);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(chart->axes().size(), 2);
    EXPECT_EQ(categories->categories(), Years) << "labels from the first series that has them";
    // The bounds are tested loosely: the axis has to cover -20 to 30, but it may be rounded
    // outwards.
    EXPECT_LE(values->min(), -20);
    EXPECT_GE(values->max(), 30);
    for (QAbstractSeries* series : chart->series()) {
        EXPECT_EQ(series->attachedAxes().size(), 2);
        // An area is not an XY series in Qt but holds two of them, so it needs its own branch.
        // Bars match neither branch and are tested for their attached axes alone.
        if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            EXPECT_EQ(PointsOf(xy)[2].x(), 2);
        } else if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            EXPECT_EQ(PointsOf(area->upperSeries())[2].x(), 2);
            ASSERT_NE(area->lowerSeries(), nullptr) << "an area stands on 0, not the axis' foot";
            EXPECT_EQ(PointsOf(area->lowerSeries()), (QList<QPointF>{{0, 0}, {1, 0}, {2, 0}}));
        }
    }
}

TEST_P(ChartBuildByClass, TheCategoryAxisShowsTheBottomTitleAndTheValueAxisTheLeftOne) {
    QChart* chart = Refreshed();
    if (!GetParam().UsesAxes) {
        EXPECT_EQ(f.OverlayTexts(OverlayPieTitle), (QStringList{"1221", "1231"}))
            << "pies show their titles instead";
        return;
    }
    // The captions follow the role of an axis and not its side: with horizontal bars the
    // categories stand on the left and still show the caption of the model's bottom axis.
    const bool horizontal = GetParam().QtType == QAbstractSeries::SeriesTypeHorizontalBar;
    QBarCategoryAxis* categories = CategoryAxis(chart);
    QValueAxis* values = ValueAxis(chart);
    EXPECT_EQ(categories->titleText(), "SaleYear");
    EXPECT_EQ(values->titleText(), "ItemsTotal");
    EXPECT_EQ(categories->orientation(), horizontal ? Qt::Vertical : Qt::Horizontal);
    EXPECT_EQ(values->orientation(), horizontal ? Qt::Horizontal : Qt::Vertical);
    EXPECT_EQ(categories->alignment(), horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    EXPECT_EQ(values->alignment(), horizontal ? Qt::AlignBottom : Qt::AlignLeft);
}

TEST_P(ChartBuildByClass, TheLegendListsSeriesOrForPiesTheirPoints) {
    Refreshed();
    // A pie lists its points, so two pies give six entries. The second one has no labels and
    // contributes the indexes 0, 1 and 2.
    if (GetParam().QtType == QAbstractSeries::SeriesTypePie)
        EXPECT_EQ(f.LegendLabels(), (QStringList{"2001", "2002", "2003", "0", "1", "2"}));
    else
        EXPECT_EQ(f.LegendLabels(), (QStringList{"1221", "1231"}));
}

TEST_P(ChartBuildByClass, SeriesAreDrawnInTheirColours) {
    // Only the first series gets an explicit colour. The second keeps its own, which shows that
    // the setting does not spread.
    first->SetSeriesColor(clNavy);
    QChart* chart = Refreshed();
    QList<QColor> colours;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            // Bars keep their colour in the sets, as one Qt series stands for several model
            // series.
            for (QBarSet* set : bars->barSets())
                colours << set->color();
        } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            // The first slice is enough: both pies begin with palette colour 0, and the navy given
            // to the first series has no effect on them.
            colours << pie->slices()[0]->color();
        } else if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            colours << area->color();
        } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            colours << xy->color();
        }
    }
    if (GetParam().QtType == QAbstractSeries::SeriesTypePie)
        EXPECT_EQ(colours, (QList<QColor>{Drawn(GetDefaultColor(0)), Drawn(GetDefaultColor(0))}))
            << "a pie colours each point from the palette";
    else
        EXPECT_EQ(colours, (QList<QColor>{Drawn(clNavy), Drawn(second->SeriesColor())}));
}

TEST_P(ChartBuildByClass, AnInactiveSeriesIsNotDrawn) {
    // This also takes away the only labels, because an inactive series does not supply categories
    // either.
    first->SetActive(false);
    QChart* chart = Refreshed();
    QList<QList<double>> values;
    for (QAbstractSeries* series : chart->series())
        values << ValuesOf(series);
    EXPECT_EQ(values, (QList<QList<double>>{{1, 2, 3}}));
    if (GetParam().UsesAxes) {
        EXPECT_EQ(CategoryAxis(chart)->categories(), (QStringList{"0", "1", "2"}))
            << "without labels a category shows its index";
        EXPECT_EQ(f.LegendLabels(), QStringList{"1231"});
    }
    // With nothing left to draw, the axes disappear together with the series.
    second->SetActive(false);
    EXPECT_TRUE(Refreshed()->series().isEmpty());
    EXPECT_TRUE(f.Built()->axes().isEmpty());
}

TEST_P(ChartBuildByClass, MarksShowTheMarkTextOfEveryPoint) {
    first->Marks()->SetVisible(true);
    // This style writes the label, a space and the value, as in "2001 10".
    first->Marks()->SetStyle(smsLabelValue);
    QChart* chart = Refreshed();
    // The mark shows the value as it was entered. A pie therefore reads "2002 -20" although the
    // slice itself has the size 20.
    const QStringList expected{"2001 10", "2002 -20", "2003 30"};
    if (GetParam().QtType == QAbstractSeries::SeriesTypePie) {
        auto* pie = qobject_cast<QPieSeries*>(chart->series()[0]);
        QStringList labels;
        for (QPieSlice* slice : pie->slices()) {
            // On a pie the mark replaces the text of the slice, so no overlay text is needed.
            labels << slice->label();
            EXPECT_TRUE(slice->isLabelVisible());
        }
        EXPECT_EQ(labels, expected);
        // The second pie has its marks off, so its slices keep their labels hidden.
        EXPECT_FALSE(qobject_cast<QPieSeries*>(chart->series()[1])->slices()[0]->isLabelVisible());
        EXPECT_EQ(f.LegendLabels(), (QStringList{"2001", "2002", "2003", "0", "1", "2"}))
            << "the legend keeps the points' labels";
        EXPECT_TRUE(f.OverlayTexts(OverlayMark).isEmpty());
    } else {
        // The other classes draw their marks as overlay texts above the chart. The second series
        // adds none, as its marks stay off.
        EXPECT_EQ(f.OverlayTexts(OverlayMark), expected) << "only the series with marks";
    }
    // A second build without marks must not leave the overlay texts of the first one in place.
    first->Marks()->SetVisible(false);
    Refreshed();
    EXPECT_TRUE(f.OverlayTexts(OverlayMark).isEmpty());
}

TEST_P(ChartBuildByClass, ColorEachPointGivesEachPointItsPaletteColour) {
    // Leaves exactly one series to build, so the colours and legend entries below belong to it
    // alone.
    second->SetActive(false);
    first->SetColorEachPoint(true);
    first->SetSeriesColor(clNavy);
    // A colour set for a point wins over the palette. Points 0 and 2 have none and take the
    // palette entry of their index, while the navy of the series is used where a class cannot
    // colour single points.
    first->SetPointColor(1, clFuchsia);
    QChart* chart = Refreshed();
    ASSERT_EQ(chart->series().size(), 1);
    QAbstractSeries* built = chart->series()[0];
    const QList<QColor> pointColours{Drawn(GetDefaultColor(0)), Drawn(clFuchsia),
                                     Drawn(GetDefaultColor(2))};
    const auto type = GetParam().QtType;
    if (type == QAbstractSeries::SeriesTypeBar ||
        type == QAbstractSeries::SeriesTypeHorizontalBar) {
        // A stacked series with a set per colour, here one per point: each bar has its colour,
        // the legend its label.
        EXPECT_EQ(built->type(), type == QAbstractSeries::SeriesTypeBar
                                     ? QAbstractSeries::SeriesTypeStackedBar
                                     : QAbstractSeries::SeriesTypeHorizontalStackedBar);
        auto* bars = qobject_cast<QAbstractBarSeries*>(built);
        QList<QColor> colours;
        for (QBarSet* set : bars->barSets())
            colours << set->color();
        EXPECT_EQ(colours, pointColours);
        // Each set holds its own point's value and 0 everywhere else. Because the sets are
        // stacked, the zeros take no room and each bar stands in the middle of its category; side
        // by side they would push the bars apart.
        EXPECT_EQ(ValuesOf(built), (QList<QList<double>>{{10, 0, 0}, {0, -20, 0}, {0, 0, 30}}));
        EXPECT_EQ(f.LegendLabels(), Years);
        EXPECT_EQ(CategoryAxis(chart)->categories(), Years);
    } else if (auto* pie = qobject_cast<QPieSeries*>(built)) {
        QList<QColor> colours;
        for (QPieSlice* slice : pie->slices())
            colours << slice->color();
        EXPECT_EQ(colours, pointColours);
    } else if (type == QAbstractSeries::SeriesTypeArea ||
               GetParam().Class == &TFastLineSeries::staticMetaObject) {
        // An area is no XY series, so the colour is read through whichever of the two casts
        // succeeds.
        EXPECT_EQ(qobject_cast<QXYSeries*>(built) ? qobject_cast<QXYSeries*>(built)->color()
                                                  : qobject_cast<QAreaSeries*>(built)->color(),
                  Drawn(clNavy))
            << "areas and fast lines are drawn in the series colour alone";
        if (auto* xy = qobject_cast<QXYSeries*>(built)) {
            EXPECT_TRUE(xy->pointsConfiguration().isEmpty());
        }
    } else {
        auto* xy = qobject_cast<QXYSeries*>(built);
        // The colours are stored by point index. A point without an entry yields an invalid
        // colour, which then fails the comparison.
        const auto configuration = xy->pointsConfiguration();
        QList<QColor> colours;
        for (int i = 0; i < 3; ++i)
            colours << configuration.value(i)
                           .value(QXYSeries::PointConfiguration::Color)
                           .value<QColor>();
        EXPECT_EQ(colours, pointColours);
        // The connecting line keeps the series colour; only the points differ.
        EXPECT_EQ(xy->color(), Drawn(clNavy));
    }
}

INSTANTIATE_TEST_SUITE_P(SevenClasses, ChartBuildByClass, ::testing::ValuesIn(SeriesClassCases()),
                         [](const ::testing::TestParamInfo<TSeriesClassCase>& Info) {
                             // The class name becomes part of the test name, so it has to be
                             // unique in the list and made of letters, digits or underscores.
                             return std::string(Info.param.ClassName);
                         });

// ---- Pies side by side

TEST(ChartBuildPies, PiesStandSideBySideEachUnderItsTitle) {
    TChartFixture f;
    f.AddSeries(&TPieSeries::staticMetaObject, QStringLiteral("North"), {1, 2});
    f.AddSeries(&TPieSeries::staticMetaObject, QStringLiteral("South"), {3, 4});
    f.AddSeries(&TPieSeries::staticMetaObject, QString(), {5});
    f.Chart()->Refresh();
    // The plot area is read further down, and it has its real size only after a layout.
    f.Chart()->grab(); // lays the chart out
    QList<qreal> positions;
    QList<qreal> sizes;
    for (QAbstractSeries* series : f.Built()->series()) {
        auto* pie = qobject_cast<QPieSeries*>(series);
        positions << pie->horizontalPosition();
        sizes << pie->pieSize();
    }
    ASSERT_EQ(positions.size(), 3);
    // Each of n pies is centred in its share of the width, at (2i + 1) / 2n. For three pies that
    // gives 1/6, 3/6 and 5/6.
    EXPECT_DOUBLE_EQ(positions[0], 1.0 / 6);
    EXPECT_DOUBLE_EQ(positions[1], 3.0 / 6);
    EXPECT_DOUBLE_EQ(positions[2], 5.0 / 6);
    EXPECT_EQ(sizes[0], sizes[2]);
    // Qt measures a pie against the shorter side of the plot, while the room for it is a third of
    // the width. The bound converts one into the other: for a plot of 600 by 300 it is 200 / 300,
    // about 0.67.
    EXPECT_LT(sizes[0], 1.0 / 3 * f.Built()->plotArea().width() /
                            std::min(f.Built()->plotArea().width(), f.Built()->plotArea().height()))
        << "a pie fits its third of the width";
    // The texts do not come in left-to-right order: the untitled third pie is listed second, under
    // its name.
    EXPECT_EQ(f.OverlayTexts(OverlayPieTitle), (QStringList{"North", "Series3", "South"}))
        << "a series without title goes by its name";
}

TEST(ChartBuildPies, DonutPercentMakesAHole) {
    TChartFixture f;
    // The cast holds because AddSeries is asked for a TPieSeries here; the percentage is not
    // available on the base class.
    auto* pie = static_cast<TPieSeries*>(f.AddSeries(&TPieSeries::staticMetaObject, "p", {1}));
    pie->SetDonutPercent(40);
    f.Chart()->Refresh();
    // The model counts the hole in percent and Qt as a fraction, so 40 becomes 0.4.
    EXPECT_DOUBLE_EQ(qobject_cast<QPieSeries*>(f.Built()->series()[0])->holeSize(), 0.4);
}

// ---- Bars and other series together

// Qt Charts makes a bar for every set in every category: a set per point would make the square
// of the point count.
TEST(ChartBuild, ColouredBarsShareASetPerColourWhenThePointsOutnumberTheColours) {
    TChartFixture f;
    QList<double> values;
    QStringList labels;
    for (int i = 0; i < 40; ++i) {
        // Values start at 1, so a 0 in a set can only mean that the point belongs to another set.
        values << i + 1;
        labels << QStringLiteral("P%1").arg(i);
    }
    TChartSeries* series = f.AddSeries(&TBarSeries::staticMetaObject, "Many", values, labels);
    series->SetColorEachPoint(true);
    f.Chart()->Refresh();
    auto* bars = qobject_cast<QAbstractBarSeries*>(f.Built()->series().value(0));
    ASSERT_NE(bars, nullptr);
    const QList<QBarSet*> sets = bars->barSets();
    // This has to hold before the sets are indexed below. With 16 colours the 40 points need 16 *
    // 40 = 640 bars, where a set per point would need 1600.
    ASSERT_EQ(sets.size(), DefaultColorCount) << "a set per palette colour";
    // Points 1, 17 and 33 leave the same remainder when divided by 16, so they share set 1, and
    // the set's label names all three.
    EXPECT_EQ(sets[1]->label(), "P1, P17, P33");
    EXPECT_EQ(sets[1]->color(), Drawn(GetDefaultColor(1)));
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < sets.size(); ++k) {
            // Every set has an entry for every category, zeros included, or the values would slide
            // to earlier positions.
            ASSERT_EQ(sets[k]->count(), 40);
            EXPECT_EQ(sets[k]->at(i), k == i % DefaultColorCount ? i + 1 : 0)
                << "point " << i << " set " << k;
        }
    }
    EXPECT_EQ(CategoryAxis(f.Built())->categories(), labels);
}

TEST(ChartBuild, BarsWithoutColorEachPointShareOneSeriesBesideOtherKinds) {
    TChartFixture f;
    f.AddSeries(&TBarSeries::staticMetaObject, "a", {1, 2}, {"x", "y"});
    f.AddSeries(&TLineSeries::staticMetaObject, "l", {3, 4});
    f.AddSeries(&TBarSeries::staticMetaObject, "b", {5, 6});
    auto* own = f.AddSeries(&TBarSeries::staticMetaObject, "c", {7, 8});
    // Point colours need a stacked series of their own, so this one leaves the bars that share a
    // series.
    own->SetColorEachPoint(true);
    f.Chart()->Refresh();
    QList<QAbstractSeries::SeriesType> types;
    for (QAbstractSeries* series : f.Built()->series())
        types << series->type();
    // The shared bars stand where the first of them was added. Series b therefore comes before the
    // line in the drawing, although it was added after it.
    EXPECT_EQ(types, (QList<QAbstractSeries::SeriesType>{QAbstractSeries::SeriesTypeBar,
                                                         QAbstractSeries::SeriesTypeLine,
                                                         QAbstractSeries::SeriesTypeStackedBar}));
    EXPECT_EQ(ValuesOf(f.Built()->series()[0]), (QList<QList<double>>{{1, 2}, {5, 6}}));
    QBarCategoryAxis* categories = CategoryAxis(f.Built());
    for (QAbstractSeries* series : f.Built()->series())
        EXPECT_TRUE(series->attachedAxes().contains(categories));
    // Series c is listed by its points. It has no labels of its own, so x and y come from the
    // categories that series a supplied.
    EXPECT_EQ(f.LegendLabels(), (QStringList{"a", "b", "l", "x", "y"}));
}

TEST(ChartBuild, SeriesLyingTheOtherWayThanTheFirstAreLeftOutWithAWarning) {
    TChartFixture f;
    f.AddSeries(&THorizBarSeries::staticMetaObject, "h", {1});
    f.AddSeries(&TBarSeries::staticMetaObject, "v", {2});
    f.AddSeries(&TLineSeries::staticMetaObject, "l", {3});
    f.AddSeries(&TPieSeries::staticMetaObject, "p", {4});
    // Has to exist before Refresh, as the warnings are given while the chart is built.
    TWarningCatcher warnings;
    f.Chart()->Refresh();
    QList<QAbstractSeries::SeriesType> types;
    for (QAbstractSeries* series : f.Built()->series())
        types << series->type();
    // The first series settles which way the chart lies. The upright bars and the line do not fit
    // horizontal bars and are dropped; the pie has no axes, so it is drawn in either case.
    EXPECT_EQ(types, (QList<QAbstractSeries::SeriesType>{QAbstractSeries::SeriesTypeHorizontalBar,
                                                         QAbstractSeries::SeriesTypePie}));
    // The warning goes by the series' name and not by its title, which is "v" here.
    EXPECT_TRUE(warnings.Saw(QStringLiteral("'Series2' is not drawn")));
    EXPECT_TRUE(warnings.Saw(QStringLiteral("'Series3' is not drawn")));
}

// ---- Categories and the value axis

TEST(ChartBuild, RepeatedAndMissingLabelsStillGiveOneCategoryPerIndex) {
    TChartFixture f;
    // Index 0 takes A from the first series and index 1 takes B from the second. Index 2 repeats A
    // and is told apart by zero-width spaces, and index 3 has no label in either series and shows
    // its number.
    f.AddSeries(&TBarSeries::staticMetaObject, "a", {1, 2, 3, 4}, {"A", "", "A", ""});
    f.AddSeries(&TBarSeries::staticMetaObject, "b", {1, 2, 3, 4}, {"", "B", "", ""});
    f.Chart()->Refresh();
    const QStringList categories = CategoryAxis(f.Built())->categories();
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(categories[0], "A");
    EXPECT_EQ(categories[1], "B") << "the first series with a label for the index gives it";
    EXPECT_NE(categories[2], "A") << "Qt's axis needs distinct categories";
    EXPECT_EQ(QString(categories[2]).remove(QChar(0x200B)), "A") << "but it reads the same";
    EXPECT_EQ(categories[3], "3");
}

// The bounds are one-sided, so an axis may be rounded outwards without failing the test.
struct TRangeCase {
    QList<double> Values;
    double AtMost;  // the axis' minimum is at most this
    double AtLeast; // its maximum at least this
};

TEST(ChartBuild, TheValueAxisSpansTheValuesAndZero) {
    // Zero stays on the axis whatever the signs are: 5 and 10 start it at 0 or below, -8 and -3
    // end it at 0 or above. With only zeros or no values at all it still has to cover 0 to 1.
    const TRangeCase cases[] = {
        {{5, 10}, 0, 10}, {{-8, -3}, -8, 0}, {{-4, 6}, -4, 6}, {{0, 0}, 0, 1}, {{}, 0, 1},
    };
    for (const TRangeCase& c : cases) {
        TChartFixture f;
        f.AddSeries(&TLineSeries::staticMetaObject, "s", c.Values);
        f.Chart()->Refresh();
        QValueAxis* values = ValueAxis(f.Built());
        ASSERT_NE(values, nullptr);
        EXPECT_LE(values->min(), c.AtMost) << c.Values.size() << " values";
        EXPECT_GE(values->max(), c.AtLeast) << c.Values.size() << " values";
        // A minimum equal to the maximum would leave nothing to scale by.
        EXPECT_LT(values->min(), values->max());
    }
}

TEST(ChartBuild, MarksGetRoomBeyondTheHighestAndLowestValue) {
    TChartFixture f;
    TChartSeries* series = f.AddSeries(&TBarSeries::staticMetaObject, "s", {-100, 300});
    f.Chart()->Refresh();
    // The plain limits are copied as numbers, because the next Refresh replaces the chart and its
    // axes.
    const double plainMax = ValueAxis(f.Built())->max();
    const double plainMin = ValueAxis(f.Built())->min();
    series->Marks()->SetVisible(true);
    f.Chart()->Refresh();
    // The values span 400, and marks need at least a tenth of that, 40, beyond each end: 340 and
    // -140. Without marks the axis ends exactly at the values.
    EXPECT_GE(ValueAxis(f.Built())->max(), 340);
    EXPECT_LE(ValueAxis(f.Built())->min(), -140);
    EXPECT_EQ(plainMax, 300);
    EXPECT_EQ(plainMin, -100);
}

TEST(ChartBuild, AValueAxisThatIsNotAutomaticKeepsItsRange) {
    TChartFixture f;
    f.AddSeries(&TBarSeries::staticMetaObject, "s", {5, 50});
    // With the automatic range off, the two set limits are used as they stand, even though the
    // value 50 lies outside them.
    f.Chart()->LeftAxis()->SetAutomatic(false);
    f.Chart()->LeftAxis()->SetMinimum(-10);
    f.Chart()->LeftAxis()->SetMaximum(20);
    f.Chart()->Refresh();
    EXPECT_EQ(ValueAxis(f.Built())->min(), -10);
    EXPECT_EQ(ValueAxis(f.Built())->max(), 20);
}

// ---- Chart settings

TEST(ChartBuild, TitleLegendAxesAndWallsComeFromTheModel) {
    TChartFixture f;
    f.AddSeries(&TBarSeries::staticMetaObject, "s", {1});
    f.Chart()->Title()->Add(QStringLiteral("Sale Orders Summerize Report"));
    // The title is shown as rich text. The lines are joined with a break tag, and the less-than
    // sign has to be escaped or it would be read as the start of a tag.
    f.Chart()->Title()->Add(QStringLiteral("a < b"));
    f.Chart()->Legend()->SetAlignment(laBottom);
    // Each axis is changed in a different respect and both respects are read back, so a setting
    // applied to the wrong axis would show.
    f.Chart()->BottomAxis()->SetVisible(false);
    f.Chart()->LeftAxis()->SetGridVisible(false);
    f.Chart()->BackWall()->SetColor(clYellow);
    f.Chart()->SetColor(clSilver);
    f.Chart()->Refresh();
    QChart* chart = f.Built();
    EXPECT_EQ(chart->title(), "Sale Orders Summerize Report<br>a &lt; b");
    EXPECT_TRUE(chart->legend()->isVisible());
    EXPECT_EQ(chart->legend()->alignment(), Qt::AlignBottom);
    EXPECT_FALSE(CategoryAxis(chart)->isVisible());
    EXPECT_TRUE(ValueAxis(chart)->isVisible());
    EXPECT_FALSE(ValueAxis(chart)->isGridLineVisible());
    EXPECT_EQ(chart->plotAreaBackgroundBrush().color(), Drawn(clYellow));
    EXPECT_EQ(chart->backgroundBrush().color(), Drawn(clSilver));

    // A hidden title reaches Qt as an empty text, so it takes no room, while the model keeps its
    // lines.
    f.Chart()->Title()->SetVisible(false);
    f.Chart()->Legend()->SetVisible(false);
    f.Chart()->Refresh();
    EXPECT_EQ(f.Built()->title(), QString());
    EXPECT_FALSE(f.Built()->legend()->isVisible());
}

TEST(ChartBuild, MarginsAddToQtChartsOwn) {
    TChartFixture f;
    f.Chart()->Refresh();
    // Qt's own margins are measured and not assumed, and they are copied before the chart is
    // replaced. QMargins takes left, top, right, bottom, so 10 and 4 belong in the first and last
    // places.
    const QMargins base = f.Built()->margins();
    f.Chart()->SetMarginLeft(10);
    f.Chart()->SetMarginBottom(4);
    f.Chart()->Refresh();
    EXPECT_EQ(f.Built()->margins(), base + QMargins(10, 0, 0, 4));
}

TEST(ChartBuild, ThreeDSettingsAreKeptButDrawNothingNew) {
    TChartFixture f;
    f.AddSeries(&TBarSeries::staticMetaObject, "s", {1});
    f.Chart()->Refresh();
    QChart* flat = f.Built();
    f.Chart()->SetView3D(true);
    f.Chart()->SetChart3DPercent(40);
    f.Chart()->Refresh();
    EXPECT_TRUE(f.Chart()->View3D());
    EXPECT_EQ(f.Chart()->Chart3DPercent(), 40);
    // The same pointer means that the chart was not even built again: these settings are stored
    // without marking the drawing as out of date.
    EXPECT_EQ(f.Built(), flat) << "the 3-D view does not change the flat drawing";
    TWarningCatcher warnings;
    // Zero is refused with a single warning, and the earlier 40 is kept.
    f.Chart()->SetChart3DPercent(0);
    EXPECT_EQ(f.Chart()->Chart3DPercent(), 40);
    EXPECT_EQ(warnings.Messages().size(), 1);
}

TEST(ChartBuild, ZoomPercentZoomsTheShownChartAndUndoZoomResetsIt) {
    TChartFixture f;
    f.AddSeries(&TLineSeries::staticMetaObject, "s", {0, 10, 20, 30});
    f.Chart()->Refresh();
    // Zooming works on the chart the view shows, and a newly built chart enters the view only when
    // it is painted.
    f.Chart()->grab();
    const double span = ValueAxis(f.Built())->max() - ValueAxis(f.Built())->min();
    f.Chart()->ZoomPercent(200);
    EXPECT_TRUE(f.Chart()->Zoomed());
    // At 200 percent half of the span remains visible. One percent of the span is allowed for
    // rounding to pixels.
    EXPECT_NEAR(ValueAxis(f.Built())->max() - ValueAxis(f.Built())->min(), span / 2, span / 100);
    f.Chart()->UndoZoom();
    EXPECT_FALSE(f.Chart()->Zoomed());
    TWarningCatcher warnings;
    // Zero percent has no meaning as a zoom: it gives one warning and leaves the chart unzoomed.
    f.Chart()->ZoomPercent(0);
    EXPECT_EQ(warnings.Messages().size(), 1);
    EXPECT_FALSE(f.Chart()->Zoomed());
}

// ---- When the chart is built

TEST(ChartRefresh, ChangesAreDrawnOnceFromTheEventLoop) {
    TChartFixture f;
    f.Chart()->Refresh();
    QChart* before = f.Built();
    // With a null class a bar series is created, which the cast further down relies on.
    TChartSeries* series = CreateNewSeries(f.Owner(), f.Chart(), nullptr);
    for (int i = 0; i < 100; ++i)
        series->Add(i);
    EXPECT_EQ(f.Built(), before) << "nothing is built per change";
    // The changes have only asked for a build; it runs when the event loop gets its turn.
    QCoreApplication::processEvents();
    QChart* after = f.Built();
    ASSERT_NE(after, before);
    ASSERT_EQ(after->series().size(), 1);
    EXPECT_EQ(qobject_cast<QAbstractBarSeries*>(after->series()[0])->barSets()[0]->count(), 100);
    // A second turn would carry out any further build still waiting, so an unchanged pointer shows
    // that the hundred additions led to one.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Built(), after) << "one build for all the changes";
}

TEST(ChartRefresh, NothingIsBuiltDuringAnUpdateAndEndUpdateBuildsAtOnce) {
    TChartFixture f;
    f.Chart()->Refresh();
    QChart* before = f.Built();
    f.Chart()->BeginUpdate();
    // Updates nest, and each BeginUpdate needs its own EndUpdate before anything is drawn.
    f.Chart()->BeginUpdate();
    TChartSeries* series = f.AddSeries(&TPieSeries::staticMetaObject, "p", {1, 2});
    // Even an explicit Refresh builds nothing during an update, and neither does the event loop
    // below.
    f.Chart()->Refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Built(), before);
    f.Chart()->EndUpdate();
    EXPECT_EQ(f.Built(), before) << "only the outermost EndUpdate builds";
    f.Chart()->EndUpdate();
    ASSERT_NE(f.Built(), before);
    EXPECT_EQ(f.Built()->series().size(), 1);
    // This change is still waiting when the empty update begins. EndUpdate builds what is
    // outstanding from before the update too, not just what changed inside it.
    series->SetTitle(QStringLiteral("changed"));
    QChart* built = f.Built();
    f.Chart()->BeginUpdate();
    f.Chart()->EndUpdate();
    EXPECT_NE(f.Built(), built) << "a change before the update is built by its EndUpdate";
}

// Regression: the value axis read "6000000.0" and "30000000000.0" (Qt's printf format). Its
// labels are written by the axis' pattern: grouped digits without trailing zeros by default.
TEST(ChartAxes, ValueLabelsAreWrittenByTheAxisPattern) {
    const struct {
        const char* Format; // empty: the default
        const char* Expected;
    } cases[] = {{"", "30,000,000,000"}, {"#,##0.00", "30,000,000,000.00"}};
    for (const auto& c : cases) {
        TChartFixture f;
        // An empty format skips the call, so that case tests the axis with the pattern it has from
        // the start.
        if (*c.Format) f.Chart()->LeftAxis()->SetAxisValuesFormat(QString::fromLatin1(c.Format));
        f.AddSeries(&TBarSeries::staticMetaObject, "s", {6e6, 3e10}, {"a", "b"});
        f.Chart()->Refresh();
        // QCategoryAxis derives from QValueAxis, so ValueAxis finds it and the cast shows whether
        // the ticks carry written labels.
        auto* axis = qobject_cast<QCategoryAxis*>(ValueAxis(f.Built()));
        ASSERT_NE(axis, nullptr) << "labelled at its ticks";
        const QStringList labels = axis->categoriesLabels();
        EXPECT_TRUE(labels.contains(QString::fromLatin1(c.Expected)))
            << labels.join(" ").toStdString();
        // Applies to the default pattern alone, which drops trailing zeros; the second pattern
        // asks for two decimals.
        for (const QString& label : labels)
            EXPECT_FALSE(*c.Format == 0 && label.endsWith(".0")) << label.toStdString();
    }
}

// Regression: with 20 to 60 categories in a wide window their labels collapsed to "...". Labels
// that do not fit side by side are turned upright, and thinned when even so they would touch.
TEST(ChartAxes, CrowdedCategoryLabelsAreTurnedAndThinned) {
    // At a width of 800 three labels fit side by side and stay level. Forty have about 20 pixels
    // each and are turned upright, and with four hundred at about 2 pixels each many have to be
    // left out as well.
    const struct {
        int Categories;
        int Angle;
        bool Thinned;
    } cases[] = {{3, 0, false}, {40, -90, false}, {400, -90, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Categories);
        TChartFixture f;
        f.Chart()->resize(800, 400);
        QList<double> values;
        QStringList labels;
        for (int i = 0; i < c.Categories; ++i) {
            values << i + 1;
            // Quarters advance with i and the year after every four: i = 5 gives "Q2, 2004". All
            // labels are distinct and begin with Q.
            labels << QStringLiteral("Q%1, %2").arg(i % 4 + 1).arg(2003 + i / 4);
        }
        f.AddSeries(&TBarSeries::staticMetaObject, "s", values, labels);
        f.Chart()->Refresh();
        f.Chart()->grab(); // lays the chart out at the view's size
        // Reads the chart the view shows, since turning and thinning depend on the size it is laid
        // out at.
        QBarCategoryAxis* axis = CategoryAxis(f.Chart()->chart());
        ASSERT_NE(axis, nullptr);
        EXPECT_EQ(axis->labelsAngle(), c.Angle);
        int written = 0;
        // A thinned category still exists on the axis but no longer carries its text, so counting
        // the entries that begin with Q counts the labels really written.
        for (const QString& label : axis->categories())
            if (label.startsWith(u'Q')) ++written;
        if (c.Thinned)
            EXPECT_LT(written, c.Categories / 2);
        else
            EXPECT_EQ(written, c.Categories);
    }
}

// A category label as it is drawn on the screen: its text and where it stands in the scene.
struct TDrawnLabel {
    QString Text;
    QRectF Rect;
};

// The texts a shown chart draws beside the plot on the categories' side (below it, or left of it
// for horizontal bars): Qt's own texts that are visible in a colour that shows, the category
// axis' title among them, and the overlay's category labels; without the zero-width spaces that
// keep places.
QList<TDrawnLabel> DrawnCategoryTexts(QChart& Chart, bool Vertical) {
    const QRectF plot = Chart.plotArea();
    QList<TDrawnLabel> drawn;
    for (QGraphicsItem* item : Chart.scene()->items()) {
        if (!item->isVisible()) continue;
        QString text;
        if (auto* qtText = dynamic_cast<QGraphicsTextItem*>(item)) {
            // A text in a fully transparent colour still takes part in Qt's layout but cannot be
            // seen, so it must not count as drawn.
            if (qtText->defaultTextColor().alpha() == 0) continue;
            text = qtText->toPlainText();
        } else if (item->data(OverlayItemKey).toString() == QLatin1String(OverlayCategoryLabel)) {
            // The item key tells what kind of item this is, and the cast relies on overlay
            // category labels being simple text items.
            text = static_cast<QGraphicsSimpleTextItem*>(item)->text();
        } else {
            continue;
        }
        text.remove(QChar(0x200B));
        QRectF rect = item->sceneBoundingRect();
        if (auto* qtText = dynamic_cast<QGraphicsTextItem*>(item)) {
            // A text item's rectangle includes empty padding. Unless it is taken off, two labels
            // whose padding merely overlaps would be reported as touching.
            const qreal margin = qtText->document()->documentMargin(); // around the text
            rect.adjust(margin, margin, -margin, -margin);
        }
        // The centre decides which side a text belongs to, so a label that reaches a little past
        // the corner of the plot is still found.
        const QPointF at = rect.center();
        // Along the axis one pixel of slack is allowed for rounding. The legend, the chart title
        // and the other axis fall outside the chosen strip.
        const bool beside =
            Vertical
                ? at.x() < plot.left() && at.y() >= plot.top() - 1 && at.y() <= plot.bottom() + 1
                : at.y() > plot.bottom() && at.x() >= plot.left() - 1 && at.x() <= plot.right() + 1;
        if (beside && !text.isEmpty()) drawn.append({text, rect});
    }
    return drawn;
}

// Regression: at the demo's 688 pixels with 60 customers the upright labels still read "…": Qt
// Charts cuts every label to its category's share of the axis, turned or not. In a shown window,
// without a grab: every label drawn is a whole category text, none touches another or the axis'
// title, and the labels written are as many as the axis has room for (every category, or about
// one per line of text upright, fewer where they must stand level).
TEST(ChartAxes, CategoryLabelsAreDrawnWholeAndApartHoweverCrowded) {
    const struct {
        const char* Name;
        TChartSeriesClass Class;
        int Categories;
        int Height;
        bool Quarters; // the labels are quarters ("Q1, 2003"), else customer numbers
        bool Vertical; // horizontal bars: the categories stand on the left
        int Room;      // the labels written at least: the length over this many lines
    } cases[] = {
        {"3 bars", &TBarSeries::staticMetaObject, 3, 300, false, false, 2},
        {"60 customers", &TBarSeries::staticMetaObject, 60, 300, false, false, 2},
        {"60 customers, a low chart", &TBarSeries::staticMetaObject, 60, 200, false, false, 2},
        {"20 quarters, a low chart", &TBarSeries::staticMetaObject, 20, 200, true, false, 6},
        {"20 quarters", &TBarSeries::staticMetaObject, 20, 400, true, false, 2},
        {"400 bars", &TBarSeries::staticMetaObject, 400, 300, false, false, 2},
        {"60 line points", &TLineSeries::staticMetaObject, 60, 300, false, false, 2},
        {"8 horizontal bars", &THorizBarSeries::staticMetaObject, 8, 300, false, true, 2},
        {"60 horizontal bars", &THorizBarSeries::staticMetaObject, 60, 300, false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TChartFixture f;
        // The window is resized along with the chart, because this test shows it for real and lays
        // it out at this size.
        f.Owner()->resize(688, c.Height);
        f.Chart()->resize(688, c.Height);
        f.Chart()->BottomAxis()->Title()->SetCaption("Customer");
        QList<double> values;
        QStringList labels;
        for (int i = 0; i < c.Categories; ++i) {
            values << (i % 7 + 1) * 1000.0;
            // The customer numbers run 1000, 1011, 1022 and so on, all distinct and four digits
            // long even for 400 bars. A cut label therefore cannot pass for another whole one.
            labels << (c.Quarters ? QStringLiteral("Q%1, %2").arg(i % 4 + 1).arg(2003 + i / 4)
                                  : QString::number(1000 + i * 11));
        }
        f.AddSeries(c.Class, "s", values, labels);
        f.Chart()->Refresh();
        f.Owner()->show();
        // The labels are placed for the size the window really gets, so the test waits until it is
        // on screen and then lets pending events finish.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Owner()));
        QCoreApplication::processEvents();
        QChart& chart = *f.Chart()->chart();
        // Confirms that the chart measured below is the latest one and not an earlier chart still
        // in the view.
        ASSERT_EQ(&chart, f.Built());

        const QList<TDrawnLabel> drawn = DrawnCategoryTexts(chart, c.Vertical);
        QStringList cut, touching;
        int written = 0;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            // The axis title is no category, so it is left out of the count and of the cut labels,
            // but it still takes part in the overlap test.
            const bool title = drawn[i].Text == QLatin1String("Customer");
            if (!title && !labels.contains(drawn[i].Text)) cut << drawn[i].Text;
            if (!title) ++written;
            // Starting after i compares each pair once and never a text with itself.
            for (qsizetype j = i + 1; j < drawn.size(); ++j)
                if (drawn[i].Rect.intersects(drawn[j].Rect))
                    touching << drawn[i].Text + " & " + drawn[j].Text;
        }
        // The offending texts are joined and compared with an empty string, so a failure prints
        // exactly which labels were wrong.
        EXPECT_EQ(cut.join(" | ").toStdString(), "") << "labels drawn cut, or not a category's";
        EXPECT_EQ(touching.join(" | ").toStdString(), "") << "texts drawn over each other";
        const qreal length = c.Vertical ? chart.plotArea().height() : chart.plotArea().width();
        const qreal line = QFontMetricsF(CategoryAxis(&chart)->labelsFont()).height();
        // The least number wanted depends on the real plot. With a length of 600, a line height of
        // 15 and Room 2 it is 600 / 30 = 20 labels, and for a chart of three categories it is
        // simply 3.
        EXPECT_GE(written, std::min<int>(c.Categories, int(length / (c.Room * line))))
            << "too few labels written";
    }
}

TEST(ChartRefresh, EveryChangeOfASettingOrASeriesIsDrawnAtTheNextRefresh) {
    using TChange = std::function<void(TCustomChart&, TChartSeries&)>;
    // Each change receives both the chart and the series, so settings of either kind fit into one
    // table. The bar width entry casts to TBarSeries, which holds because the loop below creates
    // that class.
    const std::pair<const char*, TChange> changes[] = {
        {"title", [](TCustomChart& c, TChartSeries&) { c.Title()->Add("t"); }},
        {"axis title",
         [](TCustomChart& c, TChartSeries&) { c.BottomAxis()->Title()->SetCaption("x"); }},
        {"axis range", [](TCustomChart& c, TChartSeries&) { c.LeftAxis()->SetMaximum(9); }},
        {"legend", [](TCustomChart& c, TChartSeries&) { c.Legend()->SetAlignment(laTop); }},
        {"wall", [](TCustomChart& c, TChartSeries&) { c.BackWall()->SetVisible(false); }},
        {"margin", [](TCustomChart& c, TChartSeries&) { c.SetMarginTop(3); }},
        {"colour", [](TCustomChart& c, TChartSeries&) { c.SetColor(clAqua); }},
        {"series colour", [](TCustomChart&, TChartSeries& s) { s.SetSeriesColor(clLime); }},
        {"marks style", [](TCustomChart&, TChartSeries& s) { s.Marks()->SetStyle(smsLabel); }},
        {"value format", [](TCustomChart&, TChartSeries& s) { s.SetValueFormat("0.0"); }},
        {"bar width", [](TCustomChart&,
                         TChartSeries& s) { static_cast<TBarSeries&>(s).SetBarWidthPercent(50); }},
        {"point", [](TCustomChart&, TChartSeries& s) { s.SetLabel(0, "z"); }},
    };
    for (const auto& [what, change] : changes) {
        // A new chart for every change, so that each has to cause the rebuild by itself and cannot
        // profit from the one before it.
        TChartFixture f;
        TChartSeries* series = f.AddSeries(&TBarSeries::staticMetaObject, "s", {1}, {"a"});
        f.Chart()->Refresh();
        QChart* before = f.Built();
        change(*f.Chart(), *series);
        // Refresh builds only when something was marked as changed. A setter that forgets to mark
        // its change leaves the old chart in place and is named by the message.
        f.Chart()->Refresh();
        EXPECT_NE(f.Built(), before) << what;
    }
}

TEST(ChartRefresh, AnUnchangedModelIsNotBuiltAgain) {
    TChartFixture f;
    f.AddSeries(&TBarSeries::staticMetaObject, "s", {1});
    f.Chart()->Refresh();
    QChart* built = f.Built();
    f.Chart()->Refresh();
    // Setting a value that is already there must not count as a change, or harmless assignments
    // would cost a full build.
    f.Chart()->Title()->SetText({});     // already empty
    f.Chart()->Series(0)->SetTitle("s"); // already so
    // Gives a build that was wrongly asked for the chance to run before the pointers are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Built(), built);
}

TEST(ChartRefresh, TheViewShowsTheBuiltChartFromItsNextPaint) {
    TChartFixture f;
    f.AddSeries(&TBarSeries::staticMetaObject, "s", {1});
    f.Chart()->Refresh();
    QChart* built = f.Built();
    EXPECT_NE(f.Chart()->chart(), built) << "built outside the view";
    // Grabbing paints the view, and it is the paint that puts the built chart into it.
    f.Chart()->grab();
    EXPECT_EQ(f.Chart()->chart(), built);
    EXPECT_EQ(f.Built(), built);
    // The chart was built outside the view, so it has to be given the viewport's size when it is
    // taken in.
    EXPECT_EQ(built->size(), QSizeF(f.Chart()->viewport()->size()));
}

} // namespace

} // namespace pivra
