#pragma once
// The numeric typed arrays: TSmallIntArray, TIntArray, TLargeIntArray, TSingleArray,
// TDoubleArray, TCurrencyArray and TWordArray. Each is one contiguous block of fixed-width numbers
// that grows on demand, can be kept sorted under a comparer and a duplicates rule, and finds a
// value by binary search.

#include "arrays/arrayblock.h"
#include "arrays/basearray.h"

#include "pivra/core_export.h"
#include <cmath>
#include <cstdint>
#include <functional>

namespace pivra {

// ---- The default comparers: negative, zero or positive for Item against Value

// The difference Item - Value.
PIVRA_CORE_EXPORT inline int CompareSmallInt(int16_t Item, int16_t Value) {
    return int(Item) - int(Value);
}
PIVRA_CORE_EXPORT inline int CompareInt(int32_t Item, int32_t Value) {
    return Item < Value ? -1 : (Item > Value ? 1 : 0);
}
PIVRA_CORE_EXPORT inline int CompareLargeInt(int64_t Item, int64_t Value) {
    return Item < Value ? -1 : (Item > Value ? 1 : 0);
}
// Equal when the difference, rounded to single precision, is below 1e-30 in magnitude.
PIVRA_CORE_EXPORT inline int CompareSingle(float Item, float Value) {
    const float difference = Item - Value;
    if (std::fabs(double(difference)) < 1e-30) return 0;
    return difference >= 0 ? 1 : -1;
}
// Equal when the difference is below 1e-100 in magnitude.
PIVRA_CORE_EXPORT inline int CompareDouble(double Item, double Value) {
    const double difference = Item - Value;
    if (std::fabs(difference) < 1e-100) return 0;
    return difference >= 0 ? 1 : -1;
}
// Exact, on the ten-thousandths.
PIVRA_CORE_EXPORT inline int CompareCurrency(int64_t Item, int64_t Value) {
    return Item < Value ? -1 : (Item > Value ? 1 : 0);
}
// A word array holds Booleans as 0 (False), 65535 (True) and 2 (null); 2 counts as -1, so null
// comes before False before True.
PIVRA_CORE_EXPORT inline int CompareWord(uint16_t Item, uint16_t Value) {
    const int item = Item == 2 ? -1 : int(Item);
    const int value = Value == 2 ? -1 : int(Value);
    return item < value ? -1 : (item > value ? 1 : 0);
}

// ---- The shared implementation

template <class T, int (*DefaultCompare)(T, T)>
class PIVRA_CORE_EXPORT TNumericArray : public TBaseArray {
public:
    using ValueType = T;
    // A replacement comparer; an empty one means the member's default.
    using TCompareProc = std::function<int(T Item, T Value)>;

    // Element Index, 0 .. Count - 1.
    T Items(int32_t Index) const {
        CheckIndex(Index, FCount);
        return FBlock.Data()[Index];
    }
    // Writes element Index, 0 .. Count; writing at Count appends. A full array grows by the
    // Grow step first. No order or duplicate check: a write into a sorted array is the caller's
    // responsibility.
    void SetItems(int32_t Index, T Value) {
        CheckIndex(Index, FCount + 1);
        if (FCount == Capacity()) Grow();
        FBlock.Data()[Index] = Value;
        if (Index == FCount) ++FCount;
    }
    // Elements 0 .. Count - 1, contiguous, for readers that walk the whole array.
    const T* Data() const noexcept { return FBlock.Data(); }

    // Appends Value, or puts a sorted array's value at its binary-search position under the
    // duplicates rule. Returns the index at which the value now stands (or already stood).
    int32_t Add(T Value);
    // Binary search of a sorted array: True when an equal element exists; Index is its position
    // (with the accept rule the first equal one) or the insertion position of a missing value.
    bool Find(T Value, int32_t& Index) const;
    // The index of an element equal to Value (binary search when sorted), or -1.
    int32_t IndexOf(T Value) const;
    // Inserts Value at Index (0 .. Count); the capacity becomes exactly Count + 1.
    void InsertAt(int32_t Index, T Value);

    TCompareProc CompareProc() const;
    void SetCompareProc(TCompareProc Proc) { FCompareProc = std::move(Proc); }

    // From an array of the same class: the elements of Source added in index order under this
    // array's own Sorted and Duplicates. Any other class raises the assignment error. A refused
    // assignment (a repeat under the error rule, the memory guard) leaves this array as it was.
    void Assign(const TPersistent* Source) override;

protected:
    explicit TNumericArray(int32_t InitialCapacity);

    void ResizeBlock(int32_t NewCapacity) override { FBlock.Resize(Capacity(), NewCapacity); }
    void CloseGap(int32_t Index, int32_t Count) override { FBlock.CloseGap(Index, Count); }

private:
    int Compare(T Item, T Value) const {
        return FCompareProc ? FCompareProc(Item, Value) : DefaultCompare(Item, Value);
    }

    TArrayBlock<T> FBlock;     // the elements
    TCompareProc FCompareProc; // a replacement comparer, or empty for DefaultCompare
};

// The members' instantiations are compiled once, in the library.
extern template class TNumericArray<int16_t, CompareSmallInt>;
extern template class TNumericArray<int32_t, CompareInt>;
extern template class TNumericArray<int64_t, CompareLargeInt>;
extern template class TNumericArray<float, CompareSingle>;
extern template class TNumericArray<double, CompareDouble>;
extern template class TNumericArray<int64_t, CompareCurrency>;
extern template class TNumericArray<uint16_t, CompareWord>;

// ---- The members

class PIVRA_CORE_EXPORT TSmallIntArray : public TNumericArray<int16_t, CompareSmallInt> {
public:
    explicit TSmallIntArray(int32_t InitialCapacity = 0) : TNumericArray(InitialCapacity) {}
};

class PIVRA_CORE_EXPORT TIntArray : public TNumericArray<int32_t, CompareInt> {
public:
    explicit TIntArray(int32_t InitialCapacity = 0) : TNumericArray(InitialCapacity) {}
};

// Signed 64-bit integers: the values of an integer summary, whose sums may leave 32 bits.
class PIVRA_CORE_EXPORT TLargeIntArray : public TNumericArray<int64_t, CompareLargeInt> {
public:
    explicit TLargeIntArray(int32_t InitialCapacity = 0) : TNumericArray(InitialCapacity) {}
};

class PIVRA_CORE_EXPORT TSingleArray : public TNumericArray<float, CompareSingle> {
public:
    explicit TSingleArray(int32_t InitialCapacity = 0) : TNumericArray(InitialCapacity) {}
};

// Also holds date-times (TDateTime numbers).
class PIVRA_CORE_EXPORT TDoubleArray : public TNumericArray<double, CompareDouble> {
public:
    explicit TDoubleArray(int32_t InitialCapacity = 0) : TNumericArray(InitialCapacity) {}
};

// Amounts as signed 64-bit ten-thousandths.
class PIVRA_CORE_EXPORT TCurrencyArray : public TNumericArray<int64_t, CompareCurrency> {
public:
    explicit TCurrencyArray(int32_t InitialCapacity = 0) : TNumericArray(InitialCapacity) {}
};

// Unsigned 16-bit values; Booleans as the codes 0, 65535 and 2 (null).
class PIVRA_CORE_EXPORT TWordArray : public TNumericArray<uint16_t, CompareWord> {
public:
    explicit TWordArray(int32_t InitialCapacity = 0) : TNumericArray(InitialCapacity) {}
};

} // namespace pivra
