// The state file through the real window: what was computed and set in one
// run is there again in the next.

#include "calculator/FMainFrm.h"

#include "calculator/Ucalcalg.h"
#include "calculator/Ucalchist.h"
#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcrpn.h"
#include "calculator/Uparser.h"
#include "calculator/Ustart.h"
#include "components/Uactions.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "tests/TestSupport.h"
#include "tests/calculator/WindowRig.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    std::unique_ptr<TCalc> Start() { return StartCalc(Base, Machine); }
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

TEST(StateFileWindow, ADamagedStackBlockKeepsTheRestAndTheFileAside) {
    TRestartRig rig;
    {
        auto calc = rig.Start();
        ASSERT_TRUE(calc->Started());
        Type(*calc, Qt::Key_4, "4");
        Type(*calc, Qt::Key_Enter, "\r");
    }
    const std::string path = rig.Base + "/Skins/Default/vqcalc.dat";
    std::string bytes;
    ASSERT_EQ(ReadWholeFile(path, bytes, 1 << 24), TReadResult::Ok);
    const std::size_t stack = bytes.find("Stack");
    ASSERT_NE(stack, std::string::npos);
    bytes[stack] = 'X';
    ASSERT_TRUE(WriteWholeFile(path, bytes));

    auto calc = rig.Start();
    ASSERT_TRUE(calc->Started());
    EXPECT_EQ(rig.StateMessages(), std::vector<AnsiString>{"Error loading stack objects!"});
    EXPECT_TRUE(fs::exists(path + ".bad"));
    // The stack starts empty; the next save writes a whole file again.
    EXPECT_EQ(static_cast<TCalcRPN*>(calc->Dispatcher().Screen(scRPN))->GetStack().Count(), 0);
}

} // namespace
