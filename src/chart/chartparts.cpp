/*
 * Holds the settings of a chart's title, axes, legend and walls, and passes changes up to the
 * chart. Setters hand the new value to SetIfChanged and call Changed when it reports true. Changed
 * climbs the QObject parents, so a part's changes are noticed only while a chart stands somewhere
 * above it.
 */
#include "chart/chartparts.h"

#include "chart/chart.h"
#include "chart/setifchanged.h"

namespace pivra {

void TChartPart::Changed() {
    // An axis title gets there in two steps, by way of its axis. The nearest chart ends the climb.
    for (QObject* owner = parent(); owner; owner = owner->parent())
        if (auto* chart = qobject_cast<TCustomChart*>(owner)) {
            chart->Invalidate();
            return;
        }
}

// ---- Title

void TChartTitle::SetText(const QStringList& Value) {
    if (SetIfChanged(FText, Value)) Changed();
}

void TChartTitle::Add(const QString& Line) {
    FText << Line;
    Changed();
}

void TChartTitle::Clear() {
    // An already empty title asks for no redraw.
    if (FText.isEmpty()) return;
    FText.clear();
    Changed();
}

void TChartTitle::SetVisible(bool Value) {
    if (SetIfChanged(FVisible, Value)) Changed();
}

// ---- Axes

void TChartAxisTitle::SetCaption(const QString& Value) {
    if (SetIfChanged(FCaption, Value)) Changed();
}

// With the axis as its parent, the title is deleted along with it and can climb through it in
// Changed.
TChartAxis::TChartAxis(QObject* Parent) : TChartPart(Parent), FTitle(new TChartAxisTitle(this)) {}

void TChartAxis::SetAxisValuesFormat(const QString& Value) {
    if (SetIfChanged(FAxisValuesFormat, Value)) Changed();
}

void TChartAxis::SetVisible(bool Value) {
    if (SetIfChanged(FVisible, Value)) Changed();
}

void TChartAxis::SetAutomatic(bool Value) {
    if (SetIfChanged(FAutomatic, Value)) Changed();
}

void TChartAxis::SetMinimum(double Value) {
    if (SetIfChanged(FMinimum, Value)) Changed();
}

void TChartAxis::SetMaximum(double Value) {
    if (SetIfChanged(FMaximum, Value)) Changed();
}

void TChartAxis::SetGridVisible(bool Value) {
    if (SetIfChanged(FGridVisible, Value)) Changed();
}

// ---- Legend and walls

void TChartLegend::SetVisible(bool Value) {
    if (SetIfChanged(FVisible, Value)) Changed();
}

void TChartLegend::SetAlignment(TLegendAlignment Value) {
    if (SetIfChanged(FAlignment, Value)) Changed();
}

void TChartWall::SetColor(TColor Value) {
    if (SetIfChanged(FColor, Value)) Changed();
}

void TChartWall::SetVisible(bool Value) {
    if (SetIfChanged(FVisible, Value)) Changed();
}

} // namespace pivra
