// Times what a skin's background costs the calculator's start: reading the
// bitmap file and giving the window its face and outline (TFormShaper), for
// the default skin's picture and for larger ones up to the largest a skin
// may have (MaxSkinBackground on each side). And what it costs the skin
// editor's Open skin: the skin window made and the skin file read into it,
// the same pictures as its background; one above the limit is refused from
// its header.

#include "components/FormShaper.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "skin/Uskin.h"
#include "skineditor/Uskinwindow.h"
#include "skineditor/fSkinEd.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The editor's frame as a project window sees it; nothing here asks it.
class TBenchFrame : public TSkinFrame {
public:
    bool SaveProject(TSkinWindow*) override { return false; }
    void WindowActivated(TSkinWindow*) override {}
    void WindowClosed(TSkinWindow*) override {}
};

void WriteFont(const std::filesystem::path& path, int width, int height) {
    TBitmap picture(width, height);
    picture.SaveToFile(path.string());
}

// A skin folder of its own: the skin file, the background beside it (the
// editor reads no picture outside the skin's folder) and two small fonts of
// 16 x 16 glyphs.
std::filesystem::path WriteEditorSkin(int width, int height) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("vq-bench-background-skin-" + std::to_string(width) + "x" + std::to_string(height));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(WriteBackground(width, height, false), folder / "Background.bmp");
    WriteFont(folder / "NormalFont.bmp", 128, 256);
    WriteFont(folder / "SmallFont.bmp", 96, 192);
    std::ofstream(folder / "Skin.csk") << "[Main]\nSkinName=Bench\nBackground=Background.bmp\n"
                                          "[Display]\nNormalFont=NormalFont.bmp\n"
                                          "SmallFont=SmallFont.bmp\nLeft=52\nTop=48\n"
                                          "Width=360\nHeight=140\n";
    return folder;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The editor's Open skin without its dialog: a new skin window, as the
// frame's WindowFactory makes it, and LoadSkin of the file. Its messages go
// to a recorder, so the refusal of a picture above the limit blocks nothing.
void EditorLoadSkin(benchmark::State& state) {
    TScopedMessageRecorder messages;
    TBenchFrame frame;
    const std::filesystem::path folder =
        WriteEditorSkin(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const AnsiString path = (folder / "Skin.csk").string();
    bool taken = false;
    // Fresh pages (page faults) are most of the cost, and whether a
    // picture's buffers need them depends on what the allocator kept from
    // earlier rows: counted, so that runs can be compared.
    const long faults = MinorFaults();
    for (auto _ : state) {
        messages.Clear();
        TViraZereor window(frame);
        if (!window.LoadSkin(path)) state.SkipWithError("the skin was not read");
        taken = !window.Model().Background->Empty();
        benchmark::DoNotOptimize(window.Model().Background->Width());
    }
    // The skin itself opens either way; a refused background leaves it none.
    state.counters["taken"] = taken ? 1 : 0;
    state.counters["messages"] = static_cast<double>(messages.Messages().size());
    state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - faults),
                                                  benchmark::Counter::kAvgIterations);
    state.SetLabel(taken ? "background taken" : "background refused");
    std::filesystem::remove_all(folder);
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

BENCHMARK(EditorLoadSkin)
    ->ArgNames({"width", "height"})
    ->Args({464, 713}) // the default skin
    ->Args({1920, 1080})
    ->Args({MaxSkinBackground, MaxSkinBackground})
    ->Args({4096, 4096}) // above the limit: refused from its header
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
