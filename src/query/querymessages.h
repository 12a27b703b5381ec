#pragma once
// The user-visible texts of the query analysis, in one place.

#include <QCoreApplication>
#include <QString>

namespace pivra {

namespace QueryMessages {

inline QString ExpressionAsGroupingField() {
    return QCoreApplication::translate("pivra::QueryMessages",
                                       "An expression cannot be used for a grouping field");
}
inline QString NoArgument() {
    return QCoreApplication::translate("pivra::QueryMessages",
                                       "No argument provided for an operator or summary");
}
inline QString UntabulatedFieldsRemoved() {
    return QCoreApplication::translate(
        "pivra::QueryMessages",
        "One or more fields of a type which cannot be tabulated were removed from the query.");
}
// The name the parser gives a count of all records; compared with the upper-cased item name.
inline QString CountAll() {
    return QStringLiteral("COUNTALL");
}
// An index-based access outside the items; %d is the index.
inline QString ListIndexOutOfBounds() {
    return QCoreApplication::translate("pivra::QueryMessages", "List index out of bounds (%d)");
}

} // namespace QueryMessages

} // namespace pivra
