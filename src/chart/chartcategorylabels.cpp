// The labels of a crowded category axis, written by the overlay. Qt Charts gives each label of a
// category axis its category's share of the axis and cuts it to that width, turned or not: with
// tens of categories every label reads "…". Where the labels do not fit side by side, Qt's own are
// left undrawn (a clear brush: they still take their room below or beside the plot, so the layout
// makes room for them), and the overlay writes each text whole: upright below a bottom axis, and
// only every n-th where even so they would touch; level, and thinned further, beside a left axis
// and where the chart's layout leaves upright labels too little room below the plot (it gives
// the axes at most a share of the chart's height).

#include "chart/chartoverlay.h"

#include "ui/blankmember.h"

#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <algorithm>
#include <cmath>

namespace pivra {

namespace {

// Gap between the plot and a label, as Qt leaves it for its own (tick and padding), in pixels.
constexpr qreal LabelGap = 5;
// Room a label needs beyond its text to stand clear of its neighbours.
constexpr qreal LabelClearance = 8;

// Qt's texts for a crowded axis: every Step-th label as plain text (a blank member's grey markup
// would show through the clear brush), the others empty; each made distinct by zero-width spaces,
// so that every category keeps its place.
QStringList CrowdedTexts(const QStringList& Labels, int Step) {
    QStringList texts;
    texts.reserve(Labels.size());
    for (qsizetype i = 0; i < Labels.size(); ++i)
        texts.append((i % Step == 0 ? Labels[i] : QString()) + QString(i + 1, QChar(0x200B)));
    return texts;
}

} // namespace

void TChartOverlay::SetCategoryLabels(QBarCategoryAxis* Axis, QAbstractSeries* Series,
                                      const QStringList& Labels, bool Vertical) {
    for (QGraphicsSimpleTextItem* item : FCategories.Items)
        delete item;
    FCategories =
        TCategoryLabels{Axis, Series, Axis->categories(), {}, Axis->labelsBrush(), 0, Vertical};
    const QFontMetricsF metrics(Axis->labelsFont());
    const QBrush blank(ColorToQColor(BlankMemberColor));
    for (const QString& label : Labels) {
        QGraphicsSimpleTextItem* item = NewItem(label, OverlayCategoryLabel);
        item->setFont(Axis->labelsFont());
        item->setBrush(label == BlankMemberText() ? blank : FCategories.Brush);
        item->setVisible(false);
        FCategories.Items.append(item);
        FCategories.Widest = std::max(FCategories.Widest, metrics.horizontalAdvance(label));
    }
}

void TChartOverlay::LayoutCategoryLabels() {
    TCategoryLabels& labels = FCategories;
    const QRectF plot = FChart->plotArea();
    if (!labels.Series || labels.Items.isEmpty() || plot.width() <= 0 || plot.height() <= 0) return;
    QBarCategoryAxis& axis = *labels.Axis;
    // Where category I stands along the axis: zooming and scrolling move the categories.
    const auto centre = [&](qsizetype I) {
        const QPointF at = FChart->mapToPosition(
            labels.Vertical ? QPointF(0, qreal(I)) : QPointF(qreal(I), 0), labels.Series);
        return labels.Vertical ? at.y() : at.x();
    };
    // The room of a category when the whole axis shows: a zoom moves the labels but writes the
    // same ones, since a change of Qt's texts would reset the axis' range.
    const qreal room = (labels.Vertical ? plot.height() : plot.width()) / labels.Items.size();
    const qreal line = QFontMetricsF(axis.labelsFont()).height();
    const bool crowded =
        labels.Vertical ? line + LabelClearance / 2 > room : labels.Widest + LabelClearance > room;
    if (!labels.Vertical && labels.LevelAt != FChart->size()) labels.Level = false;
    // Upright labels are measured once Qt has laid them out upright below the plot.
    bool upright = crowded && !labels.Vertical && !labels.Level;
    if (upright && axis.labelsAngle() == -90 && plot != labels.TurnedAt &&
        labels.Widest > UprightRoom(plot)) {
        labels.Level = true;
        labels.LevelAt = FChart->size();
        upright = false;
    }
    const qreal pitch = upright || labels.Vertical ? line + 2 : labels.Widest + LabelClearance;
    const int step = crowded ? std::max(1, int(std::ceil(pitch / room))) : 1;
    // Turned upright, Qt's labels take the height of the longest of them below the plot.
    const int angle = upright ? -90 : 0;
    if (axis.labelsAngle() != angle) {
        axis.setLabelsAngle(angle);
        labels.TurnedAt = plot;
    }
    QStringList qtTexts = labels.Texts;
    if (crowded) {
        qtTexts.clear();
        for (const QGraphicsSimpleTextItem* item : labels.Items)
            qtTexts.append(item->text());
        qtTexts = CrowdedTexts(qtTexts, step);
    }
    if (axis.categories() != qtTexts) axis.setCategories(qtTexts);
    const QBrush qtBrush = crowded ? QBrush(Qt::transparent) : labels.Brush;
    if (axis.labelsBrush() != qtBrush) axis.setLabelsBrush(qtBrush);

    const qreal low = labels.Vertical ? plot.top() : plot.left();
    const qreal high = labels.Vertical ? plot.bottom() : plot.right();
    for (qsizetype i = 0; i < labels.Items.size(); ++i) {
        QGraphicsSimpleTextItem& item = *labels.Items[i];
        const qreal at = centre(i);
        const bool written = crowded && i % step == 0 && at >= low - 1 && at <= high + 1;
        item.setVisible(written);
        if (!written) continue;
        const QRectF text = item.boundingRect();
        item.setRotation(upright ? -90 : 0);
        if (labels.Vertical) {
            item.setPos(plot.left() - LabelGap - text.width(), at - text.height() / 2);
        } else if (upright) {
            // Turned about its top left corner, the text runs upwards from there: the corner
            // stands the text's length below the plot, so that its end meets the gap.
            item.setPos(at - text.height() / 2, plot.bottom() + LabelGap + text.width());
        } else {
            item.setPos(at - text.width() / 2, plot.bottom() + LabelGap);
        }
    }
}

qreal TChartOverlay::UprightRoom(const QRectF& Plot) const {
    qreal bottom = FChart->size().height() - FChart->margins().bottom();
    const QLegend& legend = *FChart->legend();
    if (legend.isVisible() && legend.alignment() == Qt::AlignBottom)
        bottom = std::min(bottom, legend.geometry().top());
    const QBarCategoryAxis& axis = *FCategories.Axis;
    // The title's line and the margins of the text item Qt draws it in.
    if (axis.isTitleVisible() && !axis.titleText().isEmpty())
        bottom -= QFontMetricsF(axis.titleFont()).height() + 4;
    return bottom - Plot.bottom() - LabelGap;
}

} // namespace pivra
