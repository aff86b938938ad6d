// The standard screen in the real main window: the default skin, started in
// the standard mode, under the offscreen platform, keys typed as Qt key
// events, the LCD read back.

#include "calculator/FMainFrm.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcstd.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Locale.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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

    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
};

} // namespace

TEST_P(StandardWindow, ComputesWhatIsTypedAndShowsItOnTheLCD) {
    const std::string s = GetParam();
    const std::string base =
        ScratchDir(std::string("std-window-") + (s == "." ? "point" : "comma"));
    fs::create_directories(base + "/Skins");
    fs::copy(fs::path(VQ_SOURCE_DIR) / "skins" / "Default", base + "/Skins/Default",
             fs::copy_options::recursive);
    {
        TIniFile skin(base + "/Skins/Default/Skin.csk");
        skin.WriteString("Display", "StartMode", "Standard");
    }
    TCalcStartup startup;
    startup.MainPath = base;
    startup.WorkingDirectory = "/nonexistent";
    TCalc calc(startup, machine);
    ASSERT_TRUE(calc.Started());
    calc.FormActivate();

    // The skin starts in the standard mode, and the status row says so.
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
        QKeyEvent press(QEvent::KeyPress, k.Key, modifiers, k.Text);
        QCoreApplication::sendEvent(&calc, &press);
        QKeyEvent release(QEvent::KeyRelease, k.Key, modifiers, k.Text);
        QCoreApplication::sendEvent(&calc, &release);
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

INSTANTIATE_TEST_SUITE_P(Separators, StandardWindow, ::testing::Values(".", ","),
                         [](const auto& info) {
                             return std::string(info.param) == "." ? "Point" : "Comma";
                         });
