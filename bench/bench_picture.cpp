// Times the picture of a long formula: the main node's GetImage of
// 1+2+...+n at the parser's base size (the call Compile makes), for n terms,
// and prints how its cost grows with n.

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

const int Terms[] = {10, 100, 1000};

std::string SumOfTerms(int n) {
    std::string text = "1";
    for (int i = 2; i <= n; ++i)
        text += "+" + std::to_string(i);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    TBenchApp app(argc, argv);
    std::vector<std::unique_ptr<TMathParser>> parsers;
    std::vector<std::string> sizes;
    for (int n : Terms) {
        parsers.push_back(std::make_unique<TMathParser>());
        TMathParser* p = parsers.back().get();
        p->SetFormula(SumOfTerms(n));
        p->Compile();
        const TQBitmap* image = p->GetImage();
        sizes.push_back(image ? std::to_string(image->GetWidth()) + " x " +
                                    std::to_string(image->GetHeight())
                              : "none");
        benchmark::RegisterBenchmark(("picture/" + std::to_string(n)).c_str(), [p](benchmark::State&
                                                                                       s) {
            for (auto _ : s) {
                std::unique_ptr<TQBitmap> b = p->GetMainNode()->GetImage(p->GetBaseSize());
                benchmark::DoNotOptimize(b.get());
                // Reading a pixel makes the picture whole.
                if (b) benchmark::DoNotOptimize(b->Bitmap()->Pixels(0, 0));
            }
        })->MinTime(0.2);
    }
    TCollectingReporter reporter;
    RunBenchmarks(argc, argv, reporter);

    std::printf("\nThe picture of 1+2+...+n (GetImage of the main node)\n\n");
    std::printf("| %8s | %14s | %12s | %16s |\n", "terms", "bitmap", "us/picture",
                "growth exponent");
    std::printf("|%s|\n", std::string(63, '-').c_str());
    double last = -1;
    for (size_t i = 0; i < parsers.size(); ++i) {
        const double us = reporter.Micros("picture/" + std::to_string(Terms[i]));
        std::string growth = "-";
        if (i > 0 && last > 0 && us > 0)
            growth = std::to_string(std::log(us / last) / std::log(double(Terms[i]) / Terms[i - 1]))
                         .substr(0, 4);
        std::printf("| %8d | %14s | %12.1f | %16s |\n", Terms[i], sizes[i].c_str(), us,
                    growth.c_str());
        last = us;
    }
    std::printf("\ngrowth exponent: log(time ratio) / log(terms ratio) from the row above.\n");
    return 0;
}
