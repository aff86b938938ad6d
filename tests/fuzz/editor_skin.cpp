// Skin files come from anywhere: whatever their bytes, the editor reads one
// into its model without a fault, and a model it read that it can save is
// read back by the editor with the same buttons. The folder holds the
// pictures "Back.bmp", "Normal.bmp" and "Small.bmp".

#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "skineditor/Uskinfile.h"
#include "skineditor/Uskinmodel.h"
#include "tests/fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The folder, made at the first input and taken away with all it holds
// when the fuzzer ends.
std::string Folder() {
    static char name[] = "/tmp/vq-fuzz-editor-skin-XXXXXX";
    static const std::string folder = [] {
        if (!mkdtemp(name)) std::abort();
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(name, error);
        });
        for (const char* picture : {"Back.bmp", "Normal.bmp", "Small.bmp"})
            TBitmap(16, 16).SaveToFile(std::string(name) + "/" + picture);
        return std::string(name);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LeaveFlushesOut();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = Folder();
    const std::string file = folder + "/Skin.csk";
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    TScopedMessageRecorder recorder; // missing pictures, refused saves
    TSkinModel model;
    if (!LoadSkin(model, file)) return 0;
    const std::string saved = folder + "/Saved.csk";
    if (!SaveSkin(model, saved)) return 0;
    TSkinModel again;
    if (!LoadSkin(again, saved) || again.Buttons.Count() != model.Buttons.Count()) std::abort();
    for (int i = 0; i < model.Buttons.Count(); ++i) {
        const TCalcButton &a = *model.Buttons.Items(i), &b = *again.Buttons.Items(i);
        if (a.Left != b.Left || a.Right != b.Right || a.Top != b.Top || a.Bottom != b.Bottom ||
            a.Kind != b.Kind)
            std::abort();
    }
    return 0;
}
