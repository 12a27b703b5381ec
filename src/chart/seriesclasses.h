#pragma once
// The seven series classes of the chart kit and how each is drawn (chartbuild.cpp):
//
//   TBarSeries, THorizBarSeries   bars, vertical or horizontal, over the categories
//   TPieSeries                    a pie; several pie series stand side by side, each titled
//   TAreaSeries                   the area under a line
//   TPointSeries                  a marker per point
//   TLineSeries                   a line with a marker per point
//   TFastLineSeries               a line alone
//
// Each class adds the few settings of its own kind; Assign copies them between series of the
// same class.

#include "chart/chartseries.h"
#include "pivra/widgets_export.h"

namespace pivra {

// Bars, the base of both bar classes.
class PIVRA_WIDGETS_EXPORT TCustomBarSeries : public TChartSeries {
    Q_OBJECT
    Q_CLASSINFO("default:BarWidthPercent", "70")
    Q_PROPERTY(int BarWidthPercent READ BarWidthPercent WRITE SetBarWidthPercent)
public:
    // The bars of one category take this share of the category's width (1 .. 100).
    int BarWidthPercent() const { return FBarWidthPercent; }
    void SetBarWidthPercent(int Value);

protected:
    using TChartSeries::TChartSeries;
    void AssignSettings(const TChartSeries& Source) override;

private:
    int FBarWidthPercent = 70;
};

class PIVRA_WIDGETS_EXPORT TBarSeries : public TCustomBarSeries {
    Q_OBJECT
public:
    explicit TBarSeries(QObject* Owner = nullptr) : TCustomBarSeries(Owner) {}
    TSeriesDrawKind DrawKind() const override { return TSeriesDrawKind::Bar; }
};

class PIVRA_WIDGETS_EXPORT THorizBarSeries : public TCustomBarSeries {
    Q_OBJECT
public:
    explicit THorizBarSeries(QObject* Owner = nullptr) : TCustomBarSeries(Owner) {}
    TSeriesDrawKind DrawKind() const override { return TSeriesDrawKind::HorizBar; }
};

// A pie colours each point by default.
class PIVRA_WIDGETS_EXPORT TPieSeries : public TChartSeries {
    Q_OBJECT
    Q_CLASSINFO("default:ColorEachPoint", "True")
    Q_CLASSINFO("default:DonutPercent", "0")
    Q_PROPERTY(int DonutPercent READ DonutPercent WRITE SetDonutPercent)
public:
    explicit TPieSeries(QObject* Owner = nullptr);
    TSeriesDrawKind DrawKind() const override { return TSeriesDrawKind::Pie; }

    // The hole in the middle, as a share of the pie's diameter (0 .. 90; 0 is a full pie).
    int DonutPercent() const { return FDonutPercent; }
    void SetDonutPercent(int Value);

protected:
    void AssignSettings(const TChartSeries& Source) override;

private:
    int FDonutPercent = 0;
};

// A series drawn with a line: the area's upper edge, the line series. Each class has its own
// default width; Assign copies the width between series of the same class.
class PIVRA_WIDGETS_EXPORT TLineWidthSeries : public TChartSeries {
    Q_OBJECT
    Q_PROPERTY(int LineWidth READ LineWidth WRITE SetLineWidth)
public:
    // The pen of the line, in pixels (0 .. 100).
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int Value);

protected:
    TLineWidthSeries(QObject* Owner, int LineWidth) : TChartSeries(Owner), FLineWidth(LineWidth) {}
    void AssignSettings(const TChartSeries& Source) override;

private:
    int FLineWidth;
};

class PIVRA_WIDGETS_EXPORT TAreaSeries : public TLineWidthSeries {
    Q_OBJECT
    Q_CLASSINFO("default:LineWidth", "1")
public:
    explicit TAreaSeries(QObject* Owner = nullptr) : TLineWidthSeries(Owner, 1) {}
    TSeriesDrawKind DrawKind() const override { return TSeriesDrawKind::Area; }
};

class PIVRA_WIDGETS_EXPORT TPointSeries : public TChartSeries {
    Q_OBJECT
    Q_CLASSINFO("default:PointerSize", "10")
    Q_PROPERTY(int PointerSize READ PointerSize WRITE SetPointerSize)
public:
    explicit TPointSeries(QObject* Owner = nullptr) : TChartSeries(Owner) {}
    TSeriesDrawKind DrawKind() const override { return TSeriesDrawKind::Point; }

    // The markers' diameter, in pixels (1 .. 100).
    int PointerSize() const { return FPointerSize; }
    void SetPointerSize(int Value);

protected:
    void AssignSettings(const TChartSeries& Source) override;

private:
    int FPointerSize = 10;
};

class PIVRA_WIDGETS_EXPORT TLineSeries : public TLineWidthSeries {
    Q_OBJECT
    Q_CLASSINFO("default:LineWidth", "2")
    Q_CLASSINFO("default:PointerVisible", "True")
    Q_CLASSINFO("default:PointerSize", "7")
    Q_PROPERTY(bool PointerVisible READ PointerVisible WRITE SetPointerVisible)
    Q_PROPERTY(int PointerSize READ PointerSize WRITE SetPointerSize)
public:
    explicit TLineSeries(QObject* Owner = nullptr) : TLineWidthSeries(Owner, 2) {}
    TSeriesDrawKind DrawKind() const override { return TSeriesDrawKind::Line; }

    // A marker on each point, in the point's colour.
    bool PointerVisible() const { return FPointerVisible; }
    void SetPointerVisible(bool Value);
    int PointerSize() const { return FPointerSize; }
    void SetPointerSize(int Value);

protected:
    void AssignSettings(const TChartSeries& Source) override;

private:
    bool FPointerVisible = true;
    int FPointerSize = 7;
};

// A line without markers or point colours: the cheapest to draw.
class PIVRA_WIDGETS_EXPORT TFastLineSeries : public TLineWidthSeries {
    Q_OBJECT
    Q_CLASSINFO("default:LineWidth", "1")
public:
    explicit TFastLineSeries(QObject* Owner = nullptr) : TLineWidthSeries(Owner, 1) {}
    TSeriesDrawKind DrawKind() const override { return TSeriesDrawKind::FastLine; }
};

} // namespace pivra
