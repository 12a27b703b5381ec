// The records behind a cell: on SQLite and PostgreSQL, from a table (a binned date as a range) and
// from a query (as a subquery), with member texts that would break a statement they were spliced
// into (quotes, "'; DROP TABLE", NUL) and a null member; and from a memory dataset, filtered in
// memory. The expected records are picked from the rows the test inserted, by the view's labels.

#include "sourcetesting.h"

#include "engine/enginetestdatabase.h"
#include "engine/query.h"
#include "engine/table.h"
#include "source/drillthrough.h"
#include "support/messageof.h"

#include <optional>

namespace pivra {

namespace {

struct TSale {
    std::optional<QString> Region; // nullopt: NULL
    int Year;
    double Amount;
};

std::vector<TSale> Sales(TTestEngine Engine) {
    std::vector<TSale> sales = {
        {"East", 2003, 1.5},   {"O'Brien", 2003, 2},     {"'; DROP TABLE t; --", 2004, 4},
        {"quote\"d", 2003, 8}, {std::nullopt, 2004, 16}, {"East", 2004, 32},
        {"O'Brien", 2004, 64},
    };
    // A PostgreSQL text cannot hold NUL at all; SQLite keeps it.
    if (Engine == TTestEngine::SQLite)
        sales.push_back({QString::fromUtf8("nul\0here", 8), 2003, 128});
    return sales;
}

// A string literal for the test's own set-up statements (SQLite spells NUL as char(0)).
QString Literal(const QString& Text) {
    QStringList parts;
    for (const QString& part : Text.split(QChar(0)))
        parts << "'" + QString(part).replace("'", "''") + "'";
    return parts.join(" || char(0) || ");
}

void CreateSales(TEngineTestDatabase& Db) {
    QString sql = "CREATE TABLE t (\"Region\" TEXT, \"Day\" TIMESTAMP, \"Amount\" FLOAT);";
    for (const TSale& sale : Sales(Db.Engine()))
        sql += QStringLiteral("INSERT INTO t VALUES (%1, '%2-06-01 00:00:00', %3);")
                   .arg(sale.Region ? Literal(*sale.Region) : QStringLiteral("NULL"))
                   .arg(sale.Year)
                   .arg(sale.Amount);
    Db.Execute(sql);
}

void SalesMap(TCubeDims& map, bool BinDay) {
    AddItem(map, "Region", dimDimension);
    if (BinDay) AddItem(map, "Day", dimDimension).SetBinType(binYear);
    AddItem(map, "Amount", dimSum);
}

// The view's label of a position at level 0 ("" for a total or the null member).
QString Label(const TPivraSource& Source, TDimGroup Group, int32_t Position, bool& IsTotal) {
    if ((Group == dgRows ? Source.OpenRowDims() : Source.OpenColDims()) == 0) {
        IsTotal = true;
        return {};
    }
    bool start = false;
    const int32_t member = Source.GetHeaderMember(Group, 0, Position, IsTotal, start);
    QString text;
    if (!IsTotal) Source.GetMemberName(Source.FindDimension(Group, 0, true), member, text);
    return text;
}

// Every cell's records against the sales its labels pick (Kept: the regions a filter keeps).
void ExpectRecordsOfEveryCell(TPivraSource& Source, const std::vector<TSale>& All,
                              const std::optional<QStringList>& Kept = std::nullopt) {
    for (int32_t row = 0; row < Source.RowCount(); ++row)
        for (int32_t col = 0; col < Source.ColCount(); ++col) {
            bool rowTotal = false, colTotal = false;
            const QString region = Label(Source, dgRows, row, rowTotal);
            const QString year = Label(Source, dgColumns, col, colTotal);
            int64_t count = 0;
            double sum = 0;
            for (const TSale& sale : All) {
                const QString text = sale.Region.value_or(QString());
                if (Kept && !Kept->contains(text)) continue;
                if (!rowTotal && text != region) continue;
                if (!colTotal && QString::number(sale.Year) != year) continue;
                ++count;
                sum += sale.Amount;
            }
            SCOPED_TRACE(testing::Message()
                         << "row " << region.toStdString() << ", col " << year.toStdString());
            const TCellRecords records = ReadCellRecords(Source, row, col, 10000);
            EXPECT_EQ(records.Count, count);
            ASSERT_EQ(int64_t(records.Rows.size()), count);
            const qsizetype amount = records.Columns.indexOf("Amount");
            const qsizetype regionColumn = records.Columns.indexOf("Region");
            ASSERT_GE(amount, 0) << records.Columns.join(",").toStdString();
            double got = 0;
            for (const auto& record : records.Rows) {
                got += record[size_t(amount)].AsDouble();
                if (!rowTotal) {
                    const Variant& value = record[size_t(regionColumn)];
                    EXPECT_EQ(value.IsNull() ? QString() : value.AsString(), region);
                }
            }
            EXPECT_DOUBLE_EQ(got, sum);
            Variant cell;
            int32_t totals = 0;
            Source.GetValue(row, col, cell, totals);
            EXPECT_DOUBLE_EQ(cell.AsDouble(), sum) << "the records sum to the cell";
            for (const Variant& parameter : records.Parameters)
                if (parameter.VarType() == varString && !parameter.AsString().isEmpty())
                    EXPECT_FALSE(records.Statement.contains(parameter.AsString()))
                        << "a member's text is a parameter, not part of the statement";
        }
}

// A query whose fields the map takes one by one (no analysis of its statement).
class TRecordsQuery : public TQuery {
public:
    bool IsSQLQuery() const override { return false; }
};

class DrillThroughTest : public TFixedSettingsTest,
                         public ::testing::WithParamInterface<TTestEngine> {};

TEST_P(DrillThroughTest, TableCellsSelectExactlyTheirRecords) {
    TEngineTestDatabase db(GetParam());
    PIVRA_REQUIRE_ENGINE(db);
    CreateSales(db);
    TTable table;
    table.SetDatabaseName(db.DatabaseName());
    table.SetTableName("t");
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    TCubeDims map;
    SalesMap(map, true);
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&table);
    table.Open();
    ASSERT_TRUE(cube.Active());
    TPivraSource source;
    source.SetPivraCube(&cube);
    source.SwapDimensions(dgRows, dgColumns, false, 0, 0); // Region on the rows, Day on the columns
    ASSERT_EQ(source.FindDimension(dgRows, 0, true), 0);
    const std::vector<TSale> all = Sales(GetParam());
    ExpectRecordsOfEveryCell(source, all);

    // A filter's kept members are the cell's members where the view totals them.
    const QStringList kept = {"O'Brien", "'; DROP TABLE t; --"};
    source.SetDimFilter(0, kept);
    ExpectRecordsOfEveryCell(source, all, kept);

    const TStatementRows left = db.Connection().SelectRows("SELECT count(*) FROM t", {}, -1);
    EXPECT_EQ(left.Rows[0][0].AsInt64(), int64_t(all.size())) << "nothing was dropped";
}

TEST_P(DrillThroughTest, AQueryIsSelectedFromAsASubqueryAndTheLimitCapsTheRows) {
    TEngineTestDatabase db(GetParam());
    PIVRA_REQUIRE_ENGINE(db);
    CreateSales(db);
    TRecordsQuery query;
    query.SetDatabaseName(db.DatabaseName());
    query.SetSQL({"SELECT \"Region\", \"Amount\" FROM t -- every sale"});
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    TCubeDims map;
    SalesMap(map, false);
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&query);
    query.Open();
    ASSERT_TRUE(cube.Active());
    TPivraSource source;
    source.SetPivraCube(&cube);
    source.MoveDimension(dgColumns, dgRows, false, 0, 0); // Region to the rows
    ASSERT_EQ(source.FindDimension(dgRows, 0, true), 0);
    ExpectRecordsOfEveryCell(source, Sales(GetParam()));

    const TCellRecords two =
        ReadCellRecords(source, source.RowCount() - 1, source.ColCount() - 1, 2, "Amount");
    EXPECT_EQ(two.Rows.size(), 2u);
    EXPECT_EQ(two.Count, int64_t(Sales(GetParam()).size()));
    // The sum is of every record, not of the two read.
    double all = 0;
    for (const TSale& sale : Sales(GetParam()))
        all += sale.Amount;
    EXPECT_EQ(two.Sum.AsDouble(), all);
    EXPECT_FALSE(two.CountStatement.isEmpty()) << "the limit was reached: the records are counted";
    const TCellRecords every =
        ReadCellRecords(source, source.RowCount() - 1, source.ColCount() - 1, 10000, "Amount");
    EXPECT_EQ(every.Sum.AsDouble(), all);
    EXPECT_TRUE(every.CountStatement.isEmpty()) << "fewer than the limit are every record";
    EXPECT_TRUE(ReadCellRecords(source, 0, 0, 1).Sum.IsNull()) << "no field asked for";
}

INSTANTIATE_TEST_SUITE_P(Engines, DrillThroughTest,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const auto& Info) { return TestEngineName(Info.param); });

using MemoryDrillThroughTest = SalesSourceTest;

TEST_F(MemoryDrillThroughTest, AMemoryDatasetIsFilteredInMemory) {
    // Rows Year, columns Region: 2020 x East is two orders, Apple 10 and Pear 20.
    const TCellRecords cell = ReadCellRecords(Source, 0, 0, -1);
    EXPECT_EQ(cell.Columns, (QStringList{"Region", "Year", "Product", "Amount", "Qty"}));
    EXPECT_TRUE(cell.Statement.isEmpty());
    ASSERT_EQ(cell.Count, 2);
    EXPECT_EQ(cell.Rows[0][2].AsString(), "Apple");
    EXPECT_EQ(cell.Rows[1][3].AsDouble(), 20);
    Source.SetDimFilter(2, {"Pear"}); // Product, closed
    const TCellRecords pears = ReadCellRecords(Source, Source.RowCount() - 1, 0, -1);
    ASSERT_EQ(pears.Count, 1) << "East's one Pear";
    EXPECT_EQ(pears.Rows[0][2].AsString(), "Pear");
    const TCellRecords all =
        ReadCellRecords(Source, Source.RowCount() - 1, Source.ColCount() - 1, 1, "Amount");
    EXPECT_EQ(all.Count, 3) << "the three Pears";
    EXPECT_EQ(all.Rows.size(), 1u);
    EXPECT_EQ(all.Sum.AsDouble(), 20 + 50 + 60) << "the sum of all three, not of the one read";
}

TEST_F(MemoryDrillThroughTest, AClosedCubeHasNoRecordsToShow) {
    Sales.Close();
    EXPECT_TRUE(MessageOf<Exception>([&] {
                    ReadCellRecords(Source, 0, 0, 10);
                }).contains("cannot be selected"));
}

} // namespace

} // namespace pivra
