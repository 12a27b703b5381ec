#pragma once
// The records behind a cell of a source's view. For a table or a query of the database engine a
// statement selects the dataset's rows with the cell's members as conditions (a query's statement
// as a subquery); every member value is a bound parameter, never put into the statement's text.
// A dataset of another kind (a memory dataset) is filtered record by record.
//
// A member stands for: its value (= value, or IS NULL for the null member); the dates of a year,
// quarter or month bin, calendar or fiscal (ranges: >= start AND < end; the start month of a
// fiscal year is two); the values a set bin claims (IN, and NOT IN the other bins' values for
// the other-values bin, with IS NULL where a null falls into that bin). A cell's set of members
// (a filter's kept ones, the folded ones of "其他") is the OR of theirs.

#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pivra {

class TPivraSource;

struct PIVRA_CORE_EXPORT TCellRecords {
    QStringList Columns;                    // the dataset's fields
    std::vector<std::vector<Variant>> Rows; // the first Limit records
    int64_t Count = 0;                      // every record behind the cell
    QString Statement;                      // the statement that selected them; empty in memory
    std::vector<Variant> Parameters;        // its parameters $1, $2 ...
    // The statement that counted them (with the same parameters); empty where fewer records than
    // the limit came, which are then all of them.
    QString CountStatement;
    // The sum of the field SumOf over every record behind the cell (not only the first Limit);
    // null where none has a value or no field was asked for.
    Variant Sum = Variant::Null();
};

// The records behind view row Row, column Col of an active Source, at most Limit of them (every
// one when Limit < 0), and their count. A binning this cannot express (an application's own bin
// function, set bins holding values of another type than their field) raises Exception naming
// the dimension; so does a source that is not active. With SumOf, Sum adds that field over every
// record.
PIVRA_CORE_EXPORT TCellRecords ReadCellRecords(TPivraSource& Source, int32_t Row, int32_t Col,
                                               int64_t Limit, const QString& SumOf = QString());

// The same for a cell named by members: per dimension, the members (empty: all).
PIVRA_CORE_EXPORT TCellRecords ReadRecordsOf(TPivraSource& Source,
                                             const std::vector<std::vector<int32_t>>& Members,
                                             int64_t Limit, const QString& SumOf = QString());

} // namespace pivra
