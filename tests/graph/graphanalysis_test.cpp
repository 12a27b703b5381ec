// The chart follows the analyst's settings of its category dimension: a sort orders its points,
// a filter leaves members out, a top N shows the members it keeps (其他 stands for several and is
// left out), shares show as the grid's cells; without a setting every member is charted in member
// order.

#include "graph/graphtesting.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

TEST(GraphAnalysis, PointsFollowTheViewsOrderAndFilters) {
    TGraphForm f;
    f.ShowRegionsOnly(); // Region on the columns: East 60, North 60, West 90
    const auto points = [&] {
        const QList<TChartSeries*> shown = ActiveSeries(*f.Graph);
        EXPECT_EQ(shown.size(), 1);
        return shown.isEmpty() ? std::make_pair(QStringList(), QList<double>())
                               : std::make_pair(shown[0]->Labels(), shown[0]->Values());
    };
    EXPECT_EQ(points(),
              std::make_pair(QStringList({"East", "North", "West"}), QList<double>({60, 60, 90})));
    f.Source->SetDimSort(0, msValueDesc);
    EXPECT_EQ(points(),
              std::make_pair(QStringList({"West", "East", "North"}), QList<double>({90, 60, 60})));
    f.Source->SetDimFilter(0, {"North", "West"});
    EXPECT_EQ(points(), std::make_pair(QStringList({"West", "North"}), QList<double>({90, 60})));
    f.Source->ClearDimFilter(0);
    f.Source->SetDimTop(0, 1, false);
    EXPECT_EQ(points(), std::make_pair(QStringList({"West"}), QList<double>({90})));
    f.Source->SetDimTop(0, 0, false);
    f.Source->SetDimSort(0, msMemberOrder);
    EXPECT_EQ(points(),
              std::make_pair(QStringList({"East", "North", "West"}), QList<double>({60, 60, 90})));

    // Shown as shares, the points are the grid's shares: of the 210 in all, and of a column's
    // total (each region is its own column), as its cells show them.
    const struct {
        TShowValuesAs Mode;
        QList<double> Values;
    } shares[] = {
        {svGrandTotal, {60.0 / 210, 60.0 / 210, 90.0 / 210}},
        {svRowTotal, {60.0 / 210, 60.0 / 210, 90.0 / 210}},
        {svColumnTotal, {1, 1, 1}},
    };
    for (const auto& share : shares) {
        f.Source->SetShowValuesAs(share.Mode);
        const QList<double> values = points().second;
        ASSERT_EQ(values.size(), share.Values.size()) << int(share.Mode);
        for (qsizetype i = 0; i < values.size(); ++i) {
            EXPECT_NEAR(values[i], share.Values[i], 1e-12) << int(share.Mode) << " point " << i;
            Variant cell;
            int32_t totals = 0;
            f.Source->GetValue(0, int32_t(i), cell, totals);
            EXPECT_NEAR(values[i], cell.AsDouble(), 1e-12) << "the grid's cell";
        }
    }
    f.Source->SetShowValuesAs(svValue);
    EXPECT_EQ(points().second, QList<double>({60, 60, 90}));
}

} // namespace

} // namespace pivra
