/*
 * Holds fixed-width numbers in one contiguous block, appending them in arrival order or, when
 * Sorted is set, placing them by binary search. Add and IndexOf rely on Find in a sorted array,
 * and what Add accepts reaches the block through InsertAt. Comparisons use the replacement
 * comparer when one is set, so it must agree with the order in which the elements already stand.
 */
#include "arrays/numericarrays.h"

#include "arrays/arraymessages.h"
#include "platform/exceptions.h"

namespace pivra {

template <class T, int (*DefaultCompare)(T, T)>
TNumericArray<T, DefaultCompare>::TNumericArray(int32_t InitialCapacity)
    : TBaseArray(int32_t(sizeof(T))) {
    SetCapacity(InitialCapacity);
}

template <class T, int (*DefaultCompare)(T, T)>
int32_t TNumericArray<T, DefaultCompare>::Add(T Value) {
    int32_t position = FCount;
    // Find sets position even when it reports no match, so adding 5 to a sorted 3, 7 inserts at
    // index 1. An unsorted array skips the search and appends at FCount.
    if (Sorted() && Find(Value, position)) {
        if (Duplicates() == dupIgnore) return position;
        if (Duplicates() == dupError) throw EArrayError(ArrayMessages::DuplicateItem());
    }
    InsertAt(position, Value);
    return position;
}

template <class T, int (*DefaultCompare)(T, T)>
bool TNumericArray<T, DefaultCompare>::Find(T Value, int32_t& Index) const {
    const T* items = FBlock.Data();
    return SearchSorted([&](int32_t i) { return Compare(items[i], Value); }, Index);
}

template <class T, int (*DefaultCompare)(T, T)>
int32_t TNumericArray<T, DefaultCompare>::IndexOf(T Value) const {
    if (Sorted()) {
        int32_t index = 0;
        return Find(Value, index) ? index : -1;
    }
    const T* items = FBlock.Data();
    for (int32_t i = 0; i < FCount; ++i)
        if (Compare(items[i], Value) == 0) return i;
    return -1;
}

template <class T, int (*DefaultCompare)(T, T)>
void TNumericArray<T, DefaultCompare>::InsertAt(int32_t Index, T Value) {
    CheckIndex(Index, FCount + 1);
    SetCapacity(FCount + 1);
    if (Index < FCount) FBlock.OpenGap(Index, FCount);
    FBlock.Data()[Index] = Value;
    ++FCount;
}

template <class T, int (*DefaultCompare)(T, T)>
typename TNumericArray<T, DefaultCompare>::TCompareProc
TNumericArray<T, DefaultCompare>::CompareProc() const {
    return FCompareProc ? FCompareProc : TCompareProc(DefaultCompare);
}

template <class T, int (*DefaultCompare)(T, T)>
void TNumericArray<T, DefaultCompare>::Assign(const TPersistent* Source) {
    // Each instantiation is a class of its own: TLargeIntArray and TCurrencyArray both hold
    // int64_t but differ in comparer, so neither can be assigned to the other.
    const auto* source = dynamic_cast<const TNumericArray*>(Source);
    if (!source) AssignError(Source);
    if (source == this) return;
    // Fill a copy that starts as Clear would leave this array, then take its block: a refusal
    // half-way leaves this array untouched.
    TNumericArray copy(FCount == 0 ? Capacity() : 0);
    copy.SetSorted(Sorted());
    copy.SetDuplicates(Duplicates());
    // The rules and the comparer must be in place before the first Add, which uses them to place
    // or reject each value.
    copy.FCompareProc = FCompareProc;
    const T* items = source->FBlock.Data();
    for (int32_t i = 0; i < source->FCount; ++i)
        copy.Add(items[i]);
    SwapCounts(copy);
    FBlock.Swap(copy.FBlock);
}

template class TNumericArray<int16_t, CompareSmallInt>;
template class TNumericArray<int32_t, CompareInt>;
template class TNumericArray<int64_t, CompareLargeInt>;
template class TNumericArray<float, CompareSingle>;
template class TNumericArray<double, CompareDouble>;
template class TNumericArray<int64_t, CompareCurrency>;
template class TNumericArray<uint16_t, CompareWord>;

} // namespace pivra
