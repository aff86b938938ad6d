// A skin made on the editor's road, tested as the user tests it: the Test
// command's start (the installed calculator, the skin file its one
// argument) run for real on a private X server, and the calculator's window
// photographed (build/test/artifacts/editor-skin-xvfb.png, and
// editor-skin-xvfb-pressed.png with the first button held down): the
// background and the first button's picture are the skin's, and the button
// takes its pressed look when the X server presses it. And the editor itself
// on that server, ended by signals while a project is changed.

#include "tests/skineditor/EditorRoad.h"

#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Graphics.h"
#include "platform/Processes.h"
#include "platform/QtBridge.h"
#include "skineditor/fMain.h"
#include "skineditor/fSkinEd.h"
#include "tests/TestSupport.h"
#include "tests/XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const char* const kGrabVariable = "VQ_EDITOR_GRAB";

QString RunProgram(const QProcessEnvironment& env, const QString& program, const QStringList& args,
                   int* exitCode = nullptr) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
    }
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString WaitForWindow(const QProcessEnvironment& env, const QString& pattern) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        const QString found =
            RunProgram(env, "xdotool", {"search", "--onlyvisible", "--name", pattern});
        if (!found.isEmpty()) return found.split('\n').first();
        QThread::msleep(100);
    }
    return QString();
}

QRect Geometry(const QProcessEnvironment& env, const QString& window) {
    QRect g;
    for (const QString& line :
         RunProgram(env, "xdotool", {"getwindowgeometry", "--shell", window}).split('\n')) {
        const QStringList kv = line.split('=');
        if (kv.size() != 2) continue;
        if (kv[0] == "X") g.moveLeft(kv[1].toInt());
        if (kv[0] == "Y") g.moveTop(kv[1].toInt());
        if (kv[0] == "WIDTH") g.setWidth(kv[1].toInt());
        if (kv[0] == "HEIGHT") g.setHeight(kv[1].toInt());
    }
    return g;
}

// Pixels of the rectangle (inclusive edges) where the screen and the
// picture differ.
int Differences(const QImage& shot, const TBitmap& picture, int left, int top, int right,
                int bottom) {
    int wrong = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            wrong += FromQColor(shot.pixelColor(x, y)) != picture.Pixels(x, y);
    return wrong;
}

} // namespace

// The helper's side: grabs a piece of the screen it is run on.
TEST(EditorOnXHelper, Grab) {
    const char* spec = std::getenv(kGrabVariable);
    if (!spec) GTEST_SKIP() << "runs only as the helper of EditorOnX.TheTestedSkinShowsItsPictures";
    ASSERT_TRUE(GrabScreenPiece(spec)) << spec;
}

TEST(EditorOnX, TheTestedSkinShowsItsPictures) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    VQ_NEED_PROGRAM(HasProgram("xdotool"), "xdotool");
    const QString built = QCoreApplication::applicationDirPath() + "/vqcalc";
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << "build the vqcalc target";

    // 1. An installation (the calculator and its default skin) in a scratch
    //    folder, which each run has to itself.
    const TScratchFolder scratch("editor-xvfb");
    const std::string& root = scratch.Path;
    const std::string install = root + "/install";
    CopyDefaultSkinTo(install + "/Skins/Default");
    fs::create_symlink(built.toStdString(), install + "/vqcalc");
    for (const char* dir : {"/config", "/runtime", "/elsewhere"})
        fs::create_directories(root + dir);
    ::chmod((root + "/runtime").c_str(), 0700);

    // 2. The road, and the start that Test asks for.
    TProcessStart start;
    TBitmap background;
    {
        TScopedMessageRecorder messages;
        TScopedFileDialogRecorder dialogs;
        TScopedProcessRecorder processes;
        TScopedEditorRegistry registry(root);
        InstallCalculator(install);
        TMainForm form;
        form.CalculatorProbe = [] { return false; };
        const TRoadPictures pictures = CopyRoadPictures(root + "/pictures");
        ASSERT_NE(MakeSkinOnTheRoad(form, dialogs, pictures, root + "/my skins/Road.csk"), nullptr);
        form.miTest->trigger();
        ASSERT_TRUE(messages.Entries.empty()) << messages.Entries[0].Text;
        ASSERT_EQ(processes.Starts.size(), 1u);
        start = *processes.Last();
        background.LoadFromFile(pictures.Background);
    }

    // 3. The calculator, started as Test starts it, on the X server.
    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24", {"-br"}));
    QProcessEnvironment env = XProgramEnvironment(root);
    env.insert("DISPLAY", QString::fromStdString(server.Display()));
    int code = -1;
    RunProgram(env, built, {"--register", QString::fromStdString(install)}, &code);
    ASSERT_EQ(code, 0);
    QProcess calc;
    calc.setProcessEnvironment(env);
    calc.setWorkingDirectory(QString::fromStdString(root + "/elsewhere"));
    QStringList args;
    for (const AnsiString& a : start.Arguments)
        args << ToQString(a);
    calc.start(ToQString(start.Program), args);
    ASSERT_TRUE(calc.waitForStarted(5000));
    // Its caption is the skin's model ("VQ ") once the buttons are made.
    const QString window = WaitForWindow(env, "^VQ $");
    ASSERT_FALSE(window.isEmpty()) << calc.readAllStandardError().toStdString();
    const QRect g = Geometry(env, window);

    // 4. The window's picture, grabbed by a helper on that server: at rest,
    //    then with the first button held down through the X server.
    const auto grab = [&](const char* name) {
        const std::string png = ArtifactPath(name);
        fs::remove(png);
        QProcess helper;
        QProcessEnvironment helperEnv = env;
        helperEnv.insert(kGrabVariable, QString("%1,%2,%3,%4,%5")
                                            .arg(g.x())
                                            .arg(g.y())
                                            .arg(g.width())
                                            .arg(g.height())
                                            .arg(QString::fromStdString(png)));
        helper.setProcessEnvironment(helperEnv);
        helper.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=EditorOnXHelper.Grab"});
        EXPECT_TRUE(helper.waitForFinished(30000));
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardOutput().toStdString();
        return QImage(QString::fromStdString(png));
    };
    // Grabs until the picture shows what done waits for (the window
    // drawn, the pressed look), within a few seconds; the last grab.
    const auto grabUntil = [&](const char* name, const std::function<bool(const QImage&)>& done) {
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        do
            shot = grab(name);
        while (!shot.isNull() && !done(shot) && clock.elapsed() < 20000);
        return shot;
    };
    const TRoadButton& b = RoadButtons[0];
    const int area = (b.Right - b.Left + 1) * (b.Bottom - b.Top + 1);
    const auto sized = [&](const QImage& s) { return s.size() == QSize(g.width(), g.height()); };
    const QImage shot = grabUntil("editor-skin-xvfb.png", [&](const QImage& s) {
        return sized(s) && Differences(s, background, b.Left, b.Top, b.Right, b.Bottom) == 0;
    });
    RunProgram(env, "xdotool",
               {"mousemove", QString::number(g.x() + (b.Left + b.Right) / 2),
                QString::number(g.y() + (b.Top + b.Bottom) / 2), "mousedown", "1"});
    const QImage pressed = grabUntil("editor-skin-xvfb-pressed.png", [&](const QImage& s) {
        return sized(s) && Differences(s, background, b.Left, b.Top, b.Right, b.Bottom) > area / 20;
    });
    RunProgram(env, "xdotool", {"mouseup", "1"});
    calc.kill();
    calc.waitForFinished(5000);

    // 5. The background below the LCD and beside the buttons, and the first
    //    button's picture, are the skin's pixels; held down, the button
    //    shows its pressed look (a calculator without buttons shows the
    //    background's own pixels there, pressed or not).
    ASSERT_FALSE(shot.isNull());
    ASSERT_EQ(shot.width(), background.Width());
    ASSERT_EQ(shot.height(), background.Height());
    EXPECT_EQ(Differences(shot, background, b.Left, b.Top, b.Right, b.Bottom), 0)
        << "pixels of the button that differ from the skin's picture";
    const int below = RoadButtons[0].Bottom + 20; // a band across the face under the buttons
    EXPECT_EQ(Differences(shot, background, 40, below, background.Width() - 41, below + 40), 0)
        << "background pixels that differ from the skin's picture";
    ASSERT_FALSE(pressed.isNull());
    ASSERT_EQ(pressed.size(), shot.size());
    EXPECT_GT(Differences(pressed, background, b.Left, b.Top, b.Right, b.Bottom), area / 20)
        << "a held button looks as at rest";
    EXPECT_EQ(Differences(pressed, background, 40, below, background.Width() - 41, below + 40), 0)
        << "pressing one button changed the face beside it";
}

namespace {

// The real editor on a private X server, driven by its keyboard.
struct TEditorOnX {
    QProcessEnvironment Env;
    QProcess Editor;

    QString Find(const QString& title) {
        const QString found =
            RunProgram(Env, "xdotool", {"search", "--onlyvisible", "--name", title});
        return found.split('\n').first();
    }
    bool Shown(const QString& title) { return !Find(title).isEmpty(); }
    void Keys(const QString& window, const QStringList& keys) {
        RunProgram(Env, "xdotool", {"windowfocus", "--sync", window});
        RunProgram(Env, "xdotool", QStringList{"key", "--clearmodifiers"} + keys);
    }
    void Signal(int signal) { ::kill(pid_t(Editor.processId()), signal); }
    // Without an event loop only a wait learns that the process ended.
    bool Running() { return Editor.state() != QProcess::NotRunning && !Editor.waitForFinished(0); }
};

} // namespace

// A kill, Ctrl+C or a closed terminal ended the editor at once with its
// changed project unsaved, where the close button asks.
TEST(EditorOnX, ASignalAsksAboutTheChangedProjectAsExitDoes) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    VQ_NEED_PROGRAM(HasProgram("xdotool"), "xdotool");
    const QString built = QCoreApplication::applicationDirPath() + "/vqskined";
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << "build the vqskined target";
    const TScratchFolder scratch("editor-signal");
    const std::string& root = scratch.Path;
    fs::create_directories(root + "/config");
    fs::create_directories(root + "/runtime");
    ::chmod((root + "/runtime").c_str(), 0700);
    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24"));
    TEditorOnX x;
    x.Env = XProgramEnvironment(root);
    x.Env.insert("DISPLAY", QString::fromStdString(server.Display()));
    x.Editor.setProcessEnvironment(x.Env);
    x.Editor.setWorkingDirectory(QString::fromStdString(root));
    x.Editor.start(built, {});
    ASSERT_TRUE(x.Editor.waitForStarted(5000));
    struct TEnd {
        QProcess& Editor;
        ~TEnd() {
            if (Editor.state() == QProcess::NotRunning) return;
            Editor.kill();
            Editor.waitForFinished(5000);
        }
    } end{x.Editor};
    const QString question = "^Confirm close$";

    // 1. A new project with its skin name typed (File / New skin, Tab to the
    //    name); the About box after it shows once the keys before it were
    //    taken, and goes with Esc.
    ASSERT_TRUE(WaitFor([&] { return x.Shown("^VQ Skin Editor"); }, 15000))
        << x.Editor.readAllStandardError().toStdString();
    const QString frame = x.Find("^VQ Skin Editor");
    x.Keys(frame, {"alt+f", "n", "Tab", "x", "alt+h", "a"});
    ASSERT_TRUE(WaitFor([&] { return x.Shown("^About$"); }, 10000));
    x.Keys(x.Find("^About$"), {"Escape"});
    ASSERT_TRUE(WaitFor([&] { return !x.Shown("^About$"); }, 10000));

    // 2. SIGTERM asks; Cancel keeps the editor and its window.
    x.Signal(SIGTERM);
    ASSERT_TRUE(WaitFor([&] { return x.Shown(question) || !x.Running(); }, 10000));
    ASSERT_TRUE(x.Running()) << "ended without asking";
    x.Keys(x.Find(question), {"Escape"});
    ASSERT_TRUE(WaitFor([&] { return !x.Shown(question); }, 10000));
    EXPECT_TRUE(x.Running());
    EXPECT_TRUE(x.Shown("^VQ Skin Editor"));

    // 3. The next one asks again, and a second one while it stands ends the
    //    editor at once, by the signal.
    x.Signal(SIGTERM);
    ASSERT_TRUE(WaitFor([&] { return x.Shown(question) || !x.Running(); }, 10000));
    ASSERT_TRUE(x.Running()) << "Cancel let the next signal end the editor without asking";
    x.Signal(SIGTERM);
    ASSERT_TRUE(x.Editor.waitForFinished(10000)) << "a second signal did not end the editor";
    EXPECT_EQ(x.Editor.exitStatus(), QProcess::CrashExit);
}
