#pragma once
// TField and the persistent field classes: one field of a dataset, its description (name, type,
// size, display format, display width, precision, field number, required flag, data or
// calculated kind) and typed reads of its value in the current record.
//
// A field reads straight from its dataset's cursor through typed accessors (AsFloat, AsCurrency,
// AsDateTime, ...): no Variant is made unless AsVariant is asked for. A SQL NULL reads as IsNull,
// as a Null Variant, and as 0, "" or False from the typed accessors.
//
// Persistent fields are components declared in a form inside their dataset's block (QObject
// children of the dataset), as the demo's Table1 declares Table1CustNo: TFloatField. A dataset
// with persistent fields has exactly those fields, in that order; one without them gets a field
// per cursor column, of the class its column type calls for.

#include "platform/component.h"
#include "platform/dataset.h"
#include "platform/fieldtype.h"
#include "platform/memorydataset.h"
#include "platform/recordreader.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QObject>
#include <QString>
#include <functional>

namespace pivra {

class PIVRA_CORE_EXPORT TField : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(TFieldKind FieldKind READ FieldKind WRITE SetFieldKind)
    Q_PROPERTY(QString DisplayLabel READ StoredDisplayLabel WRITE SetDisplayLabel)
    // 0 stands for the type's default width (DisplayWidth() gives the width in force).
    Q_PROPERTY(int DisplayWidth READ StoredDisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_CLASSINFO("default:FieldKind", "fkData")
    Q_CLASSINFO("default:DisplayWidth", "0")
    Q_CLASSINFO("default:Required", "False")
public:
    // Where a field's value comes from: a cursor column, or the dataset's OnCalcFields handler.
    enum TFieldKind { fkData, fkCalculated };
    Q_ENUM(TFieldKind)

    ~TField() override;

    TDataSet* DataSet() const;
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    TFieldType DataType() const { return FDataType; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    // String length in characters for string fields; 0 for the others.
    virtual int Size() const { return 0; }
    // The display format of numeric and date fields; empty for the others.
    virtual QString DisplayFormat() const { return {}; }
    // Significant digits of float and currency fields; 0 for the others.
    virtual int Precision() const { return 0; }
    int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth(); }
    void SetDisplayWidth(int Value);
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& Value) { FDisplayLabel = Value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    // 1-based position of the field's column in the cursor (a query's select list); 0 for
    // calculated fields and while the cursor is closed.
    int FieldNo() const { return FColumn + 1; }
    // Position in the dataset's field list, or -1 outside it.
    int Index() const;

    // ---- The value in the current record
    bool IsNull() const;
    Variant AsVariant() const;
    Variant Value() const { return AsVariant(); }
    double AsFloat() const;
    int64_t AsCurrency() const; // ten-thousandths
    int32_t AsInteger() const;
    // The values an integer field takes (a 32-bit, 16-bit or word range), and the error that
    // AsInteger raises for a value outside it.
    void IntegerRange(int64_t& Low, int64_t& High) const;
    [[noreturn]] void RaiseOutOfRange(int64_t Value) const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QString AsString() const;
    // Sets a calculated field's value; only inside the dataset's OnCalcFields handler.
    void SetValue(const Variant& Value);

    int StoredDisplayWidth() const { return FDisplayWidth; }
    QString StoredDisplayLabel() const { return FDisplayLabel; }

protected:
    TField(QObject* Owner, TFieldType DataType);
    virtual int DefaultWidth() const { return 10; }
    // The raw value as the field's own Variant type; Null for a SQL NULL.
    virtual Variant ReadVariant() const;
    // Raises EDatabaseError "<dataset>: <message>" (dataset name first when it has one).
    [[noreturn]] void FieldError(const QString& Message) const;

private:
    friend class TDataSet;
    friend class TFieldReader;
    friend TField* CreateFieldForType(TFieldType DataType, int Size);

    // The dataset reads this field from column Column (-1: calculated or unbound).
    void Bind(TDataSet* DataSet, int Column);
    // Checks that the field can be read from a column of type ColumnType; raises the type
    // mismatch error otherwise.
    void CheckColumnType(TFieldType ColumnType) const;
    // The reader of the bound dataset's current record; nullptr when the field is not bound to
    // a column or the dataset stands on no record (the value is then null). Inline: it is on the
    // path of every value a scan reads.
    const TRecordReader* Reader() const {
        return FBound && FBound->FOnRecord ? FBound->FReader : nullptr;
    }

    QString FFieldName;
    TFieldType FDataType; // fixed by the class (or the column for automatic fields)
    TFieldKind FFieldKind = fkData;
    QString FDisplayLabel; // empty: the field name
    int FDisplayWidth = 0; // 0: the type's default width
    bool FRequired = false;
    TDataSet* FDataSet = nullptr;     // the dataset of an automatic field (persistent: the parent)
    const TDataSet* FBound = nullptr; // the dataset whose cursor column FColumn is read
    int FColumn = -1;                 // cursor column read; -1 for calculated or unbound fields
    Variant FCalcValue;               // a calculated field's value in the current record
};

// A field's values read in a loop over records, the way of reading resolved once before the loop:
// one typed read of the cursor per value (for a memory dataset, straight from its storage)
// instead of a null test and then a typed read. Each read gives what IsNull and the typed
// accessor of the same name give together: false for a null (the value then 0), else true and
// the value. The field must stay bound to the same open cursor while the reader is used.
class PIVRA_CORE_EXPORT TFieldReader {
public:
    explicit TFieldReader(const TField& Field);

    bool ReadFloat(double& Value) const { return ReadNumber(FFloatSource, Value); }
    bool ReadDateTime(TDateTime& Value) const { return ReadNumber(FDateSource, Value); }
    bool ReadCurrency(int64_t& Value) const;
    // ReadDateTime, or where the field reads a cursor's column that holds the value as text,
    // that text (see TRecordReader::ReadDateTimeOrText), Cursor then the cursor.
    TRecordReader::TDateTimeRead ReadDateTimeOrText(TDateTime& Value, std::string_view& Text,
                                                    const TRecordReader*& Cursor) const;

    // Whether ReadFloat, ReadDateTime and ReadCurrency read the cursor's column (Column) straight,
    // for loops that read several columns of a record in one call (TRecordReader::ReadColumns),
    // and that cursor on the current record (nullptr when there is none).
    bool FloatFromCursor() const { return FFloatSource == TSource::CursorDouble; }
    bool DateTimeFromCursor() const { return FDateSource == TSource::CursorDateTime; }
    bool CurrencyFromCursor() const { return FCurrencySource == TSource::CursorCurrency; }
    // Whether the field's IsNull is the cursor's IsNull of Column.
    bool NullFromCursor() const { return FNullFromCursor; }
    // Whether AsInteger is the cursor's ReadInt64 of Column checked against the field type's
    // range (Low .. High), for block reads of integer columns.
    bool IntegerFromCursor(int64_t& Low, int64_t& High) const;
    const TRecordReader* Cursor() const { return FField->Reader(); }
    // For loops over whole columns: the memory dataset whose storage the reads come from
    // (nullptr when the field is not bound to one, or is calculated), and the column.
    const TMemoryDataSet* Memory() const { return FMemory; }
    int Column() const { return FColumn; }
    // Whether ReadFloat, ReadDateTime and ReadCurrency take the column's stored values as they
    // are (a Float column's doubles; a Currency column's ten-thousandths).
    bool FloatsStored() const { return FFloatSource == TSource::MemoryFloat; }
    bool DatesStored() const { return FDateSource == TSource::MemoryFloat; }
    bool CurrencyStored() const {
        return FCurrencySource == TSource::MemoryInteger &&
               FMemory->ColumnStorage(FColumn) == TMemoryDataSet::TStorage::Currency;
    }

private:
    // Where one accessor's value comes from.
    enum class TSource : uint8_t {
        FieldFloat,     // the field's own IsNull and AsFloat (calculated fields, conversions)
        FieldDateTime,  // ... and AsDateTime
        FieldCurrency,  // ... and AsCurrency
        CursorDouble,   // the cursor's ReadDouble
        CursorDateTime, // the cursor's ReadDateTime
        CursorCurrency, // the cursor's ReadCurrency
        MemoryFloat,    // a memory dataset's Float column
        MemoryInteger,  // a memory dataset's Integer column as a number, or its Currency column
                        // as ten-thousandths
        MemoryCurrency, // a memory dataset's Currency column as a number
    };
    bool ReadNumber(TSource Source, double& Value) const;
    bool ReadFromField(TSource Source, double& Value) const;
    // The source that reads the memory dataset's storage for Source, or Source itself when the
    // storage is not read directly.
    TSource FromStorage(TSource Source) const;

    const TField* FField;
    const TMemoryDataSet* FMemory = nullptr; // the field's memory dataset, when it is one
    int FColumn = -1;
    TSource FFloatSource = TSource::FieldFloat;
    TSource FDateSource = TSource::FieldDateTime;
    TSource FCurrencySource = TSource::FieldCurrency;
    bool FNullFromCursor = false;
};

inline TRecordReader::TDateTimeRead
TFieldReader::ReadDateTimeOrText(TDateTime& Value, std::string_view& Text,
                                 const TRecordReader*& Cursor) const {
    if (FDateSource == TSource::CursorDateTime) {
        Cursor = FField->Reader();
        if (Cursor) return Cursor->ReadDateTimeOrText(FColumn, Value, Text);
    }
    return ReadDateTime(Value) ? TRecordReader::TDateTimeRead::Value
                               : TRecordReader::TDateTimeRead::Null;
}

inline bool TFieldReader::ReadNumber(TSource Source, double& Value) const {
    switch (Source) {
    case TSource::MemoryFloat:
        return FMemory->StoredFloat(FColumn, Value);
    case TSource::MemoryInteger:
    case TSource::MemoryCurrency: {
        int64_t stored = 0;
        const bool present = FMemory->StoredInteger(FColumn, stored);
        Value = Source == TSource::MemoryCurrency ? double(stored) / 10000.0 : double(stored);
        return present;
    }
    case TSource::CursorDouble:
    case TSource::CursorDateTime: {
        const TRecordReader* reader = FField->Reader();
        if (!reader) {
            Value = 0;
            return false;
        }
        return Source == TSource::CursorDouble ? reader->ReadDouble(FColumn, Value)
                                               : reader->ReadDateTime(FColumn, Value);
    }
    default:
        return ReadFromField(Source, Value);
    }
}

inline bool TFieldReader::ReadCurrency(int64_t& Value) const {
    switch (FCurrencySource) {
    case TSource::MemoryInteger:
        return FMemory->StoredInteger(FColumn, Value);
    case TSource::CursorCurrency: {
        const TRecordReader* reader = FField->Reader();
        if (!reader) {
            Value = 0;
            return false;
        }
        return reader->ReadCurrency(FColumn, Value);
    }
    default:
        if (FField->IsNull()) {
            Value = 0;
            return false;
        }
        Value = FField->AsCurrency();
        return true;
    }
}

// ---- Field classes by type

class PIVRA_CORE_EXPORT TStringField : public TField {
    Q_OBJECT
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_CLASSINFO("default:Size", "20")
public:
    explicit TStringField(QObject* Owner = nullptr) : TField(Owner, ftString) {}
    int Size() const override { return FSize; }
    void SetSize(int Value);

protected:
    int DefaultWidth() const override { return FSize; }
    Variant ReadVariant() const override;

private:
    int FSize = 20; // maximum length in characters
};

// Numeric fields carry a display format.
class PIVRA_CORE_EXPORT TNumericField : public TField {
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
public:
    QString DisplayFormat() const override { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { FDisplayFormat = Value; }

protected:
    using TField::TField;

private:
    QString FDisplayFormat; // format pattern ("#,##0.00"); empty: the default rendering
};

// Integer fields read as 32-bit integer Variants; AsInteger checks the type's range.
class PIVRA_CORE_EXPORT TIntegerField : public TNumericField {
    Q_OBJECT
public:
    explicit TIntegerField(QObject* Owner = nullptr) : TNumericField(Owner, ftInteger) {}

protected:
    TIntegerField(QObject* Owner, TFieldType DataType) : TNumericField(Owner, DataType) {}
    Variant ReadVariant() const override;
};

class PIVRA_CORE_EXPORT TSmallintField : public TIntegerField {
    Q_OBJECT
public:
    explicit TSmallintField(QObject* Owner = nullptr) : TIntegerField(Owner, ftSmallint) {}
};

class PIVRA_CORE_EXPORT TWordField : public TIntegerField {
    Q_OBJECT
public:
    explicit TWordField(QObject* Owner = nullptr) : TIntegerField(Owner, ftWord) {}
};

class PIVRA_CORE_EXPORT TFloatField : public TNumericField {
    Q_OBJECT
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_CLASSINFO("default:Precision", "15")
public:
    explicit TFloatField(QObject* Owner = nullptr) : TNumericField(Owner, ftFloat) {}
    int Precision() const override { return FPrecision; }
    void SetPrecision(int Value);

protected:
    TFloatField(QObject* Owner, TFieldType DataType) : TNumericField(Owner, DataType) {}
    Variant ReadVariant() const override;

private:
    int FPrecision = 15; // significant digits of the general text form
};

class PIVRA_CORE_EXPORT TCurrencyField : public TFloatField {
    Q_OBJECT
public:
    explicit TCurrencyField(QObject* Owner = nullptr) : TFloatField(Owner, ftCurrency) {}

protected:
    Variant ReadVariant() const override;
};

class PIVRA_CORE_EXPORT TBooleanField : public TField {
    Q_OBJECT
public:
    explicit TBooleanField(QObject* Owner = nullptr) : TField(Owner, ftBoolean) {}

protected:
    int DefaultWidth() const override { return 5; }
    Variant ReadVariant() const override;
};

class PIVRA_CORE_EXPORT TDateTimeField : public TField {
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
public:
    explicit TDateTimeField(QObject* Owner = nullptr) : TField(Owner, ftDateTime) {}
    QString DisplayFormat() const override { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { FDisplayFormat = Value; }

protected:
    TDateTimeField(QObject* Owner, TFieldType DataType) : TField(Owner, DataType) {}
    int DefaultWidth() const override { return 18; }
    Variant ReadVariant() const override;

private:
    QString FDisplayFormat; // format pattern ("mmm, yyyy"); empty: the default rendering
};

class PIVRA_CORE_EXPORT TDateField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TDateField(QObject* Owner = nullptr) : TDateTimeField(Owner, ftDate) {}

protected:
    int DefaultWidth() const override { return 10; }
};

class PIVRA_CORE_EXPORT TTimeField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TTimeField(QObject* Owner = nullptr) : TDateTimeField(Owner, ftTime) {}

protected:
    int DefaultWidth() const override { return 10; }
};

// A field of a type no other class reads (blobs, unknown types): its value is its text.
class PIVRA_CORE_EXPORT TVariantTextField : public TField {
    Q_OBJECT
public:
    TVariantTextField(QObject* Owner, TFieldType DataType) : TField(Owner, DataType) {}

protected:
    Variant ReadVariant() const override;
};

// A new automatic field for a column of type DataType (not owned by any QObject).
PIVRA_CORE_EXPORT TField* CreateFieldForType(TFieldType DataType, int Size);

// The name of a field type for messages, without its "ft" ("Float", "String").
PIVRA_CORE_EXPORT QString FieldTypeName(TFieldType DataType);

// Registers the persistent field classes (and the memory dataset and data source) with the
// class registry, so that forms can declare them.
PIVRA_CORE_EXPORT void RegisterDataSetClasses();

} // namespace pivra
