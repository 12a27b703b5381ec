// The cross-tab grid from the keyboard: Tab leaves the grid past its last cell (and Ctrl+Tab from
// any cell), the arrows hand the keyboard to the header cells and back, Enter opens and closes
// what a header cell stands for, the menu key opens the menu of the cell that has the keyboard,
// every command of the three menus shows its key, and the keys run the commands.

#include "grid/gridtesting.h"
#include "support/qstringprinter.h"
#include "widgetsupport/grabcheck.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace pivra {

namespace {

class PivraGridKeys : public PivraGridFixture {
public:
    // The tests start only once the window is exposed and active, since keyboard focus depends on
    // that. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
        Grid->activateWindow();
        Grid->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Grid.get()));
    }
    // A test can end with the menu still open, either because an assertion left it early or
    // because, like EveryItemOfTheThreeMenusShowsItsKey, it doesn't close the last one. The popup
    // must not stay up into the next test.
    void TearDown() override { Grid->GridMenu()->hide(); }

    void Key(int Key, Qt::KeyboardModifiers Modifiers = {}) {
        QTest::keyClick(Grid.get(), Qt::Key(Key), Modifiers);
    }
    // The view cell that has the keyboard.
    TViewCell KeyboardCell() const {
        // The peer answers in grid coordinates, which count the fixed cells. View coordinates
        // start at the first data cell, so header cells are negative: in the default layout, with
        // two fixed columns, grid column 2 is view column 0 and the row label in column 1 is -1.
        const TGridCoord cell = Peer().KeyboardCell();
        return {Grid->ViewColOf(cell.X), Grid->ViewRowOf(cell.Y)};
    }
    TPivraGridTestPeer Peer() const { return TPivraGridTestPeer(*Grid); }
    // Back to the data (Esc hands the keyboard back from a header cell), then to a data cell.
    void GoToData(int ViewCol, int ViewRow) {
        Key(Qt::Key_Escape);
        Grid->SetCol(Grid->GridColOf(ViewCol));
        Grid->SetRow(Grid->GridRowOf(ViewRow));
    }
    // The captions of the open menu's items, each with the key it shows ("小計 開/關 Ctrl+T");
    // the items of submenus after their menu's caption.
    static QStringList ItemsWithKeys(const QMenu& Menu) {
        QStringList items;
        for (QAction* action : Menu.actions()) {
            if (action->isSeparator()) continue;
            if (action->menu()) {
                items << action->text() + QStringLiteral(" >");
                items << ItemsWithKeys(*action->menu());
                continue;
            }
            // An action without a shortcut gives an empty key text, and its line then ends in the
            // space put before it. EveryItemOfTheThreeMenusShowsItsKey finds missing keys by that
            // trailing space; a submenu's line ends in > and so isn't mistaken for one.
            items << action->text() + u' ' + action->shortcut().toString();
        }
        return items;
    }
};

// ---- Tab

TEST(PivraGridTab, TabLeavesTheGridPastItsLastCellAndCtrlTabFromAnyCell) {
    TSalesCube sales;
    sales.Open();
    TPivraSource source;
    source.SetPivraCube(&sales.Cube);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The buttons and the grid are made without a parent; adding them to the layout gives them to
    // window, and the order of adding is also their Tab order. window is declared after source and
    // sales, so the grid is destroyed before both.
    auto* before = new QPushButton(QStringLiteral("before"));
    auto* grid = new TPivraGrid;
    auto* after = new QPushButton(QStringLiteral("after"));
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    grid->SetPivraSource(&source);
    window.resize(700, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The base class has to be named: TPivraGrid has its own Options, the cg flags, which hides
    // the set of TCustomGrid that holds goTabs.
    ASSERT_TRUE(grid->TCustomGrid::Options().testFlag(goTabs))
        << "Tab moves between the grid's cells";

    grid->setFocus();
    const int lastCol = grid->ColCount() - 1, lastRow = grid->RowCount() - 1;
    // One column short of the end on the last row, so that the first Tab still has a cell to go to
    // and the second has none.
    grid->SetCol(lastCol - 1);
    grid->SetRow(lastRow);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(grid->hasFocus()) << "within the grid Tab goes to the next cell";
    EXPECT_EQ(grid->Col(), lastCol);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "past the last cell Tab leaves the grid";

    grid->setFocus();
    grid->SetCol(grid->FixedCols());
    grid->SetRow(grid->FixedRows());
    // Qt reports Shift+Tab as Key_Backtab, so the test sends that key together with the modifier.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus()) << "before the first cell Shift+Tab leaves the grid";

    grid->setFocus();
    grid->SetCol(grid->FixedCols());
    // The current cell is the first data cell here, where a plain Tab would only move on to the
    // next one.
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(after->hasFocus()) << "Ctrl+Tab leaves from any cell";
}

// ---- The header cells

TEST_F(PivraGridKeys, LeftAndUpFromTheFirstDataCellsReachTheHeaderAndTheArrowsComeBack) {
    GoToData(0, 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(KeyboardCell(), (TViewCell{-1, 1})) << "the row label beside the data";
    EXPECT_EQ(Grid->CellKindAt(1, -1), gkRowLabel);
    Key(Qt::Key_Up);
    EXPECT_EQ(KeyboardCell(), (TViewCell{-1, 0}));
    Key(Qt::Key_Up);
    EXPECT_EQ(KeyboardCell(), (TViewCell{-1, -1})) << "on to the row caption";
    Key(Qt::Key_Right);
    EXPECT_EQ(KeyboardCell(), (TViewCell{0, -1})) << "along the header row: a column label";
    Key(Qt::Key_Down);
    EXPECT_EQ(KeyboardCell(), (TViewCell{0, 0})) << "back into the data";
    // The current cell, Col and Row, is separate from the cell with the keyboard. It was (0, 1)
    // when Left was pressed; coming back through the column label sets it to (0, 0), whereas Esc
    // below leaves it where it was.
    EXPECT_EQ((TViewCell{Grid->ViewColOf(Grid->Col()), Grid->ViewRowOf(Grid->Row())}),
              (TViewCell{0, 0}))
        << "the data cell is the current cell again";
    GoToData(2, 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(KeyboardCell(), (TViewCell{2, -1}));
    Key(Qt::Key_Escape);
    EXPECT_EQ(KeyboardCell(), (TViewCell{2, 0})) << "Esc returns to the current cell";
}

TEST_F(PivraGridKeys, TheHeaderCellWithTheKeyboardIsDrawnFocused) {
    GoToData(0, 0);
    Key(Qt::Key_Left);
    const QImage image = GrabImage(Grid->viewport());
    const QRect label = ViewCellRect(-1, 0);
    const QRect data = ViewCellRect(0, 0);
    const QColor highlight = Rgb8(Grid->palette().color(QPalette::Highlight));
    EXPECT_EQ(PixelAt(image, label.left() + 4, label.bottom() - 3), highlight);
    EXPECT_NE(PixelAt(image, data.left() + 4, data.bottom() - 3), highlight)
        << "the current cell gave the keyboard away";
}

TEST_F(PivraGridKeys, EnterOnAnOuterLabelClosesAndOpensItsRun) {
    PivotYearRegionByProduct(); // rows Year > Region: 2020 East, West and its subtotal
    GoToData(0, 0);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    ASSERT_EQ(KeyboardCell(), (TViewCell{-2, 0})) << "the outer label, 2020";
    // With two fixed rows this is grid row 2, and 2020 takes rows 2 to 4: East, West and the
    // subtotal. Closing the run sets heights to 0 and removes no rows, so the same numbers serve
    // before and after.
    const int firstYear = Grid->GridRowOf(0);
    Key(Qt::Key_Return);
    for (int row = firstYear; row < firstYear + 2; ++row)
        EXPECT_EQ(Grid->RowHeights(row), 0) << "2020's regions are closed";
    EXPECT_GT(Grid->RowHeights(firstYear + 2), 0) << "its subtotal stays";
    Key(Qt::Key_Return);
    for (int row = firstYear; row < firstYear + 3; ++row)
        EXPECT_GT(Grid->RowHeights(row), 0) << "open again";
}

TEST_F(PivraGridKeys, EnterOnACaptionOrAnInnermostLabelOpensTheNextDimension) {
    ASSERT_EQ(OpenNames(dgRows), QStringList({"Year"}));
    GoToData(0, 0);
    Key(Qt::Key_Left);
    Key(Qt::Key_Return); // the innermost row label: Product, closed, opens after Year
    EXPECT_EQ(OpenNames(dgRows), QStringList({"Year", "Product"}));
    // Product now has a label column of its own, so Year's has moved from view column -1 to -2:
    // two Lefts reach it where one did before.
    GoToData(0, 0);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    // CellKindAt takes the row first, the reverse of the order in TViewCell.
    ASSERT_EQ(Grid->CellKindAt(KeyboardCell().Y, KeyboardCell().X), gkRowCaption);
    Key(Qt::Key_Return); // Year's caption: the next one is open, so it closes the following
    EXPECT_EQ(OpenNames(dgRows), QStringList({"Year"}));
}

TEST_F(PivraGridKeys, TheMenuKeyOpensTheMenuOfTheCellWithTheKeyboard) {
    PivotYearRegionByProduct();
    const struct {
        const char* Cell;
        int Lefts, Ups;
        const char* FirstItem;
    } cases[] = {
        {"data cell", 0, 0, "小計 開/關"},
        {"outer row label", 2, 0, "顯示原始資料及小計"},
        {"innermost row label", 1, 0, "只看這個資料"},
        {"row caption", 1, 1, "顯示原始資料及小計"},
    };
    for (const auto& c : cases) {
        GoToData(0, 0);
        for (int i = 0; i < c.Lefts; ++i)
            Key(Qt::Key_Left);
        for (int i = 0; i < c.Ups; ++i)
            Key(Qt::Key_Up);
        Key(Qt::Key_Menu);
        TQuickMenu* menu = Grid->GridMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << c.Cell;
        EXPECT_EQ(menu->Items(0)->Caption(), QString::fromUtf8(c.FirstItem)) << c.Cell;
        // Left open, the menu could satisfy the next pass's wait although that pass's key had
        // opened nothing.
        menu->hide();
    }
}

// ---- Every command shows its key, and the key runs it

TEST_F(PivraGridKeys, EveryItemOfTheThreeMenusShowsItsKey) {
    PivotYearRegionByProduct();
    Grid->SetShowCubeEditor(true);
    Grid->SetShowCopyAll(true);
    Grid->SetShowFitColumns(true);
    const struct {
        const char* Menu;
        int Col, Row;
    } menus[] = {{"grid", 0, 0}, {"caption", -1, -1}, {"outer label", -2, 0}};
    for (const auto& m : menus) {
        GoToData(0, 0);
        // Col and Row are view coordinates, turned into key presses from (0, 0): -1, -1 gives one
        // Left and one Up, -2, 0 gives two Lefts, and 0, 0 gives none.
        if (m.Col < 0) {
            for (int i = 0; i < -m.Col; ++i)
                Key(Qt::Key_Left);
            for (int i = 0; i > m.Row; --i)
                Key(Qt::Key_Up);
        }
        Key(Qt::Key_Menu);
        TQuickMenu* menu = Grid->GridMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        for (const QString& item : ItemsWithKeys(*menu))
            EXPECT_FALSE(item.endsWith(u' ')) << m.Menu << ": no key for " << item.toStdString();
        menu->hide();
    }
    GoToData(0, 0);
    Key(Qt::Key_Menu);
    const QStringList grid = ItemsWithKeys(*Grid->GridMenu());
    EXPECT_TRUE(grid.contains(QStringLiteral("小計 開/關 Ctrl+T")))
        << grid.join('\n').toStdString();
    EXPECT_TRUE(grid.contains(QStringLiteral("Year Alt+1")) ||
                grid.contains(QStringLiteral("Year Alt+2")) ||
                grid.contains(QStringLiteral("Year Alt+3")))
        << grid.join('\n').toStdString();
}

TEST_F(PivraGridKeys, TheMenusKeysRunTheirCommandsWithTheMenuClosed) {
    PivotYearRegionByProduct();
    ASSERT_TRUE(Grid->Totals());
    GoToData(0, 0);
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(Grid->Totals()) << "Ctrl+T: 小計 開/關";
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(Grid->Totals());

    // On a caption, 2 is "只顯示原始資料": that dimension's subtotals go; 1 brings them back.
    GoToData(0, 0);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    ASSERT_EQ(Grid->CellKindAt(KeyboardCell().Y, KeyboardCell().X), gkRowCaption);
    // The display items follow the source's order Region, Year, Product, so the dimension found
    // here also indexes its display item. The first row dimension is Year, which makes dim 1.
    const int dim = Source.FindDimension(dgRows, 0, true);
    Key(Qt::Key_2);
    EXPECT_FALSE(Grid->Dimensions()->Items(dim)->Subtotals());
    Key(Qt::Key_1);
    EXPECT_TRUE(Grid->Dimensions()->Items(dim)->Subtotals());

    // A dimension's key toggles it: Alt and its number.
    GoToData(0, 0);
    // Alt+1 belongs to dimension 0. Its state is noted first and then compared for a change, so
    // the test doesn't depend on whether the pivot left it open.
    const bool open = Source.GetDimState(0) == psOpen;
    Key(Qt::Key_1, Qt::AltModifier);
    EXPECT_NE(Source.GetDimState(0) == psOpen, open);
}

TEST_F(PivraGridKeys, AMenusKeyChoosesItsItemWhileTheMenuIsOpen) {
    PivotYearRegionByProduct();
    GoToData(0, 0);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left); // the first year's label
    Key(Qt::Key_Menu);
    TQuickMenu* menu = Grid->GridMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The key is sent to the menu, which takes the keyboard while it is open; the fixture's Key
    // would send it to the grid instead.
    QTest::keyClick(menu, Qt::Key_3); // 只顯示小計
    const int firstYear = Grid->GridRowOf(0);
    // The first row of 2020 is East, a detail row, and goes to height 0, while the subtotal two
    // rows further down stays visible.
    EXPECT_EQ(Grid->RowHeights(firstYear), 0);
    EXPECT_GT(Grid->RowHeights(firstYear + 2), 0);
    EXPECT_FALSE(menu->isVisible()) << "the menu closed, as after a click";
}

} // namespace

} // namespace pivra
