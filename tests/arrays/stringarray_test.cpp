// TStringArray: growth by the Grow step, sorted insertion and its messages, insertion by
// position, exchange, sort and assignment.

#include "arrays/arraytesting.h"
#include "arrays/numericarrays.h"
#include "arrays/stringarray.h"
#include "platform/variant.h"

#include <QStringList>
#include <algorithm>
#include <random>

namespace pivra {

namespace {

// The two refusal texts are passed to Raises next to the exception type, so rewording either
// message in the array breaks these tests even when the refusal itself still happens.
const QString kStringDuplicates = QStringLiteral("String list does not allow duplicates.");
const QString kSortedInsert = QStringLiteral("Operation not allowed on sorted string list.");

using Strings = std::vector<QString>;

// Turns a braced string list into the vector that Elements(array) is compared with. An empty list
// gives an empty vector.
Strings S(const QStringList& List) {
    return Strings(List.begin(), List.end());
}

// Goes through Add, so the rules in force at that moment decide the result: an unsorted array
// keeps the order of Values, a sorted one places each value by comparison and may drop or refuse a
// repeat. Set the flags first when a test depends on them.
void Fill(TStringArray& Array, const QStringList& Values) {
    for (const QString& v : Values)
        Array.Add(v);
}

// Follows the comparer convention of a negative, zero or positive result. Zero makes two spellings
// the same element for both searching and the duplicates rule.
int CaseInsensitive(const QString& Item, const QString& Value) {
    return Item.compare(Value, Qt::CaseInsensitive);
}

TEST(StringArray, StartsEmptyWithItemSizeEight) {
    TStringArray array(6);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 6);
    EXPECT_EQ(array.ItemSize(), 8);
    EXPECT_FALSE(array.Sorted());
}

// The block grows by 4 while it is small (0 to 4, 8 and 12) and by 16 from 12 on (28, then 44).
// Thirty elements are just enough to show the last step, because the 29th no longer fits in 28.
TEST(StringArray, InsertionGrowsByTheStepAndNeverShrinks) {
    TStringArray array;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 30; ++i) {
        const int32_t before = array.Capacity();
        EXPECT_EQ(array.Add(QString::number(i)), i);
        // Recording changes rather than every capacity yields the bare growth sequence. A capacity
        // that went down would also be recorded and would fail the comparison.
        if (array.Capacity() != before) capacities.push_back(array.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44}));
    EXPECT_EQ(array.Items(29), QStringLiteral("29"));

    TStringArray roomy(100);
    roomy.Add(QStringLiteral("x"));
    EXPECT_EQ(roomy.Capacity(), 100) << "unlike the numeric insertion, no exact fit";
}

TEST(StringArray, SortedAddFollowsTheDuplicatesRule) {
    // LastIndex is what the final Add of the case returns, which is not always the end of the
    // array: a sorted Add answers with the position of the value.
    struct Case {
        TDuplicates Rule;
        QStringList Added;
        int32_t LastIndex;
        QStringList Expected;
    };
    // In the first case pear goes to 0, apple takes 0 and pushes pear to 1, and the repeated pear
    // is answered with the existing 1. In the second the repeated pear is stored too, at 1, ahead
    // of its equal. In the third each new value sorts before the others, so the last index is 0.
    const Case cases[] = {
        {dupIgnore, {"pear", "apple", "pear"}, 1, {"apple", "pear"}},
        {dupAccept, {"apple", "pear", "pear"}, 1, {"apple", "pear", "pear"}},
        {dupError, {"pear", "fig", "apple"}, 0, {"apple", "fig", "pear"}},
    };
    for (const Case& c : cases) {
        TStringArray array;
        // Both settings come before the first Add. Switching the flag on later would not reorder
        // what is already stored.
        array.SetSorted(true);
        array.SetDuplicates(c.Rule);
        int32_t last = -1;
        for (const QString& s : c.Added)
            last = array.Add(s);
        EXPECT_EQ(last, c.LastIndex) << "rule " << int(c.Rule);
        EXPECT_EQ(Elements(array), S(c.Expected)) << "rule " << int(c.Rule);
    }
}

TEST(StringArray, SortedAddOfARepeatUnderTheErrorRuleIsRefused) {
    TStringArray array;
    array.SetSorted(true);
    array.SetDuplicates(dupError);
    Fill(array, {"apple", "pear"});
    // The snapshot is compared after the exception, so a refused Add may not leave a half-opened
    // slot or a changed count behind.
    const auto before = Snapshot(array);
    EXPECT_TRUE(Raises<EArrayError>([&] { array.Add(QStringLiteral("pear")); }, kStringDuplicates));
    EXPECT_EQ(Snapshot(array), before);
}

TEST(StringArray, FindAndIndexOf) {
    TStringArray sorted;
    sorted.SetSorted(true);
    // Starts at a value Find does not report here, so the 0 expected for the empty array must have
    // been written by the failed search.
    int32_t index = -1;
    EXPECT_FALSE(sorted.Find(QStringLiteral("fig"), index));
    EXPECT_EQ(index, 0) << "empty array";
    Fill(sorted, {"fig", "apple", "pear"});
    EXPECT_TRUE(sorted.Find(QStringLiteral("pear"), index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(sorted.Find(QStringLiteral("zucchini"), index));
    EXPECT_EQ(index, 3) << "past every element";
    // A failed Find still reports where the value would be inserted. The array holds apple, fig,
    // pear, and grape belongs between fig at 1 and pear at 2, which gives 2.
    EXPECT_FALSE(sorted.Find(QStringLiteral("grape"), index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(sorted.IndexOf(QStringLiteral("apple")), 0);
    // IndexOf hides the insertion position that Find reports and answers -1 for a missing value.
    EXPECT_EQ(sorted.IndexOf(QStringLiteral("grape")), -1);

    TStringArray unsorted;
    Fill(unsorted, {"pear", "fig", "pear"});
    // Without the sorted flag the first of several equal elements is found: pear stands at 0 and
    // 2, and 0 is returned.
    EXPECT_EQ(unsorted.IndexOf(QStringLiteral("pear")), 0);
    EXPECT_EQ(unsorted.IndexOf(QStringLiteral("fig")), 1);
    EXPECT_EQ(unsorted.IndexOf(QStringLiteral("Pear")), -1) << "case-sensitive";
}

TEST(StringArray, InsertAtConvertsTheValueAndPlacesIt) {
    struct Case {
        int32_t Index;
        Variant Value;
        QStringList Expected;
    };
    // The value is turned into text before it is stored: the integer 42 becomes "42" and true
    // becomes "True". Index 2 equals the count, so the last case appends instead of shifting
    // anything.
    const Case cases[] = {
        {0, Variant(int32_t(42)), {"42", "a", "b"}},
        {1, Variant(QStringLiteral("x")), {"a", "x", "b"}},
        {2, Variant(true), {"a", "b", "True"}},
    };
    for (const Case& c : cases) {
        TStringArray array;
        Fill(array, {"a", "b"});
        array.InsertAt(c.Index, c.Value);
        EXPECT_EQ(Elements(array), S(c.Expected)) << "at " << c.Index;
    }
}

TEST(StringArray, InsertAtRefusals) {
    TStringArray array;
    Fill(array, {"a", "b"});
    const auto before = Snapshot(array);
    // With two elements the valid positions are 0 to 2, so -1 and 3 are the nearest values outside
    // the range on either side.
    for (int32_t index : {-1, 3})
        EXPECT_TRUE(
            Raises<EArrayError>([&] { array.InsertAt(index, Variant("x")); }, IndexError(index)));
    // Position 0 is valid, so the exception can come only from converting Null to text. The
    // unchanged snapshot below shows that no slot was opened before the conversion failed.
    EXPECT_THROW(array.InsertAt(0, Variant::Null()), EVariantTypeCastError);
    EXPECT_EQ(Snapshot(array), before);

    TStringArray sorted;
    sorted.SetSorted(true);
    Fill(sorted, {"a", "c"});
    const auto sortedBefore = Snapshot(sorted);
    // Refused even where the order would be kept, and before the position is looked at.
    for (int32_t index : {1, 7})
        EXPECT_TRUE(
            Raises<EArrayError>([&] { sorted.InsertAt(index, Variant("b")); }, kSortedInsert));
    EXPECT_EQ(Snapshot(sorted), sortedBefore);
}

TEST(StringArray, ItemsOutOfRangeIsTheIndexError) {
    TStringArray array;
    Fill(array, {"a"});
    // Reading is stricter than inserting: with one element, index 1 equals the count and is
    // already out of range.
    for (int32_t index : {-1, 1})
        EXPECT_TRUE(Raises<EArrayError>([&] { array.Items(index); }, IndexError(index)));
}

TEST(StringArray, ExchangeSwapsTwoElements) {
    TStringArray array;
    Fill(array, {"a", "b", "c"});
    array.Exchange(0, 2);
    EXPECT_EQ(Elements(array), S({"c", "b", "a"}));
    // Exchanging an element with itself must leave it intact rather than lose its string.
    array.Exchange(1, 1);
    EXPECT_EQ(Elements(array), S({"c", "b", "a"}));
}

TEST(StringArray, ExchangeOutOfRangeNamesTheBadIndex) {
    struct Case {
        int32_t Index1;
        int32_t Index2;
        int32_t Reported;
    };
    // When both indexes are bad the first one is reported: {-1, 5} names -1 and {4, 9} names 4.
    // When one is bad that one is named, whichever argument it is.
    const Case cases[] = {{0, 3, 3}, {3, 0, 3}, {-1, 1, -1}, {-1, 5, -1}, {4, 9, 4}};
    TStringArray array;
    Fill(array, {"a", "b", "c"});
    const auto before = Snapshot(array);
    for (const Case& c : cases) {
        EXPECT_TRUE(Raises<EArrayError>([&] { array.Exchange(c.Index1, c.Index2); },
                                        IndexError(c.Reported)))
            << c.Index1 << ", " << c.Index2;
    }
    EXPECT_EQ(Snapshot(array), before);
}

TEST(StringArray, SortOnlyWhenTheSortedFlagIsSet) {
    TStringArray array;
    Fill(array, {"pear", "apple", "fig"});
    array.Sort();
    EXPECT_EQ(Elements(array), S({"pear", "apple", "fig"})) << "flag not set: nothing";
    // From here until Sort runs, the flag claims an order the elements do not have. A binary
    // search needs that order, so Sort has to follow when the flag is set on a filled array.
    array.SetSorted(true); // switching it on does not sort
    EXPECT_EQ(Elements(array), S({"pear", "apple", "fig"}));
    array.Sort();
    EXPECT_EQ(Elements(array), S({"apple", "fig", "pear"}));
    EXPECT_EQ(array.IndexOf(QStringLiteral("fig")), 1) << "binary search works after the sort";
}

TEST(StringArray, SortOrdersManyStringsWithRepeats) {
    // A fixed seed makes every run use the same input. Drawing 2000 values from 500 possible ones
    // guarantees repeats.
    std::mt19937 random(7);
    TStringArray array;
    // This comparison orders text the way the plain less-than of std::sort below does, so both
    // sides agree that "10" comes before "9".
    array.SetCompareProc([](const QString& a, const QString& b) { return a.compare(b); });
    Strings expected;
    for (int i = 0; i < 2000; ++i) {
        const QString s = QString::number(random() % 500);
        array.Add(s);
        expected.push_back(s);
    }
    // Set after filling, so the values are appended in random order with their repeats. With the
    // flag on from the start, each Add would place its value at once, and the default duplicates
    // rule would drop the repeats the sort is meant to handle.
    array.SetSorted(true);
    array.Sort();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Elements(array), expected);
}

TEST(StringArray, AReplacementComparerGovernsSearchAndSortedAdd) {
    TStringArray array;
    array.SetCompareProc(CaseInsensitive);
    array.SetSorted(true);
    // PEAR equals Pear under this comparer, so the default duplicates rule drops it and the
    // spelling added first stays.
    Fill(array, {"Pear", "apple", "PEAR", "Fig"});
    EXPECT_EQ(Elements(array), S({"apple", "Fig", "Pear"}));
    EXPECT_EQ(array.IndexOf(QStringLiteral("FIG")), 1);
    EXPECT_EQ(array.CompareProc()(QStringLiteral("a"), QStringLiteral("A")), 0);
    // Passing null brings the default comparison back; the array is not left without a comparer.
    array.SetCompareProc(nullptr);
    EXPECT_NE(array.CompareProc()(QStringLiteral("a"), QStringLiteral("A")), 0)
        << "the default comparison is case-sensitive";
}

TEST(StringArray, DeleteAndClear) {
    TStringArray array;
    Fill(array, {"a", "b", "c"});
    array.Delete(1);
    EXPECT_EQ(Elements(array), S({"a", "c"}));
    // After the deletion two elements remain, so the old last index 2 is now out of range.
    EXPECT_TRUE(Raises<EArrayError>([&] { array.Delete(2); }, IndexError(2)));
    array.Add(QStringLiteral("d"));
    EXPECT_EQ(Elements(array), S({"a", "c", "d"})) << "the vacated slot is reused cleanly";
    // Clear gives the block back as well, so the capacity drops to 0 and not just the count.
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 0);
}

TEST(StringArray, AssignAddsUnderTheDestinationsRules) {
    TStringArray source;
    Fill(source, {"pear", "apple", "pear"});

    TStringArray sorted;
    sorted.SetSorted(true);
    // Assign adds the source's elements one by one under the destination's own flags: pear, apple,
    // pear arrives sorted and without its repeat, although the source is unsorted and keeps both.
    sorted.Assign(&source);
    EXPECT_EQ(Elements(sorted), S({"apple", "pear"}));

    TStringArray strict;
    Fill(strict, {"kiwi"});
    strict.SetSorted(true);
    strict.SetDuplicates(dupError);
    const auto before = Snapshot(strict);
    // The first two source values would be accepted and the third is a repeat. The destination
    // must still hold kiwi afterwards, so a failure partway through may not show in it.
    EXPECT_TRUE(Raises<EArrayError>([&] { strict.Assign(&source); }, kStringDuplicates));
    EXPECT_EQ(Snapshot(strict), before);

    // A source of an unrelated array class is refused with both class names in the message.
    TIntArray numbers;
    EXPECT_TRUE(
        Raises<EConvertError>([&] { strict.Assign(&numbers); },
                              QStringLiteral("Cannot assign a TIntArray to a TStringArray")));
}

TEST(StringArray, TheBlockIsCountedAtEightBytesAnElement) {
    const int64_t start = MemoryInUse();
    {
        TStringArray array;
        // Five elements need the second growth step, 4 and then 8, so 64 bytes are counted. The
        // exact figure also shows that the characters of the strings are not part of it.
        Fill(array, {"a", "b", "c", "d", "e"});
        EXPECT_EQ(MemoryInUse() - start, 8 * 8); // capacity 8
    }
    EXPECT_EQ(MemoryInUse(), start);
}

} // namespace

} // namespace pivra
