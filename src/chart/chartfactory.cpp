/*
 * Makes chart series from their meta-objects by way of the class registry. CreateNewSeries reduces
 * the meta-object to a class name and lets the registry build the object from it, so
 * RegisterChartClasses has to run first. Default names come from a walk over the owner's object
 * tree.
 */
#include "chart/chartfactory.h"

#include "chart/chart.h"
#include "chart/seriesclasses.h"
#include "platform/classname.h"
#include "platform/classregistry.h"

#include <QSet>
#include <QtDebug>

namespace pivra {

void RegisterChartClasses() {
    RegisterControlClass<TCustomChart>();
    RegisterClass<TBarSeries>();
    RegisterClass<TPieSeries>();
    RegisterClass<THorizBarSeries>();
    RegisterClass<TAreaSeries>();
    RegisterClass<TPointSeries>();
    RegisterClass<TLineSeries>();
    RegisterClass<TFastLineSeries>();
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const QList<TChartSeriesClass>& StandardSeriesClasses() {
    static const QList<TChartSeriesClass> classes{
        &TBarSeries::staticMetaObject,      &TPieSeries::staticMetaObject,
        &THorizBarSeries::staticMetaObject, &TAreaSeries::staticMetaObject,
        &TPointSeries::staticMetaObject,    &TLineSeries::staticMetaObject,
        &TFastLineSeries::staticMetaObject,
    };
    return classes;
}

bool IsSeriesClass(const QMetaObject* Class) {
    return Class && Class->inherits(&TChartSeries::staticMetaObject);
}

// Names are compared in lower case: with "Series1" and "SERIES2" taken the result is "Series3",
// and a gap in the numbers is filled first. Without an Owner it is "Series1".
QString GetNewSeriesName(const QObject* Owner) {
    QSet<QString> taken;
    if (Owner) {
        taken.insert(Owner->objectName().toLower());
        for (const QObject* child : Owner->findChildren<QObject*>())
            taken.insert(child->objectName().toLower());
    }
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Series%1").arg(n);
        if (!taken.contains(name.toLower())) return name;
    }
}

TChartSeries* CreateNewSeries(QObject* Owner, TCustomChart* Chart, TChartSeriesClass SeriesClass,
                              const QString& Name) {
    if (!SeriesClass) SeriesClass = &TBarSeries::staticMetaObject;
    // The nullptr default is already replaced here, so the warning has a class to name.
    if (!IsSeriesClass(SeriesClass)) {
        qWarning("CreateNewSeries: %s is no series class", ShortClassName(SeriesClass));
        return nullptr;
    }
    const QString name = Name.isEmpty() ? GetNewSeriesName(Owner) : Name;
    QObject* created = CreateComponent(QLatin1String(ShortClassName(SeriesClass)), Owner);
    // The cast also gives nullptr for a null object, and the delete below then does nothing.
    auto* series = qobject_cast<TChartSeries*>(created);
    if (!series) {
        qWarning("CreateNewSeries: the class registered as %s makes no series",
                 ShortClassName(SeriesClass));
        delete created;
        return nullptr;
    }
    series->setObjectName(name);
    if (Chart) series->SetParentChart(Chart);
    return series;
}

} // namespace pivra
