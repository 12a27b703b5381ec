#include "ui/widgetservices.h"

#include "ui/qtuiservices.h"

#include <QApplication>

namespace pivra {

namespace {

bool AutoInstall = true;
bool Installed = false; // EnsureWidgetServices has done its work
TWidgetServicesInstaller Installer = nullptr;

} // namespace

void EnsureWidgetServices() {
    if (Installed || !AutoInstall) return;
    // Widgets made under a QCoreApplication (or none) have no screen to show anything on.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    Installed = true;
    if (Installer)
        Installer(true);
    else
        InstallQtUiServices(true);
}

void SetWidgetServicesAutoInstall(bool Enabled) {
    AutoInstall = Enabled;
}

void SetWidgetServicesInstaller(TWidgetServicesInstaller Value) {
    Installer = Value;
}

} // namespace pivra
