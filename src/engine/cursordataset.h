#pragma once
// TCursorDataSet: a dataset over an engine cursor that someone else opened (a statement the
// suite composes itself, such as a grouped statement a server runs for a cube). It owns the
// cursor; its fields are the cursor's columns. Closing it keeps the cursor until it goes.

#include "engine/engineconnection.h"
#include "platform/dataset.h"

#include "pivra/core_export.h"
#include <memory>

namespace pivra {

class PIVRA_CORE_EXPORT TCursorDataSet : public TDataSet {
public:
    explicit TCursorDataSet(std::unique_ptr<TEngineCursor> Cursor, QObject* Owner = nullptr);
    ~TCursorDataSet() override;

protected:
    std::vector<TFieldDef> InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst() override;
    bool InternalNext() override { return FCursor->Next(); }
    bool InternalReadBlock(TRecordBlock& Block) override { return FCursor->ReadBlock(Block); }
    int64_t InternalRecordCount() override { return FCursor->RowCount(); }
    int64_t InternalRecordCountEstimate() override { return FCursor->RowCountEstimate(); }

private:
    std::unique_ptr<TEngineCursor> FCursor; // the rows read
    bool FCursorFresh = true;               // the cursor has not moved since it was given
};

} // namespace pivra
