#pragma once
// TDBDataSet: the base of the engine's datasets (TTable, TQuery): a dataset whose cursor is an
// engine cursor on a database (database.h) named by DatabaseName.

#include "engine/database.h"
#include "pivra/core_export.h"
#include "platform/dataset.h"

namespace pivra {

class PIVRA_CORE_EXPORT TDBDataSet : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
public:
    ~TDBDataSet() override;

    const QString& DatabaseName() const { return FDatabaseName; }
    // Only while the cursor is closed.
    void SetDatabaseName(const QString& Value);
    // The database the open cursor reads from; nullptr while the cursor is closed.
    TDatabase* Database() const { return FDatabase; }
    // The engine handle of that database; nullptr while the cursor is closed.
    TEngineConnection* DBHandle() const { return FDatabase ? FDatabase->Handle() : nullptr; }
    // The open engine cursor (its columns as the engine describes them); nullptr while closed.
    const TEngineCursor* EngineCursor() const { return FCursor.get(); }

    bool IsEngineDataSet() const override { return true; }
    int EngineCursorFieldCount() const override;
    std::function<int(QStringView, QStringView)> EngineStringCompare() const override;
    QString EngineLocaleName() const override;

protected:
    explicit TDBDataSet(QObject* Owner);
    // The database's name as the session knows it (TTable resolves the default location).
    virtual QString EffectiveDatabaseName() const { return FDatabaseName; }
    // Opens the engine cursor of this dataset on Database.
    virtual std::unique_ptr<TEngineCursor> OpenEngineCursor(TDatabase& Database) = 0;
    // Checks what must be set before anything is opened (TTable: the table name).
    virtual void CheckReadyToOpen() const {}

    std::vector<TFieldDef> InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst() override;
    bool InternalNext() override;
    bool InternalReadBlock(TRecordBlock& Block) override;
    int64_t InternalRecordCount() override;
    int64_t InternalRecordCountEstimate() override;

private:
    QString FDatabaseName;                  // a SQLite file or a connection string; may be empty
    TDatabase* FDatabase = nullptr;         // the database of the open cursor
    std::unique_ptr<TEngineCursor> FCursor; // the open engine cursor
    bool FCursorFresh = false;              // the cursor has not moved since it was opened
    bool FCursorOnFirst = false;            // it moved to its first row (or found none) only
    bool FOnFirstRecord = false;            // what that move found
    int64_t FRecordCount = -1;              // counted once per open cursor; -1 until asked
};

} // namespace pivra
