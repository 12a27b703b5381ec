/*
 * Holds the rules by which a tagged value converts, compares, adds and divides. The type code
 * tells which payload counts: integer types, Booleans and currency share one 64-bit integer,
 * doubles and dates a double, both string types one QString, and arrays a shared vector.
 * Conversions to numbers go mostly through ToInteger and ToFloat, which raise through CastError or
 * OverflowError when a value does not fit. Comparison and arithmetic settle Null and arrays before
 * Empty and strings, and hand numeric operands to small helpers. A new type code has to be fitted
 * into the type groups at the top, which the branches further down rely on.
 */
#include "platform/variant.h"

#include "platform/dateformat.h"
#include "platform/exceptions.h"
#include "platform/language.h"
#include "platform/numberformat.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace pivra {

namespace {

// ---- Type groups

bool IsIntegerType(uint16_t t) {
    // Booleans belong here because their payload is -1 or 0 in the same field, so they need no
    // case of their own as numbers. Currency stays out: its payload is an integer too, but scaled
    // by 10,000.
    switch (t) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varBoolean:
        return true;
    default:
        return false;
    }
}

bool IsFloatType(uint16_t t) {
    // Dates hold a double as well but are not in this group, so code that treats them like floats
    // tests varDate besides.
    return t == varSingle || t == varDouble;
}

bool IsStringType(uint16_t t) {
    return t == varString || t == varOleStr;
}

bool IsNumericType(uint16_t t) {
    return IsIntegerType(t) || IsFloatType(t) || t == varCurrency || t == varDate;
}

// The platform's Round: half to even (the floating-point unit's default rounding).
double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, so changing that mode would change the
    // conversions that round here. In the default mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

// Currency (ten-thousandths) to a whole number, half to even.
int64_t RoundCurrency(int64_t tenThousandths) {
    // Division truncates toward zero, so the rest decides whether to step one further from zero.
    // For 2.5 (25000) whole is 2 and twice is 10000: a tie, and 2 is even, so it stays. For -1.5
    // (-15000) whole is -1, which is odd, so the step gives -2. Staying in integers keeps large
    // amounts exact.
    int64_t whole = tenThousandths / 10000;
    const int64_t rest = tenThousandths % 10000; // same sign as the amount
    const int64_t twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > 10000 || (twice == 10000 && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
    return whole;
}

[[noreturn]] void InvalidOperation(const char* operation, const Variant& a, const Variant& b) {
    // Control never comes back from here, which is why callers can end a branch with this call and
    // give no return value.
    throw EVariantError(
        PlatformTexts::tr("Invalid variant operation: %1 of type (%2) and type (%3)")
            .arg(QLatin1String(operation), VarTypeAsText(a.VarType()), VarTypeAsText(b.VarType())));
}

[[noreturn]] void CurrencyOverflow(const Variant& a, const Variant& b) {
    throw EVariantError(PlatformTexts::tr("Variant overflow: %1 + %2 leaves the currency range")
                            .arg(a.DebugText(), b.DebugText()));
}

} // namespace

// ---- Construction

Variant::Variant(int16_t v) noexcept : FType(varSmallint) {
    FData.FInt = v;
}

Variant::Variant(int32_t v) noexcept : FType(varInteger) {
    FData.FInt = v;
}

Variant::Variant(float v) noexcept : FType(varSingle) {
    FData.FSingle = v;
}

Variant::Variant(double v) noexcept : FType(varDouble) {
    FData.FDouble = v;
}

Variant::Variant(bool v) noexcept : FType(varBoolean) {
    FData.FInt = v ? -1 : 0;
}

Variant::Variant(const QString& v) : FType(varString), FString(v) {}

Variant::Variant(const char* utf8) : FType(varString), FString(QString::fromUtf8(utf8)) {}

Variant Variant::Null() {
    Variant v;
    v.FType = varNull;
    return v;
}

// A Variant of an integer-held type code with its payload.
Variant Variant::WithInteger(uint16_t type, int64_t payload) {
    // The payload arrives widened to 64 bits with its sign: a ShortInt of -1 is stored as -1, a
    // LongWord of 4294967295 stays positive. Readers can then use FInt without knowing the width
    // of the type.
    Variant r;
    r.FType = type;
    r.FData.FInt = payload;
    return r;
}

Variant Variant::FromByte(uint8_t v) {
    return WithInteger(varByte, v);
}

Variant Variant::FromWord(uint16_t v) {
    return WithInteger(varWord, v);
}

Variant Variant::FromCurrency(int64_t tenThousandths) {
    return WithInteger(varCurrency, tenThousandths);
}

Variant Variant::FromDate(TDateTime v) {
    Variant r;
    r.FType = varDate;
    r.FData.FDouble = v;
    return r;
}

Variant Variant::FromInt64(int64_t v) {
    return WithInteger(varInt64, v);
}

Variant Variant::FromShortInt(int8_t v) {
    return WithInteger(varShortInt, v);
}

Variant Variant::FromLongWord(uint32_t v) {
    return WithInteger(varLongWord, v);
}

Variant Variant::FromOleStr(const QString& v) {
    // Both string types keep their text in FString, so changing the type code is all it takes.
    Variant r(v);
    r.FType = varOleStr;
    return r;
}

Variant Variant::FromArray(std::vector<Variant> elements, int lowBound) {
    Variant r;
    r.FType = varArray | varVariant;
    // The elements become const here, so copies of the Variant can share one vector and none can
    // change it under another.
    r.FArray = std::make_shared<const std::vector<Variant>>(std::move(elements));
    r.FLowBound = lowBound;
    return r;
}

// ---- Messages

QString Variant::MessageText() const {
    // Null and arrays have to leave here. AsString would raise for them through CastError, which
    // calls this method again for its message, and that would never end.
    if (FType == varEmpty || FType == varNull || IsArray()) return QString();
    // The text only serves messages, so a failing conversion gives an empty text and does not
    // replace the error being reported.
    try {
        return AsString();
    } catch (const Exception&) {
        return QString();
    }
}

QString Variant::DebugText() const {
    // Three elements from low bound 1 read "Array of Variant [1..3]". Without elements the high
    // bound is one below the low one, as in [0..-1].
    if (IsArray())
        return QStringLiteral("%1 [%2..%3]")
            .arg(VarTypeAsText(FType))
            .arg(FLowBound)
            .arg(FLowBound + static_cast<int>(FArray->size()) - 1);
    if (FType == varEmpty || FType == varNull) return VarTypeAsText(FType);
    return QStringLiteral("'%1' (%2)").arg(MessageText(), VarTypeAsText(FType));
}

void Variant::CastError(uint16_t target) const {
    const QString text = MessageText();
    // The value brings its own quotes and trailing space, because the pattern has no space before
    // "of". That way the message still reads well when there is no value to show.
    const QString value = FType == varEmpty || FType == varNull || IsArray()
                              ? QString()
                              : QStringLiteral("'%1' ").arg(text);
    // One arg call fills all three places in a single pass, so a value that contains "%2" is not
    // mistaken for a placeholder.
    throw EVariantTypeCastError(
        PlatformTexts::tr("Could not convert variant %1of type (%2) into type (%3)")
            .arg(value, VarTypeAsText(FType), VarTypeAsText(target)));
}

void Variant::OverflowError(uint16_t target) const {
    throw EVariantError(
        PlatformTexts::tr(
            "Variant overflow: could not convert variant '%1' of type (%2) into type (%3)")
            .arg(MessageText(), VarTypeAsText(FType), VarTypeAsText(target)));
}

// ---- Conversions

int64_t Variant::ToInteger(uint16_t target, int64_t min, int64_t max) const {
    // Rounding comes before the range tests: for a SmallInt 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and overflows. The 64-bit test must precede the cast, which is
    // undefined for a double outside int64.
    auto fromFloat = [&](double value) {
        const double rounded = RoundHalfEven(value);
        // 2^63 is the first double beyond int64; NaN fails both tests.
        if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
            OverflowError(target);
        return static_cast<int64_t>(rounded);
    };
    int64_t result = 0;
    if (IsIntegerType(FType)) {
        result = FData.FInt;
    } else {
        switch (FType) {
        case varEmpty:
            // Zero lies in each range the callers pass, so Empty can skip the check at the end.
            return 0;
        case varSingle:
            result = fromFloat(FData.FSingle);
            break;
        case varDouble:
        case varDate:
            result = fromFloat(FData.FDouble);
            break;
        case varCurrency:
            result = RoundCurrency(FData.FInt);
            break;
        case varString:
        case varOleStr: {
            double value = 0;
            // The integer reading goes first because a double cannot hold every 64-bit integer:
            // "9007199254740993" would lose its last digit. Text such as "2.5" fails here, is read
            // as a float and rounds to 2.
            if (TryStrToInt64(FString, result)) break;
            if (!TryStrToFloat(FString, value)) CastError(target);
            result = fromFloat(value);
            break;
        }
        default:
            CastError(target);
        }
    }
    // This check is what makes the narrowing casts in the callers keep the value. Boolean True
    // holds -1, so it overflows as a Byte or a Word.
    if (result < min || result > max) OverflowError(target);
    return result;
}

int16_t Variant::AsSmallInt() const {
    return static_cast<int16_t>(ToInteger(varSmallint, INT16_MIN, INT16_MAX));
}

int32_t Variant::AsInteger() const {
    return static_cast<int32_t>(ToInteger(varInteger, INT32_MIN, INT32_MAX));
}

int64_t Variant::AsInt64() const {
    return ToInteger(varInt64, INT64_MIN, INT64_MAX);
}

uint8_t Variant::AsByte() const {
    return static_cast<uint8_t>(ToInteger(varByte, 0, UINT8_MAX));
}

uint16_t Variant::AsWord() const {
    return static_cast<uint16_t>(ToInteger(varWord, 0, UINT16_MAX));
}

double Variant::ToFloat(uint16_t target) const {
    // The target serves only the error message; the result is a double in either case. Integers
    // beyond 2^53 may lose their lowest digits here.
    if (IsIntegerType(FType)) return static_cast<double>(FData.FInt);
    switch (FType) {
    case varEmpty:
        return 0;
    case varSingle:
        return FData.FSingle;
    case varDouble:
    case varDate:
        return FData.FDouble;
    case varCurrency:
        return static_cast<double>(FData.FInt) / 10000.0;
    case varString:
    case varOleStr: {
        double value = 0;
        if (!TryStrToFloat(FString, value)) CastError(target);
        return value;
    }
    default:
        CastError(target);
    }
}

float Variant::AsSingle() const {
    const double value = ToFloat(varSingle);
    // Infinities and NaN pass through as they are; only a finite value too large for a single,
    // such as 1e39, is an overflow.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) OverflowError(varSingle);
    return static_cast<float>(value);
}

double Variant::AsDouble() const {
    return ToFloat(varDouble);
}

int64_t Variant::AsCurrency() const {
    // The largest whole amount whose ten-thousandfold fits in 64 bits, 922337203685477. Testing
    // against it before multiplying avoids signed overflow, which is undefined.
    constexpr int64_t maxUnits = INT64_MAX / 10000;
    if (IsIntegerType(FType)) {
        if (FData.FInt > maxUnits || FData.FInt < -maxUnits) OverflowError(varCurrency);
        return FData.FInt * 10000;
    }
    switch (FType) {
    case varEmpty:
        return 0;
    case varCurrency:
        return FData.FInt;
    case varSingle:
    case varDouble:
    case varDate: {
        // Scaling comes before rounding: 1.23456 becomes 12345.6, then 12346, which stands for
        // 1.2346. NaN and infinities fail the test that follows and raise the overflow error.
        const double scaled = RoundHalfEven(ToFloat(varCurrency) * 10000.0);
        if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
            OverflowError(varCurrency);
        return static_cast<int64_t>(scaled);
    }
    case varString:
    case varOleStr: {
        int64_t value = 0;
        if (!TryStrToCurr(FString, value)) CastError(varCurrency);
        return value;
    }
    default:
        CastError(varCurrency);
    }
}

TDateTime Variant::AsDate() const {
    // Strings need their own path because ToFloat would read them as plain numbers. Other types go
    // by their number: Integer 2 is 1 January 1900.
    if (IsStringType(FType)) {
        TDateTime value = 0;
        if (!TryStrToDateTime(FString, value)) CastError(varDate);
        return value;
    }
    return ToFloat(varDate);
}

bool Variant::AsBoolean() const {
    // Currency is tested by its raw amount, so 0.0001 is True although it would round to the
    // integer 0.
    if (IsIntegerType(FType) || FType == varCurrency) return FData.FInt != 0;
    switch (FType) {
    case varEmpty:
        return false;
    case varSingle:
        return FData.FSingle != 0;
    case varDouble:
    case varDate:
        return FData.FDouble != 0;
    case varString:
    case varOleStr: {
        const QString text = FString.trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        double value = 0;
        if (!TryStrToFloat(FString, value)) CastError(varBoolean);
        return value != 0;
    }
    default:
        CastError(varBoolean);
    }
}

QString Variant::AsString() const {
    switch (FType) {
    case varEmpty:
        return QString();
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return QString::number(FData.FInt);
    // A single holds about 7 significant digits; more would show its binary noise.
    case varSingle:
        return FloatToStrF(FData.FSingle, ffGeneral, 7, 0);
    case varDouble:
        return FloatToStr(FData.FDouble);
    case varCurrency:
        return CurrToStr(FData.FInt);
    case varDate:
        return DateTimeToStr(FData.FDouble);
    // Kept apart from the integer cases above, which would print True as -1.
    case varBoolean:
        return FData.FInt != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case varString:
    case varOleStr:
        return FString;
    default:
        CastError(varString);
    }
}

Variant Variant::AsType(uint16_t varType) const {
    // A value that already has the type comes back as a copy without conversion. An array can pass
    // only this way or as varEmpty or varNull; other targets raise.
    if (varType == FType) return *this;
    switch (varType) {
    case varEmpty:
        return Variant();
    case varNull:
        return Null();
    case varSmallint:
        return Variant(AsSmallInt());
    case varInteger:
        return Variant(AsInteger());
    case varSingle:
        return Variant(AsSingle());
    case varDouble:
        return Variant(AsDouble());
    case varCurrency:
        return FromCurrency(AsCurrency());
    case varDate:
        return FromDate(AsDate());
    case varOleStr:
        return FromOleStr(AsString());
    case varBoolean:
        return Variant(AsBoolean());
    case varShortInt:
        // ShortInt and LongWord have no conversion method of their own, so their ranges are given
        // here and must match the casts.
        return FromShortInt(static_cast<int8_t>(ToInteger(varShortInt, INT8_MIN, INT8_MAX)));
    case varByte:
        return FromByte(AsByte());
    case varWord:
        return FromWord(AsWord());
    case varLongWord:
        return FromLongWord(static_cast<uint32_t>(ToInteger(varLongWord, 0, UINT32_MAX)));
    case varInt64:
        return FromInt64(AsInt64());
    case varString:
        return Variant(AsString());
    default:
        CastError(varType);
    }
}

// ---- Arrays

int Variant::ArrayLowBound() const {
    if (!IsArray()) throw EVariantError(PlatformTexts::tr("Variant is not an array"));
    return FLowBound;
}

int Variant::ArrayHighBound() const {
    return ArrayLowBound() + static_cast<int>(FArray->size()) - 1;
}

const Variant& Variant::operator[](int index) const {
    const int low = ArrayLowBound();
    const int high = ArrayHighBound();
    if (index < low || index > high)
        throw EVariantError(
            PlatformTexts::tr("Variant or safe array index out of bounds: %1 (bounds %2..%3)")
                .arg(index)
                .arg(low)
                .arg(high));
    // With bounds 1..3, index 3 is position 2 in the vector. The reference points into the shared
    // elements and holds as long as some Variant keeps that array.
    return (*FArray)[static_cast<size_t>(index - low)];
}

// ---- Comparison

namespace {

template <typename T>
TVariantRelationship Order(T a, T b) {
    // Only < is used, so a NaN would come out as vrEqual; callers with doubles have to test for it
    // first.
    return a < b ? vrLessThan : b < a ? vrGreaterThan : vrEqual;
}

TVariantRelationship CompareArrays(const Variant& a, const Variant& b) {
    const int countA = a.ArrayHighBound() - a.ArrayLowBound() + 1;
    const int countB = b.ArrayHighBound() - b.ArrayLowBound() + 1;
    for (int i = 0; i < countA && i < countB; ++i) {
        // Elements pair up by position from each array's own low bound, so arrays with bounds 0..2
        // and 1..3 can be equal. The first pair that is not vrEqual settles the result, a
        // vrNotEqual from a NaN included.
        const TVariantRelationship r = a[a.ArrayLowBound() + i].Compare(b[b.ArrayLowBound() + i]);
        if (r != vrEqual) return r;
    }
    return Order(countA, countB);
}

// Two numeric values (integers, Booleans, currency, floats, dates).
TVariantRelationship CompareNumbers(const Variant& a, const Variant& b) {
    const uint16_t ta = a.VarType(), tb = b.VarType();
    // A float or date on either side turns both into doubles, currency too, so this test has to
    // come before the exact currency path.
    if (IsFloatType(ta) || IsFloatType(tb) || ta == varDate || tb == varDate) {
        const double x = a.AsDouble(), y = b.AsDouble();
        if (std::isnan(x) || std::isnan(y)) return vrNotEqual;
        return Order(x, y);
    }
    if (ta == varCurrency || tb == varCurrency) {
        // Exactly: an integer times 10,000 may leave 64 bits.
        auto scaled = [](const Variant& v) {
            return v.VarType() == varCurrency ? static_cast<__int128>(v.AsCurrency())
                                              : static_cast<__int128>(v.AsInt64()) * 10000;
        };
        // Both sides are in ten-thousandths now: currency 1.5 is 15000 and Integer 1 is 10000, so
        // the currency is greater.
        return Order(scaled(a), scaled(b));
    }
    return Order(a.AsInt64(), b.AsInt64());
}

} // namespace

TVariantRelationship Variant::Compare(const Variant& other) const {
    const uint16_t ta = FType, tb = other.FType;
    // Values of one type, the common case in sorted value lists, compare by their payload.
    if (ta == tb) {
        // Booleans compare here as -1 and 0, so True orders before False.
        if (IsIntegerType(ta) || ta == varCurrency) return Order(FData.FInt, other.FData.FInt);
        if (ta == varDouble || ta == varDate) {
            if (std::isnan(FData.FDouble) || std::isnan(other.FData.FDouble)) return vrNotEqual;
            return Order(FData.FDouble, other.FData.FDouble);
        }
    }
    // Null has to be settled before the array test, so that Null against an array gets an order
    // and does not raise.
    if (ta == varNull || tb == varNull) {
        if (ta == tb) return vrEqual;
        return ta == varNull ? vrLessThan : vrGreaterThan;
    }
    if (IsArray() || other.IsArray()) {
        if (IsArray() && other.IsArray()) return CompareArrays(*this, other);
        InvalidOperation("comparison", *this, other);
    }
    if (ta == varEmpty || tb == varEmpty) {
        if (ta == tb) return vrEqual;
        const Variant& value = ta == varEmpty ? other : *this;
        const Variant zero = IsStringType(value.FType) ? Variant(QString()) : Variant(0);
        return ta == varEmpty ? zero.Compare(value) : value.Compare(zero);
    }
    if (IsStringType(ta) && IsStringType(tb)) {
        const int c = FString.compare(other.FString, Qt::CaseSensitive);
        return c < 0 ? vrLessThan : c > 0 ? vrGreaterThan : vrEqual;
    }
    // The string takes the other side's type, rounding included: "2.5" equals Integer 2, but is
    // greater than Double 2. Both sides are numeric after that, so the second call does not
    // convert again.
    if (IsStringType(ta) && IsNumericType(tb)) return AsType(tb).Compare(other);
    if (IsNumericType(ta) && IsStringType(tb)) return Compare(other.AsType(ta));
    if (IsNumericType(ta) && IsNumericType(tb)) return CompareNumbers(*this, other);
    InvalidOperation("comparison", *this, other);
}

bool operator<(const Variant& a, const Variant& b) {
    // vrNotEqual counts as not less, so a NaN is neither less nor greater than a number.
    return a.Compare(b) == vrLessThan;
}

// ---- Arithmetic

namespace {

// A string operand read as a number beside `other`: as currency beside currency, else an integer
// when it is one, else a double.
Variant StringAsNumber(const Variant& text, const Variant& other) {
    // Read as a double, the text would turn the whole sum into a Double in AddNumbers.
    if (other.VarType() == varCurrency) return text.AsType(varCurrency);
    int64_t integer = 0;
    if (TryStrToInt64(text.AsString(), integer)) {
        // An Int64 operand makes the sum an Int64, so a small number is given as an Integer: "1"
        // plus Integer 2 stays Integer 3.
        if (integer >= INT32_MIN && integer <= INT32_MAX)
            return Variant(static_cast<int32_t>(integer));
        return Variant::FromInt64(integer);
    }
    return text.AsType(varDouble);
}

// An operand ready for arithmetic: strings read as numbers, Empty as the integer 0.
Variant NumericOperand(const Variant& v, const Variant& other) {
    if (IsStringType(v.VarType())) return StringAsNumber(v, other);
    if (v.IsEmpty()) return Variant(0);
    if (!IsNumericType(v.VarType())) InvalidOperation("arithmetic", v, other);
    return v;
}

Variant AddNumbers(const Variant& a, const Variant& b) {
    const uint16_t ta = a.VarType(), tb = b.VarType();
    // The order of these tests sets which type wins: date, then float, then currency, then
    // integer. A date plus currency 1.5 is a date one and a half days later.
    if (ta == varDate || tb == varDate) return Variant::FromDate(a.AsDouble() + b.AsDouble());
    if (IsFloatType(ta) || IsFloatType(tb)) return Variant(a.AsDouble() + b.AsDouble());
    if (ta == varCurrency || tb == varCurrency) {
        int64_t x = 0, y = 0, sum = 0;
        // AsCurrency raises an error that names one operand only; it is caught so that the message
        // can show both.
        try {
            x = a.AsCurrency();
            y = b.AsCurrency();
        } catch (const EVariantError&) {
            CurrencyOverflow(a, b);
        }
        if (__builtin_add_overflow(x, y, &sum)) CurrencyOverflow(a, b);
        return Variant::FromCurrency(sum);
    }
    const int64_t x = a.AsInt64(), y = b.AsInt64();
    int64_t sum = 0;
    if (__builtin_add_overflow(x, y, &sum)) return Variant(double(x) + double(y));
    // Integer 2147483647 plus 1 leaves 32 bits and becomes Int64 2147483648, while True plus True
    // is Integer -2.
    if (ta == varInt64 || tb == varInt64 || sum < INT32_MIN || sum > INT32_MAX)
        return Variant::FromInt64(sum);
    return Variant(static_cast<int32_t>(sum));
}

} // namespace

Variant operator+(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return Variant::Null();
    if (a.IsArray() || b.IsArray()) InvalidOperation("addition", a, b);
    // Two Empties would pass the string test below and come out as an empty wide string.
    if (a.IsEmpty() && b.IsEmpty()) return Variant();
    const bool stringA = IsStringType(a.VarType()), stringB = IsStringType(b.VarType());
    // "1" + "2" is the text "12", while "1" + 2 does not enter here and gives the number 3.
    if ((stringA || a.IsEmpty()) && (stringB || b.IsEmpty())) {
        const Variant sum(a.AsString() + b.AsString());
        // Two wide strings stay wide; any other string makes a String.
        const bool wide =
            (a.VarType() == varOleStr || a.IsEmpty()) && (b.VarType() == varOleStr || b.IsEmpty());
        return wide ? Variant::FromOleStr(sum.AsString()) : sum;
    }
    return AddNumbers(NumericOperand(a, b), NumericOperand(b, a));
}

Variant operator/(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return Variant::Null();
    if (a.IsArray() || b.IsArray()) InvalidOperation("division", a, b);
    // Two strings divide as numbers here: "6" / "4" is 1.5. An Empty divisor becomes 0 and raises,
    // and so does zero divided by zero.
    const double x = NumericOperand(a, b).AsDouble();
    const double y = NumericOperand(b, a).AsDouble();
    if (y == 0) throw EZeroDivide(PlatformTexts::tr("Floating point division by zero"));
    return Variant(x / y);
}

// ---- Type names

QString VarTypeAsText(uint16_t varType) {
    // The type code is the index, so the order has to follow TVarType. Code 15 has no name and
    // shows as "$000F"; varString (256) lies past the table and is tested on its own.
    static const char* const names[] = {
        "Empty",    "Null",     "SmallInt", "Integer",  "Single",  "Double",  "Currency", "Date",
        "OleStr",   "Dispatch", "Error",    "Boolean",  "Variant", "Unknown", "Decimal",  nullptr,
        "ShortInt", "Byte",     "Word",     "LongWord", "Int64",   "UInt64"};
    const uint16_t base = varType & varTypeMask;
    QString name;
    if (base < std::size(names) && names[base])
        name = QLatin1String(names[base]);
    else if (base == varString)
        name = QStringLiteral("String");
    else
        name = QStringLiteral("$%1").arg(base, 4, 16, QChar(u'0')).toUpper();
    // The mask took the flags off, and they return as words: varArray | varVariant gives "Array of
    // Variant".
    if (varType & varArray) name.prepend(QStringLiteral("Array of "));
    if (varType & varByRef) name.prepend(QStringLiteral("ByRef "));
    return name;
}

} // namespace pivra
