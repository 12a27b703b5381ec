#pragma once
// What the pivra command tests share: a run of the command line captured as texts, and the small
// sales table they run it over.

#include "cli/pivracommand.h"

#include "engine/enginetestdatabase.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace pivra {

struct TRun {
    int Code = 0;
    QString Out, Err;
};

inline TRun RunPivra(const QStringList& Arguments) {
    TRun run;
    QTextStream out(&run.Out), err(&run.Err);
    run.Code = RunPivraCommand(Arguments, out, err, false);
    return run;
}

// Sales (Region, Day, Amount, Qty) in a SQLite file: rows out of order and repeated, a null.
class TSalesDatabase {
public:
    TSalesDatabase() {
        Db.Execute(QStringLiteral(
            "CREATE TABLE sales (Region TEXT, Day TIMESTAMP, Amount MONEY, Qty INTEGER);"
            "INSERT INTO sales VALUES ('North', '2003-02-01 00:00:00', 10.5, 1);"
            "INSERT INTO sales VALUES ('East', '2003-03-01 00:00:00', 2.25, NULL);"
            "INSERT INTO sales VALUES ('North', '2004-01-10 00:00:00', 4, 3);"
            "INSERT INTO sales VALUES ('North', '2003-07-01 00:00:00', 1, 2);"));
    }
    // The command with the options that name the table.
    QStringList Base(const QString& Command) const {
        return {Command, "--database", Db.DatabaseName(), "--table", "sales"};
    }
    TEngineTestDatabase Db{TTestEngine::SQLite};
};

} // namespace pivra
