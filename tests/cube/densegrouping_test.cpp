// The dense grouping of a memory dataset against the record-by-record grouping: for a table of
// cases, the cube built each way has the same members in the same order, the same cells and
// totals of every summary, and fails with the same message. A calculated-fields handler that does
// nothing makes the build group record by record (the handler runs per record); the store-level
// cases show which columns take the dense grouping and that it leaves the same rows in the store.

#include "cubetesting.h"
#include "cubetext.h"
#include "densetesting.h"
#include "support/mapitem.h"
#include "support/messageof.h"

#include "cube/densegrouping.h"
#include "cube/pivracube.h"
#include "dimmap/cubedim.h"
#include "engine/groupingstore.h"
#include "platform/datetime.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

namespace pivra {

namespace {

const Variant kNull = Variant::Null();

// Fraction is added to the whole day as a plain number, also before day 0: Date(1899, 12, 29,
// 0.75) is -1 + 0.75 = -0.25.
Variant Date(int Year, int Month, int Day, double Fraction = 0) {
    return Variant::FromDate(EncodeDate(Year, Month, Day) + Fraction);
}

// The argument is the amount times 10,000, so the digit separators below mark the decimal point:
// Money(3'5000) is 3.5 and Money(7) is 0.0007.
Variant Money(int64_t TenThousandths) {
    return Variant::FromCurrency(TenThousandths);
}

// One table and map to build a cube from. Make adds the fields, the records and the map items
// together, and the test then builds twice from that same pair.
struct TCase {
    const char* Name;
    std::function<void(TMemoryDataSet&, TCubeDims&)> Make;
    bool Raises = false; // the build fails (both ways alike)
};

// The orders shape: CustNo, SaleDate, then the sums and counts; an unloaded Note and the average
// of Total at the end.
void OrdersFields(TMemoryDataSet& Data, TCubeDims& Map, TFieldType KeyType, TBinType DateBin) {
    // AppendOrder passes its values by position, so these fields must stay in the order of its
    // record.
    Data.AddField("CustNo", KeyType);
    Data.AddField("SaleDate", ftDateTime);
    Data.AddField("Total", ftCurrency);
    Data.AddField("TotalCount", ftCurrency);
    Data.AddField("Low", ftFloat);
    Data.AddField("High", ftInteger);
    Data.AddField("Qty", ftInteger);
    Data.AddField("Note", ftString, 8);
    AddItem(Map, "CustNo", KeyType, dimDimension);
    AddItem(Map, "SaleDate", ftDateTime, dimDimension).SetBinType(DateBin);
    AddItem(Map, "Total", ftCurrency, dimSum);
    // Counts over Total. AppendOrder stores the total in this column too, so it is null exactly
    // where Total is null.
    AddItem(Map, "TotalCount", ftCurrency, dimCount, "Total");
    AddItem(Map, "Low", ftFloat, dimMin);
    AddItem(Map, "High", ftInteger, dimMax);
    AddItem(Map, "Qty", ftInteger, dimSum);
    AddItem(Map, "Note", ftString, dimDimension, {}, diInactive);
    // 2 is the map index of Total, after CustNo at 0 and SaleDate at 1; an item added before Total
    // would shift it.
    AddItem(Map, "Average", ftFloat, dimAverage, "Total").SetDerivedFrom(2);
}

// Appends one record for the fields of OrdersFields. Total is written twice, for the sum and for
// the count, and Note is the same in every record.
void AppendOrder(TMemoryDataSet& Data, const Variant& Key, const Variant& When,
                 const Variant& Total, const Variant& Low, const Variant& High,
                 const Variant& Qty) {
    Data.AppendRecord({Key, When, Total, Total, Low, High, Qty, Variant("n")});
}

const TCase kCases[] = {
    {"float keys with nulls, -0, fractions and far values; dates near midnight by year",
     [](TMemoryDataSet& Data, TCubeDims& Map) {
         OrdersFields(Data, Map, ftFloat, binYear);
         const double almostMidnight = 1.0 - 1e-9; // rounds into the next day's millisecond
         // 1e-9 of a day is about 0.09 milliseconds, so cutting off the time keeps this sale in
         // 2003 while rounding to the millisecond moves it to 2004. Both groupings have to settle
         // on the same year.
         AppendOrder(Data, Variant(1010.0), Date(2003, 12, 31, almostMidnight), Money(1'0000),
                     Variant(2.5), Variant(int32_t(3)), Variant(int32_t(1)));
         // The only record with a null key, and its Low and High are null too, so the minimum and
         // maximum of this member have no value to work from.
         AppendOrder(Data, kNull, Date(2003, 12, 31, 0.5), Money(2'0000), kNull, kNull,
                     Variant(int32_t(2)));
         // 0.0 here and -0.0 in the next record are equal as numbers but differ in their bits, so
         // a grouping that compared bits would make two members of them.
         AppendOrder(Data, Variant(0.0), kNull, kNull, Variant(-1.0), Variant(int32_t(-4)), kNull);
         AppendOrder(Data, Variant(-0.0), Date(1899, 12, 29, 0.75), Money(-5'0000), Variant(0.1),
                     Variant(int32_t(9)), Variant(int32_t(4)));
         AppendOrder(Data, Variant(1010.0), Date(2004, 1, 1), Money(3'5000), Variant(0.2),
                     Variant(int32_t(1)), Variant(int32_t(5)));
         // The only record with key 1.5, and a fractional one: its cell exists, but every value to
         // be summarized in it is null.
         AppendOrder(Data, Variant(1.5), Date(2004, 6, 1, almostMidnight), kNull, kNull, kNull,
                     kNull);
         // A key above the 32-bit integer range, with a date well before day 0.
         AppendOrder(Data, Variant(5.0e9), Date(1850, 1, 1, 0.25), Money(7), Variant(1e300),
                     Variant(int32_t(0)), Variant(int32_t(6)));
         // Same key and same date value as the first record, so the two share a cell whichever
         // year the date falls in. Together they contribute a Total of 5.0000, a Low of 0.3, a
         // High of 8 and a Qty of 8.
         AppendOrder(Data, Variant(1010.0), Date(2003, 12, 31, almostMidnight), Money(4'0000),
                     Variant(0.3), Variant(int32_t(8)), Variant(int32_t(7)));
     }},
    {"float sums added in record order (rounding shows any other order)",
     [](TMemoryDataSet& Data, TCubeDims& Map) {
         Data.AddField("K", ftInteger);
         Data.AddField("V", ftFloat);
         Data.AddField("Hidden", ftInteger);
         AddItem(Map, "K", ftInteger, dimDimension);
         AddItem(Map, "V", ftFloat, dimSum);
         AddItem(Map, "Hidden", ftInteger, dimDimension, {}, diInactive);
         // Near 1e16 neighbouring doubles are 2 apart, so 1e16 + 1.0 rounds back to 1e16: (1e16 +
         // 1.0) - 1e16 gives 0, while (1e16 - 1e16) + 1.0 gives 1.
         const double values[] = {1e16, 1.0, -1e16, 1.0, 0.1, 0.2, 0.3, 1e-17, 3.0, -0.0};
         // 3 and 10 share no factor and each key gets at least 13 records, so every key sums all
         // ten of the values, each scaled by its record's position.
         for (int i = 0; i < 40; ++i)
             Data.AppendRecord(
                 {Variant(int32_t(i % 3)), Variant(values[i % 10] * (i + 1)), Variant(int32_t(0))});
     }},
    {"quarter bins, currency keys",
     [](TMemoryDataSet& Data, TCubeDims& Map) {
         OrdersFields(Data, Map, ftCurrency, binQuarter);
         // 5 shares no factor with 12, so the months run through the whole year; even records fall
         // in 2001 and odd ones in 2002, and both years get all four quarters. The day stops at
         // 28, which every month has. The keys are 0, 2.5, 5 and 7.5, plus null at every seventh
         // record.
         for (int i = 0; i < 30; ++i)
             AppendOrder(Data, i % 7 == 0 ? kNull : Money((i % 4) * 2'5000),
                         Date(2001 + i % 2, 1 + (i * 5) % 12, 1 + i % 28, i % 3 ? 0.3 : 0.99999),
                         i % 5 == 0 ? kNull : Money(i * 1'0001), Variant(i * 0.25),
                         Variant(int32_t(i)), Variant(int32_t(1)));
     }},
    {"month bins, integer keys in a wide range",
     [](TMemoryDataSet& Data, TCubeDims& Map) {
         OrdersFields(Data, Map, ftInteger, binMonth);
         // The keys span 4,000,000,000, more than int32_t can hold, so a range worked out in 32
         // bits would overflow. 7 stands twice in the list so that a member gathers records that
         // are not neighbours.
         const int32_t keys[] = {7, -3, 2000000000, 7, -2000000000, 0};
         for (int i = 0; i < 24; ++i)
             AppendOrder(Data, i % 11 == 10 ? kNull : Variant(keys[i % 6]),
                         Date(2010, 1 + i % 12, 28, i % 2 ? 0.0 : 0.5), Money(i),
                         i % 4 ? Variant(double(-i)) : kNull, Variant(int32_t(i * 3 % 7)),
                         Variant(int32_t(i)));
     }},
    {"Boolean and date keys unbinned, with nulls",
     [](TMemoryDataSet& Data, TCubeDims& Map) {
         Data.AddField("Paid", ftBoolean);
         Data.AddField("Day", ftDate);
         Data.AddField("Total", ftCurrency);
         Data.AddField("Hidden", ftInteger);
         AddItem(Map, "Paid", ftBoolean, dimDimension);
         AddItem(Map, "Day", ftDate, dimDimension);
         AddItem(Map, "Total", ftCurrency, dimSum);
         AddItem(Map, "Hidden", ftInteger, dimDimension, {}, diInactive);
         // The nulls of the two keys come at different steps, 5 and 4, so there are records with
         // only Paid null, with only Day null, and, at record 0, with both.
         for (int i = 0; i < 12; ++i)
             Data.AppendRecord({i % 5 == 0 ? kNull : Variant(i % 2 == 0),
                                i % 4 == 0 ? kNull : Date(2020, 2, 1 + i % 3), Money(i * 100),
                                Variant(int32_t(0))});
     }},
    {"set bins (grouped record by record)",
     [](TMemoryDataSet& Data, TCubeDims& Map) {
         Data.AddField("Color", ftString, 8);
         Data.AddField("N", ftInteger);
         AddItem(Map, "Color", ftString, dimDimension).SetBinType(binSet);
         // Three of the five records are red and add up to an N of 6; the other two add up to 4.
         Map.Items(0)->SetStartValue("red");
         AddItem(Map, "N", ftInteger, dimSum);
         for (const char* color : {"red", "blue", "red", "green", "red"})
             Data.AppendRecord({Variant(color), Variant(int32_t(2))});
     }},
    {"more combinations than the dense array holds (grouped record by record)",
     [](TMemoryDataSet& Data, TCubeDims& Map) {
         // 7 and 11 share no factor with 129 = 3 * 43, so B and C run through all 129 values just
         // as A does. 129 is one more than 7 bits can number. Only 129 combinations occur in the
         // data; what rules out the dense array is the room for all possible ones.
         for (const char* name : {"A", "B", "C"}) {
             Data.AddField(name, ftInteger);
             AddItem(Map, name, ftInteger, dimDimension);
         }
         Data.AddField("N", ftInteger);
         AddItem(Map, "N", ftInteger, dimSum);
         Data.AddField("Hidden", ftInteger);
         AddItem(Map, "Hidden", ftInteger, dimDimension, {}, diInactive);
         // 129 members each take 8 bits: 24 bits of combinations.
         for (int i = 0; i < 129; ++i)
             Data.AppendRecord({Variant(int32_t(i)), Variant(int32_t(i * 7 % 129)),
                                Variant(int32_t(i * 11 % 129)), Variant(int32_t(i)),
                                Variant(int32_t(0))});
     }},
    {"a date outside the calendar binned by year",
     [](TMemoryDataSet& Data, TCubeDims& Map) {
         OrdersFields(Data, Map, ftFloat, binYear);
         AppendOrder(Data, Variant(1.0), Date(2003, 1, 1), Money(1), kNull, kNull, kNull);
         // The last day of the calendar is 2958465, so 9.0e6 has no year to be binned into. The
         // valid record before it means the failure comes once there is already something to
         // group.
         AppendOrder(Data, Variant(2.0), Variant::FromDate(9.0e6), Money(2), kNull, kNull, kNull);
     },
     true},
};

// The cube's text after a build, or the message the build failed with.
std::string BuildText(TMemoryDataSet& Data, TCubeDims& Map) {
    // A fresh cube for each call, so nothing of the first build can reach the second.
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    cube.SetDimensionMap(&Map);
    cube.SetDataSet(&Data);
    std::string text;
    try {
        // The cube is attached already, so opening the dataset is what builds it, and an error of
        // the build comes out of Open.
        Data.Open();
        text = cube.Active() ? CubeText(cube) : std::string("not built");
    } catch (const Exception& e) {
        text = "raised: " + e.Message().toStdString();
    }
    // Reached after a failure as well, so that the next call's Open really opens the dataset and
    // builds again.
    Data.Close();
    return text;
}

class DenseGroupingCube : public TFixedSettingsTest {};

// Builds each case twice from the same data and map, first as it stands and then with the handler
// set, and compares the two texts. The dataset is made anew for each case, so the handler does not
// carry over to the next one.
TEST_F(DenseGroupingCube, BuildsTheSameCubeAsTheRecordByRecordGrouping) {
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        TMemoryDataSet data;
        TCubeDims map;
        c.Make(data, map);
        const std::string dense = BuildText(data, map);
        data.OnCalcFields = [](TDataSet*) {}; // the handler runs per record: no dense grouping
        const std::string recordByRecord = BuildText(data, map);
        EXPECT_EQ(dense, recordByRecord);
        // Equal texts alone would also pass if both builds failed alike, so this checks that the
        // case raised exactly when it should.
        EXPECT_EQ(dense.find("raised: ") == 0, c.Raises) << dense;
    }
}

// ---- The store level: which columns take the dense grouping, and the rows it leaves

// A memory dataset with a column of each stored kind, nulls in each.
class DenseGroupingStore : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        Data.AddField("F", ftFloat);
        Data.AddField("D", ftDateTime);
        Data.AddField("C", ftCurrency);
        Data.AddField("I", ftInteger);
        Data.AddField("B", ftBoolean);
        Data.AddField("S", ftString, 4);
        // Each nullable column has its own null step, so nulls mostly fall in different records;
        // record 0 is null in all columns but S.
        for (int i = 0; i < 50; ++i)
            Data.AppendRecord({i % 9 == 0 ? kNull : Variant(double(i % 4) * 0.5),
                               i % 8 == 0 ? kNull : Date(2000 + i % 3, 1 + i % 12, 1, 0.4),
                               i % 7 == 0 ? kNull : Money(i * 3'0000),
                               i % 6 == 0 ? kNull : Variant(int32_t(i % 5 - 2)),
                               i % 10 == 0 ? kNull : Variant(i % 3 == 0),
                               Variant(QString::number(i % 2))});
        // YearMap is there only to hold this item: Year points into it and supplies the year bins
        // for the key D.
        Year = &AddItem(YearMap, "D", ftDateTime, dimDimension);
        Year->SetBinType(binYear);
        Data.Open();
    }
    void TearDown() override {
        Data.Close();
        TFixedSettingsTest::TearDown();
    }
    // Name has to be one of the fields added in SetUp, as the result is dereferenced at once.
    TField& Field(const char* Name) { return *Data.FieldByName(Name); }

protected:
    TMemoryDataSet Data;
    TCubeDims YearMap;
    TCubeDim* Year = nullptr; // D's item, binned by year
};

// Posts the records one by one into a reference store, then groups the same columns in both dense
// ways into stores of their own. Each way must accept or decline as the case says, and the rows
// must match the reference.
TEST_F(DenseGroupingStore, StoredColumnsGroupDenselyIntoTheSameRows) {
    using R = TGroupingStore;
    struct TStoreCase {
        const char* Name;
        // The key type is the one the store keeps, which need not be the field's own: one case
        // keys the float column F as currency.
        std::vector<std::pair<const char*, uint16_t>> Keys; // field, key type
        bool BinByYear;                                     // the key D by Year's bins
        std::vector<std::pair<const char*, uint16_t>> Sums; // field, sum type
        // One rule for each entry of Sums, in the same order.
        std::vector<R::TSumRule> Rules;
        bool RawCountLast; // the last sum counts records
        bool Dense;        // GroupDense takes the columns
        bool ByRecords;    // TDenseRecords does
    } cases[] = {
        {"every key kind, sums",
         {{"F", varDouble}, {"C", varCurrency}, {"I", varInteger}, {"B", varBoolean}},
         false,
         {{"C", varCurrency}, {"F", varDouble}, {"I", varInteger}},
         {R::srSum, R::srSum, R::srSum},
         false,
         true,
         true},
        {"a year-binned key, minima, maxima and a count",
         {{"D", varDate}},
         true,
         {{"C", varCurrency}, {"F", varDouble}, {"I", varInteger}},
         {R::srMinimum, R::srMaximum, R::srSum},
         true,
         true,
         true},
        {"an unbinned date key",
         {{"D", varDate}, {"B", varBoolean}},
         false,
         {{"I", varInteger}},
         {R::srMaximum},
         false,
         true,
         true},
        {"a float column keyed as currency (read as the cursor converts it)",
         {{"F", varCurrency}},
         false,
         {{"I", varInteger}},
         {R::srSum},
         false,
         false,
         true},
        {"a string key",
         {{"S", varString}},
         false,
         {{"I", varInteger}},
         {R::srSum},
         false,
         false,
         false},
        {"a sum by the Variant rules",
         {{"I", varInteger}},
         false,
         {{"C", varCurrency}},
         {R::srVariantSum},
         false,
         false,
         false},
    };
    for (const TStoreCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint16_t> keyTypes, sumTypes;
        std::vector<TDenseKey> keys;
        std::vector<TDenseSum> sums;
        for (const auto& [name, type] : c.Keys) {
            keyTypes.push_back(type);
            keys.push_back({&Field(name), c.BinByYear && name[0] == 'D' ? Year : nullptr});
        }
        // For a record count, the last sum's type becomes varInteger whatever the case gives.
        for (size_t s = 0; s < c.Sums.size(); ++s) {
            const bool count = c.RawCountLast && s + 1 == c.Sums.size();
            sumTypes.push_back(count ? uint16_t(varInteger) : c.Sums[s].second);
            sums.push_back({&Field(c.Sums[s].first), count});
        }
        R dense(keyTypes, sumTypes), byRecord(keyTypes, sumTypes), byRecords(keyTypes, sumTypes);
        for (R* store : {&dense, &byRecord, &byRecords})
            store->SetSumRules(c.Rules);
        PostRecords(Data, keys, sums, byRecord);
        const std::string expected = StoreRows(byRecord);
        // With a single row, a grouping that ignored the keys would pass unnoticed. The year case,
        // for example, has four rows: 2000, 2001, 2002 and null.
        EXPECT_GT(byRecord.RowCount(), c.Dense ? 3 : 1) << "the records fall in several rows";
        EXPECT_EQ(GroupByRecords(Data, keys, sums, byRecords), c.ByRecords);
        // Checked for declined columns too, so GroupByRecords has to fill the store even when it
        // returns false.
        EXPECT_EQ(StoreRows(byRecords), expected) << "grouped as the cursor reads the records";
        // The passes above have moved the cursor; GroupDense must start at the first record, and
        // the Eof check for a decline relies on it as well.
        Data.First();
        ASSERT_EQ(GroupDense(Data, keys, sums, dense), c.Dense);
        if (!c.Dense) {
            // After a decline the caller groups record by record into the same store, so a row
            // already posted would count its records twice.
            EXPECT_EQ(dense.RowCount(), 0) << "nothing posted when the dense grouping declines";
            EXPECT_FALSE(Data.Eof()) << "nor the cursor moved";
            continue;
        }
        EXPECT_TRUE(Data.Eof()) << "the cursor ends past the last record, as a record loop's";
        EXPECT_EQ(StoreRows(dense), expected) << "grouped by columns";
    }
}

// Two keys of 129 members need 16 bits, and the third gains a member every 400 records: past
// record 25,600 the combinations need 23 bits, more than the dense array holds. The grouping as
// the cursor reads hands over to the store when it merges the records read up to about there
// (the combinations merged so far posted, then the records not merged one by one), and the later
// records merge into the rows posted, in record order. The float sums would differ in their last
// bits if a record merged out of order.
TEST(DenseRecords, HandsOverToTheStoreWhenTheCombinationsOutgrowTheArray) {
    TMemoryDataSet data;
    for (const char* name : {"A", "B", "C", "V"})
        data.AddField(name, ftFloat);
    // Records past the two buffers the grouping holds reach it after the hand-over.
    constexpr int kRecords = 150000;
    // B follows from A, and C steps through its 129 members every 51,600 records, so just 129 *
    // 129 = 16,641 rows ever occur. It is the bits for the possible combinations that outgrow the
    // array.
    for (int i = 0; i < kRecords; ++i)
        data.AppendRecord({Variant(double(i % 129)), Variant(double(i * 7 % 129)),
                           Variant(double(i / 400 % 129)), Variant((i % 3 ? 1e16 : 1.0) * i)});
    data.Open();
    std::vector<TDenseKey> keys;
    for (int k = 0; k < 3; ++k)
        keys.push_back({data.Fields(k), nullptr});
    const std::vector<TDenseSum> sums = {{data.Fields(3), false}};
    const std::vector<uint16_t> keyTypes(3, varDouble), sumTypes = {varDouble};
    TGroupingStore byRecords(keyTypes, sumTypes), byRecord(keyTypes, sumTypes);
    byRecords.SetSumRules({TGroupingStore::srSum});
    byRecord.SetSumRules({TGroupingStore::srSum});
    TDenseRecords dense(keys, sums, byRecords);
    int posted = 0;
    // The first callback runs once for each record the dense grouping leaves to the store, with
    // the cursor on that record, as PostRecord reads the fields' current values.
    dense.ReadAll(
        data,
        [&] {
            ++posted;
            PostRecord(keys, sums, byRecords);
        },
        [](size_t) {});
    // Records that never reached the callback were merged densely. The bound below stays under
    // 25,600 because records merge in blocks and the hand-over need not fall exactly on that
    // record.
    const int took = kRecords - posted;
    EXPECT_GE(took, 20000) << "records merged densely before the hand-over";
    EXPECT_LT(took, kRecords) << "the hand-over happened";
    PostRecords(data, keys, sums, byRecord);
    EXPECT_EQ(StoreRows(byRecords), StoreRows(byRecord));
}

// A currency sum that overflows raises the store's error both ways: record by record at the
// record, as the cursor reads by the end of the block holding it (here the last).
TEST(DenseRecords, ACurrencyOverflowRaisesAsTheStoreDoes) {
    TMemoryDataSet data;
    data.AddField("K", ftInteger);
    data.AddField("M", ftCurrency);
    // Leaves room for 5 more units, so the 10 of the third record, which has the same key 1,
    // overflows the sum; the record with key 2 between them does not.
    const int64_t huge = std::numeric_limits<int64_t>::max() - 5;
    data.AppendRecord({Variant(int32_t(1)), Variant::FromCurrency(huge)});
    data.AppendRecord({Variant(int32_t(2)), Variant::FromCurrency(3)});
    data.AppendRecord({Variant(int32_t(1)), Variant::FromCurrency(10)});
    data.Open();
    const std::vector<TDenseKey> keys = {{data.Fields(0), nullptr}};
    const std::vector<TDenseSum> sums = {{data.Fields(1), false}};
    for (bool byStore : {false, true}) {
        SCOPED_TRACE(byStore ? "record by record" : "as the cursor reads");
        // A new store for each way, since the error leaves the sums half done.
        TGroupingStore store({varInteger}, {varCurrency});
        store.SetSumRules({TGroupingStore::srSum});
        int reached = 0;
        const QString message = MessageOf<EVariantError>([&] {
            if (byStore) {
                // The count goes up in the loop step, which the failing record never reaches: the
                // third record raises with reached at 2.
                for (data.First(); !data.Eof(); data.Next(), ++reached)
                    PostRecord(keys, sums, store);
            } else {
                TDenseRecords dense(keys, sums, store);
                // Two keys fit the dense array easily, so no record may be handed over. The second
                // callback gets the size of each block read, and all three records are counted
                // before the error comes out.
                dense.ReadAll(
                    data, [] { ADD_FAILURE() << "a record was handed over"; },
                    [&](size_t Records) { reached += int(Records); });
            }
        });
        EXPECT_EQ(message, "Arithmetic overflow");
        EXPECT_EQ(reached, byStore ? 2 : 3) << (byStore ? "at the third record" : "at the end");
    }
    data.Close();
}

// The same columns are tried under a handler, under a progress dialog and then under neither. The
// last call succeeding shows that the two refusals came from those conditions and not from the
// columns.
TEST_F(DenseGroupingStore, CalculatedFieldsAndAProgressDialogKeepTheRecordLoop) {
    TGroupingStore store({varInteger}, {varInteger});
    store.SetSumRules({TGroupingStore::srSum});
    const std::vector<TDenseKey> keys = {{&Field("I"), nullptr}};
    const std::vector<TDenseSum> sums = {{&Field("I"), false}};
    Data.OnCalcFields = [](TDataSet*) {};
    EXPECT_FALSE(GroupDense(Data, keys, sums, store));
    // Cleared first, so that the next refusal can only be due to the dialog.
    Data.OnCalcFields = nullptr;
    ExecuteProgressDialog(
        [&](TProgressDialog&) { EXPECT_FALSE(GroupDense(Data, keys, sums, store)); });
    EXPECT_TRUE(GroupDense(Data, keys, sums, store));
}

} // namespace

} // namespace pivra
