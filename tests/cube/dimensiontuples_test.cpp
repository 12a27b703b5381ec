// Header enumeration: the tuples of one pivot axis, with and without totals and empty
// suppression, and the cursor around it.

#include "cubetesting.h"

#include "arrays/memoryguard.h"

namespace pivra {

namespace {

using TTuple = std::vector<int16_t>;

// The first Count tuples of Tuples, as columns.
std::vector<TTuple> TuplesOf(const TTwoDimArray& Tuples, int32_t Count) {
    std::vector<TTuple> out;
    for (int32_t col = 0; col < Count; ++col) {
        TTuple tuple;
        for (int32_t row = 0; row < Tuples.RowCount(); ++row)
            tuple.push_back(Tuples.GetValue(row, col));
        out.push_back(tuple);
    }
    return out;
}

std::string TuplesText(const std::vector<TTuple>& Tuples) {
    std::string text;
    for (const TTuple& t : Tuples)
        text += CoordText(t) + " ";
    return text;
}

// The levels of an axis written as a list: Levels{0, 2}.
class Levels {
public:
    Levels(std::initializer_list<int> Dims) {
        for (const int dim : Dims)
            FArray.SetItems(FArray.Count(), dim);
    }
    operator const TIntArray&() const { return FArray; }

private:
    TIntArray FArray;
};

// Region (East, North, West) x Year (2001, 2002) x Kind (x, y); Sales per row as given.
class Tuples : public ::testing::Test {
protected:
    void SetUp() override {
        B.AddDimension("Region", ftString);
        B.AddDimension("Year", ftInteger);
        B.AddDimension("Kind", ftString);
        B.AddSummary("Sales", ftFloat);
        B.AddSummary("Empty", ftFloat);
        B.AddAverage("Sales", 3, 3); // Sales / Sales: 1 wherever Sales has a value
        const Variant null = Variant::Null();
        // North sums to 0 but has records; East has no 2002; West has only Kind y.
        B.AddRow({"East", 2001, "x"}, {1.0, null});
        B.AddRow({"East", 2001, "y"}, {2.0, null});
        B.AddRow({"North", 2001, "x"}, {5.0, null});
        B.AddRow({"North", 2002, "x"}, {-5.0, null});
        B.AddRow({"West", 2001, "y"}, {3.0, null});
        B.AddRow({"West", 2002, "y"}, {4.0, null});
        B.Build();
    }
    std::vector<TTuple> Enumerate(std::initializer_list<int> Dims, bool Totals,
                                  bool Suppress = false) {
        B.Cache.SetSuppressEmpty(Suppress);
        const int32_t count = B.Cache.GetDimensionTuples(Levels(Dims), Totals, FTuples);
        return TuplesOf(FTuples, count);
    }
    TCacheBuilder B;
    TTwoDimArray FTuples;
};

TEST_F(Tuples, OneLevelWithTotalsEndsWithTheTotal) {
    EXPECT_EQ(Enumerate({0}, true), (std::vector<TTuple>{{0}, {1}, {2}, {-1}}));
    EXPECT_EQ(FTuples.ColCount(), 4) << "sized for every value and the total";
    // Reading outside the tuples is the table's range error.
    EXPECT_TRUE(Raises<EDynArrayRangeError>([&] { FTuples.GetValue(1, 0); }, "列序超出範圍 : 1"));
    EXPECT_TRUE(Raises<EDynArrayRangeError>([&] { FTuples.GetValue(0, 4); }, "欄序超出範圍 : 4"));
}

TEST_F(Tuples, TwoLevelsPutEachTotalAfterItsChildren) {
    EXPECT_EQ(Enumerate({1, 2}, true),
              (std::vector<TTuple>{{0, 0}, {0, 1}, {0, -1}, {1, 0}, {1, 1}, {1, -1}, {-1, -1}}));
    EXPECT_EQ(Enumerate({1, 2}, false), (std::vector<TTuple>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // Levels follow Dims, not the cache's order.
    EXPECT_EQ(Enumerate({2, 1}, false), (std::vector<TTuple>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST_F(Tuples, TheCountsFollowTheLevelsValueCounts) {
    // Without totals the product of the counts; with totals T(L) = N(L) x T(L + 1) + 1.
    EXPECT_EQ(Enumerate({0, 1, 2}, false).size(), 3u * 2 * 2);
    EXPECT_EQ(Enumerate({0, 1, 2}, true).size(), 3u * (2 * (2 + 1) + 1) + 1);
    EXPECT_EQ(FTuples.RowCount(), 3);
    EXPECT_EQ(FTuples.ColCount(), 4 * 3 * 3);
}

TEST_F(Tuples, NoLevelIsTheGrandTotalAlone) {
    TRecordingCursor cursor;
    EXPECT_EQ(B.Cache.GetDimensionTuples(Levels{}, true, FTuples), 1);
    EXPECT_EQ(FTuples.ColCount(), 0) << "the table is not touched";
    EXPECT_TRUE(cursor.Set.empty());
}

TEST_F(Tuples, SuppressionLeavesOutEmptyValuesWithTheirSubtrees) {
    // Empty is without records: East has no 2002 and West no kind x, so those tuples go. North's
    // values sum to 0 over every year and kind, but it has records: it stays (it was left out, and
    // its records with it, while the totals still counted them).
    EXPECT_EQ(Enumerate({0}, true, true), (std::vector<TTuple>{{0}, {1}, {2}, {-1}}));
    EXPECT_EQ(Enumerate({0, 1}, true, true),
              (std::vector<TTuple>{
                  {0, 0}, {0, -1}, {1, 0}, {1, 1}, {1, -1}, {2, 0}, {2, 1}, {2, -1}, {-1, -1}}))
        << TuplesText(Enumerate({0, 1}, true, true));
    EXPECT_EQ(Enumerate({0, 2}, false, true),
              (std::vector<TTuple>{{0, 0}, {0, 1}, {1, 0}, {2, 1}}));
    EXPECT_TRUE(B.Cache.SuppressEmpty());
}

TEST_F(Tuples, AllNullValuesSwitchSuppressionOff) {
    B.Cache.SetCurrentSummary(1);
    EXPECT_EQ(Enumerate({0}, false, true), (std::vector<TTuple>{{0}, {1}, {2}}));
    EXPECT_FALSE(B.Cache.SuppressEmpty()) << "the cache turns it off";
}

TEST_F(Tuples, AnAverageSuppressesByItsOperands) {
    // The average stores no values itself; its sum (Sales) has values, so suppression works:
    // East's 2002 has no records.
    B.Cache.SetCurrentSummary(2);
    EXPECT_EQ(Enumerate({0, 1}, false, true),
              (std::vector<TTuple>{{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    EXPECT_TRUE(B.Cache.SuppressEmpty());
}

TEST_F(Tuples, ValuesThatAreAllZeroAreNotLeftOut) {
    // Every Sales value 0 but not null: the totals show as empty, but every value with records
    // stays (they all went, leaving the totals alone); only combinations without records go.
    for (int row = 0; row < 6; ++row)
        B.Cache.Summaries(0)->SetFloat(row, 0);
    B.Cache.ResetTotals();
    EXPECT_EQ(Enumerate({0, 1}, true, true),
              (std::vector<TTuple>{
                  {0, 0}, {0, -1}, {1, 0}, {1, 1}, {1, -1}, {2, 0}, {2, 1}, {2, -1}, {-1, -1}}));
    EXPECT_EQ(Enumerate({0, 1}, false, true),
              (std::vector<TTuple>{{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
}

TEST_F(Tuples, TheCursorShowsBusyAndComesBackAlsoOnARefusal) {
    TRecordingCursor cursor;
    Enumerate({0}, true);
    EXPECT_EQ(cursor.Set, (std::vector<TCursor>{crHourGlass, crDefault}));
    const Levels levels{0, 1, 2};
    {
        TScopedMemoryLimit limit(1);
        EXPECT_TRUE(Raises<ELowCapacityError>(
            [&] { B.Cache.GetDimensionTuples(levels, true, FTuples); }, kLowCapacity));
    }
    EXPECT_EQ(cursor.Set, (std::vector<TCursor>{crHourGlass, crDefault, crHourGlass, crDefault}))
        << "restored after the memory guard refused the table";
}

TEST_F(Tuples, ABadLevelIsRefused) {
    TRecordingCursor cursor;
    EXPECT_TRUE(Raises<EListError>([&] { Enumerate({0, 3}, true); }, ListIndexError(3)));
    EXPECT_EQ(cursor.ScreenCursor(), crDefault);
}

} // namespace

} // namespace pivra
