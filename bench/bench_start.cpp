// Times the calculator's start, from main to the LCD's first paint in the
// shown window, on a copy of the default skin without a state file and with
// one of 100 typeset history entries (1+2+...+100 each, graphics on), and
// takes each start's peak memory (the high mark of its resident set); then
// the start on the default skin with its 62 buttons and with 250 and 1000
// (small buttons added in a grid over the face). Each start is a process of
// its own, so that its peak is its own.
//
//   bench_start [starts per case, 5 unless given]

#include "calculator/Ucalcalg.h"
#include "calculator/Uparser.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "window/FMainFrm.h"
#include "window/LCDDisplayWidget.h"

#include <QApplication>
#include <QEvent>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int Entries = 100;

// The machine, but no single-instance lock: the bench is no second VQCalc.
class TBenchStart : public TSystemStartEnvironment {
public:
    TLockResult LockInstance() override { return lrAcquired; }
};

class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

std::unique_ptr<TCalc> Start(const std::string& base, TBenchStart& machine) {
    TCalcStartup startup;
    startup.MainPath = base.c_str();
    startup.WorkingDirectory = "/nonexistent";
    auto calc = std::make_unique<TCalc>(startup, machine);
    if (!calc->Started()) return nullptr;
    return calc;
}

TLCDDisplayWidget* LCDView(TCalc& calc) {
    for (QWidget* child : calc.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<TLCDDisplayWidget*>(child)) return view;
    return nullptr;
}

std::string SumOfTerms(int n) {
    std::string text = "1";
    for (int i = 2; i <= n; ++i)
        text += "+" + std::to_string(i);
    return text;
}

// The default skin in a scratch folder, as an installation holds it.
std::string CopyDefaultSkin(const fs::path& base) {
    fs::remove_all(base);
    fs::create_directories(base / "Skins");
    fs::copy(fs::path(VQ_SOURCE_DIR) / "skins" / "Default", base / "Skins" / "Default",
             fs::copy_options::recursive);
    return base.string();
}

// Buttons 63 .. count added to the copy's skin file: a grid of small ones
// over the 464 x 713 face, each as the skin's last button is made.
void AddButtons(const std::string& base, int count) {
    std::FILE* f = std::fopen((fs::path(base) / "Skins" / "Default" / "Skin.csk").c_str(), "a");
    if (!f) return;
    for (int n = 63; n <= count; ++n) {
        const int i = n - 63;
        std::fprintf(f,
                     "\n[Button %d]\nName=KeyGrid%d\nLeft=%d\nTop=%d\nWidth=10\nHeight=16\n"
                     "Key=0000\nKind=0\nAction1=btnAdd\n",
                     n, n, 2 + (i % 42) * 11, 2 + (i / 42) * 17);
    }
    std::fclose(f);
}

// A child: the history entered with graphics on, written at the close.
int WriteHistory(const std::string& base) {
    TBenchStart machine;
    std::unique_ptr<TCalc> calc = Start(base, machine);
    TCalcObject* screen = calc ? calc->Dispatcher().Screen(scAlg) : nullptr;
    if (!screen) return 1;
    screen->GetGraphicsLink()->SetGraphics(true);
    TCalcParser* parser = static_cast<TCalcAlg*>(screen)->GetCalcParser();
    for (int i = 0; i < Entries; ++i)
        parser->Evaluate(SumOfTerms(100).c_str());
    return 0;
}

// A child: one start to the LCD's first paint; prints its milliseconds
// and leaves without closing, so that the close's save is not counted.
int TimeStart(const std::string& base, TClock::time_point begin) {
    TBenchStart machine;
    std::unique_ptr<TCalc> calc = Start(base, machine);
    TLCDDisplayWidget* view = calc ? LCDView(*calc) : nullptr;
    if (!view) return 1;
    TPaintCounter counter;
    view->installEventFilter(&counter);
    calc->show();
    calc->FormActivate();
    for (int pass = 0; pass < 1000 && counter.Paints == 0; ++pass)
        QCoreApplication::processEvents();
    const double ms = std::chrono::duration<double, std::milli>(TClock::now() - begin).count();
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    std::_Exit(counter.Paints > 0 ? 0 : 1);
}

struct TChild {
    bool Ok = false;
    double Ms = 0;
    double PeakMiB = 0;
};

// This program again as a child with the given arguments: what it printed,
// and its peak resident set.
TChild RunChild(const std::vector<std::string>& arguments) {
    TChild child;
    int out[2];
    if (::pipe(out) != 0) return child;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv{const_cast<char*>("bench_start")};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        std::_Exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return child;
    child.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child.Ms = std::atof(text.c_str());
    child.PeakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return child;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct TCase {
    const char* Name;
    std::string Base;
    double Ms = 0;
    double PeakMiB = 0;
};

// Median time and peak of starts starts on c's copy; false when one failed.
bool TimeCase(TCase& c, int starts) {
    std::vector<double> ms, peaks;
    for (int i = 0; i < starts; ++i) {
        const TChild child = RunChild({"--start", c.Base});
        if (!child.Ok) {
            std::fprintf(stderr, "bench_start: a start on %s failed\n", c.Base.c_str());
            return false;
        }
        ms.push_back(child.Ms);
        peaks.push_back(child.PeakMiB);
    }
    c.Ms = Median(ms);
    c.PeakMiB = Median(peaks);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const TClock::time_point begin = TClock::now();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 3 &&
        (std::strcmp(argv[1], "--start") == 0 || std::strcmp(argv[1], "--write") == 0)) {
        QApplication app(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        TScopedMessageRecorder recorder;
        return argv[1][2] == 's' ? TimeStart(argv[2], begin) : WriteHistory(argv[2]);
    }
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path scratch =
        fs::temp_directory_path() / ("vq-bench-start-" + std::to_string(getpid()));
    TCase cases[] = {{"no state file", CopyDefaultSkin(scratch / "empty")},
                     {"100 typeset entries", CopyDefaultSkin(scratch / "history")}};
    if (!RunChild({"--write", cases[1].Base}).Ok) {
        std::fprintf(stderr, "bench_start: the history could not be written\n");
        return 1;
    }
    const fs::path state = fs::path(cases[1].Base) / "Skins" / "Default" / "vqcalc.dat";
    TCase buttons[] = {{"62 (the default skin)", CopyDefaultSkin(scratch / "b62")},
                       {"250", CopyDefaultSkin(scratch / "b250")},
                       {"1000", CopyDefaultSkin(scratch / "b1000")}};
    AddButtons(buttons[1].Base, 250);
    AddButtons(buttons[2].Base, 1000);
    for (TCase& c : cases)
        if (!TimeCase(c, starts)) return 1;
    for (TCase& c : buttons)
        if (!TimeCase(c, starts)) return 1;
    std::printf("\nThe start to the LCD's first paint, median of %d starts each\n\n", starts);
    std::printf("| %-22s | %10s | %10s | %10s |\n", "state file", "bytes", "ms", "peak MiB");
    std::printf("|%s|\n", std::string(63, '-').c_str());
    std::printf("| %-22s | %10s | %10.1f | %10.1f |\n", cases[0].Name, "-", cases[0].Ms,
                cases[0].PeakMiB);
    std::printf("| %-22s | %10ju | %10.1f | %10.1f |\n", cases[1].Name,
                std::uintmax_t(fs::file_size(state)), cases[1].Ms, cases[1].PeakMiB);
    std::printf("\nwith the history / without: start %.2fx, peak memory %.2fx\n",
                cases[1].Ms / cases[0].Ms, cases[1].PeakMiB / cases[0].PeakMiB);
    std::printf("\nThe start to the LCD's first paint by the skin's buttons, no state file\n\n");
    std::printf("| %-22s | %10s | %10s |\n", "buttons", "ms", "peak MiB");
    std::printf("|%s|\n", std::string(50, '-').c_str());
    for (const TCase& c : buttons)
        std::printf("| %-22s | %10.1f | %10.1f |\n", c.Name, c.Ms, c.PeakMiB);
    std::printf("\n1000 buttons / 62: start %.2fx\n", buttons[2].Ms / buttons[0].Ms);
    fs::remove_all(scratch);
    return 0;
}
