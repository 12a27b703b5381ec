#pragma once
// The UI services: everything the headless core asks of a user interface. The core never includes
// a widgets header; where it must show something (a message, a question, the wait cursor, help,
// the progress window, the cube editor) or let the event queue run, it calls the service of that
// kind that is installed now.
//
// Each service is a class whose virtual operations are its headless default: what a program
// without windows sensibly does (say No, show nothing, never cancel). The widgets library derives
// the Qt implementations and installs them once a QApplication exists; tests derive fakes and
// install them for the length of a scope:
//
//     TFakeMessages Fake;                              // derives from TMessageService
//     TUiServiceScope<TMessageService> Scope(Fake);    // restored when the scope ends
//     ... UiService<TMessageService>().ConfirmYesNo(...) answers from Fake ...
//
// The registry holds one implementation per service kind for the whole process. It does not own
// what is installed; the installer keeps it alive while it is installed. Everything here runs on
// the thread that owns the forms and is not locked.

#include "pivra/core_export.h"
#include <QString>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <memory>

class QObject;

namespace pivra {

// Base of every UI service, so that only service classes can be installed.
class PIVRA_CORE_EXPORT TUiService {
public:
    TUiService() = default;
    TUiService(const TUiService&) = delete;
    TUiService& operator=(const TUiService&) = delete;
    virtual ~TUiService();
};

// ---- Messages and confirmation

class PIVRA_CORE_EXPORT TMessageService : public TUiService {
public:
    // Shows Text to the user and returns when it was read. Headless: writes Text as one line to
    // standard error, where a program without windows reports.
    virtual void ShowMessage(const QString& Text);
    // Asks Text as a question with the buttons Yes and No; true means Yes. Headless: No, since
    // nobody can agree.
    virtual bool ConfirmYesNo(const QString& Text);
};

// ---- The screen cursor

// The screen cursors the core sets, with the platform's cursor numbers.
enum TCursor : int16_t {
    crDefault = 0,    // each window's own cursor
    crHourGlass = -11 // the wait cursor, over every window of the application
};

class PIVRA_CORE_EXPORT TCursorService : public TUiService {
public:
    // The cursor set for the whole screen. Headless: the one last set (crDefault at first); it is
    // kept so that code which remembers and restores the cursor behaves the same without windows.
    virtual TCursor ScreenCursor() const;
    virtual void SetScreenCursor(TCursor Cursor);

private:
    TCursor FCursor = crDefault; // the headless default's remembered cursor
};

// Remembers the screen cursor when created and restores it when destroyed, so that the cursor
// comes back also when the guarded work raises. Restores on the service that was installed when
// the guard was created.
class PIVRA_CORE_EXPORT TScreenCursorGuard {
public:
    TScreenCursorGuard();
    // Remembers the cursor, then sets Cursor.
    explicit TScreenCursorGuard(TCursor Cursor);
    ~TScreenCursorGuard();
    TScreenCursorGuard(const TScreenCursorGuard&) = delete;
    TScreenCursorGuard& operator=(const TScreenCursorGuard&) = delete;

private:
    TCursorService& FService; // where the cursor is restored
    TCursor FRemembered;      // the cursor to restore
};

// ---- Help

class PIVRA_CORE_EXPORT THelpService : public TUiService {
public:
    // Opens the application's help at the topic of Context; true when help was shown. Headless:
    // there is no help viewer, so false.
    virtual bool HelpContext(int32_t Context);
};

// ---- The event queue

class PIVRA_CORE_EXPORT TEventService : public TUiService {
public:
    // Lets the application handle its pending events (input, paint, posted events) and returns
    // when none is left; long work on the form thread calls it so that windows stay responsive
    // and a cancel button can be pressed. Headless: nothing, since without windows no input can
    // arrive that the work would have to see.
    virtual void ProcessMessages();
    // A monotonic clock by which callers decide how often to call ProcessMessages. Headless: the
    // steady clock. Fakes return scripted times, so that no test depends on real time.
    virtual std::chrono::milliseconds Now() const;
};

// ---- The progress window

// What a progress window reports to the code that drives it (the progress dialog's logic).
class PIVRA_CORE_EXPORT TProgressWindowClient {
public:
    // The window became active inside its modal loop; may come more than once.
    virtual void FormActivate() = 0;
    // The start message that the client posted through PostStart has arrived.
    virtual void HandleStartMessage() = 0;
    // The user asked to cancel: the cancel button, Escape or a close request. The window does not
    // close by itself for any of these; the client decides.
    virtual void CancelButtonClick() = 0;

protected:
    ~TProgressWindowClient() = default;
};

// One progress window: a caption, a progress bar and a cancel button, shown modally while work
// runs inside its modal loop. The class itself is the headless window: it shows nothing and never
// reports a cancel, but it keeps the order of a real modal loop (activation first, then the posted
// start message), so that the client's protocol runs unchanged without windows.
class PIVRA_CORE_EXPORT TProgressWindow {
public:
    explicit TProgressWindow(TProgressWindowClient& Client) : FClient(Client) {}
    TProgressWindow(const TProgressWindow&) = delete;
    TProgressWindow& operator=(const TProgressWindow&) = delete;
    virtual ~TProgressWindow();

    virtual void SetCaption(const QString& Caption);
    // The bar shows Position of 0 .. Max (Position never exceeds Max; Max may be 0).
    virtual void SetProgress(int32_t Max, int32_t Position);
    // Shows or hides the window without leaving the modal loop.
    virtual void ShowWindow();
    virtual void HideWindow();

    // Shows the window modally and returns when the modal loop ends (EndModal). While the loop
    // runs, the window calls FormActivate when it becomes active and HandleStartMessage when a
    // start message posted by PostStart arrives. Headless: FormActivate once, then every posted
    // start message until EndModal; it returns as soon as nothing is left to deliver, where a
    // real loop would wait for input.
    virtual void ExecModal();
    // Posts the start message to the window; it arrives through the modal loop, after the call
    // that posted it has returned.
    virtual void PostStart();
    // Ends the modal loop (modal result mrCancel); ExecModal returns once the current event's
    // handler has returned.
    virtual void EndModal();

protected:
    TProgressWindowClient& Client() const { return FClient; }

private:
    TProgressWindowClient& FClient; // the dialog logic that drives this window
    bool FInModalLoop = false;      // headless: ExecModal runs and EndModal was not called yet
    int FStartsPosted = 0;          // headless: posted start messages waiting for delivery
};

class PIVRA_CORE_EXPORT TProgressWindowService : public TUiService {
public:
    // A new progress window reporting to Client, not shown yet. Client outlives the window.
    // Headless: a TProgressWindow, which shows nothing and never cancels.
    virtual std::unique_ptr<TProgressWindow> CreateProgressWindow(TProgressWindowClient& Client);
};

// ---- The cube editor

class PIVRA_CORE_EXPORT TCubeEditorService : public TUiService {
public:
    // Opens the cube editor modally on Cube (a TPivraCube) and returns when it was closed.
    // Headless: nothing, since there is no one to edit.
    virtual void ShowCubeEditor(QObject* Cube);
};

// ---- The registry

template <class Service>
concept UiServiceKind = std::derived_from<Service, TUiService>;

namespace UiServiceRegistry {
// The implementation installed for Service, or nullptr for its headless default. Exported, so
// that a shared build holds one of each across the libraries and the program: the widgets
// install what the core's code asks for.
template <UiServiceKind Service>
PIVRA_CORE_EXPORT inline Service* Installed = nullptr;

template <UiServiceKind Service>
PIVRA_CORE_EXPORT Service& HeadlessDefault() {
    static Service Default;
    return Default;
}
} // namespace UiServiceRegistry

// The implementation of Service in use now: the installed one, else the headless default.
template <UiServiceKind Service>
Service& UiService() {
    Service* installed = UiServiceRegistry::Installed<Service>;
    return installed ? *installed : UiServiceRegistry::HeadlessDefault<Service>();
}

// Installs Implementation for Service (nullptr: back to the headless default) and returns what was
// installed before (nullptr when that was the headless default), for the caller to restore.
template <UiServiceKind Service>
Service* InstallUiService(Service* Implementation) {
    Service* previous = UiServiceRegistry::Installed<Service>;
    UiServiceRegistry::Installed<Service> = Implementation;
    return previous;
}

// Installs an implementation for the length of a scope and restores the previous one when the
// scope ends, also by an exception.
template <UiServiceKind Service>
class TUiServiceScope {
public:
    explicit TUiServiceScope(Service& Implementation)
        : FPrevious(InstallUiService<Service>(&Implementation)) {}
    ~TUiServiceScope() { InstallUiService<Service>(FPrevious); }
    TUiServiceScope(const TUiServiceScope&) = delete;
    TUiServiceScope& operator=(const TUiServiceScope&) = delete;

private:
    Service* FPrevious; // installed before this scope; nullptr for the headless default
};

} // namespace pivra
