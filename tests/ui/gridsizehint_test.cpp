// The grid in plain Qt layouts: its size hint is the room of its cells (capped as Qt caps a
// scroll area that fits its content), its minimum the fixed cells and one more, and a layout
// hears of every change of counts or sizes.

#include "ui/grid.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// What the cells of a grid take along one axis: Count cells of Size and their lines.
int Room(int Count, int Size, int Line = 1) {
    return Count * (Size + Line);
}

struct TSizeCase {
    const char* Name;
    int Cols, Rows, ColWidth, RowHeight;
};

class GridSizeHintByContent : public ::testing::TestWithParam<TSizeCase> {};

} // namespace

TEST_P(GridSizeHintByContent, TheHintIsTheRoomOfTheCellsAndTheFrame) {
    const TSizeCase c = GetParam();
    TCustomGrid grid;
    grid.SetColCount(c.Cols);
    grid.SetRowCount(c.Rows);
    grid.SetDefaultColWidth(c.ColWidth);
    grid.SetDefaultRowHeight(c.RowHeight);
    const int frame = 2 * grid.frameWidth();
    EXPECT_EQ(grid.sizeHint(),
              QSize(Room(c.Cols, c.ColWidth) + frame, Room(c.Rows, c.RowHeight) + frame));
    // The fixed column and row and one cell beside each.
    EXPECT_EQ(grid.minimumSizeHint(),
              QSize(Room(2, c.ColWidth) + frame, Room(2, c.RowHeight) + frame)
                  .expandedTo(grid.QAbstractScrollArea::minimumSizeHint()));
}

INSTANTIATE_TEST_SUITE_P(Cells, GridSizeHintByContent,
                         ::testing::Values(TSizeCase{"Default", 5, 5, 64, 24},
                                           TSizeCase{"Narrow", 3, 4, 50, 20},
                                           TSizeCase{"TwoByTwo", 2, 2, 30, 18}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(GridSizeHint, ColumnsOfTheirOwnWidthCountAndEmptyOnesDoNot) {
    TCustomGrid grid;
    const int frame = 2 * grid.frameWidth();
    grid.SetColWidths(2, 200);
    grid.SetColWidths(3, 0); // a column of no width takes no room, its line neither
    EXPECT_EQ(grid.sizeHint().width(), Room(3, 64) + (200 + 1) + frame);
}

TEST(GridSizeHint, CellsPastTheCapScrollWithinIt) {
    TCustomGrid grid;
    grid.SetColCount(300);
    grid.SetRowCount(10000);
    const int line = grid.fontMetrics().height();
    const int frame = 2 * grid.frameWidth();
    const QSize hint = grid.sizeHint();
    EXPECT_EQ(hint.width(), 36 * line + frame + grid.verticalScrollBar()->sizeHint().width());
    EXPECT_EQ(hint.height(), 24 * line + frame + grid.horizontalScrollBar()->sizeHint().height());
    // Without scroll bars the cap alone.
    grid.SetScrollBars(ssNone);
    EXPECT_EQ(grid.sizeHint(), QSize(36 * line + frame, 24 * line + frame));
}

TEST(GridSizeHint, ALayoutFollowsChangesOfCountsAndSizes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Above")));
    auto* grid = new TCustomGrid(&window);
    layout->addWidget(grid);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize before = window.sizeHint();
    // Each change reaches the layout, which caches the hints it last asked for.
    grid->SetRowCount(9);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.sizeHint().height(), before.height() + Room(4, 24));
    grid->SetDefaultColWidth(80);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.sizeHint().width(), before.width() + Room(5, 80) - Room(5, 64));
    grid->SetRowHeights(3, 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.sizeHint().height(), before.height() + Room(4, 24) + 60 - 24);
}

} // namespace pivra
