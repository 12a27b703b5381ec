#include "chart/chartbuild.h"

#include "chart/chart.h"
#include "chart/chartoverlay.h"
#include "chart/chartpalette.h"
#include "chart/charttips.h"
#include "chart/seriesclasses.h"
#include "platform/numberformat.h"
#include "ui/blankmember.h"
#include "ui/contrast.h"

#include <QGraphicsLayout>
#include <QHash>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace pivra {

namespace {

using TPointsConfiguration = QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>>;

// A colour of the model as Qt draws it; Fallback for clNone and clDefault. System colours are
// the application palette's (the series' colours are plain RGB colours).
QColor DrawnColor(TColor Color, const QColor& Fallback) {
    const QColor color = ColorToQColor(Color);
    return color.isValid() ? color : Fallback;
}

// The same through the chart's own palette.
QColor DrawnColor(TColor Color, const QColor& Fallback, const QPalette& Palette) {
    const QColor color = ColorToQColor(Color, Palette);
    return color.isValid() ? color : Fallback;
}

// How much of the text colour the grid lines and the axis lines take over their background.
constexpr double GridLineShare = 0.18;
constexpr double AxisLineShare = 0.5;

QColor SeriesQColor(const TChartSeries& Series) {
    return DrawnColor(Series.SeriesColor(), ColorToQColor(GetDefaultColor(0)));
}

// The name a series goes by in the legend: its title, else its component name.
QString Caption(const TChartSeries& Series) {
    return Series.Title().isEmpty() ? Series.objectName() : Series.Title();
}

bool UsesAxes(TSeriesDrawKind Kind) {
    return Kind != TSeriesDrawKind::Pie;
}

// Qt's category axis drops a category equal to an earlier one. A repeated label gets zero-width
// spaces appended, so that it reads the same and keeps its place.
QStringList UniqueCategories(const QStringList& Labels) {
    QHash<QString, int> seen;
    QStringList unique;
    unique.reserve(Labels.size());
    for (const QString& label : Labels) {
        const int repeats = seen[label]++;
        unique.append(repeats == 0 ? label : label + QString(repeats, QChar(0x200B)));
    }
    return unique;
}

// The category labels as the axis shows them: the placeholder of a blank member in grey (axis
// labels are rich text).
QStringList DisplayedCategories(const QStringList& Labels) {
    const QString blank = BlankMemberText();
    const QString grey = QStringLiteral("<font color=\"%1\">%2</font>")
                             .arg(ColorToQColor(BlankMemberColor).name(), blank.toHtmlEscaped());
    QStringList shown = Labels;
    for (QString& label : shown)
        if (label == blank) label = grey;
    return shown;
}

// Legend entries of a blank member's placeholder are grey, as the axis and the grid show it.
void GreyBlankLegendLabels(QChart& Chart) {
    const QString blank = BlankMemberText();
    for (QLegendMarker* marker : Chart.legend()->markers())
        if (marker->label() == blank) marker->setLabelBrush(ColorToQColor(BlankMemberColor));
}

// The text of category Index: the first label the series have for it, else the index.
QStringList CategoryLabels(const QList<TChartSeries*>& Series) {
    int count = 0;
    for (const TChartSeries* s : Series)
        count = std::max(count, s->Count());
    QStringList labels;
    labels.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString label;
        for (const TChartSeries* s : Series)
            if (i < s->Count() && !(label = s->Labels()[i]).isEmpty()) break;
        labels.append(label.isEmpty() ? QString::number(i) : label);
    }
    return labels;
}

Qt::Alignment LegendAlignment(TLegendAlignment Alignment) {
    switch (Alignment) {
    case laLeft:
        return Qt::AlignLeft;
    case laTop:
        return Qt::AlignTop;
    case laBottom:
        return Qt::AlignBottom;
    case laRight:
        break;
    }
    return Qt::AlignRight;
}

// The title's lines; Qt Charts shows its title as rich text.
QString TitleText(const TChartTitle& Title) {
    if (!Title.Visible()) return QString();
    QStringList lines;
    for (const QString& line : Title.Text())
        lines.append(line.toHtmlEscaped());
    return lines.join(QStringLiteral("<br>"));
}

// Qt's value axis writes its labels by a printf format ("6000000.0"); the labels stand at the
// ticks instead, written by the axis' pattern.
void LabelValueTicks(QCategoryAxis& Axis, const QString& Format) {
    Axis.setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int ticks = std::max(2, Axis.tickCount());
    const double low = Axis.min();
    const double high = Axis.max();
    Axis.setStartValue(low);
    QStringList labels;
    for (int i = 0; i < ticks; ++i)
        labels.append(FormatFloat(Format, low + (high - low) * i / (ticks - 1)));
    labels = UniqueCategories(labels);
    for (int i = 0; i < ticks; ++i)
        Axis.append(labels[i], low + (high - low) * i / (ticks - 1));
}

class TChartBuilder {
public:
    TChartBuilder(TCustomChart& Model, QChart& Chart, TChartOverlay& Overlay)
        : FModel(Model), FChart(Chart), FOverlay(Overlay) {}

    void Build();

private:
    // A Qt series built for a model series, for its marks.
    struct TDrawn {
        const TChartSeries* Model;
        QAbstractSeries* Series;
        int SetIndex;    // the model's set in a shared bar series; -1 for any other
        qreal MarkClear; // half the point's marker: marks stand clear of it
    };

    void ApplySettings();
    // The palette's look (without a theme): backgrounds, and the colours of texts and lines.
    void ApplyPalette();
    void ColorAxis(QAbstractAxis& Axis) const;
    QList<TChartSeries*> DrawnSeries();
    void AddSeries(TChartSeries& Series);
    void AddSharedBars(TChartSeries& Series);
    void AddColoredBars(TChartSeries& Series);
    void AddPie(TChartSeries& Series);
    void AddXY(TChartSeries& Series);
    void Include(const TChartSeries& Series);
    void AddAxes();
    void AddMarks();
    void AddPieMarks(QPieSeries& Pie, const TChartSeries& Series);

    TCustomChart& FModel;
    QChart& FChart;
    TChartOverlay& FOverlay;

    bool FHorizontal = false;            // categories on the left, values along the bottom
    QStringList FCategories;             // one per point index, before they are made unique
    QList<QAbstractSeries*> FOrder;      // the Qt series in the order they join the chart
    QList<QAbstractSeries*> FAxisSeries; // those drawn over the axes
    QList<TDrawn> FDrawn;
    QList<std::pair<QPieSeries*, const TChartSeries*>> FPies;
    // The legend entries of a bar series whose points share colours: one per point, drawn by a
    // series without points in the point's colour, while the sets' own entries are hidden.
    struct TStandIns {
        QAbstractBarSeries* Bars;
        QList<std::pair<QString, QColor>> Entries;
    };
    void AddLegendStandIns();
    QList<TStandIns> FStandIns;
    QAbstractBarSeries* FSharedBars = nullptr; // the bar series without ColorEachPoint
    QList<QBarSet*> FSharedSets;               // their sets, in series order
    double FLow = 0;                           // lowest and highest value on the value axis
    double FHigh = 0;
    bool FMarksDrawn = false; // some series over the axes shows its marks
    // The palette's look; invalid under a theme, which keeps its own.
    QColor FText;     // titles, legend and axis labels, on the chart's background
    QColor FPlotText; // marks, on the plot area
    QColor FGridLine;
    QColor FAxisLine;
};

void TChartBuilder::Build() {
    // A theme decorates the series that join the chart after it, keeping the colours they were
    // given; set first, it leaves the series theirs.
    if (FModel.ThemeSet()) FChart.setTheme(FModel.Theme());
    ApplySettings();
    const QList<TChartSeries*> drawn = DrawnSeries();
    QList<TChartSeries*> axisSeries;
    for (TChartSeries* s : drawn)
        if (UsesAxes(s->DrawKind())) axisSeries.append(s);
    FCategories = CategoryLabels(axisSeries);
    for (TChartSeries* s : drawn)
        AddSeries(*s);
    if (FSharedBars) FSharedBars->append(FSharedSets);
    for (QAbstractSeries* series : FOrder)
        FChart.addSeries(series);
    if (!FAxisSeries.isEmpty()) AddAxes();
    for (const auto& [pie, model] : FPies)
        AddPieMarks(*pie, *model);
    AddMarks();
    AddLegendStandIns();
    GreyBlankLegendLabels(FChart);
    FOverlay.Layout();
    for (const TDrawn& drawn : FDrawn)
        ConnectPointTips(FModel, *drawn.Series, *drawn.Model, drawn.SetIndex, FCategories);
    for (const auto& [pie, model] : FPies)
        ConnectPointTips(FModel, *pie, *model, -1, QStringList());
}

void TChartBuilder::ApplySettings() {
    FChart.setTitle(TitleText(*FModel.Title()));
    FChart.legend()->setVisible(FModel.Legend()->Visible());
    FChart.legend()->setAlignment(LegendAlignment(FModel.Legend()->Alignment()));
    // The control's own colour, edge to edge.
    FChart.setBackgroundRoundness(0);
    if (QGraphicsLayout* layout = FChart.layout()) layout->setContentsMargins(0, 0, 0, 0);
    if (!FModel.ThemeSet()) ApplyPalette();
    const QMargins margins(FModel.MarginLeft(), FModel.MarginTop(), FModel.MarginRight(),
                           FModel.MarginBottom());
    FChart.setMargins(FChart.margins() + margins);
}

void TChartBuilder::ApplyPalette() {
    const QPalette& palette = FModel.palette();
    const QColor background = DrawnColor(FModel.Color(), palette.color(QPalette::Window), palette);
    FChart.setBackgroundBrush(background);
    const TChartWall& wall = *FModel.BackWall();
    const QColor plot = DrawnColor(wall.Color(), palette.color(QPalette::Base), palette);
    FChart.setPlotAreaBackgroundVisible(wall.Visible());
    FChart.setPlotAreaBackgroundBrush(plot);
    FText = ReadableOn(palette.color(QPalette::WindowText), background);
    const QColor plotBack = wall.Visible() ? plot : background;
    FPlotText = ReadableOn(palette.color(QPalette::Text), plotBack);
    FGridLine = MixedColor(plotBack, FPlotText, GridLineShare);
    FAxisLine = MixedColor(background, FText, AxisLineShare);
    FChart.setTitleBrush(FText);
    FChart.legend()->setLabelColor(FText);
    FOverlay.SetTextColors(FText, FPlotText);
}

void TChartBuilder::ColorAxis(QAbstractAxis& Axis) const {
    if (!FText.isValid()) return;
    Axis.setLabelsBrush(FText);
    Axis.setTitleBrush(FText);
    Axis.setLinePenColor(FAxisLine);
    Axis.setGridLineColor(FGridLine);
}

// The active series, less those whose orientation differs from the first axis series'.
QList<TChartSeries*> TChartBuilder::DrawnSeries() {
    QList<TChartSeries*> drawn;
    bool oriented = false;
    for (TChartSeries* s : FModel.SeriesList()) {
        if (!s->Active()) continue;
        const TSeriesDrawKind kind = s->DrawKind();
        if (UsesAxes(kind)) {
            const bool horizontal = kind == TSeriesDrawKind::HorizBar;
            if (!oriented) {
                FHorizontal = horizontal;
                oriented = true;
            } else if (horizontal != FHorizontal) {
                qWarning("TCustomChart: '%s' is not drawn: its bars lie the other way",
                         qUtf8Printable(s->objectName()));
                continue;
            }
        }
        drawn.append(s);
    }
    return drawn;
}

void TChartBuilder::AddSeries(TChartSeries& Series) {
    switch (Series.DrawKind()) {
    case TSeriesDrawKind::Bar:
    case TSeriesDrawKind::HorizBar:
        if (Series.ColorEachPoint())
            AddColoredBars(Series);
        else
            AddSharedBars(Series);
        return;
    case TSeriesDrawKind::Pie:
        AddPie(Series);
        return;
    default:
        AddXY(Series);
        return;
    }
}

// Widens the value axis' range to the series' values.
void TChartBuilder::Include(const TChartSeries& Series) {
    if (Series.Marks()->Visible()) FMarksDrawn = true;
    for (double value : Series.Values()) {
        FLow = std::min(FLow, value);
        FHigh = std::max(FHigh, value);
    }
}

// ---- Bars

qreal BarWidth(const TChartSeries& Series) {
    const auto* bars = qobject_cast<const TCustomBarSeries*>(&Series);
    return bars ? bars->BarWidthPercent() / 100.0 : 0.7;
}

void TChartBuilder::AddSharedBars(TChartSeries& Series) {
    if (!FSharedBars) {
        FSharedBars = FHorizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                  : new QBarSeries;
        FSharedBars->setBarWidth(BarWidth(Series));
        FOrder.append(FSharedBars);
        FAxisSeries.append(FSharedBars);
    }
    auto* set = new QBarSet(Caption(Series));
    set->append(Series.Values());
    set->setColor(SeriesQColor(Series));
    FDrawn.append(TDrawn{&Series, FSharedBars, int(FSharedSets.size()), 0});
    FSharedSets.append(set);
    Include(Series);
}

// A set per colour drawn, each holding the values of the points in that colour at their indexes
// (zeros elsewhere), so that the stack of each category is that one point in its own colour. Qt
// Charts makes a bar for every set in every category, so a set per point would cost the square of
// the point count; with the sixteen palette colours it costs sixteen bars per point at most. With
// no more points than colours each point has its set and the legend lists the points; otherwise a
// colour's legend entry lists the labels of its points.
void TChartBuilder::AddColoredBars(TChartSeries& Series) {
    QAbstractBarSeries* bars =
        FHorizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                    : new QStackedBarSeries;
    bars->setBarWidth(BarWidth(Series));
    const QList<double>& values = Series.Values();
    const QStringList& labels = Series.Labels();
    const qsizetype count = values.size();
    QHash<QRgb, qsizetype> setOfColour;
    QList<QColor> colours;
    QList<QList<qreal>> columns;
    QList<QStringList> names;
    for (qsizetype i = 0; i < count; ++i) {
        const QColor colour = DrawnColor(Series.ValueColor(int(i)), SeriesQColor(Series));
        auto found = setOfColour.constFind(colour.rgba());
        if (found == setOfColour.constEnd()) {
            found = setOfColour.insert(colour.rgba(), colours.size());
            colours.append(colour);
            columns.append(QList<qreal>(count, 0.0));
            names.append(QStringList());
        }
        columns[*found][i] = values[i];
        names[*found].append(labels[i].isEmpty() ? FCategories[i] : labels[i]);
    }
    if (colours.size() < count) {
        // The palette wrapped: a colour's set holds several points, so its legend entry would
        // name them all. The legend gets an entry per point instead.
        TStandIns standIns{bars, {}};
        for (qsizetype i = 0; i < count; ++i)
            standIns.Entries.append({labels[i].isEmpty() ? FCategories[i] : labels[i],
                                     DrawnColor(Series.ValueColor(int(i)), SeriesQColor(Series))});
        FStandIns.append(standIns);
    }
    QList<QBarSet*> sets;
    sets.reserve(colours.size());
    for (qsizetype k = 0; k < colours.size(); ++k) {
        auto* set = new QBarSet(names[k].join(QStringLiteral(", ")));
        set->append(columns[k]);
        set->setColor(colours[k]);
        sets.append(set);
    }
    bars->append(sets);
    FOrder.append(bars);
    FAxisSeries.append(bars);
    FDrawn.append(TDrawn{&Series, bars, -1, 0});
    Include(Series);
}

void TChartBuilder::AddLegendStandIns() {
    for (const TStandIns& standIns : FStandIns) {
        for (QLegendMarker* marker : FChart.legend()->markers(standIns.Bars))
            marker->setVisible(false);
        for (const auto& [label, colour] : standIns.Entries) {
            auto* entry = new QLineSeries;
            entry->setName(label);
            entry->setColor(colour);
            FChart.addSeries(entry);
            for (QAbstractAxis* axis : FChart.axes())
                entry->attachAxis(axis);
        }
    }
    if (!FStandIns.isEmpty()) FChart.legend()->setMarkerShape(QLegend::MarkerShapeRectangle);
}

// ---- Pies

void TChartBuilder::AddPie(TChartSeries& Series) {
    auto* pie = new QPieSeries;
    pie->setName(Caption(Series));
    if (const auto* model = qobject_cast<const TPieSeries*>(&Series))
        pie->setHoleSize(model->DonutPercent() / 100.0);
    const QList<double>& values = Series.Values();
    const QStringList& labels = Series.Labels();
    QList<QPieSlice*> slices;
    slices.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString label = labels[i].isEmpty() ? QString::number(i) : labels[i];
        auto* slice = new QPieSlice(label, std::abs(values[i]));
        slice->setColor(DrawnColor(Series.ValueColor(int(i)), SeriesQColor(Series)));
        if (FText.isValid()) slice->setLabelColor(FText);
        slices.append(slice);
    }
    pie->append(slices);
    FOrder.append(pie);
    FPies.append({pie, &Series});
    FOverlay.AddPie(pie, Caption(Series), Series.Marks()->Visible());
}

// Marks of a pie are its slice labels. The legend shows a slice's label too, so its markers
// are given the points' labels back.
void TChartBuilder::AddPieMarks(QPieSeries& Pie, const TChartSeries& Series) {
    if (!Series.Marks()->Visible()) return;
    const QList<QPieSlice*> slices = Pie.slices();
    QHash<const QPieSlice*, QString> legendLabels;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        legendLabels.insert(slices[i], slices[i]->label());
        slices[i]->setLabel(Series.MarkText(int(i)));
        slices[i]->setLabelVisible(true);
    }
    for (QLegendMarker* marker : FChart.legend()->markers(&Pie))
        if (auto* sliceMarker = qobject_cast<QPieLegendMarker*>(marker))
            sliceMarker->setLabel(legendLabels.value(sliceMarker->slice()));
}

// ---- Areas, points and lines

QList<QPointF> PointsOf(const TChartSeries& Series) {
    const QList<double>& values = Series.Values();
    QList<QPointF> points;
    points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append(QPointF(qreal(i), values[i]));
    return points;
}

// The points drawn in another colour than their series'.
void ApplyPointColors(QXYSeries& XY, const TChartSeries& Series) {
    const QColor own = SeriesQColor(Series);
    TPointsConfiguration configuration;
    for (int i = 0; i < Series.Count(); ++i) {
        const QColor color = DrawnColor(Series.ValueColor(i), own);
        if (color != own) configuration[i][QXYSeries::PointConfiguration::Color] = color;
    }
    if (!configuration.isEmpty()) XY.setPointsConfiguration(configuration);
}

void TChartBuilder::AddXY(TChartSeries& Series) {
    const QColor color = SeriesQColor(Series);
    QAbstractSeries* built = nullptr;
    qreal markClear = 0;
    if (const auto* area = qobject_cast<const TAreaSeries*>(&Series)) {
        // Without a lower line Qt fills down to the axis' minimum; the area stands on 0.
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        const QList<QPointF> points = PointsOf(Series);
        upper->append(points);
        QList<QPointF> zeros;
        zeros.reserve(points.size());
        for (const QPointF& point : points)
            zeros.append(QPointF(point.x(), 0));
        lower->append(zeros);
        auto* series = new QAreaSeries(upper, lower);
        upper->setParent(series); // the area does not own its lines
        lower->setParent(series);
        series->setColor(color);
        series->setBorderColor(color.darker(130));
        QPen pen = series->pen();
        pen.setColor(color.darker(130));
        pen.setWidth(area->LineWidth());
        series->setPen(pen);
        built = series;
    } else if (const auto* points = qobject_cast<const TPointSeries*>(&Series)) {
        auto* series = new QScatterSeries;
        series->append(PointsOf(Series));
        series->setColor(color);
        series->setBorderColor(color.darker(130));
        series->setMarkerSize(points->PointerSize());
        markClear = points->PointerSize() / 2.0;
        ApplyPointColors(*series, Series);
        built = series;
    } else {
        auto* series = new QLineSeries;
        series->append(PointsOf(Series));
        QPen pen(color);
        if (const auto* line = qobject_cast<const TLineSeries*>(&Series)) {
            pen.setWidth(line->LineWidth());
            series->setPointsVisible(line->PointerVisible());
            series->setMarkerSize(line->PointerSize());
            if (line->PointerVisible()) markClear = line->PointerSize() / 2.0;
            ApplyPointColors(*series, Series);
        } else if (const auto* fast = qobject_cast<const TFastLineSeries*>(&Series)) {
            pen.setWidth(fast->LineWidth());
            series->setPointsVisible(false);
        }
        series->setPen(pen);
        built = series;
    }
    built->setName(Caption(Series));
    FOrder.append(built);
    FAxisSeries.append(built);
    FDrawn.append(TDrawn{&Series, built, -1, markClear});
    Include(Series);
}

// ---- Axes and marks

void TChartBuilder::AddAxes() {
    const TChartAxis& categoryModel = *FModel.BottomAxis();
    const TChartAxis& valueModel = *FModel.LeftAxis();

    auto* categories = new QBarCategoryAxis;
    categories->append(UniqueCategories(DisplayedCategories(FCategories)));
    categories->setTitleText(categoryModel.Title()->Caption());
    categories->setVisible(categoryModel.Visible());
    categories->setGridLineVisible(categoryModel.GridVisible());

    auto* values = new QCategoryAxis;
    if (!valueModel.Automatic() && valueModel.Maximum() > valueModel.Minimum()) {
        values->setRange(valueModel.Minimum(), valueModel.Maximum());
    } else {
        double low = FLow;
        double high = FHigh > FLow ? FHigh : FLow + 1;
        // Marks stand beyond their points: leave them room inside the plot.
        if (FMarksDrawn) {
            const double room = (high - low) * 0.1;
            if (high > 0) high += room;
            if (low < 0) low -= room;
        }
        values->setRange(low, high);
        values->applyNiceNumbers();
    }
    LabelValueTicks(*values, valueModel.AxisValuesFormat());
    values->setTitleText(valueModel.Title()->Caption());
    values->setVisible(valueModel.Visible());
    values->setGridLineVisible(valueModel.GridVisible());

    FChart.addAxis(categories, FHorizontal ? Qt::AlignLeft : Qt::AlignBottom);
    FChart.addAxis(values, FHorizontal ? Qt::AlignBottom : Qt::AlignLeft);
    // After the chart's own theme has decorated them.
    ColorAxis(*categories);
    ColorAxis(*values);
    for (QAbstractSeries* series : FAxisSeries) {
        series->attachAxis(categories);
        series->attachAxis(values);
    }
    FOverlay.SetCategoryLabels(categories, FAxisSeries.front(), FCategories, FHorizontal);
    // Zooming and scrolling change the ranges without moving the plot area.
    QObject::connect(values, &QValueAxis::rangeChanged, &FOverlay, &TChartOverlay::Layout);
    QObject::connect(categories, &QBarCategoryAxis::rangeChanged, &FOverlay,
                     &TChartOverlay::Layout);
}

void TChartBuilder::AddMarks() {
    const qsizetype sharedSets = FSharedSets.size();
    for (const TDrawn& drawn : FDrawn) {
        const TChartSeries& series = *drawn.Model;
        if (!series.Marks()->Visible()) continue;
        // Where in its category a bar stands: the sets of a shared bar series split the bar
        // width among them.
        qreal offset = 0;
        if (drawn.SetIndex >= 0) {
            const qreal width = FSharedBars->barWidth();
            offset = -width / 2 + (drawn.SetIndex + 0.5) * width / sharedSets;
        }
        const QList<double>& values = series.Values();
        for (qsizetype i = 0; i < values.size(); ++i) {
            const qreal category = qreal(i) + offset;
            const double value = values[i];
            const QPointF point = FHorizontal ? QPointF(value, category) : QPointF(category, value);
            const TMarkSide side = FHorizontal ? (value < 0 ? TMarkSide::Left : TMarkSide::Right)
                                               : (value < 0 ? TMarkSide::Below : TMarkSide::Above);
            FOverlay.AddMark(drawn.Series, point, series.MarkText(int(i)), side, drawn.MarkClear);
        }
    }
}

} // namespace

void BuildChart(TCustomChart& Model, QChart& Chart) {
    auto* overlay = new TChartOverlay(&Chart);
    TChartBuilder(Model, Chart, *overlay).Build();
}

} // namespace pivra
