// TTable and TQuery over both engines: the same cases on SQLite and on PostgreSQL.

#include "engine/engineinterface.h"
#include "enginetestdatabase.h"
#include "platform/classname.h"
#include "platform/datasource.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "support/messageof.h"

#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pivra {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Checks tables and queries from opening to closing: field lists, values, nulls, calculated
// fields, events and error texts. DataSetTest fills a test database with the sales table, and its
// Table and Query methods hand out closed datasets that point to it; a test adds what it needs and
// then opens them. Expected results are shared by both engines except where a test branches on
// GetParam(). TRecordingLink, attached through a TDataSource, shows which changes of state a
// dataset reports. The tests at the end do without the fixture, because they work with database
// files or a server connection of their own.
std::string Text(const QString& s) {
    return s.toStdString();
}

// A data link that records what it is told.
class TRecordingLink : public TDataLink {
public:
    // Entries stand in the order of the calls, so a test that compares the whole log also notices
    // an event too many or in the wrong place.
    std::vector<std::string> Log;

protected:
    // The state is asked for during the call, so the entry shows what a link sees at that moment,
    // not what it sees later.
    void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
    void LayoutChanged() override { Log.push_back("layout"); }
};

// The demo's three columns and a few more, with a NULL row, in SQL both engines take.
const char* const kSales =
    "CREATE TABLE sales (CustNo FLOAT NOT NULL, SaleDate TIMESTAMP, ItemsTotal NUMERIC(12,2), "
    "Region VARCHAR(12), Qty INTEGER, Paid BOOLEAN, Day DATE);"
    "INSERT INTO sales VALUES (1221, '2003-01-01 18:00:00', 12.34, 'North', 3, TRUE, '2003-02-01');"
    "INSERT INTO sales VALUES (1231, '2004-06-30 06:00:00', 100.00, 'South', 5, FALSE, "
    "'2004-06-30');"
    "INSERT INTO sales VALUES (1351, NULL, NULL, NULL, NULL, NULL, NULL);";

class DataSetTest : public ::testing::TestWithParam<TTestEngine> {
protected:
    void SetUp() override {
        FDb = std::make_unique<TEngineTestDatabase>(GetParam());
        // The engine is required before the first SQL runs, since the sales table can be created
        // only in a working database.
        PIVRA_REQUIRE_ENGINE(*FDb);
        FDb->Execute(kSales);
    }
    // Returns a closed table that the caller owns. Its object name matters to the tests: error
    // texts such as "Table1: Field 'nosuch' not found" begin with it.
    std::unique_ptr<TTable> Table(const QString& name = QStringLiteral("sales")) {
        auto table = std::make_unique<TTable>();
        table->setObjectName(QStringLiteral("Table1"));
        table->SetDatabaseName(FDb->DatabaseName());
        table->SetTableName(name);
        return table;
    }
    // Returns a closed query that the caller owns, named Query1 for the error texts. The SQL is
    // set as a list with one entry.
    std::unique_ptr<TQuery> Query(const QString& sql) {
        auto query = std::make_unique<TQuery>();
        query->setObjectName(QStringLiteral("Query1"));
        query->SetDatabaseName(FDb->DatabaseName());
        query->SetSQL({sql});
        return query;
    }
    // The datasets are locals of the test bodies, so they are destroyed before this database is.
    std::unique_ptr<TEngineTestDatabase> FDb;
};

TEST_P(DataSetTest, FieldsInOrderWithTheirDescriptions) {
    auto table = Table();
    table->Open();
    ASSERT_TRUE(table->Active());
    // Size is set for the text column alone, from VARCHAR(12). NUMERIC(12,2) is read as currency,
    // and Required follows NOT NULL, which only CustNo has.
    const struct {
        const char* Name;
        TFieldType Type;
        const char* Class;
        int Size;
        int DisplayWidth;
        int Precision;
        bool Required;
    } expected[] = {
        {"CustNo", ftFloat, "TFloatField", 0, 10, 15, true},
        {"SaleDate", ftDateTime, "TDateTimeField", 0, 18, 0, false},
        {"ItemsTotal", ftCurrency, "TCurrencyField", 0, 10, 15, false},
        {"Region", ftString, "TStringField", 12, 12, 0, false},
        {"Qty", ftInteger, "TIntegerField", 0, 10, 0, false},
        {"Paid", ftBoolean, "TBooleanField", 0, 5, 0, false},
        {"Day", ftDate, "TDateField", 0, 10, 0, false},
    };
    ASSERT_EQ(table->FieldCount(), 7);
    for (int i = 0; i < 7; ++i) {
        TField* f = table->Fields(i);
        const auto& e = expected[i];
        // PostgreSQL folds unquoted names to lower case, so CustNo comes back as custno there; the
        // comparison has to ignore case to hold on both engines.
        EXPECT_EQ(f->FieldName().compare(QString::fromLatin1(e.Name), Qt::CaseInsensitive), 0)
            << e.Name;
        EXPECT_EQ(f->DataType(), e.Type) << e.Name;
        EXPECT_STREQ(ShortClassName(f->metaObject()), e.Class) << e.Name;
        EXPECT_EQ(f->Size(), e.Size) << e.Name;
        EXPECT_EQ(f->DisplayWidth(), e.DisplayWidth) << e.Name;
        EXPECT_EQ(f->Precision(), e.Precision) << e.Name;
        EXPECT_EQ(f->Required(), e.Required) << e.Name;
        // FieldNo counts the cursor's columns from 1, while Index below counts the dataset's
        // fields from 0.
        EXPECT_EQ(f->FieldNo(), i + 1) << e.Name;
        EXPECT_EQ(f->FieldKind(), TField::fkData) << e.Name;
        EXPECT_EQ(f->Index(), i) << e.Name;
        EXPECT_TRUE(f->DisplayFormat().isEmpty()) << e.Name;
    }
    EXPECT_EQ(table->FieldByName(QStringLiteral("custno")), table->Fields(0))
        << "names match without case";
    // For an unknown name FindField returns null and FieldByName raises, so a caller that is not
    // sure of a name uses FindField.
    EXPECT_EQ(table->FindField(QStringLiteral("nosuch")), nullptr);
    EXPECT_EQ(
        Text(MessageOf<EDatabaseError>([&] { table->FieldByName(QStringLiteral("nosuch")); })),
        "Table1: Field 'nosuch' not found");
    EXPECT_EQ(table->EngineCursorFieldCount(), 7);
    table->Close();
    EXPECT_EQ(table->FieldCount(), 0) << "automatic fields go with the cursor";
}

TEST_P(DataSetTest, RecordsValuesAndNulls) {
    auto table = Table();
    table->Open();
    EXPECT_EQ(table->RecordCount(), 3);
    // The values are copied out as variants, so they can be compared after the walk has moved past
    // their records.
    std::vector<std::vector<Variant>> rows;
    for (table->First(); !table->Eof(); table->Next()) {
        std::vector<Variant> row;
        for (int i = 0; i < table->FieldCount(); ++i)
            row.push_back(table->Fields(i)->AsVariant());
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<Variant>& first = rows[0];
    EXPECT_EQ(first[0].VarType(), varDouble);
    EXPECT_EQ(first[0].AsDouble(), 1221.0);
    EXPECT_EQ(first[1].VarType(), varDate);
    // A date is a count of days with the time of day as its fraction: 2003-01-01 is 37622, and
    // 18:00 is 18/24 = 0.75.
    EXPECT_DOUBLE_EQ(first[1].AsDouble(), 37622.75);
    EXPECT_EQ(first[2].VarType(), varCurrency);
    // Currency is an integer in units of 1/10000, so 12.34 is 123400 and the 100.00 of the second
    // row is 1000000.
    EXPECT_EQ(first[2].AsCurrency(), 123400);
    EXPECT_EQ(first[3].VarType(), varString);
    EXPECT_EQ(first[3].AsString(), QStringLiteral("North"));
    EXPECT_EQ(first[4].VarType(), varInteger);
    EXPECT_EQ(first[4].AsInteger(), 3);
    EXPECT_EQ(first[5].VarType(), varBoolean);
    EXPECT_TRUE(first[5].AsBoolean());
    EXPECT_EQ(first[6].VarType(), varDate);
    // 31 days after 2003-01-01, and without a fraction because the column is a plain date.
    EXPECT_DOUBLE_EQ(first[6].AsDouble(), 37653.0);
    EXPECT_EQ(rows[1][2].AsCurrency(), 1000000);
    EXPECT_FALSE(rows[1][5].AsBoolean());
    // Starts at column 1: CustNo is NOT NULL and holds 1351 even in the row of nulls.
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(rows[2][size_t(i)].IsNull()) << "column " << i;

    // Typed reads of the same values, and of nulls.
    table->First();
    EXPECT_EQ(table->Fields(0)->AsFloat(), 1221.0);
    EXPECT_EQ(table->Fields(2)->AsCurrency(), 123400);
    EXPECT_DOUBLE_EQ(table->Fields(1)->AsDateTime(), 37622.75);
    EXPECT_EQ(table->Fields(4)->AsInteger(), 3);
    EXPECT_EQ(table->Fields(3)->AsString(), QStringLiteral("North"));
    table->Next();
    table->Next();
    EXPECT_TRUE(table->Fields(2)->IsNull());
    // A typed read of a null gives zero or an empty text and does not raise, so only IsNull tells
    // a null amount from an amount of 0.
    EXPECT_EQ(table->Fields(2)->AsCurrency(), 0);
    EXPECT_EQ(table->Fields(3)->AsString(), QString());
    table->Next();
    EXPECT_TRUE(table->Eof());
    EXPECT_TRUE(table->Fields(0)->IsNull()) << "past the last record";
    // A further step at the end is harmless: the dataset stays at Eof, and First can still go back
    // to the start.
    table->Next();
    EXPECT_TRUE(table->Eof());
    // First again reads from the start.
    table->First();
    EXPECT_EQ(table->Fields(0)->AsFloat(), 1221.0);
}

TEST_P(DataSetTest, CursorAloneLeavesTheDatasetInactive) {
    auto table = Table();
    TDataSource source;
    source.SetDataSet(table.get());
    TRecordingLink link;
    // The link is attached before the cursor opens, so that an event sent by OpenCursor or
    // CloseCursor would be in the log.
    link.SetDataSource(&source);
    table->OpenCursor();
    EXPECT_TRUE(table->CursorOpen());
    EXPECT_FALSE(table->Active());
    // The fields and the record count are there with the cursor alone, although the dataset is not
    // active.
    EXPECT_EQ(table->FieldCount(), 7);
    EXPECT_EQ(table->RecordCount(), 3);
    table->CloseCursor();
    EXPECT_FALSE(table->CursorOpen());
    EXPECT_TRUE(link.Log.empty()) << "no link hears of a cursor opened alone";
    table->Open();
    table->Close();
    // The full log holds one pair from Open and Close, which also shows that the earlier opening
    // of the cursor added nothing later on.
    EXPECT_EQ(link.Log, (std::vector<std::string>{"active", "inactive"}));
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { table->RecordCount(); })),
              "Table1: Cannot perform this operation on a closed dataset");
}

TEST_P(DataSetTest, PersistentFieldsGiveFieldsAndTypes) {
    // As the demo's Table1: three persistent fields, declared in the table's block.
    auto table = Table();
    // The fields are created on the table and stay listed there while it is closed. Once a table
    // has fields of its own, opening it adds no automatic ones, which is why the count stays at 3
    // for a table of seven columns.
    auto* custNo = new TFloatField(table.get());
    custNo->setObjectName(QStringLiteral("Table1CustNo"));
    custNo->SetFieldName(QStringLiteral("CustNo"));
    auto* saleDate = new TDateTimeField(table.get());
    saleDate->SetFieldName(QStringLiteral("SaleDate"));
    saleDate->SetDisplayFormat(QStringLiteral("yyyy"));
    auto* total = new TCurrencyField(table.get());
    total->SetFieldName(QStringLiteral("ItemsTotal"));
    EXPECT_EQ(table->FieldCount(), 3) << "persistent fields are listed while closed";
    table->Open();
    ASSERT_EQ(table->FieldCount(), 3);
    EXPECT_EQ(table->Fields(0), custNo);
    EXPECT_EQ(table->Fields(1), saleDate);
    EXPECT_EQ(table->Fields(2), total);
    // FieldNo is the place of the matching column in the cursor, counted from 1: SaleDate is the
    // second column and ItemsTotal the third.
    EXPECT_EQ(saleDate->FieldNo(), 2);
    EXPECT_EQ(total->FieldNo(), 3);
    EXPECT_EQ(saleDate->DisplayFormat(), QStringLiteral("yyyy"));
    EXPECT_EQ(table->EngineCursorFieldCount(), 7) << "the cursor has more columns than the fields";
    EXPECT_EQ(total->AsVariant().AsCurrency(), 123400);
    table->Close();
    EXPECT_EQ(table->FieldCount(), 3) << "persistent fields stay";
    // The field object outlives the cursor, so it can still be asked while the table is closed and
    // then reads as null.
    EXPECT_TRUE(custNo->IsNull());
}

TEST_P(DataSetTest, PersistentFieldErrorsLeaveTheDatasetClosed) {
    auto table = Table();
    auto* wrong = new TFloatField(table.get());
    wrong->SetFieldName(QStringLiteral("Nope"));
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { table->Open(); })),
              "Table1: Field 'Nope' not found");
    // A failed open has to undo the cursor as well. Otherwise the table would count as open, and
    // the change of FieldName that follows would be refused, as it is at the end of this test.
    EXPECT_FALSE(table->Active());
    EXPECT_FALSE(table->CursorOpen());
    wrong->SetFieldName(QStringLiteral("Region"));
    // The column exists this time, but it holds text and a TFloatField does not accept that.
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { table->Open(); })),
              "Table1: Type mismatch for field 'Region', expecting: Float actual: String");
    EXPECT_FALSE(table->CursorOpen());
    // Deleting the field takes it off the table; left there, it would make the next Open fail with
    // the same mismatch.
    delete wrong;
    auto* text = new TStringField(table.get());
    text->SetFieldName(QStringLiteral("Qty")); // any column reads as text
    table->Open();
    EXPECT_EQ(text->AsString(), QStringLiteral("3"));
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { text->SetFieldName(QStringLiteral("x")); })),
              "Table1: Cannot perform this operation on an open dataset");
}

TEST_P(DataSetTest, CalculatedFieldsTakeTheirValueFromOnCalcFields) {
    auto table = Table();
    auto* qty = new TIntegerField(table.get());
    qty->SetFieldName(QStringLiteral("Qty"));
    auto* doubled = new TIntegerField(table.get());
    doubled->SetFieldName(QStringLiteral("Doubled"));
    // The sales table has no column Doubled. The kind tells Open not to look for one, which would
    // otherwise end in a "not found" error like that of a data field with an unknown name.
    doubled->SetFieldKind(TField::fkCalculated);
    // The handler gives the calculated field its value for the current record: 3 becomes 6 and 5
    // becomes 10. In the third row Qty is null and the handler sets nothing, so Doubled has to be
    // null there and not keep the 10 of the record before.
    table->OnCalcFields = [&](TDataSet*) {
        if (!qty->IsNull()) doubled->SetValue(Variant(qty->AsInteger() * 2));
    };
    table->Open();
    // Zero means that the field has no column in the cursor, as columns are counted from 1.
    EXPECT_EQ(doubled->FieldNo(), 0);
    EXPECT_EQ(doubled->AsInteger(), 6);
    table->Next();
    EXPECT_EQ(doubled->AsVariant().AsInteger(), 10);
    table->Next();
    EXPECT_TRUE(doubled->IsNull());
    // A data field refuses a value, whereas the calculated field above takes one inside the
    // handler.
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { qty->SetValue(Variant(1)); })),
              "Table1: Field 'Qty' cannot be modified");
}

TEST_P(DataSetTest, QueriesAndTheirEngineFacts) {
    auto query = Query(QStringLiteral("SELECT CustNo, count(*) AS Orders, sum(Qty) AS Items FROM "
                                      "sales GROUP BY CustNo ORDER BY CustNo"));
    query->Open();
    EXPECT_TRUE(query->IsEngineDataSet());
    EXPECT_TRUE(query->IsSQLQuery());
    EXPECT_THAT(Text(query->StatementText()), StartsWith("SELECT CustNo, count(*)"));
    EXPECT_EQ(query->RecordCount(), 3);
    ASSERT_EQ(query->FieldCount(), 3);
    EXPECT_EQ(query->Fields(1)->DataType(), ftFloat) << "64-bit count becomes float";
    EXPECT_EQ(query->Fields(2)->DataType(), ftFloat) << "64-bit sum becomes float";
    EXPECT_EQ(query->Fields(1)->AsVariant().VarType(), varDouble);
    // Reads the first group without a call to First, as Open already stands on the first record:
    // customer 1221 has one row with a Qty of 3.
    EXPECT_EQ(query->Fields(2)->AsFloat(), 3.0);
    ASSERT_NE(query->DBHandle(), nullptr);
    // The query has no connection of its own; it hands out the handle of its database, and only
    // while it is open.
    EXPECT_EQ(query->DBHandle(), query->Database()->Handle());
    const bool server = GetParam() == TTestEngine::PostgreSQL;
    EXPECT_EQ(query->Database()->IsSQLBased(), server);
    EXPECT_EQ(query->Database()->DriverName(),
              server ? QStringLiteral("POSTGRESQL") : QStringLiteral("STANDARD"));
    EXPECT_TRUE(DefaultSessionActive());
    // The engine's string order, the same one the grouping store and the value lists use.
    const auto compare = query->EngineStringCompare();
    ASSERT_TRUE(bool(compare));
    // In binary order the capital B (66) comes before the small a (97); an order by dictionary
    // rules would put them the other way round.
    EXPECT_LT(compare(u"B", u"a"), 0);
    EXPECT_EQ(query->EngineLocaleName(), server ? QStringLiteral("C") : QStringLiteral("BINARY"));
    query->Close();
    EXPECT_EQ(query->DBHandle(), nullptr);
}

TEST_P(DataSetTest, TableNamesWithQuotesAndKeywords) {
    // The name holds a double quote, a semicolon and keywords, so SQL built from it without proper
    // quoting would break up into other statements.
    const QString name = QStringLiteral("order \"by\"; select");
    FDb->Execute("CREATE TABLE " + QuoteIdentifier(name) + " (\"from\" INTEGER); INSERT INTO " +
                 QuoteIdentifier(name) + " VALUES (7)");
    // The table gets the plain name, not a quoted one; quoting is left to the code that builds its
    // SQL.
    auto table = Table(name);
    table->Open();
    EXPECT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->FieldByName(QStringLiteral("from"))->AsInteger(), 7);
}

TEST_P(DataSetTest, ErrorsNameTheTableOrDatabaseWithTheEngineText) {
    auto missing = Table(QStringLiteral("nosuch"));
    // Only the start and the engine's own words are compared, because the database description
    // between them depends on the engine and the test database.
    const std::string message = Text(MessageOf<EDatabaseError>([&] { missing->Open(); }));
    EXPECT_THAT(message, StartsWith("Cannot open table \"nosuch\" in database \""));
    EXPECT_THAT(message, HasSubstr(GetParam() == TTestEngine::SQLite
                                       ? "no such table: nosuch"
                                       : "relation \"nosuch\" does not exist"));
    EXPECT_FALSE(missing->Active());

    // An empty table name is reported under the name of the component, since there is no table
    // that the text could name.
    auto unnamed = Table(QString());
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { unnamed->Open(); })),
              "Table1: Missing TableName property");

    auto bad = Query(QStringLiteral("SELECT FROM WHERE"));
    EXPECT_THAT(Text(MessageOf<EDatabaseError>([&] { bad->Open(); })),
                StartsWith("Cannot run query in database \""));
    auto column = Query(QStringLiteral("SELECT nosuchcolumn FROM sales"));
    EXPECT_THAT(Text(MessageOf<EDatabaseError>([&] { column->Open(); })),
                HasSubstr("nosuchcolumn"));
    // SQL made up of blanks counts as no statement, so the error comes from the query and not from
    // the engine.
    auto empty = Query(QStringLiteral("   "));
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { empty->Open(); })),
              "Query1: No SQL statement available");

    // The dataset opens again once the cause is gone.
    FDb->Execute(QStringLiteral("CREATE TABLE nosuch (a INTEGER)"));
    missing->Open();
    EXPECT_TRUE(missing->Active());
}

TEST_P(DataSetTest, DatabaseComponentIsSharedAndClosesItsDatasets) {
    // Declared before the datasets, so it is destroyed after them and they do not outlive the
    // database they use.
    TDatabase database;
    database.SetDatabaseName(FDb->DatabaseName());
    auto a = Table();
    auto b = Query(QStringLiteral("SELECT * FROM sales"));
    a->Open();
    b->Open();
    // The datasets were given only a name. Since it equals that of the component, opening finds
    // the component and shares its connection.
    EXPECT_EQ(a->Database(), &database);
    EXPECT_EQ(b->Database(), &database);
    EXPECT_TRUE(database.Connected());
    database.Close();
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b->Active());
    // Closing the database does not cut the datasets off: opening one of them connects the
    // database again.
    a->Open();
    EXPECT_TRUE(database.Connected());
}

TEST_P(DataSetTest, DestroyingAnActiveDatasetTellsItsLinks) {
    auto table = Table();
    TDataSource source;
    source.SetDataSet(table.get());
    TRecordingLink link;
    link.SetDataSource(&source);
    table->Open();
    // The table is destroyed while it is active. The source and the link live on, so the source
    // must drop its pointer and the link must still hear "inactive".
    table.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(link.Log, (std::vector<std::string>{"active", "inactive"}));
}

// Runs the cases above once for each engine. GoogleTest makes the returned string part of the test
// name, so the two names must differ and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, DataSetTest,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const auto& info) { return std::string(TestEngineName(info.param)); });

// ---- SQLite files and the default location

TEST(SqliteDataSet, DefaultLocationHoldsTheDemoTable) {
    QTemporaryDir folder;
    TEngineTestDatabase db(TTestEngine::SQLite);
    db.Execute(
        QStringLiteral("CREATE TABLE orders (CustNo FLOAT, SaleDate TIMESTAMP, ItemsTotal MONEY);"
                       "INSERT INTO orders VALUES (1221, '2003-05-06 10:00:00', 99.5)"));
    // A table here is a file: the whole SQLite database is copied under the name orders.DB, and
    // the table inside it is called orders.
    ASSERT_TRUE(QFile::copy(db.DatabaseName(), folder.filePath(QStringLiteral("orders.DB"))));
    // Without a DatabaseName the table looks in the folder that this variable names, so it has to
    // be set before Open.
    qputenv("PIVRA_DATA", folder.path().toUtf8());
    TTable table;
    table.SetTableName(QStringLiteral("orders.DB"));
    table.Open();
    EXPECT_EQ(table.TableFile(), folder.filePath(QStringLiteral("orders.DB")));
    EXPECT_EQ(table.TableInDatabase(), QStringLiteral("orders"));
    EXPECT_EQ(table.RecordCount(), 1);
    // 99.5 in units of 1/10000.
    EXPECT_EQ(table.FieldByName(QStringLiteral("ItemsTotal"))->AsCurrency(), 995000);
    table.Close();
    // Without an extension ".DB" is added; a DatabaseName naming a folder works the same.
    TTable plain;
    plain.SetDatabaseName(folder.path());
    plain.SetTableName(QStringLiteral("orders"));
    plain.Open();
    EXPECT_EQ(plain.RecordCount(), 1);
    // The environment belongs to the whole process. Removing the variable keeps later tests out of
    // this folder and lets the next line check the fallback.
    qunsetenv("PIVRA_DATA");
    EXPECT_EQ(DefaultDataFolder(), QStringLiteral("./data"));
}

TEST(SqliteDataSet, MissingDatabaseFileIsNotCreated) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("absent.db"));
    TTable table;
    table.SetDatabaseName(path);
    table.SetTableName(QStringLiteral("orders"));
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { table.Open(); })),
              "Cannot open database \"" + Text(path) + "\": unable to open database file");
    // SQLite creates a missing file when it is opened with its default flags, so the error text
    // alone would not prove that nothing was left behind.
    EXPECT_FALSE(QFile::exists(path));
    TTable located;
    located.SetDatabaseName(folder.path());
    located.SetTableName(QStringLiteral("orders.DB"));
    EXPECT_THAT(Text(MessageOf<EDatabaseError>([&] { located.Open(); })),
                HasSubstr("orders.DB\": unable to open database file"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("orders.DB"))));
    // Unlike a table, a query does not fall back on the default folder: without a DatabaseName it
    // refuses to open.
    TQuery query;
    query.setObjectName(QStringLiteral("Query1"));
    query.SetSQL({QStringLiteral("SELECT 1")});
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { query.Open(); })),
              "Query1: Missing DatabaseName property");
}

TEST(PostgresDataSet, PasswordNeverAppearsInErrors) {
    const QString server = TestServerConnectionString();
    if (server.isEmpty())
        GTEST_SKIP() << "PIVRA_PG_CONNINFO is not set: no PostgreSQL server to test against";
    TTable table;
    // In a connection string a later setting replaces an earlier one, so this password is used
    // even if the server string has its own. The passfile setting leaves no stored password to
    // read.
    table.SetDatabaseName(server + QStringLiteral(" password=Sw0rdfish99 passfile=/dev/null"));
    table.SetTableName(QStringLiteral("orders"));
    const std::string message = Text(MessageOf<EDatabaseError>([&] { table.Open(); }));
    EXPECT_THAT(message, StartsWith("Cannot open database \""));
    // Makes sure that the server really rejected the password; a failure for some other reason
    // would prove little about the text below.
    EXPECT_THAT(message, HasSubstr("password authentication failed"));
    EXPECT_THAT(message, Not(HasSubstr("Sw0rdfish99")));
}

} // namespace

} // namespace pivra
