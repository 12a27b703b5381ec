/*
 * Keeps a forward cursor in one of three states, closed, cursor open or active, recorded by
 * FCursorOpen and FActive, with FOnRecord telling whether there is a current record. An open lets
 * the concrete dataset describe its columns, binds fields to them and, when the dataset is to be
 * active, moves to the first record before the data sources are told. The fields are the TField
 * children or, when there are none, automatic ones made from the columns. A close releases the
 * fields first and calls InternalClose after that.
 */
#include "platform/dataset.h"

#include "platform/datasource.h"
#include "platform/exceptions.h"
#include "platform/field.h"
#include "platform/language.h"

#include <algorithm>

namespace pivra {

TDataSet::TDataSet(QObject* Owner) : QObject(Owner) {}

TDataSet::~TDataSet() {
    Destroying();
    // A concrete dataset closes its cursor in its own destructor (InternalClose is gone by now).
    FActive = false;
    FCursorOpen = false;
    FFields.clear();
    FAutomaticFields.clear();
    // Persistent fields go now, while this dataset can still hear of it.
    for (TField* field : PersistentFields())
        delete field;
    // FDataSet is cleared directly, since SetDataSet would edit the list of a dataset that is
    // going away. UpdateLinks then finds no dataset and turns the active links off.
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources)) {
        source->FDataSet = nullptr;
        source->UpdateLinks();
    }
}

void TDataSet::DatabaseError(const QString& Message) const {
    throw EDatabaseError(Name().isEmpty() ? Message : Name() + QStringLiteral(": ") + Message);
}

// ---- Active state and the cursor

void TDataSet::SetActive(bool Value) {
    if (ComponentState().Contains(csLoading)) {
        // Only remembered for now, since the form may still be adding the persistent fields that
        // the open has to bind.
        FStreamedActive = Value;
        return;
    }
    if (Value == FActive) return;
    if (Value) {
        OpenCursor();
        try {
            // Needed even when OpenCursor ran earlier and returns at once: an active dataset
            // starts on its first record. FActive is still false while OnCalcFields runs for that
            // record.
            MovedToRecord(InternalFirst());
        } catch (...) {
            FActive = true; // so that the close below runs in full
            // The links hear nothing of the failed open: they were never told of it, so
            // UpdateActive sees no change.
            SetActive(false);
            throw;
        }
        FActive = true;
    } else {
        FActive = false;
        FOnRecord = false;
        FCursorOpen = false;
        ReleaseFields();
        InternalClose();
    }
    NotifyActiveChanged();
}

void TDataSet::Loaded() {
    // Has to come first: it clears csLoading, and while that is set SetActive would merely store
    // the value again and open nothing.
    TComponent::Loaded();
    if (FStreamedActive) {
        FStreamedActive = false;
        SetActive(true);
    }
}

void TDataSet::OpenCursor() {
    if (FCursorOpen) return;
    FFieldDefs = InternalOpen();
    try {
        BindFields();
    } catch (...) {
        // FCursorOpen is still false, so no later close would reach InternalClose; the failed open
        // has to undo itself here.
        FFieldDefs.clear();
        InternalClose();
        throw;
    }
    FCursorOpen = true;
    FOnRecord = false;
}

void TDataSet::CloseCursor() {
    if (FActive || !FCursorOpen) return;
    FCursorOpen = false;
    FOnRecord = false;
    ReleaseFields();
    InternalClose();
}

void TDataSet::NotifyActiveChanged() {
    // Walks a copy, because a link's ActiveChanged may attach or detach sources and so change the
    // list.
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        source->UpdateLinks();
}

void TDataSet::FieldDefsChanged(std::vector<TFieldDef> Defs) {
    if (!FCursorOpen) return;
    // Automatic fields are destroyed and made anew below, so a TField pointer taken before this
    // call is dangling afterwards unless the field is persistent. The current record is not moved.
    for (TField* field : FFields)
        field->Bind(nullptr, -1);
    FFields.clear();
    FAutomaticFields.clear();
    FFieldDefs = std::move(Defs);
    BindFields();
    LayoutChanged();
}

void TDataSet::LayoutChanged() {
    if (!FActive) return;
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        source->NotifyLayoutChanged();
}

// ---- Fields

std::vector<TField*> TDataSet::PersistentFields() const {
    // The list is returned by value, so the destructor can delete the fields while walking it.
    std::vector<TField*> fields;
    for (QObject* child : children())
        if (TField* field = qobject_cast<TField*>(child)) fields.push_back(field);
    return fields;
}

const std::vector<TField*>& TDataSet::CurrentFields() const {
    if (FCursorOpen) return FFields;
    // Rebuilt on each call while closed, so the returned reference shows the new list after the
    // next call. A closed dataset without persistent fields has no fields at all.
    FClosedFields = PersistentFields();
    return FClosedFields;
}

TField* TDataSet::Fields(int Index) const {
    const std::vector<TField*>& fields = CurrentFields();
    if (Index < 0 || Index >= int(fields.size()))
        DatabaseError(FormatMessage(PlatformTexts::tr("List index out of bounds (%d)"),
                                    {QString::number(Index)}));
    return fields[size_t(Index)];
}

TField* TDataSet::FindField(const QString& FieldName) const {
    const std::vector<TField*>& fields = CurrentFields();
    // Two passes let an exact match win over an earlier one in another case: with columns "id" and
    // "ID", asking for "ID" gives the second and "Id" the first.
    for (TField* field : fields)
        if (field->FieldName() == FieldName) return field;
    for (TField* field : fields)
        if (field->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0) return field;
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& FieldName) const {
    TField* field = FindField(FieldName);
    if (!field)
        DatabaseError(FormatMessage(PlatformTexts::tr("Field '%s' not found"), {FieldName}));
    return field;
}

static int FindFieldDef(const std::vector<TFieldDef>& defs, const QString& name) {
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].Name == name) return int(i);
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void TDataSet::BindFields() {
    const std::vector<TField*> persistent = PersistentFields();
    // A single persistent field turns automatic fields off, and columns that no persistent field
    // names then have no field.
    if (persistent.empty()) {
        for (size_t i = 0; i < FFieldDefs.size(); ++i) {
            const TFieldDef& def = FFieldDefs[i];
            // Made without this dataset as parent: a TField child would count as persistent at the
            // next open.
            std::unique_ptr<TField> field(CreateFieldForType(def.DataType, def.Size));
            field->FFieldName = def.Name;
            field->FRequired = def.Required;
            field->FDataSet = this;
            field->Bind(this, int(i));
            FFields.push_back(field.get());
            FAutomaticFields.push_back(std::move(field));
        }
        return;
    }
    // Every persistent data field must find its column and be able to read it; only then are
    // the fields bound, so a refused open binds nothing.
    std::vector<int> columns;
    for (TField* field : persistent) {
        // Fields of other kinds than fkData keep -1 and are bound without a column.
        int column = -1;
        if (field->FieldKind() == TField::fkData) {
            column = FindFieldDef(FFieldDefs, field->FieldName());
            if (column < 0)
                DatabaseError(
                    FormatMessage(PlatformTexts::tr("Field '%s' not found"), {field->FieldName()}));
            field->CheckColumnType(FFieldDefs[size_t(column)].DataType);
        }
        columns.push_back(column);
    }
    for (size_t i = 0; i < persistent.size(); ++i)
        persistent[i]->Bind(this, columns[i]);
    FFields = persistent;
}

void TDataSet::ReleaseFields() {
    for (TField* field : FFields)
        field->Bind(nullptr, -1);
    // Emptied before the automatic fields are freed, since it points at them.
    FFields.clear();
    FAutomaticFields.clear();
    FFieldDefs.clear();
}

void TDataSet::FieldDestroyed(TField* Field) {
    FFields.erase(std::remove(FFields.begin(), FFields.end(), Field), FFields.end());
    FClosedFields.erase(std::remove(FClosedFields.begin(), FClosedFields.end(), Field),
                        FClosedFields.end());
}

// ---- Records

int64_t TDataSet::RecordCount() {
    if (!FCursorOpen)
        DatabaseError(PlatformTexts::tr("Cannot perform this operation on a closed dataset"));
    return InternalRecordCount();
}

int64_t TDataSet::RecordCountEstimate() {
    if (!FCursorOpen)
        DatabaseError(PlatformTexts::tr("Cannot perform this operation on a closed dataset"));
    return InternalRecordCountEstimate();
}

void TDataSet::First() {
    if (!FCursorOpen)
        DatabaseError(PlatformTexts::tr("Cannot perform this operation on a closed dataset"));
    MovedToRecord(InternalFirst());
}

void TDataSet::ReadBlock(TRecordBlock& Block) {
    if (!FCursorOpen) ClosedError();
    if (!FOnRecord) return;
    if (!OnCalcFields) {
        FOnRecord = InternalReadBlock(Block);
        return;
    }
    // The handler has to run for each record arrived at, so the reads go through Next here and
    // InternalReadBlock is bypassed.
    while (FOnRecord && Block.Filled < Block.Capacity && TakeRecord(*FReader, Block))
        Next(); // sets the calculated fields of the next record
}

bool TDataSet::InternalReadBlock(TRecordBlock& Block) {
    // With two places and exactly two records left, both are taken and the second InternalNext
    // returns false, so the dataset is at Eof with a full block. With a third record the loop ends
    // on capacity and that record becomes the current one.
    while (Block.Filled < Block.Capacity && TakeRecord(*FReader, Block))
        if (!InternalNext()) return false;
    return true;
}

void TDataSet::ClosedError() const {
    DatabaseError(PlatformTexts::tr("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CalculateFields() {
    // Reset so that a value set for the previous record does not show on this one when the handler
    // leaves the field alone.
    for (TField* field : FFields)
        if (field->FieldKind() == TField::fkCalculated) field->FCalcValue = Variant::Null();
    OnCalcFields(this);
}

} // namespace pivra
