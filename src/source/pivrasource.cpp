// SKELETON — every body below is a placeholder until the source is built; nothing here is done.
#include "source/pivrasource.h"

TPivraDataLink::~TPivraDataLink() {}
void TPivraDataLink::SetPivraSource(TPivraSource*) {}
void TPivraDataLink::Notify(TPivraNotifyKind) {}

TPivraSource::TPivraSource(QObject* Owner) : QObject(Owner) {}
TPivraSource::~TPivraSource() {}
void TPivraSource::SetPivraCube(TPivraCube*) {}
void TPivraSource::SetSparseRows(bool) {}
void TPivraSource::SetSparseCols(bool) {}
void TPivraSource::AddLink(TPivraDataLink*) {}
void TPivraSource::RemoveLink(TPivraDataLink*) {}
void TPivraSource::SaveState(TPivotState&) const {}
void TPivraSource::RestoreState(const TPivotState&) {}
void TPivraSource::BeginUpdate() {}
void TPivraSource::EndUpdate(TPivraNotifyKind) {}
void TPivraSource::NotifyLinks(TPivraNotifyKind) {}
void TPivraSource::ToggleDimension(TDimGroup, int32_t, bool) {}
void TPivraSource::OpenNextDimension(TDimGroup, int32_t, bool) {}
void TPivraSource::CollapseAfter(TDimGroup, int32_t, bool) {}
void TPivraSource::DrillDimension(int32_t, int32_t) {}
void TPivraSource::DrillDimensionAt(TDimGroup, int32_t, bool, int32_t) {}
void TPivraSource::MoveDimension(TDimGroup, TDimGroup, bool, int32_t, int32_t) {}
void TPivraSource::SwapDimensions(TDimGroup, TDimGroup, bool, int32_t, int32_t) {}
void TPivraSource::SetCurrentSummary(int32_t) {}
TDimGroup TPivraSource::GetDimGroup(int32_t) const {
    return dgRows;
}
TDimState TPivraSource::GetDimState(int32_t) const {
    return psClosed;
}
TDimFlags TPivraSource::GetDimFlags(int32_t) const {
    return 0;
}
int32_t TPivraSource::GetDimMember(int32_t) const {
    return 0;
}
int32_t TPivraSource::GetDimPosition(int32_t, bool) const {
    return 0;
}
int32_t TPivraSource::GetGroupDimCount(TDimGroup, bool) const {
    return 0;
}
int32_t TPivraSource::FindDimension(TDimGroup, int32_t, bool) const {
    return -1;
}
int32_t TPivraSource::GetHeaderMember(TDimGroup, int32_t, int32_t, bool&, bool&) const {
    return -1;
}
void TPivraSource::GetHeaderSpan(TDimGroup, int32_t, std::array<int32_t, 2>&, int32_t) const {}
void TPivraSource::GetValueText(int32_t, int32_t, QString&, int32_t&) {}
void TPivraSource::GetValue(int32_t, int32_t, Variant&, int32_t&) {}
bool TPivraSource::GetCellCoordinates(int32_t, int32_t, TSmallIntArray&) const {
    return true;
}
void TPivraSource::GetGraphValue(int32_t, int32_t, int32_t, int32_t, Variant&) {}
void TPivraSource::GetDimensionName(int32_t, QString&) const {}
void TPivraSource::GetSummaryName(int32_t, QString&) const {}
int32_t TPivraSource::GetMemberCount(int32_t) const {
    return 0;
}
void TPivraSource::GetMemberName(int32_t, int32_t, QString&) const {}
void TPivraSource::GetMemberValue(int32_t, int32_t, Variant&) const {}
void TPivraSource::CubeStateChanged(int32_t) {}
void TPivraSource::SetCubeReference(TPivraCube*) {}
bool TPivraSource::UsesDimension(int32_t) const {
    return false;
}
bool TPivraSource::UsesSummary(int32_t) const {
    return false;
}
void TPivraSource::DefineProperties(TFiler*) {}
void TPivraSource::Notification(QObject*, TOperation) {}
void TPivraSource::ComputeLevels() {}
void TPivraSource::BuildDimensionInfo() {}
void TPivraSource::ApplyState(const TPivotState&) {}
void TPivraSource::BuildHeaders() {}
void TPivraSource::CancelUpdate() {}
