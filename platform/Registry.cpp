/*
 * Keeps registry keys in INI files, one file per root key, named by RegistryFileName. A TRegistry
 * loads that file lazily through File() and drops it when the root key changes. OpenKey resolves a
 * path against the open key with FullPath and records the result in FCurrentPath. Value reads and
 * writes then use that path as the section and the value name as the INI key. Overrides set by
 * SetRegistryFileName live in one static map shared by every TRegistry in the process.
 */
#include "platform/Registry.h"

#include "platform/Classes.h"
#include "platform/IniFiles.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// A function-local static, so the map exists before its first use whatever the order of static
// initialisation; an entry here beats the built-in paths.
std::map<HKEY, std::string>& Overrides() {
    static std::map<HKEY, std::string> overrides;
    return overrides;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // Only an absolute HOME is taken; otherwise the password database is used, then "/" as the
    // last resort.
    if (home != nullptr && *home == '/') return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "/";
}

// Value names are keys; the unnamed (default) value is "@", as in .reg files.
AnsiString ValueKey(const AnsiString& name) {
    return name.empty() ? AnsiString("@") : name;
}

AnsiString StripSeparators(AnsiString path) {
    while (!path.empty() && path.front() == '\\')
        path.erase(0, 1);
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

} // namespace

std::string RegistryFileName(HKEY root) {
    const auto it = Overrides().find(root);
    if (it != Overrides().end()) return it->second;
    if (root == HKEY_LOCAL_MACHINE) return "/etc/vqcalc/registry.ini";
    // Roots other than these two get an empty name, which KeyExists and OpenKey treat as a key
    // that is not there.
    if (root != HKEY_CURRENT_USER) return "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string base =
        config != nullptr && *config == '/' ? std::string(config) : HomeFolder() + "/.config";
    return base + "/vqcalc/registry.ini";
}

void SetRegistryFileName(HKEY root, const std::string& nativePath) {
    if (nativePath.empty())
        Overrides().erase(root);
    else
        Overrides()[root] = nativePath;
}

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY root) {
    CloseKey();
    FRootKey = root;
    // Resetting the cached file makes File() load the new root's file on its next use instead of
    // keeping the old one.
    FFile.reset();
}

TIniFile& TRegistry::File() {
    if (!FFile) FFile = TIniFile::FromNativePath(RegistryFileName(FRootKey));
    return *FFile;
}

AnsiString TRegistry::FullPath(const AnsiString& key) const {
    const bool absolute = !key.empty() && key[0] == '\\';
    const AnsiString path = StripSeparators(key);
    // Example: with "A\B" open, FullPath("C\") gives "A\B\C", while FullPath("\C") gives "C".
    if (absolute || !FOpen || FCurrentPath.empty()) return path;
    if (path.empty()) return FCurrentPath;
    return FCurrentPath + "\\" + path;
}

bool TRegistry::KeyExists(const AnsiString& key) {
    const AnsiString path = FullPath(key);
    // The empty path is the root itself, which exists even before its file does.
    if (path.empty()) return true;
    if (RegistryFileName(FRootKey).empty()) return false;
    if (File().Unreadable())
        throw Exception("The registry file " + File().FileName() + " can't be read!");
    TStringList sections;
    File().ReadSections(&sections);
    for (const AnsiString& s : sections) {
        if (SameText(s, path)) return true;
        // A section that starts with the path followed by a backslash makes the key exist as a
        // parent: section "A\B" shows that "A" exists, but not "AB".
        if (s.size() > path.size() && s[path.size()] == '\\' &&
            SameText(s.substr(0, path.size()), path))
            return true;
    }
    return false;
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
    const AnsiString path = FullPath(key);
    if (RegistryFileName(FRootKey).empty()) return false;
    // The added backslash makes KeyExists take path as absolute, since FullPath has already joined
    // it to the open key.
    if (!canCreate && !KeyExists("\\" + path)) return false;
    FCurrentPath = path;
    FOpen = true;
    return true;
}

void TRegistry::CloseKey() {
    FOpen = false;
    FCurrentPath.clear();
}

bool TRegistry::ValueExists(const AnsiString& name) {
    return FOpen && File().ValueExists(FCurrentPath, ValueKey(name));
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
    if (!FOpen) return "";
    return File().ReadString(FCurrentPath, ValueKey(name), "");
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
    if (!FOpen) throw Exception("Failed to set data for '" + name + "'");
    std::error_code ec;
    // Passing an error code keeps create_directories from throwing, and the write below runs
    // whatever it reports.
    std::filesystem::create_directories(
        std::filesystem::path(RegistryFileName(FRootKey)).parent_path(), ec);
    try {
        File().WriteString(FCurrentPath, ValueKey(name), value);
    } catch (const Exception& e) {
        throw Exception("Failed to set data for '" + name + "': " + e.Message);
    }
}
