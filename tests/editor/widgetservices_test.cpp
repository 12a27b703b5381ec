// The widgets' UI services without a call in the program: the first widget made in a
// QApplication installs the Qt services and the cube editor for every kind nobody installed.

#include "editor/cubeeditorservice.h"
#include "editor/widgetservices.h"
#include "grid/pivragrid.h"
#include "platform/uiservices.h"
#include "ui/progresswindow.h"
#include "ui/qtuiservices.h"
#include "ui/widgetservices.h"

#include <gtest/gtest.h>

namespace pivra {

namespace {

class TSilentMessages : public TMessageService {
public:
    void ShowMessage(const QString&) override {}
};

// Puts every service kind back to its headless default (the tests' own state) afterwards.
struct TRestoreServices {
    ~TRestoreServices() {
        InstallUiService<TMessageService>(nullptr);
        InstallUiService<TCursorService>(nullptr);
        InstallUiService<THelpService>(nullptr);
        InstallUiService<TEventService>(nullptr);
        InstallUiService<TProgressWindowService>(nullptr);
        InstallUiService<TCubeEditorService>(nullptr);
        SetWidgetServicesAutoInstall(false);
    }
};

template <class Implementation, class Service>
bool InstalledAs() {
    return dynamic_cast<Implementation*>(UiServiceRegistry::Installed<Service>) != nullptr;
}

} // namespace

TEST(WidgetServices, TheFirstWidgetInstallsWhatNobodyInstalledAndKeepsTheRest) {
    TRestoreServices restore;
    TSilentMessages mine;
    InstallUiService<TMessageService>(&mine);
    ASSERT_EQ(UiServiceRegistry::Installed<TCursorService>, nullptr);
    SetWidgetServicesAutoInstall(true);
    { TPivraGrid grid; }
    EXPECT_EQ(UiServiceRegistry::Installed<TMessageService>, &mine) << "the program's own stays";
    EXPECT_TRUE((InstalledAs<TQtCursorService, TCursorService>()));
    EXPECT_TRUE((InstalledAs<TQtHelpService, THelpService>()));
    EXPECT_TRUE((InstalledAs<TQtEventService, TEventService>()));
    EXPECT_TRUE((InstalledAs<TQtProgressWindowService, TProgressWindowService>()));
    EXPECT_TRUE((InstalledAs<TQsxCubeEditorService, TCubeEditorService>()))
        << "the cube editor comes with the automatic install";
}

TEST(WidgetServices, InstallWidgetServicesInstallsEveryKind) {
    TRestoreServices restore;
    TSilentMessages mine;
    InstallUiService<TMessageService>(&mine);
    InstallWidgetServices();
    EXPECT_TRUE((InstalledAs<TQtMessageService, TMessageService>()));
    EXPECT_TRUE((InstalledAs<TQtCursorService, TCursorService>()));
    EXPECT_TRUE((InstalledAs<TQsxCubeEditorService, TCubeEditorService>()));
}

} // namespace pivra
