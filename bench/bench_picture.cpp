// Times the picture of long and deep formulas: the main node's GetImage at
// the parser's base size (the call Compile makes) of 1+2+...+n for n terms
// and of Sin(Sin(...Sin(x)...)) nested n deep, and prints how its cost grows
// with n.

#include "bench/BenchSupport.h"
#include "formula/MathParser.h"
#include "formula/Umathnode.h"
#include "values/uQBitmap.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// One family of formulas to time: Formula builds the text for each n in Sizes, each n is
// registered as the benchmark "Name/n", and Caption heads the family's printed table.
struct TSeries {
    const char* Name;
    std::vector<int> Sizes;
    std::string (*Formula)(int n);
    const char* Caption;
};

// For n = 4 this builds "1+2+3+4"; any n below 2 leaves just "1".
std::string SumOfTerms(int n) {
    std::string text = "1";
    for (int i = 2; i <= n; ++i)
        text += "+" + std::to_string(i);
    return text;
}

// Each pass wraps the text so far, so n = 2 gives "Sin(Sin(x))" and n = 0 leaves "x".
std::string NestedSines(int n) {
    std::string text = "x";
    for (int i = 0; i < n; ++i)
        text = "Sin(" + text + ")";
    return text;
}

const TSeries Series[] = {
    {"sum", {10, 100, 1000}, SumOfTerms, "1+2+...+n"},
    {"sin", {50, 100, 200}, NestedSines, "Sin(Sin(...)) n deep"},
};

// Name is the benchmark's name, used later to look up its time in the reporter; Size is the
// compiled picture's "width x height", or "none" when the parser made no picture.
struct TRow {
    std::string Name;
    std::string Size;
};

} // namespace

int main(int argc, char** argv) {
    TBenchApp app(argc, argv);
    // Each parser lives in this vector because the benchmark lambdas hold raw pointers to them and
    // only run later, inside RunBenchmarks.
    std::vector<std::unique_ptr<TMathParser>> parsers;
    std::vector<std::vector<TRow>> rows;
    for (const TSeries& series : Series) {
        rows.emplace_back();
        for (int n : series.Sizes) {
            parsers.push_back(std::make_unique<TMathParser>());
            TMathParser* p = parsers.back().get();
            p->SetFormula(series.Formula(n));
            p->Compile();
            const TQBitmap* image = p->GetImage();
            const std::string name = std::string(series.Name) + "/" + std::to_string(n);
            rows.back().push_back({name, image ? std::to_string(image->GetWidth()) + " x " +
                                                     std::to_string(image->GetHeight())
                                               : "none"});
            benchmark::RegisterBenchmark(name.c_str(), [p](benchmark::State& s) {
                for (auto _ : s) {
                    // The main node is drawn afresh on every iteration, so the timed cost is the
                    // typesetting alone, without parsing or compiling.
                    std::unique_ptr<TQBitmap> b = p->GetMainNode()->GetImage(p->GetBaseSize());
                    benchmark::DoNotOptimize(b.get());
                    // Reading a pixel makes the picture whole.
                    if (b) benchmark::DoNotOptimize(b->Bitmap()->Pixels(0, 0));
                }
            })->MinTime(0.2);
        }
    }
    TCollectingReporter reporter;
    RunBenchmarks(argc, argv, reporter);

    // rows[k] lines up with Series[k], and rows[k][i] with Sizes[i], because both were filled in
    // the same nested order.
    for (size_t k = 0; k < rows.size(); ++k) {
        const TSeries& series = Series[k];
        std::printf("\nThe picture of %s (GetImage of the main node)\n\n", series.Caption);
        std::printf("| %8s | %14s | %12s | %16s |\n", "n", "bitmap", "us/picture",
                    "growth exponent");
        std::printf("|%s|\n", std::string(63, '-').c_str());
        double last = -1;
        for (size_t i = 0; i < rows[k].size(); ++i) {
            const double us = reporter.Micros(rows[k][i].Name);
            std::string growth = "-";
            // The first row has no row above it, and a zero time would break the log. For example,
            // 10 us at n = 100 and 100 us at n = 1000 gives log 10 / log 10 = 1, which is linear
            // growth; substr keeps "1.00" of "1.000000".
            if (i > 0 && last > 0 && us > 0)
                growth = std::to_string(std::log(us / last) /
                                        std::log(double(series.Sizes[i]) / series.Sizes[i - 1]))
                             .substr(0, 4);
            std::printf("| %8d | %14s | %12.1f | %16s |\n", series.Sizes[i],
                        rows[k][i].Size.c_str(), us, growth.c_str());
            last = us;
        }
    }
    std::printf("\ngrowth exponent: log(time ratio) / log(n ratio) from the row above.\n");
    return 0;
}
