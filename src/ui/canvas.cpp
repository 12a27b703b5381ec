/*
 * Draws through a QPainter that is borrowed between Begin and End, with colours resolved against
 * the palette given to Begin. The drawing methods first ask Ready, so a call made outside that
 * span warns and paints nothing. TextOut measures its text and hands over to TextRect, which fills
 * the background through FillRect and then draws with the font that ApplyFont sets. Methods that
 * change the painter's state save and restore it around their work.
 */
#include "ui/canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QtGlobal>
#include <algorithm>

namespace pivra {

TCanvas::TCanvas() = default;

void TCanvas::Begin(QPainter* Painter) {
    Begin(Painter, QGuiApplication::palette());
}

void TCanvas::Begin(QPainter* Painter, const QPalette& Palette) {
    FPainter = Painter;
    FPalette = Palette;
}

// Drops only the painter: font, brush, pen, pen position and palette stay as they are for the next
// Begin.
void TCanvas::End() {
    FPainter = nullptr;
}

bool TCanvas::Ready(const char* Operation) const {
    if (FPainter) return true;
    qWarning("TCanvas::%s: the canvas is not drawing", Operation);
    return false;
}

// Uses FPainter unchecked, so callers must pass Ready first, and they bracket the call with save
// and restore because it replaces the painter's font and pen.
void TCanvas::ApplyFont() const {
    FPainter->setFont(FFont.ToQFont());
    FPainter->setPen(FFont.TextColor(FPalette));
}

void TCanvas::MoveTo(int X, int Y) {
    FPenPos = QPoint(X, Y);
}

void TCanvas::LineTo(int X, int Y) {
    const QPoint from = FPenPos;
    // The position moves before any check, so a line that is not drawn still leaves the next
    // LineTo starting from the right point.
    FPenPos = QPoint(X, Y);
    if (!Ready("LineTo") || FPen.Width <= 0 || from == FPenPos) return;
    const QColor color = DrawnColor(FPen.Color);
    if (!color.isValid()) return;
    const int width = FPen.Width;
    const int back = width / 2; // a wide pen lies across the line, centred on it
    if (from.y() == Y) {
        // The excluded end point is the larger coordinate going right but the smaller going left:
        // from 4 to 10 fills 4 to 9, from 10 to 4 fills 5 to 10.
        const int first = X > from.x() ? from.x() : X + 1;
        const int last = X > from.x() ? X - 1 : from.x();
        FPainter->fillRect(QRect(first, Y - back, last - first + 1, width), color);
    } else if (from.x() == X) {
        const int first = Y > from.y() ? from.y() : Y + 1;
        const int last = Y > from.y() ? Y - 1 : from.y();
        FPainter->fillRect(QRect(X - back, first, width, last - first + 1), color);
    } else {
        FPainter->save();
        FPainter->setPen(QPen(color, width));
        FPainter->drawLine(from, FPenPos);
        FPainter->restore();
    }
}

void TCanvas::FillRect(const QRect& Rect) {
    if (!Ready("FillRect")) return;
    const QColor color = DrawnColor(FBrush.Color);
    if (color.isValid()) FPainter->fillRect(Rect, color);
}

void TCanvas::DrawRaisedEdge(const QRect& Rect, bool TopLeft, bool BottomRight) {
    if (!Ready("DrawRaisedEdge") || Rect.isEmpty()) return;
    if (TopLeft) {
        const QColor light = DrawnColor(clBtnHighlight);
        FPainter->fillRect(QRect(Rect.left(), Rect.top(), Rect.width(), 1), light);
        FPainter->fillRect(QRect(Rect.left(), Rect.top(), 1, Rect.height()), light);
    }
    // Drawn after the light sides, so with both selected the top right and bottom left corners end
    // in shadow.
    if (BottomRight) {
        const QColor shadow = DrawnColor(clBtnShadow);
        FPainter->fillRect(QRect(Rect.left(), Rect.bottom(), Rect.width(), 1), shadow);
        FPainter->fillRect(QRect(Rect.right(), Rect.top(), 1, Rect.height()), shadow);
    }
}

void TCanvas::DrawFocusRect(const QRect& Rect) {
    if (!Ready("DrawFocusRect") || Rect.width() < 2 || Rect.height() < 2) return;
    FPainter->save();
    QPen pen(FFont.TextColor(FPalette), 1, Qt::DotLine);
    FPainter->setPen(pen);
    FPainter->setBrush(Qt::NoBrush);
    // A one pixel pen outlines one pixel more than the rectangle's width and height, so both
    // shrink by one to stay inside Rect.
    FPainter->drawRect(Rect.adjusted(0, 0, -1, -1));
    FPainter->restore();
}

void TCanvas::Draw(int X, int Y, const QPixmap& Pixmap) {
    if (!Ready("Draw")) return;
    FPainter->drawPixmap(X, Y, Pixmap);
}

int TCanvas::TextWidth(const QString& Text) const {
    const QFont font = FFont.ToQFont();
    // Measuring works outside Begin and End too; while drawing, the metrics follow the painter's
    // device, whose resolution may differ from the screen's.
    const QFontMetrics metrics =
        FPainter ? QFontMetrics(font, FPainter->device()) : QFontMetrics(font);
    return metrics.horizontalAdvance(Text);
}

int TCanvas::TextHeight(const QString&) const {
    const QFont font = FFont.ToQFont();
    const QFontMetrics metrics =
        FPainter ? QFontMetrics(font, FPainter->device()) : QFontMetrics(font);
    return metrics.height();
}

void TCanvas::TextOut(int X, int Y, const QString& Text) {
    if (!Ready("TextOut")) return;
    TextRect(QRect(X, Y, TextWidth(Text), TextHeight(Text)), X, Y, Text);
}

void TCanvas::TextRect(const QRect& Clip, int X, int Y, const QString& Text) {
    if (!Ready("TextRect")) return;
    FillRect(Clip);
    FPainter->save();
    // Intersecting keeps a clip the painter already has in force, so text cannot spill beyond it.
    FPainter->setClipRect(Clip, Qt::IntersectClip);
    ApplyFont();
    const QFontMetrics metrics = FPainter->fontMetrics();
    // QPainter places text by its baseline, so the ascent is added to make Y the top.
    FPainter->drawText(X, Y + metrics.ascent(), Text);
    FPainter->restore();
}

void TCanvas::DrawText(const QRect& Rect, const QString& Text, int Flags) {
    if (!Ready("DrawText")) return;
    FPainter->save();
    ApplyFont();
    FPainter->drawText(Rect, Flags, Text);
    FPainter->restore();
}

} // namespace pivra
