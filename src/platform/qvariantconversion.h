#pragma once
// Our Variant and Qt's QVariant, converted both ways: for item models, QML and any Qt API that
// takes a QVariant. The two follow different rules (conversion, comparison, arithmetic), so the
// suite keeps Variant inside and converts at the edge.

#include "platform/variant.h"

#include "pivra/core_export.h"
#include <QVariant>

namespace pivra {

// Numbers as int, qlonglong or double (a currency as its amount, a double), Booleans as bool,
// dates as a local QDateTime, texts as QString; empty as an invalid QVariant and null as a null
// one (std::nullptr_t).
PIVRA_CORE_EXPORT QVariant ToQVariant(const Variant& Value);

// The way back: an invalid QVariant is empty, a null one (std::nullptr_t or a null of any type)
// null; bool, int, qlonglong, double, QString, QDate and QDateTime become Boolean, Integer, Int64,
// Double, String and DateTime; any other type its text (QVariant::toString), or null when it has
// none.
PIVRA_CORE_EXPORT Variant FromQVariant(const QVariant& Value);

} // namespace pivra
