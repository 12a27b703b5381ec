// The series model of the chart kit: points, colours, marks, Assign, linked series, the series
// list of a chart and the series factory. Nothing here looks at the drawing (chartbuild_test).

#include "chart/chartpalette.h"
#include "chart/charttesting.h"
#include "platform/classname.h"
#include "platform/classregistry.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// ---- Points

TEST(ChartSeriesPoints, AddKeepsValueLabelAndColourPerPoint) {
    // Add returns the index of the point it appended, so three calls give 0, 1 and 2. A call that
    // leaves out the label or the colour stores an empty string or clDefault, which keeps the
    // three lists equally long.
    TBarSeries series;
    EXPECT_EQ(series.Add(1.5, QStringLiteral("a")), 0);
    EXPECT_EQ(series.Add(-2), 1);
    EXPECT_EQ(series.Add(3, QStringLiteral("c"), clNavy), 2);

    ASSERT_EQ(series.Count(), 3);
    EXPECT_EQ(series.Values(), (QList<double>{1.5, -2, 3}));
    EXPECT_EQ(series.Labels(), (QStringList{"a", "", "c"}));
    EXPECT_EQ(series.PointColors(), (QList<TColor>{clDefault, clDefault, clNavy}));
    EXPECT_EQ(series.Value(1), -2);
    EXPECT_EQ(series.Label(2), "c");
    EXPECT_EQ(series.PointColor(2), clNavy);
}

// Each class gets a fixture of its own, because a series joining a chart takes the first palette
// colour still free. In one shared chart only the first class would be given GetDefaultColor(0).
TEST(ChartSeriesPoints, EveryClassKeepsPointsAndSettingsTheSameWay) {
    for (const TSeriesClassCase& c : SeriesClassCases()) {
        TChartFixture f;
        TChartSeries* series = f.AddSeries(c.Class, QStringLiteral("North"), {4, 5}, {"a", "b"});
        series->Add(6, QStringLiteral("c"), clOlive);
        EXPECT_EQ(series->Values(), (QList<double>{4, 5, 6})) << c.ClassName;
        EXPECT_EQ(series->Labels(), (QStringList{"a", "b", "c"})) << c.ClassName;
        // The point's own colour must win in the pie too, which otherwise colours its points from
        // the palette.
        EXPECT_EQ(series->ValueColor(2), clOlive) << c.ClassName;
        EXPECT_EQ(series->Title(), "North") << c.ClassName;
        EXPECT_EQ(series->SeriesColor(), GetDefaultColor(0)) << c.ClassName;
        EXPECT_TRUE(series->Active()) << c.ClassName;
    }
}

// AddArray appends, so the 9 added before stays at index 0. The array of three values comes with
// one label and two colours; the missing entries are filled with empty strings and clDefault
// rather than shifting later points.
TEST(ChartSeriesPoints, AddArrayPadsShortLabelAndColourLists) {
    TLineSeries series;
    series.Add(9, QStringLiteral("first"));
    series.AddArray({1, 2, 3}, {QStringLiteral("x")}, {clRed, clBlue});

    EXPECT_EQ(series.Values(), (QList<double>{9, 1, 2, 3}));
    EXPECT_EQ(series.Labels(), (QStringList{"first", "x", "", ""}));
    EXPECT_EQ(series.PointColors(), (QList<TColor>{clDefault, clRed, clBlue, clDefault}));
}

// Before the Delete the lists are 10, 2, 3 and a, b, z and red, default, blue. Deleting index 1
// must drop the middle entry from all three; a list that was missed would pair a later value with
// the wrong label or colour.
TEST(ChartSeriesPoints, EditingAndDeletingKeepTheListsInStep) {
    TPointSeries series;
    series.AddArray({1, 2, 3}, {"a", "b", "c"}, {clRed, clGreen, clBlue});
    series.SetValue(0, 10);
    series.SetLabel(2, QStringLiteral("z"));
    series.SetPointColor(1, clDefault);
    series.Delete(1);

    EXPECT_EQ(series.Values(), (QList<double>{10, 3}));
    EXPECT_EQ(series.Labels(), (QStringList{"a", "z"}));
    EXPECT_EQ(series.PointColors(), (QList<TColor>{clRed, clBlue}));
    series.Clear();
    EXPECT_EQ(series.Count(), 0);
    EXPECT_TRUE(series.Labels().isEmpty());
    EXPECT_TRUE(series.PointColors().isEmpty());
}

// With one point the only valid index is 0, so 1 is the first index past the end and -1 the first
// before it. Reads answer with a neutral value and writes are dropped.
TEST(ChartSeriesPoints, AnIndexOutOfRangeWarnsAndChangesNothing) {
    TBarSeries series;
    series.Add(1, QStringLiteral("a"));
    TWarningCatcher warnings;

    EXPECT_EQ(series.Value(1), 0);
    EXPECT_EQ(series.Label(-1), QString());
    EXPECT_EQ(series.PointColor(5), clDefault);
    EXPECT_EQ(series.MarkText(1), QString());
    series.SetValue(1, 7);
    series.SetLabel(1, QStringLiteral("b"));
    series.Delete(-1);

    // The range in the text runs from 0 to Count() - 1, hence 0 .. 0 for a single point. The class
    // name in front is that of the actual series.
    EXPECT_TRUE(
        warnings.Saw(QStringLiteral("TBarSeries: SetValue: point 1 out of range (0 .. 0)")));
    // Four reads (Value, Label, PointColor, MarkText) and three writes (SetValue, SetLabel,
    // Delete) warn once each.
    EXPECT_EQ(warnings.Messages().size(), 7);
    EXPECT_EQ(series.Values(), QList<double>{1});
    EXPECT_EQ(series.Labels(), QStringList{"a"});
}

// ---- Colours

TEST(ChartSeriesColours, ValueColorIsThePointsOwnElseThePaletteWithColorEachPointElseTheSeries) {
    TBarSeries series;
    series.SetSeriesColor(clTeal);
    // The three points cover the three cases: no colour given, a real colour, and clNone, which
    // has to fall through just as clDefault does.
    series.AddArray({1, 2, 3}, {}, {clDefault, clMaroon, clNone});

    EXPECT_EQ(series.ValueColor(0), clTeal);
    EXPECT_EQ(series.ValueColor(1), clMaroon);
    EXPECT_EQ(series.ValueColor(2), clTeal) << "clNone is no colour of its own";

    // The palette is indexed by the point's position, not by how many points still need a colour:
    // point 2 gets entry 2 although point 1 keeps its maroon and uses no entry.
    series.SetColorEachPoint(true);
    EXPECT_EQ(series.ValueColor(0), GetDefaultColor(0));
    EXPECT_EQ(series.ValueColor(1), clMaroon);
    EXPECT_EQ(series.ValueColor(2), GetDefaultColor(2));
}

// Distinct entries keep neighbouring series apart, and the index wraps in both directions with a
// period of sixteen: 17 gives entry 1 and -1 gives entry 15. A bare C++ remainder would leave -1
// negative, so the lower end needs its own check.
TEST(ChartSeriesColours, PaletteHasSixteenDistinctNamedColoursAndWraps) {
    QList<TColor> seen;
    for (int i = 0; i < DefaultColorCount; ++i) {
        const TColor color = GetDefaultColor(i);
        EXPECT_FALSE(seen.contains(color)) << "colour " << i << " repeats";
        EXPECT_TRUE(ColorToIdent(color).has_value()) << "colour " << i << " has no form text";
        seen << color;
    }
    EXPECT_EQ(GetDefaultColor(16), GetDefaultColor(0));
    EXPECT_EQ(GetDefaultColor(17), GetDefaultColor(1));
    EXPECT_EQ(GetDefaultColor(-1), GetDefaultColor(15));
}

// The series here belong to no chart, so the default comes from the class itself and not from
// joining one.
TEST(ChartSeriesColours, PiesColourEachPointByDefault) {
    EXPECT_TRUE(TPieSeries().ColorEachPoint());
    EXPECT_FALSE(TBarSeries().ColorEachPoint());
    EXPECT_FALSE(TLineSeries().ColorEachPoint());
}

// ---- Marks

struct TMarkCase {
    // Point is an index into the three points that the test below adds, and Expected is the
    // complete mark text, with separators and percent sign.
    TSeriesMarksStyle Style;
    int Point;
    const char* Expected;
};

// Percentages are taken of the sum of absolute values, and the sign of the point is kept: 1234.5 /
// 1500 gives 82.3 %, -250 / 1500 gives -16.67 %, and 15.5 / 1500 gives 1.03 %. Where the label is
// empty, the label styles fall back to the value, or to the percentage for smsLabelPercent,
// without a leading space.
TEST(ChartSeriesMarks, MarkTextFollowsTheStyle) {
    // Points 1234.5 "North", -250 (no label), 15.5 "South"; the total of absolute values is 1500.
    const TMarkCase cases[] = {
        {smsValue, 0, "1,234.5"},
        {smsValue, 1, "-250"},
        {smsPercent, 0, "82.3 %"},
        {smsPercent, 1, "-16.67 %"},
        {smsLabel, 0, "North"},
        {smsLabel, 1, "-250"},
        {smsLabelValue, 2, "South 15.5"},
        {smsLabelValue, 1, "-250"},
        {smsLabelPercent, 2, "South 1.03 %"},
        {smsLabelPercent, 1, "-16.67 %"},
    };
    TBarSeries series;
    series.AddArray({1234.5, -250, 15.5}, {"North", "", "South"});
    // One series serves all cases, since MarkText is worked out from the style set at the time of
    // the call; nothing of an earlier style may linger.
    for (const TMarkCase& c : cases) {
        series.Marks()->SetStyle(c.Style);
        EXPECT_EQ(series.MarkText(c.Point), QString::fromUtf8(c.Expected))
            << "style " << int(c.Style) << ", point " << c.Point;
    }
}

// Two zero values make the total 0, and the percentage must then read 0 instead of coming from a
// division by zero.
TEST(ChartSeriesMarks, FormatsAreTheSeriesOwnAndAZeroTotalGivesZeroPercent) {
    TPieSeries series;
    series.AddArray({0, 0}, {"a", "b"});
    series.Marks()->SetStyle(smsPercent);
    EXPECT_EQ(series.MarkText(0), "0 %");

    // The total is now 2 + 0, so point 0 holds all of it. The quotes in the format make the
    // percent sign literal text and do not appear in the mark.
    series.SetValue(0, 2);
    series.SetPercentFormat(QStringLiteral("0.0'%'"));
    EXPECT_EQ(series.MarkText(0), "100.0%");
    series.SetValueFormat(QStringLiteral("0.00"));
    series.Marks()->SetStyle(smsValue);
    EXPECT_EQ(series.MarkText(0), "2.00");
}

// ---- Assign

TEST(ChartSeriesAssign, CopiesTheSettingsButNotNamePointsOrChart) {
    // The source sits in a chart and has points, so the test can tell that neither is taken over.
    // Every setting is moved off its usual value first, as a copy that did nothing would otherwise
    // pass.
    TChartFixture f;
    TChartSeries* source = f.AddSeries(&TBarSeries::staticMetaObject, "Template", {1, 2});
    TBarSeries source2;
    source->SetActive(false);
    source->SetColorEachPoint(true);
    source->SetSeriesColor(clPurple);
    source->Marks()->SetVisible(true);
    source->Marks()->SetStyle(smsLabelPercent);
    source->SetValueFormat(QStringLiteral("0.0"));
    source->SetPercentFormat(QStringLiteral("0'%'"));
    source->SetIdentifier(QStringLiteral("Template: SaleYear"));
    source->SetStyle(TChartSeriesStyle::fromInt(45));
    // The data source is a setting and is copied as a link. From here on the source's points are
    // those of source2, which has none.
    source->SetDataSource(&source2);

    TBarSeries copy;
    copy.setObjectName(QStringLiteral("Copy"));
    copy.Add(7);
    copy.Assign(source);

    EXPECT_FALSE(copy.Active());
    EXPECT_TRUE(copy.ColorEachPoint());
    EXPECT_EQ(copy.SeriesColor(), clPurple);
    EXPECT_EQ(copy.Title(), "Template");
    EXPECT_TRUE(copy.Marks()->Visible());
    EXPECT_EQ(copy.Marks()->Style(), smsLabelPercent);
    EXPECT_EQ(copy.ValueFormat(), "0.0");
    EXPECT_EQ(copy.PercentFormat(), "0'%'");
    EXPECT_EQ(copy.Identifier(), "Template: SaleYear");
    EXPECT_EQ(copy.Style().toInt(), 45);
    EXPECT_EQ(copy.DataSource(), &source2);

    EXPECT_EQ(copy.objectName(), "Copy");
    EXPECT_EQ(copy.ParentChart(), nullptr);
    EXPECT_EQ(source->ParentChart(), f.Chart());
    // Once unlinked, the copy is empty: its own 7 gave way to the link to the empty source2, and
    // the template's 1 and 2 were never copied.
    copy.SetDataSource(nullptr);
    EXPECT_EQ(copy.Values(), (QList<double>{}))
        << "the points came from the data source, not from the assigned series";
}

// The values chosen differ from the defaults, such as 0 for the donut and 70 for the bar width, so
// a setting that Assign skipped would show.
TEST(ChartSeriesAssign, ClassSettingsCopyBetweenSeriesOfTheSameClassOnly) {
    TPieSeries pie;
    pie.SetDonutPercent(40);
    TPieSeries pieCopy;
    pieCopy.Assign(&pie);
    EXPECT_EQ(pieCopy.DonutPercent(), 40);

    THorizBarSeries bars;
    bars.SetBarWidthPercent(30);
    TBarSeries barCopy;
    barCopy.Assign(&bars);
    EXPECT_EQ(barCopy.BarWidthPercent(), 30) << "both bar classes share their bar settings";

    TLineSeries line;
    line.SetLineWidth(5);
    line.SetPointerVisible(false);
    line.SetPointerSize(12);
    line.SetTitle(QStringLiteral("line"));
    TLineSeries lineCopy;
    lineCopy.Assign(&line);
    EXPECT_EQ(lineCopy.LineWidth(), 5);
    EXPECT_FALSE(lineCopy.PointerVisible());
    EXPECT_EQ(lineCopy.PointerSize(), 12);

    TFastLineSeries fast;
    // The fast line must keep its own width of 1 although the source's is 5, while the title,
    // common to all series, still arrives.
    fast.Assign(&line);
    EXPECT_EQ(fast.Title(), "line") << "the common settings still copy";
    EXPECT_EQ(fast.LineWidth(), 1) << "a line's settings are not a fast line's";
}

// TOther is a TPersistent and so a legal argument, but no series. It and a null source both raise
// EConvertError, and the title shows that nothing was altered before the throw.
TEST(ChartSeriesAssign, ANonSeriesSourceRaisesAndChangesNothing) {
    struct TOther : TPersistent {};
    TOther other;
    TBarSeries series;
    series.SetTitle(QStringLiteral("kept"));
    EXPECT_THROW(series.Assign(&other), EConvertError);
    EXPECT_THROW(series.Assign(nullptr), EConvertError);
    EXPECT_EQ(series.Title(), "kept");
}

// Unlike AddArray, AssignValues replaces what is there, so the 99 goes. It works between different
// classes, because the points are kept the same way in all of them.
TEST(ChartSeriesAssign, AssignValuesCopiesThePoints) {
    TAreaSeries source;
    source.AddArray({1, 2}, {"a", "b"}, {clRed});
    TPointSeries copy;
    copy.Add(99);
    copy.AssignValues(source);
    EXPECT_EQ(copy.Values(), (QList<double>{1, 2}));
    EXPECT_EQ(copy.Labels(), (QStringList{"a", "b"}));
    EXPECT_EQ(copy.PointColors(), (QList<TColor>{clRed, clDefault}));
}

// ---- Linked series

TEST(ChartLinkedSeries, ASeriesTakesItsPointsFromItsDataSourceAndFollowsIt) {
    TBarSeries source;
    source.AddArray({1, 2}, {"a", "b"});
    // The link takes the place of the series' own points: the 50 is no longer seen. Later changes
    // to the source, whether a new point or an edited value, show in the linked series without
    // another call.
    TLineSeries linked;
    linked.Add(50);
    linked.SetDataSource(&source);

    EXPECT_EQ(source.LinkedSeries(), QList<TChartSeries*>{&linked});
    EXPECT_EQ(linked.Values(), (QList<double>{1, 2}));
    EXPECT_EQ(linked.Labels(), (QStringList{"a", "b"}));

    source.Add(3, QStringLiteral("c"), clLime);
    source.SetValue(0, 10);
    EXPECT_EQ(linked.Count(), 3);
    EXPECT_EQ(linked.Value(0), 10);
    EXPECT_EQ(linked.PointColor(2), clLime);
}

// The links are made while all three series are empty, so the points can reach the third only by
// being passed on through the second.
TEST(ChartLinkedSeries, ChangesPassDownAChainOfLinks) {
    TBarSeries first;
    TBarSeries second;
    TBarSeries third;
    second.SetDataSource(&first);
    third.SetDataSource(&second);
    first.AddArray({4, 5});
    EXPECT_EQ(third.Values(), (QList<double>{4, 5}));
}

TEST(ChartLinkedSeries, ALoopOfLinksIsRefused) {
    TBarSeries a;
    TBarSeries b;
    b.SetDataSource(&a);
    TWarningCatcher warnings;
    // b already follows a, so this would close a ring of two, and the next line tries the shortest
    // ring, a series following itself. Following either would never reach a series with points of
    // its own. Each attempt warns once and leaves the existing link as it was.
    a.SetDataSource(&b);
    b.SetDataSource(&b);
    EXPECT_EQ(a.DataSource(), nullptr);
    EXPECT_EQ(b.DataSource(), &a);
    EXPECT_EQ(warnings.Messages().size(), 2);
}

TEST(ChartLinkedSeries, DestroyingEitherEndUnlinksAndTheLinkedSeriesKeepsItsPoints) {
    // The scopes set the order of destruction: shortLived goes before its source, and the source
    // goes before kept, so both ends of a link are tested.
    TBarSeries kept;
    {
        TBarSeries source;
        source.AddArray({7, 8});
        kept.SetDataSource(&source);
        {
            TBarSeries shortLived;
            shortLived.SetDataSource(&source);
            EXPECT_EQ(source.LinkedSeries().size(), 2);
        }
        EXPECT_EQ(source.LinkedSeries(), QList<TChartSeries*>{&kept});
        source.SetValue(1, 9); // not read by kept before the source goes
    }
    // The 9 shows that the linked series takes the source's latest points as the source goes, not
    // those of an earlier read.
    EXPECT_EQ(kept.DataSource(), nullptr);
    EXPECT_EQ(kept.Values(), (QList<double>{7, 9}));
    kept.Add(1);
    EXPECT_EQ(kept.Count(), 3) << "the series has points of its own again";
}

// ---- The chart's series list

TEST(ChartSeriesList, SeriesJoinInOrderAndMoveBetweenCharts) {
    TChartFixture f;
    TCustomChart other;
    TBarSeries a;
    TPieSeries b;
    TLineSeries c;
    // SetParentChart and AddSeries are two ways to the same result, and the list follows the order
    // of the calls whichever is used.
    a.SetParentChart(f.Chart());
    f.Chart()->AddSeries(&b);
    c.SetParentChart(f.Chart());
    EXPECT_EQ(f.Chart()->SeriesList(), (QList<TChartSeries*>{&a, &b, &c}));
    EXPECT_EQ(f.Chart()->Series(1), &b);
    EXPECT_EQ(f.Chart()->SeriesIndexOf(&c), 2);

    // A series is in one chart at a time: joining the other chart takes it out of the first, and
    // the series behind it move up.
    a.SetParentChart(&other);
    EXPECT_EQ(f.Chart()->SeriesList(), (QList<TChartSeries*>{&b, &c}));
    EXPECT_EQ(other.SeriesList(), QList<TChartSeries*>{&a});
    f.Chart()->RemoveSeries(&c);
    EXPECT_EQ(c.ParentChart(), nullptr);
    EXPECT_EQ(f.Chart()->SeriesList(), QList<TChartSeries*>{&b});
}

TEST(ChartSeriesList, ASeriesThatGoesLeavesTheListAndAChartThatGoesLeavesItsSeries) {
    // The chart is held by pointer so that it can be destroyed before kept. The series lives on
    // the stack, so the chart must only let go of it and not delete it.
    auto chart = std::make_unique<TCustomChart>();
    TBarSeries kept;
    kept.SetParentChart(chart.get());
    {
        TBarSeries gone;
        gone.SetParentChart(chart.get());
        EXPECT_EQ(chart->SeriesCount(), 2);
    }
    EXPECT_EQ(chart->SeriesList(), QList<TChartSeries*>{&kept});
    chart.reset();
    EXPECT_EQ(kept.ParentChart(), nullptr);
    kept.SetTitle(QStringLiteral("no chart to tell")); // must not reach the deleted chart
}

// The choice looks at colours in use. Red brings palette entry 0 with it, so the next series to
// join finds 0 taken and gets 1, and the one after gets 2.
TEST(ChartSeriesList, AJoiningSeriesGetsTheFirstPaletteColourNoOtherSeriesHas) {
    TChartFixture f;
    TBarSeries first;
    TBarSeries red;
    red.SetSeriesColor(GetDefaultColor(0));
    TBarSeries third;
    red.SetParentChart(f.Chart());
    first.SetParentChart(f.Chart());
    third.SetParentChart(f.Chart());
    EXPECT_EQ(red.SeriesColor(), GetDefaultColor(0)) << "a colour of its own is kept";
    EXPECT_EQ(first.SeriesColor(), GetDefaultColor(1));
    EXPECT_EQ(third.SeriesColor(), GetDefaultColor(2));
    EXPECT_EQ(TBarSeries().SeriesColor(), clDefault) << "no colour outside a chart";
}

// Five calls, five warnings: an index past the end, adding null, removing null, removing a series
// that is not in the chart, and an EndUpdate with no BeginUpdate before it.
TEST(ChartSeriesList, MisuseWarnsAndChangesNothing) {
    TChartFixture f;
    TBarSeries outside;
    f.Chart()->AddSeries(&outside);
    TWarningCatcher warnings;
    EXPECT_EQ(f.Chart()->Series(1), nullptr);
    f.Chart()->AddSeries(nullptr);
    f.Chart()->RemoveSeries(nullptr);
    TBarSeries stranger;
    f.Chart()->RemoveSeries(&stranger);
    f.Chart()->EndUpdate();
    EXPECT_EQ(warnings.Messages().size(), 5);
    EXPECT_EQ(f.Chart()->SeriesList(), QList<TChartSeries*>{&outside});
}

TEST(ChartSeriesList, FreeAllSeriesDestroysTheSeriesOfTheList) {
    TChartFixture f;
    // The QPointers turn null when their objects are deleted, which tells a destroyed series from
    // one merely taken off the list.
    QPointer<TChartSeries> a = f.AddSeries(nullptr, "a", {1});
    QPointer<TChartSeries> b = f.AddSeries(&TPieSeries::staticMetaObject, "b", {1});
    // Being declared after the fixture, this series is destroyed first and leaves its owner by
    // itself; the owner would otherwise delete an object on the stack.
    TBarSeries elsewhere(f.Owner()); // same owner, not in the chart
    f.Chart()->FreeAllSeries();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(f.Chart()->SeriesCount(), 0);
    EXPECT_EQ(elsewhere.parent(), f.Owner());
}

// ---- Factory and registration

TEST(ChartSeriesFactory, CreatesARegisteredSeriesOfTheClassWithAFreshName) {
    TChartFixture f;
    // Two names are taken beforehand: SERIES1 in other letter case, and Series2 on a child of the
    // chart rather than of the owner. Both must count, so the seven new series are named Series3
    // to Series9.
    auto* taken = new TBarSeries(f.Owner());
    taken->setObjectName(QStringLiteral("SERIES1")); // names compare without case
    auto* nested = new QObject(f.Chart());
    nested->setObjectName(QStringLiteral("Series2"));

    for (const TSeriesClassCase& c : SeriesClassCases()) {
        TChartSeries* series = CreateNewSeries(f.Owner(), f.Chart(), c.Class);
        ASSERT_NE(series, nullptr) << c.ClassName;
        EXPECT_STREQ(ShortClassName(series->metaObject()), c.ClassName);
        EXPECT_EQ(series->parent(), f.Owner());
        EXPECT_EQ(series->ParentChart(), f.Chart());
        EXPECT_EQ(f.Chart()->SeriesList().last(), series);
    }
    QStringList names;
    for (TChartSeries* s : f.Chart()->SeriesList())
        names << s->objectName();
    EXPECT_EQ(names, (QStringList{"Series3", "Series4", "Series5", "Series6", "Series7", "Series8",
                                  "Series9"}));
}

// Without a chart the series is still created and belongs to its owner alone. A class that is no
// series yields null and a warning, and the chart stays empty.
TEST(ChartSeriesFactory, NoClassMeansBarsAndANonSeriesClassNothing) {
    TChartFixture f;
    TChartSeries* bars = CreateNewSeries(f.Owner(), nullptr, nullptr);
    ASSERT_NE(bars, nullptr);
    EXPECT_NE(qobject_cast<TBarSeries*>(bars), nullptr);
    EXPECT_EQ(bars->ParentChart(), nullptr);

    TWarningCatcher warnings;
    EXPECT_EQ(CreateNewSeries(f.Owner(), f.Chart(), &TCustomChart::staticMetaObject), nullptr);
    EXPECT_TRUE(warnings.Saw(QStringLiteral("TCustomChart is no series class")));
    EXPECT_EQ(f.Chart()->SeriesCount(), 0);
}

TEST(ChartSeriesFactory, RegistersTheChartAndTheSevenClassesInTheDemoOrder) {
    // Registration has to come first, since GetClass finds a class by its registered name. The
    // names are gathered in list order, so the final comparison checks the order as well as the
    // members.
    RegisterChartClasses();
    QStringList names;
    for (TChartSeriesClass c : StandardSeriesClasses()) {
        names << QLatin1String(ShortClassName(c));
        EXPECT_EQ(GetClass(QLatin1String(ShortClassName(c))), c);
        EXPECT_TRUE(IsSeriesClass(c));
    }
    EXPECT_EQ(names, (QStringList{"TBarSeries", "TPieSeries", "THorizBarSeries", "TAreaSeries",
                                  "TPointSeries", "TLineSeries", "TFastLineSeries"}));
    EXPECT_EQ(GetClass(QStringLiteral("TCustomChart")), &TCustomChart::staticMetaObject);
    EXPECT_FALSE(IsSeriesClass(&TCustomChart::staticMetaObject));
    EXPECT_FALSE(IsSeriesClass(nullptr));
}

// A refused value leaves the old one in place and is not clamped: a width of 101 cut down to 100
// would read 100 here, not the default 70. Each of the four calls warns once.
TEST(ChartSeriesSettings, OutOfRangeClassSettingsAreRefused) {
    TWarningCatcher warnings;
    TBarSeries bars;
    bars.SetBarWidthPercent(0);
    bars.SetBarWidthPercent(101);
    TPieSeries pie;
    pie.SetDonutPercent(95);
    TPointSeries points;
    points.SetPointerSize(0);
    EXPECT_EQ(bars.BarWidthPercent(), 70);
    EXPECT_EQ(pie.DonutPercent(), 0);
    EXPECT_EQ(points.PointerSize(), 10);
    EXPECT_EQ(warnings.Messages().size(), 4);
}

} // namespace

} // namespace pivra
