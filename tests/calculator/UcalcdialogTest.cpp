#include "calculator/Ucalcdialog.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcstd.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "tests/calculator/FakeCalcWindow.h"
#include "tests/calculator/LcdTestFonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

// Whether glyph g of font stands inverted (ink and paper swapped) at (x, y).
bool InvertedGlyphIs(const TBitmap& bitmap, int x, int y, const TFontImage& font, int g) {
    const int gw = font.GlyphWidth();
    const int gh = font.GlyphHeight();
    const TColor ink = ColorToRGB(font.Ink()) & 0xFFFFFF;
    const TColor paper = ColorToRGB(font.Paper()) & 0xFFFFFF;
    const TBitmap& p = font.Picture();
    for (int dy = 0; dy < gh; ++dy)
        for (int dx = 0; dx < gw; ++dx) {
            const TColor glyph = p.Pixels((g % 16) * gw + dx, (g / 16) * gh + dy);
            if (bitmap.Pixels(x + dx, y + dy) != (glyph == ink ? paper : ink)) return false;
        }
    return true;
}

// A dialog with one control of each kind on the fake window's LCD of
// 240 x 60 (covered area 12 to 48), in focus order:
// 0 label (never focused), 1 edit, 2 check box, 3 combo box, 4 label.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dialog = std::make_unique<TCalcDialog>("TEST", &Window);
        Items = Lines({"a", "bbb", "cc"});
        Name = Dialog->Add<TCalcLabel>(2, 10, Dialog.get(), "Name:");
        Edit = Dialog->Add<TCalcEdit>(60, 10, Dialog.get(), "ab");
        Check = Dialog->Add<TCalcCheckBox>(2, 20, Dialog.get(), " Tick");
        Combo = Dialog->Add<TCalcComboBox>(120, 20, Dialog.get(), &Items);
        Dialog->Add<TCalcLabel>(2, 28, Dialog.get(), "End");
        Window.Screen = Dialog.get();
    }
    void Show() {
        Dialog->Open();
        Dialog->Activate();
    }
    // The code the dialog leaves of each key, in turn.
    std::vector<int> Send(const std::vector<int>& keys) {
        std::vector<int> left;
        for (int k : keys)
            left.push_back(Window.Send(static_cast<std::uint8_t>(k)));
        return left;
    }
    TLCDDisplay& LCD() { return Window.LCD; }
    const TBitmap& Canvas() { return Window.LCD.GetCanvasBitmap(); }
    int CellW() { return LCD().CellWidth(); }
    int CellH() { return LCD().CellHeight(); }

    TScopedMessageRecorder Recorder;
    TFakeCalcWindow Window;
    std::unique_ptr<TCalcDialog> Dialog;
    TStringList Items;
    TCalcLabel* Name = nullptr;
    TCalcEdit* Edit = nullptr;
    TCalcCheckBox* Check = nullptr;
    TCalcComboBox* Combo = nullptr;
};

TEST_F(DialogTest, ControlsSitRelativeToTheCoveredArea) {
    EXPECT_EQ(Dialog->GetName(), "CalcDlg");
    EXPECT_EQ(Dialog->CoveredRect(), TRect(0, 12, 240, 48));
    EXPECT_EQ(Name->X(), 2);
    EXPECT_EQ(Name->Y(), 22);
    EXPECT_FALSE(Name->Focusable());
    EXPECT_TRUE(Edit->Focusable());
    EXPECT_EQ(Dialog->Focus(), 0); // the first control added, until Activate
}

TEST_F(DialogTest, ActivateSetsTheSoftKeysAndFocusesTheFirstFocusableControl) {
    Show();
    const struct {
        int Index;
        const char* Label;
        int Code;
    } keys[] = {{1, "EDIT", acEdit}, {2, "SELCT", acSelect}, {3, "", acNone},
                {4, "", acNone},     {5, "CANCL", acCancel}, {6, "OK", acOK}};
    for (const auto& k : keys) {
        EXPECT_EQ(Dialog->GetSoftKey(k.Index).Label, k.Label) << k.Index;
        EXPECT_EQ(Dialog->GetSoftKeyCode(k.Index), k.Code) << k.Index;
        EXPECT_EQ(LCD().GetFuncKey(k.Index), k.Label) << k.Index;
    }
    EXPECT_EQ(Dialog->Focus(), 1);
    EXPECT_TRUE(Edit->Focused());
}

TEST_F(DialogTest, TheTitleIsCentredByMarksInTheModeFont) {
    // 240 / 5 = 48 columns; "[TEST]" leaves 42, 21 cells a side: 20 marks
    // and a blank that keeps them off the brackets.
    const AnsiString marks(20, static_cast<char>(glDialogTitle));
    EXPECT_EQ(Dialog->Title(), marks + " [TEST] " + marks);
    Show();
    const TFontImage& font = LCD().ModeFont();
    const int w = font.GlyphWidth();
    EXPECT_TRUE(GlyphIs(Canvas(), 0, 13, font, glDialogTitle));
    EXPECT_TRUE(GlyphIs(Canvas(), 19 * w, 13, font, glDialogTitle));
    EXPECT_TRUE(GlyphIs(Canvas(), 20 * w, 13, font, ' '));
    EXPECT_TRUE(GlyphIs(Canvas(), 21 * w, 13, font, '['));
    EXPECT_TRUE(GlyphIs(Canvas(), 22 * w, 13, font, 'T'));
    EXPECT_TRUE(GlyphIs(Canvas(), 47 * w, 13, font, glDialogTitle));
}

TEST(DialogTitle, LaysOutForTheLCDsWidthAndNeverStartsLeftOfIt) {
    TFakeCalcWindow window;
    const struct {
        int Width;
        const char* Title;
        int Marks;
    } rows[] = {
        {100, "SET MODE", 4},         // 20 columns: 4 + 1 + 10 + 1 + 4
        {100, "SET MODES", 3},        // an odd rest leaves a column free
        {100, "SIXTEEN CHARACTR", 0}, // one cell a side: the blank, no mark
        {100, "A TITLE MUCH LONGER THAN TWENTY", -1},
        {100, "EIGHTEEN CHARACTER", -1}, // exactly 20 with its brackets
    };
    for (const auto& row : rows) {
        window.LCD.SetBounds(0, 0, row.Width, 60);
        TCalcDialog dialog(row.Title, &window);
        const AnsiString marks(static_cast<size_t>(std::max(row.Marks, 0)),
                               static_cast<char>(glDialogTitle));
        const AnsiString gap = row.Marks >= 0 ? " " : "";
        EXPECT_EQ(dialog.Title(), marks + gap + "[" + row.Title + "]" + gap + marks) << row.Title;
    }
    // A long title is drawn from column 0, cut at the LCD's right edge.
    window.LCD.SetBounds(0, 0, 100, 60);
    window.LCD.Paint();
    TCalcDialog dialog("A TITLE MUCH LONGER THAN TWENTY", &window);
    dialog.Redraw();
    const TFontImage& font = window.LCD.ModeFont();
    EXPECT_TRUE(GlyphIs(window.LCD.GetCanvasBitmap(), 0, 13, font, '['));
    EXPECT_TRUE(GlyphIs(window.LCD.GetCanvasBitmap(), 19 * font.GlyphWidth(), 13, font, 'R'));
}

// The fake window with an LCD that has no mode font yet.
class TNoModeFontWindow : public TFakeCalcWindow {
public:
    TNoModeFontWindow() {
        Bare.SetNormalFont(PatternFontFile(6, 8));
        Bare.SetBounds(0, 0, 240, 60);
        Bare.Paint();
    }
    TLCDDisplay* GetDisplay() override { return &Bare; }
    TLCDDisplay Bare;
};

TEST(DialogTitle, AnLCDWithoutAModeFontHasNoColumns) {
    // Found dividing by the mode font's cell width of 0.
    TNoModeFontWindow window;
    TCalcDialog dialog("SET MODE", &window);
    EXPECT_EQ(dialog.Title(), "[SET MODE]");
    dialog.Add<TCalcLabel>(2, 2, &dialog, "Label");
    dialog.Activate();
    dialog.Redraw(); // draws what it can, without a font for the title
}

TEST_F(DialogTest, UpAndDownMoveTheFocusRoundSkippingLabels) {
    const struct {
        std::vector<int> Keys;
        int Focus;
    } rows[] = {
        {{}, 1},
        {{acDown}, 2},
        {{acDown, acDown}, 3},
        {{acDown, acDown, acDown}, 1}, // past the last label round to the edit
        {{acUp}, 3},                   // before the edit round to the combo box
        {{acUp, acUp}, 2},
        {{acLastControl}, 3},                 // the last focusable
        {{acLastControl, acFirstControl}, 1}, // the first focusable
        {{acDown, acUp}, 1},
    };
    for (const auto& row : rows) {
        SetUp();
        Show();
        Send(row.Keys);
        EXPECT_EQ(Dialog->Focus(), row.Focus) << ::testing::PrintToString(row.Keys);
        int focused = 0;
        for (int i = 0; i < Dialog->ControlCount(); ++i)
            focused += Dialog->Control(i)->Focused() ? 1 : 0;
        EXPECT_EQ(focused, 1) << ::testing::PrintToString(row.Keys);
    }
}

TEST(DialogFocus, WithoutAFocusableControlNothingMoves) {
    TFakeCalcWindow window;
    TCalcDialog dialog("LABELS", &window);
    dialog.Add<TCalcLabel>(2, 2, &dialog, "one");
    dialog.Add<TCalcLabel>(2, 12, &dialog, "two");
    window.Screen = &dialog;
    dialog.Open();
    dialog.Activate();
    EXPECT_EQ(dialog.Focus(), -1);
    EXPECT_EQ(window.Send(acDown), acNone);
    EXPECT_EQ(dialog.Focus(), -1);
    EXPECT_EQ(window.Send(ac1), ac1); // no control to take it
}

TEST_F(DialogTest, TheFocusedEditIsDrawnInverted) {
    Show();
    const TFontImage& font = LCD().NormalFont();
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 60, 22, font, 'a'));
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 60 + CellW(), 22, font, 'b'));
    // Past the text the field is plain paper.
    EXPECT_TRUE(AllPixels(Canvas(), Bounds(60 + 2 * CellW(), 22, CellW(), CellH()), LCD().Color()));
    Send({acDown});
    EXPECT_TRUE(GlyphIs(Canvas(), 60, 22, font, 'a'));
    // The label, in the mode font, never inverted.
    EXPECT_TRUE(GlyphIs(Canvas(), 2, 22, LCD().ModeFont(), 'N'));
}

TEST_F(DialogTest, EditingKeysWorkInTheInputLine) {
    const struct {
        std::vector<int> Keys;
        const char* Text;  // the field's text afterwards
        const char* Input; // the input line afterwards
        int Cursor;        // its cursor
        bool Editing;
    } rows[] = {
        {{acEdit}, "ab", "ab", 3, true},
        {{acEnter}, "ab", "ab", 3, true}, // Enter starts as EDIT does
        {{acEdit, ac1, ac2}, "ab", "ab12", 5, true},
        {{acEdit, ac1, ac2, acEnter}, "ab12", "", 0, false},
        {{acEdit, ac1, acOK}, "ab1", "", 0, false},    // OK accepts, the dialog stays
        {{acEdit, ac1, acCancel}, "ab", "", 0, false}, // CANCL brings the old text back
        {{acEdit, acBackSpace, acEnter}, "a", "", 0, false},
        {{acEdit, acLeft, ac9, acEnter}, "a9b", "", 0, false},
        {{acEdit, acLeft, acRight, ac9, acEnter}, "ab9", "", 0, false},
        {{acEdit, acSin}, "ab", "abSIN()", 7, true},
        {{acEdit, acXRoot}, "ab", "abXROOT(,)", 9, true},
        {{acEdit, acKlamry}, "ab", "ab{;}", 4, true},
        {{acEdit, acSum}, "ab", "ab\x85()", 5, true},
        {{acEdit, acSqrt, acPi, acXPow2}, "ab", "ab\x83\x87\xB2", 6, true},
        {{acEdit, acAdd, acSub, acMul, acDiv, acYPowX}, "ab", "ab+-*/^", 8, true},
        {{acEdit, acEq, acNEq, acLessEq, acGreatEq, acLess, acGreat},
         "ab",
         "ab==<><=>=<>",
         13,
         true},
        // The brackets on their own, as the algebraic line takes them.
        {{acEdit, acRoLBrace, acX, acRoRBrace, acSqLBrace, ac1, acSqRBrace},
         "ab",
         "ab(X)[1]",
         9,
         true},
        {{acEdit, acRndBracket, acSqrBracket, acAbsBracket}, "ab", "ab([||])", 6, true},
        {{acEdit, acX, acOnePerX}, "ab", "abX1/", 6, true},
        {{acEdit, acAns}, "ab", "abANS(1)", 8, true},
        {{acEdit, acPlot}, "ab", "ab", 3, true}, // PLOT does nothing while editing
    };
    for (const auto& row : rows) {
        SetUp();
        Show();
        const std::vector<int> left = Send(row.Keys);
        const std::string keys = ::testing::PrintToString(row.Keys);
        for (int code : left)
            EXPECT_EQ(code, acNone) << keys;
        EXPECT_EQ(Edit->Text(), row.Text) << keys;
        EXPECT_EQ(LCD().InputBuffer(), row.Input) << keys;
        EXPECT_EQ(LCD().BufferPos(), row.Cursor) << keys;
        EXPECT_EQ(Edit->Editing(), row.Editing) << keys;
        EXPECT_FALSE(Dialog->IsDone()) << keys;
    }
}

TEST_F(DialogTest, AFieldLeftWhileEditedKeepsItsOldText) {
    // A field left half edited stayed editing and later took whatever the
    // input line held (an empty line emptied it).
    const std::vector<std::vector<int>> rows = {
        {acEdit, ac5, acDown},                // focus moved on
        {acEdit, ac5, acLastControl},         // to the last control
        {acEdit, ac5, acDown, acUp, acEnter}, // back again: Enter starts a new editing
        {acEdit, ac5, acDown, acOK},          // closed with OK from another control
    };
    for (const auto& keys : rows) {
        SetUp();
        LCD().SetInputBuffer(AnsiString()); // nothing typed below the dialog
        Show();
        Send(keys);
        const std::string why = ::testing::PrintToString(keys);
        EXPECT_EQ(Edit->Text(), "ab") << why;
        EXPECT_EQ(Edit->Editing(), keys.back() == acEnter) << why;
        EXPECT_EQ(LCD().InputBuffer(), keys.back() == acEnter ? "ab" : "") << why;
    }
}

TEST_F(DialogTest, AnAcceptedFieldShowsItsNewText) {
    Show();
    Send({acEdit, ac7, acEnter});
    const TFontImage& font = LCD().NormalFont();
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 60 + 2 * CellW(), 22, font, '7'));
}

TEST_F(DialogTest, KeysTypedIntoAFieldNotBeingEditedGoBackToTheWindow) {
    // Typed keys used to land in the hidden input line, and to show up
    // there over the dialog.
    Show();
    const auto before = CopyOf(Canvas());
    for (int code : {ac1, acAdd, acSin, acBackSpace, acLeft, acRight, acPlot})
        EXPECT_EQ(Window.Send(static_cast<std::uint8_t>(code)), code) << code;
    EXPECT_EQ(LCD().InputBuffer(), "");
    EXPECT_TRUE(SamePixels(*before, Canvas(), Dialog->CoveredRect()));
    // A character typed in ALPHA is refused the same way.
    Dialog->InsertChar('q');
    EXPECT_EQ(Recorder.Count(TMessageRecorder::rkBeep), 1);
    EXPECT_EQ(LCD().InputBuffer(), "");
    Send({acEdit});
    Dialog->InsertChar('q');
    EXPECT_EQ(LCD().InputBuffer(), "abq");
}

TEST_F(DialogTest, EditOnAControlThatIsNoFieldGoesBackAsItArrived) {
    Show();
    Send({acDown});                     // the check box
    EXPECT_EQ(Window.Send(acF1), acF1); // soft key 1, EDIT
    EXPECT_EQ(Window.Send(acMode), acMode);
    EXPECT_FALSE(Dialog->IsDone());
}

TEST_F(DialogTest, SelectTogglesTheCheckBox) {
    Show();
    Send({acDown});
    const TFontImage& normal = LCD().NormalFont();
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 2, 32, normal, glCheckOff));
    EXPECT_EQ(Window.Send(acF2), acNone); // soft key 2, SELCT
    EXPECT_TRUE(Check->Checked());
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 2, 32, normal, glCheckOn));
    // The caption in the mode font, centred on the normal cell's height,
    // inside the inverted box.
    const TFontImage& mode = LCD().ModeFont();
    const int dy = (normal.GlyphHeight() - mode.GlyphHeight()) / 2;
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 2 + CellW() + mode.GlyphWidth(), 32 + dy, mode, 'T'));
    Send({acSelect});
    EXPECT_FALSE(Check->Checked());
    Send({acDown}); // unfocused: drawn plain
    EXPECT_TRUE(GlyphIs(Canvas(), 2, 32, normal, glCheckOff));
    EXPECT_TRUE(GlyphIs(Canvas(), 2 + CellW() + mode.GlyphWidth(), 32 + dy, mode, 'T'));
}

TEST_F(DialogTest, TheComboBoxChoosesWithLeftAndRight) {
    const std::string left(1, static_cast<char>(glComboLeft));
    const std::string right(1, static_cast<char>(glComboRight));
    const struct {
        int Start;
        std::vector<int> Keys;
        int Index;
        std::string Shown;
    } rows[] = {
        {0, {}, 0, " a  " + right},
        {0, {acLeft}, 0, " a  " + right}, // at the first item: consumed, nothing changes
        {0, {acRight}, 1, left + "bbb" + right},
        {0, {acRight, acRight}, 2, left + "cc  "},
        {0, {acRight, acRight, acRight}, 2, left + "cc  "},
        {2, {acLeft, acLeft}, 0, " a  " + right},
        {-1, {}, -1, ""},
        {-1, {acLeft}, -1, ""},
        {-1, {acRight}, 0, " a  " + right}, // Right from no item chooses the first
    };
    for (const auto& row : rows) {
        SetUp();
        Combo->SetItemIndex(row.Start);
        Show();
        Send({acUp}); // the combo box
        const std::vector<int> codes = Send(row.Keys);
        const std::string keys = ::testing::PrintToString(row.Keys);
        for (int code : codes)
            EXPECT_EQ(code, acNone) << keys;
        EXPECT_EQ(Combo->ItemIndex(), row.Index) << row.Start << keys;
        EXPECT_EQ(Combo->ShownText(), row.Shown) << row.Start << keys;
    }
}

TEST_F(DialogTest, TheComboBoxShowsItsItemInvertedBetweenPlainMarks) {
    Combo->SetItemIndex(1);
    Show();
    Send({acUp});
    const TFontImage& font = LCD().NormalFont();
    const int w = CellW();
    EXPECT_TRUE(GlyphIs(Canvas(), 120, 32, font, glComboLeft));
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 120 + w, 32, font, 'b'));
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 120 + 3 * w, 32, font, 'b'));
    EXPECT_TRUE(GlyphIs(Canvas(), 120 + 4 * w, 32, font, glComboRight));
    Send({acLeft});
    EXPECT_TRUE(GlyphIs(Canvas(), 120, 32, font, ' '));
    EXPECT_TRUE(InvertedGlyphIs(Canvas(), 120 + 2 * w, 32, font, ' '));
}

// A choice drawn over the one before keeps nothing of it: marks, text and
// the focus bar are all the new choice's.
TEST_F(DialogTest, AChoiceReachedByKeysLooksLikeTheSameChoiceDrawnAfresh) {
    const auto picture = [this] {
        std::vector<TColor> pixels;
        for (int y = 32; y < 32 + CellH(); ++y)
            for (int x = 120; x < 120 + 5 * CellW(); ++x)
                pixels.push_back(Canvas().Pixels(x, y));
        return pixels;
    };
    Combo->SetItemIndex(1);
    Show();
    Send({acUp, acRight, acLeft, acRight, acUp}); // to "cc", back to "bbb", on to "cc", focus away
    const std::vector<TColor> reached = picture();
    SetUp();
    Combo->SetItemIndex(2);
    Show();
    Send({acUp, acUp});
    EXPECT_EQ(reached, picture());
}

TEST(DialogComboBox, ASingleItemHasNoMarks) {
    TFakeCalcWindow window;
    TCalcDialog dialog("ONE", &window);
    const TStringList one = Lines({"only"});
    TCalcComboBox* combo = dialog.Add<TCalcComboBox>(0, 0, &dialog, &one);
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->ShownText(), " only ");
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(DialogTest, OkAndCancelCloseWithTheirResults) {
    const struct {
        std::vector<int> Keys;
        bool Done;
        int Result;
    } rows[] = {
        {{acOK}, true, 1},
        {{acCancel}, true, 0},
        {{acF6}, true, 1},          // soft key 6
        {{acF5}, true, 0},          // soft key 5
        {{acEdit, acOK}, false, 0}, // OK accepts the field being edited first
        {{acEdit, acCancel}, false, 0},
        {{acEdit, acCancel, acOK}, true, 1},
        {{acDown, acOK}, true, 1},
    };
    for (const auto& row : rows) {
        SetUp();
        Show();
        const std::vector<int> codes = Send(row.Keys);
        const std::string keys = ::testing::PrintToString(row.Keys);
        EXPECT_EQ(codes.back(), acNone) << keys;
        EXPECT_EQ(Dialog->IsDone(), row.Done) << keys;
        if (row.Done) {
            EXPECT_EQ(Dialog->GetCloseResult(), row.Result) << keys;
        }
    }
}

// The standard screen current below the dialog, as the main window
// switches: the dialog opened over it, and the screen activated again when
// the dialog closed.
class DialogOverScreenTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Below = std::make_unique<TStandardCalc>(&Window);
        Window.Screen = Below.get();
        Below->Activate();
        Window.Send(ac7);
        Window.Send(acAdd);
        Before = CopyOf(Canvas());
        Window.Screen = Dialog.get();
    }
    void Back() {
        Window.Screen = Below.get();
        Below->Activate();
    }
    std::unique_ptr<TStandardCalc> Below;
    std::unique_ptr<TBitmap> Before;
};

TEST_F(DialogOverScreenTest, CancelPutsBackThePixelsBelowAndItsKeysReturn) {
    Show();
    EXPECT_FALSE(SamePixels(*Before, Canvas(), Dialog->CoveredRect()));
    Send({acDown, acSelect, acDown, acRight}); // changes that draw
    Send({acCancel});
    ASSERT_TRUE(Dialog->IsDone());
    EXPECT_TRUE(SamePixels(*Before, Canvas(), Dialog->CoveredRect()));
    EXPECT_TRUE(SamePixels(*Before, LCD().GetBufferBitmap(), Dialog->CoveredRect()));
    // The dialog's own keys are gone; the screen below sets its own again.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(Dialog->GetSoftKeyCode(i), acNone) << i;
        EXPECT_EQ(LCD().GetFuncKey(i), "") << i;
    }
    Back();
    EXPECT_EQ(LCD().GetFuncKey(6), Below->GetSoftKey(6).Label);
    EXPECT_TRUE(SamePixels(*Before, Canvas(), TRect(0, 0, LCD().Width(), LCD().Height())));
}

TEST_F(DialogOverScreenTest, ShownAgainItSavesNoKeysOfItsOwn) {
    // A second showing used to save the dialog's keys of the first and
    // bring them back over the screen below.
    Show();
    Send({acOK});
    Back();
    Window.Screen = Dialog.get();
    Show();
    Send({acCancel});
    EXPECT_FALSE(Dialog->SoftKeysSaved());
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(LCD().GetFuncKey(i), "") << i;
    Back();
    EXPECT_TRUE(SamePixels(*Before, Canvas(), TRect(0, 0, LCD().Width(), LCD().Height())));
}

TEST_F(DialogTest, AFieldEditedInTheInputLineLeavesItEmpty) {
    // The main window keeps what was typed there and empties the line
    // before a dialog opens; the dialog hands it back empty.
    LCD().SetInputBuffer(AnsiString());
    const auto before = CopyOf(Canvas());
    Show();
    Send({acEdit, ac5});
    EXPECT_EQ(LCD().InputBuffer(), "ab5");
    Send({acEnter, acCancel});
    EXPECT_EQ(LCD().InputBuffer(), "");
    EXPECT_TRUE(SamePixels(*before, Canvas(), Dialog->CoveredRect()));
}

TEST(DialogClipping, ControlsAreDrawnInWholeGlyphsInsideTheCoveredArea) {
    TFakeCalcWindow window;
    window.LCD.Paint();
    TCalcDialog dialog("CLIP", &window);
    dialog.Add<TCalcCheckBox>(0, 10, &dialog, "focus"); // keeps the fields plain
    // Right edge: 236 leaves room for no glyph of 6 pixels.
    TCalcEdit* wide = dialog.Add<TCalcEdit>(224, 10, &dialog, "XYZ");
    // Bottom edge: a field reaching into the soft-key row.
    dialog.Add<TCalcLabel>(0, 30, &dialog, "LOW");
    window.Screen = &dialog;
    const auto before = CopyOf(window.LCD.GetCanvasBitmap());
    dialog.Activate();
    const TBitmap& canvas = window.LCD.GetCanvasBitmap();
    const TFontImage& font = window.LCD.NormalFont();
    const int y = wide->Y();
    EXPECT_TRUE(GlyphIs(canvas, 224, y, font, 'X'));
    EXPECT_TRUE(GlyphIs(canvas, 230, y, font, 'Y'));
    EXPECT_TRUE(AllPixels(canvas, TRect(236, y, 240, y + 8), window.LCD.Color()));
    EXPECT_TRUE(AllPixels(canvas, TRect(0, 42, 20, 48), window.LCD.Color()));
    // The soft-key plates below stay as they were, but for the labels.
    const int top = window.LCD.Height() - window.LCD.DownRowSize();
    EXPECT_TRUE(SamePixels(*before, canvas, TRect(0, top, 2, window.LCD.Height())));
    EXPECT_TRUE(SamePixels(*before, canvas, TRect(0, top, 20, top + 2)));
}

TEST(DialogRows, AControlAFontHeightBelowAnotherHasARowOfItsOwn) {
    // The smaller font is the mode font (7 high); the label below the field
    // runs into it, so the rows are laid out anew.
    const struct {
        int Gap; // from the field's top to the label's
        bool OwnRow;
    } rows[] = {{7, true}, {6, false}, {8, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Gap);
        TFakeCalcWindow window;
        window.LCD.Paint();
        TCalcDialog dialog("ROWS", &window);
        TCalcEdit* field = dialog.Add<TCalcEdit>(60, 10, &dialog, "ab");
        TCalcLabel* label = dialog.Add<TCalcLabel>(2, 10 + row.Gap, &dialog, "Name:");
        ASSERT_EQ(window.LCD.ModeFont().GlyphHeight(), 7);
        window.Screen = &dialog;
        dialog.Open();
        dialog.Activate();
        EXPECT_EQ(label->Y() >= field->Y() + field->Height(), row.OwnRow)
            << field->Y() << " " << label->Y();
    }
}

} // namespace
