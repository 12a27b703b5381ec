#pragma once
// The progress window on the screen: the build progress dialog's form (caption, a progress bar
// and a Cancel button, 394 x 116), application-modal, without title-bar buttons, centred across
// the screen and a third of the free height down.
//
// The dialog's logic (cube/progressdialog.h) drives it through TProgressWindow. The work starts
// from a posted event once the modal loop runs, so the build runs nested inside that loop and
// the events it lets through reach every window. Neither Escape nor a close request closes the
// window: both only ask the logic to cancel, as the Cancel button does; the logic ends the loop
// when the work has ended.

#include "platform/uiservices.h"

#include "pivra/widgets_export.h"
#include <QDialog>
#include <QEvent>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pivra {

// The form itself, named "ProgressDialog".
class PIVRA_WIDGETS_EXPORT TProgressForm : public QDialog {
    Q_OBJECT
public:
    // The event type of the start message (the first user event number).
    static constexpr QEvent::Type StartEvent = QEvent::User;

    explicit TProgressForm(TProgressWindowClient& Client);

    QProgressBar* ProgressBar() const { return FProgressBar; }
    QPushButton* CancelButton() const { return FCancelButton; }
    // Whether the modal loop runs now.
    bool InModalLoop() const { return FInModalLoop; }

    // Places the form centred across and a third down its screen.
    void PlaceOnScreen();
    void ExecModal();
    void EndModal();

    // Escape and the title bar's close come here: only a cancel request.
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    TProgressWindowClient& FClient;
    QProgressBar* FProgressBar;
    QPushButton* FCancelButton;
    QLabel* FStatusText; // kept hidden: nothing writes to it
    bool FInModalLoop = false;
};

class PIVRA_WIDGETS_EXPORT TQtProgressWindow : public TProgressWindow {
public:
    explicit TQtProgressWindow(TProgressWindowClient& Client);
    ~TQtProgressWindow() override;

    TProgressForm* Form() const { return FForm.get(); }

    void SetCaption(const QString& Caption) override;
    void SetProgress(int32_t Max, int32_t Position) override;
    void ShowWindow() override;
    void HideWindow() override;
    void ExecModal() override;
    void PostStart() override;
    void EndModal() override;

private:
    std::unique_ptr<TProgressForm> FForm;
};

class PIVRA_WIDGETS_EXPORT TQtProgressWindowService : public TProgressWindowService {
public:
    std::unique_ptr<TProgressWindow> CreateProgressWindow(TProgressWindowClient& Client) override;
};

} // namespace pivra
