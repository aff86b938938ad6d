#pragma once
// The registry, kept in INI files (platform/IniFiles.h):
//   HKEY_CURRENT_USER   $XDG_CONFIG_HOME/vqcalc/registry.ini (~/.config when
//                       XDG_CONFIG_HOME is unset or not an absolute path)
//   HKEY_LOCAL_MACHINE  /etc/vqcalc/registry.ini
// A key path is a section: "\SOFTWARE\VQ Calculator" is the section
// [SOFTWARE\VQ Calculator], matched without regard to case; a value name
// is a key of it. A path without the leading "\" is taken below the open
// key, as the registry does.

#include "platform/SysUtils.h"

#include <cstdint>
#include <memory>
#include <string>

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

// The file that holds a root key (a native path).
std::string RegistryFileName(HKEY root);
// Tests put a root key's file elsewhere; an empty path returns to the default.
void SetRegistryFileName(HKEY root, const std::string& nativePath);

class TIniFile;

class TRegistry {
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // HKEY_CURRENT_USER unless set; setting it closes the open key.
    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY root);

    // Opens the key; false when it does not exist, unless canCreate. A
    // created key appears in the file with its first value.
    bool OpenKey(const AnsiString& key, bool canCreate);
    bool OpenKeyReadOnly(const AnsiString& key) { return OpenKey(key, false); }
    void CloseKey();
    // The open key's path without the leading "\"; empty when none is open.
    const AnsiString& CurrentPath() const { return FCurrentPath; }

    // A key exists when its section or a section below it is in the file.
    // Raises Exception, naming the file, when it is there but cannot be read
    // (OpenKey without canCreate too).
    bool KeyExists(const AnsiString& key);
    bool ValueExists(const AnsiString& name);
    // The value of the open key; empty when it or the key is missing.
    AnsiString ReadString(const AnsiString& name);
    // Raises Exception when no key is open or the file cannot be written.
    void WriteString(const AnsiString& name, const AnsiString& value);

private:
    AnsiString FullPath(const AnsiString& key) const;
    TIniFile& File();

    HKEY FRootKey = HKEY_CURRENT_USER;
    bool FOpen = false;
    AnsiString FCurrentPath;
    std::unique_ptr<TIniFile> FFile;
};
