// Main of every test program: the offscreen Qt platform, LC_NUMERIC "C", a
// data folder in the build folder, and
// a message recorder so that nothing ever waits for a dialog or beeps.
// Built twice: with VQ_TEST_WIDGETS the application is a QApplication for
// widget tests; without, a QGuiApplication, so the engine's tests make no
// widget application and link no widgets.

#include "platform/Dialogs.h"

#ifdef VQ_TEST_WIDGETS
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif
#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The calculator's data folder (a state file the skin folder can't
    // take) is the build folder's, never the user's.
    if (!qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        qputenv("XDG_DATA_HOME", VQ_BINARY_DIR "/test-data");
    bool listOnly = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listOnly = true;
    testing::InitGoogleTest(&argc, argv);

    std::unique_ptr<TTestApplication> app;
    if (!listOnly) app = std::make_unique<TTestApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    TMessageRecorder recorder;
    SetMessageService(&recorder);
    const int result = RUN_ALL_TESTS();
    SetMessageService(nullptr);
    return result;
}
