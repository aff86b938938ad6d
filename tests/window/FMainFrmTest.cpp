// The main window under the offscreen platform: started on a copy of the
// default skin, driven by its handlers and by Qt's key events.

#include "window/FMainFrm.h"

#include "calculator/ImgButton.h"
#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcobj.h"
#include "calculator/Ustart.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/QtBridge.h"
#include "platform/VirtualKeys.h"
#include "platformui/Application.h"
#include "skin/Uactions.h"
#include "skin/Uskinkeys.h"
#include "tests/TestSupport.h"
#include "tests/window/WindowRig.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kDefaultSkin = fs::path(VQ_SOURCE_DIR) / "skins" / "Default";

class CalcWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<TCalc> Start(const std::string& base, const AnsiString& commandLine = "") {
        TCalcStartup startup;
        startup.MainPath = base;
        startup.CommandLine = commandLine;
        startup.WorkingDirectory = "/nonexistent";
        auto calc = std::make_unique<TCalc>(startup, machine);
        calc->OnClose = [this] { ++closed; };
        return calc;
    }
    void Key(TCalc& calc, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&calc, &press);
    }
    AnsiString Row(TCalc& calc, int column, int length) {
        return Copy(calc.GetDisplay()->GetUpRow(), column, length);
    }

    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    int closed = 0;
};

} // namespace

TEST_F(CalcWindowTest, StartsOnTheDefaultSkin) {
    const std::string base = CopyDefaultSkin("calc-start");
    auto calc = Start(base);
    ASSERT_TRUE(calc->Started());
    EXPECT_EQ(calc->BasePath(), base);
    EXPECT_EQ(calc->SkinFolder(), base + "/Skins/Default");
    EXPECT_EQ(calc->SkinFile(), base + "/Skins/Default/Skin.csk");
    EXPECT_EQ(calc->Model(), "VQCalc");
    EXPECT_EQ(calc->windowTitle().toStdString(), "VQCalc");
    EXPECT_EQ(ApplicationTitle(), "Load background...");
    ASSERT_NE(calc->GetDisplay(), nullptr);
    // The skin's start mode is the algebraic one.
    ASSERT_NE(calc->Dispatcher().Screen(scAlg), nullptr);
    EXPECT_EQ(calc->Dispatcher().CurrentScreen(), calc->Dispatcher().Screen(scAlg));
    ASSERT_NE(calc->Tray(), nullptr);
    EXPECT_EQ(calc->Tray()->Hint(), "VQCalc");
    // No X11 here: the hot key cannot be had.
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Entries.back().Text, "HotKey assigning error!");
    EXPECT_EQ(recorder.Entries.back().Caption, "Error!");
    EXPECT_EQ(recorder.Entries.back().Flags, static_cast<unsigned>(MB_ICONERROR));

    // The first activation: buttons, start settings, the title.
    EXPECT_TRUE(calc->Skin()->Buttons().empty());
    calc->FormActivate();
    EXPECT_EQ(calc->Skin()->Buttons().size(), calc->Skin()->Skin().Buttons.size());
    EXPECT_GT(calc->Skin()->Buttons().size(), 50u);
    EXPECT_EQ(ApplicationTitle(), "VQCalc");
    EXPECT_EQ(Row(*calc, 1, 10), "Base=[DEC]");
    EXPECT_EQ(Row(*calc, 12, 3), "Alg");
    EXPECT_EQ(Row(*calc, 16, 3), "Deg");
    // A second activation makes no more buttons.
    calc->FormActivate();
    EXPECT_EQ(calc->Skin()->Buttons().size(), calc->Skin()->Skin().Buttons.size());
}

// A desktop that never activates the window must not leave it without buttons.
TEST_F(CalcWindowTest, FirstShowingDoesTheFirstActivationsWork) {
    auto calc = Start(CopyDefaultSkin("calc-show"));
    ASSERT_TRUE(calc->Started());
    calc->show();
    EXPECT_EQ(calc->Skin()->Buttons().size(), calc->Skin()->Skin().Buttons.size());
    EXPECT_EQ(Row(*calc, 16, 3), "Deg");
    calc->close();
}

TEST_F(CalcWindowTest, PopupMenuItems) {
    auto calc = Start(CopyDefaultSkin("calc-menu"));
    ASSERT_TRUE(calc->Started());
    std::vector<std::string> captions;
    for (QAction* a : calc->pm1->actions())
        captions.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"&Take screenshot", "Sa&ve tape", "AutoHide", "-",
                                                  "&Stay on top", "-", "&Exit"}));
    std::vector<std::string> times;
    for (QAction* a : calc->AutoHide1->actions())
        times.push_back(a->text().toStdString());
    EXPECT_EQ(times, (std::vector<std::string>{"Off", "30 sec.", "1 min.", "3 min.", "5 min.",
                                               "10 min."}));
    EXPECT_TRUE(calc->Off1->isChecked());
    EXPECT_FALSE(calc->Stayontop1->isChecked());
}

TEST_F(CalcWindowTest, KeysGoThroughTheSkinsButtons) {
    auto calc = Start(CopyDefaultSkin("calc-keys"));
    ASSERT_TRUE(calc->Started());
    calc->FormActivate();
    TLCDDisplay* lcd = calc->GetDisplay();
    // The angle key (D) opens the angle menu; Down and Enter choose radians.
    Key(*calc, Qt::Key_D);
    ASSERT_EQ(lcd->LCDMode(), lcdMenu);
    EXPECT_EQ(lcd->GetFuncKey(6), "OK");
    Key(*calc, Qt::Key_Down);
    Key(*calc, Qt::Key_Return);
    EXPECT_EQ(lcd->LCDMode(), lcdNormal);
    EXPECT_EQ(Row(*calc, 16, 3), "Rad");
    // F11 is the first shift; Escape in it is "btnClose".
    Key(*calc, Qt::Key_F11);
    EXPECT_EQ(calc->Dispatcher().Shift(), shFirst);
    Key(*calc, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(calc->Dispatcher().CurrentScreen(), nullptr);
}

namespace {

// A screen that takes every code and keeps it.
class TRecordingScreen : public TCalcObject {
public:
    using TCalcObject::TCalcObject;
    void Redraw() override {}
    void Activate() override {}
    void KeyPress(std::uint8_t& code) override {
        Codes.push_back(code);
        code = acNone;
    }
    std::vector<int> Codes;
};

} // namespace

// One key press of the keyboard and the action it reaches on the default
// skin (which button's, in which shift state), or none; a press that
// reaches nothing it should beeps.
TEST_F(CalcWindowTest, KeyMapOnTheDefaultSkin) {
    constexpr int none = -1;
    const auto shift = Qt::ShiftModifier;
    const auto pad = Qt::KeypadModifier;
    const auto plain = Qt::NoModifier;
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
        int Code;
        bool Beeps;
    } cases[] = {
        // typed signs: to the button whose action enters them
        {Qt::Key_Percent, shift, "%", 142, false},    // KeySquare, second shift
        {Qt::Key_ParenLeft, shift, "(", 94, false},   // KeyOpenBracket
        {Qt::Key_ParenRight, shift, ")", 95, false},  // KeyCloseBracket
        {Qt::Key_AsciiCircum, shift, "^", 60, false}, // KeyPower
        {Qt::Key_Exclam, shift, "!", 143, false},     // KeyFactorial
        {Qt::Key_Equal, plain, "=", 26, false},       // KeyEnter
        {Qt::Key_Plus, shift, "+", 13, false},        // KeyAdd
        {Qt::Key_Asterisk, shift, "*", 15, false},    // KeyMultiply
        {Qt::Key_Minus, plain, "-", 14, false},
        {Qt::Key_Slash, plain, "/", 16, false},
        {Qt::Key_Period, plain, ".", 10, false},
        {Qt::Key_Comma, plain, ",", 10, false},
        // "[" acted as "(", the key it shares on the default skin
        {Qt::Key_BracketLeft, plain, "[", 97, false},  // KeyOpenBracket, first shift
        {Qt::Key_BracketRight, plain, "]", 98, false}, // KeyCloseBracket, first shift
        {Qt::Key_BraceLeft, shift, "{", 102, false},   // KeyOpenBracket, second shift
        {Qt::Key_Bar, shift, "|", 100, false},         // KeyCloseBracket, second shift
        {Qt::Key_QuoteDbl, shift, "\"", 103, false},   // KeyDigit0, first shift
        {Qt::Key_Apostrophe, plain, "'", 104, false},  // KeyDigit0, second shift
        {Qt::Key_Semicolon, plain, ";", 140, false},   // KeyDot, first shift
        {Qt::Key_Less, shift, "<", 107, false},        // KeyDigit4, first shift
        {Qt::Key_Greater, shift, ">", 109, false},     // KeyDigit5, first shift
        // digits and letters by key, a letter with Shift or Ctrl too
        // (Shift+S reached nothing); a shifted digit is its sign
        {Qt::Key_5, plain, "5", 5, false},
        {Qt::Key_S, plain, "s", 40, false},
        {Qt::Key_S, shift, "S", 40, false},
        {Qt::Key_S, Qt::ControlModifier, "\x13", 40, false},
        {Qt::Key_E, shift, "E", 61, false}, // KeyExponent

        // the numeric pad by its keys
        {Qt::Key_7, pad, "7", 7, false},
        {Qt::Key_Plus, pad, "+", 13, false},
        {Qt::Key_Minus, pad, "-", 14, false},
        {Qt::Key_Asterisk, pad, "*", 15, false},
        {Qt::Key_Slash, pad, "/", 16, false},
        {Qt::Key_Period, pad, ".", 10, false},
        {Qt::Key_Comma, pad, ",", 10, false},
        {Qt::Key_Enter, pad, "\r", 26, false},
        // characters that no button enters, and a key no button binds
        {Qt::Key_At, shift, "@", none, true},
        {Qt::Key_NumberSign, shift, "#", none, true},
        {Qt::Key_F7, plain, "", none, false},
    };
    auto calc = Start(CopyDefaultSkin("calc-keymap"));
    ASSERT_TRUE(calc->Started());
    calc->FormActivate();
    auto owned = std::make_unique<TRecordingScreen>(calc.get());
    TRecordingScreen* screen = owned.get();
    // The first screen's slot: the recording screen is the one selected.
    calc->Dispatcher().AddScreen(scAlg, std::move(owned));
    calc->Dispatcher().SelectFirstScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        screen->Codes.clear();
        recorder.Clear();
        QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers, c.Text);
        QCoreApplication::sendEvent(calc.get(), &press);
        if (c.Code == none) {
            // An unbound key dispatches 155, which the screen may see;
            // a refused character reaches nothing.
            for (int code : screen->Codes)
                EXPECT_EQ(code, acNone);
        } else {
            EXPECT_EQ(screen->Codes, std::vector<int>{c.Code});
        }
        EXPECT_EQ(recorder.Count(TMessageRecorder::rkBeep), c.Beeps ? 1 : 0);
        EXPECT_EQ(calc->Dispatcher().Shift(), shNone);
    }
}

TEST_F(CalcWindowTest, ButtonClicksDispatchToo) {
    auto calc = Start(CopyDefaultSkin("calc-clicks"));
    ASSERT_TRUE(calc->Started());
    calc->FormActivate();
    TImgButton* base = nullptr;
    for (TImgButton* b : calc->Skin()->Buttons())
        if (b->Name() == "KeyBase") base = b;
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(base->OnClick);
    base->OnClick(base);
    ASSERT_EQ(calc->GetDisplay()->LCDMode(), lcdMenu);
    EXPECT_EQ(calc->GetDisplay()->GetMenu()->Title(), "**BASE FUNCTIONS MENU**");
}

// A skin whose pictures are missing: the start ends there, making nothing
// more and never writing the state file.
TEST_F(CalcWindowTest, FailedStartMakesNothingAndWritesNothing) {
    const std::string base = ScratchDir("calc-broken");
    fs::create_directories(base + "/Skins/Default");
    fs::copy_file(kDefaultSkin / "Skin.csk", base + "/Skins/Default/Skin.csk");
    {
        auto calc = Start(base);
        EXPECT_FALSE(calc->Started());
        EXPECT_EQ(calc->GetDisplay(), nullptr);
        EXPECT_EQ(calc->Dispatcher().ScreenCount(), 0);
        EXPECT_EQ(calc->Tray(), nullptr);
        EXPECT_FALSE(calc->TimerEnabled());
        calc->FormActivate();
        calc->FormKeyDown('D', 0);
        EXPECT_TRUE(calc->Skin()->Buttons().empty());
        // Only the skin reader's own message: no hot key was asked for.
        ASSERT_EQ(recorder.Messages().size(), 1u);
        EXPECT_NE(recorder.Messages()[0].find("Skin.csk]"), AnsiString::npos);
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(base + "/Skins/Default")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

namespace {

// A 1-bit bitmap of that size with all its pixel rows: small on disk, large
// on the screen.
void WriteLargeBitmap(const std::string& path, int width, int height) {
    const std::uint32_t stride = ((width + 31) / 32) * 4;
    const std::uint32_t size = 62 + stride * height;
    std::string bmp = "BM";
    auto put = [&bmp](std::uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k)
            bmp += static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    put(size, 4), put(0, 4), put(62, 4);                   // file header
    put(40, 4), put(width, 4), put(height, 4), put(1, 2);  // info header
    put(1, 2), put(0, 4), put(0, 4), put(0, 4), put(0, 4); // 1 bit, no compression
    put(2, 4), put(0, 4), put(0, 4), put(0xFFFFFF, 4);     // two colours
    bmp.resize(size, '\0');
    std::ofstream(path, std::ios::binary) << bmp;
}

} // namespace

// Each of these started a calculator with no display and no word, or with a
// message that named neither the key nor the file, or (8000 x 8000 pixels)
// took seconds to start.
TEST_F(CalcWindowTest, SkinsThatCannotWorkNameTheKeyAndTheFile) {
    const AnsiString noBackground = Utf8ToAnsi("Brak pliku z obrazem tła!");
    const struct {
        const char* Section;
        const char* Key;
        const char* Value; // nullptr: the key is taken out
        std::vector<AnsiString> Said;
    } cases[] = {
        {"Display", "Width", nullptr, {"[Display] Width is missing"}},
        {"Display", "Height", "0", {"[Display] Height=0"}},
        {"Display", "Width", "wide", {"[Display] Width=wide"}},
        {"Display", "Height", "-5", {"[Display] Height=-5"}},
        // Clamped to 32767 as a size, which is then off the background.
        {"Display", "Width", "1e30", {"Width=32767", "does not fit", "464 x 713"}},
        {"Main", "Background", nullptr, {noBackground, "[Main] Background is missing"}},
        {"Main", "Background", "Gone.bmp", {noBackground, "[Main] Background=Gone.bmp"}},
        {"Main",
         "Background",
         "../Default/Background.bmp",
         {noBackground, "[Main] Background=../Default/Background.bmp"}},
        {"Main", "Background", "/etc/passwd", {noBackground, "[Main] Background=/etc/passwd"}},
        {"Main",
         "Background",
         "Junk.bmp",
         {noBackground, "[Main] Background=Junk.bmp", "Junk.bmp"}},
        {"Main",
         "Background",
         "Big.bmp",
         {noBackground, "[Main] Background=Big.bmp", "8000 x 8000"}},
    };
    const std::string base = CopyDefaultSkin("calc-badskin");
    for (const auto& c : cases) {
        const std::string folder = base + "/Skins/Bad";
        fs::remove_all(folder);
        CopyDefaultSkinTo(folder);
        std::ofstream(folder + "/Junk.bmp", std::ios::binary) << "BM this is no picture";
        if (std::string(c.Value ? c.Value : "") == "Big.bmp")
            WriteLargeBitmap(folder + "/Big.bmp", 8000, 8000);
        {
            TIniFile ini(folder + "/Skin.csk");
            if (c.Value)
                ini.WriteString(c.Section, c.Key, c.Value);
            else
                ini.DeleteKey(c.Section, c.Key);
        }
        recorder.Clear();
        auto calc = Start(base, "Bad");
        const std::string where = std::string(c.Key) + "=" + (c.Value ? c.Value : "(none)");
        EXPECT_FALSE(calc->Started()) << where;
        EXPECT_EQ(calc->GetDisplay(), nullptr) << where;
        ASSERT_EQ(recorder.Messages().size(), 1u) << where;
        const AnsiString said = recorder.Messages()[0];
        EXPECT_NE(said.find(folder + "/Skin.csk"), AnsiString::npos) << said;
        for (const AnsiString& part : c.Said)
            EXPECT_NE(said.find(part), AnsiString::npos) << where << ": " << said;
    }
}

TEST_F(CalcWindowTest, CommandLineNamesASkin) {
    const std::string base = CopyDefaultSkin("calc-cmdline");
    CopyDefaultSkinTo(base + "/Skins/Blue");
    TIniFile(base + "/Skins/Blue/Skin.csk").WriteString("Main", "Model", "Blue model");
    auto blue = Start(base, "-develop Blue");
    ASSERT_TRUE(blue->Started());
    EXPECT_EQ(blue->SkinFolder(), base + "/Skins/Blue");
    EXPECT_EQ(blue->Model(), "Blue model");
    blue.reset();
    // The skin editor's Test command passes the skin file's path.
    auto byPath = Start(base, (base + "/Skins/Blue/Skin.csk").c_str());
    EXPECT_EQ(byPath->SkinFolder(), base + "/Skins/Blue");
    byPath.reset();
    recorder.Clear();
    auto missing = Start(base, "Green");
    EXPECT_TRUE(missing->Started());
    EXPECT_EQ(missing->SkinFolder(), base + "/Skins/Default");
    EXPECT_EQ(recorder.Messages()[0], "Skin file not found!\nDefault skin will loaded...");
}

TEST_F(CalcWindowTest, StayOnTopFollowsItsMenuItem) {
    auto calc = Start(CopyDefaultSkin("calc-ontop"));
    ASSERT_TRUE(calc->Started());
    calc->Stayontop1->trigger();
    EXPECT_TRUE(calc->StayOnTop());
    EXPECT_TRUE(calc->Stayontop1->isChecked());
    EXPECT_TRUE(calc->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    calc->Stayontop1->trigger();
    EXPECT_FALSE(calc->StayOnTop());
    EXPECT_FALSE(calc->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The mode dialog's choice moves the check mark too.
    calc->SetStayOnTop(true);
    EXPECT_TRUE(calc->Stayontop1->isChecked());
}

// The window takes its model and stay-on-top flag from the one reading of
// the skin, also when the skin cannot be used; without a state file the
// skin's flag puts the window on top.
TEST_F(CalcWindowTest, TheSkinsModelAndStayOnTopReachTheWindow) {
    const struct {
        const char* Name;
        const char* Model;     // nullptr: the key is taken out
        const char* StayOnTop; // likewise
        bool Usable;
        AnsiString Shown; // the model the window shows
    } cases[] = {
        {"both", "Pocket", "1", true, "Pocket"},
        {"neither", nullptr, nullptr, true, SkinDefault(skModel)},
        {"off", "Pocket", "0", true, "Pocket"},
        {"unusable", "Pocket", "1", false, "Pocket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string base = CopyDefaultSkin(std::string("calc-main-") + c.Name);
        {
            TIniFile ini(base + "/Skins/Default/Skin.csk");
            const std::pair<const char*, const char*> keys[] = {{"Model", c.Model},
                                                                {"StayOnTop", c.StayOnTop}};
            for (const auto& [key, value] : keys)
                if (value)
                    ini.WriteString("Main", key, value);
                else
                    ini.DeleteKey("Main", key);
            if (!c.Usable) ini.DeleteKey("Display", "Width");
        }
        recorder.Clear();
        auto calc = Start(base);
        EXPECT_EQ(calc->Started(), c.Usable);
        EXPECT_EQ(calc->Model(), c.Shown);
        EXPECT_EQ(calc->windowTitle(), ToQString(c.Shown));
        const bool onTop = c.StayOnTop && std::string(c.StayOnTop) == "1";
        EXPECT_EQ(calc->StayOnTop(), onTop);
        if (!c.Usable) continue;
        EXPECT_EQ(calc->Tray()->Hint(), c.Shown);
        EXPECT_EQ(calc->Stayontop1->isChecked(), onTop);
        EXPECT_EQ(ApplicationTitle(), "Load background...");
        calc->FormActivate();
        EXPECT_EQ(ApplicationTitle(), c.Shown);
    }
}

TEST_F(CalcWindowTest, AutoHideMenuAndTimer) {
    auto calc = Start(CopyDefaultSkin("calc-autohide"));
    ASSERT_TRUE(calc->Started());
    calc->FormActivate();
    EXPECT_FALSE(calc->TimerEnabled()); // Off
    calc->N30sec1->trigger();
    EXPECT_TRUE(calc->N30sec1->isChecked());
    EXPECT_FALSE(calc->Off1->isChecked());
    EXPECT_TRUE(calc->TimerEnabled());
    for (int i = 0; i < 30; ++i)
        calc->timerTimer();
    EXPECT_TRUE(calc->TimerEnabled());
    // A key starts the count again.
    calc->FormKeyDown(VK_F1 + 23, 0); // F24: no button
    for (int i = 0; i < 30; ++i)
        calc->timerTimer();
    EXPECT_TRUE(calc->TimerEnabled());
    calc->timerTimer();
    EXPECT_FALSE(calc->TimerEnabled());
    // The hot key brings it back and runs the timer again.
    calc->WMHotKey();
    EXPECT_TRUE(calc->TimerEnabled());
    EXPECT_FALSE(calc->isMinimized());
    calc->Off1->trigger();
    EXPECT_FALSE(calc->TimerEnabled());
    calc->FormActivate();
    EXPECT_FALSE(calc->TimerEnabled());
    calc->close();
}

TEST_F(CalcWindowTest, DraggingMovesTheWindow) {
    auto calc = Start(CopyDefaultSkin("calc-drag"));
    ASSERT_TRUE(calc->Started());
    calc->move(100, 50);
    calc->FormMouseDown(mbLeft, ssLeft, 10, 12);
    calc->FormMouseMove(ssLeft, 30, 20);
    EXPECT_EQ(calc->x(), 120);
    EXPECT_EQ(calc->y(), 58);
    calc->FormMouseUp(mbLeft, 0, 30, 20);
    calc->FormMouseMove(0, 80, 80);
    EXPECT_EQ(calc->x(), 120);
    // The right button does not drag.
    calc->FormMouseDown(mbRight, ssRight, 10, 12);
    calc->FormMouseMove(ssRight, 50, 50);
    EXPECT_EQ(calc->x(), 120);
}

TEST_F(CalcWindowTest, ExitClosesTheProgram) {
    auto calc = Start(CopyDefaultSkin("calc-exit"));
    ASSERT_TRUE(calc->Started());
    calc->Exit1->trigger();
    EXPECT_EQ(closed, 1);
}
