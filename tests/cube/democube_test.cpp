// The demo's cube, built from the generated orders, against what the database itself computes:
// every cell, totals included, equals the GROUP BY of its grouping set over the same rows.

#include "cubetesting.h"

#include "cube/pivracube.h"
#include "engine/enginetestdatabase.h"
#include "engine/query.h"
#include "engine/table.h"
#include "platform/field.h"
#include "sample/sampleorders.h"

#include <QTemporaryDir>
#include <map>
#include <utility>

namespace pivra {

namespace {

// The demo's map: CustNo, the sale year (its fiscal year starting on 1 January 2003) and the sum
// of ItemsTotal.
void SetDemoMap(TPivraCube& Cube) {
    TCubeDims map;
    const struct {
        const char* Field;
        TDimFlags Kind;
    } items[] = {{"CustNo", dimDimension}, {"SaleDate", dimDimension}, {"ItemsTotal", dimSum}};
    for (const auto& entry : items) {
        TCubeDim& item = *map.Add();
        item.SetFieldname(entry.Field);
        item.SetName(entry.Field);
        item.SetBaseName(entry.Field);
        item.SetDimensionType(entry.Kind);
        item.SetActiveFlag(diActive);
    }
    map.Items(1)->SetFieldType(ftDateTime);
    map.Items(1)->SetBinType(binYear);
    map.Items(1)->SetStartDate(37622); // 1 January 2003
    Cube.SetDimensionMap(&map);
}

// Cents per (customer, year) of one grouping set; a missing part is -1 / "".
using TCellSums = std::map<std::pair<double, QString>, int64_t>;

// The sums of ItemsTotal in cents, grouped by the columns that Group names ("CustNo", the year,
// both or none), as the database computes them. YearExpression is the engine's year of SaleDate.
TCellSums DatabaseSums(const QString& DatabaseName, const QString& YearExpression, bool ByCustomer,
                       bool ByYear) {
    const QString customer = ByCustomer ? QStringLiteral("\"CustNo\"") : QStringLiteral("-1");
    const QString year = ByYear ? YearExpression : QStringLiteral("''");
    QStringList groups;
    if (ByCustomer) groups << "1";
    if (ByYear) groups << "2";
    const QString sql =
        QStringLiteral(
            "SELECT %1, %2, CAST(ROUND(SUM(\"ItemsTotal\") * 100) AS BIGINT) FROM orders")
            .arg(customer, year) +
        (groups.isEmpty() ? QString() : " GROUP BY " + groups.join(", "));
    TQuery query;
    query.SetDatabaseName(DatabaseName);
    query.SetSQL({sql});
    query.Open();
    TCellSums sums;
    for (; !query.Eof(); query.Next())
        sums[{query.Fields(0)->AsFloat(), query.Fields(1)->AsString()}] =
            int64_t(query.Fields(2)->AsFloat());
    return sums;
}

// Every cell of Cube (customers x years, totals included) against the database's sums.
void ExpectCellsEqualTheDatabase(TPivraCube& Cube, const QString& DatabaseName,
                                 const QString& YearExpression) {
    ASSERT_TRUE(Cube.Active());
    ASSERT_EQ(Cube.DimensionCount(), 2);
    int checked = 0;
    for (const bool byCustomer : {true, false}) {
        for (const bool byYear : {true, false}) {
            const TCellSums expected =
                DatabaseSums(DatabaseName, YearExpression, byCustomer, byYear);
            const int customers = byCustomer ? Cube.GetValueCount(0) : 1;
            const int years = byYear ? Cube.GetValueCount(1) : 1;
            for (int c = 0; c < customers; ++c) {
                for (int y = 0; y < years; ++y) {
                    Variant customer;
                    Cube.GetValueAsVariant(0, c, customer);
                    QString yearText;
                    Cube.GetValueAsString(1, y, yearText);
                    const std::pair<double, QString> key{byCustomer ? customer.AsDouble() : -1.0,
                                                         byYear ? yearText : QString()};
                    const auto it = expected.find(key);
                    const int64_t want = it == expected.end() ? 0 : it->second;
                    Variant value;
                    Cube.GetSummaryAsVariant(TCoord({byCustomer ? c : -1, byYear ? y : -1}), value);
                    EXPECT_EQ(value.AsCurrency() / 100, want)
                        << "customer " << key.first << " year " << key.second.toStdString();
                    ++checked;
                }
            }
            if (byCustomer && byYear) {
                EXPECT_EQ(int(expected.size()), [&] {
                    int cells = 0;
                    for (int c = 0; c < Cube.GetValueCount(0); ++c)
                        for (int y = 0; y < Cube.GetValueCount(1); ++y)
                            cells += Cube.DataCache().IsEmptyCell(TCoord({c, y})) ? 0 : 1;
                    return cells;
                }()) << "as many filled detail cells as groups";
            }
        }
    }
    EXPECT_GT(checked, 60 * 5);
}

TEST(DemoCube, TheGroupingPathOverOrdersEqualsSqliteGroupBy) {
    QTemporaryDir folder;
    const QString path = EnsureDemoOrders(folder.path());
    TTable table;
    table.SetDatabaseName(folder.path());
    table.SetTableName("orders.DB");
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    SetDemoMap(cube);
    cube.SetDataSet(&table);
    table.Open();
    EXPECT_TRUE(cube.UseGrouping()) << "the sale year is binned";
    EXPECT_EQ(cube.GetValueCount(1), 5) << "five sale years";
    ExpectCellsEqualTheDatabase(cube, path, QStringLiteral("strftime('%Y', \"SaleDate\")"));
}

// The same cube from PostgreSQL: by the grouping path over the table, and by the scan path over a
// grouped and ordered query.
TEST(DemoCube, PostgresByGroupingAndByAGroupedQueryGiveTheSameCells) {
    TEngineTestDatabase db(TTestEngine::PostgreSQL);
    PIVRA_REQUIRE_ENGINE(db);
    TSampleOrderOptions options;
    options.OrderCount = 1500;
    LoadSampleOrdersPostgres(db.DatabaseName(), QStringLiteral("orders"), options);
    const QString year = QStringLiteral("to_char(\"SaleDate\", 'YYYY')");

    TTable table;
    table.SetDatabaseName(db.DatabaseName());
    table.SetTableName("orders");
    TPivraCube grouped;
    grouped.SetShowProgressDialog(false);
    SetDemoMap(grouped);
    grouped.SetDataSet(&table);
    table.Open();
    EXPECT_TRUE(grouped.UseGrouping());
    ExpectCellsEqualTheDatabase(grouped, db.DatabaseName(), year);

    // One row per customer and year, ordered: the scan path reads it as it comes.
    TQuery query;
    query.SetDatabaseName(db.DatabaseName());
    query.SetSQL(
        {QStringLiteral("SELECT \"CustNo\", date_trunc('year', \"SaleDate\") AS \"SaleYear\", "
                        "SUM(\"ItemsTotal\") AS \"Total\" FROM orders GROUP BY 1, 2 "
                        "ORDER BY 1, 2")});
    TPivraCube scanned;
    scanned.SetShowProgressDialog(false);
    {
        // The year comes binned already: no item is binned, so nothing asks for grouping.
        TCubeDims map;
        for (const char* field : {"CustNo", "SaleYear", "Total"}) {
            TCubeDim& item = *map.Add();
            item.SetFieldname(field);
            item.SetName(field);
            item.SetDimensionType(QString(field) == "Total" ? dimSum : dimDimension);
            item.SetActiveFlag(diActive);
        }
        scanned.SetDimensionMap(&map);
    }
    scanned.SetDataSet(&query);
    query.Open();
    ASSERT_TRUE(scanned.Active());
    EXPECT_FALSE(scanned.UseGrouping()) << "a grouped query needs no grouping";
    ASSERT_EQ(scanned.GetValueCount(0), grouped.GetValueCount(0));
    ASSERT_EQ(scanned.GetValueCount(1), grouped.GetValueCount(1));
    for (int c = -1; c < grouped.GetValueCount(0); ++c) {
        for (int y = -1; y < grouped.GetValueCount(1); ++y) {
            Variant a, b;
            grouped.GetSummaryAsVariant(TCoord({c, y}), a);
            scanned.GetSummaryAsVariant(TCoord({c, y}), b);
            EXPECT_EQ(a.AsCurrency(), b.AsCurrency()) << "cell (" << c << "," << y << ")";
        }
    }
}

} // namespace

} // namespace pivra
