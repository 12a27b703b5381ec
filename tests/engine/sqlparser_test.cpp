// The SQL statement parser: select items, expression nodes, field objects from the schema,
// grouping items and the regrouping answer.

#include "engine/sqlparser.h"
#include "enginetestdatabase.h"
#include "platform/exceptions.h"
#include "support/qstringprinter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pivra {

using ::testing::HasSubstr;

namespace {

// Gives the text as UTF-8, which the narrow literals of the expectations such as "Größe" are
// compared with, and which GoogleTest prints as plain strings when a comparison fails.
std::string Text(const QString& s) {
    return s.toStdString();
}

// The texts of a node's arguments.
std::vector<std::string> ArgumentTexts(const TSqlNode& Node) {
    // Goes one level deep: for "First || ' ' || Last" it gives "First || ' '" and "Last" and does
    // not split the left part again. A node without arguments gives an empty list, written as {}
    // in the case table.
    std::vector<std::string> texts;
    for (int i = 0; i < Node.ArgumentCount(); ++i)
        texts.push_back(Text(Node.Argument(i).Text()));
    return texts;
}

// The name is what the result column is called: the alias if there is one, the bare column name
// for a reference (o.SaleDate gives SaleDate), and otherwise the expression as written, such as
// count(*).
std::vector<std::string> ItemNames(const TSqlStatement& Statement) {
    std::vector<std::string> names;
    for (int i = 0; i < Statement.SelectItemCount(); ++i)
        names.push_back(Text(Statement.SelectItem(i).Name()));
    return names;
}

// Reads the expression below each item, so an alias is not part of the text: "Sum(ItemsTotal) AS
// Tot" gives "Sum(ItemsTotal)" here and "Tot" in ItemNames.
std::vector<std::string> ItemTexts(const TSqlStatement& Statement) {
    std::vector<std::string> texts;
    for (int i = 0; i < Statement.SelectItemCount(); ++i)
        texts.push_back(Text(Statement.SelectItem(i).Expression().Text()));
    return texts;
}

// The texts are those of the expressions grouped by, after positions and aliases are resolved:
// GROUP BY 2 yields the text of the second select item, not "2".
std::vector<std::string> GroupingTexts(const TSqlStatement& Statement) {
    std::vector<std::string> texts;
    for (int i = 0; i < Statement.GroupingItemCount(); ++i)
        texts.push_back(Text(Statement.GroupingItem(i).Text()));
    return texts;
}

// E has to be named by the caller while F is deduced from the lambda. Classes derived from E are
// caught as well; an exception of another type leaves this function and fails the test in
// GoogleTest's own handler.
template <typename E, typename F>
std::string MessageOf(F action) {
    try {
        action();
    } catch (const E& e) {
        return Text(e.Message());
    }
    // FAIL() cannot stand here, since it returns without a value and this function returns a
    // string. The failure is recorded, and the empty string that follows makes the caller's
    // comparison with a message fail too.
    ADD_FAILURE() << "the expected exception was not raised";
    return {};
}

// ---- Select items: names and texts as the statement writes them

TEST(SqlParserTest, ItemNamesAndTextsKeepTheUsersCase) {
    TSqlStatement statement;
    // Without a database the parser has only the text to go by, so the tables and columns need not
    // exist. The items mix aliases with AS, without AS and in quotes with items that have none.
    statement.Parse(nullptr,
                    "SELECT CustNo, Sum(ItemsTotal) AS Tot, count(*), o.SaleDate, \"Quoted Col\",\n"
                    "  (a+b)*c, a * b x, COUNT(DISTINCT Region) \"Distinct Regions\", ((Qty))\n"
                    "FROM orders o GROUP BY CustNo");
    // An item without an alias that is no plain reference is named by its whole text, as "(a+b)*c"
    // is. Brackets around a lone column do not count: ((Qty)) is named Qty, although its
    // expression text below keeps both pairs.
    EXPECT_EQ(ItemNames(statement),
              (std::vector<std::string>{"CustNo", "Tot", "count(*)", "SaleDate", "Quoted Col",
                                        "(a+b)*c", "x", "Distinct Regions", "Qty"}));
    EXPECT_EQ(ItemTexts(statement),
              (std::vector<std::string>{"CustNo", "Sum(ItemsTotal)", "count(*)", "o.SaleDate",
                                        "\"Quoted Col\"", "(a+b)*c", "a * b",
                                        "COUNT(DISTINCT Region)", "((Qty))"}));
}

TEST(SqlParserTest, NonAsciiNamesCommentsAndLineBreaks) {
    TSqlStatement statement;
    // Each umlaut and the ß take two bytes in UTF-8 but one place in a QString. An offset counted
    // in bytes and used as a character index would cut every text after the first Größe too far to
    // the right.
    statement.Parse(nullptr,
                    "SELECT Größe, -- the size\n"
                    "  SUM( Menge /* pieces */ )  AS \"Summe €\", 'é' || Größe AS Etikett\n"
                    "FROM Lager GROUP BY Größe");
    EXPECT_EQ(ItemNames(statement), (std::vector<std::string>{"Größe", "Summe €", "Etikett"}));
    EXPECT_EQ(ItemTexts(statement),
              (std::vector<std::string>{"Größe", "SUM( Menge /* pieces */ )", "'é' || Größe"}));
    EXPECT_EQ(Text(statement.SelectItem(1).Expression().Argument(0).Text()), "Menge");
}

// ---- Expression nodes: kind, arguments and texts

struct TNodeCase {
    // Serves both as the select item that is parsed and as the text expected back from the node,
    // so it must be written without blanks at either end.
    const char* Expression;
    TSqlNodeKind Kind;
    std::vector<std::string> Arguments; // the arguments' texts
    // Tells of the whole tree below the node, not of the node alone: round(sum(x), 2) is an
    // nkNumericFunction and still true. A summary inside a subquery does not count, so (SELECT
    // max(x) FROM u) is false.
    bool Summary;                       // ContainsSummary
};

class SqlNodeKindTest : public ::testing::TestWithParam<TNodeCase> {};

TEST_P(SqlNodeKindTest, KindArgumentsAndText) {
    const TNodeCase& c = GetParam();
    TSqlStatement statement;
    // Only the %1 of the template is replaced, so an expression with a percent sign of its own,
    // such as strftime('%Y', SaleDate), reaches the parser unchanged.
    statement.Parse(nullptr, QStringLiteral("SELECT %1 FROM t").arg(c.Expression));
    // Has to stop the test when it fails, because SelectItem(0) below raises an EListError on an
    // empty list.
    ASSERT_EQ(statement.SelectItemCount(), 1);
    const TSqlNode& node = statement.SelectItem(0).Expression();
    EXPECT_EQ(node.Kind(), c.Kind);
    EXPECT_EQ(Text(node.Text()), c.Expression);
    EXPECT_EQ(ArgumentTexts(node), c.Arguments);
    EXPECT_EQ(node.ContainsSummary(), c.Summary);
    EXPECT_EQ(node.Field(), nullptr); // no database: no field objects
}

// Arguments are listed in the order they are written, without their outer brackets: (a + b) / 2
// gives "a + b" and "2". A CASE gives its operand if it has one, then condition and result of each
// WHEN, then the ELSE value. FILTER conditions, OVER clauses, cast types and the inside of a
// subquery are not arguments. The kind and the summary flag are separate answers: group_concat is
// nkOther and yet a summary, while sum with OVER is nkOther and none.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SqlNodeKindTest,
    ::testing::Values(
        // summaries
        TNodeCase{"Sum(ItemsTotal)", nkSum, {"ItemsTotal"}, true},
        TNodeCase{"AVG(Price)", nkAverage, {"Price"}, true},
        TNodeCase{"count(*)", nkCount, {"*"}, true},
        TNodeCase{"COUNT(DISTINCT Region)", nkCount, {"Region"}, true},
        TNodeCase{"Max(SaleDate)", nkMax, {"SaleDate"}, true},
        TNodeCase{"min(Qty)", nkMin, {"Qty"}, true}, TNodeCase{"total(Qty)", nkSum, {"Qty"}, true},
        TNodeCase{"sum()", nkSum, {}, true},
        TNodeCase{"sum(Price * Qty)", nkSum, {"Price * Qty"}, true},
        TNodeCase{"sum(Qty) FILTER (WHERE Qty > 0)", nkSum, {"Qty"}, true},
        TNodeCase{"group_concat(Name)", nkOther, {"Name"}, true},
        // not summaries: window calls and SQLite's two-argument max
        TNodeCase{"sum(Qty) OVER (PARTITION BY Region)", nkOther, {"Qty"}, false},
        TNodeCase{"max(a, b)", nkCoalesce, {"a", "b"}, false},
        // field references and constants
        TNodeCase{"o.CustNo", nkField, {}, false}, TNodeCase{"'North'", nkConstant, {}, false},
        TNodeCase{"42", nkConstant, {}, false},
        // numeric
        TNodeCase{"sum(a) + sum(b)", nkArithmetic, {"sum(a)", "sum(b)"}, true},
        TNodeCase{"(a + b) / 2", nkArithmetic, {"a + b", "2"}, false},
        TNodeCase{"-Amount", nkNegate, {"Amount"}, false},
        TNodeCase{"round(sum(x), 2)", nkNumericFunction, {"sum(x)", "2"}, true},
        TNodeCase{"ABS(x)", nkNumericFunction, {"x"}, false},
        // string
        TNodeCase{"First || ' ' || Last", nkConcat, {"First || ' '", "Last"}, false},
        TNodeCase{"Upper(Name)", nkUpper, {"Name"}, false},
        TNodeCase{"lower(Name)", nkLower, {"Name"}, false},
        TNodeCase{"substr(Name, 1, 2)", nkSubstring, {"Name", "1", "2"}, false},
        TNodeCase{"SUBSTRING(Name FROM 1 FOR 2)", nkSubstring, {"Name", "1", "2"}, false},
        TNodeCase{"trim(Name)", nkTrim, {"Name"}, false},
        TNodeCase{"replace(Name, 'a', 'b')", nkStringFunction, {"Name", "'a'", "'b'"}, false},
        // pass-through kinds
        TNodeCase{
            "CASE WHEN Qty > 0 THEN Price ELSE 0 END", nkCase, {"Qty > 0", "Price", "0"}, false},
        TNodeCase{"CASE Region WHEN 'N' THEN 1 END", nkCase, {"Region", "'N'", "1"}, false},
        TNodeCase{"CAST(Qty AS DOUBLE PRECISION)", nkCast, {"Qty"}, false},
        TNodeCase{"Qty::int", nkCast, {"Qty"}, false},
        TNodeCase{"coalesce(Region, 'none')", nkCoalesce, {"Region", "'none'"}, false},
        TNodeCase{"NULLIF(Qty, 0)", nkCoalesce, {"Qty", "0"}, false},
        TNodeCase{"strftime('%Y', SaleDate)", nkFunction, {"'%Y'", "SaleDate"}, false},
        // others
        TNodeCase{"(SELECT max(x) FROM u)", nkSubquery, {}, false},
        TNodeCase{"Qty IN (SELECT q FROM u)", nkSubquery, {"Qty"}, false},
        TNodeCase{"Qty > 5", nkOther, {"Qty", "5"}, false},
        TNodeCase{"Qty IN (1, 2)", nkOther, {"Qty", "1", "2"}, false},
        TNodeCase{"Region IS NOT NULL", nkOther, {"Region"}, false},
        TNodeCase{"NOT Paid", nkOther, {"Paid"}, false}));

TEST(SqlParserTest, CountOfAllRowsHasTheStarAsItsArgument) {
    TSqlStatement statement;
    statement.Parse(nullptr, "SELECT COUNT(*) FROM t");
    const TSqlNode& count = statement.SelectItem(0).Expression();
    // The star counts as one argument, unlike the empty brackets of sum(), which give none. Code
    // that walks the arguments of a count therefore meets an nkStar node and has to expect it.
    ASSERT_EQ(count.ArgumentCount(), 1);
    EXPECT_EQ(count.Argument(0).Kind(), nkStar);
    EXPECT_EQ(count.Argument(0).ArgumentCount(), 0);
}

TEST(SqlParserTest, NestedArgumentsHaveTheirOwnTexts) {
    TSqlStatement statement;
    statement.Parse(nullptr, "SELECT Sum( (Price-Discount) * Qty ) FROM t");
    // Steps from the call to the product inside it. The product's text loses the blanks next to
    // the call's brackets but keeps the brackets around its left operand, which disappear only in
    // the text of that operand itself.
    const TSqlNode& product = statement.SelectItem(0).Expression().Argument(0);
    EXPECT_EQ(product.Kind(), nkArithmetic);
    EXPECT_EQ(Text(product.Text()), "(Price-Discount) * Qty");
    EXPECT_EQ(ArgumentTexts(product), (std::vector<std::string>{"Price-Discount", "Qty"}));
    EXPECT_EQ(ArgumentTexts(product.Argument(0)), (std::vector<std::string>{"Price", "Discount"}));
}

TEST(SqlParserTest, IndexesOutsideTheListsRaiseTheListIndexError) {
    TSqlStatement statement;
    statement.Parse(nullptr, "SELECT a, sum(b) FROM t GROUP BY a");
    // Valid indexes run from 0 to the count less one. The statement has two select items, one
    // grouping item and one argument in sum(b), so 2, -1 and 1 are the nearest wrong ones, and the
    // message names the index that was asked for.
    EXPECT_EQ(MessageOf<EListError>([&] { statement.SelectItem(2); }),
              "List index out of bounds (2)");
    EXPECT_EQ(MessageOf<EListError>([&] { statement.GroupingItem(-1); }),
              "List index out of bounds (-1)");
    EXPECT_EQ(MessageOf<EListError>([&] { statement.SelectItem(1).Expression().Argument(1); }),
              "List index out of bounds (1)");
    EXPECT_EQ(MessageOf<EListError>([&] { statement.RemoveSelectItem(3); }),
              "List index out of bounds (3)");
    EXPECT_EQ(MessageOf<EListError>([&] { statement.RemoveGroupingItem(1); }),
              "List index out of bounds (1)");
    // The two failed removals must have left both lists as they were.
    EXPECT_EQ(statement.SelectItemCount(), 2);
    EXPECT_EQ(statement.GroupingItemCount(), 1);
}

// ---- Grouping items and the regrouping answer

TEST(SqlParserTest, GroupingItemsByExpressionPositionAliasAndRollup) {
    TSqlStatement statement;
    statement.Parse(nullptr, "SELECT Upper(Region) AS R, CustNo, Year, sum(x) FROM t "
                             "GROUP BY R, 2, ROLLUP(Year, Month + 1)");
    // R is the alias of the first select item and 2 the position of the second, so both give the
    // expressions they stand for. ROLLUP is flattened into its two columns, which makes four items
    // out of three entries; Month + 1 is one although it is not selected.
    EXPECT_EQ(GroupingTexts(statement),
              (std::vector<std::string>{"Upper(Region)", "CustNo", "Year", "Month + 1"}));
    EXPECT_EQ(statement.GroupingItem(0).Kind(), nkUpper);
    EXPECT_EQ(statement.GroupingItem(1).Kind(), nkField);
}

struct TGroupingCase {
    const char* Sql;
    // prParsed when the select items fit the grouping, prNoGrouping when a GROUP BY is needed and
    // there is none, prUngroupedItem when there is one that leaves a select item uncovered.
    TSqlParseResult Result;
};

class SqlGroupingTest : public ::testing::TestWithParam<TGroupingCase> {};

TEST_P(SqlGroupingTest, RegroupingAnswer) {
    TSqlStatement statement;
    // Parse returns the same answer that GroupingState gives afterwards; callers may use either,
    // so both are checked.
    EXPECT_EQ(statement.Parse(nullptr, GetParam().Sql), GetParam().Result) << GetParam().Sql;
    EXPECT_EQ(statement.GroupingState(), GetParam().Result);
}

// A select item is covered when it is a grouping item itself or when every column in it outside a
// summary is: CustNo + 1 is covered by CustNo, but Region || CustNo is not by Region alone. Names
// match regardless of case and of a missing qualifier, yet a.CustNo and b.CustNo stay different.
// Constants and subqueries need no grouping, and a window call does not make the statement a
// grouped one. HAVING without GROUP BY gives prNoGrouping even when no summary is selected.
INSTANTIATE_TEST_SUITE_P(
    Statements, SqlGroupingTest,
    ::testing::Values(
        TGroupingCase{"SELECT CustNo, sum(x) FROM t GROUP BY CustNo", prParsed},
        TGroupingCase{"SELECT custno, SUM(x) FROM t GROUP BY CUSTNO", prParsed},
        TGroupingCase{"SELECT CustNo, sum(x) FROM t", prNoGrouping},
        TGroupingCase{"SELECT CustNo, Region, sum(x) FROM t GROUP BY CustNo", prUngroupedItem},
        TGroupingCase{"SELECT CustNo, Region FROM t", prParsed},
        TGroupingCase{"SELECT sum(x), count(*) FROM t", prParsed},
        TGroupingCase{"SELECT CustNo, Region FROM t GROUP BY CustNo", prUngroupedItem},
        TGroupingCase{"SELECT t.CustNo, sum(x) FROM t GROUP BY CustNo", prParsed},
        TGroupingCase{"SELECT a.CustNo, sum(x) FROM t a, u b GROUP BY b.CustNo", prUngroupedItem},
        TGroupingCase{"SELECT CustNo + 1, sum(x) FROM t GROUP BY CustNo", prParsed},
        TGroupingCase{"SELECT upper(Region), sum(x) FROM t GROUP BY upper(Region)", prParsed},
        TGroupingCase{"SELECT upper(Region), sum(x) FROM t GROUP BY Region", prParsed},
        TGroupingCase{"SELECT Region || CustNo, sum(x) FROM t GROUP BY Region", prUngroupedItem},
        TGroupingCase{"SELECT 'all', sum(x) FROM t", prParsed},
        TGroupingCase{"SELECT CustNo, sum(x) FROM t GROUP BY 1", prParsed},
        TGroupingCase{"SELECT CustNo AS c, sum(x) FROM t GROUP BY c", prParsed},
        TGroupingCase{"SELECT CustNo, Region, sum(x) FROM t GROUP BY CustNo, Region, Year",
                      prParsed},
        TGroupingCase{"SELECT CustNo FROM t HAVING count(*) > 1", prNoGrouping},
        TGroupingCase{"SELECT sum(x) * Rate FROM t GROUP BY CustNo", prUngroupedItem},
        TGroupingCase{"SELECT CustNo, sum(x) OVER () FROM t", prParsed},
        TGroupingCase{"SELECT CustNo, (SELECT max(y) FROM u), sum(x) FROM t GROUP BY CustNo",
                      prParsed}));

TEST(SqlParserTest, RemovingAndAddingGroupingItemsChangesTheAnswer) {
    TSqlStatement statement;
    ASSERT_EQ(statement.Parse(nullptr, "SELECT CustNo, Region, sum(x) FROM t GROUP BY CustNo"),
              prUngroupedItem);
    // Takes away the only grouping item. As sum(x) still stands next to plain columns, the answer
    // becomes prNoGrouping and not prParsed.
    statement.RemoveGroupingItem(0);
    EXPECT_EQ(statement.GroupingItemCount(), 0);
    EXPECT_EQ(statement.GroupingState(), prNoGrouping);

    // The select items were parsed without a database and have no field objects, so there is no
    // schema field on their side to compare with this one.
    TSqlField custNo{QStringLiteral("CustNo"), ftFloat, 0, QStringLiteral("FLOAT"),
                     QStringLiteral("t")};
    TSqlField region{QStringLiteral("Region"), ftString, 12, QStringLiteral("VARCHAR(12)"),
                     QStringLiteral("t")};
    statement.AddGroupingItem(custNo);
    // CustNo is covered again, but Region is not until the second call. The answer follows the
    // lists as they are now, without another Parse.
    EXPECT_EQ(statement.GroupingState(), prUngroupedItem);
    statement.AddGroupingItem(region);
    EXPECT_EQ(statement.GroupingState(), prParsed);
    ASSERT_EQ(statement.GroupingItemCount(), 2);
    const TSqlNode& added = statement.GroupingItem(1);
    EXPECT_EQ(added.Kind(), nkField);
    EXPECT_EQ(Text(added.Text()), "Region");
    // A parsed item would have no field object here, as no database was given. This one has it
    // from the TSqlField handed to AddGroupingItem, including the type and the size of 12.
    ASSERT_NE(added.Field(), nullptr);
    EXPECT_EQ(added.Field()->DataType, ftString);
    EXPECT_EQ(added.Field()->Size, 12);
}

TEST(SqlParserTest, RemovingASelectItemKeepsTheOthersInOrder) {
    TSqlStatement statement;
    ASSERT_EQ(statement.Parse(nullptr, "SELECT CustNo, Region, sum(x) FROM t GROUP BY CustNo"),
              prUngroupedItem);
    // Removes Region, the one item the GROUP BY does not cover, so the answer turns to prParsed.
    // The items behind it move up: sum(x) goes from index 2 to 1.
    statement.RemoveSelectItem(1);
    EXPECT_EQ(ItemNames(statement), (std::vector<std::string>{"CustNo", "sum(x)"}));
    EXPECT_EQ(statement.GroupingState(), prParsed);
}

// ---- Statements the parser refuses

struct TRefusedCase {
    const char* Sql;
    // The whole message, compared for equality, so a change of wording in the parser has to be
    // made here too.
    const char* Message;
};

class SqlRefusedTest : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(SqlRefusedTest, RaisesTheMessageNamingTheStatement) {
    TSqlStatement statement;
    // Gives the statement something to lose: the refused text is parsed into the same object, and
    // the checks at the end look for these items.
    statement.Parse(nullptr, "SELECT a, sum(b) FROM t GROUP BY a");
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { statement.Parse(nullptr, GetParam().Sql); }),
              GetParam().Message);
    // What was parsed before stays.
    EXPECT_EQ(ItemNames(statement), (std::vector<std::string>{"a", "sum(b)"}));
    EXPECT_EQ(GroupingTexts(statement), (std::vector<std::string>{"a"}));
}

// Positions count characters from 1, and the end of the input is one past the last: "SELECT CustNo
// FROM" has 18 characters and fails at 19. In the line with 'é' the y is character 14, though it
// would be byte 15 in UTF-8. Blank and comment-only texts count as no statement at all.
INSTANTIATE_TEST_SUITE_P(
    Statements, SqlRefusedTest,
    ::testing::Values(
        TRefusedCase{"SELECT CustNo FROM",
                     "Cannot parse the statement \"SELECT CustNo FROM\": syntax error at end of "
                     "input at character 19"},
        TRefusedCase{"SELEC CustNo FROM t",
                     "Cannot parse the statement \"SELEC CustNo FROM t\": syntax error at or "
                     "near \"SELEC\" at character 1"},
        TRefusedCase{"SELECT 'é' x y",
                     "Cannot parse the statement \"SELECT 'é' x y\": syntax error at or near "
                     "\"y\" at character 14"},
        // White space is shortened in the message; the position counts in the text as written.
        TRefusedCase{"SELECT a,\n  b\tFROM", "Cannot parse the statement \"SELECT a, b FROM\": "
                                             "syntax error at end of input at character 19"},
        TRefusedCase{"", "No SQL statement given"},
        TRefusedCase{"  -- only a comment\n", "No SQL statement given"},
        TRefusedCase{"SELECT a FROM t; SELECT b FROM t",
                     "The text \"SELECT a FROM t; SELECT b FROM t\" holds more than one statement"},
        TRefusedCase{"UPDATE t SET a = 1",
                     "The statement \"UPDATE t SET a = 1\" is not a SELECT statement"},
        TRefusedCase{"VALUES (1, 2)", "The statement \"VALUES (1, 2)\" is not a SELECT statement"},
        TRefusedCase{"SELECT a FROM t UNION SELECT b FROM u",
                     "The statement \"SELECT a FROM t UNION SELECT b FROM u\" combines queries by "
                     "UNION, INTERSECT or EXCEPT; only a single SELECT can be analysed"},
        TRefusedCase{"SELECT a, sum(b) FROM t GROUP BY 3",
                     "GROUP BY position 3 is not in the select list of the statement \"SELECT a, "
                     "sum(b) FROM t GROUP BY 3\""}));

TEST(SqlParserTest, ALongStatementIsShortenedInMessages) {
    // "SELECT " takes 7 characters and the 60 repeats of "x, " take 180, so FROM starts at
    // character 188. The message quotes only the first 100 characters, while the position still
    // refers to the full text.
    const QString sql = "SELECT " + QString("x, ").repeated(60) + "FROM";
    TSqlStatement statement;
    const std::string message = MessageOf<EDatabaseError>([&] { statement.Parse(nullptr, sql); });
    EXPECT_EQ(message, "Cannot parse the statement \"" + Text(sql.left(100)) +
                           "...\": syntax error at or near \"FROM\" at character 188");
}

// ---- Field objects from the database's schema

// The demo's columns and a region, in SQL both engines take.
const char* const kSales =
    "CREATE TABLE sales (CustNo FLOAT NOT NULL, SaleDate TIMESTAMP, ItemsTotal NUMERIC(12,2), "
    "Region VARCHAR(12), Photo BYTEA);"
    "CREATE TABLE customers (CustNo FLOAT, Name VARCHAR(30));";
// Differs from kSales only in the type of Photo, as PostgreSQL has BYTEA and no BLOB. The tests
// expect the same field types from both, so a column added to one has to be added to the other.
const char* const kSalesSqlite =
    "CREATE TABLE sales (CustNo FLOAT NOT NULL, SaleDate TIMESTAMP, ItemsTotal NUMERIC(12,2), "
    "Region VARCHAR(12), Photo BLOB);"
    "CREATE TABLE customers (CustNo FLOAT, Name VARCHAR(30));";

// Runs its tests against a real schema, once for each engine. SetUp creates the tables, Parse
// hands the connection to the statement, and Item reads back the expressions of what was parsed
// last.
class SqlSchemaTest : public ::testing::TestWithParam<TTestEngine> {
protected:
    void SetUp() override {
        FDb = std::make_unique<TEngineTestDatabase>(GetParam());
        PIVRA_REQUIRE_ENGINE(*FDb);
        FDb->Execute(GetParam() == TTestEngine::SQLite ? kSalesSqlite : kSales);
    }
    // PostgreSQL folds the unquoted names of CREATE TABLE to lower case; SQLite keeps them.
    std::string SchemaName(const char* Declared) const {
        // For CustNo this gives "CustNo" on SQLite and "custno" on PostgreSQL. Expected column
        // names have to pass through here, or they hold for one engine only.
        return GetParam() == TTestEngine::SQLite ? Declared : Text(QString(Declared).toLower());
    }
    TSqlParseResult Parse(const QString& Sql) { return FStatement.Parse(&FDb->Connection(), Sql); }
    const TSqlNode& Item(int Index) const { return FStatement.SelectItem(Index).Expression(); }

    std::unique_ptr<TEngineTestDatabase> FDb;
    // Declared after FDb and so destroyed before it: the connection the statement was parsed with
    // outlives the statement.
    TSqlStatement FStatement;
};

TEST_P(SqlSchemaTest, ColumnReferencesGetNameAndTypeFromTheSchema) {
    ASSERT_EQ(Parse("SELECT custno, s.SaleDate, SUM(s.itemstotal), Region FROM sales s "
                    "GROUP BY custno, s.SaleDate, Region"),
              prParsed);
    const struct {
        const char* Name;
        TFieldType Type;
        int Size;
    } expected[] = {{"CustNo", ftFloat, 0},
                    {"SaleDate", ftDateTime, 0},
                    {"ItemsTotal", ftCurrency, 0},
                    {"Region", ftString, 12}};
    // The third select item is the SUM call, which is no column itself; the reference is its
    // argument. The order must match the rows of expected, and the loop's 4 is the length of both.
    const TSqlNode* references[] = {&Item(0), &Item(1), &Item(2).Argument(0), &Item(3)};
    for (int i = 0; i < 4; ++i) {
        const TSqlField* field = references[i]->Field();
        ASSERT_NE(field, nullptr) << expected[i].Name;
        // The query writes custno and s.itemstotal in lower case, but the field object carries the
        // schema's spelling, which on SQLite is CustNo and ItemsTotal.
        EXPECT_EQ(field->Name, SchemaName(expected[i].Name).c_str());
        EXPECT_EQ(field->DataType, expected[i].Type) << expected[i].Name;
        EXPECT_EQ(field->Size, expected[i].Size) << expected[i].Name;
        // The alias from the FROM clause, not the table name sales, and it is filled in for the
        // unqualified custno and Region too.
        EXPECT_EQ(field->Table, "s");
    }
    // The texts stay as the user wrote them.
    EXPECT_EQ(Text(Item(0).Text()), "custno");
    EXPECT_EQ(Text(FStatement.SelectItem(0).Name()), "custno");
    EXPECT_EQ(Text(Item(2).Argument(0).Text()), "s.itemstotal");
}

TEST_P(SqlSchemaTest, JoinedTablesAreToldApartByTheirQualifiers) {
    // Both tables have a CustNo, so the column name alone cannot tell which one is meant.
    ASSERT_EQ(Parse("SELECT c.Name, s.CustNo, count(*) FROM sales s JOIN customers c "
                    "ON c.CustNo = s.CustNo GROUP BY c.Name, s.CustNo"),
              prParsed);
    ASSERT_NE(Item(0).Field(), nullptr);
    EXPECT_EQ(Item(0).Field()->Table, "c");
    EXPECT_EQ(Item(0).Field()->Size, 30);
    ASSERT_NE(Item(1).Field(), nullptr);
    EXPECT_EQ(Item(1).Field()->Table, "s");
    // The grouping items are the same columns of the same tables.
    ASSERT_NE(FStatement.GroupingItem(1).Field(), nullptr);
    EXPECT_EQ(FStatement.GroupingItem(1).Field()->Table, "s");
}

TEST_P(SqlSchemaTest, ColumnsTheSchemaCannotVouchForHaveNoFieldObject) {
    // An unknown column raises nothing here, unlike an unknown table. The real table sales is in
    // the FROM clause so that NoSuchColumn is looked for in a known list of columns and not found
    // there.
    Parse("WITH recent AS (SELECT CustNo AS Who FROM sales) "
          "SELECT r.Who, q.n, NoSuchColumn FROM recent r, (SELECT 1 AS n) q, sales");
    EXPECT_EQ(Item(0).Field(), nullptr); // a column of the WITH clause
    EXPECT_EQ(Item(1).Field(), nullptr); // a column of a subquery
    EXPECT_EQ(Item(2).Field(), nullptr); // no table has it
    // The kind comes from the syntax and the field object from the schema. Code that meets an
    // nkField must therefore still check Field() for nullptr.
    EXPECT_EQ(Item(0).Kind(), nkField);
}

TEST_P(SqlSchemaTest, AStarStandsForTheColumnsOfItsTables) {
    ASSERT_EQ(Parse("SELECT *, c.* FROM sales, customers c"), prParsed);
    // The plain star gives the five columns of sales and then the two of customers, in FROM order;
    // c.* adds those two again. That makes nine items, with repeated names kept.
    EXPECT_EQ(ItemNames(FStatement),
              (std::vector<std::string>{
                  SchemaName("CustNo"), SchemaName("SaleDate"), SchemaName("ItemsTotal"),
                  SchemaName("Region"), SchemaName("Photo"), SchemaName("CustNo"),
                  SchemaName("Name"), SchemaName("CustNo"), SchemaName("Name")}));
    for (int i = 0; i < FStatement.SelectItemCount(); ++i) {
        EXPECT_EQ(Item(i).Kind(), nkField);
        ASSERT_NE(Item(i).Field(), nullptr);
        EXPECT_EQ(Item(i).Text(), Item(i).Field()->Name);
    }
    // Index 4 is Photo, the last column of sales, declared BLOB or BYTEA depending on the engine.
    // Index 7 is the first item that c.* stands for.
    EXPECT_EQ(Item(4).Field()->DataType, ftBlob);
    EXPECT_EQ(Item(7).Field()->Table, "c");
}

TEST_P(SqlSchemaTest, AMissingTableRaisesTheEnginesError) {
    const std::string message =
        MessageOf<EDatabaseError>([&] { Parse("SELECT a FROM nosuchtable"); });
    // The wording is the engine's own and differs between the two, so only the table name is
    // looked for. The statement had parsed nothing before, hence no items afterwards.
    EXPECT_THAT(message, HasSubstr("nosuchtable"));
    EXPECT_EQ(FStatement.SelectItemCount(), 0);
}

// The last argument puts the engine's name at the end of each test name in place of a running
// number. GoogleTest accepts only letters, digits and underscores there, and the names must differ
// from each other.
INSTANTIATE_TEST_SUITE_P(Engines, SqlSchemaTest,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const auto& info) { return TestEngineName(info.param); });

// With no schema to list the columns, the star cannot be replaced by them. Callers that parse
// without a database have to expect an nkStar as a select item, not only as the argument of a
// count.
TEST(SqlParserTest, AStarWithoutADatabaseStaysOneItem) {
    TSqlStatement statement;
    ASSERT_EQ(statement.Parse(nullptr, "SELECT * FROM sales"), prParsed);
    ASSERT_EQ(statement.SelectItemCount(), 1);
    EXPECT_EQ(statement.SelectItem(0).Expression().Kind(), nkStar);
    EXPECT_EQ(Text(statement.SelectItem(0).Expression().Text()), "*");
}

} // namespace

} // namespace pivra
