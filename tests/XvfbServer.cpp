/*
 * Starts and stops an Xvfb server for tests, and supplies helpers for grabbing part of the screen
 * and building the environment of an X program. Start finds Xvfb on PATH, spawns it with a pipe as
 * descriptor 3, and reads the display number the server writes there. FPid and FDisplay hold the
 * server's state until Stop ends it.
 */
#include "tests/XvfbServer.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn is given this process's environment.
extern char** environ;

std::string TXvfb::Program() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= test lets a trailing colon yield one last empty entry. Empty entries mean ".":
    // "/usr/bin::/bin" is tried as /usr/bin, ., /bin.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        // When no colon is left, substr with npos takes the rest of the string.
        const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::string();
}

bool TXvfb::Start(const std::string& screen, const std::vector<std::string>& extra) {
    const std::string program = Program();
    if (program.empty()) return false;
    int fds[2];
    // O_CLOEXEC keeps both ends out of other programs. The dup2 to 3 in the child makes a copy
    // without that flag, so the server keeps it.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    // The server's stdout and stderr go to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Without -noreset the server resets whenever its last client leaves and
    // drops every client that connected meanwhile: a program starting while
    // a poller (xdotool) disconnects then "could not connect to display".
    std::vector<std::string> args = {program, "-displayfd", "3",   "-screen", "0",
                                     screen,  "-nolisten",  "tcp", "-noreset"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool spawned =
        posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end lets read see end-of-file if the server exits without
    // writing.
    close(fds[1]);
    if (!spawned) FPid = -1;
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    // Reading goes one byte at a time up to the newline. Each poll waits up to 10 seconds, and a
    // timeout, end of file or error ends the loop.
    while (spawned && poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        // Stop ends a server that gave no number. When the spawn failed, FPid is -1 and Stop does
        // nothing.
        Stop();
        return false;
    }
    FDisplay = ":" + number;
    return true;
}

void TXvfb::Stop() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    int status;
    // The server gets up to 300 checks 10 ms apart, about 3 seconds, to exit on SIGTERM. After
    // that it is killed and reaped with a blocking wait.
    for (int i = 0; i < 300 && waitpid(FPid, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(FPid, &status, WNOHANG) == 0) {
        kill(FPid, SIGKILL);
        waitpid(FPid, &status, 0);
    }
    // Resetting FPid makes a second Stop do nothing.
    FPid = -1;
}

bool GrabScreenPiece(const std::string& spec) {
    // The spec is "x,y,width,height,file", for example "0,0,100,50,/tmp/a.png". A field that is
    // not a number reads as 0.
    const QStringList parts = QString::fromStdString(spec).split(',');
    QScreen* screen = QGuiApplication::primaryScreen();
    if (parts.size() != 5 || !screen) return false;
    // Window 0 grabs from the whole screen. save picks the format from the file's suffix.
    const QPixmap shot = screen->grabWindow(0, parts[0].toInt(), parts[1].toInt(), parts[2].toInt(),
                                            parts[3].toInt());
    return shot.save(parts[4]);
}

// Starts from this process's environment, forces the xcb platform, puts the XDG config and runtime
// folders under root, turns off leak detection, and removes XAUTHORITY and WAYLAND_DISPLAY.
QProcessEnvironment XProgramEnvironment(const std::string& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root + "/config"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(root + "/runtime"));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.remove("XAUTHORITY");
    env.remove("WAYLAND_DISPLAY");
    return env;
}
