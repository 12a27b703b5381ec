#pragma once
// MessageOf: the message of the exception E that a call raises, or a note that says what
// happened instead, so that a test compares one text and a failure shows what went wrong.

#include "platform/exceptions.h"

#include <QString>
#include <exception>

namespace pivra {

template <class E, class F>
QString MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QStringLiteral("another exception: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("nothing raised");
}

} // namespace pivra
