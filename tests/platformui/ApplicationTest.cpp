/*
 * Tests HandleException, which runs a callable and turns any exception that escapes it into an
 * error message box under the application title, returning false. It also tests that
 * TApplication's event loop shows exceptions thrown from timers and key handlers and keeps
 * running. That second check needs a process of its own: the test starts this binary again with
 * VQ_GUARD_HELPER set, a static initializer runs the guarded loop before main and prints each
 * recorded box, and the parent compares the printed text.
 */
#include "platformui/Application.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

struct TThrowCase {
    const char* Name;
    std::function<void()> Throw;
    const char* Message;
};

} // namespace

TEST(ExceptionBox, ShowsTheMessageUnderTheApplicationTitle) {
    // The title is saved and restored at the end so other tests keep theirs, and setting it also
    // sets Qt's display name.
    const AnsiString savedTitle = ApplicationTitle();
    SetApplicationTitle("VQCalc");
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "VQCalc");

    const TThrowCase cases[] = {
        {"Exception", [] { throw Exception("Not allowed argument value!"); },
         "Not allowed argument value!"},
        {"standard exception", [] { throw std::range_error("range"); }, "range"},
        {"not an exception", [] { throw 42; }, "Unknown exception"},
    };
    // Each case gets its own recorder, so Count sees only the box that case produced.
    for (const TThrowCase& c : cases) {
        TScopedMessageRecorder recorder;
        EXPECT_FALSE(HandleException(c.Throw)) << c.Name;
        ASSERT_EQ(recorder.Count(TMessageRecorder::rkMessageBox), 1) << c.Name;
        const auto* box = recorder.Last(TMessageRecorder::rkMessageBox);
        EXPECT_EQ(box->Text, c.Message) << c.Name;
        EXPECT_EQ(box->Caption, "VQCalc") << c.Name;
        // The mask keeps only the bits that are compared with MB_ICONERROR and ignores the button
        // bits.
        EXPECT_EQ(box->Flags & 0xF0, static_cast<unsigned>(MB_ICONERROR)) << c.Name;
    }

    TScopedMessageRecorder recorder;
    bool ran = false;
    // A callable that does not throw returns true and shows no box.
    EXPECT_TRUE(HandleException([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(recorder.Entries.empty());
    SetApplicationTitle(savedTitle);
}

// The real application object needs a process of its own (the test program
// has made its own one): this test starts the program again with
// VQ_GUARD_HELPER set, and RunGuardedLoop below runs before main there.
namespace {

class TThrowingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override { throw Exception("from a key handler"); }
};

int RunGuardedLoop() {
    int argc = 1;
    char arg0[] = "test_platform";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    SetApplicationTitle("Guarded");
    TMessageRecorder recorder;
    SetMessageService(&recorder);
    int later = 0;
    {
        TThrowingWidget widget;
        // The two zero-delay timers fire first: one throws directly, and the other posts a key
        // press whose handler throws. The 20 ms timer counts later and stops the loop only if the
        // loop survived both.
        QTimer::singleShot(0, [] { throw Exception("from a timer"); });
        QTimer::singleShot(0, [&] {
            QCoreApplication::postEvent(&widget,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
        });
        QTimer::singleShot(20, [&] {
            ++later; // the loop went on after both
            app.Terminate();
        });
        app.Run();
    }
    // Each box is printed as Text|Caption|Flags on one line, in the order it was shown.
    for (const auto& e : recorder.Entries)
        std::printf("BOX %s|%s|%u\n", e.Text.c_str(), e.Caption.c_str(), e.Flags);
    std::printf("LATER %d\n", later);
    SetMessageService(nullptr);
    return 0;
}

// A namespace-scope initializer runs before main. _exit ends the helper without running the gtest
// tests or static destructors, and because _exit does not flush stdio, fflush is called first.
const bool gGuardHelper = [] {
    if (!std::getenv("VQ_GUARD_HELPER")) return false;
    const int code = RunGuardedLoop();
    std::fflush(stdout);
    _exit(code);
}();

} // namespace

TEST(ExceptionBox, EventLoopShowsEscapingExceptionsAndGoesOn) {
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VQ_GUARD_HELPER", "1");
    // The offscreen platform lets the helper create its application without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(), QStringList());
    // The wait is capped at 20 seconds, and a helper that does not finish ends the test.
    ASSERT_TRUE(helper.waitForFinished(20000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    const std::string flags = std::to_string(MB_OK | MB_ICONERROR);
    // The timer's box must come before the key handler's box, followed by LATER 1. The helper's
    // stderr is attached to help diagnose a mismatch.
    EXPECT_EQ(helper.readAllStandardOutput().toStdString(),
              "BOX from a timer|Guarded|" + flags + "\nBOX from a key handler|Guarded|" + flags +
                  "\nLATER 1\n")
        << helper.readAllStandardError().toStdString();
}
