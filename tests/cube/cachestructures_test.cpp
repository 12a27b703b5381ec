// Making the cache's dimensions and summaries from the dimension map, the operands of an average,
// and the display formats refreshed from the map.

#include "cubetesting.h"

#include "cube/cachestructures.h"
#include "platform/datetime.h"
#include "platform/field.h"
#include "platform/memorydataset.h"
#include "support/mapitem.h"

namespace pivra {

namespace {

// Derives the position-dependent facts from Index so that each field gets its own values: FieldNo
// is one higher than Index, DisplayWidth ten higher. ItemsTotal at index 2 therefore has FieldNo 3
// and width 12, and the tests below rely on that 12 to tell whose width a definition took.
TFieldFacts Field(const QString& Name, int32_t Index, TFieldType DataType,
                  const QString& DisplayFormat = {}, int32_t Precision = 0) {
    TFieldFacts field;
    field.Name = Name;
    field.Index = Index;
    field.FieldNo = Index + 1;
    field.DataType = DataType;
    field.DisplayWidth = 10 + Index;
    field.Precision = Precision;
    field.DisplayFormat = DisplayFormat;
    return field;
}

// The demo's orders: CustNo and SaleDate (binned by year) as dimensions, the sum and two counts
// of ItemsTotal, a Notes field that is not loaded, and the average of ItemsTotal.
class OrdersMap : public TFixedSettingsTest {
protected:
    // The order of the AddItem calls fixes the map indexes 0 to 6 that the tests use as bare
    // numbers. The first six items line up with DataSet.Fields position by position; the average
    // at map index 6 has no field behind it. Inserting an item in the middle shifts the expected
    // field indexes, map indexes, operands and widths in the tests.
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        AddItem(Map, "CustNo", ftInteger, dimDimension);
        AddItem(Map, "SaleDate", ftDate, dimDimension).SetBinType(binYear);
        AddItem(Map, "ItemsTotal", ftCurrency, dimSum, "ItemsTotal").SetFormat("#,##0.00");
        AddItem(Map, "CountItems", ftInteger, dimCount, "ItemsTotal");
        AddItem(Map, "CountAll", ftInteger, dimCount, "*").SetName("countall");
        AddItem(Map, "Notes", ftString, dimDimension, {}, diInactive);
        TCubeDim& average = AddItem(Map, "ItemsTotal的平均值", ftFloat, dimAverage, "ItemsTotal");
        // The 2 is the map index of the ItemsTotal sum, not a summary index, so it must follow
        // that item if the list above is reordered.
        average.SetDerivedFrom(2);
        DataSet.Fields = {Field("CustNo", 0, ftInteger, "0000"),
                          Field("SaleDate", 1, ftDate, "mm/dd/yy"),
                          Field("ItemsTotal", 2, ftCurrency, "", 15),
                          Field("CountItems", 3, ftInteger),
                          Field("CountAll", 4, ftInteger),
                          Field("Notes", 5, ftString, "ignored")};
        // The record count becomes the capacity of the builders and of the summaries read from
        // fields, which is why the tests expect 50.
        DataSet.RecordCount = 50;
    }
    // GoogleTest constructs a new fixture for each test, so a test may change Map and DataSet
    // before or after building without affecting the others.
    TCubeDims Map;
    TDataSetFacts DataSet;
    TDataCache Cache;
    // Runs parallel to the cache's dimensions: Builders[d] belongs to Cache.Dimensions(d), with
    // the same field name, field index and data type.
    TBuilderDims Builders;
};

TEST_F(OrdersMap, LoadedFieldsBecomeDimensionsAndSummariesInFieldOrder) {
    Cache.Open();
    CreateStructures(Cache, Map, DataSet, Builders);
    // Seven items give two dimensions and four summaries, because the inactive Notes item yields
    // neither.
    ASSERT_EQ(Cache.DimensionCount(), 2);
    ASSERT_EQ(Builders.size(), 2u);
    ASSERT_EQ(Cache.SummaryCount(), 4);
    for (int d = 0; d < 2; ++d) {
        const TDimension& dim = *Cache.Dimensions(d);
        // The loop index can stand for the field index because both dimensions come first in the
        // data set.
        EXPECT_EQ(dim.FieldIndex, d);
        EXPECT_EQ(dim.FieldName, DataSet.Fields[size_t(d)].Name);
        EXPECT_EQ(dim.Kind, dimDimension);
        EXPECT_EQ(Builders[size_t(d)]->FieldName, dim.FieldName);
        EXPECT_EQ(Builders[size_t(d)]->FieldIndex, d);
        EXPECT_EQ(Builders[size_t(d)]->Storage().Capacity(), 50) << "room for every record";
        EXPECT_EQ(Builders[size_t(d)]->DataType(), dim.DataType());
    }
    EXPECT_EQ(Cache.Dimensions(0)->DataType(), varInteger);
    EXPECT_EQ(Cache.Dimensions(1)->DataType(), varDate);
    // The average has field index -1 since no field delivers it, and its Name is that of the
    // summed field; the item's own name goes to Definition.Name. Its map index is 6 although it is
    // the fourth summary, because map indexes also count the dimensions and the unloaded Notes
    // item.
    struct TExpected {
        QString Name;
        int32_t FieldIndex, MapIndex;
        TDimFlags Kind;
        bool Derived;
    } expected[] = {{"ItemsTotal", 2, 2, dimSum, false},
                    {"CountItems", 3, 3, dimCount, false},
                    {"CountAll", 4, 4, dimCount, false},
                    {"ItemsTotal", -1, 6, dimAverage, true}};
    for (int s = 0; s < 4; ++s) {
        const TSummary& summary = *Cache.Summaries(s);
        EXPECT_EQ(summary.Name, expected[s].Name) << "summary " << s;
        EXPECT_EQ(summary.FieldIndex, expected[s].FieldIndex) << "summary " << s;
        EXPECT_EQ(summary.MapIndex, expected[s].MapIndex) << "summary " << s;
        EXPECT_EQ(summary.Kind, expected[s].Kind) << "summary " << s;
        EXPECT_EQ(summary.Lookup,
                  expected[s].Derived ? &TDataCache::LookupAverage : &TDataCache::LookupCell)
            << "summary " << s;
        // The average is worked out by LookupAverage from other summaries, so it needs no room per
        // record.
        EXPECT_EQ(summary.Storage().Capacity(), expected[s].Derived ? 1 : 50) << "summary " << s;
        EXPECT_FALSE(summary.CountsRawValues()) << "counts of a grouped query are delivered";
    }
    EXPECT_EQ(Cache.Summaries(0)->DataType(), varCurrency);
    EXPECT_EQ(Cache.Summaries(3)->DataType(), varDouble);
}

TEST_F(OrdersMap, DefinitionsTakeTheItemsFormatOrTheFieldsDisplayFormat) {
    // The display format is chosen per item: CustNo has none in the map and keeps the field's
    // "0000", while ItemsTotal has "#,##0.00" in the map and uses it. Width, field number and
    // precision come from the field in either case.
    CreateStructures(Cache, Map, DataSet, Builders);
    const TFieldDefinition& custNo = Cache.Dimensions(0)->Definition;
    EXPECT_EQ(custNo.DisplayFormat, "0000") << "the field's own format of an integer field";
    EXPECT_EQ(custNo.DataType(), ftInteger);
    EXPECT_EQ(custNo.FormatKind(), fkInteger);
    EXPECT_EQ(custNo.DisplayWidth, 10);
    EXPECT_EQ(custNo.FieldNo, 1);
    EXPECT_EQ(custNo.Precision, 0);
    EXPECT_EQ(Cache.Dimensions(1)->Definition.DisplayFormat, "mm/dd/yy");
    const TFieldDefinition& itemsTotal = Cache.Summaries(0)->Definition;
    EXPECT_EQ(itemsTotal.DisplayFormat, "#,##0.00") << "the item's format comes first";
    EXPECT_EQ(itemsTotal.Precision, 15);
    EXPECT_EQ(itemsTotal.FormatKind(), fkCurrency);
    EXPECT_EQ(itemsTotal.DisplayWidth, 12);
}

TEST_F(OrdersMap, TheAverageCountsByCountAllAndShowsLikeItsSum) {
    CreateStructures(Cache, Map, DataSet, Builders);
    // Summary index 3 is the average. Its operands are map indexes, the sum first and the count
    // second, so {2, 4} means ItemsTotal and CountAll.
    const TSummary& average = *Cache.Summaries(3);
    // COUNTALL (any case) over another base wins over the count of ItemsTotal itself.
    EXPECT_EQ(average.Aggregate.Operands(), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(average.Definition.Name, "ItemsTotal的平均值");
    // Stored as a double, shown as currency like the sum.
    EXPECT_EQ(average.DataType(), varDouble);
    // The definition's type and the storage type differ on purpose here: the item is declared
    // ftFloat and stores doubles, while currency type, format, precision 15 and width 12 are those
    // of the sum.
    EXPECT_EQ(average.Definition.DataType(), ftCurrency);
    EXPECT_EQ(average.Definition.FormatKind(), fkCurrency);
    EXPECT_EQ(average.Definition.DisplayFormat, "#,##0.00");
    EXPECT_EQ(average.Definition.Precision, 15);
    EXPECT_EQ(average.Definition.DisplayWidth, 12);
}

TEST_F(OrdersMap, CountsOverRawRecordsCountTheValuesThatAreNotNull) {
    // Has to be set before the structures are made, since CreateStructures receives the facts and
    // decides then whether a count tallies raw values.
    DataSet.RawRecords = true;
    CreateStructures(Cache, Map, DataSet, Builders);
    TSummary& count = *Cache.Summaries(1);
    EXPECT_TRUE(count.CountsRawValues());
    EXPECT_EQ(count.DataType(), varInteger);
    EXPECT_EQ(count.Definition.FormatKind(), fkInteger);
    EXPECT_FALSE(Cache.Summaries(0)->CountsRawValues()) << "only counts";
    // The count is fed values of its base field, not ready counts: a currency amount is kept as
    // the integer 1 whatever its size, and a null as 0, so that adding up the stored values gives
    // the number of records with a value.
    count.SetValue(0, Variant::FromCurrency(1234));
    count.SetValue(1, Variant::Null());
    EXPECT_EQ(count.GetValue(0).AsInteger(), 1);
    EXPECT_EQ(count.GetValue(1).AsInteger(), 0);
}

TEST_F(OrdersMap, ADateBinnedDimensionShowsItsBinFormatAfterTheRefresh) {
    CreateStructures(Cache, Map, DataSet, Builders);
    // The map is changed after the build, so the new formats can reach the cache through the
    // refresh alone.
    Map.Items(1)->SetFormat("dd/mm/yyyy"); // the bin format still wins
    Map.Items(0)->SetFormat("#");
    RefreshDisplayFormats(Cache, Map, DataSet);
    EXPECT_EQ(Cache.Dimensions(1)->Definition.DisplayFormat, "yyyy");
    EXPECT_EQ(Cache.Dimensions(0)->Definition.DisplayFormat, "#");
    // Adds the value straight to the dimension, where it gets value index 0; the call below then
    // reads dimension 1, value 0. The stored value is still a full date, and the "yyyy" format
    // reduces it to the year.
    Cache.Dimensions(1)->Add(Variant::FromDate(EncodeDate(2001, 1, 1)));
    QString text;
    Cache.GetValueAsString(1, 0, text);
    EXPECT_EQ(text, "2001");
    // Summaries are not refreshed from the map.
    EXPECT_EQ(Cache.Summaries(0)->Definition.DisplayFormat, "#,##0.00");
}

TEST_F(OrdersMap, ASetBinnedDimensionHoldsNamesAndLosesItsFormatOnRefresh) {
    // The bin type must be set before the build because it decides the storage: CustNo is an
    // integer field, but a set-binned dimension holds the names of its sets, so dimension,
    // definition and builder all become strings.
    Map.Items(0)->SetBinType(binSet);
    CreateStructures(Cache, Map, DataSet, Builders);
    EXPECT_EQ(Cache.Dimensions(0)->DataType(), varString);
    EXPECT_EQ(Cache.Dimensions(0)->Definition.DataType(), ftString);
    EXPECT_EQ(Builders[0]->DataType(), varString);
    RefreshDisplayFormats(Cache, Map, DataSet);
    EXPECT_EQ(Cache.Dimensions(0)->Definition.DisplayFormat, "") << "set bins have no format";
}

// ---- Refusals

TEST_F(OrdersMap, FieldsWhoseValuesNoArrayHoldsAreRefusedByName) {
    // Item indexes DataSet.Fields: 0 is a dimension and 2 a summary. The two accept different
    // types, as ftString is refused for a summary although dimensions may hold strings.
    // ftFixedChar is reported under the name String. The messages say that the named field
    // contains an unsupported data type.
    struct TCase {
        int Item;
        TFieldType DataType;
        QString Message;
    } cases[] = {
        {0, ftBlob, "欄位 CustNo 中含有不支援的資料型態: Blob"},
        {0, ftWideString, "欄位 CustNo 中含有不支援的資料型態: WideString"},
        {2, ftGraphic, "欄位 ItemsTotal 中含有不支援的資料型態: Graphic"},
        {2, ftString, "欄位 ItemsTotal 中含有不支援的資料型態: String"},
        {2, ftFixedChar, "欄位 ItemsTotal 中含有不支援的資料型態: String"},
        {2, ftMemo, "欄位 ItemsTotal 中含有不支援的資料型態: Memo"},
    };
    for (const TCase& c : cases) {
        // Each case changes a copy and builds into an empty cache, so a refusal cannot carry over
        // into the next case.
        TDataSetFacts facts = DataSet;
        facts.Fields[size_t(c.Item)].DataType = c.DataType;
        TDataCache cache;
        TBuilderDims builders;
        EXPECT_TRUE(Raises<EUnsupportedTypeError>(
            [&] { CreateStructures(cache, Map, facts, builders); }, c.Message))
            << c.Message.toStdString();
    }
    // A refused field leaves what was made before it as it was.
    TDataSetFacts facts = DataSet;
    // Field 1 is refused after CustNo at field 0 has been made, so one dimension and one builder
    // remain. The build does not roll back, and a caller that catches the exception holds a partly
    // filled cache.
    facts.Fields[1].DataType = ftBlob;
    EXPECT_THROW(CreateStructures(Cache, Map, facts, Builders), EUnsupportedTypeError);
    EXPECT_EQ(Cache.DimensionCount(), 1);
    EXPECT_EQ(Builders.size(), 1u);
}

TEST_F(OrdersMap, AnAverageThatCannotBeResolvedIsRefused) {
    struct TCase {
        const char* Name;
        std::function<void(TCubeDims&)> Change;
    } cases[] = {
        {"no sum", [](TCubeDims& m) { m.Items(2)->SetDimensionType(dimMax); }},
        {"no count",
         [](TCubeDims& m) {
             // Both counts have to be spoiled, because either one alone would still serve the
             // average.
             m.Items(3)->SetBaseName("Other");
             m.Items(4)->SetName("Count"); // neither COUNTALL nor over "*": a count of Other
             m.Items(4)->SetBaseName("Other");
         }},
        {"not an average", [](TCubeDims& m) { m.Items(6)->SetDimensionType(dimMin); }},
        {"the sum is not loaded",
         [](TCubeDims& m) { static_cast<TDimensionItem*>(m.Items(2))->SetActive(false); }},
    };
    // Each case starts from a copy of the fixture's map with a single obstacle, and all of them
    // end in the same message, so the case name is what tells a failure apart.
    for (const TCase& c : cases) {
        TCubeDims map;
        map.Assign(&Map);
        c.Change(map);
        TDataCache cache;
        TBuilderDims builders;
        EXPECT_TRUE(Raises<ECacheError>([&] { CreateStructures(cache, map, DataSet, builders); },
                                        kCannotBuildSummary))
            << c.Name;
    }
}

TEST(DataSetFacts, AreWhatTheFieldsReport) {
    TMemoryDataSet dataSet;
    dataSet.AddField("CustNo", ftInteger);
    dataSet.AddField("Amount", ftCurrency);
    dataSet.AddField("Name", ftString, 12);
    dataSet.AppendRecord({1, Variant::FromCurrency(10000), "Ann"});
    dataSet.AppendRecord({2, Variant::Null(), "Bob"});
    dataSet.Open();
    // SetDisplayFormat is called through TNumericField, hence the cast; it is valid because
    // Fields(1) is the currency field. The format is set before the facts are taken so that they
    // can report it.
    auto* amount = static_cast<TNumericField*>(dataSet.Fields(1));
    amount->SetDisplayFormat("#,##0.00");
    const TDataSetFacts facts = DataSetFactsOf(dataSet, true);
    ASSERT_EQ(facts.Fields.size(), 3u);
    // The record whose Amount is null counts as well.
    EXPECT_EQ(facts.RecordCount, 2);
    EXPECT_TRUE(facts.RawRecords);
    for (int i = 0; i < 3; ++i) {
        const TField& field = *dataSet.Fields(i);
        const TFieldFacts& f = facts.Fields[size_t(i)];
        EXPECT_EQ(f.Name, field.FieldName());
        EXPECT_EQ(f.Index, i);
        EXPECT_EQ(f.FieldNo, i + 1);
        EXPECT_EQ(f.DataType, field.DataType());
        EXPECT_EQ(f.DisplayWidth, field.DisplayWidth());
        EXPECT_EQ(f.Precision, field.Precision());
    }
    EXPECT_EQ(facts.Fields[1].DisplayFormat, "#,##0.00");
    EXPECT_EQ(facts.Fields[2].DisplayWidth, 12);
}

TEST(ResolveAverage, FindsTheSumAndTheCountOfTheBaseField) {
    struct TCountItem {
        QString Name, BaseName;
    };
    struct TCase {
        const char* Name;
        std::vector<TCountItem> Counts; // map items 1 .. n, after the sum at 0
        // With the sum at 0, the nth entry of Counts has map index n. In the second case index 2
        // is expected although a later count of Price stands at 3, so the search stops at
        // COUNTALL. In the third case COUNTALL is over Price itself and stands at 1, yet the later
        // count at 2 is taken.
        int32_t Count;                  // the map index expected, -1 for a failure
    } cases[] = {
        {"the last count of the base", {{"C1", "Price"}, {"C2", "Price"}}, 2},
        {"COUNTALL of another base wins at once",
         {{"C1", "Price"}, {"CountAll", "*"}, {"C3", "Price"}},
         2},
        {"COUNTALL over the base itself is just a count",
         {{"COUNTALL", "Price"}, {"C2", "Price"}},
         2},
        // Regression: a query's COUNT(*) (named by the query, over "*") served no average.
        {"COUNT(*) counts every record as COUNTALL does",
         {{"C1", "Price"}, {"count", "*"}, {"C3", "Price"}},
         2},
        {"a count of another base does not serve", {{"C1", "Qty"}}, -1},
    };
    for (const TCase& c : cases) {
        TCubeDims map;
        AddItem(map, "Price", ftFloat, dimSum, "Price");
        for (const TCountItem& count : c.Counts)
            AddItem(map, count.Name, ftInteger, dimCount, count.BaseName).SetName(count.Name);
        TSummary summary(1, ftFloat);
        // 77 is neither the sum's index 0 nor the failure value -1, so the check below proves that
        // ResolveAverage writes the index on success and on failure.
        int32_t sumIndex = 77;
        const bool resolved = ResolveAverage(summary, "Price", map, sumIndex, dimAverage);
        EXPECT_EQ(resolved, c.Count >= 0) << c.Name;
        EXPECT_EQ(sumIndex, c.Count >= 0 ? 0 : -1) << c.Name;
        // A failed resolution must leave no operands behind, not even the sum that was found.
        if (resolved)
            EXPECT_EQ(summary.Aggregate.Operands(), (std::vector<int32_t>{0, c.Count}));
        else
            EXPECT_TRUE(summary.Aggregate.Operands().empty()) << c.Name;
    }
    // This map can serve an average of Price, so the two refusals below come from the kind and
    // from the spelling alone. Base names are compared with case, unlike the COUNTALL name, which
    // matches in any case.
    TCubeDims map;
    AddItem(map, "Price", ftFloat, dimSum, "Price");
    AddItem(map, "N", ftInteger, dimCount, "Price");
    TSummary summary(1, ftFloat);
    int32_t sumIndex = 77;
    EXPECT_FALSE(ResolveAverage(summary, "Price", map, sumIndex, dimMax)) << "only averages";
    EXPECT_EQ(sumIndex, -1);
    EXPECT_FALSE(ResolveAverage(summary, "price", map, sumIndex, dimAverage)) << "exact names";
}

} // namespace

} // namespace pivra
