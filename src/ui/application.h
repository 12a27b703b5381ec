#pragma once
// TApplication: the QApplication of the suite's programs. Nothing an event handler raises
// crosses Qt's event loop (which would end the program): what reaches it is shown as the
// controls' handlers show it (ShowingErrors: memory that ran out as the memory guard's message),
// and the program goes on.

#include "pivra/widgets_export.h"
#include <QApplication>

namespace pivra {

class PIVRA_WIDGETS_EXPORT TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}
    bool notify(QObject* Receiver, QEvent* Event) override;
};

} // namespace pivra
