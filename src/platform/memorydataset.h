#pragma once
// TMemoryDataSet: fields and records held in memory, filled from code. For applications that
// already have their data, and for tests and benchmarks. Values are stored unboxed, one typed
// column per field.

#include "platform/dataset.h"

#include "pivra/core_export.h"
#include <vector>

namespace pivra {

class PIVRA_CORE_EXPORT TMemoryDataSet : public TDataSet, private TRecordReader {
    Q_OBJECT
public:
    explicit TMemoryDataSet(QObject* Owner = nullptr);
    ~TMemoryDataSet() override;

    // Adds a field; while the dataset is open its data links hear LayoutChanged. Records stored
    // before hold null in it.
    void AddField(const QString& Name, TFieldType DataType, int Size = 0, bool Required = false);
    // Removes every field and record (only while the cursor is closed).
    void ClearFields();
    // Appends a record: one value per field, in field order, converted to the field's type
    // (Null or Empty for a null value). A value that does not convert, a null for a required
    // field or a wrong number of values raises EDatabaseError naming the field, and nothing is
    // appended.
    void AppendRecord(const std::vector<Variant>& Values);
    // Deletes every record; the fields stay.
    void EmptyDataSet();

    // One whole column for AssignColumns: its field, and its values in the vector of its
    // storage (ColumnStorage: Integers for Integer, Currency and Boolean, Floats for Float,
    // Texts for Text), one per record, with Nulls 1 where the value is null (the stored value is
    // then 0 or empty).
    struct TColumnValues {
        TFieldDef Def;
        std::vector<int64_t> Integers;
        std::vector<double> Floats;
        std::vector<QString> Texts;
        std::vector<uint8_t> Nulls;
    };
    // Replaces every field and record by Columns, whose vectors are moved in, not copied (a
    // loader that builds its columns whole hands them over without a second copy in memory).
    // Only while the cursor is closed. Columns of different lengths, a value vector that does
    // not match its field's storage or the record count, or two fields of one name raise
    // EDatabaseError and leave the dataset as it was.
    void AssignColumns(std::vector<TColumnValues> Columns);
    int64_t StoredRecordCount() const { return FRecordCount; }

    // How a column keeps its values: integers (Integer; also Boolean as 0 or 1), ten-thousandths
    // (Currency), doubles (Float: numbers and date-time numbers) or texts.
    enum class TStorage { Integer, Currency, Float, Boolean, Text };
    TStorage ColumnStorage(int Column) const { return FColumns[size_t(Column)].Storage; }
    // The current record's stored value of a column, inline for loops that resolved the column
    // once (TFieldReader); false for a null or when the cursor stands on no record (the value is
    // then 0). StoredFloat reads a Float column, StoredInteger an Integer, Currency or Boolean one.
    bool StoredFloat(int Column, double& Value) const {
        return ReadStored(FColumns[size_t(Column)], &TColumn::Floats, Value);
    }
    bool StoredInteger(int Column, int64_t& Value) const {
        return ReadStored(FColumns[size_t(Column)], &TColumn::Integers, Value);
    }
    // A whole column's stored values, for loops that read columns rather than records (a cube's
    // dense grouping): StoredRecordCount entries each, valid until the dataset's records or
    // fields change. StoredNulls holds 1 where the value is null (the stored value is then 0);
    // StoredFloats is for a Float column, StoredIntegers for an Integer, Currency or Boolean one
    // (nullptr for the others).
    const uint8_t* StoredNulls(int Column) const { return FColumns[size_t(Column)].Nulls.data(); }
    // Whether some record holds null in the column (loops over columns skip the null test
    // where none does).
    bool HasNulls(int Column) const { return FColumns[size_t(Column)].NullCount > 0; }
    const double* StoredFloats(int Column) const;
    const int64_t* StoredIntegers(int Column) const;
    // Puts the cursor on the last record, so that a loop that read the stored columns directly
    // can leave the cursor where a loop over the records ends (the next Next passes the end).
    // Does nothing while the cursor stands on no record.
    void MoveToLastRecord() {
        if (FRecord >= 0) FRecord = FRecordCount - 1;
    }

protected:
    std::vector<TFieldDef> InternalOpen() override;
    void InternalClose() override {}
    bool InternalFirst() override;
    bool InternalNext() override;
    int64_t InternalRecordCount() override { return FRecordCount; }

private:
    // ---- TRecordReader over the current record
    bool IsNull(int Column) const override;
    bool ReadInt64(int Column, int64_t& Value) const override;
    bool ReadDouble(int Column, double& Value) const override;
    bool ReadCurrency(int Column, int64_t& Value) const override;
    bool ReadDateTime(int Column, TDateTime& Value) const override;
    bool ReadBoolean(int Column, bool& Value) const override;
    bool ReadString(int Column, QString& Value) const override;
    int64_t ColumnAsInt64(int Column) const;
    double ColumnAsDouble(int Column) const;
    int64_t ColumnAsCurrency(int Column) const;
    TDateTime ColumnAsDateTime(int Column) const;
    bool ColumnAsBoolean(int Column) const;
    QString ColumnAsString(int Column) const;

private:
    struct TColumn {
        TFieldDef Def;
        TStorage Storage;
        std::vector<int64_t> Integers; // Integer (value), Currency (ten-thousandths), Boolean (0/1)
        std::vector<double> Floats;    // Float (value or date-time number)
        std::vector<QString> Texts;    // Text
        std::vector<uint8_t> Nulls;    // 1 where the record's value is null
        int64_t NullCount = 0;         // the 1s in Nulls
    };
    static TStorage StorageOf(TFieldType DataType);
    template <class T>
    bool ReadStored(const TColumn& Column, std::vector<T> TColumn::*Values, T& Value) const {
        if (FRecord < 0 || Column.Nulls[size_t(FRecord)] != 0) {
            Value = 0;
            return false;
        }
        Value = (Column.*Values)[size_t(FRecord)];
        return true;
    }
    Variant StoredValue(int Column) const; // the current record's value as a Variant
    std::vector<TFieldDef> Defs() const;
    void CheckClosed() const;

    std::vector<TColumn> FColumns; // one per field, in field order
    int64_t FRecordCount = 0;      // records stored
    int64_t FRecord = -1;          // the current record; -1 when none
};

} // namespace pivra
