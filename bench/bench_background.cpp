// Times what a skin's background costs the calculator's start: reading the
// bitmap file and giving the window its face and outline (TFormShaper), for
// the default skin's picture and for larger ones up to the largest a skin
// may have (MaxSkinBackground on each side).

#include "components/FormShaper.h"
#include "components/Uskin.h"
#include "platform/Graphics.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// A picture like a skin's: an opaque face with cut corners in the
// transparent colour of its bottom-right pixel.
// striped: every other pixel of each row transparent, the most runs an
// outline can have.
std::string WriteBackground(int width, int height, bool striped) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vq-bench-background-" + std::to_string(width) + "x" +
                               std::to_string(height) + (striped ? "-striped" : "") + ".bmp"))
                                 .string();
    if (std::filesystem::exists(path)) return path;
    TBitmap picture(width, height);
    const int corner = std::min(width, height) / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = std::max({corner - x, x - (width - 1 - corner), 0});
            const int dy = std::max({corner - y, y - (height - 1 - corner), 0});
            const bool cut = dx * dx + dy * dy > corner * corner || (striped && x % 2 == 1);
            picture.SetPixels(x, y, cut ? RGB(255, 0, 255) : RGB(40, 60, 80));
        }
    picture.SetPixels(width - 1, height - 1, RGB(255, 0, 255));
    picture.SaveToFile(path);
    return path;
}

void Background(benchmark::State& state) {
    const std::string path = WriteBackground(static_cast<int>(state.range(0)),
                                             static_cast<int>(state.range(1)), state.range(2) != 0);
    for (auto _ : state) {
        QWidget form;
        TFormShaper shaper(&form);
        TBitmap background;
        background.LoadFromFile(path);
        shaper.SetBkgndBitmap(std::move(background));
        benchmark::DoNotOptimize(form.size());
    }
}

} // namespace

BENCHMARK(Background)
    ->ArgNames({"width", "height", "striped"})
    ->Args({464, 713, 0}) // the default skin
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 0})
    ->Args({MaxSkinBackground, MaxSkinBackground, 0})
    ->Args({464, 713, 1})
    ->Args({1920, 1080, 1})
    ->Args({MaxSkinBackground, MaxSkinBackground, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
