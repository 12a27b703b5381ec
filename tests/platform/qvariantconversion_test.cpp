// Variant <-> QVariant at the edge to Qt's APIs.

#include "platform/datetime.h"
#include "platform/qvariantconversion.h"
#include "support/qstringprinter.h"

#include <QDateTime>
#include <QSize>
#include <gtest/gtest.h>

namespace pivra {

// Carries values from Variant to QVariant and back, and checks the type as well as the value at
// each step. Qt has no counterpart in use here for smallint and currency, so these return as
// integer and double, and the table holds a separate expected value for the way back. The other
// tests cover empty against null, and Qt types that have no direct match.
TEST(QVariantConversion, EachVariantTypeBecomesItsQtTypeAndComesBack) {
    const TDateTime noon = EncodeDate(2003, 1, 31) + EncodeTime(12, 30, 0, 0);
    const struct {
        const char* What;
        Variant Value;
        QMetaType::Type QtType;
        QVariant Expected;
        Variant Back; // what FromQVariant makes of it
    } cases[] = {
        {"smallint", Variant(int16_t(-7)), QMetaType::Int, QVariant(-7), Variant(int32_t(-7))},
        {"integer", Variant(int32_t(42)), QMetaType::Int, QVariant(42), Variant(int32_t(42))},
        {"int64", Variant::FromInt64(1LL << 40), QMetaType::LongLong,
         QVariant(qlonglong(1LL << 40)), Variant::FromInt64(1LL << 40)},
        {"double", Variant(2.5), QMetaType::Double, QVariant(2.5), Variant(2.5)},
        {"currency", Variant::FromCurrency(12345), QMetaType::Double, QVariant(1.2345),
         Variant(1.2345)},
        {"boolean", Variant(true), QMetaType::Bool, QVariant(true), Variant(true)},
        {"string", Variant(QStringLiteral("台北")), QMetaType::QString,
         QVariant(QStringLiteral("台北")), Variant(QStringLiteral("台北"))},
        {"date-time", Variant::FromDate(noon), QMetaType::QDateTime,
         QVariant(QDateTime(QDate(2003, 1, 31), QTime(12, 30))), Variant::FromDate(noon)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QVariant qt = ToQVariant(c.Value);
        // Checked apart from the value, because QVariant's comparison can treat numbers of
        // different types as equal.
        EXPECT_EQ(qt.typeId(), int(c.QtType));
        EXPECT_EQ(qt, c.Expected);
        const Variant back = FromQVariant(qt);
        EXPECT_EQ(back.VarType(), c.Back.VarType());
        // Text serves as the common form for comparing values of every type in the table.
        EXPECT_EQ(back.AsString(), c.Back.AsString());
    }
}

TEST(QVariantConversion, EmptyAndNullStayApart) {
    // Empty maps to an invalid QVariant and Null to a valid one that is null, which lets the way
    // back tell them apart.
    EXPECT_FALSE(ToQVariant(Variant()).isValid());
    const QVariant null = ToQVariant(Variant::Null());
    EXPECT_TRUE(null.isValid());
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(FromQVariant(QVariant()).IsEmpty());
    EXPECT_TRUE(FromQVariant(null).IsNull());
    // A QVariant that has a type but no value also counts as Null, not as empty.
    EXPECT_TRUE(FromQVariant(QVariant(QMetaType(QMetaType::QString))).IsNull());
}

TEST(QVariantConversion, QtTypesWithoutAVariantTypeComeAsTextOrNull) {
    const Variant date = FromQVariant(QVariant(QDate(1899, 12, 30)));
    EXPECT_EQ(date.VarType(), varDate);
    // This day is the zero of the date count.
    EXPECT_EQ(date.AsDate(), 0.0);
    // Before the epoch the time of day still counts up from the day's start.
    const Variant early = FromQVariant(QVariant(QDateTime(QDate(1899, 12, 29), QTime(18, 0))));
    // The day is -1 and 18:00 adds 0.75 to its size, not to its value: -1.75, where plain addition
    // would give -0.25.
    EXPECT_DOUBLE_EQ(early.AsDate(), -1.75);
    EXPECT_EQ(FromQVariant(QVariant(QByteArray("abc"))).AsString(), "abc");
    // QSize has no text form, so null is the result.
    EXPECT_TRUE(FromQVariant(QVariant::fromValue(QSize(1, 2))).IsNull());
}

} // namespace pivra
