// The main of the widgets tests: one QApplication for the whole run, then GoogleTest. Widgets
// need a platform plugin; without one chosen by the environment the tests run offscreen, so that
// they need no display and draw the same on every machine. The widgets' automatic install of the
// Qt UI services is off: a test chooses the services it runs under (modal message boxes would
// wait for a click that never comes).

#include "ui/widgetservices.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pivra::SetWidgetServicesAutoInstall(false);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
