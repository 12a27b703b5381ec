#include "arrays/memoryguard.h"

#include "arrays/arraymessages.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

namespace pivra {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's count of the bytes its allocator has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using TClock = std::chrono::steady_clock;

// Reading the heap walks the allocator's free lists: on a fragmented heap one reading costs
// milliseconds. A reading is therefore reused, with the growth granted since added to it, until
// it is older than a hundred times what it cost (at least kMinReadingAge), or until the growth
// granted since comes to a sixteenth of the room that was left under the limit. Asking the clock
// costs about as much as the rest of a check, so the age is looked at every kChecksPerClock checks.
constexpr TClock::duration kMinReadingAge = std::chrono::milliseconds(20);
constexpr int kReadingAgePerCost = 100;
constexpr int kHeadroomShare = 16;
constexpr uint32_t kChecksPerClock = 64;

// Reads one "Name:   value kB" line of /proc/meminfo, in bytes.
std::optional<int64_t> MemInfoBytes(const std::string& name) {
    std::ifstream in("/proc/meminfo");
    std::string key;
    int64_t kilobytes = 0;
    std::string unit;
    while (in >> key >> kilobytes) {
        std::getline(in, unit);
        if (key == name + ":") return kilobytes * 1024;
    }
    return std::nullopt;
}

// Available physical memory plus half of the free paging space.
int64_t MeasureMemoryLimit() {
    std::optional<int64_t> available = MemInfoBytes("MemAvailable");
    if (!available) available = int64_t(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    const int64_t swapFree = MemInfoBytes("SwapFree").value_or(0);
    return *available + swapFree / 2;
}

struct TGuardState {
    std::mutex Lock;                 // guards every field below
    std::optional<int64_t> Measured; // the measured limit, once measured
    std::optional<int64_t> Override; // a limit set by SetMemoryLimit
    bool HaveReading = false;        // the fields below describe a reading
    int64_t HeapReading = 0;         // heap in use at the last reading
    TClock::time_point ReadAt;       // when it was taken
    TClock::duration ReadCost{};     // how long it took
    int64_t GrownSinceReading = 0;   // growth granted by CheckHeapRoom since that reading
    uint32_t Checks = 0;             // CheckHeapRoom calls, for looking at the clock now and then

    int64_t Limit() {
        if (Override) return *Override;
        if (!Measured) Measured = MeasureMemoryLimit();
        return *Measured;
    }
    bool ReadingIsStale(int64_t Limit) {
        if (!HaveReading) return true;
        if (GrownSinceReading > (Limit - HeapReading) / kHeadroomShare) return true;
        if (++Checks % kChecksPerClock != 0) return false;
        return TClock::now() - ReadAt > std::max(kMinReadingAge, kReadingAgePerCost * ReadCost);
    }
    void Read() {
        const TClock::time_point start = TClock::now();
        HeapReading = HeapInUse();
        ReadAt = TClock::now();
        ReadCost = ReadAt - start;
        HaveReading = true;
        GrownSinceReading = 0;
    }
    int64_t Estimate() const { return HeapReading + GrownSinceReading; }
};

TGuardState& GuardState() {
    static TGuardState state;
    return state;
}

std::atomic<int64_t> gMemoryInUse{0};

} // namespace

int64_t MemoryLimit() {
    TGuardState& state = GuardState();
    std::lock_guard guard(state.Lock);
    return state.Limit();
}

void SetMemoryLimit(int64_t Bytes) {
    TGuardState& state = GuardState();
    std::lock_guard guard(state.Lock);
    state.Override = Bytes;
    state.HaveReading = false;
}

void ResetMemoryLimit() {
    TGuardState& state = GuardState();
    std::lock_guard guard(state.Lock);
    state.Override.reset();
    state.HaveReading = false;
}

int64_t MemoryInUse() {
    return gMemoryInUse.load(std::memory_order_relaxed);
}

void AddMemoryInUse(int64_t Delta) {
    gMemoryInUse.fetch_add(Delta, std::memory_order_relaxed);
}

int64_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer replaces the allocator, and glibc's own counts stay empty.
    return int64_t(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks) + int64_t(info.hblkhd);
#endif
}

void CheckHeapRoom(int64_t BlockBytes, int64_t GrowthBytes) {
    TGuardState& state = GuardState();
    std::lock_guard guard(state.Lock);
    const int64_t limit = state.Limit();
    if (state.ReadingIsStale(limit) || state.Estimate() + BlockBytes > limit) state.Read();
    if (state.Estimate() + BlockBytes > limit) RaiseLowCapacity();
    if (GrowthBytes > 0) state.GrownSinceReading += GrowthBytes;
}

void CheckAccountedRoom(int64_t BlockBytes) {
    if (BlockBytes + MemoryInUse() > MemoryLimit()) RaiseLowCapacity();
}

void RaiseLowCapacity() {
    throw ELowCapacityError(ArrayMessages::LowCapacity());
}

} // namespace pivra
