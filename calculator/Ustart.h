#pragma once
// The start of VQCalc before its window exists: one instance only, the
// installation in place, the folder skins are found under and the skin the
// command line names. What it needs of the machine (the lock, the registry,
// the files) comes through TStartEnvironment, so that tests give it
// stand-ins; every failure shows the system's message and says so.

#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/SysUtils.h"

#include <memory>

// "\SOFTWARE\VQ Calculator", with the value "MainPath".
extern const char* const RegistryKey;
extern const char* const MainPathValue;
// "/Skins/Default" and "/Skin.csk", joined to a base path.
extern const char* const DefaultSkinFolder;
extern const char* const SkinFileName;

class TStartEnvironment {
public:
    virtual ~TStartEnvironment() = default;
    // Takes the single-instance lock "VQCALC", held for the rest of the
    // process's life.
    virtual TLockResult LockInstance() = 0;
    // The folder the lock is made in, as a message names it.
    virtual AnsiString LockFolder();
    // Whether the registry key exists under root; raises Exception, naming
    // the file, when the registry cannot be read.
    virtual bool KeyExists(HKEY root, const AnsiString& key) = 0;
    // A string value of the key; empty when it or the key is missing.
    virtual AnsiString ReadValue(HKEY root, const AnsiString& key, const AnsiString& name) = 0;
    // Whether a regular file is at the path (system text, "\" allowed).
    virtual bool FileExists(const AnsiString& path) = 0;
};

// The machine itself: TSingleInstanceLock, TRegistry and the file system.
class TSystemStartEnvironment : public TStartEnvironment {
public:
    TSystemStartEnvironment();
    ~TSystemStartEnvironment() override;
    TLockResult LockInstance() override;
    bool KeyExists(HKEY root, const AnsiString& key) override;
    AnsiString ReadValue(HKEY root, const AnsiString& key, const AnsiString& name) override;
    bool FileExists(const AnsiString& path) override;

private:
    std::unique_ptr<TSingleInstanceLock> FLock;
};

// The program entry's checks, in order: the lock ("Program already
// runned!" when another instance holds it; a lock that cannot be made at
// all does not stop the start), the installation path MainPath (under
// HKEY_LOCAL_MACHINE, else HKEY_CURRENT_USER; an empty value counts as
// none) and the default skin file under it. True when the program may go
// on, with the installation path in mainPath.
bool CheckInstallation(TStartEnvironment& env, AnsiString& mainPath);

// The folder skins are found under ("\Skins\" + name): the working directory
// when it holds the default skin, else the installation path.
AnsiString ChooseBasePath(TStartEnvironment& env, const AnsiString& workingDirectory,
                          const AnsiString& mainPath);

// The command line without the switch "-develop" (where it stands as a
// word of its own, first occurrence), trimmed.
AnsiString StripDevelopSwitch(const AnsiString& commandLine);

struct TSkinChoice {
    AnsiString Folder; // the pictures and the state file are here
    AnsiString File;   // the skin file
};

// The skin the command line names:
// - nothing: the default skin;
// - the path of an existing skin file (ending in ".csk", relative to the
//   working directory or absolute; the whole line first, then without the
//   switch): that file, in its folder;
// - a single folder name (no "/", "\" or ".."): basePath/Skins/name, when its
//   skin file exists;
// - anything else, or a folder without its skin file: the message "Skin file
//   not found!\nDefault skin will loaded..." and the default skin.
TSkinChoice ChooseSkin(TStartEnvironment& env, const AnsiString& basePath,
                       const AnsiString& workingDirectory, const AnsiString& commandLine);

// The arguments after the program's name, joined by blanks, as system text.
AnsiString CommandLineOf(int argc, char** argv);
// The process's working directory as system text.
AnsiString WorkingDirectory();

// Records the installation folder for the user, as an installer does:
// HKEY_CURRENT_USER\SOFTWARE\VQ Calculator, MainPath. Raises Exception when
// the registry file cannot be written.
void RegisterInstallation(const AnsiString& mainPath);
// A folder of the command line (UTF-8) as system text; false when one of its
// characters has no place in code page 1250, the registry's and the skins'
// text, so that the recorded path would name another folder.
bool FolderAsSystemText(const std::string& utf8Folder, AnsiString& folder);
