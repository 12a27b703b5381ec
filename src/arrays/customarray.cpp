/*
 * Holds values unboxed in one typed storage object and passes them in and out as Variants. The
 * constructor picks the storage from the type code, and later calls switch on that code to cast it
 * back to its class, so their cases must agree with CreateStorage. Writes swap Empty or Null for
 * the type's substitute, convert the Variant and hand it to the storage, which applies order and
 * duplicates. Reads box the element again, and nulls are recognised by comparing with the
 * substitute.
 */
#include "arrays/customarray.h"

#include "arrays/arraymessages.h"
#include "platform/exceptions.h"

namespace pivra {

namespace {

[[noreturn]] void RaiseUnsupportedType(const QString& TypeName) {
    throw EUnsupportedTypeError(FormatMessage(ArrayMessages::UnsupportedType(), {TypeName}));
}

// Dates share TDoubleArray with doubles, and Booleans take whole words because a null needs a
// third code beside False and True. RaiseUnsupportedType does not return, so the switch ends with
// a storage object or an exception.
std::unique_ptr<TBaseArray> CreateStorage(int32_t DataType, int32_t InitialCapacity, bool Wide) {
    switch (DataType) {
    case varSmallint:
        return std::make_unique<TSmallIntArray>(InitialCapacity);
    case varInteger:
        if (Wide) return std::make_unique<TLargeIntArray>(InitialCapacity);
        return std::make_unique<TIntArray>(InitialCapacity);
    case varSingle:
        return std::make_unique<TSingleArray>(InitialCapacity);
    case varDouble:
    case varDate:
        return std::make_unique<TDoubleArray>(InitialCapacity);
    case varCurrency:
        return std::make_unique<TCurrencyArray>(InitialCapacity);
    case varBoolean:
        return std::make_unique<TWordArray>(InitialCapacity);
    case varString:
        return std::make_unique<TStringArray>(InitialCapacity);
    default:
        RaiseUnsupportedType(VarTypeName(DataType));
    }
}

// The type codes ConvertValue converts from.
bool IsSupportedType(uint16_t VarType) {
    return (VarType >= varSmallint && VarType <= varDate) || VarType == varBoolean ||
           VarType == varString;
}

// The stored code of a Boolean: 65535 for True (whose integer form is -1), 0 for False; other
// numbers keep their low 16 bits.
uint16_t BooleanCode(const Variant& Value) {
    return uint16_t(Value.AsInteger());
}

// True when Value equals the number 2, the null code of a Boolean array. A value that is no
// number (a text such as "True") is not.
bool EqualsNullBooleanCode(const Variant& Value) {
    try {
        return Value.Compare(Variant(int32_t(2))) == vrEqual;
    } catch (const EVariantError&) {
        return false;
    }
}

// A 32-bit integer where the value fits, as the narrow storage gives it; else an Int64.
Variant WideIntegerValue(int64_t Value) {
    // 2147483647 comes back as a 32-bit integer and 2147483648 as an Int64.
    if (Value >= INT32_MIN && Value <= INT32_MAX) return Variant(int32_t(Value));
    return Variant::FromInt64(Value);
}

} // namespace

QString VarTypeName(int32_t Code) {
    switch (Code) {
    case varEmpty:
        return QStringLiteral("Empty");
    case varNull:
        return QStringLiteral("Null");
    case varOleStr:
        return QStringLiteral("OleStr");
    case varDispatch:
        return QStringLiteral("Dispatch");
    case varError:
        return QStringLiteral("Error");
    case varVariant:
        return QStringLiteral("Variant");
    case varByte:
        return QStringLiteral("Byte");
    case varTypeMask:
        return QStringLiteral("TypeMask");
    case varArray:
        return QStringLiteral("Array");
    case varByRef:
        return QStringLiteral("ByRef");
    default:
        return QStringLiteral("Unknown");
    }
}

// FWide is declared before FStorage, so it is already set when CreateStorage reads it. It stays
// false for types other than varInteger.
TCustomArray::TCustomArray(int32_t InitialCapacity, int32_t DataType, bool WideIntegers)
    : FDataType(DataType), FWide(WideIntegers && DataType == varInteger),
      FStorage(CreateStorage(DataType, InitialCapacity, FWide)) {}

TCustomArray::~TCustomArray() = default;

// ---- Reading

void TCustomArray::GetValue(int32_t Index, Variant& Value) const {
    // No default is needed: CreateStorage has refused other codes, and FDataType does not change
    // after construction. A Boolean is returned as its word so that the null code 2 stays distinct
    // from True.
    switch (FDataType) {
    case varSmallint:
        Value = Variant(As<TSmallIntArray>().Items(Index));
        break;
    case varInteger:
        Value = FWide ? WideIntegerValue(As<TLargeIntArray>().Items(Index))
                      : Variant(As<TIntArray>().Items(Index));
        break;
    case varSingle:
        Value = Variant(double(As<TSingleArray>().Items(Index)));
        break;
    case varDouble:
        Value = Variant(As<TDoubleArray>().Items(Index));
        break;
    case varCurrency:
        Value = Variant::FromCurrency(As<TCurrencyArray>().Items(Index));
        break;
    case varDate:
        Value = Variant::FromDate(As<TDoubleArray>().Items(Index));
        break;
    case varBoolean:
        Value = Variant::FromWord(As<TWordArray>().Items(Index));
        break;
    case varString:
        Value = Variant(As<TStringArray>().Items(Index));
        break;
    }
}

Variant TCustomArray::GetValue(int32_t Index) const {
    Variant value;
    GetValue(Index, value);
    return value;
}

bool TCustomArray::IsNullValue(int32_t Index) const {
    // The comparison is by value with the substitute set now, so a substitute has to be chosen
    // before the first null is stored, and an ordinary "0" in a string array also reads as null by
    // default. Numeric arrays answer false, since their substitute 0 is an ordinary number.
    switch (FDataType) {
    case varDate:
        return As<TDoubleArray>().Items(Index) == FNullDate.AsDouble();
    case varBoolean:
        return As<TWordArray>().Items(Index) == FNullBoolean;
    case varString:
        return As<TStringArray>().Items(Index) == FNullString;
    default:
        return false;
    }
}

// ---- Writing

Variant TCustomArray::NullSubstitute() const {
    // The Boolean code passes through int16_t, and BooleanCode restores the same 16 bits: 65535
    // becomes -1 and then 65535 again, while 2 stays 2.
    switch (FDataType) {
    case varDate:
        return Variant(FNullDate.AsDouble());
    case varBoolean:
        return Variant(int16_t(FNullBoolean));
    case varString:
        return Variant(FNullString);
    default:
        return Variant(int32_t(0));
    }
}

void TCustomArray::SetValue(int32_t Index, const Variant& Value) {
    if (!TakesNullSubstitute(Value)) {
        StoreAt(Index, Value);
        return;
    }
    StoreAt(Index, NullSubstitute());
    ++FNullCount;
}

void TCustomArray::StoreAt(int32_t Index, const Variant& Value) {
    // On a sorted array the caller has to keep comparer order when writing here, or a later binary
    // search can miss elements.
    switch (FDataType) {
    case varSmallint:
        As<TSmallIntArray>().SetItems(Index, int16_t(Value.AsInteger()));
        break;
    case varInteger:
        if (FWide)
            As<TLargeIntArray>().SetItems(Index, Value.AsInt64());
        else
            As<TIntArray>().SetItems(Index, Value.AsInteger());
        break;
    case varSingle:
        As<TSingleArray>().SetItems(Index, float(Value.AsDouble()));
        break;
    case varDouble:
        As<TDoubleArray>().SetItems(Index, Value.AsDouble());
        break;
    case varCurrency:
        As<TCurrencyArray>().SetItems(Index, Value.AsCurrency());
        break;
    case varDate:
        As<TDoubleArray>().SetItems(Index, Value.AsDate());
        break;
    case varBoolean:
        As<TWordArray>().SetItems(Index, BooleanCode(Value));
        break;
    case varString:
        As<TStringArray>().Insert(Index, Value.AsString());
        break;
    }
}

int32_t TCustomArray::Add(const Variant& Value) {
    if (!TakesNullSubstitute(Value)) return AddConverted(Value);
    // The substitute is added like an ordinary value, so in a sorted array under the ignore rule a
    // second null gives back the index of the first.
    const int32_t index = AddConverted(NullSubstitute());
    ++FNullCount;
    return index;
}

int32_t TCustomArray::AddConverted(const Variant& Value) {
    switch (FDataType) {
    case varSmallint:
        return As<TSmallIntArray>().Add(int16_t(Value.AsInteger()));
    case varInteger:
        if (FWide) return As<TLargeIntArray>().Add(Value.AsInt64());
        return As<TIntArray>().Add(Value.AsInteger());
    case varSingle:
        return As<TSingleArray>().Add(float(Value.AsDouble()));
    case varDouble:
        return As<TDoubleArray>().Add(Value.AsDouble());
    case varCurrency:
        return As<TCurrencyArray>().Add(Value.AsCurrency());
    case varDate:
        return As<TDoubleArray>().Add(Value.AsDate());
    case varBoolean:
        return As<TWordArray>().Add(BooleanCode(Value));
    default:
        return As<TStringArray>().Add(Value.AsString());
    }
}

// ---- Searching and converting

int32_t TCustomArray::IndexOf(const Variant& Value) const {
    // Null is not replaced by the substitute here. To find null dates a caller passes NullDate,
    // whose -650000 becomes the double that Add stored.
    switch (FDataType) {
    case varSmallint:
        return As<TSmallIntArray>().IndexOf(Value.AsSmallInt());
    case varInteger:
        if (FWide) return As<TLargeIntArray>().IndexOf(Value.AsInt64());
        return As<TIntArray>().IndexOf(Value.AsInteger());
    case varSingle:
        return As<TSingleArray>().IndexOf(Value.AsSingle());
    case varDouble:
    case varDate:
        return As<TDoubleArray>().IndexOf(Value.AsDouble());
    case varCurrency:
        return As<TCurrencyArray>().IndexOf(Value.AsCurrency());
    case varBoolean: {
        // The test for 2 comes first because AsBoolean would turn 2 into True and the search would
        // look for 65535.
        const uint16_t code = EqualsNullBooleanCode(Value) ? 2 : (Value.AsBoolean() ? 65535 : 0);
        return As<TWordArray>().IndexOf(code);
    }
    default:
        return As<TStringArray>().IndexOf(Value.AsString());
    }
}

void TCustomArray::ConvertValue(const Variant& Value, Variant& Result) const {
    const uint16_t type = uint16_t(FDataType);
    // Null gets the substitute in the array's own type, while Empty goes on to the type check
    // below and is refused. The Boolean code 2 becomes True here, so the result no longer tells a
    // null from True.
    if (Value.IsNull()) {
        switch (FDataType) {
        case varDate:
            Result = FNullDate.AsType(type);
            break;
        case varBoolean:
            Result = Variant::FromWord(FNullBoolean).AsType(type);
            break;
        case varString:
            Result = Variant(FNullString);
            break;
        default:
            Result = Variant(int32_t(0)).AsType(type);
        }
        return;
    }
    if (!IsSupportedType(Value.VarType())) RaiseUnsupportedType(VarTypeName(Value.VarType()));
    Result = Value.AsType(type);
}

// ---- Bulk and settings

void TCustomArray::CopyFrom(const TCustomArray& Source, bool MakeSorted, bool IgnoreDuplicates) {
    // Different types are refused before any flag is touched. VarTypeName would answer "Unknown"
    // for a type that an array can hold, hence VarTypeAsText.
    if (Source.FDataType != FDataType)
        RaiseUnsupportedType(VarTypeAsText(uint16_t(Source.FDataType)));
    const bool wasSorted = FStorage->Sorted();
    const TDuplicates oldDuplicates = FStorage->Duplicates();
    if (MakeSorted) FStorage->SetSorted(true);
    if (IgnoreDuplicates) FStorage->SetDuplicates(dupIgnore);
    // The flags are set before Assign because it adds the values under them. If it throws, the
    // catch puts back the two flags but not the elements; after success the new flags stay in
    // force.
    try {
        FStorage->Assign(Source.FStorage.get());
    } catch (...) {
        FStorage->SetSorted(wasSorted);
        FStorage->SetDuplicates(oldDuplicates);
        throw;
    }
}

void TCustomArray::SetCompareProc(TStringArray::TCompareProc Proc) {
    // The check has to precede the cast, because As does not verify that the storage is a
    // TStringArray.
    if (FDataType != varString) RaiseUnsupportedType(VarTypeAsText(uint16_t(FDataType)));
    As<TStringArray>().SetCompareProc(std::move(Proc));
}

int64_t TCustomArray::MemoryUsage() const {
    // Counts slots owned, not slots used: 64 slots of 2 bytes give 128 even with one element.
    return int64_t(FStorage->Capacity()) * FStorage->ItemSize();
}

void TCustomArray::Clear() {
    FStorage->Clear();
    FNullCount = 0;
}

} // namespace pivra
