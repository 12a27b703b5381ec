#include "engine/cursordataset.h"

namespace pivra {

TCursorDataSet::TCursorDataSet(std::unique_ptr<TEngineCursor> Cursor, QObject* Owner)
    : TDataSet(Owner), FCursor(std::move(Cursor)) {}

TCursorDataSet::~TCursorDataSet() {
    Close();
    CloseCursor();
}

std::vector<TFieldDef> TCursorDataSet::InternalOpen() {
    SetRecordReader(FCursor.get());
    std::vector<TFieldDef> defs;
    for (int i = 0; i < FCursor->ColumnCount(); ++i) {
        const TColumnInfo& column = FCursor->Column(i);
        defs.push_back({column.Name, column.DataType, column.Size, column.Required});
    }
    return defs;
}

void TCursorDataSet::InternalClose() {
    SetRecordReader(nullptr);
}

bool TCursorDataSet::InternalFirst() {
    // A cursor that has not moved stands before its first row; a streamed one cannot go back.
    if (!FCursorFresh) FCursor->Rewind();
    FCursorFresh = false;
    return FCursor->Next();
}

} // namespace pivra
