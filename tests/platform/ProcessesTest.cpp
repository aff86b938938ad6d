/*
 * Tests starting a detached program in two ways: through a scoped recorder that captures each
 * start request and returns a preset result and error, and through the Qt-based service that
 * really launches the program. The recorder checks show that the error string is cleared on
 * success and filled on failure, and that every call is kept. The Qt checks run real programs in a
 * scratch folder and poll for the files they create, because a detached start returns before the
 * program has done its work.
 */
#include "platform/Processes.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

bool Exists(const std::string& path) {
    return std::ifstream(path).good();
}

// A detached program runs on its own: wait a while for what it makes.
bool AppearsSoon(const std::string& path) {
    // Polls up to 100 times, 50 ms apart, so it gives up after about five seconds; the last Exists
    // check still counts a file made during the final sleep.
    for (int i = 0; i < 100 && !Exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Exists(path);
}

} // namespace

TEST(Processes, TheRecorderSeesProgramArgumentsAndFolder) {
    TScopedProcessRecorder recorder;
    // The error starts out non-empty so that the check below proves a successful start clears it.
    AnsiString error = "stale";
    EXPECT_TRUE(StartDetachedProcess({"vqskined", {"/skins/My skin.csk", "-x"}, "/skins"}, error));
    EXPECT_EQ(error, "");
    ASSERT_NE(recorder.Last(), nullptr);
    EXPECT_EQ(recorder.Last()->Program, "vqskined");
    EXPECT_EQ(recorder.Last()->Arguments, (std::vector<AnsiString>{"/skins/My skin.csk", "-x"}));
    EXPECT_EQ(recorder.Last()->WorkingDir, "/skins");

    // Result and Error preset what the recorder hands back for the next start, and that failing
    // call is still recorded, so Starts ends with two entries.
    recorder.Result = false;
    recorder.Error = "not found";
    EXPECT_FALSE(StartDetachedProcess({"missing", {}, ""}, error));
    EXPECT_EQ(error, "not found");
    EXPECT_EQ(recorder.Starts.size(), 2u);
}

TEST(Processes, TheQtFormRunsTheProgramInItsFolderWithoutAShell) {
    const std::string dir = ScratchDir("ProcessStart");
    const auto service = CreateQtProcessService();
    AnsiString error;
    // Through a shell the ";" would start a second command.
    ASSERT_TRUE(service->StartDetached({"touch", {"a; touch b", "$HOME"}, dir}, error)) << error;
    EXPECT_TRUE(AppearsSoon(dir + "/a; touch b"));
    EXPECT_TRUE(AppearsSoon(dir + "/$HOME"));
    // If there is no file b, the argument was never split into a second command.
    EXPECT_FALSE(Exists(dir + "/b"));
}

TEST(Processes, AFailedStartIsReportedWithItsReason) {
    const auto service = CreateQtProcessService();
    struct Case {
        TProcessStart Start;
        const char* Reason; // part of the error
    };
    // Each Reason only has to appear somewhere in the error text: the missing program, the missing
    // folder, or the note for a blank program name.
    const Case cases[] = {
        {{"vq-no-such-program", {}, ""}, "vq-no-such-program"},
        {{"true", {}, "/vq/no/such/folder"}, "/vq/no/such/folder"},
        {{"  ", {}, ""}, "No program"},
    };
    for (const Case& c : cases) {
        AnsiString error;
        EXPECT_FALSE(service->StartDetached(c.Start, error)) << c.Start.Program;
        EXPECT_NE(error.find(c.Reason), AnsiString::npos) << error;
    }
}
