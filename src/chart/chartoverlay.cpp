#include "chart/chartoverlay.h"

#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QPieSeries>
#include <algorithm>

namespace pivra {

namespace {

// Gap between a mark and its point, and between a pie title and its pie, in pixels.
constexpr qreal MarkGap = 3;
// Share of its cell that a pie fills: less when its slice labels stand around it.
constexpr qreal PieFill = 0.85;
constexpr qreal PieFillWithLabels = 0.6;

} // namespace

TChartOverlay::TChartOverlay(QChart* Chart) : QObject(Chart), FChart(Chart) {
    connect(Chart, &QChart::plotAreaChanged, this, &TChartOverlay::Layout);
}

void TChartOverlay::SetTextColors(const QColor& Titles, const QColor& Marks) {
    FTitleColor = Titles;
    FMarkColor = Marks;
}

QGraphicsSimpleTextItem* TChartOverlay::NewItem(const QString& Text, const char* Kind) {
    auto* item = new QGraphicsSimpleTextItem(Text, FChart);
    const QColor color = Kind == OverlayMark ? FMarkColor : FTitleColor;
    if (color.isValid()) item->setBrush(color);
    item->setData(OverlayItemKey, QString::fromLatin1(Kind));
    item->setZValue(10); // above the series
    return item;
}

void TChartOverlay::AddPie(QPieSeries* Pie, const QString& Title, bool LabelsVisible) {
    FPies.append(TPie{Pie, NewItem(Title, OverlayPieTitle), LabelsVisible});
}

void TChartOverlay::AddMark(QAbstractSeries* Series, QPointF Value, const QString& Text,
                            TMarkSide Side, qreal Clear) {
    FMarks.append(TMark{Series, Value, Side, Clear, NewItem(Text, OverlayMark)});
}

void TChartOverlay::Layout() {
    if (FCategories.Axis) LayoutCategoryLabels();
    if (!FPies.isEmpty()) LayoutPies();
    for (const TMark& mark : FMarks)
        LayoutMark(mark);
}

// The pies share the plot's width in equal cells, a title line above each. Qt Charts sizes a pie
// relative to the smaller side of the plot area and places its centre relative to the plot area.
void TChartOverlay::LayoutPies() {
    const QRectF plot = FChart->plotArea();
    if (plot.width() <= 0 || plot.height() <= 0) return;
    const qreal titleHeight = QFontMetricsF(FPies.front().Title->font()).height() + MarkGap;
    const qreal cellWidth = plot.width() / FPies.size();
    const qreal cellHeight = std::max<qreal>(plot.height() - titleHeight, 1);
    const qreal shorter = std::min(plot.width(), plot.height());
    const qreal centreY = plot.top() + titleHeight + cellHeight / 2;
    // One size for all, so that equal pies look equal: the smaller one when any has labels.
    const bool labels =
        std::any_of(FPies.begin(), FPies.end(), [](const TPie& pie) { return pie.LabelsVisible; });
    const qreal diameter = std::min(cellWidth, cellHeight) * (labels ? PieFillWithLabels : PieFill);
    for (qsizetype i = 0; i < FPies.size(); ++i) {
        const TPie& pie = FPies[i];
        if (!pie.Series) continue;
        pie.Series->setPieSize(std::min<qreal>(diameter / shorter, 1));
        pie.Series->setHorizontalPosition((i + 0.5) / FPies.size());
        pie.Series->setVerticalPosition((centreY - plot.top()) / plot.height());
        const QRectF title = pie.Title->boundingRect();
        const qreal centreX = plot.left() + (i + 0.5) * cellWidth;
        const qreal top = std::max(plot.top(), centreY - diameter / 2 - titleHeight);
        pie.Title->setPos(centreX - title.width() / 2, top);
    }
}

void TChartOverlay::LayoutMark(const TMark& Mark) {
    if (!Mark.Series) return;
    const QPointF at = FChart->mapToPosition(Mark.Value, Mark.Series);
    const QRectF text = Mark.Item->boundingRect();
    const qreal gap = MarkGap + Mark.Clear;
    QPointF topLeft;
    switch (Mark.Side) {
    case TMarkSide::Above:
        topLeft = QPointF(at.x() - text.width() / 2, at.y() - text.height() - gap);
        break;
    case TMarkSide::Below:
        topLeft = QPointF(at.x() - text.width() / 2, at.y() + gap);
        break;
    case TMarkSide::Right:
        topLeft = QPointF(at.x() + gap, at.y() - text.height() / 2);
        break;
    case TMarkSide::Left:
        topLeft = QPointF(at.x() - text.width() - gap, at.y() - text.height() / 2);
        break;
    }
    Mark.Item->setPos(topLeft);
    // A point scrolled or zoomed out of the plot takes its mark with it.
    Mark.Item->setVisible(FChart->plotArea().adjusted(-1, -1, 1, 1).contains(at));
}

} // namespace pivra
