/*
 * Catches whatever an event handler throws, shows it and reports the event as not handled.
 */
#include "ui/application.h"

#include "ui/showingerrors.h"

namespace pivra {

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowCurrentError();
    }
    return false;
}

} // namespace pivra
