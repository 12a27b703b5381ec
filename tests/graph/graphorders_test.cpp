// The graph over the demo's orders: the sale years alone on the rows give one series whose points
// are SQLite's sums per year, drawn as bars in the palette's colours.

#include "graph/graphtesting.h"

#include "chart/chartpalette.h"
#include "engine/query.h"
#include "engine/table.h"
#include "platform/field.h"
#include "sample/sampleorders.h"
#include "widgetsupport/grabcheck.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// The demo's cube: CustNo, SaleDate binned by year from 1 January 2003, the sum of ItemsTotal.
void SetDemoMap(TPivraCube& Cube) {
    TCubeDims map;
    AddItem(map, "CustNo", dimDimension);
    TCubeDim& year = AddItem(map, "SaleDate", dimDimension);
    year.SetName("SaleYear");
    year.SetFieldType(ftDateTime);
    year.SetBinType(binYear);
    year.SetStartDate(37622);
    AddItem(map, "ItemsTotal", dimSum);
    Cube.SetDimensionMap(&map);
}

struct TYearSum {
    QString Year;
    int64_t Cents;
};

// SQLite's sum of ItemsTotal per sale year, in cents, by year.
QList<TYearSum> DatabaseYearSums(const QString& DatabasePath) {
    TQuery query;
    query.SetDatabaseName(DatabasePath);
    query.SetSQL({QStringLiteral(
        "SELECT strftime('%Y', \"SaleDate\"), CAST(ROUND(SUM(\"ItemsTotal\") * 100) AS BIGINT) "
        "FROM orders GROUP BY 1 ORDER BY 1")});
    query.Open();
    QList<TYearSum> sums;
    for (; !query.Eof(); query.Next())
        sums << TYearSum{query.Fields(0)->AsString(), int64_t(query.Fields(1)->AsFloat())};
    return sums;
}

TEST(GraphOverOrders, TheDemoLayoutShowsOneSeriesOfSqlitesSumPerSaleYear) {
    QTemporaryDir folder;
    const QString path = EnsureDemoOrders(folder.path());
    TTable table;
    table.SetDatabaseName(folder.path());
    table.SetTableName("orders.DB");
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    SetDemoMap(cube);
    cube.SetDataSet(&table);
    TPivraSource source;
    source.SetPivraCube(&cube);
    table.Open();
    ASSERT_TRUE(source.Active());
    // The demo's layout: CustNo closed on the columns, SaleYear open on the rows.
    ASSERT_EQ(source.FindDimension(dgColumns, 0, true), 0);
    source.ToggleDimension(dgColumns, 0, false);
    ASSERT_EQ(source.FindDimension(dgRows, 0, true), 1);

    TPivraGraph graph;
    graph.setObjectName("QVG");
    graph.resize(640, 400);
    graph.SetPivraSource(&source);
    EXPECT_EQ(graph.SeriesKey(), "SaleYear");
    const QList<TChartSeries*> shown = ActiveSeries(graph);
    ASSERT_EQ(shown.size(), 1);
    const TChartSeries& years = *shown[0];
    EXPECT_EQ(years.Identifier(), "1D Template: SaleYear");

    const QList<TYearSum> expected = DatabaseYearSums(path);
    ASSERT_EQ(expected.size(), 5);
    ASSERT_EQ(years.Count(), expected.size());
    for (int i = 0; i < years.Count(); ++i) {
        EXPECT_EQ(years.Label(i), expected[i].Year);
        EXPECT_EQ(std::llround(years.Value(i) * 100), expected[i].Cents)
            << years.Label(i).toStdString();
    }
    EXPECT_EQ(AxisTitlesOf(graph)[0], "SaleYear");

    // Each year's bar in its own palette colour.
    const QImage image = GrabImage(&graph);
    KeepGrab(image, "graph_orders_years");
    for (int i = 0; i < years.Count(); ++i) {
        const QColor colour = Rgb8(ColorToQColor(GetDefaultColor(i)));
        int matching = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                matching += PixelAt(image, x, y) == colour;
        EXPECT_GT(matching, 200) << "year " << years.Label(i).toStdString() << " in "
                                 << colour.name().toStdString();
    }
}

} // namespace

} // namespace pivra
