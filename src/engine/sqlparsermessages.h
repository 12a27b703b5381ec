#pragma once
// The texts of the SQL statement parser's errors. Each names the statement (shortened, see
// TSqlSource::Quoted) and says what is wrong with it.

#include <QCoreApplication>
#include <QString>

namespace pivra {

namespace SqlParserMessages {

inline QString NoStatement() {
    return QCoreApplication::translate("pivra::SqlParserMessages", "No SQL statement given");
}
// %s the statement, %s the parser's message, %d the 1-based character position.
inline QString SyntaxErrorAt() {
    return QCoreApplication::translate("pivra::SqlParserMessages",
                                       "Cannot parse the statement \"%s\": %s at character %d");
}
// %s the statement, %s the parser's message.
inline QString SyntaxError() {
    return QCoreApplication::translate("pivra::SqlParserMessages",
                                       "Cannot parse the statement \"%s\": %s");
}
inline QString MoreThanOneStatement() {
    return QCoreApplication::translate("pivra::SqlParserMessages",
                                       "The text \"%s\" holds more than one statement");
}
inline QString NotASelect() {
    return QCoreApplication::translate("pivra::SqlParserMessages",
                                       "The statement \"%s\" is not a SELECT statement");
}
inline QString SetOperation() {
    return QCoreApplication::translate(
        "pivra::SqlParserMessages",
        "The statement \"%s\" combines queries by UNION, INTERSECT or EXCEPT; "
        "only a single SELECT can be analysed");
}
inline QString NulCharacter() {
    return QCoreApplication::translate("pivra::SqlParserMessages",
                                       "The statement \"%s\" holds a NUL character");
}
// %d the position, %s the statement.
inline QString GroupingPosition() {
    return QCoreApplication::translate(
        "pivra::SqlParserMessages",
        "GROUP BY position %d is not in the select list of the statement \"%s\"");
}
// An index-based access outside the items; %d is the index.
inline QString ListIndexOutOfBounds() {
    return QCoreApplication::translate("pivra::SqlParserMessages", "List index out of bounds (%d)");
}

} // namespace SqlParserMessages

} // namespace pivra
