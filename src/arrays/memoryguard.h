#pragma once
// The memory guard shared by every storage array of the process.
//
// Two process-wide values serve all arrays:
// - MemoryLimit: the bytes the process may hold before an array refuses to grow; measured once,
//   on first use, as the least of the available physical memory plus half of the free paging
//   space, the heap that the process's address-space and data limits (RLIMIT_AS, RLIMIT_DATA)
//   leave, and the heap that its cgroup's memory.max leaves. Tests and applications may lower
//   (or raise) it with SetMemoryLimit and go back with ResetMemoryLimit.
// - MemoryInUse: a running count of the bytes of the array blocks that exist now: the element
//   blocks of the typed arrays (Capacity x ItemSize) and the reference blocks of the
//   two-dimensional and index arrays (4 bytes a reference). Every block adds its size when it is
//   allocated and takes it off when it shrinks or is freed, so the count returns to where it was
//   once the arrays are gone.
//
// A typed array's growth is compared with the heap the process really holds (CheckHeapRoom);
// the reference blocks of the two-dimensional and index arrays are sized against MemoryInUse
// (CheckAccountedRoom). A refusal raises ELowCapacityError with
// "電腦記憶體不足,請減少資料顯示欄位總數 .", and so does an allocation that the guard granted
// but the allocator then refused. All functions are safe to call from several threads.

#include "pivra/core_export.h"
#include <cstdint>

namespace pivra {

// ---- The limit
PIVRA_CORE_EXPORT int64_t MemoryLimit();
PIVRA_CORE_EXPORT void SetMemoryLimit(int64_t Bytes);
// Back to the measured limit.
PIVRA_CORE_EXPORT void ResetMemoryLimit();

// ---- The running count of array blocks
PIVRA_CORE_EXPORT int64_t MemoryInUse();
// Adds Delta bytes (negative when a block shrinks or is freed).
PIVRA_CORE_EXPORT void AddMemoryInUse(int64_t Delta);

// ---- The heap
// The bytes the process holds from its heap right now (the allocator's count of bytes in use,
// small chunks and mapped blocks together).
PIVRA_CORE_EXPORT int64_t HeapInUse();

// Refuses a new block of BlockBytes when the heap in use plus BlockBytes exceeds MemoryLimit.
// GrowthBytes is how much the heap grows if the block is granted (the new block less the old).
// Reading the heap is costly, so a recent reading plus the growth granted since serves; the heap
// is read afresh every so often and always before refusing.
PIVRA_CORE_EXPORT void CheckHeapRoom(int64_t BlockBytes, int64_t GrowthBytes);

// Refuses a block of BlockBytes when MemoryInUse plus BlockBytes exceeds MemoryLimit.
PIVRA_CORE_EXPORT void CheckAccountedRoom(int64_t BlockBytes);

// Raises ELowCapacityError with the guard's message.
[[noreturn]] PIVRA_CORE_EXPORT void RaiseLowCapacity();

} // namespace pivra
