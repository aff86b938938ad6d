/*
 * Drives the mode dialog through a fake calculator window and checks the settings it shows, the
 * settings it returns for each key sequence, where it draws on the LCD and what it leaves
 * untouched. The fixture sizes and paints the LCD, builds the dialog on the window and makes it
 * the window's screen, so keys sent to the window reach the dialog. Each case fills the dialog
 * with SetSettings before Open and Activate, sends keys, then reads GetSettings once the dialog is
 * done. Drawing is checked glyph by glyph at pixel positions on the LCD canvas.
 */
#include "calculator/Umodedlg.h"

#include "calculator/LCDDisplay.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "tests/calculator/FakeCalcWindow.h"
#include "tests/calculator/LcdTestFonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Base is always nbOCT, which no row names, so every comparison also shows that the dialog carries
// the base through unchanged.
TCalcSettings Settings(std::uint8_t mode, TAngleMeasure angle, int precision, bool onTop,
                       bool graphics) {
    TCalcSettings s;
    s.Mode = mode;
    s.Base = nbOCT;
    s.Angle = angle;
    s.Precision = precision;
    s.StayOnTop = onTop;
    s.Graphics = graphics;
    return s;
}

void ExpectSettings(const TCalcSettings& got, const TCalcSettings& want, const std::string& why) {
    EXPECT_EQ(got.Mode, want.Mode) << why;
    EXPECT_EQ(got.Base, want.Base) << why;
    EXPECT_EQ(got.Angle, want.Angle) << why;
    EXPECT_EQ(got.Precision, want.Precision) << why;
    EXPECT_EQ(got.StayOnTop, want.StayOnTop) << why;
    EXPECT_EQ(got.Graphics, want.Graphics) << why;
}

// The mode dialog on an LCD of the default skin's size (288 x 133), so
// that every control shows.
class ModeDialogTest : public ::testing::Test {
protected:
    // Paint gives the canvas its content before the dialog is built on the window.
    ModeDialogTest() {
        Window.LCD.SetBounds(0, 0, 288, 133);
        Window.LCD.Paint();
        Dialog = std::make_unique<TCalcModeDlg>(&Window);
        // Making the dialog the window's screen is what routes Window.Send to it.
        Window.Screen = Dialog.get();
    }
    // Filling comes before Open and Activate; the rows reuse one dialog, so each row starts again
    // from Show.
    void Show(const TCalcSettings& settings) {
        Dialog->SetSettings(settings);
        Dialog->Open();
        Dialog->Activate();
    }
    // Each key must be consumed by the dialog, which returns acNone to the window; the failing key
    // code is printed.
    void Send(const std::vector<int>& keys) {
        for (int k : keys)
            EXPECT_EQ(Window.Send(static_cast<std::uint8_t>(k)), acNone) << k;
    }
    const TBitmap& Canvas() { return Window.LCD.GetCanvasBitmap(); }

    TScopedMessageRecorder Recorder;
    TFakeCalcWindow Window;
    // Declared after Window, so it is destroyed first, while the window it points to still exists.
    std::unique_ptr<TCalcModeDlg> Dialog;
};

TEST_F(ModeDialogTest, IsTheSettingsLinkOfItsSlot) {
    EXPECT_EQ(Dialog->GetName(), "ModeDlg");
    EXPECT_EQ(Dialog->GetSettingsLink(), static_cast<TSettingsLink*>(Dialog.get()));
    EXPECT_EQ(Dialog->GetComputeLink(), nullptr);
    // Not yet filled: algebraic, HEX, radians, no precision.
    ExpectSettings(
        Dialog->GetSettings(),
        [] {
            TCalcSettings s = Settings(mdAlgebraic, amRadian, -1, false, false);
            s.Base = nbHEX;
            return s;
        }(),
        "fresh");
}

TEST_F(ModeDialogTest, ShowsTheSettingsItWasFilledWith) {
    const struct {
        TCalcSettings In;
        const char* Mode;
        const char* Precision;
        const char* Angle;
    } rows[] = {
        {Settings(mdStandard, amDegree, 7, true, true), " Stand.  ", " 7 ", " Degree "},
        {Settings(mdRPN, amRadian, 0, false, false), " RPN     ", " 0 ", " Radian "},
        {Settings(mdAlgebraic, amRadian, 9, false, true), " Algebra ", " 9 ", " Radian "},
        {Settings(mdAlgebraic, amRadian, -1, false, false), " Algebra ", " 3 ", " Radian "},
        {Settings(mdClear, amGrad, 12, false, false), "", "", ""}, // none of the items
    };
    for (const auto& row : rows) {
        Show(row.In);
        // For mdClear the mode text must be empty. The empty precision and angle strings are
        // always found, so that row checks only the mode text and the two boxes. Precision -1 is
        // shown as 3.
        EXPECT_NE(Dialog->ModeChoice()->ShownText().find(row.Mode), std::string::npos) << row.Mode;
        EXPECT_EQ(Dialog->ModeChoice()->ShownText().empty(), row.Mode[0] == 0) << row.Mode;
        EXPECT_NE(Dialog->PrecisionChoice()->ShownText().find(row.Precision), std::string::npos);
        EXPECT_NE(Dialog->AngleChoice()->ShownText().find(row.Angle), std::string::npos);
        EXPECT_EQ(Dialog->StayOnTopBox()->Checked(), row.In.StayOnTop);
        EXPECT_EQ(Dialog->GraphicsBox()->Checked(), row.In.Graphics);
        // Cancel closes the dialog before the next row fills it again.
        Send({acCancel});
    }
}

TEST_F(ModeDialogTest, KeySequencesGiveTheirSettings) {
    const TCalcSettings given = Settings(mdAlgebraic, amRadian, 5, false, true);
    // The focus starts on the mode choice. Right and Left step through a choice's items, Down and
    // Up move the focus, and Up from the mode choice wraps to the graphics box. Select toggles a
    // box, OK or F6 keeps the changes, and Cancel or F5 drops them. For example, three Rights take
    // algebraic to standard, and two Lefts take precision 5 to 3.
    const struct {
        const char* Why;
        std::vector<int> Keys;
        TCalcSettings Out;
    } rows[] = {
        {"OK unchanged", {acOK}, given},
        {"mode to RPN", {acRight, acOK}, Settings(mdRPN, amRadian, 5, false, true)},
        {"mode to standard",
         {acRight, acRight, acRight, acOK},
         Settings(mdStandard, amRadian, 5, false, true)},
        {"precision down",
         {acDown, acLeft, acLeft, acOK},
         Settings(mdAlgebraic, amRadian, 3, false, true)},
        {"degrees",
         {acDown, acDown, acRight, acOK},
         Settings(mdAlgebraic, amDegree, 5, false, true)},
        {"stay on top",
         {acDown, acDown, acDown, acSelect, acOK},
         Settings(mdAlgebraic, amRadian, 5, true, true)},
        {"no graphics, reached backwards",
         {acUp, acSelect, acOK},
         Settings(mdAlgebraic, amRadian, 5, false, false)},
        {"everything",
         {acRight, acDown, acRight, acDown, acRight, acDown, acSelect, acDown, acSelect, acOK},
         Settings(mdRPN, amDegree, 6, true, false)},
        {"cancelled",
         {acRight, acDown, acRight, acDown, acRight, acDown, acSelect, acCancel},
         given},
        {"soft key OK", {acRight, acF6}, Settings(mdRPN, amRadian, 5, false, true)},
        {"soft key CANCL", {acRight, acF5}, given},
    };
    for (const auto& row : rows) {
        Show(given);
        Send(row.Keys);
        // Every sequence, cancelled or not, must end the dialog; a cancelled one reports the
        // settings it was filled with.
        EXPECT_TRUE(Dialog->IsDone()) << row.Why;
        ExpectSettings(Dialog->GetSettings(), row.Out, row.Why);
    }
}

TEST_F(ModeDialogTest, AChoiceWithNoItemKeepsItsSettingOnOK) {
    // A start mode 0 or an angle outside the table used to read past the
    // end of the code tables on OK.
    const TCalcSettings odd = Settings(mdClear, amGrad, 12, false, false);
    Show(odd);
    Send({acOK});
    // Close result 1 marks OK, and the settings come back exactly as given.
    EXPECT_EQ(Dialog->GetCloseResult(), 1);
    ExpectSettings(Dialog->GetSettings(), odd, "kept");
    // Choosing an item still works from no item.
    Show(odd);
    // Right on a choice with no item picks its first item, which gives algebraic, precision 0 and
    // radians.
    Send({acRight, acDown, acRight, acDown, acRight, acOK});
    ExpectSettings(Dialog->GetSettings(), Settings(mdAlgebraic, amRadian, 0, false, false),
                   "chosen");
}

TEST_F(ModeDialogTest, UpAndDownWrapBetweenTheModeChoiceAndTheGraphicsBox) {
    Show(Settings(mdAlgebraic, amRadian, 5, false, false));
    EXPECT_TRUE(Dialog->ModeChoice()->Focused());
    Send({acUp});
    EXPECT_TRUE(Dialog->GraphicsBox()->Focused());
    Send({acDown});
    EXPECT_TRUE(Dialog->ModeChoice()->Focused());
    // The downward focus order. Starting on the mode choice, the fifth Down comes back to it,
    // hence the index i modulo 5.
    const std::vector<TCalcComponent*> order = {Dialog->ModeChoice(), Dialog->PrecisionChoice(),
                                                Dialog->AngleChoice(), Dialog->StayOnTopBox(),
                                                Dialog->GraphicsBox()};
    for (size_t i = 1; i <= order.size(); ++i) {
        Send({acDown});
        EXPECT_TRUE(order[i % order.size()]->Focused()) << i;
    }
}

TEST_F(ModeDialogTest, DrawsTitleAndControlsWhereTheyBelong) {
    Show(Settings(mdStandard, amDegree, 7, true, false));
    const TLCDDisplay& lcd = Window.LCD;
    const TFontImage& mode = lcd.ModeFont();
    const TFontImage& normal = lcd.NormalFont();
    // Dialog rows are measured from one pixel below the LCD's top row.
    const int top = lcd.UpRowSize() + 1;
    // The title: 288 / 5 = 57 columns, (57 - 8 - 2) div 2 = 23 cells a side,
    // 22 marks and a blank. The rows fit these fonts where they stand.
    const AnsiString marks(22, static_cast<char>(glDialogTitle));
    EXPECT_EQ(Dialog->Title(), marks + " [SET MODE] " + marks);
    // The bracket starts after the 23 cells of marks, each one mode-font glyph wide; the labels O
    // and A sit at x 2.
    EXPECT_TRUE(GlyphIs(Canvas(), 23 * mode.GlyphWidth(), lcd.UpRowSize() + 2, mode, '['));
    EXPECT_TRUE(GlyphIs(Canvas(), 2, top + 14, mode, 'O'));
    EXPECT_TRUE(GlyphIs(Canvas(), 2, top + 44, mode, 'A'));
    // The mode choice at its last item: left mark, no right mark.
    const int cw = lcd.CellWidth();
    // Choices begin at x 110 in normal-font cells. Standard is the last mode item, so the right
    // mark's cell, ten cells on, is blank. Precision and angle text start two cells in, 15 pixels
    // per row.
    EXPECT_TRUE(GlyphIs(Canvas(), 110, top + 10, normal, glComboLeft));
    EXPECT_TRUE(GlyphIs(Canvas(), 110 + 10 * cw, top + 10, normal, ' '));
    EXPECT_TRUE(GlyphIs(Canvas(), 110 + 2 * cw, top + 25, normal, '7'));
    EXPECT_TRUE(GlyphIs(Canvas(), 110 + 2 * cw, top + 40, normal, 'D'));
    // Stay on top is checked and graphics is not; the graphics label starts after the check cell
    // and one mode-font glyph.
    EXPECT_TRUE(GlyphIs(Canvas(), 2, top + 59, normal, glCheckOn));
    EXPECT_TRUE(GlyphIs(Canvas(), 2, top + 78, normal, glCheckOff));
    EXPECT_TRUE(GlyphIs(Canvas(), 2 + cw + mode.GlyphWidth(), top + 78, mode, 'A'));
}

TEST_F(ModeDialogTest, TheInputLineBelowIsUntouched) {
    Window.LCD.SetInputBuffer("2+3");
    // A pixel copy of the canvas before the dialog opens, for comparison after it is cancelled.
    const auto before = CopyOf(Canvas());
    Show(Settings(mdAlgebraic, amRadian, 5, false, false));
    Send({acRight, acDown, acRight, acCancel});
    EXPECT_EQ(Window.LCD.InputBuffer(), "2+3");
    EXPECT_EQ(Window.LCD.BufferPos(), 4);
    // Text and cursor come through unchanged, and SamePixels compares the two canvases over the
    // rectangle the dialog reports as covered.
    EXPECT_TRUE(SamePixels(*before, Canvas(), Dialog->CoveredRect()));
}

TEST(ModeDialogSmallLCD, ClipsWhatDoesNotFit) {
    // On the 240 x 60 LCD only the first rows fit; nothing is drawn over
    // the soft keys and the dialog works all the same.
    TScopedMessageRecorder recorder;
    // The fake window's LCD keeps its default 240 x 60 size; it is neither resized nor painted
    // first.
    TFakeCalcWindow window;
    TCalcModeDlg dialog(&window);
    window.Screen = &dialog;
    dialog.SetSettings(Settings(mdAlgebraic, amRadian, 5, false, false));
    const auto before = CopyOf(window.LCD.GetCanvasBitmap());
    dialog.Open();
    dialog.Activate();
    const TBitmap& canvas = window.LCD.GetCanvasBitmap();
    const TFontImage& normal = window.LCD.NormalFont();
    // The precision row still fits, at the same x as on the large LCD, with 12 + 25 as its offset
    // from the top.
    EXPECT_TRUE(GlyphIs(canvas, 110 + 2 * normal.GlyphWidth(), 12 + 25, normal, '5'));
    const int bottom = window.LCD.Height() - window.LCD.DownRowSize();
    // The first two pixel rows of the soft-key row at the bottom must keep their earlier pixels.
    EXPECT_TRUE(SamePixels(*before, canvas, TRect(0, bottom, window.LCD.Width(), bottom + 2)));
    // Up wraps to the graphics box, Select turns it on and OK keeps it, so the keys work even
    // though rows are clipped.
    window.Send(acUp);
    window.Send(acSelect);
    window.Send(acOK);
    EXPECT_TRUE(dialog.GetSettings().Graphics);
}

} // namespace
