#pragma once
// The single-instance lock: an flock on a lock file in the user's runtime
// folder ($XDG_RUNTIME_DIR, else /tmp/vqcalc-<uid>). The kernel drops the
// lock when its holder ends, however it ends (kill -9 included), so a crash
// never leaves the program unable to start.

#include "platform/SysUtils.h"

#include <string>

enum TLockResult {
    lrAcquired, // this process holds the lock now
    lrTaken,    // another process holds it
    lrFailed,   // no lock file could be made (no private folder, no space...)
};

class TSingleInstanceLock {
public:
    // name: the lock file's name without ".lock", such as "VQCALC".
    explicit TSingleInstanceLock(AnsiString name);
    // Releases the lock (if held).
    ~TSingleInstanceLock();
    TSingleInstanceLock(const TSingleInstanceLock&) = delete;
    TSingleInstanceLock& operator=(const TSingleInstanceLock&) = delete;

    // Takes the lock without waiting. Holding it already gives lrAcquired.
    TLockResult Acquire();
    void Release();
    bool Held() const { return FHandle >= 0; }
    // The lock file's path; empty when there is no usable folder.
    AnsiString Path() const;

    // The folder of lock files: $XDG_RUNTIME_DIR when it is set to an
    // absolute path, else /tmp/vqcalc-<uid>, made private (0700) to the user.
    static AnsiString LockDirectory();
    // The folder LockDirectory tries, whether or not it can be used.
    static AnsiString LockFolder();

private:
    AnsiString FName;
    int FHandle = -1;
};

// A lock on a folder for the whole run: an flock on the folder itself, so
// that no file is made for it (a folder the user may only read takes it
// too) and the files in the folder may be replaced by rename under it.
// Dropped by the kernel when its holder ends, however it ends.
class TFolderLock {
public:
    TFolderLock() = default;
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Takes the lock on the folder (a native path) without waiting:
    // lrTaken when another holder has it (in this process too), lrFailed
    // when the folder can't be opened or locked. Holding a lock already
    // releases it first.
    TLockResult Acquire(const std::string& nativeFolder);
    void Release();
    bool Held() const { return FHandle >= 0; }

private:
    int FHandle = -1;
};
