#pragma once
// The chart kit's class registration and its series factory.

#include "chart/chartseries.h"

#include "pivra/widgets_export.h"
#include <QList>
#include <QString>

class QObject;

namespace pivra {

class TCustomChart;

// Registers TCustomChart and the seven series classes with the class registry, so that a form
// file can declare them ("object Series1: TPieSeries"). Calling it again changes nothing.
PIVRA_WIDGETS_EXPORT void RegisterChartClasses();

// The seven series classes, in the order the demo offers them: TBarSeries, TPieSeries,
// THorizBarSeries, TAreaSeries, TPointSeries, TLineSeries, TFastLineSeries.
PIVRA_WIDGETS_EXPORT const QList<TChartSeriesClass>& StandardSeriesClasses();
// Whether Class is TChartSeries or derives from it.
PIVRA_WIDGETS_EXPORT bool IsSeriesClass(const QMetaObject* Class);

// A component name that no component in Owner's tree has: "Series" and the smallest number that
// makes it new.
PIVRA_WIDGETS_EXPORT QString GetNewSeriesName(const QObject* Owner);

// Creates a series of SeriesClass (TBarSeries when it is nullptr) through the class registry,
// owned by Owner, named Name or, when Name is empty, by GetNewSeriesName, drawn in Chart (when
// given). A class that is no series class gives nullptr with a warning; a series class that is
// not registered raises EClassNotFound. A caller creating many series at once passes names it
// made itself: GetNewSeriesName walks the owner's whole tree.
PIVRA_WIDGETS_EXPORT TChartSeries* CreateNewSeries(QObject* Owner, TCustomChart* Chart,
                                                   TChartSeriesClass SeriesClass,
                                                   const QString& Name = QString());

} // namespace pivra
