// TThreadCustomArray: AddUnique, the lock held across a caller's operations, and concurrent use.

#include "arrays/arraytesting.h"
#include "arrays/threadcustomarray.h"

#include <atomic>
#include <thread>
#include <vector>

namespace pivra {

namespace {

TEST(ThreadCustomArray, AddUniqueAddsOnlyNewValues) {
    TThreadCustomArray array(0, varInteger);
    // AddUnique answers with the index of the new element, or -1 when the value was present and
    // nothing was added.
    EXPECT_EQ(array.AddUnique(Variant(int32_t(7))), 0);
    EXPECT_EQ(array.AddUnique(Variant(int32_t(9))), 1);
    EXPECT_EQ(array.AddUnique(Variant(int32_t(7))), -1) << "already present";
    // Lock hands out the inner array itself. The reference is meant for use up to the matching
    // Unlock, since other threads may change the array after that.
    TCustomArray& inner = array.Lock();
    EXPECT_EQ(inner.Count(), 2);
    array.Unlock();
    Variant value;
    array.GetValue(1, value);
    EXPECT_EQ(value.AsInteger(), 9);
    // Two integers of 4 bytes make 8, so no spare slots are counted.
    EXPECT_EQ(array.MemoryUsage(), 2 * 4);
}

TEST(ThreadCustomArray, AddUniqueOnASortedInnerArrayReturnsTheSortedPosition) {
    TThreadCustomArray array(0, varString);
    // The inner array's own settings are reached through the lock, and the flag has to be set
    // before the first value is added.
    array.Lock().SetSorted();
    array.Unlock();
    EXPECT_EQ(array.AddUnique(Variant("pear")), 0);
    // Apple sorts first and takes position 0, moving pear to 1. The second pear is then found
    // there, yet the answer is -1 and not its position.
    EXPECT_EQ(array.AddUnique(Variant("apple")), 0);
    EXPECT_EQ(array.AddUnique(Variant("pear")), -1);
}

TEST(ThreadCustomArray, UnsupportedTypeIsRefusedAtCreation) {
    EXPECT_TRUE(Raises<EUnsupportedTypeError>([] { TThreadCustomArray array(4, varOleStr); },
                                              QStringLiteral("不支援資料型態 : OleStr")));
}

TEST(ThreadCustomArray, ConcurrentAddUniqueAddsEachValueOnce) {
    TThreadCustomArray array(0, varInteger);
    std::atomic<int> added{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // 7 and 500 share no factor, so i from 0 to 499 reaches every remainder exactly
                // once. Adding t only shifts the starting point, which makes the threads offer the
                // same values at different moments.
                const int32_t value = (i * 7 + t) % 500; // every thread offers all 500 values
                // The counter is atomic because the threads raise it outside the array's lock. Of
                // 4000 calls exactly 500 may succeed, one for each value.
                if (array.AddUnique(Variant(value)) != -1) ++added;
            }
        });
    }
    // The threads use the array and the counter by reference, so they have to finish before either
    // is read or goes out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(added.load(), 500);
    TCustomArray& inner = array.Lock();
    EXPECT_EQ(inner.Count(), 500);
    array.Unlock();
}

TEST(ThreadCustomArray, LockHoldsOtherOperationsBackUntilUnlock) {
    TThreadCustomArray array(0, varInteger);
    TCustomArray& inner = array.Lock();
    // -2 is neither an index nor the -1 of a refused value, so a result that was never written
    // cannot pass.
    int32_t otherIndex = -2;
    // Started while the lock is held: its AddUnique has to wait, whenever the thread is scheduled.
    std::thread other([&] { otherIndex = array.AddUnique(Variant(int32_t(100))); });
    // Whenever the other thread gets to run, it cannot add before these three.
    for (int32_t v : {1, 2, 3})
        inner.Add(Variant(v));
    // Must come before the join. The other thread needs the lock to finish, so joining first would
    // wait forever.
    array.Unlock();
    other.join();
    EXPECT_EQ(otherIndex, 3);
}

TEST(MemoryGuard, ArraysGrowingOnManyThreadsKeepTheCountBalanced) {
    const int64_t start = MemoryInUse();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Each thread has its own arrays, so what they share is the memory count. An update lost
        // between threads would leave it different from the starting value once the arrays are
        // destroyed.
        threads.emplace_back([] {
            TIntArray numbers;
            for (int i = 0; i < 20000; ++i)
                numbers.Add(i);
            TStringArray strings;
            for (int i = 0; i < 2000; ++i)
                strings.Add(QString::number(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(MemoryInUse(), start);
}

} // namespace

} // namespace pivra
