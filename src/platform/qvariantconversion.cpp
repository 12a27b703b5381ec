/*
 * Converts values between Variant and QVariant in both directions, choosing the target by the type
 * held. Empty and null stay distinct both ways, but numeric types are merged into wider ones, so a
 * round trip may change the type: a currency amount comes back as a double.
 */
#include "platform/qvariantconversion.h"

#include "platform/datetime.h"

#include <QDateTime>

namespace pivra {

QVariant ToQVariant(const Variant& Value) {
    switch (Value.VarType()) {
    case varEmpty:
        return QVariant();
    case varNull:
        // A QVariant holding a null pointer is valid, which lets FromQVariant tell null from
        // empty.
        return QVariant::fromValue(nullptr);
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
        return QVariant(Value.AsInteger());
    case varLongWord:
    case varInt64:
        return QVariant(qlonglong(Value.AsInt64()));
    case varSingle:
    case varDouble:
        return QVariant(Value.AsDouble());
    case varCurrency:
        // The amount is in ten-thousandths: 15000 gives 1.5.
        return QVariant(double(Value.AsCurrency()) / 10000.0);
    case varBoolean:
        return QVariant(Value.AsBoolean());
    case varDate: {
        const TDateTime date = Value.AsDate();
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
        DecodeDate(date, year, month, day);
        DecodeTime(date, hour, minute, second, msec);
        return QVariant(QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec)));
    }
    default:
        return QVariant(Value.AsString());
    }
}

Variant FromQVariant(const QVariant& Value) {
    if (!Value.isValid()) return Variant();
    // Tested before the switch, so a typed null becomes Null and not its type's zero value.
    if (Value.isNull() || Value.typeId() == QMetaType::Nullptr) return Variant::Null();
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return Variant(Value.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return Variant(int32_t(Value.toInt()));
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Variant::FromInt64(Value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return Variant(Value.toDouble());
    case QMetaType::QString:
        return Variant(Value.toString());
    case QMetaType::QDate: {
        const QDate date = Value.toDate();
        return Variant::FromDate(EncodeDate(date.year(), date.month(), date.day()));
    }
    case QMetaType::QDateTime: {
        // A date Variant carries no time zone, so the moment is turned into local time, which
        // ToQVariant also assumes when it builds its QDateTime.
        const QDateTime local = Value.toDateTime().toLocalTime();
        const QDate date = local.date();
        const QTime time = local.time();
        const TDateTime day = EncodeDate(date.year(), date.month(), date.day());
        // For day -1 at 06:00 the clock is 0.25 and the result -1.25; adding would give -0.75,
        // which belongs to another day.
        const TDateTime clock = EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
        // Before 30 December 1899 the day counts down and the time of day still up.
        return Variant::FromDate(day >= 0 ? day + clock : day - clock);
    }
    default:
        // A type without a text form becomes Null, not empty.
        return Value.canConvert<QString>() ? Variant(Value.toString()) : Variant::Null();
    }
}

} // namespace pivra
