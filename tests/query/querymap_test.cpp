// Deriving a dimension map from an SQL query: the select items classify the fields, summaries
// learn their base fields, averages follow sums and counts; and the query component.

#include "dimmap/cubedim.h"
#include "dimmap/mapderivation.h"
#include "engine/enginetestdatabase.h"
#include "engine/table.h"
#include "platform/classregistry.h"
#include "platform/field.h"
#include "query/pivraquery.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

std::string Text(const QString& s) {
    return s.toStdString();
}

// Both the table and its rows go through one Execute call. The tests look at column names and
// kinds rather than values, so the four columns and their order matter here: the star query and
// the table test expect one map item for each of them.
const char* const kOrders =
    "CREATE TABLE orders (CustNo FLOAT, SaleDate TIMESTAMP, ItemsTotal NUMERIC(12,2), "
    "Region VARCHAR(12));"
    "INSERT INTO orders VALUES (1221, '2003-01-01 18:00:00', 12.34, 'North');"
    "INSERT INTO orders VALUES (1231, '2004-06-30 06:00:00', 100.00, 'South');";

// A detached copy of four properties of a map item, so that a whole map can be compared with a
// literal list in a single expectation.
struct TItem {
    std::string Fieldname;
    std::string BaseName;
    TDimFlags DimensionType;
    bool Active;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TItem.
// The dimension type is printed as its number.
void PrintTo(const TItem& I, std::ostream* Out) {
    *Out << "{" << I.Fieldname << ", " << I.BaseName << ", " << int(I.DimensionType) << ", "
         << I.Active << "}";
}

// The vector comparison in the tests uses this element by element, so a wrong order or an extra
// item fails just as a wrong property does.
bool operator==(const TItem& A, const TItem& B) {
    return A.Fieldname == B.Fieldname && A.BaseName == B.BaseName &&
           A.DimensionType == B.DimensionType && A.Active == B.Active;
}

// Copies the items in map order. The position in the result is therefore the map index that
// DerivedFrom refers to.
std::vector<TItem> Items(const TDimensionItems& Map) {
    std::vector<TItem> items;
    for (int i = 0; i < Map.Count(); ++i) {
        const TDimensionItem* item = Map.Items(i);
        items.push_back({Text(item->Fieldname()), Text(item->BaseName()), item->DimensionType(),
                         item->Active()});
    }
    return items;
}

// GoogleTest builds a new fixture for each test, so each starts with a fresh orders table, an
// empty map and both flags false. A query made in a test body is destroyed before FDb, on which it
// depends.
class QueryMapTest : public ::testing::Test {
protected:
    void SetUp() override { FDb.Execute(kOrders); }

    // A query component over the test database, its cursor open.
    std::unique_ptr<TPivraQuery> Query(const QString& Sql, bool OpenCursor = true) {
        auto query = std::make_unique<TPivraQuery>();
        query->SetDatabaseName(FDb.DatabaseName());
        query->SetSQL({Sql});
        // Passing false leaves the query closed, for tests that add persistent fields before the
        // cursor opens or that leave the opening to SyncDimensionMap.
        if (OpenCursor) query->OpenCursor();
        return query;
    }
    uint8_t Refresh(TDataSet& DataSet) {
        // Works on the fixture's own map and flags, so a second call refreshes the map that the
        // first one left, including changes a test made in between.
        return RefreshDimensionMap(DataSet, &FMap, FAnalyzed, FFieldsMatch);
    }

    TEngineTestDatabase FDb{TTestEngine::SQLite};
    TCubeDims FMap;
    bool FAnalyzed = false;
    bool FFieldsMatch = false;
};

// Three select items give four map items: the sum and the count share the base field ItemsTotal,
// so an average of it is appended although the query has no such column.
TEST_F(QueryMapTest, SummariesLearnTheirBaseFieldAndGetAnAverage) {
    auto query = Query("SELECT Region, SUM(ItemsTotal), COUNT(ItemsTotal) FROM orders "
                       "GROUP BY Region");
    EXPECT_EQ(Refresh(*query), 0);
    EXPECT_TRUE(FAnalyzed);
    EXPECT_TRUE(FFieldsMatch);
    EXPECT_EQ(Items(FMap),
              (std::vector<TItem>{{"Region", "Region", dimDimension, false},
                                  {"SUM(ItemsTotal)", "ItemsTotal", dimSum, false},
                                  {"COUNT(ItemsTotal)", "ItemsTotal", dimCount, false},
                                  {"ItemsTotal的平均值", "ItemsTotal", dimAverage, false}}));
    // DerivedFrom holds a map index, here 1 for SUM(ItemsTotal), not the index of the count.
    EXPECT_EQ(FMap.Items(3)->DerivedFrom(), 1);
    EXPECT_EQ(Text(FMap.Items(3)->Name()), "ItemsTotal的平均值");
    EXPECT_EQ(FMap.Items(1)->FieldType(), ftFloat); // the query's column of the sum

    // Once the sum and the count are loaded, so is the average.
    FMap.Items(1)->SetActiveFlag(diActive);
    // Just the sum and the count are marked active. The average at index 3 is left alone, so its
    // active state at the end has to come from the second refresh.
    FMap.Items(2)->SetActiveFlag(diActive);
    EXPECT_EQ(Refresh(*query), 0);
    // Still four items: the refresh recognises the average it added before and does not append
    // another. The assertion also guards the access to index 3 that follows.
    ASSERT_EQ(FMap.Count(), 4);
    EXPECT_TRUE(FMap.Items(3)->Active());

    bool fieldsMatch = false;
    // The check accepts the refreshed map with status 0 even though the average has no column in
    // the query.
    EXPECT_EQ(CheckDimensionMap(*query, &FMap, fieldsMatch), 0);
}

// Regression: COUNT(*) was no count of all records, so a sum and it gave no average.
TEST_F(QueryMapTest, CountStarIsACountOfAllRecordsAndGivesTheSumsAnAverage) {
    auto query = Query("SELECT Region, SUM(ItemsTotal), COUNT(*) FROM orders GROUP BY Region");
    EXPECT_EQ(Refresh(*query), 0);
    // The base names differ here, "*" for the count and "ItemsTotal" for the sum, yet the pair
    // still yields an average. It takes its base name from the sum.
    ASSERT_EQ(FMap.Count(), 4);
    EXPECT_EQ(Text(FMap.Items(2)->BaseName()), "*");
    EXPECT_EQ(FMap.Items(2)->DimensionType(), dimCount);
    EXPECT_EQ(FMap.Items(3)->DimensionType(), dimAverage);
    EXPECT_EQ(FMap.Items(3)->DerivedFrom(), 1);
    EXPECT_EQ(Text(FMap.Items(3)->BaseName()), "ItemsTotal");
}

// The refresh returns 2 when there is no summary, 1 when there is no dimension, and 3 when the
// grouping has fewer items than there are dimensions: CustNo and CustNo + 1 are two, GROUP BY
// names one. A usable cross-tab gives 0. The analysis counts as done in each case, whatever the
// status.
TEST_F(QueryMapTest, TheCrossTabStatusIsTheResult) {
    const struct {
        const char* Sql;
        uint8_t Result;
    } cases[] = {
        {"SELECT CustNo, Region FROM orders", 2},
        {"SELECT SUM(ItemsTotal) FROM orders", 1},
        {"SELECT CustNo, CustNo + 1 AS Next, SUM(ItemsTotal) FROM orders GROUP BY CustNo", 3},
        // SQLite runs it as written; the analysis regroups it on both fields
        {"SELECT CustNo, Region, SUM(ItemsTotal) FROM orders GROUP BY CustNo", 0},
    };
    for (const auto& c : cases) {
        // A new map for each statement keeps items of the previous one from being matched against
        // the next.
        TCubeDims map;
        auto query = Query(c.Sql);
        bool analyzed = false, fieldsMatch = false;
        EXPECT_EQ(RefreshDimensionMap(*query, &map, analyzed, fieldsMatch), c.Result) << c.Sql;
        EXPECT_TRUE(analyzed) << c.Sql;
    }
}

TEST_F(QueryMapTest, AStarQueryGivesADimensionPerColumn) {
    auto query = Query("SELECT * FROM orders");
    EXPECT_EQ(Refresh(*query), 2); // no summary
    EXPECT_TRUE(FAnalyzed);
    EXPECT_EQ(Items(FMap), (std::vector<TItem>{{"CustNo", "CustNo", dimDimension, false},
                                               {"SaleDate", "SaleDate", dimDimension, false},
                                               {"ItemsTotal", "ItemsTotal", dimDimension, false},
                                               {"Region", "Region", dimDimension, false}}));
    // MapStatus sees just the map, not the query, and comes to the same 2 because the map holds
    // dimensions without a summary.
    EXPECT_EQ(MapStatus(FMap), 2);
}

// The item is named after the expression, while the column is called R. The match goes through the
// select item's text; afterwards Fieldname becomes the column name R and the expression moves to
// BaseName. What the user set, the caption and the active flag, survives.
TEST_F(QueryMapTest, AnItemMatchesAFieldByTheTextOfItsSelectItem) {
    TCubeDim* item = FMap.Add();
    item->SetFieldname("upper(Region)");
    item->SetName("Region in capitals");
    item->SetActiveFlag(diActive);
    auto query =
        Query("SELECT upper(Region) AS R, SUM(ItemsTotal) AS T FROM orders GROUP BY upper(Region)");
    Refresh(*query);
    ASSERT_EQ(FMap.Count(), 2);
    // Comparing pointers shows that the existing item was updated in place rather than replaced by
    // an equal one.
    EXPECT_EQ(FMap.Items(0), item);
    EXPECT_EQ(Text(item->Name()), "Region in capitals");
    EXPECT_EQ(Text(item->Fieldname()), "R");
    EXPECT_EQ(Text(item->BaseName()), "upper(Region)");
    EXPECT_TRUE(item->Active());
}

// The field name T matches, but the item is a dimension and the select item is a sum. The kind
// decides: a new item of kind dimSum takes its place.
TEST_F(QueryMapTest, AnItemOfAnotherKindThanItsSelectItemIsReplaced) {
    TCubeDim* item = FMap.Add();
    item->SetFieldname("T");
    item->SetDimensionType(dimDimension);
    auto query = Query("SELECT Region, SUM(ItemsTotal) AS T FROM orders GROUP BY Region");
    Refresh(*query);
    EXPECT_EQ(Items(FMap), (std::vector<TItem>{{"Region", "Region", dimDimension, false},
                                               {"T", "ItemsTotal", dimSum, false}}));
    EXPECT_NE(FMap.Items(1), item); // the dimension item was dropped
}

TEST_F(QueryMapTest, AStatementTheAnalysisCannotParseIsAlignedByNames) {
    // SQLite reads the backquoted names; the analysis's grammar does not.
    auto query = Query("SELECT `Region`, SUM(ItemsTotal) AS Total FROM orders GROUP BY `Region`");
    // Status 0 alone does not mean that the statement was analysed; FAnalyzed tells the two cases
    // apart. Without an analysis the items get their names from the fields, with no base name and
    // an unknown kind, and MapStatus reports that as 6.
    EXPECT_EQ(Refresh(*query), 0);
    EXPECT_FALSE(FAnalyzed);
    EXPECT_EQ(Items(FMap), (std::vector<TItem>{{"Region", "", dimUnknown, false},
                                               {"Total", "", dimUnknown, false}}));
    EXPECT_EQ(MapStatus(FMap), 6);
}

// A table has no select items to classify, so its four columns enter the map with an unknown kind.
// The field match is still determined, independently of the analysis.
TEST_F(QueryMapTest, ATableIsNotAnalysed) {
    TTable table;
    table.SetDatabaseName(FDb.DatabaseName());
    table.SetTableName("orders");
    table.OpenCursor();
    EXPECT_EQ(Refresh(table), 0);
    EXPECT_FALSE(FAnalyzed);
    EXPECT_TRUE(FFieldsMatch);
    EXPECT_EQ(FMap.Count(), 4);
    EXPECT_EQ(FMap.Items(0)->DimensionType(), dimUnknown);
}

TEST_F(QueryMapTest, PersistentFieldsThatLeaveColumnsOutDoNotMatchTheCursor) {
    auto query = Query("SELECT Region, SUM(ItemsTotal) AS Total FROM orders GROUP BY Region",
                       /*OpenCursor=*/false);
    // The persistent field is created before the cursor opens. With Region alone declared, the
    // cursor's Total column has no field.
    auto* region = new TStringField(query.get());
    region->SetFieldName("Region");
    region->SetSize(12);
    query->OpenCursor();
    EXPECT_TRUE(query->IsEngineDataSet());
    EXPECT_FALSE(FieldsMatchCursor(*query));
    Refresh(*query);
    EXPECT_FALSE(FFieldsMatch);
    // The analysis knows both select items, but Total has no field in the data set and so gets no
    // map item.
    EXPECT_EQ(Items(FMap), (std::vector<TItem>{{"Region", "Region", dimDimension, false}}));
}

// The query starts closed, is opened for the refresh and must be closed again afterwards. The map
// has two items, since a sum without a count gives no average.
TEST_F(QueryMapTest, SyncOpensAnInactiveQueryOnlyForTheRefresh) {
    auto query = Query("SELECT Region, SUM(ItemsTotal) FROM orders GROUP BY Region",
                       /*OpenCursor=*/false);
    bool analyzed = false, fieldsMatch = false;
    EXPECT_EQ(SyncDimensionMap(*query, &FMap, analyzed, fieldsMatch), 0);
    EXPECT_TRUE(analyzed);
    EXPECT_EQ(FMap.Count(), 2);
    EXPECT_FALSE(query->CursorOpen());
    EXPECT_FALSE(query->Active());
}

TEST(PivraQueryTest, IsAQueryThatFormsCanDeclare) {
    // Registration comes first because CreateComponent finds the class by its name.
    RegisterQueryClasses();
    QObject owner;
    QObject* created = CreateComponent("TPivraQuery", &owner);
    auto* query = qobject_cast<TPivraQuery*>(created);
    // The cast gives null both for a failed creation and for another class, so the test stops here
    // before the pointer is used.
    ASSERT_NE(query, nullptr);
    EXPECT_NE(qobject_cast<TQuery*>(created), nullptr);
    // As the parent, the owner on the stack deletes the component, so the test must not delete it.
    EXPECT_EQ(created->parent(), &owner);
    EXPECT_TRUE(query->IsSQLQuery());
}

} // namespace

} // namespace pivra
