/*
 * Provides what the test programs share: fixture and per-run folders, file byte helpers, scoped
 * environment and file-fault overrides, polling, and a metafile reader that runs an outside tool.
 * The per-run folders come from a function-local static, made on the first ArtifactPath or
 * ScratchDir call. Its run name comes from VQ_TEST_RUN. The first process sets that variable to
 * its own pid, so the programs it starts find the same folders. At exit only that process moves
 * the artifacts up into place and deletes both folders.
 */
#include "tests/TestSupport.h"

#include "platform/Graphics.h"
#include "platform/QtBridge.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>

#include <QString>
#include <fstream>
#include <sstream>

#include <filesystem>
#include <unistd.h>

std::string FixturePath(const std::string& name) {
    return std::string(VQ_SOURCE_DIR) + "/tests/fixtures/" + name;
}

namespace {

namespace fs = std::filesystem;

// This variable carries the run name to the processes the test program starts.
const char* const kRunVariable = "VQ_TEST_RUN";

// The folders of this run of a test program: its artifacts until they are
// published, its scratch folders. The programs it runs of itself (a death
// test's child, a helper) inherit them through the environment; only the
// process that made them removes them. A run ended by a crash leaves them
// for a look.
struct TProcessFolders {
    // Owner stays -1 in a process that inherited the run, so its destructor touches nothing.
    pid_t Owner = -1;
    fs::path Artifacts, Scratch;
    TProcessFolders() {
        std::string run;
        if (const char* inherited = std::getenv(kRunVariable)) {
            run = inherited;
        } else {
            Owner = ::getpid();
            run = std::to_string(Owner);
            ::setenv(kRunVariable, run.c_str(), 1);
        }
        // The artifacts stay in a dot-named folder while the run lasts. At exit they are renamed
        // into its parent.
        Artifacts = fs::path(VQ_BINARY_DIR) / "artifacts" / ("." + run);
        Scratch = fs::path(VQ_BINARY_DIR) / "scratch" / run;
    }
    // Each artifact under its name; a rename, so that a copy of the program
    // ending at the same time never leaves half a file there.
    ~TProcessFolders() {
        // A forked child holds a copy of Owner but has a different pid, so it returns here.
        if (::getpid() != Owner) return; // a forked child, or not the run's own
        // The error_code overloads keep the exit-time destructor from throwing. Failures are
        // ignored.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Artifacts, error))
            fs::rename(entry.path(), Artifacts.parent_path() / entry.path().filename(), error);
        fs::remove_all(Artifacts, error);
        fs::remove_all(Scratch, error);
    }
};

TProcessFolders& ProcessFolders() {
    // The folders are made on the first call and destroyed after main returns.
    static TProcessFolders folders;
    return folders;
}

} // namespace

std::string ArtifactPath(const std::string& name) {
    const fs::path& dir = ProcessFolders().Artifacts;
    fs::create_directories(dir);
    return (dir / name).string();
}

std::string ScratchDir(const std::string& name) {
    const fs::path dir = ProcessFolders().Scratch / name;
    // Clearing first leaves the folder empty even when an earlier test in this run used the same
    // name. These overloads throw filesystem_error on failure.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

TScratchFolder::~TScratchFolder() {
    std::error_code error;
    // This is the non-throwing overload, since it runs in a destructor.
    fs::remove_all(Path, error);
}

// wmf2svg writes an SVG of the frame with the bitmap as a PNG beside it.
// (Its PNG renderer, wmf2gd, smooths the bitmap when it scales, so it
// cannot show exact pixels.)
bool ReadMetafileBack(const std::string& wmfPath, TMetafileReadBack& frame, TBitmap& picture,
                      std::string& why) {
    const QString wmf2svg = QStandardPaths::findExecutable("wmf2svg");
    if (wmf2svg.isEmpty()) {
        why = "no wmf2svg";
        return false;
    }
    const QString svgPath = QString::fromStdString(wmfPath + ".svg");
    QProcess convert;
    // The SVG is written beside the metafile, with ".svg" appended to its path.
    convert.start(wmf2svg, {"-o", svgPath, QString::fromStdString(wmfPath)});
    // The conversion may take up to 10 seconds. Both a timeout and a nonzero exit fail, and the
    // tool's stderr goes into why.
    if (!convert.waitForFinished(10000) || convert.exitCode() != 0) {
        why = "wmf2svg failed: " + convert.readAllStandardError().toStdString();
        return false;
    }
    QFile svgFile(svgPath);
    if (!svgFile.open(QIODevice::ReadOnly)) {
        why = "no SVG written";
        return false;
    }
    const QString svg = QString::fromUtf8(svgFile.readAll());
    // The size must be the first two attributes of the svg element, as integers. The image
    // attributes must come in the order x, y, width, height, with the link after them.
    const auto size = QRegularExpression(R"re(<svg\s+width="(\d+)"\s+height="(\d+)")re").match(svg);
    const auto image =
        QRegularExpression(R"re(<image\s+x="([-\d.]+)"\s+y="([-\d.]+)"\s+width="([\d.]+)"\s+)re"
                           R"re(height="([\d.]+)"[^>]*xlink:href="([^"]+)")re")
            .match(svg);
    if (!size.hasMatch() || !image.hasMatch()) {
        why = "unexpected SVG: " + svg.toStdString();
        return false;
    }
    frame.Width = size.captured(1).toInt();
    frame.Height = size.captured(2).toInt();
    frame.X = image.captured(1).toDouble();
    frame.Y = image.captured(2).toDouble();
    frame.ImageWidth = image.captured(3).toDouble();
    frame.ImageHeight = image.captured(4).toDouble();
    // The image link is resolved relative to the SVG's own folder.
    const QImage png(QFileInfo(svgFile).dir().filePath(image.captured(5)));
    if (png.isNull()) {
        why = "unreadable PNG " + image.captured(5).toStdString();
        return false;
    }
    FromQImage(png, picture);
    return true;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ExpectFileBytes(const std::string& path) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes, 1 << 26), TReadResult::Ok) << path;
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    // A temporary stream truncates or creates the file and writes the bytes. A failure here
    // reports nothing.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void CopyDefaultSkinTo(const std::string& folder) {
    fs::create_directories(fs::path(folder).parent_path());
    // Recursive copy creates only the target folder itself, so its parents are made just before.
    fs::copy(fs::path(VQ_SOURCE_DIR) / "skins" / "Default", folder, fs::copy_options::recursive);
}

TScopedEnv::TScopedEnv(const char* name) : FName(name) {
    const char* was = std::getenv(name);
    // FHad tells an unset variable from an empty one, so the destructor can bring back either
    // state.
    FHad = was != nullptr;
    if (was) FBefore = was;
    Unset();
}

// Delegating first saves the old value and unsets the variable; the new value is then set.
TScopedEnv::TScopedEnv(const char* name, const std::string& value) : TScopedEnv(name) {
    Set(value);
}

TScopedEnv::~TScopedEnv() {
    if (FHad)
        Set(FBefore);
    else
        Unset();
}

// The last argument, 1, replaces any value already there.
void TScopedEnv::Set(const std::string& value) {
    ::setenv(FName.c_str(), value.c_str(), 1);
}

void TScopedEnv::Unset() {
    ::unsetenv(FName.c_str());
}

// SetFileFault returns the fault it replaces, and that fault is kept for End.
TScopedFileFault::TScopedFileFault(TFileFault fault) : FBefore(SetFileFault(std::move(fault))) {}

TScopedFileFault::TScopedFileFault(TFileStep step, int error, const std::string& pathPart)
    : TScopedFileFault([step, error, pathPart](TFileStep s, const std::string& path) {
          // The lambda holds its own copies of step, error and pathPart. An empty pathPart is
          // found at position 0, so every path matches. Other steps and paths get 0.
          return s == step && path.find(pathPart) != std::string::npos ? error : 0;
      }) {}

TScopedFileFault::~TScopedFileFault() {
    End();
}

void TScopedFileFault::End() {
    // FEnded makes End run only once, so the destructor does nothing after an explicit End.
    if (FEnded) return;
    FEnded = true;
    SetFileFault(std::move(FBefore));
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // done is always asked at least once. Because the check sleeps 50 ms between tries, the
        // wait can run up to about 50 ms past the limit.
        if (clock.elapsed() > milliseconds) return false;
        QThread::msleep(50);
    }
    return true;
}

bool RunsUnderCI() {
    const char* ci = std::getenv("CI");
    // An unset CI, an empty one, "0" and "false" all count as not CI. Any other value, such as
    // "true" or "1", counts as CI.
    return ci != nullptr && std::string(ci) != "" && std::string(ci) != "0" &&
           std::string(ci) != "false";
}

bool HasProgram(const char* name) {
    return !QStandardPaths::findExecutable(QString::fromUtf8(name)).isEmpty();
}
