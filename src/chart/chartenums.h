#pragma once
// The enumerations of the chart kit, declared with the meta-object system so that a form file
// holds them by identifier ("Marks.Style = smsLabel", "Legend.Alignment = laBottom").

#include "pivra/widgets_export.h"
#include <QObject>

namespace pivra {

namespace PivraChartEnums {
Q_NAMESPACE_EXPORT(PIVRA_WIDGETS_EXPORT)

// What the mark of a point shows.
enum TSeriesMarksStyle {
    smsValue,        // the value, in the series' ValueFormat
    smsPercent,      // the value's share of the series' total, in PercentFormat
    smsLabel,        // the point's label (the value when it has none)
    smsLabelValue,   // label and value
    smsLabelPercent, // label and share
};
Q_ENUM_NS(TSeriesMarksStyle)

// The side of the chart the legend stands on.
enum TLegendAlignment { laLeft, laRight, laTop, laBottom };
Q_ENUM_NS(TLegendAlignment)

} // namespace PivraChartEnums

using PivraChartEnums::TLegendAlignment;
using PivraChartEnums::TSeriesMarksStyle;
using enum PivraChartEnums::TLegendAlignment;
using enum PivraChartEnums::TSeriesMarksStyle;

} // namespace pivra
