// The pivot panel's button set and its placement: the three arrangements, the group subsets, the
// automatic and fixed sizes, a resize, and the rebuild when the source's layout changes.

#include "pivottesting.h"

namespace pivra {

namespace {

using PivotLayoutTest = PivotPanelTest;

TEST_F(TwoDimPanelTest, The688By41PanelSplitsItsWidthIntoThreeButtons) {
    // W = (688 - 10 - 24 - 24 - 10) div 3 = 206, H = 41.
    EXPECT_EQ(Bounds(Panel->SummaryButton()), QRect(0, 0, 206, 41));
    // Left to right: 206 and a gap of 10 give 216, the 24 wide caption ends at 240 where Year
    // begins, and Year's end at 446 plus 10 gives 456. Region ends at 686, so the 2 pixels left
    // over from 620 div 3 stay empty at the right.
    EXPECT_EQ(Bounds(Panel->RowsCaption()), QRect(216, 0, 24, 41));
    EXPECT_EQ(Bounds(Button(1)), QRect(240, 0, 206, 41)) << "Year on the rows";
    EXPECT_EQ(Bounds(Panel->ColsCaption()), QRect(456, 0, 24, 41));
    EXPECT_EQ(Bounds(Button(0)), QRect(480, 0, 206, 41)) << "Region on the columns";
    EXPECT_EQ(Panel->InactiveButton(), nullptr);
    EXPECT_EQ(Panel->Caption(), QString()) << "an active source leaves no caption";
}

struct LayoutCase {
    const char* Name;
    // Runs when the panel already has its bounds and its source, so a setting made here must lay
    // out existing buttons again.
    std::function<void(TPivraPivot&)> Setup;
    // Summary, rows caption, Year, Product, columns caption, Region.
    std::vector<QRect> Expected;
};

// Year and Product are on the rows (places 0 and 1), Region on the columns.
TEST_F(PivotLayoutTest, EachArrangementAndGroupSubsetPlacesTheButtons) {
    // Row and column buttons of a hidden group keep existing and are put at this x, far right of
    // the panel. The summary button is different: it is removed.
    const int out = 10000;
    // Worked widths: columns and summaries leave 688 - 10 - 24 = 654, and 654 div 2 = 327. A
    // button spacing of 2 goes before each dimension button: 163 + 24 + 2 = 189, 189 + 153 + 2 =
    // 344, 507 + 24 + 2 = 533.
    const LayoutCase cases[] = {
        {"horizontal, all groups: W = 620 div 4",
         [](TPivraPivot&) {},
         {{0, 0, 155, 41},
          {165, 0, 24, 41},
          {189, 0, 155, 41},
          {344, 0, 155, 41},
          {509, 0, 24, 41},
          {533, 0, 155, 41}}},
        {"horizontal with button spacing 2",
         [](TPivraPivot& p) { p.SetButtonSpacing(2); },
         {{0, 0, 153, 41},
          {163, 0, 24, 41},
          {189, 0, 153, 41},
          {344, 0, 153, 41},
          {507, 0, 24, 41},
          {533, 0, 153, 41}}},
        {"horizontal, fixed sizes",
         [](TPivraPivot& p) { p.SetButtonAutoSize(false); },
         {{0, 0, 64, 24},
          {74, 0, 24, 24},
          {98, 0, 64, 24},
          {162, 0, 64, 24},
          {236, 0, 24, 24},
          {260, 0, 64, 24}}},
        {"horizontal, rows only: the columns move out of sight",
         [](TPivraPivot& p) { p.SetGroups(TPivraPivotOptions(xtRows)); },
         {{},
          {0, 0, 24, 41},
          {24, 0, 332, 41},
          {356, 0, 332, 41},
          {out, 0, 24, 41},
          {out, 0, 332, 41}}},
        {"horizontal, columns and summaries",
         [](TPivraPivot& p) { p.SetGroups(xtColumns | xtSummaries); },
         {{0, 0, 327, 41},
          {out, 0, 24, 41},
          {out, 0, 327, 41},
          {out, 0, 327, 41},
          {337, 0, 24, 41},
          {361, 0, 327, 41}}},
        {"vertical: H = 232 div 4",
         [](TPivraPivot& p) {
             // Two captions of 24 and two gaps of 10 come off the 300, and 232 div 4 = 58. The
             // last button ends exactly at 242 + 58 = 300.
             p.SetGroupLayout(xtVertical);
             p.SetBounds(0, 0, 100, 300);
         },
         {{0, 0, 100, 58},
          {0, 68, 100, 24},
          {0, 92, 100, 58},
          {0, 150, 100, 58},
          {0, 218, 100, 24},
          {0, 242, 100, 58}}},
        {"left-top: rows centred down the left, columns centred along the top",
         [](TPivraPivot& p) {
             // Buttons here keep the 64 by 24 size although automatic sizing is on. The rows need
             // 24 + 2 * 24 = 72 and are centred in the 176 below the summary button: 24 + (176 -
             // 72) div 2 = 76. The columns need 24 + 64 = 88 in the 624 to its right: 64 + (624 -
             // 88) div 2 = 332.
             p.SetGroupLayout(xtLeftTop);
             p.SetBounds(0, 0, 688, 200);
         },
         {{0, 0, 64, 24},
          {0, 76, 64, 24},
          {0, 100, 64, 24},
          {0, 124, 64, 24},
          {332, 0, 24, 24},
          {356, 0, 64, 24}}},
        {"vertical, rows only: H = 276 div 2",
         [](TPivraPivot& p) {
             // With one group there is no gap: 300 - 24 = 276. The hidden columns still get places
             // below the rows, 300 + 10 = 310 and 310 + 24 = 334; it is x that takes them out of
             // sight.
             p.SetGroupLayout(xtVertical);
             p.SetGroups(TPivraPivotOptions(xtRows));
             p.SetBounds(0, 0, 100, 300);
         },
         {{},
          {0, 0, 100, 24},
          {0, 24, 100, 138},
          {0, 162, 100, 138},
          {out, 310, 100, 24},
          {out, 334, 100, 138}}},
        {"left-top without the summary area",
         [](TPivraPivot& p) {
             // Without a summary button the centring uses the whole side: (200 - 72) div 2 = 64
             // down and (688 - 88) div 2 = 300 across.
             p.SetGroupLayout(xtLeftTop);
             p.SetGroups(xtRows | xtColumns);
             p.SetBounds(0, 0, 688, 200);
         },
         {{},
          {0, 64, 64, 24},
          {0, 88, 64, 24},
          {0, 112, 64, 24},
          {300, 0, 24, 24},
          {324, 0, 64, 24}}},
        {"a resize gives new automatic sizes: W = 332 div 4",
         [](TPivraPivot& p) { p.SetBounds(0, 0, 400, 30); },
         {{0, 0, 83, 30},
          {93, 0, 24, 30},
          {117, 0, 83, 30},
          {200, 0, 83, 30},
          {293, 0, 24, 30},
          {317, 0, 83, 30}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh panel per case, beside the fixture's own and on the same source, so no panel
        // setting carries over to the next case.
        auto* panel = new TPivraPivot(&Form);
        panel->SetBounds(0, 0, 688, 41);
        panel->SetPivraSource(&Source);
        c.Setup(*panel);
        const std::vector<QRect> actual = {
            Bounds(panel->SummaryButton()),    Bounds(panel->RowsCaption()),
            Bounds(panel->DimensionButton(1)), Bounds(panel->DimensionButton(2)),
            Bounds(panel->ColsCaption()),      Bounds(panel->DimensionButton(0))};
        for (size_t i = 0; i < actual.size(); ++i) {
            // A null rectangle in first place means that the button must not exist. Hidden row and
            // column buttons are compared like the rest, as they must exist at x 10000.
            if (c.Expected[i].isNull() && i == 0) {
                EXPECT_EQ(panel->SummaryButton(), nullptr) << "no summary group, no button";
                continue;
            }
            EXPECT_EQ(actual[i], c.Expected[i]) << "button " << i;
        }
        delete panel;
        FlushDeletes();
    }
}

TEST_F(PivotLayoutTest, TheClientAreaLeavesRoomForTheButtonRow) {
    // Without a bevel the whole 300 by 200 counts. The room left for the buttons is the set height
    // 24 and width 64, not the automatic size: 200 - 24 = 176 and 300 - 64 = 236.
    Panel->SetBevelOuter(bvNone);
    Panel->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(Panel->ClientRect(), QRect(0, 24, 300, 176)) << "horizontal: below the buttons";
    Panel->SetGroupLayout(xtVertical);
    EXPECT_EQ(Panel->ClientRect(), QRect(64, 0, 236, 200)) << "vertical: right of them";
    Panel->SetGroupLayout(xtLeftTop);
    EXPECT_EQ(Panel->ClientRect(), QRect(64, 24, 236, 176)) << "left-top: both";
}

TEST_F(FixedPanelTest, WithoutTheSummaryGroupItsButtonsGoAndFixedOnesMoveOutOfSight) {
    ASSERT_EQ(PlaceText(Source, 2), "fixed fixed 0");
    EXPECT_EQ(Peer(Panel).FixedButtonCount(), 1);
    ASSERT_NE(Button(2), nullptr);
    EXPECT_EQ(Button(2)->x(), Panel->SummaryButton()->x() + Panel->SummaryButton()->width());
    // Turns null if the button is destroyed, which is how the check after FlushDeletes tells a
    // kept button from a replaced one.
    QPointer<TPivotButton> fixed = Button(2);
    Panel->SetGroups(xtRows | xtColumns);
    FlushDeletes();
    EXPECT_EQ(Panel->SummaryButton(), nullptr);
    EXPECT_EQ(Panel->InactiveButton(), nullptr);
    ASSERT_FALSE(fixed.isNull()) << "a fixed button stays";
    EXPECT_EQ(fixed->x(), 10000);
}

TEST_F(OnDemandPanelTest, LeftTopColumnsNeverStartLeftOfTheSummaryRowsEnd) {
    ASSERT_NE(Panel->InactiveButton(), nullptr) << "Product and Qty wait to be loaded";
    EXPECT_EQ(Peer(Panel).SummaryAreaButtons(), 2);
    Panel->SetGroupLayout(xtLeftTop);
    Panel->SetBounds(0, 0, 200, 200);
    // Centring would put the columns at x 88, inside the on-demand button (64 .. 128).
    EXPECT_EQ(Bounds(Panel->InactiveButton()), QRect(64, 0, 64, 24));
    // The columns start at the larger of the centred 88 and the end of the two summary area
    // buttons, 2 * 64 = 128. Region then reaches 152 + 64 = 216, past the 200 wide panel: not
    // overlapping goes before fitting.
    EXPECT_EQ(Panel->ColsCaption()->x(), 128);
    EXPECT_EQ(Button(0)->x(), 152) << "Region after the caption";
}

TEST_F(PivotLayoutTest, AnInactiveSourceLeavesAnEmptyPanelShowingItsName) {
    ASSERT_EQ(Panel->ButtonCount(), 3);
    // Closing the cube is the sole trigger: the change must reach the panel through the source,
    // with no call on the panel itself. Opening it again has to work the same way.
    Sales.Close();
    FlushDeletes();
    EXPECT_FALSE(Source.Active());
    EXPECT_EQ(Panel->Caption(), QStringLiteral("PivraPivot1"));
    EXPECT_EQ(Panel->ButtonCount(), 0);
    EXPECT_EQ(Panel->RowsCaption(), nullptr);
    EXPECT_EQ(Panel->SummaryButton(), nullptr);
    EXPECT_TRUE(ChildPivotButtons(Panel).isEmpty());
    Sales.Open();
    EXPECT_EQ(Panel->ButtonCount(), 3) << "built again once the source is active";
}

TEST(PivotPanel, APanelWithoutASourceShowsItsName) {
    TPivraPivot panel;
    panel.setObjectName(QStringLiteral("PivraPivot2"));
    EXPECT_EQ(panel.Caption(), QStringLiteral("PivraPivot2"));
    EXPECT_TRUE(ChildPivotButtons(&panel).isEmpty());
    EXPECT_EQ(panel.ButtonAutoSize(), true);
    EXPECT_EQ(panel.GroupLayout(), xtHorizontal);
    EXPECT_EQ(panel.Groups(), xtRows | xtColumns | xtSummaries);
    EXPECT_EQ(panel.ButtonWidth(), 64);
    EXPECT_EQ(panel.ButtonHeight(), 24);
    EXPECT_EQ(panel.GroupSpacing(), 10);
    EXPECT_EQ(panel.ButtonSpacing(), 0);
    EXPECT_EQ(panel.BorderStyle(), bsNone);
}

TEST_F(PivotLayoutTest, ASourceDestroyedFirstLeavesAnEmptyPanel) {
    // Held by a pointer so that it can be destroyed while the panel still uses it; a plain local
    // would live to the end of the test.
    auto other = std::make_unique<TPivraSource>();
    other->SetPivraCube(&Sales.Cube);
    Panel->SetPivraSource(other.get());
    ASSERT_EQ(Panel->ButtonCount(), 3);
    other.reset();
    FlushDeletes();
    EXPECT_EQ(Panel->PivraSource(), nullptr);
    EXPECT_EQ(Panel->ButtonCount(), 0);
    EXPECT_EQ(Panel->Caption(), QStringLiteral("PivraPivot1"));
    EXPECT_TRUE(ChildPivotButtons(Panel).isEmpty());
}

TEST_F(PivotLayoutTest, APivotMovesTheButtonsAndKeepsThem) {
    QPointer<TPivotButton> region = Button(0), year = Button(1);
    Source.SwapDimensions(dgColumns, dgRows, false, 0, 0);
    EXPECT_EQ(Layout(Source),
              (std::vector<std::string>{"rows open 0", "cols open 0", "rows closed 1"}));
    EXPECT_EQ(Button(0), region.data());
    EXPECT_EQ(Button(1), year.data());
    // 189 and 533 are the first row place and the column place of the 688 wide panel; the swap
    // exchanged the two dimensions between them.
    EXPECT_EQ(Button(0)->x(), 189) << "Region is the first row button now";
    EXPECT_EQ(Button(1)->x(), 533) << "Year is the column";
    EXPECT_EQ(Button(0)->Group(), dgRows);
}

TEST_F(PivotLayoutTest, DimensionsOutsideTheRowsAndColumnsAndGapsInPlacesAreLaidOutInOrder) {
    // Region in another group, Year stored at place 5 after Product at place 0 (a gap, and the
    // reverse of the dimension order): no button for Region, and the rows in place order. Without
    // field names the stored places are taken as they stand.
    TPivotState state;
    Source.SaveState(state);
    state.DimInfo->FieldNames().clear();
    state.DimInfo->Items(0).Group = dgOther;
    state.DimInfo->Items(0).Position = 0;
    state.DimInfo->Items(1).Position = 5;
    state.DimInfo->Items(2).Position = 0;
    Source.RestoreState(state);
    // The count is the number of dimensions, not of visible buttons, so an entry can be null, as
    // Region's is at the end.
    EXPECT_EQ(Panel->ButtonCount(), 3) << "indexed by dimension";
    ASSERT_NE(Button(1), nullptr);
    ASSERT_NE(Button(2), nullptr);
    EXPECT_LT(Button(2)->x(), Button(1)->x()) << "Product, at the lower place, comes first";
    ASSERT_EQ(Source.GetDimGroup(0), dgOther);
    EXPECT_EQ(Button(0), nullptr) << "Region's button went with its place on the columns";
}

TEST_F(PivotLayoutTest, AButtonPutOnThePanelGetsItsSource) {
    auto* placed = new TPivotButton(Panel);
    placed->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(placed->PivraSource(), &Source);
}

TEST_F(PivotLayoutTest, ADesignerReachesAButtonInTheMiddleHalfOnly) {
    TPivotButton* year = Button(1); // 155 x 41: the middle half is 38 < x < 117, 10 < y < 31
    // 155 div 4 = 38 and 155 - 38 = 117, 41 div 4 = 10 and 41 - 10 = 31, with the limits
    // themselves outside. Each refused point below has one coordinate on a limit and the other in
    // the middle, so it tests one side.
    EXPECT_TRUE(year->DesignHitTest(77, 20));
    EXPECT_TRUE(year->DesignHitTest(39, 11));
    EXPECT_FALSE(year->DesignHitTest(38, 20));
    EXPECT_FALSE(year->DesignHitTest(117, 20));
    EXPECT_FALSE(year->DesignHitTest(77, 10));
    EXPECT_FALSE(year->DesignHitTest(77, 31));
}

TEST_F(PivotLayoutTest, ButtonsAreSizedAndOwnedByThePanel) {
    EXPECT_EQ(Peer(Panel).RowButtonCount(), 2);
    EXPECT_EQ(Peer(Panel).ColButtonCount(), 1);
    EXPECT_EQ(Peer(Panel).FixedButtonCount(), 0);
    EXPECT_EQ(Peer(Panel).CaptionSize(), 24);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        ASSERT_NE(Button(d), nullptr);
        EXPECT_EQ(Button(d)->iDim(), d);
        // The dimension buttons have group numbers of their own, 100 to 102, and may be up with no
        // other down, so opening or closing one does not raise or lower its neighbours.
        EXPECT_EQ(Button(d)->GroupIndex(), d + 100);
        EXPECT_TRUE(Button(d)->AllowAllUp());
        EXPECT_EQ(Button(d)->PivraSource(), &Source);
        EXPECT_EQ(Button(d)->parentWidget(), Panel);
    }
    EXPECT_EQ(Panel->RowsCaption()->Kind(), pbCaption);
    EXPECT_EQ(Panel->ColsCaption()->Group(), dgColumns);
    EXPECT_EQ(Panel->SummaryButton()->Kind(), pbSummary);
}

} // namespace

} // namespace pivra
