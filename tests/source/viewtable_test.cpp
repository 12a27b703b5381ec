// The cross-tab as a table: the labels and runs of a table over some of the view's positions (as
// the grid reads what it shows, or a copy its selection), the captions above the view's first
// columns, the copy's text, the texts a derived class gives, and one header position.

#include "sourcetesting.h"

#include "source/viewtable.h"
#include "source/viewtablewriters.h"

namespace pivra {

namespace {

// Rows Region then Product, the years on the columns:
//   0 East Apple, 1 East Pear, 2 East total, 3 North Pear, 4 North total,
//   5 West Apple, 6 West Pear, 7 West total, 8 total.
class ViewTableTest : public SalesSourceTest {
protected:
    void SetUp() override {
        SalesSourceTest::SetUp();
        Source.SwapDimensions(dgRows, dgColumns, false, 0, 0); // Region to the rows
        Source.ToggleDimension(dgRows, 1, false);              // Product under Region
        ASSERT_EQ(Source.RowCount(), 9);
        ASSERT_EQ(Source.ColCount(), 3);
    }
};

TEST_F(ViewTableTest, TheWholeViewLabelsEachRunOnItsFirstPosition) {
    const TViewTable view = ReadViewTable(Source);
    EXPECT_EQ(view.RowDimensions, (QStringList{"Region", "Product"}));
    EXPECT_EQ(view.ColDimensions, (QStringList{"Year"}));
    EXPECT_EQ(view.RowPositions, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const std::vector<QStringList> labels{{"East", "Apple"}, {"", "Pear"},      {"", kTotalLabel},
                                          {"North", "Pear"}, {"", kTotalLabel}, {"West", "Apple"},
                                          {"", "Pear"},      {"", kTotalLabel}, {kTotalLabel, ""}};
    EXPECT_EQ(view.RowLabels, labels);
    // The grand total continues the run of the West total at the inner level: one run.
    const std::vector<std::vector<int32_t>> spans{{3, 1}, {0, 1}, {0, 1}, {2, 1}, {0, 1},
                                                  {3, 1}, {0, 1}, {0, 2}, {1, 0}};
    EXPECT_EQ(view.RowSpans, spans);
    EXPECT_EQ(view.ColLabels, (std::vector<QStringList>{{"2020"}, {"2021"}, {kTotalLabel}}));
    EXPECT_EQ(view.Values[0], (std::vector<QString>{"10", "30", "40"}));
    EXPECT_TRUE(view.Raw[3][0].IsEmpty()) << "North has no 2020";
    EXPECT_EQ(view.Raw[8][2].AsDouble(), 210.0);
}

// A run whose first positions are left out shows its label on its first position held, and its
// span counts the positions held.
TEST_F(ViewTableTest, ARunWhoseStartIsLeftOutIsLabelledWhereTheTableTakesItUp) {
    TViewTexts texts(Source);
    const TViewTable view = ReadViewTable(texts, {1, 2, 4, 6, 8}, {1, 2});
    const std::vector<QStringList> labels{{"East", "Pear"},
                                          {"", kTotalLabel},
                                          {"North", kTotalLabel},
                                          {"West", "Pear"},
                                          {kTotalLabel, kTotalLabel}};
    EXPECT_EQ(view.RowLabels, labels);
    const std::vector<std::vector<int32_t>> spans{{2, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}};
    EXPECT_EQ(view.RowSpans, spans);
    EXPECT_EQ(view.FullRowLabel(1, 0), "East");
    EXPECT_EQ(view.ColPositions, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(view.Values[0], (std::vector<QString>{"", "20"})) << "East Pear has no 2021";
}

// The caption of column level L stands above view column L: a table without that column shows
// no caption, as the grid that hides the column shows none.
TEST_F(ViewTableTest, ColumnCaptionsStandAboveTheirViewColumns) {
    TViewTexts texts(Source);
    const std::vector<QStringList> whole = ViewGridCells(ReadViewTable(texts, {8}, {0, 1, 2}));
    EXPECT_EQ(whole.front(), (QStringList{"", "", "Year", "", ""}));
    const std::vector<QStringList> part = ViewGridCells(ReadViewTable(texts, {8}, {1, 2}));
    ASSERT_EQ(part.size(), 2u) << "the empty caption row is left out";
    EXPECT_EQ(part.front(), (QStringList{"Region", "Product", "2021", kTotalLabel}));
}

TEST_F(ViewTableTest, ACopyShowsEveryPositionsRunLabelWithTabs) {
    TViewTexts texts(Source);
    EXPECT_EQ(ViewCopyText(ReadViewTable(texts, {1, 2}, {0, 2})),
              "Region\tProduct\t2020\t小計/總計\n"
              "East\tPear\t20\t20\n"
              "East\t小計/總計\t30\t60\n");
    Source.ToggleDimension(dgColumns, 0, false); // no open column level: no header line
    EXPECT_EQ(ViewCopyText(ReadViewTable(texts, {0}, {0})), "East\tApple\t40\n");
}

// The texts of a control: its own captions, labels and cell texts reach every part of the table.
class TBracketTexts : public TViewTexts {
public:
    using TViewTexts::TViewTexts;
    QString DimensionCaption(TDimGroup Group, int32_t Level) override {
        return "<" + TViewTexts::DimensionCaption(Group, Level) + ">";
    }
    QString MemberLabel(TDimGroup Group, int32_t Level, int32_t Member) override {
        return "[" + TViewTexts::MemberLabel(Group, Level, Member) + "]";
    }
    QString CellText(int32_t Row, int32_t Col) override {
        return "(" + TViewTexts::CellText(Row, Col) + ")";
    }
};

TEST_F(ViewTableTest, DerivedTextsGiveCaptionsLabelsAndCellTexts) {
    TBracketTexts texts(Source);
    const TViewTable view = ReadViewTable(texts, {2, 3}, {0});
    EXPECT_EQ(view.RowDimensions, (QStringList{"<Region>", "<Product>"}));
    EXPECT_EQ(view.RowLabels,
              (std::vector<QStringList>{{"[East]", kTotalLabel}, {"[North]", "[Pear]"}}))
        << "a total keeps its label";
    EXPECT_EQ(view.ColLabels, (std::vector<QStringList>{{"[2020]"}}));
    EXPECT_EQ(view.Values, (std::vector<std::vector<QString>>{{"(30)"}, {"()"}}));
}

TEST_F(ViewTableTest, AHeaderPositionReadsEveryLevel) {
    TViewTexts texts(Source);
    const THeaderPosition subtotal = ReadHeaderPosition(texts, dgRows, 4);
    EXPECT_EQ(subtotal.Labels, (QStringList{"North", kTotalLabel}));
    EXPECT_EQ(subtotal.Totals, (std::vector<bool>{false, true}));
    EXPECT_EQ(subtotal.Starts, (std::vector<bool>{false, true}));
    EXPECT_EQ(ReadHeaderPosition(texts, dgRows, 8).Starts, (std::vector<bool>{true, false}));
}

} // namespace

} // namespace pivra
