// The Qt UI services: the message and the Yes/No question as message boxes, help pages by
// context, the wait cursor as an override cursor, and the event queue.

#include "support/qstringprinter.h"
#include "ui/qtuiservices.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace pivra {

namespace {

// Runs Action on the modal window once it is shown (a modal box blocks the test until then).
void OnModalWindow(std::function<void(QWidget*)> Action) {
    // A zero timer fires at the next turn of an event loop. The modal box runs its own loop inside
    // the call that opened it, so Action runs while the test is still blocked there. Queue it just
    // before that call, and let Action close the window, or the call does not return.
    QTimer::singleShot(0, [Action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            OnModalWindow(Action); // not shown yet
            return;
        }
        Action(modal);
    });
}

TEST(QtMessageService, ShowsTheTextInAMessageBox) {
    TQtMessageService messages;
    QString shown;
    // Queued first, as ShowMessage returns only after the box closes. The text is taken while the
    // box is still open.
    OnModalWindow([&](QWidget* Window) {
        auto* box = qobject_cast<QMessageBox*>(Window);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    messages.ShowMessage(QStringLiteral("你放棄了資料統計."));
    EXPECT_EQ(shown, QStringLiteral("你放棄了資料統計."));
}

TEST(QtMessageService, TheQuestionAnswersByTheButtonPressed) {
    TQtMessageService messages;
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        OnModalWindow([button](QWidget* Window) {
            auto* box = qobject_cast<QMessageBox*>(Window);
            ASSERT_NE(box, nullptr);
            // No is the default, so a stray Enter does not confirm.
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            // A real click on the button, not accept(), as the answer has to follow from which
            // button ended the box: Yes gives true, No gives false.
            box->button(button)->click();
        });
        EXPECT_EQ(messages.ConfirmYesNo(QStringLiteral("Fetch?")), button == QMessageBox::Yes);
    }
}

TEST(QtHelpService, TheCubeEditorContextsHaveBundledPages) {
    for (const int context : {30170, 30171, 30172})
        EXPECT_FALSE(TQtHelpService::HelpPage(context).isEmpty()) << context;
    // A context without a page gives an empty text, and HelpContext opens no window for such a
    // context.
    EXPECT_TRUE(TQtHelpService::HelpPage(5500).isEmpty());
}

TEST(QtHelpService, HelpContextShowsThePageOrNothing) {
    TQtHelpService help;
    QString page;
    OnModalWindow([&](QWidget* Window) {
        EXPECT_EQ(Window->objectName(), QString("HelpWindow"));
        // Without a text browser in the window, page stays empty and the check on its text fails.
        if (auto* text = Window->findChild<QTextBrowser*>()) page = text->toPlainText();
        Window->close();
    });
    EXPECT_TRUE(help.HelpContext(30170));
    EXPECT_TRUE(page.contains("Pivra Cube Editor")) << page.toStdString();
    // Nothing is queued for this call: with no window to come, the helper would go on waiting for
    // one.
    EXPECT_FALSE(help.HelpContext(1)) << "no page, no window";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtCursorService, TheWaitCursorIsAnOverrideThatDefaultTakesBack) {
    TQtCursorService cursor;
    cursor.SetScreenCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack. A second push would need a second restore, and the
    // single crDefault below would then leave an override in place.
    cursor.SetScreenCursor(crHourGlass); // again: still one override
    EXPECT_EQ(cursor.ScreenCursor(), crHourGlass);
    cursor.SetScreenCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(cursor.ScreenCursor(), crDefault);
}

TEST(QtEventService, ProcessMessagesRunsThePendingEvents) {
    TQtEventService events;
    bool ran = false;
    // The timer can fire only when events are processed, so ran turns true only if ProcessMessages
    // handles them before it returns.
    QTimer::singleShot(0, [&] { ran = true; });
    events.ProcessMessages();
    EXPECT_TRUE(ran);
}

TEST(QtUiServices, InstallingPutsTheQtServicesInPlace) {
    // Installing returns the service that was there before. It is kept here so that the end of the
    // test can put the same one back.
    TMessageService* before = InstallUiService<TMessageService>(nullptr);
    InstallQtUiServices();
    EXPECT_NE(dynamic_cast<TQtMessageService*>(&UiService<TMessageService>()), nullptr);
    EXPECT_NE(dynamic_cast<TQtCursorService*>(&UiService<TCursorService>()), nullptr);
    EXPECT_NE(dynamic_cast<TQtHelpService*>(&UiService<THelpService>()), nullptr);
    EXPECT_NE(dynamic_cast<TQtEventService*>(&UiService<TEventService>()), nullptr);
    // Back to the headless defaults, as the other tests expect.
    InstallUiService<TMessageService>(before);
    InstallUiService<TCursorService>(nullptr);
    InstallUiService<THelpService>(nullptr);
    InstallUiService<TEventService>(nullptr);
    InstallUiService<TProgressWindowService>(nullptr);
}

} // namespace

} // namespace pivra
