// The keyed grouping store: insert-or-add by key, ordered read-back.

#include "engine/groupingstore.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace pivra {

namespace {

// A row is built by setting its key and sum cells and then calling Post, which returns true when
// the key is new and false when the sums went into an existing row.
TEST(GroupingStore, InsertOrAddThenAscendingKeyOrder) {
    // The sale-year example: (2001, 10), (2002, 7), (2001, 5) group into two rows.
    TGroupingStore store({varDate}, {varCurrency});
    // Dates are day numbers: 36892 is 2001-01-01 and 37257 is 2002-01-01. Currency is an integer
    // scaled by 10000, so 100000 stands for 10 and the 2001 total of 15 reads back as 150000.
    const std::pair<double, int64_t> records[] = {
        {36892.0, 100000}, {37257.0, 70000}, {36892.0, 50000}};
    std::vector<bool> inserted;
    for (const auto& [year, total] : records) {
        store.SetKeyFloat(0, year);
        store.SetSumCurrency(0, total);
        inserted.push_back(store.Post());
    }
    EXPECT_EQ(inserted, (std::vector<bool>{true, true, false}));
    store.Sort();
    ASSERT_EQ(store.RowCount(), 2);
    EXPECT_EQ(store.KeyFloat(0, 0), 36892.0);
    EXPECT_EQ(store.SumCurrency(0, 0), 150000);
    EXPECT_EQ(store.KeyFloat(1, 0), 37257.0);
    EXPECT_EQ(store.SumCurrency(1, 0), 70000);
}

// The second column decides only where the first is equal. No comparison is passed in, so "A" and
// "a" stay separate keys, with the upper case first although it is posted last.
TEST(GroupingStore, FirstKeyIsMostSignificant) {
    TGroupingStore store({varInteger, varString}, {varInteger});
    const std::pair<int, const char*> keys[] = {{2, "a"}, {1, "b"}, {1, "a"}, {-3, "z"}, {2, "A"}};
    for (const auto& [n, s] : keys) {
        store.SetKeyInteger(0, n);
        store.SetKeyString(1, QString::fromLatin1(s));
        store.SetSumInteger(0, 1);
        store.Post();
    }
    store.Sort();
    const std::pair<int, const char*> expected[] = {
        {-3, "z"}, {1, "a"}, {1, "b"}, {2, "A"}, {2, "a"}};
    ASSERT_EQ(store.RowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(store.KeyInteger(r, 0), expected[r].first) << r;
        EXPECT_EQ(store.KeyString(r, 1), QString::fromLatin1(expected[r].second)) << r;
    }
}

TEST(GroupingStore, OrderOfEachKeyType) {
    // Negative numbers, zero signs and infinities sort by value; Booleans null < False < True.
    TGroupingStore doubles({varDouble}, {});
    for (double v : {2.5, -0.0, -1e300, 0.0, -2.5, double(INFINITY), -double(INFINITY), 1e-300}) {
        doubles.SetKeyFloat(0, v);
        doubles.Post();
    }
    doubles.Sort();
    // Eight values are posted and seven rows remain. The expected 0.0 matches whichever zero the
    // store kept, since -0.0 == 0.0.
    const double expectedDoubles[] = {-double(INFINITY), -1e300, -2.5, 0.0, 1e-300, 2.5,
                                      double(INFINITY)};
    ASSERT_EQ(doubles.RowCount(), 7) << "-0 and +0 are one key";
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(doubles.KeyFloat(r, 0), expectedDoubles[r]) << r;

    // Five posts make three rows. A null Boolean stays apart from False, unlike a null integer
    // key, which groups with 0.
    TGroupingStore booleans({varBoolean}, {varInteger});
    for (int code : {1, 0, 2, 1, 0}) { // 2 stands for null here
        if (code == 2)
            booleans.SetKeyNull(0);
        else
            booleans.SetKeyBoolean(0, code == 1);
        booleans.SetSumInteger(0, 1);
        booleans.Post();
    }
    booleans.Sort();
    ASSERT_EQ(booleans.RowCount(), 3);
    EXPECT_TRUE(booleans.KeyIsNull(0, 0));
    EXPECT_FALSE(booleans.KeyIsNull(1, 0));
    EXPECT_EQ(booleans.KeyInteger(1, 0), 0);
    EXPECT_EQ(booleans.SumInteger(1, 0), 2);
    EXPECT_EQ(booleans.KeyInteger(2, 0), 1);

    // The extremes of the 64-bit range catch an ordering that subtracts keys, which would
    // overflow. The second column holds the same negative value throughout, so it must not disturb
    // the order.
    TGroupingStore money({varCurrency, varSmallint}, {});
    for (int64_t v : {INT64_MAX, int64_t(-5), INT64_MIN, int64_t(0)}) {
        money.SetKeyCurrency(0, v);
        money.SetKeyInteger(1, -1);
        money.Post();
    }
    money.Sort();
    const int64_t expectedMoney[] = {INT64_MIN, -5, 0, INT64_MAX};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(money.KeyCurrency(r, 0), expectedMoney[r]) << r;

    TGroupingStore singles({varSingle}, {});
    // As doubles, 0.1 and double(0.1f) differ. They become one key only because a varSingle column
    // narrows the value before matching.
    singles.SetKeyFloat(0, 0.1);
    singles.Post();
    singles.SetKeyFloat(0, double(0.1f)); // the same single
    EXPECT_FALSE(singles.Post());
}

// A null in these key types is the same key as its substitute: "0" for the string, -650000 for the
// date and 0 for the integer. The merged row reads back as those values, with the sum 1.5 + 2.0 =
// 3.5.
TEST(GroupingStore, NullKeysGroupWithTheCubesNullSubstitutes) {
    TGroupingStore store({varString, varDate, varInteger}, {varDouble});
    auto post = [&](bool nulls, double sum) {
        if (nulls) {
            store.SetKeyNull(0);
            store.SetKeyNull(1);
            store.SetKeyNull(2);
        } else {
            store.SetKeyString(0, u"0");
            store.SetKeyFloat(1, -650000.0);
            store.SetKeyInteger(2, 0);
        }
        store.SetSumFloat(0, sum);
        return store.Post();
    };
    EXPECT_TRUE(post(true, 1.5));
    EXPECT_FALSE(post(false, 2.0)) << "the substitute values are the null key";
    store.SetKeyString(0, u"/"); // sorts before "0"
    store.SetKeyFloat(1, 0);
    store.SetKeyInteger(2, 0);
    store.SetSumFloat(0, 10);
    store.Post();
    store.Sort();
    ASSERT_EQ(store.RowCount(), 2);
    EXPECT_EQ(store.KeyString(0, 0), QStringLiteral("/"));
    EXPECT_EQ(store.KeyString(1, 0), QStringLiteral("0"));
    EXPECT_EQ(store.KeyFloat(1, 1), -650000.0);
    EXPECT_EQ(store.SumFloat(1, 0), 3.5);
}

// Three posts to one key add up each column in its own type. The integer total is 3 x 2000000000 =
// 6000000000, so it needs 64 bits.
TEST(GroupingStore, SumsAddByVariantRules) {
    TGroupingStore store({varInteger}, {varInteger, varSingle, varCurrency, varDouble});
    auto post = [&](bool nullDouble) {
        store.SetKeyInteger(0, 1);
        store.SetSumInteger(0, 2000000000); // two of them outgrow 32 bits
        store.SetSumFloat(1, 0.1);
        store.SetSumCurrency(2, 1);
        if (nullDouble)
            store.SetSumNull(3);
        else
            store.SetSumFloat(3, 1.25);
        store.Post();
    };
    post(false);
    // The null comes in the middle, so the last post also shows that a later number does not bring
    // the sum back from Null.
    post(true);
    post(false);
    store.Sort();
    EXPECT_EQ(store.SumInteger(0, 0), 6000000000LL);
    // The expected value is added up in float and only then widened. Adding 0.1 three times in
    // double would give a different number.
    EXPECT_EQ(store.SumFloat(0, 1), double(0.1f + 0.1f + 0.1f))
        << "single plus single stays single";
    EXPECT_EQ(store.SumCurrency(0, 2), 3);
    EXPECT_TRUE(store.SumIsNull(0, 3)) << "Null plus anything is Null";
    EXPECT_FALSE(store.SumIsNull(0, 2));

    // Without key columns both posts reach the same row. The second sets no cell again: the
    // pending row keeps its values after Post, so INT64_MAX is added to itself and overflows.
    TGroupingStore overflow({}, {varCurrency});
    overflow.SetSumCurrency(0, INT64_MAX);
    overflow.Post();
    EXPECT_THROW(overflow.Post(), EVariantError);
}

// Post matches strings exactly, so the given comparison takes effect only in Sort, which merges
// rows that compare equal and adds their sums. Here "b" with "B" and "C" with "c" take five rows
// down to three.
TEST(GroupingStore, StringsSortByTheGivenComparison) {
    // A comparison that ignores case makes "b" and "B" one key, as the dimension list would.
    TGroupingStore store({varString}, {varInteger}, [](QStringView a, QStringView b) {
        return a.compare(b, Qt::CaseInsensitive);
    });
    for (const char* s : {"b", "C", "a", "B", "c"}) {
        store.SetKeyString(0, QString::fromLatin1(s));
        store.SetSumInteger(0, 1);
        store.Post();
    }
    EXPECT_EQ(store.RowCount(), 5) << "distinct before the sort";
    store.Sort();
    ASSERT_EQ(store.RowCount(), 3);
    // Lower-cased because the test does not fix which spelling survives a merge.
    EXPECT_EQ(store.KeyString(0, 0).toLower(), QStringLiteral("a"));
    EXPECT_EQ(store.KeyString(1, 0).toLower(), QStringLiteral("b"));
    EXPECT_EQ(store.SumInteger(1, 0), 2);
    EXPECT_EQ(store.SumInteger(2, 0), 2);
}

// std::map orders its vector keys element by element, the same order as a store whose first key
// column is most significant.
TEST(GroupingStore, ManyKeysAgreeWithAnOrderedMap) {
    // Enough keys to grow the table many times; the reference is std::map over the same keys.
    for (int keyColumns : {1, 2, 5}) {
        std::vector<uint16_t> types(size_t(keyColumns), varInteger);
        TGroupingStore store(types, {varDouble});
        std::map<std::vector<int64_t>, double> reference;
        // A fixed seed per column count makes each run use the same data.
        std::mt19937_64 random(42 + keyColumns);
        for (int i = 0; i < 60000; ++i) {
            std::vector<int64_t> key;
            for (int k = 0; k < keyColumns; ++k) {
                // Values run from -20 to 19, so one column has at most 40 keys and two have 1600.
                // Five columns allow about 102 million, so nearly every row there is a new key.
                const int64_t v = int64_t(random() % 40) - 20;
                key.push_back(v);
                store.SetKeyInteger(k, v);
            }
            const double amount = double(random() % 1000);
            store.SetSumFloat(0, amount);
            store.Post();
            reference[key] += amount;
        }
        store.Sort();
        ASSERT_EQ(store.RowCount(), int64_t(reference.size())) << keyColumns;
        int64_t row = 0;
        for (const auto& [key, total] : reference) {
            for (int k = 0; k < keyColumns; ++k)
                ASSERT_EQ(store.KeyInteger(row, k), key[size_t(k)]);
            // Exact equality is sound: the amounts are whole numbers below 1000, and even 60000 of
            // them stay far below 2^53, so no addition rounds.
            ASSERT_EQ(store.SumFloat(row, 0), total);
            ++row;
        }
    }
}

// Column types are checked on construction. Boolean is refused as a sum although it is accepted as
// a key.
TEST(GroupingStore, ErrorsAndClear) {
    EXPECT_THROW(TGroupingStore({varArray | varVariant}, {}), EUnsupportedTypeError);
    try {
        TGroupingStore({varInteger}, {varString});
        FAIL() << "a string sum column was accepted";
    } catch (const EUnsupportedTypeError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The grouping store cannot hold sum values of type String"));
    }
    EXPECT_THROW(TGroupingStore({varInteger}, {varBoolean}), EUnsupportedTypeError);

    TGroupingStore store({varInteger}, {varInteger});
    store.SetKeyInteger(0, 1);
    store.SetSumInteger(0, 1);
    store.Post();
    // Reads need a finished Sort, and Sort in turn closes the store to Post until Clear. Row and
    // column indexes are checked too: with one row and one key column, index 1 is out of range for
    // both.
    EXPECT_THROW(store.KeyInteger(0, 0), EListError) << "read before the sort";
    store.Sort();
    EXPECT_THROW(store.Post(), EListError);
    EXPECT_THROW(store.KeyInteger(1, 0), EListError);
    EXPECT_THROW(store.KeyInteger(0, 1), EListError);
    EXPECT_EQ(store.KeyInteger(0, 0), 1) << "a refused read changes nothing";

    store.Clear();
    EXPECT_EQ(store.RowCount(), 0);
    // No cell is set here. The store is empty, so whatever key the pending row holds counts as
    // new.
    EXPECT_TRUE(store.Post()) << "takes rows again after Clear";
    store.Sort();
    EXPECT_EQ(store.RowCount(), 1);
}

// With no key columns each row has the same empty key, so the sums gather in one row: 1 + 2 + 3 =
// 6.
TEST(GroupingStore, NoKeyColumnsIsOneTotalRow) {
    TGroupingStore store({}, {varDouble});
    for (double v : {1.0, 2.0, 3.0}) {
        store.SetSumFloat(0, v);
        store.Post();
    }
    store.Sort();
    ASSERT_EQ(store.RowCount(), 1);
    EXPECT_EQ(store.SumFloat(0, 0), 6.0);
}

} // namespace

} // namespace pivra
