// The real vqcalc program on a private X server: installed into a scratch
// folder as the installer does, started on the default skin, worked with
// keys sent by xdotool, photographed (build/test/artifacts/vqcalc-xvfb.png),
// and met by a second instance, which must show its box and end while the
// first runs on. The LCD on the screen is compared with the LCD of a window
// given the same keys here under the offscreen platform.

#include "calculator/LCDDisplay.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"
#include "tests/XvfbServer.h"
#include "tests/window/WindowRig.h"
#include "tests/window/XScreenRig.h"
#include "window/FMainFrm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct TGeometry {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// Runs xdotool (or any program) on the server; its standard output.
class TXSession {
public:
    explicit TXSession(const QProcessEnvironment& env) : FEnv(env) {}

    QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
        QProcess p;
        p.setProcessEnvironment(FEnv);
        p.start(program, args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(1000);
        }
        if (exitCode) *exitCode = p.exitCode();
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    QString Xdo(const QStringList& args) { return Run("xdotool", args); }

    // The first window whose name matches the pattern, within a few seconds.
    QString WaitForWindow(const QString& pattern, int milliseconds = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            const QString found = Xdo({"search", "--onlyvisible", "--name", pattern});
            if (!found.isEmpty()) return found.split('\n').first();
            QThread::msleep(100);
        }
        return QString();
    }

    TGeometry Geometry(const QString& window) {
        TGeometry g;
        for (const QString& line : Xdo({"getwindowgeometry", "--shell", window}).split('\n')) {
            const QStringList kv = line.split('=');
            if (kv.size() != 2) continue;
            const int v = kv[1].toInt();
            if (kv[0] == "X") g.X = v;
            if (kv[0] == "Y") g.Y = v;
            if (kv[0] == "WIDTH") g.Width = v;
            if (kv[0] == "HEIGHT") g.Height = v;
        }
        return g;
    }

    // The keys once the window has the focus.
    void Keys(const QString& window, const QStringList& keys) {
        Xdo({"windowfocus", "--sync", window});
        QStringList args{"key", "--delay", "120"};
        args << keys;
        Xdo(args);
    }

private:
    QProcessEnvironment FEnv;
};

} // namespace

TEST(VqcalcOnX, KeysScreenshotSecondInstance) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    VQ_NEED_PROGRAM(HasProgram("xdotool"), "xdotool");
    const QString vqcalc = QCoreApplication::applicationDirPath() + "/vqcalc";
    ASSERT_TRUE(QFileInfo(vqcalc).isExecutable())
        << "build the vqcalc target: " << vqcalc.toStdString();

    // 1. An installation in a scratch folder, recorded in a scratch registry.
    // Each run has its own folder (its own lock), removed afterwards.
    const TScratchFolder scratch("vqcalc-xvfb");
    const std::string& root = scratch.Path;
    const std::string install = root + "/install";
    CopyDefaultSkinTo(install + "/Skins/Default");
    fs::create_directories(root + "/config");
    fs::create_directories(root + "/runtime");
    fs::create_directories(root + "/elsewhere");
    ::chmod((root + "/runtime").c_str(), 0700);

    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24", {"-br"}));
    QProcessEnvironment env = XProgramEnvironment(root);
    env.insert("DISPLAY", QString::fromStdString(server.Display()));
    TXSession x(env);
    int code = -1;
    x.Run(vqcalc, {"--register", QString::fromStdString(install)}, &code);
    ASSERT_EQ(code, 0);

    // 2. The first instance, started away from the installation.
    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(QString::fromStdString(root + "/elsewhere"));
    first.start(vqcalc, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    // Its caption is the model's name alone once the buttons are made.
    const QString window = x.WaitForWindow("^VQCalc$");
    ASSERT_FALSE(window.isEmpty()) << first.readAllStandardError().toStdString();

    // 3. The angle menu, radians chosen, then the base functions menu; the
    //    picture once its LCD shows what the same keys leave here.
    x.Keys(window, {"d", "Down", "Return", "b"});
    TBitmap lcd;
    LCDAfterKeys(CopyDefaultSkin("vqcalc-xvfb-expected"),
                 {{Qt::Key_D, Qt::NoModifier, "d"},
                  {Qt::Key_Down},
                  {Qt::Key_Return, Qt::NoModifier, "\r"},
                  {Qt::Key_B, Qt::NoModifier, "b"}},
                 lcd);
    TIniFile ini(install + "/Skins/Default/Skin.csk");
    const int left = ini.ReadInteger("Display", "Left", 0);
    const int top = ini.ReadInteger("Display", "Top", 0);
    ASSERT_EQ(lcd.Width(), ini.ReadInteger("Display", "Width", 0));
    const TGeometry g = x.Geometry(window);
    ASSERT_GT(g.Width, 0);
    QImage shot;
    const bool shown = WaitForLCD(env, QRect(g.X, g.Y, g.Width, g.Height), left, top, lcd,
                                  ArtifactPath("vqcalc-xvfb.png"), shot);

    // 4. A second instance: its box, closed by its caption; it ends, the
    //    first runs on.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(vqcalc, {});
    const QString box = x.WaitForWindow("^Error!$", 10000);
    EXPECT_FALSE(box.isEmpty());
    if (!box.isEmpty()) x.Keys(box, {"Return"});
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(x.WaitForWindow("^VQCalc$", 2000), window);
    if (second.state() != QProcess::NotRunning) second.kill();

    // 5. F11 (the first shift) and Escape close the first one.
    x.Keys(window, {"Escape", "F11", "Escape"});
    const bool ended = first.waitForFinished(10000);
    EXPECT_TRUE(ended) << "the window did not close on its close key";
    if (!ended) {
        first.kill();
        first.waitForFinished(5000);
    } else {
        EXPECT_EQ(first.exitCode(), 0);
    }

    // 6. The picture: the window's shape on the black root, and its LCD as
    //    the same keys leave it here.
    ASSERT_FALSE(shot.isNull());
    TBitmap face;
    face.LoadFromFile(install + "/Skins/Default/Background.bmp");
    ASSERT_EQ(shot.width(), face.Width());
    ASSERT_EQ(shot.height(), face.Height());
    EXPECT_EQ(FromQColor(shot.pixelColor(0, 0)), clBlack); // a cut corner
    int wrong = 0;
    for (int y = 0; y < lcd.Height(); ++y)
        for (int xx = 0; xx < lcd.Width(); ++xx)
            wrong += FromQColor(shot.pixelColor(left + xx, top + y)) != lcd.Pixels(xx, y);
    EXPECT_TRUE(shown);
    EXPECT_EQ(wrong, 0) << "LCD pixels that differ from the expected screen";
}
