// A small cube whose whole cell table, totals included, is written out below; every cell of it is
// read through the cache for every summary and checked against the table.

#include "cubetesting.h"

#include <cmath>
#include <optional>

namespace pivra {

namespace {

// Source rows, one per combination, in coordinate order (North 2001 and West 2002 have none):
//
//   Region Year | Sales Units Balance Price  Orders Amount
//   East   2001 | 10.5  3     5       3.0    2      1.2345
//   East   2002 | 4     1     -5      (null) 1      2
//   North  2002 | -2.5  2     0       1.5    4      0.0001
//   West   2001 | 7     5     2       -1     3      10
//
// Summaries: Sales (sum, double), Units (sum, integer), Balance (sum, double: its East total is
// exactly 0), MinPrice and MaxPrice (minimum and maximum of Price), PriceCount (a count of the
// records whose Price is not null), Orders (a count delivered by a grouped query: added up),
// Amount (sum, currency), and the average Sales / Orders.
enum TColumn { Sales, Units, Balance, MinPrice, MaxPrice, PriceCount, Orders, Amount, Average };
constexpr int ColumnCount = 9;
const char* const ColumnNames[ColumnCount] = {"Sales",    "Units",    "Balance",
                                              "MinPrice", "MaxPrice", "PriceCount",
                                              "Orders",   "Amount",   "Average"};
// The Variant type each summary's values read as.
const uint16_t ColumnTypes[ColumnCount] = {varDouble,  varInteger,  varDouble,
                                           varDouble,  varDouble,   varInteger,
                                           varInteger, varCurrency, varDouble};

constexpr std::nullopt_t None = std::nullopt;

struct TGoldenCell {
    std::vector<int16_t> Coord;
    int32_t Address;
    int32_t BuiltEntry; // the cell index entry right after the build
    std::optional<double> Values[ColumnCount];
};

// Region: East 0, North 1, West 2. Year: 2001 0, 2002 1. Strides 3 and 1, 12 cells.
const TGoldenCell Golden[] = {
    // coord   addr entry  Sales   Units Balance MinP  MaxP  Count Orders Amount  Average
    {{0, 0}, 0, 0, {10.5, 3, 5, 3, 3, 1, 2, 1.2345, 5.25}},
    {{0, 1}, 1, 1, {4, 1, -5, None, None, 0, 1, 2, 4}},
    {{0, -1}, 2, -3, {14.5, 4, None, 3, 3, 1, 3, 3.2345, 14.5 / 3}},
    {{1, 0}, 3, -1, {None, None, None, None, None, None, None, None, None}},
    {{1, 1}, 4, 2, {-2.5, 2, 0, 1.5, 1.5, 1, 4, 0.0001, -0.625}},
    {{1, -1}, 5, -3, {-2.5, 2, None, 1.5, 1.5, 1, 4, 0.0001, -0.625}},
    {{2, 0}, 6, 3, {7, 5, 2, -1, -1, 1, 3, 10, 7.0 / 3}},
    {{2, 1}, 7, -1, {None, None, None, None, None, None, None, None, None}},
    {{2, -1}, 8, -3, {7, 5, 2, -1, -1, 1, 3, 10, 7.0 / 3}},
    {{-1, 0}, 9, -3, {17.5, 8, 7, -1, 3, 2, 5, 11.2345, 3.5}},
    {{-1, 1}, 10, -3, {1.5, 3, -5, 1.5, 1.5, 1, 5, 2.0001, 0.3}},
    {{-1, -1}, 11, -3, {19, 11, 2, -1, 3, 3, 10, 13.2346, 1.9}},
};

std::string Where(int Column, const TGoldenCell& Cell) {
    return std::string(ColumnNames[Column]) + " at " + CoordText(Cell.Coord);
}

class GoldenCube : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        B.AddDimension("Region", ftString);
        B.AddDimension("Year", ftInteger).Definition.SetDataType(ftInteger);
        B.AddSummary("Sales", ftFloat).Definition.Precision = 15;
        B.AddSummary("Units", ftInteger).Definition.SetDataType(ftInteger);
        B.AddSummary("Balance", ftFloat);
        B.AddSummary("Price", ftFloat, dimMin);
        B.AddSummary("Price", ftFloat, dimMax);
        B.AddRawCount("Price").Definition.SetDataType(ftInteger);
        B.AddSummary("Orders", ftInteger, dimCount).Definition.SetDataType(ftInteger);
        TSummary& amount = B.AddSummary("Amount", ftCurrency);
        amount.Definition.SetDataType(ftCurrency);
        amount.Definition.Precision = 15;
        // Map items: Region 0, Year 1, Sales 2, ..., Orders 8, Amount 9.
        TSummary& average = B.AddAverage("Sales", 2, 8);
        average.Definition.Precision = 15;
        const Variant null = Variant::Null();
        B.AddRow({"East", 2001}, {10.5, 3, 5.0, 3.0, 3.0, 3.0, 2, Variant::FromCurrency(12345)});
        B.AddRow({"East", 2002}, {4.0, 1, -5.0, null, null, null, 1, Variant::FromCurrency(20000)});
        B.AddRow({"North", 2002}, {-2.5, 2, 0.0, 1.5, 1.5, 1.5, 4, Variant::FromCurrency(1)});
        B.AddRow({"West", 2001}, {7.0, 5, 2.0, -1.0, -1.0, -1.0, 3, Variant::FromCurrency(100000)});
        B.Build();
    }

    // Reads every cell of the golden table with Column as the current summary.
    void ReadAll(int Column) {
        B.Cache.SetCurrentSummary(Column);
        for (const TGoldenCell& cell : Golden) {
            Variant value;
            B.Cache.GetSummaryAsVariant(TCoord(cell.Coord), value);
        }
    }

    TCacheBuilder B;
};

TEST_F(GoldenCube, TheBuildEntersEveryCellAsTheTableSays) {
    ASSERT_TRUE(IndexIsConsistent(B.Cache, B.Builders));
    ASSERT_EQ(B.Cache.CellCount(), 12);
    EXPECT_EQ(B.Cache.Dimensions(0)->Stride, 3);
    EXPECT_EQ(B.Cache.Dimensions(1)->Stride, 1);
    EXPECT_EQ(B.Cache.CellIndex()->EmptyCount(), 2);
    EXPECT_EQ(B.Cache.CellIndex()->TotalCount(), 6);
    const std::vector<int32_t> entries = RowEntries(B.Cache);
    for (const TGoldenCell& cell : Golden) {
        EXPECT_EQ(entries[size_t(cell.Address)], cell.BuiltEntry)
            << "entry of " << CoordText(cell.Coord);
        TSmallIntArray key;
        B.Cache.CellKeys()->GetKey(cell.Address, key);
        EXPECT_EQ(std::vector<int16_t>(key.Data(), key.Data() + key.Count()), cell.Coord)
            << "key of cell " << cell.Address;
    }
}

TEST_F(GoldenCube, LocateCellGivesEachCoordinatesAddress) {
    for (const TGoldenCell& cell : Golden) {
        int32_t address = -2, totalCell = -2, blockSize = -2;
        B.Cache.LocateCell(address, totalCell, TCoord(cell.Coord), blockSize);
        const bool total = std::find(cell.Coord.begin(), cell.Coord.end(), -1) != cell.Coord.end();
        if (!total) {
            EXPECT_EQ(address, cell.Address) << CoordText(cell.Coord);
            continue;
        }
        EXPECT_EQ(address, -1) << CoordText(cell.Coord);
        EXPECT_EQ(totalCell, cell.Address) << CoordText(cell.Coord);
        // (r, -1) sums the block of the two cells before it; (-1, y) and (-1, -1) scan. The
        // block size is set by a -1 entry after the first one.
        const bool block = cell.Coord[0] != -1;
        EXPECT_EQ(B.Cache.TotalFunc(), block ? tfBlockTotal : tfScanTotal) << CoordText(cell.Coord);
        EXPECT_EQ(blockSize, cell.Coord[1] == -1 ? 2 : 0) << CoordText(cell.Coord);
    }
}

TEST_F(GoldenCube, EverySummaryReadsAsTheTableSaysAtEveryCell) {
    for (int column = 0; column < ColumnCount; ++column) {
        B.Cache.SetCurrentSummary(column);
        // Twice: the second read serves the totals kept by the first.
        for (int pass = 0; pass < 2; ++pass) {
            for (const TGoldenCell& cell : Golden) {
                const std::optional<double> expected = cell.Values[column];
                Variant value = Variant("unchanged");
                B.Cache.GetSummaryAsVariant(TCoord(cell.Coord), value);
                EXPECT_EQ(B.Cache.IsEmptyCell(TCoord(cell.Coord)), !expected.has_value())
                    << Where(column, cell) << " pass " << pass;
                EXPECT_EQ(value.VarType(), ColumnTypes[column]) << Where(column, cell);
                if (!expected) {
                    EXPECT_EQ(value.AsDouble(), 0) << Where(column, cell);
                } else if (column == Amount) {
                    EXPECT_EQ(value.AsCurrency(), std::llround(*expected * 10000))
                        << Where(column, cell);
                } else {
                    EXPECT_DOUBLE_EQ(value.AsDouble(), *expected) << Where(column, cell);
                }
            }
        }
    }
}

TEST_F(GoldenCube, LookupCellReadsAnySummaryAtACoordinate) {
    // Straight lookups, not through the current summary: Units at detail and total cells.
    Variant value = Variant("unchanged");
    EXPECT_TRUE(B.Cache.LookupCell(TCoord{2, 0}, *B.Cache.Summaries(Units), value));
    EXPECT_EQ(value.AsInteger(), 5);
    EXPECT_TRUE(B.Cache.LookupCell(TCoord{-1, -1}, *B.Cache.Summaries(Units), value));
    EXPECT_EQ(value.AsInteger(), 11);
    // A detail cell without data leaves the caller's value untouched.
    value = Variant("unchanged");
    EXPECT_FALSE(B.Cache.LookupCell(TCoord{1, 0}, *B.Cache.Summaries(Units), value));
    EXPECT_EQ(value.AsString(), "unchanged");
}

TEST_F(GoldenCube, ReadingTotalsRecordsTheirMarksAndAResetRestoresThem) {
    // Balance sums to exactly 0 over East and over North: those totals read as empty (-2), the
    // others as found (-4); detail cells keep their rows and -1.
    ReadAll(Balance);
    EXPECT_EQ(RowEntries(B.Cache),
              (std::vector<int32_t>{0, 1, -2, -1, 2, -2, 3, -1, -4, -4, -4, -4}));
    // Another current summary puts every total back to -3; the empty detail cells stay -1.
    B.Cache.SetCurrentSummary(Sales);
    EXPECT_EQ(RowEntries(B.Cache),
              (std::vector<int32_t>{0, 1, -3, -1, 2, -3, 3, -1, -3, -3, -3, -3}));
    ReadAll(Sales);
    EXPECT_EQ(RowEntries(B.Cache),
              (std::vector<int32_t>{0, 1, -4, -1, 2, -4, 3, -1, -4, -4, -4, -4}));
    // Setting the same summary again changes nothing.
    B.Cache.SetCurrentSummary(Sales);
    EXPECT_EQ(RowEntries(B.Cache)[2], -4);
    ASSERT_TRUE(IndexIsConsistent(B.Cache, B.Builders));
}

TEST_F(GoldenCube, AnEmptyTotalMarkIsSharedBySummariesUntilTheNextReset) {
    // The marks belong to the cells: Balance's empty East total makes Sales' East total read as
    // empty too while Balance is current.
    ReadAll(Balance);
    Variant value;
    EXPECT_FALSE(B.Cache.LookupCell(TCoord{0, -1}, *B.Cache.Summaries(Sales), value));
    EXPECT_EQ(value.AsInteger(), 0);
    B.Cache.SetCurrentSummary(Sales);
    EXPECT_TRUE(B.Cache.LookupCell(TCoord{0, -1}, *B.Cache.Summaries(Sales), value));
    EXPECT_DOUBLE_EQ(value.AsDouble(), 14.5);
}

TEST_F(GoldenCube, SummaryTextsFollowTheirDefinitions) {
    struct TCase {
        int Column;
        std::vector<int16_t> Coord;
        QString Text;
    };
    const TCase cases[] = {
        {Sales, {0, -1}, "14.5"},     {Sales, {-1, 1}, "1.5"},   {Units, {-1, -1}, "11"},
        {Balance, {0, -1}, ""},       {Balance, {1, 1}, "0"},    {MinPrice, {0, 1}, ""},
        {Amount, {-1, -1}, "$13.23"}, {Average, {0, 0}, "5.25"}, {Average, {1, 0}, ""},
        {PriceCount, {0, 1}, "0"},    {Orders, {-1, -1}, "10"},
    };
    for (const TCase& c : cases) {
        B.Cache.SetCurrentSummary(c.Column);
        QString text = "unchanged";
        B.Cache.GetSummaryAsString(TCoord(c.Coord), text);
        EXPECT_EQ(text, c.Text) << ColumnNames[c.Column] << " at " << CoordText(c.Coord);
    }
}

TEST_F(GoldenCube, DimensionValuesAreSortedDistinctAndShownByTheirDefinitions) {
    ASSERT_EQ(B.Cache.GetValueCount(0), 3);
    ASSERT_EQ(B.Cache.GetValueCount(1), 2);
    const QString regions[] = {"East", "North", "West"};
    for (int v = 0; v < 3; ++v) {
        QString text;
        B.Cache.GetValueAsString(0, v, text);
        EXPECT_EQ(text, regions[v]) << "Region value " << v;
    }
    QString year;
    B.Cache.GetValueAsString(1, 1, year);
    EXPECT_EQ(year, "2002");
    Variant value;
    B.Cache.GetValueAsVariant(1, 0, value);
    EXPECT_EQ(value.VarType(), varInteger);
    EXPECT_EQ(value.AsInteger(), 2001);
}

} // namespace

} // namespace pivra
