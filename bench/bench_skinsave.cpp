// Times the skin editor's Save of a skin with 1,000 and 10,000 buttons:
// SaveSkin of a project as the skin window holds it (three small pictures,
// each button with a name, a rectangle, a key, a Char and three actions),
// into a folder of its own where the previous save's skin file stands, as
// each save after the first finds it. The pictures and the .BAK copy are
// part of it; a save that takes time in proportion to the number of keys
// keeps 10,000 buttons within ten times 1,000.

#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "skineditor/Uskinfile.h"
#include "skineditor/Uskinmodel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

void Picture(TBitmap& picture, const std::string& path, int size) {
    picture.SetSize(size, size);
    picture.SaveToFile(path);
}

// A project of n buttons whose pictures lie in folder.
void FillProject(TSkinModel& model, const std::string& folder, int n) {
    Picture(*model.Background, folder + "/Face.bmp", 64);
    Picture(*model.NormalFontPicture, folder + "/Normal.bmp", 32);
    Picture(*model.SmallFontPicture, folder + "/Small.bmp", 16);
    model.BackgroundFile = folder + "/Face.bmp";
    model.NormalFontFile = folder + "/Normal.bmp";
    model.SmallFontFile = folder + "/Small.bmp";
    model.NormalFont = "Normal.bmp";
    model.SmallFont = "Small.bmp";
    model.SkinName = "Bench";
    model.LCDRight = model.LCDBottom = 9;
    for (int i = 0; i < n; ++i) {
        auto b = std::make_unique<TCalcButton>("Key" + IntToStr(i));
        b->Left = i % 60;
        b->Top = i % 40;
        b->Right = b->Left + 9;
        b->Bottom = b->Top + 7;
        b->Key = "0" + IntToStr(65 + i % 26);
        b->Char = "A";
        b->Action1 = "btnEnter";
        b->Action2 = "btnSin";
        b->Action3 = "btnCos";
        b->Kind = i % 3;
        model.Buttons.Add(std::move(b));
    }
}

void BM_SaveSkin(benchmark::State& state) {
    TScopedMessageRecorder messages; // a refused save shows nothing, and is reported
    const int n = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("vq-bench-skinsave-" + std::to_string(n));
    fs::remove_all(folder);
    fs::create_directories(folder / "pictures");
    fs::create_directories(folder / "skin");
    TSkinModel model;
    FillProject(model, (folder / "pictures").string(), n);
    const AnsiString path = (folder / "skin" / "Skin.csk").string();
    if (!SaveSkin(model, path)) state.SkipWithError("the first save was refused");
    for (auto _ : state)
        if (!SaveSkin(model, path)) state.SkipWithError("a save was refused");
    state.counters["bytes"] = static_cast<double>(fs::file_size(path.c_str()));
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveSkin)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
