#pragma once
// The low-capacity protocol of a build: where a step is refused by the memory guard
// (ELowCapacityError), the cube's OnLowCapacity handler decides whether the build goes on without
// that step or the error propagates.

#include "platform/exceptions.h"

#include <cstdint>
#include <functional>

namespace pivra {

// The answer of the cube's OnLowCapacity handler. Any value other than eaFail counts as
// eaContinue.
enum TErrorAction : uint8_t {
    eaFail = 0,     // the low-capacity error is raised
    eaContinue = 1, // the failed step is skipped and the build goes on
};

// The cube's OnLowCapacity handler; the cube passes an empty one in design mode.
using TCapacityErrorEvent = std::function<void(TErrorAction& EAction)>;

// Runs Step; when it raises ELowCapacityError, a local action starts as eaFail and Handler, when
// assigned, is asked with it; still eaFail, the error propagates, otherwise the step counts as
// skipped. True when Step completed.
template <class F>
bool RunUnderLowCapacity(const TCapacityErrorEvent& Handler, F&& Step) {
    try {
        Step();
        return true;
    } catch (const ELowCapacityError&) {
        TErrorAction action = eaFail;
        if (Handler) Handler(action);
        if (action == eaFail) throw;
        return false;
    }
}

} // namespace pivra
