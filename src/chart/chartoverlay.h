#pragma once
// TChartOverlay: what the chart kit draws over a built QChart itself, because Qt Charts has no
// such thing: the titles of pies standing side by side (and the pies' sizes and places), and the
// marks of bar and line points, whose texts the series make (TChartSeries::MarkText). The
// overlay belongs to its QChart (a QObject child) and its items are the QChart's child items;
// they are placed again whenever the plot area or an axis' range changes, so they follow
// resizing, zooming and the chart's own layout.

#include "pivra/widgets_export.h"
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

class QAbstractSeries;
class QChart;
class QGraphicsSimpleTextItem;
class QPieSeries;

namespace pivra {

// Which side of its point a mark stands on.
enum class TMarkSide { Above, Below, Right, Left };

// The data key and values that tell the overlay's items apart from the chart's own.
inline constexpr int OverlayItemKey = 0;
inline const char* const OverlayPieTitle = "pie-title";
inline const char* const OverlayMark = "mark";

class PIVRA_WIDGETS_EXPORT TChartOverlay : public QObject {
    Q_OBJECT
public:
    explicit TChartOverlay(QChart* Chart);
    // One more pie in the row of pies; its title stands above it.
    void AddPie(QPieSeries* Pie, const QString& Title, bool LabelsVisible);
    // A mark with Text beside the point Value of Series (in the series' own coordinates), Clear
    // pixels away from it (the point's marker).
    void AddMark(QAbstractSeries* Series, QPointF Value, const QString& Text, TMarkSide Side,
                 qreal Clear = 0);
    // Places the pies, their titles and the marks for the current plot area.
    void Layout();

private:
    struct TPie {
        QPointer<QPieSeries> Series;
        QGraphicsSimpleTextItem* Title; // owned by the chart
        bool LabelsVisible;             // slice labels need room around the pie
    };

    struct TMark {
        QPointer<QAbstractSeries> Series;
        QPointF Value;
        TMarkSide Side;
        qreal Clear;                   // space kept free around the point
        QGraphicsSimpleTextItem* Item; // owned by the chart
    };

    void LayoutPies();
    void LayoutMark(const TMark& Mark);
    QGraphicsSimpleTextItem* NewItem(const QString& Text, const char* Kind);

    QChart* FChart; // the owner
    QList<TPie> FPies;
    QList<TMark> FMarks;
};

} // namespace pivra
