#pragma once
// TCustomArray: a one-dimensional array whose element type is chosen at run time by a Variant
// type code. It takes and returns Variants and holds the values unboxed in one typed array
// (typedarrays.h), substituting a fixed value for Empty and Null:
//
//   DataType            storage          a null is stored as
//   2  16-bit integer   TSmallIntArray   0
//   3  32-bit integer   TIntArray        0
//   4  single           TSingleArray     0
//   5  double           TDoubleArray     0
//   6  currency         TCurrencyArray   0
//   7  date-time        TDoubleArray     NullDate as a number (-650000.0)
//   11 Boolean          TWordArray       NullBoolean (the code 2; False 0, True 65535)
//   256 string          TStringArray     NullString ("0")
//
// An array made with WideIntegers holds its 32-bit integers (DataType 3) in a TLargeIntArray:
// it takes any 64-bit value and gives back a 32-bit integer where the value fits, else an Int64.

#include "arrays/typedarrays.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace pivra {

// The name of a Variant type code in the unsupported-type message: "Empty", "Null", "OleStr",
// "Dispatch", "Error", "Variant", "Byte", "TypeMask", "Array", "ByRef", or "Unknown" for every
// other code (the supported ones included).
PIVRA_CORE_EXPORT QString VarTypeName(int32_t Code);

class PIVRA_CORE_EXPORT TCustomArray {
public:
    // Raises EUnsupportedTypeError "不支援資料型態 : %s" (with VarTypeName) for a DataType that no
    // storage holds.
    TCustomArray(int32_t InitialCapacity, int32_t DataType, bool WideIntegers = false);
    TCustomArray(const TCustomArray&) = delete;
    TCustomArray& operator=(const TCustomArray&) = delete;
    virtual ~TCustomArray();

    int32_t DataType() const noexcept { return FDataType; }
    // Integers of DataType 3 are held in 64 bits (a TLargeIntArray).
    bool WideIntegers() const noexcept { return FWide; }
    int32_t Count() const noexcept { return FStorage->Count(); }

    // Element Index as a Variant: 2, 3, 6, 7 and 256 as themselves, singles and doubles as
    // doubles, Booleans as the word holding the stored code (0, 65535 or 2).
    void GetValue(int32_t Index, Variant& Value) const;
    Variant GetValue(int32_t Index) const;
    // Writes Value at Index (0 .. Count; at Count it appends) with no order check; a string
    // array inserts at Index instead. Empty and Null store the type's null substitute.
    void SetValue(int32_t Index, const Variant& Value);
    // Appends Value, or adds it at its sorted position under the duplicates rule; returns its
    // index. Empty and Null add the type's null substitute.
    int32_t Add(const Variant& Value);
    // The index of an element equal to Value converted to the array's type, or -1. A value that
    // does not convert (Null to a numeric array) raises the Variant conversion error.
    int32_t IndexOf(const Variant& Value) const;
    // True when element Index holds the null substitute of a date, Boolean or string array.
    bool IsNullValue(int32_t Index) const;
    // Value converted to DataType: Null gives the converted null substitute (True for Booleans);
    // any type other than 2 to 7, 11 and 256 raises EUnsupportedTypeError naming it.
    void ConvertValue(const Variant& Value, Variant& Result) const;
    // Refills this array with Source's values (same DataType) added under this array's rules,
    // after setting Sorted when MakeSorted and the ignore rule when IgnoreDuplicates.
    void CopyFrom(const TCustomArray& Source, bool MakeSorted, bool IgnoreDuplicates);

    // Removes every value; the null count starts again.
    void Clear();

    // Sets the storage's Sorted flag (this class never clears it).
    void SetSorted() { FStorage->SetSorted(true); }
    void SetDuplicates(TDuplicates Value) { FStorage->SetDuplicates(Value); }
    // Replaces the comparer of a string array (the cube installs the database engine's string
    // order); any other DataType raises EUnsupportedTypeError naming it.
    void SetCompareProc(TStringArray::TCompareProc Proc);

    // Bytes of the storage block: Capacity x ItemSize.
    virtual int64_t MemoryUsage() const;

    // ---- Null substitutes and the count of nulls stored
    const QString& NullString() const noexcept { return FNullString; }
    void SetNullString(const QString& Value) { FNullString = Value; }
    const Variant& NullDate() const noexcept { return FNullDate; }
    void SetNullDate(const Variant& Value) { FNullDate = Value; }
    uint16_t NullBoolean() const noexcept { return FNullBoolean; }
    void SetNullBoolean(uint16_t Value) noexcept { FNullBoolean = Value; }
    // Empty or Null values stored by SetValue and Add.
    int32_t NullCount() const noexcept { return FNullCount; }

    // The typed storage, for readers that work on the unboxed values (the cube's hot loops).
    TBaseArray& Storage() noexcept { return *FStorage; }
    const TBaseArray& Storage() const noexcept { return *FStorage; }

private:
    // The value stored for Empty and Null, of a type the store step converts as usual.
    Variant NullSubstitute() const;
    // Empty or Null of a type other than DataType: stored as the null substitute.
    bool TakesNullSubstitute(const Variant& Value) const {
        return (Value.IsEmpty() || Value.IsNull()) && Value.VarType() != FDataType;
    }
    void StoreAt(int32_t Index, const Variant& Value);
    int32_t AddConverted(const Variant& Value);

    template <class TArray>
    TArray& As() noexcept {
        return static_cast<TArray&>(*FStorage);
    }
    template <class TArray>
    const TArray& As() const noexcept {
        return static_cast<const TArray&>(*FStorage);
    }

    int32_t FDataType;                             // Variant type code of the values
    bool FWide = false;                            // DataType 3 held in 64 bits
    std::unique_ptr<TBaseArray> FStorage;          // the elements, of the class DataType selects
    QString FNullString = QStringLiteral("0");     // stored for a null in a string array
    Variant FNullDate = Variant(int32_t(-650000)); // stored (as a number) for a null date
    uint16_t FNullBoolean = 2;                     // code stored for a null Boolean
    int32_t FNullCount = 0;                        // Empty or Null values stored
};

} // namespace pivra
