// The grid's six images, drawn as vector shapes in a 15 x 15 box of logical pixels so that they
// stay sharp at any device pixel ratio. Their background is left untouched (the transparent part
// of a bitmap image).

#include "grid/pivragrid.h"
#include "grid/pivragrid_p.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace pivra {

namespace {

const QColor ArrowColor(0, 0, 128); // navy
const QColor ButtonFace(255, 255, 255);
const QColor ButtonRim(64, 64, 64);
const QColor SignColor(0, 0, 0);

void DrawArrow(QPainter& P, bool PointsLeft) {
    QPolygonF shape;
    if (PointsLeft)
        shape << QPointF(1, 7.5) << QPointF(7, 2) << QPointF(7, 5.5) << QPointF(14, 5.5)
              << QPointF(14, 9.5) << QPointF(7, 9.5) << QPointF(7, 13);
    else
        shape << QPointF(14, 7.5) << QPointF(8, 2) << QPointF(8, 5.5) << QPointF(1, 5.5)
              << QPointF(1, 9.5) << QPointF(8, 9.5) << QPointF(8, 13);
    P.setPen(Qt::NoPen);
    P.setBrush(ArrowColor);
    P.drawPolygon(shape);
}

void DrawCaptionBar(QPainter& P) {
    P.setPen(Qt::NoPen);
    P.setBrush(ArrowColor);
    P.drawRect(QRectF(1, 5.5, 13, 4));
}

// Two arrows crossing: one from the top left to the bottom right, one back.
void DrawPivot(QPainter& P) {
    P.setPen(QPen(ArrowColor, 1.6, Qt::SolidLine, Qt::RoundCap));
    P.setBrush(ArrowColor);
    P.drawLine(QPointF(3, 3), QPointF(12, 12));
    P.drawLine(QPointF(12, 3), QPointF(3, 12));
    P.setPen(Qt::NoPen);
    P.drawPolygon(QPolygonF{{QPointF(13.5, 13.5), QPointF(8.5, 12.5), QPointF(12.5, 8.5)}});
    P.drawPolygon(QPolygonF{{QPointF(1.5, 13.5), QPointF(2.5, 8.5), QPointF(6.5, 12.5)}});
}

void DrawButton(QPainter& P, bool Plus) {
    P.setPen(QPen(ButtonRim, 1));
    P.setBrush(ButtonFace);
    P.drawEllipse(QRectF(1.5, 1.5, 12, 12));
    P.setPen(QPen(SignColor, 1.5, Qt::SolidLine, Qt::FlatCap));
    P.drawLine(QPointF(4.5, 7.5), QPointF(10.5, 7.5));
    if (Plus) P.drawLine(QPointF(7.5, 4.5), QPointF(7.5, 10.5));
}

} // namespace

void TCustomPivraGrid::DrawGridImage(QPainter& Painter, TGridImage Image, int X, int Y) {
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.translate(X, Y);
    Painter.setClipRect(QRect(0, 0, ImageSize, ImageSize), Qt::IntersectClip);
    switch (Image) {
    case giLeftArrow:
        DrawArrow(Painter, true);
        break;
    case giRightArrow:
        DrawArrow(Painter, false);
        break;
    case giCaption:
        DrawCaptionBar(Painter);
        break;
    case giPivot:
        DrawPivot(Painter);
        break;
    case giDOpen:
        DrawButton(Painter, true);
        break;
    case giDClose:
        DrawButton(Painter, false);
        break;
    }
    Painter.restore();
}

} // namespace pivra
