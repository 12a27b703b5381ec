#pragma once
// The messages of the cube's storage and build steps, in one place. Patterns with a placeholder
// are filled with FormatMessage (platform/exceptions.h).

#include <QCoreApplication>
#include <QString>

namespace pivra {

// Translates the texts that the cube layer's files write inline.
struct CubeTexts {
    Q_DECLARE_TR_FUNCTIONS(pivra::Cube)
};

namespace CubeMessages {

// The cell table cannot be addressed: a dimension with more distinct values than a 16-bit
// coordinate holds, or more cells than the table can number.
inline QString TooMuchData() {
    return QCoreApplication::translate("pivra::CubeMessages", "資料量太大,請先設定過濾條件. ");
}
// A derived summary whose sum or count is missing, or that is not an average.
inline QString CannotBuildSummary() {
    return QCoreApplication::translate("pivra::CubeMessages", "無法建置統計資料.");
}
// A dimension or summary field whose values no array holds; filled with the field's name and the
// name of its field type.
inline QString UnsupportedFieldType() {
    return QCoreApplication::translate("pivra::CubeMessages", "欄位 %s 中含有不支援的資料型態: %s");
}
// Caption of the progress dialog during the index build; filled with the summary's name.
inline QString BuildingIndex() {
    return QCoreApplication::translate("pivra::CubeMessages", "建置 %s 之索引...");
}
// An index into the cache's list of dimensions or summaries; filled with it.
inline QString ListIndexOutOfBounds() {
    return QCoreApplication::translate("pivra::CubeMessages", "List index out of bounds (%d)");
}
// A coordinate entry or a cell index outside the cell table; filled with it.
inline QString IndexOutOfRange() {
    return QCoreApplication::translate("pivra::CubeMessages", "陣列序超出範圍 : %d");
}

} // namespace CubeMessages

} // namespace pivra
