#pragma once
// Runs a user action of a pivot control and shows a raised Exception's message through the UI
// message service, so that no exception of the suite crosses the Qt event loop.

#include "platform/exceptions.h"
#include "platform/uiservices.h"

namespace pivra {

template <typename F>
void ShowingErrors(F&& Action) {
    try {
        Action();
    } catch (const Exception& Error) {
        UiService<TMessageService>().ShowMessage(Error.Message());
    }
}

} // namespace pivra
