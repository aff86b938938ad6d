// The real vqcalc program as a process: its installer step, and its end by
// a signal on a private X server.

#include "calculator/Ucalcalg.h"
#include "calculator/Ucalchist.h"
#include "calculator/Ustart.h"
#include "calculator/Ustatefile.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "tests/TestSupport.h"
#include "tests/XvfbServer.h"
#include "window/FMainFrm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString Vqcalc() {
    return QCoreApplication::applicationDirPath() + "/vqcalc";
}

// An installation of the default skin in a scratch folder, with its own
// registry and runtime folders; removed afterwards.
struct TInstallation {
    explicit TInstallation(const std::string& name)
        : Root(ScratchDir(name + "-" + std::to_string(QCoreApplication::applicationPid()))),
          Install(Root + "/install") {
        CopyDefaultSkinTo(Install + "/Skins/Default");
        fs::create_directories(Root + "/config");
        fs::create_directories(Root + "/runtime");
        ::chmod((Root + "/runtime").c_str(), 0700);
        Env = XProgramEnvironment(Root);
    }
    ~TInstallation() {
        std::error_code error;
        fs::remove_all(Root, error);
    }
    // Runs vqcalc with args to its end; its exit code and standard error.
    int Run(const QStringList& args, std::string& errors) const {
        QProcess p;
        p.setProcessEnvironment(Env);
        p.start(Vqcalc(), args);
        if (!p.waitForFinished(20000)) p.kill();
        errors = p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    std::string Root, Install;
    QProcessEnvironment Env;
};

// "--register" of a folder outside code page 1250 recorded "???" and ended 0.
TEST(VqcalcProcess, RegisteringAFolderOutsideTheCodePageFails) {
    ASSERT_TRUE(QFileInfo(Vqcalc()).isExecutable()) << "build the vqcalc target";
    TInstallation installation("vqcalc-register");
    std::string errors;
    const std::string folder = installation.Root + "/\xE6\x97\xA5\xE6\x9C\xAC";
    EXPECT_EQ(installation.Run({"--register", QString::fromStdString(folder)}, errors), 1);
    EXPECT_NE(errors.find(folder), std::string::npos) << errors;
    EXPECT_NE(errors.find("code page 1250"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(installation.Root + "/config/vqcalc/registry.ini"));

    EXPECT_EQ(
        installation.Run({"--register", QString::fromStdString(installation.Install)}, errors), 0)
        << errors;
}

// A kill (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT) ended the program without
// writing the state file: the session was lost.
TEST(VqcalcProcess, ASignalSavesTheStateAsAClose) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    VQ_NEED_PROGRAM(HasProgram("xdotool"), "xdotool");
    ASSERT_TRUE(QFileInfo(Vqcalc()).isExecutable()) << "build the vqcalc target";
    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24"));
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TInstallation installation("vqcalc-signal");
        QProcessEnvironment env = installation.Env;
        env.insert("DISPLAY", QString::fromStdString(server.Display()));
        env.insert("QT_QPA_PLATFORM", "xcb");
        std::string errors;
        ASSERT_EQ(
            installation.Run({"--register", QString::fromStdString(installation.Install)}, errors),
            0);
        QProcess calc;
        calc.setProcessEnvironment(env);
        calc.start(Vqcalc(), {});
        ASSERT_TRUE(calc.waitForStarted(5000));
        // Up once its window has the model's name.
        QElapsedTimer clock;
        clock.start();
        bool up = false;
        while (!up && clock.elapsed() < 15000) {
            QProcess search;
            search.setProcessEnvironment(env);
            search.start("xdotool", {"search", "--onlyvisible", "--name", "^VQCalc$"});
            search.waitForFinished(5000);
            up = !search.readAllStandardOutput().trimmed().isEmpty();
            if (!up) QThread::msleep(100);
        }
        ASSERT_TRUE(up) << calc.readAllStandardError().toStdString();
        const std::string state = installation.Install + "/Skins/Default/vqcalc.dat";
        ASSERT_FALSE(fs::exists(state));
        ::kill(pid_t(calc.processId()), signal);
        const bool ended = calc.waitForFinished(10000);
        if (!ended) calc.kill();
        ASSERT_TRUE(ended);
        EXPECT_EQ(calc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(calc.exitCode(), 0);
        std::string bytes;
        ASSERT_EQ(ReadWholeFile(state, bytes, 1 << 24), TReadResult::Ok);
        EXPECT_NE(bytes.find("History"), std::string::npos);
    }
}

// Whether the process has its handler of SIGTERM (the exit requests) in
// place, as /proc says.
bool CatchesSigterm(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// A state of a full history of wide results (some megabytes), written by a
// window here under the offscreen platform: its save takes a while.
void WriteLargeState(const std::string& install) {
    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    TCalc calc(TCalcStartup{install, "", "/nonexistent"}, machine);
    ASSERT_TRUE(calc.Started());
    AnsiString vector = "[1/7";
    for (int i = 1; i < 40; ++i)
        vector += ",1/7";
    vector += "]";
    TCalcParser* parser = static_cast<TCalcAlg*>(calc.Dispatcher().Screen(scAlg))->GetCalcParser();
    for (int i = 0; i < TCalcHistory::MaxEntries; ++i)
        parser->Evaluate(vector);
}

// Two SIGTERMs 10 ms apart ended the calculator by the second one's default
// action before the state was written: the handlers were put back before
// the save. The ending signals stay caught until the state is written;
// only a signal after that may end it by its default action.
TEST(VqcalcProcess, ASecondSignalDuringTheCloseStillSaves) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    ASSERT_TRUE(QFileInfo(Vqcalc()).isExecutable()) << "build the vqcalc target";
    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24"));
    TInstallation installation("vqcalc-two-signals");
    QProcessEnvironment env = installation.Env;
    env.insert("DISPLAY", QString::fromStdString(server.Display()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    std::string errors;
    ASSERT_EQ(
        installation.Run({"--register", QString::fromStdString(installation.Install)}, errors), 0);
    WriteLargeState(installation.Install);
    QProcess calc;
    calc.setProcessEnvironment(env);
    calc.start(Vqcalc(), {});
    ASSERT_TRUE(calc.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([&] { return CatchesSigterm(calc.processId()); }, 30000))
        << calc.readAllStandardError().toStdString();
    const std::string state = installation.Install + "/Skins/Default/vqcalc.dat";
    const auto before = fs::last_write_time(state);
    // A SIGTERM every 10 ms until it ends: one of them comes during the
    // save, however long the close before it takes.
    const pid_t pid = pid_t(calc.processId());
    QElapsedTimer clock;
    clock.start();
    do
        ::kill(pid, SIGTERM);
    while (!calc.waitForFinished(10) && clock.elapsed() < 30000);
    ASSERT_EQ(calc.state(), QProcess::NotRunning);
    std::string bytes;
    EXPECT_GT(fs::last_write_time(state), before)
        << "not saved; it said: " << calc.readAllStandardError().toStdString();
}

// A shared or system-wide install: a skin folder the user may read but not
// write lost every session. Tests run as root, who writes anywhere: the
// calculator runs as nobody here, on a root's install, on a private X
// server (offscreen, the hot key's message would hold the start).
TEST(VqcalcProcess, AReadOnlySkinFolderKeepsTheSessionInTheDataFolder) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    ASSERT_TRUE(QFileInfo(Vqcalc()).isExecutable()) << "build the vqcalc target";
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty() || ::getuid() != 0) GTEST_SKIP() << "no setpriv, or not run as root";
    const QStringList asNobody{"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    if (QProcess::execute(setpriv, asNobody + QStringList{"true"}) != 0)
        GTEST_SKIP() << "setpriv cannot drop to nobody here";
    TInstallation installation("vqcalc-nobody");
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    for (const char* folder : {"/config", "/runtime", "/data"}) {
        const std::string path = installation.Root + folder;
        fs::create_directories(path);
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ::chmod(path.c_str(), 0700);
    }
    QProcessEnvironment env = installation.Env;
    env.insert("XDG_DATA_HOME", QString::fromStdString(installation.Root + "/data"));
    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24"));
    env.insert("DISPLAY", QString::fromStdString(server.Display()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", QString::fromStdString(installation.Root + "/data"));
    const auto run = [&](const QStringList& args, QProcess& p) {
        p.setProcessEnvironment(env);
        p.start(setpriv, asNobody + QStringList{Vqcalc()} + args);
        return p.waitForStarted(5000);
    };
    {
        QProcess reg;
        ASSERT_TRUE(run({"--register", QString::fromStdString(installation.Install)}, reg));
        ASSERT_TRUE(reg.waitForFinished(20000));
        ASSERT_EQ(reg.exitCode(), 0) << reg.readAllStandardError().toStdString();
    }
    const std::string skinState = installation.Install + "/Skins/Default/vqcalc.dat";
    std::string dataState;
    {
        TScopedEnv data("XDG_DATA_HOME", installation.Root + "/data");
        dataState = DataFolderStatePath(installation.Install + "/Skins/Default");
    }
    // 1. The first close puts the state in the data folder and says where:
    //    a signal ended it, so on standard error, not in a box nobody
    //    answers.
    {
        QProcess calc;
        ASSERT_TRUE(run({}, calc));
        ASSERT_TRUE(WaitFor([&] { return CatchesSigterm(calc.processId()); }, 30000))
            << calc.readAllStandardError().toStdString();
        ::kill(pid_t(calc.processId()), SIGTERM);
        const bool ended = calc.waitForFinished(15000);
        if (!ended) calc.kill();
        EXPECT_TRUE(ended) << "a box held the close";
        calc.waitForFinished(5000);
        const std::string said = calc.readAllStandardError().toStdString();
        EXPECT_NE(said.find("The state was kept in " + dataState), std::string::npos) << said;
    }
    std::string bytes;
    ASSERT_EQ(ReadWholeFile(dataState, bytes, 1 << 24), TReadResult::Ok);
    EXPECT_NE(bytes.find("History"), std::string::npos);
    EXPECT_FALSE(fs::exists(skinState));
    // 2. The next run reads it from there and ends quietly: said once.
    const auto written = fs::last_write_time(dataState);
    QProcess calc;
    ASSERT_TRUE(run({}, calc));
    ASSERT_TRUE(WaitFor([&] { return CatchesSigterm(calc.processId()); }, 30000));
    ::kill(pid_t(calc.processId()), SIGTERM);
    const bool ended = calc.waitForFinished(15000);
    if (!ended) calc.kill();
    EXPECT_TRUE(ended) << "a message held the close";
    EXPECT_EQ(calc.exitCode(), 0);
    EXPECT_GE(fs::last_write_time(dataState), written);
    EXPECT_FALSE(fs::exists(skinState));
}

} // namespace
