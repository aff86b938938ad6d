// The three screens, the dialogs, menus and message windows in the real main
// window on the default skin, reached as a user reaches them: keys typed as
// Qt key events, the mode chosen in the mode dialog, the LCD read back.

#include "window/FMainFrm.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcdialog.h"
#include "calculator/Ucalchist.h"
#include "calculator/Ucalcrpn.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "tests/TestSupport.h"
#include "tests/calculator/LcdTestFonts.h"
#include "tests/window/WindowRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The window on a fresh copy of the default skin, in the algebraic mode.
class ScreensWindow : public ::testing::Test {
public:
    void SetUp() override {
        Base = CopyDefaultSkin("screens-window");
        ChangeSkin(Base + "/Skins/Default");
        Calc = StartCalc(Base, Machine);
        ASSERT_TRUE(Calc->Started());
    }
    // A fixture's own skin made from the default one's files.
    virtual void ChangeSkin(const std::string& /*folder*/) {}
    TLCDDisplay& LCD() { return *Calc->GetDisplay(); }
    TCalcObject* Current() { return Calc->Dispatcher().CurrentScreen(); }
    TCalcRPN& RPN() { return *static_cast<TCalcRPN*>(Calc->Dispatcher().Screen(scRPN)); }

    void Key(Qt::Key key, const char* text = "") { TypeKey(*Calc, key, Qt::NoModifier, text); }
    // Each character as the keyboard types it: letters and digits by their
    // keys, capitals and signs with Shift where a US keyboard needs it.
    void Type(const std::string& text) {
        for (char c : text) {
            const char s[2] = {c, 0};
            const bool shifted =
                std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr || (c >= 'A' && c <= 'Z');
            const int key = std::toupper(static_cast<unsigned char>(c));
            TypeKey(*Calc, static_cast<Qt::Key>(key), shifted ? Qt::ShiftModifier : Qt::NoModifier,
                    s);
        }
    }
    // The mode key, the mode choice moved to item index (0 Algebra, 1 RPN,
    // 2 Stand.), OK.
    void ChooseMode(int index) {
        Type("m");
        ASSERT_EQ(Current(), Calc->Dispatcher().Screen(scModeDlg));
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);
        for (int i = 0; i < index; ++i)
            Key(Qt::Key_Right);
        Key(Qt::Key_F6);
    }
    // Levels pushed from the bottom up: the last is level 1.
    void Push(const std::vector<std::string>& levels) {
        for (const std::string& level : levels) {
            Type(level);
            Key(Qt::Key_Return, "\r");
        }
    }
    std::vector<std::string> Levels() {
        std::vector<std::string> levels;
        for (int i = RPN().GetStack().Count() - 1; i >= 0; --i)
            levels.push_back(RPN().GetStack().GetString(i));
        return levels;
    }
    TRect TextArea() {
        return TRect(0, LCD().UpRowSize(), LCD().Width(), LCD().Height() - LCD().DownRowSize());
    }
    // The LCD as it is shown equals the current screen drawn anew on an
    // empty text area; the pictures are kept as artifacts when not.
    void ExpectAsDrawnAfresh(const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_NE(Current(), nullptr);
        const auto shown = CopyOf(LCD().GetCanvasBitmap());
        const TRect all(0, 0, LCD().Width(), LCD().Height());
        const bool onScreen = SamePixels(*shown, LCD().GetBufferBitmap(), all);
        EXPECT_TRUE(onScreen) << "the LCD's screen buffer is not its canvas";
        if (!onScreen) {
            std::string name = what;
            std::replace(name.begin(), name.end(), ' ', '-');
            shown->SaveToFile(ArtifactPath("unshown-" + name + "-canvas.bmp"));
            LCD().GetBufferBitmap().SaveToFile(ArtifactPath("unshown-" + name + "-buffer.bmp"));
        }
        LCD().ClearRect(TextArea());
        Current()->Redraw();
        const bool same = SamePixels(*shown, LCD().GetCanvasBitmap(), all);
        EXPECT_TRUE(same);
        if (!same) {
            std::string name = what;
            std::replace(name.begin(), name.end(), ' ', '-');
            shown->SaveToFile(ArtifactPath("leftover-" + name + "-shown.bmp"));
            LCD().GetCanvasBitmap().SaveToFile(ArtifactPath("leftover-" + name + "-afresh.bmp"));
        }
    }

    TScopedMessageRecorder Recorder;
    TSystemStartEnvironment Machine;
    std::string Base;
    std::unique_ptr<TCalc> Calc;
};

// Sets key of [section] in the skin file of folder.
void SetSkinValue(const std::string& folder, const std::string& section, const std::string& key,
                  const std::string& value) {
    const std::string path = folder + "/Skin.csk";
    std::string text = FileBytes(path);
    const size_t start = text.find("[" + section + "]");
    ASSERT_NE(start, std::string::npos) << section;
    const size_t at = text.find("\n" + key + "=", start);
    ASSERT_NE(at, std::string::npos) << key;
    const size_t from = at + 2 + key.size();
    const size_t end = text.find_first_of("\r\n", from);
    text.replace(from, end - from, value);
    std::ofstream(path, std::ios::binary) << text;
}

// The status and soft-key rows an LCD like lcd, on the fonts of folder,
// shows when drawn afresh with lcd's status text and labels.
std::unique_ptr<TLCDDisplay> FreshRows(TLCDDisplay& lcd, const std::string& folder) {
    auto fresh = std::make_unique<TLCDDisplay>();
    fresh->SetNormalFont((folder + "/NormalFont.bmp").c_str());
    fresh->SetSmallFont((folder + "/SmallFont.bmp").c_str());
    fresh->SetModeFont((folder + "/SmallFont.bmp").c_str());
    fresh->SetUpRowSize(lcd.UpRowSize());
    fresh->SetDownRowSize(lcd.DownRowSize());
    fresh->SetBounds(0, 0, lcd.Width(), lcd.Height());
    fresh->SetColor(lcd.Color());
    fresh->SetFontColor(lcd.FontColor());
    fresh->Paint();
    fresh->SetUpRow(lcd.GetUpRow());
    for (int i = 1; i <= 6; ++i)
        fresh->SetFuncKey(i, lcd.GetFuncKey(i));
    return fresh;
}

// An LCD of 251 x 91, as the skin editor's new skin has: smaller than the
// start logo, whose edges reach into the status and soft-key rows.
class SmallLCDWindow : public ScreensWindow {
protected:
    void ChangeSkin(const std::string& folder) override {
        SetSkinValue(folder, "Display", "Width", "251");
        SetSkinValue(folder, "Display", "Height", "91");
    }
};

TEST_F(SmallLCDWindow, TheFirstKeyLeavesNothingOfTheLogo) {
    ASSERT_EQ(LCD().Height(), 91);
    Type("1");
    ExpectAsDrawnAfresh("first key");
    const auto fresh = FreshRows(LCD(), Base + "/Skins/Default");
    const int w = LCD().Width();
    const int h = LCD().Height();
    for (const TRect& rows :
         {TRect(0, 0, w, LCD().UpRowSize()), TRect(0, h - LCD().DownRowSize(), w, h)}) {
        const bool same = SamePixels(LCD().GetCanvasBitmap(), fresh->GetCanvasBitmap(), rows);
        EXPECT_TRUE(same) << rows.Top;
        if (!same) {
            LCD().GetCanvasBitmap().SaveToFile(ArtifactPath("small-lcd-shown.bmp"));
            fresh->GetCanvasBitmap().SaveToFile(ArtifactPath("small-lcd-fresh.bmp"));
        }
    }
}

// ------------------------------------------------------------- RPN screen

TEST_F(ScreensWindow, TheModeDialogLeadsToRPNWhereDropSwapAndTopAct) {
    ChooseMode(1);
    ASSERT_EQ(Current(), Calc->Dispatcher().Screen(scRPN));
    EXPECT_EQ(Copy(LCD().GetUpRow(), 12, 3), "RPN");
    EXPECT_EQ(LCD().GetFuncKey(6), "CLEAR");
    const struct {
        const char* Why;
        std::vector<std::string> Levels;
        std::vector<Qt::Key> Keys;
        std::vector<std::string> After;
        int Beeps;
        const char* StackMessage;
    } rows[] = {
        // The face's DROP and SWAP keys did nothing outside browse mode.
        {"DROP", {"1", "2", "3"}, {Qt::Key_O}, {"1", "2"}, 0, "(DROP): OK!"},
        {"SWAP", {"1", "2", "3"}, {Qt::Key_W}, {"1", "3", "2"}, 0, "(SWAP): OK!"},
        {"DROP, empty stack", {}, {Qt::Key_O}, {}, 1, "(DROP): Index out of range!"},
        {"SWAP, one level", {"5"}, {Qt::Key_W}, {"5"}, 1, "(SWAP): Swap error!"},
        {"browse TOP",
         {"1", "2", "3"},
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_F1},
         {"1", "3", "2"},
         0,
         nullptr}, // the stack has no message of its own for TOP
        {"browse SWAP",
         {"1", "2", "3"},
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_F2},
         {"1", "3", "2"},
         0,
         "(SWAP): OK!"},
        {"browse DROP",
         {"1", "2", "3"},
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_F4},
         {"1", "3"},
         0,
         "(DROP): OK!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        Type("z"); // CLR
        Push(row.Levels);
        Recorder.Clear();
        for (Qt::Key key : row.Keys)
            Key(key);
        EXPECT_EQ(Levels(), row.After);
        EXPECT_EQ(Recorder.Count(TMessageRecorder::rkBeep), row.Beeps);
        if (row.StackMessage) {
            EXPECT_EQ(RPN().GetStack().ErrorMsg(), row.StackMessage);
        }
        EXPECT_EQ(LCD().LCDMode(), lcdNormal);
        Key(Qt::Key_Escape); // out of browse mode
    }
}

TEST_F(ScreensWindow, RPNBrowseModeShowsItsKeysAndKeepsTheTopLabelWhole) {
    ChooseMode(1);
    Push({"1", "2", "3", "4", "5", "6"});
    const int top = LCD().LineCount() - 1;
    const TFontImage& font = LCD().NormalFont();
    for (int i = 0; i <= top; ++i)
        Key(Qt::Key_Up);
    ASSERT_EQ(RPN().GetSelected(), top);
    // The arrow glyph before TOP was trimmed away with the blanks.
    EXPECT_EQ(LCD().GetFuncKey(1), "\x10TOP");
    EXPECT_EQ(LCD().GetShownFuncKey(1), "\x10TOP");
    // The bar covers the top line's cells and nothing above them.
    const int y = LCD().LineY(top);
    const TRect above(0, LCD().UpRowSize(), LCD().Width(), y);
    EXPECT_TRUE(AllPixels(LCD().GetCanvasBitmap(), above, LCD().Color()));
    Key(Qt::Key_Escape);
    // The bar's stripe stayed under the status row, over the top label.
    EXPECT_TRUE(AllPixels(LCD().GetCanvasBitmap(), above, LCD().Color()));
    EXPECT_TRUE(GlyphIs(LCD().GetCanvasBitmap(), LCD().CellX(0), y, font, '6'));
    EXPECT_TRUE(GlyphIs(LCD().GetCanvasBitmap(), LCD().CellX(1), y, font, ':'));
}

TEST_F(ScreensWindow, TheBrowseBarInvertsItsWholeLineFromTheLeftEdge) {
    const struct {
        int Mode;
        const char* Name;
    } screens[] = {{1, "RPN"}, {0, "algebraic"}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.Name);
        ChooseMode(screen.Mode);
        Push({"2", "4"});
        const auto before = CopyOf(LCD().GetCanvasBitmap());
        Key(Qt::Key_Up); // the newest line selected
        const int top = LCD().LineY(0);
        const int right = LCD().CellWidth() * (LCD().Width() / LCD().CellWidth());
        const TColor paper = ColorToRGB(LCD().Color());
        const TColor ink = ColorToRGB(LCD().FontColor());
        int wrong = 0;
        for (int y = top; y < top + LCD().CellHeight(); ++y)
            for (int x = 0; x < right; ++x)
                wrong += LCD().GetCanvasBitmap().Pixels(x, y) !=
                         (before->Pixels(x, y) == paper ? ink : paper);
        EXPECT_EQ(wrong, 0);
        Key(Qt::Key_Escape);
    }
}

// -------------------------------------------------------- typed characters

TEST_F(ScreensWindow, TypedBracketsAndSignsReachTheirButtons) {
    const struct {
        const char* Typed;
        const char* Line;
    } rows[] = {
        // "[" and "]" acted as "(" and ")".
        {"[1;2]", "[1,2]"}, {"{1;2}", "{1;2}"}, // the template's ";" and "}" are stepped over
        {"|0-2|", "|0-2|"}, {"\"12\"", "\"12\""}, {"'x'", "'X'"}, {"1<2", "1<2"}, {"1>2", "1>2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Typed);
        Recorder.Clear();
        Type(row.Typed);
        EXPECT_EQ(LCD().InputBuffer(), row.Line);
        EXPECT_EQ(Recorder.Count(TMessageRecorder::rkBeep), 0);
        EXPECT_EQ(Calc->Dispatcher().Shift(), shNone);
        Key(Qt::Key_Escape);
    }
    // A typed vector is computed.
    Type("[3;4]*2");
    Key(Qt::Key_Return, "\r");
    EXPECT_EQ(LCD().LCDMode(), lcdNormal);
    const TCalcHistory* history = Current()->GetHistoryLink()->GetHistory();
    ASSERT_EQ(history->EntryCount(), 1);
    EXPECT_EQ(history->GetStrings()[0], "[6,8]");
}

// A capital typed with Shift went by its character, which no button
// enters: 1E4 gave 14 after a beep, and Shift+S typed nothing.
TEST_F(ScreensWindow, LettersTypedWithShiftAreTheirKeys) {
    const struct {
        const char* Typed;
        const char* Line;   // on the LCD before Enter
        const char* Result; // the history's newest text
    } rows[] = {
        {"1E4", "1e4", "10000"},
        {"1E4000", "1e4000", "INF"}, // too large for a double, as typed
        {"S30", "SIN(30)", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Typed);
        Recorder.Clear();
        Type(row.Typed);
        EXPECT_EQ(LCD().InputBuffer(), row.Line);
        EXPECT_EQ(Recorder.Count(TMessageRecorder::rkBeep), 0);
        if (!row.Result) {
            Key(Qt::Key_Escape);
            continue;
        }
        Key(Qt::Key_Return, "\r");
        EXPECT_EQ(LCD().LCDMode(), lcdNormal);
        const TCalcHistory* history = Current()->GetHistoryLink()->GetHistory();
        ASSERT_GE(history->EntryCount(), 1);
        EXPECT_EQ(history->GetStrings()[0], row.Result);
        EXPECT_EQ(history->GetStrings()[1], row.Line);
    }
}

// ------------------------------------------------------ no leftover pixels

// The mode dialog cancelled and confirmed over every screen, with the
// algebraic history as text and as pictures.
void NoLeftoversAfterTheModeDialog(ScreensWindow& w) {
    for (bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "pictures" : "text");
        w.Calc->Dispatcher().Screen(scAlg)->GetGraphicsLink()->SetGraphics(graphics);
        w.ChooseMode(0);
        w.Type("1+2");
        w.Key(Qt::Key_Return, "\r");
        w.Type("3*4");
        w.Key(Qt::Key_Return, "\r");
        w.ExpectAsDrawnAfresh("algebraic");
        const struct {
            int Mode;
            const char* Name;
            const char* Content;
        } screens[] = {{0, "algebraic", "5"},
                       {1, "RPN", "6"},
                       {2, "standard", "7+"},
                       {0, "algebraic again", "8"}};
        for (const auto& screen : screens) {
            w.ChooseMode(screen.Mode);
            w.ExpectAsDrawnAfresh(std::string("switched to ") + screen.Name);
            w.Type(screen.Content);
            w.Key(Qt::Key_Return, "\r");
            w.Type("m");
            w.Key(Qt::Key_Escape);
            w.ExpectAsDrawnAfresh(std::string("cancelled over ") + screen.Name);
            w.Type("m");
            w.Key(Qt::Key_F6);
            w.ExpectAsDrawnAfresh(std::string("OK over ") + screen.Name);
        }
    }
}

// walk over each of the three screens, with an algebraic history shown as
// text and as pictures.
void OverEveryScreen(ScreensWindow& w, const std::function<void()>& walk) {
    for (bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "pictures" : "text");
        w.Calc->Dispatcher().Screen(scAlg)->GetGraphicsLink()->SetGraphics(graphics);
        w.ChooseMode(0);
        w.Type("1+2");
        w.Key(Qt::Key_Return, "\r");
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(mode);
            w.ChooseMode(mode);
            walk();
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// The plot dialog and the plot left every way over every screen.
void NoLeftoversAfterThePlot(ScreensWindow& w) {
    OverEveryScreen(w, [&w] {
        w.Type("g");
        w.Key(Qt::Key_F3); // PLOT
        ASSERT_EQ(w.Current(), w.Calc->Dispatcher().Screen(scPlot));
        w.Key(Qt::Key_F6); // CANCL
        w.ExpectAsDrawnAfresh("plot cancelled");
        w.Type("g");
        w.Key(Qt::Key_F3);
        w.Key(Qt::Key_F1); // EDIT: back to the dialog
        ASSERT_EQ(w.Current(), w.Calc->Dispatcher().Screen(scPlotDlg));
        w.Key(Qt::Key_Escape);
        w.ExpectAsDrawnAfresh("plot dialog after the plot");
        w.Type("g");
        w.Key(Qt::Key_Escape);
        w.ExpectAsDrawnAfresh("plot dialog cancelled");
    });
}

// The plot dialog itself, drawn again after each thing done in it, over
// every screen: its formula edited longer and shorter, the edit cancelled,
// a formula that does not compile, the graph left with EDIT.
void NoLeftoversInThePlotDialog(ScreensWindow& w) {
    OverEveryScreen(w, [&w] {
        w.Type("g");
        ASSERT_EQ(w.Current(), w.Calc->Dispatcher().Screen(scPlotDlg));
        w.ExpectAsDrawnAfresh("plot dialog opened");
        w.Key(Qt::Key_F1); // EDIT
        w.Type("*(x+1)*(x-2)*(x+3)*(x-4)");
        w.Key(Qt::Key_Return, "\r");
        w.ExpectAsDrawnAfresh("formula made longer than the line");
        w.Key(Qt::Key_F1);
        for (int i = 0; i < 24; ++i)
            w.Key(Qt::Key_Backspace);
        w.Key(Qt::Key_Return, "\r");
        w.ExpectAsDrawnAfresh("formula made shorter");
        w.Key(Qt::Key_F1);
        w.Type("*2");
        w.Key(Qt::Key_Escape);
        w.ExpectAsDrawnAfresh("edit cancelled");
        w.Key(Qt::Key_F1);
        w.Type("/");
        w.Key(Qt::Key_Return, "\r");
        w.Key(Qt::Key_F3); // PLOT of a formula that does not compile
        ASSERT_EQ(w.LCD().LCDMode(), lcdMessage);
        w.Key(Qt::Key_F6); // the message's OK, over the graph
        w.ExpectAsDrawnAfresh("message closed");
        w.Key(Qt::Key_F1); // EDIT: back from the graph
        ASSERT_EQ(w.Current(), w.Calc->Dispatcher().Screen(scPlotDlg));
        w.ExpectAsDrawnAfresh("back from a graph that failed");
        w.Key(Qt::Key_F1);
        w.Key(Qt::Key_Backspace);
        w.Key(Qt::Key_Return, "\r");
        w.Key(Qt::Key_F3);
        w.Key(Qt::Key_F1);
        w.ExpectAsDrawnAfresh("back from the graph");
        w.Key(Qt::Key_Escape);
    });
}

TEST_F(ScreensWindow, NoLeftoversInThePlotDialog) {
    NoLeftoversInThePlotDialog(*this);
}

TEST_F(SmallLCDWindow, NoLeftoversInThePlotDialog) {
    NoLeftoversInThePlotDialog(*this);
}

TEST_F(ScreensWindow, NoLeftoversAfterTheModeDialogOnEveryScreen) {
    NoLeftoversAfterTheModeDialog(*this);
}

TEST_F(ScreensWindow, NoLeftoversAfterThePlot) {
    NoLeftoversAfterThePlot(*this);
}

TEST_F(SmallLCDWindow, NoLeftoversAfterTheModeDialogOnEveryScreen) {
    NoLeftoversAfterTheModeDialog(*this);
}

TEST_F(SmallLCDWindow, NoLeftoversAfterThePlot) {
    NoLeftoversAfterThePlot(*this);
}

TEST_F(ScreensWindow, NoLeftoversAroundAndAfterMessagesAndMenus) {
    for (int i = 1; i <= 4; ++i) {
        Type(std::to_string(i) + "*7");
        Key(Qt::Key_Return, "\r");
    }
    const struct {
        int Mode;
        const char* Name;
        const char* Opens; // keys typed that open a window
    } cases[] = {
        {0, "algebraic message", "1/0\r"}, {0, "algebraic catalogue", "k"},
        {1, "RPN message", "z+"},          {1, "RPN catalogue", "k"},
        {2, "standard message", "1/0\r"},  {2, "standard catalogue", "k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ChooseMode(c.Mode);
        if (c.Mode == 1) Push({"2", "3"});
        std::unique_ptr<TBitmap> before;
        for (const char* k = c.Opens; *k; ++k) {
            before = CopyOf(LCD().GetCanvasBitmap());
            if (*k == '\r')
                Key(Qt::Key_Return, "\r");
            else
                Type(std::string(1, *k));
        }
        ASSERT_TRUE(LCD().IsWindow());
        // While it is open: no line the frame cuts shows beside it, and the
        // lines clear of it (the input line with its cursor) are as they
        // were before the key that opened it.
        const TRect frame = LCD().WindowRect();
        for (int line = 0; line < LCD().LineCount(); ++line) {
            const int top = LCD().LineY(line);
            const int bottom = top + LCD().CellHeight();
            if (bottom <= frame.Top || top >= frame.Bottom) {
                EXPECT_TRUE(SamePixels(*before, LCD().GetCanvasBitmap(),
                                       TRect(0, top, LCD().Width(), bottom)))
                    << "line " << line << " beside the window";
                continue;
            }
            for (const TRect& side : {TRect(0, top, frame.Left, bottom),
                                      TRect(frame.Right, top, LCD().Width(), bottom)})
                EXPECT_TRUE(AllPixels(LCD().GetCanvasBitmap(), side, LCD().Color())) << line;
        }
        for (const TRect& strip :
             {TRect(0, LCD().UpRowSize(), LCD().Width(), std::min(frame.Top, LCD().LineY(0)))})
            EXPECT_TRUE(AllPixels(LCD().GetCanvasBitmap(), strip, LCD().Color()));
        Key(Qt::Key_Escape);
        EXPECT_EQ(LCD().LCDMode(), lcdNormal);
        ExpectAsDrawnAfresh(c.Name);
    }
}

TEST_F(ScreensWindow, AMenuOverTheHistorysPicturesShowsNoPiecesOfThemBesideIt) {
    Current()->GetGraphicsLink()->SetGraphics(true);
    for (const char* line : {"a:=2", "1/3", "2/9", "2^10", "5/7"}) {
        Type(line);
        Key(Qt::Key_Return, "\r");
        ASSERT_EQ(LCD().LCDMode(), lcdNormal) << line;
    }
    ASSERT_EQ(LCD().LCDMode(), lcdNormal);
    Type("v"); // the variables menu
    ASSERT_NE(LCD().GetMenu(), nullptr);
    const TRect frame = LCD().WindowRect();
    const TRect text = TextArea();
    const TBitmap& canvas = LCD().GetCanvasBitmap();
    for (const TRect& r : {TRect(0, text.Top, text.Right, frame.Top),
                           TRect(0, frame.Bottom, text.Right, text.Bottom),
                           TRect(0, frame.Top, frame.Left, frame.Bottom),
                           TRect(frame.Right, frame.Top, text.Right, frame.Bottom)})
        EXPECT_TRUE(AllPixels(canvas, r, LCD().Color())) << r.Left << " " << r.Top;
    Key(Qt::Key_Escape);
    ExpectAsDrawnAfresh("menu closed over pictures");
}

// -------------------------------------------------------- legible dialogs

// The rows of a dialog as drawn: the title's band and each control's,
// merged where they overlap.
std::vector<std::pair<int, int>> Rows(TCalcDialog& dialog, const TLCDDisplay& lcd) {
    std::vector<std::pair<int, int>> bands;
    const int title = dialog.TitleY();
    bands.emplace_back(title, title + lcd.ModeFont().GlyphHeight());
    for (int i = 0; i < dialog.ControlCount(); ++i) {
        const TCalcComponent* c = dialog.Control(i);
        const bool label = dynamic_cast<const TCalcLabel*>(c) != nullptr;
        bands.emplace_back(c->Y(),
                           c->Y() + (label ? lcd.ModeFont().GlyphHeight() : lcd.CellHeight()));
    }
    std::sort(bands.begin(), bands.end());
    std::vector<std::pair<int, int>> rows;
    for (const auto& band : bands) {
        if (!rows.empty() && band.first < rows.back().second)
            rows.back().second = std::max(rows.back().second, band.second);
        else
            rows.push_back(band);
    }
    return rows;
}

// The title's and the controls' rows of the mode and plot dialogs, each
// whole inside the text area and apart from the others; with room for
// it, a blank pixel row between each two.
void DialogRowsKeepToThemselves(ScreensWindow& w, bool roomForGaps = true) {
    const struct {
        const char* Key;
        TScreenSlot Slot;
        size_t Rows; // the title's and the controls'
    } dialogs[] = {{"m", scModeDlg, 6}, {"g", scPlotDlg, 2}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.Key);
        w.Type(d.Key);
        auto& dialog = *static_cast<TCalcDialog*>(w.Calc->Dispatcher().Screen(d.Slot));
        ASSERT_EQ(w.Current(), &dialog);
        const TBitmap& canvas = w.LCD().GetCanvasBitmap();
        const TFontImage& mode = w.LCD().ModeFont();
        const TFontImage& normal = w.LCD().NormalFont();
        // The title and the rows the placed positions would run together.
        const auto rows = Rows(dialog, w.LCD());
        EXPECT_EQ(rows.size(), d.Rows);
        EXPECT_LE(rows.back().second, w.LCD().Height() - w.LCD().DownRowSize());
        for (size_t i = 1; i < rows.size() && roomForGaps; ++i)
            EXPECT_GT(rows[i].first, rows[i - 1].second) << "rows " << i - 1 << " and " << i;
        // No ink outside the rows' bands (a glyph drawn into another row).
        const TColor ink = ColorToRGB(w.LCD().FontColor());
        int stray = 0;
        for (int y = dialog.Top(); y < w.LCD().Height() - w.LCD().DownRowSize(); ++y) {
            const bool inRow = std::any_of(rows.begin(), rows.end(), [y](const auto& r) {
                return y >= r.first && y < r.second;
            });
            for (int x = 0; x < w.LCD().Width() && !inRow; ++x)
                stray += canvas.Pixels(x, y) == ink;
        }
        EXPECT_EQ(stray, 0);
        // The title whole, with a blank cell between it and the rules.
        const AnsiString& title = dialog.Title();
        const size_t open = title.find('[');
        ASSERT_NE(open, AnsiString::npos);
        ASSERT_GE(open, 2u);
        const int gw = mode.GlyphWidth();
        const int ty = dialog.TitleY();
        EXPECT_TRUE(GlyphIs(canvas, int(open - 2) * gw, ty, mode, 30));
        EXPECT_TRUE(GlyphIs(canvas, int(open - 1) * gw, ty, mode, ' '));
        for (size_t i = open; i < title.size(); ++i)
            EXPECT_TRUE(
                GlyphIs(canvas, int(i) * gw, ty, mode, static_cast<unsigned char>(title[i])))
                << i;
        // Every label and every value not focused is drawn whole.
        for (int i = 0; i < dialog.ControlCount(); ++i) {
            const TCalcComponent* c = dialog.Control(i);
            if (c->Focused()) continue;
            AnsiString text;
            const TFontImage* font = &normal;
            if (auto* label = dynamic_cast<const TCalcLabel*>(c)) {
                text = label->Text();
                font = &mode;
            } else if (auto* combo = dynamic_cast<const TCalcComboBox*>(c)) {
                text = combo->ShownText();
            }
            for (size_t k = 0; k < text.size(); ++k)
                EXPECT_TRUE(GlyphIs(canvas, c->X() + int(k) * font->GlyphWidth(), c->Y(), *font,
                                    static_cast<unsigned char>(text[k])))
                    << i << " " << text << " " << k;
        }
        w.Key(Qt::Key_Escape);
        EXPECT_EQ(w.Current(), w.Calc->Dispatcher().Screen(scAlg));
    }
}

TEST_F(ScreensWindow, DialogRowsKeepToThemselvesOnTheDefaultSkin) {
    DialogRowsKeepToThemselves(*this);
}

// A normal font a pixel taller than the default skin's.
class TallFontWindow : public ScreensWindow {
protected:
    void ChangeSkin(const std::string& folder) override {
        std::filesystem::copy_file(PatternFontFile(12, 19), folder + "/NormalFont.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(TallFontWindow, DialogRowsKeepToThemselves) {
    ASSERT_EQ(LCD().CellHeight(), 19);
    // The mode dialog's five rows of 19 pixels and four between them want
    // more than the 95 the default LCD leaves under its title.
    DialogRowsKeepToThemselves(*this, false);
}

// The tall font on an LCD whose text area the mode dialog's rows, a pixel
// apart, fill to the last pixel row.
class ExactFitWindow : public TallFontWindow {
protected:
    static constexpr int kRows = 5, kCell = 19;
    void ChangeSkin(const std::string& folder) override {
        TallFontWindow::ChangeSkin(folder);
        TBitmap small;
        small.LoadFromFile(folder + "/SmallFont.bmp");
        const int title = small.Height() / 16;
        // Status row, the dialog's top and title rows and the pixel under
        // them, the rows, the soft-key row.
        const int height = 15 + 2 + title + 1 + kRows * kCell + (kRows - 1) + 15;
        SetSkinValue(folder, "Display", "UpRowSize", "15");
        SetSkinValue(folder, "Display", "DownRowSize", "15");
        SetSkinValue(folder, "Display", "Height", std::to_string(height));
    }
};

TEST_F(ExactFitWindow, DialogRowsKeepThePixelBetweenThem) {
    ASSERT_EQ(LCD().CellHeight(), kCell);
    Type("m");
    auto& dialog = *static_cast<TCalcDialog*>(Calc->Dispatcher().Screen(scModeDlg));
    ASSERT_EQ(Current(), &dialog);
    const auto rows = Rows(dialog, LCD());
    ASSERT_EQ(rows.size(), size_t(kRows + 1));
    const int room = LCD().Height() - LCD().DownRowSize() - (rows[0].second + 1);
    ASSERT_EQ(room, kRows * kCell + kRows - 1);
    Key(Qt::Key_Escape);
    DialogRowsKeepToThemselves(*this);
}

} // namespace
