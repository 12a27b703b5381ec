// Binning of a cube dimension: the date bins with and without a fiscal start,
// set binning, the bin types and their errors, start values, bin ranges and the
// display text of values.

#include "arrays/customarray.h"
#include "dimmap/binning.h"
#include "dimmap/cubedim.h"
#include "dimmap/dimmapmessages.h"
#include "dimmap/dimmaptestsupport.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

// Each test runs on items added to FMap and never deletes them itself. The helpers keep the order
// of setup calls in one place.
class Binning : public TFixedSettingsTest {
protected:
    // A new item of a date field with the given bin type and fiscal start (0 for
    // none).
    TCubeDim* DateItem(TBinType Type, TDateTime Start) {
        // The field type is set first because SetBinType checks date bin types against it.
        TCubeDim* item = FMap.Add();
        item->SetFieldType(ftDateTime);
        item->SetBinType(Type);
        // With 0 the setter is not called at all, so the item keeps its default start and the
        // calendar year applies.
        if (Start != 0) item->SetStartDate(Start);
        return item;
    }
    // Leaves the bin type at its default, for tests that set it themselves or need an item without
    // binning.
    TCubeDim* ItemOf(TFieldType FieldType) {
        TCubeDim* item = FMap.Add();
        item->SetFieldType(FieldType);
        return item;
    }
    // BinValue changes its argument in place. Value is a copy, so the caller's variant stays as it
    // was. The item can still change: under set binning, a value found in no bin is added to the
    // other-values bin.
    static Variant Binned(TCubeDim& Item, Variant Value) {
        Item.BinValue(Value);
        return Value;
    }

    // Loops that add an item per case let the map grow, which does no harm because each case uses
    // only its own item.
    TCubeDims FMap;
};

// Expected is the bin value as BinValue stores it. A year is its 1 January, a month its first day,
// and a quarter is written as (year, Q, 1), so the fourth quarter of 2001 is 2001-04-01.
struct TDateBinCase {
    TBinType Type;
    TDateTime Start; // 0: no fiscal start
    TDateTime Date;
    TDateTime Expected;
};

TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

} // namespace

// Only month and day of the start count, so a start in 2000 also applies to dates in 2001. A
// fiscal year is named after the calendar year in which it ends: from 1 July, 2001-07-01 already
// belongs to 2002. Quarters count from the start month: with a February start, January is 11
// months in, 11 / 3 = 3, and that is the fourth quarter.
TEST_F(Binning, DateBinsWithAndWithoutAFiscalStart) {
    const TDateBinCase cases[] = {
        // Calendar years.
        {binYear, 0, D(2001, 3, 15), D(2001, 1, 1)},
        {binYear, 0, D(2001, 12, 31), D(2001, 1, 1)},
        {binYear, D(2000, 1, 1), D(2001, 12, 31), D(2001, 1, 1)}, // 1 January is no shift
        // Fiscal years from 1 July: month first, then day.
        {binYear, D(2000, 7, 1), D(2001, 6, 30), D(2001, 1, 1)},
        {binYear, D(2000, 7, 1), D(2001, 7, 1), D(2002, 1, 1)},
        {binYear, D(2000, 7, 15), D(2001, 7, 14), D(2001, 1, 1)},
        {binYear, D(2000, 7, 15), D(2001, 7, 15), D(2002, 1, 1)},
        {binYear, D(2000, 7, 15), D(2001, 8, 1), D(2002, 1, 1)},
        // The time of day does not matter.
        {binYear, D(2000, 7, 1), D(2001, 6, 30) + 0.99, D(2001, 1, 1)},
        // Months keep their month and take the fiscal year.
        {binMonth, 0, D(2001, 8, 15), D(2001, 8, 1)},
        {binMonth, D(2000, 7, 1), D(2001, 8, 15), D(2002, 8, 1)},
        {binMonth, D(2000, 7, 1), D(2001, 3, 15), D(2001, 3, 1)},
        {binMonth, D(2000, 7, 20), D(2001, 7, 19), D(2001, 7, 1)},
        {binMonth, D(2000, 7, 20), D(2001, 7, 20), D(2002, 7, 1)},
        // Quarters: (year, Q, 1).
        {binQuarter, 0, D(2001, 2, 15), D(2001, 1, 1)},
        {binQuarter, 0, D(2001, 11, 20), D(2001, 4, 1)},
        {binQuarter, 0, D(2001, 4, 1), D(2001, 2, 1)},
        {binQuarter, D(2000, 2, 1), D(2001, 1, 10), D(2001, 4, 1)},
        {binQuarter, D(2000, 2, 1), D(2001, 2, 10), D(2002, 1, 1)},
        {binQuarter, D(2000, 10, 1), D(2001, 10, 5), D(2002, 1, 1)},
        {binQuarter, D(2000, 10, 1), D(2001, 9, 5), D(2001, 4, 1)},
        {binQuarter, D(2000, 10, 1), D(2001, 12, 31), D(2002, 1, 1)},
        {binQuarter, D(2000, 10, 1), D(2001, 1, 1), D(2001, 2, 1)},
        // Only the month decides the fiscal year of a quarter.
        {binQuarter, D(2000, 10, 20), D(2001, 10, 5), D(2002, 1, 1)},
        {binQuarter, D(2000, 1, 1), D(2001, 11, 20), D(2001, 4, 1)},
    };
    for (const TDateBinCase& c : cases) {
        TCubeDim* item = DateItem(c.Type, c.Start);
        const Variant result = Binned(*item, Variant::FromDate(c.Date));
        // The bin must still be a date variant, because the date patterns from BinFormat are
        // applied to it.
        EXPECT_EQ(result.VarType(), varDate);
        // Comparing texts makes a failure show readable dates instead of day numbers.
        EXPECT_EQ(DateText(result), DateText(Variant::FromDate(c.Expected)))
            << "bin " << c.Type << " start " << DateText(Variant::FromDate(c.Start)) << " date "
            << DateText(Variant::FromDate(c.Date));
    }
}

// The quarter pattern prints the month of the bin value as the quarter number. 2001-11-20 is
// binned to 2001-04-01, its month is 4, and the text is "Q4, 2001". The same pattern on an
// unbinned date would print the real month.
TEST_F(Binning, BinFormatsShowTheBins) {
    const struct {
        TBinType Type;
        const char* Format;
        TDateTime Date;
        const char* Text;
    } cases[] = {
        {binYear, "yyyy", D(2001, 3, 15), "2001"},
        {binQuarter, "\"Q\"m, yyyy", D(2001, 2, 15), "Q1, 2001"},
        {binQuarter, "\"Q\"m, yyyy", D(2001, 11, 20), "Q4, 2001"},
        {binMonth, "mmm, yyyy", D(2001, 3, 15), "Mar, 2001"},
    };
    for (const auto& c : cases) {
        TCubeDim* item = DateItem(c.Type, 0);
        EXPECT_EQ(item->BinFormat(), c.Format) << c.Type;
        EXPECT_TRUE(item->IsBinned());
        const Variant bin = Binned(*item, Variant::FromDate(c.Date));
        EXPECT_EQ(FormatVariant(bin, item->BinFormat(), TFormatSettings::Fixed()), c.Text);
    }
}

// The date bins look at the variant's type and convert nothing. Neither a text that reads like a
// date nor a number that could be a day count is binned.
TEST_F(Binning, ValuesThatAreNotDatesPassTheDateBinsUnchanged) {
    const Variant values[] = {Variant("2001-03-15"), Variant(int32_t(37000)), Variant(37000.5),
                              Variant::Null(), Variant()};
    for (TBinType type : {binYear, binQuarter, binMonth}) {
        // A fiscal start is set so that the shift, too, is shown to leave such values alone.
        TCubeDim* item = DateItem(type, D(2000, 7, 1));
        for (const Variant& value : values) {
            const Variant result = Binned(*item, value);
            EXPECT_EQ(result.VarType(), value.VarType()) << value.DebugText().toStdString();
            // A null has no content to compare, so the type check above is enough for it.
            if (!value.IsNull()) {
                EXPECT_EQ(result, value) << value.DebugText().toStdString();
            }
        }
    }
}

// A date on a date field is not binned by itself: without a bin function BinValue leaves the day
// as it is.
TEST_F(Binning, AnItemWithoutBinFunctionLeavesValuesUnchanged) {
    TCubeDim* item = ItemOf(ftDateTime);
    EXPECT_FALSE(item->IsBinned());
    EXPECT_EQ(item->BinFunction(), nullptr);
    const Variant result = Binned(*item, DateValue(2001, 3, 15));
    EXPECT_EQ(DateText(result), "2001-03-15");
}

// SetBinType must check the field type before it touches anything. If it freed the bin data or
// replaced the function first, the error would leave an item with half of each binning.
TEST_F(Binning, DateBinTypesNeedADateFieldAndKeepTheStateOnError) {
    // ftTime is refused as well, since a time has no year, quarter or month to bin by.
    const TFieldType refused[] = {ftInteger, ftString, ftFloat, ftCurrency, ftTime, ftBoolean};
    for (TFieldType field : refused) {
        for (TBinType type : {binYear, binQuarter, binMonth}) {
            // Start from set binning with a member, so that every part of the state
            // is visible.
            TCubeDim* item = ItemOf(field);
            // Set binning is accepted for each of these field types, so it can serve as the state
            // to be kept.
            item->SetBinType(binSet);
            item->BinData()->AddValue("A", Variant("x"));
            TBinData* bins = item->BinData();
            try {
                item->SetBinType(type);
                ADD_FAILURE() << "no error for bin type " << type << " on field type " << field;
            } catch (const ECacheError& e) {
                EXPECT_EQ(e.Message(), "The bin type does not match the fieldtype.");
            }
            EXPECT_EQ(item->BinType(), binSet);
            EXPECT_EQ(item->BinFunction(), &BinBySet);
            // The same object, not an equal one rebuilt after the error.
            EXPECT_EQ(item->BinData(), bins);
            EXPECT_EQ(item->BinData()->TotalValueCount(), 1);
            EXPECT_TRUE(item->BinFormat().isEmpty());
        }
    }
    // An unknown field type is accepted along with the two date types.
    for (TFieldType field : {ftUnknown, ftDate, ftDateTime}) {
        TCubeDim* item = ItemOf(field);
        EXPECT_NO_THROW(item->SetBinType(binMonth)) << field;
        EXPECT_EQ(item->BinType(), binMonth);
    }
}

// Complements the test above with a current bin type that has a format, so a format overwritten
// before the check would show.
TEST_F(Binning, AFailedDateBinKeepsTheFormatOfTheCurrentBinType) {
    TCubeDim* item = DateItem(binQuarter, 0);
    // Changing the field type does not check or reset the bin type. The quarter binning stays
    // until the next SetBinType, which is what fails here.
    item->SetFieldType(ftInteger);
    EXPECT_THROW(item->SetBinType(binYear), ECacheError);
    EXPECT_EQ(item->BinType(), binQuarter);
    EXPECT_EQ(item->BinFormat(), "\"Q\"m, yyyy");
    EXPECT_EQ(item->BinFunction(), &BinByQuarter);
    // binNone is always allowed and clears the format.
    item->SetBinType(binNone);
    EXPECT_TRUE(item->BinFormat().isEmpty());
    EXPECT_EQ(item->BinFunction(), nullptr);
    EXPECT_FALSE(item->IsBinned());
}

// Setting the current bin type again must do nothing. Otherwise a repeated binSet would replace
// the bin data and lose its members.
TEST_F(Binning, SetBinTypeChangesOnlyOnANewTypeAndDoesNotMarkTheItem) {
    TCubeDim* item = ItemOf(ftInteger);
    // SetFieldType has marked the item, so the flag is cleared to make the last check meaningful.
    item->SetModified(false);
    item->SetBinType(binSet);
    item->BinData()->AddValue("A", Variant(int32_t(1)));
    TBinData* bins = item->BinData();
    item->SetBinType(binSet); // the same type: the bin data survives
    EXPECT_EQ(item->BinData(), bins);
    EXPECT_EQ(item->BinData()->TotalValueCount(), 1);
    EXPECT_FALSE(item->Modified());
}

// Switching to binCustom keeps whatever function and format were there, so the item goes on
// binning as before. Bin data belongs to set binning and is freed, so BinBySet has to cope with
// having none.
TEST_F(Binning, CustomBinningKeepsTheFunctionAndFormatButFreesTheBinData) {
    TCubeDim* month = DateItem(binMonth, 0);
    month->SetBinType(binCustom);
    EXPECT_EQ(month->BinFunction(), &BinByMonth);
    EXPECT_EQ(month->BinFormat(), "mmm, yyyy");
    EXPECT_EQ(DateText(Binned(*month, DateValue(2001, 3, 15))), "2001-03-01");

    TCubeDim* set = ItemOf(ftInteger);
    set->SetBinType(binSet);
    set->SetStartValue("1001");
    set->SetBinType(binCustom);
    EXPECT_EQ(set->BinData(), nullptr);
    EXPECT_EQ(set->BinFunction(), &BinBySet);
    // Without bin data the set function leaves values as they are.
    EXPECT_EQ(Binned(*set, Variant(int32_t(1001))), Variant(int32_t(1001)));
    // IsBinned does not depend on bin data: it is true here although the values pass through
    // unchanged.
    EXPECT_TRUE(set->IsBinned());
}

// A start value turns set binning into one value against the rest. The text is converted to the
// field's type and becomes the only member of the "SingleValue" bin. The other-values bin does not
// exist until a value needs it.
TEST_F(Binning, SetBinningByStartValueHoldsOneValueAgainstAllOthers) {
    TCubeDim* item = ItemOf(ftInteger);
    item->SetBinType(binSet);
    item->SetStartValue("1001");
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(item->BinData(), nullptr);
    // The reference stays valid below because binning adds to this object and does not replace it.
    TBinData& bins = *item->BinData();
    ASSERT_EQ(bins.BinCount(), 1);
    EXPECT_EQ(bins.BinName(0), "SingleValue");
    EXPECT_EQ(bins.BinArray(0).DataType(), varInteger);

    EXPECT_EQ(Binned(*item, Variant(int32_t(1001))), Variant("SingleValue"));
    // Out of order and with 1005 twice, to show that the other-values bin sorts its members and
    // stores each one once.
    const int32_t others[] = {1005, 1002, 1005, 1003};
    for (int32_t v : others)
        EXPECT_EQ(Binned(*item, Variant(v)), Variant(QStringLiteral("其他值")));

    ASSERT_EQ(bins.BinCount(), 2);
    EXPECT_EQ(bins.BinName(1), QStringLiteral("其他值"));
    Variant members;
    bins.GetBinValues(QStringLiteral("其他值"), members);
    ASSERT_TRUE(members.IsArray());
    // A high bound of 2 means three members: 1002, 1003 and 1005.
    ASSERT_EQ(members.ArrayHighBound(), 2);
    EXPECT_EQ(members[0], Variant(int32_t(1002)));
    EXPECT_EQ(members[1], Variant(int32_t(1003)));
    EXPECT_EQ(members[2], Variant(int32_t(1005)));
    // A value already in the other-values bin is recognised there.
    EXPECT_EQ(Binned(*item, Variant(int32_t(1003))), Variant(QStringLiteral("其他值")));
    // Still three, so binning 1003 again did not add it again.
    EXPECT_EQ(bins.BinValueCount(QStringLiteral("其他值")), 3);
}

// A Boolean bin holds its members as stored codes: True is found as True, and a null (whose
// conversion to a Boolean is True) is no member of the True bin.
TEST_F(Binning, SetBinningOfABooleanFindsTrueAndFalseAndKeepsNullsOut) {
    // With False chosen, True goes to the other values. With True chosen, a null tested by its
    // conversion would wrongly match, so both directions are checked.
    for (const bool chosen : {true, false}) {
        TCubeDim* item = ItemOf(ftBoolean);
        item->SetBinType(binSet);
        // The text is converted to a Boolean because of the field type set above.
        item->SetStartValue(chosen ? "True" : "False");
        SCOPED_TRACE(chosen ? "True" : "False");
        EXPECT_EQ(Binned(*item, Variant(chosen)), Variant("SingleValue"));
        EXPECT_EQ(Binned(*item, Variant(!chosen)), Variant(QStringLiteral("其他值")));
        EXPECT_EQ(Binned(*item, Variant::Null()), Variant(QStringLiteral("其他值")));
    }
}

// The bins are tried in index order, and each try converts the value to that bin's type. The order
// therefore affects the result: "seven" is found in "Texts" before it reaches "Numbers", where it
// could not be converted.
TEST_F(Binning, SetBinningConvertsTheValueToEachBinsTypeAndKeepsTheConversion) {
    TCubeDim* item = ItemOf(ftString);
    item->SetBinType(binSet);
    TBinData& bins = *item->BinData();
    // AddBin fixes a bin's type before it has members, which is how one item gets bins of three
    // different types.
    bins.AddBin("Texts", varString);
    bins.AddValueAt(0, Variant("seven"));
    bins.AddBin("Numbers", varInteger);
    bins.AddValueAt(1, Variant(int32_t(7)));
    bins.AddBin("Reals", varDouble);
    bins.AddValueAt(2, Variant(2.5));
    EXPECT_EQ(Binned(*item, Variant("seven")), Variant("Texts"));
    // "7" is not in "Texts" and becomes the integer 7 for the next bin, where it matches.
    EXPECT_EQ(Binned(*item, Variant("7")), Variant("Numbers"));
    EXPECT_EQ(Binned(*item, Variant(7.0)), Variant("Numbers"));
    // The value converted for one bin is what the later bins see: 2.5 becomes the integer 2 for
    // "Numbers", then the double 2.0 for "Reals", and reaches the other-values bin as 2.0.
    EXPECT_EQ(Binned(*item, Variant(2.5)), Variant(QStringLiteral("其他值")));
    Variant member;
    bins.GetBinValue(QStringLiteral("其他值"), 0, member);
    EXPECT_EQ(member.VarType(), varDouble);
    // The stored member is the converted 2.0 and no longer the 2.5 that was passed in.
    EXPECT_EQ(member.AsDouble(), 2.0);
    // A value that does not convert for a bin propagates the conversion error.
    EXPECT_THROW(Binned(*item, Variant("eight")), EVariantError);
    // The three members added above plus the 2.0. "eight" failed during the search and was not
    // stored.
    EXPECT_EQ(bins.TotalValueCount(), 4);
}

TEST_F(Binning, StartValuesOfSetBinning) {
    TCubeDim* item = ItemOf(ftInteger);
    item->SetBinType(binSet);
    item->SetStartValue("1001");
    item->SetStartValue("1002"); // a new start value discards the earlier bins
    ASSERT_EQ(item->BinData()->BinCount(), 1);
    EXPECT_EQ(item->BinData()->TotalValueCount(), 1);
    EXPECT_EQ(Binned(*item, Variant(int32_t(1002))), Variant("SingleValue"));
    // This adds the other-values bin, so the item has two bins for the checks that follow.
    EXPECT_EQ(Binned(*item, Variant(int32_t(1001))), Variant(QStringLiteral("其他值")));
    EXPECT_EQ(item->StartValue(), "1002");

    // An empty text is stored and leaves the bins alone.
    item->SetStartValue("");
    EXPECT_TRUE(item->StartValue().isEmpty());
    EXPECT_EQ(item->BinData()->BinCount(), 2);

    // A text that does not convert is stored, raises, and leaves the bins alone.
    EXPECT_THROW(item->SetStartValue("abc"), EVariantError);
    // The text is stored before it is converted. After the error StartValue is "abc" while the
    // bins still belong to "1002", so the two no longer match.
    EXPECT_EQ(item->StartValue(), "abc");
    EXPECT_EQ(item->BinData()->BinCount(), 2);
    EXPECT_EQ(item->BinType(), binSet);
}

// With a date bin type the text sets the fiscal start. A valid text is stored again in its short
// form, without leading zeros.
TEST_F(Binning, StartValuesOfDateBinsAreReadAsShortDates) {
    TCubeDim* item = DateItem(binYear, 0);
    item->SetStartValue("07/01/2000");
    EXPECT_EQ(item->StartDate(), D(2000, 7, 1));
    EXPECT_EQ(item->StartValue(), "7/1/2000"); // rewritten in the normal form
    // 1 July is the first day of the new fiscal year, so the bin is already 2002.
    EXPECT_EQ(DateText(Binned(*item, DateValue(2001, 7, 1))), "2002-01-01");

    // An empty text is an error here, while set binning simply stores it.
    const QString bad[] = {"", "2000-07-01x", "13/45/2000"};
    for (const QString& text : bad) {
        try {
            item->SetStartValue(text);
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date").arg(text));
        }
        // As with set binning, the bad text is kept while the start date stays at the last valid
        // one.
        EXPECT_EQ(item->StartValue(), text);
        EXPECT_EQ(item->StartDate(), D(2000, 7, 1));
    }
}

// For binNone and binCustom the text is not interpreted. The same text would raise an error under
// a date bin type, or under binSet on this integer field.
TEST_F(Binning, StartValuesOfOtherBinTypesAreOnlyStored) {
    for (TBinType type : {binNone, binCustom}) {
        TCubeDim* item = ItemOf(ftInteger);
        item->SetBinType(type);
        item->SetStartValue("not a date");
        EXPECT_EQ(item->StartValue(), "not a date");
        EXPECT_EQ(item->StartDate(), 0);
        EXPECT_EQ(item->BinData(), nullptr);
    }
}

TEST_F(Binning, SetStartDateWritesTheShortDateText) {
    TCubeDim* item = DateItem(binMonth, 0);
    // A date counts days, with 36526 for 2000-01-01. Adding 366 + 365 + 365 days gives 37622,
    // which is 2003-01-01.
    item->SetStartDate(37622);
    EXPECT_EQ(item->StartDate(), 37622.0);
    EXPECT_EQ(item->StartValue(), "1/1/2003");
}

// The range is a two-element array of the given date and that date moved on by one year, three
// months or one month. A month range from December ends on 1 January of the next year.
TEST_F(Binning, BinRangesOfDateBins) {
    const struct {
        TBinType Type;
        TDateTime Value;
        TDateTime End;
    } cases[] = {
        {binYear, D(2001, 1, 1), D(2002, 1, 1)},    {binQuarter, D(2001, 1, 1), D(2001, 4, 1)},
        {binQuarter, D(2001, 4, 1), D(2001, 7, 1)}, {binMonth, D(2001, 3, 1), D(2001, 4, 1)},
        {binMonth, D(2001, 12, 1), D(2002, 1, 1)},
    };
    for (const auto& c : cases) {
        TCubeDim* item = DateItem(c.Type, 0);
        Variant range;
        item->GetBinRange(Variant::FromDate(c.Value), range);
        // The bounds and elements read below need an array, so the test stops here without one.
        ASSERT_TRUE(range.IsArray()) << c.Type;
        EXPECT_EQ(range.ArrayLowBound(), 0);
        ASSERT_EQ(range.ArrayHighBound(), 1);
        EXPECT_EQ(range[0].VarType(), varDate);
        EXPECT_EQ(DateText(range[0]), DateText(Variant::FromDate(c.Value)));
        EXPECT_EQ(range[1].VarType(), varDate);
        EXPECT_EQ(DateText(range[1]), DateText(Variant::FromDate(c.End))) << c.Type;
    }
}

// Where there is no range to give, the out value is overwritten with a byte 0. Callers must check
// for an array before they index the result.
TEST_F(Binning, BinRangesThatAreTheByteZero) {
    const struct {
        const char* Title;
        TBinType Type;
        TFieldType Field;
        Variant Value;
    } cases[] = {
        {"a date bin of a value that is not a date", binYear, ftDateTime, Variant(int32_t(2001))},
        {"no binning", binNone, ftDateTime, DateValue(2001, 1, 1)},
        {"custom binning", binCustom, ftInteger, Variant(int32_t(5))},
    };
    for (const auto& c : cases) {
        TCubeDim* item = ItemOf(c.Field);
        item->SetBinType(c.Type);
        // Preset with a text, so the checks prove that GetBinRange wrote the variant.
        Variant range("untouched");
        item->GetBinRange(c.Value, range);
        // The type is checked too, because AsInteger would also give 0 for a zero of another type.
        EXPECT_EQ(range.VarType(), varByte) << c.Title;
        EXPECT_EQ(range.AsInteger(), 0) << c.Title;
    }
}

// For set binning the value passed in is a bin's name, and the range is the array of its members.
TEST_F(Binning, BinRangesOfSetBinningAreTheMembers) {
    TCubeDim* item = ItemOf(ftInteger);
    item->SetBinType(binSet);
    item->SetStartValue("1001");
    Variant range;
    item->GetBinRange(Variant("SingleValue"), range);
    ASSERT_TRUE(range.IsArray());
    ASSERT_EQ(range.ArrayHighBound(), 0);
    EXPECT_EQ(range[0], Variant(int32_t(1001)));

    // An unknown bin name leaves the out value alone, unlike the byte 0 of the cases above.
    Variant untouched("kept");
    item->GetBinRange(Variant("NoSuchBin"), untouched);
    EXPECT_EQ(untouched, Variant("kept"));
}

// Currency is built from ten-thousandths: 25000 is 2.5 and 12345678 is 1234.5678. The fraction of
// a date is the time of day, so 0.25 is 6:00 AM, and without a pattern the time is shown only when
// there is one. A 16-bit integer and a single float ignore the pattern, although they are numbers.
TEST(FormatVariant, FormatsNumbersCurrencyAndDatesByPatternAndTheRestAsText) {
    const struct {
        Variant Value;
        const char* Format;
        const char* Text;
    } cases[] = {
        {Variant(int32_t(1234567)), "#,##0", "1,234,567"},
        {Variant(int32_t(42)), "", "42"},
        {Variant(2.5), "0.00", "2.50"},
        {Variant(2.5), "", "2.5"},
        {Variant::FromCurrency(25000), "0.000", "2.500"},
        {Variant::FromCurrency(12345678), "", "1234.5678"},
        {DateValue(2001, 3, 15), "mmm, yyyy", "Mar, 2001"},
        {DateValue(2001, 3, 15), "", "3/15/2001"},
        {Variant::FromDate(EncodeDate(2001, 3, 15) + 0.25), "", "3/15/2001 6:00:00 AM"},
        // Other types ignore the format.
        {Variant(int16_t(5)), "0.00", "5"},
        {Variant(1.5f), "0.00", "1.5"},
        {Variant("abc"), "0.00", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatVariant(c.Value, c.Format, TFormatSettings::Fixed()), c.Text)
            << c.Value.DebugText().toStdString() << " with '" << c.Format << "'";
}

} // namespace pivra
