// How a definition renders a value: the format kind its data type chooses, display formats, the
// general and currency defaults, dates and times, Booleans.

#include "cubetesting.h"

#include "cube/aggdefinition.h"
#include "cube/fielddefinition.h"
#include "platform/datetime.h"

namespace pivra {

namespace {

// Each field type is paired with the kind it must choose, so the types that end in fkVariant are
// stated expectations too: ftLargeint is one of them, although ftAutoInc counts as fkInteger.
TEST(FormatKind, FollowsTheDataType) {
    struct TCase {
        TFieldType DataType;
        TFormatKind Kind;
    } cases[] = {
        {ftUnknown, fkVariant}, {ftString, fkString},     {ftSmallint, fkInteger},
        {ftInteger, fkInteger}, {ftWord, fkInteger},      {ftBoolean, fkBoolean},
        {ftFloat, fkFloat},     {ftCurrency, fkCurrency}, {ftBCD, fkCurrency},
        {ftDate, fkDate},       {ftTime, fkTime},         {ftDateTime, fkDateTime},
        {ftBytes, fkVariant},   {ftVarBytes, fkVariant},  {ftAutoInc, fkInteger},
        {ftBlob, fkVariant},    {ftMemo, fkVariant},      {ftLargeint, fkVariant},
    };
    for (const TCase& c : cases) {
        // A new definition for each row keeps the kind chosen for one type from carrying over to
        // the next.
        TFieldDefinition definition;
        definition.SetDataType(c.DataType);
        EXPECT_EQ(definition.FormatKind(), c.Kind) << "field type " << int(c.DataType);
        EXPECT_EQ(definition.DataType(), c.DataType);
    }
}

struct TFormatCase {
    // Becomes the suffix of the generated test's name, so it has to be unique among the rows and
    // hold only letters, digits and underscores.
    const char* Name;
    TFieldType DataType;
    QString DisplayFormat;
    int32_t Precision;
    Variant Value;
    QString Text;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TFormatCase; without it a failure would print the struct as raw bytes.
void PrintTo(const TFormatCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Date and Time must stay above FormatCases: the table reads them while it is initialized, and
// objects of one source file are initialized in the order they are written.
const TDateTime Date = EncodeDate(2001, 3, 15);
const TDateTime Time = EncodeTime(13, 30, 5, 0);

// Currency values are integers scaled by 10,000, so 12345000 is 1,234.50 and -15000 is -1.50. The
// "Q"m pattern prints the month number as the quarter, which is why the March date reads Q3.
const TFormatCase FormatCases[] = {
    {"FloatInTheGeneralFormat", ftFloat, "", 15, 1234.5, "1234.5"},
    {"FloatGeneralSwitchesToAnExponentOfTwoDigits", ftFloat, "", 15, 1.5e20, "1.5E20"},
    {"FloatWithFewerDigits", ftFloat, "", 4, 2.0 / 3, "0.6667"},
    {"FloatByItsDisplayFormat", ftFloat, "#,##0.00", 15, 1234.5, "1,234.50"},
    {"FloatWithoutPrecisionTakesFifteenDigits", ftFloat, "", 0, 1.0 / 3, "0.333333333333333"},
    {"CurrencyInTheCurrencyFormat", ftCurrency, "", 15, Variant::FromCurrency(12345000),
     "$1,234.50"},
    {"NegativeCurrency", ftCurrency, "", 15, Variant::FromCurrency(-15000), "($1.50)"},
    {"CurrencyByItsDisplayFormat", ftCurrency, "0.0", 15, Variant::FromCurrency(12345000),
     "1234.5"},
    {"BcdWithoutPrecisionIsStillCurrency", ftBCD, "", 0, Variant::FromCurrency(12345000),
     "$1,234.50"},
    {"AnAverageOfCurrencyShowsAsCurrency", ftCurrency, "", 15, 2.5, "$2.50"},
    {"DateDefault", ftDate, "", 0, Variant::FromDate(Date), "3/15/2001"},
    {"DateByItsDisplayFormat", ftDate, "yyyy", 0, Variant::FromDate(Date), "2001"},
    {"QuarterBinFormat", ftDate, "\"Q\"m, yyyy", 0, Variant::FromDate(EncodeDate(2001, 3, 1)),
     "Q3, 2001"},
    {"TimeDefault", ftTime, "", 0, Variant::FromDate(Time), "1:30:05 PM"},
    {"DateTimeDefault", ftDateTime, "", 0, Variant::FromDate(Date + Time), "3/15/2001 1:30:05 PM"},
    {"DateTimeByItsDisplayFormat", ftDateTime, "yyyy-mm-dd hh:nn", 0,
     Variant::FromDate(Date + Time), "2001-03-15 13:30"},
    {"BooleanTrue", ftBoolean, "", 0, Variant::FromWord(65535), "True"},
    {"BooleanFalse", ftBoolean, "", 0, Variant::FromWord(0), "False"},
    {"StringAsItIs", ftString, "#,##0", 0, "Bob", "Bob"},
    {"IntegerIgnoresADisplayFormat", ftInteger, "#,##0.00", 0, 12345, "12345"},
    {"UnknownTypeAsAString", ftUnknown, "", 0, 2.5, "2.5"},
    {"NullIsEmpty", ftFloat, "", 15, Variant::Null(), ""},
};

// The expected texts contain dollar signs, comma separators and month-first dates, so the overload
// without settings can match them only while the current settings agree with
// TFormatSettings::Fixed().
class FormatValues : public TFixedSettingsTest,
                     public ::testing::WithParamInterface<TFormatCase> {};

TEST_P(FormatValues, RenderByTheDefinition) {
    const TFormatCase& c = GetParam();
    TFieldDefinition definition;
    definition.SetDataType(c.DataType);
    definition.DisplayFormat = c.DisplayFormat;
    definition.Precision = c.Precision;
    // Starting from a non-empty text shows that FormatValue overwrites its output; with an empty
    // start the null row would pass even if nothing were written.
    QString text = "unchanged";
    FormatValue(definition, c.Value, text);
    EXPECT_EQ(text, c.Text);
    // The overload with explicit settings gives the same text.
    QString explicitText;
    FormatValue(definition, c.Value, explicitText, TFormatSettings::Fixed());
    EXPECT_EQ(explicitText, c.Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatValues, ::testing::ValuesIn(FormatCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AggDefinition, TheAverageDividesAndADivisionByZeroGivesZero) {
    TAggDefinition average;
    // Before SetAverage there is no function to call and no operand, so these two checks must come
    // first.
    EXPECT_EQ(average.Combine(), nullptr);
    EXPECT_EQ(average.Operand(0), -1);
    // 300 does not fit in eight bits; an index cut to a byte would come back as 44.
    average.SetAverage(300, 7);
    EXPECT_EQ(average.Operand(0), 300) << "operands past 255 keep their index";
    EXPECT_EQ(average.Operand(1), 7);
    EXPECT_EQ(average.Operand(2), -1);
    // The arguments follow the operand order, dividend first: 7.5 / 3 = 2.5.
    EXPECT_DOUBLE_EQ(average.Combine()({Variant(7.5), Variant(int32_t(3))}).AsDouble(), 2.5);
    // The type is checked as well as the value, because the result must be a Double zero and not a
    // null or an integer.
    const Variant zero = average.Combine()({Variant(7.5), Variant(int32_t(0))});
    EXPECT_EQ(zero.VarType(), varDouble);
    EXPECT_EQ(zero.AsDouble(), 0);
    // 50000 is the currency value 5, so the result is 5 / 2 = 2.5; dividing the scaled integer
    // would give 25000.
    EXPECT_DOUBLE_EQ(
        average.Combine()({Variant::FromCurrency(50000), Variant(int32_t(2))}).AsDouble(), 2.5);
}

} // namespace

} // namespace pivra
