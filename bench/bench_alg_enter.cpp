// Times Enter on the algebraic screen in pictures mode with a full history:
// the typed line evaluated (rewriting, compile with its picture, execute,
// the result's picture, the history entry) and the history's pictures
// composed and drawn on an LCD of the default skin's size. Each formula of
// bench_engine is typed and entered again and again; the history stays at
// its bound, so every Enter also drops the oldest entry.

#include "bench/BenchSupport.h"
#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcalg.h"
#include "calculator/Ucalcwindow.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The formulas of bench_engine's table.
const struct {
    const char* Name;
    const char* Text;
    TAngleMeasure Angle;
} Cases[] = {
    {"precedence", "1+2*3-4/5", amRadian},
    {"brackets", "(1+2)*(3-4)/(5+6)", amRadian},
    {"nested", "((2.5+3.5)*(4-1.5))/((7-2)*(1+1))", amRadian},
    {"power", "2^10", amRadian},
    {"real powers", "2^0.5*3^1.5", amRadian},
    {"hypotenuse", "Sqrt(3^2+4^2)", amRadian},
    {"trig degrees", "Sin(30)+Cos(60)", amDegree},
    {"trig radians", "Sin(1)*Cos(2)+Tan(0.5)", amRadian},
    {"logarithms", "Ln(10)+Log(100)", amRadian},
    {"exp and root", "Exp(2)-Sqrt(16)", amRadian},
    {"polynomial in x", "x^2+3*x-5", amRadian},
    {"damped wave in x", "Sin(x)*Exp(-x/5)", amRadian},
    {"factorial", "10!", amRadian},
    {"binomial", "12!/(5!*7!)", amRadian},
    {"complex product", "{1;2i}*{3;-4i}", amRadian},
    {"determinant 3x3", "Det([[2,1,3],[0,4,1],[5,2,6]])", amRadian},
    {"inverse 3x3", "[[2,1,3],[0,4,1],[5,2,6]]^(-1)", amRadian},
    {"dot product", "Dot([1,2,3],[4,5,6])", amRadian},
    {"Sum of 1000 terms", "Sum('n',1,1000,'1/n^2')", amRadian},
    {"IntS default step", "IntS(Sin(x),x,0,Pi)", amRadian},
};

// The main window as the screen sees it: the default skin's LCD.
class TBenchWindow : public TCalcWindow {
public:
    TBenchWindow() {
        const std::string skin = std::string(VQ_SOURCE_DIR) + "/skins/Default/";
        LCD.SetNormalFont(skin + "NormalFont.bmp");
        LCD.SetSmallFont(skin + "SmallFont.bmp");
        LCD.SetModeFont(skin + "SmallFont.bmp");
        LCD.SetUpRowSize(11);
        LCD.SetDownRowSize(12);
        LCD.SetBounds(0, 0, 288, 133);
        LCD.SetColor(RGB(199, 211, 174));
        LCD.SetFontColor(RGB(28, 36, 32));
        LCD.Paint();
    }
    TLCDDisplay* GetDisplay() override { return &LCD; }
    void ShowMsg(const AnsiString& text) override { Error = text; }
    TAngleMeasure GetAngle() const override { return amRadian; }
    void Close() override {}
    void Update() override {}
    TLCDDisplay LCD;
    AnsiString Error;
};

// One Enter of text on the screen; false when the screen reported an error.
bool Enter(TBenchWindow& window, TCalcAlg& screen, const char* text) {
    window.LCD.SetInputBuffer(text);
    std::uint8_t code = acEnter;
    screen.KeyPress(code);
    return window.Error.empty();
}

} // namespace

int main(int argc, char** argv) {
    TBenchApp app(argc, argv);
    TScopedMessageRecorder recorder;
    TBenchWindow window;
    TCalcAlg screen(&window);
    screen.SetGraphics(true);
    screen.Activate();
    // A full history of the same formulas.
    for (int i = 0; i < TCalcHistory::MaxEntries; ++i)
        Enter(window, screen, Cases[i % (sizeof Cases / sizeof Cases[0])].Text);

    std::vector<std::string> failed(sizeof Cases / sizeof Cases[0]);
    for (size_t i = 0; i < sizeof Cases / sizeof Cases[0]; ++i) {
        const auto& c = Cases[i];
        window.Error.clear();
        screen.SetAngleMeasure(c.Angle);
        if (!Enter(window, screen, c.Text)) {
            failed[i] = window.Error;
            window.Error.clear();
            continue;
        }
        benchmark::RegisterBenchmark(c.Name, [&window, &screen, &c](benchmark::State& s) {
            screen.SetAngleMeasure(c.Angle);
            for (auto _ : s)
                Enter(window, screen, c.Text);
        })->MinTime(0.2);
    }
    // The redraw a key costs with nothing changed in the history: the
    // pictures in view put on the LCD again.
    benchmark::RegisterBenchmark("redraw", [&window, &screen](benchmark::State& s) {
        Enter(window, screen, Cases[0].Text);
        for (auto _ : s)
            screen.Redraw();
    })->MinTime(0.2);
    TCollectingReporter reporter;
    RunBenchmarks(argc, argv, reporter);

    std::printf("\nEnter on the algebraic screen, pictures mode, %d entries in the history,\n"
                "an LCD of %d x %d pixels; microseconds per Enter\n\n",
                screen.GetCalcParser()->GetHistory()->EntryCount(), window.LCD.Width(),
                window.LCD.Height());
    std::printf("| %-20s | %10s |\n", "formula", "us/Enter");
    std::printf("|%s|\n", std::string(35, '-').c_str());
    for (size_t i = 0; i < sizeof Cases / sizeof Cases[0]; ++i) {
        if (!failed[i].empty()) {
            std::printf("| %-20s | %10s |  %s\n", Cases[i].Name, "n/a", failed[i].c_str());
            continue;
        }
        std::printf("| %-20s | %10.1f |\n", Cases[i].Name, reporter.Micros(Cases[i].Name));
    }
    std::printf("\nRedraw of the screen, the history unchanged: %.1f us\n",
                reporter.Micros("redraw"));
    return 0;
}
