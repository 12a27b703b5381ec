// Aligning a dimension map with the fields of a dataset that is no query, the map's status and
// the check the cube's build runs.

#include "dimmap/cubedim.h"
#include "dimmap/mapderivation.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/memorydataset.h"
#include "support/mapitem.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

std::string Text(const QString& s) {
    return s.toStdString();
}

// The demo's three fields, with one record.
std::unique_ptr<TMemoryDataSet> DemoDataSet(bool WithItemsTotal = true) {
    auto dataSet = std::make_unique<TMemoryDataSet>();
    dataSet->AddField("CustNo", ftFloat);
    dataSet->AddField("SaleDate", ftDateTime);
    // Passing false leaves CustNo and SaleDate only, so a test can add fields of its own and have
    // a map item for ItemsTotal that matches nothing.
    if (WithItemsTotal) dataSet->AddField("ItemsTotal", ftCurrency);
    return dataSet;
}

// An item of the designed map under test, loaded as needed unless Flag says otherwise.
TCubeDim* DesignedItem(TCubeDims& Map, const QString& Fieldname, TDimFlags Type,
                       TActiveFlags Flag = diAsNeeded, const QString& BaseName = {}) {
    TCubeDim& item = AddItem(Map, Fieldname, Type, Flag);
    // A base name ties a count to the sum over the same field, as "QtyCount" with base "Qty" does
    // below. An empty one leaves the item's base name as AddItem set it.
    if (!BaseName.isEmpty()) item.SetBaseName(BaseName);
    return &item;
}

// Lists the field names in map order, so a single comparison checks the number of items, their
// fields and their places.
std::vector<std::string> Fieldnames(const TDimensionItems& Map) {
    std::vector<std::string> names;
    for (int i = 0; i < Map.Count(); ++i)
        names.push_back(Text(Map.Items(i)->Fieldname()));
    return names;
}

// RefreshDimensionMap is called here directly, without SyncDimensionMap to open the cursor, so
// SetUp opens it. A test that replaces FDataSet has to close the old cursor and open the new one
// itself before it calls Refresh.
class MapDerivationTest : public ::testing::Test {
protected:
    void SetUp() override { FDataSet->OpenCursor(); }
    uint8_t Refresh(TDimensionItems* Map) {
        return RefreshDimensionMap(*FDataSet, Map, FAnalyzed, FFieldsMatch);
    }

    std::unique_ptr<TMemoryDataSet> FDataSet = DemoDataSet();
    TCubeDims FMap;
    // Each flag starts as the opposite of what the first test expects, so a refresh that leaves
    // one untouched fails there.
    bool FAnalyzed = true; // the refresh must set both
    bool FFieldsMatch = false;
};

TEST_F(MapDerivationTest, AnEmptyMapGetsANewUnloadedItemPerField) {
    // The 0 is the result of the refresh, not a verdict on the map: the same map gets 6 from
    // MapStatus at the end of this test.
    EXPECT_EQ(Refresh(&FMap), 0);
    EXPECT_FALSE(FAnalyzed);
    EXPECT_TRUE(FFieldsMatch);
    ASSERT_EQ(FMap.Count(), 3);
    const TFieldType types[] = {ftFloat, ftDateTime, ftCurrency};
    EXPECT_EQ(Fieldnames(FMap), (std::vector<std::string>{"CustNo", "SaleDate", "ItemsTotal"}));
    for (int i = 0; i < 3; ++i) {
        const TCubeDim* item = FMap.Items(i);
        EXPECT_EQ(item->Name(), item->Fieldname());
        EXPECT_EQ(item->DimensionType(), dimUnknown);
        EXPECT_FALSE(item->Active());
        EXPECT_EQ(item->FieldType(), types[i]);
    }
    // A date field bins by year from the first of January of this year.
    EXPECT_EQ(FMap.Items(1)->BinType(), binYear);
    // The expected start is worked out from today's date, so no year is written into the test.
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    EXPECT_EQ(FMap.Items(1)->StartDate(), EncodeDate(year, 1, 1));
    EXPECT_EQ(FMap.Items(0)->BinType(), binNone);
    // All three new items are dimUnknown, which gives 6. It also shows that their flag is not
    // diInactive, because MapStatus passes over an unknown item with that flag.
    EXPECT_EQ(MapStatus(FMap), 6);
}

TEST_F(MapDerivationTest, AUsersMapIsLeftAsItIs) {
    TCubeDim* custNo = DesignedItem(FMap, "CustNo", dimDimension, diActive);
    custNo->SetName("Customer");
    // The field types set here equal those of the demo dataset, so the items already fit their
    // fields and the refresh has no reason to change them.
    custNo->SetFieldType(ftFloat);
    TCubeDim* saleDate = DesignedItem(FMap, "SaleDate", dimDimension);
    saleDate->SetFieldType(ftDateTime);
    saleDate->SetBinType(binQuarter);
    TCubeDim* total = DesignedItem(FMap, "ItemsTotal", dimSum, diActive);
    total->SetFieldType(ftCurrency);
    total->SetFormat("#,##0.00");

    EXPECT_EQ(Refresh(&FMap), 0);
    ASSERT_EQ(FMap.Count(), 3);
    // Pointers are compared, not contents: a kept item must remain the same object, since callers
    // may hold on to it.
    EXPECT_EQ(FMap.Items(0), custNo);
    EXPECT_EQ(FMap.Items(1), saleDate);
    EXPECT_EQ(FMap.Items(2), total);
    EXPECT_EQ(Text(custNo->Name()), "Customer");
    EXPECT_TRUE(custNo->Active());
    EXPECT_EQ(saleDate->BinType(), binQuarter); // no new defaults for a kept item
    EXPECT_EQ(total->DimensionType(), dimSum);
    EXPECT_EQ(Text(total->Format()), "#,##0.00");
    EXPECT_EQ(Text(total->BaseName()), "ItemsTotal");

    // The flag starts false, so the check has to set it for the map that the refresh has just
    // accepted.
    bool fieldsMatch = false;
    EXPECT_EQ(CheckDimensionMap(*FDataSet, &FMap, fieldsMatch), 0);
    EXPECT_TRUE(fieldsMatch);
}

TEST_F(MapDerivationTest, ItemsAreReorderedToFieldOrderWithTheirSettings) {
    // The map starts as ItemsTotal, CustNo, SaleDate while the dataset has ItemsTotal last, so the
    // first item must move to place 2. Names that differ from the field names show that the
    // settings move with their item.
    DesignedItem(FMap, "ItemsTotal", dimSum, diActive)->SetName("Total");
    DesignedItem(FMap, "CustNo", dimDimension)->SetName("Customer");
    DesignedItem(FMap, "SaleDate", dimDimension, diInactive);

    Refresh(&FMap);
    EXPECT_EQ(Fieldnames(FMap), (std::vector<std::string>{"CustNo", "SaleDate", "ItemsTotal"}));
    EXPECT_EQ(Text(FMap.Items(0)->Name()), "Customer");
    // diInactive keeps an item from being loaded but not from being in the map: its field exists,
    // so it stays.
    EXPECT_EQ(FMap.Items(1)->ActiveFlag(), diInactive);
    EXPECT_EQ(Text(FMap.Items(2)->Name()), "Total");
    EXPECT_EQ(FMap.Items(2)->DimensionType(), dimSum);
    EXPECT_TRUE(FMap.Items(2)->Active());
}

TEST_F(MapDerivationTest, ItemsOfRemovedFieldsGoAndSoDoTheirAverages) {
    // The new dataset's fields are CustNo, SaleDate, Qty and QtyCount, so nothing matches the two
    // items built on ItemsTotal.
    FDataSet->CloseCursor();
    FDataSet = DemoDataSet(/*WithItemsTotal=*/false);
    FDataSet->AddField("Qty", ftInteger);
    FDataSet->AddField("QtyCount", ftFloat);
    FDataSet->OpenCursor();

    DesignedItem(FMap, "CustNo", dimDimension, diActive);
    DesignedItem(FMap, "SaleDate", dimDimension);
    DesignedItem(FMap, "ItemsTotal", dimSum, diActive);                 // its field is gone
    DesignedItem(FMap, "ItemsCount", dimCount, diActive, "ItemsTotal"); // so is this one's
    DesignedItem(FMap, "Qty", dimSum, diActive);
    DesignedItem(FMap, "QtyCount", dimCount, diActive, "Qty");
    // AddAverage takes the index of the sum and returns the index of the new item. Six items stand
    // at 0 to 5, so the averages land at 6 and 7.
    ASSERT_EQ(FMap.AddAverage(2), 6); // of ItemsTotal
    ASSERT_EQ(FMap.AddAverage(4), 7); // of Qty

    Refresh(&FMap);
    EXPECT_EQ(Fieldnames(FMap),
              (std::vector<std::string>{"CustNo", "SaleDate", "Qty", "QtyCount", "Qty的平均值"}));
    const TCubeDim* average = FMap.Items(4);
    EXPECT_EQ(average->DimensionType(), dimAverage);
    // Qty stood at 4. With items 2 and 3 gone it moves to 2, and the average has to follow, or it
    // would point past its sum.
    EXPECT_EQ(average->DerivedFrom(), 2); // the sum's new place
    EXPECT_TRUE(average->Active());       // its sum and count are loaded
}

TEST_F(MapDerivationTest, AnAverageIsLoadedOnlyWithItsSumAndCount) {
    FDataSet->CloseCursor();
    FDataSet = DemoDataSet(false);
    FDataSet->AddField("Amount", ftFloat);
    FDataSet->AddField("Cnt", ftFloat);
    FDataSet->OpenCursor();
    DesignedItem(FMap, "CustNo", dimDimension, diActive);
    DesignedItem(FMap, "SaleDate", dimDimension);
    DesignedItem(FMap, "Amount", dimSum, diActive);
    // The base name pairs this count with the sum of Amount. That pair is what makes the refresh
    // add an average, although the test never calls AddAverage.
    DesignedItem(FMap, "Cnt", dimCount, diAsNeeded, "Amount");

    Refresh(&FMap);
    // Four items for four fields, plus the average appended at the end.
    ASSERT_EQ(FMap.Count(), 5);
    EXPECT_EQ(Text(FMap.Items(4)->Name()), "Amount的平均值");
    EXPECT_EQ(FMap.Items(4)->DerivedFrom(), 2);
    EXPECT_FALSE(FMap.Items(4)->Active()); // the count is not loaded

    FMap.Items(3)->SetActiveFlag(diActive);
    Refresh(&FMap);
    ASSERT_EQ(FMap.Count(), 5); // the average is kept, not added again
    EXPECT_TRUE(FMap.Items(4)->Active());
}

TEST_F(MapDerivationTest, ANewItemForACubesOwnMapIsNotRefused) {
    FMap.SetCubeMap(true); // its items refuse the guarded SetActive
    EXPECT_EQ(Refresh(&FMap), 0);
    EXPECT_EQ(FMap.Count(), 3);
}

TEST_F(MapDerivationTest, WithoutAMapNothingIsDone) {
    // FAnalyzed starts true, so a missing map must clear it as well as return 4.
    EXPECT_EQ(Refresh(nullptr), 4);
    EXPECT_FALSE(FAnalyzed);
    bool fieldsMatch = false;
    EXPECT_EQ(CheckDimensionMap(*FDataSet, nullptr, fieldsMatch), 4);
}

TEST(SyncDimensionMapTest, AnInactiveDataSetIsOpenedForTheRefreshAndClosedAgain) {
    auto dataSet = DemoDataSet();
    TCubeDims map;
    // SyncDimensionMap takes care of the cursor itself, so this dataset is handed over unopened.
    bool analyzed = true, fieldsMatch = false;
    EXPECT_EQ(SyncDimensionMap(*dataSet, &map, analyzed, fieldsMatch), 0);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_FALSE(dataSet->CursorOpen());
    EXPECT_FALSE(dataSet->Active());

    dataSet->Open();
    // Emptying the map makes the second count of 3 prove that the refresh ran again on the open
    // dataset.
    map.Clear();
    EXPECT_EQ(SyncDimensionMap(*dataSet, &map, analyzed, fieldsMatch), 0);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_TRUE(dataSet->Active());
}

// An item whose defaults cannot be set, to make the refresh fail half way.
class TFailingDefaultsItem : public TDimensionItem {
public:
    using TDimensionItem::TDimensionItem;
    // The refresh sets defaults on items it creates, so with an empty map the very first field
    // throws.
    void SetDefaults() override { throw Exception("no defaults"); }
};

TEST(SyncDimensionMapTest, TheCursorIsClosedAlsoWhenTheRefreshFails) {
    auto dataSet = DemoDataSet();
    // The factory makes the map create failing items. They declare no meta object of their own, so
    // the base class's is passed.
    TDimensionItems map(nullptr, &TDimensionItem::staticMetaObject,
                        TCollection::FactoryOf<TFailingDefaultsItem>());
    bool analyzed = false, fieldsMatch = false;
    try {
        SyncDimensionMap(*dataSet, &map, analyzed, fieldsMatch);
        // ADD_FAILURE records the failure without throwing, so the cursor check after the catch
        // still runs.
        ADD_FAILURE() << "the refresh did not fail";
    } catch (const Exception& e) {
        EXPECT_EQ(Text(e.Message()), "no defaults");
    }
    EXPECT_FALSE(dataSet->CursorOpen());
}

// ---- MapStatus

struct TStatusItem {
    TDimFlags Type;
    TActiveFlags Flag;
};

// In the cases below, 1 means no loadable dimension, 2 a dimension without a loadable summary, 6 a
// loadable item of unknown type, and 0 none of these.
struct TStatusCase {
    const char* Description;
    std::vector<TStatusItem> Items;
    uint8_t Status;
};

class MapStatusTest : public ::testing::TestWithParam<TStatusCase> {};

TEST_P(MapStatusTest, LooksAtTheItemsThatMayBeLoaded) {
    TCubeDims map;
    // Every item gets the same field name, since only types and flags are under test.
    for (const TStatusItem& item : GetParam().Items)
        DesignedItem(map, "f", item.Type, item.Flag);
    EXPECT_EQ(MapStatus(map), GetParam().Status) << GetParam().Description;
}

// The order of the checks shows in the cases: an empty map lacks both kinds yet gives 1, not 2,
// and an unknown item gives 6 even beside a dimension and a summary, wherever it stands.
INSTANTIATE_TEST_SUITE_P(
    Maps, MapStatusTest,
    ::testing::Values(
        TStatusCase{"empty", {}, 1},
        TStatusCase{"a dimension alone", {{dimDimension, diAsNeeded}}, 2},
        TStatusCase{"dimension and sum", {{dimDimension, diAsNeeded}, {dimSum, diActive}}, 0},
        TStatusCase{"dimension and generic summary",
                    {{dimDimension, diActive}, {dimGenericAgg, diAsNeeded}},
                    0},
        TStatusCase{"an unknown item",
                    {{dimDimension, diActive}, {dimSum, diActive}, {dimUnknown, diAsNeeded}},
                    6},
        TStatusCase{"an unknown item never loaded",
                    {{dimDimension, diActive}, {dimUnknown, diInactive}},
                    2},
        TStatusCase{"summaries alone", {{dimSum, diActive}, {dimCount, diActive}}, 1},
        TStatusCase{
            "the only dimension never loaded", {{dimDimension, diInactive}, {dimSum, diActive}}, 1},
        TStatusCase{
            "the only summary never loaded", {{dimDimension, diActive}, {dimMax, diInactive}}, 2},
        TStatusCase{"unknown before the dimension",
                    {{dimUnknown, diActive}, {dimDimension, diActive}, {dimMin, diActive}},
                    6}));

} // namespace

} // namespace pivra
