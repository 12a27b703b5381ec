#pragma once
// TCanvas: the drawing surface a control hands to its painting code (a grid's DrawCell and Paint,
// say). It draws through the QPainter of the paint event in progress and keeps the platform's
// drawing model: a current Font, Brush and Pen, a pen position for MoveTo / LineTo, opaque text
// output filled with the brush, and raised edges in the button colours.
//
// Rectangles are QRects with Qt's meaning: the pixels from left() to left() + width() - 1.
// LineTo, like the platform's, draws up to but not including its end point, so a frame drawn
// with MoveTo / LineTo along a cell's edges lies inside the cell on its left and top.

#include "ui/color.h"
#include "ui/font.h"

#include "pivra/widgets_export.h"
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class QPixmap;

namespace pivra {

struct PIVRA_WIDGETS_EXPORT TPen {
    TColor Color = clBlack;
    int Width = 1; // pixels; 0 or less draws nothing
};

struct PIVRA_WIDGETS_EXPORT TBrush {
    TColor Color = clWhite;
};

class PIVRA_WIDGETS_EXPORT TCanvas {
public:
    TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Drawing goes to Painter until End; a canvas outside Begin/End draws nothing (and warns).
    // System colours are drawn as Palette has them (the control's palette).
    void Begin(QPainter* Painter);
    void Begin(QPainter* Painter, const QPalette& Palette);
    void End();
    bool IsDrawing() const { return FPainter != nullptr; }
    QPainter* Painter() const { return FPainter; }
    // The palette the system colours are looked up in while drawing.
    const QPalette& Palette() const { return FPalette; }
    // A colour of the canvas as drawn: a system colour through Palette.
    QColor DrawnColor(TColor Color) const { return ColorToQColor(Color, FPalette); }

    TFont* Font() { return &FFont; }
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }

    QPoint PenPos() const { return FPenPos; }
    void MoveTo(int X, int Y);
    // A line from the pen position to (X, Y), that point excluded; the pen moves there.
    void LineTo(int X, int Y);
    void FillRect(const QRect& Rect);
    // A raised inner edge (light on the top and left sides, shadow on the bottom and right) on
    // the sides of Rect that TopLeft and BottomRight select.
    void DrawRaisedEdge(const QRect& Rect, bool TopLeft, bool BottomRight);
    // A dotted focus frame just inside Rect.
    void DrawFocusRect(const QRect& Rect);
    void Draw(int X, int Y, const QPixmap& Pixmap);

    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;
    // Text with its top left corner at (X, Y), over a background filled with the brush.
    void TextOut(int X, int Y, const QString& Text);
    // Fills Clip with the brush and draws Text at (X, Y), clipped to Clip.
    void TextRect(const QRect& Clip, int X, int Y, const QString& Text);
    // Text laid out in Rect by Qt's alignment and text flags (Qt::AlignLeft, Qt::TextWordWrap
    // ...), drawn transparently.
    void DrawText(const QRect& Rect, const QString& Text, int Flags);

private:
    bool Ready(const char* Operation) const;
    void ApplyFont() const;

    QPainter* FPainter = nullptr; // the paint event's painter; not owned
    QPalette FPalette;            // the control's, while drawing
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    QPoint FPenPos;
};

} // namespace pivra
