/*
 * Hover signals of Qt chart series are turned into tooltips here. ConnectPointTips finds the kind
 * of the built series and connects its hovered signals to lambdas that work out a point index and
 * a category. These call ShowTip, which checks that chart and model still exist and gets the text
 * from PointTipText. The lambdas hold guarded pointers, as a signal can arrive after the model is
 * gone.
 */
#include "chart/charttips.h"

#include "chart/chart.h"
#include "chart/chartseries.h"
#include "platform/numberformat.h"

#include <QCursor>
#include <QPointer>
#include <QStringList>
#include <QToolTip>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QXYSeries>
#include <cmath>

namespace pivra {

namespace {

// Shows or hides the tip of point Index of Model. The model may have gone since the chart was
// built (the chart is rebuilt at the next refresh): then nothing shows.
void ShowTip(const QPointer<TCustomChart>& Chart, const QPointer<const TChartSeries>& Model,
             int Index, const QString& Category, bool Show) {
    if (!Chart) return;
    // Leaving a point hides the tip, and so does an index the model no longer has: with 3 points
    // left, a hover on bar 4 shows nothing.
    if (!Show || !Model || Index < 0 || Index >= Model->Count()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), PointTipText(*Model, Index, Category), Chart);
}

} // namespace

QString PointTipText(const TChartSeries& Series, int Index, const QString& Category) {
    const QString name = Series.Title().isEmpty() ? Series.objectName() : Series.Title();
    return name + u'\n' + Category + QStringLiteral(": ") +
           FormatFloat(Series.ValueFormat(), Series.Value(Index));
}

void ConnectPointTips(TCustomChart& Chart, QAbstractSeries& Built, const TChartSeries& Model,
                      int SetIndex, const QStringList& Categories) {
    const QPointer<TCustomChart> chart(&Chart);
    const QPointer<const TChartSeries> model(&Model);
    auto category = [Categories, model](int Index) {
        if (Index >= 0 && Index < Categories.size()) return Categories[Index];
        // The model is tested here too, because this runs before ShowTip makes its own check. With
        // 3 categories and no label, index 4 gives "4".
        const QString label = model && Index < model->Count() ? model->Label(Index) : QString();
        return label.isEmpty() ? QString::number(Index) : label;
    };
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(&Built)) {
        const QList<QBarSet*> sets = bars->barSets();
        if (SetIndex >= 0 && SetIndex < sets.size()) {
            // With &Chart as context, the connection ends when the chart is destroyed.
            QObject::connect(sets[SetIndex], &QBarSet::hovered, &Chart,
                             [=](bool Status, int Index) {
                                 ShowTip(chart, model, Index, category(Index), Status);
                             });
        } else {
            // A set per point: its bar stands at the point's index.
            for (QBarSet* set : sets)
                QObject::connect(set, &QBarSet::hovered, &Chart, [=](bool Status, int Index) {
                    ShowTip(chart, model, Index, category(Index), Status);
                });
        }
    } else if (auto* pie = qobject_cast<QPieSeries*>(&Built)) {
        // A slice's signal carries no index, so each lambda captures its slice's position in the
        // list.
        const QList<QPieSlice*> slices = pie->slices();
        for (int i = 0; i < slices.size(); ++i)
            QObject::connect(slices[i], &QPieSlice::hovered, &Chart,
                             [=](bool Status) { ShowTip(chart, model, i, category(i), Status); });
    } else {
        auto tip = [=](const QPointF& Point, bool State) {
            // The hover can lie between two points, so x is rounded to the nearest index: 2.6
            // gives point 3.
            const int index = int(std::lround(Point.x()));
            ShowTip(chart, model, index, category(index), State);
        };
        if (auto* area = qobject_cast<QAreaSeries*>(&Built))
            QObject::connect(area, &QAreaSeries::hovered, &Chart, tip);
        else if (auto* xy = qobject_cast<QXYSeries*>(&Built))
            QObject::connect(xy, &QXYSeries::hovered, &Chart, tip);
    }
}

} // namespace pivra
