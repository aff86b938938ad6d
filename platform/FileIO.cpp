#include "platform/FileIO.h"

#include "platform/CodePage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/random.h>

namespace {

TFileFault& Fault() {
    static TFileFault fault;
    return fault;
}

thread_local int gLastError = 0;
// Said instead of gLastError's text: what a file that is no regular file is.
thread_local std::string gLastText;

void ClearError() {
    gLastError = 0;
    gLastText.clear();
}

bool IsFlush(TFileStep step) {
    return step == TFileStep::Sync || step == TFileStep::SyncFolder;
}

// What the fault says of the step: 0 to take it, an errno to fail it with,
// kLeaveFlushOut to leave a flush out.
int FaultFor(TFileStep step, const std::string& path) {
    if (!Fault()) return 0;
    const int answer = Fault()(step, path);
    return answer == kLeaveFlushOut && !IsFlush(step) ? 0 : answer;
}

// False, with errno set, when a fault is set for the step.
bool Allowed(TFileStep step, const std::string& path) {
    const int error = FaultFor(step, path);
    if (error <= 0) return true;
    errno = error;
    return false;
}

template <typename T>
T Failed(T result) {
    gLastError = errno;
    gLastText.clear();
    return result;
}

const char* KindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

template <typename T>
T NotRegular(mode_t mode, T result) {
    gLastError = EISDIR;
    gLastText = std::string(KindOf(mode)) + ", not a regular file";
    errno = EISDIR;
    return result;
}

// Ten random letters and digits: the kernel's random bytes, else the
// standard library's source.
std::string RandomLetters() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[10];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        static std::random_device device;
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    std::string out;
    for (const unsigned char b : bytes)
        out += kLetters[b % 62];
    return out;
}

// A name in the folder of target that is short whatever target's length.
std::string TemporaryNameBeside(const std::string& target) {
    const std::size_t cut = target.rfind('/');
    const std::string folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
    return folder + ".vq" + RandomLetters() + ".tmp";
}

// A new file beside target, made exclusively under a name no file had; its
// descriptor (temp its path), or -1 with errno set.
int OpenTemporary(const std::string& target, std::string& temp) {
    if (!Allowed(TFileStep::CreateTemporary, target)) return -1;
    for (int tries = 0; tries < 100; ++tries) {
        temp = TemporaryNameBeside(target);
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string NativePath(const AnsiString& path) {
    std::string native = AnsiToUtf8(path);
    for (char& ch : native)
        if (ch == '\\') ch = '/';
    return native;
}

std::string LastFileError() {
    if (!gLastText.empty()) return gLastText;
    return gLastError ? std::strerror(gLastError) : std::string();
}

TFileFault SetFileFault(TFileFault fault) {
    TFileFault before = std::move(Fault());
    Fault() = std::move(fault);
    return before;
}

namespace {

// A descriptor of the regular file at nativePath, at most cap bytes
// (size its size), or -1 with result saying why.
int OpenForReading(const std::string& nativePath, std::size_t cap, TReadResult& result,
                   std::size_t& size) {
    ClearError();
    result = TReadResult::CannotOpen;
    if (!Allowed(TFileStep::OpenForRead, nativePath)) return Failed(-1);
    // 1. Only a regular file is opened: opening a FIFO waits for a writer,
    //    a device may do anything. The open cannot block either, should the
    //    file change in between.
    struct stat st {};
    if (::stat(nativePath.c_str(), &st) != 0) return Failed(-1);
    if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode, -1);
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Failed(-1);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotRegular(st.st_mode, -1);
    }
    if (static_cast<unsigned long long>(st.st_size) > cap) {
        ::close(fd);
        result = TReadResult::TooLarge;
        return -1;
    }
    result = TReadResult::Ok;
    size = static_cast<std::size_t>(st.st_size);
    return fd;
}

} // namespace

TReadResult ReadWholeFile(const std::string& nativePath, std::string& bytes, std::size_t cap) {
    TReadResult result;
    std::size_t expected = 0;
    const int fd = OpenForReading(nativePath, cap, result, expected);
    if (fd < 0) return result;
    // Read straight into a buffer of the file's size (a picture file is tens
    // of megabytes: growing the text as it comes copies it over and over);
    // a file that grows meanwhile gets more room, still within cap.
    std::string data(expected + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == data.size()) data.resize(std::min(data.size() * 2, cap + 1));
        const ssize_t n = ::read(fd, data.data() + size, data.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return Failed(TReadResult::CannotOpen);
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
        if (size > cap) {
            ::close(fd);
            return TReadResult::TooLarge;
        }
    }
    data.resize(size);
    ::close(fd);
    bytes.swap(data);
    return TReadResult::Ok;
}

std::unique_ptr<TFileReadStream> TFileReadStream::Open(const std::string& nativePath,
                                                       std::size_t cap, TReadResult& result) {
    std::size_t size = 0;
    const int fd = OpenForReading(nativePath, cap, result, size);
    if (fd < 0) return nullptr;
    return std::unique_ptr<TFileReadStream>(new TFileReadStream(fd, size));
}

TFileReadStream::~TFileReadStream() {
    ::close(FFd);
}

// Up to count bytes from the file; 0 at its end or a read error.
std::size_t TFileReadStream::ReadFile(char* buffer, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(FFd, buffer, count);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? 0 : static_cast<std::size_t>(n);
    }
}

size_t TFileReadStream::Read(void* buffer, size_t count) {
    constexpr std::size_t kBufferSize = 65536;
    count = std::min(count, FSize - FPosition);
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        if (FStart == FEnd) {
            // Large reads go straight where they are wanted, not through
            // the buffer.
            const bool direct = count - done >= kBufferSize;
            if (!direct && FBuffer.empty()) FBuffer.resize(kBufferSize);
            const std::size_t n = direct ? ReadFile(out + done, count - done)
                                         : ReadFile(FBuffer.data(), FBuffer.size());
            if (n == 0) break;
            if (direct) {
                done += n;
                continue;
            }
            FStart = 0;
            FEnd = n;
        }
        const std::size_t n = std::min(count - done, FEnd - FStart);
        std::memcpy(out + done, FBuffer.data() + FStart, n);
        FStart += n;
        done += n;
    }
    FPosition += done;
    // The file ended early or could not be read: nothing more comes.
    if (done < count) FSize = FPosition;
    return done;
}

namespace {

bool WriteAll(int fd, const std::string& bytes, const std::string& target) {
    if (!Allowed(TFileStep::Write, target)) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder's entries (the rename) to the disk; a file system that can't
// flush a folder has nothing more to do.
void SyncFolderOf(const std::string& target) {
    if (FaultFor(TFileStep::SyncFolder, target) != 0) return;
    const std::size_t cut = target.rfind('/');
    const std::string folder = cut == std::string::npos ? std::string(".")
                               : cut == 0               ? "/"
                                                        : target.substr(0, cut);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file's bytes to the disk, unless the fault fails the flush or leaves
// it out.
bool Flushed(int fd, const std::string& target) {
    const int answer = FaultFor(TFileStep::Sync, target);
    if (answer == kLeaveFlushOut) return true;
    if (answer != 0) {
        errno = answer;
        return false;
    }
    return ::fsync(fd) == 0;
}

} // namespace

std::string CreateTemporaryFile(const std::string& nativePath) {
    ClearError();
    std::string temp;
    const int fd = OpenTemporary(nativePath, temp);
    if (fd < 0) return Failed(std::string());
    ::close(fd);
    return temp;
}

std::string KeepUnderTemporaryName(const std::string& nativePath) {
    ClearError();
    if (!Allowed(TFileStep::CreateTemporary, nativePath)) return Failed(std::string());
    // 1. A hard link: no bytes copied, made only where the name was free.
    int error = 0;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string name = TemporaryNameBeside(nativePath);
        if (::link(nativePath.c_str(), name.c_str()) == 0) return name;
        error = errno;
        if (error != EEXIST) break;
    }
    if (error == ENOENT || error == EEXIST) {
        errno = error;
        return Failed(std::string());
    }
    // 2. A file system without hard links: a copy.
    const std::string temp = CreateTemporaryFile(nativePath);
    if (temp.empty()) return temp;
    std::error_code failed;
    std::filesystem::copy_file(nativePath, temp, std::filesystem::copy_options::overwrite_existing,
                               failed);
    if (!failed) return temp;
    ::unlink(temp.c_str());
    errno = failed.value();
    return Failed(std::string());
}

bool IsTemporaryName(const std::string& name) {
    // ".vq", the ten letters of RandomLetters, ".tmp".
    if (name.size() != 17 || name.compare(0, 3, ".vq") != 0 || name.compare(13, 4, ".tmp") != 0)
        return false;
    return std::all_of(name.begin() + 3, name.begin() + 13, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

int RemoveLeftTemporaries(const std::string& nativeFolder, std::time_t before) {
    namespace fs = std::filesystem;
    std::error_code error;
    int removed = 0;
    for (fs::directory_iterator it(nativeFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (!IsTemporaryName(it->path().filename().string())) continue;
        const std::string path = it->path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
            st.st_mtime >= before)
            continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

bool FolderTakesFile(const std::string& nativePath) {
    ClearError();
    std::string temp;
    const int fd = OpenTemporary(nativePath, temp);
    if (fd < 0) return Failed(false);
    ::close(fd);
    ::unlink(temp.c_str());
    return true;
}

std::string FileKind(const std::string& nativePath) {
    struct stat st {};
    if (::stat(nativePath.c_str(), &st) != 0) return std::string();
    return KindOf(st.st_mode);
}

bool WriteWholeFile(const std::string& nativePath, const std::string& bytes) {
    namespace fs = std::filesystem;
    ClearError();
    std::error_code ec;
    std::string target = nativePath;
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved.string();
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) return NotRegular(old.st_mode, false);
    // 1. A temporary file of its own beside the target; a folder that
    //    refuses one is a failed write: writing in place would cut the old
    //    file first. No fixed name: a file or folder left under one by a
    //    crash, or a user's copy, would block every write.
    std::string temp;
    const int fd = OpenTemporary(target, temp);
    if (fd < 0) return Failed(false);
    // 2. The bytes and the old permissions, on the disk before the rename:
    //    without the flush a power cut soon after could leave the new name
    //    on an empty or partial file on some file systems.
    bool ok = WriteAll(fd, bytes, target);
    if (ok && existed) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = Flushed(fd, target);
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    // 3. The new file takes the old one's place in one step, and the
    //    folder's new entry goes to the disk too.
    if (ok)
        ok = Allowed(TFileStep::Rename, target) && std::rename(temp.c_str(), target.c_str()) == 0;
    if (ok) {
        SyncFolderOf(target);
        return true;
    }
    const int cause = errno ? errno : error;
    ::unlink(temp.c_str());
    errno = cause;
    return Failed(false);
}
