#pragma once
// Variant: the suite's tagged value, with the platform's own type codes and its conversion,
// comparison and arithmetic rules. Values cross the storage interfaces as Variants; inside the
// arrays they are held unboxed.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// Date-time number: days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// Type codes of a Variant.
enum TVarType : uint16_t {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2,  // signed 16-bit
    varInteger = 3,   // signed 32-bit
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6,  // signed 64-bit amount of ten-thousandths
    varDate = 7,      // TDateTime
    varOleStr = 8,    // wide string
    varDispatch = 9,
    varError = 10,
    varBoolean = 11,  // True is -1 in integer form
    varVariant = 12,
    varUnknown = 13,
    varShortInt = 16,
    varByte = 17,
    varWord = 18,     // unsigned 16-bit
    varLongWord = 19,
    varInt64 = 20,
    varString = 256,
    varTypeMask = 0x0FFF,
    varArray = 0x2000,  // flag: a one-dimensional array of Variants (varArray | varVariant)
    varByRef = 0x4000,
};

// Result of comparing two Variants.
enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class Variant {
public:
    Variant() noexcept = default;  // Empty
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
    // A one-dimensional Variant array with bounds lowBound .. lowBound + size - 1.
    static Variant FromArray(std::vector<Variant> elements, int lowBound = 0);

    uint16_t VarType() const noexcept { return FType; }
    bool IsEmpty() const noexcept { return FType == varEmpty; }
    bool IsNull() const noexcept { return FType == varNull; }
    bool IsArray() const noexcept { return (FType & varArray) != 0; }

    // Conversions by the platform's rules. A value that cannot be converted raises
    // EVariantTypeCastError naming the value and the target type. Floats round to integers
    // half to even; an integer out of the target's range is an overflow error (EVariantError).
    // Empty converts to 0, "" or False; Null converts to nothing.
    int16_t AsSmallInt() const;
    int32_t AsInteger() const;
    uint8_t AsByte() const;
    uint16_t AsWord() const;
    float AsSingle() const;
    double AsDouble() const;
    int64_t AsCurrency() const;  // ten-thousandths
    TDateTime AsDate() const;
    bool AsBoolean() const;
    QString AsString() const;
    // The value converted to another type code (VarAsType); varEmpty and varNull give those.
    Variant AsType(uint16_t varType) const;

    // Array access: bounds and elements of an array Variant (EVariantError if not an array or
    // out of bounds).
    int ArrayLowBound() const;
    int ArrayHighBound() const;
    const Variant& operator[](int index) const;

    // Comparison by the platform's rules: numbers by value across types, strings
    // case-sensitively, a string against a number by converting the string to the number's type;
    // Empty equals Empty; Null equals Null and differs from everything else (vrNotEqual).
    TVariantRelationship Compare(const Variant& other) const;
    friend bool operator==(const Variant& a, const Variant& b) { return a.Compare(b) == vrEqual; }
    friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }
    // Ordering: raises EVariantError when either side is Null.
    friend bool operator<(const Variant& a, const Variant& b);

    // Arithmetic by the platform's rules: the result type is the wider of the two operands
    // (strings are read as numbers; two strings concatenate under +); Null with anything is Null;
    // Empty counts as 0. Division always gives a double; dividing by zero raises EZeroDivide.
    friend Variant operator+(const Variant& a, const Variant& b);
    friend Variant operator/(const Variant& a, const Variant& b);

    // A text for messages: the value's string form in quotes (or Null/Empty) and its type name.
    QString DebugText() const;

private:
    uint16_t FType = varEmpty;
    union {
        int64_t FInt;  // smallint, integer, byte, word, currency, boolean (0 / -1)
        double FDouble;  // double, date
        float FSingle;
    } FData{0};
    QString FString;                                   // string, olestr
    std::shared_ptr<const std::vector<Variant>> FArray;  // array elements (immutable, shared)
    int FLowBound = 0;                                 // array low bound
};

// The name of a type code as the conversion messages show it ("Integer", "Double", "String").
QString VarTypeAsText(uint16_t varType);
