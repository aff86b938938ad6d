// tools/run-vqcalc, the install step of "make run": run on a fake program in
// a scratch installation, so that no window starts.

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// A run stopped on its way (Ctrl+C in the terminal of "make run", a kill, a
// hang-up) left its temporaries: the skin file it was copying under a fixed
// name, which a later run's copy then met. The run is stopped while it
// moves the first skin file into place (a stand-in mv waits there), with the
// signal sent to its whole process group, as the terminal sends Ctrl+C.
TEST(RunVqcalc, AStoppedRunLeavesNoTemporary) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TRunRig rig;
        const std::string bin = rig.Root + "/bin", mark = rig.Root + "/moving";
        fs::create_directories(bin);
        WriteFileBytes(bin + "/mv",
                       "#!/bin/sh\n"
                       "case \"$*\" in *Skins/Default/*) : >\"$VQ_MARK\"; sleep 20;; esac\n"
                       "exec /bin/mv \"$@\"\n");
        ::chmod((bin + "/mv").c_str(), 0755);
        const std::string path = bin + ":" + std::getenv("PATH");
        const std::string script = VQ_SOURCE_DIR "/tools/run-vqcalc", build = rig.Root + "/build";
        const pid_t child = ::fork();
        if (child == 0) {
            ::setpgid(0, 0);
            for (const int s : {SIGINT, SIGTERM, SIGHUP})
                std::signal(s, SIG_DFL);
            ::setenv("PATH", path.c_str(), 1);
            ::setenv("VQ_MARK", mark.c_str(), 1);
            ::setenv("VQCALC_INSTALL", rig.Install().c_str(), 1);
            ::execl(script.c_str(), script.c_str(), build.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        ::setpgid(child, child);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(mark) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(fs::exists(mark)) << "the run never reached the skin files";
        ::kill(-child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::kill(-child, SIGKILL); // a stand-in still sleeping
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // What stays: the program, the old manifest and the skin files moved
        // before the stop; no temporary.
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(rig.Install())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".installed-skin.", 0) == 0 || name.rfind(".vqinstall.", 0) == 0 ||
                name.find(".new") != std::string::npos)
                left.push_back(entry.path().string());
        }
        EXPECT_TRUE(left.empty()) << left.front();
        EXPECT_TRUE(fs::exists(rig.Install() + "/vqcalc"));
    }
}

} // namespace
