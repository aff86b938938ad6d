/*
 * Tests the screen base class by driving a small test screen bound to a fake calculator window
 * with a real LCD display. The tests cover soft key storage and translation, saving and restoring
 * soft keys and LCD areas, rounding, key handling and running with no LCD. The test screen counts
 * redraws and records the actions it handles, and a message recorder counts beeps, so each test
 * can read what a single call caused. Each fixture test starts from an LCD painted in known paper
 * and ink colours.
 */
#include "calculator/Ucalcobj.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "skin/Uactions.h"
#include "tests/calculator/FakeCalcWindow.h"
#include "tests/calculator/LcdTestFonts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Paper and ink differ, so any text drawn or cleared on the LCD changes the pixels that the area
// tests compare.
constexpr TColor kPaper = RGB(200, 220, 150);
constexpr TColor kInk = RGB(20, 40, 60);

// A screen that follows the key rules: 13 is handled, 26 refused, 93
// fails with a calculation error; nothing else is known.
class TTestScreen : public TCalcObject {
public:
    explicit TTestScreen(TCalcWindow* owner) : TCalcObject(owner) {}
    void Redraw() override { ++Redraws; }
    // Binds soft key 1 to acAdd and soft key 6 to acEnter, so acF1 and acF6 reach the switch below
    // as those actions once translated.
    void Activate() override {
        SetSoftKey(1, "add", acAdd);
        SetSoftKey(6, "enter", acEnter);
        Redraw();
    }
    // TranslateSoftKey turns an acF key into its soft key's code before the switch. The key table
    // in KeysFollowTheScreenRules expects both ConsumeKey and RefuseKey to leave the code as
    // acNone with one redraw, and RefuseKey to add one beep.
    void KeyPress(std::uint8_t& code) override {
        switch (TranslateSoftKey(code)) {
        case acAdd:
            Handled.push_back(acAdd);
            ConsumeKey(code);
            break;
        case acEnter:
            RefuseKey(code);
            break;
        case acAns:
            ShowError("Something: ERROR!");
            ConsumeKey(code);
            break;
        default:
            break;
        }
    }
    // The result is stored before Close, so GetCloseResult reports it once IsDone is true.
    void CloseWith(int result) {
        FCloseResult = result;
        Close();
    }

    int Redraws = 0;
    std::vector<int> Handled;
};

class CalcObjectTest : public ::testing::Test {
protected:
    // Paints once after both colours are set, so the canvas and the buffer start out identical.
    CalcObjectTest() {
        window.LCD.SetColor(kPaper);
        window.LCD.SetFontColor(kInk);
        window.LCD.Paint();
    }
    // The window is declared before the screen because members are built in declaration order, and
    // the screen needs its address.
    TFakeCalcWindow window;
    TTestScreen screen{&window};
    TScopedMessageRecorder recorder;
};

} // namespace

TEST(FunctionKey, StartsEmpty) {
    TFunctionKey key;
    EXPECT_EQ(key.Label, "");
    EXPECT_EQ(key.Code, acNone);
    EXPECT_TRUE(key.IsEmpty());
    key = TFunctionKey("OK", acOK);
    key.Clear();
    EXPECT_TRUE(key.IsEmpty());
}

TEST_F(CalcObjectTest, ConstructionDrawsNothingAndSetsTheDefaults) {
    EXPECT_EQ(screen.GetName(), "CalcObject");
    EXPECT_EQ(screen.GetLCD(), &window.LCD);
    EXPECT_FALSE(screen.IsDone());
    EXPECT_EQ(screen.GetCloseResult(), 0);
    EXPECT_EQ(screen.GetArgSeparator(), ",");
    EXPECT_EQ(screen.GetDecimalSeparator(), UserDecimalSeparator());
    EXPECT_FALSE(screen.SoftKeysSaved());
    EXPECT_FALSE(screen.HasSavedArea());
    EXPECT_EQ(screen.Redraws, 0);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(screen.GetSoftKey(i).IsEmpty()) << i;
        EXPECT_TRUE(screen.GetSavedSoftKey(i).IsEmpty()) << i;
    }
    screen.SetName("CalcAlg");
    EXPECT_EQ(screen.GetName(), "CalcAlg");
}

TEST_F(CalcObjectTest, BaseOperations) {
    screen.CloseWith(2);
    EXPECT_TRUE(screen.IsDone());
    EXPECT_EQ(screen.GetCloseResult(), 2);
    // Open clears the done state that Close set.
    screen.Open();
    EXPECT_FALSE(screen.IsDone());

    // A typed character is refused; other keys pass on untouched.
    screen.TCalcObject::InsertChar('A');
    ASSERT_EQ(recorder.Count(TMessageRecorder::rkBeep), 1);
    EXPECT_EQ(recorder.Last(TMessageRecorder::rkBeep)->Flags, 1500u);
    EXPECT_EQ(recorder.Last(TMessageRecorder::rkBeep)->Duration, 30u);
    std::uint8_t code = acSin;
    screen.TCalcObject::KeyPress(code);
    EXPECT_EQ(code, acSin);
    screen.MenuCommand(21);
    // The base Save and Load accept a null stream and return 0.
    EXPECT_EQ(screen.TCalcObject::Save(nullptr), 0);
    EXPECT_EQ(screen.TCalcObject::Load(nullptr), 0);
}

TEST_F(CalcObjectTest, SoftKeysAreStoredAndShown) {
    screen.SetSoftKey(2, "paste", acPaste);
    EXPECT_EQ(screen.GetSoftKey(2).Label, "paste");
    EXPECT_EQ(screen.GetSoftKeyCode(2), acPaste);
    // The LCD shows the label upper-cased, so "paste" appears as "PASTE".
    EXPECT_EQ(window.LCD.GetFuncKey(2), "PASTE");
    // Indexes outside 1 to 6 change nothing and read as 155.
    screen.SetSoftKey(7, "X", ac1);
    screen.SetSoftKey(0, "X", ac1);
    screen.ClearSoftKey(7);
    for (int index : {-1, 0, 7, 100})
        EXPECT_EQ(screen.GetSoftKeyCode(index), acNone) << index;
    for (int i = 1; i <= 6; ++i)
        if (i != 2) {
            EXPECT_TRUE(screen.GetSoftKey(i).IsEmpty()) << i;
        }
    screen.ClearSoftKey(2);
    EXPECT_TRUE(screen.GetSoftKey(2).IsEmpty());
    EXPECT_EQ(window.LCD.GetFuncKey(2), "");
}

TEST_F(CalcObjectTest, SoftKeyLettersGiveTheirKeysCodes) {
    const std::uint8_t codes[6] = {acAdd, acSub, acMul, acDiv, acCancel, acOK};
    for (int i = 1; i <= 6; ++i)
        screen.SetSoftKey(i, "k", codes[i - 1]);
    struct Case {
        std::uint8_t Code, Result;
    };
    const Case cases[] = {
        {acF1, acAdd},    {acF2, acSub},   {acF3, acMul},           {acF4, acDiv},
        {acF5, acCancel}, {acF6, acOK},    {acLastControl, acNone}, {acAlpha, acNone},
        {ac0, acNone},    {acAdd, acNone}, {acNone, acNone},        {255, acNone},
    };
    // Only acF1 to acF6 translate, each to soft key 1 to 6. Every other code, including
    // acLastControl and 255, gives acNone.
    for (const Case& c : cases)
        EXPECT_EQ(screen.SoftKeyCode(c.Code), c.Result) << int(c.Code);
    // A cleared soft key gives acNone even for its own acF key.
    screen.ClearSoftKey(2);
    EXPECT_EQ(screen.SoftKeyCode(acF2), acNone);
}

TEST_F(CalcObjectTest, SavedSoftKeysComeBackOnce) {
    // A restore without a save changes nothing.
    screen.SetSoftKey(1, "ok", acOK);
    screen.RestoreSoftKeys();
    EXPECT_EQ(screen.GetSoftKey(1).Code, acOK);

    screen.SetSoftKey(5, "paste", acPaste);
    // Saving moves the keys away: the current keys and the LCD labels are left empty until a
    // restore.
    screen.SaveSoftKeys();
    EXPECT_TRUE(screen.SoftKeysSaved());
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(screen.GetSoftKey(i).IsEmpty()) << i;
        EXPECT_EQ(window.LCD.GetFuncKey(i), "") << i;
    }
    EXPECT_EQ(screen.GetSavedSoftKey(5).Label, "paste");

    screen.SetSoftKey(6, "OK", acOK); // a message window's key
    // The restore replaces the keys set in between, so key 6 bound here comes back empty, and it
    // also empties the saved set.
    screen.RestoreSoftKeys();
    EXPECT_FALSE(screen.SoftKeysSaved());
    EXPECT_EQ(screen.GetSoftKey(1).Code, acOK);
    EXPECT_EQ(screen.GetSoftKey(5).Code, acPaste);
    EXPECT_TRUE(screen.GetSoftKey(6).IsEmpty());
    EXPECT_EQ(window.LCD.GetFuncKey(1), "OK");
    EXPECT_EQ(window.LCD.GetFuncKey(5), "PASTE");
    EXPECT_EQ(window.LCD.GetFuncKey(6), "");
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(screen.GetSavedSoftKey(i).IsEmpty()) << i;

    // A second save overwrites the first.
    screen.SaveSoftKeys();
    screen.SetSoftKey(3, "x", acX);
    // After the save above, the current keys were empty and the saved set held keys 1 and 5. Only
    // key 3 is set now, so this save leaves the saved set holding key 3 alone, and the restore
    // brings back key 3 with key 1 empty.
    screen.SaveSoftKeys();
    screen.RestoreSoftKeys();
    EXPECT_EQ(screen.GetSoftKey(3).Code, acX);
    EXPECT_TRUE(screen.GetSoftKey(1).IsEmpty());
}

TEST(CalcObject, RoundToRoundsHalfAwayFromZero) {
    struct Case {
        int Digits;
        long double X, Result;
    };
    // For example, 0.25 at 1 digit gives 0.3 and -0.0005 at 3 digits gives -0.001. 1e-10 at 9
    // digits gives 0, and 1e300 at 0 digits stays as it is.
    const Case cases[] = {
        {0, 2.5L, 3},     {0, -2.5L, -3},         {6, 3.141592653589793L, 3.141593L},
        {2, 0, 0},        {0, 2.4999L, 2},        {0, -2.4999L, -2},
        {1, 0.25L, 0.3L}, {1, -0.25L, -0.3L},     {4, 2.718281828L, 2.7183L},
        {9, 1e-10L, 0},   {3, -0.0005L, -0.001L}, {0, 1e300L, 1e300L},
    };
    // Both sides are compared as doubles, so differences finer than double precision are not
    // checked.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(static_cast<double>(TCalcObject::RoundTo(c.Digits, c.X)),
                         static_cast<double>(c.Result))
            << c.Digits << " " << static_cast<double>(c.X);
}

TEST_F(CalcObjectTest, SavedAreaComesBackPixelForPixel) {
    TLCDDisplay& lcd = window.LCD;
    lcd.SetLine(2, "0123456789abcdefghijklmnopqrstuvwxyzABCD", taLeftJustify, 0);
    lcd.SetLine(1, "the area under a dialog", taRightJustify, 1);
    // Copies taken before the save serve as the reference pictures for the restore.
    const auto canvas = CopyOf(lcd.GetCanvasBitmap());
    const auto buffer = CopyOf(lcd.GetBufferBitmap());
    const TRect all(0, 0, 240, 60);
    const TRect area(7, 16, 131, 41); // across cells, odd edges

    screen.SaveArea(area);
    ASSERT_TRUE(screen.HasSavedArea());
    // A dialog scribbles over it (and past it), on both pictures.
    lcd.ClearRect(TRect(0, 12, 240, 48));
    lcd.TextOutA(9, 20, "DIALOG", lfMode);
    lcd.InverseRect(TRect(5, 14, 140, 45));
    screen.SaveArea(TRect(0, 0, 240, 60)); // while one is held: the first stays
    screen.RestoreArea(area);
    EXPECT_FALSE(screen.HasSavedArea());

    EXPECT_TRUE(SamePixels(lcd.GetCanvasBitmap(), *canvas, area));
    // The buffer is compared with the canvas copy; this is valid because the check below shows
    // that the two pictures matched before the scribble.
    EXPECT_TRUE(SamePixels(lcd.GetBufferBitmap(), *canvas, area));
    // Only the area comes back: just outside it the scribble stays.
    EXPECT_FALSE(SamePixels(lcd.GetCanvasBitmap(), *canvas, TRect(5, 14, 7, 45)));
    EXPECT_FALSE(SamePixels(lcd.GetCanvasBitmap(), *canvas, TRect(131, 14, 140, 45)));
    // The rows above the cleared band were never touched and must still match.
    EXPECT_TRUE(SamePixels(lcd.GetCanvasBitmap(), *canvas, TRect(0, 0, 240, 12)));
    EXPECT_TRUE(SamePixels(*buffer, *canvas, all));

    // Without a held area a restore changes nothing.
    const auto now = CopyOf(lcd.GetCanvasBitmap());
    // The first restore released the held area, so this second restore has nothing to put back.
    screen.RestoreArea(area);
    EXPECT_TRUE(SamePixels(lcd.GetCanvasBitmap(), *now, all));
}

TEST_F(CalcObjectTest, WholeLcdSavedAndRestoredAsThePlotDoes) {
    TLCDDisplay& lcd = window.LCD;
    lcd.SetUpRow("Base=[HEX] Alg Rad");
    const auto before = CopyOf(lcd.GetCanvasBitmap());
    const TRect all(0, 0, lcd.Width(), lcd.Height());
    screen.SaveArea(all);
    lcd.ClearRect(all);
    // Paint copies the buffer, now cleared, onto the canvas, so only the restore below can bring
    // the picture back.
    lcd.Paint(); // a repaint from the buffer in between
    screen.RestoreArea(all);
    EXPECT_TRUE(SamePixels(lcd.GetCanvasBitmap(), *before, all));
    // A second Paint would show the cleared picture again if the restore had written only the
    // canvas; matching here shows the buffer holds the restored pixels too.
    lcd.Paint(); // and the buffer keeps it
    EXPECT_TRUE(SamePixels(lcd.GetCanvasBitmap(), *before, all));
}

TEST_F(CalcObjectTest, KeysFollowTheScreenRules) {
    screen.Activate();
    struct Case {
        std::uint8_t In;
        std::uint8_t Out; // the code after KeyPress
        int Beeps;        // beeps it caused
        int Redraws;      // redraws it caused
    };
    const Case cases[] = {
        {acAdd, acNone, 0, 1},   // handled: consumed and redrawn
        {acF1, acNone, 0, 1},    // soft key 1 acts with its code acAdd
        {acEnter, acNone, 1, 1}, // refused: a beep, consumed all the same
        {acF6, acNone, 1, 1},    // soft key 6 stands for acEnter
        {acSin, acSin, 0, 0},    // not handled: left for the main window
        {acF2, acF2, 0, 0},      // an empty soft key: left untranslated
        {acNone, acNone, 0, 0},  // already consumed
    };
    for (const Case& c : cases) {
        const int beeps = recorder.Count(TMessageRecorder::rkBeep);
        const int redraws = screen.Redraws;
        std::uint8_t code = c.In;
        screen.KeyPress(code);
        EXPECT_EQ(code, c.Out) << int(c.In);
        EXPECT_EQ(recorder.Count(TMessageRecorder::rkBeep) - beeps, c.Beeps) << int(c.In);
        EXPECT_EQ(screen.Redraws - redraws, c.Redraws) << int(c.In);
    }
    // acAdd was handled twice: once typed directly and once through soft key 1.
    EXPECT_EQ(screen.Handled, (std::vector<int>{acAdd, acAdd}));

    // A calculation error goes to the main window's message window.
    std::uint8_t code = acAns;
    // ShowError passes the text to the owner's ShowMsg, and the LCD switches to message mode.
    screen.KeyPress(code);
    EXPECT_EQ(code, acNone);
    EXPECT_EQ(window.Messages, (std::vector<AnsiString>{"Something: ERROR!"}));
    EXPECT_EQ(window.LCD.LCDMode(), lcdMessage);
}

TEST(CalcObject, WorksWithoutAnLcd) {
    // A window that has no LCD yet: keys are stored, nothing is drawn.
    struct TNoLcd : TCalcWindow {
        TLCDDisplay* GetDisplay() override { return nullptr; }
        void ShowMsg(const AnsiString&) override {}
        TAngleMeasure GetAngle() const override { return amRadian; }
        void Close() override {}
        void Update() override {}
    } window;
    TTestScreen screen(&window);
    screen.SetSoftKey(1, "a", ac1);
    screen.SaveSoftKeys();
    screen.RestoreSoftKeys();
    // With no LCD there is nothing to copy, so no area is held, while the soft key codes are still
    // stored.
    screen.SaveArea(TRect(0, 0, 10, 10));
    EXPECT_EQ(screen.GetSoftKeyCode(1), ac1);
    EXPECT_FALSE(screen.HasSavedArea());
}
