#pragma once
#include "pivra/widgets_export.h"
// Turns a chart's model into the QChart that shows it. The chart calls this once per refresh with
// a new, empty QChart; every Qt series is filled completely before it joins the chart, so that Qt
// Charts takes in its values at once, not value by value.
//
// How the model is drawn:
// - Active series only, in the chart's series order.
// - Bars: all bar series without ColorEachPoint share one QBarSeries (QHorizontalBarSeries),
//   one set per series, so they stand side by side in each category. A bar series with
//   ColorEachPoint gets a QStackedBarSeries (QHorizontalStackedBarSeries) of its own with one
//   set per colour drawn, holding the values of that colour's points at their indexes: each bar
//   has its colour, and the legend lists the points (a colour's points together when the points
//   outnumber the colours).
// - Pies: a QPieSeries per series, side by side, each titled (chartoverlay.h); a slice per
//   point, its size the point's absolute value.
// - Areas: a QAreaSeries over a QLineSeries; points: a QScatterSeries; lines: a QLineSeries,
//   the fast line without markers. Points drawn in another colour than their series' get it by
//   setPointConfiguration (markers of points and lines).
// - Axes, when any bar, area, point or line series is drawn: the categories on a
//   QBarCategoryAxis (x = point index; labels from the first series that has one for the
//   index, else the index), the values on a QValueAxis that includes 0. The category axis shows
//   the bottom axis' title and settings, the value axis the left axis', also when horizontal
//   bars put the categories on the left. The orientation is the first axis series': in a chart
//   of horizontal bars the other axis series are not drawn, and the other way round. Category
//   labels too crowded to stand side by side are written whole by the overlay, upright below
//   the plot (level beside it) and thinned where even so they would touch.
// - Marks: texts over bar and line points (chartoverlay.h); slice labels on pies, the legend
//   keeping the points' labels.
// - Tooltips: hovering a bar, slice or point shows its series, category and value
//   (charttips.h).

class QChart;

namespace pivra {

class TCustomChart;

// Fills Chart, which is new and empty, from Model; the pie titles and marks go on an overlay
// that Chart owns (chartoverlay.h).
PIVRA_WIDGETS_EXPORT void BuildChart(TCustomChart& Model, QChart& Chart);

} // namespace pivra
