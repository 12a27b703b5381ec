#pragma once
// The tooltip of a chart's point: while the mouse is over a bar, a slice or a point, the chart
// shows the series' name, the point's category and its value in the series' ValueFormat.

#include "pivra/widgets_export.h"
#include <QString>
#include <QStringList>

class QAbstractSeries;

namespace pivra {

class TChartSeries;
class TCustomChart;

// "<series>\n<category>: <value>"; the series' name is its Title, else its component name.
PIVRA_WIDGETS_EXPORT QString PointTipText(const TChartSeries& Series, int Index,
                                          const QString& Category);

// What a hover over the Qt series Built shows in Chart: Built was made from Model's points (for
// a bar series shared by several models, Built's set SetIndex is Model's; -1 otherwise, each
// set or slice then being one point). Categories names the point indexes.
PIVRA_WIDGETS_EXPORT void ConnectPointTips(TCustomChart& Chart, QAbstractSeries& Built,
                                           const TChartSeries& Model, int SetIndex,
                                           const QStringList& Categories);

} // namespace pivra
