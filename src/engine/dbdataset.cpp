#include "engine/dbdataset.h"

#include "engine/enginemessages.h"

namespace pivra {

TDBDataSet::TDBDataSet(QObject* Owner) : TDataSet(Owner) {}

TDBDataSet::~TDBDataSet() {
    // Closed here, while the cursor's owner still exists (a derived destructor may close first).
    Close();
    CloseCursor();
}

void TDBDataSet::SetDatabaseName(const QString& Value) {
    if (Value == FDatabaseName) return;
    if (CursorOpen())
        DatabaseError(EngineTexts::tr("Cannot perform this operation on an open dataset"));
    FDatabaseName = Value;
}

std::vector<TFieldDef> TDBDataSet::InternalOpen() {
    CheckReadyToOpen();
    TDatabase* database = Session().OpenDatabase(EffectiveDatabaseName());
    try {
        FCursor = OpenEngineCursor(*database);
    } catch (...) {
        Session().ReleaseDatabase(database);
        throw;
    }
    FDatabase = database;
    FDatabase->AttachDataSet(this);
    SetRecordReader(FCursor.get());
    FCursorFresh = true;
    FCursorOnFirst = false;
    FRecordCount = -1;
    std::vector<TFieldDef> defs;
    for (int i = 0; i < FCursor->ColumnCount(); ++i) {
        const TColumnInfo& column = FCursor->Column(i);
        defs.push_back({column.Name, column.DataType, column.Size, column.Required});
    }
    return defs;
}

void TDBDataSet::InternalClose() {
    // The reader points into the cursor, so it is cleared before the cursor is destroyed.
    SetRecordReader(nullptr);
    FCursor.reset();
    if (!FDatabase) return;
    // The member is cleared first and detaching comes before releasing, since the release may
    // destroy a temporary database.
    TDatabase* database = FDatabase;
    FDatabase = nullptr;
    database->DetachDataSet(this);
    Session().ReleaseDatabase(database);
}

bool TDBDataSet::InternalFirst() {
    // A statement runs once: a freshly opened cursor stands before its first row already, and
    // one that has not moved past its first row stays on it. Only a cursor that has moved on is
    // rewound, which runs its statement again.
    if (FCursorOnFirst) return FOnFirstRecord;
    if (!FCursorFresh) FCursor->Rewind();
    FCursorFresh = false;
    FOnFirstRecord = FCursor->Next();
    FCursorOnFirst = true;
    return FOnFirstRecord;
}

bool TDBDataSet::InternalNext() {
    FCursorOnFirst = false;
    return FCursor->Next();
}

bool TDBDataSet::InternalReadBlock(TRecordBlock& Block) {
    FCursorOnFirst = false;
    return FCursor->ReadBlock(Block);
}

int64_t TDBDataSet::InternalRecordCount() {
    if (FRecordCount < 0) FRecordCount = FCursor->RowCount();
    return FRecordCount;
}

int64_t TDBDataSet::InternalRecordCountEstimate() {
    // An exact count is preferred once known; an estimate is not stored, so InternalRecordCount
    // still counts exactly.
    return FRecordCount >= 0 ? FRecordCount : FCursor->RowCountEstimate();
}

int TDBDataSet::EngineCursorFieldCount() const {
    return FCursor ? FCursor->ColumnCount() : -1;
}

std::function<int(QStringView, QStringView)> TDBDataSet::EngineStringCompare() const {
    // The returned function holds its own copy of the locale, so it can outlive the cursor and the
    // connection.
    const TEngineLocale locale = FDatabase ? FDatabase->Locale() : TEngineLocale();
    return [locale](QStringView a, QStringView b) { return locale.Compare(a, b); };
}

QString TDBDataSet::EngineLocaleName() const {
    return FDatabase ? FDatabase->Locale().Name() : TEngineLocale().Name();
}

} // namespace pivra
