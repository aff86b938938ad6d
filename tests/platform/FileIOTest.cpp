// Whole-file writes: the new bytes or the old file, never half of either.

#include "platform/FileIO.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Sets a fault for the scope (tests run as root: no folder refuses them).
struct TScopedFault {
    TScopedFault(TFileStep step, int error)
        : Before(SetFileFault(
              [step, error](TFileStep s, const std::string&) { return s == step ? error : 0; })) {}
    ~TScopedFault() { SetFileFault(Before); }
    TFileFault Before;
};

TEST(WriteWholeFile, ReplacesTheFileAndKeepsItsPermissions) {
    const std::string dir = ScratchDir("fileio-replace");
    const std::string path = dir + "/f.dat";
    ASSERT_TRUE(WriteWholeFile(path, "old"));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteWholeFile(path, "new bytes"));
    EXPECT_EQ(FileBytes(path), "new bytes");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(path + ".tmp~"));
}

// A folder that refused the temporary file made the write fall back to
// writing in place, which cut the old file before the new bytes landed.
TEST(WriteWholeFile, AFailedWriteLeavesTheOldFileWhole) {
    const struct {
        const char* Name;
        TFileStep Step;
        int Error;
    } rows[] = {
        {"no temporary file in the folder", TFileStep::CreateTemporary, EACCES},
        {"a read-only folder", TFileStep::CreateTemporary, EROFS},
        {"a full disk", TFileStep::Write, ENOSPC},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string dir = ScratchDir("fileio-fault");
        const std::string path = dir + "/f.dat";
        ASSERT_TRUE(WriteWholeFile(path, "the old file, whole"));
        {
            TScopedFault fault(row.Step, row.Error);
            EXPECT_FALSE(WriteWholeFile(path, "new"));
            EXPECT_EQ(LastFileError(), std::strerror(row.Error));
        }
        EXPECT_EQ(FileBytes(path), "the old file, whole");
        EXPECT_FALSE(fs::exists(path + ".tmp~"));
    }
}

TEST(ReadWholeFile, AFileThatCannotBeOpenedIsNotRead) {
    const std::string dir = ScratchDir("fileio-read");
    const std::string path = dir + "/f.dat";
    ASSERT_TRUE(WriteWholeFile(path, "bytes"));
    std::string bytes = "before";
    {
        TScopedFault fault(TFileStep::OpenForRead, EACCES);
        EXPECT_EQ(ReadWholeFile(path, bytes, 100), TReadResult::CannotOpen);
        EXPECT_EQ(LastFileError(), std::strerror(EACCES));
    }
    EXPECT_EQ(bytes, "before");
    EXPECT_EQ(ReadWholeFile(path, bytes, 100), TReadResult::Ok);
    EXPECT_EQ(bytes, "bytes");
    EXPECT_EQ(ReadWholeFile(path, bytes, 3), TReadResult::TooLarge);
}

// Read in one piece of the file's size: every size around the cap and an
// empty file come back whole or refused.
TEST(ReadWholeFile, SizesAroundTheCap) {
    const std::string dir = ScratchDir("fileio-sizes");
    const std::string path = dir + "/f.dat";
    struct TCase {
        std::size_t Size, Cap;
        TReadResult Result;
    };
    const TCase cases[] = {
        {0, 10, TReadResult::Ok},          {9, 10, TReadResult::Ok},
        {10, 10, TReadResult::Ok},         {11, 10, TReadResult::TooLarge},
        {300000, 300000, TReadResult::Ok}, {300001, 300000, TReadResult::TooLarge}};
    for (const TCase& c : cases) {
        std::string text(c.Size, 'x');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        ASSERT_TRUE(WriteWholeFile(path, text));
        std::string bytes = "before";
        EXPECT_EQ(ReadWholeFile(path, bytes, c.Cap), c.Result) << c.Size << " of " << c.Cap;
        if (c.Result == TReadResult::Ok) EXPECT_EQ(bytes, text) << c.Size;
    }
}

} // namespace
