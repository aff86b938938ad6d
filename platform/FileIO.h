#pragma once
// Files named by system text. The system writes paths in code page 1250
// with "\" between folders; NativePath turns them into paths of this
// machine. Whole files are read with a cap and replaced atomically, so a
// failed write never leaves half a file behind, and reach the disk before
// they replace the old file, so a power cut leaves one or the other.

#include "platform/ByteStream.h"
#include "platform/SysUtils.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

// The path as this machine spells it: UTF-8, "/" between folders.
std::string NativePath(const AnsiString& path);

enum class TReadResult { Ok, CannotOpen, TooLarge };
// Reads the whole file at a native path into bytes; files larger than cap
// bytes are not read. CannotOpen covers a missing file and one that is there
// but can't be read (no permission, a read error, no regular file: a
// folder, FIFO, socket or device is never opened, so that no read blocks).
TReadResult ReadWholeFile(const std::string& nativePath, std::string& bytes, std::size_t cap);

// A file read from start to end through a small buffer, for a large file
// that need not be held whole beside what is made of it. Opened as
// ReadWholeFile opens (a regular file only, the same cap); reading stops at
// the size the file had then, and for good at a read error or an early end.
class TFileReadStream : public TByteStream {
public:
    // Null, result saying why, where ReadWholeFile would not read the file.
    static std::unique_ptr<TFileReadStream> Open(const std::string& nativePath, std::size_t cap,
                                                 TReadResult& result);
    ~TFileReadStream() override;
    TFileReadStream(const TFileReadStream&) = delete;
    TFileReadStream& operator=(const TFileReadStream&) = delete;

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void*, size_t) override { return 0; }
    int64_t Remaining() override { return int64_t(FSize - FPosition); }

private:
    TFileReadStream(int fd, std::size_t size) : FFd(fd), FSize(size) {}
    std::size_t ReadFile(char* buffer, std::size_t count);

    int FFd;
    std::size_t FSize;
    std::size_t FPosition = 0;
    std::vector<char> FBuffer;
    std::size_t FStart = 0, FEnd = 0;
};

// Replaces the file at a native path by bytes: written beside it under a
// temporary name of its own (CreateTemporaryFile's), flushed to the disk,
// renamed over it (into the target of a symbolic link), the folder then
// flushed too, keeping the old file's permissions. False when the file
// could not be written: a folder that takes no temporary file, a full disk,
// a target that is no regular file; the old file is then untouched and no
// temporary is left.
bool WriteWholeFile(const std::string& nativePath, const std::string& bytes);

// Makes a new empty file in the folder of nativePath under a short name no
// file had (".vq" and random letters, ".tmp": never derived from the
// target's name, so a target of any length the file system takes has one),
// created exclusively as mkstemp does, with the permissions a new file gets
// (0666 less the umask). Its path, or empty when the folder takes none
// (LastFileError says why).
std::string CreateTemporaryFile(const std::string& nativePath);

// A second name for the existing file at nativePath, made as
// CreateTemporaryFile's (a hard link, else a copy); its path, or empty.
std::string KeepUnderTemporaryName(const std::string& nativePath);

// Whether name (a file name without its folder) is one that
// CreateTemporaryFile and KeepUnderTemporaryName give.
bool IsTemporaryName(const std::string& name);

// Removes from nativeFolder what a write killed between its temporary and
// its rename left: regular files under this layer's temporary names, with
// no second name (a file kept under a temporary name while its writer runs
// has one), last modified before before. No other file, nor anything
// below the folder. Call it holding the lock of the folder's writers. The
// number removed.
int RemoveLeftTemporaries(const std::string& nativeFolder, std::time_t before);

// Whether the folder of nativePath takes the temporary file a whole-file
// write of it needs: one is made and removed again. False with
// LastFileError set when not.
bool FolderTakesFile(const std::string& nativePath);

// What the file at a native path is when it is there and not a regular
// file: "a folder", "a FIFO", "a socket", "a device"; empty otherwise.
std::string FileKind(const std::string& nativePath);

// The text of the last failure of ReadWholeFile, WriteWholeFile or the
// temporary files in this thread (strerror of its errno, or what the file
// is when it is no regular file).
std::string LastFileError();

// Faults that tests (run as root, on roomy disks) cannot cause: when set,
// fault is asked before each step and a non-zero errno it returns makes that
// step fail with it. Returns the fault set before. The steps of a write, in
// order: CreateTemporary, Write, Sync (the temporary to the disk), Rename,
// SyncFolder (the folder to the disk; its failure does not undo the write).
enum class TFileStep { OpenForRead, CreateTemporary, Write, Sync, Rename, SyncFolder };
using TFileFault = std::function<int(TFileStep step, const std::string& nativePath)>;
TFileFault SetFileFault(TFileFault fault);
// What a fault returns to leave a flush (Sync, SyncFolder) out, the step
// counting as done: for fuzzing, where a write's durability is of no matter
// and the flushes would take most of the time. Any other step is taken.
constexpr int kLeaveFlushOut = -1;
