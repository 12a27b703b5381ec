#pragma once
// The messages of the storage arrays, in one place. Patterns with a placeholder are filled with
// FormatMessage (platform/exceptions.h).

#include <QCoreApplication>
#include <QString>

namespace pivra {

namespace ArrayMessages {

// An element index, an insertion position or a capacity outside its range; filled with it.
inline QString IndexOutOfRange() {
    return QCoreApplication::translate("pivra::ArrayMessages", "陣列序超出範圍 : %d");
}
// A sorted numeric array with the error rule was given a value it already holds.
inline QString DuplicateItem() {
    return QCoreApplication::translate("pivra::ArrayMessages", "陣列中有重複之項目");
}
// A sorted string array with the error rule was given a string it already holds.
inline QString StringDuplicates() {
    return QCoreApplication::translate("pivra::ArrayMessages",
                                       "String list does not allow duplicates.");
}
// Insertion by position into a sorted string array.
inline QString SortedListInsert() {
    return QCoreApplication::translate("pivra::ArrayMessages",
                                       "Operation not allowed on sorted string list.");
}
// A misuse of an array that has no more specific message (a missing element to own).
inline QString GeneralArrayError() {
    return QCoreApplication::translate("pivra::ArrayMessages", "General array error.");
}
// The memory guard refused an allocation.
inline QString LowCapacity() {
    return QCoreApplication::translate("pivra::ArrayMessages",
                                       "電腦記憶體不足,請減少資料顯示欄位總數 .");
}
// A Variant type that no array holds; filled with the type's name.
inline QString UnsupportedType() {
    return QCoreApplication::translate("pivra::ArrayMessages", "不支援資料型態 : %s");
}
// A row or a column of a two-dimensional array out of range; filled with it.
inline QString RowOutOfRange() {
    return QCoreApplication::translate("pivra::ArrayMessages", "列序超出範圍 : %d");
}
inline QString ColumnOutOfRange() {
    return QCoreApplication::translate("pivra::ArrayMessages", "欄序超出範圍 : %d");
}

} // namespace ArrayMessages

} // namespace pivra
