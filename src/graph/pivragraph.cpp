#include "graph/pivragraph.h"

#include "chart/chartfactory.h"
#include "chart/chartpalette.h"
#include "platform/classname.h"
#include "platform/classregistry.h"
#include "ui/flagscope.h"
#include "ui/pivotbuttonclient.h"

#include <QChildEvent>
#include <QPointer>
#include <QTimer>
#include <QtDebug>
#include <utility>

namespace pivra {

// ---- The link

void TPivraGraphDataLink::Notify(TPivraNotifyKind Kind) {
    // A graph being destroyed leaves its source; it has nothing more to show.
    if (!FGraph || Busy || FGraph->ComponentState().Contains(csDestroying)) return;
    // While its form is read, the graph waits for the template series the form declares: Loaded
    // does what the notifications asked for.
    if (FGraph->ComponentState().Contains(csLoading)) {
        FGraph->FResetWhenLoaded |= Kind == nkSourceChange || Kind == nkNewDimensions;
        if (Kind == nkSourceChange) FGraph->HandSourceToButtons();
        return;
    }
    TFlagScope busy(Busy);
    switch (Kind) {
    case nkStateChange:
    case nkSummaryChange:
    case nkLayoutChange:
        FGraph->RefreshSeries();
        return;
    case nkSourceChange:
        FGraph->SourceChanged();
        return;
    case nkNewDimensions:
        FGraph->ResetSeries();
        return;
    }
}

// ---- Life

TCustomPivraGraph::TCustomPivraGraph(QWidget* Parent)
    : TCustomChart(Parent), FLink(std::make_unique<TPivraGraphDataLink>(this)) {
    // The graph creates its series through the class registry.
    RegisterChartClasses();
    for (int i = 0; i < PaletteSize; ++i)
        FPalette[size_t(i)] = GetDefaultColor(i);
    ResetSeries();
}

TCustomPivraGraph::~TCustomPivraGraph() {
    Destroying();
    // The link leaves the source first, so that no notification reaches a graph half gone.
    FLink.reset();
    // The series the graph created go while it is still a graph: each tells it as it goes.
    qDeleteAll(findChildren<TChartSeries*>(Qt::FindDirectChildrenOnly));
}

void TCustomPivraGraph::Loaded() {
    TCustomChart::Loaded();
    const bool reset = std::exchange(FResetWhenLoaded, false);
    if (reset)
        ResetSeries();
    else
        RefreshSeries();
}

// ---- Source

TPivraSource* TCustomPivraGraph::PivraSource() const {
    return FLink->PivraSource();
}

void TCustomPivraGraph::SetPivraSource(TPivraSource* Source) {
    if (Source == FLink->PivraSource()) return;
    const bool linkHears = !FLink->Busy;
    // The link tells itself nkSourceChange, which hands the source on and resets the series.
    FLink->SetPivraSource(Source);
    if (!linkHears) SourceChanged();
}

void TCustomPivraGraph::SourceChanged() {
    HandSourceToButtons();
    ResetSeries();
}

void TCustomPivraGraph::HandSourceToButtons() {
    // Buttons placed on the graph pivot the source it shows, never the one it showed before.
    for (TPivotButtonClient* button : ChildPivotButtons(this))
        button->SetPivraSource(FLink->PivraSource());
}

void TCustomPivraGraph::childEvent(QChildEvent* Event) {
    TCustomChart::childEvent(Event);
    if (Event->type() != QEvent::ChildAdded || !PivraSource()) return;
    QObject* child = Event->child();
    if (dynamic_cast<TPivotButtonClient*>(child)) {
        AdoptButton(child);
        return;
    }
    // A widget created with the graph as its parent joins it from inside the QWidget constructor,
    // before it is a pivot button: look again once its construction is over.
    if (child->isWidgetType()) {
        QPointer<QObject> joined(child);
        QTimer::singleShot(0, this, [this, joined] {
            if (joined && joined->parent() == this) AdoptButton(joined);
        });
    }
}

void TCustomPivraGraph::AdoptButton(QObject* Child) {
    auto* button = dynamic_cast<TPivotButtonClient*>(Child);
    if (button && PivraSource()) button->SetPivraSource(PivraSource());
}

// ---- Settings

TColor TCustomPivraGraph::Palette(int Index) const {
    if (Index < 0 || Index >= PaletteSize) {
        qWarning("TPivraGraph::Palette: index %d out of range (0 .. 15)", Index);
        return clDefault;
    }
    return FPalette[size_t(Index)];
}

void TCustomPivraGraph::SetPalette(int Index, TColor Color) {
    if (Index < 0 || Index >= PaletteSize) {
        qWarning("TPivraGraph::SetPalette: index %d out of range (0 .. 15)", Index);
        return;
    }
    FPalette[size_t(Index)] = Color;
}

void TCustomPivraGraph::SetDefaultSeriesClass(TChartSeriesClass Value) {
    if (Value && !IsSeriesClass(Value)) {
        qWarning("TPivraGraph::SetDefaultSeriesClass: %s is no series class",
                 ShortClassName(Value));
        return;
    }
    FDefaultSeriesClass = Value;
}

QString TCustomPivraGraph::DimensionName(int Dim) const {
    QString name;
    if (PivraSource()) PivraSource()->GetDimensionName(Dim, name);
    return name;
}

QString TCustomPivraGraph::SeriesBaseName(int Dim) const {
    return SeriesBaseNameOf(DimensionName(Dim), objectName());
}

// ---- Registration

void RegisterGraphClasses() {
    RegisterChartClasses();
    RegisterControlClass<TPivraGraph>();
}

} // namespace pivra
