// The view over the sales cube and over grid cubes: header tables and runs for nested levels
// with subtotals, empty-row suppression on and off, the preview positions without member data,
// cell values, coordinates, graph values and the name lookups.

#include "sourcetesting.h"

#include "support/messageof.h"

#include <array>

namespace pivra {

namespace {

// One header level as "member" per position, "T" at a subtotal or total; runs start with '|'.
std::string HeaderLevel(const TPivraSource& Source, TDimGroup Group, int32_t Level) {
    std::string out;
    // The row count is used for dgRows and the column count for the other group, so one helper
    // serves both axes.
    const int32_t count = Group == dgRows ? Source.RowCount() : Source.ColCount();
    for (int32_t index = 0; index < count; ++index) {
        bool isTotal = false, isStart = false;
        const int32_t member = Source.GetHeaderMember(Group, Level, index, isTotal, isStart);
        // A negative member and the total flag must agree. As the check sits in the helper, each
        // test that draws a level this way also checks it at every position.
        EXPECT_EQ(isTotal, member < 0) << "position " << index;
        // Two positions of member 0 followed by a total come out as "|0 0|T". A total that
        // continues the run before it has a space instead of the bar.
        out += (isStart ? "|" : " ") + (isTotal ? std::string("T") : std::to_string(member));
    }
    return out;
}

// The runs of one level as "first-last" per position.
std::vector<std::string> Spans(const TPivraSource& Source, TDimGroup Group, int32_t Level) {
    std::vector<std::string> out;
    const int32_t count = Group == dgRows ? Source.RowCount() : Source.ColCount();
    for (int32_t index = 0; index < count; ++index) {
        std::array<int32_t, 2> range{};
        // The range comes before the index here, and both ends are inclusive: a run of one at
        // position 2 reads "2-2".
        Source.GetHeaderSpan(Group, Level, range, index);
        out.push_back(std::to_string(range[0]) + "-" + std::to_string(range[1]));
    }
    return out;
}

// Every cell as its raw value: the number, or "" when the cell shows no text (empty).
std::vector<std::vector<std::string>> Cells(TPivraSource& Source) {
    std::vector<std::vector<std::string>> rows;
    for (int32_t row = 0; row < Source.RowCount(); ++row) {
        rows.emplace_back();
        for (int32_t col = 0; col < Source.ColCount(); ++col) {
            Variant value;
            QString text;
            int32_t totals = 0;
            // The number comes from GetValue, but GetValueText decides whether the cell counts as
            // empty. A sum of zero, whose text is empty, therefore looks the same here as a cell
            // without records.
            Source.GetValue(row, col, value, totals);
            Source.GetValueText(row, col, text, totals);
            rows.back().push_back(text.isEmpty() ? std::string()
                                                 : QString::number(value.AsDouble()).toStdString());
        }
    }
    return rows;
}

std::vector<int16_t> Coordinates(const TPivraSource& Source, int32_t Col, int32_t Row) {
    TSmallIntArray values;
    values.SetItems(0, 9); // cleared first
    // The column comes before the row, the reverse of GetValue. The result has one entry per cube
    // dimension in cube order (Region, Year, Product), with -1 where the cell sums over all
    // members.
    EXPECT_TRUE(Source.GetCellCoordinates(Col, Row, values));
    std::vector<int16_t> out;
    for (int32_t i = 0; i < values.Count(); ++i)
        out.push_back(values.Items(i));
    return out;
}

using SourceViewTest = SalesSourceTest;

TEST_F(SourceViewTest, TheDefaultViewIsYearsByRegionsWithTotals) {
    EXPECT_EQ(Source.RowCount(), 3);
    EXPECT_EQ(Source.ColCount(), 4);
    EXPECT_EQ(HeaderLevel(Source, dgRows, 0), "|0|1|T");
    EXPECT_EQ(HeaderLevel(Source, dgColumns, 0), "|0|1|2|T");
    // Amount by Year (rows) and Region East, North, West (columns), totals last.
    const std::vector<std::vector<std::string>> expected = {
        {"30", "", "40", "70"}, {"30", "60", "50", "140"}, {"60", "60", "90", "210"}};
    // The totals check the cells: West is 40 + 50 = 90, and the row totals 70 + 140 give 210.
    // North has no record in 2020, hence the empty text.
    EXPECT_EQ(Cells(Source), expected);
}

TEST_F(SourceViewTest, ValueTextAndTotalCountAtEachKindOfCell) {
    struct Case {
        // TotalCount is the number of open dimensions that stand at a total. Row 1, column 2 is
        // 2021 and West, so it counts 0 and its coordinate is {2, 1, -1}; row 2, column 3 is a
        // total on both axes and counts 2. Product is closed and does not count, though its
        // coordinate is -1.
        int32_t Row, Col, TotalCount;
        std::vector<int16_t> Coord;
    } cases[] = {{0, 0, 0, {0, 0, -1}},
                 {1, 2, 0, {2, 1, -1}},
                 {2, 1, 1, {1, -1, -1}},
                 {0, 3, 1, {-1, 0, -1}},
                 {2, 3, 2, {-1, -1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.Row << " col " << c.Col);
        QString text, expected;
        // Starting at -5 shows that the count is written even when it is 0.
        int32_t totals = -5;
        Source.GetValueText(c.Row, c.Col, text, totals);
        // The expected text is asked of the cube at the same coordinate, so the test does not
        // depend on how numbers are formatted.
        Sales.Cube.GetSummaryAsString(TCoord(c.Coord), expected);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(totals, c.TotalCount);
        EXPECT_EQ(Coordinates(Source, c.Col, c.Row), c.Coord);
    }
}

TEST_F(SourceViewTest, NestedRowsWithSubtotalsAndSuppression) {
    // Rows Region then Product; North has no Apple, so suppression drops one position.
    Source.SwapDimensions(dgRows, dgColumns, false, 0,
                          0);                 // Region to the rows, Year to the columns
    // Product is already on the rows as the second, closed dimension; toggling index 1 only opens
    // it.
    Source.ToggleDimension(dgRows, 1, false); // open Product under Region
    ASSERT_EQ(Source.OpenRowDims(), 2);
    EXPECT_EQ(HeaderLevel(Source, dgRows, 0), "|0 0 0|1 1|2 2 2|T");
    // The last "T T" has no bar between its parts: at the inner level the grand total at position
    // 8 continues the run of the West subtotal at position 7.
    EXPECT_EQ(HeaderLevel(Source, dgRows, 1), "|0|1|T|1|T|0|1|T T");
    EXPECT_EQ(Source.RowCount(), 9);

    Source.SetSparseRows(true); // every combination is kept
    // Three regions with two products and a subtotal each, plus the grand total, make 10. The
    // position gained is North with Apple, at index 3.
    EXPECT_EQ(Source.RowCount(), 3 * (2 + 1) + 1);
    EXPECT_EQ(HeaderLevel(Source, dgRows, 0), "|0 0 0|1 1 1|2 2 2|T");
    EXPECT_EQ(HeaderLevel(Source, dgRows, 1), "|0|1|T|0|1|T|0|1|T T");
    int32_t totals = 0;
    // The text starts filled, so an empty result proves that the call cleared it.
    QString text = "x";
    Source.GetValueText(3, 0, text, totals); // North, Apple, 2020
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(SourceViewTest, WithoutSubtotalsAnInnerRunEndsWithItsOuterRun) {
    // Rows Region, Year without subtotals: East 2021 is followed by North 2021, two runs.
    Source.SwapDimensions(dgRows, dgColumns, false, 0, 0);
    // Year leaves the columns for the second row place, behind Region and ahead of the closed
    // Product. No column dimension stays open.
    Source.MoveDimension(dgColumns, dgRows, false, 1, 0);
    TPivotState state;
    Source.SaveState(state);
    ASSERT_EQ(Source.OpenRowDims(), 2);
    // The flag is written straight into the state, so the write is bracketed by an update, and
    // EndUpdate names it a layout change before the headers are read again.
    Source.BeginUpdate();
    const_cast<TPivotState&>(Source.State()).RowSubtotals = false;
    Source.EndUpdate(nkLayoutChange);
    // Turning the row subtotals off takes away the grand total row too: five positions are left
    // and none is a T.
    EXPECT_EQ(HeaderLevel(Source, dgRows, 0), "|0 0|1|2 2");
    EXPECT_EQ(HeaderLevel(Source, dgRows, 1), "|0|1|1|0|1");
    // Positions 1 and 2 both hold member 1 (2021), but under East and North. Merging neighbours by
    // member alone would give "1-2" for both.
    EXPECT_EQ(Spans(Source, dgRows, 1),
              (std::vector<std::string>{"0-0", "1-1", "2-2", "3-3", "4-4"}));
}

TEST_F(SourceViewTest, ADrilledDimensionPinsTheCoordinateWithoutAHeaderLevel) {
    Source.DrillDimension(2, 1); // Product: Pear
    // The drilled Product adds no row level: the view keeps its shape and only its sums shrink.
    EXPECT_EQ(Source.OpenRowDims(), 1);
    const std::vector<std::vector<std::string>> expected = {
        {"20", "", "", "20"}, {"", "60", "50", "110"}, {"20", "60", "50", "130"}};
    EXPECT_EQ(Cells(Source), expected);
    // Column 1, row 0 is North in 2020, and the last entry is now 1 for Pear instead of -1. The
    // coordinate is given although that cell is empty.
    EXPECT_EQ(Coordinates(Source, 1, 0), (std::vector<int16_t>{1, 0, 1}));
    // Member -1 releases the drill, so the grand total goes from 130 back to 210.
    Source.DrillDimension(2, -1); // all members
    EXPECT_EQ(Cells(Source)[2][3], "210");
}

TEST_F(SourceViewTest, CoordinatesOfANegativeRowOrColumnLeaveThatAxisOpen) {
    // An open axis gives the same -1 as a total position on it, so this is also the coordinate of
    // the 2021 row total.
    EXPECT_EQ(Coordinates(Source, -1, 1), (std::vector<int16_t>{-1, 1, -1}));
    EXPECT_EQ(Coordinates(Source, 2, -1), (std::vector<int16_t>{2, -1, -1}));
}

TEST_F(SourceViewTest, GraphValuesPinOneOrTwoDimensions) {
    struct Case {
        // DimB = -1 pins one dimension only, and MemberB is then without effect on the expected
        // sums. The pairs need not follow cube order: {2, 0, 0, 0} is Apple in East, 10 + 30 = 40.
        int32_t DimA, MemberA, DimB, MemberB;
        double Value;
    } cases[] = {{0, 2, 1, 1, 50}, {0, 0, -1, 0, 60}, {1, 1, -1, 0, 140}, {2, 0, 0, 0, 40}};
    for (const Case& c : cases) {
        Variant value;
        Source.GetGraphValue(c.DimA, c.MemberA, c.DimB, c.MemberB, value);
        EXPECT_EQ(value.AsDouble(), c.Value) << c.DimA << "=" << c.MemberA << " " << c.DimB;
    }
    Source.DrillDimension(2, 0); // Apple
    Variant value;
    // East alone is 60 in the cases above; with the drill to Apple still in force it is 40.
    Source.GetGraphValue(0, 0, -1, 0, value);
    EXPECT_EQ(value.AsDouble(), 40) << "drilled dimensions stay at their member";
}

TEST_F(SourceViewTest, NamesAndMembersComeFromTheCube) {
    QString text;
    Source.GetDimensionName(2, text);
    EXPECT_EQ(text, "Product");
    QString expected;
    Sales.Cube.GetSummaryName(1, expected);
    Source.GetSummaryName(1, text);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(Source.GetMemberCount(0), 3);
    Source.GetMemberName(0, 1, text);
    EXPECT_EQ(text, "North");
    Variant value;
    Source.GetMemberValue(1, 1, value);
    // The member's value keeps its type: a year reads as an integer, not as its label.
    EXPECT_EQ(value.AsInteger(), 2021);
}

TEST_F(SourceViewTest, AClosedCubeLeavesAnEmptyViewAndEmptyReads) {
    Sales.Close();
    EXPECT_FALSE(Source.Active());
    // Without data each axis still has one position, not none, so cell (0, 0) can be asked for.
    EXPECT_EQ(Source.RowCount(), 1);
    EXPECT_EQ(Source.ColCount(), 1);
    QString text = "x";
    int32_t totals = 7;
    Source.GetValueText(0, 0, text, totals);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(totals, 7) << "untouched";
    // Starting from a double shows that GetValue replaces both type and content: the result is an
    // empty string, not an empty variant or a zero.
    Variant value(1.5);
    Source.GetValue(0, 0, value, totals);
    EXPECT_EQ(value.VarType(), varString);
    EXPECT_TRUE(value.AsString().isEmpty());
    Source.GetGraphValue(0, 0, -1, 0, value);
    // A graph value without data is the integer 0, unlike the empty string GetValue gives.
    EXPECT_EQ(value.VarType(), varInteger);
    EXPECT_EQ(value.AsInteger(), 0);
    Source.GetDimensionName(0, text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(Source.GetMemberCount(0), 0);
    Source.GetMemberName(0, 0, text);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(SourceViewTest, LookupsOutsideTheTablesRaiseTheTablesRangeErrors) {
    bool isTotal = false, isStart = false;
    // Three rows make 2 the last valid position, so 3 is the first one refused. The number after
    // the colon is the refused argument.
    EXPECT_EQ(MessageOf<Exception>([&] { Source.GetHeaderMember(dgRows, 0, 3, isTotal, isStart); }),
              QStringLiteral("欄序超出範圍 : 3"));
    // Only one row level is open, so level 1 is already outside, and it raises a different message
    // from a bad position.
    EXPECT_EQ(MessageOf<Exception>([&] { Source.GetHeaderMember(dgRows, 1, 0, isTotal, isStart); }),
              QStringLiteral("列序超出範圍 : 1"));
}

// Two open row levels, the outer of two members and the inner of three.
class NestedLevelsTest : public TFixedSettingsTest {
protected:
    void SetUp() override {
        TFixedSettingsTest::SetUp();
        // The cube is opened before the source is attached, so the move below works on a loaded
        // cube.
        Grid.Open();
        Source.SetPivraCube(&Grid.Cube);
        Source.MoveDimension(dgColumns, dgRows, false, 0, 0); // rows D0, D1; no column
    }
    // Members are destroyed in reverse order, so declaring the cube first keeps it alive until the
    // source that points to it is gone.
    TGridCube Grid{{2, 3}};
    TPivraSource Source;
};

TEST_F(NestedLevelsTest, SubtotalsGiveNinePositionsAndTheirRuns) {
    // Each of the two outer members takes three inner positions and a subtotal, and the grand
    // total adds one: 9.
    ASSERT_EQ(Source.RowCount(), 2 * (3 + 1) + 1);
    EXPECT_EQ(Source.ColCount(), 1) << "no open column: the single total column";
    EXPECT_EQ(HeaderLevel(Source, dgRows, 0), "|0 0 0 0|1 1 1 1|T");
    EXPECT_EQ(HeaderLevel(Source, dgRows, 1), "|0|1|2|T|0|1|2|T T");
    // Every position of a run reports the whole run, not just its first position.
    EXPECT_EQ(Spans(Source, dgRows, 0), (std::vector<std::string>{"0-3", "0-3", "0-3", "0-3", "4-7",
                                                                  "4-7", "4-7", "4-7", "8-8"}));
    EXPECT_EQ(Spans(Source, dgRows, 1), (std::vector<std::string>{"0-0", "1-1", "2-2", "3-3", "4-4",
                                                                  "5-5", "6-6", "7-8", "7-8"}));
    // Record k (1-based) has Amount k, so the grand total is 1 + ... + 6.
    Variant value;
    int32_t totals = 0;
    Source.GetValue(8, 0, value, totals);
    EXPECT_EQ(value.AsDouble(), 21);
    // Both row dimensions are at a total here. The single column has no open dimension and adds
    // nothing, which is why the subtotal below counts 1.
    EXPECT_EQ(totals, 2);
    Source.GetValue(7, 0, value, totals); // the subtotal of D0 = 1: records 4, 5, 6
    EXPECT_EQ(value.AsDouble(), 15);
    EXPECT_EQ(totals, 1);
}

// A cube built at a design data level below dlTotals: names only, or values without cells.
class PreviewTest : public TFixedSettingsTest {
protected:
    void Open(TCubeDataLevel Level) {
        // Design mode and its level are set before the cube opens, because the level decides what
        // opening loads.
        Sales.Cube.SetDesigning(true);
        Sales.Cube.SetDesignDataLevel(Level);
        Sales.Open();
        ASSERT_EQ(Sales.Cube.DataLevel(), Level);
        Source.SetPivraCube(&Sales.Cube);
    }
    TSalesCube Sales;
    TPivraSource Source;
};

TEST_F(PreviewTest, WithoutMemberDataThePositionsFollowThePreviewSpans) {
    Open(dlNames);
    EXPECT_TRUE(Source.Active());
    // The counts are 1, yet the cases below read positions up to 15: without member data a header
    // position is worked out from the spans and is not held to the count.
    EXPECT_EQ(Source.RowCount(), 1);
    EXPECT_EQ(Source.ColCount(), 1) << "one open column dimension";
    // Rows: Year (dimension 1, three preview members), so Span = 3 + 1.
    struct Case {
        TDimGroup Group;
        int32_t Level, Index, Member;
        bool IsTotal, IsGroupStart;
    } single[] = {{dgRows, 0, 0, 0, false, true},    {dgRows, 0, 2, 2, false, true},
                  {dgRows, 0, 3, -1, true, true},    {dgRows, 0, 4, 0, false, true},
                  {dgColumns, 0, 1, 1, false, true}, {dgColumns, 0, 2, -1, true, true}};
    // With a row span of 4, position 3 is the total and position 4 starts again at member 0. The
    // columns have two preview members, so their total is at position 2.
    for (const Case& c : single) {
        bool isTotal = false, isStart = false;
        EXPECT_EQ(Source.GetHeaderMember(c.Group, c.Level, c.Index, isTotal, isStart), c.Member)
            << int(c.Group) << " " << c.Index;
        EXPECT_EQ(isTotal, c.IsTotal) << int(c.Group) << " " << c.Index;
        EXPECT_EQ(isStart, c.IsGroupStart) << int(c.Group) << " " << c.Index;
    }

    // Rows Year (3) then Product (dimension 2, four): Span(1) = 4 + 1, Span(0) = 3 * 5 + 1.
    Source.ToggleDimension(dgRows, 1, false);
    // Position 4 is inside the first group of five: 4 / 5 gives outer member 0, and remainder 4 is
    // past the four products, so the inner level is a subtotal. Position 15 = 3 * 5 is past the
    // last year; the remainder 0 would mean the first product, but the outer total makes the inner
    // level a total as well, continuing the subtotal's run.
    const Case nested[] = {{dgRows, 0, 4, 0, false, false}, {dgRows, 1, 4, -1, true, true},
                           {dgRows, 0, 5, 1, false, true},  {dgRows, 1, 5, 0, false, true},
                           {dgRows, 1, 7, 2, false, true},  {dgRows, 0, 15, -1, true, true},
                           {dgRows, 1, 15, -1, true, false}};
    for (const Case& c : nested) {
        bool isTotal = false, isStart = false;
        EXPECT_EQ(Source.GetHeaderMember(c.Group, c.Level, c.Index, isTotal, isStart), c.Member)
            << "level " << c.Level << " position " << c.Index;
        EXPECT_EQ(isTotal, c.IsTotal) << "level " << c.Level << " position " << c.Index;
        EXPECT_EQ(isStart, c.IsGroupStart) << "level " << c.Level << " position " << c.Index;
    }
    EXPECT_EQ(Source.GetMemberCount(0), 0) << "no members at dlNames";
    QString text = "x";
    Source.GetMemberName(0, 0, text);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(PreviewTest, AtDlValuesHeadersHaveMembersButCellsHaveNoText) {
    Open(dlValues);
    // At this level the members are real, so the two years and the total are counted instead of
    // the preview's single position.
    EXPECT_EQ(Source.RowCount(), 3) << "no suppression without cells";
    EXPECT_EQ(Source.ColCount(), 4);
    EXPECT_EQ(HeaderLevel(Source, dgColumns, 0), "|0|1|2|T");
    QString text = "x";
    int32_t totals = 0;
    Source.GetValueText(0, 0, text, totals);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(Source.GetMemberCount(0), 3);
}

// Cells 5 and -5 in one row: the row's total is 0, which shows as empty, but the row has records
// and stays; the column totals include its cells either way.
TEST(SuppressionByRecords, ARowWhoseValuesSumToZeroIsNotEmpty) {
    TMemoryDataSet data;
    data.AddField("Region", ftString, 10);
    data.AddField("Year", ftInteger);
    data.AddField("Amount", ftFloat);
    TPivraCube cube;
    cube.SetShowProgressDialog(false);
    TCubeDims map;
    AddItem(map, "Region", dimDimension);
    AddItem(map, "Year", dimDimension);
    AddItem(map, "Amount", dimSum);
    // The order of the map fixes the dimension numbers: Region is 0 and Year is 1, which puts
    // years on the rows in the default view.
    cube.SetDimensionMap(&map);
    cube.SetDataSet(&data);
    data.AppendRecord({Variant(QStringLiteral("East")), Variant(2020), Variant(5.0)});
    data.AppendRecord({Variant(QStringLiteral("West")), Variant(2020), Variant(-5.0)});
    data.AppendRecord({Variant(QStringLiteral("East")), Variant(2021), Variant(3.0)});
    // The cube is not opened by a call of its own; opening its data set is the last step before
    // the source reads it, so the map and the data set are attached first.
    data.Open();
    TPivraSource source;
    source.SetPivraCube(&cube);
    // Years on the rows, regions on the columns, suppression on.
    ASSERT_EQ(HeaderLevel(source, dgRows, 0), "|0|1|T");
    EXPECT_EQ(HeaderLevel(source, dgColumns, 0), "|0|1|T");
    // The two empty texts in the rows differ in origin: 5 - 5 = 0 for the total of 2020, and no
    // record at all for West in 2021. Judging emptiness by the row total would drop 2020 and leave
    // two positions.
    const std::vector<std::vector<std::string>> expected = {
        {"5", "-5", ""}, {"3", "", "3"}, {"8", "-5", "3"}};
    EXPECT_EQ(Cells(source), expected);
    // The links are undone from the outside in, source from cube and then cube from data, while
    // all three objects still exist.
    source.SetPivraCube(nullptr);
    cube.SetDataSet(nullptr);
}

} // namespace

} // namespace pivra
