#pragma once
// The user-visible texts of the cube editor. The limit messages are the cube's own
// (cube/cubebuildmessages.h), since the editor refuses exactly what a build would refuse.

#include <QCoreApplication>
#include <QString>

namespace pivra {

namespace CubeEditorMessages {

// LoadCube: the cube has no dataset.
inline QString NoDataSet() {
    return QCoreApplication::translate("pivra::CubeEditorMessages", "資料來源未設定");
}
// LoadCube: the working map could not be aligned with the dataset.
inline QString BadFilter() {
    return QCoreApplication::translate("pivra::CubeEditorMessages",
                                       "過濾條件有錯誤,請重新設定過濾條件.");
}
// A year, quarter or month grouping chosen for a field that holds no dates.
inline QString DateGroupingRefused() {
    return QCoreApplication::translate("pivra::CubeEditorMessages",
                                       "Date grouping is not allowed for fields of this type");
}
// The grouping or its initial value could not be stored.
inline QString BadInitialValue() {
    return QCoreApplication::translate("pivra::CubeEditorMessages",
                                       "Initial Value is not legal for this type of Grouping");
}
// Asked on OK when the cell limit may be passed but some value counts are unknown.
inline QString FetchCountsQuestion() {
    return QCoreApplication::translate(
        "pivra::CubeEditorMessages",
        "Information required to do Maximum Cell limit is not current.  Do you "
        "want to fetch it now?");
}
// The cube edited was destroyed while the dialog was open.
inline QString NoCube() {
    return QCoreApplication::translate("pivra::CubeEditorMessages",
                                       "The cube being edited no longer exists");
}
// After a refused OK, or a Cancel after the cell counts were fetched, the cube could not be built
// again under the map it had: it stays closed.
inline QString CubeClosed() {
    return QCoreApplication::translate("pivra::CubeEditorMessages",
                                       "The cube is closed: the map it had cannot be built either");
}
// A cell count that cannot be computed because some value count is unknown.
inline QString NotAvailable() {
    return QCoreApplication::translate("pivra::CubeEditorMessages", "Not Available");
}

} // namespace CubeEditorMessages

} // namespace pivra
