// SKELETON — placeholders until the state is built; nothing here is done.
#include "source/pivotstate.h"

QString PivotSource::OutOfRangeMessage() {
    return QStringLiteral("超出範圍");
}
TIArray::TIArray(int32_t, int32_t) {}
void TIArray::SetCount(int32_t) {}
int32_t TIArray::Items(int32_t) const {
    return 0;
}
void TIArray::SetItems(int32_t, int32_t) {}
int32_t TIArray::CapacityFor(int32_t N) const {
    return N;
}
TDimInfoArray::TDimInfoArray(int32_t) {}
TDimInfo& TDimInfoArray::Items(int32_t Dim) {
    return FItems[Dim];
}
const TDimInfo& TDimInfoArray::Items(int32_t Dim) const {
    return FItems[Dim];
}
int32_t TDimInfoArray::CountInGroup(TDimGroup, bool) const {
    return 0;
}
int32_t TDimInfoArray::FindByIndex(TDimGroup, int32_t, bool) const {
    return -1;
}
const TIArray& TDimInfoArray::GroupList(TDimGroup, bool) {
    if (!FList) FList = std::make_unique<TIArray>();
    return *FList;
}
bool TDimInfoArray::IndexOfName(const QString&, int32_t&) const {
    return false;
}
void TDimInfoArray::Assign(const TDimInfoArray&) {}
void TPivotState::Assign(const TPivotState&) {}
