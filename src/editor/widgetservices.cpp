#include "editor/widgetservices.h"

#include "editor/cubeeditorservice.h"
#include "platform/uiservices.h"
#include "ui/qtuiservices.h"
#include "ui/widgetservices.h"

namespace pivra {

namespace {

void InstallAll(bool KeepInstalled) {
    InstallQtUiServices(KeepInstalled);
    if (!KeepInstalled || !UiServiceRegistry::Installed<TCubeEditorService>)
        InstallCubeEditorService();
}

// The widgets' automatic install installs the cube editor too: the lower layers that make the
// widgets cannot name it, so it is handed to them when the library is loaded.
const bool Registered = (SetWidgetServicesInstaller(&InstallAll), true);

} // namespace

void InstallWidgetServices() {
    InstallAll(false);
}

} // namespace pivra

// A static library drops an object nothing refers to, and the registration above with it: the
// static Pivra::Widgets names this symbol in its link options, which keeps the object.
extern "C" const char pivra_widget_services_anchor = 0;
