#pragma once
// TCustomChart: the chart control of the chart kit, a QChartView that is a control (control.h):
// it aligns in its parent, takes its parent's colour for the background around the plot, and
// fires the control's mouse and key events beside Qt Charts' own zooming.
//
// It holds a model: the list of series that draw in it (chartseries.h, seriesclasses.h), its
// title, four axes, legend, walls, margins, zoom and 3-D settings (chartparts.h). What the view
// shows is a QChart built from that model (chartbuild.h). Every change of the model, of a series
// or of its points only marks the drawing out of date; at the next refresh a new QChart is built
// from scratch:
//
// - Refresh() rebuilds at once when something changed;
// - between BeginUpdate() and the outermost EndUpdate() nothing is rebuilt; EndUpdate
//   refreshes;
// - otherwise a change outside an update asks for a refresh from the event loop, so that any
//   number of changes made in one go cost one rebuild; showing the chart refreshes as well.
//
// A refresh builds the new QChart outside the view (BuiltChart()). The view takes it when it next
// paints (also for grab() and SaveImage()), which lays it out once at the view's size; the chart
// it showed before is deleted from the event loop. So a refresh costs what building the Qt series
// costs, and a model that changes several times between paints is laid out once.
//
// The 3-D settings (View3D, Chart3DPercent, the left and bottom walls) are kept for the forms and
// programs that set them; the drawing is flat.

#include "chart/chartparts.h"
#include "ui/color.h"
#include "ui/control.h"
#include "ui/controlproperties.h"

#include "pivra/widgets_export.h"
#include <QList>
#include <QMargins>
#include <QString>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <memory>

namespace pivra {

class TChartSeries;

class PIVRA_WIDGETS_EXPORT TCustomChart : public QChartView, public TControl {
    Q_OBJECT
    PIVRA_CONTROL_DEFAULTS
    Q_CLASSINFO("default:Color", "clBtnFace")
    Q_CLASSINFO("default:ParentColor", "True")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:TabStop", "False")
    Q_CLASSINFO("default:MarginLeft", "0")
    Q_CLASSINFO("default:MarginTop", "0")
    Q_CLASSINFO("default:MarginRight", "0")
    Q_CLASSINFO("default:MarginBottom", "0")
    Q_CLASSINFO("default:AllowZoom", "True")
    Q_CLASSINFO("default:AllowPanning", "True")
    Q_CLASSINFO("default:View3D", "False")
    Q_CLASSINFO("default:Chart3DPercent", "15")
    // The control's settings.
    PIVRA_CONTROL_BOUNDS_PROPERTIES
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(pivra::PivraControls::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(pivra::PivraControls::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(pivra::PivraColors::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TSizeConstraints* Constraints READ Constraints)
    Q_PROPERTY(int DragCursor READ DragCursor WRITE SetDragCursor)
    Q_PROPERTY(pivra::PivraControls::TDragMode DragMode READ DragMode WRITE SetDragMode)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    PIVRA_CONTROL_SHOWING_PROPERTIES
    // The chart's own.
    Q_PROPERTY(TChartTitle* Title READ Title)
    Q_PROPERTY(TChartAxis* BottomAxis READ BottomAxis)
    Q_PROPERTY(TChartAxis* TopAxis READ TopAxis)
    Q_PROPERTY(TChartAxis* LeftAxis READ LeftAxis)
    Q_PROPERTY(TChartAxis* RightAxis READ RightAxis)
    Q_PROPERTY(TChartLegend* Legend READ Legend)
    Q_PROPERTY(TChartWall* BackWall READ BackWall)
    Q_PROPERTY(TChartWall* LeftWall READ LeftWall)
    Q_PROPERTY(TChartWall* BottomWall READ BottomWall)
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(int MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(bool AllowZoom READ AllowZoom WRITE SetAllowZoom)
    Q_PROPERTY(bool AllowPanning READ AllowPanning WRITE SetAllowPanning)
    Q_PROPERTY(bool View3D READ View3D WRITE SetView3D)
    Q_PROPERTY(int Chart3DPercent READ Chart3DPercent WRITE SetChart3DPercent)
    // Written by DefineProperties, and only when set: an unset theme is the palette's look.
    Q_PROPERTY(QChart::ChartTheme Theme READ Theme WRITE SetTheme STORED false)

public:
    // 400 x 250, no series, an empty title; the background in the parent's colour.
    explicit TCustomChart(QWidget* Parent = nullptr);
    ~TCustomChart() override;

    // QGraphicsView names an enumeration DragMode too; this is the control's setting.
    TDragMode DragMode() const { return TControl::DragMode(); }

    // ---- Series

    int SeriesCount() const { return int(FSeriesList.size()); }
    // The series at Index (0 .. SeriesCount - 1); nullptr with a warning outside.
    TChartSeries* Series(int Index) const;
    const QList<TChartSeries*>& SeriesList() const { return FSeriesList; }
    int SeriesIndexOf(const TChartSeries* Series) const;
    // Sets the series' ParentChart to this chart (it goes to the end of the list) or to none.
    void AddSeries(TChartSeries* Series);
    void RemoveSeries(TChartSeries* Series);
    // Destroys every series of the list.
    void FreeAllSeries();

    // ---- Settings

    TChartTitle* Title() const { return FTitle; }
    TChartAxis* BottomAxis() const { return FBottomAxis; }
    TChartAxis* TopAxis() const { return FTopAxis; }
    TChartAxis* LeftAxis() const { return FLeftAxis; }
    TChartAxis* RightAxis() const { return FRightAxis; }
    TChartLegend* Legend() const { return FLegend; }
    TChartWall* BackWall() const { return FBackWall; }
    TChartWall* LeftWall() const { return FLeftWall; }
    TChartWall* BottomWall() const { return FBottomWall; }
    // Space around the chart, in pixels, on top of Qt Charts' own.
    int MarginLeft() const { return FMargins.left(); }
    void SetMarginLeft(int Value);
    int MarginTop() const { return FMargins.top(); }
    void SetMarginTop(int Value);
    int MarginRight() const { return FMargins.right(); }
    void SetMarginRight(int Value);
    int MarginBottom() const { return FMargins.bottom(); }
    void SetMarginBottom(int Value);
    // Dragging a rectangle with the mouse zooms into it; a right click undoes the zoom.
    bool AllowZoom() const { return FAllowZoom; }
    void SetAllowZoom(bool Value);
    // Dragging with the middle button scrolls the plot.
    bool AllowPanning() const { return FAllowPanning; }
    void SetAllowPanning(bool Value);
    bool View3D() const { return FView3D; }
    void SetView3D(bool Value);
    int Chart3DPercent() const { return FChart3DPercent; }
    void SetChart3DPercent(int Value);
    // The chart's look. Until a theme is set the chart follows its palette (the application's,
    // unless the chart has its own): its background is its Color, the plot area the back wall's
    // Color, and the texts, axes and grid lines take the palette's text colour, kept readable on
    // them. A theme set (and written with the form) draws in Qt Charts' theme instead: its
    // background, plot area, fonts and lines; the series keep their own colours.
    QChart::ChartTheme Theme() const { return FTheme; }
    void SetTheme(QChart::ChartTheme Value);
    bool ThemeSet() const { return FThemeSet; }
    // Back to the palette's look.
    void ResetTheme();

    // ---- Zoom

    // Zooms around the plot's centre: 200 shows half of each axis' range, 50 twice as much.
    void ZoomPercent(int Percent);
    void UndoZoom();
    bool Zoomed() const;

    // ---- Refresh

    // Marks the drawing out of date (series, points and settings call it).
    void Invalidate();
    // Rebuilds the QChart from the model when the drawing is out of date.
    void Refresh();
    // The QChart of the last refresh: the one the view shows, or the one it takes at its next
    // paint. Replaced at every refresh; do not keep it.
    QChart* BuiltChart() const;
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const;

    // Writes the chart as it is drawn, at the control's size: as SVG when Path ends in ".svg"
    // (any case), otherwise as PNG. False, with a warning, when the file cannot be written.
    bool SaveImage(const QString& Path);

    // ---- Qt layouts
    // A plot of 25 x 15 lines of the font with the title's lines and the legend of the last
    // refresh beside it (within 24 lines across); the layout hears of it after each refresh.
    QSize sizeHint() const override;
    // A plot of 10 x 6 lines: room for the axes' labels and a few bars.
    QSize minimumSizeHint() const override;

protected:
    void Loaded() override;
    // "Theme = ChartThemeDark", when a theme is set.
    void DefineProperties(TFiler* Filer) override;
    void ColorChanged() override;
    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    friend class TChartSeries;         // joins and leaves the series list through SetParentChart
    friend class TCustomChartTestPeer; // the tests' view of the machinery

    // The chart's machinery (chart_p.h): the chart built and not yet shown, the update bracket,
    // the pending refresh, the pan under way, and the helpers that show and discard charts.
    struct TPrivate;
    std::unique_ptr<TPrivate> d;

    QList<TChartSeries*> FSeriesList; // not owned: series belong to their owner
    TChartTitle* FTitle;              // the parts are owned QObject children
    TChartAxis* FBottomAxis;
    TChartAxis* FTopAxis;
    TChartAxis* FLeftAxis;
    TChartAxis* FRightAxis;
    TChartLegend* FLegend;
    TChartWall* FBackWall;
    TChartWall* FLeftWall;
    TChartWall* FBottomWall;
    QMargins FMargins; // the margins set, in pixels
    bool FAllowZoom = true;
    bool FAllowPanning = true;
    bool FView3D = false;
    int FChart3DPercent = 15;
    QChart::ChartTheme FTheme = QChart::ChartThemeLight;
    bool FThemeSet = false; // a theme was set: the chart does not follow its palette
};

} // namespace pivra
