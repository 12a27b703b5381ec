#pragma once
// How many threads are worth starting for work that keeps each of them busy.

#include <algorithm>
#include <cstdlib>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif

namespace pivra {

// The processors this process may run on (its affinity, where the system tells it), at least 1.
// The setting PIVRA_THREADS (a positive number) lowers it: PIVRA_THREADS=1 does every cube's
// build and every file's read on the calling thread alone.
inline size_t UsableProcessors() {
    size_t usable = std::max(1u, std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) usable = size_t(std::max(1, CPU_COUNT(&set)));
#endif
    if (const char* setting = std::getenv("PIVRA_THREADS")) {
        char* end = nullptr;
        const long threads = std::strtol(setting, &end, 10);
        if (end != setting && *end == '\0' && threads > 0)
            usable = std::min(usable, size_t(threads));
    }
    return usable;
}

} // namespace pivra
