/*
 * Checks the replaceable services for messages, help, cursor, clock and progress window, both as
 * headless defaults and with a test's own object in their place. Code reaches a service through
 * UiService, which returns the installed object or else the default. InstallUiService and
 * TUiServiceScope change that choice for later callers too, so a test that installs a local object
 * has to take it out before the object dies. The progress window calls back into a client, which
 * in turn posts messages to the window, and the recorded order of these calls is what the window
 * tests compare.
 */
#include "platform/uiservices.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pivra {

namespace {

// ---- Headless defaults

TEST(HeadlessUiServices, ConfirmationAnswersNoAndHelpIsNotShown) {
    TMessageService& messages = UiService<TMessageService>();
    EXPECT_FALSE(messages.ConfirmYesNo(QStringLiteral(
        "Information required to do Maximum Cell limit is not current.  Do you want to fetch it "
        "now?")));
    // A null text gets the same No, so the answer doesn't depend on the question.
    EXPECT_FALSE(messages.ConfirmYesNo(QString()));
    THelpService& help = UiService<THelpService>();
    for (int32_t context : {30170, 30171, 30172, 5500, 0})
        EXPECT_FALSE(help.HelpContext(context)) << context;
}

TEST(HeadlessUiServices, MessageGoesToStandardErrorAsOneLine) {
    testing::internal::CaptureStderr();
    UiService<TMessageService>().ShowMessage(
        QStringLiteral("Date grouping is not allowed for fields of this type"));
    UiService<TMessageService>().ShowMessage(QStringLiteral("資料來源未設定"));
    // Both messages are read from one capture, which shows that each ends with a single newline
    // and that the non-ASCII text comes out unescaped.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Date grouping is not allowed for fields of this type\n資料來源未設定\n");
}

TEST(HeadlessUiServices, CursorRemembersWhatWasSet) {
    TCursorService cursor; // a fresh headless service, so the process-wide one stays untouched
    EXPECT_EQ(cursor.ScreenCursor(), crDefault);
    cursor.SetScreenCursor(crHourGlass);
    EXPECT_EQ(cursor.ScreenCursor(), crHourGlass);
    cursor.SetScreenCursor(crDefault);
    EXPECT_EQ(cursor.ScreenCursor(), crDefault);
}

TEST(HeadlessUiServices, ClockNeverGoesBack) {
    const TEventService& events = UiService<TEventService>();
    std::chrono::milliseconds previous = events.Now();
    for (int i = 0; i < 1000; ++i) {
        const std::chrono::milliseconds now = events.Now();
        // Equal readings pass, since many calls fall within the same millisecond. ASSERT ends the
        // test at the first step back instead of reporting up to 1000 of them.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

// ---- The headless progress window

// A window client that records the window's calls and answers them as told.
class TRecordingClient : public TProgressWindowClient {
public:
    std::vector<std::string> Log;
    // Set after construction, because a window is given its client when it is created. It must be
    // set before ExecModal, as both handlers call through it. Not owned.
    TProgressWindow* Window = nullptr;
    int PostsOnActivate = 1; // start messages to post when activated
    int RepostsOnStart = 0;  // start messages to post again from the start handler
    bool EndOnStart = true;  // the start handler ends the modal loop

    void FormActivate() override {
        Log.push_back("activate");
        // The posts come before the second log entry, so a window that delivered them straight
        // from PostStart would log "start" ahead of "activate returns".
        for (int i = 0; i < PostsOnActivate; ++i)
            Window->PostStart();
        Log.push_back("activate returns");
    }
    void HandleStartMessage() override {
        Log.push_back("start");
        if (RepostsOnStart > 0) {
            // Counted down before posting, so the chain ends: with 1, only the first start message
            // posts another.
            --RepostsOnStart;
            Window->PostStart();
        }
        // Comes after the repost, so the queue can still hold messages when the loop is told to
        // end.
        if (EndOnStart) Window->EndModal();
    }
    void CancelButtonClick() override { Log.push_back("cancel"); }
};

struct THeadlessWindowCase {
    const char* name;
    int postsOnActivate;
    int repostsOnStart;
    bool endOnStart;
    std::vector<std::string> expected;
};

TEST(HeadlessProgressWindow, ModalLoopDeliversActivationThenPostedStarts) {
    // With 2 posts and 1 repost, 3 messages are queued in all. If the handler leaves the loop
    // running, all 3 arrive and ExecModal returns once the queue is empty. If it ends the loop,
    // the first start leaves 2 waiting, and those are dropped.
    const THeadlessWindowCase cases[] = {
        {"the start message arrives after the activation handler returned",
         1,
         0,
         true,
         {"activate", "activate returns", "start"}},
        {"nothing posted: the loop has nothing to deliver",
         0,
         0,
         true,
         {"activate", "activate returns"}},
        {"every posted message arrives while the loop runs",
         2,
         1,
         false,
         {"activate", "activate returns", "start", "start", "start"}},
        {"EndModal drops what is still queued",
         2,
         1,
         true,
         {"activate", "activate returns", "start"}},
    };
    for (const THeadlessWindowCase& c : cases) {
        TRecordingClient client;
        client.PostsOnActivate = c.postsOnActivate;
        client.RepostsOnStart = c.repostsOnStart;
        client.EndOnStart = c.endOnStart;
        // Declared after the client, so the window is destroyed first and never outlives the
        // client it was given.
        std::unique_ptr<TProgressWindow> window =
            UiService<TProgressWindowService>().CreateProgressWindow(client);
        ASSERT_NE(window, nullptr);
        client.Window = window.get();
        window->SetCaption(QStringLiteral("建置資料中..."));
        window->SetProgress(100, 1);
        window->ShowWindow();
        window->ExecModal();
        window->HideWindow();
        // Never a cancel: the headless window has no button to press.
        EXPECT_EQ(client.Log, c.expected) << c.name;
    }
}

TEST(HeadlessProgressWindow, MessagesPostedAfterTheLoopEndedAreNotDeliveredByTheNextLoop) {
    TRecordingClient client;
    TProgressWindow window(client);
    client.Window = &window;
    window.ExecModal();
    window.PostStart(); // posted with no loop running
    // With no posts from the activation handler, a "start" in the second log could come only from
    // the message posted between the loops.
    client.PostsOnActivate = 0;
    client.Log.clear();
    window.ExecModal();
    EXPECT_EQ(client.Log, (std::vector<std::string>{"activate", "activate returns"}));
}

// ---- The registry

class TAnsweringMessages : public TMessageService {
public:
    explicit TAnsweringMessages(bool Answer) : FAnswer(Answer) {}
    std::vector<QString> Asked;
    bool ConfirmYesNo(const QString& Text) override {
        // Kept so that a test can tell which of several installed objects was asked.
        Asked.push_back(Text);
        return FAnswer;
    }

private:
    bool FAnswer;
};

TEST(UiServiceRegistry, InstallReturnsWhatItReplacesAndNullRestoresTheHeadlessDefault) {
    TMessageService& headless = UiService<TMessageService>();
    TAnsweringMessages yes(true);
    TAnsweringMessages no(false);

    // The headless default is reported as null, not by its address, so handing the result back to
    // InstallUiService restores it.
    EXPECT_EQ(InstallUiService<TMessageService>(&yes), nullptr);
    EXPECT_EQ(&UiService<TMessageService>(), &yes);
    EXPECT_TRUE(UiService<TMessageService>().ConfirmYesNo(QStringLiteral("Q")));
    EXPECT_EQ(yes.Asked, std::vector<QString>{QStringLiteral("Q")});

    EXPECT_EQ(InstallUiService<TMessageService>(&no), &yes);
    EXPECT_FALSE(UiService<TMessageService>().ConfirmYesNo(QStringLiteral("R")));
    EXPECT_EQ(no.Asked, std::vector<QString>{QStringLiteral("R")});

    // The slot holds a bare pointer to a local, so it has to be cleared before the test returns.
    EXPECT_EQ(InstallUiService<TMessageService>(nullptr), &no);
    EXPECT_EQ(&UiService<TMessageService>(), &headless);
}

TEST(UiServiceRegistry, ScopesNestAndRestoreAlsoOnAnException) {
    TMessageService& headless = UiService<TMessageService>();
    TAnsweringMessages outer(true);
    TAnsweringMessages inner(false);
    {
        TUiServiceScope<TMessageService> outerScope(outer);
        try {
            TUiServiceScope<TMessageService> innerScope(inner);
            EXPECT_EQ(&UiService<TMessageService>(), &inner);
            throw std::runtime_error("leaves the inner scope");
        } catch (const std::runtime_error&) {
        }
        // Unwinding has already ended the inner scope here. It put back the object it had
        // replaced, not the headless default.
        EXPECT_EQ(&UiService<TMessageService>(), &outer);
    }
    EXPECT_EQ(&UiService<TMessageService>(), &headless);
}

TEST(UiServiceRegistry, EachServiceKindHasItsOwnSlot) {
    TCursorService& headlessCursor = UiService<TCursorService>();
    THelpService& headlessHelp = UiService<THelpService>();
    TAnsweringMessages yes(true);
    TUiServiceScope<TMessageService> scope(yes);
    EXPECT_EQ(&UiService<TCursorService>(), &headlessCursor);
    EXPECT_EQ(&UiService<THelpService>(), &headlessHelp);
}

// ---- The screen cursor guard

class TRecordingCursor : public TCursorService {
public:
    std::vector<TCursor> Set; // every cursor set, in order
    void SetScreenCursor(TCursor Cursor) override {
        Set.push_back(Cursor);
        // Passed on to the base class, which keeps the value that ScreenCursor returns; without
        // this call the guard would have no true cursor to restore.
        TCursorService::SetScreenCursor(Cursor);
    }
};

TEST(ScreenCursorGuard, SetsTheCursorAndRestoresItAlsoWhenTheWorkRaises) {
    TRecordingCursor cursor;
    TUiServiceScope<TCursorService> scope(cursor);
    try {
        const TScreenCursorGuard wait(crHourGlass);
        EXPECT_EQ(cursor.ScreenCursor(), crHourGlass);
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(cursor.ScreenCursor(), crDefault);
    // Two entries show that the guard set the cursor once on entry and once on unwinding.
    EXPECT_EQ(cursor.Set, (std::vector<TCursor>{crHourGlass, crDefault}));
}

TEST(ScreenCursorGuard, WithoutACursorRestoresWhatTheGuardedCodeChanged) {
    TRecordingCursor cursor;
    TUiServiceScope<TCursorService> scope(cursor);
    cursor.SetScreenCursor(crHourGlass);
    {
        // Remembers crHourGlass, the cursor at this moment, and puts it back when the block ends.
        const TScreenCursorGuard keep;
        cursor.SetScreenCursor(crDefault);
    }
    EXPECT_EQ(cursor.ScreenCursor(), crHourGlass);
}

TEST(ScreenCursorGuard, RestoresOnTheServiceItStartedWith) {
    TRecordingCursor first;
    TRecordingCursor second;
    TUiServiceScope<TCursorService> scope(first);
    // Held by pointer so that its end can fall inside a scope that opened later, which plain
    // nesting of locals can't do.
    auto wait = std::make_unique<TScreenCursorGuard>(crHourGlass);
    {
        TUiServiceScope<TCursorService> replaced(second);
        wait.reset(); // ends while another cursor service is installed
    }
    EXPECT_EQ(first.ScreenCursor(), crDefault);
    EXPECT_EQ(first.Set, (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_TRUE(second.Set.empty());
}

} // namespace

} // namespace pivra
