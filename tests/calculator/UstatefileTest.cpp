// The state file's frame: header, block order, empty blocks of absent
// owners, damaged files kept aside, failed saves, and the window's place.

#include "calculator/Ustatefile.h"

#include "platform/ByteStream.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

std::string Int32(std::int32_t v) {
    std::vector<std::uint8_t> out;
    PutInt32LE(out, v);
    return std::string(out.begin(), out.end());
}

// A block owner that writes its tag and one int32, and reads them back,
// failing on a wrong tag or a short read; it records what it read.
struct TFakeBlock {
    std::string Tag;
    std::int32_t Value = 0;
    std::int32_t ReadValue = -1;
    int Loads = 0;

    TStateBlock Block() {
        TStateBlock b;
        b.Save = [this](TByteStream* f) {
            f->Write(Tag.data(), Tag.size());
            return WriteInt32(*f, Value) ? 0 : 1;
        };
        b.Load = [this](TByteStream* f) {
            ++Loads;
            std::string tag(Tag.size(), '\0');
            if (f->Read(&tag[0], tag.size()) != tag.size() || tag != Tag) return 1;
            return ReadInt32(*f, ReadValue) ? 0 : 1;
        };
        return b;
    }
};

struct TFakeParts {
    TFakeBlock Algebra{"Algebra", 11};
    TFakeBlock Stack{"Stack", 22};
    TFakeBlock History{"History", 33};
    TStateParts Parts() { return {Algebra.Block(), Stack.Block(), History.Block()}; }
};

const TStateHeader kHeader{3, 1, 0, 7, 1, -20, 640};

TEST(StateFile, HeaderBytesAndEmptyBlocksOfAbsentOwners) {
    const std::string bytes = BuildState(kHeader, TStateParts{});
    const std::string want = Int32(3) + Int32(1) + Int32(0) + Int32(7) + Int32(1) + Int32(-20) +
                             Int32(640) + "Algebra" + Int32(0) + Int32(0) + "Stack" + Int32(0) +
                             "History" + Int32(0);
    EXPECT_EQ(bytes, want);
}

TEST(StateFile, BlocksWriteAndReadInOrderAfterTheHeader) {
    TFakeParts parts;
    const std::string bytes = BuildState(kHeader, parts.Parts());
    EXPECT_EQ(bytes.substr(kStateHeaderSize, 7), "Algebra");

    TFakeParts again;
    std::vector<int> loadsWhenHeaderCame;
    TStateHeader got;
    const TStateRead read = ReadState(bytes, again.Parts(), [&](const TStateHeader& h) {
        got = h;
        loadsWhenHeaderCame.push_back(again.Algebra.Loads);
    });
    EXPECT_TRUE(read.Found);
    EXPECT_FALSE(read.Damaged);
    EXPECT_EQ(got.Precision, 7);
    EXPECT_EQ(got.Left, -20);
    EXPECT_EQ(got.Top, 640);
    // The header comes before any block, so their texts see its precision.
    EXPECT_EQ(loadsWhenHeaderCame, std::vector<int>{0});
    EXPECT_EQ(again.Algebra.ReadValue, 11);
    EXPECT_EQ(again.Stack.ReadValue, 22);
    EXPECT_EQ(again.History.ReadValue, 33);
}

TEST(StateFile, ADamagedBlockEndsOnlyItself) {
    TFakeParts parts;
    std::string bytes = BuildState(kHeader, parts.Parts());
    bytes[kStateHeaderSize] = 'X'; // "Xlgebra"
    TFakeParts again;
    const TStateRead read = ReadState(bytes, again.Parts(), nullptr);
    EXPECT_TRUE(read.Damaged);
    // Each block still had its turn, from where the one before stopped.
    EXPECT_EQ(again.Algebra.Loads, 1);
    EXPECT_EQ(again.Stack.Loads, 1);
    EXPECT_EQ(again.History.Loads, 1);
}

TEST(StateFile, EveryPrefixOfAFileReads) {
    TFakeParts parts;
    const std::string bytes = BuildState(kHeader, parts.Parts());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TFakeParts again;
        bool headerSeen = false;
        const TStateRead read = ReadState(bytes.substr(0, n), again.Parts(),
                                          [&](const TStateHeader&) { headerSeen = true; });
        EXPECT_TRUE(read.Damaged) << n;
        // A short header is ignored whole: the skin's start values stay.
        EXPECT_EQ(headerSeen, n >= std::size_t(kStateHeaderSize)) << n;
    }
}

// A random file's "settings" put the window on top (any non-zero flag) and
// nothing said which values were not the file's.
TEST(StateFile, ValuesOutsideTheirTablesKeepTheFallbackAndAreNamed) {
    const TStateHeader fallback{0, 3, 1, 5, 0, 0, 0};
    struct TRow {
        TStateHeader Read;
        TStateHeader Want;
        std::vector<AnsiString> Replaced;
    } rows[] = {
        {{2, 5, 0, 9, 1, 1, 2}, {2, 5, 0, 9, 1, 1, 2}, {}},
        {{4, 2, 2, 10, 7, 1, 2},
         {0, 3, 1, 5, 0, 1, 2},
         {"base", "mode", "angle", "precision", "stay on top"}},
        {{-1, 6, -1, -1, 0, 1, 2}, {0, 3, 1, 5, 0, 1, 2}, {"base", "mode", "angle", "precision"}},
        {{1, 1, 1, 1, -1, 0, 487}, {1, 1, 1, 1, 0, 0, 487}, {"stay on top"}},
    };
    for (const TRow& r : rows) {
        std::vector<AnsiString> replaced;
        const TStateHeader h = SanitizedHeader(r.Read, fallback, &replaced);
        EXPECT_EQ(h.Base, r.Want.Base);
        EXPECT_EQ(h.Mode, r.Want.Mode);
        EXPECT_EQ(h.Angle, r.Want.Angle);
        EXPECT_EQ(h.Precision, r.Want.Precision);
        EXPECT_EQ(h.StayOnTop, r.Want.StayOnTop);
        EXPECT_EQ(replaced, r.Replaced);
    }
}

TEST(StateFile, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string dir = ScratchDir("statefile1");
    const std::string path = dir + "/vqcalc.dat";
    ASSERT_TRUE(WriteWholeFile(path, "old"));
    TScopedMessageRecorder messages;
    TFakeParts parts;
    EXPECT_FALSE(SaveStateFile(path, kHeader, parts.Parts(),
                               [](const std::string&, const std::string&) { return false; }));
    EXPECT_EQ(FileBytes(path), "old");
    // The system's words, then the file and why.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], "Error saving state!\nThe state file " + path +
                                          " could not be written: the file could not be written.");
    ASSERT_NE(messages.Last(TMessageRecorder::rkMessageBox), nullptr);
    EXPECT_EQ(messages.Last(TMessageRecorder::rkMessageBox)->Caption, "Error!");

    EXPECT_TRUE(SaveStateFile(path, kHeader, parts.Parts()));
    EXPECT_EQ(FileBytes(path), BuildState(kHeader, parts.Parts()));
}

TEST(StateFile, ADamagedFileIsKeptAsBad) {
    const std::string dir = ScratchDir("statefile2");
    const std::string path = dir + "/vqcalc.dat";
    TFakeParts parts;
    std::string bytes = BuildState(kHeader, parts.Parts());
    bytes[kStateHeaderSize + 7 + 4] = 'X'; // "Xtack"
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    TFakeParts again;
    const TStateRead read = LoadStateFile(path, again.Parts(), nullptr);
    EXPECT_TRUE(read.Damaged);
    EXPECT_EQ(again.Algebra.ReadValue, 11); // read before the damage, kept
    EXPECT_EQ(FileBytes(path + ".bad"), bytes);
}

// Without a copy aside, the next close would have replaced the only copy of
// the damaged file's intact blocks.
TEST(StateFile, ADamagedFileThatCannotBeKeptAsideIsKeptInPlace) {
    const std::string dir = ScratchDir("statefile4");
    const std::string path = dir + "/vqcalc.dat";
    TFakeParts parts;
    const std::string bytes = BuildState(kHeader, parts.Parts()).substr(0, 40);
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    TScopedFileFault fault([](TFileStep step, const std::string&) {
        return step == TFileStep::CreateTemporary ? ENOSPC : 0;
    });
    TFakeParts again;
    const TStateRead read = LoadStateFile(path, again.Parts(), nullptr);
    fault.End();
    EXPECT_TRUE(read.Damaged);
    EXPECT_TRUE(read.BadCopy.empty());
    EXPECT_TRUE(read.KeepFile());
    const AnsiString report = StateReport(path, read, again.Parts());
    EXPECT_NE(report.find("could not be kept as " + path + ".bad (No space left on device)"),
              AnsiString::npos)
        << report;
    EXPECT_NE(report.find("not overwritten"), AnsiString::npos) << report;
    EXPECT_FALSE(std::ifstream(path + ".bad").good());
}

// With .bad missing and .bad.1 to .bad.4 there, a new damaged load moved
// every copy one on and lost the oldest, though .bad was free.
TEST(StateFile, BadCopiesShiftOnlyAsFarAsTheFirstFreeNumber) {
    const struct {
        const char* Name;
        std::vector<int> There; // 0 is ".bad", n ".bad.n"
        std::vector<int> Moved; // the copies that moved one number on
    } rows[] = {
        {".bad missing, .bad.1 to .bad.4 there", {1, 2, 3, 4}, {}},
        {".bad and .bad.1 there, .bad.2 free", {0, 1, 3, 4}, {0, 1}},
        {"all five there: the oldest goes", {0, 1, 2, 3, 4}, {0, 1, 2, 3}},
        {"none there", {}, {}},
    };
    const auto name = [](const std::string& path, int n) {
        return n == 0 ? path + ".bad" : path + ".bad." + std::to_string(n);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string dir = ScratchDir("statefile-shift");
        const std::string path = dir + "/vqcalc.dat";
        for (const int n : row.There)
            ASSERT_TRUE(WriteWholeFile(name(path, n), "copy " + std::to_string(n)));
        const std::string damaged = BuildState(kHeader, TFakeParts().Parts()).substr(0, 10);
        ASSERT_TRUE(WriteWholeFile(path, damaged));
        TFakeParts parts;
        const TStateRead read = LoadStateFile(path, parts.Parts(), nullptr);
        EXPECT_EQ(read.BadCopy, path + ".bad");
        EXPECT_EQ(FileBytes(path + ".bad"), damaged);
        const auto moved = [&row](int n) {
            return std::find(row.Moved.begin(), row.Moved.end(), n) != row.Moved.end();
        };
        for (const int n : row.There) {
            const int now = moved(n) ? n + 1 : moved(n - 1) ? -1 : n; // -1: taken over
            if (now >= 0) {
                EXPECT_EQ(FileBytes(name(path, now)), "copy " + std::to_string(n)) << n;
            }
        }
        EXPECT_FALSE(std::filesystem::exists(name(path, BadCopies)));
    }
}

// A skin folder that refuses files (tests run as root: the file layer's
// fault stands in for the permissions).
TFileFault RefusingFolder(const std::string& folder, int error = EACCES) {
    return [folder, error](TFileStep step, const std::string& path) {
        return step == TFileStep::CreateTemporary && path.rfind(folder + "/", 0) == 0 ? error : 0;
    };
}

// The data folder of every install was named by the skin folder's last
// name alone: two installs' Default skins shared one state, and the second
// was refused as "in use". An XDG_DATA_HOME outside code page 1250 became
// "??".
TEST(StatePlace, TheDataFolderIsTheInstallsOwnUnderXdgDataHomeElseTheHomesLocalShare) {
    TScopedEnv xdg("XDG_DATA_HOME", "/data/home");
    TScopedEnv home("HOME", "/home/someone");
    const std::string opt = DataFolderStatePath("/opt/vqcalc/Skins/Default");
    const std::string prefix = "/data/home/vqcalc/Skins/Default-";
    ASSERT_EQ(opt.rfind(prefix, 0), 0u) << opt;
    const std::string digest = opt.substr(prefix.size(), opt.size() - prefix.size() - 11);
    EXPECT_EQ(opt.substr(prefix.size() + digest.size()), "/vqcalc.dat") << opt;
    EXPECT_EQ(digest.size(), 12u) << opt;
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << opt;
    // One folder however it is written; another install, another folder.
    EXPECT_EQ(DataFolderStatePath("/opt/vqcalc/Skins/Default/"), opt);
    EXPECT_EQ(DataFolderStatePath("/opt/vqcalc/Skins/./Default"), opt);
    EXPECT_NE(DataFolderStatePath("/srv/vqcalc/Skins/Default"), opt);
    EXPECT_EQ(
        DataFolderStatePath("/opt/vqcalc/Skins/Blue").rfind("/data/home/vqcalc/Skins/Blue-", 0),
        0u);
    // The bytes of the data folder as the file system has them.
    {
        TScopedEnv foreign("XDG_DATA_HOME", "/data/\xE6\x97\xA5\xE6\x9C\xAC");
        EXPECT_EQ(DataFolderStatePath("/opt/vqcalc/Skins/Default"),
                  "/data/\xE6\x97\xA5\xE6\x9C\xAC/vqcalc/Skins/Default-" + digest + "/vqcalc.dat");
    }
    for (const char* notAbsolute : {"relative/is/ignored", ""}) {
        TScopedEnv relative("XDG_DATA_HOME", notAbsolute);
        EXPECT_EQ(DataFolderStatePath("/opt/vqcalc/Skins/Default"),
                  "/home/someone/.local/share/vqcalc/Skins/Default-" + digest + "/vqcalc.dat");
    }
}

// Two installs whose skin folders have one name shared one data-folder
// state: the second started with the first one's history, and run
// together the second was refused as "in use".
TEST(StatePlace, TwoInstallsWithSkinFoldersOfOneNameKeepTwoStates) {
    const std::string root = ScratchDir("stateplace-two-installs");
    TScopedEnv data("XDG_DATA_HOME", root + "/data");
    const std::string first = root + "/one/Skins/Default", second = root + "/two/Skins/Default";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    TScopedFileFault fault([first, second](TFileStep step, const std::string& path) {
        return RefusingFolder(first)(step, path) | RefusingFolder(second)(step, path);
    });
    TScopedMessageRecorder messages;
    TFakeParts one, two;
    two.History.Value = 44;
    {
        TStatePlace a, b;
        ASSERT_EQ(a.Open(first), lrAcquired);
        ASSERT_EQ(b.Open(second), lrAcquired) << "refused as in use";
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_TRUE(a.Save(kHeader, one.Parts()));
        EXPECT_TRUE(b.Save(kHeader, two.Parts()));
    }
    TStatePlace a, b;
    ASSERT_EQ(a.Open(first), lrAcquired);
    ASSERT_EQ(b.Open(second), lrAcquired);
    EXPECT_EQ(FileBytes(a.ReadPath()), BuildState(kHeader, one.Parts()));
    EXPECT_EQ(FileBytes(b.ReadPath()), BuildState(kHeader, two.Parts()));
}

// A skin folder that refuses files keeps the state in the data folder,
// says where once in a note (no error: the state is whole), and the next
// start reads it from there.
TEST(StatePlace, ASkinFolderThatCantTakeTheFileKeepsItInTheDataFolder) {
    const std::string root = ScratchDir("stateplace-readonly");
    const std::string skin = root + "/Skins/Mine";
    std::filesystem::create_directories(skin);
    TScopedEnv data("XDG_DATA_HOME", root + "/data");
    const std::string dataFile = DataFolderStatePath(skin);
    TFakeParts parts;
    {
        TScopedFileFault fault(RefusingFolder(skin));
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            TScopedMessageRecorder messages;
            TStatePlace place;
            ASSERT_EQ(place.Open(skin), lrAcquired);
            EXPECT_TRUE(place.InDataFolder());
            EXPECT_EQ(place.Path(), dataFile);
            EXPECT_TRUE(place.Save(kHeader, parts.Parts()));
            EXPECT_TRUE(place.Save(kHeader, parts.Parts())); // the session's end, then the close
            EXPECT_EQ(FileBytes(dataFile), BuildState(kHeader, parts.Parts()));
            if (run == 0) {
                ASSERT_EQ(messages.Entries.size(), 1u);
                const TMessageRecorder::TEntry& note = messages.Entries[0];
                EXPECT_EQ(note.Text, "The state was kept in " + dataFile + ".\nThe skin folder " +
                                         skin +
                                         " can't take the state file: Permission denied. The "
                                         "calculator reads it from there while the skin folder "
                                         "can't take it.");
                EXPECT_EQ(note.Caption, "State file");
                EXPECT_EQ(note.Flags, unsigned(MB_ICONINFORMATION));
            } else {
                EXPECT_TRUE(messages.Messages().empty()); // said once
            }
            // Another calculator on the same data folder is told it is taken.
            TStatePlace second;
            EXPECT_EQ(second.Open(skin), lrTaken);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(skin + "/vqcalc.dat"));
    // A skin folder that takes the file again is the first place again.
    TStatePlace place;
    ASSERT_EQ(place.Open(skin), lrAcquired);
    EXPECT_FALSE(place.InDataFolder());
    EXPECT_EQ(place.Path(), skin + "/vqcalc.dat");
}

// A skin folder that held a vqcalc.dat and became read-only started empty
// (only the data folder's file was read), and once it took files again the
// data folder's newer state was ignored.
TEST(StatePlace, AReadOnlySkinFolderNeverHidesTheStateItHolds) {
    const std::string root = ScratchDir("stateplace-both-ways");
    const std::string skin = root + "/Skins/Default";
    std::filesystem::create_directories(skin);
    TScopedEnv data("XDG_DATA_HOME", root + "/data");
    const std::string skinFile = skin + "/vqcalc.dat", dataFile = DataFolderStatePath(skin);
    TScopedMessageRecorder messages;
    TFakeParts writable, readOnly, again;
    readOnly.History.Value = 44;
    again.History.Value = 55;
    const auto session = [&](bool refused, const std::string& wantRead, TFakeParts& parts) {
        std::unique_ptr<TScopedFileFault> fault;
        if (refused) fault = std::make_unique<TScopedFileFault>(RefusingFolder(skin));
        TStatePlace place;
        EXPECT_EQ(place.Open(skin), lrAcquired);
        EXPECT_EQ(place.ReadPath(), wantRead);
        EXPECT_TRUE(place.Save(kHeader, parts.Parts()));
    };
    // 1. Written while the folder takes it; read-only: the skin folder's
    //    file is read, its state moves to the data folder at the close.
    session(false, skinFile, writable);
    session(true, skinFile, readOnly);
    EXPECT_EQ(FileBytes(skinFile), BuildState(kHeader, writable.Parts())); // never touched
    EXPECT_EQ(FileBytes(dataFile), BuildState(kHeader, readOnly.Parts()));
    // 2. Still read-only: the data folder's file first, also when the skin
    //    folder's is newer (a shared install's own file never overrides a
    //    user's session).
    std::filesystem::last_write_time(skinFile, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::hours(1));
    session(true, dataFile, readOnly);
    std::filesystem::last_write_time(skinFile, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(1));
    // 3. Writable again: the newer, the data folder's, is read; once the
    //    skin folder's is written, the data folder's copy goes.
    session(false, dataFile, again);
    EXPECT_EQ(FileBytes(skinFile), BuildState(kHeader, again.Parts()));
    EXPECT_FALSE(std::filesystem::exists(dataFile));
    session(false, skinFile, again);
    // 4. Writable, and the skin folder's file the newer: it is read, and
    //    the older copy in the data folder goes at the close.
    ASSERT_TRUE(WriteWholeFile(dataFile, "older"));
    std::filesystem::last_write_time(dataFile, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(2));
    session(false, skinFile, again);
    EXPECT_FALSE(std::filesystem::exists(dataFile));
    // 5. A damaged file in the read-only skin folder is kept aside in the
    //    data folder, as beside it in a writable one.
    ASSERT_TRUE(WriteWholeFile(skinFile, "damaged"));
    {
        TScopedFileFault fault(RefusingFolder(skin));
        TStatePlace place;
        ASSERT_EQ(place.Open(skin), lrAcquired);
        EXPECT_TRUE(place.SaveLeavesFileRead());
        TFakeParts parts;
        const TStateRead read =
            LoadNativeStateFile(place.ReadPath(), place.BadCopyPath(), parts.Parts(), nullptr);
        EXPECT_TRUE(read.Damaged);
        EXPECT_EQ(read.BadCopy, dataFile + ".bad");
        EXPECT_EQ(FileBytes(dataFile + ".bad"), "damaged");
        const AnsiString report = StateReport(skinFile, read, parts.Parts());
        EXPECT_NE(report.find("The damaged file was kept as " + dataFile + ".bad."),
                  AnsiString::npos)
            << report;
    }
    // Only the data folder's copy is ever removed.
    EXPECT_EQ(FileBytes(skinFile), "damaged");
}

// A skin folder that stops taking files during the run: the close's note
// says what failed and where the state went, once a run, though both the
// session's end and the close save; a disk that is full is only said.
TEST(StatePlace, ASaveRefusedAtTheCloseGoesToTheDataFolderAndSaysWhereOnce) {
    const std::string root = ScratchDir("stateplace-refused");
    const std::string skin = root + "/Skins/Mine";
    std::filesystem::create_directories(skin);
    TScopedEnv data("XDG_DATA_HOME", root + "/data");
    const std::string dataFile = DataFolderStatePath(skin);
    TFakeParts parts;
    TStatePlace place;
    ASSERT_EQ(place.Open(skin), lrAcquired);
    ASSERT_FALSE(place.InDataFolder());
    TStatePlace second;
    EXPECT_EQ(second.Open(skin), lrTaken);
    {
        TScopedMessageRecorder messages;
        {
            TScopedFileFault fault([](TFileStep step, const std::string&) {
                return step == TFileStep::Write ? ENOSPC : 0;
            });
            EXPECT_FALSE(place.Save(kHeader, parts.Parts()));
        }
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0], "Error saving state!\nThe state file " + skin +
                                              "/vqcalc.dat could not be written: No space left on "
                                              "device.");
        EXPECT_FALSE(std::filesystem::exists(dataFile));
    }
    {
        TScopedMessageRecorder messages;
        {
            TScopedFileFault fault(RefusingFolder(skin, EROFS));
            EXPECT_TRUE(place.Save(kHeader, parts.Parts())); // the session's end
            EXPECT_TRUE(place.Save(kHeader, parts.Parts())); // the close
        }
        ASSERT_EQ(messages.Entries.size(), 1u);
        EXPECT_EQ(messages.Entries[0].Text,
                  "The state was kept in " + dataFile + ".\nThe state file " + skin +
                      "/vqcalc.dat could not be written: Read-only file system. The calculator "
                      "reads it from there while the skin folder can't take it.");
        EXPECT_EQ(messages.Entries[0].Caption, "State file");
        EXPECT_EQ(FileBytes(dataFile), BuildState(kHeader, parts.Parts()));
    }
    {
        TScopedMessageRecorder messages;
        {
            TScopedFileFault fault([](TFileStep step, const std::string&) {
                return step == TFileStep::CreateTemporary ? EACCES : 0;
            });
            EXPECT_FALSE(place.Save(kHeader, parts.Parts()));
        }
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_NE(messages.Messages()[0].find("\nNor could it be kept in " + dataFile +
                                              ": Permission denied."),
                  AnsiString::npos)
            << messages.Messages()[0];
    }
}

// With the data folder unmakable too, the message said "No such file or
// directory" for the state file, where the cause was "Permission denied"
// making the folder. Run as nobody, in a child of its own, so that the
// permissions are real.
TEST(StatePlaceDeathTest, AnUnmakableDataFolderIsTheReasonGiven) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (::geteuid() != 0) GTEST_SKIP() << "only root can drop to nobody";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    // The root of a scratch folder nobody may pass but not write.
    const std::string root = ScratchDir("stateplace-unmakable");
    for (std::filesystem::path p = root; p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            GTEST_SKIP() << "nobody cannot reach " << p;
    }
    const std::string skin = root + "/Skins/Default";
    std::filesystem::create_directories(skin);
    ::chmod(root.c_str(), 0755);
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    EXPECT_EXIT(
        {
            TScopedEnv data("XDG_DATA_HOME", root + "/data");
            if (::setgid(gid) != 0 || ::setuid(uid) != 0) std::exit(2);
            TScopedMessageRecorder messages;
            TStatePlace place;
            place.Open(skin);
            TFakeParts parts;
            const bool saved = place.Save(kHeader, parts.Parts());
            for (const AnsiString& m : messages.Messages())
                std::fprintf(stderr, "[%s]\n", m.c_str());
            std::exit(saved ? 1 : 0);
        },
        testing::ExitedWithCode(0),
        "\\[Error saving state!\nThe skin folder [^\n]* can't take the state file: Permission "
        "denied.\nNor could the folder [^\n]*/data/vqcalc/Skins/Default-[0-9a-f]+ be made to "
        "keep it: Permission denied.\\]");
}

// A write killed between its temporary and its rename left .vq….tmp beside
// the state file for good, one more with each crash. The start removes
// those of a few minutes ago, and nothing else.
TEST(StatePlace, TheStartRemovesWhatACrashLeftOfAWriteAndNothingElse) {
    const std::string root = ScratchDir("stateplace-leftovers");
    TScopedEnv data("XDG_DATA_HOME", root + "/data");
    const std::string skin = root + "/Skins/Default";
    std::filesystem::create_directories(skin);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(30);
    const struct {
        const char* Name;
        bool Old;
        bool Goes;
    } rows[] = {
        {".vqAbCdE12345.tmp", true, true},   // a crash's
        {".vqZz0000000z.tmp", false, false}, // a write in progress
        {".vqAbCdE1234.tmp", true, false},   // another program's: not our length
        {".vqAbCdE12345.tmp~", true, false}, // a user's copy
        {".vqAbCd-12345.tmp", true, false},  // not our letters
        {"vqcalc.dat.tmp~", true, false},    // the old name, another program's
        {".xyAbCdE12345.tmp", true, false},
    };
    for (const auto& row : rows) {
        WriteFileBytes(skin + "/" + row.Name, "left");
        if (row.Old) std::filesystem::last_write_time(skin + "/" + row.Name, old);
    }
    // A folder under our name, and a file with a second name (one kept
    // under a temporary name while its writer runs), are no leftovers.
    std::filesystem::create_directory(skin + "/.vqFOLDER0000.tmp");
    std::filesystem::last_write_time(skin + "/.vqFOLDER0000.tmp", old);
    WriteFileBytes(skin + "/Face.bmp", "picture");
    std::filesystem::create_hard_link(skin + "/Face.bmp", skin + "/.vqLINKED0000.tmp");
    std::filesystem::last_write_time(skin + "/Face.bmp", old);
    {
        TStatePlace place;
        ASSERT_EQ(place.Open(skin), lrAcquired);
    }
    for (const auto& row : rows)
        EXPECT_EQ(std::filesystem::exists(skin + "/" + row.Name), !row.Goes) << row.Name;
    EXPECT_TRUE(std::filesystem::is_directory(skin + "/.vqFOLDER0000.tmp"));
    EXPECT_TRUE(std::filesystem::exists(skin + "/.vqLINKED0000.tmp"));
    // A skin folder that can't take the file: the data folder's, which is
    // written, under its lock.
    const std::string dataFolder =
        std::filesystem::path(DataFolderStatePath(skin)).parent_path().string();
    std::filesystem::create_directories(dataFolder);
    WriteFileBytes(dataFolder + "/.vqAbCdE12345.tmp", "left");
    std::filesystem::last_write_time(dataFolder + "/.vqAbCdE12345.tmp", old);
    TScopedFileFault fault(RefusingFolder(skin));
    TStatePlace place;
    ASSERT_EQ(place.Open(skin), lrAcquired);
    EXPECT_FALSE(std::filesystem::exists(dataFolder + "/.vqAbCdE12345.tmp"));
}

TEST(StateFile, NoFileChangesNothing) {
    const std::string dir = ScratchDir("statefile3");
    TFakeParts parts;
    bool headerSeen = false;
    const TStateRead read = LoadStateFile(dir + "/vqcalc.dat", parts.Parts(),
                                          [&](const TStateHeader&) { headerSeen = true; });
    EXPECT_FALSE(read.Found);
    EXPECT_FALSE(headerSeen);
    EXPECT_EQ(parts.Algebra.Loads, 0);
}

// A window closed at another scale factor ran 212 pixels off the bottom of
// the screen, and one with a 32 x 32 corner on a screen stayed there.
TEST(StateFile, TheWindowIsPlacedWhollyOnTheScreens) {
    const std::vector<TScreenArea> screens = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    struct TRow {
        int Left, Top, WantLeft, WantTop;
    } rows[] = {
        {100, 100, 100, 100},   // on the first screen
        {2000, 500, 2000, 500}, // on the second
        {1100, 100, 1100, 100}, // across both, all of it shown
        {-5000, 100, 0, 100},   // far left of every screen
        {1000, 3000, 860, 624}, // below them: into the first screen
        {100, 836, 100, 624},   // 212 pixels below the first screen's bottom
        {2000, 900, 2000, 680}, // mostly on the second, its bottom off it
        {-388, -368, 0, 0},     // a corner shows
        {-399, 10, 0, 10},      // less than 32 pixels wide shows
    };
    for (const TRow& r : rows) {
        int left = r.Left, top = r.Top;
        PlaceOnScreens(left, top, 420, 400, screens);
        EXPECT_EQ(left, r.WantLeft) << r.Left << "," << r.Top;
        EXPECT_EQ(top, r.WantTop) << r.Left << "," << r.Top;
    }
    // Larger than the screen: its top-left corner on it.
    int left = 500, top = -50;
    PlaceOnScreens(left, top, 2000, 1200, {{0, 0, 1280, 1024}});
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
}

} // namespace
