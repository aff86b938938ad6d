#pragma once
// What every test program shares.

#include "platform/FileIO.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class TBitmap;

// Path of a file under tests/fixtures.
std::string FixturePath(const std::string& name);
// Path of a file a test writes for a person to look at (PNG pictures,
// screenshots). It is this run's own, so that copies of a test program run
// at once never write or read each other's; when the run ends it goes to
// the build folder's artifacts/ under its name.
std::string ArtifactPath(const std::string& name);
// A fresh, empty folder for one test's files, under this run's own scratch
// folder in the build folder (removed when the run ends). A run is the
// test program's process and the copies it starts of itself.
std::string ScratchDir(const std::string& name);
// ScratchDir's folder for a scope: removed when the scope ends, also when
// an assertion ends the test early.
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& name) : Path(ScratchDir(name)) {}
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const std::string Path;
};
// The bytes of a file, empty when it can't be read.
std::string FileBytes(const std::string& path);
// The bytes of a file the test needs, read through the file layer: a failed
// expectation naming it when it can't be read (the test goes on with none).
std::string ExpectFileBytes(const std::string& path);
// Makes path a file of exactly these bytes.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The default skin as shipped (skins/Default) copied to folder, which does
// not hold it yet; the folders above it are made.
void CopyDefaultSkinTo(const std::string& folder);

// An environment variable set (or unset) for the scope; what was there
// before comes back when the scope ends, also when an assertion ends it.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value);
    // Unset for the scope.
    explicit TScopedEnv(const char* name);
    ~TScopedEnv();
    // Changes it again within the scope.
    void Set(const std::string& value);
    void Unset();
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    std::string FName, FBefore;
    bool FHad = false;
};

// A metafile read back by an independent reader, libwmf's wmf2svg: the
// frame's size, and the one bitmap it holds with its place and size.
struct TMetafileReadBack {
    int Width = 0, Height = 0;
    double X = -1, Y = -1, ImageWidth = 0, ImageHeight = 0;
};
// False with why set when the converter fails or its output lacks a part;
// skipped (false, why "no wmf2svg") when libwmf-bin is not installed.
bool ReadMetafileBack(const std::string& wmfPath, TMetafileReadBack& frame, TBitmap& picture,
                      std::string& why);

// Sets the file fault seam for the scope and puts back the fault set before
// it, also when a failed assertion ends the test early (a fault left set
// would reach the next test, with references into this one's locals).
class TScopedFileFault {
public:
    explicit TScopedFileFault(TFileFault fault);
    // Fails step with error for the files whose path holds pathPart (all of
    // them when it is empty).
    TScopedFileFault(TFileStep step, int error, const std::string& pathPart = std::string());
    ~TScopedFileFault();
    // Puts the fault set before back now; the scope's end then changes nothing.
    void End();
    TScopedFileFault(const TScopedFileFault&) = delete;
    TScopedFileFault& operator=(const TScopedFileFault&) = delete;

private:
    TFileFault FBefore;
    bool FEnded = false;
};

// Asks done every 50 ms until it holds, for at most milliseconds: for what
// another process does, which sends this one no event. Whether it held.
bool WaitFor(const std::function<bool()>& done, int milliseconds);

// Whether the tests run under CI=true, where tools/install-deps has put
// every program a test needs in place.
bool RunsUnderCI();
// Whether a program of that name is on the PATH.
bool HasProgram(const char* name);

// For a test that needs a program: when present is false the test is
// skipped, or fails under CI=true, where a missing program must not pass
// for a green run. name says which program it is.
#define VQ_NEED_PROGRAM(present, name)                                                             \
    switch (0)                                                                                     \
    case 0:                                                                                        \
    default:                                                                                       \
        if (present) {                                                                             \
        } else if (RunsUnderCI())                                                                  \
            FAIL() << "no " << name << " under CI=true (tools/install-deps installs it)";          \
        else                                                                                       \
            GTEST_SKIP() << "no " << name
