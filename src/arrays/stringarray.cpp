/*
 * Keeps strings, each with a companion number, in one block that is either in insertion order or
 * sorted by a replaceable comparer. Add searches for the position itself and goes straight to
 * InsertItem, while the public insertions by position pass through Insert, which refuses a sorted
 * array. Changing the comparer does not move any element; Sort has to run before Find can be
 * relied on again.
 */
#include "arrays/stringarray.h"

#include "arrays/arraymessages.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

#include <utility>

namespace pivra {

namespace {
int DefaultStringCompare(const QString& Item, const QString& Value) {
    return QString::localeAwareCompare(Item, Value);
}
} // namespace

TStringArray::TStringArray(int32_t InitialCapacity) : TBaseArray(8) {
    SetCapacity(InitialCapacity);
}

TStringArray::~TStringArray() = default;

int TStringArray::Compare(const QString& Item, const QString& Value) const {
    return FCompareProc ? FCompareProc(Item, Value) : DefaultStringCompare(Item, Value);
}

int32_t TStringArray::Add(const QString& S) {
    int32_t position = FCount;
    if (Sorted() && Find(S, position)) {
        if (Duplicates() == dupIgnore) return position;
        if (Duplicates() == dupError) throw EArrayError(ArrayMessages::StringDuplicates());
    }
    InsertItem(position, S);
    return position;
}

bool TStringArray::Find(const QString& S, int32_t& Index) const {
    const TStringItem* items = FBlock.Data();
    return SearchSorted([&](int32_t i) { return Compare(items[i].FString, S); }, Index);
}

int32_t TStringArray::IndexOf(const QString& S) const {
    if (Sorted()) {
        int32_t index = 0;
        return Find(S, index) ? index : -1;
    }
    const TStringItem* items = FBlock.Data();
    for (int32_t i = 0; i < FCount; ++i)
        if (Compare(items[i].FString, S) == 0) return i;
    return -1;
}

void TStringArray::InsertAt(int32_t Index, const Variant& Value) {
    Insert(Index, Value.AsString());
}

void TStringArray::Insert(int32_t Index, const QString& S) {
    // Tested before the index, so a sorted array reports this error even for an invalid position.
    // Add is unaffected because it calls InsertItem directly.
    if (Sorted()) throw EArrayError(ArrayMessages::SortedListInsert());
    CheckIndex(Index, FCount + 1);
    InsertItem(Index, S);
}

void TStringArray::InsertItem(int32_t Index, const QString& S) {
    if (FCount == Capacity()) Grow();
    // The gap is opened only after Grow has made room for one more element; an insertion at the
    // end needs no gap.
    if (Index < FCount) FBlock.OpenGap(Index, FCount);
    FBlock.Data()[Index] = TStringItem{S, 0};
    ++FCount;
}

void TStringArray::Exchange(int32_t Index1, int32_t Index2) {
    CheckIndex(Index1, FCount);
    CheckIndex(Index2, FCount);
    std::swap(FBlock.Data()[Index1], FBlock.Data()[Index2]);
}

void TStringArray::Sort() {
    if (Sorted() && FCount > 1) QuickSort(0, FCount - 1);
}

// Partition around a copy of the middle string; equal strings keep the order this scheme gives
// them, which a comparer that calls distinct strings equal can observe.
void TStringArray::QuickSort(int32_t Left, int32_t Right) {
    TStringItem* items = FBlock.Data();
    int32_t i = Left;
    do {
        i = Left;
        int32_t j = Right;
        // This has to be a copy, because the swaps below can move the middle element. With c, a, b
        // the pivot is a: the first pass swaps c and a, giving a, c, b, and the next pass over
        // indexes 1 and 2 swaps c and b.
        const QString pivot = items[(Left + Right) / 2].FString;
        do {
            // The bounds only matter for a comparer that is not a consistent order.
            while (i < Right && Compare(items[i].FString, pivot) < 0)
                ++i;
            while (j > Left && Compare(items[j].FString, pivot) > 0)
                --j;
            // Equality counts too: when both indexes meet on the pivot they must still step past
            // each other, or the inner loop would not end.
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Only the left part recurses; the right part, from i to Right, is handled by the next
        // round of the outer loop.
        if (Left < j) QuickSort(Left, j);
        Left = i;
    } while (i < Right);
}

TStringArray::TCompareProc TStringArray::CompareProc() const {
    return FCompareProc ? FCompareProc : TCompareProc(DefaultStringCompare);
}

void TStringArray::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TStringArray*>(Source);
    if (!source) AssignError(Source);
    if (source == this) return;
    // Fill a copy that starts as Clear would leave this array, then take its block: a refusal
    // half-way leaves this array untouched.
    TStringArray copy(FCount == 0 ? Capacity() : 0);
    copy.SetSorted(Sorted());
    copy.SetDuplicates(Duplicates());
    copy.FCompareProc = FCompareProc;
    const TStringItem* items = source->FBlock.Data();
    // Only the strings are passed on, so the companions of the assigned elements start at 0. Under
    // the ignore rule repeats are dropped, and the result can be shorter than the source.
    for (int32_t i = 0; i < source->FCount; ++i)
        copy.Add(items[i].FString);
    SwapCounts(copy);
    FBlock.Swap(copy.FBlock);
}

void TStringArray::InvalidateItems(int32_t Index, int32_t Count) {
    TStringItem* items = FBlock.Data();
    // Overwriting with an empty item lets go of the string and resets the companion to 0.
    for (int32_t i = Index; i < Index + Count; ++i)
        items[i] = TStringItem{};
}

} // namespace pivra
