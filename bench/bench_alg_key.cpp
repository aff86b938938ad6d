// Times a key on the algebraic screen of the real window, from the key
// event to the end of the event-loop pass in which the LCD's view painted,
// next to a bare Qt window of the same size that repaints one rectangle per
// key. The calculator runs on a copy of the default skin in pictures mode
// with a history in view; each iteration types a digit or takes it back, so
// the input line stays one or two characters long.
//
//   bench_alg_key

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcalg.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "window/FMainFrm.h"
#include "window/LCDDisplayWidget.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Counts the paint events of the widget it watches.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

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
    int Paints = 0;

protected:
    void keyPressEvent(QKeyEvent*) override {
        FShade = (FShade + 16) & 0xFF;
        update(FLCD);
    }
    void paintEvent(QPaintEvent* event) override {
        ++Paints;
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(FShade, 211, 174));
    }

private:
    QRect FLCD;
    int FShade = 0;
};

void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &release);
}

// One key, then the event loop until the watched view has painted.
template <class TPaints>
void KeyToPaint(QWidget& window, bool digit, TPaints paints) {
    const int before = paints();
    if (digit)
        Press(window, Qt::Key_2, Qt::KeypadModifier, "2");
    else
        Press(window, Qt::Key_Backspace, Qt::NoModifier, "\b");
    for (int pass = 0; pass < 100; ++pass) {
        QCoreApplication::processEvents();
        if (paints() != before) break;
    }
}

TLCDDisplayWidget* LCDView(TCalc& calc) {
    for (QWidget* child : calc.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<TLCDDisplayWidget*>(child)) return view;
    return nullptr;
}

void Enter(TCalc& calc, const std::string& line) {
    calc.GetDisplay()->SetInputBuffer(line.c_str());
    Press(calc, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    QCoreApplication::processEvents();
}

std::string SumOfTerms(int n) {
    std::string text = "1";
    for (int i = 2; i <= n; ++i)
        text += "+" + std::to_string(i);
    return text;
}

// The default skin in a scratch folder, as an installation holds it.
std::string CopyDefaultSkin() {
    const fs::path base =
        fs::temp_directory_path() / ("vq-bench-alg-key-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "Skins");
    fs::copy(fs::path(VQ_SOURCE_DIR) / "skins" / "Default", base / "Skins" / "Default",
             fs::copy_options::recursive);
    return base.string();
}

const char* const ShortEntries[] = {"1+2*3-4/5", "2^10", "Sqrt(3^2+4^2)", "12!/(5!*7!)",
                                    "(1+2)*(3-4)/(5+6)"};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TScopedMessageRecorder recorder;
    const std::string base = CopyDefaultSkin();

    TBenchStart start;
    TCalcStartup startup;
    startup.MainPath = base.c_str();
    startup.WorkingDirectory = "/nonexistent";
    auto owned = std::make_unique<TCalc>(startup, start);
    TCalc& calc = *owned;
    if (!calc.Started()) {
        std::fprintf(stderr, "bench_alg_key: the calculator did not start on %s\n", base.c_str());
        return 1;
    }
    calc.show();
    calc.FormActivate();
    QCoreApplication::processEvents();
    TCalcObject* screen = calc.Dispatcher().CurrentScreen();
    TLCDDisplayWidget* view = LCDView(calc);
    if (!screen || screen != calc.Dispatcher().Screen(scAlg) || !view) {
        std::fprintf(stderr, "bench_alg_key: no algebraic screen or LCD view\n");
        return 1;
    }
    screen->GetGraphicsLink()->SetGraphics(true);
    TPaintCounter counter;
    view->installEventFilter(&counter);
    const auto lcdPaints = [&counter] { return counter.Paints; };
    bool digit = true;

    // 1. A bare window of the same size, one rectangle per key.
    TBareWindow bare(view->geometry());
    bare.show();
    QCoreApplication::processEvents();
    benchmark::RegisterBenchmark("bare", [&bare, &digit](benchmark::State& s) {
        for (auto _ : s) {
            KeyToPaint(bare, digit, [&bare] { return bare.Paints; });
            digit = !digit;
        }
    })->MinTime(0.3);

    // 2. The calculator with 100 short entries, then with a 1000-term sum
    // newest (its picture in view above the line).
    for (int i = 0; i < TCalcHistory::MaxEntries; ++i)
        Enter(calc, ShortEntries[i % (sizeof ShortEntries / sizeof ShortEntries[0])]);
    calc.GetDisplay()->SetInputBuffer("1");
    benchmark::RegisterBenchmark("short", [&calc, &digit, lcdPaints](benchmark::State& s) {
        // Each run from "1" and a digit first: the line stays one or two
        // characters long whatever the runs before left.
        calc.GetDisplay()->SetInputBuffer("1");
        digit = true;
        for (auto _ : s) {
            KeyToPaint(calc, digit, lcdPaints);
            digit = !digit;
        }
    })->MinTime(0.3);
    const std::string sum = SumOfTerms(1000);
    benchmark::RegisterBenchmark("sum1000", [&calc, &digit, lcdPaints, &sum](benchmark::State& s) {
        Enter(calc, sum);
        calc.GetDisplay()->SetInputBuffer("1");
        digit = true;
        for (auto _ : s) {
            KeyToPaint(calc, digit, lcdPaints);
            digit = !digit;
        }
    })->MinTime(0.3);

    TCollectingReporter reporter;
    RunBenchmarks(argc, argv, reporter);
    const TCalcHistory& history = *static_cast<TCalcAlg*>(screen)->GetCalcParser()->GetHistory();
    std::printf(
        "\nA key on the algebraic screen, pictures mode, from the key event to the LCD's\n"
        "paint (%d entries in the history at the end, the newest %s); microseconds per key\n\n",
        history.EntryCount(),
        history.GetStrings().Count() > 1 && history.GetStrings()[1] == sum.c_str()
            ? "the 1000-term sum"
            : "a short one");
    std::printf("| %-40s | %8s | %8s | %10s | %8s |\n", "window", "us/key", "/ bare", "cpu us/key",
                "/ bare");
    std::printf("|%s|\n", std::string(88, '-').c_str());
    const struct {
        const char* Name;
        const char* Label;
    } rows[] = {{"bare", "bare Qt window, one rectangle per key"},
                {"short", "calculator, 100 short entries"},
                {"sum1000", "calculator, 1+2+...+1000 in view"}};
    for (const auto& row : rows)
        std::printf("| %-40s | %8.1f | %7.2fx | %10.1f | %7.2fx |\n", row.Label,
                    reporter.Micros(row.Name), reporter.Micros(row.Name) / reporter.Micros("bare"),
                    reporter.CpuMicros(row.Name),
                    reporter.CpuMicros(row.Name) / reporter.CpuMicros("bare"));
    // The window writes its state file into the copy as it goes.
    owned.reset();
    fs::remove_all(base);
    return 0;
}
