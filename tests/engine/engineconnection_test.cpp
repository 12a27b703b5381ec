// The thin engine layer, the same cases on SQLite and on PostgreSQL.

#include "engine/postgresengine.h"
#include "engine/sqliteengine.h"
#include "enginetestdatabase.h"
#include "platform/exceptions.h"
#include "support/messageof.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pivra {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Checks connections and cursors, the layer below the datasets: column descriptions, typed reads,
// row counts, error texts and sort order. A test creates its tables with Execute and then gets a
// cursor from OpenTable or OpenQuery. The cursor stands before the first row, so Next has to
// return true before a value is read, by a column index counted from 0. EngineConnectionTest runs
// its cases on both engines through Db(); the tests after it open SQLite files or PostgreSQL
// connections themselves, for behaviour that belongs to one engine.
std::string Text(const QString& s) {
    return s.toStdString();
}

// Columns of every kind, in SQL both engines accept.
const char* const kAllTypesTable =
    "CREATE TABLE kinds (i INTEGER NOT NULL, s VARCHAR(20), f DOUBLE PRECISION, c NUMERIC(12,2), "
    "d DATE, t TIMESTAMP, b BOOLEAN, h SMALLINT, g BIGINT);"
    "INSERT INTO kinds VALUES (1, 'Ärger', 1.5, 12.34, '2003-01-01', '2003-01-01 18:00:00', TRUE, "
    "7, 9000000000);"
    "INSERT INTO kinds VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);";

class EngineConnectionTest : public ::testing::TestWithParam<TTestEngine> {
protected:
    void SetUp() override {
        FDb = std::make_unique<TEngineTestDatabase>(GetParam());
        PIVRA_REQUIRE_ENGINE(*FDb);
    }
    // The connection belongs to the test database, so the reference is good only as long as FDb
    // is.
    TEngineConnection& Db() { return FDb->Connection(); }

    std::unique_ptr<TEngineTestDatabase> FDb;
};

TEST_P(EngineConnectionTest, ColumnTypesSizesAndRequiredFlags) {
    FDb->Execute(kAllTypesTable);
    auto cursor = Db().OpenTable(QStringLiteral("kinds"));
    // NUMERIC(12,2) becomes currency, and a 64-bit BIGINT becomes float, while SMALLINT keeps a
    // type of its own. Only the text column has a size.
    const struct {
        const char* Name;
        TFieldType Type;
        int Size;
        bool Required;
    } expected[] = {
        {"i", ftInteger, 0, true},   {"s", ftString, 20, false},  {"f", ftFloat, 0, false},
        {"c", ftCurrency, 0, false}, {"d", ftDate, 0, false},     {"t", ftDateTime, 0, false},
        {"b", ftBoolean, 0, false},  {"h", ftSmallint, 0, false}, {"g", ftFloat, 0, false},
    };
    // ASSERT ends the test on a wrong count, so the loop does not ask for columns that are not
    // there.
    ASSERT_EQ(cursor->ColumnCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const TColumnInfo& column = cursor->Column(i);
        EXPECT_EQ(Text(column.Name), expected[i].Name);
        EXPECT_EQ(column.DataType, expected[i].Type) << expected[i].Name;
        EXPECT_EQ(column.Size, expected[i].Size) << expected[i].Name;
        EXPECT_EQ(column.Required, expected[i].Required) << expected[i].Name;
    }
    // Names match without case, so "T" finds the column t at index 5. An unknown name gives -1 and
    // no error.
    EXPECT_EQ(cursor->FindColumn(QStringLiteral("T")), 5);
    EXPECT_EQ(cursor->FindColumn(QStringLiteral("nosuch")), -1);
}

TEST_P(EngineConnectionTest, TypedReadsAndNulls) {
    FDb->Execute(kAllTypesTable);
    // SQL promises no order of rows without ORDER BY, and the checks below need the row of values
    // before the row of nulls.
    auto cursor = Db().OpenQuery(QStringLiteral("SELECT * FROM kinds ORDER BY i"));
    ASSERT_TRUE(cursor->Next());
    for (int i = 0; i < cursor->ColumnCount(); ++i)
        EXPECT_FALSE(cursor->IsNull(i)) << i;
    EXPECT_EQ(cursor->AsInt64(0), 1);
    EXPECT_EQ(cursor->AsString(1), QStringLiteral("Ärger"));
    EXPECT_DOUBLE_EQ(cursor->AsDouble(2), 1.5);
    EXPECT_EQ(cursor->AsCurrency(3), 123400);
    // The day number of 2003-01-01. The timestamp below adds 0.75 for 18:00.
    EXPECT_DOUBLE_EQ(cursor->AsDateTime(4), 37622.0);
    EXPECT_DOUBLE_EQ(cursor->AsDateTime(5), 37622.75);
    EXPECT_TRUE(cursor->AsBoolean(6));
    EXPECT_EQ(cursor->AsInt64(7), 7);
    // 9000000000 does not fit 32 bits, but a double holds it exactly.
    EXPECT_DOUBLE_EQ(cursor->AsDouble(8), 9e9);
    // Numbers read across kinds.
    EXPECT_DOUBLE_EQ(cursor->AsDouble(0), 1.0);
    // The integer 1 read as currency is scaled to 10000, and the currency 12.34 above was 123400
    // in the same units.
    EXPECT_EQ(cursor->AsCurrency(0), 10000);
    EXPECT_DOUBLE_EQ(cursor->AsDouble(3), 12.34);

    ASSERT_TRUE(cursor->Next());
    EXPECT_FALSE(cursor->IsNull(0));
    // Column 0 is left out because it is NOT NULL and holds 2 in this row.
    for (int i = 1; i < cursor->ColumnCount(); ++i)
        EXPECT_TRUE(cursor->IsNull(i)) << i;
    // Reading a null gives zero or an empty text without an error, so code that must tell them
    // apart has to ask IsNull first.
    EXPECT_EQ(cursor->AsDouble(2), 0.0);
    EXPECT_EQ(cursor->AsString(1), QString());
    EXPECT_FALSE(cursor->Next());
    EXPECT_FALSE(cursor->Next()) << "past the end stays at the end";
}

TEST_P(EngineConnectionTest, AggregatesOfIntegersAreFloats) {
    FDb->Execute(kAllTypesTable);
    // The columns are expressions, so no declaration in the table gives their types. The two rows
    // give a count of 2 and a sum of 1 + 2 = 3, and max passes over the null.
    auto cursor = Db().OpenQuery(
        QStringLiteral("SELECT count(*) AS n, sum(i) AS total, max(s) AS top FROM kinds"));
    ASSERT_EQ(cursor->ColumnCount(), 3);
    EXPECT_EQ(cursor->Column(0).DataType, ftFloat);
    EXPECT_EQ(cursor->Column(1).DataType, ftFloat);
    EXPECT_EQ(cursor->Column(2).DataType, ftString);
    ASSERT_TRUE(cursor->Next());
    EXPECT_DOUBLE_EQ(cursor->AsDouble(0), 2.0);
    EXPECT_DOUBLE_EQ(cursor->AsDouble(1), 3.0);
    EXPECT_EQ(cursor->AsString(2), QStringLiteral("Ärger"));
}

TEST_P(EngineConnectionTest, RowCountsRewindAndBatches) {
    // Set up before a cursor opens: the cursors' transaction on PostgreSQL only reads.
    FDb->Execute(kAllTypesTable);
    // More rows than one PostgreSQL fetch batch, in SQL both engines run.
    const QString series = QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 4500) "
        "SELECT n FROM s -- a trailing comment\n;");
    // The text ends in a comment and a semicolon, and must open and be counted all the same.
    auto cursor = Db().OpenQuery(series);
    // Counting before the first Next must not use up rows: the first pass below still has to find
    // all 4500.
    EXPECT_EQ(cursor->RowCount(), 4500);
    // The second pass shows that Rewind goes back to the very first row, even after several
    // batches have been fetched.
    for (int pass = 0; pass < 2; ++pass) {
        int64_t rows = 0, sum = 0;
        while (cursor->Next()) {
            ++rows;
            sum += cursor->AsInt64(0);
        }
        EXPECT_EQ(rows, 4500) << "pass " << pass;
        // 1 + 2 + ... + 4500 = 10127250. The sum catches a row that was read twice in place of
        // another, which the number of rows would not show.
        EXPECT_EQ(sum, 4500 * 4501 / 2) << "pass " << pass;
        cursor->Rewind();
    }

    auto table = Db().OpenTable(QStringLiteral("kinds"));
    EXPECT_EQ(table->RowCount(), 2);
    auto empty = Db().OpenQuery(QStringLiteral("SELECT i FROM kinds WHERE i > 10"));
    // A query without rows is no error: the count is 0 and the first Next returns false.
    EXPECT_EQ(empty->RowCount(), 0);
    EXPECT_FALSE(empty->Next());
}

TEST_P(EngineConnectionTest, QuotedIdentifiers) {
    // A table and a column whose names hold quotes, blanks and SQL keywords.
    const QString table = QStringLiteral("select \"from\" where");
    const QString column = QStringLiteral("order; drop");
    // The SQL written here has to quote both names itself, whereas OpenTable below takes the plain
    // name.
    FDb->Execute("CREATE TABLE " + QuoteIdentifier(table) + " (" + QuoteIdentifier(column) +
                 " INTEGER); INSERT INTO " + QuoteIdentifier(table) + " VALUES (42)");
    auto cursor = Db().OpenTable(table);
    ASSERT_EQ(cursor->ColumnCount(), 1);
    // The column name comes back as it was given, without the quotes that the SQL needs.
    EXPECT_EQ(cursor->Column(0).Name, column);
    EXPECT_EQ(cursor->RowCount(), 1);
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->AsInt64(0), 42);
}

TEST_P(EngineConnectionTest, MissingTableNamesTableDatabaseAndEngineText) {
    // The error is raised by OpenTable itself, so a caller learns of a missing table before it
    // reads a row.
    const std::string message =
        Text(MessageOf<EDatabaseError>([&] { Db().OpenTable(QStringLiteral("nosuch")); }));
    const std::string engineText = GetParam() == TTestEngine::SQLite
                                       ? "no such table: nosuch"
                                       : "relation \"nosuch\" does not exist";
    EXPECT_EQ(message, "Cannot open table \"nosuch\" in database \"" + Text(Db().Description()) +
                           "\": " + engineText);
}

TEST_P(EngineConnectionTest, RejectedSqlCarriesEngineText) {
    const std::string syntax =
        Text(MessageOf<EDatabaseError>([&] { Db().OpenQuery(QStringLiteral("SELEC 1")); }));
    // The text up to the colon is the same for both engines apart from the database description;
    // what follows is the engine's own message.
    EXPECT_THAT(syntax,
                StartsWith("Cannot run query in database \"" + Text(Db().Description()) + "\": "));
    EXPECT_THAT(syntax,
                HasSubstr(GetParam() == TTestEngine::SQLite ? "near \"SELEC\": syntax error"
                                                            : "syntax error at or near \"SELEC\""));

    const std::string column = Text(MessageOf<EDatabaseError>(
        [&] { Db().OpenQuery(QStringLiteral("SELECT nosuchcolumn FROM (SELECT 1 AS a) q")); }));
    EXPECT_THAT(column, HasSubstr("nosuchcolumn"));

    // One statement only: a second one never runs.
    FDb->Execute(QStringLiteral("CREATE TABLE keep (a INTEGER)"));
    const std::string two = Text(MessageOf<EDatabaseError>(
        [&] { Db().OpenQuery(QStringLiteral("SELECT 1; DROP TABLE keep")); }));
    EXPECT_THAT(two, HasSubstr(GetParam() == TTestEngine::SQLite
                                   ? "more than one statement given"
                                   : "cannot insert multiple commands into a prepared statement"));
    // The table can still be opened and is still empty, which proves that the DROP after the
    // semicolon did not run.
    EXPECT_EQ(Db().OpenTable(QStringLiteral("keep"))->RowCount(), 0);
}

TEST_P(EngineConnectionTest, FailedOpenLeavesOtherCursorsReading) {
    FDb->Execute(kAllTypesTable);
    auto first = Db().OpenQuery(QStringLiteral("SELECT i FROM kinds ORDER BY i"));
    ASSERT_TRUE(first->Next());
    // On PostgreSQL an error makes the rest of its transaction unusable until a rollback, so a
    // failed open has to be undone in a way that spares the cursors already open.
    EXPECT_THROW(Db().OpenTable(QStringLiteral("nosuch")), EDatabaseError);
    // A statement that fails while it runs, not when it is prepared.
    const QString failing = GetParam() == TTestEngine::SQLite
                                ? QStringLiteral("SELECT abs(-9223372036854775808)")
                                : QStringLiteral("SELECT 1/0");
    // The lowest 64-bit integer has no positive counterpart, so abs overflows; on the server the
    // division by zero fails. Opening and stepping stand in one expression, so the error may come
    // from either.
    EXPECT_THROW(Db().OpenQuery(failing)->Next(), EDatabaseError);
    // The first cursor goes on from where it was, on row 1, and finds row 2.
    ASSERT_TRUE(first->Next());
    EXPECT_EQ(first->AsInt64(0), 2);
    EXPECT_EQ(first->RowCount(), 2);
}

TEST_P(EngineConnectionTest, ValueThatDoesNotConvertNamesItsField) {
    auto cursor = Db().OpenQuery(QStringLiteral("SELECT 'abc' AS word"));
    ASSERT_TRUE(cursor->Next());
    // The text gives the value, the field, the record counted from 1 and where the cursor came
    // from, so that a bad value can be found in the data.
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { cursor->AsInt64(0); })),
              "Value 'abc' of field \"word\" in record 1 of query of database \"" +
                  Text(Db().Description()) + "\" is not a valid integer");
    // The same value is read again as other types: a failed conversion leaves the cursor on its
    // row, and the reason in the text depends on the type asked for.
    EXPECT_THAT(Text(MessageOf<EDatabaseError>([&] { cursor->AsDateTime(0); })),
                HasSubstr("is not a valid date and time"));
    EXPECT_THAT(Text(MessageOf<EDatabaseError>([&] { cursor->AsCurrency(0); })),
                HasSubstr("is not a valid currency value"));
    EXPECT_THAT(Text(MessageOf<EDatabaseError>([&] { cursor->AsBoolean(0); })),
                HasSubstr("is not a valid Boolean"));
}

TEST_P(EngineConnectionTest, DriverFlagsAndLocale) {
    if (GetParam() == TTestEngine::SQLite) {
        EXPECT_EQ(Db().DriverName(), QStringLiteral("STANDARD"));
        EXPECT_FALSE(Db().IsSQLBased());
        EXPECT_EQ(Db().Locale().Name(), QStringLiteral("BINARY"));
    } else {
        EXPECT_EQ(Db().DriverName(), QStringLiteral("POSTGRESQL"));
        EXPECT_TRUE(Db().IsSQLBased());
        EXPECT_EQ(Db().Locale().Name(), QStringLiteral("C")); // the test cluster's collation
    }
    // Both names, BINARY and C, stand for a plain comparison of codes, without the rules of a
    // language.
    EXPECT_TRUE(Db().Locale().IsBinary());
}

TEST_P(EngineConnectionTest, EngineOrderAgreesWithLocaleOrder) {
    FDb->Execute(QStringLiteral(
        "CREATE TABLE words (w VARCHAR(20));"
        "INSERT INTO words VALUES ('b'), ('B'), ('a'), ('Ä'), ('ab'), ('0'), ('');"));
    auto cursor = Db().OpenQuery(QStringLiteral("SELECT w FROM words ORDER BY w"));
    QStringList words;
    while (cursor->Next())
        words << cursor->AsString(0);
    ASSERT_EQ(words.size(), 7);
    // It is enough to compare neighbours. The seven words differ, so each has to be strictly less
    // than the next, and an equal result would be wrong too. In binary order they are the empty
    // text, 0, B, a, ab, b and Ä.
    for (qsizetype i = 1; i < words.size(); ++i) {
        EXPECT_LT(Db().Locale().Compare(words[i - 1], words[i]), 0)
            << Text(words[i - 1]) << " before " << Text(words[i]);
    }
}

// Runs the cases above on each engine, with the engine's name as part of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, EngineConnectionTest,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const auto& info) { return std::string(TestEngineName(info.param)); });

// ---- Engine-specific behaviour

TEST(SqliteConnection, MissingFileIsAnErrorAndIsNotCreated) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("absent.db"));
    // The constructor connects, so making the object is enough to get the error.
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { TSqliteConnection db(path); })),
              "Cannot open database \"" + Text(path) + "\": unable to open database file");
    EXPECT_FALSE(QFile::exists(path));
    // The braces matter: with round brackets around QString() the line would declare a function
    // and open nothing. SQLite itself takes an empty name as a request for a temporary database,
    // so the connection has to refuse it.
    EXPECT_THAT(Text(MessageOf<EDatabaseError>([&] { TSqliteConnection db{QString()}; })),
                HasSubstr("no file name given"));
}

TEST(SqliteConnection, FileThatIsNoDatabase) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A page of the letter x lacks the header that a SQLite file starts with. SQLite does not read
    // the content when it opens a file, so the constructor has to look at it for the error to come
    // this early.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_EQ(Text(MessageOf<EDatabaseError>([&] { TSqliteConnection db(path); })),
              "Cannot open database \"" + Text(path) + "\": file is not a database");
}

TEST(SqliteConnection, DatesAsTextOrDateTimeNumbers) {
    TEngineTestDatabase db(TTestEngine::SQLite);
    // SQLite stores a value as it is given, so one DATETIME column can hold texts and numbers
    // together. A number is taken as a day count, where 37622.5 is noon on 2003-01-01.
    db.Execute(QStringLiteral("CREATE TABLE d (v DATETIME);"
                              "INSERT INTO d VALUES ('2003-01-01 12:00:00'), (37622.5), (37622), "
                              "('2003-01-01T12:00:00'), ('not a date');"));
    auto cursor = db.Connection().OpenTable(QStringLiteral("d"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(cursor->Next());
        // The third row, at index 2, is the whole number 37622 and so midnight; the other three
        // are noon, written with a blank, as a number and with a T.
        EXPECT_DOUBLE_EQ(cursor->AsDateTime(0), i == 2 ? 37622.0 : 37622.5) << "row " << i;
    }
    // Stepping on to the bad row succeeds. The error comes when the value is read as a date, and
    // it names record 5.
    ASSERT_TRUE(cursor->Next());
    EXPECT_THAT(
        Text(MessageOf<EDatabaseError>([&] { cursor->AsDateTime(0); })),
        AllOf(HasSubstr("'not a date'"), HasSubstr("field \"v\" in record 5 of table \"d\"")));
}

TEST(SqliteConnection, ExpressionColumnsTakeTheTypeOfTheirFirstValue) {
    TEngineTestDatabase db(TTestEngine::SQLite);
    // Expressions have no declared type in SQLite, so the form of the value decides: a text like
    // 2003-05-06 is a date, and with a time of day it is a datetime. A lone null leaves the column
    // as text.
    auto cursor = db.Connection().OpenQuery(QStringLiteral(
        "SELECT date('2003-05-06') AS d, datetime('2003-05-06 10:00:00') AS t, 'x' AS s, 2.5 AS f, "
        "NULL AS n"));
    EXPECT_EQ(cursor->Column(0).DataType, ftDate);
    EXPECT_EQ(cursor->Column(1).DataType, ftDateTime);
    EXPECT_EQ(cursor->Column(2).DataType, ftString);
    EXPECT_EQ(cursor->Column(3).DataType, ftFloat);
    EXPECT_EQ(cursor->Column(4).DataType, ftString);
    // The row looked at to type the columns is still the first row.
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->AsString(2), QStringLiteral("x"));
    // The query has one row, so a second one here would mean that the row used for typing was
    // handed out twice.
    EXPECT_FALSE(cursor->Next());
}

// A first value that is null tells nothing: the first value that is not null types the column,
// and the cursor still starts at the first row.
TEST(SqliteConnection, AnExpressionColumnNullAtFirstTakesTheTypeOfItsFirstValue) {
    TEngineTestDatabase db(TTestEngine::SQLite);
    db.Execute(QStringLiteral("CREATE TABLE s (k TEXT, m MONEY, w TEXT);"
                              "INSERT INTO s VALUES ('a', NULL, NULL), ('b', 2.5, NULL), "
                              "('c', 1, '2003-05-06');"));
    // The groups come as a, b and c. The total is null for a and 2.5 for b, so its type is found
    // in the second row; latest has its first value, a date, in the third.
    auto cursor = db.Connection().OpenQuery(QStringLiteral(
        "SELECT k, sum(m) AS total, max(w) AS latest, max(NULL) AS never FROM s GROUP BY k"));
    EXPECT_EQ(cursor->Column(1).DataType, ftFloat);
    EXPECT_EQ(cursor->Column(2).DataType, ftDate);
    EXPECT_EQ(cursor->Column(3).DataType, ftString) << "null in every row";
    // The search for types went as far as the third row, yet reading has to start at group a, with
    // its null total.
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->AsString(0), QStringLiteral("a"));
    EXPECT_TRUE(cursor->IsNull(1));
    ASSERT_TRUE(cursor->Next());
    EXPECT_DOUBLE_EQ(cursor->AsDouble(1), 2.5);
}

class PostgresConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests of this class need no
        // check of their own.
        if (TestServerConnectionString().isEmpty())
            GTEST_SKIP() << "PIVRA_PG_CONNINFO is not set: no PostgreSQL server to test against";
    }
};

// A database whose locale provider is ICU sorts by its ICU collation: the connection's locale is
// that collation, and it orders words as the server's ORDER BY does.
TEST_F(PostgresConnectionTest, AnIcuDatabaseSortsByItsIcuCollation) {
    // The process id keeps test runs that share a server from using the same database name.
    const QString name = QStringLiteral("pivra_icu_%1").arg(getpid());
    TPostgresConnection admin(TestServerConnectionString());
    // PostgreSQL lets a new database differ in locale from its template only when that is
    // template0.
    admin.Execute("CREATE DATABASE " + name +
                  " TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'und' LOCALE 'C'");
    {
        // The inner block ends this connection before the DROP below, as PostgreSQL does not drop
        // a database that still has a session. The dbname added at the end replaces one given
        // earlier in the string.
        TPostgresConnection db(TestServerConnectionString() + " dbname=" + name);
        EXPECT_EQ(db.Locale().Name(), QStringLiteral("und"));
        EXPECT_FALSE(db.Locale().IsBinary());
        // Words with capitals, accents, Chinese characters, digits and an underscore, where the
        // ICU order differs from a comparison of codes: Apple and apple stand together, for
        // example, and not on either side of b.
        db.Execute(QString::fromUtf8(
            "CREATE TABLE words (w TEXT); INSERT INTO words VALUES ('apple'), ('Apple'), "
            "('\u00e9clair'), ('eclair'), ('\u4e2d\u6587'), ('\u4e00'), ('b'), ('_x'), ('10'), "
            "('9'), ('\u00c4pfel');"));
        auto cursor = db.OpenQuery(QStringLiteral("SELECT w FROM words ORDER BY w"));
        QStringList words;
        while (cursor->Next())
            words << cursor->AsString(0);
        ASSERT_EQ(words.size(), 11);
        for (qsizetype i = 1; i < words.size(); ++i)
            EXPECT_LT(db.Locale().Compare(words[i - 1], words[i]), 0)
                << Text(words[i - 1]) << " before " << Text(words[i]);
    }
    admin.Execute("DROP DATABASE " + name);
}

TEST_F(PostgresConnectionTest, WrongPasswordIsNeverShown) {
    // Added at the end, these settings replace earlier ones, so the connection is tried with the
    // wrong password and without a password file.
    const QString conninfo =
        TestServerConnectionString() + " password=Wr0ngPassw0rd passfile=/dev/null";
    const std::string message =
        Text(MessageOf<EDatabaseError>([&] { TPostgresConnection db(conninfo); }));
    EXPECT_THAT(message, StartsWith("Cannot open database \""));
    EXPECT_THAT(message, HasSubstr("password authentication failed for user"));
    EXPECT_THAT(message, Not(HasSubstr("Wr0ngPassw0rd")));
}

TEST_F(PostgresConnectionTest, UnreachableServerNamesTheDatabase) {
    const std::string message = Text(MessageOf<EDatabaseError>([&] {
        // The test expects nothing to listen on port 1, so the connection is refused before a
        // password could be asked for; the text must leave it out all the same.
        TPostgresConnection db(
            QStringLiteral("host=127.0.0.1 port=1 dbname=sales user=ann password=Secr3tValue"));
    }));
    // The description is not a copy of the connection string: the settings come in another order,
    // with the user first, and the password is not among them.
    EXPECT_THAT(
        message,
        StartsWith("Cannot open database \"user=ann dbname=sales host=127.0.0.1 port=1\": "));
    EXPECT_THAT(message, HasSubstr("Connection refused"));
    EXPECT_THAT(message, Not(HasSubstr("Secr3tValue")));
}

TEST_F(PostgresConnectionTest, MoneyTimeZonesAndDomains) {
    TEngineTestDatabase db(TTestEngine::PostgreSQL);
    db.Execute(QStringLiteral(
        "CREATE DOMAIN amount AS numeric(10,2);"
        "CREATE TYPE mood AS ENUM ('sad', 'happy');"
        "CREATE TABLE m (price money, at timestamptz, a amount, feeling mood, day time);"
        "INSERT INTO m VALUES (-1234.5, '2003-01-01 06:00:00+00', 7.25, 'happy', '18:00');"));
    // PostgreSQL returns a timestamptz in the time zone of the session. With UTC the stored 06:00
    // stays 06:00, a quarter of a day, on whatever machine the test runs.
    db.Execute(QStringLiteral("SET TIME ZONE 'UTC'"));
    auto cursor = db.Connection().OpenTable(QStringLiteral("m"));
    EXPECT_EQ(cursor->Column(0).DataType, ftCurrency);
    EXPECT_EQ(cursor->Column(1).DataType, ftDateTime);
    EXPECT_EQ(cursor->Column(2).DataType, ftCurrency) << "a domain reads as its base type";
    EXPECT_EQ(cursor->Column(3).DataType, ftString) << "an enumeration reads as text";
    EXPECT_EQ(cursor->Column(4).DataType, ftTime);
    ASSERT_TRUE(cursor->Next());
    // Money is scaled like other currency values: -1234.5 times 10000.
    EXPECT_EQ(cursor->AsCurrency(0), -12345000);
    EXPECT_DOUBLE_EQ(cursor->AsDouble(0), -1234.5);
    EXPECT_DOUBLE_EQ(cursor->AsDateTime(1), 37622.25);
    EXPECT_EQ(cursor->AsCurrency(2), 72500);
    EXPECT_EQ(cursor->AsString(3), QStringLiteral("happy"));
    // A time without a date is only the fraction of a day: 18/24 = 0.75.
    EXPECT_DOUBLE_EQ(cursor->AsDateTime(4), 0.75);
}

} // namespace

} // namespace pivra
