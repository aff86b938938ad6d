#include "tests/TestSupport.h"

#include "platform/Graphics.h"
#include "platform/QtBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>

#include <QString>
#include <fstream>
#include <sstream>

#include <filesystem>

std::string FixturePath(const std::string& name) {
    return std::string(VQ_SOURCE_DIR) + "/tests/fixtures/" + name;
}

std::string ArtifactPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(VQ_BINARY_DIR) / "artifacts";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string ScratchDir(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(VQ_BINARY_DIR) / "scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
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
    convert.start(wmf2svg, {"-o", svgPath, QString::fromStdString(wmfPath)});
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

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TScopedEnv::TScopedEnv(const char* name, const std::string& value) : FName(name) {
    const char* was = std::getenv(name);
    FHad = was != nullptr;
    if (was) FBefore = was;
    ::setenv(name, value.c_str(), 1);
}

TScopedEnv::~TScopedEnv() {
    if (FHad)
        ::setenv(FName.c_str(), FBefore.c_str(), 1);
    else
        ::unsetenv(FName.c_str());
}

TScopedFileFault::TScopedFileFault(TFileFault fault) : FBefore(SetFileFault(std::move(fault))) {}

TScopedFileFault::TScopedFileFault(TFileStep step, int error, const std::string& pathPart)
    : TScopedFileFault([step, error, pathPart](TFileStep s, const std::string& path) {
          return s == step && path.find(pathPart) != std::string::npos ? error : 0;
      }) {}

TScopedFileFault::~TScopedFileFault() {
    End();
}

void TScopedFileFault::End() {
    if (FEnded) return;
    FEnded = true;
    SetFileFault(std::move(FBefore));
}

bool RunsUnderCI() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) != "" && std::string(ci) != "0" &&
           std::string(ci) != "false";
}

bool HasProgram(const char* name) {
    return !QStandardPaths::findExecutable(QString::fromUtf8(name)).isEmpty();
}
