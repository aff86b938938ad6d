#include "platformui/HotKey.h"
#include "platform/SysUtils.h"
#include "platform/VirtualKeys.h"

#include "tests/TestSupport.h"
#include "tests/XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

TEST(GlobalHotKey, FailsWithoutX11) {
    TGlobalHotKey key; // the tests run on the offscreen platform
    EXPECT_FALSE(key.Register(MOD_CONTROL, VK_PAUSE));
    EXPECT_FALSE(key.Registered());
    key.Unregister();
}

namespace {

// This test program run again on the X server as HotKeyHelper.Serve: it
// registers Ctrl+Pause and reports on its standard output.
class THelper {
public:
    THelper(const QString& display, const char* mode) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VQ_HOTKEY_HELPER", mode);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
        env.remove("XAUTHORITY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        FProcess.setProcessEnvironment(env);
        FProcess.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=HotKeyHelper.Serve"});
    }
    ~THelper() {
        FProcess.closeWriteChannel(); // a holding helper ends at the end of its input
        if (!FProcess.waitForFinished(5000)) {
            FProcess.kill();
            FProcess.waitForFinished(1000);
        }
    }

    // The next report, "" when none comes within seconds.
    std::string Report() {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (FProcess.canReadLine()) {
                const QString line = QString::fromUtf8(FProcess.readLine()).trimmed();
                if (line.startsWith("HOTKEY ")) return line.mid(7).toStdString();
            }
            const qint64 left = 15000 - clock.elapsed();
            if (left <= 0 || !FProcess.waitForReadyRead(static_cast<int>(left))) return "";
        }
    }

    void Send(const char* command) {
        FProcess.write(QByteArray(command) + "\n");
        FProcess.waitForBytesWritten(1000);
    }

private:
    QProcess FProcess;
};

// Types keys on the display, as a person would; false without xdotool.
bool Type(const QString& xdotool, const QString& display, const QStringList& keys) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.remove("XAUTHORITY");
    p.setProcessEnvironment(env);
    p.start(xdotool, QStringList({"key"}) + keys);
    return p.waitForFinished(5000) && p.exitCode() == 0;
}

void Say(const std::string& text) {
    std::printf("HOTKEY %s\n", text.c_str());
    std::fflush(stdout);
}

} // namespace

// The helper's side; skipped in a normal run.
TEST(HotKeyHelper, Serve) {
    const char* mode = std::getenv("VQ_HOTKEY_HELPER");
    if (!mode) GTEST_SKIP() << "runs only as the helper of GlobalHotKey.GrabOnAnXServer";
    TGlobalHotKey key;
    int presses = 0;
    key.OnHotKey = [&] { Say("pressed " + IntToStr(++presses)); };
    Say(key.Register(MOD_CONTROL, VK_PAUSE) ? "registered" : "failed");
    if (std::strcmp(mode, "hold") != 0) return;

    // Commands on standard input: "unregister"; its end ends the helper.
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (n <= 0) return loop.quit();
        buffer[n] = 0;
        if (std::strstr(buffer, "unregister")) {
            key.Unregister();
            Say(key.Registered() ? "still registered" : "unregistered");
        }
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit); // never outlive a lost test
    loop.exec();
}

TEST(GlobalHotKey, GrabOnAnXServer) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    VQ_NEED_PROGRAM(HasProgram("xdotool"), "xdotool");
    TXvfb server;
    ASSERT_TRUE(server.Start("800x600x24"));
    const QString display = QString::fromStdString(server.Display());

    THelper first(display, "hold");
    ASSERT_EQ(first.Report(), "registered");
    {
        THelper second(display, "once"); // another program wanting the same key
        EXPECT_EQ(second.Report(), "failed");
    }

    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (!xdotool.isEmpty()) {
        // Caps Lock and Num Lock on must not hide the key; Pause alone is no hot key.
        const QStringList presses[] = {
            {"ctrl+Pause"},
            {"Caps_Lock", "ctrl+Pause", "Caps_Lock"},
            {"Num_Lock", "ctrl+Pause", "Num_Lock"},
            {"Pause", "shift+Pause", "ctrl+Pause"},
        };
        int n = 0;
        for (const QStringList& keys : presses) {
            ASSERT_TRUE(Type(xdotool, display, keys)) << keys.join(' ').toStdString();
            EXPECT_EQ(first.Report(), "pressed " + std::to_string(++n))
                << keys.join(' ').toStdString();
        }
    }

    first.Send("unregister");
    ASSERT_EQ(first.Report(), "unregistered");
    THelper third(display, "once"); // the key is free again
    EXPECT_EQ(third.Report(), "registered");
}
