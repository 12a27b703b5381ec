/*
 * Passes a dataset's opening, closing and layout changes on to the links that follow it. The
 * registrations are plain pointers held on both sides: a dataset lists its sources and a source
 * lists its links. SetDataSet and SetDataSource first move the entry from the old list to the new
 * one and then recompute the active state.
 */
#include "platform/datasource.h"

#include "platform/dataset.h"

#include <algorithm>

namespace pivra {

TDataSource::TDataSource(QObject* Owner) : QObject(Owner) {}

TDataSource::~TDataSource() {
    Destroying();
    // The links lose their source, and so their dataset: each is told.
    while (!FDataLinks.empty())
        FDataLinks.back()->SetDataSource(nullptr);
    // No links are left by now, so this only takes the source off the dataset's list.
    SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet) {
        auto& sources = FDataSet->FDataSources;
        sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
    }
    FDataSet = Value;
    if (FDataSet) FDataSet->FDataSources.push_back(this);
    UpdateLinks();
}

void TDataSource::UpdateLinks() {
    // Walks a copy, because ActiveChanged may rebind links and change FDataLinks.
    for (TDataLink* link : std::vector<TDataLink*>(FDataLinks))
        link->UpdateActive();
}

void TDataSource::NotifyLayoutChanged() {
    for (TDataLink* link : std::vector<TDataLink*>(FDataLinks))
        if (link->Active()) link->LayoutChanged();
}

// ---- TDataLink

TDataLink::~TDataLink() {
    // Unbound quietly: the link's own overrides are gone by now.
    if (FDataSource) {
        auto& links = FDataSource->FDataLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void TDataLink::SetDataSource(TDataSource* Value) {
    if (Value == FDataSource) return;
    if (FDataSource) {
        auto& links = FDataSource->FDataLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    FDataSource = Value;
    if (FDataSource) FDataSource->FDataLinks.push_back(this);
    UpdateActive();
}

TDataSet* TDataLink::DataSet() const {
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TDataLink::UpdateActive() {
    const bool active = DataSet() && DataSet()->Active();
    // Going straight from one open dataset to another leaves the state true, so ActiveChanged is
    // not called.
    if (active == FActive) return;
    // Stored before the call, so a nested update from the handler compares against the new state.
    FActive = active;
    ActiveChanged();
}

} // namespace pivra
