#pragma once
// Lets GoogleTest print QStrings as text (instead of their bytes) in failure messages.

#include <QString>
#include <ostream>

namespace pivra {

inline void PrintTo(const QString& Value, std::ostream* Out) {
    *Out << '"' << Value.toStdString() << '"';
}

} // namespace pivra
