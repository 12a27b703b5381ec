// TCustomGrid and the user: keyboard moves that skip hidden cells, the selected range by mouse
// and keyboard, SelectCell refusing a move, sizing columns and rows by their borders, and the
// design-time hit test.

#include "widgetsupport/qtprinters.h"
#include "widgetsupport/recordinggrid.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace pivra {

// Right and Bottom are the last selected cell, not one past it, so a single cell prints as [1, 1
// .. 1, 1]. Like other GoogleTest printers it stands outside the unnamed namespace, where
// argument-dependent lookup can find it.
inline void PrintTo(const TGridRect& Value, std::ostream* Out) {
    *Out << "[" << Value.Left << ", " << Value.Top << " .. " << Value.Right << ", " << Value.Bottom
         << "]";
}

namespace {

// A shown, focused 10 x 10 grid (one fixed column and row) with a viewport of 400 x 200.
class GridInput : public ::testing::Test {
protected:
    // A failed ASSERT_ in SetUp keeps the test body from running, so no test sends input to a
    // window that never appeared. OnClick is set last and counts from 0.
    void SetUp() override {
        FGrid.SetColCount(10);
        FGrid.SetRowCount(10);
        FGrid.resize(400, 200);
        FGrid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FGrid));
        FGrid.setFocus();
        FGrid.OnClick = [this](QObject*) { ++FClicks; };
    }

    // The centre is worked out from the layout at the moment of the call, so a point taken before
    // scrolling or sizing no longer fits afterwards. The cell must be in view: an empty rectangle
    // has no useful centre.
    QPoint CentreOf(int Col, int Row) const { return FGrid.CellRect(Col, Row).center(); }
    // Mouse events go to the viewport, since CellRect and MouseCoord use its coordinates. Keys are
    // sent to the grid itself.
    QWidget* Surface() { return FGrid.viewport(); }

    TRecordingGrid FGrid;
    int FClicks = 0;
};

// ---- Keyboard

TEST_F(GridInput, ArrowsHomeEndAndPagesMoveOverShownCellsOnly) {
    FGrid.SetRowHeights(3, 0);
    FGrid.SetRowHeights(4, 0);
    FGrid.SetColWidths(2, 0);
    FGrid.SetColWidths(9, 0);
    struct TCase {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        TGridCoord From, To;
    };
    // Rows 3 and 4 and columns 2 and 9 are hidden: Down goes from 2 to 5, Right from 1 to 3, and
    // End stops at column 8. At the first scrolled cell Up and Left stay put and do not enter the
    // fixed cells. Rows 1, 2 and 5 .. 9 take 7 * 25 = 175 pixels, exactly the room under the fixed
    // row, so one page reaches row 9.
    const TCase cases[] = {
        {Qt::Key_Down, {}, {1, 2}, {1, 5}},
        {Qt::Key_Up, {}, {1, 5}, {1, 2}},
        {Qt::Key_Right, {}, {1, 2}, {3, 2}},
        {Qt::Key_Left, {}, {3, 2}, {1, 2}},
        {Qt::Key_Up, {}, {1, 1}, {1, 1}},
        {Qt::Key_Left, {}, {1, 1}, {1, 1}},
        {Qt::Key_End, {}, {1, 6}, {8, 6}},
        {Qt::Key_Home, {}, {8, 6}, {1, 6}},
        {Qt::Key_End, Qt::ControlModifier, {3, 2}, {8, 9}},
        {Qt::Key_Home, Qt::ControlModifier, {8, 9}, {1, 1}},
        {Qt::Key_PageDown, {}, {1, 1}, {1, 9}},
        {Qt::Key_PageUp, {}, {1, 9}, {1, 1}},
    };
    for (const TCase& c : cases) {
        // Each case sets its own start, so a wrong result does not carry over into the next one.
        // The ASSERT_EQ makes sure the key is sent from the cell the case names.
        FGrid.FocusCell(c.From.X, c.From.Y, true);
        ASSERT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), c.From);
        QTest::keyClick(&FGrid, Qt::Key(c.Key), c.Modifiers);
        EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), c.To)
            << "key " << std::hex << c.Key << " from " << std::dec << c.From.X << ", " << c.From.Y;
    }
}

TEST_F(GridInput, TabMovesBetweenCellsOnlyWithGoTabs) {
    FGrid.FocusCell(8, 1, true);
    QTest::keyClick(&FGrid, Qt::Key_Tab);
    EXPECT_EQ(FGrid.Col(), 8) << "without goTabs the key is not the grid's";
    FGrid.SetOptions(FGrid.Options() | goTabs);
    // The first Tab was left to Qt, which may have moved the focus on, so the grid takes it back
    // before the next key.
    FGrid.setFocus();
    QTest::keyClick(&FGrid, Qt::Key_Tab);
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{9, 1}));
    QTest::keyClick(&FGrid, Qt::Key_Tab);
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{1, 2})) << "on to the next row";
    // Qt reports Shift+Tab as Key_Backtab, so the test sends that key. It goes back over the row's
    // end, from (1, 2) to (9, 1), past the fixed column.
    QTest::keyClick(&FGrid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{9, 1}));
    EXPECT_TRUE(FGrid.hasFocus());
}

TEST_F(GridInput, AMoveOutOfViewScrollsTheCellIntoView) {
    FGrid.SetRowCount(50);
    FGrid.FocusCell(1, 7, true); // rows 1 .. 6 fill the view under the fixed row
    // Row 7 ends at 25 + 7 * 25 = 200, line included, so it is still whole and nothing scrolls.
    // Row 8 is the first that needs the view to move.
    EXPECT_EQ(FGrid.TopRow(), 1);
    FGrid.TopLeftChanges = 0;
    QTest::keyClick(&FGrid, Qt::Key_Down);
    EXPECT_EQ(FGrid.Row(), 8);
    const QRect rect = FGrid.CellRect(1, 8);
    ASSERT_FALSE(rect.isEmpty());
    EXPECT_LE(rect.bottom(), FGrid.viewport()->height() - 1) << "shown whole";
    EXPECT_EQ(FGrid.TopLeftChanges, 1);
    QTest::keyClick(&FGrid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{9, 49}));
    EXPECT_FALSE(FGrid.CellRect(9, 49).isEmpty());
    // Columns 1 .. 9 would need 9 * 65 = 585 pixels, but only 400 - 65 = 335 are free beside the
    // fixed column, so column 1 has to leave the view.
    EXPECT_TRUE(FGrid.CellRect(1, 49).isEmpty()) << "scrolled left to show column 9";
}

TEST_F(GridInput, AKeyHandlerCanTakeTheKeyFromTheGrid) {
    // The handler gets the key by reference and runs before the grid acts on it; setting it to 0
    // leaves the grid nothing to do. Other keys pass unchanged, so only the Right key moves the
    // cell and counts as a click.
    FGrid.OnKeyDown = [](QObject*, int& Key, TShiftState) {
        if (Key == Qt::Key_Down) Key = 0;
    };
    QTest::keyClick(&FGrid, Qt::Key_Down);
    EXPECT_EQ(FGrid.Row(), 1);
    QTest::keyClick(&FGrid, Qt::Key_Right);
    EXPECT_EQ(FGrid.Col(), 2);
    EXPECT_EQ(FClicks, 1) << "the grid clicks when its current cell moves";
}

// ---- Selection

TEST_F(GridInput, DraggingSelectsARangeFromThePressedCell) {
    QTest::mousePress(Surface(), Qt::LeftButton, {}, CentreOf(2, 2));
    EXPECT_EQ(FGrid.GridState(), gsSelecting);
    QTest::mouseMove(Surface(), CentreOf(4, 3));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, CentreOf(4, 3));
    EXPECT_EQ(FGrid.GridState(), gsNormal);
    // The pressed cell stays current during the drag; only the far corner of the range follows the
    // mouse.
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{2, 2}));
    EXPECT_EQ(FGrid.Selection(), (TGridRect{2, 2, 4, 3}));
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ShiftModifier, CentreOf(1, 5));
    // The anchor (2, 2) stays and the far corner goes to (1, 5), left of it. Selection puts the
    // edges in order, so Left is 1 and Right is 2.
    EXPECT_EQ(FGrid.Selection(), (TGridRect{1, 2, 2, 5})) << "Shift moves the far corner";
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, CentreOf(3, 3));
    EXPECT_EQ(FGrid.Selection(), (TGridRect{3, 3, 3, 3}));
}

TEST_F(GridInput, ShiftWithArrowsGrowsTheRangeFromTheAnchor) {
    FGrid.FocusCell(3, 3, true);
    QTest::keyClick(&FGrid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&FGrid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(FGrid.Selection(), (TGridRect{3, 3, 4, 4}));
    QTest::keyClick(&FGrid, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&FGrid, Qt::Key_Up, Qt::ShiftModifier);
    // The anchor is (3, 3). Two steps up take the far corner from (4, 4) to (4, 2), above the
    // anchor, so the range turns over and covers rows 2 .. 3.
    EXPECT_EQ(FGrid.Selection(), (TGridRect{3, 2, 4, 3}));
    // The plain key goes on from the far corner (4, 2) and not from the anchor, so it lands on (4,
    // 3).
    QTest::keyClick(&FGrid, Qt::Key_Down);
    EXPECT_EQ(FGrid.Selection(), (TGridRect{4, 3, 4, 3})) << "a plain move drops the range";
}

TEST_F(GridInput, WithoutRangeSelectOnlyTheCurrentCellIsSelected) {
    FGrid.SetOptions(FGrid.Options() & ~TGridOptions(goRangeSelect));
    QTest::mousePress(Surface(), Qt::LeftButton, {}, CentreOf(2, 2));
    QTest::mouseMove(Surface(), CentreOf(4, 3));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, CentreOf(4, 3));
    EXPECT_EQ(FGrid.Selection(), (TGridRect{4, 3, 4, 3})) << "the current cell follows the mouse";
    FGrid.SetSelection({1, 1, 3, 3});
    EXPECT_EQ(FGrid.Selection(), (TGridRect{1, 1, 1, 1}));
}

TEST_F(GridInput, RowSelectSelectsWholeRows) {
    FGrid.SetOptions(FGrid.Options() | goRowSelect);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, CentreOf(4, 3));
    // The row runs over the scrolled columns 1 .. 9; the fixed column 0 is not part of it.
    EXPECT_EQ(FGrid.Selection(), (TGridRect{1, 3, 9, 3}));
}

TEST_F(GridInput, PressesOnFixedCellsSelectNothing) {
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, CentreOf(0, 3));
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, CentreOf(3, 0));
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{1, 1}));
    EXPECT_EQ(FGrid.GridState(), gsNormal);
    EXPECT_EQ(FClicks, 0);
}

// ---- SelectCell

TEST_F(GridInput, SelectCellCanRefuseAMove) {
    FGrid.Refused = {{2, 2}, {1, 3}, {3, 4}};
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, CentreOf(2, 2));
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{1, 1}));
    FGrid.FocusCell(1, 2, true);
    QTest::keyClick(&FGrid, Qt::Key_Down);
    EXPECT_EQ(FGrid.Row(), 2) << "refused by the keyboard too";
    // SetCol asks about (3, 2), which is allowed. SetRow(4) then asks about (3, 4), which is
    // refused, so the current cell and the selection both stay at (3, 2).
    FGrid.SetCol(3);
    EXPECT_EQ(FGrid.Col(), 3);
    FGrid.SetRow(4);
    EXPECT_EQ(FGrid.Selects.back(), (std::pair<int, int>{3, 4})) << "the cell asked last";
    EXPECT_EQ(FGrid.Row(), 2);
    EXPECT_EQ(FGrid.Selection(), (TGridRect{3, 2, 3, 2}));
}

TEST_F(GridInput, MovesOutOfRangeWarnAndAskNothing) {
    // Calls recorded earlier are dropped, so an empty list means that the two moves asked nothing.
    // With ten columns the index 10 is one too many; the range is checked before SelectCell is
    // called.
    FGrid.Selects.clear();
    FGrid.MoveCurrent(10, 1, true, true);
    FGrid.MoveCurrent(1, -1, true, true);
    EXPECT_TRUE(FGrid.Selects.empty());
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{1, 1}));
}

// ---- Sizing by the borders

TEST_F(GridInput, DraggingAColumnBorderInTheFixedRowSizesTheColumn) {
    FGrid.SetOptions(FGrid.Options() | goColSizing);
    const QRect cell = FGrid.CellRect(2, 0);
    // QRect::right is the last pixel of the cell, so one more is the line itself, at 194 for
    // column 2.
    const QPoint border(cell.right() + 1, cell.center().y());
    QTest::mouseMove(Surface(), border);
    EXPECT_EQ(FGrid.viewport()->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, border);
    EXPECT_EQ(FGrid.GridState(), gsColSizing);
    // The pointer also moves 40 pixels down, out of the fixed row. Once sizing has begun only the
    // way along the columns counts: 64 + 30 = 94.
    QTest::mouseMove(Surface(), border + QPoint(30, 40));
    EXPECT_EQ(FGrid.ColWidths(2), 64) << "the size changes when the border is let go";
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, border + QPoint(30, 40));
    EXPECT_EQ(FGrid.GridState(), gsNormal);
    EXPECT_EQ(FGrid.ColWidths(2), 94);
    EXPECT_EQ(FGrid.ColWidthChanges, 1);
    // The change is reported while the grid is still in the sizing state, so code called by it can
    // tell a dragged border from a width set by the program. The state turns normal only
    // afterwards.
    EXPECT_EQ(FGrid.StateDuringWidthChange, gsColSizing);
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{1, 1})) << "nothing selected";
}

TEST_F(GridInput, DraggingARowBorderInTheFixedColumnSizesTheRow) {
    FGrid.SetOptions(FGrid.Options() | goRowSizing);
    const QRect cell = FGrid.CellRect(0, 3);
    // This is one pixel beyond the line, at y = 100, where row 4 already starts, and it still
    // takes hold of row 3's border. The new height follows the distance moved, 24 - 10 = 14, not
    // the pointer's place in the row.
    const QPoint border(cell.center().x(), cell.bottom() + 2);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, border);
    EXPECT_EQ(FGrid.GridState(), gsRowSizing);
    QTest::mouseMove(Surface(), border - QPoint(0, 10));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, border - QPoint(0, 10));
    EXPECT_EQ(FGrid.RowHeights(3), 14);
    EXPECT_EQ(FGrid.RowHeightChanges, 1);
}

TEST_F(GridInput, SizingNeedsItsOptionTheFixedAreaAndASizeAboveOne) {
    const QRect header = FGrid.CellRect(2, 0);
    const QPoint border(header.right() + 1, header.center().y());
    QTest::mousePress(Surface(), Qt::LeftButton, {}, border);
    EXPECT_EQ(FGrid.GridState(), gsNormal) << "no goColSizing";
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, border);

    FGrid.SetOptions(FGrid.Options() | goColSizing);
    const QRect body = FGrid.CellRect(2, 3);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(body.right() + 1, body.center().y()));
    EXPECT_EQ(FGrid.GridState(), gsSelecting) << "below the fixed rows a press selects";
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(body.right() + 1, body.center().y()));

    QTest::mousePress(Surface(), Qt::LeftButton, {}, border);
    // The pointer goes from 64 pixels after the left edge to 1 pixel after it, so the width would
    // be 64 - 63 = 1. The old width stays and no change is reported.
    QTest::mouseMove(Surface(), QPoint(header.left() + 1, border.y()));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(header.left() + 1, border.y()));
    EXPECT_EQ(FGrid.ColWidths(2), 64) << "a size of one pixel is refused";
    EXPECT_EQ(FGrid.ColWidthChanges, 0);
}

TEST_F(GridInput, AtDesignTimeOnlyBordersTakeThePressAndTheyAlwaysSize) {
    FGrid.SetDesigning(true);
    const QRect header = FGrid.CellRect(3, 0);
    const QPoint border(header.right() + 1, header.center().y());
    // DesignHitTest tells which presses the grid keeps for itself: the border yes, the middle of a
    // header cell no. The click on cell (3, 3) therefore leaves the current cell alone.
    EXPECT_TRUE(FGrid.DesignHitTest(border.x(), border.y()));
    EXPECT_FALSE(FGrid.DesignHitTest(header.center().x(), header.center().y()));
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, CentreOf(3, 3));
    EXPECT_EQ((TGridCoord{FGrid.Col(), FGrid.Row()}), (TGridCoord{1, 1}))
        << "the designer's press, not the grid's";
    QTest::mousePress(Surface(), Qt::LeftButton, {}, border);
    EXPECT_EQ(FGrid.GridState(), gsColSizing) << "sizing without goColSizing";
    QTest::mouseMove(Surface(), border + QPoint(-20, 0));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, border + QPoint(-20, 0));
    EXPECT_EQ(FGrid.ColWidths(3), 44);
}

} // namespace

} // namespace pivra
