#include "calculator/Ucalcrpn.h"

#include "calculator/LCDDisplay.h"
#include "components/Uactions.h"
#include "platform/ByteStream.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "tests/calculator/FakeCalcWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The screen on the fake window (an LCD of 40 x 4 cells).
struct TRPNRig {
    TRPNRig() {
        Screen = std::make_unique<TCalcRPN>(&Window);
        Window.Screen = Screen.get();
        Screen->Activate();
    }

    // Keys written as words: numbers stand for their digit and decimal keys
    // ("12.5" is 1 2 . 5), a word starting with ' is typed character by
    // character, the rest are the names below.
    void Keys(const std::string& keys) {
        static const std::map<std::string, std::uint8_t> names = {
            {"+", acAdd},         {"-", acSub},       {"*", acMul},           {"/", acDiv},
            {"^", acYPowX},       {"SQ", acXPow2},    {"SQRT", acSqrt},       {"XROOT", acXRoot},
            {"LN", acLn},         {"LOG", acLog},     {"EXP", acExp},         {"ALOG", acALog},
            {"SIN", acSin},       {"COS", acCos},     {"TAN", acTan},         {"ASIN", acASin},
            {"ACOS", acACos},     {"ATAN", acATan},   {"ARGSINH", acArgSH},   {"ARG", acArg},
            {"ABS", acAbs},       {"INV", acOnePerX}, {"SIGN", acChangeSign}, {"SUM", acSum},
            {"AVG", acAvg},       {"MIN", acMin},     {"MAX", acMax},         {"ENTER", acEnter},
            {"BS", acBackSpace},  {"CLEAR", acClear}, {"EXIT", acClose},      {"CANCEL", acCancel},
            {"SPACE", acSpace},   {"UP", acUp},       {"DOWN", acDown},       {"LEFT", acLeft},
            {"RIGHT", acRight},   {"HOME", acHome},   {"END", acEnd},         {"()", acRndBracket},
            {"[]", acSqrBracket}, {"{;}", acKlamry},  {"\"\"", acQuotas},     {"PI", acPi},
            {"E", acE},           {"I", acI},         {"OK", acOK},           {"NOP", acPerc},
            {"ECHO", acEcho},     {"DROP", acDrop},   {"COPY", acCopy},       {"PASTE", acPaste},
            {"SWAP", acSwap},     {"TOP", acToTop},   {"F1", acF1},           {"F2", acF2},
            {"F3", acF3},         {"F4", acF4},       {"F5", acF5},           {"F6", acF6},
            {"MODE", acMode},     {"VARS", acVar},
        };
        std::istringstream in(keys);
        std::string word;
        while (in >> word) {
            if (word[0] == '\'') {
                for (char c : word.substr(1))
                    Screen->InsertChar(static_cast<unsigned char>(c));
            } else if (auto it = names.find(word); it != names.end()) {
                Last = Window.Send(it->second);
            } else {
                for (char c : word)
                    Last =
                        Window.Send(c == '.' ? std::uint8_t(acDot) : std::uint8_t(ac0 + (c - '0')));
            }
        }
    }

    std::vector<std::string> Stack() const {
        std::vector<std::string> s;
        for (const AnsiString& line : Screen->GetStack().Lines())
            s.push_back(line);
        return s;
    }

    // LCD line by line from the bottom, blanks run together and trimmed.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int row = 0; row < Window.LCD.LineCount(); ++row) {
            std::string s;
            for (std::uint32_t c : Window.LCD.GetLineCodes(row))
                if (c != ' ' || (!s.empty() && s.back() != ' ')) s += static_cast<char>(c);
            while (!s.empty() && s.back() == ' ')
                s.pop_back();
            lines.push_back(s);
        }
        return lines;
    }

    // Whether the browse bar covers a line: a pixel of a blank cell in the
    // middle of the line shows the blank glyph inverted.
    bool BarOver(int line) const {
        const TFontImage& font = Window.LCD.NormalFont();
        const int gw = font.GlyphWidth();
        const int gh = font.GlyphHeight();
        const TColor blank = font.Picture().Pixels(' ' % 16 * gw + 1, ' ' / 16 * gh + 1);
        const TColor shown = Window.LCD.GetCanvasBitmap().Pixels(Window.LCD.CellX(10) + 1,
                                                                 Window.LCD.LineY(line) + 1);
        return shown != blank;
    }

    TScopedMessageRecorder Recorder;
    TScopedClipboardRecorder Clipboard;
    TFakeCalcWindow Window;
    std::unique_ptr<TCalcRPN> Screen;
    std::uint8_t Last = 0;
};

struct TKeysCase {
    const char* Keys;
    std::vector<std::string> Stack; // display texts, the top first
    std::vector<std::string> Lcd;   // the LCD's lines from the bottom
    const char* Input;
    const char* Message; // the message window's text; "" for none
    int Beeps;
};

const char* const kEmpty[] = {"1:", "2:", "3:", "4:"};
const std::vector<std::string> kNoLevels(std::begin(kEmpty), std::end(kEmpty));

class RPNKeys : public ::testing::TestWithParam<TKeysCase> {};

TEST_P(RPNKeys, LeaveTheStackTheLCDAndTheInputLine) {
    const TKeysCase& c = GetParam();
    TRPNRig rig;
    rig.Keys(c.Keys);
    EXPECT_EQ(rig.Stack(), c.Stack);
    EXPECT_EQ(rig.Lines(), c.Lcd);
    EXPECT_EQ(rig.Screen->GetInput(), c.Input);
    EXPECT_EQ(rig.Window.OpenMessage, c.Message);
    EXPECT_EQ(rig.Recorder.Count(TMessageRecorder::rkBeep), c.Beeps);
    EXPECT_EQ(rig.Last, acNone);
}

// clang-format off
const TKeysCase kKeyCases[] = {
    {"3 ENTER 4 +", {"7"}, {"1: 7", "2:", "3:", "4:"}, "", "", 0},
    {"1.5 ENTER", {"1.5"}, {"1: 1.5", "2:", "3:", "4:"}, "", "", 0},
    // Enter on an empty line: nothing on an empty stack, else a copy of level 1.
    {"ENTER", {}, kNoLevels, "", "", 0},
    {"3 ENTER ENTER", {"3", "3"}, {"1: 3", "2: 3", "3:", "4:"}, "", "", 0},
    // The typed number goes first, then the command takes it.
    {"3 ENTER 2 +", {"5"}, {"1: 5", "2:", "3:", "4:"}, "", "", 0},
    {"2 ENTER 3 -", {"-1"}, {"1: -1", "2:", "3:", "4:"}, "", "", 0},
    {"2 ENTER 3 ^", {"8"}, {"1: 8", "2:", "3:", "4:"}, "", "", 0},
    // The levels are shown with 6 decimals, the stack keeps every digit.
    {"2 ENTER 3 /", {"0.666666666666667"}, {"1: 0.666667", "2:", "3:", "4:"}, "", "", 0},
    // A line being typed keeps the bottom line; the levels move up.
    {"3 ENTER 12", {"3"}, {"12", "1: 3", "2:", "3:"}, "12", "", 0},
    {"12 BS", {}, {"1", "1:", "2:", "3:"}, "1", "", 0},
    {"12 LEFT 5", {}, {"152", "1:", "2:", "3:"}, "152", "", 0},
    {"12 HOME 5 END 7", {}, {"5127", "1:", "2:", "3:"}, "5127", "", 0},
    // BackSpace on an empty line drops level 1, and on an empty stack does nothing.
    {"3 ENTER 4 ENTER BS", {"3"}, {"1: 3", "2:", "3:", "4:"}, "", "", 0},
    {"BS", {}, kNoLevels, "", "", 0},
    {"1 ENTER 2 ENTER CLEAR", {}, kNoLevels, "", "", 0},
    // Strings: a double quote anywhere makes the whole line one, quotes included.
    {"\"\" 'ab ENTER", {"\"ab\""}, {"1: \"ab\"", "2:", "3:", "4:"}, "", "", 0},
    {"'x\"y ENTER", {"x\"y"}, {"1: x\"y", "2:", "3:", "4:"}, "", "", 0},
    // Complex numbers in braces.
    {"{;} 1 RIGHT 2 ENTER", {"{1;2i}"}, {"1: {1;2i}", "2:", "3:", "4:"}, "", "", 0},
    {"I ENTER", {"{0;1i}"}, {"1: {0;1i}", "2:", "3:", "4:"}, "", "", 0},
    // pi and e both with every digit a double has room for.
    {"PI ENTER", {"3.14159265358979"}, {"1: 3.141593", "2:", "3:", "4:"}, "", "", 0},
    {"E ENTER", {"2.71828182845905"}, {"1: 2.718282", "2:", "3:", "4:"}, "", "", 0},
    {"E", {}, {"2.71828182845905", "1:", "2:", "3:"}, "2.71828182845905", "", 0},
    {"3 SPACE 4", {}, {"3 4", "1:", "2:", "3:"}, "3 4", "", 0},
    // A line that reads as no number: a message, the stack and the line as they were.
    {"'2{1;2} ENTER", {}, {"2{1;2}", "1:", "2:", "3:"}, "2{1;2}",
     "[2{1;2}] - cannot convert to complex number...", 0},
    {"'{1;2}x ENTER", {}, {"{1;2}x", "1:", "2:", "3:"}, "{1;2}x",
     "[{1;2}x] - cannot convert to complex number...", 0},
    {"1 ENTER '1.2.3 +", {"1"}, {"1.2.3", "1: 1", "2:", "3:"}, "1.2.3",
     "(1.2.3) is not valid floating point number!", 0},
    // The bracket keys insert their text; the stack takes no vector typed as text.
    {"[] 1 ENTER", {}, {"[1]", "1:", "2:", "3:"}, "[1]",
     "([1]) is not valid floating point number!", 0},
    {"'[1;2] ENTER", {}, {"[1;2]", "1:", "2:", "3:"}, "[1;2]",
     "[[1;2]] - cannot convert to complex number...", 0},
    {"() 2 ENTER", {}, {"(2)", "1:", "2:", "3:"}, "(2)",
     "((2)) is not valid floating point number!", 0},
    // A message closes with OK, and the soft keys come back.
    {"'x ENTER OK", {}, {"x", "1:", "2:", "3:"}, "x", "", 0},
    {"'x ENTER 5", {}, {"x", "1:", "2:", "3:"}, "x",
     "(x) is not valid floating point number!", 1},
    // Command failures come from the stack; its levels stay as it leaves them.
    {"+", {}, kNoLevels, "", "(+): Too few arguments!", 0},
    {"3 +", {"3"}, {"1: 3", "2:", "3:", "4:"}, "", "(+): Too few arguments!", 0},
    {"1 ENTER 0 /", {"0", "1"}, {"1: 0", "2: 1", "3:", "4:"}, "",
     "(/):  Arguments decriminant is equal zero!", 0},
    {"\"\" 'a ENTER 1 +", {"1", "\"a\""}, {"1: 1", "2: \"a\"", "3:", "4:"}, "",
     "(+): Invalid arguments!", 0},
    {"SUM", {}, kNoLevels, "", "(SUM): Too few arguments!", 0},
    {"1 ENTER 2 ENTER 3 SUM", {"6"}, {"1: 6", "2:", "3:", "4:"}, "", "", 0},
    {"1 ENTER 2 ENTER 3 AVG", {"2"}, {"1: 2", "2:", "3:", "4:"}, "", "", 0},
    {"8 ENTER 3 XROOT", {"2"}, {"1: 2", "2:", "3:", "4:"}, "", "", 0},
    {"4 SQRT 3 SIGN", {"-3", "2"}, {"1: -3", "2: 2", "3:", "4:"}, "", "", 0},
    {"4 INV SQ", {"0.0625"}, {"1: 0.0625", "2:", "3:", "4:"}, "", "", 0},
    {"100 LOG 1 EXP LN", {"1", "2"}, {"1: 1", "2: 2", "3:", "4:"}, "", "", 0},
    // Keys with no input to act on beep.
    {"LEFT RIGHT HOME END", {}, kNoLevels, "", "", 4},
    {"UP", {}, kNoLevels, "", "", 1},
    {"3 ENTER 4 UP", {"3"}, {"4", "1: 3", "2:", "3:"}, "4", "", 1},
    {"NOP", {}, kNoLevels, "", "", 0},
    // Soft keys act with their codes: 6 is CLEAR.
    {"1 ENTER F6", {}, kNoLevels, "", "", 0},
    // Browse mode.
    {"3 ENTER UP SWAP", {"3"}, {"1: 3", "2:", "3:", "4:"}, "", "", 0},
    {"3 ENTER UP TOP", {"3"}, {"1: 3", "2:", "3:", "4:"}, "", "", 0},
    {"3 ENTER UP DROP", {}, kNoLevels, "", "", 0},
    {"1 ENTER 2 ENTER 3 ENTER UP UP TOP", {"2", "3", "1"}, {"1: 2", "2: 3", "3: 1", "4:"}, "", "", 0},
    {"1 ENTER 2 ENTER 3 ENTER UP UP UP SWAP", {"3", "1", "2"}, {"1: 3", "2: 1", "3: 2", "4:"}, "", "",
     0},
    {"1 ENTER 2 ENTER 3 ENTER UP UP F2", {"2", "3", "1"}, {"1: 2", "2: 3", "3: 1", "4:"}, "", "", 0},
    {"1 ENTER 2 ENTER UP UP DROP", {"2"}, {"1: 2", "2:", "3:", "4:"}, "", "", 0},
    {"1 ENTER 2 ENTER UP UP ECHO", {"2", "1"}, {"1", "1: 2", "2: 1", "3:"}, "1", "", 0},
    {"1 ENTER 2 ENTER UP UP CANCEL 5", {"2", "1"}, {"5", "1: 2", "2: 1", "3:"}, "5", "", 0},
    // Past the ends, and keys browse mode does not know, beep.
    {"1 ENTER UP DOWN UP 5 +", {"1"}, {"1: 1", "2:", "3:", "4:"}, "", "", 4},
    // SIN on level 3 pushes a copy of it and replaces the copy by its sine.
    {"1 ENTER 2 ENTER 3 ENTER UP UP UP SIN", {"0.841470984807897", "3", "2", "1"},
     {"1: 0.841471", "2: 3", "3: 2", "4: 1"}, "", "", 0},
    // The copy is the level's value: every digit of 1/3 goes to the command.
    {"1 ENTER 3 / UP SIGN +", {"0"}, {"1: 0", "2:", "3:", "4:"}, "", "", 0},
    {"\"\" 'a ENTER UP ABS", {"\"a\"", "\"a\""}, {"1: \"a\"", "2: \"a\"", "3:", "4:"}, "",
     "(ABS): Invalid arguments!", 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, RPNKeys, ::testing::ValuesIn(kKeyCases));

} // namespace

TEST(RPNScreen, NameSoftKeysAndLinks) {
    TRPNRig rig;
    TCalcRPN& s = *rig.Screen;
    EXPECT_EQ(s.GetName(), "CalcRPN");
    EXPECT_EQ(s.GetStack().Size(), 1024);
    EXPECT_EQ(s.GetComputeLink(), static_cast<TComputeLink*>(&s));
    EXPECT_EQ(s.GetNameInsertLink(), static_cast<TNameInsertLink*>(&s));
    EXPECT_EQ(s.GetVariablesLink(), nullptr);
    const TLCDDisplay& lcd = rig.Window.LCD;
    const char* normal[] = {"", "", "", "", "PASTE", "CLEAR"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(lcd.GetFuncKey(i), normal[i - 1]) << i;
    EXPECT_EQ(s.GetSoftKeyCode(1), acNone);
    EXPECT_EQ(s.GetSoftKeyCode(5), acPaste);

    rig.Keys("3 ENTER UP");
    EXPECT_EQ(s.GetBrowse(), 1);
    const char* browse[] = {"\x10TOP", "SWAP", "ECHO", "DROP", "COPY", "CANCL"};
    const std::uint8_t codes[] = {acToTop, acSwap, acEcho, acDrop, acCopy, acCancel};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(s.GetSoftKey(i).Label, browse[i - 1]) << i;
        EXPECT_EQ(s.GetSoftKeyCode(i), codes[i - 1]) << i;
    }
    EXPECT_EQ(lcd.GetFuncKey(2), "SWAP");
    EXPECT_EQ(lcd.GetFuncKey(6), "CANCL");
    // Activation always comes back to normal mode with an empty line.
    s.Activate();
    EXPECT_EQ(s.GetBrowse(), 0);
    EXPECT_EQ(lcd.GetFuncKey(6), "CLEAR");

    // The variables menu's name goes in at the cursor.
    rig.Keys("12 LEFT");
    s.InsertName("X");
    EXPECT_EQ(s.GetInput(), "1X2");
    EXPECT_EQ(rig.Lines()[0], "1X2");

    // Keys the screen leaves to the main window arrive as they were.
    rig.Keys("MODE");
    EXPECT_EQ(rig.Last, acMode);
    rig.Keys("VARS");
    EXPECT_EQ(rig.Last, acVar);
    // The main window closes the form, in both modes.
    rig.Keys("EXIT");
    EXPECT_EQ(rig.Last, acClose);
    rig.Screen->Activate();
    rig.Keys("3 ENTER UP EXIT");
    EXPECT_EQ(rig.Last, acClose);
    EXPECT_EQ(rig.Window.Closed, 0);
}

TEST(RPNScreen, AngleAndPrecisionReachTheStack) {
    struct TCase {
        TAngleMeasure Angle;
        const char* Keys;
        const char* Top;
    };
    const TCase cases[] = {
        {amDegree, "90 SIN", "1"},
        {amRadian, "90 SIN", "0.893996663600558"},
        {amGrad, "90 SIN", "0.893996663600558"},
        {amDegree, "1 ASIN", "90"},
        {amDegree, "I ARG", "1.5707963267949"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        TRPNRig rig;
        rig.Screen->GetComputeLink()->SetAngleMeasure(c.Angle);
        EXPECT_EQ(rig.Screen->GetStack().AngleMeasure(), c.Angle);
        rig.Keys(c.Keys);
        ASSERT_EQ(rig.Stack().size(), 1u);
        EXPECT_EQ(rig.Stack()[0], c.Top);
    }
    // Precisions 0 to 9 are taken, others refused (the bounds went unchecked).
    const struct {
        int Set, Want;
        const char* Line;
    } precisions[] = {
        {2, 2, "1: 0.67"},      {0, 0, "1: 1"},         {9, 9, "1: 0.666666667"},
        {-1, 6, "1: 0.666667"}, {10, 6, "1: 0.666667"},
    };
    for (const auto& p : precisions) {
        SCOPED_TRACE(p.Set);
        TRPNRig rig;
        rig.Screen->GetComputeLink()->SetPrecision(p.Set);
        EXPECT_EQ(rig.Screen->GetPrecision(), p.Want);
        EXPECT_EQ(rig.Screen->GetStack().Precision(), p.Want);
        rig.Keys("2 ENTER 3 /");
        EXPECT_EQ(rig.Lines()[0], p.Line);
    }
}

TEST(RPNScreen, AFullStackKeepsTheInputAndRunsNoCommand) {
    TRPNRig rig;
    rig.Screen->GetStack().SetSize(2);
    rig.Keys("1 ENTER 2 ENTER 3 +");
    EXPECT_EQ(rig.Window.OpenMessage, "(PUSH): Stack is full!");
    EXPECT_EQ(rig.Stack(), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(rig.Screen->GetInput(), "3");
    rig.Keys("OK BS ENTER");
    EXPECT_EQ(rig.Window.OpenMessage, "(PUSH): Stack is full!");
    EXPECT_EQ(rig.Stack(), (std::vector<std::string>{"2", "1"}));
    // A copy of a level for a command in browse mode, the same.
    rig.Keys("OK UP SIN");
    EXPECT_EQ(rig.Window.OpenMessage, "(PUSH): Stack is full!");
    EXPECT_EQ(rig.Stack(), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(rig.Window.Messages.size(), 3u);
}

TEST(RPNScreen, BrowsingScrollsTheLevelsAndMovesTheBar) {
    TRPNRig rig;
    rig.Keys("1 ENTER 2 ENTER 3 ENTER 4 ENTER 5 ENTER UP");
    EXPECT_TRUE(rig.BarOver(0));
    EXPECT_FALSE(rig.BarOver(1));
    rig.Keys("UP UP");
    EXPECT_EQ(rig.Screen->GetSelected(), 2);
    EXPECT_TRUE(rig.BarOver(2));
    EXPECT_FALSE(rig.BarOver(0));
    rig.Keys("UP");
    EXPECT_EQ(rig.Screen->GetFirstLine(), 0);
    EXPECT_TRUE(rig.BarOver(3));
    // Level 5 scrolls the levels by one and stands on the top line.
    rig.Keys("UP");
    EXPECT_EQ(rig.Screen->GetSelected(), 4);
    EXPECT_EQ(rig.Screen->GetFirstLine(), 1);
    EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"2: 4", "3: 3", "4: 2", "5: 1"}));
    EXPECT_TRUE(rig.BarOver(3));
    rig.Keys("UP");
    EXPECT_EQ(rig.Recorder.Count(TMessageRecorder::rkBeep), 1);
    // Back down: the levels scroll back when the bar leaves the bottom line.
    rig.Keys("DOWN DOWN DOWN DOWN");
    EXPECT_EQ(rig.Screen->GetSelected(), 0);
    EXPECT_EQ(rig.Screen->GetFirstLine(), 0);
    EXPECT_TRUE(rig.BarOver(0));
    EXPECT_EQ(rig.Lines()[0], "1: 5");
    // Cancelled: no bar.
    rig.Keys("CANCEL");
    EXPECT_FALSE(rig.BarOver(0));
    // Typing is refused while browsing.
    rig.Keys("UP 'x");
    EXPECT_EQ(rig.Screen->GetInput(), "");
    EXPECT_EQ(rig.Recorder.Count(TMessageRecorder::rkBeep), 2);
}

TEST(RPNScreen, ClipboardCopyAndPaste) {
    TRPNRig rig;
    rig.Keys("PASTE");
    EXPECT_EQ(rig.Window.OpenMessage, "Clipboard is empty!");
    rig.Keys("OK");

    // Control characters become blanks, and the text goes in whole up to
    // its limit; a longer one is refused and nothing goes in.
    rig.Clipboard.Text = "1.5\t2\r\n";
    rig.Keys("PASTE");
    EXPECT_EQ(rig.Screen->GetInput(), "1.5 2  ");
    rig.Screen->Activate();
    rig.Clipboard.Text = std::string(TCalcObject::kMaxPasteLength, '7');
    rig.Keys("F5");
    EXPECT_EQ(rig.Screen->GetInput(), rig.Clipboard.Text);
    rig.Screen->Activate();
    rig.Clipboard.Text += "7";
    rig.Keys("F5");
    EXPECT_EQ(rig.Window.OpenMessage, "Clipboard text is too long!");
    rig.Keys("OK");
    EXPECT_EQ(rig.Screen->GetInput(), "");
    rig.Screen->Activate();

    // COPY puts the selected level's full text on the clipboard.
    rig.Keys("2 ENTER 3 / 5 ENTER UP UP COPY");
    EXPECT_EQ(rig.Clipboard.Writes, (std::vector<AnsiString>{"0.666666666666667"}));
    EXPECT_EQ(rig.Screen->GetBrowse(), 0);
    rig.Keys("UP F5");
    EXPECT_EQ(rig.Clipboard.Writes.back(), "5");
}

TEST(RPNScreen, WithoutAFontNothingIsDrawn) {
    struct TNoFontWindow : TFakeCalcWindow {
        TLCDDisplay* GetDisplay() override { return &Bare; }
        TLCDDisplay Bare;
    } window;
    TScopedMessageRecorder recorder;
    TCalcRPN screen(&window);
    window.Screen = &screen;
    screen.Activate();
    for (std::uint8_t code : {ac3, acEnter, acUp, acCancel})
        screen.KeyPress(code);
    EXPECT_EQ(screen.GetStack().Count(), 1);
    EXPECT_TRUE(recorder.Messages().empty());
}

// ------------------------------------------------------------ state file

namespace {

void FillEveryClass(TMathStack& stack) {
    stack.Push(TQComplex(1.0 / 3, -2));
    stack.Push(AnsiString("\"text\""));
    stack.Push(std::make_unique<TMathBool>(true));
    stack.Push(std::make_unique<TMathExpression>("sin(x)+1"));
    TQVector v;
    v.SetSize(3);
    v.Set(0, TQComplex(1, 0));
    v.Set(2, TQComplex(0, 5));
    stack.Push(std::make_unique<TMathVector>(v));
    TQMatrix m(2, 2);
    m.SetCell(1, 0, TQComplex(7, 1));
    stack.Push(std::make_unique<TMathMatrix>(m));
}

std::vector<uint8_t> Saved(TCalcRPN& screen) {
    TMemoryByteStream out;
    EXPECT_EQ(screen.Save(&out), 0);
    return out.Bytes();
}

} // namespace

TEST(RPNState, SaveAndLoadGiveBackEveryLevel) {
    TRPNRig first;
    FillEveryClass(first.Screen->GetStack());
    const std::vector<uint8_t> block = Saved(*first.Screen);
    ASSERT_GE(block.size(), 9u);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 5), "Stack");
    EXPECT_EQ(GetInt32LE(block.data() + 5), 6);

    TRPNRig second;
    TMemoryByteStream in(block);
    EXPECT_EQ(second.Screen->Load(&in), 0);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(second.Stack(), first.Stack());
    EXPECT_EQ(Saved(*second.Screen), block);
    for (int d = 0; d < 6; ++d)
        EXPECT_EQ(second.Screen->GetStack().Item(d)->FType,
                  first.Screen->GetStack().Item(d)->FType);
    EXPECT_TRUE(second.Recorder.Messages().empty());

    // An empty stack is a count of 0.
    TRPNRig empty;
    EXPECT_EQ(Saved(*empty.Screen), (std::vector<uint8_t>{'S', 't', 'a', 'c', 'k', 0, 0, 0, 0}));
    EXPECT_NE(empty.Screen->Save(nullptr), 0);
}

TEST(RPNState, EveryShortWriteIsAFailure) {
    TRPNRig rig;
    FillEveryClass(rig.Screen->GetStack());
    const size_t whole = Saved(*rig.Screen).size();
    for (size_t limit = 0; limit < whole; ++limit) {
        TMemoryByteStream out;
        out.SetSizeLimit(limit);
        EXPECT_NE(rig.Screen->Save(&out), 0) << "limit " << limit;
    }
}

TEST(RPNState, DamagedBlocks) {
    std::vector<uint8_t> good;
    {
        TRPNRig rig;
        rig.Keys("1 ENTER 2 ENTER");
        good = Saved(*rig.Screen);
    }
    const std::vector<uint8_t> tag(good.begin(), good.begin() + 5);
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    std::vector<uint8_t> wrongTag = good;
    wrongTag[4] = 'x';
    std::vector<uint8_t> negative = tag;
    PutInt32LE(negative, -1);
    std::vector<uint8_t> moreThanThere = tag;
    PutInt32LE(moreThanThere, 3);
    moreThanThere.insert(moreThanThere.end(), good.begin() + 9, good.end());

    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
        int Code;
        std::vector<std::string> Stack; // on top of the level "9" held before
        const char* Message;
    };
    const TCase cases[] = {
        {"nothing", {}, rpnBadTag, {"9"}, "Error loading stack objects!"},
        {"half a tag", cut(3), rpnBadTag, {"9"}, "Error loading stack objects!"},
        {"wrong tag", wrongTag, rpnBadTag, {"9"}, "Error loading stack objects!"},
        {"tag alone", tag, mssNoCount, {"9"}, ""},
        {"half a count", cut(7), mssNoCount, {"9"}, ""},
        {"negative count", negative, mssNoCount, {"9"}, ""},
        {"cut in the second record",
         cut(good.size() - 1),
         mssBadRecord,
         {"1", "9"},
         "Error loading object!"},
        {"a record missing", moreThanThere, mssBadRecord, {"2", "1", "9"}, "Error loading object!"},
        {"whole", good, mssOk, {"2", "1", "9"}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRPNRig rig;
        rig.Keys("9 ENTER");
        TMemoryByteStream in(c.Bytes);
        EXPECT_EQ(rig.Screen->Load(&in), c.Code);
        EXPECT_EQ(rig.Stack(), c.Stack);
        const std::vector<AnsiString> messages = rig.Recorder.Messages();
        if (*c.Message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.Message);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        if (c.Code == rpnBadTag) {
            EXPECT_EQ(rig.Recorder.Entries.back().Caption, "Error!");
            EXPECT_EQ(rig.Recorder.Entries.back().Flags, static_cast<unsigned>(MB_ICONERROR));
            // Nothing read past the tag.
            EXPECT_EQ(in.GetPosition(), std::min<size_t>(c.Bytes.size(), 5));
        }
    }
    TRPNRig rig;
    EXPECT_EQ(rig.Screen->Load(nullptr), mssNoStream);
    EXPECT_TRUE(rig.Recorder.Messages().empty());
}
