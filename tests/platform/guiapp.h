#pragma once
// One QGuiApplication for the whole test program (offscreen platform, set by
// the test's environment), made on first use.

#include <QGuiApplication>

namespace slots::test {

inline QGuiApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);  // lives until the process ends
    }();
    return *app;
}

} // namespace slots::test
