/*
 * Writes a value as short text on the given stream, without a line break.
 */
#pragma once
// Lets GoogleTest print Qt geometry and colours readably in failure messages.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>

namespace pivra {

// Shows the size, not the far corner: corners (0, 0) and (9, 9) print as QRect(0, 0, 10 x 10).
inline void PrintTo(const QRect& Value, std::ostream* Out) {
    *Out << "QRect(" << Value.x() << ", " << Value.y() << ", " << Value.width() << " x "
         << Value.height() << ")";
}

inline void PrintTo(const QPoint& Value, std::ostream* Out) {
    *Out << "QPoint(" << Value.x() << ", " << Value.y() << ")";
}

inline void PrintTo(const QSize& Value, std::ostream* Out) {
    *Out << "QSize(" << Value.width() << " x " << Value.height() << ")";
}

// Alpha comes first, so opaque red prints as #ffff0000.
inline void PrintTo(const QColor& Value, std::ostream* Out) {
    *Out << Value.name(QColor::HexArgb).toStdString();
}

} // namespace pivra
