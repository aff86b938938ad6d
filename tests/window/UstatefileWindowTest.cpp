// The state file through the real window: what was computed and set in one
// run is there again in the next.

#include "window/FMainFrm.h"

#include "calculator/Ucalcalg.h"
#include "calculator/Ucalchist.h"
#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcrpn.h"
#include "calculator/Uparser.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "skin/Uactions.h"
#include "tests/TestSupport.h"
#include "tests/window/WindowRig.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Type(TCalc& calc, Qt::Key key, const char* text) {
    TypeKey(calc, key, Qt::KeypadModifier, text);
}

struct TRestartRig {
    TRestartRig() : Base(CopyDefaultSkin("state-restart")) {}
    // The window, with what it posts at its first activation done.
    std::unique_ptr<TCalc> Start() {
        auto calc = StartCalc(Base, Machine);
        QCoreApplication::processEvents();
        return calc;
    }
    std::string StatePath() const { return Base + "/Skins/Default/vqcalc.dat"; }
    // The names in the skin folder, hidden ones too, sorted.
    std::vector<std::string> SkinFolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Base + "/Skins/Default"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A state file of four history entries, one stack item and a variable.
    std::string WriteState() {
        auto calc = Start();
        TCalcParser* parser =
            static_cast<TCalcAlg*>(calc->Dispatcher().Screen(scAlg))->GetCalcParser();
        for (const char* line : {"x:=2", "1+1", "2*3", "10-4"})
            parser->Evaluate(line);
        calc->Dispatcher().SetMode(mdRPN);
        Type(*calc, Qt::Key_4, "4");
        Type(*calc, Qt::Key_Enter, "\r");
        calc.reset();
        return ExpectFileBytes(StatePath());
    }
    // What the state file said (the offscreen platform has no hot key,
    // which says so too).
    std::vector<AnsiString> StateMessages() const {
        std::vector<AnsiString> said;
        for (const AnsiString& m : Recorder.Messages())
            if (m.find("HotKey") == AnsiString::npos) said.push_back(m);
        return said;
    }
    TScopedMessageRecorder Recorder;
    TSystemStartEnvironment Machine;
    std::string Base;
};

TEST(StateFileWindow, WhatWasComputedAndSetComesBackAfterARestart) {
    TRestartRig rig;
    {
        auto calc = rig.Start();
        ASSERT_TRUE(calc->Started());
        // 2+3 Enter in the algebraic screen.
        Type(*calc, Qt::Key_2, "2");
        Type(*calc, Qt::Key_Plus, "+");
        Type(*calc, Qt::Key_3, "3");
        Type(*calc, Qt::Key_Enter, "\r");
        // 7 Enter 8 Enter in the RPN screen, which stays the mode.
        calc->Dispatcher().SetMode(mdRPN);
        Type(*calc, Qt::Key_7, "7");
        Type(*calc, Qt::Key_Enter, "\r");
        Type(*calc, Qt::Key_8, "8");
        Type(*calc, Qt::Key_Enter, "\r");
        calc->Dispatcher().SetPrecision(3);
        calc->move(40, 30);
    } // closing writes the state file
    EXPECT_TRUE(fs::exists(rig.Base + "/Skins/Default/vqcalc.dat"));

    auto calc = rig.Start();
    ASSERT_TRUE(calc->Started());
    EXPECT_EQ(calc->Dispatcher().Mode(), mdRPN);
    EXPECT_EQ(calc->Dispatcher().CurrentScreen(), calc->Dispatcher().Screen(scRPN));
    EXPECT_EQ(calc->Dispatcher().Precision(), 3);
    EXPECT_EQ(calc->pos(), QPoint(40, 30));
    const TMathStack& stack = static_cast<TCalcRPN*>(calc->Dispatcher().Screen(scRPN))->GetStack();
    ASSERT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.GetString(0), "8");
    EXPECT_EQ(stack.GetString(1), "7");
    const TCalcHistory* history = calc->Dispatcher().Screen(scAlg)->GetHistoryLink()->GetHistory();
    ASSERT_EQ(history->EntryCount(), 1);
    EXPECT_EQ(history->GetStrings()[0], "5");
    EXPECT_EQ(history->GetStrings()[1], "2+3");
    EXPECT_EQ(rig.StateMessages(), std::vector<AnsiString>{});
}

// A vector of 90 non-integer elements: its picture is wider than any other
// result's.
AnsiString LongVector() {
    AnsiString text = "[";
    for (int i = 0; i < 90; ++i)
        text += i ? ",1/7" : "1/7";
    return text + "]";
}

// The reader refused the long vector's picture, which the writer had kept,
// and lost that entry and every newer one.
TEST(StateFileWindow, AHistoryWithAVeryWideResultComesBackWhole) {
    TRestartRig rig;
    const std::vector<AnsiString> lines{"1+1", LongVector(), "2*3", "10-4"};
    {
        auto calc = rig.Start();
        ASSERT_TRUE(calc->Started());
        TCalcParser* parser =
            static_cast<TCalcAlg*>(calc->Dispatcher().Screen(scAlg))->GetCalcParser();
        for (const AnsiString& line : lines) {
            parser->Evaluate(line);
            ASSERT_FALSE(parser->HasError()) << line << ": " << parser->ErrorText();
        }
        EXPECT_GT(parser->GetHistory()->GetImages().Get(4)->GetWidth(), 8192);
    }
    auto calc = rig.Start();
    ASSERT_TRUE(calc->Started());
    const TCalcHistory* history = calc->Dispatcher().Screen(scAlg)->GetHistoryLink()->GetHistory();
    ASSERT_EQ(history->EntryCount(), 4);
    for (int k = 0; k < 4; ++k) // entry 0 is the newest
        EXPECT_EQ(history->GetStrings()[2 * k + 1], lines[3 - k]);
    EXPECT_EQ(history->GetStrings()[0], "6");
    EXPECT_EQ(history->GetResults().Get(2)->FType, moVector);
    EXPECT_EQ(history->GetStrings()[6], "2");
    // Both pictures of the wide entry were made again.
    EXPECT_GT(history->GetImages().Get(4)->GetWidth(), 8192);
    EXPECT_GT(history->GetImages().Get(5)->GetWidth(), 0);
    EXPECT_EQ(rig.StateMessages(), std::vector<AnsiString>{});
}

// A truncated file dropped the history and the stack without a word, and
// random bytes gave two boxes; now each is one message naming the copy.
TEST(StateFileWindow, ADamagedFileIsSaidOnceWithWhatCameBackAndTheCopy) {
    const struct {
        const char* Name;
        std::function<std::string(std::string)> Damage;
        std::vector<const char*> Said;
    } rows[] = {
        {"truncated in the history",
         [](std::string b) { return b.substr(0, b.size() - 30); },
         {"its History block could not be read", "the settings, 1 variable, 1 stack item, "
                                                 "3 history entries"}},
        {"a damaged stack tag",
         [](std::string b) {
             b[b.find("Stack")] = 'X';
             return b;
         },
         {"its Stack block could not be read, nor the History block after it.",
          "Error loading stack objects!",
          "the settings, 1 variable, 0 stack items, 0 history entries"}},
        // A count larger than the block said its Algebra block and the two
        // after it could not be read, though every variable came back.
        {"a variable count out of range",
         [](std::string b) {
             b[b.find("Algebra") + 7 + 4 + 1] = '\x10'; // 4097 variables
             return b;
         },
         {"its Algebra block could not be read, nor the Stack and History blocks after it.",
          "Error loading Algebra objects!\nIts variable count 4097 is out of range; 1 variable "
          "read.",
          "Came back: the settings, 1 variable, 0 stack items, 0 history entries."}},
        {"a negative variable count",
         [](std::string b) {
             b[b.find("Algebra") + 7 + 4 + 3] = '\xFF';
             return b;
         },
         {"its Algebra block could not be read, nor the Stack and History blocks after it.",
          "Its variable count -16777215 is out of range; no variable was read."}},
        {"random bytes",
         [](std::string b) {
             for (std::size_t i = 0; i < b.size(); ++i)
                 b[i] = char((i * 2654435761u) >> 13);
             return b;
         },
         {"Error loading Algebra objects!", "Came back: the settings"}},
        {"shorter than its settings",
         [](std::string) { return std::string(10, '\x01'); },
         {"it ends before its settings", "Came back: no settings."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TRestartRig rig;
        const std::string damaged = row.Damage(rig.WriteState());
        ASSERT_TRUE(WriteWholeFile(rig.StatePath(), damaged));
        rig.Recorder.Clear();
        auto calc = rig.Start();
        ASSERT_TRUE(calc->Started());
        const std::vector<AnsiString> said = rig.StateMessages();
        ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said[1]);
        const AnsiString& text = said[0];
        EXPECT_NE(text.find("The state file " + rig.StatePath() + " was damaged"), AnsiString::npos)
            << text;
        EXPECT_NE(text.find("The damaged file was kept as " + rig.StatePath() + ".bad."),
                  AnsiString::npos)
            << text;
        for (const char* part : row.Said)
            EXPECT_NE(text.find(part), AnsiString::npos) << part << " in " << text;
        EXPECT_EQ(ExpectFileBytes(rig.StatePath() + ".bad"), damaged);
        // The next close writes a whole file again.
        calc.reset();
        rig.Recorder.Clear();
        calc = rig.Start();
        EXPECT_EQ(rig.StateMessages(), std::vector<AnsiString>{});
    }
}

// The end of the display ended the program by exit(), with nothing saved:
// the save at the end writes the file once, and the close after it does not
// write it again.
TEST(StateFileWindow, TheSaveAtTheEndWritesOnce) {
    TRestartRig rig;
    {
        auto calc = rig.Start();
        ASSERT_TRUE(calc->Started());
        Type(*calc, Qt::Key_2, "2");
        Type(*calc, Qt::Key_Plus, "+");
        Type(*calc, Qt::Key_3, "3");
        Type(*calc, Qt::Key_Enter, "\r");
        calc->SaveStateAtEnd();
        EXPECT_NE(ExpectFileBytes(rig.StatePath()).find("2+3"), std::string::npos);
        fs::remove(rig.StatePath());
        calc->SaveStateAtEnd();
    }
    EXPECT_FALSE(fs::exists(rig.StatePath()));
    // After a close it writes nothing.
    auto calc = rig.Start();
    calc->FormDestroy();
    fs::remove(rig.StatePath());
    calc->SaveStateAtEnd();
    EXPECT_FALSE(fs::exists(rig.StatePath()));
}

// Puts value at offset of the header, as the file holds it.
void PutHeaderValue(std::string& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((std::uint32_t(value) >> (8 * i)) & 0xFF);
}

// A random file gave "settings" that put the window on top, silently.
TEST(StateFileWindow, SettingsOutOfTheirRangesTakeTheSkinsAndAreNamed) {
    TRestartRig rig;
    std::string bytes = rig.WriteState();
    PutHeaderValue(bytes, 0, 9);  // base
    PutHeaderValue(bytes, 16, 7); // stay on top
    ASSERT_TRUE(WriteWholeFile(rig.StatePath(), bytes));
    rig.Recorder.Clear();
    auto calc = rig.Start();
    ASSERT_TRUE(calc->Started());
    EXPECT_EQ(calc->Dispatcher().Base(), nbDEC);
    EXPECT_FALSE(calc->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const std::vector<AnsiString> said = rig.StateMessages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("The state file " + rig.StatePath()), AnsiString::npos) << said[0];
    EXPECT_NE(said[0].find("the skin's values: base, stay on top."), AnsiString::npos) << said[0];
    // What the file held besides is back, and nothing was set aside.
    EXPECT_EQ(calc->Dispatcher().Screen(scAlg)->GetHistoryLink()->GetHistory()->EntryCount(), 4);
    EXPECT_FALSE(fs::exists(rig.StatePath() + ".bad"));
}

// A window closed at another scale factor or on a monitor that is gone came
// back partly off the screen.
TEST(StateFileWindow, ASavedPlaceOffTheScreenIsMovedOntoIt) {
    TRestartRig rig;
    std::string bytes = rig.WriteState();
    auto calc = rig.Start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = calc->size();
    calc.reset();
    const struct {
        const char* Name;
        QPoint Saved;
    } rows[] = {
        {"half below the bottom", {area.left() + 10, area.bottom() - size.height() / 2}},
        {"a corner left of the screen", {area.left() - size.width() + 20, area.top() + 10}},
        {"far away", {100000, -100000}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        PutHeaderValue(bytes, 20, row.Saved.x());
        PutHeaderValue(bytes, 24, row.Saved.y());
        ASSERT_TRUE(WriteWholeFile(rig.StatePath(), bytes));
        rig.Recorder.Clear();
        calc = rig.Start();
        EXPECT_TRUE(area.contains(calc->frameGeometry()))
            << calc->x() << "," << calc->y() << " in " << area.width() << "x" << area.height();
        EXPECT_EQ(rig.StateMessages(), std::vector<AnsiString>{});
        calc.reset();
    }
}

// A second damaged load copied over the first one's vqcalc.dat.bad.
TEST(StateFileWindow, EveryDamagedLoadKeepsItsOwnCopy) {
    TRestartRig rig;
    const std::string whole = rig.WriteState();
    std::vector<std::string> damaged;
    for (int i = 0; i < BadCopies + 1; ++i) {
        damaged.push_back(whole.substr(0, whole.size() - 10 - i));
        ASSERT_TRUE(WriteWholeFile(rig.StatePath(), damaged.back()));
        rig.Start();
    }
    // The newest first; the oldest beyond the last number is gone.
    EXPECT_EQ(ExpectFileBytes(rig.StatePath() + ".bad"), damaged[BadCopies]);
    for (int n = 1; n < BadCopies; ++n)
        EXPECT_EQ(ExpectFileBytes(rig.StatePath() + ".bad." + std::to_string(n)),
                  damaged[BadCopies - n]);
    EXPECT_FALSE(fs::exists(rig.StatePath() + ".bad." + std::to_string(BadCopies)));
}

// A vqcalc.dat that could not be read was replaced at close, and with it the
// history of every earlier run.
TEST(StateFileWindow, AFileThatCannotBeReadIsSaidAndNeverOverwritten) {
    TRestartRig rig;
    const std::string before = rig.WriteState();
    {
        TScopedFileFault fault(TFileStep::OpenForRead, EACCES, "vqcalc.dat");
        rig.Recorder.Clear();
        auto calc = rig.Start();
        ASSERT_TRUE(calc->Started());
        const std::vector<AnsiString> said = rig.StateMessages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(rig.StatePath() + " could not be read (Permission denied)"),
                  AnsiString::npos)
            << said[0];
        EXPECT_NE(said[0].find("not overwritten"), AnsiString::npos) << said[0];
        Type(*calc, Qt::Key_5, "5");
        Type(*calc, Qt::Key_Enter, "\r");
    }
    EXPECT_EQ(ExpectFileBytes(rig.StatePath()), before);
}

// The close on a full disk (or a folder that takes no temporary file) says
// so and leaves the file of the run before whole.
TEST(StateFileWindow, ASaveThatFailsKeepsTheOldFileAndSaysSo) {
    for (const TFileStep step : {TFileStep::Write, TFileStep::CreateTemporary}) {
        TRestartRig rig;
        const std::string before = rig.WriteState();
        const std::vector<std::string> names = rig.SkinFolderNames();
        auto calc = rig.Start();
        Type(*calc, Qt::Key_5, "5");
        Type(*calc, Qt::Key_Enter, "\r");
        rig.Recorder.Clear();
        {
            TScopedFileFault fault(step, step == TFileStep::Write ? ENOSPC : EACCES, "vqcalc.dat");
            calc.reset();
        }
        // The system's words, then the file and why.
        const std::vector<AnsiString> said = rig.StateMessages();
        ASSERT_EQ(said.size(), 1u);
        const AnsiString why =
            step == TFileStep::Write ? "No space left on device" : "Permission denied";
        EXPECT_EQ(said[0].find("Error saving state!\nThe state file " + rig.StatePath() +
                               " could not be written: " + why + "."),
                  0u)
            << said[0];
        EXPECT_EQ(ExpectFileBytes(rig.StatePath()), before);
        EXPECT_EQ(rig.SkinFolderNames(), names); // no temporary left
    }
}

// 2+3 Enter in the algebraic screen.
void ComputeAFormula(TCalc& calc) {
    calc.Dispatcher().SetMode(mdAlgebraic);
    Type(calc, Qt::Key_2, "2");
    Type(calc, Qt::Key_Plus, "+");
    Type(calc, Qt::Key_3, "3");
    Type(calc, Qt::Key_Enter, "\r");
}

int HistoryEntries(TCalc& calc) {
    return calc.Dispatcher().Screen(scAlg)->GetHistoryLink()->GetHistory()->EntryCount();
}

// A folder or file named vqcalc.dat.tmp~ (a crash mid-write, a user's copy)
// made every close fail with "Error saving state!", for good.
TEST(StateFileWindow, ALeftoverTemporaryDoesNotBlockTheClose) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "a file");
        TRestartRig rig;
        rig.WriteState();
        const std::string leftover = rig.StatePath() + ".tmp~";
        if (folder)
            fs::create_directories(leftover + "/inside");
        else
            WriteFileBytes(leftover, "a user's copy");
        {
            auto calc = rig.Start();
            ASSERT_TRUE(calc->Started());
            ComputeAFormula(*calc);
            rig.Recorder.Clear();
        }
        EXPECT_TRUE(rig.StateMessages().empty());
        auto calc = rig.Start();
        EXPECT_EQ(HistoryEntries(*calc), 5); // the four of WriteState and 2+3
        EXPECT_EQ(folder, fs::is_directory(leftover));
    }
}

// A FIFO named vqcalc.dat blocked the start before the window, with no
// message, until the calculator was killed.
TEST(StateFileWindow, AStateFileThatIsNoRegularFileIsSaidNotReadAndKept) {
    TRestartRig rig;
    fs::create_directories(fs::path(rig.StatePath()).parent_path());
    ASSERT_EQ(::mkfifo(rig.StatePath().c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    {
        auto calc = rig.Start();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_TRUE(calc->Started());
        EXPECT_LT(seconds, 2.0);
        const std::vector<AnsiString> said = rig.StateMessages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(rig.StatePath() + " could not be read (a FIFO, not a regular file)"),
                  AnsiString::npos)
            << said[0];
        EXPECT_NE(said[0].find("not overwritten"), AnsiString::npos) << said[0];
        ComputeAFormula(*calc);
        rig.Recorder.Clear();
    }
    EXPECT_TRUE(fs::is_fifo(rig.StatePath()));
    EXPECT_TRUE(rig.StateMessages().empty()); // nothing tried at the close
}

// A skin folder the user may read but not write (a shared or system-wide
// install); tests run as root, who writes anywhere: the file layer's fault
// refuses the folder for the scope.
struct TReadOnlySkinFolder {
    explicit TReadOnlySkinFolder(const std::string& skin)
        : Fault([skin](TFileStep step, const std::string& path) {
              return step == TFileStep::CreateTemporary && path.rfind(skin + "/", 0) == 0 ? EACCES
                                                                                          : 0;
          }) {}
    TScopedFileFault Fault;
};

// A shared or system-wide install lost every session with only "Error
// saving state!"; then the close that first kept it in the data folder said
// so in a box captioned "Error!" beginning "Error saving state!", though
// the save worked.
TEST(StateFileWindow, ASkinFolderThatCantTakeTheFileKeepsTheSessionInTheDataFolderWithANote) {
    TRestartRig rig;
    const std::string skin = rig.Base + "/Skins/Default";
    TScopedEnv data("XDG_DATA_HOME", rig.Base + "/data");
    const std::string dataFile = DataFolderStatePath(skin);
    {
        TReadOnlySkinFolder readOnly(skin);
        {
            auto calc = rig.Start();
            ASSERT_TRUE(calc->Started());
            EXPECT_TRUE(rig.StateMessages().empty());
            ComputeAFormula(*calc);
            rig.Recorder.Clear();
        }
        std::vector<AnsiString> said = rig.StateMessages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].find("The state was kept in " + dataFile + ".\n"), 0u) << said[0];
        const TMessageRecorder::TEntry* note = rig.Recorder.Last(TMessageRecorder::rkMessageBox);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Caption, "State file");
        EXPECT_EQ(note->Flags, unsigned(MB_ICONINFORMATION));
        EXPECT_FALSE(fs::exists(rig.StatePath()));
        {
            auto calc = rig.Start();
            EXPECT_EQ(HistoryEntries(*calc), 1);
            ComputeAFormula(*calc);
            rig.Recorder.Clear();
        }
        EXPECT_TRUE(rig.StateMessages().empty()); // said once
    }
    EXPECT_FALSE(fs::exists(rig.StatePath()));
    EXPECT_TRUE(fs::is_regular_file(dataFile));
}

// Standard error's text while the scope lives.
struct TCapturedStderr {
    TCapturedStderr() { testing::internal::CaptureStderr(); }
    ~TCapturedStderr() {
        if (!Done) testing::internal::GetCapturedStderr();
    }
    std::string Text() {
        Done = true;
        return testing::internal::GetCapturedStderr();
    }
    bool Done = false;
};

// A close that a signal or the display's end caused waited on a box that
// nobody may be there to answer: what its save says goes to standard error.
TEST(StateFileWindow, WhatTheSaveOfASignalOrTheDisplaysEndSaysGoesToStandardError) {
    const struct {
        const char* Name;
        bool Signal;   // else the display's end
        bool ReadOnly; // the note of the data folder, else a failed save
        const char* Said;
    } rows[] = {
        {"a signal, the data folder's note", true, true, "State file: The state was kept in "},
        {"a signal, a failed save", true, false, "Error!: Error saving state!\n"},
        {"the display's end, the data folder's note", false, true, "The state was kept in "},
        {"the display's end, a failed save", false, false, "Error saving state!\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TRestartRig rig;
        const std::string skin = rig.Base + "/Skins/Default";
        TScopedEnv data("XDG_DATA_HOME", rig.Base + "/data");
        std::unique_ptr<TReadOnlySkinFolder> readOnly;
        if (row.ReadOnly) readOnly = std::make_unique<TReadOnlySkinFolder>(skin);
        auto calc = rig.Start();
        ASSERT_TRUE(calc->Started());
        ComputeAFormula(*calc);
        rig.Recorder.Clear();
        std::unique_ptr<TScopedFileFault> full;
        if (!row.ReadOnly)
            full = std::make_unique<TScopedFileFault>(TFileStep::Write, ENOSPC, "vqcalc.dat");
        TCapturedStderr errors;
        if (row.Signal) {
            calc->EndBySignal();
            calc.reset();
        } else {
            calc->SaveStateAtEnd();
        }
        const std::string text = errors.Text();
        EXPECT_TRUE(rig.StateMessages().empty()) << rig.StateMessages()[0];
        EXPECT_NE(text.find(row.Said), std::string::npos) << text;
        full.reset();
        calc.reset();
    }
}

// A damaged vqcalc.dat in a read-only skin folder was never read, so never
// said; read now, it is said as in a writable folder, its copy kept in the
// data folder, and the session goes there.
TEST(StateFileWindow, ADamagedFileInAReadOnlySkinFolderIsSaidAsInAWritableOne) {
    TRestartRig rig;
    const std::string skin = rig.Base + "/Skins/Default";
    TScopedEnv data("XDG_DATA_HOME", rig.Base + "/data");
    const std::string dataFile = DataFolderStatePath(skin);
    const std::string whole = rig.WriteState();
    const std::string damaged = whole.substr(0, whole.size() - 30);
    ASSERT_TRUE(WriteWholeFile(rig.StatePath(), damaged));
    TReadOnlySkinFolder readOnly(skin);
    rig.Recorder.Clear();
    {
        auto calc = rig.Start();
        ASSERT_TRUE(calc->Started());
        const std::vector<AnsiString> said = rig.StateMessages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("The state file " + rig.StatePath() +
                               " was damaged: its History block could not be read."),
                  AnsiString::npos)
            << said[0];
        EXPECT_NE(said[0].find("The damaged file was kept as " + dataFile + ".bad."),
                  AnsiString::npos)
            << said[0];
        EXPECT_EQ(ExpectFileBytes(dataFile + ".bad"), damaged);
        ComputeAFormula(*calc);
    }
    EXPECT_EQ(ExpectFileBytes(rig.StatePath()), damaged); // never touched
    auto calc = rig.Start();
    EXPECT_EQ(HistoryEntries(*calc), 4); // the three that came back and 2+3
}

// A file that must outlive the run holds back the save only where the save
// would replace or remove it: a skin folder's file that can't be read, in a
// folder that can't take the file, is never written, and the session goes
// to the data folder; the data folder's newer file, which the save to a
// writable skin folder would remove, holds it back.
TEST(StateFileWindow, AFileThatCannotBeReadHoldsBackOnlyASaveThatWouldReplaceIt) {
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "the skin folder's, read-only" : "the data folder's, newer");
        TRestartRig rig;
        const std::string skin = rig.Base + "/Skins/Default";
        TScopedEnv data("XDG_DATA_HOME", rig.Base + "/data");
        const std::string dataFile = DataFolderStatePath(skin);
        const std::string before = rig.WriteState();
        if (!readOnly) {
            fs::create_directories(fs::path(dataFile).parent_path());
            ASSERT_TRUE(WriteWholeFile(dataFile, before));
            // Newer by a clear step: two files written one after the other
            // may share the clock's tick, and a tie reads the skin folder's.
            fs::last_write_time(dataFile,
                                fs::last_write_time(rig.StatePath()) + std::chrono::seconds(10));
        }
        const std::string unreadable = readOnly ? rig.StatePath() : dataFile;
        {
            TScopedFileFault fault([&](TFileStep step, const std::string& path) {
                if (step == TFileStep::OpenForRead && path == unreadable) return EACCES;
                return readOnly && step == TFileStep::CreateTemporary &&
                               path.rfind(skin + "/", 0) == 0
                           ? EACCES
                           : 0;
            });
            rig.Recorder.Clear();
            auto calc = rig.Start();
            ASSERT_TRUE(calc->Started());
            const std::vector<AnsiString> said = rig.StateMessages();
            ASSERT_FALSE(said.empty());
            EXPECT_NE(said[0].find(unreadable + " could not be read (Permission denied)"),
                      AnsiString::npos)
                << said[0];
            ComputeAFormula(*calc);
        }
        EXPECT_EQ(ExpectFileBytes(unreadable), before);
        if (readOnly) {
            auto calc = rig.Start(); // the data folder's file, with this session
            EXPECT_EQ(HistoryEntries(*calc), 1);
        } else {
            EXPECT_EQ(ExpectFileBytes(rig.StatePath()), before);
        }
    }
}

// Two calculators in two sessions on one install both ran on one skin
// folder, and the one closed last replaced the other's session.
TEST(StateFileWindow, ASecondCalculatorOnALockedStateFileSaysSoAndEnds) {
    TRestartRig rig;
    const std::string before = rig.WriteState();
    auto first = rig.Start();
    ASSERT_TRUE(first->Started());
    rig.Recorder.Clear();
    {
        auto second = rig.Start();
        EXPECT_FALSE(second->Started());
        const std::vector<AnsiString> said = rig.StateMessages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], "The state file " + rig.StatePath() +
                               " is in use by another calculator!\nProgram will stop!");
    }
    EXPECT_EQ(ExpectFileBytes(rig.StatePath()), before); // the second one wrote nothing
    ComputeAFormula(*first);
    first.reset();
    auto third = rig.Start();
    ASSERT_TRUE(third->Started());
    EXPECT_EQ(HistoryEntries(*third), 5);
}

} // namespace
