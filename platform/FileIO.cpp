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

namespace {

TFileFault& Fault() {
    static TFileFault fault;
    return fault;
}

thread_local int gLastError = 0;

// False, with errno set, when a fault is set for the step.
bool Allowed(TFileStep step, const std::string& path) {
    if (!Fault()) return true;
    const int error = Fault()(step, path);
    if (error == 0) return true;
    errno = error;
    return false;
}

template <typename T>
T Failed(T result) {
    gLastError = errno;
    return result;
}

} // namespace

std::string NativePath(const AnsiString& path) {
    std::string native = AnsiToUtf8(path);
    for (char& ch : native)
        if (ch == '\\') ch = '/';
    return native;
}

std::string LastFileError() {
    return gLastError ? std::strerror(gLastError) : std::string();
}

TFileFault SetFileFault(TFileFault fault) {
    TFileFault before = std::move(Fault());
    Fault() = std::move(fault);
    return before;
}

TReadResult ReadWholeFile(const std::string& nativePath, std::string& bytes, std::size_t cap) {
    gLastError = 0;
    const int fd = Allowed(TFileStep::OpenForRead, nativePath)
                       ? ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC)
                       : -1;
    if (fd < 0) return Failed(TReadResult::CannotOpen);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return Failed(TReadResult::CannotOpen);
    }
    if (static_cast<unsigned long long>(st.st_size) > cap) {
        ::close(fd);
        return TReadResult::TooLarge;
    }
    // Read straight into a buffer of the file's size (a picture file is tens
    // of megabytes: growing the text as it comes copies it over and over);
    // a file that grows meanwhile gets more room, still within cap.
    std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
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

int CreateTemporary(const std::string& temp, const std::string& target) {
    if (!Allowed(TFileStep::CreateTemporary, target)) return -1;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        // Left over from a write that was cut short.
        ::unlink(temp.c_str());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    return fd;
}

} // namespace

bool WriteWholeFile(const std::string& nativePath, const std::string& bytes) {
    namespace fs = std::filesystem;
    gLastError = 0;
    std::error_code ec;
    std::string target = nativePath;
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved.string();
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        errno = EISDIR;
        return Failed(false);
    }
    // 1. A temporary file beside the target; a folder that refuses one is a
    //    failed write: writing in place would cut the old file first.
    const std::string temp = target + ".tmp~";
    const int fd = CreateTemporary(temp, target);
    if (fd < 0) return Failed(false);
    // 2. The bytes and the old permissions. (No fsync: INI files are
    //    written once per key; the rename is what keeps a program that
    //    dies mid-write from leaving half a file.)
    bool ok = WriteAll(fd, bytes, target);
    if (ok && existed) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    // 3. The new file takes the old one's place in one step.
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (ok) return true;
    const int cause = errno ? errno : error;
    ::unlink(temp.c_str());
    errno = cause;
    return Failed(false);
}
