// Times the formula engine on typical calculator formulas next to muparser
// and libqalculate, and prints one table of microseconds per evaluation.
//
// Rows per formula:
//   full     TMathParser from text to result as the algebraic screen runs it:
//            SetFormula, Compile (which always draws the picture), Execute;
//   picture  the picture alone (the main node's GetImage, the call Compile
//            makes); the engine cannot skip it, so "no pic" is full - picture;
//   execute  Execute alone of the compiled formula while x changes (the plot);
//   mu p+e   muparser: SetExpr and Eval each time;  mu eval  Eval alone;
//   qalc     libqalculate's calculate of the text, after one initialisation
//            that is timed apart.
// A formula our engine gives no result for yet is shown "n/a" in our rows;
// so is the picture of a formula the engine draws none for.

#include "bench/BenchSupport.h"
#include "formula/MathParser.h"
#include "platform/SysUtils.h"
#include "values/Ucomplex.h"
#include "values/Umathobj.h"
#include "values/uQBitmap.h"

// A peer that is not installed leaves its columns "n/a".
#ifdef VQ_HAVE_QALCULATE
#include <libqalculate/qalculate.h>
#endif
#ifdef VQ_HAVE_MUPARSER
#include <muParser.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TCase {
    const char* Name;
    const char* Ours;
    TAngleMeasure Angle;
    const char* Mu; // null: muparser cannot express it
    const char* Qalc;
};

// Arithmetic with precedence and brackets, powers, trigonometry in degrees
// and radians, logarithms, factorials, a complex product, 3 x 3 determinant
// and inverse, a dot product, a Sum series of 1000 terms, an IntS integral
// with its default step, and the plot's kind of formula in x (the last of
// them the integrand of that IntS).
const std::vector<TCase> Cases = {
    {"precedence", "1+2*3-4/5", amRadian, "1+2*3-4/5", "1+2*3-4/5"},
    {"brackets", "(1+2)*(3-4)/(5+6)", amRadian, "(1+2)*(3-4)/(5+6)", "(1+2)*(3-4)/(5+6)"},
    {"nested", "((2.5+3.5)*(4-1.5))/((7-2)*(1+1))", amRadian, "((2.5+3.5)*(4-1.5))/((7-2)*(1+1))",
     "((2.5+3.5)*(4-1.5))/((7-2)*(1+1))"},
    {"power", "2^10", amRadian, "2^10", "2^10"},
    {"real powers", "2^0.5*3^1.5", amRadian, "2^0.5*3^1.5", "2^0.5*3^1.5"},
    {"hypotenuse", "Sqrt(3^2+4^2)", amRadian, "sqrt(3^2+4^2)", "sqrt(3^2+4^2)"},
    {"trig degrees", "Sin(30)+Cos(60)", amDegree, "sin(30*_pi/180)+cos(60*_pi/180)",
     "sin(30)+cos(60)"},
    {"trig radians", "Sin(1)*Cos(2)+Tan(0.5)", amRadian, "sin(1)*cos(2)+tan(0.5)",
     "sin(1)*cos(2)+tan(0.5)"},
    {"logarithms", "Ln(10)+Log(100)", amRadian, "ln(10)+log10(100)", "ln(10)+log(100)"},
    {"exp and root", "Exp(2)-Sqrt(16)", amRadian, "exp(2)-sqrt(16)", "exp(2)-sqrt(16)"},
    {"polynomial in x", "x^2+3*x-5", amRadian, "x^2+3*x-5", "x^2+3*x-5"},
    {"damped wave in x", "Sin(x)*Exp(-x/5)", amRadian, "sin(x)*exp(-x/5)", "sin(x)*exp(-x/5)"},
    {"integrand in x", "Sin(x)", amRadian, "sin(x)", "sin(x)"},
    {"factorial", "10!", amRadian, nullptr, "10!"},
    {"binomial", "12!/(5!*7!)", amRadian, nullptr, "12!/(5!*7!)"},
    {"complex product", "{1;2i}*{3;-4i}", amRadian, nullptr, "(1+2i)*(3-4i)"},
    {"determinant 3x3", "Det([[2,1,3],[0,4,1],[5,2,6]])", amRadian, nullptr,
     "det([[2,1,3],[0,4,1],[5,2,6]])"},
    {"inverse 3x3", "[[2,1,3],[0,4,1],[5,2,6]]^(-1)", amRadian, nullptr,
     "inverse([[2,1,3],[0,4,1],[5,2,6]])"},
    {"dot product", "Dot([1,2,3],[4,5,6])", amRadian, nullptr, "dot([1,2,3],[4,5,6])"},
    {"Sum of 1000 terms", "Sum('n',1,1000,'1/n^2')", amRadian, nullptr, "sum(1/n^2,1,1000,n)"},
    {"IntS default step", "IntS(Sin(x),x,0,Pi)", amRadian, nullptr, "integrate(sin(x),0,pi)"},
};

enum TRow { rFull, rPicture, rExecute, rMuParse, rMuEval, rQalc, RowCount };
const char* const RowNames[RowCount] = {"full", "picture", "execute", "mu_p+e", "mu_eval", "qalc"};

// Short runs per benchmark: the whole table takes well under a minute.
template <class F>
void Register(const std::string& name, F&& body) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<F>(body))->MinTime(0.1);
}

std::string BenchName(size_t c, TRow row) {
    return std::string(RowNames[row]) + "/" + std::to_string(c);
}

// A parser holding the case's formula compiled, or the reason it gives no result.
struct TOurs {
    TMathParser Parser;
    bool Works = false;
    bool HasPicture = false;
    AnsiString Result;
};

std::unique_ptr<TOurs> PrepareOurs(const TCase& c) {
    auto ours = std::make_unique<TOurs>();
    TMathParser& p = ours->Parser;
    p.SetAngleMeasure(c.Angle);
    p.SetObject("x", TQComplex(0.5, 0));
    try {
        p.SetFormula(c.Ours);
        p.Compile();
        p.Execute();
        ours->Works = p.GetError() == 0 && p.GetResultObject() != nullptr;
        ours->Result = p.GetResultString();
        ours->HasPicture = p.GetImage() != nullptr;
    } catch (const Exception& e) {
        ours->Result = AnsiString("exception: ") + e.what();
    }
    return ours;
}

void RegisterOurs(size_t index, TOurs* ours) {
    const TCase& c = Cases[index];
    Register(BenchName(index, rFull), [ours, c](benchmark::State& s) {
        TMathParser& p = ours->Parser;
        for (auto _ : s) {
            p.SetFormula(c.Ours);
            p.Compile();
            p.Execute();
            benchmark::DoNotOptimize(p.GetResultObject());
        }
    });
    if (ours->HasPicture)
        Register(BenchName(index, rPicture), [ours](benchmark::State& s) {
            TMathParser& p = ours->Parser;
            for (auto _ : s) {
                std::unique_ptr<TQBitmap> image = p.GetMainNode()->GetImage(p.GetBaseSize());
                benchmark::DoNotOptimize(image.get());
            }
        });
    Register(BenchName(index, rExecute), [ours](benchmark::State& s) {
        TMathParser& p = ours->Parser;
        // Found once, as a plot keeps its variable.
        auto* variable = static_cast<TMathSingle*>(p.GetObjectA("x"));
        double x = 0;
        for (auto _ : s) {
            x += 0.001;
            variable->SetValue(TQComplex(x, 0));
            p.Execute();
            benchmark::DoNotOptimize(p.GetResultObject());
        }
    });
}

void RegisterMu(size_t index) {
#ifdef VQ_HAVE_MUPARSER
    const TCase& c = Cases[index];
    Register(BenchName(index, rMuParse), [c](benchmark::State& s) {
        mu::Parser p;
        double x = 0.5;
        p.DefineVar("x", &x);
        for (auto _ : s) {
            p.SetExpr(c.Mu);
            benchmark::DoNotOptimize(p.Eval());
        }
    });
    Register(BenchName(index, rMuEval), [c](benchmark::State& s) {
        mu::Parser p;
        double x = 0;
        p.DefineVar("x", &x);
        p.SetExpr(c.Mu);
        for (auto _ : s) {
            x += 0.001;
            benchmark::DoNotOptimize(p.Eval());
        }
    });
#else
    (void)index;
#endif
}

#ifdef VQ_HAVE_QALCULATE
EvaluationOptions QalcOptions(const TCase& c) {
    EvaluationOptions eo;
    eo.approximation = APPROXIMATION_APPROXIMATE;
    eo.parse_options.angle_unit = c.Angle == amDegree ? ANGLE_UNIT_DEGREES : ANGLE_UNIT_RADIANS;
    return eo;
}

void RegisterQalc(size_t index) {
    const TCase& c = Cases[index];
    Register(BenchName(index, rQalc), [c](benchmark::State& s) {
        const EvaluationOptions eo = QalcOptions(c);
        for (auto _ : s) {
            MathStructure result = CALCULATOR->calculate(c.Qalc, eo);
            benchmark::DoNotOptimize(&result);
        }
    });
}

double InitQalculate() {
    const auto start = std::chrono::steady_clock::now();
    new Calculator(); // lives for the program: CALCULATOR is its global handle
    CALCULATOR->loadGlobalDefinitions();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}
#else
void RegisterQalc(size_t) {}
double InitQalculate() {
    return 0;
}
#endif

std::string Cell(double micros) {
    char text[32];
    if (micros < 0) return "n/a";
    std::snprintf(text, sizeof text,
                  micros < 10     ? "%.3f"
                  : micros < 1000 ? "%.1f"
                                  : "%.0f",
                  micros);
    return text;
}

std::string Ratio(double ours, double peer) {
    char text[32];
    if (ours < 0 || peer <= 0) return "-";
    std::snprintf(text, sizeof text, "%.1fx", ours / peer);
    return text;
}

// One ratio column summed up over a set of formulas: the ratio of the
// totals, the median ratio and the worst row.
struct TRatioSummary {
    double Ours = 0, Peer = 0;
    std::vector<std::pair<double, const char*>> Rows;

    void Add(double ours, double peer, const char* name) {
        if (ours < 0 || peer <= 0) return;
        Ours += ours;
        Peer += peer;
        Rows.emplace_back(ours / peer, name);
    }
    void Print(const char* column, const char* over) {
        if (Rows.empty()) return;
        std::sort(Rows.begin(), Rows.end());
        const auto& worst = Rows.back();
        std::printf("%-8s %-44s total %7.1fx, median %7.1fx, worst %7.1fx (%s)\n", column, over,
                    Ours / Peer, Rows[Rows.size() / 2].first, worst.first, worst.second);
    }
};

// Whether a formula is one of the rows in x (the plot's case).
bool InX(const TCase& c) {
    return std::string(c.Name).find(" in x") != std::string::npos;
}

// Whether a formula is the series or the integral.
bool IsAggregate(const TCase& c) {
    return std::string(c.Ours).find("Sum(") == 0 || std::string(c.Ours).find("IntS(") == 0;
}

struct TTotals {
    // A row no formula has stays negative: "n/a".
    double Rows[RowCount] = {-1, -1, -1, -1, -1, -1};
    double NoPicture = -1;
    // Sums over the formulas both sides have, for the ratios.
    double FullVsMu = 0, MuParse = 0, ExecVsMu = 0, MuEval = 0, FullVsQalc = 0, Qalc = 0;
};

void PrintLine(const std::string& name, const double* t, double noPicture, const std::string& r1,
               const std::string& r2, const std::string& r3) {
    std::printf("| %-18s | %9s | %9s | %9s | %9s | %9s | %9s | %9s | %8s | %8s | %8s |\n",
                name.c_str(), Cell(t[rFull]).c_str(), Cell(t[rPicture]).c_str(),
                Cell(noPicture).c_str(), Cell(t[rExecute]).c_str(), Cell(t[rMuParse]).c_str(),
                Cell(t[rMuEval]).c_str(), Cell(t[rQalc]).c_str(), r1.c_str(), r2.c_str(),
                r3.c_str());
}

void PrintTable(const TCollectingReporter& rep, double qalcInit) {
    std::printf("\nMicroseconds per evaluation (n/a: no result from the engine yet, or a "
                "formula the peer cannot express)\n\n");
    std::printf("| %-18s | %9s | %9s | %9s | %9s | %9s | %9s | %9s | %8s | %8s | %8s |\n",
                "formula", "full", "picture", "no pic", "execute", "mu p+e", "mu eval", "qalc",
                "full/mu", "exec/mu", "full/qa");
    std::printf("|%s|\n", std::string(154, '-').c_str());
    TTotals sum;
    TRatioSummary fullMu, execMu, execMuInX, fullQa, fullQaPlain;
    for (size_t c = 0; c < Cases.size(); ++c) {
        double t[RowCount];
        for (int r = 0; r < RowCount; ++r) {
            t[r] = rep.Micros(BenchName(c, TRow(r)));
            if (t[r] >= 0) sum.Rows[r] = std::max(0.0, sum.Rows[r]) + t[r];
        }
        const double noPicture =
            t[rFull] >= 0 && t[rPicture] >= 0 ? std::max(0.0, t[rFull] - t[rPicture]) : -1;
        if (noPicture >= 0) sum.NoPicture = std::max(0.0, sum.NoPicture) + noPicture;
        if (t[rFull] >= 0 && t[rMuParse] >= 0) {
            sum.FullVsMu += t[rFull];
            sum.MuParse += t[rMuParse];
            sum.ExecVsMu += t[rExecute];
            sum.MuEval += t[rMuEval];
        }
        if (t[rFull] >= 0 && t[rQalc] >= 0) {
            sum.FullVsQalc += t[rFull];
            sum.Qalc += t[rQalc];
        }
        fullMu.Add(t[rFull], t[rMuParse], Cases[c].Name);
        execMu.Add(t[rExecute], t[rMuEval], Cases[c].Name);
        if (InX(Cases[c])) execMuInX.Add(t[rExecute], t[rMuEval], Cases[c].Name);
        fullQa.Add(t[rFull], t[rQalc], Cases[c].Name);
        if (!IsAggregate(Cases[c])) fullQaPlain.Add(t[rFull], t[rQalc], Cases[c].Name);
        PrintLine(Cases[c].Name, t, noPicture, Ratio(t[rFull], t[rMuParse]),
                  Ratio(t[rExecute], t[rMuEval]), Ratio(t[rFull], t[rQalc]));
    }
    std::printf("|%s|\n", std::string(154, '-').c_str());
    PrintLine("total", sum.Rows, sum.NoPicture, Ratio(sum.FullVsMu, sum.MuParse),
              Ratio(sum.ExecVsMu, sum.MuEval), Ratio(sum.FullVsQalc, sum.Qalc));
    std::printf("\nTotals of the ratio columns are over the formulas both sides evaluate.\n\n");
    fullMu.Print("full/mu", "over the formulas both evaluate:");
    execMu.Print("exec/mu", "over the formulas both evaluate:");
    execMuInX.Print("exec/mu", "over the formulas in x:");
    fullQa.Print("full/qa", "over the formulas both evaluate:");
    fullQaPlain.Print("full/qa", "without the series and the integral:");
    std::printf("libqalculate initialisation (new Calculator, loadGlobalDefinitions): %.0f us\n",
                qalcInit);
}

} // namespace

int main(int argc, char** argv) {
    TBenchApp app(argc, argv);
    const double qalcInit = InitQalculate();

    std::vector<std::unique_ptr<TOurs>> ours;
    std::printf("Our results (x = 0.5):\n");
    for (size_t c = 0; c < Cases.size(); ++c) {
        ours.push_back(PrepareOurs(Cases[c]));
        std::printf("  %-18s %-36s %s%s%s\n", Cases[c].Name, Cases[c].Ours,
                    ours.back()->Result.c_str(), ours.back()->Works ? "" : "  (n/a)",
                    ours.back()->Works && !ours.back()->HasPicture ? "  (no picture)" : "");
        if (ours.back()->Works) RegisterOurs(c, ours.back().get());
        if (Cases[c].Mu) RegisterMu(c);
        RegisterQalc(c);
    }
    TCollectingReporter reporter;
    RunBenchmarks(argc, argv, reporter);
    PrintTable(reporter, qalcInit);
    return 0;
}
