// The pivot buttons' clicks and menus: what a click does per kind, the quick menu of a row or
// column dimension, the list menus of the summary, drilled, fixed and on-demand buttons, and each
// command's effect, including the ones that make the cube rebuild every button.

#include "pivottesting.h"

#include "cube/cubebuildmessages.h"
#include "pivot/pivotmapitems.h"
#include "support/languagescope.h"

#include <QPointer>

namespace pivra {

namespace {

// A menu's items as "caption kind command", kind one of checked, radio, plain, line.
std::vector<std::string> MenuText(const TQuickMenu* Menu) {
    std::vector<std::string> items;
    // A missing menu gives an empty list, so a comparison fails with readable text instead of a
    // crash.
    if (!Menu) return items;
    for (int i = 0; i < Menu->Count(); ++i) {
        auto* item = static_cast<TQuickMenuItem*>(Menu->Items(i));
        // The order of the tests decides: a separator is a line whatever else it says, and a radio
        // item reads radio whether or not it is checked.
        const char* kind = item->IsLine()      ? "line"
                           : item->RadioItem() ? "radio"
                           : item->Checked()   ? "checked"
                                               : "plain";
        items.push_back(item->Caption().toStdString() + " " + kind + " " +
                        std::to_string(item->Command()));
    }
    return items;
}

// Clicks the item with Command on the shown menu, as the user does: the command then runs inside
// the menu's own handling of the click.
void Choose(TQuickMenu* Menu, int Command) {
    // A failed ASSERT leaves this helper but not the test that called it, which carries on with
    // the command not run.
    ASSERT_NE(Menu, nullptr);
    TQuickMenuItem* item = Menu->FindCommand(Command);
    ASSERT_NE(item, nullptr) << "no item with command " << Command;
    ASSERT_TRUE(Menu->isVisible());
    const QPoint at = Menu->actionGeometry(item).center();
    // The command may rebuild the cube and destroy the button that shows the menu, so neither Menu
    // nor item is used after this click.
    QTest::mouseClick(Menu, Qt::LeftButton, Qt::NoModifier, at);
}

void RightClick(TPivotButton* Button) {
    QTest::mouseClick(Button, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
}

// Press and release fall on the same point, so the press does not become a drag.
void LeftClick(TPivotButton* Button) {
    QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

using PivotMenuTest = PivotPanelTest;

TEST_F(PivotMenuTest, AClickOpensOrClosesADimensionAndTheButtonFollows) {
    EXPECT_TRUE(Button(1)->Down()) << "Year is open";
    EXPECT_FALSE(Button(2)->Down()) << "Product is closed";
    LeftClick(Button(1));
    EXPECT_EQ(PlaceText(Source, 1), "rows closed 0");
    EXPECT_FALSE(Button(1)->Down());
    LeftClick(Button(2));
    EXPECT_EQ(PlaceText(Source, 2), "rows open 1");
    EXPECT_TRUE(Button(2)->Down());
    // Flat marks a drilled dimension, so an open one must not be flat.
    EXPECT_FALSE(Button(2)->Flat());
    LeftClick(Panel->RowsCaption());
    EXPECT_EQ(Layout(Source),
              (std::vector<std::string>{"cols open 0", "rows closed 0", "rows open 1"}))
        << "a caption does nothing";
}

TEST_F(PivotMenuTest, TheQuickMenuMovesToTheOtherAxisOrDrills) {
    RightClick(Button(1));
    // Command 0 moves the dimension to the other axis and command 1 drills it. The first caption
    // names the axis it would go to, so the row button and the column button differ there.
    EXPECT_EQ(MenuText(Button(1)->Menu()),
              (std::vector<std::string>{"移到'列'群組 plain 0", "拆細 plain 1"}));
    EXPECT_TRUE(Button(1)->Menu()->isVisible());
    // The menu hangs from the button's lower left corner, the button being 41 high.
    EXPECT_EQ(Button(1)->Menu()->PopupPoint(), Button(1)->mapToGlobal(QPoint(0, 41)));
    RightClick(Button(0));
    EXPECT_EQ(MenuText(Button(0)->Menu()),
              (std::vector<std::string>{"移到'行'群組 plain 0", "拆細 plain 1"}));

    Choose(Button(1)->Menu(), 1);
    EXPECT_EQ(PlaceText(Source, 1), "rows drilled 0");
    EXPECT_EQ(Source.GetDimMember(1), -1) << "all members";
    EXPECT_TRUE(Button(1)->Flat());
    EXPECT_FALSE(Button(1)->Down());
    RightClick(Button(1));
    EXPECT_EQ(MenuText(Button(1)->Menu()),
              (std::vector<std::string>{"移到'列'群組 plain 0", "拆細 checked 1"}));
    Choose(Button(1)->Menu(), 1);
    EXPECT_EQ(PlaceText(Source, 1), "rows open 0") << "a second 拆細 opens it again";

    RightClick(Button(2));
    // Moving to the other axis inserts at its front: Product takes columns 0 and pushes Region to
    // 1, while both keep their open or closed state.
    Choose(Button(2)->Menu(), 0);
    EXPECT_EQ(Layout(Source),
              (std::vector<std::string>{"cols open 1", "rows open 0", "cols closed 0"}))
        << "Product is the first column";
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

TEST_F(PivotMenuTest, UnderEnglishTheQuickMenuAndTheDrilledListReadInEnglish) {
    // Set before the first menu is opened, and in force until the end of the test.
    TLanguageScope language(English());
    RightClick(Button(1));
    const std::vector<std::string> quick = MenuText(Button(1)->Menu());
    ASSERT_GE(quick.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(quick.begin(), quick.begin() + 2),
              (std::vector<std::string>{"Move to columns plain 0", "Drill down plain 1"}));
    RightClick(Button(0));
    EXPECT_EQ(MenuText(Button(0)->Menu()).front(), "Move to rows plain 0");
    Button(0)->Menu()->hide();
    // Drills the dimension at rows place 0, which is Year, with -1 for no single member. The
    // member names 2020 and 2021 come from the data and read alike in both languages.
    Source.DrillDimensionAt(dgRows, 0, false, -1);
    LeftClick(Button(1));
    EXPECT_EQ(MenuText(Button(1)->Menu()),
              (std::vector<std::string>{"Open dimension plain 0", "All values plain 1", "- line -1",
                                        "2020 plain 2", "2021 plain 3"}));
}

TEST_F(PivotMenuTest, TheSummaryButtonListsTheSummaries) {
    LeftClick(Panel->SummaryButton());
    EXPECT_EQ(MenuText(Panel->SummaryButton()->Menu()),
              (std::vector<std::string>{"Amount plain 0", "Qty plain 1"}));
    Choose(Panel->SummaryButton()->Menu(), 1);
    EXPECT_EQ(Source.CurrentSummary(), 1);
}

TEST_F(PivotMenuTest, ADrilledButtonListsItsMembers) {
    Source.DrillDimensionAt(dgRows, 0, false, -1);
    TPivotButton* year = Button(1);
    LeftClick(year);
    // A drilled dimension does not toggle on a left click as an open or closed one does.
    EXPECT_EQ(PlaceText(Source, 1), "rows drilled 0") << "the click only shows the list";
    EXPECT_EQ(MenuText(year->Menu()),
              (std::vector<std::string>{"打開統計軸 plain 0", "所有值 plain 1", "- line -1",
                                        "2020 plain 2", "2021 plain 3"}));
    // Members start at command 2, after the commands for opening and for all values: command 3 is
    // member 3 - 2 = 1, the year 2021.
    Choose(year->Menu(), 3);
    EXPECT_EQ(Source.GetDimMember(1), 1) << "drilled to 2021";
    LeftClick(year);
    Choose(year->Menu(), 1);
    EXPECT_EQ(Source.GetDimMember(1), -1) << "all values";
    LeftClick(year);
    Choose(year->Menu(), 0);
    EXPECT_EQ(PlaceText(Source, 1), "rows open 0");
}

TEST_F(FixedPanelTest, AFixedValueChosenBecomesTheStartValueAndRebuildsTheCube) {
    QPointer<TPivotButton> fixed = Button(2);
    RightClick(fixed);
    EXPECT_EQ(fixed->Menu(), nullptr) << "no quick menu for a fixed dimension";
    LeftClick(fixed);
    // There are no entries for opening or for all values, as a fixed dimension stands on one
    // member. The member commands still start at 2.
    EXPECT_EQ(MenuText(fixed->Menu()), (std::vector<std::string>{"Pear plain 2", "Apple plain 3"}));
    EXPECT_EQ(fixed->Hint(), QStringLiteral("Product=Pear")) << "what the face shows";
    Choose(fixed->Menu(), 3);
    // The old button's menu is still handling the click while the cube is rebuilt, so the button
    // must outlast the command. Its deletion is put off and carried out here.
    FlushDeletes();
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join("; ").toStdString();
    // The choice has to land in the cube's map, not just in the source that shows it.
    EXPECT_EQ(Sales.Cube.DimensionMap()->Items(2)->StartValue(), QStringLiteral("Apple"));
    EXPECT_TRUE(fixed.isNull()) << "the rebuild replaced the button that ran the command";
    ASSERT_NE(Button(2), nullptr);
    EXPECT_EQ(Button(2)->State(), psFixed);
    EXPECT_EQ(Button(2)->Hint(), QStringLiteral("Product=Apple"));
    Variant sum;
    Source.GetGraphValue(2, Source.GetDimMember(2), -1, -1, sum);
    EXPECT_EQ(sum.AsType(varDouble), Variant(80.0)) << "Apple: 10 + 30 + 40";
}

TEST_F(OnDemandPanelTest, AnItemLoadedOnDemandGetsItsButton) {
    TPivotButton* onDemand = Panel->InactiveButton();
    ASSERT_NE(onDemand, nullptr);
    LeftClick(onDemand);
    // Here a command is the index of the item in the cube's dimension map, which is why the
    // numbers have gaps.
    EXPECT_EQ(MenuText(onDemand->Menu()),
              (std::vector<std::string>{"Product plain 2", "Qty plain 4"}));
    // The fixture allows two dimensions, so the limit goes up first; the next test leaves it alone
    // and gets the error.
    Sales.Cube.SetMaxDimensions(3);
    Choose(onDemand->Menu(), 2);
    FlushDeletes();
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join("; ").toStdString();
    ASSERT_EQ(Source.DimensionCount(), 3);
    QString name;
    Source.GetDimensionName(2, name);
    EXPECT_EQ(name, QStringLiteral("Product"));
    ASSERT_NE(Button(2), nullptr) << "a button for the new dimension";
    EXPECT_EQ(Button(2)->iDim(), 2);
    EXPECT_NE(Panel->InactiveButton(), nullptr) << "Qty still waits";
}

TEST_F(OnDemandPanelTest, ALoadTheCubeRefusesShowsTheMapError) {
    LeftClick(Panel->InactiveButton());
    // Two dimensions allowed: Product would be the third.
    Choose(Panel->InactiveButton()->Menu(), 2);
    FlushDeletes();
    // One message, made of the general text and the cube's reason, with the limit of 2 filled in.
    EXPECT_EQ(Messages.Shown,
              QStringList{CannotLoadMessage() +
                          FormatMessage(CubeBuildMessages::TooManyDimensions(), {"2"})});
}

TEST_F(AverageOnDemandTest, AnAverageOnDemandLoadsItsSumAndCount) {
    LeftClick(Panel->InactiveButton());
    EXPECT_EQ(MenuText(Panel->InactiveButton()->Menu()),
              (std::vector<std::string>{"Qty plain 4", "Amount的平均值 plain 5"}));
    Sales.Cube.SetMaxSummaries(3);
    Choose(Panel->InactiveButton()->Menu(), 5);
    FlushDeletes();
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join("; ").toStdString();
    EXPECT_EQ(Source.SummaryCount(), 3) << "sum, count and the average";
    // Qty waited too and was not asked for by name. It has left the waiting list because loading
    // the average took it in.
    EXPECT_EQ(Panel->InactiveButton(), nullptr) << "nothing waits any more";
}

TEST_F(AverageOnDemandTest, AnAverageWithoutRoomForItsSumAndCountShowsTheMapError) {
    LeftClick(Panel->InactiveButton());
    Choose(Panel->InactiveButton()->Menu(), 5);
    FlushDeletes();
    // One summary allowed: the sum and the count are two.
    EXPECT_EQ(Messages.Shown,
              QStringList{CannotLoadMessage() +
                          FormatMessage(CubeBuildMessages::TooManySummaries(), {"1"})});
}

// An average derived from the map's first item (DerivedFrom 0) is still derived.
TEST(AskToLoad, MarksTheItemOrTheSumAndCountOfAnAverage) {
    TCubeDims map;
    AddItem(map, "Amount", dimSum);
    // Qty counts Amount, so it is the count an average of Amount needs, beside the sum in item 0.
    AddItem(map, "Qty", dimCount).SetBaseName(QStringLiteral("Amount"));
    AddItem(map, "Region", dimDimension);
    TCubeDim& average = AddItem(map, "Average", dimAverage);
    average.SetBaseName(QStringLiteral("Amount"));
    average.SetDerivedFrom(0);
    // Loaded has one flag per map item. Asking for the average, item 3, marks items 0 and 1 and
    // leaves item 3 itself unmarked; asking for item 0 or 2 marks just that item.
    const struct {
        int Asked;
        std::vector<bool> Loaded;
    } cases[] = {{0, {true, false, false, false}},
                 {2, {false, false, true, false}},
                 {3, {true, true, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Asked);
        // AskToLoad changes the map it is given, so each case works on a copy.
        TCubeDims copy;
        copy.Assign(&map);
        AskToLoad(copy, c.Asked);
        std::vector<bool> loaded;
        for (int i = 0; i < copy.Count(); ++i)
            loaded.push_back(copy.Items(i)->Active());
        EXPECT_EQ(loaded, c.Loaded);
    }
}

} // namespace

namespace {

TEST_F(PivotMenuTest, TheKeyboardClicksOpensTheMenuAndMovesButtons) {
    TPivotButton* year = Button(1);
    EXPECT_EQ(year->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(year, Qt::Key_Space);
    EXPECT_EQ(PlaceText(Source, 1), "rows closed 0") << "Space clicks";
    QTest::keyClick(year, Qt::Key_Menu);
    EXPECT_EQ(MenuText(year->Menu()),
              (std::vector<std::string>{"移到'列'群組 plain 0", "拆細 plain 1"}));
    // Alt with an arrow along the axis moves the button one place: Year goes to 1 and Product to
    // 0. At the end of the rows the same key does nothing and gives no message.
    QTest::keyClick(year, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Layout(Source),
              (std::vector<std::string>{"cols open 0", "rows closed 1", "rows closed 0"}));
    QTest::keyClick(Button(1), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(PlaceText(Source, 1), "rows closed 1") << "already the last";
    QTest::keyClick(Button(1), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(PlaceText(Source, 1), "rows closed 0");
    // Alt+Down takes Year out of the rows to the front of the columns, as the menu command would,
    // and Region moves to 1.
    QTest::keyClick(Button(1), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Layout(Source),
              (std::vector<std::string>{"cols open 1", "cols closed 0", "rows closed 0"}))
        << "Year is the first column";
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join("; ").toStdString();
    // On the summary button the Menu key opens the same list as a left click.
    QTest::keyClick(Panel->SummaryButton(), Qt::Key_Menu);
    EXPECT_EQ(MenuText(Panel->SummaryButton()->Menu()),
              (std::vector<std::string>{"Amount plain 0", "Qty plain 1"}));
}

TEST_F(PivotMenuTest, TooltipsAndAccessibleNamesGiveTheFullNameAndMember) {
    EXPECT_EQ(Button(1)->Hint(), QStringLiteral("Year"));
    EXPECT_TRUE(Button(1)->ShowHint());
    EXPECT_EQ(Button(1)->accessibleName(), QStringLiteral("Year"));
    // Drilling to one member, here 1, adds the member's name after an equals sign, with no call on
    // the button itself.
    Source.DrillDimensionAt(dgRows, 0, false, 1);
    EXPECT_EQ(Button(1)->Hint(), QStringLiteral("Year=2021"));
    EXPECT_EQ(Panel->SummaryButton()->Hint(), QStringLiteral("Amount"));
    Source.SetCurrentSummary(1);
    EXPECT_EQ(Panel->SummaryButton()->Hint(), QStringLiteral("Qty"));
}

// Buttons a form put on the panel, too, pivot the source the panel was switched to.
TEST_F(PivotMenuTest, ANewSourceReachesEveryButtonOnThePanel) {
    auto* placed = new TPivotButton(Panel);
    placed->SetiDim(1);
    TSalesCube otherSales;
    otherSales.Open();
    TPivraSource other;
    other.SetPivraCube(&otherSales.Cube);
    Panel->SetPivraSource(&other);
    for (TPivotButtonClient* button : ChildPivotButtons(Panel))
        EXPECT_EQ(static_cast<TPivotButton*>(button)->PivraSource(), &other);
    LeftClick(placed);
    EXPECT_EQ(PlaceText(other, 1), "rows closed 0");
    EXPECT_EQ(PlaceText(Source, 1), "rows open 0") << "the old source is left alone";
    // The second source and its cube end with this test while the fixture's panel lives on, so the
    // panel lets go of them first.
    Panel->SetPivraSource(nullptr);
}

} // namespace

} // namespace pivra

namespace pivra {

namespace {

// The buttons' menus show a key beside every command; the quick menu's keys also work on the
// focused button with its menu closed.
TEST_F(PivotMenuTest, EveryMenuItemShowsItsKeyAndTheQuickKeysWorkOnTheButton) {
    TPivotButton* year = Button(1);
    QTest::keyClick(year, Qt::Key_Menu);
    QStringList quick;
    // Separators and items with a submenu run no command of their own, so no key is expected for
    // them.
    for (QAction* action : year->Menu()->actions())
        if (!action->isSeparator() && !action->menu())
            quick << action->text() + u' ' + action->shortcut().toString();
    EXPECT_EQ(quick.mid(0, 2), (QStringList{"移到'列'群組 M", "拆細 D"}));
    // The text is caption, space, key, so a trailing space means an empty shortcut.
    for (const QString& item : quick)
        EXPECT_FALSE(item.endsWith(u' ')) << "no key for " << item.toStdString();
    year->Menu()->hide();

    QTest::keyClick(Panel->SummaryButton(), Qt::Key_Menu);
    QStringList summaries;
    for (QAction* action : Panel->SummaryButton()->Menu()->actions())
        summaries << action->text() + u' ' + action->shortcut().toString();
    // The keys count from 1 while the commands count from 0: Qty is command 1 and key 2.
    EXPECT_EQ(summaries, (QStringList{"Amount 1", "Qty 2"}));
    Panel->SummaryButton()->Menu()->hide();

    // With the menus hidden the key goes to the button itself and not to a menu item's shortcut.
    QTest::keyClick(Button(1), Qt::Key_M);
    // The first four letters are the group; state and place are left out of the comparison.
    EXPECT_EQ(PlaceText(Source, 1).substr(0, 4), "cols") << "M moves Year to the columns";
    EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join("; ").toStdString();
}

} // namespace

} // namespace pivra
