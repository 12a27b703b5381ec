#include "arrays/basearray.h"

#include "arrays/arraymessages.h"
#include "arrays/memoryguard.h"
#include "platform/exceptions.h"

#include <new>
#include <utility>

namespace pivra {

TBaseArray::~TBaseArray() {
    // The member's block is freed by the member; its bytes leave the guard's count here.
    AddMemoryInUse(-int64_t(FCapacity) * FItemSize);
}

void TBaseArray::Clear() {
    if (FCount == 0) return;
    InvalidateItems(0, FCount);
    FCount = 0;
    SetCapacity(0);
}

void TBaseArray::SetCapacity(int32_t NewCapacity) {
    if (NewCapacity < FCount || NewCapacity > MaxCapacity) RaiseIndexError(NewCapacity);
    if (NewCapacity == FCapacity) return;
    const int64_t oldBytes = int64_t(FCapacity) * FItemSize;
    const int64_t newBytes = int64_t(NewCapacity) * FItemSize;
    // Only growth is guarded: shrinking and freeing give memory back, and refusing them would
    // make Clear and destruction fail exactly when memory is short.
    if (NewCapacity > FCapacity) CheckHeapRoom(newBytes, newBytes - oldBytes);
    // The allocator may refuse what the guard granted (an address-space limit, a cgroup): that
    // is the guard's error too, with the array as it was.
    try {
        ResizeBlock(NewCapacity);
    } catch (const std::bad_alloc&) {
        RaiseLowCapacity();
    }
    FCapacity = NewCapacity;
    AddMemoryInUse(newBytes - oldBytes);
}

int32_t TBaseArray::GrowDelta(int32_t Capacity) noexcept {
    if (Capacity > 64) return Capacity / 4;
    if (Capacity > 8) return 16;
    return 4;
}

void TBaseArray::Grow() {
    SetCapacity(FCapacity + GrowDelta(FCapacity));
}

void TBaseArray::Delete(int32_t Index) {
    CheckIndex(Index, FCount);
    InvalidateItems(Index, 1);
    --FCount;
    if (Index < FCount) CloseGap(Index, FCount + 1);
}

void TBaseArray::RaiseIndexError(int64_t Index) {
    throw EArrayError(FormatMessage(ArrayMessages::IndexOutOfRange(), {QString::number(Index)}));
}

void TBaseArray::SwapCounts(TBaseArray& Other) noexcept {
    std::swap(FCount, Other.FCount);
    std::swap(FCapacity, Other.FCapacity);
}

} // namespace pivra
