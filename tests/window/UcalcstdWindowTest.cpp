// The standard screen in the real main window: the default skin under the
// offscreen platform, keys typed as Qt key events, the LCD read back.

#include "window/FMainFrm.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcstd.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "tests/TestSupport.h"
#include "tests/window/WindowRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One key as typed: the Qt key, whether it comes from the numeric pad, its
// text, and what the LCD shows afterwards (written with "." and "~" for the
// mark of a rounded value); a non-empty NewTapeLine is the line it adds.
struct TTypedKey {
    Qt::Key Key;
    bool Keypad;
    const char* Text;
    const char* Number;
    const char* NewTapeLine;
};

std::string Localized(const std::string& text, const std::string& separator) {
    std::string s;
    for (char c : text)
        s += c == '.' ? separator : c == '~' ? std::string(1, '\x7F') : std::string(1, c);
    return s;
}

std::string Shown(const TLCDDisplay& lcd, int line) {
    std::string s;
    for (std::uint32_t c : lcd.GetLineCodes(line))
        s += static_cast<char>(c);
    return s;
}

std::string RightJustified(const std::string& text, int width) {
    return std::string(width - int(text.size()), ' ') + text;
}

class StandardWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { SetUserDecimalSeparator(GetParam()); }
    void TearDown() override { SetUserDecimalSeparator(""); }

    // The window on a copy of the default skin, activated, in the standard
    // mode (the skin starts in the algebraic one).
    std::unique_ptr<TCalc> Start(const std::string& name) {
        auto calc = StartCalc(
            CopyDefaultSkin(name + (GetParam() == std::string(".") ? "-point" : "-comma")),
            machine);
        if (calc->Started()) calc->Dispatcher().SetMode(mdStandard);
        return calc;
    }
    static void Type(TCalc& calc, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text) {
        TypeKey(calc, key, modifiers, text);
    }

    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
};

} // namespace

TEST_P(StandardWindow, ComputesWhatIsTypedAndShowsItOnTheLCD) {
    const std::string s = GetParam();
    const auto started = Start("std-window");
    TCalc& calc = *started;
    ASSERT_TRUE(calc.Started());

    // The skin starts in the algebraic mode; Start chose the standard one,
    // and the status row says so.
    ASSERT_NE(calc.Dispatcher().Screen(scStd), nullptr);
    EXPECT_EQ(calc.Dispatcher().CurrentScreen(), calc.Dispatcher().Screen(scStd));
    const TLCDDisplay& lcd = *calc.GetDisplay();
    EXPECT_EQ(Copy(lcd.GetUpRow(), 12, 3), "Std");
    EXPECT_EQ(Copy(lcd.GetUpRow(), 16, 3), "Deg");
    EXPECT_EQ(calc.GetAngle(), 0);
    EXPECT_EQ(lcd.GetFuncKey(6), "CLEAR");
    EXPECT_EQ(Shown(lcd, 0), RightJustified(Localized("0.", s), lcd.LineWidth()));

    // 2 + 3 * 4 Enter on the numeric pad, then 1 / 100000 Enter + 1 Enter on
    // the main keyboard, where "+" is Shift with "=".
    const TTypedKey keys[] = {
        {Qt::Key_2, true, "2", "2.", ""},
        {Qt::Key_Plus, true, "+", "2.", "2."},
        {Qt::Key_3, true, "3", "3.", ""},
        {Qt::Key_Asterisk, true, "*", "5.", "2+3=5"},
        {Qt::Key_4, true, "4", "4.", ""},
        {Qt::Key_Enter, true, "\r", "20.", "5*4=20"},
        {Qt::Key_1, false, "1", "1.", ""},
        {Qt::Key_Slash, false, "/", "1.", "1."},
        {Qt::Key_1, false, "1", "1.", ""},
        {Qt::Key_0, false, "0", "10.", ""},
        {Qt::Key_0, false, "0", "100.", ""},
        {Qt::Key_0, false, "0", "1000.", ""},
        {Qt::Key_0, false, "0", "10000.", ""},
        {Qt::Key_0, false, "0", "100000.", ""},
        {Qt::Key_Return, false, "\r", "1E-5", "1/100000=0~"},
        {Qt::Key_Shift, false, "", "1E-5", ""},
        {Qt::Key_Plus, false, "+", "1E-5", "1E-5"},
        {Qt::Key_1, false, "1", "1.", ""},
        {Qt::Key_Return, false, "\r", "1.00001", "0~+1=1~"},
    };
    std::vector<std::string> tape; // newest first
    for (const TTypedKey& k : keys) {
        SCOPED_TRACE(std::string("after ") + k.Text + (k.Keypad ? " (pad)" : ""));
        const Qt::KeyboardModifiers modifiers = k.Keypad ? Qt::KeypadModifier : Qt::NoModifier;
        Type(calc, k.Key, modifiers, k.Text);
        if (*k.NewTapeLine) tape.insert(tape.begin(), Localized(k.NewTapeLine, s));

        EXPECT_EQ(lcd.LCDMode(), lcdNormal);
        EXPECT_EQ(Shown(lcd, 0), RightJustified(Localized(k.Number, s), lcd.LineWidth()));
        for (int row = 1; row < lcd.LineCount(); ++row) {
            const std::string line = row - 1 < int(tape.size()) ? tape[row - 1] : "";
            EXPECT_EQ(Shown(lcd, row), RightJustified(line, lcd.LineWidth())) << "row " << row;
        }
    }
    const auto* screen = static_cast<const TStandardCalc*>(calc.Dispatcher().Screen(scStd));
    EXPECT_EQ(std::vector<std::string>(screen->GetTape().begin(), screen->GetTape().end()), tape);
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkBeep), 0);
}

// Signs typed on the main keyboard enter their operations, whichever shift
// state their buttons need: "%" is never the digit 5, "=" is Enter, and a
// sign the screen has no use for ("(") changes nothing but beeps.
TEST_P(StandardWindow, TypedSignsEnterTheirOperations) {
    const std::string s = GetParam();
    auto calc = Start("std-window-signs");
    ASSERT_TRUE(calc->Started());
    const TLCDDisplay& lcd = *calc->GetDisplay();
    const auto shift = Qt::ShiftModifier;
    const auto plain = Qt::NoModifier;
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
        const char* Number;
    } keys[] = {
        {Qt::Key_3, plain, "3", "3."},           {Qt::Key_Percent, shift, "%", "3."},
        {Qt::Key_2, plain, "2", "2."},           {Qt::Key_Equal, plain, "=", "0.06"},
        {Qt::Key_2, plain, "2", "2."},           {Qt::Key_0, plain, "0", "20."},
        {Qt::Key_0, plain, "0", "200."},         {Qt::Key_Plus, shift, "+", "200."},
        {Qt::Key_1, plain, "1", "1."},           {Qt::Key_0, plain, "0", "10."},
        {Qt::Key_Percent, shift, "%", "210."},   {Qt::Key_5, plain, "5", "5."},
        {Qt::Key_Equal, plain, "=", "10.5"},     {Qt::Key_2, plain, "2", "2."},
        {Qt::Key_AsciiCircum, shift, "^", "2."}, {Qt::Key_ParenLeft, shift, "(", "2."},
        {Qt::Key_1, plain, "1", "1."},           {Qt::Key_0, plain, "0", "10."},
        {Qt::Key_Asterisk, shift, "*", "1024."}, {Qt::Key_3, plain, "3", "3."},
        {Qt::Key_Return, plain, "\r", "3072."},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(std::string("after ") + k.Text);
        Type(*calc, k.Key, k.Modifiers, k.Text);
        EXPECT_EQ(Shown(lcd, 0), RightJustified(Localized(k.Number, s), lcd.LineWidth()));
    }
    const auto* screen = static_cast<const TStandardCalc*>(calc->Dispatcher().Screen(scStd));
    const std::vector<std::string> tape = {"1024*3=3072", "2^10=1024", "2.",       "210%5=10.5",
                                           "200+10=210",  "200.",      "3%2=0.06", "3."};
    std::vector<std::string> localized;
    for (const std::string& line : tape)
        localized.push_back(Localized(line, s));
    EXPECT_EQ(std::vector<std::string>(screen->GetTape().begin(), screen->GetTape().end()),
              localized);
    EXPECT_EQ(recorder.Count(TMessageRecorder::rkBeep), 1); // the "("
}

INSTANTIATE_TEST_SUITE_P(Separators, StandardWindow, ::testing::Values(".", ","),
                         [](const auto& info) {
                             return std::string(info.param) == "." ? "Point" : "Comma";
                         });
