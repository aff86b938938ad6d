#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes dir (and its parents) when missing; true when it is a folder then.
bool MakeFolder(const AnsiString& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const auto slash = dir.find_last_of('/');
    if (slash != AnsiString::npos && slash > 0 && !MakeFolder(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// The fallback in /tmp is shared by every user: it counts only when it is
// our own folder (no symlink, owner us, no access for others), since another
// user could otherwise hold the lock for us or swap the file.
bool IsPrivateFolder(const AnsiString& dir) {
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

// An exclusive lock on fd that never waits: fd is kept in handle when the
// lock is ours, closed otherwise.
TLockResult LockOrClose(int fd, int& handle) {
    if (fd < 0) return lrFailed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? lrTaken : lrFailed;
    }
    handle = fd;
    return lrAcquired;
}

} // namespace

TSingleInstanceLock::TSingleInstanceLock(AnsiString name) : FName(std::move(name)) {}

TSingleInstanceLock::~TSingleInstanceLock() {
    Release();
}

AnsiString TSingleInstanceLock::LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return runtime;
    return "/tmp/vqcalc-" + IntToStr(getuid());
}

AnsiString TSingleInstanceLock::LockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return MakeFolder(runtime) ? AnsiString(runtime) : "";
    const AnsiString dir = "/tmp/vqcalc-" + IntToStr(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return IsPrivateFolder(dir) ? dir : "";
}

AnsiString TSingleInstanceLock::Path() const {
    const AnsiString dir = LockDirectory();
    return dir.empty() ? dir : dir + "/" + FName + ".lock";
}

TLockResult TSingleInstanceLock::Acquire() {
    if (Held()) return lrAcquired;
    const AnsiString path = Path();
    if (path.empty()) return lrFailed;
    // Close-on-exec: a program this one starts must not keep the lock alive.
    return LockOrClose(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600),
                       FHandle);
}

void TSingleInstanceLock::Release() {
    if (!Held()) return;
    close(FHandle); // closing the only descriptor of the open file drops the lock
    FHandle = -1;
}

TFolderLock::~TFolderLock() {
    Release();
}

TLockResult TFolderLock::Acquire(const std::string& nativeFolder) {
    Release();
    return LockOrClose(open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), FHandle);
}

void TFolderLock::Release() {
    if (!Held()) return;
    close(FHandle);
    FHandle = -1;
}
