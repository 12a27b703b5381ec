// TQuickMenu and TPopupMenu: items and their marks, separators, command dispatch, Clear, and a
// menu shown without blocking and chosen from by mouse and keyboard.

#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "ui/panel.h"
#include "ui/quickmenu.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QCoreApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pivra {

namespace {

// Checks a menu whose items carry a command number and a mark, from building it in code to
// choosing from it and reading it out of a form text. The first tests compare what an item reports
// with the QAction state Qt draws from. The command tests share a fixture whose handler notes the
// sender and SelectedCommand at each call, so the order of choices can be compared. The popup
// tests add a shown control to that fixture and send real mouse and key events. The last test
// reads a form's text and writes it again.
TEST(QuickMenu, AddItemMarksItemsByCheckKind) {
    struct TCase {
        int CheckKind;
        bool Checked;
        bool Radio;
    };
    const TCase cases[] = {
        {TQuickMenu::ckChecked, true, false},
        {TQuickMenu::ckCheckedRadio, true, true},
        {TQuickMenu::ckPlain, false, false},
    };
    for (const TCase& c : cases) {
        // Names the check kind in a failure, as the three cases share the same checks.
        SCOPED_TRACE(c.CheckKind);
        TQuickMenu menu;
        TQuickMenuItem* item = menu.AddItem(QStringLiteral("Item"), c.CheckKind, 7);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Command(), 7);
        EXPECT_EQ(item->Caption(), QStringLiteral("Item"));
        EXPECT_TRUE(item->Enabled());
        // The item's own Checked and Qt's isChecked are checked apart, since a mark kept only on
        // one side would read right and draw wrong, or the reverse.
        EXPECT_EQ(item->Checked(), c.Checked);
        EXPECT_EQ(item->isChecked(), c.Checked) << "the mark Qt draws";
        EXPECT_EQ(item->RadioItem(), c.Radio);
        // Qt draws a round mark for an item of an exclusive group, a tick otherwise.
        const bool roundMark = item->actionGroup() && item->actionGroup()->isExclusive();
        EXPECT_EQ(roundMark, c.Radio);
        // Grouping a radio item must not add a second action to the menu.
        EXPECT_EQ(menu.actions().size(), 1);
    }
}

TEST(QuickMenu, ARadioItemCheckedAfterAnotherOfItsGroupUnchecksIt) {
    TQuickMenu menu;
    TQuickMenuItem* first = menu.AddItem(QStringLiteral("A"), TQuickMenu::ckCheckedRadio, 0);
    TQuickMenuItem* second = menu.AddItem(QStringLiteral("B"), TQuickMenu::ckPlain, 1);
    // Making an item a radio item moves no mark: first stays checked and second stays unchecked
    // until SetChecked.
    second->SetRadioItem(true);
    EXPECT_TRUE(first->Checked());
    EXPECT_FALSE(second->isChecked());
    second->SetChecked(true);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked()) << "one checked item per radio group";
}

TEST(QuickMenu, AnUnknownCheckKindAddsNothing) {
    TQuickMenu menu;
    // The kinds 3 and -1 lie on either side of the known ones. The result is null and no item is
    // left behind, so a caller that passes a computed kind has to test the result.
    EXPECT_EQ(menu.AddItem(QStringLiteral("Item"), 3, 1), nullptr);
    EXPECT_EQ(menu.AddItem(QStringLiteral("Item"), -1, 1), nullptr);
    EXPECT_EQ(menu.Count(), 0);
}

TEST(QuickMenu, ADashIsASeparator) {
    TQuickMenu menu;
    menu.AddItem(QStringLiteral("小計 開/關"), TQuickMenu::ckPlain, 0);
    TQuickMenuItem* line = menu.AddItem(QStringLiteral("-"), TQuickMenu::ckPlain, -1);
    menu.AddItem(QStringLiteral("CustNo"), TQuickMenu::ckChecked, 100);
    ASSERT_EQ(menu.Count(), 3);
    EXPECT_TRUE(line->IsLine());
    EXPECT_TRUE(line->isSeparator());
    EXPECT_FALSE(menu.Items(0)->IsLine());
    // A separator takes up an index like other items: 0 is the first item, 1 the line, 2 CustNo.
    // Commands are looked up by number, not by position.
    EXPECT_EQ(menu.Items(2), menu.FindCommand(100));
    EXPECT_EQ(menu.FindCommand(55), nullptr);
    // With three items the last index is 2, so 3 is the first one out of range and gives null.
    EXPECT_EQ(menu.Items(3), nullptr) << "out of range warns";
}

// Regression: a separator kept the text "-", which Fusion draws beside the line. What the menu
// draws at the separator is what Qt draws for a separator of its own.
TEST(QuickMenu, ASeparatorDrawsAsAPlainLine) {
    // Declared before both menus so that it is destroyed after them: setStyle does not take
    // ownership of the style.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    TQuickMenu menu;
    menu.setStyle(fusion.get());
    menu.AddItem(QStringLiteral("Open"), TQuickMenu::ckPlain, 0);
    TQuickMenuItem* line = menu.AddItem(QStringLiteral("-"), TQuickMenu::ckPlain, -1);
    menu.AddItem(QStringLiteral("Close"), TQuickMenu::ckPlain, 1);
    EXPECT_EQ(line->Caption(), QStringLiteral("-")) << "the caption reads back as it was set";
    QMenu plain;
    plain.setStyle(fusion.get());
    plain.addAction(QStringLiteral("Open"));
    QAction* own = plain.addSeparator();
    plain.addAction(QStringLiteral("Close"));
    // Both menus get the larger of the two size hints, for instance when one is a little wider. At
    // the same size, the two separators can be compared by place and by pixels.
    const QSize size = menu.sizeHint().expandedTo(plain.sizeHint());
    menu.resize(size);
    plain.resize(size);
    const QRect drawn = menu.actionGeometry(line);
    // Has to hold before the images are compared, as the one rectangle cuts the separator out of
    // both.
    ASSERT_EQ(drawn, plain.actionGeometry(own));
    const QImage ours = menu.grab().toImage().copy(drawn);
    const QImage theirs = plain.grab().toImage().copy(drawn);
    EXPECT_EQ(ours, theirs);
}

// A menu with a command handler that records what it was told.
class QuickMenuCommands : public ::testing::Test {
protected:
    void SetUp() override {
        FMenu.OnCommand = [this](QObject* Sender) {
            FSenders.push_back(Sender);
            // SelectedCommand is read during the call, because the next choice overwrites it. It
            // is therefore already set when OnCommand runs.
            FCommands.push_back(FMenu.SelectedCommand());
        };
    }

    TQuickMenu FMenu;
    std::vector<QObject*> FSenders;
    std::vector<int> FCommands;
};

TEST_F(QuickMenuCommands, ChoosingAnItemSetsSelectedCommandAndCallsOnCommand) {
    // -1 is the value before anything has been chosen.
    EXPECT_EQ(FMenu.SelectedCommand(), -1);
    FMenu.AddItem(QStringLiteral("只看這個資料"), TQuickMenu::ckPlain, 0);
    FMenu.AddItem(QStringLiteral("SaleYear"), TQuickMenu::ckChecked, 101);
    FMenu.FindCommand(101)->trigger();
    FMenu.FindCommand(0)->trigger();
    // Command 0 reaches the handler too: only negative numbers are held back.
    EXPECT_EQ(FCommands, (std::vector<int>{101, 0}));
    EXPECT_EQ(FSenders, (std::vector<QObject*>{&FMenu, &FMenu}));
    EXPECT_EQ(FMenu.SelectedCommand(), 0);
}

TEST_F(QuickMenuCommands, ANegativeCommandIsRecordedButRunsNothing) {
    TQuickMenuItem* item = FMenu.AddItem(QStringLiteral("Nothing"), TQuickMenu::ckPlain, -1);
    item->trigger();
    EXPECT_EQ(FMenu.SelectedCommand(), -1);
    EXPECT_TRUE(FCommands.empty());
    // -1 is also the starting value, so the check above cannot tell a recorded command from an
    // untouched one. -5 can.
    FMenu.AddItem(QStringLiteral("Other"), TQuickMenu::ckPlain, -5)->trigger();
    EXPECT_EQ(FMenu.SelectedCommand(), -5);
    EXPECT_TRUE(FCommands.empty());
}

TEST_F(QuickMenuCommands, ChoosingAnItemDoesNotChangeItsMark) {
    TQuickMenuItem* checked = FMenu.AddItem(QStringLiteral("A"), TQuickMenu::ckChecked, 1);
    TQuickMenuItem* radio = FMenu.AddItem(QStringLiteral("B"), TQuickMenu::ckCheckedRadio, 2);
    TQuickMenuItem* plain = FMenu.AddItem(QStringLiteral("C"), TQuickMenu::ckPlain, 3);
    // Qt toggles a checkable action when it is triggered, so a ticked item would lose its tick
    // here if the menu let that stand. The marks belong to the code that builds the menu, and a
    // choice only reports a command.
    for (TQuickMenuItem* item : {checked, radio, plain})
        item->trigger();
    EXPECT_TRUE(checked->isChecked());
    EXPECT_TRUE(radio->isChecked());
    EXPECT_FALSE(plain->isChecked());
    EXPECT_EQ(FCommands, (std::vector<int>{1, 2, 3}));
}

TEST_F(QuickMenuCommands, WithoutAHandlerAChoiceOnlyRecordsTheCommand) {
    // An empty handler is a valid state. Calling an empty std::function would throw, so the menu
    // has to test it first.
    FMenu.OnCommand = nullptr;
    FMenu.AddItem(QStringLiteral("A"), TQuickMenu::ckPlain, 4)->trigger();
    EXPECT_EQ(FMenu.SelectedCommand(), 4);
}

TEST_F(QuickMenuCommands, ClearInsideTheHandlerIsSafeAndTheMenuCanBeRebuilt) {
    FMenu.AddItem(QStringLiteral("A"), TQuickMenu::ckPlain, 1);
    // A QPointer turns null when its object is destroyed, which shows when the item is really
    // freed.
    QPointer<TQuickMenuItem> item = FMenu.FindCommand(1);
    FMenu.OnCommand = [this](QObject*) {
        // This runs inside the item's own trigger. Clear takes the item out of the menu at once,
        // but freeing it here would destroy an object whose signal is still being delivered.
        FMenu.Clear();
        FMenu.AddItem(QStringLiteral("B"), TQuickMenu::ckPlain, 2);
    };
    item->trigger();
    EXPECT_EQ(FMenu.Count(), 1);
    EXPECT_EQ(FMenu.Items(0)->Caption(), QStringLiteral("B"));
    EXPECT_EQ(FMenu.actions().size(), 1);
    // No event loop runs in this test, so the deferred deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(item.isNull()) << "the cleared item is freed after its event";
}

// ---- Shown without blocking, chosen by input

class QuickMenuPopup : public QuickMenuCommands {
protected:
    void SetUp() override {
        // The base fixture sets the recording handler. Without this call FCommands would stay
        // empty in the popup tests.
        QuickMenuCommands::SetUp();
        FControl = std::make_unique<QWidget>();
        // Placed away from the screen's corner, so that client and screen coordinates differ.
        FControl->setGeometry(100, 80, 300, 200);
        FControl->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FControl.get()));
        FMenu.AddItem(QStringLiteral("顯示原始資料及小計"), TQuickMenu::ckCheckedRadio, 0);
        FMenu.AddItem(QStringLiteral("只顯示原始資料"), TQuickMenu::ckPlain, 1);
        FMenu.AddItem(QStringLiteral("-"), TQuickMenu::ckPlain, -1);
        FMenu.AddItem(QStringLiteral("CustNo"), TQuickMenu::ckChecked, 100);
    }
    // Closes a menu that a test left open, while the control it was opened over still exists.
    void TearDown() override { FMenu.hide(); }

    std::unique_ptr<QWidget> FControl;
};

TEST_F(QuickMenuPopup, PopupAtReturnsAtOnceWithTheMenuShownAtTheClientPoint) {
    FMenu.PopupAt(FControl.get(), 20, 30);
    EXPECT_TRUE(FMenu.isVisible());
    // The point is given in the control's client coordinates and kept in screen coordinates: with
    // the control's client area at (100, 80), (20, 30) becomes (120, 110).
    EXPECT_EQ(FMenu.PopupPoint(), FControl->mapToGlobal(QPoint(20, 30)));
    EXPECT_TRUE(FCommands.empty()) << "nothing is chosen until the user chooses";
}

TEST_F(QuickMenuPopup, AScrollAreaMapsFromItsViewport) {
    QAbstractScrollArea area(FControl.get());
    area.setGeometry(10, 10, 200, 150);
    area.show();
    FMenu.PopupAt(&area, 5, 6);
    // A scroll area's contents live in its viewport, so a point in its client area counts from
    // there and not from the outer widget.
    EXPECT_EQ(FMenu.PopupPoint(), area.viewport()->mapToGlobal(QPoint(5, 6)));
    EXPECT_NE(FMenu.PopupPoint(), area.mapToGlobal(QPoint(5, 6))) << "the frame lies between";
}

TEST_F(QuickMenuPopup, AClickOnAnItemRunsItsCommandAndClosesTheMenu) {
    FMenu.PopupAt(FControl.get(), 20, 30);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FMenu));
    // actionGeometry is in the menu's own coordinates, which are also those mouseClick expects.
    const QRect at = FMenu.actionGeometry(FMenu.FindCommand(100));
    QTest::mouseClick(&FMenu, Qt::LeftButton, Qt::NoModifier, at.center());
    EXPECT_EQ(FCommands, (std::vector<int>{100}));
    EXPECT_FALSE(FMenu.isVisible());
}

TEST_F(QuickMenuPopup, TheKeyboardChoosesToo) {
    FMenu.PopupAt(FControl.get(), 20, 30);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FMenu));
    QTest::keyClick(&FMenu, Qt::Key_Down); // the first item
    QTest::keyClick(&FMenu, Qt::Key_Down); // the second
    QTest::keyClick(&FMenu, Qt::Key_Return);
    // Passing over the first item runs nothing: only the item current at Return is recorded.
    EXPECT_EQ(FCommands, (std::vector<int>{1}));
}

TEST_F(QuickMenuPopup, OnPopupRunsBeforeTheMenuShows) {
    // Starts as true, so the check also fails if OnPopup is not called at all.
    bool visibleThen = true;
    FMenu.OnPopup = [&](QObject*) { visibleThen = FMenu.isVisible(); };
    // Popup takes screen coordinates and keeps them as they are, where PopupAt maps from a
    // control.
    FMenu.Popup(50, 60);
    EXPECT_FALSE(visibleThen);
    EXPECT_EQ(FMenu.PopupPoint(), QPoint(50, 60));
}

// ---- In a form file

TEST(PopupMenuForm, AFormCreatesAMenuThatAControlRefersTo) {
    // The reader creates objects by class name, so the classes the text names have to be
    // registered before it is read.
    RegisterPanelClasses();
    RegisterMenuClasses();
    TPanel form;
    // The PopupMenu line names Menu1 before the object that defines it, so the reference can be
    // settled only once Menu1 exists.
    const QString text = QStringLiteral("object Form1: TPanel\n"
                                        "  PopupMenu = Menu1\n"
                                        "  object Menu1: TQuickMenu\n"
                                        "    AutoPopup = False\n"
                                        "  end\n"
                                        "end\n");
    ReadComponentFromText(text, &form);
    auto* menu = form.findChild<TQuickMenu*>(QStringLiteral("Menu1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(form.PopupMenu(), menu);
    EXPECT_FALSE(menu->AutoPopup());
    const QString written = WriteComponentToText(&form);
    // The reference goes out as the menu's name, and the menu itself as a nested object, in the
    // order they were read.
    EXPECT_TRUE(written.contains(QStringLiteral("  PopupMenu = Menu1\n"
                                                "  object Menu1: TQuickMenu\n"
                                                "    AutoPopup = False\n"
                                                "  end\n")))
        << written.toStdString();
}

} // namespace

} // namespace pivra
