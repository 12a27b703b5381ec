/*
 * Turns a widget into opaque RGB pixels and compares them channel by channel with a background, so
 * that a test can count what was drawn.
 */
#include "widgetsupport/grabcheck.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace pivra {

QImage GrabImage(QWidget* Widget) {
    QPixmap pixmap = Widget->grab();
    // Changes only the stored ratio; no pixel is resampled.
    pixmap.setDevicePixelRatio(1);
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

QColor Rgb8(const QColor& Color) {
    return QColor(Color.rgb());
}

QColor PixelAt(const QImage& Image, int X, int Y) {
    return QColor(Image.pixel(X, Y)).toRgb();
}

int CountPixelsUnlike(const QImage& Image, const QRect& Region, const QColor& Background,
                      int Tolerance) {
    // Clipping keeps pixel() within the image; a Region wholly outside it counts 0.
    const QRect inside = Region.intersected(Image.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = PixelAt(Image, x, y);
            // One channel is enough, and the limit itself passes: with Tolerance 40 against 255,
            // 215 is not counted, 214 is.
            if (std::abs(c.red() - Background.red()) > Tolerance ||
                std::abs(c.green() - Background.green()) > Tolerance ||
                std::abs(c.blue() - Background.blue()) > Tolerance)
                ++count;
        }
    return count;
}

void KeepGrab(const QImage& Image, const QString& Name) {
    const QString folder = qEnvironmentVariable("PIVRA_GRAB_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    Image.save(QDir(folder).filePath(Name + QStringLiteral(".png")));
}

} // namespace pivra
