// The RPN screen in the real main window: a copy of the default skin that
// starts in the RPN mode, under the offscreen platform, keys typed as Qt key
// events, the LCD read back.

#include "window/FMainFrm.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcrpn.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "tests/TestSupport.h"
#include "tests/window/WindowRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Shown(const TLCDDisplay& lcd, int line) {
    std::string s;
    for (std::uint32_t c : lcd.GetLineCodes(line))
        s += static_cast<char>(c);
    return s;
}

// A label at the left and the text at the right of a line.
std::string Level(const std::string& label, const std::string& text, int width) {
    return label + std::string(width - int(label.size() + text.size()), ' ') + text;
}

// A copy of the default skin that starts in the RPN mode.
std::string CopyRPNSkin(const std::string& name) {
    const std::string base = CopyDefaultSkin(name);
    TIniFile skin(base + "/Skins/Default/Skin.csk");
    skin.WriteString("Display", "StartMode", "RPN");
    skin.UpdateFile();
    return base;
}

void Type(TCalc& calc, Qt::Key key, const char* text, bool keypad) {
    TypeKey(calc, key, keypad ? Qt::KeypadModifier : Qt::NoModifier, text);
}

} // namespace

TEST(RPNWindow, ASkinStartingInRPNComputesWhatIsTyped) {
    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    const std::string base = CopyRPNSkin("rpn-window");
    const auto started = StartCalc(base, machine);
    TCalc& calc = *started;
    ASSERT_TRUE(calc.Started());

    TCalcObject* rpn = calc.Dispatcher().Screen(scRPN);
    ASSERT_NE(rpn, nullptr);
    EXPECT_EQ(calc.Dispatcher().CurrentScreen(), rpn);
    const TLCDDisplay& lcd = *calc.GetDisplay();
    const int width = lcd.LineWidth();
    EXPECT_EQ(Copy(lcd.GetUpRow(), 12, 3), "RPN");
    EXPECT_EQ(lcd.GetFuncKey(5), "PASTE");
    EXPECT_EQ(lcd.GetFuncKey(6), "CLEAR");
    EXPECT_EQ(Shown(lcd, 0), Level("1:", "", width));

    // 3 Enter 4 + on the numeric pad.
    Type(calc, Qt::Key_3, "3", true);
    EXPECT_EQ(Shown(lcd, 1), Level("1:", "", width));
    Type(calc, Qt::Key_Enter, "\r", true);
    EXPECT_EQ(Shown(lcd, 0), Level("1:", "3", width));
    Type(calc, Qt::Key_4, "4", true);
    Type(calc, Qt::Key_Plus, "+", true);
    EXPECT_EQ(lcd.LCDMode(), lcdNormal);
    EXPECT_EQ(Shown(lcd, 0), Level("1:", "7", width));
    EXPECT_EQ(Shown(lcd, 1), Level("2:", "", width));
    EXPECT_EQ(static_cast<TCalcRPN*>(rpn)->GetStack().Count(), 1);
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkBeep), 0);
}

// DROP and SWAP with a number still being typed push it first, as the other
// command keys do: 1 and 2 on the stack, 3 typed.
TEST(RPNWindow, DropAndSwapPushTheTypedNumberFirst) {
    const struct {
        Qt::Key Command;                 // O is DROP on the default skin, W is SWAP
        std::vector<std::string> Levels; // level 1 first, after the command and "-"
        bool Subtract;
    } rows[] = {
        {Qt::Key_O, {"2", "1"}, false},
        {Qt::Key_W, {"1", "1"}, true}, // 1, 3, 2 and then 3 - 2
        {Qt::Key_W, {"2", "3", "1"}, false},
    };
    for (const auto& row : rows) {
        TScopedMessageRecorder recorder;
        TSystemStartEnvironment machine;
        const std::string base = CopyRPNSkin("rpn-window-drop");
        const auto started = StartCalc(base, machine);
        TCalc& calc = *started;
        ASSERT_TRUE(calc.Started());
        const TLCDDisplay& lcd = *calc.GetDisplay();
        const int width = lcd.LineWidth();
        Type(calc, Qt::Key_1, "1", true);
        Type(calc, Qt::Key_Enter, "\r", true);
        Type(calc, Qt::Key_2, "2", true);
        Type(calc, Qt::Key_Enter, "\r", true);
        Type(calc, Qt::Key_3, "3", true);
        Type(calc, row.Command, "", false);
        if (row.Subtract) Type(calc, Qt::Key_Minus, "-", true);
        EXPECT_EQ(lcd.LCDMode(), lcdNormal);
        EXPECT_EQ(lcd.InputBuffer(), "");
        const TMathStack& stack =
            static_cast<TCalcRPN*>(calc.Dispatcher().Screen(scRPN))->GetStack();
        EXPECT_EQ(stack.Count(), static_cast<int>(row.Levels.size()));
        for (std::size_t i = 0; i < row.Levels.size(); ++i) {
            const std::string label = std::to_string(i + 1) + ":";
            EXPECT_EQ(Shown(lcd, static_cast<int>(i)), Level(label, row.Levels[i], width))
                << "level " << i + 1;
        }
        EXPECT_EQ(recorder.Count(TMessageRecorder::rkBeep), 0);
    }
}
