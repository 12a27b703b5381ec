#pragma once
// The build progress dialog: the modal dialog inside which a cube builds itself when its
// ShowProgressDialog is True. This is the dialog's logic; the window (caption, bar, cancel button)
// is a TProgressWindow made by the installed progress window service, which shows nothing and
// never cancels when no widgets are installed.
//
// The dialog runs the build as its work once its modal loop runs. The build polls it between
// records and cells; a poll steps the bar, lets the event queue run (so that the cancel button
// can be pressed) and reports a cancel, upon which the build raises EUserCanceled. Whatever the
// work raises is kept as text and raised again, as ECacheError, after the dialog has closed.

#include "platform/uiservices.h"

#include "pivra/core_export.h"
#include <QCoreApplication>
#include <QPoint>
#include <QSize>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace pivra {

// The dialog's captions, one per build stage, and its cancel message.
namespace ProgressMessages {
// While the build starts.
inline QString Building() {
    return QCoreApplication::translate("pivra::ProgressMessages", "建置資料中...");
}
// While the records (or the grouping table's rows) are read.
inline QString Searching() {
    return QCoreApplication::translate("pivra::ProgressMessages", "搜尋資料中...");
}
// While the records are grouped through the grouping table.
inline QString Grouping() {
    return QCoreApplication::translate("pivra::ProgressMessages", "群組資料中 ...");
}
// While the server groups the records of its table or query for the cube.
inline QString ServerGrouping() {
    return QCoreApplication::translate("pivra::ProgressMessages", "the server is grouping");
}
// The user cancelled the build.
inline QString UserCanceled() {
    return QCoreApplication::translate("pivra::ProgressMessages", "你放棄了資料統計.");
}
} // namespace ProgressMessages

class PIVRA_CORE_EXPORT TProgressDialog : public TProgressWindowClient {
public:
    // The work run inside the dialog: the build, taking the dialog.
    using TWork = std::function<void(TProgressDialog&)>;

    // The event queue runs at most once per this interval of polls, since a poll comes once per
    // record and running the queue costs far more than reading one.
    static constexpr std::chrono::milliseconds EventInterval{20};
    // RangeMax before the first SetRange: no range at all, so that the first SetRange always
    // takes effect, a range of 0 included.
    static constexpr int32_t NoRange = std::numeric_limits<int32_t>::min();

    // Creates the window through the installed progress window service; not shown yet.
    TProgressDialog();
    ~TProgressDialog();
    TProgressDialog(const TProgressDialog&) = delete;
    TProgressDialog& operator=(const TProgressDialog&) = delete;

    QString Caption() const { return FCaption; }
    // Names the stage that runs ("搜尋資料中...", ...).
    void SetCaption(const QString& Value);
    void SetWork(TWork Value) { FWork = std::move(Value); }

    // Shows the dialog modally; the work runs inside and the call returns when it has ended.
    void ShowModal();

    // Sets the bar's range for the next stage and the number of polls per bar step.
    void SetRange(int32_t Value);
    // Steps, lets the event queue run, and returns -1 when a cancel was requested, else 0.
    int32_t Poll();

    // ---- Form events (called by the window)
    void FormActivate() override;
    void HandleStartMessage() override;
    void CancelButtonClick() override;

    // Where FormCreate places a form of size Form on a screen of size Screen: centred across,
    // one third of the free height down.
    static QPoint FormPosition(const QSize& Screen, const QSize& Form);

    // ---- State
    bool CancelRequested() const { return FCancelRequested; }
    int32_t StepSize() const { return FStepSize; }
    int32_t StepCounter() const { return FStepCounter; }
    int32_t RangeMax() const { return FRangeMax; }
    bool Running() const { return FRunning; }
    bool Finished() const { return FFinished; }
    // The message of the exception the work raised; empty when none.
    QString ErrorText() const { return FErrorText; }
    // The work raised (also with an empty message).
    bool WorkFailed() const { return FWorkFailed; }
    int32_t BarMax() const { return FBarMax; }
    int32_t BarPosition() const { return FBarPosition; }
    int32_t BarStep() const { return FBarStep; }
    bool Shown() const { return FShown; }

private:
    void StepBar();
    // Sets the bar and shows it; like a real bar, the position stays within 0 .. Max.
    void SetBar(int32_t Max, int32_t Position);
    void RunPendingEvents();
    // Decides after how many polls the clock is read next, from how far it moved since the last
    // reading (Now).
    void PaceClockReads(std::chrono::milliseconds Now);

    std::unique_ptr<TProgressWindow> FWindow; // the window this logic drives
    QString FCaption = QStringLiteral("ProgressDialog");
    // The bar as the form holds it until the first SetRange: 0 .. 100, step 10.
    int32_t FBarMax = 100;
    int32_t FBarPosition = 0; // 0 .. FBarMax (0 when FBarMax is 0 or less)
    int32_t FBarStep = 10;    // added to the position per step
    bool FShown = false;      // the window is shown

    bool FCancelRequested = false; // the user asked to cancel, or the work has ended
    int32_t FStepSize = 0;         // polls per bar step, also the bar's step
    int32_t FStepCounter = 0;      // polls since the last step
    int32_t FRangeMax = NoRange;   // the last range set
    bool FRunning = false;         // the work is running
    bool FFinished = false;        // the work has ended
    QString FErrorText;            // message of the exception the work raised; empty when none
    bool FWorkFailed = false;      // the work raised
    TWork FWork;                   // the work to run; none runs nothing

    // When the event queue last ran from Poll, by the event service's clock; none before.
    std::optional<std::chrono::milliseconds> FLastEventRun;
    std::optional<std::chrono::milliseconds> FLastClockRead; // the last reading; none before
    int32_t FPollsPerClockRead = 1; // polls from one clock reading to the next (1 .. 65536)
    int32_t FPollsToClockRead = 1;  // polls left until the next reading
    int32_t FStillReads = 0;        // readings in a row that found the clock standing still
};

// The dialog the build runs in now; nullptr at every other time. The build steps test it to decide
// whether to report progress.
PIVRA_CORE_EXPORT TProgressDialog* ProgressDialog();

// Runs Work inside a new progress dialog captioned "建置資料中...": the dialog is the current
// ProgressDialog while it exists. When the work raised, raises ECacheError with its message (a
// cancel gives "你放棄了資料統計."). The dialog is freed and ProgressDialog restored in every case.
PIVRA_CORE_EXPORT void ExecuteProgressDialog(const TProgressDialog::TWork& Work);

// Runs the build Work as a cube does: with ShowProgressDialog inside the progress dialog (Work gets
// the dialog), else directly with the wait cursor shown (Work gets nullptr, and what it raises
// propagates unchanged). The screen cursor is restored when the build ends, also by an exception.
PIVRA_CORE_EXPORT void RunWithProgress(bool ShowProgressDialog,
                                       const std::function<void(TProgressDialog*)>& Work);

// For the build steps: at the start of a stage, names it and sets the range of its polls, when a
// dialog is current; else nothing.
PIVRA_CORE_EXPORT void BeginProgressStage(const QString& Caption, int32_t Range);
// For the build steps: polls the current dialog, if any, and raises EUserCanceled
// "你放棄了資料統計." when it reports a cancel.
PIVRA_CORE_EXPORT void PollProgress();

} // namespace pivra
