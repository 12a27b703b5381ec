// TCustomGrid painting: DrawCell for exactly the cells shown, the draw states, the lines and
// fills the grid draws itself, drawing through the canvas, and the grid's published properties
// in a form file.

#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "widgetsupport/grabcheck.h"
#include "widgetsupport/qtprinters.h"
#include "widgetsupport/recordinggrid.h"

#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace pivra {

namespace {

using TCell = std::pair<int, int>;

// The cells drawn by the last paint, each with how often it was drawn.
std::map<TCell, int> DrawnCells(const TRecordingGrid& Grid) {
    // A cell's count starts at 0 on its first use and goes up with each call, so a cell painted
    // twice shows as 2. A plain set would hide that.
    std::map<TCell, int> drawn;
    for (const TRecordingGrid::TDrawCall& call : Grid.Draws)
        ++drawn[{call.Col, call.Row}];
    return drawn;
}

// The cells of Cols x Rows whose rectangle is not empty.
std::set<TCell> ShownCells(const TRecordingGrid& Grid, int Cols, int Rows) {
    // Only cells below Cols and Rows are looked at, so the caller must choose bounds that reach
    // past the view.
    std::set<TCell> shown;
    for (int col = 0; col < Cols; ++col)
        for (int row = 0; row < Rows; ++row)
            if (!Grid.CellRect(col, row).isEmpty()) shown.insert({col, row});
    return shown;
}

class GridPaint : public ::testing::Test {
protected:
    void Show(int Width, int Height) {
        FGrid.resize(Width, Height);
        FGrid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FGrid));
    }
    QImage Paint() {
        // Showing the window may already have painted it. Clearing first leaves only the calls of
        // this grab, so counts are not mixed with earlier paints.
        FGrid.Draws.clear();
        return GrabImage(FGrid.viewport());
    }

    TRecordingGrid FGrid;
};

TEST_F(GridPaint, DrawCellRunsOnceForEachShownCellAndForNoOther) {
    // The counts are far larger than the view, a hundred million cells together, so a paint that
    // visited them all would show up at once. 40 x 40 cells are more than 300 x 200 pixels can
    // hold, which is enough for the comparison.
    FGrid.SetColCount(1000);
    FGrid.SetRowCount(100000);
    FGrid.SetColWidths(3, 0);
    FGrid.SetRowHeights(2, 0);
    FGrid.SetRowHeights(4, 0);
    Show(300, 200);
    Paint();
    const std::map<TCell, int> drawn = DrawnCells(FGrid);
    const std::set<TCell> shown = ShownCells(FGrid, 40, 40);
    ASSERT_FALSE(shown.empty());
    std::set<TCell> drawnSet;
    for (const auto& [cell, times] : drawn) {
        EXPECT_EQ(times, 1) << "cell " << cell.first << ", " << cell.second;
        drawnSet.insert(cell);
    }
    // Equal sets rule out both a missing cell and a needless one, while the count in the loop
    // above rules out a second call for the same cell.
    EXPECT_EQ(drawnSet, shown);
    // Columns 0, 1, 2, 4, 5 (cut); rows 0, 1, 3, 5 .. 9 (cut): 5 x 8.
    EXPECT_EQ(FGrid.Draws.size(), 40u);
    for (const TRecordingGrid::TDrawCall& call : FGrid.Draws) {
        // The cell where it lies, uncut by the viewport's edge.
        EXPECT_EQ(call.Rect.topLeft(), FGrid.CellRect(call.Col, call.Row).topLeft());
        // CellRect is cut at the viewport's edge, so only its top left corner can be compared. The
        // size comes from the column and row: column 5 starts at 260 and shows 40 pixels, but
        // DrawCell still gets the full 64.
        EXPECT_EQ(call.Rect.size(), QSize(FGrid.ColWidths(call.Col), FGrid.RowHeights(call.Row)));
    }
}

TEST_F(GridPaint, AfterScrollingTheFixedCellsAndTheNewCellsAreDrawn) {
    FGrid.SetColCount(50);
    FGrid.SetRowCount(100000);
    Show(300, 200);
    // The counts are set before the scrolling, since the top row and left column are held within
    // them. Row 70000 follows directly on the fixed row, and column 20 on the fixed column, at 65.
    FGrid.SetTopRow(70000);
    FGrid.SetLeftCol(20);
    Paint();
    std::set<int> rows, cols;
    for (const TRecordingGrid::TDrawCall& call : FGrid.Draws) {
        rows.insert(call.Row);
        cols.insert(call.Col);
    }
    // Seven rows of 25 under the fixed one fill the 200 pixels; the fourth column is cut.
    EXPECT_EQ(rows, (std::set<int>{0, 70000, 70001, 70002, 70003, 70004, 70005, 70006}));
    EXPECT_EQ(cols, (std::set<int>{0, 20, 21, 22, 23}));
}

TEST_F(GridPaint, DrawStatesMarkFixedSelectedAndFocusedCells) {
    Show(400, 200);
    FGrid.SetSelection({1, 1, 2, 2});
    // Gives the state of the first recorded call for a cell. A cell that was not drawn is noted
    // with ADD_FAILURE, because ASSERT_ macros need a function returning void, and gives an empty
    // state. Both returns need the same type, as the lambda names none.
    auto stateOf = [&](int Col, int Row) {
        for (const TRecordingGrid::TDrawCall& call : FGrid.Draws)
            if (call.Col == Col && call.Row == Row) return call.State;
        ADD_FAILURE() << "cell " << Col << ", " << Row << " not drawn";
        return TGridDrawState();
    };
    // The window may have given the grid the focus when it was shown, so it is taken away before
    // the states without focus are checked.
    FGrid.clearFocus();
    Paint();
    EXPECT_EQ(stateOf(0, 0), TGridDrawState(gdFixed));
    EXPECT_EQ(stateOf(2, 0), TGridDrawState(gdFixed));
    EXPECT_EQ(stateOf(1, 1), TGridDrawState(gdSelected)) << "no focus";
    EXPECT_EQ(stateOf(2, 2), TGridDrawState(gdSelected));
    EXPECT_EQ(stateOf(3, 3), TGridDrawState());
    FGrid.setFocus();
    // Without the focus the next paint would have no focused cell and the checks would fail for
    // the wrong reason, so the test stops here. With it, gdFocused is added to the current cell
    // (1, 1) only; the rest of the range stays merely selected.
    ASSERT_TRUE(FGrid.IsActiveControl());
    Paint();
    EXPECT_EQ(stateOf(1, 1), gdSelected | gdFocused);
    EXPECT_EQ(stateOf(2, 1), TGridDrawState(gdSelected));
}

// A 3 x 3 grid of 20 x 10 cells, one fixed column and row, not focused, its current cell at 1, 1.
class SmallGrid : public GridPaint {
protected:
    // Spans are 21 by 11, so columns start at 0, 21 and 42 and rows at 0, 11 and 22. The cells end
    // at 63 x 33, and the 80 x 40 viewport leaves a strip after them that shows the grid's own
    // colour.
    void SetUp() override {
        FGrid.SetColCount(3);
        FGrid.SetRowCount(3);
        FGrid.SetDefaultColWidth(20);
        FGrid.SetDefaultRowHeight(10);
        Show(80, 40);
        FGrid.clearFocus();
    }
};

TEST_F(SmallGrid, TheGridDrawsLinesFillsAndTheSelection) {
    const QImage image = Paint();
    KeepGrab(image, QStringLiteral("grid_lines"));
    const QColor black = Rgb8(ColorToQColor(clBlack));
    const QColor silver = Rgb8(ColorToQColor(clSilver));
    const QColor window = Rgb8(ColorToQColor(clWindow));
    const QColor face = Rgb8(ColorToQColor(clBtnFace));
    const QColor highlight = Rgb8(ColorToQColor(clHighlight));
    // Vertical lines lie at x = 20 and 41, horizontal ones at y = 10 and 21. The other points lie
    // well inside a cell, except (0, 0), which is on the raised edge of the fixed corner. Cell (1,
    // 1) covers 21 .. 40 by 11 .. 20.
    EXPECT_EQ(PixelAt(image, 20, 5), black) << "line after the fixed column";
    EXPECT_EQ(PixelAt(image, 30, 10), black) << "line under the fixed row";
    EXPECT_EQ(PixelAt(image, 41, 15), silver) << "line between scrolled columns";
    EXPECT_EQ(PixelAt(image, 50, 21), silver) << "line between scrolled rows";
    EXPECT_EQ(PixelAt(image, 10, 5), face) << "inside a fixed cell";
    EXPECT_EQ(PixelAt(image, 30, 15), highlight) << "the selected current cell";
    EXPECT_EQ(PixelAt(image, 52, 27), window) << "a plain cell";
    EXPECT_EQ(PixelAt(image, 70, 35), window) << "after the last cell: the grid's colour";
    EXPECT_EQ(PixelAt(image, 0, 0), Rgb8(ColorToQColor(clBtnHighlight))) << "raised fixed cell";
}

TEST_F(SmallGrid, WithoutLineOptionsCellsAbutAndNoLineIsDrawn) {
    // Setting goRangeSelect alone drops the four line options. The spans fall to 20 x 10, so cell
    // (1, 1) starts at (20, 10) instead of (21, 11).
    FGrid.SetOptions(goRangeSelect);
    EXPECT_EQ(FGrid.CellRect(1, 1), QRect(20, 10, 20, 10));
    const QImage image = Paint();
    const QColor face = Rgb8(ColorToQColor(clBtnFace));
    EXPECT_EQ(PixelAt(image, 20, 5), face) << "the second fixed cell starts there";
    EXPECT_EQ(PixelAt(image, 0, 0), face) << "no raised edge without fixed lines";
    // The area lies inside cell (2, 2) and begins at x = 41 and y = 21, where the lines ran while
    // they were switched on. With a tolerance of 0, one leftover line pixel would be counted.
    EXPECT_EQ(CountPixelsUnlike(image, QRect(41, 21, 19, 9), Rgb8(ColorToQColor(clWindow)), 0), 0);
}

TEST_F(SmallGrid, AFocusedCurrentCellGetsAFrameInsteadOfTheHighlight) {
    FGrid.setFocus();
    const QImage image = Paint();
    const QColor window = Rgb8(ColorToQColor(clWindow));
    EXPECT_EQ(PixelAt(image, 30, 15), window) << "not highlighted";
    EXPECT_GT(CountPixelsUnlike(image, QRect(20, 10, 20, 10), window), 10) << "the dotted frame";
    // This option brings the highlight back for a current cell that has the focus. The grid has to
    // be painted again, because the image above is a copy of the earlier state.
    FGrid.SetOptions(FGrid.Options() | goDrawFocusSelected);
    EXPECT_EQ(PixelAt(Paint(), 30, 15), Rgb8(ColorToQColor(clHighlight)));
}

TEST_F(SmallGrid, WithoutDefaultDrawingOnlyDrawCellAndTheLinesPaint) {
    // Switching default drawing off does not stop the DrawCell calls: all nine cells are still
    // reported. What falls away are the fixed fill, so clRed does not appear, and the highlight,
    // so both places show clInfoBk. The black line after the fixed column is still drawn.
    FGrid.SetDefaultDrawing(false);
    FGrid.SetColor(clInfoBk);
    FGrid.SetFixedColor(clRed);
    const QImage image = Paint();
    EXPECT_EQ(FGrid.Draws.size(), 9u);
    EXPECT_EQ(PixelAt(image, 10, 5), Rgb8(ColorToQColor(clInfoBk))) << "no fixed colour fill";
    EXPECT_EQ(PixelAt(image, 30, 15), Rgb8(ColorToQColor(clInfoBk))) << "no highlight";
    EXPECT_EQ(PixelAt(image, 20, 5), Rgb8(ColorToQColor(clBlack)));
}

// ---- Drawing cells through the canvas

class TTextGrid : public TRecordingGrid {
public:
    using TRecordingGrid::TRecordingGrid;
    QString Text;

protected:
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override {
        // The inherited method runs for each cell before the early return, so cells other than (1,
        // 1) keep what the base class does for them.
        TRecordingGrid::DrawCell(ACol, ARow, ARect, AState);
        if (ACol != 1 || ARow != 1) return;
        // The test counts ink as pixels unlike white. Cell (1, 1) is also the current one, so
        // brush and font get their own colours here and do not depend on what a selected or
        // focused cell would use.
        Canvas()->Brush().Color = clWhite;
        Canvas()->Font()->SetColor(clBlack);
        Canvas()->TextRect(ARect, ARect.left() + 2, ARect.top() + 2, Text);
    }
};

TEST(GridCanvas, ACellDrawsChineseTextThroughTheCanvas) {
    TTextGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetDefaultColWidth(120);
    grid.SetDefaultRowHeight(24);
    grid.Font()->SetHeight(-15);
    grid.Text = QString::fromUtf8("小計/總計");
    grid.resize(260, 60);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage image = GrabImage(grid.viewport());
    KeepGrab(image, QStringLiteral("grid_chinese_cell"));
    const QRect cell = grid.CellRect(1, 1);
    // The tolerance of 80 keeps faint smoothed edges from counting as ink. The number of dark
    // pixels depends on the font found, so 120 is a lower limit and not an exact figure.
    const int ink = CountPixelsUnlike(image, cell, QColor(Qt::white), 80);
    EXPECT_GT(ink, 120) << "strokes of five characters";
    // Two pixels are taken off each side to leave out the raised edge of the fixed cell. What is
    // left must be pure face colour; a stroke that ran left out of cell (1, 1) would show here.
    EXPECT_EQ(CountPixelsUnlike(image, grid.CellRect(0, 1).adjusted(2, 2, -2, -2),
                                Rgb8(ColorToQColor(clBtnFace)), 0),
              0)
        << "the text stays in its cell";
}

// ---- Published properties in a form file

TEST(GridForm, ThePublishedPropertiesRoundTripAndDefaultsOtherThanParentFlagsAreLeftOut) {
    TRecordingGrid grid;
    grid.setObjectName(QStringLiteral("Grid1"));
    TRecordingGrid plain;
    plain.setObjectName(QStringLiteral("Grid1"));
    // bsSingle and ssBoth are set by hand and then do not appear in the text, so these are the
    // values the writer takes as defaults and leaves out. The four Parent flags are written in
    // either state.
    plain.SetBorderStyle(bsSingle);
    plain.SetScrollBars(ssBoth);
    plain.SetBounds(0, 41, 688, 120);
    EXPECT_EQ(WriteComponentToText(&plain), QStringLiteral("object Grid1: TRecordingGrid\n"
                                                           "  Left = 0\n"
                                                           "  Top = 41\n"
                                                           "  Width = 688\n"
                                                           "  Height = 120\n"
                                                           "  ParentColor = False\n"
                                                           "  ParentCtl3D = True\n"
                                                           "  ParentFont = True\n"
                                                           "  ParentShowHint = True\n"
                                                           "end\n"));
    // The last check compares the whole text, so the lines must stand in the order in which the
    // writer puts them out, including the spaces in front.
    const QString text = QStringLiteral("object Grid1: TRecordingGrid\n"
                                        "  Left = 0\n"
                                        "  Top = 41\n"
                                        "  Width = 688\n"
                                        "  Height = 120\n"
                                        "  Align = alTop\n"
                                        "  BorderStyle = bsNone\n"
                                        "  Color = clBtnFace\n"
                                        "  DefaultDrawing = False\n"
                                        "  ParentColor = False\n"
                                        "  ParentCtl3D = True\n"
                                        "  ParentFont = False\n"
                                        "  ParentShowHint = True\n"
                                        "  ScrollBars = ssVertical\n"
                                        "  TabStop = False\n"
                                        "end\n");
    ReadComponentFromText(text, &grid);
    EXPECT_EQ(grid.Align(), alTop);
    EXPECT_EQ(grid.BorderStyle(), bsNone);
    // The setting must reach the Qt widget and not just be stored: bsNone takes the frame away,
    // ssVertical switches the horizontal bar off, and TabStop = False leaves the focus to mouse
    // clicks.
    EXPECT_EQ(grid.frameStyle(), int(QFrame::NoFrame));
    EXPECT_EQ(grid.Color(), clBtnFace);
    EXPECT_FALSE(grid.DefaultDrawing());
    EXPECT_EQ(grid.ScrollBars(), ssVertical);
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid.focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(WriteComponentToText(&grid), text);
}

} // namespace

} // namespace pivra
