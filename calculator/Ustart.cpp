/*
 * Checks at start that only one instance runs and that an installation path is registered, then
 * picks the base folder and the skin file. The checks take a TStartEnvironment, so the lock,
 * registry and file tests go through it. TSystemStartEnvironment carries those tests out on the
 * real lock, registry and file system. A failed check shows a message box and returns false, while
 * ChooseSkin shows a message and falls back to the default skin.
 */
#include "calculator/Ustart.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

const char* const RegistryKey = "\\SOFTWARE\\VQ Calculator";
const char* const MainPathValue = "MainPath";
const char* const DefaultSkinFolder = "/Skins/Default";
const char* const SkinFileName = "/Skin.csk";

namespace {

const char* const kInstallTail = "\nProgram doesn't installed correctly and will stop!";
const char* const kInstallCaption = "VQ Calculator Error!";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool EndsWithSkinExtension(const AnsiString& text) {
    // The size must exceed 4, so ".csk" alone is no file name; the extension is compared without
    // regard to case.
    return text.size() > 4 && SameText(text.substr(text.size() - 4), ".csk");
}

// A name that stays inside the folder it is joined to.
bool IsFolderName(const AnsiString& name) {
    if (name.empty() || name == ".") return false;
    for (char c : name)
        if (IsSeparator(c)) return false;
    // Any ".." is refused, even inside a name such as "a..b".
    return name.find("..") == AnsiString::npos;
}

AnsiString FolderOf(const AnsiString& path) {
    const size_t cut = path.find_last_of("/\\");
    if (cut == AnsiString::npos) return ".";
    // A path with no separator gives "."; a separator at position 0 keeps the root, so "/x.csk"
    // gives "/", and "/a/b.csk" gives "/a".
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

// A skin file's path, relative to the working directory unless absolute.
AnsiString SkinFileOf(const AnsiString& path, const AnsiString& workingDirectory) {
    // path[0] is read unchecked. Callers only pass texts that end in ".csk" and are longer than 4
    // characters.
    if (IsSeparator(path[0]) || workingDirectory.empty()) return path;
    return workingDirectory + "/" + path;
}

TSkinChoice DefaultSkin(const AnsiString& basePath) {
    const AnsiString folder = basePath + DefaultSkinFolder;
    return {folder, folder + SkinFileName};
}

} // namespace

// ----------------------------------------------------------- the machine

TSystemStartEnvironment::TSystemStartEnvironment() = default;
TSystemStartEnvironment::~TSystemStartEnvironment() = default;

TLockResult TSystemStartEnvironment::LockInstance() {
    // The lock is made once and kept, so it stays held for as long as this environment lives.
    if (!FLock) FLock = std::make_unique<TSingleInstanceLock>("VQCALC");
    return FLock->Acquire();
}

AnsiString TStartEnvironment::LockFolder() {
    return TSingleInstanceLock::LockFolder();
}

bool TSystemStartEnvironment::KeyExists(HKEY root, const AnsiString& key) {
    TRegistry registry;
    registry.SetRootKey(root);
    return registry.KeyExists(key);
}

AnsiString TSystemStartEnvironment::ReadValue(HKEY root, const AnsiString& key,
                                              const AnsiString& name) {
    TRegistry registry;
    registry.SetRootKey(root);
    // A key that cannot be opened reads as an empty path, which CheckInstallation treats as not
    // found.
    if (!registry.OpenKeyReadOnly(key)) return "";
    return registry.ReadString(name);
}

bool TSystemStartEnvironment::FileExists(const AnsiString& path) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    return std::filesystem::is_regular_file(NativePath(path), error);
}

// ------------------------------------------------------------ the checks

bool CheckInstallation(TStartEnvironment& env, AnsiString& mainPath) {
    // 1. One instance; without a lock two could run on one state file.
    switch (env.LockInstance()) {
    case lrTaken:
        MessageBox("Program already runned!", "Error!", MB_ICONERROR);
        return false;
    case lrFailed:
        MessageBox("Unable to create the single-instance lock in " + env.LockFolder() +
                       "!\nProgram will stop!",
                   "Error!", MB_ICONERROR);
        return false;
    case lrAcquired:
        break;
    }
    // 2. The installation path, system-wide first.
    mainPath.clear();
    try {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            // An empty value under the first root still lets the second root be tried.
            if (!env.KeyExists(root, RegistryKey)) continue;
            mainPath = env.ReadValue(root, RegistryKey, MainPathValue);
            if (!mainPath.empty()) break;
        }
    } catch (const Exception& e) {
        MessageBox(e.Message + kInstallTail, kInstallCaption, MB_ICONERROR);
        return false;
    }
    if (mainPath.empty()) {
        MessageBox(AnsiString("Registry key not found: ") + RegistryKey + kInstallTail,
                   kInstallCaption, MB_ICONERROR);
        return false;
    }
    // 3. The default skin under it.
    const AnsiString skinFile = mainPath + DefaultSkinFolder + SkinFileName;
    if (!env.FileExists(skinFile)) {
        MessageBox("Default skin file not found: " + skinFile + kInstallTail, kInstallCaption,
                   MB_ICONERROR);
        return false;
    }
    return true;
}

AnsiString ChooseBasePath(TStartEnvironment& env, const AnsiString& workingDirectory,
                          const AnsiString& mainPath) {
    // A working directory that holds its own default skin wins over the installed path.
    if (!workingDirectory.empty() &&
        env.FileExists(workingDirectory + DefaultSkinFolder + SkinFileName))
        return workingDirectory;
    return mainPath;
}

AnsiString StripDevelopSwitch(const AnsiString& commandLine) {
    const AnsiString word = "-develop";
    AnsiString text = commandLine;
    // The search goes on from at + 1, so "-developer" is passed over. Only the first whole-word
    // match is removed: "-develop Blue" leaves "Blue".
    for (size_t at = text.find(word); at != AnsiString::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        // Any character up to a space, tabs included, counts as a word boundary.
        const bool startsWord = at == 0 || static_cast<unsigned char>(text[at - 1]) <= ' ';
        const bool endsWord = end == text.size() || static_cast<unsigned char>(text[end]) <= ' ';
        if (startsWord && endsWord) {
            text.erase(at, word.size());
            break;
        }
    }
    return Trim(text);
}

TSkinChoice ChooseSkin(TStartEnvironment& env, const AnsiString& basePath,
                       const AnsiString& workingDirectory, const AnsiString& commandLine) {
    // A skin file's path, as the skin editor's Test command passes it, is
    // taken whole first: a folder in it may be called "-develop".
    const AnsiString whole = Trim(commandLine);
    if (EndsWithSkinExtension(whole)) {
        const AnsiString file = SkinFileOf(whole, workingDirectory);
        if (env.FileExists(file)) return {FolderOf(file), file};
    }
    const AnsiString argument = StripDevelopSwitch(commandLine);
    if (argument.empty()) return DefaultSkin(basePath);
    if (EndsWithSkinExtension(argument)) {
        const AnsiString file = SkinFileOf(argument, workingDirectory);
        if (env.FileExists(file)) return {FolderOf(file), file};
    } else if (IsFolderName(argument)) {
        const AnsiString folder = basePath + "/Skins/" + argument;
        if (env.FileExists(folder + SkinFileName)) return {folder, folder + SkinFileName};
    }
    // Every argument that names no existing skin ends here, including a .csk path that is missing.
    MessageBox("Skin file not found!\nDefault skin will loaded...", "Error", MB_ICONERROR);
    return DefaultSkin(basePath);
}

AnsiString CommandLineOf(int argc, char** argv) {
    AnsiString line;
    for (int i = 1; i < argc; ++i) {
        // Arguments are joined with single spaces, so a skin path split by the shell is put back
        // together for ChooseSkin's whole-line test.
        if (i > 1) line += ' ';
        line += Utf8ToAnsi(argv[i]);
    }
    return line;
}

AnsiString WorkingDirectory() {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::current_path(error);
    // A failure gives an empty text, which SkinFileOf and ChooseBasePath treat as no working
    // directory.
    return error ? AnsiString() : Utf8ToAnsi(dir.string());
}

void RegisterInstallation(const AnsiString& mainPath) {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    // The true argument creates the key when it is missing.
    if (!registry.OpenKey(RegistryKey, true))
        throw Exception(AnsiString("Cannot open the registry key ") + RegistryKey);
    registry.WriteString(MainPathValue, mainPath);
}

bool FolderAsSystemText(const std::string& utf8Folder, AnsiString& folder) {
    folder = Utf8ToAnsi(utf8Folder);
    // False when converting back does not give the same UTF-8 text, so the folder cannot be named
    // exactly in the system's code page.
    return AnsiToUtf8(folder) == utf8Folder;
}
