#pragma once
// Variant: the suite's tagged value, with the platform's own type codes and its conversion,
// comparison and arithmetic rules. Values cross the storage interfaces as Variants; inside the
// arrays they are held unboxed.

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace pivra {

// Date-time number: days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// Type codes of a Variant.
enum TVarType : uint16_t {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2, // signed 16-bit
    varInteger = 3,  // signed 32-bit
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6, // signed 64-bit amount of ten-thousandths
    varDate = 7,     // TDateTime
    varOleStr = 8,   // wide string
    varDispatch = 9,
    varError = 10,
    varBoolean = 11, // True is -1 in integer form
    varVariant = 12,
    varUnknown = 13,
    varShortInt = 16,
    varByte = 17,
    varWord = 18, // unsigned 16-bit
    varLongWord = 19,
    varInt64 = 20,
    varString = 256,
    varTypeMask = 0x0FFF,
    varArray = 0x2000, // flag: a one-dimensional array of Variants (varArray | varVariant)
    varByRef = 0x4000,
};

// Result of comparing two Variants.
enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class PIVRA_CORE_EXPORT Variant {
public:
    Variant() noexcept = default; // Empty
    Variant(int16_t v) noexcept;
    Variant(int32_t v) noexcept;
    Variant(float v) noexcept;
    Variant(double v) noexcept;
    Variant(bool v) noexcept;
    Variant(const QString& v);
    Variant(const char* utf8);

    static Variant Null();
    static Variant FromByte(uint8_t v);
    static Variant FromWord(uint16_t v);
    static Variant FromCurrency(int64_t tenThousandths);
    static Variant FromDate(TDateTime v);
    static Variant FromOleStr(const QString& v);
    static Variant FromInt64(int64_t v);
    static Variant FromShortInt(int8_t v);
    static Variant FromLongWord(uint32_t v);
    // A one-dimensional Variant array with bounds lowBound .. lowBound + size - 1.
    static Variant FromArray(std::vector<Variant> elements, int lowBound = 0);

    uint16_t VarType() const noexcept { return FType; }
    bool IsEmpty() const noexcept { return FType == varEmpty; }
    bool IsNull() const noexcept { return FType == varNull; }
    bool IsArray() const noexcept { return (FType & varArray) != 0; }

    // Conversions by the platform's rules. A value that cannot be converted raises
    // EVariantTypeCastError naming the value and both types: "Could not convert variant 'abc' of
    // type (String) into type (Double)", "Could not convert variant of type (Null) into type
    // (Integer)". Floats and currency round to integers half to even; a value out of the
    // target's range raises EVariantError "Variant overflow: could not convert variant '70000'
    // of type (Integer) into type (SmallInt)". Boolean True is -1 as a number; any nonzero
    // number is True. Strings are read with the process-wide FormatSettings(): as numbers (an
    // integer first, then a float with the decimal separator), as Booleans ("True" / "False" in
    // any case, or a number), as dates (the short date, optionally followed by a time). Numbers
    // become text by FloatToStr (singles with 7 significant digits), CurrToStr and
    // DateTimeToStr; Booleans become "True" / "False". Empty converts to 0, "", False and the
    // date 0; Null converts to nothing.
    int16_t AsSmallInt() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    uint8_t AsByte() const;
    uint16_t AsWord() const;
    float AsSingle() const;
    double AsDouble() const;
    int64_t AsCurrency() const; // ten-thousandths
    TDateTime AsDate() const;
    bool AsBoolean() const;
    QString AsString() const;
    // The value converted to another type code (VarAsType); varEmpty and varNull give those,
    // whatever the value. A code that no value converts to raises EVariantTypeCastError.
    Variant AsType(uint16_t varType) const;

    // Array access: bounds and elements of an array Variant (EVariantError "Variant is not an
    // array", or "Variant or safe array index out of bounds" with the index and the bounds).
    int ArrayLowBound() const;
    int ArrayHighBound() const;
    const Variant& operator[](int index) const;

    // Comparison by the platform's rules: numbers by value across types (currency exactly
    // against integers and currency; anything against a single, double or date as doubles, a
    // date by its number; a Boolean as 0 / -1), strings case-sensitively by code unit, a string
    // against a non-string by converting the string to the other side's type (a string that
    // does not convert raises the conversion error). Empty counts as "" against a string and as
    // 0 otherwise; Empty equals Empty. Null equals Null and orders before every other value
    // (vrLessThan or vrGreaterThan, so == is false). A NaN against a number is vrNotEqual. Two
    // arrays compare element by element, then by length; an array against anything else raises
    // EVariantError "Invalid variant operation: ...".
    TVariantRelationship Compare(const Variant& other) const;
    friend bool operator==(const Variant& a, const Variant& b) { return a.Compare(b) == vrEqual; }
    friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }
    // Ordering by Compare: Null before everything else.
    friend PIVRA_CORE_EXPORT bool operator<(const Variant& a, const Variant& b);

    // Addition by the platform's promotion. Null with anything is Null; Empty + Empty is Empty.
    // Two strings concatenate (Empty beside a string is ""). Otherwise Empty counts as the
    // integer 0 and a string is read as a number: as currency beside currency, else an integer
    // when it is one, else a double. Integers of any type (Booleans as -1 / 0) give an Integer,
    // or an Int64 when an operand is an Int64 or the sum leaves 32 bits, or a Double when it
    // leaves 64 bits. Currency with integers or currency stays currency (leaving its range
    // raises EVariantError "Variant overflow: ..."); a single or double makes a Double; a date
    // with any number is a date. Arrays raise EVariantError "Invalid variant operation: ...".
    friend PIVRA_CORE_EXPORT Variant operator+(const Variant& a, const Variant& b);
    // Division always gives a Double, currency and dates included (divided by their numbers);
    // operands are read as for addition. Dividing by zero raises EZeroDivide "Floating point
    // division by zero".
    friend PIVRA_CORE_EXPORT Variant operator/(const Variant& a, const Variant& b);

    // A text for messages: the value's string form in quotes and its type name ("'12'
    // (Integer)"), the type name alone for Empty and Null, and the bounds for an array.
    QString DebugText() const;

private:
    static Variant WithInteger(uint16_t type, int64_t payload);
    // The value as an integer in min .. max, for the conversion into the type code target.
    int64_t ToInteger(uint16_t target, int64_t min, int64_t max) const;
    double ToFloat(uint16_t target) const;
    // The value's own text for messages; empty when it has none (Empty, Null, arrays).
    QString MessageText() const;
    [[noreturn]] void CastError(uint16_t target) const;
    [[noreturn]] void OverflowError(uint16_t target) const;

    uint16_t FType = varEmpty;
    union {
        int64_t FInt;   // every integer type, currency (ten-thousandths), boolean (0 / -1)
        double FDouble; // double, date
        float FSingle;  // single
    } FData{0};
    QString FString;                                    // string, olestr
    std::shared_ptr<const std::vector<Variant>> FArray; // array elements (immutable, shared)
    int FLowBound = 0;                                  // array low bound
};

// The name of a type code as the conversion messages show it ("Integer", "Double", "String").
PIVRA_CORE_EXPORT QString VarTypeAsText(uint16_t varType);

} // namespace pivra
