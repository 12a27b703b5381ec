/*
 * Keeps the settings and series of a chart widget and turns them into a fresh QChart when
 * something has changed. Setters call Invalidate, which marks the chart dirty and queues one
 * Refresh; Refresh builds the new chart into d->Built, and the next paint or zoom hands it to the
 * view. Until then the view still holds the previous chart, so code that needs the latest state
 * asks BuiltChart. BeginUpdate and EndUpdate hold back the rebuilding while many changes are made.
 */
#include "chart/chart.h"
#include "chart/chart_p.h"

#include "chart/chartbuild.h"
#include "chart/chartpalette.h"
#include "chart/chartseries.h"
#include "chart/setifchanged.h"
#include "ui/widgetservices.h"

#include "platform/exceptions.h"
#include "platform/filer.h"
#include "platform/language.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include <QGraphicsLayout>

#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QtCharts/QLegend>
#include <QtDebug>
#include <algorithm>

namespace pivra {

TCustomChart::TCustomChart(QWidget* Parent)
    : QChartView(Parent), TControl(this), d(std::make_unique<TPrivate>(*this)),
      FTitle(new TChartTitle(this)), FBottomAxis(new TChartAxis(this)),
      FTopAxis(new TChartAxis(this)), FLeftAxis(new TChartAxis(this)),
      FRightAxis(new TChartAxis(this)), FLegend(new TChartLegend(this)),
      FBackWall(new TChartWall(this)), FLeftWall(new TChartWall(this)),
      FBottomWall(new TChartWall(this)) {
    resize(400, 250);
    setRubberBand(QChartView::RectangleRubberBand);
    EnsureWidgetServices();
}

TCustomChart::~TCustomChart() {
    Destroying();
    // The series are detached, not deleted: clearing the back pointer keeps a series that outlives
    // the chart from reaching into it.
    for (TChartSeries* series : FSeriesList)
        series->FParentChart = nullptr;
    FSeriesList.clear();
    // A built chart that was not yet shown has no parent and does not belong to the view, so it is
    // freed here; the pointer may be null.
    delete d->Built;
}

// ---- Series

TChartSeries* TCustomChart::Series(int Index) const {
    if (Index < 0 || Index >= FSeriesList.size()) {
        qWarning("TCustomChart::Series: index %d out of range (0 .. %d)", Index,
                 int(FSeriesList.size()) - 1);
        return nullptr;
    }
    return FSeriesList[Index];
}

int TCustomChart::SeriesIndexOf(const TChartSeries* Series) const {
    return int(FSeriesList.indexOf(Series));
}

void TCustomChart::AddSeries(TChartSeries* Series) {
    if (!Series) {
        qWarning("TCustomChart::AddSeries: no series");
        return;
    }
    Series->SetParentChart(this);
}

void TCustomChart::RemoveSeries(TChartSeries* Series) {
    if (!Series || Series->ParentChart() != this) {
        qWarning("TCustomChart::RemoveSeries: the series is not drawn in this chart");
        return;
    }
    Series->SetParentChart(nullptr);
}

void TCustomChart::FreeAllSeries() {
    // The loop walks a copy, so a series that leaves FSeriesList while being deleted does not
    // disturb the iteration.
    const QList<TChartSeries*> series = FSeriesList;
    for (TChartSeries* s : series)
        delete s;
}

void TCustomChart::TPrivate::InsertSeries(TChartSeries* Series) {
    // clDefault stands for no colour chosen yet. The field is written directly, as the Invalidate
    // below already covers the change.
    if (Series->SeriesColor() == clDefault)
        Series->FSeriesColor = GetDefaultColor(FreePaletteIndex());
    q.FSeriesList.append(Series);
    q.Invalidate();
}

void TCustomChart::TPrivate::DetachSeries(TChartSeries* Series) {
    q.FSeriesList.removeOne(Series);
    q.Invalidate();
}

int TCustomChart::TPrivate::FreePaletteIndex() const {
    // Returns the first palette entry that no series uses: with colours 0 and 2 taken the answer
    // is 1. When all are taken it falls back to 0, so colours repeat.
    for (int i = 0; i < DefaultColorCount; ++i) {
        const TColor color = GetDefaultColor(i);
        const bool taken =
            std::any_of(q.FSeriesList.begin(), q.FSeriesList.end(),
                        [color](const TChartSeries* s) { return s->SeriesColor() == color; });
        if (!taken) return i;
    }
    return 0;
}

// ---- Settings

void TCustomChart::SetMarginLeft(int Value) {
    if (FMargins.left() == Value) return;
    FMargins.setLeft(Value);
    Invalidate();
}

void TCustomChart::SetMarginTop(int Value) {
    if (FMargins.top() == Value) return;
    FMargins.setTop(Value);
    Invalidate();
}

void TCustomChart::SetMarginRight(int Value) {
    if (FMargins.right() == Value) return;
    FMargins.setRight(Value);
    Invalidate();
}

void TCustomChart::SetMarginBottom(int Value) {
    if (FMargins.bottom() == Value) return;
    FMargins.setBottom(Value);
    Invalidate();
}

void TCustomChart::SetAllowZoom(bool Value) {
    if (!SetIfChanged(FAllowZoom, Value)) return;
    setRubberBand(Value ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
}

void TCustomChart::SetAllowPanning(bool Value) {
    FAllowPanning = Value;
    // Switching panning off in the middle of a drag ends that drag; otherwise further mouse moves
    // would go on scrolling.
    if (!Value) d->Panning = false;
}

void TCustomChart::SetView3D(bool Value) {
    FView3D = Value;
}

void TCustomChart::SetChart3DPercent(int Value) {
    if (Value < 1 || Value > 100) {
        qWarning("TCustomChart: Chart3DPercent %d is outside 1 .. 100", Value);
        return;
    }
    FChart3DPercent = Value;
}

// ---- Zoom and panning

void TCustomChart::ZoomPercent(int Percent) {
    if (Percent <= 0) {
        qWarning("TCustomChart::ZoomPercent: %d is no zoom", Percent);
        return;
    }
    // Pending changes are built and shown first, so the zoom lands on the current chart and not on
    // one about to be replaced. A Percent of 200 becomes the factor 2.0 and zooms in, 50 becomes
    // 0.5 and zooms out. Between BeginUpdate and EndUpdate, Refresh does nothing and the last
    // built chart is zoomed.
    Refresh();
    d->ShowBuiltChart();
    chart()->zoom(Percent / 100.0);
}

void TCustomChart::UndoZoom() {
    d->ShowBuiltChart();
    chart()->zoomReset();
}

bool TCustomChart::Zoomed() const {
    return BuiltChart()->isZoomed();
}

// The control's mouse events fire first; then the middle button pans, and the others go to
// Qt Charts (the left button's rubber band zooms, the right button zooms out).
void TCustomChart::mousePressEvent(QMouseEvent* Event) {
    DispatchMousePress(Event);
    if (FAllowPanning && Event->button() == Qt::MiddleButton) {
        // From here until the middle button is released, moves scroll the chart. Returning early
        // keeps this press away from Qt Charts.
        d->Panning = true;
        d->PanFrom = Event->position().toPoint();
        Event->accept();
        return;
    }
    QChartView::mousePressEvent(Event);
}

void TCustomChart::mouseMoveEvent(QMouseEvent* Event) {
    DispatchMouseMove(Event);
    if (d->Panning) {
        const QPoint at = Event->position().toPoint();
        const QPoint moved = at - d->PanFrom;
        // The start point advances with each move, so every event scrolls only by the step since
        // the last one. A move from (100, 80) to (110, 85) calls scroll(-10, 5): the visible area
        // goes left and up, and the drawing follows the pointer right and down.
        d->PanFrom = at;
        chart()->scroll(-moved.x(), moved.y());
        Event->accept();
        return;
    }
    QChartView::mouseMoveEvent(Event);
}

void TCustomChart::mouseReleaseEvent(QMouseEvent* Event) {
    DispatchMouseRelease(Event);
    // Releasing another button during a pan does not end it; that event goes on to Qt Charts.
    if (d->Panning && Event->button() == Qt::MiddleButton) {
        d->Panning = false;
        Event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(Event);
}

void TCustomChart::mouseDoubleClickEvent(QMouseEvent* Event) {
    DispatchMouseDoubleClick(Event);
    QChartView::mouseDoubleClickEvent(Event);
}

void TCustomChart::keyPressEvent(QKeyEvent* Event) {
    DispatchKeyPress(Event);
    QChartView::keyPressEvent(Event);
}

void TCustomChart::keyReleaseEvent(QKeyEvent* Event) {
    DispatchKeyRelease(Event);
    QChartView::keyReleaseEvent(Event);
}

bool TCustomChart::event(QEvent* Event) {
    if (DispatchControlEvent(Event)) return true;
    // The palette's look is built into the chart: a new palette builds it again.
    if (Event->type() == QEvent::PaletteChange && !FThemeSet) Invalidate();
    return QChartView::event(Event);
}

// ---- Refresh

void TCustomChart::Invalidate() {
    // Set before the early returns, so a change made during an update, or while loading, is
    // remembered for the Refresh that follows.
    d->Dirty = true;
    // One queued call serves all changes made before the event loop runs: three setters in a row
    // cause one rebuild.
    if (d->UpdateCount > 0 || d->RefreshPosted) return;
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    d->RefreshPosted = true;
    // With this as the context object, Qt drops the queued call if the chart is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before Refresh, so an Invalidate during the build can queue another round.
            // If a direct Refresh has already done the work, this one finds nothing dirty and
            // returns.
            d->RefreshPosted = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

// The chart is built outside the view and without a size: Qt Charts then only takes in the
// values, and lays them out once when the view gives the chart its size (ShowBuiltChart).
void TCustomChart::Refresh() {
    if (!d->Dirty || d->UpdateCount > 0) return;
    // Cleared before building, so a change that arrives during the build marks the chart dirty
    // again and is not lost.
    d->Dirty = false;
    auto* built = new QChart;
    BuildChart(*this, *built);
    // Only an earlier build that never reached the view is dropped here; the chart on display
    // stays until ShowBuiltChart replaces it.
    d->Discard(d->Built);
    d->Built = built;
    // Bars are upright rectangles that smoothing only blurs (and painting many of them smoothly
    // costs much more); pies, lines and markers need it.
    const bool curves = std::any_of(FSeriesList.begin(), FSeriesList.end(), [](auto* s) {
        return s->Active() && s->DrawKind() != TSeriesDrawKind::Bar &&
               s->DrawKind() != TSeriesDrawKind::HorizBar;
    });
    setRenderHint(QPainter::Antialiasing, curves);
    // The scene is drawn on the viewport: an update of the view itself repaints only its frame.
    viewport()->update();
    updateGeometry(); // the legend may have grown or shrunk
}

QSize TCustomChart::sizeHint() const {
    const int line = fontMetrics().height();
    QSize hint(25 * line, 15 * line);
    if (FTitle->Visible()) hint.rheight() += int(FTitle->Text().size()) * line;
    // The legend is taken from the latest build, even if not yet shown, so the hint matches what
    // the next paint will display.
    QLegend* legend = BuiltChart()->legend();
    if (FLegend->Visible() && legend && !legend->markers().isEmpty()) {
        const QSizeF wanted = legend->effectiveSizeHint(Qt::PreferredSize);
        const int across = 24 * line;
        const QSize size(std::min(int(wanted.width()), across),
                         std::min(int(wanted.height()), across));
        // A legend at the side adds its width and only sets a lower bound for the height; above or
        // below it is the reverse. With a line height of 16, a bottom legend wanting 500 x 20 is
        // capped at 384 wide, so a 400 x 240 hint becomes 400 x 260.
        if (FLegend->Alignment() == laLeft || FLegend->Alignment() == laRight) {
            hint.rwidth() += size.width();
            hint.setHeight(std::max(hint.height(), size.height()));
        } else {
            hint.rheight() += size.height();
            hint.setWidth(std::max(hint.width(), size.width()));
        }
    }
    return hint + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize TCustomChart::minimumSizeHint() const {
    const int line = fontMetrics().height();
    return QSize(10 * line + 2 * frameWidth(), 6 * line + 2 * frameWidth());
}

bool TCustomChart::IsUpdating() const {
    return d->UpdateCount > 0;
}

QChart* TCustomChart::BuiltChart() const {
    return d->Built ? d->Built : chart();
}

void TCustomChart::TPrivate::ShowBuiltChart() {
    if (!Built) return;
    // The old chart must be fetched before setChart, which takes ownership of the new one and
    // releases the old to the caller; Discard then disposes of it. Clearing Built keeps the chart
    // now on display from being discarded by the next Refresh.
    QChart* shown = q.chart();
    q.setChart(Built);
    Built = nullptr;
    Discard(shown);
}

void TCustomChart::TPrivate::Discard(QChart* Chart) {
    if (!Chart) return;
    Chart->setParent(&q); // goes with the view if the event loop does not run again
    // Deletion waits for the event loop because this can run inside a paint event of the view.
    Chart->deleteLater();
}

void TCustomChart::BeginUpdate() {
    ++d->UpdateCount;
}

void TCustomChart::EndUpdate() {
    if (d->UpdateCount == 0) {
        qWarning("TCustomChart::EndUpdate without BeginUpdate");
        return;
    }
    // Calls nest, and only the outermost one rebuilds: going from 2 to 1 does nothing, going from
    // 1 to 0 refreshes at once without queuing. If nothing changed in between, Refresh returns
    // immediately.
    if (--d->UpdateCount == 0) Refresh();
}

void TCustomChart::Loaded() {
    TControl::Loaded();
    Invalidate();
}

void TCustomChart::SetTheme(QChart::ChartTheme Value) {
    // FThemeSet is part of the test because explicitly choosing the value FTheme already holds
    // still counts as a change from following the palette.
    if (FThemeSet && FTheme == Value) return;
    FTheme = Value;
    FThemeSet = true;
    Invalidate();
}

void TCustomChart::DefineProperties(TFiler* Filer) {
    TControl::DefineProperties(Filer);
    // Qt Charts declares its themes by Q_ENUMS: they are found by name in QChart's meta-object.
    const QMetaEnum themes = QChart::staticMetaObject.enumerator(
        QChart::staticMetaObject.indexOfEnumerator("ChartTheme"));
    // The theme is stored by name and only when one was set explicitly. Reading goes through
    // SetTheme, so a loaded theme counts as explicit too; an unknown name raises EReadError and
    // leaves the current theme alone.
    Filer->DefineProperty(
        QStringLiteral("Theme"),
        [this, themes](TReader& Reader) {
            const QString name = Reader.ReadIdent();
            bool known = false;
            const int value = themes.keyToValue(name.toLatin1().constData(), &known);
            if (!known)
                throw EReadError(FormatMessage(PlatformTexts::tr("'%s' is not a value of %s"),
                                               {name, QStringLiteral("QChart::ChartTheme")}));
            SetTheme(QChart::ChartTheme(value));
        },
        [this, themes](TWriter& Writer) {
            Writer.WriteIdent(QString::fromLatin1(themes.valueToKey(FTheme)));
        },
        FThemeSet);
}

void TCustomChart::ResetTheme() {
    if (!FThemeSet) return;
    // With the flag cleared, palette changes rebuild the chart again, and the theme is no longer
    // written to the stream.
    FThemeSet = false;
    FTheme = QChart::ChartThemeLight;
    Invalidate();
}

void TCustomChart::ColorChanged() {
    TControl::ColorChanged();
    Invalidate();
}

// The view takes the chart of the last refresh. A change inside a QChart asks for its layout
// through the event loop; a paint that comes first (grab() and SaveImage() run no events) lays
// it out now, so that the axes and the legend it paints are up to date.
void TCustomChart::paintEvent(QPaintEvent* Event) {
    d->PrepareToPaint();
    QChartView::paintEvent(Event);
}

void TCustomChart::TPrivate::PrepareToPaint() {
    // The swap comes first, so the layouts activated below belong to the chart that is about to be
    // painted.
    ShowBuiltChart();
    if (QGraphicsLayout* layout = q.chart()->layout()) layout->activate();
    if (QGraphicsLayout* layout = q.chart()->legend()->layout()) layout->activate();
}

void TCustomChart::showEvent(QShowEvent* Event) {
    // Builds pending changes at once, without waiting for the queued call, so the first paint
    // already shows them.
    Refresh();
    QChartView::showEvent(Event);
}

} // namespace pivra
