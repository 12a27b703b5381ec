#include "cube/progressdialog.h"

#include "engine/connectionsettings.h"

#include "platform/exceptions.h"
#include "platform/uiservices.h"
#include "support/qstringprinter.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace pivra {

namespace {

using std::chrono::milliseconds;
using TLog = std::vector<std::string>;

// ---- Fakes

// A progress window that records what the dialog asks of it, in order, and whose cancel button a
// test can press. Its modal loop is the headless one (activation, then the posted start).
class TRecordingWindow : public TProgressWindow {
public:
    // The log belongs to the service and is held by reference, because the window writes its last
    // entry from its destructor. The service therefore has to outlive the windows it creates.
    TRecordingWindow(TProgressWindowClient& Client, TLog& Log)
        : TProgressWindow(Client), FLog(Log) {}
    ~TRecordingWindow() override { FLog.push_back("window destroyed"); }

    // The -1 tells a bar that was never set from one set to 0, which is a value the dialog does
    // send when the range leaves no room.
    int32_t Max = -1; // the bar as last set
    int32_t Position = -1;
    int ShowCount = 0;

    void SetCaption(const QString& Caption) override {
        FLog.push_back("caption " + Caption.toStdString());
    }
    // Keeps the newest values and logs nothing, so bar updates do not disturb the exact
    // comparisons of the call order.
    void SetProgress(int32_t NewMax, int32_t NewPosition) override {
        Max = NewMax;
        Position = NewPosition;
    }
    void ShowWindow() override {
        ++ShowCount;
        FLog.push_back("show");
    }
    void HideWindow() override { FLog.push_back("hide"); }
    // Logs on both sides of the base call, so entries between the two marks were made inside the
    // loop. The base call leads to the activation and the posted start; without it the work would
    // not run.
    void ExecModal() override {
        FLog.push_back("exec modal");
        TProgressWindow::ExecModal();
        FLog.push_back("modal loop ended");
    }
    // The entry is written before the base call, so "post start" stands ahead of whatever the
    // started work logs.
    void PostStart() override {
        FLog.push_back("post start");
        TProgressWindow::PostStart();
    }
    void EndModal() override {
        FLog.push_back("end modal");
        TProgressWindow::EndModal();
    }
    // Takes the route of a real button, through the client interface, so the dialog decides
    // whether the press only asks for a cancel or also closes the window.
    void PressCancel() {
        FLog.push_back("cancel pressed");
        Client().CancelButtonClick();
    }

private:
    TLog& FLog;
};

class TRecordingWindowService : public TProgressWindowService {
public:
    // One log serves all windows of a test and outlives them, which is why "window destroyed" can
    // still be read after the dialog is gone.
    TLog Log;
    TRecordingWindow* LastWindow = nullptr; // valid while its dialog exists

    std::unique_ptr<TProgressWindow> CreateProgressWindow(TProgressWindowClient& Client) override {
        Log.push_back("create window");
        auto window = std::make_unique<TRecordingWindow>(Client, Log);
        // Ownership leaves with the return value. The raw pointer is a view for the tests, and the
        // next window created replaces it.
        LastWindow = window.get();
        return window;
    }
};

// An event queue with a scripted clock: each Now() returns Time and then advances it by Tick.
// OnRun is what arrives in the queue when it runs (a cancel, say).
class TScriptedEvents : public TEventService {
public:
    // Mutable because Now() is const but has to move the script on.
    mutable milliseconds Time{0};
    milliseconds Tick = TProgressDialog::EventInterval; // by default the queue runs on every poll
    int Runs = 0;
    std::function<void(int Run)> OnRun;

    void ProcessMessages() override {
        ++Runs;
        // Runs is raised first, so the callback sees 1 on the first run. It executes inside the
        // poll that ran the queue, which lets a test place a cancel at an exact poll.
        if (OnRun) OnRun(Runs);
    }
    milliseconds Now() const override {
        ++Reads;
        // The reading is taken before the advance: from 0 with a Tick of 20 ms the calls return 0,
        // 20, 40. With a Tick of 0 the clock stands still until a test sets Time.
        const milliseconds now = Time;
        Time += Tick;
        return now;
    }
    mutable int Reads = 0; // Now() calls
};

class TRecordingCursor : public TCursorService {
public:
    std::vector<TCursor> Set; // every cursor set, in order
    void SetScreenCursor(TCursor Cursor) override {
        Set.push_back(Cursor);
        // Forwarding keeps ScreenCursor() in step with the last cursor set, and the
        // RunWithProgress test reads it back.
        TCursorService::SetScreenCursor(Cursor);
    }
};

// Installs the recording window and the scripted events for each test.
class ProgressDialogTest : public testing::Test {
protected:
    // The fakes are declared before the scopes that refer to them. Members are destroyed in
    // reverse order, so the scopes end while the fakes still exist.
    TRecordingWindowService Windows;
    TScriptedEvents Events;
    TUiServiceScope<TProgressWindowService> WindowScope{Windows};
    TUiServiceScope<TEventService> EventScope{Events};

    // Needs a living dialog: the pointer is null before the first one is created and dangles once
    // its dialog is destroyed.
    TRecordingWindow& Window() { return *Windows.LastWindow; }
};

// ---- Stepping

TEST_F(ProgressDialogTest, RangeChoosesThePollsPerStep) {
    // The expected steps follow three bands: up to 100 the step is 1, up to 10000 it is a tenth of
    // the range, and above that a twentieth. Halves round to the even neighbour, so 115 gives 11.5
    // and then 12, while 125 gives 12.5 and also 12.
    struct Case {
        int32_t range;
        int32_t step;
        int32_t barPosition; // 1, or 0 where the bar has no room
    };
    const Case cases[] = {
        {-5, 1, 0},       {0, 1, 0},           {1, 1, 1},       {50, 1, 1},
        {100, 1, 1},      {101, 10, 1},        {105, 10, 1}, // 10.5 goes to the even 10
        {115, 12, 1},     {125, 12, 1},        {1000, 100, 1},  {10000, 1000, 1},
        {10001, 500, 1},  {10010, 500, 1},     {10030, 502, 1}, // 500.5 and 501.5 go to even
        {20000, 1000, 1}, {1000000, 50000, 1},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, because the step counter can survive a change of range and
        // would blur the check for 1.
        TProgressDialog dialog;
        dialog.SetRange(c.range);
        EXPECT_EQ(dialog.StepSize(), c.step) << c.range;
        EXPECT_EQ(dialog.BarStep(), c.step) << c.range;
        EXPECT_EQ(dialog.StepCounter(), 1) << c.range;
        EXPECT_EQ(dialog.RangeMax(), c.range) << c.range;
        EXPECT_EQ(dialog.BarMax(), c.range) << c.range;
        EXPECT_EQ(dialog.BarPosition(), c.barPosition) << c.range;
        // The window gets a maximum of at least 0, although the dialog's own RangeMax() and
        // BarMax() still report a negative range such as -5.
        EXPECT_EQ(Window().Max, std::max(c.range, 0)) << c.range;
        EXPECT_EQ(Window().Position, c.barPosition) << c.range;
    }
}

// The polls (counted from 1) after which the bar moved.
std::vector<int> PollsThatStepped(TProgressDialog& Dialog, int Polls) {
    std::vector<int> stepped;
    for (int poll = 1; poll <= Polls; ++poll) {
        // A step is recognised by a changed position, so a full bar that cannot move any further
        // counts as not stepping.
        const int32_t before = Dialog.BarPosition();
        // The helper expects uncancelled polls; after a cancel each one would return -1 and fail
        // here.
        EXPECT_EQ(Dialog.Poll(), 0);
        if (Dialog.BarPosition() != before) stepped.push_back(poll);
    }
    return stepped;
}

// The bar starts at 1 and moves by the step size each time that many polls have passed. For 1000
// the step is 100, so polls 100, 200 and 300 move it to 101, 201 and 301. For 5 the step is 1, and
// four steps from 1 fill the bar, so polls 5 to 10 change nothing.
TEST_F(ProgressDialogTest, PollsStepTheBarOncePerStepSize) {
    struct Case {
        int32_t range;
        int polls;
        std::vector<int> stepped;
        int32_t position;
    };
    const Case cases[] = {
        {50, 5, {1, 2, 3, 4, 5}, 6},
        {1000, 300, {100, 200, 300}, 301},
        {20000, 3000, {1000, 2000, 3000}, 3001},
        {105, 30, {10, 20, 30}, 31},
        {5, 10, {1, 2, 3, 4}, 5}, // the bar stops when full
        {0, 200, {}, 0},          // a bar without room never steps
        {-1, 200, {}, 0},
    };
    for (const Case& c : cases) {
        TProgressDialog dialog;
        dialog.SetRange(c.range);
        EXPECT_EQ(PollsThatStepped(dialog, c.polls), c.stepped) << c.range;
        EXPECT_EQ(dialog.BarPosition(), c.position) << c.range;
        EXPECT_EQ(Window().Position, c.position) << c.range;
    }
}

// The earlier range of 50 leaves a step of 1 behind. Range 0 has to stop the stepping all the
// same, and since the window is shown by a step, it stays hidden too.
TEST_F(ProgressDialogTest, RangeZeroAfterAnotherRangeNeverSteps) {
    TProgressDialog dialog;
    dialog.SetRange(50);
    dialog.SetRange(0);
    EXPECT_EQ(PollsThatStepped(dialog, 100), std::vector<int>{});
    EXPECT_EQ(Window().ShowCount, 0);
}

// The counter starts at 1 and returns to 1 on a step. Of 150 polls the 100th steps, and the
// remaining 50 bring the counter to 51. Setting 1000 again must not lose them, so the next step
// comes after 50 more polls instead of 100.
TEST_F(ProgressDialogTest, SameRangeAgainKeepsTheCounterAndThePosition) {
    TProgressDialog dialog;
    dialog.SetRange(1000);
    PollsThatStepped(dialog, 150);
    ASSERT_EQ(dialog.BarPosition(), 101);
    dialog.SetRange(1000);
    EXPECT_EQ(dialog.StepCounter(), 51);
    EXPECT_EQ(dialog.BarPosition(), 101);
    EXPECT_EQ(PollsThatStepped(dialog, 60), std::vector<int>{50});
}

TEST_F(ProgressDialogTest, NewRangeWithTheSameStepRestartsTheBarButNotTheCounter) {
    TProgressDialog dialog;
    dialog.SetRange(1000);
    PollsThatStepped(dialog, 50);
    // A tenth of 1004 is 100.4, which rounds to the same step of 100. The range differs, so the
    // bar returns to 1, but the 50 polls already counted still bring the next step forward.
    dialog.SetRange(1004); // step 100 again
    EXPECT_EQ(dialog.StepCounter(), 51);
    EXPECT_EQ(dialog.BarPosition(), 1);
    EXPECT_EQ(PollsThatStepped(dialog, 60), std::vector<int>{50});
    EXPECT_EQ(dialog.BarPosition(), 101);
}

TEST_F(ProgressDialogTest, NewStepRestartsTheCounter) {
    TProgressDialog dialog;
    dialog.SetRange(1000);
    PollsThatStepped(dialog, 50);
    // The step grows from 100 to 200, so the 50 polls counted towards the old step are dropped and
    // the first move needs the full 200.
    dialog.SetRange(2000); // step 200
    EXPECT_EQ(dialog.StepCounter(), 1);
    EXPECT_EQ(PollsThatStepped(dialog, 400), (std::vector<int>{200, 400}));
}

TEST_F(ProgressDialogTest, BeforeAnyRangeTheFormsBarStepsOnce) {
    // The form's bar is 0 .. 100 with step 10, and no poll count is set yet.
    TProgressDialog dialog;
    EXPECT_EQ(dialog.RangeMax(), TProgressDialog::NoRange);
    EXPECT_EQ(dialog.BarMax(), 100);
    // The single step on the first poll takes the bar from 0 to 10. The other 999 polls leave it
    // there, so work that polls without naming a stage shows almost no progress.
    EXPECT_EQ(PollsThatStepped(dialog, 1000), std::vector<int>{1});
    EXPECT_EQ(dialog.BarPosition(), 10);
}

// With a step of 100 the first 99 polls leave the window hidden, so short work never flashes it.
// The next 201 polls bring steps at 100, 200 and 300 in total, and only the first of them shows
// the window.
TEST_F(ProgressDialogTest, FirstStepShowsAHiddenWindowOnce) {
    TProgressDialog dialog;
    dialog.SetRange(1000);
    PollsThatStepped(dialog, 99);
    EXPECT_EQ(Window().ShowCount, 0);
    PollsThatStepped(dialog, 201);
    EXPECT_EQ(Window().ShowCount, 1);
    EXPECT_TRUE(dialog.Shown());
}

// ---- Cancel and the event queue

TEST_F(ProgressDialogTest, PollReportsACancelPressedWhileTheQueueRan) {
    TProgressDialog dialog;
    dialog.SetRange(1000);
    Events.OnRun = [this](int Run) {
        if (Run == 3) Window().PressCancel();
    };
    EXPECT_EQ(dialog.Poll(), 0);
    EXPECT_EQ(dialog.Poll(), 0);
    // The third poll runs the queue and reports the cancel itself, so the flag has to be read
    // after the queue has run. The fourth shows that the answer stays -1.
    EXPECT_EQ(dialog.Poll(), -1);
    EXPECT_TRUE(dialog.CancelRequested());
    EXPECT_EQ(dialog.Poll(), -1);
    // A cancel while the work runs only asks; the dialog does not close under the work.
    EXPECT_EQ(std::count(Windows.Log.begin(), Windows.Log.end(), "end modal"), 0);
}

// The interval is measured from the last run and not from a fixed grid. After the run at 20 the
// time 39 is only 19 ms later and is skipped, while 45 is 25 ms later and runs; 1019 is again 19
// ms after the run at 1000.
TEST_F(ProgressDialogTest, QueueRunsAtMostOncePerInterval) {
    struct Step {
        int64_t now;
        bool runs;
    };
    const Step steps[] = {
        {0, true}, // the first poll runs the queue
        {5, false}, {19, false}, {20, true},   {39, false},
        {45, true}, {45, false}, {1000, true}, {1019, false},
    };
    TProgressDialog dialog;
    dialog.SetRange(1000);
    // A Tick of 0 leaves the clock to the table, so a reading returns exactly the listed time.
    Events.Tick = milliseconds(0);
    for (const Step& s : steps) {
        Events.Time = milliseconds(s.now);
        const int before = Events.Runs;
        dialog.Poll();
        EXPECT_EQ(Events.Runs - before, s.runs ? 1 : 0) << "at " << s.now << " ms";
    }
}

// Polls come far faster than the clock moves: reading it on every poll would cost more than the
// records. A clock that stands still is read ever more rarely; once it moves again the readings
// come back to every poll, and the queue runs about once per interval.
TEST_F(ProgressDialogTest, TheClockIsReadMoreRarelyWhileItStandsStill) {
    TProgressDialog dialog;
    dialog.SetRange(1000000);
    Events.Tick = milliseconds(0);
    for (int i = 0; i < 100000; ++i)
        dialog.Poll();
    EXPECT_LT(Events.Reads, 60) << "a reading at most every few thousand polls";
    // The one run belongs to the first poll; with the clock frozen no later reading finds an
    // interval gone.
    EXPECT_EQ(Events.Runs, 1);

    Events.Tick = TProgressDialog::EventInterval; // each reading finds an interval gone
    const int stillReads = Events.Reads;
    int polls = 0;
    // The skipping built up during the standstill has to wear off first, so the loop waits for 20
    // more readings. The cap on polls ends the loop if the readings never come back.
    while (Events.Reads < stillReads + 20 && polls < 1000000) {
        dialog.Poll();
        ++polls;
    }
    const int runs = Events.Runs, reads = Events.Reads;
    for (int i = 0; i < 10; ++i)
        dialog.Poll();
    EXPECT_EQ(Events.Reads - reads, 10) << "back to a reading per poll";
    EXPECT_EQ(Events.Runs - runs, 10);
}

// The throttle holds back only the queue. The bar still counts each poll, so with a step of 1 all
// ten polls move it although the queue ran once.
TEST_F(ProgressDialogTest, ThrottledPollsKeepStepping) {
    TProgressDialog dialog;
    dialog.SetRange(50);
    Events.Tick = milliseconds(0); // the clock stands still: the queue runs once
    EXPECT_EQ(PollsThatStepped(dialog, 10), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Events.Runs, 1);
}

// ---- The start and finish protocol

// A build's statement waiting for a database server asks the dialog: the dialog's events run
// while it waits, and the dialog's cancel ends the wait with the cancel message.
TEST_F(ProgressDialogTest, AServersWaitAsksTheDialogAndItsCancelEndsIt) {
    EXPECT_EQ(ServerWaitHandler(), nullptr);
    const std::string message = [&] {
        try {
            ExecuteProgressDialog([&](TProgressDialog& Dialog) {
                const TServerWaitHandler* waits = ServerWaitHandler();
                ASSERT_NE(waits, nullptr);
                const int runs = Events.Runs;
                EXPECT_FALSE(waits->CancelRequested());
                EXPECT_GT(Events.Runs, runs) << "the event queue ran";
                Dialog.CancelButtonClick();
                EXPECT_TRUE(waits->CancelRequested());
                waits->RaiseCanceled();
                ADD_FAILURE() << "RaiseCanceled returned";
            });
        } catch (const ECacheError& e) {
            return e.Message().toStdString();
        }
        return std::string("nothing raised");
    }();
    EXPECT_EQ(message, "你放棄了資料統計.");
    EXPECT_EQ(ServerWaitHandler(), nullptr) << "restored after the dialog";
}

TEST_F(ProgressDialogTest, ExecuteRunsTheWorkInsideTheModalLoop) {
    // Kept only to show that the work ran: the dialog is destroyed when ExecuteProgressDialog
    // returns, so the pointer is compared with null and not followed.
    TProgressDialog* seen = nullptr;
    ExecuteProgressDialog([&](TProgressDialog& Dialog) {
        Windows.Log.push_back("work");
        seen = &Dialog;
        EXPECT_EQ(ProgressDialog(), &Dialog);
        EXPECT_TRUE(Dialog.Running());
        EXPECT_FALSE(Dialog.Finished());
        EXPECT_FALSE(Dialog.CancelRequested());
        EXPECT_EQ(Dialog.Caption(), QStringLiteral("建置資料中..."));
    });
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(ProgressDialog(), nullptr);
    // The form's own caption comes first and is replaced before the loop starts. The end is
    // requested from inside the loop, before the window is hidden, and the window is destroyed
    // only after the loop has returned.
    const TLog expected = {
        "create window",
        "caption ProgressDialog",
        "caption 建置資料中...",
        "exec modal",
        "post start",
        "work",
        "end modal",
        "hide",
        "modal loop ended",
        "window destroyed",
    };
    EXPECT_EQ(Windows.Log, expected);
}

TEST_F(ProgressDialogTest, AfterTheWorkTheDialogIsFinishedAndHidden) {
    TProgressDialog dialog;
    int runs = 0;
    dialog.SetWork([&](TProgressDialog&) { ++runs; });
    dialog.ShowModal();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog.Finished());
    EXPECT_FALSE(dialog.Running());
    // A finished dialog also counts as cancelled, so a late Poll() returns -1 and tells its caller
    // to stop.
    EXPECT_TRUE(dialog.CancelRequested());
    EXPECT_FALSE(dialog.Shown());
    EXPECT_FALSE(dialog.WorkFailed());
    EXPECT_EQ(dialog.ErrorText(), QString());
    EXPECT_EQ(dialog.Poll(), -1);
}

TEST_F(ProgressDialogTest, ActivationDuringTheWorkDoesNotStartItAgain) {
    int runs = 0;
    ExecuteProgressDialog([&](TProgressDialog& Dialog) {
        ++runs;
        Dialog.FormActivate(); // the user came back to the window
    });
    EXPECT_EQ(runs, 1);
    // One entry means that the activation made while the work runs posts no further start, rather
    // than posting one that is ignored later.
    EXPECT_EQ(std::count(Windows.Log.begin(), Windows.Log.end(), "post start"), 1);
}

// Two activations before the first start message arrived post two starts; the second must not
// run the build again, nested inside the first or after it.
TEST_F(ProgressDialogTest, ASecondStartMessageDoesNotRunTheWorkAgain) {
    TProgressDialog dialog;
    int runs = 0;
    dialog.SetWork([&](TProgressDialog& Dialog) {
        ++runs;
        // Calls the handler directly, which has the same effect as a queued message delivered by a
        // poll. Without a guard this would recurse into the work.
        Dialog.HandleStartMessage(); // the second start, delivered while the work polls
    });
    dialog.ShowModal();
    dialog.HandleStartMessage(); // and once more after the end
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog.Finished());
}

// The modal loop has to end even when SetWork was never called; otherwise ShowModal() would not
// return.
TEST_F(ProgressDialogTest, DialogWithoutWorkStillEnds) {
    TProgressDialog dialog;
    dialog.ShowModal();
    EXPECT_TRUE(dialog.Finished());
    EXPECT_FALSE(dialog.WorkFailed());
    EXPECT_EQ(std::count(Windows.Log.begin(), Windows.Log.end(), "end modal"), 1);
}

TEST_F(ProgressDialogTest, CancelAfterTheEndClosesTheDialog) {
    TProgressDialog dialog;
    dialog.ShowModal();
    // Drops the entries of the finished run, so the comparison below covers the button press
    // alone. After the end a press closes at once, unlike one made while the work runs.
    Windows.Log.clear();
    Window().PressCancel();
    EXPECT_EQ(Windows.Log, (TLog{"cancel pressed", "end modal"}));
}

// The work runs inside the modal loop, so what it throws is held until the window has closed and
// is then raised as ECacheError. The original message is kept, even an empty one, and a thrown
// value that is no exception gets a fixed text.
TEST_F(ProgressDialogTest, WhatTheWorkRaisesReachesTheCallerAsCacheError) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString message;
    };
    const QString mapError = QStringLiteral("統計軸總數超過 5.");
    const Case cases[] = {
        {"a cancel", [] { throw EUserCanceled(QStringLiteral("你放棄了資料統計.")); },
         QStringLiteral("你放棄了資料統計.")},
        {"a map error", [&] { throw EDimensionMapError(mapError); }, mapError},
        {"a cache error", [] { throw ECacheError(QStringLiteral("沒有資料可顯示")); },
         QStringLiteral("沒有資料可顯示")},
        {"a standard exception", [] { throw std::runtime_error("disk full"); },
         QStringLiteral("disk full")},
        {"an error without a message", [] { throw ECacheError(QString()); }, QString()},
        {"something that is no exception", [] { throw 42; }, QStringLiteral("Unknown exception")},
    };
    for (const Case& c : cases) {
        Windows.Log.clear();
        try {
            ExecuteProgressDialog([&](TProgressDialog&) { c.raise(); });
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const ECacheError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        EXPECT_EQ(ProgressDialog(), nullptr) << c.name;
        // The window closed through the protocol and was freed.
        const TLog tail(Windows.Log.end() - 4, Windows.Log.end());
        EXPECT_EQ(tail, (TLog{"end modal", "hide", "modal loop ended", "window destroyed"}))
            << c.name;
    }
}

TEST_F(ProgressDialogTest, CancelDuringTheStagesReachesTheCallerAsCacheError) {
    int polls = 0;
    Events.OnRun = [this](int Run) {
        // The scripted clock advances one interval per reading, so each poll runs the queue and
        // run 250 is poll 250. That falls in the second stage, 150 polls after the first one
        // ended.
        if (Run == 250) Window().PressCancel();
    };
    try {
        ExecuteProgressDialog([&](TProgressDialog& Dialog) {
            BeginProgressStage(ProgressMessages::Searching(), 100);
            EXPECT_EQ(Dialog.Caption(), QStringLiteral("搜尋資料中..."));
            EXPECT_EQ(Dialog.RangeMax(), 100);
            for (int i = 0; i < 100; ++i, ++polls)
                PollProgress();
            BeginProgressStage(QStringLiteral("建置 Sum of ItemsTotal 之索引..."), 1000);
            for (int i = 0; i < 1000; ++i, ++polls)
                PollProgress();
            ADD_FAILURE() << "the cancel did not stop the work";
        });
        // Reached only if the call returns normally. EUserCanceled has its own handler so that a
        // cancel arriving unwrapped fails with a clear message.
        FAIL() << "nothing raised";
    } catch (const EUserCanceled&) {
        FAIL() << "the cancel reached the caller as EUserCanceled";
    } catch (const ECacheError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("你放棄了資料統計."));
    }
    // The counter rises only after PollProgress() returns, so the poll that raised is not counted:
    // 100 from the first stage and 149 from the second.
    EXPECT_EQ(polls, 249); // the 250th poll raised
    EXPECT_EQ(ProgressDialog(), nullptr);
}

// Code that reports its progress can therefore also run without a dialog and needs no test for
// one: no window is created and the queue is not touched.
TEST_F(ProgressDialogTest, StageHelpersDoNothingWithoutADialog) {
    Events.OnRun = [this](int) { ADD_FAILURE() << "the queue ran without a dialog"; };
    BeginProgressStage(ProgressMessages::Grouping(), 10);
    for (int i = 0; i < 10; ++i)
        PollProgress();
    EXPECT_EQ(Events.Runs, 0);
    EXPECT_TRUE(Windows.Log.empty());
}

// The current dialog is a global, so an inner one has to put back what it found and not clear it.
// Otherwise the rest of the outer work would poll without a dialog.
TEST_F(ProgressDialogTest, NestedDialogRestoresTheOuterOne) {
    ExecuteProgressDialog([&](TProgressDialog& Outer) {
        ExecuteProgressDialog([&](TProgressDialog& Inner) {
            EXPECT_NE(&Inner, &Outer);
            EXPECT_EQ(ProgressDialog(), &Inner);
        });
        EXPECT_EQ(ProgressDialog(), &Outer);
    });
    EXPECT_EQ(ProgressDialog(), nullptr);
}

// The free space is halved across and divided by three down: 1920 - 394 = 1526 gives 763, and 1080
// - 116 = 964 gives 321. Integer division truncates toward zero, so -16 / 3 is -5 and not -6.
TEST(ProgressDialogPlacement, FormCreateCentresAcrossAndAThirdDown) {
    struct Case {
        QSize screen;
        QPoint position;
    };
    const Case cases[] = {
        {{1920, 1080}, {763, 321}},
        {{800, 600}, {203, 161}},
        {{395, 117}, {0, 0}},
        {{300, 100}, {-47, -5}}, // a screen smaller than the form: rounded toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(TProgressDialog::FormPosition(c.screen, QSize(394, 116)), c.position)
            << c.screen.width() << "x" << c.screen.height();
}

// ---- Headless defaults

TEST(HeadlessProgressDialog, RunsTheWorkAndNeverCancels) {
    int polls = 0;
    ExecuteProgressDialog([&](TProgressDialog& Dialog) {
        EXPECT_EQ(ProgressDialog(), &Dialog);
        BeginProgressStage(ProgressMessages::Searching(), 100000);
        for (int i = 0; i < 100000; ++i) {
            // A failed ASSERT leaves only the lambda and not the test, so the poll count is
            // checked again after the dialog has closed.
            ASSERT_EQ(Dialog.Poll(), 0) << "poll " << i;
            ++polls;
        }
    });
    EXPECT_EQ(polls, 100000);
    EXPECT_EQ(ProgressDialog(), nullptr);
}

// ---- A build with or without the dialog

TEST(RunWithProgress, WaitCursorWithoutTheDialogAndTheCursorAlwaysRestored) {
    struct Case {
        bool showDialog;
        bool raises;
    };
    // Covers both switches in combination, since the cursor has to be restored on a normal return
    // as well as when the work raises.
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.showDialog << ", raises " << c.raises);
        TRecordingCursor cursor;
        TUiServiceScope<TCursorService> scope(cursor);
        bool ran = false;
        auto work = [&](TProgressDialog* Dialog) {
            ran = true;
            EXPECT_EQ(Dialog, ProgressDialog());
            EXPECT_EQ(Dialog != nullptr, c.showDialog);
            // Without a dialog the hourglass is the only sign of activity, so it is already set
            // when the work starts. With the dialog the cursor stays at the default.
            EXPECT_EQ(cursor.ScreenCursor(), c.showDialog ? crDefault : crHourGlass);
            // The build may change the cursor itself; the remembered one comes back.
            cursor.SetScreenCursor(crHourGlass);
            if (c.raises) throw EDimensionMapError(QStringLiteral("沒有資料可顯示"));
        };
        try {
            RunWithProgress(c.showDialog, work);
            EXPECT_FALSE(c.raises) << "nothing raised";
        } catch (const ECacheError& e) {
            // The type shows the path taken: the dialog turns the error into ECacheError, while a
            // direct call lets EDimensionMapError through unchanged. The message is the same
            // either way.
            EXPECT_TRUE(c.showDialog && c.raises) << "wrapped without the dialog";
            EXPECT_EQ(e.Message(), QStringLiteral("沒有資料可顯示"));
        } catch (const EDimensionMapError& e) {
            EXPECT_TRUE(!c.showDialog && c.raises) << "not wrapped inside the dialog";
            EXPECT_EQ(e.Message(), QStringLiteral("沒有資料可顯示"));
        }
        EXPECT_TRUE(ran);
        EXPECT_EQ(cursor.ScreenCursor(), crDefault);
        EXPECT_EQ(ProgressDialog(), nullptr);
    }
}

} // namespace

} // namespace pivra
