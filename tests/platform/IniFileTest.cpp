#include "platform/Classes.h"
#include "platform/IniFiles.h"
#include "platform/Registry.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh copy of the skin fixture.
std::string SkinCopy(const std::string& test) {
    const std::string path = ScratchDir(test) + "/Skin.csk";
    std::filesystem::copy_file(FixturePath("ini/skin.ini"), path);
    return path;
}

std::vector<AnsiString> Lines(const TStrings& s) {
    return std::vector<AnsiString>(s.begin(), s.end());
}

} // namespace

TEST(StringList, AddInsertDeleteAndIndexOf) {
    TStringList s;
    EXPECT_EQ(s.Add("b"), 0);
    EXPECT_EQ(s.Add("C"), 1);
    s.Insert(0, "a");
    s.Insert(3, "d");
    EXPECT_EQ(Lines(s), (std::vector<AnsiString>{"a", "b", "C", "d"}));
    EXPECT_EQ(s.IndexOf("c"), 2); // without regard to case
    s.SetCaseSensitive(true);
    EXPECT_EQ(s.IndexOf("c"), -1);
    s.Delete(1);
    EXPECT_EQ(s[1], "C");
    s.Put(1, "x");
    EXPECT_EQ(s.Get(1), "x");
    EXPECT_THROW(s.Get(3), Exception);
    EXPECT_THROW(s.Insert(5, "y"), Exception);
    EXPECT_THROW(s.Delete(-1), Exception);
    s.AddStrings(s);
    EXPECT_EQ(s.Count(), 6);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
}

TEST(StringList, TextSplitsAtEveryLineEnd) {
    TStringList s;
    s.SetText("one\r\ntwo\nthree\rfour\r\n");
    EXPECT_EQ(Lines(s), (std::vector<AnsiString>{"one", "two", "three", "four"}));
    EXPECT_EQ(s.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
    s.SetText("a\n\nb");
    EXPECT_EQ(Lines(s), (std::vector<AnsiString>{"a", "", "b"}));
    s.SetText("");
    EXPECT_EQ(s.Count(), 0);
}

TEST(StringList, FilesKeepTheirBytes) {
    const std::string dir = ScratchDir("stringlist-files");
    TStringList s;
    s.Add("Za\xBF\xF3\xB3\xE6"); // code page 1250 stays bytes
    s.Add("");
    s.SaveToFile(dir + "/list.txt");
    EXPECT_EQ(FileBytes(dir + "/list.txt"), "Za\xBF\xF3\xB3\xE6\r\n\r\n");
    TStringList t;
    t.LoadFromFile(dir + "/list.txt");
    EXPECT_EQ(Lines(t), Lines(s));
    EXPECT_THROW(t.LoadFromFile(dir + "/none.txt"), Exception);
}

TEST(IniFile, ReadsWithoutRegardToCaseAndTrims) {
    const TIniFile ini(FixturePath("ini/skin.ini"));
    EXPECT_EQ(ini.ReadString("MAIN", "skinname", "?"), "Test skin");
    EXPECT_EQ(ini.ReadString("Main", "Model", "?"), "VQ 1"); // the first [Main] counts
    EXPECT_EQ(ini.ReadString("Display", "Empty", "?"), "");  // "Key=" is empty
    EXPECT_EQ(ini.ReadString("Display", "Missing", "?"), "?");
    EXPECT_EQ(ini.ReadString("Nowhere", "Model", "?"), "?");
    EXPECT_EQ(ini.ReadString("Display", "Spaced", "?"), "1 2");
    EXPECT_EQ(ini.ReadString("Display", "Quoted", "?"), " padded ");
    EXPECT_EQ(ini.ReadString("Display", "BackColor", "?"), "255,0,255"); // no split at commas
    EXPECT_EQ(ini.ReadString("Display", "NoEquals line", "?"), "?");
    EXPECT_EQ(ini.ReadString("Main", "; the author is unknown", "?"), "?");
}

TEST(IniFile, IntegersAreBase10) {
    const TIniFile ini(FixturePath("ini/skin.ini"));
    struct TCase {
        const char* key;
        int expected;
    };
    const TCase cases[] = {
        {"Left", 65},  {"Top", 9},      {"Width", -12},    {"Height", 7}, {"Hex", -1},
        {"Empty", -1}, {"Missing", -1}, {"BackColor", -1}, {"Big", -1},   {"Spaced", -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ini.ReadInteger("Display", c.key, -1), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool("Main", "Logo", false));
    EXPECT_TRUE(ini.ReadBool("Main", "Missing", true));
    EXPECT_FALSE(ini.ReadBool("Display", "Hex", false));
}

TEST(IniFile, SectionsExistOnlyWithKeys) {
    const TIniFile ini(FixturePath("ini/skin.ini"));
    EXPECT_TRUE(ini.SectionExists("main"));
    EXPECT_FALSE(ini.SectionExists("Empty"));
    EXPECT_FALSE(ini.SectionExists("Button 1"));
    EXPECT_TRUE(ini.ValueExists("DISPLAY", "empty"));
    TStringList s;
    s.Add("stale");
    ini.ReadSection("Main", &s);
    EXPECT_EQ(Lines(s), (std::vector<AnsiString>{"SkinName", "Model", "UnknownKey", "Logo"}));
    ini.ReadSections(&s);
    EXPECT_EQ(Lines(s), (std::vector<AnsiString>{"Main", "Display", "Empty"}));
    ini.ReadSectionValues("Main", &s);
    EXPECT_EQ(s[0], "SkinName=Test skin");
}

// An update changes that one line and keeps comments, unknown keys and
// line ends; the key keeps the case it was written with.
TEST(IniFile, WriteUpdatesTheLineInPlace) {
    const std::string path = SkinCopy("ini-update");
    const std::string before = FileBytes(path);
    TIniFile ini(path);
    ini.WriteString("MAIN", "skinname", "New name");
    ini.WriteInteger("display", "LEFT", 7);
    std::string expected = before;
    expected.replace(expected.find("SkinName = Test skin "), 21, "SkinName=New name");
    expected.replace(expected.find("left=065"), 8, "left=7");
    EXPECT_EQ(FileBytes(path), expected);
    EXPECT_EQ(ini.ReadString("Main", "UnknownKey", ""), "keep me");
}

TEST(IniFile, NewKeysAndSectionsGoAtTheEnd) {
    const std::string path = SkinCopy("ini-append");
    TIniFile ini(path);
    ini.WriteString("Main", "Author", "Me");
    ini.WriteString("Empty", "First", "1");
    ini.WriteString("Button 1", "Name", "btn");
    ini.WriteInteger("Button 1", "Left", 10);
    const std::string f = FileBytes(path);
    // After the last key of [Main], before its blank line.
    EXPECT_NE(f.find("Logo=1\r\nAuthor=Me\r\n\r\n[Display]"), std::string::npos) << f;
    // A section without keys gets it right after its header.
    EXPECT_NE(f.find("[Empty]\r\nFirst=1\r\n; only a comment"), std::string::npos) << f;
    // The new section follows the whole file, in the order of writing.
    const std::string tail = "never read\r\n[Button 1]\r\nName=btn\r\nLeft=10\r\n";
    ASSERT_GE(f.size(), tail.size());
    EXPECT_EQ(f.substr(f.size() - tail.size()), tail);
    EXPECT_TRUE(ini.SectionExists("Button 1"));
}

// A new skin file holds its sections in the order they are written.
TEST(IniFile, NewFilesUseCrLfInWritingOrder) {
    const std::string path = ScratchDir("ini-new") + "/a.csk";
    TIniFile ini(path);
    ini.WriteString("Main", "SkinName", "");
    ini.WriteString("Display", "Left", "1");
    ini.WriteString("Main", "Logo", "0");
    EXPECT_EQ(FileBytes(path), "[Main]\r\nSkinName=\r\nLogo=0\r\n[Display]\r\nLeft=1\r\n");
}

TEST(IniFile, KeepsTheFilesOwnLineEnds) {
    const std::string path = ScratchDir("ini-lf") + "/lf.ini";
    WriteFile(path, "[A]\nx=1\n[B]\ny=2"); // no line end at the end
    TIniFile ini(path);
    ini.WriteString("B", "z", "3");
    ini.WriteString("A", "x", "4");
    EXPECT_EQ(FileBytes(path), "[A]\nx=4\n[B]\ny=2\nz=3\n");
}

TEST(IniFile, EraseSectionAndDeleteKey) {
    const std::string path = SkinCopy("ini-erase");
    TIniFile ini(path);
    ini.DeleteKey("Main", "unknownkey");
    EXPECT_FALSE(ini.ValueExists("Main", "UnknownKey"));
    EXPECT_EQ(ini.ReadString("Main", "Logo", ""), "1");
    ini.EraseSection("MAIN"); // both [Main] and [main]
    TStringList s;
    ini.ReadSections(&s);
    EXPECT_EQ(Lines(s), (std::vector<AnsiString>{"Display", "Empty"}));
    EXPECT_EQ(FileBytes(path).find("; skin of a test\r\n[Display]"), 0u);
    // Nothing to delete writes nothing, and makes no file.
    TIniFile none(ScratchDir("ini-erase-none") + "/none.ini");
    none.DeleteKey("A", "b");
    none.EraseSection("A");
    EXPECT_FALSE(std::filesystem::exists(none.FileName()));
}

// Reads go through an index of the lines: after each change, what one
// object reads must be what a fresh read of the file gives.
TEST(IniFile, ReadsAfterEachWriteMatchAFreshRead) {
    const std::string path = ScratchDir("ini-index") + "/x.ini";
    WriteFile(path, "k=0\n[A]\nk=1\nK=2\n; note\n[b]\nx=3\n[a]\nk=4\nz=5\n");
    TIniFile ini(path);
    const std::function<void()> changes[] = {
        [&] { ini.WriteString("a", "K", "10"); }, // the first [A]'s first k
        [&] { ini.WriteString("A", "z", "11"); }, // new in the first [A], not the second
        [&] { ini.WriteString("C", "y", "12"); }, // a new section
        [&] { ini.WriteString("B", "w", "13"); }, // lines after it move
        [&] { ini.DeleteKey("A", "k"); },         // the second k comes to light
        [&] { ini.EraseSection("a"); },           // both headers
        [&] { ini.WriteString("A", "k", "14"); },
    };
    const auto snapshot = [](const TIniFile& f) {
        std::vector<AnsiString> seen;
        TStringList list;
        f.ReadSections(&list);
        for (const AnsiString& section : Lines(list)) {
            TStringList values;
            f.ReadSectionValues(section, &values);
            seen.push_back("[" + section + "]");
            for (const AnsiString& v : Lines(values))
                seen.push_back(v);
        }
        for (const char* key : {"k", "K", "z", "x", "w", "y"})
            for (const char* section : {"A", "b", "C"})
                seen.push_back(f.ReadString(section, key, "-"));
        return seen;
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        EXPECT_EQ(snapshot(ini), snapshot(TIniFile(path))) << "after change " << i;
    }
    EXPECT_EQ(FileBytes(path), "k=0\n[b]\nx=3\nw=13\n[C]\ny=12\n[A]\nk=14\n");
}

TEST(IniFile, SeesChangesMadeByOthers) {
    const std::string path = ScratchDir("ini-others") + "/x.ini";
    WriteFile(path, "[A]\nk=1\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
    TIniFile other(path);
    other.WriteString("A", "k", "22");
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 22);
}

// A reader of many keys holds the file: what others change meanwhile is seen
// once the hold ends; its own writes are seen at once.
TEST(IniFile, AHoldReadsTheFileAsItWasUntilItEnds) {
    const std::string path = ScratchDir("ini-hold") + "/x.ini";
    WriteFile(path, "[A]\nk=1\n");
    TIniFile ini(path);
    TIniFile other(path);
    {
        const TIniFile::THold held(ini);
        EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
        other.WriteString("A", "k", "22");
        other.WriteString("B", "n", "5");
        EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
        EXPECT_FALSE(ini.SectionExists("B"));
        ini.WriteString("A", "j", "7");
        EXPECT_EQ(ini.ReadInteger("A", "j", 0), 7);
    }
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 22);
    EXPECT_EQ(ini.ReadInteger("B", "n", 0), 5);
    EXPECT_EQ(ini.ReadInteger("A", "j", 0), 7);
}

// A value cannot add lines to the file, nor a name break its structure.
TEST(IniFile, ValuesAndNamesCannotInjectLines) {
    const std::string path = ScratchDir("ini-inject") + "/x.ini";
    TIniFile ini(path);
    ini.WriteString("A", "k", "v\r\n[B]\r\nx=1");
    EXPECT_EQ(FileBytes(path), "[A]\r\nk=v  [B]  x=1\r\n");
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_THROW(ini.WriteString("A", "a=b", "1"), Exception);
    EXPECT_THROW(ini.WriteString("A", "", "1"), Exception);
    EXPECT_THROW(ini.WriteString("A]", "k", "1"), Exception);
    EXPECT_THROW(ini.WriteString("A\n", "k", "1"), Exception);
}

TEST(IniFile, AFailedWriteRaisesAndKeepsTheFile) {
    const std::string dir = ScratchDir("ini-readonly");
    TIniFile missing(dir + "/no/folder/x.ini");
    EXPECT_THROW(missing.WriteString("A", "k", "1"), Exception);
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    const std::string path = dir + "/ro.ini";
    WriteFile(path, "[A]\r\nk=1\r\n");
    ::chmod(path.c_str(), 0444);
    ::chmod(dir.c_str(), 0555);
    TIniFile ini(path);
    EXPECT_THROW(ini.WriteString("A", "k", "2"), Exception);
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
}

TEST(IniFile, BackslashPathsAreThisMachinesPaths) {
    const std::string dir = ScratchDir("ini-backslash");
    TIniFile ini(dir + "\\Skin.csk");
    ini.WriteString("Main", "Model", "X");
    EXPECT_EQ(FileBytes(dir + "/Skin.csk"), "[Main]\r\nModel=X\r\n");
}

TEST(Registry, FilesFollowTheXdgRules) {
    TScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), "/tmp/cfg/vqcalc/registry.ini");
    config.Set("relative/cfg"); // not absolute: ignored
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (!home.empty()) {
        EXPECT_EQ(RegistryFileName(HKEY_CURRENT_USER), home + "/.config/vqcalc/registry.ini");
    }
    EXPECT_EQ(RegistryFileName(HKEY_LOCAL_MACHINE), "/etc/vqcalc/registry.ini");
}

TEST(Registry, KeysAreSectionsAndValuesAreKeys) {
    const std::string dir = ScratchDir("registry");
    SetRegistryFileName(HKEY_LOCAL_MACHINE, dir + "/machine.ini");
    SetRegistryFileName(HKEY_CURRENT_USER, dir + "/user/registry.ini");
    WriteFile(dir + "/machine.ini", "[SOFTWARE\\VQ Calculator]\r\nMainPath=/opt/vqcalc\r\n");
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        EXPECT_TRUE(reg.KeyExists("\\Software\\vq calculator"));
        EXPECT_TRUE(reg.KeyExists("\\SOFTWARE")); // a key above one in the file
        EXPECT_FALSE(reg.KeyExists("\\SOFTWARE\\VQ"));
        EXPECT_FALSE(reg.OpenKey("\\SOFTWARE\\Other", false));
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\VQ Calculator", false));
        EXPECT_TRUE(reg.ValueExists("mainpath"));
        EXPECT_EQ(reg.ReadString("MainPath"), "/opt/vqcalc");
        EXPECT_EQ(reg.ReadString("Missing"), "");
        reg.CloseKey();
        EXPECT_EQ(reg.ReadString("MainPath"), "");
        // A path without the leading "\" is taken below the open key.
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE", false));
        ASSERT_TRUE(reg.OpenKey("VQ Calculator", false));
        EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\VQ Calculator");
    }
    {
        TRegistry reg; // the current user's root by default
        EXPECT_FALSE(reg.KeyExists("\\Software\\VQ Calculator"));
        EXPECT_THROW(reg.WriteString("MainPath", "x"), Exception);
        ASSERT_TRUE(reg.OpenKey("\\Software\\VQ Calculator", true));
        reg.WriteString("MainPath", "/home/me/vq");
        EXPECT_EQ(FileBytes(dir + "/user/registry.ini"),
                  "[Software\\VQ Calculator]\r\nMainPath=/home/me/vq\r\n");
    }
    TRegistry again;
    EXPECT_TRUE(again.OpenKey("\\SOFTWARE\\VQ CALCULATOR", false));
    EXPECT_EQ(again.ReadString("mainpath"), "/home/me/vq");
    SetRegistryFileName(HKEY_LOCAL_MACHINE, "");
    SetRegistryFileName(HKEY_CURRENT_USER, "");
}

// Damaged files: each row is a file's bytes and what its reads must tell.
TEST(IniFile, DamagedFiles) {
    const std::string dir = ScratchDir("ini-damaged");
    // A byte order mark used to make "[Main]" a line of no section.
    WriteFile(dir + "/bom.csk", "\xEF\xBB\xBF[Main]\r\nModel=X\r\n");
    TIniFile bom(dir + "/bom.csk");
    EXPECT_EQ(bom.ReadString("Main", "Model", "?"), "X");
    EXPECT_FALSE(bom.Unreadable());
    // A file that is there but cannot be read used to read as a missing one.
    std::filesystem::create_directory(dir + "/folder.csk");
    TIniFile folder(dir + "/folder.csk");
    EXPECT_TRUE(folder.Unreadable());
    EXPECT_EQ(folder.ReadString("Main", "Model", "?"), "?");
    TIniFile missing(dir + "/missing.csk");
    EXPECT_FALSE(missing.Unreadable());
}

// An unreadable registry file used to say that the key was not found.
TEST(Registry, AnUnreadableFileRaisesNamingIt) {
    const std::string dir = ScratchDir("registry-unreadable");
    std::filesystem::create_directory(dir + "/registry.ini");
    SetRegistryFileName(HKEY_LOCAL_MACHINE, dir + "/registry.ini");
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    try {
        reg.KeyExists("\\SOFTWARE\\VQ Calculator");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "The registry file " + dir + "/registry.ini can't be read!");
    }
    EXPECT_THROW(reg.OpenKey("\\SOFTWARE\\VQ Calculator", false), Exception);
    SetRegistryFileName(HKEY_LOCAL_MACHINE, "");
}

// Each survived a fault put into the reader or the writer.
TEST(IniFile, ARepeatedKeyIsItsFirstCopyAndACommentIsNoKey) {
    const std::string path = ScratchDir("ini-repeated") + "/r.ini";
    WriteFile(path, "[S]\r\nk=1\r\n; a=b\r\nK=2\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", "?"), "1");
    EXPECT_EQ(ini.ReadString("S", "; a", "?"), "?");
    TStringList keys;
    ini.ReadSection("S", &keys);
    EXPECT_EQ(Lines(keys), (std::vector<AnsiString>{"k", "K"}));
    ini.WriteString("s", "K", "9");
    EXPECT_EQ(FileBytes(path), "[S]\r\nk=9\r\n; a=b\r\nK=2\r\n");

    // A section of many keys is looked up through a map: the same rule.
    std::string many = "[S]\r\n";
    for (int i = 0; i < 40; ++i)
        many += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    WriteFile(path, many + "K7=again\r\n");
    EXPECT_EQ(TIniFile(path).ReadString("S", "k7", "?"), "7");
    TIniFile(path).WriteString("S", "k7", "seven");
    EXPECT_EQ(TIniFile(path).ReadString("S", "K7", "?"), "seven");
    EXPECT_NE(FileBytes(path).find("K7=again"), std::string::npos);
}

// The text built in memory is the file that the same writes give.
TEST(MemIniFile, BuildsWhatTheFileWritesGive) {
    const std::string path = ScratchDir("ini-mem") + "/m.ini";
    TIniFile file(path);
    TMemIniFile mem;
    const char* const writes[][3] = {
        {"Main", "SkinName", "One"},    {"Display", "Left", "1"},    {"main", "Author", "Me "},
        {"Button 1", "Name", "B"},      {"MAIN", "skinname", "Two"}, {"Display", "Top", "2"},
        {"Button 2", "Name", "C\r\nD"}, {"button 1", "Kind", "0"},
    };
    for (const auto& w : writes) {
        file.WriteString(w[0], w[1], w[2]);
        mem.WriteString(w[0], w[1], w[2]);
    }
    EXPECT_EQ(mem.Text(), FileBytes(path));
    EXPECT_EQ(mem.ReadString("Main", "Author", "?"), "Me");
    EXPECT_EQ(mem.ReadString("BUTTON 1", "kind", "?"), "0");
    EXPECT_THROW(mem.WriteString("A]", "k", "v"), Exception);
    EXPECT_THROW(mem.WriteString("A", "k=v", "v"), Exception);
}
