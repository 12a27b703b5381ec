// The chart follows the analyst's settings of its category dimension: a sort orders its points,
// a filter leaves members out, a top N shows the members it keeps (其他 stands for several and is
// left out); without a setting every member is charted in member order.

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
}

} // namespace

} // namespace pivra
