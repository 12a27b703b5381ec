#pragma once
// The parts of a chart that are settings, not series: its title, its four axes, its legend and
// its walls. Each is a plain object owned by the chart (or by another part) and streamed in place
// ("BottomAxis.Title.Caption = 'SaleYear'"). A change of any of them tells the chart that owns
// it, which draws it at its next refresh (chart.h).

#include "chart/chartenums.h"
#include "ui/color.h"

#include "pivra/widgets_export.h"
#include <QObject>
#include <QString>
#include <QStringList>

namespace pivra {

class TCustomChart;

// Base of the parts: finds the chart it belongs to and tells it of changes.
class PIVRA_WIDGETS_EXPORT TChartPart : public QObject {
    Q_OBJECT
public:
    explicit TChartPart(QObject* Parent) : QObject(Parent) {}

protected:
    // Tells the chart that owns this part, directly or through other parts, that its drawing is
    // out of date. Nothing while the part belongs to no chart.
    void Changed();
};

// The chart's title: lines of text above the plot.
class PIVRA_WIDGETS_EXPORT TChartTitle : public TChartPart {
    Q_OBJECT
    Q_CLASSINFO("default:Visible", "True")
    Q_PROPERTY(QStringList Text READ Text WRITE SetText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
public:
    using TChartPart::TChartPart;

    QStringList Text() const { return FText; }
    void SetText(const QStringList& Value);
    // Appends one line.
    void Add(const QString& Line);
    void Clear();
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

private:
    QStringList FText; // the lines, top to bottom
    bool FVisible = true;
};

class PIVRA_WIDGETS_EXPORT TChartAxisTitle : public TChartPart {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    using TChartPart::TChartPart;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

private:
    QString FCaption;
};

// One of the four axes. Of them, two are drawn: the category axis (the points' labels) takes the
// bottom axis' settings and the value axis the left axis', whichever side the drawing puts them
// on; the top and right axes are kept for whoever sets them.
class PIVRA_WIDGETS_EXPORT TChartAxis : public TChartPart {
    Q_OBJECT
    Q_CLASSINFO("default:Visible", "True")
    Q_CLASSINFO("default:Automatic", "True")
    Q_CLASSINFO("default:GridVisible", "True")
    Q_PROPERTY(TChartAxisTitle* Title READ Title)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Automatic READ Automatic WRITE SetAutomatic)
    Q_PROPERTY(double Minimum READ Minimum WRITE SetMinimum)
    Q_PROPERTY(double Maximum READ Maximum WRITE SetMaximum)
    Q_PROPERTY(bool GridVisible READ GridVisible WRITE SetGridVisible)
public:
    explicit TChartAxis(QObject* Parent);

    TChartAxisTitle* Title() const { return FTitle; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // A value axis that is Automatic spans the values drawn on it (and 0); otherwise Minimum to
    // Maximum.
    bool Automatic() const { return FAutomatic; }
    void SetAutomatic(bool Value);
    double Minimum() const { return FMinimum; }
    void SetMinimum(double Value);
    double Maximum() const { return FMaximum; }
    void SetMaximum(double Value);
    bool GridVisible() const { return FGridVisible; }
    void SetGridVisible(bool Value);
    // How a value axis writes its labels: a FormatFloat pattern. By default grouped digits and
    // no trailing zeros ("6,000,000", "2.5").
    const QString& AxisValuesFormat() const { return FAxisValuesFormat; }
    void SetAxisValuesFormat(const QString& Value);
    static QString DefaultValuesFormat() { return QStringLiteral("#,##0.###"); }

private:
    QString FAxisValuesFormat = DefaultValuesFormat();
    TChartAxisTitle* FTitle; // owned
    bool FVisible = true;
    bool FAutomatic = true;
    double FMinimum = 0;
    double FMaximum = 0;
    bool FGridVisible = true;
};

class PIVRA_WIDGETS_EXPORT TChartLegend : public TChartPart {
    Q_OBJECT
    Q_CLASSINFO("default:Visible", "True")
    Q_CLASSINFO("default:Alignment", "laRight")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(pivra::PivraChartEnums::TLegendAlignment Alignment READ Alignment WRITE SetAlignment)
public:
    using TChartPart::TChartPart;

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TLegendAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TLegendAlignment Value);

private:
    bool FVisible = true;
    TLegendAlignment FAlignment = laRight;
};

// A wall of the plot. The back wall is the plot's background; the left and bottom walls belong
// to the 3-D view, which is kept but drawn flat. By default a wall has the palette's base colour
// (white in a light palette).
class PIVRA_WIDGETS_EXPORT TChartWall : public TChartPart {
    Q_OBJECT
    Q_CLASSINFO("default:Visible", "True")
    Q_CLASSINFO("default:Color", "clWindow")
    Q_PROPERTY(pivra::PivraColors::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
public:
    using TChartPart::TChartPart;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

private:
    TColor FColor = clWindow;
    bool FVisible = true;
};

} // namespace pivra
