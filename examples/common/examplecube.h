#pragma once
// What the windowed examples read from their command line, DATABASE TABLE DIMENSION SUMMARY
// [COLUMNS] [--check]: the SQLite table, and the map that makes DIMENSION (and COLUMNS) a
// dimension and SUMMARY a sum.
#include <pivra/dimmap/cubedim.h>
#include <pivra/engine/table.h>

#include <QString>
#include <QStringList>

namespace example {

// The arguments as the program got them (Args[0] is the program). False when they are too few.
inline bool TableAndMapOf(const QStringList& Args, pivra::TTable& Table, pivra::TCubeDims& Map) {
    if (Args.size() < 5) return false;
    Table.SetDatabaseName(Args[1]);
    Table.SetTableName(Args[2]);
    Map.AddFieldItem(Args[3], pivra::dimDimension);
    if (Args.size() > 5 && Args[5] != QStringLiteral("--check"))
        Map.AddFieldItem(Args[5], pivra::dimDimension);
    Map.AddFieldItem(Args[4], pivra::dimSum);
    return true;
}

} // namespace example
