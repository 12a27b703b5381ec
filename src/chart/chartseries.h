#pragma once
// TChartSeries: one series of the chart kit, the base of the seven series classes
// (seriesclasses.h). A series is a component of its own: its owner (usually the form) holds it
// and streams it with the form; the chart it is drawn in is a reference, ParentChart. It holds
//
// - its points: a value, a label and a colour each, in point order (x is the point's index);
// - its settings: Title, Active, ColorEachPoint, SeriesColor, Marks, the number formats of its
//   marks, and the two defined properties Identifier and Style;
// - its data source: a series may take its points from another one (DataSource); the source
//   lists the series linked to it (LinkedSeries).
//
// Every change tells the parent chart, which rebuilds its drawing once for all the changes made
// before it next refreshes (chart.h); nothing is drawn per point.

#include "chart/chartenums.h"
#include "platform/component.h"
#include "platform/persistent.h"
#include "ui/color.h"

#include "pivra/widgets_export.h"
#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pivra {

class TCustomChart;
class TChartSeries;

// The Style flags of a series. The chart kit only stores them; whoever creates series gives them
// their meaning (a template series, one that is kept while it is not shown).
enum TChartSeriesStyleFlag : uint8_t {
    tssIsTemplate = 1,
    tssDenyChangeType = 2,
    tssDenyDelete = 4,
    tssDenyClone = 8,
    tssIsPersistent = 16,
    tssHideDataSource = 32,
};
Q_DECLARE_FLAGS(TChartSeriesStyle, TChartSeriesStyleFlag)
PIVRA_WIDGETS_EXPORT Q_DECLARE_OPERATORS_FOR_FLAGS(TChartSeriesStyle)

    // How a series is drawn: the seven series classes, one kind each.
    enum class TSeriesDrawKind {
        Bar,
        HorizBar,
        Pie,
        Area,
        Point,
        Line,
        FastLine
    };

// The marks of a series: a text beside each point. Owned by the series, streamed in place
// ("Marks.Visible = True").
class PIVRA_WIDGETS_EXPORT TSeriesMarks : public QObject {
    Q_OBJECT
    Q_CLASSINFO("default:Visible", "False")
    Q_CLASSINFO("default:Style", "smsValue")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(pivra::PivraChartEnums::TSeriesMarksStyle Style READ Style WRITE SetStyle)
public:
    explicit TSeriesMarks(TChartSeries* Series);

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TSeriesMarksStyle Style() const { return FStyle; }
    void SetStyle(TSeriesMarksStyle Value);

    void Assign(const TSeriesMarks& Source);

private:
    TChartSeries* FSeries; // the owner, told of every change
    bool FVisible = false;
    TSeriesMarksStyle FStyle = smsValue;
};

class PIVRA_WIDGETS_EXPORT TChartSeries : public QObject, public TComponent, public TPersistent {
    Q_OBJECT
    Q_MOC_INCLUDE("chart/chart.h")
    Q_CLASSINFO("default:Active", "True")
    Q_CLASSINFO("default:ColorEachPoint", "False")
    Q_CLASSINFO("default:ValueFormat", "#,##0.###")
    Q_CLASSINFO("default:PercentFormat", "##0.## %")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool ColorEachPoint READ ColorEachPoint WRITE SetColorEachPoint)
    Q_PROPERTY(TSeriesMarks* Marks READ Marks)
    Q_PROPERTY(TCustomChart* ParentChart READ ParentChart WRITE SetParentChart)
    Q_PROPERTY(pivra::PivraColors::TColor SeriesColor READ SeriesColor WRITE SetSeriesColor)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString ValueFormat READ ValueFormat WRITE SetValueFormat)
    Q_PROPERTY(QString PercentFormat READ PercentFormat WRITE SetPercentFormat)
    Q_PROPERTY(TChartSeries* DataSource READ DataSource WRITE SetDataSource)

public:
    ~TChartSeries() override;

    virtual TSeriesDrawKind DrawKind() const = 0;

    // ---- Settings

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // Each point drawn in its own colour (the palette by point index, unless the point has one).
    bool ColorEachPoint() const { return FColorEachPoint; }
    void SetColorEachPoint(bool Value);
    // clDefault until the series joins a chart, which then gives it the first palette colour
    // that none of its other series has.
    TColor SeriesColor() const { return FSeriesColor; }
    void SetSeriesColor(TColor Value);
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value);
    TSeriesMarks* Marks() const { return FMarks; }
    QString ValueFormat() const { return FValueFormat; }
    void SetValueFormat(const QString& Value);
    QString PercentFormat() const { return FPercentFormat; }
    void SetPercentFormat(const QString& Value);

    // Defined properties, streamed after the published ones.
    QString Identifier() const { return FIdentifier; }
    void SetIdentifier(const QString& Value) { FIdentifier = Value; }
    TChartSeriesStyle Style() const { return FStyle; }
    void SetStyle(TChartSeriesStyle Value) { FStyle = Value; }

    // The chart that draws the series; setting it moves the series to the end of the new
    // chart's series list.
    TCustomChart* ParentChart() const { return FParentChart; }
    void SetParentChart(TCustomChart* Value);

    // Copies another series' settings: everything above except the name, the parent chart and
    // the points, and the settings of its class when Source is of the same kind. A source that is
    // no series raises EConvertError.
    void Assign(const TPersistent* Source) override;
    // Copies Source's points (values, labels and colours), replacing this series' own.
    void AssignValues(const TChartSeries& Source);

    // ---- Points

    int Count() const;
    // Appends a point and returns its index. Color clDefault: the series' own colour.
    int Add(double Value, const QString& Label = QString(), TColor Color = clDefault);
    // Appends Values.size() points in one step; labels and colours beyond the lists' ends are
    // empty and clDefault.
    void AddArray(const QList<double>& Values, const QStringList& Labels = QStringList(),
                  const QList<TColor>& Colors = QList<TColor>());
    void Delete(int Index);
    void Clear();

    double Value(int Index) const;
    void SetValue(int Index, double Value);
    QString Label(int Index) const;
    void SetLabel(int Index, const QString& Label);
    // The colour the point was given (clDefault when none).
    TColor PointColor(int Index) const;
    void SetPointColor(int Index, TColor Color);
    // The colour the point is drawn in: its own, else the palette's for its index when
    // ColorEachPoint is on, else the series colour.
    TColor ValueColor(int Index) const;
    // The text of the point's mark in the marks' style.
    QString MarkText(int Index) const;

    // All values, labels and colours, for drawing in bulk.
    const QList<double>& Values() const;
    const QStringList& Labels() const;
    const QList<TColor>& PointColors() const;
    // Sum of the absolute values: what a point's share is taken of.
    double TotalAbs() const;

    // ---- Linked series

    // The series this one takes its points from; nullptr when it has its own. A series cannot
    // be its own source, directly or through others (refused with a warning).
    TChartSeries* DataSource() const { return FDataSource; }
    void SetDataSource(TChartSeries* Value);
    // The series whose data source this one is, in the order they were linked.
    const QList<TChartSeries*>& LinkedSeries() const { return FLinkedSeries; }

protected:
    explicit TChartSeries(QObject* Owner);

    void DefineProperties(TFiler* Filer) override;
    // Copies the settings of the series' own class; Source is of the same class or a related
    // one. Overrides call the inherited version first.
    virtual void AssignSettings(const TChartSeries& Source);
    // Tells the parent chart that the drawing is out of date.
    void Changed();

private:
    friend class TSeriesMarks;    // calls Changed
    friend class TCustomChart;    // keeps FParentChart in step with its series list
    void PointsChanged();         // Changed, and the linked series' points are out of date
    void CheckDataSource() const; // refills the points from the data source when it changed
    bool ValidIndex(int Index, const char* What) const; // a point's index; a warning if not

    bool FActive = true;
    bool FColorEachPoint = false;
    TColor FSeriesColor = clDefault;
    QString FTitle;
    TSeriesMarks* FMarks; // owned sub-object
    QString FValueFormat = QStringLiteral("#,##0.###");
    QString FPercentFormat = QStringLiteral("##0.## %");
    QString FIdentifier;
    TChartSeriesStyle FStyle;
    TCustomChart* FParentChart = nullptr; // not owned; the chart clears it when it goes

    // The points, one entry per point in each list. Mutable: a series with a data source
    // refills them on the first read after the source changed.
    mutable QList<double> FValues;
    mutable QStringList FLabels;       // "" for a point without label
    mutable QList<TColor> FColors;     // clDefault for a point in the series' own colour
    mutable bool FSourceStale = false; // FDataSource's points changed since they were copied

    TChartSeries* FDataSource = nullptr; // not owned; clears itself from here when it goes
    QList<TChartSeries*> FLinkedSeries;  // not owned; each clears itself from here when it goes
};

// A series class: the meta-object of TChartSeries or a class derived from it.
using TChartSeriesClass = const QMetaObject*;

} // namespace pivra
