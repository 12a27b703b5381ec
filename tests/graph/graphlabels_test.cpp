// What the graph's labels say: a member without text, the legend once the palette wraps, and the
// series and points past the cap.

#include "graph/graphtesting.h"
#include "ui/blankmember.h"

#include <QtCharts/QBarCategoryAxis>
#include <gtest/gtest.h>

namespace pivra {

namespace {

const QString Blank = QStringLiteral("(空白)");

// The sales orders plus one with Region Null (and Amount 5 in 2020).
void AddNullRegion(TGraphForm& F) {
    F.Sales.Data.Close();
    F.Sales.Data.AppendRecord({Variant::Null(), Variant(2020), Variant(QStringLiteral("Apple")),
                               Variant(5.0), Variant(1)});
    F.Sales.Data.Open();
}

// The sales orders plus Count regions R000, R001, ... with an Amount of 1 in 2020 each.
void AddRegions(TGraphForm& F, int Count) {
    F.Sales.Data.Close();
    for (int i = 0; i < Count; ++i)
        F.Sales.Data.AppendRecord({Variant(QStringLiteral("R%1").arg(i, 3, 10, QChar('0'))),
                                   Variant(2020), Variant(QStringLiteral("Apple")), Variant(1.0),
                                   Variant(1)});
    F.Sales.Data.Open();
}

// The chart as the graph draws it: in its view and laid out (the markers of a chart outside a
// view are not shown).
QChart* Drawn(TGraphForm& F) {
    F.Graph->grab();
    return F.Graph->chart();
}

QLegendMarker* MarkerLabelled(QChart* Chart, const QString& Label) {
    for (QLegendMarker* marker : Chart->legend()->markers())
        if (marker->isVisible() && marker->label() == Label) return marker;
    return nullptr;
}

QStringList VisibleLegendLabels(QChart* Chart) {
    QStringList labels;
    for (QLegendMarker* marker : Chart->legend()->markers())
        if (marker->isVisible()) labels << marker->label();
    return labels;
}

// Regression: the null region's category read "0" (its index) on the axis.
TEST(GraphLabels, AMemberWithoutTextIsAGreyPlaceholderAsACategory) {
    TGraphForm f;
    AddNullRegion(f);
    f.ShowRegionsOnly();
    const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->Labels(), QStringList({Blank, "East", "North", "West"}));
    QBarCategoryAxis* axis = CategoryAxis(f.Built());
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(axis->categories()[0].contains(Blank)) << axis->categories()[0].toStdString();
    EXPECT_TRUE(axis->categories()[0].contains(ColorToQColor(BlankMemberColor).name()))
        << "in grey";
    QLegendMarker* marker = MarkerLabelled(Drawn(f), Blank);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->labelBrush().color(), ColorToQColor(BlankMemberColor));
}

// Regression: the null region's series was called "Series3" (its component name) in the legend.
TEST(GraphLabels, AMemberWithoutTextIsAGreyPlaceholderAsASeries) {
    TGraphForm f;
    AddNullRegion(f);
    f.Source->SwapDimensions(dgColumns, dgRows, false, 0, 0); // regions as series over years
    ASSERT_EQ(f.Graph->SeriesKey(), "Year+Region");
    EXPECT_EQ(TitlesOf(ActiveSeries(*f.Graph)), QStringList({Blank, "East", "North", "West"}));
    QLegendMarker* marker = MarkerLabelled(Drawn(f), Blank);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->labelBrush().color(), ColorToQColor(BlankMemberColor));
}

// Regression: with more points than palette colours, the legend merged the points of one colour
// into one entry ("Q1, 2003, Q1, 2007").
TEST(GraphLabels, PastTheSixteenColoursTheLegendStillHasAnEntryPerMember) {
    TGraphForm f;
    AddRegions(f, 17);
    f.ShowRegionsOnly();
    const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(shown[0]->Count(), 20);
    EXPECT_EQ(VisibleLegendLabels(Drawn(f)), shown[0]->Labels());
}

// A view of more members than the cap: the last series stands for the rest, as their sum.
TEST(GraphLabels, PastTheSeriesCapTheLastSeriesIsTheSumOfTheRest) {
    TGraphForm f;
    const int extra = MaxGraphSeries + 7;
    AddRegions(f, extra);
    f.Source->SwapDimensions(dgColumns, dgRows, false, 0, 0); // regions as series over years
    const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
    ASSERT_EQ(shown.size(), MaxGraphSeries);
    const TChartSeries& other = *shown.last();
    EXPECT_EQ(other.Title(), QStringLiteral("其他"));
    // Members in order: East, North, R000 .. R206, West. The own series take the first
    // MaxGraphSeries - 1 (East, North and R000 on); the rest are R's of 1 each in 2020 and West
    // (40 in 2020, 50 in 2021).
    const int restOfR = extra - (MaxGraphSeries - 1 - 2);
    EXPECT_EQ(other.Values(), QList<double>({restOfR + 40.0, 50.0}));
    EXPECT_EQ(shown.first()->Title(), QStringLiteral("East"));
}

} // namespace

} // namespace pivra
