#include "arrays/memoryguard.h"

#include "arrays/arraymessages.h"
#include "platform/exceptions.h"

#include <atomic>
#include <fstream>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// A fresh heap reading is taken after this much granted growth or this many checks, whichever
// comes first, so that heap growth outside the arrays is noticed soon.
constexpr int64_t kRefreshBytes = 1 << 20;
constexpr int kRefreshChecks = 1024;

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
    bool HaveReading = false;        // HeapReading holds a reading
    int64_t HeapReading = 0;         // heap in use at the last reading
    int64_t GrownSinceReading = 0;   // growth granted by CheckHeapRoom since that reading
    int ChecksSinceReading = 0;      // CheckHeapRoom calls since that reading

    int64_t Limit() {
        if (Override) return *Override;
        if (!Measured) Measured = MeasureMemoryLimit();
        return *Measured;
    }
    void Read() {
        HeapReading = HeapInUse();
        HaveReading = true;
        GrownSinceReading = 0;
        ChecksSinceReading = 0;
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
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks) + int64_t(info.hblkhd);
}

void CheckHeapRoom(int64_t BlockBytes, int64_t GrowthBytes) {
    TGuardState& state = GuardState();
    std::lock_guard guard(state.Lock);
    const int64_t limit = state.Limit();
    const bool stale = !state.HaveReading || state.GrownSinceReading > kRefreshBytes ||
                       state.ChecksSinceReading >= kRefreshChecks;
    if (stale || state.Estimate() + BlockBytes > limit) state.Read();
    if (state.Estimate() + BlockBytes > limit) RaiseLowCapacity();
    if (GrowthBytes > 0) state.GrownSinceReading += GrowthBytes;
    ++state.ChecksSinceReading;
}

void CheckAccountedRoom(int64_t BlockBytes) {
    if (BlockBytes + MemoryInUse() > MemoryLimit()) RaiseLowCapacity();
}

void RaiseLowCapacity() {
    throw ELowCapacityError(ArrayMessages::LowCapacity());
}
