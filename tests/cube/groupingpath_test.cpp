// The grouping path: records binned and merged by key, read back in key order; merging by the
// summary's kind with nulls left out; its refusals and its progress stages.

#include "cubetesting.h"

#include "cube/cachestructures.h"
#include "cube/groupingpath.h"
#include "cube/recordscan.h"
#include "dimmap/cubedim.h"
#include "engine/groupingstore.h"
#include "platform/datetime.h"
#include "platform/memorydataset.h"
#include "support/mapitem.h"

#include <optional>
#include <tuple>

namespace pivra {

namespace {

// Holds the objects of one grouping run and drives its steps, so that a test only describes
// fields, records and map items and then reads the results.
class Grouping : public TFixedSettingsTest {
protected:
    // Fields, records and items must be in place before the call, since the dataset is opened
    // here. The steps depend on each other: the facts come from the open dataset, the structures
    // from the map and the facts, and the builders are copied to the cache once the records are
    // grouped. RawRecords false means that the dataset delivers counts already made.
    void Group(bool RawRecords = true) {
        Data.Open();
        Facts = DataSetFactsOf(Data, RawRecords);
        Cache.Open();
        CreateStructures(Cache, Map, Facts, Builders);
        GroupRecords(Cache, Map, Data, Facts, Builders);
        CopyBuilders(Cache, Builders);
    }
    TMemoryDataSet Data;
    TCubeDims Map;
    TDataSetFacts Facts;
    TDataCache Cache;
    // One builder for each active dimension; after grouping it holds that dimension's distinct
    // values.
    TBuilderDims Builders;
};

TEST_F(Grouping, RecordsOfOneYearBecomeOneRowInKeyOrder) {
    Data.AddField("SaleDate", ftDate);
    Data.AddField("Total", ftFloat);
    // The 2002 record goes in first, so the row order checked below can only come from the keys
    // and not from arrival.
    Data.AppendRecord({Variant::FromDate(EncodeDate(2002, 1, 2)), Variant(7.0)});
    Data.AppendRecord({Variant::FromDate(EncodeDate(2001, 3, 5)), Variant(10.0)});
    Data.AppendRecord({Variant::FromDate(EncodeDate(2001, 11, 20)), Variant(5.0)});
    AddItem(Map, "SaleDate", ftDate, dimDimension).SetBinType(binYear);
    Map.Items(0)->SetStartDate(EncodeDate(2001, 1, 1));
    AddItem(Map, "Total", ftFloat, dimSum);
    Group();
    ASSERT_EQ(Builders[0]->Count(), 2) << "one row per distinct year";
    // A year bin is represented by its first day: March 5 and November 20 of 2001 both become
    // January 1, 2001, and their totals merge to 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(Builders[0]->GetValue(0).AsDate(), EncodeDate(2001, 1, 1));
    EXPECT_DOUBLE_EQ(Builders[0]->GetValue(1).AsDate(), EncodeDate(2002, 1, 1));
    EXPECT_DOUBLE_EQ(Cache.Summaries(0)->GetValue(0).AsDouble(), 15.0);
    EXPECT_DOUBLE_EQ(Cache.Summaries(0)->GetValue(1).AsDouble(), 7.0);
    // The map sets no format here; the binning supplies one, so that the date January 1, 2001 is
    // shown as the year alone.
    EXPECT_EQ(Cache.Dimensions(0)->Definition.DisplayFormat, QString("yyyy"));
}

// Each kind merges as SQL aggregates it: nulls take no part.
TEST_F(Grouping, SummariesMergeByTheirKindLeavingNullsOut) {
    Data.AddField("Key", ftString, 5);
    Data.AddField("S", ftFloat);
    Data.AddField("C", ftFloat);
    Data.AddField("Lo", ftInteger);
    Data.AddField("Hi", ftCurrency);
    const Variant null = Variant::Null();
    // Across the three "a" records the nulls fall in different places: Hi starts with one, so the
    // maximum has to replace an initial null, while S, C and Lo meet one in the middle, which must
    // not wipe out what is already merged.
    Data.AppendRecord({"a", Variant(1.0), Variant(1.0), Variant(int32_t(5)), null});
    Data.AppendRecord({"a", null, null, null, Variant::FromCurrency(3'0000)});
    Data.AppendRecord(
        {"a", Variant(2.0), Variant(9.0), Variant(int32_t(-2)), Variant::FromCurrency(1'0000)});
    // A key with nothing but nulls still gets its row; its summaries show what each kind gives
    // when no value took part.
    Data.AppendRecord({"b", null, null, null, null});
    AddItem(Map, "Key", ftString, dimDimension);
    AddItem(Map, "S", ftFloat, dimSum);
    AddItem(Map, "C", ftFloat, dimCount);
    AddItem(Map, "Lo", ftInteger, dimMin);
    AddItem(Map, "Hi", ftCurrency, dimMax);
    Group();
    ASSERT_EQ(Builders[0]->Count(), 2);
    const TSummary& sum = *Cache.Summaries(0);
    const TSummary& count = *Cache.Summaries(1);
    const TSummary& low = *Cache.Summaries(2);
    const TSummary& high = *Cache.Summaries(3);
    EXPECT_DOUBLE_EQ(sum.GetValue(0).AsDouble(), 3.0) << "a null does not make the sum null";
    EXPECT_EQ(count.GetValue(0).AsInteger(), 2) << "a raw count counts the non-null records";
    // A group of nulls counts 0, a real value, while its minimum and maximum are null.
    EXPECT_EQ(count.GetValue(1).AsInteger(), 0);
    EXPECT_EQ(low.GetValue(0).AsInteger(), -2);
    EXPECT_FALSE(low.IsNullRow(0));
    EXPECT_TRUE(low.IsNullRow(1)) << "only nulls: no minimum";
    EXPECT_EQ(high.GetValue(0).AsCurrency(), 3'0000);
    EXPECT_TRUE(high.IsNullRow(1));
}

TEST_F(Grouping, ADeliveredCountIsAddedUp) {
    Data.AddField("Key", ftInteger);
    Data.AddField("N", ftInteger);
    Data.AppendRecord({Variant(int32_t(1)), Variant(int32_t(4))});
    Data.AppendRecord({Variant(int32_t(1)), Variant(int32_t(6))});
    AddItem(Map, "Key", ftInteger, dimDimension);
    AddItem(Map, "N", ftInteger, dimCount);
    // With false the values of N are taken as counts already made and are added, 4 + 6 = 10.
    // Treated as raw records the two rows would count 2.
    Group(false);
    ASSERT_EQ(Cache.Summaries(0)->Count(), 1);
    EXPECT_EQ(Cache.Summaries(0)->GetValue(0).AsInteger(), 10);
}

TEST_F(Grouping, SixteenDimensionsAreGroupedAndASeventeenthIsRefused) {
    for (int i = 0; i < 17; ++i)
        Data.AddField(QString("D%1").arg(i), ftInteger);
    Data.AddField("S", ftInteger);
    // Eighteen values: one for each of the seventeen D fields and one for S.
    std::vector<Variant> record(18, Variant(int32_t(1)));
    Data.AppendRecord(record);
    // The seventeenth item starts inactive, so this first run stands exactly at the limit; an item
    // that is not loaded does not count toward it.
    for (int i = 0; i < 17; ++i)
        AddItem(Map, QString("D%1").arg(i), ftInteger, dimDimension,
                i < 16 ? diActive : diInactive);
    AddItem(Map, "S", ftInteger, dimSum);
    Group();
    EXPECT_EQ(Builders.size(), 16u);
    EXPECT_EQ(Builders[0]->Count(), 1);

    // The second run needs an empty cache and builders, as those of the fixture are already
    // filled. Map, Facts and the open dataset are used again.
    TDataCache cache;
    TBuilderDims builders;
    Map.Items(16)->SetActiveFlag(diActive);
    cache.Open();
    CreateStructures(cache, Map, Facts, builders);
    // CreateStructures accepts the seventeen dimensions; the limit is enforced by GroupRecords,
    // before any result can be read.
    EXPECT_TRUE(Raises<ECacheError>([&] { GroupRecords(cache, Map, Data, Facts, builders); },
                                    QStringLiteral("統計軸總數超過 16.")));
}

// Regression: a Boolean summary was refused ("欄位 Paid 中含有不支援的資料型態: Boolean") while the
// scan built it, so that one map built or failed by whether some other field was loaded. Its rows
// hold the codes the scan's merge leaves: True 65535 and False 0 added as integers and kept in 16
// bits, a null adding its code 2; a maximum leaves the nulls out.
TEST_F(Grouping, ABooleanSummaryMergesItsCodesAsTheScanDoes) {
    Data.AddField("K", ftInteger);
    Data.AddField("Paid", ftBoolean);
    Data.AddField("Late", ftBoolean);
    const Variant null = Variant::Null();
    // Every row must deduce to the same tuple type, or the braced list does not compile; that is
    // why the literals are wrapped in Variant like the null.
    for (const auto& [k, paid, late] :
         {std::tuple{1, Variant(true), Variant(true)}, std::tuple{1, Variant(true), null},
          std::tuple{2, Variant(false), null}, std::tuple{2, null, null},
          std::tuple{3, Variant(true), Variant(false)}})
        Data.AppendRecord({Variant(int32_t(k)), paid, late});
    AddItem(Map, "K", ftInteger, dimDimension);
    AddItem(Map, "Paid", ftBoolean, dimSum);
    AddItem(Map, "Late", ftBoolean, dimMax);
    Group();
    ASSERT_EQ(Builders[0]->Count(), 3);
    const TSummary& paid = *Cache.Summaries(0);
    const TSummary& late = *Cache.Summaries(1);
    // Key 1 adds 65535 + 65535 = 131070, which is 65534 in 16 bits. Key 2 adds False and a null, 0
    // + 2 = 2. Key 3 has a single record and keeps 65535. In Late only key 2 has no value at all,
    // so only its maximum is null.
    const struct {
        int Paid;
        std::optional<int> Late;
    } rows[] = {{65534, 65535}, {2, std::nullopt}, {65535, 0}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(paid.GetValue(row).AsInteger(), rows[row].Paid);
        EXPECT_EQ(late.IsNullRow(row), !rows[row].Late.has_value());
        if (rows[row].Late) EXPECT_EQ(late.GetValue(row).AsInteger(), *rows[row].Late);
    }
}

TEST_F(Grouping, SetBinningRecordsTheValuesMetInTheMap) {
    Data.AddField("Color", ftString, 8);
    Data.AddField("N", ftInteger);
    for (const char* color : {"red", "blue", "red", "green", "red"})
        Data.AppendRecord({Variant(color), Variant(int32_t(1))});
    AddItem(Map, "Color", ftString, dimDimension).SetBinType(binSet);
    // Names the one value that gets its own bin; every other color met in the records shares the
    // second bin.
    Map.Items(0)->SetStartValue("red");
    AddItem(Map, "N", ftInteger, dimSum);
    Group();
    // "red" is a bin of its own; blue and green fall into the other-values bin.
    ASSERT_EQ(Builders[0]->Count(), 2);
    // The order of the two bins is left open: the loop only makes sure that the raw names of the
    // merged colors do not appear as rows.
    for (int row = 0; row < 2; ++row) {
        const QString bin = Builders[0]->GetValue(row).AsString();
        EXPECT_TRUE(bin != "blue" && bin != "green")
            << "rows hold bin names: " << bin.toStdString();
    }
    std::vector<int> sums = {Cache.Summaries(0)->GetValue(0).AsInteger(),
                             Cache.Summaries(0)->GetValue(1).AsInteger()};
    // Sorted because the order of the bins is not part of the check: three "red" records, and blue
    // with green make two.
    std::sort(sums.begin(), sums.end());
    EXPECT_EQ(sums, (std::vector<int>{2, 3})) << "every record counted once";
}

TEST_F(Grouping, ACancelWhileGroupingStopsTheBuild) {
    Data.AddField("K", ftInteger);
    Data.AddField("S", ftInteger);
    for (int i = 0; i < 20; ++i)
        Data.AppendRecord({Variant(int32_t(i)), Variant(int32_t(i))});
    AddItem(Map, "K", ftInteger, dimDimension);
    AddItem(Map, "S", ftInteger, dimSum);
    // The steps of Group are written out because only GroupRecords may run inside the progress
    // dialog, and CopyBuilders must not follow a cancelled grouping.
    Data.Open();
    Facts = DataSetFactsOf(Data, true);
    Cache.Open();
    CreateStructures(Cache, Map, Facts, Builders);
    TCancellingEvents events;
    // The cancel has to arrive while records are still being grouped; more than 20 records would
    // be needed if this were set much later.
    events.CancelAtRun = 3;
    // Declared after events, so the scope ends first and the service never refers to a destroyed
    // object.
    TUiServiceScope<TEventService> scope(events);
    EXPECT_TRUE(Raises<ECacheError>(
        [&] {
            ExecuteProgressDialog(
                [&](TProgressDialog&) { GroupRecords(Cache, Map, Data, Facts, Builders); });
        },
        kUserCanceled));
    EXPECT_EQ(Builders[0]->Count(), 0) << "no row was read back";
}

// The store's merge rules, column by column.
TEST(GroupingStoreRules, RulesOtherThanVariantSumLeaveNullsOut) {
    // One key column and four sum columns fed with the same values, so that the results differ
    // only by the rule of the column.
    TGroupingStore store({varInteger}, {varDouble, varDouble, varDouble, varDouble});
    store.SetSumRules({TGroupingStore::srVariantSum, TGroupingStore::srSum,
                       TGroupingStore::srMinimum, TGroupingStore::srMaximum});
    // The leading null checks that a rule can start from nothing, the later one that a null does
    // not clear a result. Without nulls: sum 4 - 1.5 + 2 = 4.5, minimum -1.5, maximum 4.
    const std::vector<std::optional<double>> values = {std::nullopt, 4.0, -1.5, std::nullopt, 2.0};
    for (const auto& value : values) {
        // The key is the same for each row, which makes the five posted rows merge into one.
        store.SetKeyInteger(0, 1);
        for (int s = 0; s < 4; ++s)
            value ? store.SetSumFloat(s, *value) : store.SetSumNull(s);
        store.Post();
    }
    // The results are read after Sort, where the rows of one key stand as a single row.
    store.Sort();
    ASSERT_EQ(store.RowCount(), 1);
    EXPECT_TRUE(store.SumIsNull(0, 0)) << "Variant addition: Null with anything is Null";
    EXPECT_DOUBLE_EQ(store.SumFloat(0, 1), 4.5);
    EXPECT_DOUBLE_EQ(store.SumFloat(0, 2), -1.5);
    EXPECT_DOUBLE_EQ(store.SumFloat(0, 3), 4.0);
    for (int s = 1; s < 4; ++s)
        EXPECT_FALSE(store.SumIsNull(0, s)) << "column " << s;
}

TEST(GroupingStoreRules, MinimaAndMaximaOfIntegersAndCurrency) {
    TGroupingStore store({varInteger}, {varInteger, varCurrency});
    store.SetSumRules({TGroupingStore::srMinimum, TGroupingStore::srMaximum});
    // The currency column takes integers scaled by 10,000, so the maximum of 7, -3 and 12 reads
    // back as 120000, while the integer column keeps its minimum of -3.
    for (const int64_t v : {7, -3, 12}) {
        store.SetKeyInteger(0, 0);
        store.SetSumInteger(0, v);
        store.SetSumCurrency(1, v * 10000);
        store.Post();
    }
    // A second key that receives only nulls. It sorts after key 0 and is therefore row 1 below.
    store.SetKeyInteger(0, 1);
    store.SetSumNull(0);
    store.SetSumNull(1);
    store.Post();
    store.Sort();
    EXPECT_EQ(store.SumInteger(0, 0), -3);
    EXPECT_EQ(store.SumCurrency(0, 1), 120000);
    EXPECT_TRUE(store.SumIsNull(1, 0)) << "only nulls stay null";
    EXPECT_TRUE(store.SumIsNull(1, 1));
}

} // namespace

} // namespace pivra
