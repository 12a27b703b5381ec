#include "platform/uiservices.h"

#include <cstdio>

namespace pivra {

TUiService::~TUiService() = default;

// ---- Messages and confirmation

void TMessageService::ShowMessage(const QString& Text) {
    const QByteArray line = Text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

bool TMessageService::ConfirmYesNo(const QString&) {
    return false;
}

// ---- The screen cursor

TCursor TCursorService::ScreenCursor() const {
    return FCursor;
}

void TCursorService::SetScreenCursor(TCursor Cursor) {
    FCursor = Cursor;
}

TScreenCursorGuard::TScreenCursorGuard()
    : FService(UiService<TCursorService>()), FRemembered(FService.ScreenCursor()) {}

TScreenCursorGuard::TScreenCursorGuard(TCursor Cursor) : TScreenCursorGuard() {
    FService.SetScreenCursor(Cursor);
}

TScreenCursorGuard::~TScreenCursorGuard() {
    FService.SetScreenCursor(FRemembered);
}

// ---- Help

bool THelpService::HelpContext(int32_t) {
    return false;
}

// ---- The event queue

void TEventService::ProcessMessages() {}

std::chrono::milliseconds TEventService::Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// ---- The progress window

TProgressWindow::~TProgressWindow() = default;

void TProgressWindow::SetCaption(const QString&) {}

void TProgressWindow::SetProgress(int32_t, int32_t) {}

void TProgressWindow::ShowWindow() {}

void TProgressWindow::HideWindow() {}

void TProgressWindow::ExecModal() {
    // Without a window this call is the modal loop: the window becomes active at once, and the
    // queue holds nothing but the start messages the client posts.
    FInModalLoop = true;
    FStartsPosted = 0;
    Client().FormActivate();
    while (FInModalLoop && FStartsPosted > 0) {
        --FStartsPosted;
        Client().HandleStartMessage();
    }
    FInModalLoop = false;
    FStartsPosted = 0; // a loop that has ended delivers nothing more
}

void TProgressWindow::PostStart() {
    ++FStartsPosted;
}

void TProgressWindow::EndModal() {
    FInModalLoop = false;
}

std::unique_ptr<TProgressWindow>
TProgressWindowService::CreateProgressWindow(TProgressWindowClient& Client) {
    return std::make_unique<TProgressWindow>(Client);
}

// ---- The cube editor

void TCubeEditorService::ShowCubeEditor(QObject*) {}

} // namespace pivra
