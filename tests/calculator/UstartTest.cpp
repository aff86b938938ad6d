// The start before the window: the single-instance lock, the installation
// check and the skin the command line names, against a stand-in machine.

#include "calculator/Ustart.h"
#include "platform/CodePage.h"

#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Registry.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every installation-check failure message ends with this suffix, after its specific cause.
const AnsiString kTail = "\nProgram doesn't installed correctly and will stop!";

// A machine of a lock, two registry roots and a set of files.
class TFakeMachine : public TStartEnvironment {
public:
    // Counts calls, so a test can show the lock is asked for once per check, and returns whatever
    // Lock the test set.
    TLockResult LockInstance() override {
        ++LockCalls;
        return Lock;
    }
    // A non-empty Unreadable makes every key probe throw, standing in for a registry file that
    // exists but cannot be read. The exception text is what the start must show.
    bool KeyExists(HKEY root, const AnsiString& key) override {
        if (!Unreadable.empty())
            throw Exception("The registry file " + Unreadable + " can't be read!");
        return Keys.count({root, key}) > 0;
    }
    // Logs each root it is asked about, so tests can check lookup order, and fails the test if any
    // value other than MainPath is read. A missing key reads as an empty string.
    AnsiString ReadValue(HKEY root, const AnsiString& key, const AnsiString& name) override {
        ReadRoots.push_back(root);
        EXPECT_EQ(name, "MainPath");
        auto it = Keys.find({root, key});
        return it == Keys.end() ? "" : it->second;
    }
    bool FileExists(const AnsiString& path) override { return Files.count(path) > 0; }
    // The fixed folder the lock-failure message is expected to name.
    AnsiString LockFolder() override { return "/run/user/1000"; }

    TLockResult Lock = lrAcquired;
    int LockCalls = 0;
    // An entry's presence is what KeyExists reports, so a key installed with an empty MainPath
    // still exists.
    std::map<std::pair<HKEY, AnsiString>, AnsiString> Keys; // MainPath by root and key
    std::set<AnsiString> Files;
    std::vector<HKEY> ReadRoots;
    AnsiString Unreadable; // the registry file KeyExists cannot read
};

class StartTest : public ::testing::Test {
protected:
    // Sets MainPath under the product key of one root. A second call for the same root overwrites
    // the first.
    void Install(HKEY root, const AnsiString& path) {
        machine.Keys[{root, "\\SOFTWARE\\VQ Calculator"}] = path;
    }
    // Captures the message boxes the code under test shows, so the tests can read their text,
    // caption and flags.
    TScopedMessageRecorder recorder;
    TFakeMachine machine;
    AnsiString mainPath;
};

} // namespace

TEST_F(StartTest, InstalledForTheUser) {
    Install(HKEY_CURRENT_USER, "/opt/vq");
    machine.Files.insert("/opt/vq/Skins/Default/Skin.csk");
    // The lock is taken, the user key is read, and MainPath plus "/Skins/Default/Skin.csk" exists,
    // so the check passes silently.
    EXPECT_TRUE(CheckInstallation(machine, mainPath));
    EXPECT_EQ(mainPath, "/opt/vq");
    EXPECT_EQ(machine.LockCalls, 1);
    EXPECT_TRUE(recorder.Entries.empty());
}

TEST_F(StartTest, TheMachineWideKeyComesFirst) {
    Install(HKEY_LOCAL_MACHINE, "/usr/lib/vq");
    Install(HKEY_CURRENT_USER, "/home/u/vq");
    machine.Files.insert("/usr/lib/vq/Skins/Default/Skin.csk");
    EXPECT_TRUE(CheckInstallation(machine, mainPath));
    EXPECT_EQ(mainPath, "/usr/lib/vq");
    // Only the machine root was read. Once it gives a usable path, the user key is not consulted.
    EXPECT_EQ(machine.ReadRoots, (std::vector<HKEY>{HKEY_LOCAL_MACHINE}));
}

TEST_F(StartTest, SecondInstanceShowsItsMessageAndLooksNoFurther) {
    machine.Lock = lrTaken;
    Install(HKEY_CURRENT_USER, "/opt/vq");
    machine.Files.insert("/opt/vq/Skins/Default/Skin.csk");
    // With lrTaken the check stops before any registry read and shows one error box.
    EXPECT_FALSE(CheckInstallation(machine, mainPath));
    ASSERT_EQ(recorder.Entries.size(), 1u);
    EXPECT_EQ(recorder.Entries[0].Text, "Program already runned!");
    EXPECT_EQ(recorder.Entries[0].Caption, "Error!");
    EXPECT_EQ(recorder.Entries[0].Flags, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_TRUE(machine.ReadRoots.empty());
}

// Without the lock a second calculator could run on the same state file.
TEST_F(StartTest, ALockThatCannotBeMadeStopsTheStartNamingItsFolder) {
    machine.Lock = lrFailed;
    Install(HKEY_CURRENT_USER, "/opt/vq");
    machine.Files.insert("/opt/vq/Skins/Default/Skin.csk");
    // With lrFailed the message names the folder LockFolder returned, and again nothing is read
    // from the registry.
    EXPECT_FALSE(CheckInstallation(machine, mainPath));
    ASSERT_EQ(recorder.Entries.size(), 1u);
    EXPECT_EQ(recorder.Entries[0].Text,
              "Unable to create the single-instance lock in /run/user/1000!\nProgram will stop!");
    EXPECT_TRUE(machine.ReadRoots.empty());
}

// A registry file that is there but cannot be read is not a missing key.
TEST_F(StartTest, AnUnreadableRegistryFileSaysSoNamingIt) {
    machine.Unreadable = "/etc/vqcalc/registry.ini";
    // The thrown text becomes the box text, with kTail appended, under the product's caption, not
    // the key-not-found text.
    EXPECT_FALSE(CheckInstallation(machine, mainPath));
    ASSERT_EQ(recorder.Entries.size(), 1u);
    EXPECT_EQ(recorder.Entries[0].Text,
              "The registry file /etc/vqcalc/registry.ini can't be read!" + kTail);
    EXPECT_EQ(recorder.Entries[0].Caption, "VQ Calculator Error!");
}

TEST_F(StartTest, MissingOrEmptyKeyIsNotInstalled) {
    // No key at all, then keys whose MainPath is empty: an empty path would
    // point the default-skin check at the root folder.
    for (int round = 0; round < 2; ++round) {
        // In round 1 both keys exist but hold empty paths. The same not-found message shows, so an
        // empty MainPath counts as no installation.
        if (round == 1) {
            Install(HKEY_LOCAL_MACHINE, "");
            Install(HKEY_CURRENT_USER, "");
        }
        recorder.Clear();
        EXPECT_FALSE(CheckInstallation(machine, mainPath));
        ASSERT_EQ(recorder.Entries.size(), 1u) << round;
        EXPECT_EQ(recorder.Entries[0].Text,
                  "Registry key not found: \\SOFTWARE\\VQ Calculator" + kTail);
        EXPECT_EQ(recorder.Entries[0].Caption, "VQ Calculator Error!");
        EXPECT_EQ(recorder.Entries[0].Flags, static_cast<unsigned>(MB_ICONERROR));
    }
    // An empty machine-wide value leaves the user's installation to count.
    Install(HKEY_CURRENT_USER, "/home/u/vq");
    machine.Files.insert("/home/u/vq/Skins/Default/Skin.csk");
    EXPECT_TRUE(CheckInstallation(machine, mainPath));
    EXPECT_EQ(mainPath, "/home/u/vq");
}

TEST_F(StartTest, MissingDefaultSkin) {
    Install(HKEY_CURRENT_USER, "/opt/vq");
    // The key is present but no skin file exists, and the message names the full path that was
    // looked for.
    EXPECT_FALSE(CheckInstallation(machine, mainPath));
    ASSERT_EQ(recorder.Entries.size(), 1u);
    EXPECT_EQ(recorder.Entries[0].Text,
              "Default skin file not found: /opt/vq/Skins/Default/Skin.csk" + kTail);
    EXPECT_EQ(recorder.Entries[0].Caption, "VQ Calculator Error!");
}

TEST_F(StartTest, BasePathIsTheWorkingDirectoryOnlyWhenItHoldsTheDefaultSkin) {
    // The working directory wins only if it holds Skins/Default/Skin.csk. Without that file, or
    // when empty, the installation path is returned.
    EXPECT_EQ(ChooseBasePath(machine, "/work", "/opt/vq"), "/opt/vq");
    machine.Files.insert("/work/Skins/Default/Skin.csk");
    EXPECT_EQ(ChooseBasePath(machine, "/work", "/opt/vq"), "/work");
    EXPECT_EQ(ChooseBasePath(machine, "", "/opt/vq"), "/opt/vq");
}

TEST(StartCommandLine, DevelopSwitchIsRemovedOnlyAsAWord) {
    struct Case {
        const char* Line;
        const char* Left;
    };
    // Only a whole blank-separated "-develop" word is removed, and surrounding blanks are trimmed.
    // Only one occurrence goes, so "-develop -develop" keeps one and "x-develop" stays.
    const Case cases[] = {
        {"", ""},
        {"-develop", ""},
        {"  -develop  ", ""},
        {"-develop Blue", "Blue"},
        {"Blue -develop", "Blue"},
        {"-developer", "-developer"},
        {"my-develop", "my-develop"},
        {"x-develop -develop", "x-develop"},
        {"-develop -develop", "-develop"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripDevelopSwitch(c.Line), c.Left) << c.Line;
}

TEST_F(StartTest, CommandLineForms) {
    // Bare skin names resolve under base/Skins, for example "Blue" gives
    // /opt/vq/Skins/Blue/Skin.csk because that file exists. Skin file paths resolve against the
    // working directory passed below, for example "rel/Green.csk" gives
    // /home/u/work/rel/Green.csk.
    const AnsiString base = "/opt/vq";
    machine.Files = {
        "/opt/vq/Skins/Default/Skin.csk",
        "/opt/vq/Skins/Blue/Skin.csk",
        "/home/u/skins/Red/Red.csk",
        "/home/u/work/rel/Green.csk",
        "/home/u/my skins/it's \"x\"; $(rm -rf ~)/Skin.csk",
        "/home/u/a -develop b/Skin.csk",
    };
    // Every line that names nothing usable ends on this folder's Skin.csk.
    const AnsiString fallback = "/opt/vq/Skins/Default";
    struct Case {
        const char* Line;
        AnsiString Folder;
        AnsiString File;
        bool Message;
    };
    // Message is true exactly for the rejected lines. These are names with no Skin.csk, names
    // containing "..", absolute folders, and a .csk path that does not exist.
    const Case cases[] = {
        {"", fallback, fallback + "/Skin.csk", false},
        {"-develop", fallback, fallback + "/Skin.csk", false},
        {"Blue", "/opt/vq/Skins/Blue", "/opt/vq/Skins/Blue/Skin.csk", false},
        {"-develop Blue", "/opt/vq/Skins/Blue", "/opt/vq/Skins/Blue/Skin.csk", false},
        // The skin editor's Test command: the skin file's full path.
        {"/home/u/skins/Red/Red.csk", "/home/u/skins/Red", "/home/u/skins/Red/Red.csk", false},
        {"rel/Green.csk", "/home/u/work/rel", "/home/u/work/rel/Green.csk", false},
        // Blanks, quotes, ";" and "$(...)" are only characters of the path.
        {"/home/u/my skins/it's \"x\"; $(rm -rf ~)/Skin.csk",
         "/home/u/my skins/it's \"x\"; $(rm -rf ~)",
         "/home/u/my skins/it's \"x\"; $(rm -rf ~)/Skin.csk", false},
        // A folder called "-develop" was cut out of the path.
        {"/home/u/a -develop b/Skin.csk", "/home/u/a -develop b", "/home/u/a -develop b/Skin.csk",
         false},
        {"-develop /home/u/skins/Red/Red.csk", "/home/u/skins/Red", "/home/u/skins/Red/Red.csk",
         false},
        // A folder without its skin file, names that would leave Skins, a
        // skin file that does not exist.
        {"Missing", fallback, fallback + "/Skin.csk", true},
        {"../Skins/Blue", fallback, fallback + "/Skin.csk", true},
        {"..", fallback, fallback + "/Skin.csk", true},
        {"Blue/../Blue", fallback, fallback + "/Skin.csk", true},
        {"Blue\\..\\Blue", fallback, fallback + "/Skin.csk", true},
        {"/etc", fallback, fallback + "/Skin.csk", true},
        {"/home/u/skins/Red/Gone.csk", fallback, fallback + "/Skin.csk", true},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        // ChooseSkin needs the machine only for file-existence checks. It gets the raw line, with
        // "-develop" still in it, and strips it itself.
        const TSkinChoice choice = ChooseSkin(machine, base, "/home/u/work", c.Line);
        EXPECT_EQ(choice.Folder, c.Folder) << c.Line;
        EXPECT_EQ(choice.File, c.File) << c.Line;
        if (c.Message) {
            ASSERT_EQ(recorder.Entries.size(), 1u) << c.Line;
            EXPECT_EQ(recorder.Entries[0].Text,
                      "Skin file not found!\nDefault skin will loaded...");
            EXPECT_EQ(recorder.Entries[0].Caption, "Error");
            EXPECT_EQ(recorder.Entries[0].Flags, static_cast<unsigned>(MB_ICONERROR));
        } else {
            EXPECT_TRUE(recorder.Entries.empty()) << c.Line;
        }
    }
}

TEST(StartCommandLine, ArgumentsJoinedByBlanks) {
    // Writable char arrays stand in for real argv entries. argv[0] is skipped and the rest are
    // joined with single blanks, so argc 1 gives an empty line.
    char program[] = "vqcalc";
    char a[] = "-develop";
    char b[] = "Blue";
    char* argv[] = {program, a, b, nullptr};
    EXPECT_EQ(CommandLineOf(3, argv), "-develop Blue");
    EXPECT_EQ(CommandLineOf(1, argv), "");
}

// The installer's step writes what the start reads back.
TEST(StartRegistry, RegisteredInstallationIsFoundByTheRealMachine) {
    // Both roots point at scratch files so the real registration writes there. They are cleared at
    // the end so the redirection does not carry into later tests.
    const std::string dir = ScratchDir("start-registry");
    SetRegistryFileName(HKEY_CURRENT_USER, dir + "/user.ini");
    SetRegistryFileName(HKEY_LOCAL_MACHINE, dir + "/machine.ini");
    RegisterInstallation("/opt/vq");
    TSystemStartEnvironment machine;
    // RegisterInstallation writes only the user root.
    EXPECT_TRUE(machine.KeyExists(HKEY_CURRENT_USER, "\\SOFTWARE\\VQ Calculator"));
    EXPECT_FALSE(machine.KeyExists(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\VQ Calculator"));
    EXPECT_EQ(machine.ReadValue(HKEY_CURRENT_USER, "\\SOFTWARE\\VQ Calculator", "MainPath"),
              "/opt/vq");
    // In the file itself the key path is the section name, without its leading backslash.
    TIniFile file(dir + "/user.ini");
    EXPECT_EQ(file.ReadString("SOFTWARE\\VQ Calculator", "MainPath", ""), "/opt/vq");
    SetRegistryFileName(HKEY_CURRENT_USER, "");
    SetRegistryFileName(HKEY_LOCAL_MACHINE, "");
}

// A folder outside code page 1250 was recorded as "???" and the step ended 0.
TEST(StartRegistry, AFolderOutsideTheCodePageIsRefused) {
    // FolderAsSystemText converts a UTF-8 folder to code page 1250 and returns false when a
    // character has no place in it.
    const struct {
        const char* Folder;
        bool Ok;
    } rows[] = {
        {"/opt/vqcalc", true},
        {"/home/za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", true}, // zażółć
        {"/tmp/\xE2\x82\xAC", true},                        // the euro sign, 0x80
        {"/tmp/\xE6\x97\xA5\xE6\x9C\xAC", false},           // 日本
        {"/tmp/\xC3\xB1", false},                           // ñ
    };
    for (const auto& row : rows) {
        AnsiString folder;
        EXPECT_EQ(FolderAsSystemText(row.Folder, folder), row.Ok) << row.Folder;
        if (row.Ok) {
            // Each accepted folder must convert back to exactly its original UTF-8 bytes.
            EXPECT_EQ(AnsiToUtf8(folder), row.Folder);
        }
    }
}
