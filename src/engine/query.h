#pragma once
// TQuery: the records of an SQL statement, run as given on the database named by DatabaseName (a
// SQLite file or a PostgreSQL connection string).

#include "engine/dbdataset.h"

#include "pivra/core_export.h"
#include <QStringList>

namespace pivra {

class PIVRA_CORE_EXPORT TQuery : public TDBDataSet {
    Q_OBJECT
    Q_PROPERTY(QStringList SQL READ SQL WRITE SetSQL)
public:
    explicit TQuery(QObject* Owner = nullptr);
    ~TQuery() override;

    const QStringList& SQL() const { return FSQL; }
    // Only while the cursor is closed.
    void SetSQL(const QStringList& Value);
    // The statement text: the SQL lines joined by line breaks.
    QString Text() const { return FSQL.join(u'\n'); }

    bool IsSQLQuery() const override { return true; }
    QString StatementText() const override { return Text(); }

protected:
    std::unique_ptr<TEngineCursor> OpenEngineCursor(TDatabase& Database) override;
    void CheckReadyToOpen() const override;

private:
    QStringList FSQL; // the statement, line by line
};

} // namespace pivra
