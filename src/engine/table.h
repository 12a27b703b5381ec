#pragma once
// TTable: all records of one table of the engine, in the table's own order.
//
// DatabaseName names a SQLite file or a PostgreSQL connection string, and TableName the table in
// it (quoted in the SQL, so any name works). With DatabaseName empty the table is found in the
// default location, the folder of the setting PIVRA_DATA (default "./data"), and the same holds
// for a DatabaseName that names a folder: there TableName names a SQLite file ("orders.DB"; ".DB"
// is added to a name without an extension) holding a table named like the file without its
// extension ("orders").

#include "engine/dbdataset.h"
#include "pivra/core_export.h"

namespace pivra {

class PIVRA_CORE_EXPORT TTable : public TDBDataSet {
    Q_OBJECT
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
public:
    explicit TTable(QObject* Owner = nullptr);
    ~TTable() override;

    const QString& TableName() const { return FTableName; }
    // Only while the cursor is closed.
    void SetTableName(const QString& Value);

    // The SQLite file and the table in it that a folder-located TableName stands for; empty when
    // DatabaseName names a database.
    QString TableFile() const;
    QString TableInDatabase() const;

protected:
    QString EffectiveDatabaseName() const override;
    std::unique_ptr<TEngineCursor> OpenEngineCursor(TDatabase& Database) override;
    void CheckReadyToOpen() const override;

private:
    // The folder whose files are tables, or empty when DatabaseName names a database.
    QString TableFolder() const;

    QString FTableName; // the table's name (in the default location: its file's name)
};

// The default location of tables: the setting PIVRA_DATA, or "./data".
PIVRA_CORE_EXPORT QString DefaultDataFolder();

} // namespace pivra
