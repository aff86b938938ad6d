// Times one Sum, one Prod and one IntS at a given size, so that their limits
// can be set to what about a second of work costs: prints milliseconds per
// formula, and the size that one second would reach at that rate.
//
//   bench_series [terms] [panels]

#include "bench/BenchSupport.h"
#include "formula/MathParser.h"
#include "platform/SysUtils.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double Millis(const std::string& formula) {
    TMathParser parser;
    const auto start = std::chrono::steady_clock::now();
    parser.SetFormula(formula.c_str());
    parser.Compile();
    parser.Execute();
    const auto end = std::chrono::steady_clock::now();
    if (parser.GetError() != 0)
        std::printf("  %s: %s\n", formula.c_str(), parser.GetErrorMsg().c_str());
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void Report(const char* name, const std::string& formula, double size) {
    const double ms = Millis(formula);
    std::printf("%-5s %12.0f  %9.1f ms  %12.0f per second\n", name, size, ms, size / ms * 1000);
}

} // namespace

int main(int argc, char** argv) {
    TBenchApp app(argc, argv);
    // By default the longest series and the most panels the engine takes.
    const double terms = argc > 1 ? std::atof(argv[1]) : 300000;
    const double panels = argc > 2 ? std::atof(argv[2]) : 100000;
    const std::string n = std::to_string(static_cast<long long>(terms));
    Report("Sum", "Sum('n',1," + n + ",'n')", terms);
    Report("Prod", "Prod('n',1," + n + ",'1')", terms);
    // Step 1/(2 panels) over 0 .. 1.
    Report("IntS", "IntS('x','x',0,1," + std::to_string(0.5 / panels) + ")", panels);
    return 0;
}
