// The cross-tab grid's three popup menus over the sales cube: items (caption, id, mark, order),
// where they pop up, and each command chosen through the open popup.

#include "grid/gridtesting.h"

#include "platform/uiservices.h"
#include "support/languagescope.h"
#include "support/qstringprinter.h"
#include <QApplication>
#include <QClipboard>

namespace pivra {

namespace {

class PivraGridMenus : public PivraGridFixture {
public:
    void SetUp() override {
        Grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    }
    void TearDown() override { Grid->GridMenu()->hide(); }

    // The open menu's items as "id caption mark" (mark: x checked, o checked radio, nothing).
    QStringList Items() const {
        QStringList items;
        TQuickMenu* menu = Grid->GridMenu();
        for (int i = 0; i < menu->Count(); ++i) {
            auto* item = static_cast<TQuickMenuItem*>(menu->Items(i));
            QString mark;
            if (item->Checked())
                mark = item->RadioItem() ? QStringLiteral(" o") : QStringLiteral(" x");
            items << QString::number(item->Command()) + u' ' + item->Caption() + mark;
        }
        return items;
    }
    // Right press at a view cell; the menu is open afterwards.
    void OpenAt(int ViewCol, int ViewRow) {
        Click(PointIn(ViewCol, ViewRow), Qt::RightButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid->GridMenu()));
    }
    // Chooses the item with Command by a click on the open menu.
    void Choose(int Command) {
        TQuickMenu* menu = Grid->GridMenu();
        ASSERT_TRUE(menu->isVisible());
        TQuickMenuItem* item = menu->FindCommand(Command);
        ASSERT_NE(item, nullptr) << "no item " << Command;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
    // Where a menu opened at the top left of the cell below a view cell appears.
    QPoint BelowCell(int ViewCol, int ViewRow) const {
        const QRect r = ViewCellRect(ViewCol, ViewRow);
        return Grid->viewport()->mapToGlobal(QPoint(r.left(), r.top() + r.height()));
    }
};

// ---- Grid menu

TEST_F(PivraGridMenus, GridMenuOffersSubtotalsAndThePivotItems) {
    Grid->SetShowCubeEditor(true);
    OpenAt(1, -2); // a blank cell right of the column caption
    EXPECT_EQ(Items(), (QStringList{"0 小計 開/關", "1 統計表格式設定..", "-1 -", "100 Region x",
                                    "101 Year x", "102 Product", "200 Amount x", "201 Qty"}));
    Choose(201);
    EXPECT_EQ(Source.CurrentSummary(), 1);
}

TEST_F(PivraGridMenus, GridMenuWithoutPivotingOrSourceHasOnlyItsOwnItems) {
    Grid->SetOptions(cgGridLines | cgOutliner);
    OpenAt(-2, 0); // an outliner cell
    EXPECT_EQ(Items(), QStringList{"0 小計 開/關"});
    Choose(0);
    EXPECT_FALSE(Grid->Totals());
    EXPECT_EQ(Grid->RowHeights(4), 0); // the grand total row

    Grid->SetPivraSource(nullptr);
    Click(QPoint(600, 300), Qt::RightButton); // outside the one empty cell
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid->GridMenu()));
    EXPECT_EQ(Items(), QStringList{"0 小計 開/關"});
}

TEST_F(PivraGridMenus, CopyAllIsOfferedWhenAskedForAndCopiesTheWholeTable) {
    Grid->SetShowCopyAll(true);
    OpenAt(1, -2);
    EXPECT_EQ(Items().mid(0, 3), (QStringList{"0 小計 開/關", "2 Copy All", "-1 -"}));
    QApplication::clipboard()->clear();
    Choose(2);
    EXPECT_TRUE(
        QApplication::clipboard()->text().startsWith("Year\tEast\tNorth\tWest\t小計/總計\n"))
        << QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(QApplication::clipboard()->text().count(u'\n'), 4);
}

TEST_F(PivraGridMenus, GridMenuTogglesADimensionAndPopsUpAtTheMouse) {
    const QPoint at = PointIn(1, -2);
    Click(at, Qt::RightButton);
    EXPECT_EQ(Grid->GridMenu()->PopupPoint(), Grid->viewport()->mapToGlobal(at));
    Choose(102); // Product, closed on the rows
    EXPECT_EQ(OpenNames(dgRows), (QStringList{"Year", "Product"}));
    Click(at, Qt::RightButton);
    Choose(100); // Region, open
    EXPECT_EQ(OpenNames(dgColumns), QStringList{});
}

TEST_F(PivraGridMenus, SubtotalsToggleTurnsEveryItemOffWhenOnlySummariesStillShowThem) {
    for (int i = 0; i < 3; ++i)
        Grid->Dimensions()->Items(i)->SetSubtotals(false);
    OpenAt(1, -2);
    Choose(0);
    for (int i = 0; i < Grid->Dimensions()->Count(); ++i)
        EXPECT_FALSE(Grid->Dimensions()->Items(i)->Subtotals()) << "item " << i;
    EXPECT_FALSE(Grid->Totals());
}

// ---- Caption menu

TEST_F(PivraGridMenus, CaptionMenuShowsAndHidesThatDimensionsSubtotals) {
    OpenAt(-1, -1); // the Year caption
    EXPECT_EQ(Grid->GridMenu()->PopupPoint(), BelowCell(-1, -1));
    EXPECT_EQ(Items(),
              (QStringList{"0 顯示原始資料及小計 o", "1 只顯示原始資料", "-1 -", "100 Region x",
                           "101 Year x", "102 Product", "200 Amount x", "201 Qty"}));
    Choose(1);
    EXPECT_FALSE(Grid->Dimensions()->Items(1)->Subtotals());
    EXPECT_EQ(Grid->RowHeights(4), 0);
    OpenAt(-1, -1);
    EXPECT_EQ(Items().mid(0, 2), (QStringList{"0 顯示原始資料及小計", "1 只顯示原始資料 o"}));
    Choose(0);
    EXPECT_TRUE(Grid->Dimensions()->Items(1)->Subtotals());
    EXPECT_EQ(Grid->RowHeights(4), 20);
}

TEST_F(PivraGridMenus, CaptionMenuPivotItemsActAsInTheGridMenu) {
    OpenAt(0, -2); // the Region caption
    Choose(201);
    EXPECT_EQ(Source.CurrentSummary(), 1);
}

// ---- Label menu

TEST_F(PivraGridMenus, OuterLabelMenuShowsTheRunsModeAndHidesDetailOrSubtotal) {
    PivotYearRegionByProduct();
    OpenAt(-2, 0); // 2020, the outer row level
    EXPECT_EQ(Grid->GridMenu()->PopupPoint(), BelowCell(-2, 0));
    EXPECT_EQ(Items(), (QStringList{"1 顯示原始資料及小計 o", "2 只顯示原始資料", "3 只顯示小計",
                                    "-1 -", "0 只看這個資料"}));
    Choose(3); // only the subtotal: East and West of 2020 go
    EXPECT_EQ(Grid->RowHeights(2), 0);
    EXPECT_EQ(Grid->RowHeights(3), 0);
    EXPECT_EQ(Grid->RowHeights(4), 20);
    EXPECT_EQ(Picture()[4], "| | r^ 2020 | r^* 小計/總計 | D* 50 | D* 20 | D* 70");
    OpenAt(-2, 2); // the same run, on its subtotal row
    EXPECT_EQ(Items().mid(0, 3),
              (QStringList{"1 顯示原始資料及小計", "2 只顯示原始資料", "3 只顯示小計 o"}));
    Choose(2); // the detail back, the subtotal gone
    EXPECT_EQ(Grid->RowHeights(2), 20);
    EXPECT_EQ(Grid->RowHeights(4), 0);
    OpenAt(-2, 0);
    EXPECT_EQ(Items().mid(0, 3),
              (QStringList{"1 顯示原始資料及小計", "2 只顯示原始資料 o", "3 只顯示小計"}));
    Choose(1);
    EXPECT_EQ(Grid->RowHeights(4), 20);
    // The sizes last until the next relayout.
    OpenAt(-2, 3); // 2021
    Choose(3);
    EXPECT_EQ(Grid->RowHeights(5), 0);
    Grid->Layout();
    EXPECT_EQ(Grid->RowHeights(5), 20);
}

TEST_F(PivraGridMenus, InnermostLabelMenuOnlyDrillsAndDrillsToThePressedMember) {
    PivotYearRegionByProduct();
    OpenAt(-1, 1); // West in 2020
    EXPECT_EQ(Items(), QStringList{"0 只看這個資料"});
    Choose(0);
    const int region = 0;
    EXPECT_EQ(Source.GetDimState(region), psDrilled);
    EXPECT_EQ(Source.GetDimMember(region), 2);
    EXPECT_EQ(OpenNames(dgRows), QStringList{"Year"});
}

TEST_F(PivraGridMenus, DrillOnASubtotalLabelRestrictsToAllMembers) {
    OpenAt(1, -1); // the North column label
    Choose(0);
    EXPECT_EQ(Source.GetDimState(0), psDrilled);
    EXPECT_EQ(Source.GetDimMember(0), 1);
    Source.ToggleDimension(dgColumns, 0, false); // open Region again
    OpenAt(3, -1);                               // its total label
    Choose(0);
    EXPECT_EQ(Source.GetDimState(0), psDrilled);
    EXPECT_EQ(Source.GetDimMember(0), -1);
}

TEST_F(PivraGridMenus, CubeEditorItemOpensTheEditorOfTheSourcesCube) {
    struct TEditors : TCubeEditorService {
        void ShowCubeEditor(QObject* Cube) override { Shown << Cube; }
        QList<QObject*> Shown;
    } editors;
    TUiServiceScope<TCubeEditorService> scope(editors);
    Grid->SetShowCubeEditor(true);
    OpenAt(1, -2);
    Choose(1);
    EXPECT_EQ(editors.Shown, QList<QObject*>{&Sales.Cube});
}

TEST_F(PivraGridMenus, ACommandWhosePressedLabelHasGoneDoesNothing) {
    PivotYearRegionByProduct();
    OpenAt(-2, 0); // 2020, outer level
    // The layout changes while the menu is open: Region closes, so the outer level is the
    // only one and the pressed position's run is a different one.
    Source.ToggleDimension(dgRows, 1, false);
    Source.ToggleDimension(dgRows, 0, false); // Year closed too: no open row level at all
    Choose(3);
    EXPECT_EQ(Grid->OpenRowDims(), 0);
    for (int row = 0; row < Grid->RowCount(); ++row)
        EXPECT_EQ(Grid->RowHeights(row), 20) << "row " << row;
}

// ---- In English

TEST_F(PivraGridMenus, UnderEnglishTheMenusAndTheTotalLabelReadInEnglish) {
    TLanguageScope language(English());
    Grid->SetShowCubeEditor(true);
    Grid->SetShowCopyAll(true);
    OpenAt(1, -2);
    EXPECT_EQ(Items(),
              (QStringList{"0 Subtotals", "1 Edit Cube...", "2 Copy All", "-1 -", "100 Region x",
                           "101 Year x", "102 Product", "200 Amount x", "201 Qty"}));
    Grid->GridMenu()->hide();
    OpenAt(-1, -1); // the Year caption
    EXPECT_EQ(Items().mid(0, 2), (QStringList{"0 Details and subtotal o", "1 Details only"}));
    Grid->GridMenu()->hide();
    PivotYearRegionByProduct();
    OpenAt(-2, 0); // 2020, the outer row level
    EXPECT_EQ(Items().mid(0, 5), (QStringList{"1 Details and subtotal o", "2 Details only",
                                              "3 Subtotal only", "-1 -", "0 Show only this"}));
    QStringList rest;
    for (QAction* action : Grid->GridMenu()->actions())
        if (!action->isSeparator()) rest << action->text();
    EXPECT_TRUE(rest.contains("Sort")) << rest.join(", ").toStdString();
    EXPECT_TRUE(rest.contains("Show records")) << rest.join(", ").toStdString();
    Choose(3); // only the subtotal of 2020
    EXPECT_EQ(Picture()[4], "| | r^ 2020 | r^* Total | D* 50 | D* 20 | D* 70");
}

TEST_F(PivraGridMenus, UnderChineseOrCTheMenusReadAsWritten) {
    for (const QLocale& locale : {QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale::c()}) {
        TLanguageScope language(locale);
        OpenAt(1, -2);
        EXPECT_EQ(Items().front(), "0 小計 開/關") << locale.name().toStdString();
        Grid->GridMenu()->hide();
    }
}

} // namespace

} // namespace pivra
