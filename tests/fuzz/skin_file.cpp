// Skin files come from anywhere: whatever their bytes, reading one as a skin
// and decoding each of its values ends without a fault. The skin folder
// holds the pictures "Back.bmp", "Normal.bmp" and "Small.bmp" (empty), so
// that a skin naming them gets as far as its buttons.

#include "platform/Classes.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "skin/Uskin.h"

#include <stdlib.h>
#include <unistd.h>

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
    static char name[] = "/tmp/vq-fuzz-skin-XXXXXX";
    static const std::string folder = [] {
        if (!mkdtemp(name)) std::abort();
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(name, error);
        });
        for (const char* picture : {"Back.bmp", "Normal.bmp", "Small.bmp"})
            std::fclose(std::fopen((std::string(name) + "/" + picture).c_str(), "wb"));
        return std::string(name);
    }();
    return folder;
}

// Every decoder on one value; none may fault whatever the text.
void DecodeAll(const AnsiString& folder, const AnsiString& value) {
    DecodeColor(value);
    DecodeAction(value);
    const int key = DecodeKey(value);
    if (key != NoKeyAssigned && (key < 1 || key > 255)) std::abort();
    const int ch = DecodeChar(value);
    if (ch < 0 || ch > 255) std::abort();
    std::uint8_t mode = mdClear, base = nbDEC;
    DecodeStartMode(value, mode);
    DecodeBaseMode(value, base);
    DecodeAngle(value);
    AnsiString path;
    FindSkinPicture(folder, value, path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = Folder();
    const std::string file = folder + "/Skin.csk";
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    TScopedMessageRecorder recorder; // colours and missing pictures report
    TIniFile ini(file);
    TSkinDescription skin;
    if (ReadSkin(ini, folder, skin)) {
        for (const TSkinButton& button : skin.Buttons)
            if (button.Kind < 0 || button.Kind > 2) std::abort();
    }
    ReadSkinButtons(ini);
    TStringList sections, keys;
    ini.ReadSections(&sections);
    for (const AnsiString& section : sections) {
        ini.ReadSection(section, &keys);
        for (const AnsiString& key : keys)
            DecodeAll(folder, ini.ReadString(section, key, ""));
    }
    return 0;
}
