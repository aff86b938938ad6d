// Times a key as a user feels it, on a real X server: a private Xvfb, each
// key sent with XTest to the focused window and timed to the first damage
// (XDamage, on the root window) of the rectangle that shows it. Side by side:
// a bare Qt window that repaints one rectangle per key, the calculator's LCD
// in the real window (the default skin's algebraic screen in pictures mode,
// a history in view) and, where installed, galculator and SpeedCrunch (the
// first damage of their window anywhere: a blinking cursor may come first
// now and then). Each iteration types 2 or takes it back with BackSpace.
//
//   bench_x_key

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcalg.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "tests/XvfbServer.h"
#include "window/FMainFrm.h"
#include "window/LCDDisplayWidget.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
// Xlib's event names would hide Qt's.
#undef KeyPress
#undef KeyRelease

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The machine, but no single-instance lock: the bench is no second VQCalc.
class TBenchStart : public TSystemStartEnvironment {
public:
    TLockResult LockInstance() override { return lrAcquired; }
};

// A window of the calculator's size that repaints the LCD's rectangle per key.
class TBareWindow : public QWidget {
public:
    explicit TBareWindow(const QRect& lcd) : FLCD(lcd) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(464, 713);
    }

protected:
    void keyPressEvent(QKeyEvent*) override {
        FShade = (FShade + 16) & 0xFF;
        update(FLCD);
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(FShade, 211, 174));
    }

private:
    QRect FLCD;
    int FShade = 0;
};

// Our own connection to the server: the keys go out and the damage comes
// back through it, apart from the Qt application's connection.
class TProbe {
public:
    explicit TProbe(Display* dpy) : FDpy(dpy), FRoot(DefaultRootWindow(dpy)) {
        int error = 0;
        FOk = XDamageQueryExtension(dpy, &FDamageEvent, &error) != 0;
        int major = 0, minor = 0;
        int testEvent = 0;
        FOk = FOk && XTestQueryExtension(dpy, &testEvent, &error, &major, &minor) != 0;
        if (FOk) FDamage = XDamageCreate(dpy, FRoot, XDamageReportRawRectangles);
        FDigit = XKeysymToKeycode(dpy, XK_2);
        FBack = XKeysymToKeycode(dpy, XK_BackSpace);
    }
    // The connection goes with the probe.
    ~TProbe() {
        if (FOk) XDamageDestroy(FDpy, FDamage);
        XCloseDisplay(FDpy);
    }
    TProbe(const TProbe&) = delete;
    TProbe& operator=(const TProbe&) = delete;
    bool Ok() const { return FOk; }

    // Seconds from one key to the first damage within area (root
    // coordinates); pump runs the event loop of a window in this process.
    // Negative when no damage comes within two seconds.
    double Key(bool digit, const QRect& area, const std::function<void()>& pump) {
        Settle(pump);
        const KeyCode key = digit ? FDigit : FBack;
        const Clock::time_point start = Clock::now();
        XTestFakeKeyEvent(FDpy, key, True, 0);
        XTestFakeKeyEvent(FDpy, key, False, 0);
        XFlush(FDpy);
        while (Clock::now() - start < std::chrono::seconds(2)) {
            if (pump) pump();
            if (DamageWithin(area))
                return std::chrono::duration<double>(Clock::now() - start).count();
            if (!pump) Wait(1);
        }
        return -1;
    }

    // Gives the input focus to window and waits until it has it.
    void Focus(Window window, const std::function<void()>& pump) {
        for (int i = 0; i < 200; ++i) {
            XSetInputFocus(FDpy, window, RevertToPointerRoot, CurrentTime);
            XSync(FDpy, False);
            if (pump) pump();
            Window focused = 0;
            int revert = 0;
            XGetInputFocus(FDpy, &focused, &revert);
            if (focused == window) return;
            usleep(10000);
        }
    }

    // Where window lies on the screen.
    QRect OnScreen(Window window) const {
        XWindowAttributes a;
        if (!XGetWindowAttributes(FDpy, window, &a)) return QRect();
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(FDpy, window, FRoot, 0, 0, &x, &y, &child);
        return QRect(x, y, a.width, a.height);
    }

    // The largest mapped top-level window of process pid, or 0.
    Window WindowOf(pid_t pid) const {
        const Atom wmPid = XInternAtom(FDpy, "_NET_WM_PID", True);
        if (wmPid == None) return 0;
        Window found = 0;
        long best = 0;
        std::function<void(Window)> walk = [&](Window w) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(FDpy, w, &root, &parent, &children, &n)) return;
            for (unsigned i = 0; i < n; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(FDpy, children[i], &a) && a.map_state == IsViewable &&
                    PidOf(children[i], wmPid) == pid && long(a.width) * a.height > best) {
                    best = long(a.width) * a.height;
                    found = children[i];
                }
                walk(children[i]);
            }
            if (children) XFree(children);
        };
        walk(FRoot);
        return found;
    }

private:
    long PidOf(Window w, Atom wmPid) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(FDpy, w, wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data && count == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return pid;
    }

    // Until the screen has been still for 20 ms (at most half a second).
    void Settle(const std::function<void()>& pump) {
        const Clock::time_point start = Clock::now();
        Clock::time_point quiet = Clock::now();
        while (Clock::now() - quiet < std::chrono::milliseconds(20) &&
               Clock::now() - start < std::chrono::milliseconds(500)) {
            if (pump) pump();
            if (DamageWithin(QRect())) quiet = Clock::now();
            Wait(1);
        }
        XDamageSubtract(FDpy, FDamage, None, None);
    }

    // Takes the waiting events; whether one damaged area (any, when null).
    bool DamageWithin(const QRect& area) {
        bool hit = false;
        while (XPending(FDpy)) {
            XEvent event;
            XNextEvent(FDpy, &event);
            if (event.type != FDamageEvent + XDamageNotify) continue;
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const QRect r(d.area.x, d.area.y, d.area.width, d.area.height);
            if (area.isNull() || r.intersects(area)) hit = true;
        }
        return hit;
    }

    void Wait(int ms) {
        pollfd fd{ConnectionNumber(FDpy), POLLIN, 0};
        poll(&fd, 1, ms);
    }

    Display* FDpy;
    Window FRoot;
    bool FOk = false;
    int FDamageEvent = 0;
    Damage FDamage = 0;
    KeyCode FDigit = 0;
    KeyCode FBack = 0;
};

// A program of the machine's, started on the private server with a home
// of its own; stopped when this goes.
class TPeer {
public:
    TPeer(const std::string& program, const fs::path& home) {
        const std::string path = "/usr/bin/" + program;
        if (access(path.c_str(), X_OK) != 0) return;
        fs::create_directories(home / ".config" / "gtk-3.0");
        // No blinking cursor where the toolkit lets us say so.
        std::FILE* gtk = std::fopen((home / ".config" / "gtk-3.0" / "settings.ini").c_str(), "w");
        if (gtk) {
            std::fputs("[Settings]\ngtk-cursor-blink = false\n", gtk);
            std::fclose(gtk);
        }
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawn(&FPid, path.c_str(), nullptr, nullptr, argv, environ) != 0) FPid = -1;
    }
    ~TPeer() {
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
    }
    pid_t Pid() const { return FPid; }

private:
    pid_t FPid = -1;
};

TLCDDisplayWidget* LCDView(TCalc& calc) {
    for (QWidget* child : calc.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<TLCDDisplayWidget*>(child)) return view;
    return nullptr;
}

void Enter(TCalc& calc, const std::string& line) {
    calc.GetDisplay()->SetInputBuffer(line.c_str());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    QCoreApplication::sendEvent(&calc, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    QCoreApplication::sendEvent(&calc, &release);
    QCoreApplication::processEvents();
}

// The default skin in a scratch folder, as an installation holds it.
fs::path ScratchFolder() {
    const fs::path base =
        fs::temp_directory_path() / ("vq-bench-x-key-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "Skins");
    fs::copy(fs::path(VQ_SOURCE_DIR) / "skins" / "Default", base / "Skins" / "Default",
             fs::copy_options::recursive);
    return base;
}

void Pump() {
    QCoreApplication::processEvents();
}

// Microseconds of each key by program.
std::map<std::string, std::vector<double>> Samples;

// Registers one program's keys: each iteration's time is the probe's.
void RegisterKeys(const std::string& name, TProbe& probe, std::function<QRect()> area,
                  std::function<void()> pump) {
    benchmark::RegisterBenchmark(
        name.c_str(),
        [name, &probe, area, pump](benchmark::State& s) {
            bool digit = true;
            for (auto _ : s) {
                const QRect where = area();
                const double seconds = where.isEmpty() ? -1 : probe.Key(digit, where, pump);
                if (seconds < 0) {
                    s.SkipWithError("no window, or no damage within two seconds of a key");
                    Samples.erase(name);
                    break;
                }
                s.SetIterationTime(seconds);
                Samples[name].push_back(seconds * 1e6);
                digit = !digit;
            }
        })
        ->UseManualTime()
        ->Iterations(200);
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Mean(const std::vector<double>& v) {
    if (v.empty()) return -1;
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

const char* const ShortEntries[] = {"1+2*3-4/5", "2^10", "Sqrt(3^2+4^2)", "12!/(5!*7!)",
                                    "(1+2)*(3-4)/(5+6)"};

} // namespace

int main(int argc, char** argv) {
    TXvfb xvfb;
    if (TXvfb::Program().empty() || !xvfb.Start("1280x1024x24")) {
        std::printf("bench_x_key: no Xvfb here, nothing measured\n");
        return 0;
    }
    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Display* dpy = XOpenDisplay(xvfb.Display().c_str());
    if (!dpy) {
        std::fprintf(stderr, "bench_x_key: cannot open %s\n", xvfb.Display().c_str());
        return 1;
    }
    XSetErrorHandler(IgnoreErrors); // a peer's window may go at any time
    TProbe probe(dpy);
    if (!probe.Ok()) {
        std::printf("bench_x_key: the server lacks XTest or XDamage, nothing measured\n");
        return 0;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TScopedMessageRecorder recorder;
    const fs::path base = ScratchFolder();

    // 1. The calculator, 100 short entries in its history.
    TBenchStart start;
    TCalcStartup startup;
    startup.MainPath = base.c_str();
    startup.WorkingDirectory = "/nonexistent";
    auto owned = std::make_unique<TCalc>(startup, start);
    TCalc& calc = *owned;
    if (!calc.Started()) {
        std::fprintf(stderr, "bench_x_key: the calculator did not start on %s\n", base.c_str());
        return 1;
    }
    calc.show();
    calc.FormActivate();
    TLCDDisplayWidget* view = LCDView(calc);
    TCalcObject* screen = calc.Dispatcher().CurrentScreen();
    if (!screen || screen != calc.Dispatcher().Screen(scAlg) || !view) {
        std::fprintf(stderr, "bench_x_key: no algebraic screen or LCD view\n");
        return 1;
    }
    screen->GetGraphicsLink()->SetGraphics(true);
    for (int i = 0; i < TCalcHistory::MaxEntries; ++i)
        Enter(calc, ShortEntries[i % (sizeof ShortEntries / sizeof ShortEntries[0])]);
    calc.GetDisplay()->SetInputBuffer("1");
    const auto lcdArea = [&] {
        return QRect(probe.OnScreen(calc.winId()).topLeft() + view->mapTo(&calc, QPoint(0, 0)),
                     view->size());
    };

    // 2. The bare window beside it.
    TBareWindow bare(view->geometry());
    bare.move(500, 0);
    bare.show();
    const auto bareArea = [&] {
        return QRect(probe.OnScreen(bare.winId()).topLeft() + view->geometry().topLeft(),
                     view->size());
    };

    benchmark::RegisterBenchmark("focus bare", [&](benchmark::State& s) {
        for (auto _ : s)
            probe.Focus(bare.winId(), Pump);
    })->Iterations(1);
    RegisterKeys("bare", probe, bareArea, Pump);
    benchmark::RegisterBenchmark("focus calculator", [&](benchmark::State& s) {
        for (auto _ : s)
            probe.Focus(calc.winId(), Pump);
    })->Iterations(1);
    RegisterKeys("calculator", probe, lcdArea, Pump);

    // 3. The peers, one at a time, each on its own.
    struct Peer {
        const char* program;
        std::unique_ptr<TPeer> process;
        Window window = 0;
    };
    std::vector<Peer> peers;
    for (const char* program : {"galculator", "speedcrunch"})
        if (access((std::string("/usr/bin/") + program).c_str(), X_OK) == 0)
            peers.push_back({program, nullptr, 0});
    for (Peer& peer : peers) {
        benchmark::RegisterBenchmark(
            (std::string("start ") + peer.program).c_str(),
            [&](benchmark::State& s) {
                for (auto _ : s) {
                    bare.hide();
                    calc.hide();
                    Pump();
                    peer.process = std::make_unique<TPeer>(peer.program, base / peer.program);
                    for (int i = 0; i < 500 && peer.process->Pid() > 0 && !peer.window; ++i) {
                        usleep(20000);
                        peer.window = probe.WindowOf(peer.process->Pid());
                    }
                    if (peer.window) {
                        usleep(500000); // its first paints
                        probe.Focus(peer.window, nullptr);
                    }
                }
            })
            ->Iterations(1);
        RegisterKeys(
            peer.program, probe,
            [&] { return peer.window ? probe.OnScreen(peer.window) : QRect(); }, nullptr);
    }

    TCollectingReporter reporter;
    RunBenchmarks(argc, argv, reporter);
    peers.clear();

    std::printf("\nA key on a real X server (Xvfb), from XTest's key to the first damage of\n"
                "what shows it; microseconds per key (200 keys, 2 and BackSpace in turn)\n\n");
    std::printf("| %-40s | %9s | %9s | %8s |\n", "window", "median us", "mean us", "x bare");
    std::printf("|%s|\n", std::string(78, '-').c_str());
    const double bareMedian = Median(Samples["bare"]);
    const auto row = [&](const char* label, const char* name) {
        const std::vector<double>& v = Samples[name];
        if (v.empty()) {
            std::printf("| %-40s | %9s | %9s | %8s |\n", label, "-", "-", "-");
            return;
        }
        std::printf("| %-40s | %9.1f | %9.1f | %8.2f |\n", label, Median(v), Mean(v),
                    bareMedian > 0 ? Median(v) / bareMedian : 0);
    };
    row("bare Qt window, one rectangle per key", "bare");
    row("calculator's LCD, 100 short entries", "calculator");
    row("galculator (first damage anywhere)", "galculator");
    row("SpeedCrunch (first damage anywhere)", "speedcrunch");
    owned.reset();
    fs::remove_all(base);
    return 0;
}
