#pragma once
// The messages of the cube component's build and of its choice of loaded items. Patterns with a
// placeholder are filled with FormatMessage (platform/exceptions.h).

#include <QCoreApplication>
#include <QString>

namespace pivra {

namespace CubeBuildMessages {

// Completes a map error: the dataset is a query, or another dataset.
inline QString QueryHint() {
    return QCoreApplication::translate(
        "pivra::CubeBuildMessages",
        "The query may be incorrectly defined, or you may need to map its "
        "fields to active dimensions or summaries with the Pivra Cube Editor");
}
inline QString DataSetHint() {
    return QCoreApplication::translate(
        "pivra::CubeBuildMessages",
        "The dataset may be incorrectly defined, or you may need to map its "
        "fields to active dimensions or summaries with the Pivra Cube Editor");
}
// The map has no usable dimension / summary; the hint follows after one blank.
inline QString NoDimension() {
    return QCoreApplication::translate("pivra::CubeBuildMessages", "統計軸未定義. ");
}
inline QString NoSummary() {
    return QCoreApplication::translate("pivra::CubeBuildMessages", "彙總欄未定義. ");
}
inline QString DimensionsNotGrouped() {
    return QCoreApplication::translate("pivra::CubeBuildMessages",
                                       "All dimension fields must be grouped. ");
}
inline QString UndeterminedItems() {
    return QCoreApplication::translate("pivra::CubeBuildMessages",
                                       "統計軸與彙總欄無法自行決定.  請自行設定統計表格式");
}
// Filled with the limit.
inline QString TooManyDimensions() {
    return QCoreApplication::translate("pivra::CubeBuildMessages", "統計軸總數超過 %d.");
}
inline QString TooManySummaries() {
    return QCoreApplication::translate("pivra::CubeBuildMessages",
                                       "The maximum allowed summaries of %d has been exceeded.");
}
inline QString NoRecords() {
    return QCoreApplication::translate("pivra::CubeBuildMessages", "沒有資料可顯示");
}
// Filled with the estimate and the limit.
inline QString TooManyCells() {
    return QCoreApplication::translate("pivra::CubeBuildMessages",
                                       "總格數 %d 超過 %d, 請減少統計軸數.");
}
inline QString NoRoomForSummary() {
    return QCoreApplication::translate("pivra::CubeBuildMessages", "無足夠空間再載入一個加總欄. ");
}
inline QString NoSummaryDefined() {
    return QCoreApplication::translate("pivra::CubeBuildMessages", "未定義任何加總欄. ");
}
inline QString NoRoomForDimension() {
    return QCoreApplication::translate("pivra::CubeBuildMessages", "無足夠空間再載入一個統計軸. ");
}
inline QString NoDimensionDefined() {
    return QCoreApplication::translate("pivra::CubeBuildMessages", "未定義任何可用之統計軸. ");
}

// ServerGrouping is sgAlways and the server cannot group the map; filled with the reason.
inline QString ServerCannotGroup() {
    return QCoreApplication::translate("pivra::CubeBuildMessages",
                                       "The server cannot group this cube: %s");
}

} // namespace CubeBuildMessages

} // namespace pivra
