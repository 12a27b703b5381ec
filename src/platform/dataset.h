#pragma once
// TDataSet: the platform's dataset, a forward cursor over records with a list of fields. Concrete
// datasets (TMemoryDataSet here, TTable and TQuery of the database engine) implement the cursor;
// this class keeps the fields, the active state and the data sources told about it.
//
// Open makes the dataset active: it opens the cursor, stands on the first record and tells every
// data link. OpenCursor opens the cursor alone, so that the fields can be looked at without
// making the dataset active (no link is told, no record is fetched for display). A dataset over a
// database is a cursor, never a copy of the table.
//
// Errors are EDatabaseError, prefixed with the dataset's name ("Table1: Field 'x' not found").

#include "platform/component.h"
#include "platform/fieldtype.h"
#include "platform/recordreader.h"
#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

namespace pivra {

class TDataSource;
class TField;

// One column of a dataset's cursor.
struct PIVRA_CORE_EXPORT TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;          // string length in characters; 0 for the other types
    bool Required = false; // the column takes no NULL
};

class PIVRA_CORE_EXPORT TDataSet : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("default:Active", "False")
public:
    explicit TDataSet(QObject* Owner = nullptr);
    ~TDataSet() override;

    // ---- Active state and the cursor
    bool Active() const { return FActive; }
    // Read from a form, Active = True opens the dataset once the form is loaded.
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    // Opens the cursor alone: the fields exist afterwards, the dataset is not active.
    void OpenCursor();
    // Closes a cursor that OpenCursor opened (does nothing while the dataset is active).
    void CloseCursor();
    bool CursorOpen() const { return FCursorOpen; }

    // ---- Fields, in order
    int FieldCount() const { return int(CurrentFields().size()); }
    TField* Fields(int Index) const;
    // The field of that name (exact, then without regard to case), or nullptr.
    TField* FindField(const QString& FieldName) const;
    // Raises "<dataset>: Field '<name>' not found" when there is none.
    TField* FieldByName(const QString& FieldName) const;
    // The cursor's columns (valid while the cursor is open).
    const std::vector<TFieldDef>& FieldDefs() const { return FFieldDefs; }

    // ---- Records
    // Number of records of the cursor (the cursor must be open).
    int64_t RecordCount();
    // The number of records for a progress range, where counting them would take a pass of its
    // own: RecordCount, or an estimate that the cursor gives at once (a database table's). It is
    // 0 exactly when there are no records.
    int64_t RecordCountEstimate();
    void First();
    void Next() { // inline: once per record of every scan
        if (!FCursorOpen) ClosedError();
        if (FOnRecord) MovedToRecord(InternalNext());
    }
    // True past the last record (at once for an empty dataset). Past the last record, fields
    // read as null.
    bool Eof() const { return !FOnRecord; }
    // Reads the current record and the ones after it into Block, as many as it has places for,
    // moving past each record read (the reads go to the cursor's columns: the Reads' columns
    // are those of the cursor, see TFieldReader::Column). Stops early past the last record and
    // at a record whose date-time text the block does not keep (BlockKeepsText); that record
    // stays the current one. A read that raises leaves its record the current one and Block
    // filled with the records before it.
    void ReadBlock(TRecordBlock& Block);

    // Called after each move to a record, to set the calculated fields (TField::SetValue).
    std::function<void(TDataSet*)> OnCalcFields;

    // Raises EDatabaseError with "<Name>: <Message>" (Message alone when the dataset has no name).
    [[noreturn]] void DatabaseError(const QString& Message) const;

    // ---- What the database engine tells of the datasets it serves (its TTable and TQuery
    // override these; the defaults describe a dataset that no engine serves)
    // True for a table or query of the database engine.
    virtual bool IsEngineDataSet() const { return false; }
    // True for an SQL query of the engine.
    virtual bool IsSQLQuery() const { return false; }
    // The statement text of an SQL query; empty for other datasets.
    virtual QString StatementText() const { return {}; }
    // Number of columns of the engine cursor (while it is open); -1 for other datasets.
    virtual int EngineCursorFieldCount() const { return -1; }
    // The engine locale's string comparison of the dataset's values (negative, zero or
    // positive), and the locale's name; empty for datasets that no engine serves.
    virtual std::function<int(QStringView, QStringView)> EngineStringCompare() const { return {}; }
    virtual QString EngineLocaleName() const { return {}; }

protected:
    // ---- The cursor, implemented by each concrete dataset
    // Opens the cursor and describes its columns.
    virtual std::vector<TFieldDef> InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // Moves to the first / next record; false when there is none.
    virtual bool InternalFirst() = 0;
    virtual bool InternalNext() = 0;
    virtual int64_t InternalRecordCount() = 0;
    // ReadBlock for a dataset standing on a record, with no OnCalcFields; true when it still
    // stands on one. By default one record at a time through the record reader.
    virtual bool InternalReadBlock(TRecordBlock& Block);
    virtual int64_t InternalRecordCountEstimate() { return InternalRecordCount(); }
    // The cursor's typed reads of the current record; a concrete dataset sets it when it opens
    // its cursor (InternalOpen) and it stays valid until InternalClose.
    void SetRecordReader(const TRecordReader* Reader) { FReader = Reader; }

    void Loaded() override;
    // The cursor's columns changed while it is open (a column was added): the fields are bound
    // to Defs anew and the data links hear LayoutChanged.
    void FieldDefsChanged(std::vector<TFieldDef> Defs);

private:
    friend class TField;
    friend class TDataSource;

    void BindFields();    // persistent fields to columns, or automatic fields from them
    void ReleaseFields(); // unbinds persistent fields, frees automatic ones
    void MovedToRecord(bool OnRecord) {
        FOnRecord = OnRecord;
        if (OnRecord && OnCalcFields) CalculateFields();
    }
    void CalculateFields(); // clears the calculated fields and calls OnCalcFields
    [[noreturn]] void ClosedError() const;
    void NotifyActiveChanged();
    void LayoutChanged(); // tells the data links that the field list changed
    void FieldDestroyed(TField* Field);
    std::vector<TField*> PersistentFields() const;
    const std::vector<TField*>&
    CurrentFields() const; // bound fields, or persistent ones when closed

    bool FActive = false;                   // open and told to the links
    bool FCursorOpen = false;               // the cursor is open (active or by OpenCursor)
    bool FStreamedActive = false;           // Active = True was read from a form; opened in Loaded
    bool FOnRecord = false;                 // the cursor stands on a record
    const TRecordReader* FReader = nullptr; // the open cursor's reads; set by the dataset
    std::vector<TFieldDef> FFieldDefs;      // the cursor's columns
    std::vector<TField*> FFields;           // while the cursor is open: the fields in order
    mutable std::vector<TField*>
        FClosedFields; // while closed: the persistent fields, as last listed
    std::vector<std::unique_ptr<TField>> FAutomaticFields; // owned fields made from the columns
    std::vector<TDataSource*> FDataSources;                // data sources whose DataSet this is
};

} // namespace pivra
