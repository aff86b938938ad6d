#include "tests/TestSupport.h"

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
