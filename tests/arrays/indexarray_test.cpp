// TIndexArray: sizing, adding owned cell keys, growth on demand, the memory guard, and that its
// reference block leaves MemoryInUse when it is freed.

#include "arrays/arraytesting.h"
#include "arrays/indexarray.h"

#include <memory>

namespace pivra {

namespace {

// Writing at Count() appends, and the capacity is set to the number of entries beforehand, so no
// write finds the array full and grows it. A key of n entries therefore holds exactly 2n bytes,
// which the memory sums in the tests below depend on.
std::unique_ptr<TSmallIntArray> Key(std::initializer_list<int16_t> Entries) {
    auto key = std::make_unique<TSmallIntArray>(int32_t(Entries.size()));
    for (int16_t e : Entries)
        key->SetItems(key->Count(), e);
    return key;
}

// Bundles the three figures so that one comparison shows a refused call changed none of them. The
// defaulted operator== compares member by member.
struct TIndexState {
    int32_t Count;
    int32_t Capacity;
    int64_t MemorySize;
    bool operator==(const TIndexState&) const = default;
};

TIndexState State(const TIndexArray& Array) {
    return {Array.Count(), Array.Capacity(), Array.MemorySize()};
}

TEST(IndexArray, StartsEmpty) {
    TIndexArray index;
    EXPECT_EQ(State(index), (TIndexState{0, 0, 0}));
    EXPECT_FALSE(index.GrowOnDemand());
}

TEST(IndexArray, SetSizeMakesRoomAndCountsFourBytesAReference) {
    // MemoryInUse is a running count shared by the arrays, so the test measures the difference
    // from a starting reading rather than an absolute value.
    const int64_t start = MemoryInUse();
    TIndexArray index;
    index.SetSize(9);
    EXPECT_EQ(State(index), (TIndexState{0, 9, 36}));
    EXPECT_EQ(MemoryInUse() - start, 36);
}

TEST(IndexArray, AddStoresTheKeyAndReturnsTheNewCount) {
    TIndexArray index;
    index.SetSize(3);
    auto first = Key({1, -1});
    // The address has to be read before the move, because a moved-from unique_ptr is null.
    // Comparing it later shows that ownership passed to the index without a copy.
    const TSmallIntArray* firstAddress = first.get();
    EXPECT_EQ(index.Add(std::move(first)), 1);
    EXPECT_EQ(index.Add(Key({0, 2, 5})), 2);
    EXPECT_EQ(&index.Items(0), firstAddress) << "the array itself is kept, not a copy";
    EXPECT_EQ(Elements(index.Items(1)), (std::vector<int16_t>{0, 2, 5}));
    // The block, then each key's Capacity x ItemSize as it was when added.
    EXPECT_EQ(index.MemorySize(), 3 * 4 + 2 * 2 + 3 * 2);
}

TEST(IndexArray, ItemsOutOfRangeIsTheIndexError) {
    TIndexArray index;
    index.SetSize(2);
    index.Add(Key({1}));
    // The range follows Count, not Capacity: with one key in a block of two, index 1 has room but
    // no key and is refused just like -1 and 2.
    for (int32_t i : {-1, 1, 2})
        EXPECT_TRUE(Raises<EArrayError>([&] { index.Items(i); }, IndexError(i))) << i;
}

TEST(IndexArray, AFullArrayGrowsOnlyWhenAllowed) {
    TIndexArray index;
    index.SetSize(2);
    index.Add(Key({1}));
    index.Add(Key({2}));
    const TIndexState full = State(index);
    // The error carries 2, the position the third key would have taken, which equals both Count
    // and Capacity here.
    EXPECT_TRUE(Raises<EArrayError>([&] { index.Add(Key({3})); }, IndexError(2)));
    EXPECT_EQ(State(index), full);

    index.SetGrowOnDemand(true);
    // This reading comes before the key is built, so the difference covers the key's 2 bytes as
    // well as the 16 bytes for four more references, 18 in total.
    const int64_t inUse = MemoryInUse();
    EXPECT_EQ(index.Add(Key({3})), 3);
    EXPECT_EQ(index.Capacity(), 6); // 2 + 4
    EXPECT_EQ(index.MemorySize(), full.MemorySize + 4 * 4 + 2);
    EXPECT_EQ(MemoryInUse() - inUse, 4 * 4 + 2) << "the grown block and the added key";
    EXPECT_EQ(Elements(index.Items(2)), (std::vector<int16_t>{3}));
}

TEST(IndexArray, GrowTakesTheTypedArraysStep) {
    TIndexArray index;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 8; ++i) {
        index.Grow();
        capacities.push_back(index.Capacity());
    }
    // The step is 4 up to a capacity of 8, then 16 up to 64, then a quarter of the capacity: 12 +
    // 16 = 28, and 76 + 19 = 95.
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95}));
    EXPECT_EQ(index.MemorySize(), 95 * 4);
}

TEST(IndexArray, AMissingKeyIsRefused) {
    TIndexArray index;
    // Room for one key is made first, so the refusal comes from the null pointer and not from a
    // full array.
    index.SetSize(1);
    EXPECT_TRUE(
        Raises<EArrayError>([&] { index.Add(nullptr); }, QStringLiteral("General array error.")));
    EXPECT_EQ(index.Count(), 0);
}

TEST(IndexArray, SetSizeBelowTheCountIsRefused) {
    TIndexArray index;
    index.SetSize(2);
    index.Add(Key({1}));
    index.Add(Key({2}));
    const TIndexState before = State(index);
    // Two keys are held, so a size of 1 would drop one of them. The error names the requested
    // size, not the count.
    EXPECT_TRUE(Raises<EArrayError>([&] { index.SetSize(1); }, IndexError(1)));
    EXPECT_EQ(State(index), before);
}

TEST(IndexArray, TheGuardRefusesSetSizeAndGrowWithoutChangingAnything) {
    TIndexArray index;
    index.SetSize(4);
    index.Add(Key({1}));
    const TIndexState before = State(index);
    const int64_t inUse = MemoryInUse();
    {
        // This leaves 999 x 4 = 3,996 bytes beyond what is already counted, while 1,000 references
        // need 4,000, so the request misses by a single reference.
        TScopedMemoryLimit limit(MemoryInUse() + 999 * TIndexArray::ReferenceSize);
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { index.SetSize(1000); }, kLowCapacity));
    }
    {
        // A limit equal to the current heap reading leaves no room for a further block, so even
        // the smallest growth step is refused.
        TScopedMemoryLimit limit(HeapInUse());
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { index.Grow(); }, kLowCapacity));
    }
    EXPECT_EQ(State(index), before);
    EXPECT_EQ(MemoryInUse(), inUse);
    index.SetSize(1000); // fits under the measured limit
    EXPECT_EQ(index.Capacity(), 1000);
}

// Regression: destroyed index arrays used to leave their reference blocks in MemoryInUse, and
// growing took the old block off only on the way to a refusal.
TEST(IndexArray, ManyArraysCreatedGrownAndDestroyedLeaveMemoryInUseWhereItWas) {
    const int64_t start = MemoryInUse();
    for (int i = 0; i < 1000; ++i) {
        TIndexArray index;
        // Starting capacities run from 10 to 14, so 40 keys force two growths in each round, for
        // example 10 to 26 to 42. That exercises the release of replaced blocks as well as the
        // final one.
        index.SetSize(10 + i % 5);
        index.SetGrowOnDemand(true);
        for (int k = 0; k < 40; ++k)
            index.Add(Key({int16_t(k), -1}));
    }
    EXPECT_EQ(MemoryInUse(), start);
}

} // namespace

} // namespace pivra
