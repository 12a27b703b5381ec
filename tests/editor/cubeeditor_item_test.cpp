// The first page of the cube editor: what the controls show for each kind of item, the grouping a
// field refuses, the value count a new grouping estimates, and an initial value that cannot be
// stored.

#include "editortesting.h"

#include "dimmap/cubedim.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/sqliteengine.h"
#include "engine/table.h"

#include <QTabBar>
#include <QTemporaryDir>

namespace pivra {

namespace {

const QString kDateGroupingRefused =
    QStringLiteral("Date grouping is not allowed for fields of this type");
const QString kBadInitialValue =
    QStringLiteral("Initial Value is not legal for this type of Grouping");

// ---- What ShowItem shows

// One field of each kind the page treats differently.
class ShowItemTest : public EditorTest {
protected:
    ShowItemTest() {
        SetFields({{"Region", ftString},
                   {"Product", ftString},
                   {"SaleDate", ftDate},
                   {"ShipDate", ftDateTime},
                   {"Amount", ftFloat},
                   {"Lines", ftInteger},
                   {"Tally", ftInteger},
                   {"Qty", ftInteger}});
        TCubeDims map;
        AddItem(map, "Region", ftString, dimDimension);
        TCubeDim& product = AddItem(map, "Product", ftString, dimDimension);
        product.SetBinType(binSet);
        product.SetStartValue("Apple");
        TCubeDim& saleDate = AddItem(map, "SaleDate", ftDate, dimDimension, diAsNeeded);
        saleDate.SetBinType(binQuarter);
        saleDate.SetStartValue("7/1/2020");
        AddItem(map, "ShipDate", ftDateTime, dimDimension, diInactive);
        TCubeDim& amount = AddItem(map, "Amount", ftFloat, dimSum);
        amount.SetFormat("#,##0.00");
        AddItem(map, "Lines", ftInteger, dimCount).SetName("COUNTALL");
        AddItem(map, "Tally", ftInteger, dimCount).SetName("countAll");
        AddItem(map, "Qty", ftInteger, dimMax, diInactive).SetBaseName("Quantity");
        map.Items(0)->SetValueCount(3);
        Cube->SetDimensionMap(&map);
    }
};

TEST_F(ShowItemTest, EachKindOfItemShowsItsSettingsAndEnablesWhatItCanChange) {
    struct TCase {
        int Row;
        const char* Caption;
        int Type, Active, Bin;
        const char* Format;
        const char* BaseName;
        const char* Start;
        bool CaptionEnabled, BinEnabled, StartEnabled;
        const char* ValueCount;
    };
    const TCase cases[] = {
        // A dimension without grouping: no initial value.
        {0, "Region", dimDimension, diActive, binNone, "", "Region", "", true, true, false, "3"},
        // Single-value grouping of a text field: its chosen value.
        {1, "Product", dimDimension, diActive, binSet, "", "Product", "Apple", true, true, true,
         "-1"},
        // A date grouping of a date field: the start of its year.
        {2, "SaleDate", dimDimension, diAsNeeded, binQuarter, "", "SaleDate", "7/1/2020", true,
         true, true, "-1"},
        // A date field without grouping.
        {3, "ShipDate", dimDimension, diInactive, binNone, "", "ShipDate", "", true, true, false,
         "-1"},
        // A summary: no grouping at all.
        {4, "Amount", dimSum, diActive, binNone, "#,##0.00", "Amount", "", true, false, false,
         "-1"},
        // The record count keeps its name, in any case.
        {5, "COUNTALL", dimCount, diActive, binNone, "", "Lines", "", false, false, false, "-1"},
        {6, "countAll", dimCount, diActive, binNone, "", "Tally", "", false, false, false, "-1"},
        {7, "Qty", dimMax, diInactive, binNone, "", "Quantity", "", true, false, false, "-1"},
        // The average the alignment adds for a sum and a count of all records.
        {8, "Amount的平均值", dimAverage, diAsNeeded, binNone, "", "Amount", "", true, false, false,
         "-1"},
    };
    Load();
    ASSERT_EQ(List()->count(), 9);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.Row);
        ClickRow(c.Row);
        ASSERT_EQ(Editor->CurrentItem(), c.Row);
        EXPECT_EQ(Edit("CaptionEdit")->text(), QString(c.Caption));
        EXPECT_EQ(Edit("CaptionEdit")->isEnabled(), c.CaptionEnabled);
        EXPECT_EQ(Combo("TypeEdit")->currentIndex(), c.Type);
        EXPECT_TRUE(Combo("TypeEdit")->isEnabled());
        EXPECT_EQ(Combo("ActiveEdit")->currentIndex(), c.Active);
        EXPECT_EQ(Combo("BinEdit")->currentIndex(), c.Bin);
        EXPECT_EQ(Combo("BinEdit")->isEnabled(), c.BinEnabled);
        EXPECT_EQ(Label("BinLabel")->isEnabled(), c.BinEnabled);
        EXPECT_EQ(Edit("FormatEdit")->text(), QString(c.Format));
        EXPECT_EQ(Edit("BaseNameEdit")->text(), QString(c.BaseName));
        EXPECT_TRUE(Edit("BaseNameEdit")->isVisible());
        EXPECT_EQ(Edit("StartEdit")->text(), QString(c.Start));
        EXPECT_EQ(Edit("StartEdit")->isEnabled(), c.StartEnabled);
        EXPECT_EQ(Label("StartLabel")->isEnabled(), c.StartEnabled);
        EXPECT_EQ(Label("ValueCount")->text(), QString(c.ValueCount));
        EXPECT_FALSE(Label("ValueCount")->isVisible());
    }
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join(" | ").toStdString();
}

TEST_F(ShowItemTest, TheListNamesEveryFieldAndMarksTheLoadedOnes) {
    Load();
    QStringList lines;
    for (int i = 0; i < List()->count(); ++i)
        lines << List()->item(i)->text();
    EXPECT_EQ(lines, QStringList({"Region*", "Product*", "SaleDate", "ShipDate", "Amount*",
                                  "Lines*", "Tally*", "Qty", "Amount的平均值*"}));
    EXPECT_EQ(List()->currentRow(), 0) << "the first line is selected";
    EXPECT_EQ(Edit("CaptionEdit")->text(), QString("Region"));
}

// Showing an item is no edit: OK after browsing hands the cube the same map, without a rebuild.
TEST_F(ShowItemTest, BrowsingTheItemsEditsNothing) {
    Data->AppendRecord({Variant("East"), Variant("Apple"),
                        Variant::FromDate(EncodeDate(2020, 3, 1)),
                        Variant::FromDate(EncodeDate(2020, 3, 2)), Variant(10.0), Variant(1),
                        Variant(1), Variant(5)});
    Data->Open();
    ASSERT_TRUE(Cube->Active());
    const int builds = Builds;
    Load();
    for (int row = 0; row < List()->count(); ++row)
        ClickRow(row);
    Click("OKButton");
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Builds, builds) << "nothing changed, so nothing was built";
}

// ---- Grouping

TEST_F(EditorTest, ADateGroupingOfAFieldWithoutDatesIsRefusedAndReturnsToNone) {
    Load();
    ClickRow(0); // Region, a text field
    for (int grouping : {binYear, binQuarter, binMonth}) {
        Messages.Shown.clear();
        Choose("BinEdit", grouping);
        EXPECT_EQ(Messages.Shown, QStringList({kDateGroupingRefused})) << grouping;
        EXPECT_EQ(Combo("BinEdit")->currentIndex(), int(binNone));
        EXPECT_FALSE(Edit("StartEdit")->isEnabled());
        EXPECT_TRUE(Edit("StartEdit")->text().isEmpty());
    }
}

TEST_F(EditorTest, ChoosingAGroupingOpensTheInitialValueItNeeds) {
    CubeItem(1).SetBinType(binYear);
    CubeItem(1).SetStartValue("1/1/2020");
    Load();
    ClickRow(1); // SaleDate, a date field grouped by year
    EXPECT_TRUE(Edit("StartEdit")->isEnabled());
    Choose("BinEdit", binNone);
    EXPECT_FALSE(Edit("StartEdit")->isEnabled());
    EXPECT_FALSE(Label("StartLabel")->isEnabled());
    EXPECT_TRUE(Edit("StartEdit")->text().isEmpty());
    Choose("BinEdit", binSet);
    EXPECT_TRUE(Edit("StartEdit")->isEnabled());
    EXPECT_TRUE(Label("StartLabel")->isEnabled());
    EXPECT_TRUE(Edit("StartEdit")->text().isEmpty()) << "a single value is chosen anew";
    Choose("BinEdit", binMonth);
    EXPECT_TRUE(Edit("StartEdit")->isEnabled());
    EXPECT_EQ(Edit("StartEdit")->text(), QString("1/1/2020")) << "the item's start";
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

// A date grouping stores its start normalised to the short date text.
TEST_F(EditorTest, AStoredDateStartIsNormalised) {
    Load();
    ClickRow(1);
    Choose("BinEdit", binYear);
    Type("StartEdit", "07/01/2020");
    ClickRow(0);
    const TCubeDim& stored = *Editor->EditMap()->Items(1);
    EXPECT_EQ(stored.BinType(), binYear);
    EXPECT_EQ(stored.StartValue(), QString("7/1/2020"));
    EXPECT_EQ(stored.StartDate(), EncodeDate(2020, 7, 1));
}

// The value count of a regrouped dimension, estimated from the cube's own item.
TEST_F(EditorTest, ANewGroupingEstimatesTheValueCountFromTheCubesItem) {
    struct TCase {
        int Row;
        TBinType Loaded;
        int LoadedCount;
        TBinType Chosen;
        int Expected;
    };
    const TCase cases[] = {
        {1, binMonth, 36, binYear, 3},   {1, binMonth, 36, binQuarter, 12},
        {1, binQuarter, 8, binYear, 2},  {1, binQuarter, 8, binMonth, 24},
        {1, binYear, 3, binQuarter, 12}, {1, binYear, 3, binMonth, 36},
        {1, binMonth, 36, binNone, 0},   {1, binYear, 3, binSet, 2},
        {0, binNone, 3, binSet, 2},      {0, binSet, 2, binNone, 1}, // one member: "Apple"
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.Loaded << " to " << c.Chosen);
        TCubeDim& loaded = CubeItem(c.Row);
        loaded.SetBinType(c.Loaded);
        if (c.Loaded == binSet) loaded.SetStartValue("Apple");
        loaded.SetValueCount(c.LoadedCount);
        Load();
        ClickRow(c.Row);
        Choose("BinEdit", c.Chosen);
        if (c.Chosen == binSet) Type("StartEdit", c.Row == 0 ? "East" : "3/1/2020");
        ClickRow(c.Row == 0 ? 1 : 0); // stores the item
        EXPECT_EQ(Editor->EditMap()->Items(c.Row)->BinType(), c.Chosen);
        EXPECT_EQ(Editor->EditMap()->Items(c.Row)->ValueCount(), c.Expected);
        loaded.SetBinType(binNone);
    }
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join(" | ").toStdString();
}

// A refused initial value: the message once, the item stays selected and shown with the user's
// edits, and the working copy keeps the item as it was.
TEST_F(EditorTest, AnInitialValueThatIsNoDateKeepsTheItemSelectedAndUnstored) {
    CubeItem(1).SetBinType(binYear);
    CubeItem(1).SetStartValue("1/1/2020");
    Load();
    ClickRow(1);
    Type("CaptionEdit", "Sold");
    Type("StartEdit", "not a date");
    ClickRow(3);
    EXPECT_EQ(Messages.Shown, QStringList({kBadInitialValue})) << "shown once, not re-entered";
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(Editor->CurrentItem(), 1);
    EXPECT_EQ(Edit("CaptionEdit")->text(), QString("Sold"));
    EXPECT_EQ(Edit("StartEdit")->text(), QString("not a date"));
    const TCubeDim& item = *Editor->EditMap()->Items(1);
    EXPECT_EQ(item.Name(), QString("SaleDate")) << "nothing of the item was stored";
    EXPECT_EQ(item.StartValue(), QString("1/1/2020"));

    // Mended, the store goes through and the other item is shown.
    Type("StartEdit", "1/1/2019");
    ClickRow(3);
    EXPECT_EQ(Messages.Shown.size(), 1);
    EXPECT_EQ(Editor->CurrentItem(), 3);
    EXPECT_EQ(item.Name(), QString("Sold"));
    EXPECT_EQ(item.StartValue(), QString("1/1/2019"));
}

// Changing the page stores the item, too: refused, the item's page comes back.
TEST_F(EditorTest, ARefusedStoreOnAPageChangeReturnsToTheItem) {
    CubeItem(1).SetBinType(binMonth);
    Load();
    ClickRow(1);
    Type("StartEdit", "soon");
    QTabWidget* pager = Find<QTabWidget>("Pager");
    QTest::mouseClick(pager->tabBar(), Qt::LeftButton, {}, pager->tabBar()->tabRect(1).center());
    EXPECT_EQ(Messages.Shown, QStringList({kBadInitialValue}));
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_EQ(Edit("StartEdit")->text(), QString("soon"));
    Type("StartEdit", "1/1/2020");
    QTest::mouseClick(pager->tabBar(), Qt::LeftButton, {}, pager->tabBar()->tabRect(1).center());
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(Editor->EditMap()->Items(1)->StartValue(), QString("1/1/2020"));
    EXPECT_EQ(Messages.Shown.size(), 1);
}

// A refused store also keeps the page's other handlers from storing it half: OK shows the same
// message and the dialog stays open.
TEST_F(EditorTest, OkWithARefusedInitialValueStaysOpen) {
    CubeItem(1).SetBinType(binYear);
    Load();
    ClickRow(1);
    Type("StartEdit", "31/31/2020");
    Click("OKButton");
    EXPECT_EQ(Messages.Shown, QStringList({kBadInitialValue}));
    EXPECT_FALSE(Closed());
    EXPECT_EQ(CubeItem(1).StartValue(), QString()) << "the cube's map is untouched";
}

// ---- A map derived from an analysed query

class QueryEditorTest : public EditorTest {
protected:
    QueryEditorTest() {
        const QString file = Folder.filePath("orders.db");
        {
            TSqliteConnection db(file, TSqliteConnection::TOpenMode::CreateFile);
            db.Execute("CREATE TABLE orders (Region VARCHAR(10), Amount FLOAT);"
                       "INSERT INTO orders VALUES ('East', 10);"
                       "INSERT INTO orders VALUES ('West', 30);");
        }
        Query = new TQuery(&Form);
        Query->SetDatabaseName(file);
        Query->SetSQL({"SELECT Region, SUM(Amount) AS Total FROM orders GROUP BY Region"});
        TCubeDims empty;
        Cube->SetDataSet(Query);
        Cube->SetDimensionMap(&empty);
    }
    QTemporaryDir Folder;
    TQuery* Query = nullptr; // owned by Form
};

TEST_F(QueryEditorTest, TheQueryDecidesTheTypesAndTheBaseFields) {
    Load();
    ASSERT_TRUE(Editor->FromQuery());
    ASSERT_EQ(List()->count(), 2);
    struct TCase {
        int Row;
        int Type;
        const char* Caption;
    };
    for (const TCase& c : {TCase{0, dimDimension, "Region"}, TCase{1, dimSum, "Total"}}) {
        ClickRow(c.Row);
        EXPECT_EQ(Combo("TypeEdit")->currentIndex(), c.Type) << c.Row;
        EXPECT_FALSE(Combo("TypeEdit")->isEnabled()) << c.Row;
        EXPECT_FALSE(Edit("BaseNameEdit")->isVisible()) << c.Row;
        EXPECT_FALSE(Label("BaseNameLabel")->isVisible()) << c.Row;
        EXPECT_EQ(Edit("CaptionEdit")->text(), QString(c.Caption));
    }
    // A typed base name is not stored over the query's.
    Type("BaseNameEdit", "Other");
    Type("CaptionEdit", "Sales");
    ClickRow(0);
    EXPECT_EQ(Editor->EditMap()->Items(1)->BaseName(), QString("Amount"));
    EXPECT_EQ(Editor->EditMap()->Items(1)->Name(), QString("Sales"));
    EXPECT_FALSE(Query->Active()) << "the cursor opened for the alignment is closed again";
}

// A query that names its database opens it when the editor loads and leaves it open, so that
// what the editor runs on the query (the analysis, a fetch of the counts, the build after OK)
// shares one connection. A table's database is not held.
TEST_F(QueryEditorTest, LoadingOpensTheDatabaseAQueryNamesAndLeavesItOpen) {
    const QString file = Query->DatabaseName();
    ASSERT_EQ(Session().FindDatabase(file), nullptr);
    Load();
    const TDatabase* database = Session().FindDatabase(file);
    ASSERT_NE(database, nullptr) << "no database open after LoadCube";
    EXPECT_TRUE(database->Connected());
    EXPECT_FALSE(Query->Active()) << "the query itself stays closed";
    Editor.reset();
    EXPECT_EQ(Session().FindDatabase(file), database) << "still open once the dialog is gone";

    TTable* table = new TTable(&Form);
    const QString tableFile = Folder.filePath("table.db");
    TSqliteConnection(tableFile, TSqliteConnection::TOpenMode::CreateFile)
        .Execute("CREATE TABLE orders (Region VARCHAR(10), Amount FLOAT)");
    table->SetDatabaseName(tableFile);
    table->SetTableName("orders");
    Cube->SetDataSet(table);
    Load();
    EXPECT_EQ(Session().FindDatabase(tableFile), nullptr);
}

} // namespace

} // namespace pivra
