#pragma once
// TArrayBlock: the contiguous element block behind a typed array.
//
// The array decides its Capacity (the number of slots it owns, observable and accounted by the
// memory guard); the block holds at least that many slots and may hold more, so that an array
// whose capacity grows one slot at a time (every numeric insertion) does not reallocate every
// time. Slots below the array's capacity are live elements; a slot that enters the capacity is
// reset to T{} (zero, or an empty string item) first.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace pivra {

template <class T>
class TArrayBlock {
public:
    TArrayBlock() = default;
    TArrayBlock(const TArrayBlock&) = delete;
    TArrayBlock& operator=(const TArrayBlock&) = delete;
    ~TArrayBlock() { Release(); }

    T* Data() noexcept { return FData; }
    const T* Data() const noexcept { return FData; }

    // Makes the block hold the array's new capacity. Slots 0 .. min(Old, New) - 1 keep their
    // elements; slots OldCapacity .. NewCapacity - 1 are reset to T{}. Raises std::bad_alloc
    // with the block as it was when memory cannot be had.
    void Resize(int32_t OldCapacity, int32_t NewCapacity) {
        if (NewCapacity == 0) {
            Release();
            return;
        }
        if (NewCapacity > FHeld) {
            // Small steps grow the block by half again, so steady growth costs amortised O(1).
            Reallocate(std::max<int64_t>(NewCapacity, int64_t(FHeld) + FHeld / 2));
        } else if (NewCapacity <= FHeld / 2) {
            Reallocate(NewCapacity); // give back what a much smaller array does not need
        }
        for (int32_t i = OldCapacity; i < NewCapacity; ++i)
            FData[i] = T{};
    }

    // Moves the elements Index .. Count - 1 up by one slot; slot Count must be held.
    void OpenGap(int32_t Index, int32_t Count) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(FData + Index + 1, FData + Index, size_t(Count - Index) * sizeof(T));
        } else {
            std::move_backward(FData + Index, FData + Count, FData + Count + 1);
        }
    }

    // Moves the elements Index + 1 .. Count - 1 down by one slot. The vacated slot Count - 1 keeps
    // a stale number, or an empty string item.
    void CloseGap(int32_t Index, int32_t Count) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(FData + Index, FData + Index + 1, size_t(Count - Index - 1) * sizeof(T));
        } else {
            std::move(FData + Index + 1, FData + Count, FData + Index);
            FData[Count - 1] = T{};
        }
    }

    void Swap(TArrayBlock& Other) noexcept {
        std::swap(FData, Other.FData);
        std::swap(FHeld, Other.FHeld);
    }

private:
    void Reallocate(int64_t Slots) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            void* data = std::realloc(FData, size_t(Slots) * sizeof(T));
            if (!data) throw std::bad_alloc();
            FData = static_cast<T*>(data);
        } else {
            std::allocator<T> allocator;
            T* data = allocator.allocate(size_t(Slots));
            const int64_t kept = std::min<int64_t>(FHeld, Slots);
            std::uninitialized_move(FData, FData + kept, data);
            std::uninitialized_value_construct(data + kept, data + Slots);
            Release();
            FData = data;
        }
        FHeld = int32_t(Slots);
    }

    void Release() noexcept {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::free(FData);
        } else if (FData) {
            std::destroy(FData, FData + FHeld);
            std::allocator<T>().deallocate(FData, size_t(FHeld));
        }
        FData = nullptr;
        FHeld = 0;
    }

    T* FData = nullptr; // FHeld live slots, or none
    int32_t FHeld = 0;  // slots held; at least the owning array's Capacity
};

} // namespace pivra
