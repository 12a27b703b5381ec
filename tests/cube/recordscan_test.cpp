// The record scan into the builders and the copy of the builders to sorted distinct values.

#include "cubetesting.h"

#include "cube/cachestructures.h"
#include "cube/recordscan.h"
#include "dimmap/cubedim.h"
#include "platform/datetime.h"
#include "platform/field.h"
#include "platform/memorydataset.h"
#include "support/mapitem.h"

namespace pivra {

namespace {

// Reads values in index order and keeps repeats, so a comparison with the result checks the order
// and the count as well as the values. It serves both the builders and the cache's dimensions.
std::vector<QString> Texts(const TCustomArray& Values) {
    std::vector<QString> texts;
    for (int32_t i = 0; i < Values.Count(); ++i)
        texts.push_back(Values.GetValue(i).AsString());
    return texts;
}

// A dataset of Region (string), Year (integer), Amount (currency) and Note (string), with a map
// whose items follow the fields.
class RecordScan : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        DataSet.AddField("Region", ftString, 10);
        DataSet.AddField("Year", ftInteger);
        DataSet.AddField("Amount", ftCurrency);
        DataSet.AddField("Note", ftString, 10);
        AddItem(Map, "Region", ftString, dimDimension);
        AddItem(Map, "Year", ftInteger, dimDimension);
        AddItem(Map, "Amount", ftCurrency, dimSum);
        // Inactive, so Note takes up a dataset field but gets no builder: four fields give two
        // builders and one summary.
        AddItem(Map, "Note", ftString, dimDimension, diInactive);
    }
    // The values follow the order of the AddField calls in SetUp. Call this before Scan, which
    // opens the dataset and reads what is there.
    void Append(const Variant& Region, const Variant& Year, const Variant& Amount,
                const Variant& Note = Variant::Null()) {
        DataSet.AppendRecord({Region, Year, Amount, Note});
    }
    // Opens the dataset, makes the structures and scans.
    void Scan(const TStringArray::TCompareProc& EngineCompare = {}) {
        // The order matters: the facts are taken from the open dataset, the structures are made
        // from the map and those facts, the scan fills them, and the copy reads the filled
        // builders. An empty EngineCompare leaves strings to the default comparison.
        DataSet.Open();
        Facts = DataSetFactsOf(DataSet, true);
        Cache.Open();
        CreateStructures(Cache, Map, Facts, Builders);
        ScanRecords(Cache, Map, DataSet, Facts, Builders);
        CopyBuilders(Cache, Builders, EngineCompare);
    }
    TMemoryDataSet DataSet;
    TCubeDims Map;
    TDataSetFacts Facts;
    TDataCache Cache;
    // Holds the dimensions' values in row order until CopyBuilders puts them, sorted and distinct,
    // into the cache dimension of the same index. Summaries have no builder, because the scan
    // writes them straight into Cache.
    TBuilderDims Builders;
};

TEST_F(RecordScan, OneRecordIsOneRowAndTheCopyKeepsSortedDistinctValues) {
    // FromCurrency takes the amount scaled by 10000, so 10'0000 stands for 10. The repeated B and
    // 2001 in the third record show where duplicates are kept and where they are dropped.
    Append("B", 2001, Variant::FromCurrency(10'0000));
    Append("A", 2002, Variant::FromCurrency(20'0000));
    Append("B", 2001, Variant::FromCurrency(30'0000));
    Scan();
    ASSERT_EQ(Builders.size(), 2u) << "Note is not loaded";
    EXPECT_EQ(Texts(*Builders[0]), (std::vector<QString>{"B", "A", "B"})) << "builder: row order";
    EXPECT_EQ(Texts(*Builders[1]), (std::vector<QString>{"2001", "2002", "2001"}));
    ASSERT_EQ(Cache.DimensionCount(), 2);
    EXPECT_EQ(Texts(*Cache.Dimensions(0)), (std::vector<QString>{"A", "B"})) << "sorted, distinct";
    EXPECT_EQ(Texts(*Cache.Dimensions(1)), (std::vector<QString>{"2001", "2002"}));
    ASSERT_EQ(Cache.SummaryCount(), 1);
    const TSummary& amount = *Cache.Summaries(0);
    ASSERT_EQ(amount.Count(), 3) << "one value per record, no aggregation";
    EXPECT_EQ(amount.GetValue(0).AsCurrency(), 10'0000);
    EXPECT_EQ(amount.GetValue(1).AsCurrency(), 20'0000);
    EXPECT_EQ(amount.GetValue(2).AsCurrency(), 30'0000);
}

TEST_F(RecordScan, NullValuesBecomeTheNullSubstituteAndAreCounted) {
    // A record of nulls still makes a row: each loaded column stores a substitute for it and
    // raises its own null count.
    Append(Variant::Null(), Variant::Null(), Variant::Null());
    Append("A", 2001, Variant::FromCurrency(5'0000));
    Scan();
    EXPECT_EQ(Builders[0]->NullCount(), 1);
    EXPECT_EQ(Builders[1]->NullCount(), 1);
    // The string substitute "0" sorts before "A"; the integer substitute 0 before 2001.
    EXPECT_EQ(Texts(*Cache.Dimensions(0)), (std::vector<QString>{"0", "A"}));
    EXPECT_EQ(Texts(*Cache.Dimensions(1)), (std::vector<QString>{"0", "2001"}));
    EXPECT_EQ(Cache.Summaries(0)->NullCount(), 1);
}

TEST_F(RecordScan, StringDimensionsSortByTheEngineOrderWhenGiven) {
    Append("a", 1, Variant::FromCurrency(1));
    Append("B", 1, Variant::FromCurrency(1));
    Append("c", 1, Variant::FromCurrency(1));
    // An engine order that reverses the default one.
    const TStringArray::TCompareProc reversed = [](const QString& A, const QString& B) {
        // The default order ignores case and gives a, B, c, so its negation gives c, B, a. A
        // case-sensitive comparison would put B before a, and its reverse would end in B instead.
        return -A.compare(B, Qt::CaseInsensitive);
    };
    Scan(reversed);
    EXPECT_EQ(Texts(*Cache.Dimensions(0)), (std::vector<QString>{"c", "B", "a"}));
    // The comparison takes strings, so it cannot apply to the integer years. The three equal years
    // collapse into one value.
    EXPECT_EQ(Texts(*Cache.Dimensions(1)), (std::vector<QString>{"1"})) << "numbers unaffected";
}

TEST_F(RecordScan, WithoutAnEngineOrderStringsSortByTheDefaultComparison) {
    // Appended out of order, so that a copy which merely kept the row order would fail.
    Append("c", 1, Variant::FromCurrency(1));
    Append("a", 1, Variant::FromCurrency(1));
    Append("b", 1, Variant::FromCurrency(1));
    Scan();
    EXPECT_EQ(Texts(*Cache.Dimensions(0)), (std::vector<QString>{"a", "b", "c"}));
}

TEST_F(RecordScan, AnItemNotLoadedContributesNothing) {
    // The qualified call runs TDimensionItem's own SetActive, even if the item's class declares
    // another. Both settings must be made before Scan, since CreateStructures reads the map.
    Map.Items(0)->TDimensionItem::SetActive(false);
    Map.Items(0)->SetActiveFlag(diInactive);
    Append("A", 2001, Variant::FromCurrency(1), "x");
    Append("B", 2002, Variant::FromCurrency(2), "y");
    Scan();
    // With Region left out, Year moves up to builder 0 while its FieldIndex stays 1. A builder's
    // index therefore must not be used as a dataset field index.
    ASSERT_EQ(Builders.size(), 1u);
    EXPECT_EQ(Builders[0]->FieldName, QString("Year"));
    EXPECT_EQ(Builders[0]->FieldIndex, 1) << "the field keeps its dataset position";
    EXPECT_EQ(Texts(*Builders[0]), (std::vector<QString>{"2001", "2002"}));
    EXPECT_EQ(Cache.SummaryCount(), 1);
}

TEST_F(RecordScan, ABinnedDimensionReadByTheScanKeepsItsRawValues) {
    // A dataset and map of its own, since the fixture's have no date field. Cache and Builders are
    // still unused here because Scan has not been called.
    TMemoryDataSet dates;
    dates.AddField("SaleDate", ftDate);
    dates.AddField("Total", ftFloat);
    dates.AppendRecord({Variant::FromDate(EncodeDate(2001, 3, 5)), Variant(1.5)});
    dates.AppendRecord({Variant::FromDate(EncodeDate(2001, 11, 20)), Variant(2.5)});
    TCubeDims map;
    AddItem(map, "SaleDate", ftDate, dimDimension).SetBinType(binYear);
    AddItem(map, "Total", ftFloat, dimSum);
    dates.Open();
    const TDataSetFacts facts = DataSetFactsOf(dates, true);
    Cache.Open();
    CreateStructures(Cache, map, facts, Builders);
    ScanRecords(Cache, map, dates, facts, Builders);
    CopyBuilders(Cache, Builders);
    // Had the scan applied the year bin, both dates would have fallen into one value.
    ASSERT_EQ(Cache.GetValueCount(0), 2) << "two dates of one year stay two values";
    EXPECT_DOUBLE_EQ(Cache.Dimensions(0)->GetValue(0).AsDate(), EncodeDate(2001, 3, 5));
    EXPECT_DOUBLE_EQ(Cache.Dimensions(0)->GetValue(1).AsDate(), EncodeDate(2001, 11, 20));
    EXPECT_EQ(Cache.Dimensions(0)->Definition.DisplayFormat, QString("yyyy"))
        << "the changed map refreshed the display format";
}

TEST_F(RecordScan, ACancelInTheProgressDialogStopsTheScan) {
    for (int i = 0; i < 20; ++i)
        Append(QString::number(i), i, Variant::FromCurrency(i));
    // The steps of Scan are written out because ScanRecords has to run inside the progress dialog
    // here.
    DataSet.Open();
    Facts = DataSetFactsOf(DataSet, true);
    Cache.Open();
    CreateStructures(Cache, Map, Facts, Builders);
    TCancellingEvents events;
    events.CancelAtRun = 3;
    // Declared after events, so the scope ends before the object it refers to is destroyed.
    TUiServiceScope<TEventService> scope(events);
    QString caption;
    EXPECT_TRUE(Raises<ECacheError>(
        [&] {
            ExecuteProgressDialog([&](TProgressDialog& Dialog) {
                ScanRecords(Cache, Map, DataSet, Facts, Builders);
                // Reached only if ScanRecords returns. When the cancel raises, caption stays
                // empty, which the check below relies on.
                caption = Dialog.Caption();
            });
        },
        kUserCanceled));
    EXPECT_TRUE(caption.isEmpty()) << "the scan did not run to its end";
    // The poll comes before the record's value is stored: records one and two are in the builder,
    // and the third run of events raises before the third is added.
    EXPECT_EQ(Builders[0]->Count(), 2) << "the third record's poll saw the cancel";
}

TEST_F(RecordScan, TheScanNamesItsStageAndSetsTheRecordCountAsRange) {
    for (int i = 0; i < 7; ++i)
        Append("A", i, Variant::FromCurrency(i));
    DataSet.Open();
    Facts = DataSetFactsOf(DataSet, true);
    Cache.Open();
    CreateStructures(Cache, Map, Facts, Builders);
    QString caption;
    int32_t range = 0;
    ExecuteProgressDialog([&](TProgressDialog& Dialog) {
        ScanRecords(Cache, Map, DataSet, Facts, Builders);
        // Caption and range are copied out while the dialog exists, since the checks come after it
        // has ended.
        caption = Dialog.Caption();
        range = Dialog.RangeMax();
    });
    EXPECT_EQ(caption, QStringLiteral("搜尋資料中..."));
    EXPECT_EQ(range, 7);
}

// Each field type reaches its builder and summary by the typed read of the array it goes to.
TEST_F(RecordScan, EveryHeldFieldTypeIsStoredAsItsOwnValue) {
    struct Case {
        TFieldType Type;
        Variant Value;
        QString Text; // the stored value as a string
    };
    // Currency is again scaled by 10000: 12'3400 is 123400 / 10000, which reads back as 12.34.
    const Case cases[] = {
        {ftSmallint, Variant(int16_t(-7)), "-7"},
        {ftInteger, Variant(int32_t(123456)), "123456"},
        {ftFloat, Variant(2.5), "2.5"},
        {ftCurrency, Variant::FromCurrency(12'3400), "12.34"},
        {ftBoolean, Variant(true), "65535"},
        {ftString, Variant("xyz"), "xyz"},
    };
    // Fresh objects for each case, so that builder 0 holds just the one value of that type.
    for (const Case& c : cases) {
        TMemoryDataSet data;
        data.AddField("D", c.Type, c.Type == ftString ? 5 : 0);
        data.AddField("S", ftInteger);
        data.AppendRecord({c.Value, Variant(int32_t(4))});
        TCubeDims map;
        AddItem(map, "D", c.Type, dimDimension);
        AddItem(map, "S", ftInteger, dimSum);
        data.Open();
        const TDataSetFacts facts = DataSetFactsOf(data, false);
        TDataCache cache;
        TBuilderDims builders;
        cache.Open();
        CreateStructures(cache, map, facts, builders);
        ScanRecords(cache, map, data, facts, builders);
        // No CopyBuilders is needed: the dimension is read from its builder, and the summary is
        // already in the cache after the scan.
        ASSERT_EQ(builders[0]->Count(), 1) << FieldTypeName(c.Type).toStdString();
        EXPECT_EQ(builders[0]->GetValue(0).AsString(), c.Text)
            << FieldTypeName(c.Type).toStdString();
        EXPECT_EQ(cache.Summaries(0)->GetValue(0).AsInteger(), 4);
    }
    // Date and float are handled apart from the table because they are compared as doubles, not as
    // text.
    TMemoryDataSet data;
    data.AddField("D", ftDate);
    data.AddField("S", ftFloat);
    data.AppendRecord({Variant::FromDate(EncodeDate(2001, 1, 2)), Variant(0.25)});
    TCubeDims map;
    AddItem(map, "D", ftDate, dimDimension);
    AddItem(map, "S", ftFloat, dimSum);
    data.Open();
    const TDataSetFacts facts = DataSetFactsOf(data, false);
    TDataCache cache;
    TBuilderDims builders;
    cache.Open();
    CreateStructures(cache, map, facts, builders);
    ScanRecords(cache, map, data, facts, builders);
    EXPECT_DOUBLE_EQ(builders[0]->GetValue(0).AsDate(), EncodeDate(2001, 1, 2));
    EXPECT_DOUBLE_EQ(cache.Summaries(0)->GetValue(0).AsDouble(), 0.25);
}

// A copy refused by the memory guard: with eaFail the error propagates, with eaContinue the
// dimension keeps what it got and the next one is copied.
TEST_F(RecordScan, ARefusedCopyFollowsTheLowCapacityProtocol) {
    // Region is the same in all records and Year differs in each, so the copies need room for 1
    // and 20000 distinct values.
    for (int i = 0; i < 20000; ++i)
        Append("A", i, Variant::FromCurrency(1));
    DataSet.Open();
    Facts = DataSetFactsOf(DataSet, true);
    Cache.Open();
    CreateStructures(Cache, Map, Facts, Builders);
    ScanRecords(Cache, Map, DataSet, Facts, Builders);
    // Both passes copy from the same Builders into the same Cache, so the second also shows that a
    // refused copy leaves the builders usable.
    for (const bool goOn : {false, true}) {
        int asked = 0;
        // When goOn is false, Action is left as it came and the error goes on to the caller.
        const TCapacityErrorEvent onLowCapacity = [&](TErrorAction& Action) {
            ++asked;
            if (goOn) Action = eaContinue;
        };
        // Set after the scan, so that it limits the copy alone, and measured afresh in each pass.
        // The one region fits into the headroom of 4096, while 20000 years at four bytes each
        // would need 80000.
        TScopedMemoryLimit limit(HeapInUse() + 4096);
        if (!goOn) {
            EXPECT_TRUE(Raises<ELowCapacityError>(
                [&] { CopyBuilders(Cache, Builders, {}, onLowCapacity); }, kLowCapacity));
            EXPECT_EQ(asked, 1);
            continue;
        }
        CopyBuilders(Cache, Builders, {}, onLowCapacity);
        EXPECT_EQ(asked, 1) << "only the year's copy outgrows the limit";
        EXPECT_EQ(Cache.GetValueCount(0), 1) << "the region was copied";
        // Only an upper bound is checked, since how many years fit depends on how the array grows.
        EXPECT_LT(Cache.GetValueCount(1), 20000) << "the years were not all copied";
    }
}

} // namespace

} // namespace pivra
