// Times what the calculator's start spends reading its skin file: a fresh
// TIniFile of skins/Default/Skin.csk and every key the skin loader and the
// main window read from it, in the loader's order (the main window's model
// and stay-on-top, the pictures, the display, then each "Button n" while
// the section exists). Decoding the values is not part of it.

#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const AnsiString SkinFile = VQ_SOURCE_DIR "/skins/Default/Skin.csk";

const char* const DisplayKeys[] = {
    "NormalFont", "SmallFont", "UpRowSize", "DownRowSize", "Left",
    "Top",        "Width",     "Height",    "BackColor",   "FontColor",
    "FontName",   "FontSize",  "StartMode", "BaseMode",    "Angle",
};
const char* const ButtonKeys[] = {
    "Name", "Left",    "Top",     "Width",   "Height", "Key",
    "Kind", "Action1", "Action2", "Action3", "Char",
};

// Opens the skin and reads as the start does; returns the number of buttons.
// Not inlined, so that a profiler can count one start's instructions
// (valgrind --tool=callgrind --toggle-collect='ReadLikeStart*').
[[gnu::noinline]] int ReadLikeStart(std::size_t& bytes) {
    TIniFile ini(SkinFile);
    for (const char* key : {"Model", "StayOnTop", "Model", "StayOnTop", "Logo", "Background"})
        bytes += ini.ReadString("Main", key, "").size();
    for (const char* key : DisplayKeys)
        bytes += ini.ReadString("Display", key, "").size();
    int n = 1;
    for (; ini.SectionExists("Button " + IntToStr(n)); ++n)
        for (const char* key : ButtonKeys)
            bytes += ini.ReadString("Button " + IntToStr(n), key, "").size();
    return n - 1;
}

void BM_ReadDefaultSkin(benchmark::State& state) {
    std::size_t bytes = 0;
    int buttons = 0;
    for (auto _ : state) {
        buttons = ReadLikeStart(bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["buttons"] = buttons;
}
BENCHMARK(BM_ReadDefaultSkin)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

} // namespace

BENCHMARK_MAIN();
