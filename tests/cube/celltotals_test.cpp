// How totals combine the detail cells under them, by summary kind and value type: sums, minima
// and maxima without nulls, counts over raw records and delivered counts, averages of totals.

#include "cubetesting.h"
#include "support/messageof.h"

#include "arrays/arraytesting.h"
#include "arrays/memoryguard.h"
#include "cube/celltotals.h"
#include "cube/summary.h"
#include "platform/datetime.h"

namespace pivra {

namespace {

// One dimension of values 0 .. n - 1, one row per value, one summary of the given kind and type.
struct TOneSummary {
    TOneSummary(TFieldType DataType, TDimFlags Kind, const std::vector<Variant>& Values) {
        B.AddDimension("D", ftInteger);
        B.AddSummary("S", DataType, Kind);
        for (size_t v = 0; v < Values.size(); ++v)
            B.AddRow({Variant(int32_t(v))}, {Values[v]});
        B.Build();
    }
    // The grand total, or nullopt when it reads as empty.
    std::optional<Variant> Total() {
        Variant value;
        if (!B.Cache.LookupCell(TCoord{-1}, *B.Cache.Summaries(0), value)) return std::nullopt;
        return value;
    }
    TCacheBuilder B;
};

struct TTotalCase {
    const char* Name;
    TFieldType DataType;
    TDimFlags Kind;
    std::vector<Variant> Values;
    std::optional<double> Total; // nullopt: reads as empty
    uint16_t TotalType;
};

void PrintTo(const TTotalCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const Variant Null = Variant::Null();

const TTotalCase TotalCases[] = {
    // Regression: minima and maxima used to be totalled as sums (5 + 2 + 9 = 16).
    {"MinimumOfDoubles", ftFloat, dimMin, {5.0, 2.0, 9.0}, 2, varDouble},
    {"MaximumOfDoubles", ftFloat, dimMax, {5.0, 2.0, 9.0}, 9, varDouble},
    {"MinimumOfIntegers", ftInteger, dimMin, {7, -3, 4}, -3, varInteger},
    {"MaximumOfCurrency",
     ftCurrency,
     dimMax,
     {Variant::FromCurrency(15000), Variant::FromCurrency(-1), Variant::FromCurrency(15001)},
     1.5001,
     varCurrency},
    // A minimum of 0 is a value, not an empty total.
    {"AMinimumOfZeroIsFound", ftInteger, dimMin, {0, 3}, 0, varInteger},
    // Nulls take no part: stored as 0, they would be the minimum.
    {"NullsTakeNoPartInAMinimum", ftFloat, dimMin, {Null, 4.0, Null, 6.0}, 4, varDouble},
    {"NullsTakeNoPartInAMaximum", ftInteger, dimMax, {Null, -4, -6}, -4, varInteger},
    {"OnlyNullsGiveAnEmptyMinimum", ftFloat, dimMin, {Null, Null}, std::nullopt, varInteger},
    // Sums: a zero sum is empty; integers add beyond 32 bits instead of wrapping.
    {"ASumOfDoubles", ftFloat, dimSum, {1.25, 2.5, Null}, 3.75, varDouble},
    {"AZeroSumIsEmpty", ftFloat, dimSum, {1.5, -1.5}, std::nullopt, varDouble},
    {"AnIntegerSumLeaves32Bits", ftInteger, dimSum, {2000000000, 2000000000}, 4e9, varInt64},
    {"ACurrencySumIsExact",
     ftCurrency,
     dimSum,
     {Variant::FromCurrency(1), Variant::FromCurrency(2), Variant::FromCurrency(3)},
     0.0006,
     varCurrency},
    // A delivered count is added up.
    {"ADeliveredCountAddsUp", ftInteger, dimCount, {3, 4, 0}, 7, varInteger},
};

class Totals : public ::testing::TestWithParam<TTotalCase> {};

TEST_P(Totals, CombineTheDetailCellsByTheSummarysKind) {
    const TTotalCase& c = GetParam();
    TOneSummary cube(c.DataType, c.Kind, c.Values);
    ASSERT_TRUE(IndexIsConsistent(cube.B.Cache, cube.B.Builders));
    const std::optional<Variant> total = cube.Total();
    ASSERT_EQ(total.has_value(), c.Total.has_value());
    if (!total) return;
    EXPECT_EQ(total->VarType(), c.TotalType);
    EXPECT_DOUBLE_EQ(total->AsDouble(), *c.Total);
    // Read again: the total kept since the first read.
    EXPECT_DOUBLE_EQ(cube.Total()->AsDouble(), *c.Total);
}

INSTANTIATE_TEST_SUITE_P(Cases, Totals, ::testing::ValuesIn(TotalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TotalsOfOtherTypes, DatesAddByVariantAdditionAndTheirNullsTakeNoPart) {
    const Variant d1 = Variant::FromDate(EncodeDate(2001, 1, 1));
    const Variant d2 = Variant::FromDate(EncodeDate(2001, 6, 1));
    TOneSummary earliest(ftDate, dimMin, {d2, Null, d1});
    ASSERT_TRUE(earliest.Total());
    EXPECT_EQ(earliest.Total()->VarType(), varDate);
    EXPECT_EQ(earliest.Total()->AsDate(), d1.AsDate()) << "the null date is not the earliest";
    TOneSummary sum(ftDate, dimSum, {Variant::FromDate(1.5), Null, Variant::FromDate(2.25)});
    ASSERT_TRUE(sum.Total());
    EXPECT_EQ(sum.Total()->VarType(), varDate);
    EXPECT_DOUBLE_EQ(sum.Total()->AsDate(), 3.75);
}

// Each detail fits the currency range, their total does not: the total is an overflow error (as
// the grouping store's merge raises it), never a sum that wrapped around; the details still read.
TEST(TotalsOfOtherTypes, ACurrencyTotalOutOfRangeIsAnOverflowError) {
    const int64_t big = std::numeric_limits<int64_t>::max() / 2 + 1;
    TOneSummary cube(
        ftCurrency, dimSum,
        {Variant::FromCurrency(big), Variant::FromCurrency(big), Variant::FromCurrency(-1)});
    EXPECT_EQ(MessageOf<EVariantError>([&] { cube.Total(); }), "Arithmetic overflow");
    Variant value;
    EXPECT_TRUE(cube.B.Cache.LookupCell(TCoord{1}, *cube.B.Cache.Summaries(0), value));
    EXPECT_EQ(value.AsCurrency(), big);
    TOneSummary inRange(
        ftCurrency, dimSum,
        {Variant::FromCurrency(big), Variant::FromCurrency(-big), Variant::FromCurrency(big - 1)});
    ASSERT_TRUE(inRange.Total());
    EXPECT_EQ(inRange.Total()->AsCurrency(), big - 1);
}

// A float total past the type's range became infinity: it is the overflow error, as a currency
// total's is; the details still read.
TEST(TotalsOfOtherTypes, AFloatTotalPastItsRangeIsAnOverflowError) {
    TOneSummary cube(ftFloat, dimSum, {Variant(1.5e308), Variant(1.5e308)});
    EXPECT_EQ(MessageOf<EVariantError>([&] { cube.Total(); }), "Arithmetic overflow");
    Variant value;
    EXPECT_TRUE(cube.B.Cache.LookupCell(TCoord{1}, *cube.B.Cache.Summaries(0), value));
    EXPECT_EQ(value.AsDouble(), 1.5e308);
}

// An integer summary holds 64 bits; a total past them is the overflow error, as a currency
// total's is, never a sum that wrapped around.
TEST(TotalsOfOtherTypes, AnIntegerTotalPast64BitsIsAnOverflowError) {
    const int64_t big = std::numeric_limits<int64_t>::max() / 2 + 1;
    TOneSummary cube(ftInteger, dimSum, {Variant::FromInt64(big), Variant::FromInt64(big)});
    EXPECT_EQ(MessageOf<EVariantError>([&] { cube.Total(); }), "Arithmetic overflow");
    Variant value;
    EXPECT_TRUE(cube.B.Cache.LookupCell(TCoord{1}, *cube.B.Cache.Summaries(0), value));
    EXPECT_EQ(value.VarType(), varInt64);
    EXPECT_EQ(value.AsInt64(), big);
}

// The totals kept since the last reset hold at most their budget, count what they hold in
// MemoryInUse, and give it all up rather than pass the memory limit. (They used to grow with
// every total read, outside the memory guard.)
TEST(KeptTotals, AreBoundedCountedAndGiveWayToTheMemoryLimit) {
    TSummary summary(1, ftFloat);
    const int64_t before = MemoryInUse();
    {
        TKeptTotals kept(10 * TKeptTotals::BytesPerTotal);
        for (int32_t cell = 0; cell < 25; ++cell)
            kept.Keep(summary, cell, {Variant(double(cell)), true});
        EXPECT_GT(kept.Count(), 0);
        EXPECT_LE(kept.Count(), 10);
        EXPECT_EQ(MemoryInUse() - before, kept.Count() * TKeptTotals::BytesPerTotal);
        ASSERT_NE(kept.Find(summary, 24), nullptr) << "the newest is kept";
        EXPECT_EQ(kept.Find(summary, 24)->Value.AsDouble(), 24);
        {
            TScopedMemoryLimit limit(MemoryInUse()); // no room for one more
            kept.Keep(summary, 99, {Variant(2.0), true});
            EXPECT_EQ(kept.Count(), 0) << "it gave up what it held";
            EXPECT_EQ(kept.Find(summary, 99), nullptr);
            EXPECT_EQ(MemoryInUse(), before);
        }
        kept.Keep(summary, 5, {Variant(3.0), true});
        EXPECT_EQ(kept.Count(), 1);
    }
    EXPECT_EQ(MemoryInUse(), before) << "the count goes back when the store goes";
}

// An average read from a field as it is (a query's AVG column) has no total: the average of
// all its records is not to be had from the averages of its cells, and their sum is none.
TEST(TotalsOfOtherTypes, ADeliveredAverageHasNoTotal) {
    TOneSummary cube(ftFloat, dimAverage, {2.5, 4.5});
    EXPECT_FALSE(cube.Total());
    Variant value;
    EXPECT_TRUE(cube.B.Cache.LookupCell(TCoord{1}, *cube.B.Cache.Summaries(0), value));
    EXPECT_EQ(value.AsDouble(), 4.5);
}

TEST(TotalsOfOtherTypes, ANullDetailOfAMinimumReadsAsEmpty) {
    TOneSummary cube(ftFloat, dimMin, {Null, 2.0});
    Variant value = Variant("unchanged");
    EXPECT_FALSE(cube.B.Cache.LookupCell(TCoord{0}, *cube.B.Cache.Summaries(0), value));
    EXPECT_TRUE(cube.B.Cache.LookupCell(TCoord{1}, *cube.B.Cache.Summaries(0), value));
    EXPECT_EQ(value.AsDouble(), 2.0);
    // A null detail of a sum reads as its substitute 0, as any other detail value.
    TOneSummary sums(ftFloat, dimSum, {Null, 2.0});
    EXPECT_TRUE(sums.B.Cache.LookupCell(TCoord{0}, *sums.B.Cache.Summaries(0), value));
    EXPECT_EQ(value.AsDouble(), 0.0);
}

// ---- Counts and averages

class CountsAndAverages : public ::testing::Test {
protected:
    // Region x Kind, four rows:
    //   A x  Price 10   Orders 1
    //   A y  Price null Orders 1
    //   B x  Price 30   Orders 2
    //   B y  Price 20   Orders 2
    void SetUp() override {
        B.AddDimension("Region", ftString);
        B.AddDimension("Kind", ftString);
        B.AddSummary("Price", ftFloat);              // map item 2: the sum
        B.AddRawCount("Price");                      // map item 3: non-null records
        B.AddSummary("Orders", ftInteger, dimCount); // map item 4: delivered counts
        B.AddAverage("Price", 2, 3);                 // sum / raw count
        B.AddAverage("Price", 2, 4);                 // sum / delivered count
        B.AddRow({"A", "x"}, {10.0, 10.0, 1});
        B.AddRow({"A", "y"}, {Null, Null, 1});
        B.AddRow({"B", "x"}, {30.0, 30.0, 2});
        B.AddRow({"B", "y"}, {20.0, 20.0, 2});
        B.Build();
    }
    Variant Read(int Summary, std::initializer_list<int> Coord) {
        B.Cache.SetCurrentSummary(Summary);
        Variant value;
        B.Cache.GetSummaryAsVariant(TCoord(Coord), value);
        return value;
    }
    TCacheBuilder B;
};

TEST_F(CountsAndAverages, ARawCountCountsTheRecordsWhoseValueIsNotNull) {
    EXPECT_EQ(Read(1, {0, -1}).AsInteger(), 1) << "A: one of two prices is null";
    EXPECT_EQ(Read(1, {-1, -1}).AsInteger(), 3);
    EXPECT_EQ(Read(1, {-1, 1}).AsInteger(), 1);
    EXPECT_EQ(B.Cache.Summaries(1)->DataType(), varInteger);
    EXPECT_FALSE(B.Cache.Summaries(1)->AllValuesNull());
}

TEST_F(CountsAndAverages, ADeliveredCountIsAddedUp) {
    EXPECT_EQ(Read(2, {0, -1}).AsInteger(), 2);
    EXPECT_EQ(Read(2, {-1, -1}).AsInteger(), 6);
}

TEST_F(CountsAndAverages, AnAverageIsTheTotalSumOverTheTotalCountAtEveryLevel) {
    // A: 10 / 1 (the null takes no part); B: 50 / 2; all: 60 / 3, not the mean of 10 and 25.
    EXPECT_DOUBLE_EQ(Read(3, {0, -1}).AsDouble(), 10);
    EXPECT_DOUBLE_EQ(Read(3, {1, -1}).AsDouble(), 25);
    EXPECT_DOUBLE_EQ(Read(3, {-1, -1}).AsDouble(), 20);
    EXPECT_DOUBLE_EQ(Read(3, {-1, 0}).AsDouble(), 20) << "x: 40 / 2";
    // Over delivered counts: all is 60 / 6.
    EXPECT_DOUBLE_EQ(Read(4, {-1, -1}).AsDouble(), 10);
    EXPECT_DOUBLE_EQ(Read(4, {1, 0}).AsDouble(), 15) << "a detail cell: 30 / 2";
}

TEST_F(CountsAndAverages, AnAverageWithoutASumOrACountIsEmpty) {
    // A y: its sum is the null's substitute 0 and its raw count 0, so 0 / 0 gives 0.
    Variant value;
    EXPECT_TRUE(B.Cache.LookupAverage(TCoord{0, 1}, *B.Cache.Summaries(3), value));
    EXPECT_DOUBLE_EQ(value.AsDouble(), 0);
    // An operand missing from the cache: nothing to divide.
    TSummary& orphan = B.AddAverage("Nothing", 2, 99);
    value = Variant("unchanged");
    EXPECT_FALSE(B.Cache.LookupAverage(TCoord{0, 0}, orphan, value));
    TSummary& noSum = B.AddAverage("Nothing", 98, 3);
    EXPECT_FALSE(B.Cache.LookupAverage(TCoord{0, 0}, noSum, value));
    EXPECT_EQ(value.AsString(), "unchanged");
}

} // namespace

} // namespace pivra
