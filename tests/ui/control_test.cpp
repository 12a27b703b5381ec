// TControl, seen through a panel: colours and fonts taken from the parent, visibility, focus,
// hints, the mouse and key events in their order, the popup menu, and events bound by a form.

#include "platform/exceptions.h"
#include "platform/reader.h"
#include "platform/writer.h"
#include "support/qstringprinter.h"
#include "ui/panel.h"
#include "widgetsupport/qtprinters.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pivra {

namespace {

TEST(ControlParent, ChildrenTakeTheParentsColourUntilTheyHaveTheirOwn) {
    TPanel parent;
    // The children are handed to their Qt parent, which deletes them when it leaves scope, so the
    // test must not delete them.
    auto* child = new TPanel(&parent);
    auto* grandchild = new TPanel(child);
    child->SetParentColor(true);
    grandchild->SetParentColor(true);
    parent.SetColor(clInfoBk);
    EXPECT_EQ(child->Color(), clInfoBk);
    EXPECT_EQ(grandchild->Color(), clInfoBk) << "handed on down the tree";
    // Setting a colour directly switches ParentColor off for the child alone. The grandchild still
    // follows the child, so it turns white as well.
    child->SetColor(clWhite);
    EXPECT_FALSE(child->ParentColor());
    EXPECT_EQ(grandchild->Color(), clWhite);
    parent.SetColor(clRed);
    EXPECT_EQ(child->Color(), clWhite) << "its own colour stays";
    // Switching ParentColor on again takes the parent's present colour at once, red here, without
    // waiting for its next change.
    child->SetParentColor(true);
    EXPECT_EQ(child->Color(), clRed);
}

TEST(ControlParent, ChildrenTakeTheParentsFontUntilTheyChangeTheirs) {
    TPanel parent;
    auto* child = new TPanel(&parent);
    EXPECT_TRUE(child->ParentFont());
    // The font is changed in place through its pointer, with no call on the panel itself. The
    // parent must notice the change and hand it on to the child.
    parent.Font()->SetHeight(-16);
    EXPECT_EQ(child->Font()->Height(), -16);
    EXPECT_TRUE(child->ParentFont()) << "taking the parent's font is no change of its own";
    // Height -16 means 16 pixels, and at 96 pixels per inch that is 16 * 72 / 96 = 12 points.
    EXPECT_DOUBLE_EQ(child->font().pointSizeF(), 12.0) << "the widget draws with it";
    // Changing one value of the font ends the following of all of them: the height taken earlier
    // stays at -16 when the parent goes to -20.
    child->Font()->SetStyle(fsBold);
    EXPECT_FALSE(child->ParentFont());
    parent.Font()->SetHeight(-20);
    EXPECT_EQ(child->Font()->Height(), -16);
    child->SetParentFont(true);
    EXPECT_EQ(child->Font()->Height(), -20);
    EXPECT_EQ(child->Font()->Style(), TFontStyles()) << "the whole font is the parent's again";
}

TEST(ControlParent, AControlMovedToAnotherParentTakesItsColourAndStaysVisible) {
    TPanel first, second;
    first.SetColor(clRed);
    second.SetColor(clBlue);
    auto* child = new TPanel(&first);
    child->SetParentColor(true);
    EXPECT_EQ(child->Color(), clRed);
    // This is Qt's own setParent, which hides a widget as it moves it. The control therefore has
    // to react to the change of parent by taking the new colour and making itself visible again.
    child->setParent(&second);
    EXPECT_EQ(child->Color(), clBlue);
    EXPECT_FALSE(child->isHidden());
}

TEST(ControlState, VisibleWithoutAParentIsOnlyRemembered) {
    TPanel panel;
    EXPECT_TRUE(panel.Visible());
    // Visible is the wish stored in the control, while isVisible tells whether the widget is on
    // screen. A panel without a parent would become a window if that wish were passed on to Qt.
    EXPECT_FALSE(panel.isVisible()) << "no window of its own";
    TPanel parent;
    auto* child = new TPanel(&parent);
    child->SetVisible(false);
    // The parent is never shown, so isVisible would be false in both cases. isHidden tells whether
    // the child itself was hidden.
    EXPECT_TRUE(child->isHidden());
    child->SetVisible(true);
    EXPECT_FALSE(child->isHidden());
}

TEST(ControlState, TabStopHintEnabledMapOntoTheWidget) {
    TPanel panel;
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    panel.SetTabStop(true);
    EXPECT_EQ(panel.focusPolicy(), Qt::StrongFocus);
    panel.SetHint(QStringLiteral("Drag a caption"));
    // The hint set first is kept and not lost: it becomes the tool tip as soon as ShowHint is
    // switched on.
    EXPECT_TRUE(panel.toolTip().isEmpty()) << "hints show only with ShowHint";
    panel.SetShowHint(true);
    EXPECT_EQ(panel.toolTip(), QStringLiteral("Drag a caption"));
    panel.SetEnabled(false);
    EXPECT_FALSE(panel.Enabled());
    EXPECT_FALSE(panel.isEnabled());
}

// A shown panel that logs its events.
class ControlEvents : public ::testing::Test {
protected:
    // The handlers write each event as one line of text, so a test can compare order and arguments
    // together. Showing the window may bring events of its own, so the log is cleared last.
    void SetUp() override {
        FPanel.SetBounds(0, 0, 200, 100);
        FPanel.OnClick = [this](QObject*) { FLog.push_back(QStringLiteral("click")); };
        FPanel.OnDblClick = [this](QObject*) { FLog.push_back(QStringLiteral("dblclick")); };
        FPanel.OnMouseDown = [this](QObject*, TMouseButton b, TShiftState s, int x, int y) {
            // The numbers are the button, the shift state as a sum of bits, and the position. The
            // expected lines below use 0 for left and 1 for right, and the bits 1 for Shift, 4 for
            // Ctrl, 8 for left held, 16 for right held and 64 for double.
            FLog.push_back(QStringLiteral("down %1 %2 %3,%4").arg(b).arg(s.toInt()).arg(x).arg(y));
        };
        FPanel.OnMouseUp = [this](QObject*, TMouseButton b, TShiftState s, int x, int y) {
            FLog.push_back(QStringLiteral("up %1 %2 %3,%4").arg(b).arg(s.toInt()).arg(x).arg(y));
        };
        FPanel.OnMouseMove = [this](QObject*, TShiftState s, int x, int y) {
            FLog.push_back(QStringLiteral("move %1 %2,%3").arg(s.toInt()).arg(x).arg(y));
        };
        FPanel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FPanel));
        FLog.clear();
    }

    TPanel FPanel;
    std::vector<QString> FLog;
};

TEST_F(ControlEvents, AClickComesBeforeTheReleaseOfTheButton) {
    QTest::mouseClick(&FPanel, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    // The press counts its own button as held: Shift 1 + left 8 = 9. On release the button is
    // already up, which leaves 1.
    EXPECT_EQ(FLog, (std::vector<QString>{QStringLiteral("down 0 9 10,20"), QStringLiteral("click"),
                                          QStringLiteral("up 0 1 10,20")}));
}

TEST_F(ControlEvents, ARightButtonAndAReleaseOutsideGiveNoClick) {
    QTest::mouseClick(&FPanel, Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
    QTest::mousePress(&FPanel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    // The panel is 200 pixels wide, so x = 250 lies outside it. The release is still reported,
    // with that position, but no click comes before it.
    QTest::mouseRelease(&FPanel, Qt::LeftButton, Qt::NoModifier, QPoint(250, 6));
    // The right press gives Ctrl 4 + right 16 = 20, and its release gives 4.
    EXPECT_EQ(FLog, (std::vector<QString>{
                        QStringLiteral("down 1 20 5,6"), QStringLiteral("up 1 4 5,6"),
                        QStringLiteral("down 0 8 5,6"), QStringLiteral("up 0 0 250,6")}));
}

TEST_F(ControlEvents, ADoubleClickReportsItselfThenADoublePress) {
    QTest::mouseDClick(&FPanel, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    // Qt's test helper sends an ordinary press and release ahead of the double click, so the log
    // is searched from the dblclick entry on. The state after it is 8 + 64 = 72.
    const auto dbl = std::find(FLog.begin(), FLog.end(), QStringLiteral("dblclick"));
    ASSERT_NE(dbl, FLog.end());
    // The entry after the double click is read below, so it must exist first.
    ASSERT_NE(dbl + 1, FLog.end());
    EXPECT_EQ(*(dbl + 1), QStringLiteral("down 0 72 7,8")) << "ssLeft | ssDouble";
}

TEST_F(ControlEvents, MovesReportTheHeldButtons) {
    QTest::mousePress(&FPanel, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QTest::mouseMove(&FPanel, QPoint(30, 40));
    QTest::mouseRelease(&FPanel, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    // Looks for the one expected move and does not compare the whole log, so further moves do no
    // harm. The state 8 says that the left button was held on the way.
    EXPECT_NE(std::find(FLog.begin(), FLog.end(), QStringLiteral("move 8 30,40")), FLog.end());
}

TEST_F(ControlEvents, KeysReachTheHandlersAndAHandlerCanTakeAKey) {
    FPanel.SetTabStop(true);
    FPanel.setFocus();
    std::vector<int> downs;
    QString typed;
    FPanel.OnKeyDown = [&](QObject*, int& Key, TShiftState) {
        // The key is noted before it is changed, so B appears among the keys pressed. Key is a
        // reference: setting it to 0 tells the control that the key is used up, and no OnKeyPress
        // follows for it.
        downs.push_back(Key);
        if (Key == Qt::Key_B) Key = 0;
    };
    FPanel.OnKeyPress = [&](QObject*, QChar& Key) { typed += Key; };
    QTest::keyClicks(&FPanel, QStringLiteral("abc"));
    EXPECT_EQ(downs, (std::vector<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C}));
    EXPECT_EQ(typed, QStringLiteral("ac")) << "the taken key types nothing";
}

TEST_F(ControlEvents, ARightReleaseShowsThePopupMenuAtTheMouse) {
    TPopupMenu menu;
    FPanel.SetPopupMenu(&menu);
    QTest::mouseClick(&FPanel, Qt::RightButton, Qt::NoModifier, QPoint(15, 25));
    EXPECT_TRUE(menu.isVisible());
    // The popup point is in screen coordinates, while the mouse position is relative to the panel.
    EXPECT_EQ(menu.PopupPoint(), FPanel.mapToGlobal(QPoint(15, 25)));
    // The menu must be closed before the second click, or it would still be visible from the first
    // one and the last check would fail.
    menu.hide();
    menu.SetAutoPopup(false);
    QTest::mouseClick(&FPanel, Qt::RightButton, Qt::NoModifier, QPoint(15, 25));
    EXPECT_FALSE(menu.isVisible());
}

TEST(ControlPopup, TheReferenceIsClearedWhenTheMenuGoes) {
    TPanel panel;
    // The menu belongs to neither the panel nor another parent. The panel only refers to it, and
    // has to drop that reference when the menu is deleted, or PopupMenu would return a dangling
    // pointer.
    auto* menu = new TPopupMenu;
    panel.SetPopupMenu(menu);
    EXPECT_EQ(panel.PopupMenu(), menu);
    delete menu;
    EXPECT_EQ(panel.PopupMenu(), nullptr);
}

TEST(ControlResize, OnResizeRunsOncePerNewSize) {
    TPanel panel;
    int calls = 0;
    // Setting the bounds, moving and showing can all reach the panel as geometry events. Only a
    // size unlike the last one may count: 100 x 50 once, then 120 x 50.
    panel.OnResize = [&](QObject*) { ++calls; };
    panel.SetBounds(0, 0, 100, 50);
    panel.SetBounds(10, 10, 100, 50);
    EXPECT_EQ(calls, 1) << "a move is no resize";
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(calls, 1) << "showing delivers the same size again";
    panel.SetWidth(120);
    EXPECT_EQ(calls, 2);
}

// ---- Events bound by a form

class TEventForm : public TPanel {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method into the meta-object, where a form's text can find it by name.
    // The log takes the name from Sender, which shows that the control and not the form is passed.
    Q_INVOKABLE void Panel2Click(QObject* Sender) {
        Log << QStringLiteral("click ") + Sender->objectName();
    }
    Q_INVOKABLE void Panel2MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                     int Y) {
        Log << QStringLiteral("down %1 %2 %3 %4 %5")
                   .arg(Sender->objectName())
                   .arg(Button)
                   .arg(Shift.toInt())
                   .arg(X)
                   .arg(Y);
    }
    Q_INVOKABLE void Panel2MouseMove(QObject*, TShiftState, int X, int Y) {
        Log << QStringLiteral("move %1 %2").arg(X).arg(Y);
    }
    // The name can be found but the parameters fit no event used here, so binding must fail on the
    // parameters and not on the lookup.
    Q_INVOKABLE void WrongShape(int) {}

    QStringList Log;
};

const QString BoundForm = QStringLiteral("object Form1: TEventForm\n"
                                         "  object Panel2: TPanel\n"
                                         "    OnClick = Panel2Click\n"
                                         "    OnMouseDown = Panel2MouseDown\n"
                                         "    OnMouseMove = Panel2MouseMove\n"
                                         "  end\n"
                                         "end\n");

TEST(ControlForm, EventsCallTheFormsMethodsAndAreWrittenBack) {
    // Comes before the read, since the text asks for a TPanel to be created by its class name. The
    // form is already there and is only filled. Both form tests make this call, so each can run
    // alone.
    RegisterPanelClasses();
    TEventForm form;
    ReadComponentFromText(BoundForm, &form);
    auto* panel = form.findChild<TPanel*>(QStringLiteral("Panel2"));
    ASSERT_NE(panel, nullptr);
    // The events are called directly, so no window has to be shown. mbRight and ssCtrl appear in
    // the log as 1 and 4.
    panel->OnClick(panel);
    panel->OnMouseDown(panel, mbRight, ssCtrl, 3, 4);
    panel->OnMouseMove(panel, TShiftState(), 5, 6);
    EXPECT_EQ(form.Log,
              (QStringList{QStringLiteral("click Panel2"), QStringLiteral("down Panel2 1 4 3 4"),
                           QStringLiteral("move 5 6")}));
    const QString text = WriteComponentToText(&form);
    EXPECT_TRUE(text.contains(QStringLiteral("    OnClick = Panel2Click\n"
                                             "    OnMouseDown = Panel2MouseDown\n"
                                             "    OnMouseMove = Panel2MouseMove\n")))
        << text.toStdString();
}

TEST(ControlForm, BindingErrorsNameTheEventOrMethod) {
    RegisterPanelClasses();
    struct TCase {
        const char* Line;
        const char* Message;
    };
    // The three errors come from separate checks: the method is missing, its parameters differ, or
    // the event does not support binding at all. In the last case Panel2Click exists, so the
    // message speaks of the event.
    const TCase cases[] = {
        {"OnClick = NoSuchMethod", "Line 3: method 'NoSuchMethod' does not exist in TEventForm"},
        {"OnClick = WrongShape",
         "Line 3: method 'WrongShape' does not take the parameters of OnClick"},
        {"OnKeyDown = Panel2Click",
         "Line 3: event 'OnKeyDown' of TPanel cannot be bound in a form"},
    };
    for (const TCase& c : cases) {
        TEventForm form;
        const QString text = QStringLiteral("object Form1: TEventForm\n"
                                            "  object Panel2: TPanel\n"
                                            "    %1\n"
                                            "  end\n"
                                            "end\n")
                                 .arg(QString::fromLatin1(c.Line));
        try {
            ReadComponentFromText(text, &form);
            ADD_FAILURE() << "no error for " << c.Line;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
        }
        EXPECT_EQ(form.findChild<TPanel*>(QStringLiteral("Panel2")), nullptr)
            << "the failed read leaves nothing behind";
    }
}

} // namespace

} // namespace pivra

#include "control_test.moc"
