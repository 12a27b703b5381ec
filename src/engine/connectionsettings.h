#pragma once
// How long the engine waits for a database server, and the hook through which a wait for the
// server can be cancelled by the user.
//
// Nothing waits for ever: a statement that waits for a lock gives up after LockTimeout, the
// connections send TCP keepalives, and a StatementTimeout ends a statement that runs too long on
// the server (and, should the server not answer at all, in the client shortly after). While a
// statement waits, the installed wait handler is asked every few hundredths of a second whether
// the user cancelled; a cancel is sent to the server, and the wait ends within a second of it.

#include "pivra/core_export.h"
#include <functional>

namespace pivra {

struct PIVRA_CORE_EXPORT TConnectionSettings {
    int LockTimeout = 30;     // seconds a statement waits for a lock; 0: the server's setting
    int StatementTimeout = 0; // seconds a statement may run; 0: the server's setting
    bool KeepAlives = true;   // TCP keepalives on the connection
};

// The settings new database connections take unless their TDatabase says otherwise; the pivra
// command's --timeout sets the statement timeout here for its run.
PIVRA_CORE_EXPORT TConnectionSettings DefaultConnectionSettings();
PIVRA_CORE_EXPORT void SetDefaultConnectionSettings(const TConnectionSettings& Settings);

// Asked while a statement waits for the server.
struct PIVRA_CORE_EXPORT TServerWaitHandler {
    // Lets the event queue run; true when the user asked to cancel.
    std::function<bool()> CancelRequested;
    // Raises the caller's cancel error once the cancelled statement has ended.
    std::function<void()> RaiseCanceled;
};

// The handler in force (none by default); SetServerWaitHandler returns the one it replaces.
PIVRA_CORE_EXPORT const TServerWaitHandler* ServerWaitHandler();
PIVRA_CORE_EXPORT const TServerWaitHandler* SetServerWaitHandler(const TServerWaitHandler* Handler);

} // namespace pivra
