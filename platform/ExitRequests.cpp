#include "platform/ExitRequests.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

// The pipe's ends; the handler may use nothing but these.
int gPipe[2] = {-1, -1};

// The living object, for the exit handler, which can't be taken back once
// set: it finds nothing to do after the object is gone.
TExitRequests* gLiving = nullptr;

// The latest ending signal, for EndBySignal.
volatile sig_atomic_t gLastSignal = SIGTERM;

extern "C" void OnProcessExit() {
    TExitRequests* owner = gLiving;
    gLiving = nullptr; // once, even when the call ends the process again
    if (owner && owner->OnAbruptEnd) owner->OnAbruptEnd();
}

extern "C" void OnExitSignal(int signal) {
    const int saved = errno;
    gLastSignal = signal;
    const char byte = 1;
    // A full pipe already holds a request: nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void TExitRequests::EndBySignal() {
    const int signal = gLastSignal;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal); // the default action ends the process before this
}

class TExitRequests::TImpl {
public:
    explicit TImpl(TExitRequests& owner) {
        if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        FNotifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [&owner] {
            char bytes[64];
            while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
            }
            if (owner.OnSignal) owner.OnSignal();
        });
        struct sigaction action {};
        action.sa_handler = OnExitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, &FOldTerm);
        ::sigaction(SIGHUP, &action, &FOldHup);
        ::sigaction(SIGINT, &action, &FOldInt);
        FInstalled = true;
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            FSession = QObject::connect(app, &QGuiApplication::commitDataRequest,
                                        [&owner](QSessionManager&) {
                                            if (owner.OnSessionEnd) owner.OnSessionEnd();
                                        });
    }
    ~TImpl() {
        QObject::disconnect(FSession);
        if (FInstalled) {
            ::sigaction(SIGTERM, &FOldTerm, nullptr);
            ::sigaction(SIGHUP, &FOldHup, nullptr);
            ::sigaction(SIGINT, &FOldInt, nullptr);
        }
        FNotifier.reset();
        for (int& fd : gPipe)
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
    }

private:
    std::unique_ptr<QSocketNotifier> FNotifier;
    QMetaObject::Connection FSession;
    struct sigaction FOldTerm {};
    struct sigaction FOldHup {};
    struct sigaction FOldInt {};
    bool FInstalled = false;
};

TExitRequests::TExitRequests() : FImpl(std::make_unique<TImpl>(*this)) {
    // Qt's X11 layer ends the program with exit(1) when the display
    // connection breaks (both from its event reader and from Xlib's I/O
    // error handler): the exit handlers are the one place left to save.
    static const bool registered = std::atexit(OnProcessExit) == 0;
    if (registered) gLiving = this;
}

TExitRequests::~TExitRequests() {
    if (gLiving == this) gLiving = nullptr;
}
