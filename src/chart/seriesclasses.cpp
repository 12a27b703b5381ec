/*
 * The settings of the series classes are checked, stored and copied here. Each setter calls
 * Changed() only when the stored value really differs, and the numeric ones go through SetInRange.
 * The AssignSettings overrides run the base class first, then copy their own settings through the
 * same setters if the source's class fits.
 */
#include "chart/seriesclasses.h"
#include "platform/classname.h"

#include <QtDebug>

namespace pivra {

namespace {

// Sets Field to Value when it lies in Low .. High and reports whether it changed; a value outside
// is refused with a warning.
bool SetInRange(int& Field, int Value, int Low, int High, const QObject* Series,
                const char* Setting) {
    // A value outside is not clamped: a width of 120 for 1 .. 100 leaves the old 70 in place.
    if (Value < Low || Value > High) {
        qWarning("%s: %s %d is outside %d .. %d", ShortClassName(Series->metaObject()), Setting,
                 Value, Low, High);
        return false;
    }
    if (Field == Value) return false;
    Field = Value;
    return true;
}

} // namespace

// ---- Bars

void TCustomBarSeries::SetBarWidthPercent(int Value) {
    if (SetInRange(FBarWidthPercent, Value, 1, 100, this, "BarWidthPercent")) Changed();
}

// The cast is to the shared base, so vertical and horizontal bars take the width from each other.
void TCustomBarSeries::AssignSettings(const TChartSeries& Source) {
    TChartSeries::AssignSettings(Source);
    if (const auto* bars = qobject_cast<const TCustomBarSeries*>(&Source))
        SetBarWidthPercent(bars->FBarWidthPercent);
}

// ---- Pie

TPieSeries::TPieSeries(QObject* Owner) : TChartSeries(Owner) {
    SetColorEachPoint(true);
}

void TPieSeries::SetDonutPercent(int Value) {
    if (SetInRange(FDonutPercent, Value, 0, 90, this, "DonutPercent")) Changed();
}

void TPieSeries::AssignSettings(const TChartSeries& Source) {
    TChartSeries::AssignSettings(Source);
    if (const auto* pie = qobject_cast<const TPieSeries*>(&Source))
        SetDonutPercent(pie->FDonutPercent);
}

// ---- Lines

void TLineWidthSeries::SetLineWidth(int Value) {
    if (SetInRange(FLineWidth, Value, 0, 100, this, "LineWidth")) Changed();
}

void TLineWidthSeries::AssignSettings(const TChartSeries& Source) {
    TChartSeries::AssignSettings(Source);
    // Only between series of one kind: an area takes no width from a line.
    const auto* lined = qobject_cast<const TLineWidthSeries*>(&Source);
    // Equal draw kinds are required, so a TFastLineSeries keeps its width when assigned from a
    // TLineSeries.
    if (lined && lined->DrawKind() == DrawKind()) SetLineWidth(lined->FLineWidth);
}

void TLineSeries::SetPointerVisible(bool Value) {
    if (FPointerVisible == Value) return;
    FPointerVisible = Value;
    Changed();
}

void TLineSeries::SetPointerSize(int Value) {
    if (SetInRange(FPointerSize, Value, 1, 100, this, "PointerSize")) Changed();
}

void TLineSeries::AssignSettings(const TChartSeries& Source) {
    TLineWidthSeries::AssignSettings(Source);
    if (const auto* line = qobject_cast<const TLineSeries*>(&Source)) {
        // Each setter reports its own change, so one assignment can call Changed() several times.
        SetPointerVisible(line->FPointerVisible);
        SetPointerSize(line->FPointerSize);
    }
}

// ---- Points

void TPointSeries::SetPointerSize(int Value) {
    if (SetInRange(FPointerSize, Value, 1, 100, this, "PointerSize")) Changed();
}

// Marker size comes only from another TPointSeries; a TLineSeries has a PointerSize too, but fails
// the cast.
void TPointSeries::AssignSettings(const TChartSeries& Source) {
    TChartSeries::AssignSettings(Source);
    if (const auto* points = qobject_cast<const TPointSeries*>(&Source))
        SetPointerSize(points->FPointerSize);
}

} // namespace pivra
