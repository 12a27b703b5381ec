// The dense grouping of many records (enough for several parts on threads of their own, on a
// machine with more than one core) against the record-by-record grouping: the same rows where
// the parts meet members in other orders, members and cells only some parts meet, nulls, a part
// outgrowing its array, and currency totals near the type's end, both where one pass does not
// overflow and where it does.

#include "densetesting.h"
#include "support/messageof.h"

#include "dimmap/cubedim.h"
#include "engine/groupingstore.h"
#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "platform/memorydataset.h"

#include <functional>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// More records than two parts of the least size need.
constexpr int kRecords = 600'000;
const Variant kNull = Variant::Null();

// Keys K and B, and D (binned by year, or by day where Days is small); sums: M, the least and
// greatest K, and a count of M.
struct TPartsCase {
    const char* Name;
    std::function<int32_t(int)> Key;   // the integer key K of record R (9999: D null)
    std::function<int64_t(int)> Money; // its currency M
    int Days;                          // D falls on this many days
    bool ByYear;                       // D's key is its year, else its day
    bool OnePassOverflows;             // record by record raises "Arithmetic overflow"
};

void Fill(TMemoryDataSet& Data, const TPartsCase& Case) {
    Data.AddField("K", ftInteger);
    Data.AddField("D", ftDateTime);
    Data.AddField("M", ftCurrency);
    Data.AddField("B", ftBoolean);
    for (int r = 0; r < kRecords; ++r) {
        const int32_t key = Case.Key(r);
        const double day = EncodeDate(2000, 1, 1) + double((int64_t(r) * 7919) % Case.Days);
        Data.AppendRecord(
            {Variant(key), r % 97 == 0 || key == 9999 ? kNull : Variant::FromDate(day + 0.25),
             r % 13 == 0 ? kNull : Variant::FromCurrency(Case.Money(r)), Variant(r % 3 == 0)});
    }
}

TEST(DenseGroupingInParts, ManyRecordsGroupIntoTheRowsOfOnePass) {
    const int64_t big = int64_t(1) << 61;
    const auto special = [](int R) { return R == 1 || R == 2 || R >= kRecords - 2; };
    const TPartsCase cases[] = {
        {"members met in other orders, some only near the end",
         [](int R) {
             return R < kRecords * 9 / 10 ? int32_t((int64_t(R) * 31) % 500) : 500 + R % 77;
         },
         [](int R) { return int64_t(R % 1000) * 100 - 30000; }, 3653, true, false},
        // 2,048 x 512 x 2 keys take 21 bits: more than a part's array, not more than one pass's.
        {"a part outgrows its array", [](int R) { return int32_t((int64_t(R) * 7) % 2048); },
         [](int R) { return int64_t(R); }, 512, false, false},
        {"a running total leaves a part's bound, one pass stays inside the type",
         [special](int R) { return special(R) ? 9999 : R % 10; },
         [big, special](int R) { return !special(R) ? 1
                                        : R == 1    ? -3 * big
                                                    : big; }, 3653, true,
         false},
        // The last part's own total is 0: merged, the parts' totals would fit.
        {"one pass overflows in record order",
         [special](int R) { return special(R) ? 9999 : R % 10; },
         [big, special](int R) {
             return !special(R) || R == 2 ? 1 : R == kRecords - 1 ? -3 * big : 3 * big;
         },
         3653, true, true},
    };
    TCubeDims map;
    TCubeDim& year = *map.Add();
    year.SetFieldname("D");
    year.SetFieldType(ftDateTime);
    year.SetBinType(binYear);
    for (const TPartsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryDataSet data;
        Fill(data, c);
        data.Open();
        const std::vector<TDenseKey> keys = {{data.FieldByName("K"), nullptr},
                                             {data.FieldByName("D"), c.ByYear ? &year : nullptr},
                                             {data.FieldByName("B"), nullptr}};
        const std::vector<uint16_t> keyTypes = {varInteger, varDate, varBoolean};
        const std::vector<TDenseSum> sums = {{data.FieldByName("M"), false},
                                             {data.FieldByName("K"), false},
                                             {data.FieldByName("K"), false},
                                             {data.FieldByName("M"), true}};
        const std::vector<uint16_t> sumTypes = {varCurrency, varInteger, varInteger, varInteger};
        const std::vector<TGroupingStore::TSumRule> rules = {
            TGroupingStore::srSum, TGroupingStore::srMinimum, TGroupingStore::srMaximum,
            TGroupingStore::srSum};
        TGroupingStore byRecord(keyTypes, sumTypes), dense(keyTypes, sumTypes);
        byRecord.SetSumRules(rules);
        dense.SetSumRules(rules);
        if (c.OnePassOverflows) {
            EXPECT_EQ(MessageOf<EVariantError>([&] { PostRecords(data, keys, sums, byRecord); }),
                      "Arithmetic overflow");
            data.First();
            EXPECT_FALSE(GroupDense(data, keys, sums, dense)) << "left to the record loop";
            EXPECT_EQ(dense.RowCount(), 0) << "nothing posted";
            continue;
        }
        PostRecords(data, keys, sums, byRecord);
        data.First();
        ASSERT_TRUE(GroupDense(data, keys, sums, dense));
        EXPECT_TRUE(data.Eof());
        EXPECT_GT(byRecord.RowCount(), 100);
        EXPECT_EQ(StoreRows(dense), StoreRows(byRecord));
    }
}

} // namespace

} // namespace pivra
