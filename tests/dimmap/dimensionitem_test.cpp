// Dimension items and their collection: defaults, setters and change notification, the loaded
// state, counts and lookups, averages derived from a sum and a count, and the two helpers.

#include "dimmap/dimensionitem.h"
#include "dimmap/dimmapmessages.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pivra {

namespace {

// An item that counts its change notifications.
class TCountingItem : public TDimensionItem {
public:
    using TDimensionItem::TDimensionItem;
    // Calls made while a test sets up its item are counted too, so a test that wants to see a
    // single call sets this back to 0 first.
    int Changes = 0;

protected:
    // The inherited handler is not called, so in these tests a change has no effect beyond the
    // count.
    void ItemChanged() override { ++Changes; }
};

class TCountingItems : public TDimensionItems {
public:
    // The factory makes Add() return counting items although the meta-object is that of the base
    // class. The static_casts in At and in the tests rely on this.
    TCountingItems()
        : TDimensionItems(nullptr, &TDimensionItem::staticMetaObject, FactoryOf<TCountingItem>()) {}
    // The index goes through Items, so one outside the range raises EListError before the cast.
    TCountingItem* At(int Index) const { return static_cast<TCountingItem*>(Items(Index)); }
};

// Active has a default, so a row may leave it out and the item then stays unloaded.
struct TItemShape {
    TDimFlags Type;
    QString Name;
    QString BaseName;
    bool Active = false;
};

// Items are appended in the order of the shapes, so a shape's position is the index that the tests
// expect. Only the loaded state is set and the flag keeps its default. On a counting map these
// setters count as notifications.
void Fill(TDimensionItems& Map, const std::vector<TItemShape>& Shapes) {
    for (const TItemShape& shape : Shapes) {
        TDimensionItem* item = Map.Add();
        item->SetDimensionType(shape.Type);
        item->SetName(shape.Name);
        item->SetBaseName(shape.BaseName);
        item->SetActive(shape.Active);
    }
}

} // namespace

TEST(DimensionItem, NewItemHasTheDocumentedDefaultsAndKnowsItsMap) {
    TDimensionItems map;
    TDimensionItem* item = map.Add();
    EXPECT_EQ(item->DerivedFrom(), -1);
    EXPECT_EQ(item->DimensionType(), dimDimension);
    EXPECT_EQ(item->ActiveFlag(), diAsNeeded);
    EXPECT_FALSE(item->Active());
    EXPECT_EQ(item->FieldType(), ftUnknown);
    EXPECT_TRUE(item->Format().isEmpty());
    EXPECT_TRUE(item->Name().isEmpty());
    EXPECT_TRUE(item->Fieldname().isEmpty());
    EXPECT_TRUE(item->BaseName().isEmpty());
    EXPECT_EQ(item->Map(), &map);
    EXPECT_EQ(map.Items(0), item);
    EXPECT_EQ(map.Count(), 1);
}

TEST(DimensionItem, EverySetterStoresAndNotifiesEvenWhenTheValueIsUnchanged) {
    // Set makes one call and Stored reads the value back, so a new setter can be covered with one
    // more row.
    struct TCase {
        const char* Setter;
        std::function<void(TDimensionItem&)> Set;
        std::function<bool(const TDimensionItem&)> Stored;
    };
    const TCase cases[] = {
        {"Name", [](TDimensionItem& i) { i.SetName("N"); },
         [](const TDimensionItem& i) { return i.Name() == "N"; }},
        {"BaseName", [](TDimensionItem& i) { i.SetBaseName("B"); },
         [](const TDimensionItem& i) { return i.BaseName() == "B"; }},
        {"Fieldname", [](TDimensionItem& i) { i.SetFieldname("F"); },
         [](const TDimensionItem& i) { return i.Fieldname() == "F"; }},
        {"Format", [](TDimensionItem& i) { i.SetFormat("#,##0"); },
         [](const TDimensionItem& i) { return i.Format() == "#,##0"; }},
        {"DerivedFrom", [](TDimensionItem& i) { i.SetDerivedFrom(3); },
         [](const TDimensionItem& i) { return i.DerivedFrom() == 3; }},
        {"FieldType", [](TDimensionItem& i) { i.SetFieldType(ftCurrency); },
         [](const TDimensionItem& i) { return i.FieldType() == ftCurrency; }},
        {"DimensionType", [](TDimensionItem& i) { i.SetDimensionType(dimMax); },
         [](const TDimensionItem& i) { return i.DimensionType() == dimMax; }},
    };
    for (const TCase& c : cases) {
        // A new map for each row keeps the count and the loaded state free of earlier setters.
        TCountingItems map;
        TCountingItem* item = static_cast<TCountingItem*>(map.Add());
        c.Set(*item);
        EXPECT_TRUE(c.Stored(*item)) << c.Setter;
        // The value is already stored, so a setter that returned early on an equal value would
        // leave the count at 1.
        c.Set(*item);
        EXPECT_EQ(item->Changes, 2) << c.Setter << ": a repeated value must notify again";
        EXPECT_FALSE(item->Active()) << c.Setter;
        EXPECT_EQ(item->ActiveFlag(), diAsNeeded) << c.Setter;
    }
}

TEST(DimensionItem, ActiveFlagSetsTheLoadedStateAndNotifiesOnlyOnAChange) {
    // ActiveBefore is set on its own, so a row can begin with a loaded state that does not match
    // its flag.
    struct TCase {
        TActiveFlags From;
        bool ActiveBefore;
        TActiveFlags To;
        bool ActiveAfter;
        int Changes; // notifications of the second assignment
    };
    // Only diActive loads an item; diAsNeeded and diInactive both unload it. In the last three
    // rows the flag stays the same, so the loaded state changes with no notification at all.
    const TCase cases[] = {
        {diAsNeeded, false, diActive, true, 1},
        {diActive, true, diAsNeeded, false, 1},
        {diActive, true, diInactive, false, 1},
        // The flag is unchanged, but the loaded state still follows it.
        {diActive, false, diActive, true, 0},
        {diAsNeeded, true, diAsNeeded, false, 0},
        {diInactive, true, diInactive, false, 0},
    };
    for (const TCase& c : cases) {
        TCountingItems map;
        TCountingItem* item = static_cast<TCountingItem*>(map.Add());
        item->SetActiveFlag(c.From);
        // This has to follow the flag, because SetActiveFlag overwrites the loaded state. The
        // other way round, a row such as diActive with false would start out loaded.
        item->SetActive(c.ActiveBefore);
        // Both setup calls may have notified, and only the assignment below is to be counted.
        item->Changes = 0;
        item->SetActiveFlag(c.To);
        EXPECT_EQ(item->ActiveFlag(), c.To);
        EXPECT_EQ(item->Active(), c.ActiveAfter) << "from " << c.From << " to " << c.To;
        EXPECT_EQ(item->Changes, c.Changes) << "from " << c.From << " to " << c.To;
    }
}

TEST(DimensionItem, SetActiveChangesOnlyTheLoadedStateAndNotifies) {
    TCountingItems map;
    TCountingItem* item = static_cast<TCountingItem*>(map.Add());
    item->SetActive(true);
    EXPECT_TRUE(item->Active());
    EXPECT_EQ(item->ActiveFlag(), diAsNeeded);
    item->SetActive(false);
    EXPECT_FALSE(item->Active());
    // Two calls give two notifications, and the flag stays diAsNeeded throughout, so the loaded
    // state never flows back into the flag.
    EXPECT_EQ(item->Changes, 2);
}

TEST(DimensionItem, AssignCopiesEveryPropertyWithoutNotifying) {
    TDimensionItems source;
    TDimensionItem* from = source.Add();
    from->SetName("Total");
    from->SetFormat("#,##0.00");
    from->SetFieldname("ItemsTotal");
    from->SetBaseName("Items");
    from->SetDerivedFrom(4);
    from->SetDimensionType(dimSum);
    from->SetFieldType(ftCurrency);
    // The flag comes before the loaded state here. In the opposite order diInactive would unload
    // the item again, and the test could not tell a copied state from one worked out from the
    // flag.
    from->SetActiveFlag(diInactive);
    from->SetActive(true); // a loaded state that the flag does not imply

    TCountingItems target;
    TCountingItem* to = static_cast<TCountingItem*>(target.Add());
    to->Assign(from);
    EXPECT_EQ(to->Name(), "Total");
    EXPECT_EQ(to->Format(), "#,##0.00");
    EXPECT_EQ(to->Fieldname(), "ItemsTotal");
    EXPECT_EQ(to->BaseName(), "Items");
    EXPECT_EQ(to->DerivedFrom(), 4);
    EXPECT_EQ(to->DimensionType(), dimSum);
    EXPECT_EQ(to->FieldType(), ftCurrency);
    EXPECT_EQ(to->ActiveFlag(), diInactive);
    // The flag is diInactive and the item is loaded all the same, so Assign has to carry over the
    // state itself and must not derive it from the copied flag.
    EXPECT_TRUE(to->Active());
    // Every setter notifies, so a count of 0 means that the copy does not announce itself. Code
    // that must react to an Assign cannot rely on ItemChanged.
    EXPECT_EQ(to->Changes, 0);
    // Belonging to a map is not a copied property: the item stays in the collection that made it.
    EXPECT_EQ(to->Map(), &target);
}

TEST(DimensionItem, AssignFromAnotherKindOfObjectIsIgnored) {
    TDimensionItems map;
    TDimensionItem* item = map.Add();
    item->SetName("Kept");
    item->SetActive(true);
    TDimensionItems otherCollection; // a persistent, but not a dimension item
    // An object of another kind, or null, is passed over without an error, and the checks below
    // show that the item keeps what it had.
    EXPECT_NO_THROW(item->Assign(&otherCollection));
    EXPECT_NO_THROW(item->Assign(nullptr));
    EXPECT_EQ(item->Name(), "Kept");
    EXPECT_TRUE(item->Active());
    EXPECT_EQ(item->DimensionType(), dimDimension);
}

TEST(DimensionItems, ItemsOutsideTheRangeRaiseTheListError) {
    TDimensionItems map;
    map.Add();
    // With one item in the map only index 0 is valid, so 1 is the first index past the end and -1
    // the first before the beginning.
    for (int index : {1, -1}) {
        try {
            map.Items(index);
            FAIL() << "no error for index " << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(index));
        }
    }
}

TEST(DimensionItems, CountsSplitDimensionsFromEveryOtherKind) {
    struct TCase {
        const char* Title;
        std::vector<TItemShape> Items;
        int Dimensions, Summaries, ActiveDimensions, ActiveSummaries;
    };
    // A summary is whatever is not dimDimension, so even dimUnknown counts as one. In the last
    // table row one of six items is a dimension, which leaves five summaries, and S, A and X are
    // the three loaded ones.
    const TCase cases[] = {
        {"empty", {}, 0, 0, 0, 0},
        {"dimensions only",
         {{dimDimension, "A", "", true}, {dimDimension, "B", "", false}},
         2,
         0,
         1,
         0},
        {"unknown and generic kinds are summaries",
         {{dimUnknown, "U", "", true},
          {dimGenericAgg, "G", "", false},
          {dimDimension, "D", "", false}},
         1,
         2,
         0,
         1},
        {"every kind",
         {{dimDimension, "D", "", true},
          {dimSum, "S", "", true},
          {dimCount, "C", "", false},
          {dimAverage, "A", "", true},
          {dimMin, "N", "", false},
          {dimMax, "X", "", true}},
         1,
         5,
         1,
         3},
    };
    for (const TCase& c : cases) {
        TDimensionItems map;
        Fill(map, c.Items);
        EXPECT_EQ(map.DimensionCount(), c.Dimensions) << c.Title;
        EXPECT_EQ(map.SummaryCount(), c.Summaries) << c.Title;
        EXPECT_EQ(map.ActiveDimensionCount(), c.ActiveDimensions) << c.Title;
        EXPECT_EQ(map.ActiveSummaryCount(), c.ActiveSummaries) << c.Title;
    }
}

// The loaded items in map order: the n-th loaded dimension or summary is the cube's n-th.
TEST(DimensionItems, LoadedItemIndexCountsOnlyLoadedItemsOfTheKind) {
    // The loaded dimensions are B at 2 and D at 4, and the loaded summaries are S at 1 and X at 5.
    // A and C are not loaded and take no number, so dimension 0 is B and not A.
    TDimensionItems map;
    Fill(map, {{dimDimension, "A", "", false},
               {dimSum, "S", "", true},
               {dimDimension, "B", "", true},
               {dimCount, "C", "", false},
               {dimDimension, "D", "", true},
               {dimMax, "X", "", true}});
    EXPECT_EQ(map.LoadedItemIndex(0, true), 2);
    EXPECT_EQ(map.LoadedItemIndex(1, true), 4);
    EXPECT_EQ(map.LoadedItemIndex(2, true), -1) << "two loaded dimensions";
    EXPECT_EQ(map.LoadedItemIndex(0, false), 1);
    EXPECT_EQ(map.LoadedItemIndex(1, false), 5);
    // A negative number gives -1, the same answer as a number past the last loaded item, and
    // raises no error.
    EXPECT_EQ(map.LoadedItemIndex(-1, true), -1);
}

TEST(DimensionItems, HasSummaryMatchesBaseNameExactlyAndTheKind) {
    TDimensionItems map;
    Fill(map, {{dimSum, "S", "Price"}, {dimCount, "C", "Qty"}});
    // The base name is compared and not the item's name: "Price" finds the item that is called
    // "S".
    EXPECT_TRUE(map.HasSummary("Price", dimSum));
    EXPECT_TRUE(map.HasSummary("Qty", dimCount));
    EXPECT_FALSE(map.HasSummary("price", dimSum));
    EXPECT_FALSE(map.HasSummary("Price", dimCount));
    EXPECT_FALSE(map.HasSummary("Price", dimAverage));
    // No item here has an empty base name, and an empty search text does not act as a wildcard.
    EXPECT_FALSE(map.HasSummary("", dimSum));
}

TEST(DimensionItems, FindSumAndCountCases) {
    struct TCase {
        const char* Title;
        std::vector<TItemShape> Items;
        int Index;
        bool Found;
        int Sum, Count;
    };
    // The base name of the item at Index selects the field. The first sum of that field is taken,
    // but the last of its counts. A count named CountAll, in any case, whose base name is another
    // field also fits and ends the search at once. With S, CountAll of X and C the result is
    // therefore 1, while with S, C and countall of Other it is 2.
    const TCase cases[] = {
        {"sum and count of the same field",
         {{dimSum, "S", "Price"}, {dimCount, "C", "Price"}},
         0,
         true,
         0,
         1},
        {"from the count", {{dimSum, "S", "Price"}, {dimCount, "C", "Price"}}, 1, true, 0, 1},
        {"from a dimension of that field",
         {{dimCount, "C", "Price"}, {dimSum, "S", "Price"}, {dimDimension, "D", "Price"}},
         2,
         true,
         1,
         0},
        {"the last count of the same field wins",
         {{dimSum, "S", "Price"}, {dimCount, "C1", "Price"}, {dimCount, "C2", "Price"}},
         0,
         true,
         0,
         2},
        {"a count of all records after a count of the field wins",
         {{dimSum, "S", "Price"}, {dimCount, "C", "Price"}, {dimCount, "countall", "Other"}},
         0,
         true,
         0,
         2},
        {"the first count of all records ends the scan",
         {{dimSum, "S", "Price"}, {dimCount, "CountAll", "X"}, {dimCount, "C", "Price"}},
         0,
         true,
         0,
         1},
        {"COUNTALL of the same field is an ordinary count",
         {{dimSum, "S", "Price"}, {dimCount, "COUNTALL", "Price"}, {dimCount, "C", "Price"}},
         0,
         true,
         0,
         2},
        {"only counts are scanned for counts",
         {{dimSum, "S", "Price"}, {dimMax, "CountAll", "X"}},
         0,
         false,
         0,
         -1},
        {"the first sum of the field",
         {{dimCount, "C", "Price"}, {dimSum, "S1", "Price"}, {dimSum, "S2", "Price"}},
         0,
         true,
         1,
         0},
        {"base names compare case-sensitively",
         {{dimSum, "S", "Price"}, {dimCount, "C", "price"}},
         0,
         false,
         0,
         -1},
        {"no sum", {{dimCount, "C", "Price"}, {dimSum, "S", "Qty"}}, 0, false, -1, 0},
    };
    for (const TCase& c : cases) {
        TDimensionItems map;
        Fill(map, c.Items);
        // No row expects 99, so the checks show that both values are written even when the pair is
        // incomplete. The missing half becomes -1 and the other half still gets its index.
        int sum = 99, count = 99;
        EXPECT_EQ(map.FindSumAndCount(c.Index, sum, count), c.Found) << c.Title;
        EXPECT_EQ(sum, c.Sum) << c.Title;
        EXPECT_EQ(count, c.Count) << c.Title;
    }
}

TEST(DimensionItems, FindSumAndCountBeyondTheLastItemLeavesTheOutValues) {
    TDimensionItems map;
    Fill(map, {{dimSum, "S", "Price"}, {dimCount, "C", "Price"}});
    // Index 2 is one past the last item, so there is no base name to search for. The call returns
    // before it touches either value, unlike a search that fails, which writes -1.
    int sum = 7, count = 8;
    EXPECT_FALSE(map.FindSumAndCount(2, sum, count));
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(count, 8);
}

TEST(DimensionItems, AddAverageAppendsALoadedAverageDerivedFromTheSum) {
    TCountingItems map;
    // None of the three items is loaded, so the new average is the only loaded summary at the end.
    Fill(map, {{dimDimension, "Cust", "Cust"}, {dimSum, "S", "Price"}, {dimCount, "C", "Price"}});
    // The argument is the index of the sum, 1, and the result is the index of the new item, 3. The
    // average goes to the end, so the indices that other items hold in DerivedFrom stay right.
    const int index = map.AddAverage(1);
    ASSERT_EQ(index, 3);
    ASSERT_EQ(map.Count(), 4);
    TCountingItem* average = map.At(3);
    // The name is built from the message and then also compared with a literal, so a changed
    // message text fails here too. No language scope is set in this test, and the Chinese text is
    // expected.
    const QString name = FormatMessage(DimMapMessages::AverageOf(), {"Price"});
    EXPECT_EQ(average->Name(), name);
    EXPECT_EQ(average->Name(), QStringLiteral("Price的平均值"));
    // The field name gets the built text as well, while the real field, "Price", is found in
    // BaseName.
    EXPECT_EQ(average->Fieldname(), name);
    EXPECT_EQ(average->BaseName(), "Price");
    EXPECT_EQ(average->DerivedFrom(), 1);
    EXPECT_EQ(average->DimensionType(), dimAverage);
    EXPECT_TRUE(average->Active());
    EXPECT_EQ(average->ActiveFlag(), diAsNeeded);
    // SetActive, DimensionType, Name, Fieldname and DerivedFrom notify; BaseName and the flag
    // are stored directly.
    EXPECT_EQ(average->Changes, 5);
    EXPECT_EQ(map.ActiveSummaryCount(), 1);
}

TEST(DimensionItems, AddAverageWithoutSumAndCountAddsNothing) {
    TDimensionItems map;
    Fill(map, {{dimSum, "S", "Price"}, {dimCount, "C", "Qty"}});
    // Item 0 is a sum of Price, but the only count belongs to Qty, so there is no pair to divide.
    // Index 5 lies past the end. Both give -1 before anything is added.
    EXPECT_EQ(map.AddAverage(0), -1);
    EXPECT_EQ(map.AddAverage(5), -1);
    EXPECT_EQ(map.Count(), 2);
}

TEST(DimensionItems, AssignCopiesEveryItem) {
    TDimensionItems source;
    Fill(source, {{dimDimension, "Cust", "Cust", true}, {dimSum, "Total", "Price", false}});
    source.Items(1)->SetFormat("#,##0");
    TDimensionItems copy;
    // This item has to disappear: Assign replaces the content, so the count below is 2 and not 3.
    copy.Add()->SetName("old");
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0)->Name(), "Cust");
    EXPECT_TRUE(copy.Items(0)->Active());
    EXPECT_EQ(copy.Items(1)->DimensionType(), dimSum);
    EXPECT_EQ(copy.Items(1)->Format(), "#,##0");
    // The copy holds items of its own that point to their new map, and does not share those of the
    // source.
    EXPECT_EQ(copy.Items(1)->Map(), &copy);
}

TEST(SummaryDisplayName, FormatsTheMessageOfEachKind) {
    // Kinds without a message of their own, dimDimension among them, fall back to "Summary of",
    // which is English even where the other names are Chinese.
    const struct {
        TDimFlags Type;
        const char16_t* Expected;
    } cases[] = {
        {dimSum, u"Price的總值"},
        {dimCount, u"Price的總筆數"},
        {dimAverage, u"Price的平均值"},
        {dimMin, u"Price的極小值"},
        {dimMax, u"Price的極大值"},
        {dimDimension, u"Summary of Price"},
        {dimGenericAgg, u"Summary of Price"},
        {dimUnknown, u"Summary of Price"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SummaryDisplayName(c.Type, "Price"), QString::fromUtf16(c.Expected)) << c.Type;
}

TEST(FieldVarType, MapsEachFieldTypeToItsVariantCode) {
    // Several field types share a code: ftSmallint, ftWord and ftAutoInc give the 3 of ftInteger.
    // Near relatives can differ, as ftString gives 256 and ftWideString 8. Types that are not
    // mapped give 0, and these include ftLargeint and ftTimeStamp, although ftInteger and
    // ftDateTime have codes.
    const struct {
        TFieldType Field;
        int Code;
    } cases[] = {
        {ftString, 256},   {ftMemo, 256},    {ftFixedChar, 256}, {ftGuid, 256},    {ftSmallint, 3},
        {ftInteger, 3},    {ftWord, 3},      {ftAutoInc, 3},     {ftBoolean, 11},  {ftFloat, 5},
        {ftCurrency, 6},   {ftBCD, 6},       {ftDate, 7},        {ftTime, 7},      {ftDateTime, 7},
        {ftWideString, 8}, {ftVariant, 12},  {ftInterface, 13},  {ftIDispatch, 9}, {ftUnknown, 0},
        {ftBytes, 0},      {ftVarBytes, 0},  {ftBlob, 0},        {ftGraphic, 0},   {ftFmtMemo, 0},
        {ftParadoxOle, 0}, {ftDBaseOle, 0},  {ftTypedBinary, 0}, {ftCursor, 0},    {ftLargeint, 0},
        {ftADT, 0},        {ftArray, 0},     {ftReference, 0},   {ftDataSet, 0},   {ftOraBlob, 0},
        {ftOraClob, 0},    {ftTimeStamp, 0}, {ftFMTBcd, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldVarType(c.Field), c.Code) << c.Field;
}

} // namespace pivra
