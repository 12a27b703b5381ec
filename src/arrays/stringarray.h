#pragma once
// TStringArray: the typed array of strings. Like the numeric arrays it is one contiguous block
// that can be kept sorted and searched by binary search; unlike them it grows by the Grow step on
// insertion, refuses insertion by position while sorted, and can exchange and sort its elements.

#include "arrays/arrayblock.h"
#include "arrays/basearray.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <functional>

namespace pivra {

class Variant;

// One element: the string and a 32-bit value that travels with it. The companion value is 0 when
// the element is inserted and moves with its string when elements are exchanged or sorted.
struct PIVRA_CORE_EXPORT TStringItem {
    QString FString;
    int32_t FCompanion = 0;
};

class PIVRA_CORE_EXPORT TStringArray : public TBaseArray {
public:
    using ValueType = QString;
    // A replacement comparer (the cube installs the database engine's string order); an empty
    // one means the default: QString's locale-aware, case-sensitive comparison.
    using TCompareProc = std::function<int(const QString& Item, const QString& Value)>;

    // ItemSize stays 8 (a string reference and its companion value) as the accounting counts it.
    explicit TStringArray(int32_t InitialCapacity = 0);
    ~TStringArray() override;

    // A copy of the string at Index, 0 .. Count - 1 (outside that, the index error).
    QString Items(int32_t Index) const {
        CheckIndex(Index, FCount);
        return FBlock.Data()[Index].FString;
    }

    // Appends S, or puts it at its binary-search position when sorted; the error rule raises
    // "String list does not allow duplicates.". Returns the index of S.
    int32_t Add(const QString& S);
    bool Find(const QString& S, int32_t& Index) const;
    int32_t IndexOf(const QString& S) const;
    // Inserts Value, converted to a string first, at Index (0 .. Count). A sorted array refuses
    // with "Operation not allowed on sorted string list.", whatever the position.
    void InsertAt(int32_t Index, const Variant& Value);
    // InsertAt for a value that is already a string.
    void Insert(int32_t Index, const QString& S);

    // Swaps two elements with their companion values; both indexes in 0 .. Count - 1.
    void Exchange(int32_t Index1, int32_t Index2) override;
    // Sorts by the comparer, only when Sorted is set and there are two elements or more.
    void Sort() override;

    TCompareProc CompareProc() const;
    void SetCompareProc(TCompareProc Proc) { FCompareProc = std::move(Proc); }

    // From another TStringArray: its strings added in index order under this array's own rules;
    // a refused assignment leaves this array as it was.
    void Assign(const TPersistent* Source) override;

protected:
    void InvalidateItems(int32_t Index, int32_t Count) override;
    void ResizeBlock(int32_t NewCapacity) override { FBlock.Resize(Capacity(), NewCapacity); }
    void CloseGap(int32_t Index, int32_t Count) override { FBlock.CloseGap(Index, Count); }

private:
    int Compare(const QString& Item, const QString& Value) const;
    // Puts S at Index (0 .. Count, already checked), growing by the Grow step when full.
    void InsertItem(int32_t Index, const QString& S);
    void QuickSort(int32_t Left, int32_t Right);

    TArrayBlock<TStringItem> FBlock; // the elements
    TCompareProc FCompareProc;       // a replacement comparer, or empty for the default
};

} // namespace pivra
