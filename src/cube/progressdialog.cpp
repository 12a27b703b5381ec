#include "cube/progressdialog.h"

#include "cube/cubemessages.h"
#include "engine/connectionsettings.h"
#include "platform/exceptions.h"

#include <QScopeGuard>
#include <algorithm>
#include <exception>

namespace pivra {

namespace {

TProgressDialog* CurrentDialog = nullptr; // the dialog a build runs in now

// Numerator / Denominator rounded to the nearest integer, halves to the even neighbour. Exact on
// integers, where Value * 0.05 in floating point would land beside some halves.
int32_t DivideRoundHalfEven(int32_t Numerator, int32_t Denominator) {
    int32_t quotient = Numerator / Denominator;
    const int32_t twiceRemainder = 2 * (Numerator % Denominator);
    if (twiceRemainder > Denominator || (twiceRemainder == Denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// Polls per bar step for a range: about twenty steps over a large range, ten over a middle one,
// one per poll over a small one.
int32_t StepForRange(int32_t Range) {
    if (Range > 10000) return DivideRoundHalfEven(Range, 20);
    if (Range > 100) return DivideRoundHalfEven(Range, 10);
    return 1;
}

} // namespace

TProgressDialog::TProgressDialog()
    : FWindow(UiService<TProgressWindowService>().CreateProgressWindow(*this)) {
    FWindow->SetCaption(FCaption);
    SetBar(FBarMax, FBarPosition);
}

TProgressDialog::~TProgressDialog() = default;

void TProgressDialog::SetCaption(const QString& Value) {
    FCaption = Value;
    FWindow->SetCaption(Value);
}

void TProgressDialog::ShowModal() {
    FShown = true;
    FWindow->ExecModal();
}

// ---- Stepping

void TProgressDialog::SetRange(int32_t Value) {
    if (Value == FRangeMax) return;
    FRangeMax = Value;
    SetBar(Value, 1);
    const int32_t step = StepForRange(Value);
    if (step != FStepSize) {
        FStepSize = step;
        FStepCounter = 1;
        FBarStep = step;
    }
}

int32_t TProgressDialog::Poll() {
    if (FStepCounter == FStepSize && FBarMax > 0) {
        StepBar();
        FStepCounter = 0;
    }
    ++FStepCounter;
    RunPendingEvents();
    return FCancelRequested ? -1 : 0;
}

void TProgressDialog::StepBar() {
    if (!FShown) {
        FShown = true;
        FWindow->ShowWindow();
    }
    // A full bar stays full: a stage may poll more often than its range says.
    SetBar(FBarMax, FBarPosition + FBarStep);
}

void TProgressDialog::SetBar(int32_t Max, int32_t Position) {
    FBarMax = Max;
    FBarPosition = std::clamp(Position, 0, std::max(Max, 0));
    FWindow->SetProgress(std::max(Max, 0), FBarPosition);
}

void TProgressDialog::RunPendingEvents() {
    if (--FPollsToClockRead > 0) return;
    TEventService& events = UiService<TEventService>();
    const std::chrono::milliseconds now = events.Now();
    PaceClockReads(now);
    if (FLastEventRun && now - *FLastEventRun < EventInterval) return;
    FLastEventRun = now;
    events.ProcessMessages(); // the cancel button's click is handled here
}

void TProgressDialog::PaceClockReads(std::chrono::milliseconds Now) {
    // A poll comes once per record, far more often than the clock moves: reading it on every
    // poll would cost more than the records. Reads that keep finding the clock standing still
    // space themselves out (twice as many polls apart each time); a read that finds half an
    // interval gone brings them closer again, so the queue still runs about every interval.
    constexpr std::chrono::milliseconds still{1};
    constexpr int32_t mostPollsApart = 1 << 16;
    if (FLastClockRead) {
        const std::chrono::milliseconds gap = Now - *FLastClockRead;
        FStillReads = gap < still ? FStillReads + 1 : 0;
        if (FStillReads >= 2 && FPollsPerClockRead < mostPollsApart) {
            FPollsPerClockRead *= 2;
            FStillReads = 0;
        } else if (gap >= EventInterval / 2 && FPollsPerClockRead > 1) {
            FPollsPerClockRead /= 2;
        }
    }
    FLastClockRead = Now;
    FPollsToClockRead = FPollsPerClockRead;
}

// ---- Form events

void TProgressDialog::FormActivate() {
    // Started from a posted message, so that the work runs inside the modal loop.
    if (!FRunning) FWindow->PostStart();
}

void TProgressDialog::HandleStartMessage() {
    // One work per dialog: a second start message (two activations before the first start
    // arrived) must not run the build again, nested in the first or after it.
    if (FRunning || FFinished) return;
    FRunning = true;
    // Nothing the work raises may leave through the event loop: it is kept and raised again by
    // the code that showed the dialog.
    try {
        if (FWork) FWork(*this);
    } catch (const Exception& e) {
        FWorkFailed = true;
        FErrorText = e.Message();
    } catch (const std::exception& e) {
        FWorkFailed = true;
        FErrorText = QString::fromUtf8(e.what());
    } catch (...) {
        FWorkFailed = true;
        FErrorText = CubeTexts::tr("Unknown exception");
    }
    FWindow->EndModal();
    FShown = false;
    FWindow->HideWindow();
    FFinished = true;
    FRunning = false;
    FCancelRequested = true;
}

void TProgressDialog::CancelButtonClick() {
    FCancelRequested = true;
    // The cancel button's own modal result is mrCancel, never mrOk, so a click after the end
    // always closes the dialog.
    if (FFinished) FWindow->EndModal();
}

QPoint TProgressDialog::FormPosition(const QSize& Screen, const QSize& Form) {
    return QPoint((Screen.width() - Form.width()) / 2, (Screen.height() - Form.height()) / 3);
}

// ---- Running a build in the dialog

TProgressDialog* ProgressDialog() {
    return CurrentDialog;
}

void ExecuteProgressDialog(const TProgressDialog::TWork& Work) {
    // Frees the dialog and restores the current dialog on every way out.
    struct TCurrentDialogScope {
        TProgressDialog* Previous = CurrentDialog;
        std::unique_ptr<TProgressDialog> Dialog = std::make_unique<TProgressDialog>();
        TCurrentDialogScope() { CurrentDialog = Dialog.get(); }
        ~TCurrentDialogScope() {
            Dialog.reset();
            CurrentDialog = Previous;
        }
    } scope;
    TProgressDialog& dialog = *scope.Dialog;
    // While a statement of the build waits for a database server, the dialog's events still
    // run, and its cancel ends the wait (the engine sends the server a cancel).
    const TServerWaitHandler waits{[&dialog] {
                                       UiService<TEventService>().ProcessMessages();
                                       return dialog.CancelRequested();
                                   },
                                   [] { throw EUserCanceled(ProgressMessages::UserCanceled()); }};
    const TServerWaitHandler* previousWaits = SetServerWaitHandler(&waits);
    const auto restoreWaits = qScopeGuard([previousWaits] { SetServerWaitHandler(previousWaits); });
    dialog.SetWork(Work);
    dialog.SetCaption(ProgressMessages::Building());
    dialog.ShowModal();
    if (dialog.WorkFailed()) throw ECacheError(dialog.ErrorText());
}

void RunWithProgress(bool ShowProgressDialog, const std::function<void(TProgressDialog*)>& Work) {
    if (ShowProgressDialog) {
        const TScreenCursorGuard keepCursor;
        ExecuteProgressDialog([&Work](TProgressDialog& Dialog) { Work(&Dialog); });
    } else {
        const TScreenCursorGuard waitCursor(crHourGlass);
        Work(nullptr);
    }
}

void BeginProgressStage(const QString& Caption, int32_t Range) {
    if (CurrentDialog == nullptr) return;
    CurrentDialog->SetCaption(Caption);
    CurrentDialog->SetRange(Range);
}

void PollProgress() {
    if (CurrentDialog != nullptr && CurrentDialog->Poll() == -1)
        throw EUserCanceled(ProgressMessages::UserCanceled());
}

} // namespace pivra
