#include "calculator/Ucalcstd.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"
#include "components/Uactions.h"
#include "platform/Dialogs.h"
#include "platform/FloatGuard.h"
#include "platform/Locale.h"
#include "tests/calculator/FakeCalcWindow.h"
#include "tests/calculator/LcdTestFonts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The screen on a fake window, with the decimal separator given.
struct TStandardRig {
    explicit TStandardRig(const AnsiString& separator) {
        SetUserDecimalSeparator(separator);
        Screen = std::make_unique<TStandardCalc>(&Window);
        Window.Screen = Screen.get();
        Screen->Activate();
    }
    ~TStandardRig() { SetUserDecimalSeparator(""); }

    // Keys written as words: numbers stand for their digit and decimal
    // keys ("12.5" is 1 2 . 5), the rest are the names below.
    void Keys(const std::string& keys) {
        static const std::map<std::string, std::uint8_t> names = {
            {"+", acAdd},     {"-", acSub},       {"*", acMul},          {"/", acDiv},
            {"%", acPerc},    {"=", acEnter},     {"chs", acChangeSign}, {"1/x", acOnePerX},
            {"sqrt", acSqrt}, {"xroot", acXRoot}, {"sqr", acXPow2},      {"pow", acYPowX},
            {"log", acLog},   {"ln", acLn},       {"exp", acExp},        {"alog", acALog},
            {"sin", acSin},   {"cos", acCos},     {"tan", acTan},        {"asin", acASin},
            {"acos", acACos}, {"atan", acATan},   {"bs", acBackSpace},   {"del", acDel},
            {"clr", acClear}, {"up", acUp},       {"down", acDown},      {"pi", acPi},
            {"F6", acF6},     {"ok", acOK},
        };
        std::istringstream words(keys);
        for (std::string word; words >> word;) {
            const auto named = names.find(word);
            if (named != names.end()) {
                Window.Send(named->second);
                continue;
            }
            for (char c : word) {
                ASSERT_TRUE(c == '.' || (c >= '0' && c <= '9')) << "unknown key " << word;
                Window.Send(c == '.' ? std::uint8_t(acDot) : std::uint8_t(ac0 + (c - '0')));
            }
        }
    }

    TScopedMessageRecorder Recorder;
    TFakeCalcWindow Window;
    std::unique_ptr<TStandardCalc> Screen;
};

// A line of the LCD as text, one byte per glyph code.
std::string Shown(const TLCDDisplay& lcd, int line) {
    std::string s;
    for (std::uint32_t c : lcd.GetLineCodes(line))
        s += static_cast<char>(c);
    return s;
}

std::string RightJustified(const std::string& text, int width) {
    return std::string(width - int(text.size()), ' ') + text;
}

// Expected texts are written with "." and three stand-ins: "~" for the
// mark of a rounded value (glyph 127), "@" for the root glyph (0x83) and
// "$" for the square glyph (0xB2).
std::string Expected(const std::string& text, const std::string& separator) {
    std::string s;
    for (char c : text) {
        switch (c) {
        case '.':
            s += separator;
            break;
        case '~':
            s += '\x7F';
            break;
        case '@':
            s += '\x83';
            break;
        case '$':
            s += '\xB2';
            break;
        default:
            s += c;
        }
    }
    return s;
}

struct TKeyCase {
    const char* Keys;
    std::vector<const char*> Tape; // newest first
    const char* Number;
    int Depth;           // pairs waiting on the stack
    const char* Message; // the message window still open, "" none
    int Beeps = 0;
    TAngleMeasure Angle = amRadian;
};

// clang-format off
const TKeyCase kKeyCases[] = {
    // Number entry.
    {"", {}, "0.", 0, ""},
    {"0 0 7", {}, "7.", 0, ""},
    {"1 2 3", {}, "123.", 0, ""},
    {". 0 5", {}, "0.05", 0, ""},
    {". .", {}, "0.", 0, "", 1},
    {"1.5 .", {}, "1.5", 0, "", 1},
    {"12.5 bs 7", {}, "12.7", 0, ""},      // decimal mode still on
    {"12.5 bs bs 7", {}, "127.", 0, ""},   // the second BackSpace ended it
    {"12.5 bs bs bs", {}, "1.", 0, ""},
    {"5 bs", {}, "0.", 0, ""},
    {"bs", {}, "0.", 0, ""},
    // Operators in the order keyed, without precedence.
    {"2 + 3 + 4 =", {"5+4=9", "2+3=5", "2."}, "9.", 0, ""},
    {"2 + 3 * 4 =", {"5*4=20", "2+3=5", "2."}, "20.", 0, ""},
    {"2 + =", {"2+2=4", "2."}, "4.", 0, ""},
    {"2 + 3", {"2."}, "3.", 1, ""},
    {"=", {"0."}, "0.", 1, ""},
    {"2 + . 5", {"2."}, "0.5", 1, ""},
    {"200 % 5 =", {"200%5=10", "200."}, "10.", 0, ""},
    {"2 pow 10 =", {"2^10=1024", "2."}, "1024.", 0, ""},
    {"27 xroot 3 =", {"XRoot(27;3)=3", "27."}, "3.", 0, ""},
    {"1 - 3 =", {"1-3=-2", "1."}, "-2.", 0, ""},
    {"1 / 3 * 3 =", {"0.333~*3=1~", "1/3=0.333~", "1."}, "0.999999", 0, ""},
    // One-operand keys.
    {"9 sqrt", {"@9=3"}, "3.", 0, ""},
    {"2 sqrt", {"@2=1.414~"}, "1.414214", 0, ""},
    {"3 sqr", {"(3)$=9"}, "9.", 0, ""},
    {"4 1/x", {"1/4=0.25"}, "0.25", 0, ""},
    {"5 chs", {"-5=-5"}, "-5.", 0, ""},
    {"100 log", {"Log(100)=2"}, "2.", 0, ""},
    {"1 exp", {"Exp(1)=2.718~"}, "2.718282", 0, ""},
    {"1 ln", {"Ln(1)=0"}, "0.", 0, ""},
    {"2 alog", {"ALog(2)=100"}, "100.", 0, ""},
    {"2 + 9 sqrt =", {"2+3=5", "@9=3", "2."}, "5.", 0, ""},
    // Refused operations: the message, the number line and the tape kept,
    // nothing waiting.
    {"5 / 0 =", {"5."}, "0.", 0, "Divide by zero!!!"},
    {"0 1/x", {}, "0.", 0, "Divide by zero!!!"},
    {"4 chs sqrt", {"-4=-4"}, "-4.", 0, "Argument less than zero!!!"},
    {"0 log", {}, "0.", 0, "Argument less or equal zero!!!"},
    {"1 chs ln", {"-1=-1"}, "-1.", 0, "Argument less or equal zero!!!"},
    {"5 xroot 0 =", {"5."}, "0.", 0, "Square power is equal zero!"},
    {"0.5 asin", {"ASin(0.5)=0.524~"}, "0.523599", 0, ""},
    {"2 asin", {}, "2.", 0, "Argument out of range!!!"},
    {"2 chs acos", {"-2=-2"}, "-2.", 0, "Argument out of range!!!"},
    {"5 / 0 = 7", {"5."}, "0.", 0, "Divide by zero!!!", 1},   // only OK closes it
    {"5 / 0 = ok 3 + 1 =", {"3+1=4", "3.", "5."}, "4.", 0, ""},
    // An operator after a bare Enter works on the shown value.
    {"5 = + 3 =", {"5+3=8", "5."}, "8.", 0, ""},
    {"5 = 7 + 1 =", {"7+1=8", "7.", "5."}, "8.", 0, ""},
    {"5 = =", {"5."}, "5.", 1, ""},
    {"5 = sqrt + 1 =", {"2.236~+1=3.236~", "2.236068", "@5=2.236~", "5."}, "3.236068", 0, ""},
    // Pi starts a new number.
    {"pi", {}, "3.141593", 0, ""},
    {"pi 2", {}, "2.", 0, ""},
    {"pi . 5", {}, "0.5", 0, ""},
    {"pi * 2 =", {"3.142~*2=6.283~", "3.141593"}, "6.283186", 0, ""},
    {"1 + pi =", {"1+3.142~=4.142~", "1."}, "4.141593", 0, ""},
    // Results of any form can be used again.
    {"1 / 100000 = + 1 =", {"0~+1=1~", "1E-5", "1/100000=0~", "1."}, "1.00001", 0, ""},
    {"100000 * 100000 * 10000000000 = / 2 =",
     {"1E20/2=5E19", "1E20", "10000000000*10000000000=1E20", "100000*100000=10000000000",
      "100000."},
     "5E19", 0, ""},
    {"1.5 * 2 = * 1.5 =", {"3*1.5=4.5", "3.", "1.5*2=3", "1.5"}, "4.5", 0, ""},
    {"2 sqrt bs + 1 =", {"1.414~+1=2.414~", "1.41421", "@2=1.414~"}, "2.41421", 0, ""},
    {"1 / 100000 = bs", {"1/100000=0~", "1."}, "1E-5", 0, "", 1},
    {"4 chs bs", {"-4=-4"}, "0.", 0, ""},
    // Complex results; the refusals judge their real parts.
    {"2 chs pow 0.5 =", {"-2^0.5={0;1.414i}~", "-2.", "-2=-2"}, "{0;1.414214i}", 0, ""},
    {"2 chs pow 0.5 = - 1 = sqrt",
     {"{0;1.414i}~-1={-1;1.414i}~", "{0;1.414214i}", "-2^0.5={0;1.414i}~", "-2.", "-2=-2"},
     "{-1;1.414214i}", 0, "Argument less than zero!!!"},
    // The angle setting: radians, and degrees both ways.
    {"30 sin", {"Sin(30)=-0.988~"}, "-0.988032", 0, ""},
    {"30 sin", {"Sin(30)=0.5"}, "0.5", 0, "", 0, amDegree},
    {"180 cos", {"Cos(180)=-1"}, "-1.", 0, "", 0, amDegree},
    {"45 tan", {"Tan(45)=1"}, "1.", 0, "", 0, amDegree},
    {"0.5 asin", {"ASin(0.5)=30"}, "30.", 0, "", 0, amDegree},
    {"0.5 acos", {"ACos(0.5)=60"}, "60.", 0, "", 0, amDegree},
    {"1 atan", {"ATan(1)=45"}, "45.", 0, "", 0, amDegree},
    // Arc tangent takes every real argument.
    {"5 atan", {"ATan(5)=1.373~"}, "1.373401", 0, ""},
    {"5 chs atan", {"ATan(-5)=-78.69~", "-5=-5"}, "-78.690068", 0, "", 0, amDegree},
    // DEL empties the tape, CLR keeps it; both forget what waits.
    {"2 + 3 = del", {"DEL"}, "0.", 0, ""},
    {"2 + 3 = 4 + clr", {"CLR", "4.", "2+3=5", "2."}, "0.", 0, ""},
    {"2 + 3 = 4 + clr 1 =", {"1.", "CLR", "4.", "2+3=5", "2."}, "1.", 1, ""},
    {"7 + F6", {"CLR", "7."}, "0.", 0, ""},
};
// clang-format on

class StandardKeyTable : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(StandardKeyTable, TapeNumberLineStackAndMessage) {
    const std::string s = GetParam();
    for (const TKeyCase& c : kKeyCases) {
        SCOPED_TRACE(std::string("keys \"") + c.Keys + "\", angle " + std::to_string(int(c.Angle)));
        TStandardRig rig(s);
        rig.Window.Angle = c.Angle;
        rig.Keys(c.Keys);
        const TStandardCalc& screen = *rig.Screen;

        std::vector<std::string> want;
        for (const char* line : c.Tape)
            want.push_back(Expected(line, s));
        EXPECT_EQ(std::vector<std::string>(screen.GetTape().begin(), screen.GetTape().end()), want);
        EXPECT_EQ(screen.GetNumber(), Expected(c.Number, s));
        EXPECT_EQ(screen.GetCalcStack().Depth(), c.Depth);
        EXPECT_EQ(rig.Window.OpenMessage, c.Message);
        EXPECT_EQ(rig.Recorder.Count(TMessageRecorder::rkBeep), c.Beeps);

        // The number line reads back as the value it shows.
        EXPECT_EQ(StrToComplex(screen.GetNumber()).GetString(), screen.GetValue().GetString());
        // What the LCD shows, unless a message window covers it.
        const TLCDDisplay& lcd = rig.Window.LCD;
        if (*c.Message) continue;
        const int width = lcd.LineWidth();
        EXPECT_EQ(Shown(lcd, 0), RightJustified(screen.GetNumber(), width));
        for (int i = 0; i + 1 < lcd.LineCount(); ++i) {
            const std::string line = i < int(want.size()) ? want[i] : "";
            EXPECT_EQ(Shown(lcd, i + 1), RightJustified(line, width)) << "tape row " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, StandardKeyTable, ::testing::Values(".", ","),
                         [](const auto& info) {
                             return std::string(info.param) == "." ? "Point" : "Comma";
                         });

TEST(StandardCalc, ActivateSetsTheSoftKeysAndShowsTheNumberLine) {
    TStandardRig rig(".");
    EXPECT_EQ(rig.Screen->GetName(), "CalcObject");
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(rig.Screen->GetSoftKey(i).IsEmpty()) << i;
    EXPECT_EQ(rig.Screen->GetSoftKey(6).Label, "CLEAR");
    EXPECT_EQ(rig.Screen->GetSoftKey(6).Code, acClear);
    EXPECT_EQ(rig.Window.LCD.GetFuncKey(6), "CLEAR");
    EXPECT_EQ(Shown(rig.Window.LCD, 0), RightJustified("0.", rig.Window.LCD.LineWidth()));
}

TEST(StandardCalc, LeavesTheCodesItDoesNotHandleAsTheyArrived) {
    TStandardRig rig(".");
    // 30 closes the program, 31 and 69 are the main window's; the letter of
    // an empty soft key stays a letter.
    for (std::uint8_t code : {acClose, acCancel, acMode, acF1, acF5, acNone})
        EXPECT_EQ(rig.Window.Send(code), code) << int(code);
    EXPECT_EQ(rig.Window.Send(acF6), acNone) << "soft key 6 is CLEAR";
    EXPECT_EQ(rig.Window.Send(ac5), acNone);
    rig.Screen->InsertChar('a');
    EXPECT_EQ(rig.Recorder.Count(TMessageRecorder::rkBeep), 0);
    EXPECT_EQ(rig.Screen->GetNumber(), "5.");
}

TEST(StandardCalc, ScrollsTheTapeWithinItsLines) {
    TStandardRig rig(".");
    rig.Keys("1 + 2 + 3 + 4 + 5 + 6 ="); // six tape lines, three tape rows
    ASSERT_EQ(rig.Screen->GetTape().Count(), 6);
    rig.Keys("up up up up up");
    EXPECT_EQ(rig.Screen->GetFirstLine(), 3) << "the oldest line reaches the top row";
    const int width = rig.Window.LCD.LineWidth();
    EXPECT_EQ(Shown(rig.Window.LCD, 3), RightJustified("1.", width));
    EXPECT_EQ(Shown(rig.Window.LCD, 1), RightJustified("3+3=6", width));
    rig.Keys("down");
    EXPECT_EQ(rig.Screen->GetFirstLine(), 2);
    EXPECT_EQ(Shown(rig.Window.LCD, 1), RightJustified("6+4=10", width));
    rig.Keys("down down down");
    EXPECT_EQ(rig.Screen->GetFirstLine(), 0);
    rig.Keys("up del");
    EXPECT_EQ(rig.Screen->GetFirstLine(), 0);
    EXPECT_EQ(Shown(rig.Window.LCD, 1), RightJustified("DEL", width));
}

TEST(StandardCalc, AnOverflowLeavesTheScreenToTheApplicationsExceptionBox) {
    TStandardRig rig(".");
    rig.Keys("2 + 1000");
    std::uint8_t code = 37; // exp
    EXPECT_THROW(rig.Screen->KeyPress(code), EMathError);
    // The pair of the failed operation is gone; the rest stays as it was.
    EXPECT_EQ(rig.Screen->GetNumber(), "1000.");
    EXPECT_EQ(rig.Screen->GetCalcStack().Depth(), 1);
    EXPECT_EQ(std::vector<std::string>(rig.Screen->GetTape().begin(), rig.Screen->GetTape().end()),
              std::vector<std::string>{"2."});
}

TEST(StandardCalc, ANumberTooLongToReadRefusesFurtherDigits) {
    TStandardRig rig(".");
    for (int i = 0; i < 400; ++i)
        rig.Window.Send(ac9);
    // A double holds numbers of up to 309 digits, but not 309 nines.
    EXPECT_EQ(rig.Screen->GetNumber(), std::string(308, '9') + ".");
    EXPECT_EQ(rig.Recorder.Count(TMessageRecorder::rkBeep), 400 - 308);
    rig.Keys("/ 1 =");
    EXPECT_EQ(rig.Screen->GetNumber(), "1E308");
}

TEST(StandardCalc, DrawsNothingOverAnOpenMessageWindow) {
    TStandardRig rig(".");
    rig.Keys("5 / 0 =");
    ASSERT_EQ(rig.Window.LCD.LCDMode(), lcdMessage);
    const auto before = CopyOf(rig.Window.LCD.GetCanvasBitmap());
    rig.Screen->Redraw();
    EXPECT_TRUE(SamePixels(*before, rig.Window.LCD.GetCanvasBitmap(),
                           TRect(0, 0, rig.Window.LCD.Width(), rig.Window.LCD.Height())));
    rig.Keys("ok");
    EXPECT_EQ(rig.Window.LCD.GetFuncKey(6), "CLEAR") << "the screen's soft keys come back";
}
