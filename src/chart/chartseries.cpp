/*
 * Keeps a series' settings and its points, the latter in three parallel lists, and invalidates the
 * parent chart when what it draws changes. A series with a data source holds a copy of that
 * source's points: PointsChanged marks the copies stale down the chain, and CheckDataSource
 * refills one when it is next read or edited. The point methods therefore bring the lists up to
 * date before touching them. Links to charts and sources are raw pointers, which SetParentChart,
 * SetDataSource and the destructor keep in step at both ends.
 */
#include "chart/chartseries.h"

#include "chart/chart.h"
#include "chart/chart_p.h"
#include "chart/chartpalette.h"
#include "chart/setifchanged.h"
#include "platform/classname.h"
#include "platform/filer.h"
#include "platform/numberformat.h"
#include "platform/reader.h"
#include "platform/writer.h"

#include <QtDebug>

namespace pivra {

// ---- Marks

TSeriesMarks::TSeriesMarks(TChartSeries* Series) : QObject(Series), FSeries(Series) {}

void TSeriesMarks::SetVisible(bool Value) {
    if (SetIfChanged(FVisible, Value)) FSeries->Changed();
}

void TSeriesMarks::SetStyle(TSeriesMarksStyle Value) {
    if (SetIfChanged(FStyle, Value)) FSeries->Changed();
}

void TSeriesMarks::Assign(const TSeriesMarks& Source) {
    SetVisible(Source.FVisible);
    SetStyle(Source.FStyle);
}

// ---- Life

TChartSeries::TChartSeries(QObject* Owner) : QObject(Owner), FMarks(new TSeriesMarks(this)) {}

TChartSeries::~TChartSeries() {
    Destroying();
    SetParentChart(nullptr);
    // Leaving the source refills this series' own lists if they are stale, so the linked series
    // can still copy complete points from them below. That loop runs over a copy of FLinkedSeries
    // because each call removes an entry from the original.
    SetDataSource(nullptr);
    // The series linked to this one keep the points they had from it.
    for (TChartSeries* linked : QList<TChartSeries*>(FLinkedSeries))
        linked->SetDataSource(nullptr);
}

void TChartSeries::Changed() {
    if (FParentChart) FParentChart->Invalidate();
}

// ---- Settings

void TChartSeries::SetActive(bool Value) {
    if (SetIfChanged(FActive, Value)) Changed();
}

void TChartSeries::SetColorEachPoint(bool Value) {
    if (SetIfChanged(FColorEachPoint, Value)) Changed();
}

void TChartSeries::SetSeriesColor(TColor Value) {
    if (SetIfChanged(FSeriesColor, Value)) Changed();
}

void TChartSeries::SetTitle(const QString& Value) {
    if (SetIfChanged(FTitle, Value)) Changed();
}

void TChartSeries::SetValueFormat(const QString& Value) {
    if (SetIfChanged(FValueFormat, Value)) Changed();
}

void TChartSeries::SetPercentFormat(const QString& Value) {
    if (SetIfChanged(FPercentFormat, Value)) Changed();
}

void TChartSeries::SetParentChart(TCustomChart* Value) {
    if (Value == FParentChart) return;
    // The old chart lets go while FParentChart still names it; the new one inserts the series once
    // FParentChart names that.
    if (FParentChart) FParentChart->d->DetachSeries(this);
    FParentChart = Value;
    if (FParentChart) FParentChart->d->InsertSeries(this);
}

void TChartSeries::DefineProperties(TFiler* Filer) {
    Filer->DefineProperty(
        QStringLiteral("Identifier"), [this](TReader& r) { FIdentifier = r.ReadString(); },
        [this](TWriter& w) { w.WriteString(FIdentifier); }, !FIdentifier.isEmpty());
    // The flags travel as one integer: tssIsTemplate with tssIsPersistent is written as 17.
    Filer->DefineProperty(
        QStringLiteral("Style"),
        [this](TReader& r) { FStyle = TChartSeriesStyle::fromInt(int(r.ReadInteger())); },
        [this](TWriter& w) { w.WriteInteger(FStyle.toInt()); }, FStyle.toInt() != 0);
}

// ---- Assign

void TChartSeries::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TChartSeries*>(Source);
    if (!source) {
        TPersistent::Assign(Source); // raises the assignment error
        return;
    }
    if (source == this) return;
    AssignSettings(*source);
}

void TChartSeries::AssignSettings(const TChartSeries& Source) {
    SetActive(Source.FActive);
    SetColorEachPoint(Source.FColorEachPoint);
    SetSeriesColor(Source.FSeriesColor);
    SetTitle(Source.FTitle);
    FMarks->Assign(*Source.FMarks);
    SetValueFormat(Source.FValueFormat);
    SetPercentFormat(Source.FPercentFormat);
    FIdentifier = Source.FIdentifier;
    FStyle = Source.FStyle;
    // Without a source to copy, this unlinks the series but keeps its points. If Source draws its
    // points from this very series, the link is refused and the settings above stay copied.
    SetDataSource(Source.FDataSource);
}

void TChartSeries::AssignValues(const TChartSeries& Source) {
    if (&Source == this) return;
    // Clears a pending refill, which would otherwise overwrite the assigned points at the next
    // read. In a series that stays linked, they last until its source changes again.
    CheckDataSource();
    FValues = Source.Values();
    FLabels = Source.Labels();
    FColors = Source.PointColors();
    PointsChanged();
}

// ---- Points

bool TChartSeries::ValidIndex(int Index, const char* What) const {
    // Checking FValues is enough because the three lists have equal lengths. Callers refill first,
    // or the index would be tested against an old count. An empty series refuses every index and
    // reports the range 0 .. -1.
    if (Index >= 0 && Index < FValues.size()) return true;
    qWarning("%s: %s: point %d out of range (0 .. %d)", ShortClassName(metaObject()), What, Index,
             int(FValues.size()) - 1);
    return false;
}

int TChartSeries::Count() const {
    CheckDataSource();
    return int(FValues.size());
}

int TChartSeries::Add(double Value, const QString& Label, TColor Color) {
    CheckDataSource();
    FValues.append(Value);
    FLabels.append(Label);
    FColors.append(Color);
    PointsChanged();
    return int(FValues.size()) - 1;
}

void TChartSeries::AddArray(const QList<double>& Values, const QStringList& Labels,
                            const QList<TColor>& Colors) {
    CheckDataSource();
    const qsizetype count = Values.size();
    FValues.append(Values);
    FLabels.reserve(FLabels.size() + count);
    FColors.reserve(FColors.size() + count);
    // Three values with one label give two empty labels; labels or colours beyond the last value
    // are ignored.
    for (qsizetype i = 0; i < count; ++i) {
        FLabels.append(i < Labels.size() ? Labels[i] : QString());
        FColors.append(i < Colors.size() ? Colors[i] : clDefault);
    }
    PointsChanged();
}

void TChartSeries::Delete(int Index) {
    CheckDataSource();
    if (!ValidIndex(Index, "Delete")) return;
    // Later points move down one index, and so change their palette colour when ColorEachPoint is
    // on.
    FValues.removeAt(Index);
    FLabels.removeAt(Index);
    FColors.removeAt(Index);
    PointsChanged();
}

void TChartSeries::Clear() {
    CheckDataSource();
    if (FValues.isEmpty()) return;
    FValues.clear();
    FLabels.clear();
    FColors.clear();
    PointsChanged();
}

double TChartSeries::Value(int Index) const {
    CheckDataSource();
    return ValidIndex(Index, "Value") ? FValues[Index] : 0;
}

void TChartSeries::SetValue(int Index, double Value) {
    CheckDataSource();
    if (!ValidIndex(Index, "SetValue")) return;
    FValues[Index] = Value;
    PointsChanged();
}

QString TChartSeries::Label(int Index) const {
    CheckDataSource();
    return ValidIndex(Index, "Label") ? FLabels[Index] : QString();
}

void TChartSeries::SetLabel(int Index, const QString& Label) {
    CheckDataSource();
    if (!ValidIndex(Index, "SetLabel")) return;
    FLabels[Index] = Label;
    PointsChanged();
}

TColor TChartSeries::PointColor(int Index) const {
    CheckDataSource();
    return ValidIndex(Index, "PointColor") ? FColors[Index] : clDefault;
}

void TChartSeries::SetPointColor(int Index, TColor Color) {
    CheckDataSource();
    if (!ValidIndex(Index, "SetPointColor")) return;
    FColors[Index] = Color;
    PointsChanged();
}

TColor TChartSeries::ValueColor(int Index) const {
    const TColor own = PointColor(Index);
    // clNone counts as no colour, like clDefault. With ColorEachPoint on, point 17 then gets
    // palette slot 1, as the palette repeats after 16.
    if (own != clDefault && own != clNone) return own;
    if (FColorEachPoint) return GetDefaultColor(Index);
    return FSeriesColor == clDefault ? GetDefaultColor(0) : FSeriesColor;
}

QString TChartSeries::MarkText(int Index) const {
    CheckDataSource();
    if (!ValidIndex(Index, "MarkText")) return QString();
    const double value = FValues[Index];
    const QString label = FLabels[Index];
    const QString valueText = FormatFloat(FValueFormat, value);
    // A lambda, so that the styles without a percentage skip the walk over all points. Shares keep
    // their sign: of 30, -10 and 60 the total is 100 and the second share -10. An all-zero series
    // gives 0 instead of dividing by zero.
    auto percentText = [&] {
        const double total = TotalAbs();
        return FormatFloat(FPercentFormat, total == 0 ? 0 : value / total * 100);
    };
    switch (FMarks->Style()) {
    case smsValue:
        return valueText;
    case smsPercent:
        return percentText();
    case smsLabel:
        return label.isEmpty() ? valueText : label;
    case smsLabelValue:
        return label.isEmpty() ? valueText : label + u' ' + valueText;
    case smsLabelPercent:
        return label.isEmpty() ? percentText() : label + u' ' + percentText();
    }
    return valueText;
}

const QList<double>& TChartSeries::Values() const {
    CheckDataSource();
    return FValues;
}

const QStringList& TChartSeries::Labels() const {
    CheckDataSource();
    return FLabels;
}

const QList<TColor>& TChartSeries::PointColors() const {
    CheckDataSource();
    return FColors;
}

double TChartSeries::TotalAbs() const {
    double total = 0;
    for (double value : Values())
        total += value < 0 ? -value : value;
    return total;
}

// ---- Linked series

void TChartSeries::SetDataSource(TChartSeries* Value) {
    if (Value == FDataSource) return;
    // Walks up from the new source: if C draws from B and B from A, making C the source of A meets
    // A and is refused. A loop would also keep PointsChanged recursing without end.
    for (const TChartSeries* s = Value; s; s = s->FDataSource)
        if (s == this) {
            qWarning("%s: SetDataSource: '%s' takes its points from this series already",
                     ShortClassName(metaObject()), qUtf8Printable(Value->objectName()));
            return;
        }
    // Leaving a source keeps the points it gave.
    CheckDataSource();
    if (FDataSource) FDataSource->FLinkedSeries.removeOne(this);
    FDataSource = Value;
    if (FDataSource) {
        FDataSource->FLinkedSeries.append(this);
        // Nothing is copied yet; the first read fetches the points.
        FSourceStale = true;
    }
    PointsChanged();
}

void TChartSeries::PointsChanged() {
    Changed();
    // Recursion reaches indirect followers too, and each invalidates its own chart, which may be a
    // different one.
    for (TChartSeries* linked : FLinkedSeries) {
        linked->FSourceStale = true;
        linked->PointsChanged();
    }
}

void TChartSeries::CheckDataSource() const {
    if (!FSourceStale || !FDataSource) return;
    FSourceStale = false;
    // Values() makes the source refill itself first, so a chain of stale series is brought up to
    // date from its far end.
    FValues = FDataSource->Values();
    FLabels = FDataSource->Labels();
    FColors = FDataSource->PointColors();
}

} // namespace pivra
