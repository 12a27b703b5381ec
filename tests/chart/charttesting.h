#pragma once
// Helpers of the chart kit tests: a chart with series of any of the seven classes, and ways to
// look at the QChart it built.

#include "chart/chart.h"
#include "chart/chartfactory.h"
#include "chart/chartoverlay.h"
#include "chart/seriesclasses.h"
#include "support/qstringprinter.h"

#include <QGraphicsSimpleTextItem>
#include <QList>
#include <QStringList>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>
#include <QtGlobal>
#include <memory>

namespace pivra {

// One of the seven series classes, with what the tests expect of its drawing.
struct TSeriesClassCase {
    const char* ClassName;
    TChartSeriesClass Class;
    QAbstractSeries::SeriesType QtType; // the Qt series a plain series of the class becomes
    bool UsesAxes;
};

inline const QList<TSeriesClassCase>& SeriesClassCases() {
    static const QList<TSeriesClassCase> cases{
        {"TBarSeries", &TBarSeries::staticMetaObject, QAbstractSeries::SeriesTypeBar, true},
        {"TPieSeries", &TPieSeries::staticMetaObject, QAbstractSeries::SeriesTypePie, false},
        {"THorizBarSeries", &THorizBarSeries::staticMetaObject,
         QAbstractSeries::SeriesTypeHorizontalBar, true},
        {"TAreaSeries", &TAreaSeries::staticMetaObject, QAbstractSeries::SeriesTypeArea, true},
        {"TPointSeries", &TPointSeries::staticMetaObject, QAbstractSeries::SeriesTypeScatter, true},
        {"TLineSeries", &TLineSeries::staticMetaObject, QAbstractSeries::SeriesTypeLine, true},
        {"TFastLineSeries", &TFastLineSeries::staticMetaObject, QAbstractSeries::SeriesTypeLine,
         true},
    };
    return cases;
}

inline void PrintTo(const TSeriesClassCase& Case, std::ostream* Out) {
    *Out << Case.ClassName;
}

// The category and the value axis of a built chart; nullptr when it has none.
inline QBarCategoryAxis* CategoryAxis(QChart* Chart) {
    for (QAbstractAxis* axis : Chart->axes())
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) return categories;
    return nullptr;
}

inline QValueAxis* ValueAxis(QChart* Chart) {
    for (QAbstractAxis* axis : Chart->axes())
        if (auto* values = qobject_cast<QValueAxis*>(axis)) return values;
    return nullptr;
}

// The values a Qt series was given, whatever its kind: per set, slice or point.
inline QList<QList<double>> ValuesOf(QAbstractSeries* Series) {
    QList<QList<double>> values;
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(Series)) {
        for (QBarSet* set : bars->barSets()) {
            QList<double> row;
            for (int i = 0; i < set->count(); ++i)
                row << set->at(i);
            values << row;
        }
    } else if (auto* pie = qobject_cast<QPieSeries*>(Series)) {
        QList<double> row;
        for (QPieSlice* slice : pie->slices())
            row << slice->value();
        values << row;
    } else if (auto* area = qobject_cast<QAreaSeries*>(Series)) {
        QList<double> row;
        for (const QPointF& point : area->upperSeries()->points())
            row << point.y();
        values << row;
    } else if (auto* xy = qobject_cast<QXYSeries*>(Series)) {
        QList<double> row;
        for (const QPointF& point : xy->points())
            row << point.y();
        values << row;
    }
    return values;
}

// Collects the warnings Qt and the kit print while it lives.
class TWarningCatcher {
public:
    TWarningCatcher() : FPrevious(qInstallMessageHandler(&Catch)) { Messages().clear(); }
    ~TWarningCatcher() { qInstallMessageHandler(FPrevious); }
    TWarningCatcher(const TWarningCatcher&) = delete;
    TWarningCatcher& operator=(const TWarningCatcher&) = delete;

    static QStringList& Messages() {
        static QStringList messages;
        return messages;
    }
    // Whether a warning containing Part was printed.
    bool Saw(const QString& Part) const {
        for (const QString& message : Messages())
            if (message.contains(Part)) return true;
        return false;
    }

private:
    static void Catch(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
        if (Type == QtWarningMsg) Messages() << Message;
    }
    QtMessageHandler FPrevious;
};

// A form-like owner for a chart and its series: the series belong to the owner, as they do to a
// form, and the chart draws them.
class TChartFixture {
public:
    TChartFixture() : FOwner(std::make_unique<QWidget>()) {
        RegisterChartClasses();
        FChart = new TCustomChart(FOwner.get());
        FChart->setObjectName(QStringLiteral("Chart1"));
        FChart->resize(640, 480);
    }

    QWidget* Owner() const { return FOwner.get(); }
    TCustomChart* Chart() const { return FChart; }
    QChart* Built() const { return FChart->BuiltChart(); }

    // A new series of Class in the chart, with Values labelled by Labels.
    TChartSeries* AddSeries(TChartSeriesClass Class, const QString& Title,
                            const QList<double>& Values, const QStringList& Labels = {}) {
        TChartSeries* series = CreateNewSeries(FOwner.get(), FChart, Class);
        series->SetTitle(Title);
        series->AddArray(Values, Labels);
        return series;
    }

    // The built chart's texts drawn by the overlay of the given kind (OverlayMark,
    // OverlayPieTitle), sorted.
    QStringList OverlayTexts(const char* Kind) const {
        QStringList texts;
        for (QGraphicsItem* item : Built()->childItems())
            if (item->data(OverlayItemKey).toString() == QLatin1String(Kind))
                texts << static_cast<QGraphicsSimpleTextItem*>(item)->text();
        texts.sort();
        return texts;
    }

    QStringList LegendLabels() const {
        QStringList labels;
        for (QLegendMarker* marker : Built()->legend()->markers())
            labels << marker->label();
        return labels;
    }

private:
    std::unique_ptr<QWidget> FOwner;
    TCustomChart* FChart; // owned by FOwner
};

} // namespace pivra
