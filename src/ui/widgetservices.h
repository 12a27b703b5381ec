#pragma once
#include "pivra/widgets_export.h"
// Installing the widgets' UI services (the Qt messages, Yes/No, wait cursor, help, event queue,
// progress window and the cube editor) without a call in every program: the constructor of each
// of the suite's widgets calls EnsureWidgetServices(), and the first one made in a QApplication
// installs, for every service that nobody has installed, the widgets' implementation.
// pivra::InstallWidgetServices() (editor/widgetservices.h) installs all of them at once.

namespace pivra {

// Installs the widget services that nobody installed, once, when a QApplication exists and the
// automatic install is on. Called by the widgets' constructors; cheap after the first time.
PIVRA_WIDGETS_EXPORT void EnsureWidgetServices();

// Turns the automatic install on (the default) or off, e.g. for tests that keep the headless
// services. An explicit InstallWidgetServices() is not affected.
PIVRA_WIDGETS_EXPORT void SetWidgetServicesAutoInstall(bool Enabled);

// The function that installs every widget service (a service installed before it is kept when
// KeepInstalled); set by the cube editor's layer, which knows them all. Without one,
// EnsureWidgetServices installs the Qt UI services alone.
using TWidgetServicesInstaller = void (*)(bool KeepInstalled);
PIVRA_WIDGETS_EXPORT void SetWidgetServicesInstaller(TWidgetServicesInstaller Installer);

} // namespace pivra
