// The memory guard: the measured limit, the heap reading, refusals with a lowered limit (and the
// arrays left as they were), and the running count of array blocks.

#include "arrays/arraytesting.h"
#include "arrays/memoryguard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <sys/resource.h>

namespace pivra {

namespace {

constexpr int64_t MiB = 1 << 20;

int64_t MemInfo(const std::string& Name) {
    std::ifstream in("/proc/meminfo");
    std::string key, unit;
    int64_t kilobytes = 0;
    while (in >> key >> kilobytes) {
        std::getline(in, unit);
        if (key == Name + ":") return kilobytes * 1024;
    }
    return -1;
}

// Where THeapBlock publishes its block, so that the compiler cannot leave the allocation out.
void* volatile gHeapBlockSink = nullptr;

// A block of heap memory outside the arrays, touched so that it is really held.
struct THeapBlock {
    explicit THeapBlock(int64_t Bytes) : Data(std::malloc(size_t(Bytes))) {
        std::memset(Data, 1, size_t(Bytes));
        gHeapBlockSink = Data;
    }
    ~THeapBlock() {
        gHeapBlockSink = nullptr;
        std::free(Data);
    }
    void* Data;
};

TEST(MemoryGuard, TheMeasuredLimitIsAvailableMemoryPlusHalfTheFreeSwap) {
    ResetMemoryLimit();
    const int64_t measured = MemoryLimit();
    int64_t now = MemInfo("MemAvailable") + MemInfo("SwapFree") / 2;
    // A process limited below that (ulimit -v, -d) is held to what its limit leaves.
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            now = std::min<int64_t>(now, int64_t(limit.rlim_cur));
    }
    // Measured once, earlier: other processes move the figure, but not by a factor of two.
    EXPECT_GT(measured, now / 2);
    EXPECT_LT(measured, now * 2);
    EXPECT_LE(measured, MemInfo("MemTotal") + MemInfo("SwapTotal"));
    EXPECT_EQ(MemoryLimit(), measured) << "measured once, not on every call";
}

TEST(MemoryGuard, SetAndResetTheLimit) {
    const int64_t measured = MemoryLimit();
    SetMemoryLimit(12345);
    EXPECT_EQ(MemoryLimit(), 12345);
    ResetMemoryLimit();
    EXPECT_EQ(MemoryLimit(), measured);
}

TEST(MemoryGuard, TheHeapReadingSeesABlockComeAndGo) {
    const int64_t before = HeapInUse();
    int64_t during = 0;
    {
        THeapBlock block(64 * MiB);
        during = HeapInUse();
    }
    EXPECT_GE(during - before, 64 * MiB);
    EXPECT_LT(HeapInUse(), during - 32 * MiB);
}

TEST(MemoryGuard, CheckHeapRoomComparesTheHeapPlusTheBlockWithTheLimit) {
    TScopedMemoryLimit limit(HeapInUse() + 64 * MiB);
    EXPECT_NO_THROW(CheckHeapRoom(MiB, MiB));
    EXPECT_TRUE(
        Raises<ELowCapacityError>([] { CheckHeapRoom(128 * MiB, 128 * MiB); }, kLowCapacity));
}

TEST(MemoryGuard, HeapGrowthOutsideTheArraysIsSeen) {
    TScopedMemoryLimit limit(HeapInUse() + 32 * MiB);
    TIntArray numbers;
    {
        THeapBlock block(64 * MiB);
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { numbers.SetCapacity(10); }, kLowCapacity));
    }
    EXPECT_NO_THROW(numbers.SetCapacity(10)) << "the heap is read again before a refusal";
}

TEST(MemoryGuard, CheckAccountedRoomComparesMemoryInUsePlusTheBlockWithTheLimit) {
    TScopedMemoryLimit limit(MemoryInUse() + 1000);
    EXPECT_NO_THROW(CheckAccountedRoom(1000));
    EXPECT_TRUE(Raises<ELowCapacityError>([] { CheckAccountedRoom(1001); }, kLowCapacity));
}

TEST(MemoryGuard, RefusedGrowthLeavesTypedArraysAsTheyWere) {
    TIntArray numbers;
    for (int i = 0; i < 4; ++i)
        numbers.SetItems(i, i); // full at capacity 4
    TStringArray strings;
    for (int i = 0; i < 4; ++i)
        strings.Add(QString::number(i)); // full at capacity 4
    const auto numbersBefore = Snapshot(numbers);
    const auto stringsBefore = Snapshot(strings);
    const int64_t inUse = MemoryInUse();
    {
        TScopedMemoryLimit limit(HeapInUse());
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { numbers.SetCapacity(1000); }, kLowCapacity));
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { numbers.SetItems(4, 9); }, kLowCapacity));
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { numbers.Add(9); }, kLowCapacity));
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { numbers.Grow(); }, kLowCapacity));
        EXPECT_TRUE(
            Raises<ELowCapacityError>([&] { strings.Add(QStringLiteral("x")); }, kLowCapacity));
        EXPECT_TRUE(Raises<ELowCapacityError>([&] { TIntArray fresh(100); }, kLowCapacity));
        EXPECT_EQ(Snapshot(numbers), numbersBefore);
        EXPECT_EQ(Snapshot(strings), stringsBefore);
        EXPECT_EQ(MemoryInUse(), inUse);

        // Deleting, writing below a capacity that is not full, shrinking and freeing need no
        // new memory.
        numbers.Delete(3);
        numbers.SetItems(0, 7);
        numbers.SetCapacity(3);
        EXPECT_EQ(Elements(numbers), (std::vector<int32_t>{7, 1, 2}));
        strings.Clear();
        EXPECT_EQ(strings.Capacity(), 0);
    }
    numbers.Add(9); // the measured limit allows it again
    EXPECT_EQ(Elements(numbers), (std::vector<int32_t>{7, 1, 2, 9}));
}

TEST(MemoryGuard, TheLimitIsComparedWithTheWholeNewBlock) {
    TDoubleArray values;
    values.SetCapacity(1000);
    // Room for a new block of 8,000 bytes beyond the heap, not 800,000.
    TScopedMemoryLimit limit(HeapInUse() + 4 * MiB);
    EXPECT_NO_THROW(values.SetCapacity(2000));
    EXPECT_TRUE(Raises<ELowCapacityError>([&] { values.SetCapacity(1000000); }, kLowCapacity));
    EXPECT_EQ(values.Capacity(), 2000);
}

// One "Name:   value kB" line of /proc/self/status, in bytes.
int64_t StatusBytes(const std::string& Name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(Name + ":", 0) == 0) return std::stoll(line.substr(Name.size() + 1)) * 1024;
    return -1;
}

// Limits the address space to what the process uses now plus Room (as ulimit -v does).
bool LimitAddressSpace(int64_t Room) {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
    limit.rlim_cur = rlim_t(StatusBytes("VmSize") + Room);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Under ulimit -v the allocator fails long before available memory runs out: the measured limit
// takes the address-space limit in, so that the guard refuses an array first, and an allocation
// the allocator refuses anyway is the guard's error too, never std::bad_alloc.
TEST(MemoryGuardLimits, AnAddressSpaceLimitIsTheGuardsLimitAndItsRefusal) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit would leave";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process measures the limit anew
    const auto refusedByTheGuard = [] {
        if (!LimitAddressSpace(256 * MiB)) std::_Exit(2);
        // The limit is the heap plus the room left, measured a moment after the limit was set:
        // the heap and the mapped size move by a few pages meanwhile (the status file's own
        // buffers), so the room is allowed a MiB of such slack; without the limit it would be
        // what the machine has free, gigabytes.
        if (MemoryLimit() > HeapInUse() + 257 * MiB) std::_Exit(3);
        TDoubleArray values;
        try {
            values.SetCapacity(64 * 1024 * 1024); // 512 MiB
        } catch (const ELowCapacityError&) {
            std::_Exit(values.Capacity() == 0 ? 0 : 4);
        }
        std::_Exit(5);
    };
    EXPECT_EXIT(refusedByTheGuard(), ::testing::ExitedWithCode(0), "");
    const auto refusedByTheAllocator = [] {
        SetMemoryLimit(int64_t(1) << 50); // the guard grants it; the allocator cannot
        if (!LimitAddressSpace(64 * MiB)) std::_Exit(2);
        TDoubleArray values;
        try {
            values.SetCapacity(32 * 1024 * 1024); // 256 MiB
        } catch (const ELowCapacityError&) {
            std::_Exit(values.Capacity() == 0 ? 0 : 4);
        } catch (const std::bad_alloc&) {
            std::_Exit(6);
        }
        std::_Exit(5);
    };
    EXPECT_EXIT(refusedByTheAllocator(), ::testing::ExitedWithCode(0), "");
}

} // namespace

} // namespace pivra
