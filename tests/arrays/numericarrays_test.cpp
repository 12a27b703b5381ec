// The numeric typed arrays: growth, insertion, deletion, sorted insertion under the duplicates
// rules, binary search, assignment, and each member's comparer.

#include "arrays/arraytesting.h"
#include "arrays/numericarrays.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace pivra {

namespace {

// ---- Behaviour shared by all six numeric members

template <class TArray>
class NumericArrayTest : public ::testing::Test {
protected:
    using T = typename TArray::ValueType;
    // Distinct values in ascending order for every member (the word code 2 is avoided: it is
    // the Boolean null and sorts first).
    static T V(int Rank) { return T(10 * Rank + 1); }
    // Turns ranks into the values V gives them, so one list of expected ranks serves every element
    // type: ranks 0 and 9 become 1 and 91.
    static std::vector<T> Vs(std::initializer_list<int> Ranks) {
        std::vector<T> out;
        for (int r : Ranks)
            out.push_back(V(r));
        return out;
    }
    // Goes through Add, so the array's own Sorted and Duplicates settings decide where a value
    // lands and whether a repeat is kept. Because insertion fits the block to its contents, a
    // filled array is also full, which several capacity checks below start from.
    static void Fill(TArray& Array, std::initializer_list<int> Ranks) {
        for (int r : Ranks)
            Array.Add(V(r));
    }
};

using NumericArrays = ::testing::Types<TSmallIntArray, TIntArray, TSingleArray, TDoubleArray,
                                       TCurrencyArray, TWordArray>;
// Instantiates each TYPED_TEST once per array type. Inside those tests the fixture is a dependent
// base class, so its helpers have to be reached through this->.
TYPED_TEST_SUITE(NumericArrayTest, NumericArrays);

TYPED_TEST(NumericArrayTest, StartsEmptyWithTheRequestedCapacity) {
    TypeParam array(10);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 10);
    EXPECT_EQ(array.ItemSize(), int32_t(sizeof(typename TypeParam::ValueType)));
    EXPECT_FALSE(array.Sorted());
    EXPECT_EQ(array.Duplicates(), dupIgnore);
}

TYPED_TEST(NumericArrayTest, ItemWritesAtCountAppendAndGrowByTheStep) {
    TypeParam array;
    std::vector<int32_t> capacities; // the capacity after each growth
    for (int i = 0; i < 150; ++i) {
        const int32_t before = array.Capacity();
        // Writing at Count() is an append, and the block grows only when it is full. The modulus
        // keeps values at 491 or less, which fits the 16-bit types too.
        array.SetItems(array.Count(), this->V(i % 50));
        if (array.Capacity() != before) capacities.push_back(array.Capacity());
    }
    EXPECT_EQ(array.Count(), 150);
    // 4 while the capacity is at most 8, 16 from 9 to 64, a quarter above.
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147, 183}));
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(array.Items(i), this->V(i % 50)) << i;
}

TYPED_TEST(NumericArrayTest, ItemWriteInsideAFullArrayOverwritesAndStillGrows) {
    TypeParam array;
    for (int i = 0; i < 4; ++i)
        array.SetItems(i, this->V(i));
    ASSERT_EQ(array.Capacity(), 4);
    // The array is full, so this write enlarges the block from 4 to 8 although it adds no element.
    // Code that overwrites items cannot count on the capacity staying put.
    array.SetItems(1, this->V(9));
    EXPECT_EQ(Elements(array), this->Vs({0, 9, 2, 3}));
    EXPECT_EQ(array.Count(), 4);
    EXPECT_EQ(array.Capacity(), 8);
}

TYPED_TEST(NumericArrayTest, ItemAccessOutOfRangeIsRefused) {
    TypeParam array;
    this->Fill(array, {0, 1, 2});
    const auto before = Snapshot(array);
    // Reads accept 0 to Count - 1, whereas writes also accept Count itself as an append. With
    // three elements, index 3 is therefore an error here, but the first bad index for a write is
    // 4.
    for (int32_t index : {-1, 3})
        EXPECT_TRUE(Raises<EArrayError>([&] { array.Items(index); }, IndexError(index)));
    for (int32_t index : {-1, 4})
        EXPECT_TRUE(
            Raises<EArrayError>([&] { array.SetItems(index, this->V(5)); }, IndexError(index)));
    EXPECT_EQ(Snapshot(array), before);
}

TYPED_TEST(NumericArrayTest, InsertionMakesTheCapacityExactlyOneMoreThanTheCount) {
    TypeParam array(100);
    // Add returns the new element's position, 0, unlike TIndexArray::Add, which returns the new
    // count. The insertion also gives up the 100 reserved places, so reserving capacity ahead of a
    // run of Add calls does not last beyond the first.
    EXPECT_EQ(array.Add(this->V(0)), 0);
    EXPECT_EQ(array.Capacity(), 1); // shrunk to fit
    array.Add(this->V(1));
    EXPECT_EQ(array.Capacity(), 2);
    array.SetCapacity(10);
    array.InsertAt(0, this->V(2));
    EXPECT_EQ(array.Capacity(), 3) << "shrunk from 10";
}

TYPED_TEST(NumericArrayTest, InsertAtPutsTheValueAtItsPosition) {
    struct Case {
        int32_t Index;
        std::initializer_list<int> Expected; // ranks
    };
    // Index 3 equals the count, so the last case is an append. The first two have to move later
    // elements up by one place.
    const Case cases[] = {{0, {9, 0, 1, 2}}, {1, {0, 9, 1, 2}}, {3, {0, 1, 2, 9}}};
    for (const Case& c : cases) {
        TypeParam array;
        this->Fill(array, {0, 1, 2});
        array.InsertAt(c.Index, this->V(9));
        EXPECT_EQ(Elements(array), this->Vs(c.Expected)) << "at " << c.Index;
    }
}

TYPED_TEST(NumericArrayTest, InsertAtOutsideZeroToCountIsRefused) {
    TypeParam array;
    this->Fill(array, {0, 1});
    const auto before = Snapshot(array);
    // With two elements the valid positions are 0, 1 and 2, so 3 is the first one beyond an
    // append.
    for (int32_t index : {-1, 3}) {
        EXPECT_TRUE(
            Raises<EArrayError>([&] { array.InsertAt(index, this->V(5)); }, IndexError(index)));
        EXPECT_EQ(Snapshot(array), before);
    }
}

TYPED_TEST(NumericArrayTest, DeleteMovesTheLaterElementsDown) {
    struct Case {
        int32_t Index;
        std::initializer_list<int> Expected;
    };
    const Case cases[] = {{0, {1, 2, 3}}, {2, {0, 1, 3}}, {3, {0, 1, 2}}};
    for (const Case& c : cases) {
        TypeParam array;
        this->Fill(array, {0, 1, 2, 3});
        array.Delete(c.Index);
        EXPECT_EQ(Elements(array), this->Vs(c.Expected)) << "delete " << c.Index;
        // Filling four values left a capacity of 4, and it stays 4 with three elements. Deletion
        // gives back no memory, in contrast to insertion, which refits the block.
        EXPECT_EQ(array.Capacity(), 4) << "delete keeps the block";
    }
}

TYPED_TEST(NumericArrayTest, DeleteOutOfRangeIsRefused) {
    TypeParam array;
    this->Fill(array, {0, 1});
    const auto before = Snapshot(array);
    for (int32_t index : {-1, 2}) {
        EXPECT_TRUE(Raises<EArrayError>([&] { array.Delete(index); }, IndexError(index)));
        EXPECT_EQ(Snapshot(array), before);
    }
}

TYPED_TEST(NumericArrayTest, ClearFreesTheBlockUnlessAlreadyEmpty) {
    // Clear acts on the element count: with nothing stored it leaves the reserved block alone,
    // whereas clearing a filled array brings the capacity down to 0.
    TypeParam empty(100);
    empty.Clear();
    EXPECT_EQ(empty.Capacity(), 100) << "an empty array keeps its block";

    TypeParam filled;
    this->Fill(filled, {0, 1, 2});
    filled.Clear();
    EXPECT_EQ(filled.Count(), 0);
    EXPECT_EQ(filled.Capacity(), 0);
    filled.Add(this->V(4)); // usable again
    EXPECT_EQ(Elements(filled), this->Vs({4}));
}

TYPED_TEST(NumericArrayTest, SetCapacityKeepsTheElementsAndRefusesOutOfRange) {
    TypeParam array;
    this->Fill(array, {0, 1, 2});
    array.SetCapacity(1000);
    EXPECT_EQ(array.Capacity(), 1000);
    array.SetCapacity(3);
    EXPECT_EQ(Elements(array), this->Vs({0, 1, 2}));

    const auto before = Snapshot(array);
    // The three refusals are a capacity below the three elements held, a negative one, and one
    // past the maximum. Shrinking to exactly the count, as above, is allowed.
    for (int32_t capacity : {2, -1, TBaseArray::MaxCapacity + 1}) {
        EXPECT_TRUE(
            Raises<EArrayError>([&] { array.SetCapacity(capacity); }, IndexError(capacity)));
        EXPECT_EQ(Snapshot(array), before);
    }
    // The message prints the refused number, which also pins MaxCapacity at 134,217,727.
    EXPECT_EQ(IndexError(TBaseArray::MaxCapacity + 1),
              QStringLiteral("陣列序超出範圍 : 134217728"));
}

TYPED_TEST(NumericArrayTest, SortedAddFollowsTheDuplicatesRule) {
    struct Case {
        TDuplicates Rule;
        std::initializer_list<int> Added;    // ranks added in order
        int32_t LastIndex;                   // what the last Add returned
        std::initializer_list<int> Expected; // elements afterwards
    };
    // Under dupIgnore a repeat returns the position of the element already there: adding 5 to {3,
    // 5} gives 1. Under dupAccept the repeat goes in front of its equals, so adding 5 to {3, 5, 5}
    // also returns 1 but leaves four elements.
    const Case cases[] = {
        {dupIgnore, {5, 3, 5}, 1, {3, 5}},    {dupIgnore, {5, 3, 7, 1}, 0, {1, 3, 5, 7}},
        {dupAccept, {3, 5, 5}, 1, {3, 5, 5}}, {dupAccept, {5, 5, 3, 5}, 1, {3, 5, 5, 5}},
        {dupError, {7, 3, 5}, 1, {3, 5, 7}},
    };
    for (const Case& c : cases) {
        TypeParam array;
        // Both settings are made while the array is empty, because turning Sorted on does not
        // reorder elements that are already stored.
        array.SetSorted(true);
        array.SetDuplicates(c.Rule);
        int32_t last = -1;
        for (int r : c.Added)
            last = array.Add(this->V(r));
        EXPECT_EQ(last, c.LastIndex) << "rule " << int(c.Rule);
        EXPECT_EQ(Elements(array), this->Vs(c.Expected)) << "rule " << int(c.Rule);
    }
}

TYPED_TEST(NumericArrayTest, SortedAddOfARepeatUnderTheErrorRuleIsRefused) {
    TypeParam array;
    array.SetSorted(true);
    array.SetDuplicates(dupError);
    this->Fill(array, {3, 5});
    const auto before = Snapshot(array);
    EXPECT_TRUE(Raises<EArrayError>([&] { array.Add(this->V(5)); }, kDuplicateItem));
    EXPECT_EQ(Snapshot(array), before);
}

TYPED_TEST(NumericArrayTest, FindGivesThePositionOrTheInsertionPoint) {
    struct Case {
        std::initializer_list<int> Elements;
        TDuplicates Rule;
        int Sought;
        bool Found;
        int32_t Index;
    };
    // When the value is missing, the index is where it would have to go to keep the order: 4
    // belongs at 1 in {3, 5, 7}, and 9 at 3, the end. Among equals under dupAccept, the search
    // goes on to the first one instead of stopping at whichever it meets.
    const Case cases[] = {
        {{}, dupIgnore, 5, false, 0},
        {{3, 5, 7}, dupIgnore, 1, false, 0},
        {{3, 5, 7}, dupIgnore, 4, false, 1},
        {{3, 5, 7}, dupIgnore, 9, false, 3},
        {{3, 5, 7}, dupIgnore, 7, true, 2},
        {{3, 5, 7}, dupIgnore, 3, true, 0},
        {{1, 5, 5, 5, 5, 9}, dupAccept, 5, true, 1}, // the first equal element
        {{5, 5, 5}, dupAccept, 5, true, 0},
    };
    for (const Case& c : cases) {
        TypeParam array;
        array.SetSorted(true);
        // Filling under dupAccept lets the repeated values in. The rule under test is set
        // afterwards and so affects the search alone.
        array.SetDuplicates(dupAccept);
        this->Fill(array, c.Elements);
        array.SetDuplicates(c.Rule);
        // The starting value of -7 is no valid result, so a Find that left the index unwritten on
        // a miss would fail the check.
        int32_t index = -7;
        EXPECT_EQ(array.Find(this->V(c.Sought), index), c.Found) << "seek " << c.Sought;
        EXPECT_EQ(index, c.Index) << "seek " << c.Sought;
    }
}

TYPED_TEST(NumericArrayTest, IndexOfFindsTheFirstEqualElement) {
    TypeParam unsorted;
    this->Fill(unsorted, {7, 3, 7, 5});
    EXPECT_EQ(unsorted.IndexOf(this->V(7)), 0);
    EXPECT_EQ(unsorted.IndexOf(this->V(5)), 3);
    // A missing value gives -1 in both modes. The insertion point that Find reports for a sorted
    // array does not come through here.
    EXPECT_EQ(unsorted.IndexOf(this->V(4)), -1);

    TypeParam sorted;
    sorted.SetSorted(true);
    this->Fill(sorted, {7, 3, 5});
    EXPECT_EQ(sorted.IndexOf(this->V(7)), 2);
    EXPECT_EQ(sorted.IndexOf(this->V(4)), -1);
    EXPECT_EQ(TypeParam().IndexOf(this->V(1)), -1);
}

TYPED_TEST(NumericArrayTest, ExchangeAndSortDoNothing) {
    TypeParam array;
    this->Fill(array, {7, 3, 5});
    // Sorted is a statement about the order, not a request to establish it: the elements stay 7,
    // 3, 5 even after Sort. A caller has to set it on an empty array or on elements already in
    // order, or the binary search works on wrong ground.
    array.SetSorted(true);
    array.Exchange(0, 2);
    array.Sort();
    EXPECT_EQ(Elements(array), this->Vs({7, 3, 5}));
}

TYPED_TEST(NumericArrayTest, AssignAddsTheSourceUnderTheDestinationsRules) {
    TypeParam source;
    this->Fill(source, {2, 1, 2});

    TypeParam plain;
    this->Fill(plain, {9, 9, 9, 9});
    // The unsorted destination takes 2, 1, 2 as they come. The sorted one further down, under the
    // default dupIgnore, orders them and drops the second 2, since its own settings apply and not
    // the source's.
    plain.Assign(&source);
    EXPECT_EQ(Elements(plain), this->Vs({2, 1, 2}));
    EXPECT_EQ(plain.Capacity(), 3) << "the old block is freed, then every insertion fits";

    TypeParam sorted(100);
    sorted.SetSorted(true);
    sorted.Assign(&source);
    EXPECT_EQ(Elements(sorted), this->Vs({1, 2}));
    EXPECT_EQ(sorted.Capacity(), 2);

    TypeParam self;
    this->Fill(self, {4, 3});
    // Freeing the old elements before reading the source would lose both lists here, because they
    // are the same object.
    self.Assign(&self);
    EXPECT_EQ(Elements(self), this->Vs({4, 3}));
}

TYPED_TEST(NumericArrayTest, AssignRefusedByTheErrorRuleLeavesTheDestination) {
    TypeParam source;
    this->Fill(source, {2, 1, 2});
    TypeParam destination;
    this->Fill(destination, {8, 9});
    // The values 8 and 9 are already in order, so turning Sorted on after filling is valid.
    destination.SetSorted(true);
    destination.SetDuplicates(dupError);
    const auto before = Snapshot(destination);
    // The clash comes at the third source value, after 2 and 1 have been accepted. The destination
    // must still end up with 8 and 9, so its old contents cannot be given up until the last value
    // has gone in.
    EXPECT_TRUE(Raises<EArrayError>([&] { destination.Assign(&source); }, kDuplicateItem));
    EXPECT_EQ(Snapshot(destination), before);
}

TYPED_TEST(NumericArrayTest, AssignFromAnotherClassRaisesTheAssignmentError) {
    TypeParam destination;
    this->Fill(destination, {1});
    TStringArray strings;
    const QString expected =
        QStringLiteral("Cannot assign a TStringArray to a %1").arg(destination.ClassName());
    // The refusal depends on the class and not on the contents, since the string array is empty.
    EXPECT_TRUE(Raises<EConvertError>([&] { destination.Assign(&strings); }, expected));
    EXPECT_EQ(Elements(destination), this->Vs({1}));
}

TYPED_TEST(NumericArrayTest, AReplacementComparerGovernsSortedAdd) {
    using T = typename TypeParam::ValueType;
    TypeParam array;
    // Swapping the signs makes the order descending. The same comparer also decides equality, so
    // the second 3 is dropped as a repeat, and IndexOf has to search with it to find 1 at position
    // 2.
    array.SetCompareProc(
        [](T Item, T Value) { return Item < Value ? 1 : (Item > Value ? -1 : 0); });
    array.SetSorted(true);
    this->Fill(array, {1, 3, 2, 3});
    EXPECT_EQ(Elements(array), this->Vs({3, 2, 1}));
    EXPECT_EQ(array.IndexOf(this->V(1)), 2);
    EXPECT_GT(array.CompareProc()(this->V(1), this->V(2)), 0);
    // The stored elements remain in descending order while the default comparer expects ascending,
    // so from here the test calls the comparer directly and no longer searches the array.
    array.SetCompareProc(nullptr); // back to the default
    EXPECT_LT(array.CompareProc()(this->V(1), this->V(2)), 0);
}

TYPED_TEST(NumericArrayTest, TheBlockIsCountedInMemoryInUseWhileItExists) {
    const int64_t start = MemoryInUse();
    {
        TypeParam array(10);
        const int64_t itemSize = array.ItemSize();
        // For a 4-byte item the readings in this block are 40, 200, 8, 40 and 20 bytes. The fourth
        // covers two arrays of five items, and the last is the source alone after the other is
        // cleared.
        EXPECT_EQ(MemoryInUse() - start, 10 * itemSize);
        array.SetCapacity(50);
        EXPECT_EQ(MemoryInUse() - start, 50 * itemSize);
        this->Fill(array, {1, 2}); // insertion fits the block to 2
        EXPECT_EQ(MemoryInUse() - start, 2 * itemSize);
        TypeParam source;
        this->Fill(source, {1, 2, 3, 4, 5});
        array.Assign(&source); // the old block goes, the refilled one counts
        EXPECT_EQ(MemoryInUse() - start, 2 * 5 * itemSize);
        array.Clear();
        EXPECT_EQ(MemoryInUse() - start, 5 * itemSize);
    }
    EXPECT_EQ(MemoryInUse(), start);
}

TEST(NumericArrays, ClassNamesAreTheSystemsNames) {
    EXPECT_EQ(TSmallIntArray().ClassName(), QStringLiteral("TSmallIntArray"));
    EXPECT_EQ(TCurrencyArray().ClassName(), QStringLiteral("TCurrencyArray"));
    EXPECT_TRUE(Raises<EConvertError>(
        [] {
            TIntArray ints;
            TSmallIntArray smalls;
            // Assignment is refused between numeric classes as well, even though any smallint
            // would fit in an int.
            ints.Assign(&smalls);
        },
        QStringLiteral("Cannot assign a TSmallIntArray to a TIntArray")));
}

// ---- Each member's comparer

TEST(NumericComparers, SignOfEachDefaultComparer) {
    struct Case {
        const char* Name;
        int Result;
        int Sign; // -1, 0 or 1
    };
    // The integer extremes would overflow if subtracted in their own width. The two large currency
    // values differ by 1 and lie above 2^53, so a comparison through double would call them equal.
    // The float tolerances are absolute: they matter near zero, while 1.0 and 1.0 + 1e-15 still
    // differ.
    const Case cases[] = {
        {"smallint extremes", CompareSmallInt(-32768, 32767), -1},
        {"smallint equal", CompareSmallInt(-5, -5), 0},
        {"smallint difference", CompareSmallInt(7, 3), 1},
        {"int extremes", CompareInt(std::numeric_limits<int32_t>::min(), 1), -1},
        {"int above", CompareInt(std::numeric_limits<int32_t>::max(), -1), 1},
        {"single below tolerance", CompareSingle(5e-31f, 0.0f), 0},
        {"single above tolerance", CompareSingle(2e-30f, 0.0f), 1},
        {"single negative", CompareSingle(-1.5f, 1.5f), -1},
        {"double below tolerance", CompareDouble(0.0, 5e-101), 0},
        {"double above tolerance", CompareDouble(0.0, 2e-100), -1},
        {"double ordinary", CompareDouble(1.0, 1.0 + 1e-15), -1},
        {"currency one apart", CompareCurrency(123456789012345678, 123456789012345677), 1},
        {"currency extremes",
         CompareCurrency(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()),
         -1},
        {"word null before false", CompareWord(2, 0), -1},
        {"word false before true", CompareWord(0, 65535), -1},
        {"word null equals null", CompareWord(2, 2), 0},
        {"word true after null", CompareWord(65535, 2), 1},
    };
    for (const Case& c : cases) {
        // Comparers promise a sign and not a size, so results are reduced to -1, 0 or 1 before
        // checking. CompareSmallInt(7, 3), for one, returns 4.
        const int sign = c.Result < 0 ? -1 : (c.Result > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.Sign) << c.Name;
    }
    EXPECT_EQ(CompareSmallInt(7, 3), 4) << "the smallint comparer is the difference";
    EXPECT_EQ(CompareInt(7, 3), 1) << "the integer comparer is -1, 0 or 1";
}

TEST(NumericComparers, FloatToleranceMakesNearValuesEqualForSearchAndDuplicates) {
    TSingleArray singles;
    singles.SetSorted(true);
    singles.Add(0.0f);
    // The value lies within the tolerance of the stored 0.0, so the default dupIgnore rule returns
    // position 0 and discards it.
    EXPECT_EQ(singles.Add(5e-31f), 0) << "ignored as a repeat";
    EXPECT_EQ(singles.Count(), 1);
    EXPECT_EQ(singles.IndexOf(-5e-31f), 0);
    EXPECT_EQ(singles.IndexOf(2e-30f), -1);

    TDoubleArray doubles;
    doubles.Add(1e-101);
    // This array is not sorted yet, which shows that the plain search uses the tolerant comparer
    // too and not operator==.
    EXPECT_EQ(doubles.IndexOf(0.0), 0);
    EXPECT_EQ(doubles.IndexOf(1e-99), -1);
    doubles.SetDuplicates(dupError);
    doubles.SetSorted(true);
    // The two values differ by 2e-101, which is inside the tolerance, so they count as duplicates
    // although their signs differ.
    EXPECT_TRUE(Raises<EArrayError>([&] { doubles.Add(-1e-101); }, kDuplicateItem));
}

TEST(NumericComparers, SortedWordArrayOrdersNullFalseTrue) {
    TWordArray words;
    words.SetSorted(true);
    // Plain numeric order would give 0, 2, 65535. The word comparer puts code 2 first.
    for (uint16_t code : {65535, 0, 2})
        words.Add(code);
    EXPECT_EQ(Elements(words), (std::vector<uint16_t>{2, 0, 65535}));
}

TEST(NumericComparers, SortedSmallIntAndCurrencyArraysHandleTheirExtremes) {
    TSmallIntArray smalls;
    smalls.SetSorted(true);
    // The widest difference, 32767 - (-32768) = 65535, does not fit in 16 bits. The comparer's int
    // result keeps the sign right.
    for (int16_t v : {int16_t(32767), int16_t(-32768), int16_t(0), int16_t(-1)})
        smalls.Add(v);
    EXPECT_EQ(Elements(smalls), (std::vector<int16_t>{-32768, -1, 0, 32767}));

    TCurrencyArray amounts;
    amounts.SetSorted(true);
    const int64_t big = std::numeric_limits<int64_t>::max();
    // As doubles, big and big - 1 round to the same number, and the default rule would then drop
    // one as a repeat. Subtracting big from -big would overflow 64 bits. Four elements in the
    // right order rule out both shortcuts.
    for (int64_t v : {big, -big, int64_t(0), big - 1})
        amounts.Add(v);
    EXPECT_EQ(Elements(amounts), (std::vector<int64_t>{-big, 0, big - 1, big}));
}

} // namespace

} // namespace pivra
