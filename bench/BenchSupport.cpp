/*
 * Starts the offscreen Qt application the benchmarks need, and collects each benchmark's mean real
 * and processor time per iteration, in microseconds, by function name.
 */
#include "bench/BenchSupport.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdlib>

TBenchApp::TBenchApp(int& argc, char** argv) {
    // The last argument 0 keeps any platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FApp = std::make_unique<QGuiApplication>(argc, argv);
    // Set after the application is made, so that its construction does not override it.
    std::setlocale(LC_NUMERIC, "C");
}

TBenchApp::~TBenchApp() = default;

void TCollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // A run of no iterations would divide by zero, so it is left out.
        if (run.iterations == 0) continue;
        // For example, 0.5 s over 1000 iterations is 0.0005 s, stored below as 500 us.
        const double seconds = run.real_accumulated_time / double(run.iterations);
        FMicros[run.run_name.function_name] = seconds * 1e6;
        FCpuMicros[run.run_name.function_name] =
            run.cpu_accumulated_time / double(run.iterations) * 1e6;
    }
}

double TCollectingReporter::Micros(const std::string& name) const {
    const auto it = FMicros.find(name);
    return it == FMicros.end() ? -1.0 : it->second;
}

double TCollectingReporter::CpuMicros(const std::string& name) const {
    const auto it = FCpuMicros.find(name);
    return it == FCpuMicros.end() ? -1.0 : it->second;
}

void RunBenchmarks(int& argc, char** argv, TCollectingReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
