// Whole-file writes: the new bytes or the old file, never half of either.

#include "platform/FileIO.h"

#include "tests/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The flushes this program asks of the system while a TSyncRecorder lives:
// each one's file (what its descriptor names then) and that file's size.
struct TSync {
    std::string Path;
    long long Size;
};
std::vector<TSync>* gSyncs = nullptr;

struct TSyncRecorder {
    TSyncRecorder() { gSyncs = &Syncs; }
    ~TSyncRecorder() { gSyncs = nullptr; }
    TSyncRecorder(const TSyncRecorder&) = delete;
    TSyncRecorder& operator=(const TSyncRecorder&) = delete;
    std::vector<TSync> Syncs;
};

} // namespace

// Stands before the C library's fsync in this program: a test sees the
// flushes that really reach the system, not only the fault seam's steps.
extern "C" int fsync(int fd) {
    using TFsync = int (*)(int);
    static const TFsync real = reinterpret_cast<TFsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (gSyncs != nullptr) {
        char path[PATH_MAX] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
        struct stat st {};
        ::fstat(fd, &st);
        gSyncs->push_back({n > 0 ? std::string(path, std::size_t(n)) : std::string(),
                           static_cast<long long>(st.st_size)});
    }
    return real(fd);
}

namespace {

// The names in a folder, hidden ones too.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteWholeFile, ReplacesTheFileAndKeepsItsPermissions) {
    const std::string dir = ScratchDir("fileio-replace");
    const std::string path = dir + "/f.dat";
    ASSERT_TRUE(WriteWholeFile(path, "old"));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteWholeFile(path, "new bytes"));
    EXPECT_EQ(FileBytes(path), "new bytes");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"f.dat"}); // no temporary left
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
        {"a disk that fails the flush", TFileStep::Sync, EIO},
        {"a rename refused", TFileStep::Rename, EXDEV},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string dir = ScratchDir("fileio-fault");
        const std::string path = dir + "/f.dat";
        ASSERT_TRUE(WriteWholeFile(path, "the old file, whole"));
        {
            TScopedFileFault fault(row.Step, row.Error);
            EXPECT_FALSE(WriteWholeFile(path, "new"));
            EXPECT_EQ(LastFileError(), std::strerror(row.Error));
        }
        EXPECT_EQ(FileBytes(path), "the old file, whole");
        EXPECT_EQ(Names(dir), std::vector<std::string>{"f.dat"}); // no temporary left
    }
}

// A file or folder named as the one fixed temporary name made every later
// write fail, for good.
TEST(WriteWholeFile, ALeftoverTemporaryNeverBlocksAWrite) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a file");
        const std::string dir = ScratchDir("fileio-leftover");
        const std::string path = dir + "/vqcalc.dat";
        ASSERT_TRUE(WriteWholeFile(path, "old"));
        for (const std::string& name : {path + ".tmp~", path + ".tmp", dir + "/.vqcalc.dat.tmp~"}) {
            if (folder)
                fs::create_directories(name + "/inside");
            else
                WriteFileBytes(name, "a user's copy");
        }
        ASSERT_TRUE(WriteWholeFile(path, "new")) << LastFileError();
        EXPECT_EQ(FileBytes(path), "new");
        EXPECT_EQ(Names(dir).size(), 4u); // the leftovers untouched, no temporary added
        if (!folder) {
            EXPECT_EQ(FileBytes(path + ".tmp~"), "a user's copy");
        }
    }
}

// The temporary's name was the target's with ".tmp~" appended: a target
// name near the file system's limit of 255 bytes could not be written.
TEST(WriteWholeFile, ATargetNameAsLongAsTheFileSystemTakes) {
    for (const std::size_t length : {240u, 248u, 252u, 255u}) {
        SCOPED_TRACE(length);
        const std::string dir = ScratchDir("fileio-long");
        const std::string path = dir + "/" + std::string(length - 4, 'n') + ".dat";
        ASSERT_TRUE(WriteWholeFile(path, "first")) << LastFileError();
        ASSERT_TRUE(WriteWholeFile(path, "second")) << LastFileError();
        EXPECT_EQ(FileBytes(path), "second");
        EXPECT_EQ(Names(dir).size(), 1u);
    }
}

// The new bytes are on the disk before they take the old file's name, and
// the folder's new entry after: a power cut leaves one file or the other.
TEST(WriteWholeFile, FlushesTheTemporaryBeforeTheRenameAndTheFolderAfter) {
    const std::string dir = ScratchDir("fileio-sync");
    const std::string path = dir + "/f.dat";
    std::vector<TFileStep> steps;
    {
        TScopedFileFault fault([&](TFileStep step, const std::string& target) {
            EXPECT_EQ(target, path);
            steps.push_back(step);
            return 0;
        });
        ASSERT_TRUE(WriteWholeFile(path, "bytes"));
    }
    EXPECT_EQ(steps,
              (std::vector<TFileStep>{TFileStep::CreateTemporary, TFileStep::Write, TFileStep::Sync,
                                      TFileStep::Rename, TFileStep::SyncFolder}));
    // The folder's flush failing does not undo a write that is in place.
    {
        TScopedFileFault fault(TFileStep::SyncFolder, EIO);
        EXPECT_TRUE(WriteWholeFile(path, "again"));
    }
    EXPECT_EQ(FileBytes(path), "again");
}

// The seam's steps alone did not show the flushes: either fsync could be
// left out and every test passed. The system sees the temporary flushed
// whole, under its own name (before the rename), then the folder.
TEST(WriteWholeFile, TheNewFileAndThenItsFolderReachTheDisk) {
    const std::string dir = fs::canonical(ScratchDir("fileio-fsync")).string();
    const std::string path = dir + "/f.dat";
    ASSERT_TRUE(WriteWholeFile(path, "old"));
    TSyncRecorder recorder;
    ASSERT_TRUE(WriteWholeFile(path, "the new bytes"));
    ASSERT_EQ(recorder.Syncs.size(), 2u);
    const fs::path temporary(recorder.Syncs[0].Path);
    EXPECT_EQ(temporary.parent_path(), fs::path(dir));
    EXPECT_EQ(temporary.filename().string().rfind(".vq", 0), 0u) << temporary;
    EXPECT_EQ(temporary.extension(), ".tmp");
    EXPECT_EQ(recorder.Syncs[0].Size, 13);
    EXPECT_EQ(recorder.Syncs[1].Path, dir);
    EXPECT_EQ(FileBytes(path), "the new bytes");
}

// A fuzz run leaves both flushes out through the seam and writes as ever;
// a failed flush fails the write and leaves the old file (see above).
TEST(WriteWholeFile, TheSeamCanLeaveTheFlushesOut) {
    const std::string dir = ScratchDir("fileio-noflush");
    const std::string path = dir + "/f.dat";
    ASSERT_TRUE(WriteWholeFile(path, "old"));
    TSyncRecorder recorder;
    {
        TScopedFileFault fault([](TFileStep, const std::string&) { return kLeaveFlushOut; });
        ASSERT_TRUE(WriteWholeFile(path, "new")) << LastFileError();
    }
    EXPECT_TRUE(recorder.Syncs.empty());
    EXPECT_EQ(FileBytes(path), "new");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"f.dat"});
    ASSERT_TRUE(WriteWholeFile(path, "flushed"));
    EXPECT_EQ(recorder.Syncs.size(), 2u);
}

// A test that set the seam and failed an assertion left it set: the tests
// after it failed, the seam holding references to the ended test's locals.
TEST(WriteWholeFile, ATestsFaultEndsWithTheTestAlsoWhenAnAssertionFails) {
    const std::string path = ScratchDir("fileio-scoped") + "/f.dat";
    EXPECT_FATAL_FAILURE(
        {
            TScopedFileFault fault(TFileStep::Write, ENOSPC);
            ASSERT_TRUE(false) << "a failed assertion ends the test here";
        },
        "a failed assertion");
    EXPECT_TRUE(WriteWholeFile(path, "written")) << LastFileError();
}

TEST(CreateTemporaryFile, ShortNamesOfTheirOwnBesideTheTarget) {
    const std::string dir = ScratchDir("fileio-temporary");
    const std::string target = dir + "/" + std::string(250, 'x') + ".csk";
    const std::string a = CreateTemporaryFile(target), b = CreateTemporaryFile(target);
    ASSERT_FALSE(a.empty()) << LastFileError();
    ASSERT_FALSE(b.empty()) << LastFileError();
    EXPECT_NE(a, b);
    for (const std::string& temp : {a, b}) {
        EXPECT_EQ(fs::path(temp).parent_path(), fs::path(dir));
        EXPECT_LE(fs::path(temp).filename().string().size(), 20u) << temp;
        EXPECT_TRUE(fs::is_regular_file(temp));
        EXPECT_EQ(fs::file_size(temp), 0u);
    }
    // A second name for a file, and a folder that takes no file.
    WriteFileBytes(target, "kept");
    const std::string kept = KeepUnderTemporaryName(target);
    ASSERT_FALSE(kept.empty()) << LastFileError();
    EXPECT_EQ(FileBytes(kept), "kept");
    EXPECT_TRUE(FolderTakesFile(target));
    TScopedFileFault fault(TFileStep::CreateTemporary, EROFS);
    EXPECT_FALSE(FolderTakesFile(target));
    EXPECT_EQ(LastFileError(), std::strerror(EROFS));
    EXPECT_TRUE(CreateTemporaryFile(target).empty());
    EXPECT_EQ(Names(dir).size(), 4u);
}

// A FIFO named as the file blocked the open until a writer came.
TEST(ReadWholeFile, AFileThatIsNoRegularFileIsNeitherOpenedNorReplaced) {
    const std::string dir = ScratchDir("fileio-special");
    const std::string fifo = dir + "/fifo.dat", socketPath = dir + "/socket.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const struct {
        std::string Path;
        const char* Said;
    } rows[] = {{fifo, "a FIFO, not a regular file"},
                {socketPath, "a socket, not a regular file"},
                {"/dev/null", "a device, not a regular file"},
                {dir, "a folder, not a regular file"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Path);
        std::string bytes = "before";
        EXPECT_EQ(ReadWholeFile(row.Path, bytes, 100), TReadResult::CannotOpen);
        EXPECT_EQ(LastFileError(), row.Said);
        EXPECT_EQ(bytes, "before");
        if (row.Path == "/dev/null" || row.Path == dir) continue;
        EXPECT_FALSE(WriteWholeFile(row.Path, "bytes"));
        EXPECT_EQ(LastFileError(), row.Said);
    }
    ::close(s);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_EQ(FileKind(fifo), "a FIFO");
    EXPECT_EQ(FileKind(dir + "/missing"), "");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"fifo.dat", "socket.dat"}));
}

TEST(ReadWholeFile, AFileThatCannotBeOpenedIsNotRead) {
    const std::string dir = ScratchDir("fileio-read");
    const std::string path = dir + "/f.dat";
    ASSERT_TRUE(WriteWholeFile(path, "bytes"));
    std::string bytes = "before";
    {
        TScopedFileFault fault(TFileStep::OpenForRead, EACCES);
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
        if (c.Result == TReadResult::Ok) {
            EXPECT_EQ(bytes, text) << c.Size;
        }
    }
}

// The stream a large file is read through: the same checks as a whole read,
// the bytes in order through small reads and large ones alike.
TEST(TFileReadStream, OpensWhatAWholeReadOpensAndReadsTheSameBytes) {
    const std::string dir = ScratchDir("fileio-stream");
    const std::string path = dir + "/f.dat";
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += char(i * 7 + i / 256);
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    TReadResult result = TReadResult::Ok;
    auto stream = TFileReadStream::Open(path, bytes.size(), result);
    ASSERT_TRUE(stream);
    EXPECT_EQ(result, TReadResult::Ok);
    EXPECT_EQ(stream->Remaining(), int64_t(bytes.size()));
    std::string read;
    for (const std::size_t n : {std::size_t(3), std::size_t(70000), std::size_t(1),
                                std::size_t(100), std::size_t(200000)}) {
        std::string part(n, '\0');
        part.resize(stream->Read(part.data(), n));
        read += part;
        EXPECT_EQ(stream->Remaining(), int64_t(bytes.size() - read.size()));
    }
    EXPECT_EQ(read, bytes);
    char more = 0;
    EXPECT_EQ(stream->Read(&more, 1), 0u);
    EXPECT_EQ(stream->Write("x", 1), 0u);

    EXPECT_FALSE(TFileReadStream::Open(path, bytes.size() - 1, result));
    EXPECT_EQ(result, TReadResult::TooLarge);
    EXPECT_FALSE(TFileReadStream::Open(dir + "/missing", 100, result));
    EXPECT_EQ(result, TReadResult::CannotOpen);
    {
        TScopedFileFault fault(TFileStep::OpenForRead, EACCES);
        EXPECT_FALSE(TFileReadStream::Open(path, bytes.size(), result));
        EXPECT_EQ(result, TReadResult::CannotOpen);
        EXPECT_EQ(LastFileError(), std::strerror(EACCES));
    }
    const std::string fifo = dir + "/fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(TFileReadStream::Open(fifo, 100, result));
    EXPECT_EQ(result, TReadResult::CannotOpen);
    EXPECT_EQ(LastFileError(), "a FIFO, not a regular file");
    EXPECT_FALSE(TFileReadStream::Open(dir, 100, result));
    EXPECT_EQ(LastFileError(), "a folder, not a regular file");
}

// A file cut short after it was opened ends the stream where it ends.
TEST(TFileReadStream, AFileCutShortEndsTheStream) {
    const std::string dir = ScratchDir("fileio-stream-cut");
    const std::string path = dir + "/f.dat";
    ASSERT_TRUE(WriteWholeFile(path, std::string(100000, 'a')));
    TReadResult result = TReadResult::Ok;
    auto stream = TFileReadStream::Open(path, 100000, result);
    ASSERT_TRUE(stream);
    ASSERT_EQ(::truncate(path.c_str(), 10), 0);
    std::string part(100000, '\0');
    EXPECT_EQ(stream->Read(part.data(), part.size()), 10u);
    EXPECT_EQ(stream->Remaining(), 0);
    EXPECT_EQ(stream->Read(part.data(), 1), 0u);
}

} // namespace
