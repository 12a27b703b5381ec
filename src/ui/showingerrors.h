#pragma once
// The one guard of the controls' handlers. Qt calls a handler from its event loop, which must not
// be left by an exception: the guard runs the handler's work, shows the message of whatever it
// raises once through the UI message service, and ends the failure there.

#include "pivra/widgets_export.h"
#include <QString>
#include <utility>

namespace pivra {

// Inside a catch block: the message of the exception being handled. The suite's Exception gives
// its message, std::bad_alloc the memory guard's message, a standard exception its what();
// anything else a fixed text.
PIVRA_WIDGETS_EXPORT QString CurrentErrorMessage();

// Inside a catch block: shows CurrentErrorMessage() through the UI message service.
PIVRA_WIDGETS_EXPORT void ShowCurrentError();

// Runs Work; what it raises, of any type, is shown and goes no further. True when Work ran to
// its end.
template <typename F>
bool ShowingErrors(F&& Work) {
    try {
        std::forward<F>(Work)();
        return true;
    } catch (...) {
        ShowCurrentError();
        return false;
    }
}

} // namespace pivra
