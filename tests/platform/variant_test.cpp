// Variant: conversions between the type codes, comparison across types, the result types of
// addition and division, and the messages of the failures.

#include "platform/datetime.h"
#include "platform/exceptions.h"
#include "platform/formatsettings.h"
#include "platform/variant.h"

#include "support/messageof.h"
#include "support/qstringprinter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace pivra {

namespace {

// Strings are read and written with the fixed settings, never the machine's locale.
class VariantTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so it also undoes the other separator that one of the
    // tests leaves in these shared settings.
    void SetUp() override { SetFormatSettings(TFormatSettings::Fixed()); }
};

// The same type code and the same value (by Compare, or both NaN).
::testing::AssertionResult SameVariant(const Variant& actual, const Variant& expected) {
    // The type code is compared first because Compare looks across types: Int(1) and Variant(1.0)
    // are vrEqual to it, so a result of the wrong type would pass. The order also keeps Compare
    // from raising on pairs it can't convert, such as an array and an Integer.
    if (actual.VarType() == expected.VarType() && actual.Compare(expected) == vrEqual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.DebugText().toStdString()
                                         << ", expected " << expected.DebugText().toStdString();
}

Variant Str(const char* text) {
    return Variant(QString::fromUtf8(text));
}

Variant Cur(int64_t tenThousandths) {
    // Takes the scaled integer that Currency stores, four decimals to the unit, so that expected
    // values are exact: Cur(15000) is 1.5 and Cur(1) is 0.0001.
    return Variant::FromCurrency(tenThousandths);
}

Variant Int(int32_t v) {
    return Variant(v);
}

Variant Small(int16_t v) {
    // The int16_t parameter picks the constructor that gives varSmallint. A bare literal is an int
    // and would give varInteger instead.
    return Variant(v);
}

} // namespace

// ---- Construction and type codes

TEST_F(VariantTest, ConstructorsAndFactoriesCarryTheirTypeCodes) {
    struct Case {
        Variant value;
        uint16_t type;
    };
    // FromOleStr and Str both hold text but keep separate codes, and later tests rely on that
    // difference. The array's code is cast back because the | of two 16-bit codes yields an int,
    // which can't be narrowed inside braces unless it is a constant that fits.
    const Case cases[] = {
        {Variant(), varEmpty},
        {Variant::Null(), varNull},
        {Small(1), varSmallint},
        {Int(1), varInteger},
        {Variant(1.5f), varSingle},
        {Variant(1.5), varDouble},
        {Cur(15000), varCurrency},
        {Variant::FromDate(36892), varDate},
        {Variant::FromOleStr("w"), varOleStr},
        {Variant(true), varBoolean},
        {Variant::FromShortInt(-3), varShortInt},
        {Variant::FromByte(200), varByte},
        {Variant::FromWord(60000), varWord},
        {Variant::FromLongWord(4000000000u), varLongWord},
        {Variant::FromInt64(1), varInt64},
        {Str("s"), varString},
        {Variant(QStringLiteral("s")), varString},
        {Variant::FromArray({Int(1)}), uint16_t(varArray | varVariant)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.VarType(), c.type) << c.value.DebugText().toStdString();
        EXPECT_EQ(c.value.IsEmpty(), c.type == varEmpty);
        EXPECT_EQ(c.value.IsNull(), c.type == varNull);
        // varArray is a flag beside the element's code, so it is tested as a bit and not by
        // equality.
        EXPECT_EQ(c.value.IsArray(), (c.type & varArray) != 0);
    }
}

TEST_F(VariantTest, TypeNamesAsTheMessagesShowThem) {
    struct Case {
        uint16_t type;
        const char* name;
    };
    // A code without a name is shown as $ and four hex digits, so 15 becomes "$000F". The array
    // and by-reference flags become a prefix to the name of the code that remains without them, as
    // in "ByRef Integer".
    const Case cases[] = {
        {varEmpty, "Empty"},
        {varNull, "Null"},
        {varSmallint, "SmallInt"},
        {varInteger, "Integer"},
        {varSingle, "Single"},
        {varDouble, "Double"},
        {varCurrency, "Currency"},
        {varDate, "Date"},
        {varOleStr, "OleStr"},
        {varDispatch, "Dispatch"},
        {varError, "Error"},
        {varBoolean, "Boolean"},
        {varVariant, "Variant"},
        {varUnknown, "Unknown"},
        {varShortInt, "ShortInt"},
        {varByte, "Byte"},
        {varWord, "Word"},
        {varLongWord, "LongWord"},
        {varInt64, "Int64"},
        {varString, "String"},
        {15, "$000F"},
        {0x0123, "$0123"},
        {varArray | varVariant, "Array of Variant"},
        {varByRef | varInteger, "ByRef Integer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VarTypeAsText(c.type), QString::fromUtf8(c.name));
}

TEST_F(VariantTest, DebugTextShowsTheValueAndItsType) {
    EXPECT_EQ(Int(12).DebugText(), "'12' (Integer)");
    EXPECT_EQ(Str("abc").DebugText(), "'abc' (String)");
    EXPECT_EQ(Variant(2.5).DebugText(), "'2.5' (Double)");
    // Null and Empty have no value to quote, so only the bare word is shown. An empty string, by
    // contrast, keeps its quotes and type, which tells the three apart in a failure message.
    EXPECT_EQ(Variant::Null().DebugText(), "Null");
    EXPECT_EQ(Variant().DebugText(), "Empty");
    // Arrays show their bounds, not their elements: 2 elements from low bound 3 end at 3 + 2 - 1 =
    // 4.
    EXPECT_EQ(Variant::FromArray({Int(1), Int(2)}, 3).DebugText(), "Array of Variant [3..4]");
}

// ---- Conversions

struct ConversionCase {
    Variant value;
    uint16_t target;
    // Compared by SameVariant, so it fixes the type of the result as well as its value.
    Variant expected;
};

TEST_F(VariantTest, NumbersConvertAcrossTheNumericTypes) {
    // A conversion to Currency scales by 10000 and then rounds: 1.23456 becomes 12345.6 and is
    // stored as 12346. A Date is a plain day count, so 7 as a Date is day 7, and 2.5 in Currency
    // gives a Date of 2.5, with the fraction kept as the time of day.
    const ConversionCase cases[] = {
        {Small(7), varInteger, Int(7)},
        {Small(-7), varDouble, Variant(-7.0)},
        {Int(70000), varDouble, Variant(70000.0)},
        {Int(70000), varInt64, Variant::FromInt64(70000)},
        {Int(7), varCurrency, Cur(70000)},
        {Int(7), varDate, Variant::FromDate(7)},
        {Int(200), varByte, Variant::FromByte(200)},
        {Int(65535), varWord, Variant::FromWord(65535)},
        {Variant::FromWord(65535), varInteger, Int(65535)},
        {Variant::FromLongWord(4000000000u), varInt64, Variant::FromInt64(4000000000)},
        {Variant(1.5f), varDouble, Variant(1.5)},
        {Variant(0.25), varSingle, Variant(0.25f)},
        {Variant(2.5), varCurrency, Cur(25000)},
        {Variant(1.23456), varCurrency, Cur(12346)},
        // half to even at the fourth decimal (these products are exact halves)
        {Variant(0.00025), varCurrency, Cur(2)},
        {Variant(0.00035), varCurrency, Cur(4)},
        {Variant(2.00015), varCurrency, Cur(20002)},
        {Variant(-0.00025), varCurrency, Cur(-2)},
        {Cur(12345), varDouble, Variant(1.2345)},
        {Variant::FromDate(36892.25), varDouble, Variant(36892.25)},
        {Variant(36892.25), varDate, Variant::FromDate(36892.25)},
        {Cur(25000), varDate, Variant::FromDate(2.5)},
    };
    for (const ConversionCase& c : cases)
        EXPECT_TRUE(SameVariant(c.value.AsType(c.target), c.expected))
            << c.value.DebugText().toStdString() << " as " << VarTypeAsText(c.target).toStdString();
}

TEST_F(VariantTest, FloatsAndCurrencyRoundToIntegersHalfToEven) {
    struct Case {
        Variant value;
        int32_t expected;
    };
    // Only exact ties go to the even neighbour. Cur(25000) is 2.5 and gives 2, but Cur(25001) is
    // 2.5001, already past the tie, and gives 3. Text follows the same rule after it is read as a
    // number, so "12.5" gives 12 and "13.5" gives 14.
    const Case cases[] = {
        {Variant(2.5), 2},    {Variant(3.5), 4},       {Variant(-2.5), -2},
        {Variant(-3.5), -4},  {Variant(0.5), 0},       {Variant(1.5), 2},
        {Variant(2.4999), 2}, {Variant(2.5000001), 3}, {Variant(-0.6), -1},
        {Variant(1.5f), 2},   {Variant(2.5f), 2},      {Cur(25000), 2},
        {Cur(35000), 4},      {Cur(-25000), -2},       {Cur(25001), 3},
        {Cur(-35000), -4},    {Cur(4999), 0},          {Variant::FromDate(36892.5), 36892},
        {Str("12.5"), 12},    {Str("13.5"), 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.AsInteger(), c.expected) << c.value.DebugText().toStdString();
    EXPECT_EQ(Variant(2.5).AsSmallInt(), 2);
    EXPECT_EQ(Variant(254.5).AsByte(), 254);
    // At this size a double still has room for the fraction, so 1e15 + 0.5 is a real tie, and it
    // falls to 1e15, the even side.
    EXPECT_EQ(Variant(1e15 + 0.5).AsInt64(), int64_t(1e15));
}

TEST_F(VariantTest, BooleansAreMinusOneAndAnyNonzeroNumberIsTrue) {
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant(false).AsInteger(), 0);
    EXPECT_EQ(Variant(true).AsSmallInt(), -1);
    EXPECT_EQ(Variant(true).AsDouble(), -1.0);
    // -1 in ten-thousandths, the unit of AsCurrency.
    EXPECT_EQ(Variant(true).AsCurrency(), -10000);
    // The test is for nonzero, with no rounding to an integer first: 0.001, Cur(1) (0.0001) and
    // 1e-300 would all round to 0, yet they are true.
    const Variant truthy[] = {Int(1),   Int(-5),         Variant(0.001),      Cur(1),
                              Small(2), Variant(1e-300), Variant::FromDate(1)};
    for (const Variant& v : truthy)
        EXPECT_TRUE(v.AsBoolean()) << v.DebugText().toStdString();
    // Negative zero still counts as zero, and Empty is false because it converts as 0.
    const Variant falsy[] = {Int(0), Variant(0.0), Cur(0), Variant(-0.0f), Variant()};
    for (const Variant& v : falsy)
        EXPECT_FALSE(v.AsBoolean()) << v.DebugText().toStdString();
}

TEST_F(VariantTest, StringsAreReadWithTheSettings) {
    // The largest Currency text must come out as INT64_MAX exactly, which a detour through a
    // double would spoil, since doubles of that size are 0.125 apart. For days before day 0 the
    // time is taken off, not added: 12/29/1899 is day -1 and 6:00 is a quarter of a day, so the
    // value is -1.25 and not -0.75.
    const ConversionCase cases[] = {
        {Str("12"), varInteger, Int(12)},
        {Str(" 12 "), varInteger, Int(12)},
        {Str("-32768"), varSmallint, Small(-32768)},
        {Str("1.5"), varDouble, Variant(1.5)},
        {Str("-2.5e3"), varDouble, Variant(-2500.0)},
        {Str("1.5"), varCurrency, Cur(15000)},
        {Str("922337203685477.5807"), varCurrency, Cur(INT64_MAX)},
        {Str("true"), varBoolean, Variant(true)},
        {Str("FALSE"), varBoolean, Variant(false)},
        {Str("0"), varBoolean, Variant(false)},
        {Str("2.5"), varBoolean, Variant(true)},
        {Str("3/15/2001"), varDate, Variant::FromDate(EncodeDate(2001, 3, 15))},
        {Str("1/1/2001 12:00:00 PM"), varDate, Variant::FromDate(36892.5)},
        {Str("12/29/1899 6:00"), varDate, Variant::FromDate(-1.25)},
        {Variant::FromOleStr("5"), varInteger, Int(5)},
        {Str("abc"), varOleStr, Variant::FromOleStr("abc")},
        {Variant::FromOleStr("abc"), varString, Str("abc")},
    };
    for (const ConversionCase& c : cases)
        EXPECT_TRUE(SameVariant(c.value.AsType(c.target), c.expected))
            << c.value.DebugText().toStdString() << " as " << VarTypeAsText(c.target).toStdString();

    // Another decimal separator reads another text.
    TFormatSettings german = TFormatSettings::Fixed();
    // Only the separator differs from the fixed settings, so the two results below depend on it
    // alone: "1,5" is now a number, and "1.5" no longer is.
    german.DecimalSeparator = u',';
    SetFormatSettings(german);
    EXPECT_EQ(Str("1,5").AsDouble(), 1.5);
    EXPECT_THROW(Str("1.5").AsDouble(), EVariantTypeCastError);
}

TEST_F(VariantTest, ValuesBecomeTextByTheFormattingRoutines) {
    struct Case {
        Variant value;
        const char* text;
    };
    // Doubles are written with up to 15 significant digits, which turns 0.1 + 0.2 into "0.3"
    // although the stored sum is slightly larger. Trailing zeros are dropped, so Cur(-10000) is
    // "-1". A Date at midnight shows no time, while 36892.5 adds "12:00:00 PM".
    const Case cases[] = {
        {Small(-7), "-7"},
        {Int(70000), "70000"},
        {Variant::FromInt64(INT64_MIN), "-9223372036854775808"},
        {Variant::FromByte(255), "255"},
        {Variant(2.5), "2.5"},
        {Variant(1e20), "1E20"},
        {Variant(1.0 / 3), "0.333333333333333"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(0.1f), "0.1"}, // a single shows its 7 digits, not its binary noise
        {Variant(1234567.0f), "1234567"},
        {Cur(12345), "1.2345"},
        {Cur(-10000), "-1"},
        {Variant::FromDate(36892), "1/1/2001"},
        {Variant::FromDate(36892.5), "1/1/2001 12:00:00 PM"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(), ""},
        {Variant::FromOleStr("wide"), "wide"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.AsString(), QString::fromUtf8(c.text));
}

TEST_F(VariantTest, EmptyConvertsToZeroAndNullOnlyToItself) {
    const Variant empty;
    EXPECT_EQ(empty.AsInteger(), 0);
    EXPECT_EQ(empty.AsSmallInt(), 0);
    EXPECT_EQ(empty.AsDouble(), 0.0);
    EXPECT_EQ(empty.AsCurrency(), 0);
    EXPECT_EQ(empty.AsDate(), 0.0);
    EXPECT_FALSE(empty.AsBoolean());
    EXPECT_EQ(empty.AsString(), QString());
    EXPECT_TRUE(empty.AsType(varNull).IsNull());
    EXPECT_TRUE(Variant::Null().AsType(varNull).IsNull());
    EXPECT_TRUE(Variant::Null().AsType(varEmpty).IsEmpty());
    // Converting to varEmpty drops the value, whatever it was, without an error.
    EXPECT_TRUE(Int(5).AsType(varEmpty).IsEmpty());
}

TEST_F(VariantTest, ImpossibleConversionsNameTheValueAndBothTypes) {
    struct Case {
        Variant value;
        uint16_t target;
        const char* message;
    };
    // The value appears in quotes before its type, even when it is an empty text, but is left out
    // for Null and arrays. The rows include text that looks plausible: "1,5" fails because the
    // fixed settings use a point, "yes" is not a Boolean word, and 2/30/2001 has the form of a
    // date but names no real day.
    const Case cases[] = {
        {Str("abc"), varDouble,
         "Could not convert variant 'abc' of type (String) into type (Double)"},
        {Str("abc"), varInteger,
         "Could not convert variant 'abc' of type (String) into type (Integer)"},
        {Str(""), varInteger, "Could not convert variant '' of type (String) into type (Integer)"},
        {Str("1,5"), varDouble,
         "Could not convert variant '1,5' of type (String) into type (Double)"},
        {Str("12x"), varCurrency,
         "Could not convert variant '12x' of type (String) into type (Currency)"},
        {Str("yes"), varBoolean,
         "Could not convert variant 'yes' of type (String) into type (Boolean)"},
        {Str("nonsense"), varDate,
         "Could not convert variant 'nonsense' of type (String) into type (Date)"},
        {Str("2/30/2001"), varDate,
         "Could not convert variant '2/30/2001' of type (String) into type (Date)"},
        {Variant::FromOleStr("x"), varSingle,
         "Could not convert variant 'x' of type (OleStr) into type (Single)"},
        {Variant::Null(), varInteger,
         "Could not convert variant of type (Null) into type (Integer)"},
        {Variant::Null(), varString, "Could not convert variant of type (Null) into type (String)"},
        {Variant::Null(), varBoolean,
         "Could not convert variant of type (Null) into type (Boolean)"},
        {Variant::Null(), varDate, "Could not convert variant of type (Null) into type (Date)"},
        {Variant::FromArray({Int(1)}), varInteger,
         "Could not convert variant of type (Array of Variant) into type (Integer)"},
        {Variant::FromArray({Int(1)}), varString,
         "Could not convert variant of type (Array of Variant) into type (String)"},
        {Int(5), varDispatch,
         "Could not convert variant '5' of type (Integer) into type (Dispatch)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf<EVariantTypeCastError>([&] { c.value.AsType(c.target); }),
                  QString::fromUtf8(c.message));
    // The typed accessors raise the same errors.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Variant::Null().AsDouble(); }),
              "Could not convert variant of type (Null) into type (Double)");
    // AsInteger names Integer as its target, just as AsType(varInteger) does, so callers see one
    // wording whichever way they convert.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Str("abc").AsInteger(); }),
              "Could not convert variant 'abc' of type (String) into type (Integer)");
}

TEST_F(VariantTest, ValuesOutsideTheTargetRangeOverflow) {
    struct Case {
        Variant value;
        uint16_t target;
        const char* message;
    };
    // The range is checked on the rounded value: 32767.5 is a tie that goes to 32768, one past the
    // SmallInt limit. True fails as a Word because it converts as -1. NaN is reported as an
    // overflow too, not as a failed cast. The message shows the source as it was given, so "70000"
    // is still named a String although it was read as a number on the way.
    const Case cases[] = {
        {Int(70000), varSmallint,
         "Variant overflow: could not convert variant '70000' of type (Integer) into type "
         "(SmallInt)"},
        {Int(-1), varByte,
         "Variant overflow: could not convert variant '-1' of type (Integer) into type (Byte)"},
        {Int(65536), varWord,
         "Variant overflow: could not convert variant '65536' of type (Integer) into type (Word)"},
        {Variant(true), varWord,
         "Variant overflow: could not convert variant 'True' of type (Boolean) into type (Word)"},
        {Variant(3e9), varInteger,
         "Variant overflow: could not convert variant '3000000000' of type (Double) into type "
         "(Integer)"},
        {Variant(32767.5), varSmallint,
         "Variant overflow: could not convert variant '32767.5' of type (Double) into type "
         "(SmallInt)"},
        {Variant(1e300), varInt64,
         "Variant overflow: could not convert variant '1E300' of type (Double) into type (Int64)"},
        {Variant(std::nan("")), varInteger,
         "Variant overflow: could not convert variant 'NAN' of type (Double) into type (Integer)"},
        {Variant(1e300), varCurrency,
         "Variant overflow: could not convert variant '1E300' of type (Double) into type "
         "(Currency)"},
        {Variant::FromInt64(INT64_MAX), varCurrency,
         "Variant overflow: could not convert variant '9223372036854775807' of type (Int64) into "
         "type (Currency)"},
        {Variant(1e300), varSingle,
         "Variant overflow: could not convert variant '1E300' of type (Double) into type (Single)"},
        {Str("70000"), varSmallint,
         "Variant overflow: could not convert variant '70000' of type (String) into type "
         "(SmallInt)"},
        {Cur(-10000), varByte,
         "Variant overflow: could not convert variant '-1' of type (Currency) into type (Byte)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf<EVariantError>([&] { c.value.AsType(c.target); }),
                  QString::fromUtf8(c.message));
    // The edges of the ranges still convert.
    EXPECT_EQ(Int(32767).AsSmallInt(), 32767);
    EXPECT_EQ(Int(-32768).AsSmallInt(), -32768);
    // Rounds down to 32767 and so fits, whereas 32767.5 in the table above doesn't.
    EXPECT_EQ(Variant(32767.4).AsSmallInt(), 32767);
    EXPECT_EQ(Variant(2147483647.0).AsInteger(), INT32_MAX);
    // The largest whole number that Currency can hold: times 10000 it is 9223372036854770000, just
    // under INT64_MAX, and one more unit would add 10000 and pass it.
    EXPECT_EQ(Variant::FromInt64(922337203685477).AsCurrency(), 9223372036854770000);
}

// ---- Arrays

TEST_F(VariantTest, ArraysHaveBoundsAndElements) {
    // The second argument is the low bound, so 3 elements from 1 have the indexes 1 to 3.
    const Variant array = Variant::FromArray({Int(1), Str("a"), Variant::Null()}, 1);
    EXPECT_EQ(array.ArrayLowBound(), 1);
    EXPECT_EQ(array.ArrayHighBound(), 3);
    EXPECT_TRUE(SameVariant(array[1], Int(1)));
    EXPECT_TRUE(SameVariant(array[2], Str("a")));
    EXPECT_TRUE(array[3].IsNull());
    const Variant copy = array; // copies share the elements
    // Equal addresses prove that copying the Variant didn't copy its elements; equal values alone
    // wouldn't show it.
    EXPECT_EQ(&copy[2], &array[2]);
    // Indexes count from the array's own low bound, so 0 is out of range here although it is the
    // first index of an array made with the default bound.
    EXPECT_EQ(MessageOf<EVariantError>([&] { array[0]; }),
              "Variant or safe array index out of bounds: 0 (bounds 1..3)");
    EXPECT_EQ(MessageOf<EVariantError>([&] { array[4]; }),
              "Variant or safe array index out of bounds: 4 (bounds 1..3)");
    EXPECT_EQ(MessageOf<EVariantError>([] { Int(5).ArrayLowBound(); }), "Variant is not an array");
    EXPECT_EQ(MessageOf<EVariantError>([] { Int(5)[0]; }), "Variant is not an array");
    const Variant empty = Variant::FromArray({});
    // The high bound is low bound + count - 1. With the default low bound of 0 and no elements
    // that is -1, so a loop from low to high runs zero times.
    EXPECT_EQ(empty.ArrayHighBound(), -1);
}

// ---- Comparison

TEST_F(VariantTest, ComparesAcrossTypes) {
    struct Case {
        Variant a, b;
        TVariantRelationship expected;
    };
    const Variant nan(std::nan(""));
    // Some rows fix how a pair is compared, not just its order. 1.00005 against Cur(10000) must be
    // greater: rounded to Currency it would tie at 10000.5, fall to 10000 and look equal.
    // INT64_MAX against Cur(INT64_MAX) must not be scaled up in 64 bits, where it would overflow.
    // As text takes the other side's type, equality is not transitive: "2.5" equals both Int(2)
    // and Variant(2.5), which differ from each other.
    const Case cases[] = {
        // numbers by value, whatever their types
        {Int(1), Variant(1.0), vrEqual},
        {Small(2), Int(3), vrLessThan},
        {Variant::FromByte(200), Small(-1), vrGreaterThan},
        {Variant(1.5f), Variant(1.5), vrEqual},
        {Variant::FromInt64(INT64_MAX), Variant::FromInt64(INT64_MAX - 1), vrGreaterThan},
        // currency exactly against integers, as doubles against doubles
        {Cur(10000), Int(1), vrEqual},
        {Cur(10001), Int(1), vrGreaterThan},
        {Int(2), Cur(19999), vrGreaterThan},
        {Variant::FromInt64(INT64_MAX), Cur(INT64_MAX), vrGreaterThan},
        {Variant(0.1), Cur(1000), vrEqual},
        {Variant(1.00005), Cur(10000), vrGreaterThan},
        // a date by its number, a Boolean as 0 / -1
        {Variant::FromDate(36892), Variant(36892.0), vrEqual},
        {Variant::FromDate(36892.5), Int(36893), vrLessThan},
        {Variant(true), Int(-1), vrEqual},
        {Variant(true), Variant(false), vrLessThan},
        {Variant(false), Variant(0.0), vrEqual},
        // strings by code unit, case-sensitively
        {Str("abc"), Str("abd"), vrLessThan},
        {Str("B"), Str("a"), vrLessThan},
        {Str("a"), Str("A"), vrGreaterThan},
        {Str("abc"), Str("abc"), vrEqual},
        {Str("ab"), Str("abc"), vrLessThan},
        {Variant::FromOleStr("x"), Str("x"), vrEqual},
        // a string against another type is converted to that type
        {Str("10"), Int(9), vrGreaterThan},
        {Int(9), Str("10"), vrLessThan},
        {Str("2.5"), Variant(2.5), vrEqual},
        {Int(1), Str("1.4"), vrEqual}, // "1.4" as an Integer is 1
        {Str("1.5"), Cur(15000), vrEqual},
        {Str("True"), Variant(true), vrEqual},
        {Str("1/1/2001"), Variant::FromDate(36892), vrEqual},
        // Empty is "" against strings and 0 otherwise
        {Variant(), Variant(), vrEqual},
        {Variant(), Int(0), vrEqual},
        {Variant(), Str(""), vrEqual},
        {Variant(), Str("a"), vrLessThan},
        {Str("a"), Variant(), vrGreaterThan},
        {Variant(), Int(1), vrLessThan},
        {Variant(-1.0), Variant(), vrLessThan},
        {Variant(), Variant(false), vrEqual},
        // Null equals Null and orders first
        {Variant::Null(), Variant::Null(), vrEqual},
        {Variant::Null(), Int(0), vrLessThan},
        {Int(0), Variant::Null(), vrGreaterThan},
        {Variant::Null(), Variant(), vrLessThan},
        {Str(""), Variant::Null(), vrGreaterThan},
        // NaN is unordered
        {nan, Variant(1.0), vrNotEqual},
        {nan, nan, vrNotEqual},
        // arrays element by element, then by length
        {Variant::FromArray({Int(1), Int(2)}), Variant::FromArray({Int(1), Variant(2.0)}), vrEqual},
        {Variant::FromArray({Int(1), Int(2)}), Variant::FromArray({Int(1), Int(3)}), vrLessThan},
        {Variant::FromArray({Int(1)}), Variant::FromArray({Int(1), Int(2)}), vrLessThan},
    };
    for (const Case& c : cases) {
        const TVariantRelationship r = c.a.Compare(c.b);
        EXPECT_EQ(r, c.expected) << c.a.DebugText().toStdString() << " vs "
                                 << c.b.DebugText().toStdString();
        // The operators must agree with Compare. For NaN, which gives vrNotEqual, this means that
        // == and < are false and != is true, so a false < doesn't imply greater or equal.
        EXPECT_EQ(c.a == c.b, c.expected == vrEqual);
        EXPECT_EQ(c.a != c.b, c.expected != vrEqual);
        EXPECT_EQ(c.a < c.b, c.expected == vrLessThan);
    }
}

TEST_F(VariantTest, ComparisonsThatCannotConvertRaise) {
    // The text is converted to the type of the other operand, never the number to text, so a text
    // that isn't a number raises instead of comparing as unequal.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Str("abc").Compare(Int(1)); }),
              "Could not convert variant 'abc' of type (String) into type (Integer)");
    // The operators raise as well, so even a plain == between a text and a number can throw.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { return Variant(1.5) == Str("x"); }),
              "Could not convert variant 'x' of type (String) into type (Double)");
    // An array against a single value has no conversion to try, so the error names the operation
    // and both types instead of a failed cast.
    EXPECT_EQ(
        MessageOf<EVariantError>([] { Variant::FromArray({Int(1)}).Compare(Int(1)); }),
        "Invalid variant operation: comparison of type (Array of Variant) and type (Integer)");
}

// ---- Arithmetic

struct ArithmeticCase {
    Variant a, b;
    // The result of a + b in the addition test and of a / b in the division test; its type is
    // checked along with its value.
    Variant expected;
};

TEST_F(VariantTest, AdditionPromotesByThePlatformRules) {
    // Integer results widen when they don't fit: SmallInt and Byte add as Integer, INT32_MAX + 1
    // becomes an Int64, and INT64_MAX + 1 a Double. Currency stays Currency with integers but
    // gives a Double with a Double, while a Date on either side makes the sum a Date. Two texts
    // are joined, but a text beside a number is read as one: "2" + 3 is Integer 5, and 3 + "2.5"
    // is Double 5.5. Empty adds nothing, yet SmallInt still widens beside it.
    const ArithmeticCase cases[] = {
        {Int(1), Int(2), Int(3)},
        {Small(1), Small(2), Int(3)},
        {Variant::FromByte(200), Variant::FromByte(100), Int(300)},
        {Int(INT32_MAX), Int(1), Variant::FromInt64(int64_t(INT32_MAX) + 1)},
        {Int(INT32_MIN), Int(-1), Variant::FromInt64(int64_t(INT32_MIN) - 1)},
        {Variant::FromInt64(5), Int(1), Variant::FromInt64(6)},
        {Variant::FromInt64(INT64_MAX), Int(1), Variant(9223372036854775808.0)},
        {Variant(true), Int(1), Int(0)},
        {Variant(true), Variant(true), Int(-2)},
        {Cur(15000), Int(2), Cur(35000)},
        {Cur(15000), Cur(1), Cur(15001)},
        {Small(-1), Cur(10000), Cur(0)},
        {Cur(15000), Variant(0.5), Variant(2.0)},
        {Variant(1.5f), Variant(1.5f), Variant(3.0)},
        {Int(1), Variant(0.5), Variant(1.5)},
        {Variant::FromDate(36892), Int(1), Variant::FromDate(36893)},
        {Variant::FromDate(36892), Variant(0.5), Variant::FromDate(36892.5)},
        {Int(1), Variant::FromDate(36892), Variant::FromDate(36893)},
        {Variant::FromDate(1), Cur(5000), Variant::FromDate(1.5)},
        {Str("ab"), Str("cd"), Str("abcd")},
        {Variant::FromOleStr("ab"), Variant::FromOleStr("cd"), Variant::FromOleStr("abcd")},
        {Variant::FromOleStr("ab"), Str("cd"), Str("abcd")},
        {Str("2"), Int(3), Int(5)},
        {Int(3), Str("2.5"), Variant(5.5)},
        {Str("1.5"), Cur(10000), Cur(25000)},
        {Str("1"), Variant::FromDate(36892), Variant::FromDate(36893)},
        {Variant(), Int(5), Int(5)},
        {Small(5), Variant(), Int(5)},
        {Variant(), Str("x"), Str("x")},
        {Variant(), Cur(7), Cur(7)},
        {Variant(), Variant(), Variant()},
    };
    for (const ArithmeticCase& c : cases)
        EXPECT_TRUE(SameVariant(c.a + c.b, c.expected))
            << c.a.DebugText().toStdString() << " + " << c.b.DebugText().toStdString();
}

TEST_F(VariantTest, NullInArithmeticGivesNull) {
    // Null has to be noticed before any conversion or zero check. Otherwise "abc" would raise a
    // cast error, and Null divided by Empty, which counts as 0, would raise a division by zero.
    // Both operand orders are tried because either side can be the Null.
    const Variant others[] = {Int(1), Str("x"), Variant(), Cur(1), Variant::Null(), Str("abc")};
    for (const Variant& v : others) {
        EXPECT_TRUE((Variant::Null() + v).IsNull()) << v.DebugText().toStdString();
        EXPECT_TRUE((v + Variant::Null()).IsNull()) << v.DebugText().toStdString();
        EXPECT_TRUE((Variant::Null() / v).IsNull()) << v.DebugText().toStdString();
        EXPECT_TRUE((v / Variant::Null()).IsNull()) << v.DebugText().toStdString();
    }
}

TEST_F(VariantTest, AdditionErrors) {
    // The message names Double although the other operand is an Integer: next to an integer, text
    // is read as a Double, so that "2.5" can keep its fraction.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { return Str("abc") + Int(1); }),
              "Could not convert variant 'abc' of type (String) into type (Double)");
    // Next to Currency the text is read as Currency, which keeps the sum exact.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { return Cur(1) + Str("x"); }),
              "Could not convert variant 'x' of type (String) into type (Currency)");
    // Unlike the integers, Currency has no wider type to move to. Int(1) adds 10000 in scaled
    // units to INT64_MAX, so the sum is refused instead of becoming a Double.
    EXPECT_EQ(MessageOf<EVariantError>([] { return Cur(INT64_MAX) + Int(1); }),
              "Variant overflow: '922337203685477.5807' (Currency) + '1' (Integer) leaves the "
              "currency range");
    // Even an empty array is refused; the type decides, not the number of elements.
    EXPECT_EQ(MessageOf<EVariantError>([] { return Variant::FromArray({}) + Int(1); }),
              "Invalid variant operation: addition of type (Array of Variant) and type (Integer)");
}

TEST_F(VariantTest, DivisionGivesADouble) {
    // Operands are taken as numbers, whatever their types, and the quotient is a Double even when
    // it is whole. So "9" / "3" is 3.0, though + would join the same texts, and a Date divided by
    // 2 is no longer a Date. In Cur(10000) / 4 the Currency counts as 1, not as 10000, which gives
    // 0.25.
    const ArithmeticCase cases[] = {
        {Int(7), Int(2), Variant(3.5)},
        {Small(-1), Int(4), Variant(-0.25)},
        {Cur(10000), Int(4), Variant(0.25)},
        {Cur(30000), Cur(20000), Variant(1.5)},
        {Variant::FromDate(36892), Int(2), Variant(18446.0)},
        {Str("9"), Str("3"), Variant(3.0)},
        {Variant(), Int(5), Variant(0.0)},
        {Variant(true), Int(2), Variant(-0.5)},
        {Variant(1.0f), Variant(4.0), Variant(0.25)},
    };
    for (const ArithmeticCase& c : cases)
        EXPECT_TRUE(SameVariant(c.a / c.b, c.expected))
            << c.a.DebugText().toStdString() << " / " << c.b.DebugText().toStdString();
}

TEST_F(VariantTest, DivisionByZeroRaises) {
    // Zero is recognised after conversion, so Empty, the text "0" and False all count as zero
    // divisors.
    const Variant zeros[] = {Int(0), Variant(0.0), Cur(0), Variant(), Str("0"), Variant(false)};
    for (const Variant& zero : zeros) {
        EXPECT_EQ(MessageOf<EZeroDivide>([&] { return Int(1) / zero; }),
                  "Floating point division by zero")
            << zero.DebugText().toStdString();
        // 0 / 0 raises the same error, where plain floating-point division would quietly give NaN.
        EXPECT_EQ(MessageOf<EZeroDivide>([&] { return Int(0) / zero; }),
                  "Floating point division by zero");
    }
    // Text that can't be read raises the cast error, so it is not mistaken for a zero divisor.
    EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { return Int(1) / Str("x"); }),
              "Could not convert variant 'x' of type (String) into type (Double)");
}

} // namespace pivra
