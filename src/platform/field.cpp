/*
 * Reads and converts the value of one dataset field in the current record, and checks and builds
 * the fields themselves. A typed accessor either asks the bound dataset's record reader for the
 * value directly or, when the field's type class does not match, goes through AsVariant, whose
 * virtual ReadVariant calls the accessor native to that class. Calculated fields skip the reader
 * and convert their stored Variant. Bind sets the dataset and column that these reads depend on,
 * so until it has run a data field reads as null. TFieldReader makes the same choice of read path
 * once, in its constructor, so that a loop over records does not repeat it.
 */
#include "platform/field.h"

#include "platform/classregistry.h"
#include "platform/dataset.h"
#include "platform/datasource.h"
#include "platform/exceptions.h"
#include "platform/language.h"
#include "platform/memorydataset.h"

#include <QMetaEnum>
#include <cmath>

namespace pivra {

namespace {

enum class TTypeClass { Number, Date, Text, Boolean, Other };

// Sorts field types into the classes that decide which reader call an accessor makes. Types not
// listed, such as blobs, become Other and are handled as text.
TTypeClass ClassOf(TFieldType type) {
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return TTypeClass::Number;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        return TTypeClass::Date;
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
    case ftGuid:
        return TTypeClass::Text;
    case ftBoolean:
        return TTypeClass::Boolean;
    default:
        return TTypeClass::Other;
    }
}

// ftLargeint is left out although it is a whole number: it has no 32-bit range to check, and its
// AsInteger goes through the Variant conversion.
bool IsIntegerType(TFieldType type) {
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc;
}

} // namespace

QString FieldTypeName(TFieldType DataType) {
    const QMetaEnum types = QMetaEnum::fromType<TFieldType>();
    const char* key = types.valueToKey(DataType);
    // The enumerator name loses its two-letter prefix, so ftFloat gives "Float". A value with no
    // enumerator has a null key and is shown as its number.
    return key ? QString::fromLatin1(key + 2) : QString::number(int(DataType));
}

// ---- TField

TField::TField(QObject* Owner, TFieldType DataType) : QObject(Owner), FDataType(DataType) {}

TField::~TField() {
    Destroying();
    if (TDataSet* dataSet = DataSet()) dataSet->FieldDestroyed(this);
}

TDataSet* TField::DataSet() const {
    // An automatic field has FDataSet set; a persistent one finds its dataset as its QObject
    // parent. The result is null when the parent is missing or is not a dataset.
    return FDataSet ? FDataSet : qobject_cast<TDataSet*>(parent());
}

void TField::FieldError(const QString& Message) const {
    if (const TDataSet* dataSet = DataSet()) dataSet->DatabaseError(Message);
    // Reached when the field has no dataset; it also keeps the promise of [[noreturn]] on that
    // path.
    throw EDatabaseError(Message);
}

void TField::SetFieldName(const QString& Value) {
    // This test comes before the open check, so setting the same name again is accepted even on an
    // open dataset.
    if (Value == FFieldName) return;
    if (const TDataSet* dataSet = DataSet(); dataSet && dataSet->CursorOpen())
        FieldError(PlatformTexts::tr("Cannot perform this operation on an open dataset"));
    FFieldName = Value;
}

void TField::SetFieldKind(TFieldKind Value) {
    if (Value == FFieldKind) return;
    if (const TDataSet* dataSet = DataSet(); dataSet && dataSet->CursorOpen())
        FieldError(PlatformTexts::tr("Cannot perform this operation on an open dataset"));
    FFieldKind = Value;
}

void TField::SetDisplayWidth(int Value) {
    // Zero passes, because it selects the type's default width.
    if (Value < 0)
        FieldError(
            FormatMessage(PlatformTexts::tr("%d is not a valid display width for field '%s'"),
                          {QString::number(Value), FFieldName}));
    FDisplayWidth = Value;
}

int TField::Index() const {
    const TDataSet* dataSet = DataSet();
    if (!dataSet) return -1;
    for (int i = 0; i < dataSet->FieldCount(); ++i)
        if (dataSet->Fields(i) == this) return i;
    return -1;
}

void TField::Bind(TDataSet* DataSet, int Column) {
    // FBound and FColumn change together: a negative column clears both, which makes Reader()
    // return null and FieldNo() return 0. The calculated value is dropped too, so none survives
    // from an earlier binding.
    FBound = Column >= 0 ? DataSet : nullptr;
    FColumn = FBound ? Column : -1;
    FCalcValue = Variant::Null();
}

void TField::CheckColumnType(TFieldType ColumnType) const {
    const TTypeClass field = ClassOf(FDataType), column = ClassOf(ColumnType);
    // A text field accepts a column of any class, since everything can be shown as text. The
    // reverse does not hold: an ftFloat field on an ftString column is Number against Text, so
    // fits stays false and the error names "Float" and "String".
    bool fits = field == column || field == TTypeClass::Text;
    if (field == TTypeClass::Number) fits = fits || column == TTypeClass::Boolean;
    // Dates come as date types, as ISO-8601 text or as date-time numbers.
    if (field == TTypeClass::Date)
        fits = fits || column == TTypeClass::Text || column == TTypeClass::Number;
    if (field == TTypeClass::Boolean) fits = fits || column == TTypeClass::Number;
    if (field == TTypeClass::Other) fits = true;
    if (!fits)
        FieldError(FormatMessage(
            PlatformTexts::tr("Type mismatch for field '%s', expecting: %s actual: %s"),
            {FFieldName, FieldTypeName(FDataType), FieldTypeName(ColumnType)}));
}

// ---- Values

bool TField::IsNull() const {
    // A calculated field counts as null both when set to Null and when its Variant is empty.
    if (FFieldKind == fkCalculated) return FCalcValue.IsNull() || FCalcValue.IsEmpty();
    const TRecordReader* reader = Reader();
    return !reader || reader->IsNull(FColumn);
}

Variant TField::AsVariant() const {
    // The null test must come first: the ReadVariant overrides call typed accessors, which would
    // turn a null into 0, "" or False.
    if (IsNull()) return Variant::Null();
    if (FFieldKind == fkCalculated) return FCalcValue;
    // Each ReadVariant must call an accessor that reads its own type class straight from the
    // reader. One that fell back to AsVariant would call itself without end.
    return ReadVariant();
}

Variant TField::ReadVariant() const {
    return Variant(AsString());
}

// The typed accessors read one value through the cursor's reader; a calculated field converts
// its Variant. Types whose column holds another kind of value go through the Variant rules.

double TField::AsFloat() const {
    if (FFieldKind == fkCalculated) return IsNull() ? 0 : FCalcValue.AsDouble();
    const TRecordReader* reader = Reader();
    if (!reader) return 0;
    double value = 0;
    switch (ClassOf(FDataType)) {
    case TTypeClass::Number:
        // The result of the read, which tells a null from a value, is dropped here. Callers that
        // must tell null from 0 use IsNull or TFieldReader.
        reader->ReadDouble(FColumn, value);
        return value;
    case TTypeClass::Date:
        reader->ReadDateTime(FColumn, value);
        return value;
    default:
        return IsNull() ? 0 : AsVariant().AsDouble();
    }
}

int64_t TField::AsCurrency() const {
    if (FFieldKind == fkCalculated) return IsNull() ? 0 : FCalcValue.AsCurrency();
    const TRecordReader* reader = Reader();
    if (!reader) return 0;
    int64_t value = 0;
    // Every numeric class, integers and floats included, lets the reader do the scaling to
    // ten-thousandths, so 12.5 comes back as 125000.
    if (ClassOf(FDataType) == TTypeClass::Number) {
        reader->ReadCurrency(FColumn, value);
        return value;
    }
    return IsNull() ? 0 : AsVariant().AsCurrency();
}

bool TFieldReader::IntegerFromCursor(int64_t& Low, int64_t& High) const {
    // Low and High are left untouched when the answer is false, so callers must test the result
    // before using them.
    if (!FNullFromCursor || FMemory || !IsIntegerType(FField->FDataType)) return false;
    FField->IntegerRange(Low, High);
    return true;
}

void TField::IntegerRange(int64_t& Low, int64_t& High) const {
    // The 32-bit range serves ftInteger and ftAutoInc; the next two lines replace it for the
    // 16-bit types.
    Low = INT32_MIN, High = INT32_MAX;
    if (FDataType == ftSmallint) Low = INT16_MIN, High = INT16_MAX;
    if (FDataType == ftWord) Low = 0, High = UINT16_MAX;
}

void TField::RaiseOutOfRange(int64_t Value) const {
    int64_t low = 0, high = 0;
    IntegerRange(low, high);
    FieldError(FormatMessage(
        PlatformTexts::tr("%s is not a valid value for field '%s'. The allowed range is %s to %s"),
        {QString::number(Value), FFieldName, QString::number(low), QString::number(high)}));
}

int32_t TField::AsInteger() const {
    if (FFieldKind == fkCalculated) return IsNull() ? 0 : FCalcValue.AsInteger();
    const TRecordReader* reader = Reader();
    if (!reader) return 0;
    if (!IsIntegerType(FDataType)) return IsNull() ? 0 : AsVariant().AsInteger();
    int64_t value = 0;
    if (!reader->ReadInt64(FColumn, value)) return 0;
    int64_t low = 0, high = 0;
    IntegerRange(low, high);
    // The value is checked as 64 bits before it is narrowed. In an ftSmallint field 40000 exceeds
    // 32767 and raises the error, while an ftWord field, with its limit of 65535, returns it.
    if (value < low || value > high) RaiseOutOfRange(value);
    return int32_t(value);
}

TDateTime TField::AsDateTime() const {
    if (FFieldKind == fkCalculated) return IsNull() ? 0 : FCalcValue.AsDate();
    const TRecordReader* reader = Reader();
    if (!reader) return 0;
    TDateTime value = 0;
    switch (ClassOf(FDataType)) {
    case TTypeClass::Date:
    // Unlike AsFloat, which converts text through a Variant, dates held as text are parsed by the
    // reader itself.
    case TTypeClass::Text:
        reader->ReadDateTime(FColumn, value);
        return value;
    case TTypeClass::Number:
        reader->ReadDouble(FColumn, value);
        return value;
    default:
        return IsNull() ? 0 : AsVariant().AsDate();
    }
}

bool TField::AsBoolean() const {
    if (FFieldKind == fkCalculated) return !IsNull() && FCalcValue.AsBoolean();
    const TRecordReader* reader = Reader();
    if (!reader) return false;
    bool value = false;
    if (FDataType == ftBoolean) {
        reader->ReadBoolean(FColumn, value);
        return value;
    }
    return !IsNull() && AsVariant().AsBoolean();
}

QString TField::AsString() const {
    if (FFieldKind == fkCalculated) return IsNull() ? QString() : FCalcValue.AsString();
    const TRecordReader* reader = Reader();
    if (!reader) return {};
    const TTypeClass type = ClassOf(FDataType);
    // Other has to be read here: TVariantTextField::ReadVariant calls AsString, so sending that
    // class on to AsVariant would recurse.
    if (type == TTypeClass::Text || type == TTypeClass::Other) {
        QString value;
        reader->ReadString(FColumn, value);
        return value;
    }
    return IsNull() ? QString() : AsVariant().AsString();
}

void TField::SetValue(const Variant& Value) {
    if (FFieldKind != fkCalculated)
        FieldError(FormatMessage(PlatformTexts::tr("Field '%s' cannot be modified"), {FFieldName}));
    FCalcValue = Value;
}

// ---- TFieldReader

TFieldReader::TFieldReader(const TField& Field) : FField(&Field), FColumn(Field.FColumn) {
    // Calculated and unbound fields read through the field itself.
    if (Field.FFieldKind == TField::fkCalculated || !Field.FBound) return;
    // Only the source of the null test is fixed here; the reader is fetched again on each cursor
    // read, so moving to another record needs no new TFieldReader.
    FNullFromCursor = true;
    // The cursor reads that the typed accessors make for each type class.
    switch (ClassOf(Field.FDataType)) {
    case TTypeClass::Number:
        // A number read as a date is its plain double, so DateTimeFromCursor() is false for
        // numeric fields even though the cursor supplies the value.
        FFloatSource = FDateSource = TSource::CursorDouble;
        FCurrencySource = TSource::CursorCurrency;
        break;
    case TTypeClass::Date:
        FFloatSource = FDateSource = TSource::CursorDateTime;
        break;
    case TTypeClass::Text:
        // Float and currency reads of a text field keep their Field sources, because they need the
        // Variant conversion.
        FDateSource = TSource::CursorDateTime;
        break;
    default:
        break;
    }
    FMemory = qobject_cast<const TMemoryDataSet*>(Field.FBound);
    if (!FMemory) return;
    // The translation works on the sources chosen above, so it must follow the switch. Field
    // sources pass through it unchanged.
    FFloatSource = FromStorage(FFloatSource);
    FDateSource = FromStorage(FDateSource);
    FCurrencySource = FromStorage(FCurrencySource);
}

// The memory dataset's cursor reads its columns this way; only the reads that take a stored value
// as it is (or a number from an integer) are made here directly.
TFieldReader::TSource TFieldReader::FromStorage(TSource Source) const {
    const TMemoryDataSet::TStorage storage = FMemory->ColumnStorage(FColumn);
    switch (Source) {
    case TSource::CursorDouble:
        if (storage == TMemoryDataSet::TStorage::Float) return TSource::MemoryFloat;
        if (storage == TMemoryDataSet::TStorage::Integer) return TSource::MemoryInteger;
        // A Currency column stores ten-thousandths: a stored 125000 read through MemoryCurrency is
        // divided by 10000 and gives 12.5.
        if (storage == TMemoryDataSet::TStorage::Currency) return TSource::MemoryCurrency;
        return Source;
    case TSource::CursorDateTime:
        return storage == TMemoryDataSet::TStorage::Float ? TSource::MemoryFloat : Source;
    case TSource::CursorCurrency:
        // An Integer column stays with the cursor, since MemoryInteger returns the stored number
        // unscaled: 5 would come out as 5 ten-thousandths instead of 50000.
        return storage == TMemoryDataSet::TStorage::Currency ? TSource::MemoryInteger : Source;
    default:
        return Source;
    }
}

bool TFieldReader::ReadFromField(TSource Source, double& Value) const {
    // AsFloat and AsDateTime return 0 for a null, so the null has to be tested separately to be
    // reported as false.
    if (FField->IsNull()) {
        Value = 0;
        return false;
    }
    Value = Source == TSource::FieldDateTime ? FField->AsDateTime() : FField->AsFloat();
    return true;
}

// ---- Field classes

void TStringField::SetSize(int Value) {
    // A rejected size raises before the assignment, so the old size stays in force.
    if (Value < 1)
        FieldError(FormatMessage(PlatformTexts::tr("%d is not a valid size for field '%s'"),
                                 {QString::number(Value), FieldName()}));
    FSize = Value;
}

Variant TStringField::ReadVariant() const {
    return Variant(AsString());
}

Variant TIntegerField::ReadVariant() const {
    // Going through AsInteger applies the range check to AsVariant as well, and to the conversions
    // built on it, such as AsString.
    return Variant(AsInteger());
}

void TFloatField::SetPrecision(int Value) {
    // Values outside 2 to 15 are clamped rather than refused: 1 becomes 2 and 20 becomes 15.
    FPrecision = Value < 2 ? 2 : (Value > 15 ? 15 : Value);
}

Variant TFloatField::ReadVariant() const {
    return Variant(AsFloat());
}

Variant TCurrencyField::ReadVariant() const {
    // Passes the ten-thousandths on as they are; the inherited TFloatField version would go
    // through a double.
    return Variant::FromCurrency(AsCurrency());
}

Variant TBooleanField::ReadVariant() const {
    return Variant(AsBoolean());
}

Variant TDateTimeField::ReadVariant() const {
    return Variant::FromDate(AsDateTime());
}

Variant TVariantTextField::ReadVariant() const {
    return Variant(AsString());
}

TField* CreateFieldForType(TFieldType DataType, int Size) {
    TField* field = nullptr;
    switch (DataType) {
    case ftSmallint:
        field = new TSmallintField();
        break;
    case ftInteger:
    case ftAutoInc:
        field = new TIntegerField();
        break;
    case ftWord:
        field = new TWordField();
        break;
    case ftFloat:
    // Large integers share the float class, so their values are read as doubles, which hold whole
    // numbers exactly up to 2^53.
    case ftLargeint:
        field = new TFloatField();
        break;
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        field = new TCurrencyField();
        break;
    case ftBoolean:
        field = new TBooleanField();
        break;
    case ftDate:
        field = new TDateField();
        break;
    case ftTime:
        field = new TTimeField();
        break;
    case ftDateTime:
    case ftTimeStamp:
        field = new TDateTimeField();
        break;
    default:
        if (ClassOf(DataType) == TTypeClass::Text) {
            auto* text = new TStringField();
            // An unknown size (0 or less) would make SetSize raise, so the field then keeps its
            // default of 20.
            if (Size > 0) text->SetSize(Size);
            field = text;
        } else {
            // Returns early because this constructor already takes the column's type.
            return new TVariantTextField(nullptr, DataType);
        }
    }
    // The constructors set their class's own type, for example ftInteger for an ftAutoInc column.
    // The column's real type replaces it, since the accessors and error messages go by FDataType.
    field->FDataType = DataType;
    return field;
}

void RegisterDataSetClasses() {
    // TVariantTextField is not in this list: its constructor needs a data type, which
    // CreateFieldForType supplies from the column.
    RegisterClass<TStringField>();
    RegisterClass<TIntegerField>();
    RegisterClass<TSmallintField>();
    RegisterClass<TWordField>();
    RegisterClass<TFloatField>();
    RegisterClass<TCurrencyField>();
    RegisterClass<TBooleanField>();
    RegisterClass<TDateTimeField>();
    RegisterClass<TDateField>();
    RegisterClass<TTimeField>();
    RegisterClass<TDataSource>();
    RegisterClass<TMemoryDataSet>();
}

} // namespace pivra
