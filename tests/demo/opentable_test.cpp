// File > Open Table...: passwords masked in every form a connection string takes; another SQLite
// table rebuilds the cube; a bad database, a missing file, a database without tables and a table
// without records leave the old cube working; a table the map cannot classify opens the cube
// editor; the dialog's controls gather the choice without a modal loop; nothing remembered or
// shown holds a password.

#include "cube/pivracube.h"
#include "demo/demostart.h"
#include "demo/mainform.h"
#include "demo/mainmenu.h"
#include "demo/opentable.h"
#include "demo/opentabledialog.h"
#include "dimmap/cubedim.h"
#include "dimmap/mapderivation.h"
#include "engine/table.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "sample/sampleorders.h"
#include "support/messageof.h"
#include "support/qstringprinter.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace pivra {

namespace {

// ---- Passwords

struct TConnectionCase {
    const char* Name;
    QString DatabaseName;
    QString Password; // what the string carries
    QString Kept;     // a part that stays visible
};

const TConnectionCase kConnectionCases[] = {
    {"key=value", "host=db1 dbname=sales user=me password=s3cr3t", "s3cr3t", "dbname=sales"},
    {"key=value, password first", "password=s3cr3t host=db1 dbname=sales", "s3cr3t", "host=db1"},
    {"quoted value with blank and quote", R"(host=db1 password='s3 cr\'et' dbname=sales)",
     "s3 cr'et", "dbname=sales"},
    {"blanks around =", "host=db1 password = s3cr3t dbname=sales", "s3cr3t", "dbname=sales"},
    {"postgresql URI", "postgresql://me:s3cr3t@db1:5432/sales", "s3cr3t", "sales"},
    {"postgres URI, encoded password", "postgres://me:p%40ss%3Aw0rd@db1/sales", "p@ss:w0rd",
     "sales"},
    {"URI, password parameter", "postgresql://me@db1/sales?password=s3cr3t", "s3cr3t", "sales"},
    {"upper-case keyword libpq refuses", "host=db1 PASSWORD=s3cr3t dbname=sales", "s3cr3t",
     "dbname=sales"},
    {"unparsable string", "host=db1 password=s3cr3t dbname", "s3cr3t", "host=db1"},
};

TEST(OpenTablePasswords, NoFormOfConnectionStringShowsItsPassword) {
    for (const TConnectionCase& c : kConnectionCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ConnectionPassword(c.DatabaseName), c.Password);
        const QString without = DatabaseNameWithoutPassword(c.DatabaseName);
        EXPECT_FALSE(without.contains(c.Password)) << without.toStdString();
        EXPECT_TRUE(without.contains(c.Kept)) << without.toStdString();
        const QString left = ConnectionPassword(without); // a string libpq refuses keeps a mask
        EXPECT_TRUE(left.isEmpty() || left == "***") << left.toStdString();

        // A message that quotes the string and the password, the way a driver might.
        const QString message = "Cannot open " + c.DatabaseName + ": password \"" + c.Password +
                                "\" (" + QUrl::toPercentEncoding(c.Password) + ") refused";
        const QString masked = MaskPassword(message, c.DatabaseName);
        EXPECT_FALSE(masked.contains(c.Password)) << masked.toStdString();
        EXPECT_FALSE(masked.contains(QString(QUrl::toPercentEncoding(c.Password))))
            << masked.toStdString();
        EXPECT_TRUE(masked.startsWith("Cannot open ")) << masked.toStdString();
    }
}

TEST(OpenTablePasswords, ASqliteFileNameIsNoConnectionString) {
    const QString file = "/data/pass word/orders.DB";
    EXPECT_EQ(ConnectionPassword(file), QString());
    EXPECT_EQ(DatabaseNameWithoutPassword(file), file);
    EXPECT_EQ(MaskPassword("Cannot open " + file, file), "Cannot open " + file);
}

TEST(OpenTablePasswords, TheSeparatePasswordReplacesTheOneInTheString) {
    const QString joined = ConnectionWithPassword("postgresql://me:old@db1/sales", "new 'pw'");
    EXPECT_EQ(ConnectionPassword(joined), QString("new 'pw'"));
    EXPECT_FALSE(joined.contains("old"));
    EXPECT_EQ(ConnectionPassword(ConnectionWithPassword("host=db1 password=old", "")), QString());
}

// ---- Tables and the form

class TRecordingMessages : public TMessageService {
public:
    void ShowMessage(const QString& Text) override { Shown << Text; }
    QStringList Shown;
};

// A scripted cube editor: opens on the cube, and, when Script is set, lets it change the map the
// way the dialog's OK does (the map aligned with the dataset, then ApplyDimensionMap).
class TScriptedEditor : public TCubeEditorService {
public:
    void ShowCubeEditor(QObject* Cube) override {
        auto* cube = qobject_cast<TPivraCube*>(Cube);
        Opened << cube;
        if (!Script) return;
        TCubeDims map;
        map.Assign(cube->DimensionMap());
        bool analyzed = false, fieldsMatch = false;
        SyncDimensionMap(*cube->DataSet(), &map, analyzed, fieldsMatch);
        Script(map);
        cube->ApplyDimensionMap(&map, false);
    }
    std::function<void(TCubeDims&)> Script;
    QList<TPivraCube*> Opened;
};

void RunSql(const QString& File, const char* Sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, Sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The values of loaded dimension Dim, as texts.
QStringList Values(TPivraCube& Cube, int Dim) {
    QStringList values;
    for (int v = 0; v < Cube.GetValueCount(Dim); ++v) {
        QString text;
        Cube.GetValueAsString(Dim, v, text);
        values << text;
    }
    return values;
}

int DimensionNamed(TPivraCube& Cube, const QString& Name) {
    for (int d = 0; d < Cube.DimensionCount(); ++d) {
        QString name;
        Cube.GetDimensionName(d, name);
        if (name == Name) return d;
    }
    return -1;
}

class OpenTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterDemoClasses(); }
    void SetUp() override {
        qputenv("PIVRA_DATA", Data.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Data.path());
        EnsureOrdersTable(Data.path());
        Form = CreateMainForm(BundledMainFormText());
        Form->PivraCube1()->SetShowProgressDialog(false);
        ASSERT_TRUE(Form->DoCreate()) << Messages.Shown.join('\n').toStdString();
        ASSERT_EQ(Values(Cube(), DimensionNamed(Cube(), "SaleYear")),
                  QStringList({"2003", "2004", "2005", "2006", "2007"}));
    }
    void TearDown() override { qunsetenv("PIVRA_DATA"); }

    TPivraCube& Cube() { return *Form->PivraCube1(); }
    QString File(const QString& Name) { return QDir(Data.path()).filePath(Name); }
    // Orders of 2010 .. 2012 in a file of their own.
    QString OtherOrders() {
        TSampleOrderOptions options;
        options.OrderCount = 400;
        options.FirstYear = 2010;
        options.YearCount = 3;
        const QString file = File("other.db");
        WriteSampleOrdersSqlite(file, options);
        return file;
    }
    // The old cube is there and working: Table1 read, its years, the chart.
    void ExpectTheOldCube() {
        EXPECT_EQ(Cube().DataSet(), Form->Table1());
        EXPECT_TRUE(Form->Table1()->Active());
        ASSERT_TRUE(Cube().Active());
        EXPECT_EQ(Values(Cube(), DimensionNamed(Cube(), "SaleYear")),
                  QStringList({"2003", "2004", "2005", "2006", "2007"}));
        EXPECT_EQ(Form->findChild<TTable*>("OpenedTable"), nullptr);
    }

    QTemporaryDir Data;
    TRecordingMessages Messages;
    TUiServiceScope<TMessageService> MessageScope{Messages};
    TScriptedEditor Editor;
    TUiServiceScope<TCubeEditorService> EditorScope{Editor};
    std::unique_ptr<TForm1> Form;
};

TEST_F(OpenTableTest, AnotherSqliteTableRebuildsTheCubeFromIt) {
    const QString other = OtherOrders();
    ASSERT_EQ(DatabaseTables(other), QStringList({"orders"}));
    ASSERT_TRUE(OpenTableInForm(*Form, {other, "orders"}))
        << Messages.Shown.join('\n').toStdString();
    EXPECT_TRUE(Messages.Shown.isEmpty());
    EXPECT_TRUE(Editor.Opened.isEmpty()) << "the map classifies the same fields";
    auto* opened = qobject_cast<TTable*>(Cube().DataSet());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectName(), QString("OpenedTable"));
    EXPECT_EQ(opened->DatabaseName(), other);
    EXPECT_FALSE(Form->Table1()->Active()) << "the form's table let go";
    ASSERT_TRUE(Cube().Active());
    EXPECT_EQ(Values(Cube(), DimensionNamed(Cube(), "SaleYear")),
              QStringList({"2010", "2011", "2012"}));
    EXPECT_NE(Form->QVG(), nullptr);

    // Again, over the table opened before: that one goes.
    ASSERT_TRUE(OpenTableInForm(*Form, {File("orders.DB"), "orders"}));
    EXPECT_EQ(Form->findChildren<TTable*>("OpenedTable").size(), 1);
    EXPECT_EQ(Values(Cube(), DimensionNamed(Cube(), "SaleYear")).first(), QString("2003"));
}

TEST_F(OpenTableTest, ABadDatabaseGivesItsMessageAndKeepsTheOldCube) {
    QFile text(File("notes.DB"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    RunSql(File("empty.DB"), "PRAGMA user_version = 1");
    RunSql(File("norows.DB"), "CREATE TABLE orders (CustNo FLOAT, SaleDate TIMESTAMP, "
                              "ItemsTotal MONEY)");
    const struct {
        const char* Name;
        TTableChoice Choice;
        QString Says;
    } cases[] = {
        {"not a database", {File("notes.DB"), "orders"}, "file is not a database"},
        {"missing file", {File("missing.DB"), "orders"}, "does not exist"},
        {"no such table", {File("empty.DB"), "orders"}, "orders"},
        {"no records", {File("norows.DB"), "orders"}, "orders"},
        {"no table chosen", {File("orders.DB"), ""}, "No table was chosen"},
        {"connection refused", {"host=127.0.0.1 port=1 dbname=x user=u", "orders"}, "127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.Shown.clear();
        EXPECT_FALSE(OpenTableInForm(*Form, c.Choice));
        ASSERT_EQ(Messages.Shown.size(), 1);
        EXPECT_TRUE(Messages.Shown[0].startsWith("The table \"" + c.Choice.Table + "\""))
            << Messages.Shown[0].toStdString();
        EXPECT_TRUE(Messages.Shown[0].contains(c.Says)) << Messages.Shown[0].toStdString();
        ExpectTheOldCube();
    }
    EXPECT_TRUE(MessageOf<Exception>([&] {
                    DatabaseTables(File("notes.DB"));
                }).contains("file is not a database"));
    EXPECT_TRUE(MessageOf<Exception>([&] {
                    DatabaseTables(File("empty.DB"));
                }).contains("holds no tables"));
    EXPECT_TRUE(MessageOf<Exception>([&] { DatabaseTables(""); }).contains("No database"));
}

class UnclassifiedTableTest : public OpenTableTest {
protected:
    QString Customers() {
        const QString file = File("customers.db");
        RunSql(file, "CREATE TABLE customers (Name TEXT, City TEXT, Balance FLOAT);"
                     "INSERT INTO customers VALUES ('Ann', 'Oslo', 10), ('Bob', 'Rome', 20),"
                     "('Cy', 'Oslo', 5)");
        return file;
    }
};

TEST_F(UnclassifiedTableTest, TheCubeEditorSetsTheMapAndTheCubeBuilds) {
    Editor.Script = [](TCubeDims& map) {
        for (int i = 0; i < map.Count(); ++i) {
            TCubeDim& item = *map.Items(i);
            item.SetDimensionType(item.Fieldname() == "Balance" ? dimSum : dimDimension);
            item.SetActiveFlag(diActive);
        }
    };
    ASSERT_TRUE(OpenTableInForm(*Form, {Customers(), "customers"}))
        << Messages.Shown.join('\n').toStdString();
    EXPECT_EQ(Editor.Opened, QList<TPivraCube*>({&Cube()}));
    ASSERT_TRUE(Cube().Active());
    EXPECT_EQ(Values(Cube(), DimensionNamed(Cube(), "City")), QStringList({"Oslo", "Rome"}));
    EXPECT_EQ(Cube().SummaryCount(), 1);
}

TEST_F(UnclassifiedTableTest, AnEditorLeftWithoutAMapKeepsTheOldCube) {
    EXPECT_FALSE(OpenTableInForm(*Form, {Customers(), "customers"}));
    EXPECT_EQ(Editor.Opened.size(), 1);
    ASSERT_EQ(Messages.Shown.size(), 1);
    EXPECT_TRUE(Messages.Shown[0].contains("needs a map")) << Messages.Shown[0].toStdString();
    ExpectTheOldCube();
    EXPECT_EQ(Cube().DimensionMap()->Items(1)->Name(), QString("SaleYear")) << "its own map back";
}

// ---- Nothing remembered or shown holds a password

TEST_F(OpenTableTest, TheChoiceIsRememberedAndTheDialogStartsFromIt) {
    const QString other = OtherOrders();
    ASSERT_TRUE(OpenTableInForm(*Form, {other, "orders"}));
    EXPECT_EQ(RememberedTableChoice().DatabaseName, other);
    EXPECT_EQ(RememberedTableChoice().Table, QString("orders"));

    TOpenTableDialog dialog(RememberedTableChoice());
    EXPECT_TRUE(dialog.SqliteChoice->isChecked());
    EXPECT_EQ(dialog.SqliteFile->text(), other);
    EXPECT_FALSE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled()) << "no table yet";
    dialog.show();
    QTest::keyClick(dialog.SqliteFile, Qt::Key_Return); // Enter lists the tables first
    EXPECT_TRUE(dialog.isVisible()) << "not taken before a table is seen";
    ASSERT_EQ(dialog.TableList->count(), 1);
    EXPECT_EQ(dialog.TableList->currentItem()->text(), QString("orders"));
    EXPECT_TRUE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(dialog.Choice().DatabaseName, other);
    EXPECT_EQ(dialog.Choice().Table, QString("orders"));
    QTest::mouseClick(dialog.ListButton, Qt::LeftButton); // listing again keeps the choice
    EXPECT_EQ(dialog.Choice().Table, QString("orders"));

    const QImage picture = dialog.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    const QByteArray keep = qgetenv("PIVRA_TEST_GRAB_DIR"); // a place to look at the dialog
    if (!keep.isEmpty()) picture.save(QDir(keep).filePath("opentable.png"));

    // Another file typed: the list of the old one goes.
    QTest::keyClick(dialog.SqliteFile, Qt::Key_X);
    EXPECT_EQ(dialog.TableList->count(), 0);
    EXPECT_EQ(dialog.Choice().Table, QString());

    // Back to the file: Enter lists again, and Enter once a table is selected takes it.
    QTest::keyClick(dialog.SqliteFile, Qt::Key_Backspace);
    QTest::keyClick(dialog.SqliteFile, Qt::Key_Return);
    ASSERT_EQ(dialog.TableList->count(), 1);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.TableList, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().Table, QString("orders"));
}

TEST_F(OpenTableTest, TheDialogMovesThePasswordOutOfSightAndNoMessageShowsIt) {
    TOpenTableDialog dialog({});
    dialog.PostgresChoice->setChecked(true);
    QTest::keyClicks(dialog.Connection, "postgresql://me:s3cr3t@127.0.0.1:1/sales");
    EXPECT_FALSE(dialog.ListTables()) << "nothing listens on port 1";
    EXPECT_EQ(dialog.Password->text(), QString("s3cr3t"));
    EXPECT_EQ(dialog.Password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.Connection->text().contains("s3cr3t"))
        << dialog.Connection->text().toStdString();
    EXPECT_TRUE(dialog.Connection->text().contains("127.0.0.1"));
    EXPECT_EQ(ConnectionPassword(dialog.DatabaseName()), QString("s3cr3t")) << "used to connect";
    ASSERT_EQ(Messages.Shown.size(), 1);
    EXPECT_FALSE(Messages.Shown[0].contains("s3cr3t")) << Messages.Shown[0].toStdString();
    EXPECT_TRUE(Messages.Shown[0].contains("127.0.0.1")) << Messages.Shown[0].toStdString();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("s3cr3t"));
    EXPECT_FALSE(dialog.windowTitle().contains("s3cr3t"));

    EXPECT_FALSE(OpenTableInForm(*Form, {dialog.DatabaseName(), "orders"}));
    ASSERT_EQ(Messages.Shown.size(), 2);
    EXPECT_FALSE(Messages.Shown[1].contains("s3cr3t")) << Messages.Shown[1].toStdString();
    ExpectTheOldCube();
}

// The password of the test server: in the connection string, or the last field of its password
// file's first line.
QString ServerPassword(const QString& Server) {
    if (!ConnectionPassword(Server).isEmpty()) return ConnectionPassword(Server);
    PQconninfoOption* options = PQconninfoParse(Server.toUtf8().constData(), nullptr);
    QString passfile;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "passfile") == 0) passfile = QString::fromUtf8(o->val);
    PQconninfoFree(options);
    QFile file(passfile);
    if (passfile.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readLine()).trimmed().section(u':', -1);
}

// With a PostgreSQL server (PIVRA_PG_CONNINFO): its table opens, and the settings file holds the
// connection string without the password given with it.
TEST_F(OpenTableTest, APostgresTableOpensAndItsPasswordIsNotRemembered) {
    const QString server = qEnvironmentVariable("PIVRA_PG_CONNINFO");
    if (server.isEmpty()) GTEST_SKIP() << "PIVRA_PG_CONNINFO is not set";
    TSampleOrderOptions options;
    options.OrderCount = 300;
    options.FirstYear = 2010;
    options.YearCount = 2;
    LoadSampleOrdersPostgres(server, "demo_open_table", options);
    const QString password = ServerPassword(server);
    ASSERT_FALSE(password.isEmpty());
    const QString database = ConnectionWithPassword(server, password); // given, not from a file
    EXPECT_TRUE(DatabaseTables(database).contains("demo_open_table"));
    ASSERT_TRUE(OpenTableInForm(*Form, {database, "demo_open_table"}))
        << Messages.Shown.join('\n').toStdString();
    EXPECT_EQ(Values(Cube(), DimensionNamed(Cube(), "SaleYear")), QStringList({"2010", "2011"}));
    EXPECT_FALSE(RememberedTableChoice().DatabaseName.contains(password));
    QSettings settings(QStringLiteral("Pivra"), QStringLiteral("pivra-demo"));
    settings.sync();
    QFile stored(settings.fileName());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stored.readAll().contains(password.toUtf8()));
}

TEST_F(OpenTableTest, TheFileMenuOffersOpenTable) {
    AddMainMenu(*Form);
    bool found = false;
    for (QAction* menu : Form->MenuBar()->actions())
        if (menu->text() == "&File")
            for (QAction* action : menu->menu()->actions())
                found = found || action->text() == "&Open Table...";
    EXPECT_TRUE(found);
}

} // namespace

} // namespace pivra
