#pragma once
#include "pivra/widgets_export.h"
// One call for every UI service of the widgets: the Qt messages, Yes/No, wait cursor, help
// pages, event queue and progress window (ui/qtuiservices.h) and the cube editor
// (editor/cubeeditorservice.h). A program that makes one of the suite's widgets in a
// QApplication gets them without the call (ui/widgetservices.h); calling it first also serves
// a program that uses the core alone in a QApplication (a cube built in the progress window).

namespace pivra {

// Installs every widget service for the rest of the program. Needs a QApplication; a second call
// changes nothing.
PIVRA_WIDGETS_EXPORT void InstallWidgetServices();

} // namespace pivra
