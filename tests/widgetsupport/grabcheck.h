#pragma once
// Helpers for checks on what a widget drew: its grab() as an image, the colour of a pixel, how
// many pixels of a region differ from a background, and, when PIVRA_GRAB_DIR names a folder, a
// copy of the image there to look at.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace pivra {

// The widget drawn into an image of its own size (one image pixel per widget pixel).
QImage GrabImage(QWidget* Widget);

// Color with 8 bits per channel and no alpha, as a pixel of a grabbed image holds it.
QColor Rgb8(const QColor& Color);

// The colour at (X, Y), without alpha.
QColor PixelAt(const QImage& Image, int X, int Y);

// The number of pixels in Region whose colour differs from Background by more than Tolerance in
// some channel.
int CountPixelsUnlike(const QImage& Image, const QRect& Region, const QColor& Background,
                      int Tolerance = 40);

// Saves Image as <PIVRA_GRAB_DIR>/<Name>.png when that variable is set.
void KeepGrab(const QImage& Image, const QString& Name);

} // namespace pivra
