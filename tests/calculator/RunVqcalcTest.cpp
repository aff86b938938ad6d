// tools/run-vqcalc, the install step of "make run": run on a fake program in
// a scratch installation, so that no window starts.

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string Sha256(const std::string& path) {
    FILE* pipe = ::popen(("sha256sum < '" + path + "'").c_str(), "r");
    char digest[65] = {};
    const std::size_t n = pipe ? std::fread(digest, 1, 64, pipe) : 0;
    if (pipe) ::pclose(pipe);
    return std::string(digest, n);
}

struct TRunRig {
    TRunRig() : Root(ScratchDir("run-vqcalc")) {
        fs::create_directories(Root + "/build");
        // Registers and starts as the real one would, and does nothing.
        WriteFileBytes(Root + "/build/vqcalc", "#!/bin/sh\nexit 0\n");
        ::chmod((Root + "/build/vqcalc").c_str(), 0755);
    }
    // The script's standard output; false when it failed.
    bool Run(std::string& said) const {
        const std::string command = "VQCALC_INSTALL='" + Install() +
                                    "' '" VQ_SOURCE_DIR "/tools/run-vqcalc' '" + Root +
                                    "/build' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return false;
        char buffer[512];
        said.clear();
        while (std::fgets(buffer, sizeof buffer, pipe))
            said += buffer;
        return ::pclose(pipe) == 0;
    }
    std::string Install() const { return Root + "/install"; }
    std::string Installed(const std::string& name) const {
        return Install() + "/Skins/Default/" + name;
    }
    static std::string Shipped(const std::string& name) {
        return std::string(VQ_SOURCE_DIR) + "/skins/Default/" + name;
    }
    std::string Root;
};

// Every start copied the repository's skin over the installed one, so a skin
// edited with the skin editor lost its changes at the next "make run".
TEST(RunVqcalc, KeepsASkinFileTheUserChangedAndInstallsTheRest) {
    TRunRig rig;
    std::string said;
    ASSERT_TRUE(rig.Run(said)) << said;
    ASSERT_EQ(FileBytes(rig.Installed("Skin.csk")), FileBytes(TRunRig::Shipped("Skin.csk")));

    // The user's edit, a picture gone, and a picture as an older install
    // wrote it (its checksum recorded as installed): only the edit stays.
    const std::string edited = FileBytes(rig.Installed("Skin.csk")) + "\n[Mine]\nKey=1\n";
    WriteFileBytes(rig.Installed("Skin.csk"), edited);
    const std::string picture = "Background.bmp", other = "SmallFont.bmp";
    fs::remove(rig.Installed(picture));
    WriteFileBytes(rig.Installed(other), "an older picture");
    std::string manifest = FileBytes(rig.Install() + "/.installed-skin");
    const std::string line = " Skins/Default/" + other + "\n";
    const std::size_t at = manifest.find(line);
    ASSERT_TRUE(at != std::string::npos && at >= 64) << manifest;
    manifest.replace(at - 64, 64, Sha256(rig.Installed(other)));
    WriteFileBytes(rig.Install() + "/.installed-skin", manifest);

    ASSERT_TRUE(rig.Run(said)) << said;
    EXPECT_EQ(FileBytes(rig.Installed("Skin.csk")), edited);
    EXPECT_EQ(FileBytes(rig.Installed(picture)), FileBytes(TRunRig::Shipped(picture)));
    EXPECT_EQ(FileBytes(rig.Installed(other)), FileBytes(TRunRig::Shipped(other)));
    EXPECT_NE(said.find("kept your changed Skins/Default/Skin.csk"), std::string::npos) << said;

    // It stays the user's at every later run, and is said again.
    ASSERT_TRUE(rig.Run(said)) << said;
    EXPECT_EQ(FileBytes(rig.Installed("Skin.csk")), edited);
    EXPECT_NE(said.find("Skin.csk"), std::string::npos) << said;
}

} // namespace
