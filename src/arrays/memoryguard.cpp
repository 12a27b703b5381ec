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
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Reads one "Name:   value kB" line of /proc/self/status, in bytes.
std::optional<int64_t> StatusBytes(const std::string& name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1)) * 1024;
    return std::nullopt;
}

// The first number of a file (a cgroup's limit or usage); none for "max" or a missing file.
std::optional<int64_t> FileNumber(const std::string& path) {
    std::ifstream in(path);
    int64_t value = 0;
    if (in >> value) return value;
    return std::nullopt;
}

// The memory limit of this process's cgroup and what the cgroup uses now: version 2's
// memory.max and memory.current, else version 1's memory.limit_in_bytes and usage_in_bytes. A
// cgroup mounted at its own root (a container) is looked for there too. None without a limit.
std::optional<std::pair<int64_t, int64_t>> CgroupMemory() {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    std::vector<std::pair<std::string, std::string>> files; // limit and usage, by preference
    while (std::getline(in, line)) {
        if (line.rfind("0::", 0) == 0) {
            for (const std::string& folder :
                 {"/sys/fs/cgroup" + line.substr(3), std::string("/sys/fs/cgroup")})
                files.emplace_back(folder + "/memory.max", folder + "/memory.current");
        } else if (const size_t at = line.find(":memory:"); at != std::string::npos) {
            const std::string root = "/sys/fs/cgroup/memory";
            for (const std::string& folder : {root + line.substr(at + 8), root})
                files.emplace_back(folder + "/memory.limit_in_bytes",
                                   folder + "/memory.usage_in_bytes");
        }
    }
    for (const auto& [limitFile, usageFile] : files) {
        const std::optional<int64_t> limit = FileNumber(limitFile);
        const std::optional<int64_t> usage = FileNumber(usageFile);
        // Version 1 writes "no limit" as the largest page-aligned number.
        if (limit && usage && *limit < (int64_t(1) << 60)) return std::make_pair(*limit, *usage);
        if (limit && usage) return std::nullopt;
    }
    return std::nullopt;
}

// The heap a limit on some larger quantity leaves: the heap in use now plus what the quantity may
// still grow by.
int64_t HeapUnder(int64_t Limit, int64_t Used, int64_t Heap) {
    return Heap + std::max<int64_t>(0, Limit - Used);
}

// The least of: available physical memory plus half of the free paging space; what the
// process's address-space and data limits (ulimit -v, -d) leave; what its cgroup's memory.max
// leaves (memory.max). Past any of them an allocation fails, so the guard refuses before.
int64_t MeasureMemoryLimit() {
    std::optional<int64_t> available = MemInfoBytes("MemAvailable");
    if (!available) available = int64_t(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    const int64_t swapFree = MemInfoBytes("SwapFree").value_or(0);
    int64_t limit = *available + swapFree / 2;
    const int64_t heap = HeapInUse();
    const struct {
        int Resource;
        const char* StatusName; // what the limit limits, in /proc/self/status
    } rlimits[] = {{RLIMIT_AS, "VmSize"}, {RLIMIT_DATA, "VmData"}};
    for (const auto& r : rlimits) {
        rlimit value{};
        if (getrlimit(r.Resource, &value) != 0 || value.rlim_cur == RLIM_INFINITY) continue;
        const std::optional<int64_t> used = StatusBytes(r.StatusName);
        if (used) limit = std::min(limit, HeapUnder(int64_t(value.rlim_cur), *used, heap));
    }
    if (const auto cgroup = CgroupMemory())
        limit = std::min(limit, HeapUnder(cgroup->first, cgroup->second, heap));
    return limit;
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
