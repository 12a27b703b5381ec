/*
 * Keeps the records of a dataset as typed column vectors and serves them through a cursor that is
 * one index, FRecord, into those vectors. StorageOf chooses the vector a field uses, and loading,
 * reading and the direct column access all go by that choice. Between calls each column has
 * FRecordCount entries in Nulls and in the vector of its storage, while its other vectors stay
 * empty. AppendRecord and AssignColumns check their whole input before they touch the columns, so
 * a refused call changes nothing. After InternalOpen the object is its own record reader:
 * InternalFirst and InternalNext move FRecord, and the Read functions convert what stands there.
 */
#include "platform/memorydataset.h"

#include "platform/exceptions.h"
#include "platform/language.h"

#include <algorithm>
#include <cmath>

namespace pivra {

namespace {

// Dates share Float storage with plain numbers, so the storage alone does not tell which Variant
// conversion a value needs; this does.
bool IsDateType(TFieldType type) {
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

} // namespace

TMemoryDataSet::TMemoryDataSet(QObject* Owner) : TDataSet(Owner) {}

TMemoryDataSet::~TMemoryDataSet() {
    // Closed here because virtual calls stop reaching this class's overrides once its destructor
    // has finished.
    Close();
    CloseCursor();
}

// Currency and the BCD types are kept as scaled integers. ftLargeint goes into a double, which
// holds whole numbers exactly only up to 2^53. A type not listed is stored as text.
TMemoryDataSet::TStorage TMemoryDataSet::StorageOf(TFieldType DataType) {
    switch (DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return TStorage::Integer;
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return TStorage::Currency;
    case ftFloat:
    case ftLargeint:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        return TStorage::Float;
    case ftBoolean:
        return TStorage::Boolean;
    default:
        return TStorage::Text;
    }
}

// Guards the calls that drop or replace whole columns. AddField, AppendRecord and EmptyDataSet do
// without it and also work under an open cursor.
void TMemoryDataSet::CheckClosed() const {
    if (CursorOpen())
        DatabaseError(PlatformTexts::tr("Cannot perform this operation on an open dataset"));
}

void TMemoryDataSet::AddField(const QString& Name, TFieldType DataType, int Size, bool Required) {
    if (Name.isEmpty()) DatabaseError(PlatformTexts::tr("A field needs a name"));
    // Names differ only if they differ beyond case: "Amount" and "AMOUNT" clash.
    for (const TColumn& column : FColumns)
        if (column.Def.Name.compare(Name, Qt::CaseInsensitive) == 0)
            DatabaseError(FormatMessage(PlatformTexts::tr("Duplicate field name '%s'"), {Name}));
    TColumn column;
    column.Def = {Name, DataType, Size, Required};
    column.Storage = StorageOf(DataType);
    // Records stored before the field existed hold null in it.
    column.Nulls.assign(size_t(FRecordCount), 1);
    // Must equal the number of 1s in Nulls, since HasNulls answers from it without a scan.
    column.NullCount = FRecordCount;
    // Only the vector of the column's storage gets an entry per record; AppendRecord pushes to
    // that one alone, so its index stays the record number.
    column.Integers.assign(column.Storage == TStorage::Float || column.Storage == TStorage::Text
                               ? 0
                               : size_t(FRecordCount),
                           0);
    if (column.Storage == TStorage::Float) column.Floats.assign(size_t(FRecordCount), 0);
    if (column.Storage == TStorage::Text) column.Texts.assign(size_t(FRecordCount), QString());
    FColumns.push_back(std::move(column));
    // Comes after the push, so that Defs already lists the new field.
    FieldDefsChanged(Defs());
}

void TMemoryDataSet::ClearFields() {
    CheckClosed();
    FColumns.clear();
    // Reset along with the columns, because a later AddField sizes its vectors by this count and
    // would otherwise create null records.
    FRecordCount = 0;
}

void TMemoryDataSet::AppendRecord(const std::vector<Variant>& Values) {
    if (Values.size() != FColumns.size())
        DatabaseError(
            FormatMessage(PlatformTexts::tr("A record of %d values for %d fields"),
                          {QString::number(Values.size()), QString::number(FColumns.size())}));
    // Convert every value first, so that a refused record leaves the dataset as it was.
    struct TConverted {
        // The defaults are what a null leaves in the columns: the mark 1, and 0 or an empty text
        // as its value.
        bool Null = true;
        int64_t Integer = 0;
        double Float = 0;
        QString Text;
    };
    std::vector<TConverted> converted(Values.size());
    for (size_t i = 0; i < Values.size(); ++i) {
        const Variant& value = Values[i];
        const TColumn& column = FColumns[i];
        TConverted& c = converted[i];
        if (value.IsNull() || value.IsEmpty()) {
            if (column.Def.Required)
                DatabaseError(FormatMessage(PlatformTexts::tr("Field '%s' must have a value"),
                                            {column.Def.Name}));
            continue;
        }
        c.Null = false;
        try {
            switch (column.Storage) {
            case TStorage::Integer:
                // The narrow types go through their own conversions, although all three results
                // land in the same 64-bit vector.
                c.Integer = column.Def.DataType == ftSmallint ? value.AsSmallInt()
                            : column.Def.DataType == ftWord   ? value.AsWord()
                                                              : value.AsInteger();
                break;
            case TStorage::Currency:
                // In ten-thousandths: 12.34 is stored as 123400.
                c.Integer = value.AsCurrency();
                break;
            case TStorage::Float:
                c.Float = IsDateType(column.Def.DataType) ? value.AsDate() : value.AsDouble();
                break;
            case TStorage::Boolean:
                c.Integer = value.AsBoolean() ? 1 : 0;
                break;
            case TStorage::Text:
                c.Text = value.AsString();
                break;
            }
        } catch (const EVariantError& e) {
            // Raised again with the field's name in front. Nothing has been pushed to a column yet
            // at this point.
            DatabaseError(
                FormatMessage(PlatformTexts::tr("Field '%s': %s"), {column.Def.Name, e.Message()}));
        }
    }
    // Each column gets one null mark and one value, nulls included, or later records would shift
    // against the other columns.
    for (size_t i = 0; i < converted.size(); ++i) {
        TColumn& column = FColumns[i];
        column.Nulls.push_back(converted[i].Null ? 1 : 0);
        column.NullCount += converted[i].Null ? 1 : 0;
        switch (column.Storage) {
        case TStorage::Float:
            column.Floats.push_back(converted[i].Float);
            break;
        case TStorage::Text:
            column.Texts.push_back(converted[i].Text);
            break;
        default:
            column.Integers.push_back(converted[i].Integer);
        }
    }
    // The cursor is not moved. If it stands on the last record, the next InternalNext reaches the
    // new one; if it has already passed the end, it stays there.
    ++FRecordCount;
}

void TMemoryDataSet::AssignColumns(std::vector<TColumnValues> Columns) {
    CheckClosed();
    // The first column sets the record count that the others must match; without columns it is 0.
    const size_t records = Columns.empty() ? 0 : Columns.front().Nulls.size();
    for (size_t c = 0; c < Columns.size(); ++c) {
        const TColumnValues& column = Columns[c];
        const TStorage storage = StorageOf(column.Def.DataType);
        // A vector in use must have one entry per record, and one not in use must be empty.
        const auto holds = [records](size_t Count, bool Used) {
            return Count == (Used ? records : 0);
        };
        if (column.Def.Name.isEmpty()) DatabaseError(PlatformTexts::tr("A field needs a name"));
        for (size_t d = 0; d < c; ++d)
            if (Columns[d].Def.Name.compare(column.Def.Name, Qt::CaseInsensitive) == 0)
                DatabaseError(FormatMessage(PlatformTexts::tr("Duplicate field name '%s'"),
                                            {column.Def.Name}));
        // With 3 records, an ftCurrency column needs 3 Nulls and 3 Integers, with Floats and Texts
        // empty.
        if (column.Nulls.size() != records ||
            !holds(column.Integers.size(),
                   storage != TStorage::Float && storage != TStorage::Text) ||
            !holds(column.Floats.size(), storage == TStorage::Float) ||
            !holds(column.Texts.size(), storage == TStorage::Text))
            DatabaseError(FormatMessage(
                PlatformTexts::tr(
                    "Field '%s': its values do not match its type or the record count"),
                {column.Def.Name}));
    }
    // Built only after every column has passed, since moving the vectors out empties the input.
    std::vector<TColumn> columns;
    columns.reserve(Columns.size());
    for (TColumnValues& values : Columns) {
        TColumn column;
        column.Def = values.Def;
        column.Storage = StorageOf(values.Def.DataType);
        column.Integers = std::move(values.Integers);
        column.Floats = std::move(values.Floats);
        column.Texts = std::move(values.Texts);
        column.Nulls = std::move(values.Nulls);
        // Counts the value 1 only, while IsNull takes any nonzero mark as null; the two agree as
        // long as Nulls holds just 0 and 1.
        column.NullCount = std::count(column.Nulls.begin(), column.Nulls.end(), uint8_t(1));
        columns.push_back(std::move(column));
    }
    FColumns = std::move(columns);
    FRecordCount = int64_t(records);
    FieldDefsChanged(Defs());
}

// Column is not range-checked. Besides a column of other storage, a Float column without records
// may also give nullptr, as data() of an empty vector may.
const double* TMemoryDataSet::StoredFloats(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    return column.Storage == TStorage::Float ? column.Floats.data() : nullptr;
}

const int64_t* TMemoryDataSet::StoredIntegers(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    return column.Storage == TStorage::Float || column.Storage == TStorage::Text
               ? nullptr
               : column.Integers.data();
}

void TMemoryDataSet::EmptyDataSet() {
    for (TColumn& column : FColumns) {
        column.Integers.clear();
        column.Floats.clear();
        column.Texts.clear();
        column.Nulls.clear();
        column.NullCount = 0;
    }
    FRecordCount = 0;
    // FRecord may still index a deleted record; with the count at 0, InternalFirst sets it to -1.
    if (CursorOpen()) First();
}

// ---- The cursor

std::vector<TFieldDef> TMemoryDataSet::Defs() const {
    std::vector<TFieldDef> defs;
    for (const TColumn& column : FColumns)
        defs.push_back(column.Def);
    return defs;
}

std::vector<TFieldDef> TMemoryDataSet::InternalOpen() {
    // Opening selects no record; InternalFirst does that.
    FRecord = -1;
    // TRecordReader is a private base, so this conversion compiles only inside the class.
    SetRecordReader(this);
    return Defs();
}

bool TMemoryDataSet::InternalFirst() {
    FRecord = FRecordCount > 0 ? 0 : -1;
    return FRecord >= 0;
}

bool TMemoryDataSet::InternalNext() {
    // With 3 records and FRecord at 2, 2 + 1 >= 3 ends the walk and sets -1. From -1 each further
    // call returns false until InternalFirst runs again.
    if (FRecord < 0 || FRecord + 1 >= FRecordCount) {
        FRecord = -1;
        return false;
    }
    ++FRecord;
    return true;
}

bool TMemoryDataSet::IsNull(int Column) const {
    // Standing on no record counts as null, which keeps the Read functions from indexing a vector
    // with -1.
    return FRecord < 0 || FColumns[size_t(Column)].Nulls[size_t(FRecord)] != 0;
}

// Needs a current record and does not look at Nulls; the Read functions call IsNull before they
// get here.
Variant TMemoryDataSet::StoredValue(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    const size_t r = size_t(FRecord);
    switch (column.Storage) {
    case TStorage::Integer:
        return Variant(int32_t(column.Integers[r]));
    case TStorage::Currency:
        return Variant::FromCurrency(column.Integers[r]);
    case TStorage::Float:
        return IsDateType(column.Def.DataType) ? Variant::FromDate(column.Floats[r])
                                               : Variant(column.Floats[r]);
    case TStorage::Boolean:
        return Variant(column.Integers[r] != 0);
    default:
        return Variant(column.Texts[r]);
    }
}

// Like the other ColumnAs functions, reads the vector directly where the storage fits and
// otherwise goes through a Variant, whose conversion rules then apply.
int64_t TMemoryDataSet::ColumnAsInt64(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    if (column.Storage == TStorage::Integer || column.Storage == TStorage::Boolean)
        return column.Integers[size_t(FRecord)];
    return StoredValue(Column).AsInteger();
}

double TMemoryDataSet::ColumnAsDouble(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    switch (column.Storage) {
    case TStorage::Float:
        return column.Floats[size_t(FRecord)];
    case TStorage::Integer:
        return double(column.Integers[size_t(FRecord)]);
    case TStorage::Currency:
        // Undoes the scaling: 123400 gives 12.34.
        return double(column.Integers[size_t(FRecord)]) / 10000.0;
    default:
        return StoredValue(Column).AsDouble();
    }
}

int64_t TMemoryDataSet::ColumnAsCurrency(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    if (column.Storage == TStorage::Currency) return column.Integers[size_t(FRecord)];
    return StoredValue(Column).AsCurrency();
}

TDateTime TMemoryDataSet::ColumnAsDateTime(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    // Any Float column is taken as a date-time number here, even one whose field is not a date
    // type.
    if (column.Storage == TStorage::Float) return column.Floats[size_t(FRecord)];
    return StoredValue(Column).AsDate();
}

bool TMemoryDataSet::ColumnAsBoolean(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    if (column.Storage == TStorage::Boolean) return column.Integers[size_t(FRecord)] != 0;
    return StoredValue(Column).AsBoolean();
}

QString TMemoryDataSet::ColumnAsString(int Column) const {
    const TColumn& column = FColumns[size_t(Column)];
    if (column.Storage == TStorage::Text) return column.Texts[size_t(FRecord)];
    return StoredValue(Column).AsString();
}

// Each read: false for a null, else the value converted from the column's storage.
#define PIVRA_MEMORY_READ(Name, Type, Column_)                                                     \
    bool TMemoryDataSet::Name(int Column, Type& Value) const {                                     \
        if (IsNull(Column)) {                                                                      \
            Value = Type();                                                                        \
            return false;                                                                          \
        }                                                                                          \
        Value = Column_(Column);                                                                   \
        return true;                                                                               \
    }
// On a null these set Value to the type's default (0, false or an empty text) instead of leaving
// the caller's old value in it.
PIVRA_MEMORY_READ(ReadInt64, int64_t, ColumnAsInt64)
PIVRA_MEMORY_READ(ReadDouble, double, ColumnAsDouble)
PIVRA_MEMORY_READ(ReadCurrency, int64_t, ColumnAsCurrency)
PIVRA_MEMORY_READ(ReadDateTime, TDateTime, ColumnAsDateTime)
PIVRA_MEMORY_READ(ReadBoolean, bool, ColumnAsBoolean)
PIVRA_MEMORY_READ(ReadString, QString, ColumnAsString)
#undef PIVRA_MEMORY_READ

} // namespace pivra
