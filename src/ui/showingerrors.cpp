/*
 * Turns the exception being handled into a text and shows it through the UI message service. Both
 * functions need an active exception, so they work only within a catch block or what it calls.
 */
#include "ui/showingerrors.h"

#include "arrays/arraymessages.h"
#include "platform/exceptions.h"
#include "platform/uiservices.h"

#include <QCoreApplication>
#include <exception>
#include <new>

namespace pivra {

QString CurrentErrorMessage() {
    try {
        // Rethrowing lets the handlers below sort the exception by type; without an active
        // exception it would call std::terminate.
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) { // memory ran out outside the guard's arrays
        return ArrayMessages::LowCapacity();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("pivra::Ui", "An unknown error occurred");
    }
}

void ShowCurrentError() {
    UiService<TMessageService>().ShowMessage(CurrentErrorMessage());
}

} // namespace pivra
