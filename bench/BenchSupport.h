#pragma once
// What the benchmark programs share: the Qt application the pictures need
// for their text measures, and a reporter that keeps each benchmark's time
// per iteration so that a program can print its own table.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QGuiApplication;

// The offscreen Qt application (pictures measure text through Qt) with
// LC_NUMERIC kept "C", as the programs run.
class TBenchApp {
public:
    TBenchApp(int& argc, char** argv);
    ~TBenchApp();

private:
    std::unique_ptr<QGuiApplication> FApp;
};

// Keeps microseconds per iteration by benchmark name; prints nothing.
class TCollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;
    // Microseconds per iteration, or a negative value for a name not run.
    double Micros(const std::string& name) const;
    // The same in the process's processor time: what a loaded machine's
    // other work does not add to.
    double CpuMicros(const std::string& name) const;

private:
    std::map<std::string, double> FMicros;
    std::map<std::string, double> FCpuMicros;
};

// Runs the registered benchmarks (honouring the usual --benchmark_ flags)
// into the reporter.
void RunBenchmarks(int& argc, char** argv, TCollectingReporter& reporter);
