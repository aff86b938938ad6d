// The real vqcalc on a private X server, ended in each way a user's session
// meets: a formula computed before the end is in the history of the next
// start.

#include "calculator/Ustatefile.h"
#include "platform/FileIO.h"
#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "tests/TestSupport.h"
#include "tests/XvfbServer.h"
#include "tests/window/WindowRig.h"
#include "tests/window/XScreenRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The formula's keys, the same keys on a window here, and the text the
// history keeps of it.
const QStringList kFormulaKeys = {"KP_6", "KP_Multiply", "KP_7", "KP_Enter"};
const std::vector<TTypedKey> kFormulaTyped = {{Qt::Key_6, Qt::KeypadModifier, "6"},
                                              {Qt::Key_Asterisk, Qt::KeypadModifier, "*"},
                                              {Qt::Key_7, Qt::KeypadModifier, "7"},
                                              {Qt::Key_Enter, Qt::KeypadModifier, "\r"}};
const char* const kFormula = "6*7";

enum TEnding {
    enInterrupt,  // Ctrl+C in the terminal that started it
    enServerGone, // the X server ends under it
    enLeftover,   // a kill, with a folder named as the old temporary beside the state
    enReadOnly,   // a kill, the skin folder not the user's to write
};

// One user's installation in a scratch folder: the default skin, the
// registry, runtime and data folders; as nobody when the skin folder is the
// system's.
class TRoad {
public:
    TRoad(const std::string& name, bool unprivileged)
        : FRoot(ScratchDir(name + "-" + std::to_string(QCoreApplication::applicationPid()))),
          FUnprivileged(unprivileged) {
        Install = FRoot + "/install";
        CopyDefaultSkinTo(Install + "/Skins/Default");
        fs::copy_file(QCoreApplication::applicationDirPath().toStdString() + "/vqcalc",
                      Install + "/vqcalc");
        for (const char* folder : {"config", "runtime", "home", "data"})
            fs::create_directories(FRoot + "/" + folder);
        ::chmod((FRoot + "/runtime").c_str(), 0700);
        FEnv = XProgramEnvironment(FRoot);
        FEnv.insert("XDG_DATA_HOME", QString::fromStdString(FRoot + "/data"));
        FEnv.insert("HOME", QString::fromStdString(FRoot + "/home"));
    }
    ~TRoad() {
        std::error_code error;
        fs::permissions(SkinFolder(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(FRoot, error);
    }
    std::string SkinFolder() const { return Install + "/Skins/Default"; }

    // The user's folders become nobody's, the installation readable by all
    // and the skin folder the system's: empty, or why that can't be done.
    std::string MakeSystemWide() {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) return "no user nobody";
        for (const char* folder : {"config", "runtime", "home", "data"})
            if (::chown((FRoot + "/" + folder).c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
                return "cannot give the user's folders to nobody";
        // Every folder above the installation must let nobody pass.
        for (fs::path p = Install; !p.empty() && p != p.root_path(); p = p.parent_path()) {
            struct stat st {};
            if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
                return "nobody cannot reach " + p.string();
        }
        fs::permissions(SkinFolder(), fs::perms(0555));
        ::chmod(Install.c_str(), 0755);
        int code = -1;
        Run({"/bin/true"}, &code);
        if (code != 0) return "setpriv cannot drop to nobody here";
        return std::string();
    }

    // program and its arguments, as the installation's user.
    QProcess* Start(const QString& display, const QStringList& command) {
        auto* p = new QProcess;
        QProcessEnvironment env = FEnv;
        env.insert("DISPLAY", display);
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QString::fromStdString(Install));
        QStringList args = command;
        QString program = args.takeFirst();
        if (FUnprivileged) {
            args =
                QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", program} +
                args;
            program = "setpriv";
        }
        p->start(program, args);
        return p;
    }
    QString Run(const QStringList& command, int* code, const QString& display = ":0") {
        std::unique_ptr<QProcess> p(Start(display, command));
        if (!p->waitForFinished(20000)) p->kill();
        p->waitForFinished(1000);
        *code = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        return QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed();
    }
    // The calculator's window on display, within a few seconds; false at
    // once when calc has ended.
    bool WaitForWindow(const QString& display, QProcess& calc) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            if (calc.waitForFinished(0) || calc.state() == QProcess::NotRunning) return false;
            int code = -1;
            FWindow =
                Run({"xdotool", "search", "--onlyvisible", "--name", "^VQCalc$"}, &code, display)
                    .split('\n')
                    .first();
            if (!FWindow.isEmpty()) return true;
            QThread::msleep(100);
        }
        return false;
    }
    // The names of the windows shown on display: what stood in the way when
    // the calculator's did not come.
    QString ShownWindows(const QString& display) {
        int code = -1;
        return Run({"xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@"},
                   &code, display)
            .replace('\n', " | ");
    }
    // What stood in the way when calc's window did not come: the windows
    // display shows, and how calc ended and what it said when it has.
    std::string WhyNoWindow(const QString& display, QProcess& calc) {
        std::string why = "shown: " + ShownWindows(display).toStdString();
        if (calc.waitForFinished(1000) || calc.state() == QProcess::NotRunning)
            why += calc.exitStatus() == QProcess::NormalExit
                       ? "; it ended with exit code " + std::to_string(calc.exitCode())
                       : std::string("; it crashed");
        return why + "; it said: " + calc.readAllStandardError().toStdString();
    }
    // The message box captioned caption, answered with Return: whether one
    // showed within a few seconds.
    bool AnswerMessage(const QString& display, const QString& caption) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000) {
            int code = -1;
            const QString box = Run({"xdotool", "search", "--onlyvisible", "--name",
                                     "^" + QRegularExpression::escape(caption) + "$"},
                                    &code, display)
                                    .split('\n')
                                    .first();
            if (!box.isEmpty()) {
                Run({"xdotool", "windowfocus", "--sync", box}, &code, display);
                Run({"xdotool", "key", "Return"}, &code, display);
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }
    // keys to the calculator's window, once it has the focus.
    void KeysInOrder(const QString& display, const QStringList& keys) {
        int code = -1;
        Run({"xdotool", "windowfocus", "--sync", FWindow}, &code, display);
        Run(QStringList{"xdotool", "key", "--delay", "50"} + keys, &code, display);
    }
    void Keys(const QString& display, const QStringList& keys) {
        int code = -1;
        Run({"xdotool", "windowfocus", "--sync", FWindow}, &code, display);
        Run(QStringList{"xdotool", "key", "--delay", "120"} + keys, &code, display);
    }
    // Whether the window's LCD comes to show what typed leaves on a window
    // here, within a few seconds: the keys were taken.
    bool ShowsAfter(const QString& display, const std::vector<TTypedKey>& typed) {
        TBitmap lcd;
        LCDAfterKeys(CopyDefaultSkin("vqcalc-road-expected"), typed, lcd);
        int code = -1;
        QRect g;
        for (const QString& line :
             Run({"xdotool", "getwindowgeometry", "--shell", FWindow}, &code, display)
                 .split('\n')) {
            const QStringList kv = line.split('=');
            if (kv.size() != 2) continue;
            if (kv[0] == "X") g.moveLeft(kv[1].toInt());
            if (kv[0] == "Y") g.moveTop(kv[1].toInt());
            if (kv[0] == "WIDTH") g.setWidth(kv[1].toInt());
            if (kv[0] == "HEIGHT") g.setHeight(kv[1].toInt());
        }
        TIniFile ini(SkinFolder() + "/Skin.csk");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        QImage shot;
        return WaitForLCD(env, g, ini.ReadInteger("Display", "Left", 0),
                          ini.ReadInteger("Display", "Top", 0), lcd,
                          ArtifactPath("vqcalc-road.png"), shot);
    }
    // Whether any state file the calculator keeps (in the skin folder or
    // the data folder) holds text.
    bool StateHolds(const std::string& text) const {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(FRoot, error)) {
            if (entry.path().filename() != "vqcalc.dat" || !entry.is_regular_file()) continue;
            std::string bytes;
            if (ReadWholeFile(entry.path().string(), bytes, 1 << 26) == TReadResult::Ok &&
                bytes.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The state files of the skin folder and of the data folder.
    std::string SkinState() const { return SkinFolder() + "/vqcalc.dat"; }
    std::string DataState() const {
        TScopedEnv data("XDG_DATA_HOME", FRoot + "/data");
        return DataFolderStatePath(SkinFolder());
    }

    std::string Install;

private:
    std::string FRoot;
    bool FUnprivileged;
    QProcessEnvironment FEnv;
    QString FWindow;
};

// Ends p within a few seconds, killing it when it does not; whether it ended
// by itself.
bool Ended(QProcess& p) {
    if (p.waitForFinished(15000)) return true;
    p.kill();
    p.waitForFinished(5000);
    return false;
}

struct TRow {
    const char* Name;
    TEnding Ending;
};

class VqcalcRoad : public ::testing::TestWithParam<TRow> {};

// Ctrl+C and the end of the X server ended the calculator with nothing
// saved; a leftover temporary, or a skin folder the user can't write, made
// every close fail.
TEST_P(VqcalcRoad, AFormulaComputedIsInTheHistoryOfTheNextStart) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    VQ_NEED_PROGRAM(HasProgram("xdotool"), "xdotool");
    const QString vqcalc = QCoreApplication::applicationDirPath() + "/vqcalc";
    ASSERT_TRUE(QFileInfo(vqcalc).isExecutable()) << "build the vqcalc target";
    const TRow row = GetParam();
    const bool unprivileged = row.Ending == enReadOnly;
    if (unprivileged && QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "no setpriv";
    if (unprivileged && ::geteuid() != 0) GTEST_SKIP() << "only root can drop to nobody";
    TRoad road("vqcalc-road", unprivileged);
    if (unprivileged) {
        const std::string why = road.MakeSystemWide();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    if (row.Ending == enLeftover) fs::create_directory(road.SkinFolder() + "/vqcalc.dat.tmp~");
    const QString program = QString::fromStdString(road.Install + "/vqcalc");
    int code = -1;
    road.Run({program, "--register", QString::fromStdString(road.Install)}, &code);
    ASSERT_EQ(code, 0);

    // 1. The formula computed, the calculator ended the row's way.
    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24"));
    QString display = QString::fromStdString(server.Display());
    std::unique_ptr<QProcess> calc(road.Start(display, {program}));
    ASSERT_TRUE(road.WaitForWindow(display, *calc)) << road.WhyNoWindow(display, *calc);
    road.Keys(display, kFormulaKeys);
    ASSERT_TRUE(road.ShowsAfter(display, kFormulaTyped)) << "the formula was not computed";
    switch (row.Ending) {
    case enInterrupt:
        ::kill(pid_t(calc->processId()), SIGINT);
        break;
    case enServerGone:
        server.Stop();
        break;
    case enLeftover:
    case enReadOnly:
        ::kill(pid_t(calc->processId()), SIGTERM);
        break;
    }
    EXPECT_TRUE(Ended(*calc)) << "it did not end";
    const std::string said = calc->readAllStandardError().toStdString();
    EXPECT_TRUE(road.StateHolds(kFormula)) << "nothing saved; it said: " << said;
    // The close that first keeps the state in the data folder says where:
    // a signal ended it, so on standard error, not in a box nobody answers.
    if (row.Ending == enReadOnly) {
        EXPECT_NE(said.find("The state was kept in " + road.DataState()), std::string::npos)
            << said;
    }

    // 2. The next start has it in its history: what it saves holds it.
    if (row.Ending == enServerGone) {
        ASSERT_TRUE(server.Start("1024x768x24"));
        display = QString::fromStdString(server.Display());
    }
    calc.reset(road.Start(display, {program}));
    ASSERT_TRUE(road.WaitForWindow(display, *calc)) << road.WhyNoWindow(display, *calc);
    ::kill(pid_t(calc->processId()), SIGTERM);
    EXPECT_TRUE(Ended(*calc));
    EXPECT_TRUE(road.StateHolds(kFormula)) << "the history did not come back";
}

// Whether the file at path holds every one of texts.
testing::AssertionResult Holds(const std::string& path, const std::vector<std::string>& texts) {
    std::string bytes;
    if (ReadWholeFile(path, bytes, 1 << 26) != TReadResult::Ok)
        return testing::AssertionFailure() << path << " could not be read";
    for (const std::string& text : texts)
        if (bytes.find(text) == std::string::npos)
            return testing::AssertionFailure() << path << " does not hold " << text;
    return testing::AssertionSuccess();
}

// A skin folder that held a vqcalc.dat and became read-only started the
// calculator empty, and the first close put a new, nearly empty state in
// the data folder; once the folder took files again, the data folder's
// newer state was ignored. Each formula is typed and the window closed by
// its keys (the first shift and Escape), so that the close comes after the
// formula on the X connection; the next session's file holds what the
// start showed.
TEST(VqcalcRoadReadOnly, ASkinFolderMadeReadOnlyAndWritableAgainKeepsTheNewestSession) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    VQ_NEED_PROGRAM(HasProgram("xdotool"), "xdotool");
    if (QStandardPaths::findExecutable("setpriv").isEmpty()) GTEST_SKIP() << "no setpriv";
    if (::geteuid() != 0) GTEST_SKIP() << "only root can drop to nobody";
    ASSERT_TRUE(QFileInfo(QCoreApplication::applicationDirPath() + "/vqcalc").isExecutable())
        << "build the vqcalc target";
    TRoad road("vqcalc-road-readonly", true);
    const std::string why = road.MakeSystemWide();
    if (why.empty() == false) GTEST_SKIP() << why;
    // The skin folder is the user's to write until it is made read-only.
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_EQ(::chown(road.SkinFolder().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(road.SkinFolder().c_str(), 0755), 0);
    const QString program = QString::fromStdString(road.Install + "/vqcalc");
    int code = -1;
    road.Run({program, "--register", QString::fromStdString(road.Install)}, &code);
    ASSERT_EQ(code, 0);
    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24"));
    const QString display = QString::fromStdString(server.Display());
    // One session: the formula's keys, then the close by the keys; the note
    // of the data folder answered when one is expected.
    const auto session = [&](const QStringList& formula, const char* note) {
        std::unique_ptr<QProcess> calc(road.Start(display, {program}));
        if (!road.WaitForWindow(display, *calc)) {
            ADD_FAILURE() << road.WhyNoWindow(display, *calc);
            return;
        }
        road.KeysInOrder(display, formula + QStringList{"Escape", "F11", "Escape"});
        if (note) {
            EXPECT_TRUE(road.AnswerMessage(display, note)) << "no note said where it went";
        }
        EXPECT_TRUE(Ended(*calc)) << "it did not end";
    };
    // 1. Writable: the skin folder's file.
    session({"KP_6", "KP_Multiply", "KP_7", "KP_Enter"}, nullptr);
    EXPECT_TRUE(Holds(road.SkinState(), {"6*7"}));
    EXPECT_FALSE(fs::exists(road.DataState()));
    // 2. Read-only: the start shows the skin folder's history, and the state
    //    moves to the data folder, which the close says.
    ASSERT_EQ(::chmod(road.SkinFolder().c_str(), 0555), 0);
    session({"KP_5", "KP_Multiply", "KP_8", "KP_Enter"}, "State file");
    EXPECT_TRUE(Holds(road.DataState(), {"6*7", "5*8"}));
    EXPECT_FALSE(Holds(road.SkinState(), {"5*8"})) << "the skin folder's file was written";
    // 3. Writable again: the start shows the data folder's newer history;
    //    the skin folder's file takes it, and the data folder's copy goes.
    ASSERT_EQ(::chmod(road.SkinFolder().c_str(), 0755), 0);
    session({"KP_4", "KP_Multiply", "KP_9", "KP_Enter"}, nullptr);
    EXPECT_TRUE(Holds(road.SkinState(), {"6*7", "5*8", "4*9"}));
    EXPECT_FALSE(fs::exists(road.DataState()));
}

INSTANTIATE_TEST_SUITE_P(Endings, VqcalcRoad,
                         ::testing::Values(TRow{"Interrupt", enInterrupt},
                                           TRow{"ServerGone", enServerGone},
                                           TRow{"LeftoverTemporaryFolder", enLeftover},
                                           TRow{"ReadOnlySkinFolderAsNobody", enReadOnly}),
                         [](const ::testing::TestParamInfo<TRow>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
