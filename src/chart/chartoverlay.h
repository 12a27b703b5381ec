#pragma once
// TChartOverlay: what the chart kit draws over a built QChart itself, because Qt Charts has no
// such thing: the titles of pies standing side by side (and the pies' sizes and places), the
// marks of bar and line points, whose texts the series make (TChartSeries::MarkText), and the
// labels of a crowded category axis, which Qt Charts cuts to "…" (chartcategorylabels.cpp). The
// overlay belongs to its QChart (a QObject child) and its items are the QChart's child items;
// they are placed again whenever the plot area or an axis' range changes, so they follow
// resizing, zooming and the chart's own layout.

#include "pivra/widgets_export.h"
#include <QBrush>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QAbstractSeries;
class QBarCategoryAxis;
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
inline const char* const OverlayCategoryLabel = "category-label";

class PIVRA_WIDGETS_EXPORT TChartOverlay : public QObject {
    Q_OBJECT
public:
    explicit TChartOverlay(QChart* Chart);
    // The colours of the items added from now on: pie titles and category labels stand on the
    // chart's background, marks on the plot area. Invalid colours leave Qt's (black).
    void SetTextColors(const QColor& Titles, const QColor& Marks);
    // One more pie in the row of pies; its title stands above it.
    void AddPie(QPieSeries* Pie, const QString& Title, bool LabelsVisible);
    // A mark with Text beside the point Value of Series (in the series' own coordinates), Clear
    // pixels away from it (the point's marker).
    void AddMark(QAbstractSeries* Series, QPointF Value, const QString& Text, TMarkSide Side,
                 qreal Clear = 0);
    // The category axis and its labels, one per category, as the series name the categories.
    // Qt Charts cuts every label to its category's share of the axis, so that on a crowded axis
    // each one reads "…". Where they do not fit side by side, Qt's labels are left undrawn (they
    // keep the room they take) and the overlay writes them whole: upright along a bottom axis
    // where they fit below the plot, else level; level along a left one (horizontal bars); and
    // only every n-th where even so they would touch. Series is one of the series on the axis,
    // which places the categories.
    void SetCategoryLabels(QBarCategoryAxis* Axis, QAbstractSeries* Series,
                           const QStringList& Labels, bool Vertical);
    // Places the pies, their titles, the marks and the category labels for the current plot
    // area.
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

    // The category axis whose labels the overlay writes when they are crowded.
    struct TCategoryLabels {
        QPointer<QBarCategoryAxis> Axis;
        QPointer<QAbstractSeries> Series;
        QStringList Texts;                     // the labels as Qt's axis first held them
        QList<QGraphicsSimpleTextItem*> Items; // one per category, owned by the chart
        QBrush Brush;                          // Qt's labels' own brush, while they are drawn
        qreal Widest = 0;                      // the widest label
        bool Vertical = false;                 // the axis stands on the left
        // Crowded labels of a bottom axis stand level and thinned further, because upright they
        // did not fit the room below the plot at this size of the chart (a new size tries again).
        bool Level = false;
        QSizeF LevelAt;
        QRectF TurnedAt; // the plot when Qt's labels were last turned: the layout to come is
                         // the first that makes room for them upright
    };

    void LayoutPies();
    void LayoutMark(const TMark& Mark);
    void LayoutCategoryLabels();
    // The length an upright label may take below the plot: down to the axis title, or to the
    // chart's margin or a legend below.
    qreal UprightRoom(const QRectF& Plot) const;
    QGraphicsSimpleTextItem* NewItem(const QString& Text, const char* Kind);

    QChart* FChart;     // the owner
    QColor FTitleColor; // of the pie titles and category labels; invalid: Qt's
    QColor FMarkColor;  // of the marks
    QList<TPie> FPies;
    QList<TMark> FMarks;
    TCategoryLabels FCategories;
};

} // namespace pivra
