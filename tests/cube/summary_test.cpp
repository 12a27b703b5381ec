// A summary's row values: null rows of minima and maxima, counts over raw records, typed writes,
// and the memory a summary reports.

#include "cubetesting.h"

namespace pivra {

namespace {

// Each kind is checked twice, through the free function and through a summary. Only minimum,
// maximum and average have rules of their own; the other kinds listed, even unknown and plain
// dimensions, give trSum.
TEST(SummaryRows, TheTotalRuleFollowsTheKind) {
    struct TCase {
        TDimFlags Kind;
        TTotalRule Rule;
    } cases[] = {{dimSum, trSum},     {dimCount, trSum},    {dimAverage, trNone},
                 {dimMin, trMinimum}, {dimMax, trMaximum},  {dimGenericAgg, trSum},
                 {dimUnknown, trSum}, {dimDimension, trSum}};
    for (const TCase& c : cases) {
        EXPECT_EQ(TotalRuleOf(c.Kind), c.Rule) << "kind " << int(c.Kind);
        TSummary summary(1, ftFloat);
        // Kind is set after construction, so the rule has to be worked out from the current Kind
        // when asked for.
        summary.Kind = c.Kind;
        EXPECT_EQ(summary.TotalRule(), c.Rule);
    }
}

TEST(SummaryRows, MinimaAndMaximaRememberWhichRowsWereNull) {
    for (const TDimFlags kind : {dimMin, dimMax}) {
        TSummary summary(1, ftFloat);
        summary.Kind = kind;
        summary.SetValue(0, 1.5);
        summary.SetNull(1);
        summary.SetValue(2, Variant());
        EXPECT_FALSE(summary.IsNullRow(0));
        EXPECT_TRUE(summary.IsNullRow(1));
        EXPECT_TRUE(summary.IsNullRow(2)) << "Empty is null too";
        // Only rows 0 to 2 were written. Asking about a row far beyond them answers false instead
        // of raising.
        EXPECT_FALSE(summary.IsNullRow(99));
        EXPECT_TRUE(summary.HasNullRows());
        EXPECT_EQ(summary.GetValue(1).AsDouble(), 0) << "the value stored is the substitute";
        // A value written over a null row clears its mark.
        summary.SetFloat(1, 2.0);
        // Row 1 is cleared through the typed write and row 2 through the Variant write, so both
        // paths must drop the mark before HasNullRows turns false.
        summary.SetValue(2, 3.0);
        EXPECT_FALSE(summary.IsNullRow(1));
        EXPECT_FALSE(summary.IsNullRow(2));
        EXPECT_FALSE(summary.HasNullRows());
    }
    // Sums keep no marks: a null adds its substitute 0.
    TSummary sum(1, ftFloat);
    sum.SetNull(0);
    EXPECT_FALSE(sum.IsNullRow(0));
    EXPECT_FALSE(sum.HasNullRows());
}

TEST(SummaryRows, AllValuesNullWhenNothingButNullsWasStored) {
    TSummary summary(1, ftInteger);
    EXPECT_TRUE(summary.AllValuesNull()) << "no values at all";
    summary.SetNull(0);
    summary.SetNull(1);
    EXPECT_TRUE(summary.AllValuesNull());
    // A real 0 equals the substitute a null leaves behind, so the answer cannot be read off the
    // stored numbers; it depends on what was written.
    summary.SetInteger(2, 0);
    EXPECT_FALSE(summary.AllValuesNull());
    auto raw = TSummary::CreateRawCount(1);
    raw->SetNull(0);
    EXPECT_TRUE(raw->AllValuesNull()) << "a raw count of nulls counts zeros, yet had only nulls";
    raw->SetValue(1, "x");
    EXPECT_FALSE(raw->AllValuesNull());
}

TEST(SummaryRows, ARawCountStoresOnePerValueAndZeroPerNull) {
    auto raw = TSummary::CreateRawCount(4);
    EXPECT_EQ(raw->Kind, dimCount);
    EXPECT_TRUE(raw->CountsRawValues());
    EXPECT_EQ(raw->DataType(), varInteger);
    raw->SetValue(0, "text");
    raw->SetNull(1);
    // Zero amounts are still values: rows 2 and 3 count 1 each, while the Null in row 1 and the
    // Empty in row 5 count 0.
    raw->SetFloat(2, 0.0);
    raw->SetCurrency(3, 0);
    raw->SetInteger(4, -7);
    raw->SetValue(5, Variant());
    const int expected[] = {1, 0, 1, 1, 1, 0};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(raw->GetValue(row).AsInteger(), expected[row]) << "row " << row;
}

TEST(SummaryRows, TypedWritesStoreOrConvertToTheArraysType) {
    TSummary doubles(1, ftFloat);
    doubles.SetFloat(0, 2.5);
    doubles.SetInteger(1, 3);
    // Currency is passed as an integer in ten-thousandths, so 15000 becomes 1.5 here, and 1.25
    // written to the currency array below becomes 12500.
    doubles.SetCurrency(2, 15000);
    EXPECT_EQ(doubles.GetValue(0).AsDouble(), 2.5);
    EXPECT_EQ(doubles.GetValue(1).AsDouble(), 3.0);
    EXPECT_EQ(doubles.GetValue(2).AsDouble(), 1.5);
    TSummary integers(1, ftInteger);
    integers.SetInteger(0, 7);
    integers.SetFloat(1, 2.5); // rounds half to even
    EXPECT_EQ(integers.GetValue(0).AsInteger(), 7);
    EXPECT_EQ(integers.GetValue(1).AsInteger(), 2);
    TSummary amounts(1, ftCurrency);
    amounts.SetCurrency(0, 12345);
    amounts.SetFloat(1, 1.25);
    EXPECT_EQ(amounts.GetValue(0).AsCurrency(), 12345);
    EXPECT_EQ(amounts.GetValue(1).AsCurrency(), 12500);
    TSummary dates(1, ftDateTime);
    dates.SetFloat(0, 36000.5);
    EXPECT_EQ(dates.GetValue(0).VarType(), varDate);
    EXPECT_EQ(dates.GetValue(0).AsDate(), 36000.5);
    // Writing past the end is the arrays' range error.
    EXPECT_TRUE(Raises<EArrayError>([&] { amounts.SetCurrency(5, 1); }, IndexError(5)));
}

TEST(SummaryRows, MemoryUsageAddsTheCellIndexRowsOnceAttached) {
    TSummary summary(10, ftFloat);
    // Nothing has been written yet: the figure comes from the capacity, 10 doubles of 8 bytes.
    EXPECT_EQ(summary.MemoryUsage(), 10 * 8);
    TIndexInfo index;
    index.SetCapacity(100);
    // The index is a local, so the summary only borrows it. Its 100 reserved rows add 4 bytes
    // each: 80 + 400 = 480.
    summary.CellIndex = &index;
    EXPECT_EQ(summary.MemoryUsage(), 10 * 8 + 100 * 4);
    // The qualified call picks the base version, which counts the values alone even with an index
    // attached.
    EXPECT_EQ(summary.TCustomArray::MemoryUsage(), 10 * 8);
}

TEST(SummaryRows, AnUnsupportedTypeIsRefused) {
    // The constructor itself throws, so no object with an unsupported type ever exists.
    EXPECT_THROW(TSummary(1, ftBlob), EUnsupportedTypeError);
    EXPECT_THROW(TDimension(1, ftGraphic), EUnsupportedTypeError);
}

} // namespace

} // namespace pivra
