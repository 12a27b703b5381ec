// The cross-tab analysis of SQL queries: the records of the select items, the cross-tab status,
// regrouping, items that cannot be recorded, and the removal of untabulated items.

#include "engine/enginetestdatabase.h"
#include "engine/sqlparser.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "query/xtabquery.h"
#include "support/qstringprinter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pivra {

namespace {

std::string Text(const QString& s) {
    return s.toStdString();
}

// The orders table of the tests, with a blob column, in the SQL of each engine.
QString OrdersTable(TTestEngine Engine) {
    // The blob column is the one whose type name differs between the engines. No rows are
    // inserted, because the analysis needs the schema and not the data.
    return QStringLiteral("CREATE TABLE orders (CustNo FLOAT, SaleDate TIMESTAMP, "
                          "ItemsTotal NUMERIC(12,2), Region VARCHAR(12), Qty INTEGER, Price FLOAT, "
                          "Photo %1)")
        .arg(Engine == TTestEngine::SQLite ? "BLOB" : "BYTEA");
}

// A record as the tests write it.
struct TRecord {
    // For "sum(itemstotal) as total", Name is the alias "total", Expression the text
    // "sum(itemstotal)" and BaseName the schema's "ItemsTotal". Without an alias, Name is the
    // column name or the expression's text. The select-list position, Index, is left out and
    // checked separately.
    std::string Name;
    std::string Expression;
    std::string BaseName;
    TFieldType FieldType;
    TDimFlags DimensionType;
};

// Reads the records back through the public accessor in list order, so it also works after an
// Analyze that has thrown.
std::vector<TRecord> Records(const TXtabQuery& Query) {
    std::vector<TRecord> records;
    for (int i = 0; i < Query.ProjectorCount(); ++i) {
        recProjectorInfo info;
        Query.GetProjectorInfo(i, info);
        records.push_back({Text(info.Name), Text(info.Expression), Text(info.BaseName),
                           info.FieldType, info.DimensionType});
    }
    return records;
}

// Needed in this namespace for GoogleTest to print readable records on a failure; the field type
// and the dimension type appear as numbers.
void PrintTo(const TRecord& R, std::ostream* Out) {
    *Out << "{" << R.Name << ", " << R.Expression << ", " << R.BaseName << ", " << int(R.FieldType)
         << ", " << int(R.DimensionType) << "}";
}

// Names and texts are compared with their case, which matters because the analysis keeps the
// user's case in some fields and takes the schema's in others.
bool operator==(const TRecord& A, const TRecord& B) {
    return A.Name == B.Name && A.Expression == B.Expression && A.BaseName == B.BaseName &&
           A.FieldType == B.FieldType && A.DimensionType == B.DimensionType;
}

// Counts the messages shown instead of showing them.
class TCountingMessages : public TMessageService {
public:
    // Keeps the texts in the order shown, so a test can check the wording and the number of
    // messages at once.
    void ShowMessage(const QString& Text) override { Shown.push_back(Text.toStdString()); }
    std::vector<std::string> Shown;
};

// Runs the analyser on an SQLite orders table. No data set is involved: the analyser is handed the
// connection and the SQL text directly.
class XtabQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        FDb.Execute(OrdersTable(TTestEngine::SQLite));
        // The analyser is given the connection's address, so the connection has to outlive its
        // use.
        FQuery.SetDatabaseHandle(&FDb.Connection());
    }

    // Declared before FQuery and therefore destroyed after it, which keeps the connection alive as
    // long as the analyser that points to it.
    TEngineTestDatabase FDb{TTestEngine::SQLite};
    TXtabQuery FQuery;
};

// ---- The records of the select items

struct TAnalysisCase {
    // One statement with what Analyze must make of it: the records in select-list order and the
    // cross-tab status. The expected dimension and summary counts are not listed, as the test
    // works them out from the records.
    const char* Sql;
    std::vector<TRecord> Records;
    uint8_t Status;
};

// Combines the database fixture with the parameter, so each statement runs against its own new
// database and analyser.
class XtabRecordsTest : public XtabQueryTest,
                        public ::testing::WithParamInterface<TAnalysisCase> {};

// Besides the records, this checks that the two counts split the list completely: whatever is not
// dimDimension counts as a summary, generic ones included. For a customer, a sum and a maximum
// that would be one dimension and two summaries.
TEST_P(XtabRecordsTest, RecordsAndStatus) {
    const TAnalysisCase& c = GetParam();
    FQuery.Analyze(c.Sql);
    EXPECT_TRUE(FQuery.Parsed());
    EXPECT_EQ(Records(FQuery), c.Records) << c.Sql;
    EXPECT_EQ(FQuery.CrossTabStatus(), c.Status) << c.Sql;
    int dimensions = 0;
    for (const TRecord& r : c.Records)
        dimensions += r.DimensionType == dimDimension ? 1 : 0;
    EXPECT_EQ(FQuery.DimensionCount(), dimensions);
    EXPECT_EQ(FQuery.SummaryCount(), int(c.Records.size()) - dimensions);
    for (int i = 0; i < FQuery.ProjectorCount(); ++i) {
        recProjectorInfo info;
        FQuery.GetProjectorInfo(i, info);
        // Index counts select items from 1 while the list counts from 0. The two run in step here
        // because each item of these statements is recorded; an item that cannot be recorded
        // leaves a gap.
        EXPECT_EQ(info.Index, i + 1);
    }
}

// A record's field type is that of its base field, not of the result: SUM(Qty) is recorded as
// ftInteger, and COUNT(DISTINCT CustNo) as ftFloat after CustNo. COUNT(*) has no base field and
// stays ftUnknown. The status is 1 without dimensions, 2 without summaries and 3 when the grouping
// names fewer items than there are dimensions; statements that Analyze can regroup end with 0.
INSTANTIATE_TEST_SUITE_P(
    Statements, XtabRecordsTest,
    ::testing::Values(
        // a customer and the sum of an amount, grouped by the customer
        TAnalysisCase{"SELECT CustNo, SUM(ItemsTotal) FROM orders GROUP BY CustNo",
                      {{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
                       {"SUM(ItemsTotal)", "SUM(ItemsTotal)", "ItemsTotal", ftCurrency, dimSum}},
                      0},
        // the user's case in names and texts, the schema's in base names
        TAnalysisCase{"select custno, sum(itemstotal) as total from orders group by custno",
                      {{"custno", "custno", "CustNo", ftFloat, dimDimension},
                       {"total", "sum(itemstotal)", "ItemsTotal", ftCurrency, dimSum}},
                      0},
        // counts of all records: by the count's star, or by the name COUNTALL in any case
        TAnalysisCase{"SELECT Region, COUNT(*), count(Qty) AS countall FROM orders GROUP BY Region",
                      {{"Region", "Region", "Region", ftString, dimDimension},
                       {"COUNT(*)", "COUNT(*)", "*", ftUnknown, dimCount},
                       {"countall", "count(Qty)", "*", ftUnknown, dimCount}},
                      0},
        TAnalysisCase{
            "SELECT Region, AVG(Price), MIN(Qty), MAX(SaleDate), COUNT(DISTINCT CustNo) "
            "FROM orders GROUP BY Region",
            {{"Region", "Region", "Region", ftString, dimDimension},
             {"AVG(Price)", "AVG(Price)", "Price", ftFloat, dimAverage},
             {"MIN(Qty)", "MIN(Qty)", "Qty", ftInteger, dimMin},
             {"MAX(SaleDate)", "MAX(SaleDate)", "SaleDate", ftDateTime, dimMax},
             {"COUNT(DISTINCT CustNo)", "COUNT(DISTINCT CustNo)", "CustNo", ftFloat, dimCount}},
            0},
        // the sum of a product: the argument's text and the product's type
        TAnalysisCase{"SELECT CustNo, SUM(Price * Qty) FROM orders GROUP BY CustNo",
                      {{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
                       {"SUM(Price * Qty)", "SUM(Price * Qty)", "Price * Qty", ftFloat, dimSum}},
                      0},
        // a sum added to a sum: a generic summary whose base is its own text
        TAnalysisCase{
            "SELECT CustNo, SUM(Price) + SUM(Qty) AS Both FROM orders GROUP BY CustNo",
            {{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
             {"Both", "SUM(Price) + SUM(Qty)", "SUM(Price) + SUM(Qty)", ftUnknown, dimGenericAgg}},
            0},
        // a rounded sum: one argument that is a summary, not a field
        TAnalysisCase{
            "SELECT CustNo, ROUND(SUM(Price)) FROM orders GROUP BY CustNo",
            {{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
             {"ROUND(SUM(Price))", "ROUND(SUM(Price))", "SUM(Price)", ftFloat, dimGenericAgg}},
            0},
        // no summaries, no plain fields
        TAnalysisCase{"SELECT CustNo, Region FROM orders",
                      {{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
                       {"Region", "Region", "Region", ftString, dimDimension}},
                      2},
        TAnalysisCase{"SELECT SUM(ItemsTotal), MAX(Price) FROM orders",
                      {{"SUM(ItemsTotal)", "SUM(ItemsTotal)", "ItemsTotal", ftCurrency, dimSum},
                       {"MAX(Price)", "MAX(Price)", "Price", ftFloat, dimMax}},
                      1},
        // fewer grouping items than dimensions, in a statement the parser accepts
        TAnalysisCase{"SELECT CustNo, CustNo + 1 AS Next, SUM(Qty) FROM orders GROUP BY CustNo",
                      {{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
                       {"Next", "CustNo + 1", "CustNo + 1", ftUnknown, dimDimension},
                       {"SUM(Qty)", "SUM(Qty)", "Qty", ftInteger, dimSum}},
                      3},
        // regrouped: a grouping that leaves a field out, and no grouping at all
        TAnalysisCase{"SELECT CustNo, Region, SUM(ItemsTotal) FROM orders GROUP BY CustNo",
                      {{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
                       {"Region", "Region", "Region", ftString, dimDimension},
                       {"SUM(ItemsTotal)", "SUM(ItemsTotal)", "ItemsTotal", ftCurrency, dimSum}},
                      0},
        TAnalysisCase{"SELECT o.CustNo, o.Region, SUM(o.Qty) FROM orders o",
                      {{"CustNo", "o.CustNo", "CustNo", ftFloat, dimDimension},
                       {"Region", "o.Region", "Region", ftString, dimDimension},
                       {"SUM(o.Qty)", "SUM(o.Qty)", "Qty", ftInteger, dimSum}},
                      0},
        // an expression dimension that the grouping names
        TAnalysisCase{"SELECT Upper(Region), SUM(Qty) FROM orders GROUP BY Upper(Region)",
                      {{"Upper(Region)", "Upper(Region)", "Upper(Region)", ftUnknown, dimDimension},
                       {"SUM(Qty)", "SUM(Qty)", "Qty", ftInteger, dimSum}},
                      0}));

// The first statement has no grouping and the second groups on one of its two fields. In both
// cases Analyze must end with CustNo and Region in the grouping, which makes it complete and the
// status 0.
TEST_F(XtabQueryTest, AStatementThatNeedsRegroupingIsRegroupedOnItsFields) {
    // Both forms of the regroup answer end with one grouping item per plain field.
    for (const char* sql : {"SELECT CustNo, Region, SUM(Qty) FROM orders",
                            "SELECT CustNo, Region, SUM(Qty) FROM orders GROUP BY Region"}) {
        TSqlStatement statement;
        // Establishes the precondition: parsed directly, the statement does not come back as
        // prParsed. Without this the loop could pass on statements that never needed regrouping.
        ASSERT_NE(statement.Parse(&FDb.Connection(), sql), prParsed) << sql;
        FQuery.Analyze(sql);
        EXPECT_TRUE(FQuery.GroupingComplete()) << sql;
        EXPECT_EQ(FQuery.CrossTabStatus(), 0) << sql;
    }
}

// Upper(Region) is a dimension but not a plain field, so no grouping item can be added for it. The
// same select list is accepted when the statement itself has GROUP BY Upper(Region), as one of the
// cases above shows.
TEST_F(XtabQueryTest, RegroupingAnExpressionDimensionIsRefused) {
    try {
        FQuery.Analyze("SELECT Upper(Region), SUM(Qty) FROM orders");
        // Reached when Analyze returns normally. Without it, a missing exception would let the
        // test pass unnoticed.
        ADD_FAILURE() << "no EQParseException";
    } catch (const EQParseException& e) {
        EXPECT_EQ(Text(e.Message()), "An expression cannot be used for a grouping field");
    }
}

// SUM() and the literal 'all' both lack an argument to serve as a base. The error is raised only
// after the whole select list has been gone through, so the items on both sides of the bad one are
// recorded despite the exception.
TEST_F(XtabQueryTest, ASummaryWithoutArgumentFailsAfterTheOtherItemsAreRecorded) {
    for (const char* sql : {"SELECT CustNo, SUM(), SUM(Qty) FROM orders GROUP BY CustNo",
                            "SELECT CustNo, 'all', SUM(Qty) FROM orders GROUP BY CustNo"}) {
        try {
            FQuery.Analyze(sql);
            ADD_FAILURE() << "no exception for " << sql;
        } catch (const Exception& e) {
            EXPECT_EQ(Text(e.Message()), "No argument provided for an operator or summary");
        }
        // The second statement runs on the same analyser and again leaves two records, not four,
        // so the lists are replaced by each analysis that gets past the parser.
        EXPECT_EQ(Records(FQuery),
                  (std::vector<TRecord>{{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
                                        {"SUM(Qty)", "SUM(Qty)", "Qty", ftInteger, dimSum}}));
        EXPECT_EQ(FQuery.DimensionCount(), 1);
        EXPECT_EQ(FQuery.SummaryCount(), 1);
        // The records keep their places in the select list.
        recProjectorInfo info;
        FQuery.GetProjectorInfo(1, info);
        // SUM(Qty) is second in the list but third in the statement. Its Index stays 3, so code
        // that goes from a record back to its select item must use Index and not the list
        // position.
        EXPECT_EQ(info.Index, 3);
    }
}

// A syntax error comes before the lists are touched, unlike a missing argument, which is found
// while they are being filled. The two records of the first statement stay, and Parsed stays true
// although the latest call failed.
TEST_F(XtabQueryTest, AStatementTheParserRefusesKeepsTheListsAsTheyWere) {
    FQuery.Analyze("SELECT CustNo, SUM(Qty) FROM orders GROUP BY CustNo");
    try {
        FQuery.Analyze("SELECT CustNo, SUM(Qty) FROM");
        ADD_FAILURE() << "no EDatabaseError";
    } catch (const EDatabaseError& e) {
        // The statement is 28 characters long, and positions count from 1, so the end of input is
        // reported at 29.
        EXPECT_EQ(Text(e.Message()),
                  "Cannot parse the statement \"SELECT CustNo, SUM(Qty) FROM\": syntax error at "
                  "end of input at character 29");
    }
    EXPECT_EQ(FQuery.ProjectorCount(), 2);
    EXPECT_EQ(FQuery.DimensionCount(), 1);
    EXPECT_TRUE(FQuery.Parsed());
}

// An empty analyser has status 1, the same as a statement without dimensions, so the status does
// not tell whether anything was analysed; Parsed does. A failed first analysis leaves Parsed
// false.
TEST_F(XtabQueryTest, ANewAnalyserHoldsNothing) {
    TXtabQuery query;
    EXPECT_FALSE(query.Parsed());
    EXPECT_FALSE(query.RemoveUntabulated());
    EXPECT_EQ(query.DatabaseHandle(), nullptr);
    EXPECT_EQ(query.ProjectorCount(), 0);
    EXPECT_EQ(query.CrossTabStatus(), 1);
    EXPECT_THROW(query.Analyze("SELECT FROM WHERE"), EDatabaseError);
    EXPECT_FALSE(query.Parsed());
}

// Two records make 0 and 1 the valid indexes, so -1 and 2 test the nearest value outside each end.
TEST_F(XtabQueryTest, ARecordOutsideTheListIsAListIndexError) {
    FQuery.Analyze("SELECT CustNo, SUM(Qty) FROM orders GROUP BY CustNo");
    recProjectorInfo info;
    // A marker that shows whether a refused call writes to the caller's record. It must still be
    // there after both failures.
    info.Name = "untouched";
    for (int index : {-1, 2}) {
        try {
            FQuery.GetProjectorInfo(index, info);
            ADD_FAILURE() << "no EListError for " << index;
        } catch (const EListError& e) {
            EXPECT_EQ(Text(e.Message()),
                      "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    EXPECT_EQ(Text(info.Name), "untouched");
}

// The classification and the status come from the statement alone, so they work without a
// connection. What needs the schema falls back: base names are the texts as written, and field
// types are ftUnknown where the database would give ftFloat and ftCurrency.
TEST_F(XtabQueryTest, WithoutADatabaseTheTextsStandForTheFields) {
    TXtabQuery query;
    query.Analyze("SELECT CustNo, SUM(ItemsTotal) FROM orders GROUP BY CustNo");
    EXPECT_EQ(Records(query),
              (std::vector<TRecord>{
                  {"CustNo", "CustNo", "CustNo", ftUnknown, dimDimension},
                  {"SUM(ItemsTotal)", "SUM(ItemsTotal)", "ItemsTotal", ftUnknown, dimSum}}));
    EXPECT_EQ(query.CrossTabStatus(), 0);
}

// ---- Untabulated items

TEST_F(XtabQueryTest, UntabulatedItemsAreRemovedWithOneMessage) {
    // Declared before the scope that installs it, so it still exists when the scope ends and takes
    // it out of service again.
    TCountingMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    // Has to be set before Analyze, since the removal is part of the analysis.
    FQuery.SetRemoveUntabulated(true);
    // Three items go: the blob column twice, once under an alias, and the subquery. They stand
    // between and after items that stay, and together they cause a single message.
    FQuery.Analyze("SELECT CustNo, Photo, SUM(Qty), (SELECT 1), Photo AS Again FROM orders "
                   "GROUP BY CustNo, Photo");
    EXPECT_EQ(Records(FQuery),
              (std::vector<TRecord>{{"CustNo", "CustNo", "CustNo", ftFloat, dimDimension},
                                    {"SUM(Qty)", "SUM(Qty)", "Qty", ftInteger, dimSum}}));
    EXPECT_EQ(messages.Shown,
              (std::vector<std::string>{"One or more fields of a type which cannot be tabulated "
                                        "were removed from the query."}));
}

// Covers both halves of the condition. With the option off, the blob column is kept and nothing is
// said; with it on, a statement that has nothing to remove causes no message either.
TEST_F(XtabQueryTest, NothingIsRemovedUnlessAsked) {
    TCountingMessages messages;
    TUiServiceScope<TMessageService> scope(messages);
    FQuery.Analyze("SELECT CustNo, Photo, SUM(Qty) FROM orders GROUP BY CustNo, Photo");
    EXPECT_EQ(FQuery.ProjectorCount(), 3);
    FQuery.SetRemoveUntabulated(true);
    FQuery.Analyze("SELECT CustNo, SUM(Qty) FROM orders GROUP BY CustNo");
    EXPECT_EQ(FQuery.ProjectorCount(), 2);
    EXPECT_TRUE(messages.Shown.empty());
}

// ---- Classification of expression nodes

struct TTypeCase {
    // The select-item text is tested on its own as "SELECT ... FROM orders". The two field types
    // differ in a single case, julianday('now'), where the expression's type is unknown but the
    // item's falls back to ftFloat.
    const char* Expression;
    TDimFlags SummaryType;
    TFieldType FieldType;          // ExpressionFieldType
    TFieldType ProjectorFieldType; // of the item holding the expression
};

class XtabTypesTest : public XtabQueryTest, public ::testing::WithParamInterface<TTypeCase> {};

// Calls the static classifiers on parsed nodes directly, without Analyze, so neither grouping nor
// the recording of items has any influence.
TEST_P(XtabTypesTest, SummaryAndFieldTypes) {
    const TTypeCase& c = GetParam();
    TSqlStatement statement;
    // The percent sign in the strftime case does no harm: arg replaces the %1 of the template and
    // does not look for markers in the text it inserts.
    statement.Parse(&FDb.Connection(), QStringLiteral("SELECT %1 FROM orders").arg(c.Expression));
    // The node is a reference into the parsed statement, so the statement has to stay alive until
    // the last expectation.
    const TSqlNode& node = statement.SelectItem(0).Expression();
    EXPECT_EQ(TXtabQuery::ExpressionSummaryType(node), c.SummaryType) << c.Expression;
    EXPECT_EQ(TXtabQuery::ExpressionFieldType(node), c.FieldType) << c.Expression;
    EXPECT_EQ(TXtabQuery::ProjectorFieldType(statement.SelectItem(0)), c.ProjectorFieldType)
        << c.Expression;
}

// A bare summary gets its own kind, one inside a larger expression makes it dimGenericAgg, and an
// expression over fields or functions without a summary is a dimension. A subquery, a literal and
// group_concat stay dimUnknown. SUM, COUNT and AVG are ftFloat here even over an integer, while
// MIN and MAX keep the type of their argument: SUM(Qty) is ftFloat, MAX(SaleDate) ftDateTime.
INSTANTIATE_TEST_SUITE_P(
    Nodes, XtabTypesTest,
    ::testing::Values(
        TTypeCase{"Region", dimDimension, ftString, ftString},
        TTypeCase{"NoSuchColumn", dimDimension, ftUnknown, ftUnknown},
        TTypeCase{"SUM(Qty)", dimSum, ftFloat, ftFloat},
        TTypeCase{"COUNT(*)", dimCount, ftFloat, ftFloat},
        TTypeCase{"AVG(Qty)", dimAverage, ftFloat, ftFloat},
        TTypeCase{"MAX(SaleDate)", dimMax, ftDateTime, ftDateTime},
        TTypeCase{"MIN(Region)", dimMin, ftString, ftString},
        TTypeCase{"group_concat(Region)", dimUnknown, ftString, ftString},
        TTypeCase{"Qty * 2", dimDimension, ftFloat, ftFloat},
        TTypeCase{"-Qty", dimDimension, ftFloat, ftFloat},
        TTypeCase{"ABS(SUM(Qty))", dimGenericAgg, ftFloat, ftFloat},
        TTypeCase{"Region || 'x'", dimDimension, ftString, ftString},
        TTypeCase{"Upper(MAX(Region))", dimGenericAgg, ftString, ftString},
        TTypeCase{"coalesce(Price, 0)", dimDimension, ftFloat, ftFloat},
        TTypeCase{"CAST(SaleDate AS DATE)", dimDimension, ftDateTime, ftDateTime},
        // the first argument with a known type gives the type, here the condition's Qty
        TTypeCase{"CASE WHEN Qty > 0 THEN SUM(Price) END", dimGenericAgg, ftInteger, ftInteger},
        TTypeCase{"strftime('%Y', SaleDate)", dimDimension, ftDateTime, ftDateTime},
        // a function of no category, with no argument of a known type, gives a number
        TTypeCase{"julianday('now')", dimDimension, ftUnknown, ftFloat},
        TTypeCase{"(SELECT MAX(Qty) FROM orders)", dimUnknown, ftUnknown, ftUnknown},
        TTypeCase{"'text'", dimUnknown, ftUnknown, ftUnknown},
        TTypeCase{"Photo", dimDimension, ftBlob, ftBlob}));

// ---- The same on PostgreSQL, whose schema has the names in lower case

class XtabQueryEnginesTest : public ::testing::TestWithParam<TTestEngine> {};

// The statement groups on CustNo alone, so this also covers regrouping on both engines.
TEST_P(XtabQueryEnginesTest, FieldsAndSummariesFromTheSchema) {
    TEngineTestDatabase db(GetParam());
    // Comes before the first statement is executed, as the rest of the test needs the engine to be
    // there.
    PIVRA_REQUIRE_ENGINE(db);
    db.Execute(OrdersTable(GetParam()));
    TXtabQuery query;
    query.SetDatabaseHandle(&db.Connection());
    query.Analyze("SELECT CustNo, Region, SUM(ItemsTotal), COUNT(*) FROM orders GROUP BY CustNo");
    // PostgreSQL folds unquoted names to lower case when it creates the table. Names and
    // expressions keep the user's case on both engines; just the base names, which come from the
    // schema, differ.
    const bool lower = GetParam() == TTestEngine::PostgreSQL;
    EXPECT_EQ(Records(query),
              (std::vector<TRecord>{
                  {"CustNo", "CustNo", lower ? "custno" : "CustNo", ftFloat, dimDimension},
                  {"Region", "Region", lower ? "region" : "Region", ftString, dimDimension},
                  {"SUM(ItemsTotal)", "SUM(ItemsTotal)", lower ? "itemstotal" : "ItemsTotal",
                   ftCurrency, dimSum},
                  {"COUNT(*)", "COUNT(*)", "*", ftUnknown, dimCount}}));
    EXPECT_EQ(query.CrossTabStatus(), 0); // regrouped on both fields
}

// The lambda names each instance after its engine, which makes test reports and filters readable.
// GoogleTest requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, XtabQueryEnginesTest,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const auto& info) { return TestEngineName(info.param); });

} // namespace

} // namespace pivra
