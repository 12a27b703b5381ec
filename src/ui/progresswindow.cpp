#include "ui/progresswindow.h"

#include "cube/progressdialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace pivra {

namespace {

// The form's client size and its controls' places, in pixels at 96 dots per inch.
constexpr QSize kFormSize{394, 116};
constexpr QRect kBarRect{8, 48, 377, 17};
constexpr QRect kCancelRect{160, 80, 75, 25};
constexpr QRect kStatusRect{8, 8, 55, 17};

} // namespace

TProgressForm::TProgressForm(TProgressWindowClient& Client)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FClient(Client),
      FProgressBar(new QProgressBar(this)),
      FCancelButton(new QPushButton(TProgressForm::tr("&Cancel"), this)),
      FStatusText(new QLabel(QStringLiteral("StatusText"), this)) {
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(QStringLiteral("ProgressDialog"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kFormSize);
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setGeometry(kBarRect);
    FProgressBar->setRange(0, 100);
    FProgressBar->setTextVisible(false);
    FCancelButton->setObjectName(QStringLiteral("CancelButton"));
    FCancelButton->setGeometry(kCancelRect);
    FCancelButton->setAutoDefault(false);
    FStatusText->setObjectName(QStringLiteral("StatusText"));
    FStatusText->setGeometry(kStatusRect);
    FStatusText->setAlignment(Qt::AlignCenter);
    FStatusText->hide();
    connect(FCancelButton, &QPushButton::clicked, this, [this] { FClient.CancelButtonClick(); });
    PlaceOnScreen();
}

void TProgressForm::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    move(area.topLeft() + TProgressDialog::FormPosition(area.size(), frameGeometry().size()));
}

void TProgressForm::ExecModal() {
    FInModalLoop = true;
    exec();
    FInModalLoop = false;
}

void TProgressForm::EndModal() {
    // done() leaves exec() once the event being handled now has returned.
    if (FInModalLoop) QDialog::done(QDialog::Rejected);
}

void TProgressForm::reject() {
    FClient.CancelButtonClick();
}

void TProgressForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    PlaceOnScreen(); // the frame around the form is known once the window exists
    // Activation of the shown window; the offscreen platform never activates a window, so the
    // show counts as the first activation.
    if (FInModalLoop) FClient.FormActivate();
}

bool TProgressForm::event(QEvent* Event) {
    if (Event->type() == StartEvent) {
        FClient.HandleStartMessage();
        return true;
    }
    if (Event->type() == QEvent::WindowActivate && FInModalLoop) FClient.FormActivate();
    return QDialog::event(Event);
}

void TProgressForm::closeEvent(QCloseEvent* Event) {
    // A close request from the window system asks to cancel; the window closes when the work
    // has ended and the logic ends the modal loop.
    Event->ignore();
    FClient.CancelButtonClick();
}

// ---- The window the dialog's logic drives

TQtProgressWindow::TQtProgressWindow(TProgressWindowClient& Client)
    : TProgressWindow(Client), FForm(std::make_unique<TProgressForm>(Client)) {}

TQtProgressWindow::~TQtProgressWindow() = default;

void TQtProgressWindow::SetCaption(const QString& Caption) {
    FForm->setWindowTitle(Caption);
}

void TQtProgressWindow::SetProgress(int32_t Max, int32_t Position) {
    FForm->ProgressBar()->setRange(0, Max);
    FForm->ProgressBar()->setValue(Position);
}

void TQtProgressWindow::ShowWindow() {
    if (!FForm->isVisible()) FForm->show();
}

void TQtProgressWindow::HideWindow() {
    // Inside the modal loop a hidden dialog would end the loop; the logic hides it only once the
    // loop has been told to end.
    FForm->hide();
}

void TQtProgressWindow::ExecModal() {
    FForm->ExecModal();
}

void TQtProgressWindow::PostStart() {
    QCoreApplication::postEvent(FForm.get(), new QEvent(TProgressForm::StartEvent));
}

void TQtProgressWindow::EndModal() {
    FForm->EndModal();
}

std::unique_ptr<TProgressWindow>
TQtProgressWindowService::CreateProgressWindow(TProgressWindowClient& Client) {
    return std::make_unique<TQtProgressWindow>(Client);
}

} // namespace pivra
