// TFieldReader: a field's values read in a loop, resolved once, give what the field's own null
// test and typed accessors give.

#include "platform/field.h"
#include "platform/memorydataset.h"
#include "support/fieldreaderchecks.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// A column of every storage of the memory dataset, with values of other types converted in and
// a record of nulls.
void FillEveryStorage(TMemoryDataSet& Data) {
    // The order of these calls fixes the field indexes that the tests use: When is Fields(1),
    // Money is Fields(2) and Count is Fields(3). The records below list their values in the same
    // order.
    Data.AddField(QStringLiteral("Number"), ftFloat);
    Data.AddField(QStringLiteral("When"), ftDateTime);
    Data.AddField(QStringLiteral("Money"), ftCurrency);
    Data.AddField(QStringLiteral("Count"), ftInteger);
    Data.AddField(QStringLiteral("Small"), ftSmallint);
    Data.AddField(QStringLiteral("Flag"), ftBoolean);
    Data.AddField(QStringLiteral("Text"), ftString, 20);
    // FromCurrency takes ten-thousandths, so 123456 stands for 12.3456. The date 37622.75 is the
    // same moment as the text in the last column: day 37622 is 2003-01-01 and .75 of a day is
    // 18:00.
    Data.AppendRecord({Variant(1221.5), Variant::FromDate(37622.75), Variant::FromCurrency(123456),
                       Variant(int32_t(-7)), Variant(int16_t(3)), Variant(true),
                       Variant("2003-01-01 18:00:00")});
    // The integers sit at the ends of their ranges, and Money gets a plain double, so this value
    // has to be converted on its way into the column.
    Data.AppendRecord({Variant(-0.25), Variant::FromDate(-1.25), Variant(12.5),
                       Variant(int32_t(2147483647)), Variant(int16_t(-32768)), Variant(false),
                       Variant("12.75")});
    Data.AppendRecord({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                       Variant::Null(), Variant::Null(), Variant::Null()});
    Data.AppendRecord({Variant(0.0), Variant::FromDate(0), Variant::FromCurrency(0),
                       Variant(int32_t(0)), Variant(int16_t(0)), Variant(false),
                       Variant("not a number")});
}

TEST(FieldReader, ReadsWhatTheAccessorsReadFromEveryMemoryStorage) {
    TMemoryDataSet data;
    FillEveryStorage(data);
    data.Open();
    ExpectReadersAgreeOnEveryRecord(data);
}

TEST(FieldReader, StoredValuesComeAsTheyAreAndNullsAsFalse) {
    TMemoryDataSet data;
    FillEveryStorage(data);
    data.Open();
    // The readers are built once and then used across Next(), so they have to follow the current
    // record and not the one they were built on.
    const TFieldReader money(*data.Fields(2)), when(*data.Fields(1)), count(*data.Fields(3));
    int64_t currency = 0;
    double number = 0;
    ASSERT_TRUE(money.ReadCurrency(currency));
    EXPECT_EQ(currency, 123456);
    ASSERT_TRUE(money.ReadFloat(number));
    EXPECT_EQ(number, 12.3456);
    ASSERT_TRUE(when.ReadDateTime(number));
    EXPECT_EQ(number, 37622.75);
    ASSERT_TRUE(count.ReadFloat(number));
    EXPECT_EQ(number, -7.0);
    data.Next();
    data.Next(); // the record of nulls
    // Both variables start at 5, so the zeros checked below prove that a null read overwrites its
    // output as well as returning false.
    currency = 5;
    number = 5;
    EXPECT_FALSE(money.ReadCurrency(currency));
    EXPECT_EQ(currency, 0);
    EXPECT_FALSE(when.ReadDateTime(number));
    EXPECT_EQ(number, 0);
}

TEST(FieldReader, CalculatedFieldsReadTheirSetValue) {
    TMemoryDataSet data;
    FillEveryStorage(data);
    auto* doubled = new TFloatField(&data);
    doubled->SetFieldName(QStringLiteral("Doubled"));
    doubled->SetFieldKind(TField::fkCalculated);
    // Persistent fields: the data columns need theirs too.
    auto* number = new TFloatField(&data);
    number->SetFieldName(QStringLiteral("Number"));
    data.OnCalcFields = [&](TDataSet*) {
        // On the record of nulls nothing is set, so the calculated field is null there too and the
        // comparison covers that case.
        if (!number->IsNull()) doubled->SetValue(Variant(number->AsFloat() * 2));
    };
    data.Open();
    ExpectReadersAgreeOnEveryRecord(data);
    data.First();
    double value = 0;
    ASSERT_TRUE(TFieldReader(*doubled).ReadFloat(value));
    // The first record holds 1221.5, and twice that is 2443, which a double holds exactly.
    EXPECT_EQ(value, 2443.0);
}

} // namespace

} // namespace pivra
