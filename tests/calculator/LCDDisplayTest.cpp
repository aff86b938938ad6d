#include "calculator/LCDDisplay.h"

#include "platform/Dialogs.h"
#include "tests/calculator/LcdTestFonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr TColor kPaper = RGB(200, 220, 150);
constexpr TColor kInk = RGB(20, 40, 60);
const char kCut = static_cast<char>(127);

// An LCD with 6 x 8 cells and 5 x 7 status, menu and soft-key glyphs,
// painted once, as the calculator has it after start.
class LCDDisplayTest : public ::testing::Test {
protected:
    void Make(int width = 120, int height = 60, int up = 11, int down = 12) {
        lcd = std::make_unique<TLCDDisplay>();
        lcd->SetNormalFont(PatternFontFile(6, 8));
        lcd->SetSmallFont(PatternFontFile(5, 7));
        lcd->SetModeFont(PatternFontFile(5, 7));
        lcd->SetUpRowSize(up);
        lcd->SetDownRowSize(down);
        lcd->SetBounds(0, 0, width, height);
        lcd->SetColor(kPaper);
        lcd->SetFontColor(kInk);
        lcd->Paint();
    }
    void SetUp() override { Make(); }

    const TBitmap& Canvas() const { return lcd->GetCanvasBitmap(); }
    const TBitmap& Buffer() const { return lcd->GetBufferBitmap(); }
    // The glyph at a cell, read from the canvas; the buffer must agree.
    int Shown(int column, int line) const {
        const int x = lcd->CellX(column);
        const int y = lcd->LineY(line);
        const int onCanvas = GlyphAt(Canvas(), x, y, lcd->NormalFont());
        EXPECT_EQ(onCanvas, GlyphAt(Buffer(), x, y, lcd->NormalFont()))
            << "canvas and buffer differ at " << column << "," << line;
        return onCanvas;
    }
    // The cells of a line as text, one byte per glyph code.
    std::string Codes(int line) const {
        std::string s;
        for (std::uint32_t c : lcd->GetLineCodes(line))
            s += static_cast<char>(c);
        return s;
    }
    // The whole line as shown on both pictures equals its cells.
    void ExpectLineShown(int line) const {
        const std::string codes = Codes(line);
        for (int c = 0; c < lcd->LineWidth(); ++c)
            EXPECT_EQ(Shown(c, line), static_cast<unsigned char>(codes[c])) << "column " << c;
    }
    // Whether a cell shows its glyph with ink and paper swapped.
    bool Inverted(int column, int line) const {
        const int x = lcd->CellX(column);
        const int y = lcd->LineY(line);
        const TFontImage& font = lcd->NormalFont();
        const int g = lcd->GetCell(column, line);
        for (int dy = 0; dy < font.GlyphHeight(); ++dy)
            for (int dx = 0; dx < font.GlyphWidth(); ++dx) {
                const TColor p = font.Picture().Pixels((g % 16) * 6 + dx, (g / 16) * 8 + dy);
                const TColor want = p == kInk ? kPaper : kInk;
                if (Canvas().Pixels(x + dx, y + dy) != want) return false;
                if (Buffer().Pixels(x + dx, y + dy) != want) return false;
            }
        return true;
    }

    std::unique_ptr<TLCDDisplay> lcd;
};

} // namespace

TEST_F(LCDDisplayTest, LaysOutFourLinesOfTwentyCellsWithLineZeroAtTheBottom) {
    EXPECT_EQ(lcd->LineCount(), 4);
    EXPECT_EQ(lcd->LineWidth(), 20);
    EXPECT_EQ(lcd->LineY(0), 37);
    EXPECT_EQ(lcd->LineY(3), 13);
    EXPECT_EQ(Codes(2), std::string(20, ' ')); // blank cells after a layout

    lcd->SetLine(0, "AB", taLeftJustify, 0);
    EXPECT_TRUE(GlyphIs(Canvas(), 0, 37, lcd->NormalFont(), 'A'));
    EXPECT_TRUE(GlyphIs(Canvas(), 6, 37, lcd->NormalFont(), 'B'));
    EXPECT_TRUE(GlyphIs(Buffer(), 6, 37, lcd->NormalFont(), 'B'));
    EXPECT_EQ(Codes(0), "AB" + std::string(18, ' '));
    ExpectLineShown(0);
}

TEST_F(LCDDisplayTest, LongLineKeepsItsRightEndBehindTheCutMark) {
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 characters
    lcd->SetLine(0, text, taLeftJustify, 0);
    EXPECT_EQ(Codes(0), kCut + text.substr(6));
    ExpectLineShown(0);
}

TEST_F(LCDDisplayTest, LinePrefixAlignmentAndPadding) {
    struct Case {
        int Line;
        std::string Text;
        TAlignment Align;
        int Number;
        std::string Cells;
    };
    const Case cases[] = {
        {1, "5", taRightJustify, 1, "1:" + std::string(17, ' ') + "5"},
        {1, "5", taLeftJustify, 3, "3:5" + std::string(17, ' ')},
        {2, "ab", taCenter, 0, std::string(9, ' ') + "ab" + std::string(9, ' ')},
        // The extra blank of an odd margin goes to the right.
        {2, "abc", taCenter, 0, std::string(8, ' ') + "abc" + std::string(9, ' ')},
        // A numbered long line is cut after its number.
        {3, std::string(20, 'x') + "yz", taLeftJustify, 9,
         "9:" + std::string(1, kCut) + std::string(15, 'x') + "yz"},
    };
    for (const Case& c : cases) {
        lcd->SetLine(c.Line, c.Text, c.Align, c.Number);
        EXPECT_EQ(Codes(c.Line), c.Cells) << c.Text;
        ExpectLineShown(c.Line);
    }
    lcd->SetLine(2, "7", taRightJustify, true); // numbered by the line itself
    EXPECT_EQ(Codes(2), "2:" + std::string(17, ' ') + "7");
}

TEST_F(LCDDisplayTest, BytesOfCodePage1250BecomeTheirGlyphs) {
    struct Case {
        unsigned char Byte;
        int Glyph;
    };
    const Case cases[] = {
        {'A', 'A'},   {0x7F, 127},  {0xA5, 0xC0}, {0xC6, 0xC1}, {0xB0, 0xCA}, {0xB9, 0xD0},
        {0xE6, 0xD1}, {0x9F, 0xD8}, {0xAD, 0xDA}, {0x83, 0x83}, {0x84, 0x84}, {0x85, 0x85},
        {0x87, 0x87}, {0xB2, 0xB2}, {0xE9, '?'},  {0x80, '?'},  {0xFF, '?'},
    };
    for (const Case& c : cases) {
        const AnsiString text(1, static_cast<char>(c.Byte));
        EXPECT_EQ(TLCDDisplay::GetChr(text, 1), c.Glyph) << int(c.Byte);
        lcd->SetLine(1, text, taLeftJustify, 0);
        EXPECT_EQ(Shown(0, 1), c.Glyph) << int(c.Byte);
    }
    EXPECT_EQ(TLCDDisplay::GetChr("ab", 3), 0);
    EXPECT_EQ(TLCDDisplay::GetChr("ab", 0), 0);
}

TEST_F(LCDDisplayTest, LinesOutsideTheLcdAreIgnoredWithoutAMessage) {
    TScopedMessageRecorder recorder;
    const std::vector<std::uint32_t> before = lcd->GetLineCodes(0);
    lcd->SetLine(4, "X", taLeftJustify, 0);
    lcd->SetLine(-1, "X", taLeftJustify, 0);
    lcd->DrawChr(20, 0);
    lcd->InvertChr(0, 4);
    EXPECT_EQ(lcd->GetLineCodes(0), before);
    EXPECT_TRUE(recorder.Entries.empty());
}

TEST_F(LCDDisplayTest, SetLineEndsForEveryLineWidth) {
    // One column: the cut mark alone; no column at all: nothing.
    Make(6, 60);
    ASSERT_EQ(lcd->LineWidth(), 1);
    lcd->SetLine(0, "ABC", taLeftJustify, 0);
    EXPECT_EQ(Codes(0), std::string(1, kCut));
    lcd->SetLine(1, "ABC", taLeftJustify, 1); // the prefix alone is wider
    EXPECT_EQ(Codes(1), "1");
    lcd->SetLine(1, "", taLeftJustify, 2);
    EXPECT_EQ(Codes(1), "2");

    Make(5, 60);
    ASSERT_EQ(lcd->LineWidth(), 0);
    lcd->SetLine(0, "ABC", taRightJustify, 0);
    lcd->InsertToBuffer("12345");
    EXPECT_TRUE(lcd->GetLineCodes(0).empty());
}

TEST_F(LCDDisplayTest, LineCountIsNeverNegative) {
    Make(120, 10); // 10 pixels for rows of 11 and 12
    EXPECT_EQ(lcd->LineCount(), 0);
    lcd->SetLine(0, "X", taLeftJustify, 0);
    lcd->SetInputBuffer("123");
    EXPECT_TRUE(lcd->GetLineCodes(0).empty());
}

TEST_F(LCDDisplayTest, TypingThirtyCharactersScrollsTheInputLine) {
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123";
    for (size_t i = 0; i < typed.size(); ++i) {
        lcd->InsertToBuffer(typed.substr(i, 1));
        const int start = lcd->DispBufferStart();
        EXPECT_NE(start, 2) << i;
        const int cell = start == 1 ? lcd->BufferPos() : lcd->BufferPos() - start + 2;
        ASSERT_GE(cell, 1) << i;
        ASSERT_LE(cell, 20) << i;
        EXPECT_TRUE(Inverted(cell - 1, 0)) << i;
    }
    EXPECT_EQ(lcd->InputBuffer(), typed);
    EXPECT_EQ(lcd->BufferPos(), 31);
    EXPECT_EQ(lcd->DispBufferStart(), 13);
    // The cut mark, the last 18 characters and the cursor after them.
    EXPECT_EQ(Codes(0), kCut + typed.substr(12) + " ");
    EXPECT_TRUE(Inverted(19, 0));
    EXPECT_EQ(Shown(0, 0), 127);
    EXPECT_EQ(Shown(18, 0), '3');
}

TEST_F(LCDDisplayTest, EveryEditKeepsTheCursorOnTheLine) {
    const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz"; // 36
    auto cursorCell = [&] {
        const int start = lcd->DispBufferStart();
        return start == 1 ? lcd->BufferPos() : lcd->BufferPos() - start + 2;
    };
    lcd->InsertToBuffer(text); // a long paste
    EXPECT_EQ(cursorCell(), 20);
    EXPECT_TRUE(Inverted(19, 0));
    lcd->BufferCursorHome();
    EXPECT_EQ(lcd->DispBufferStart(), 1);
    EXPECT_EQ(Codes(0), text.substr(0, 19) + kCut);
    EXPECT_TRUE(Inverted(0, 0));
    lcd->BufferCursorEnd(); // End on a long line
    EXPECT_EQ(cursorCell(), 20);
    EXPECT_NE(lcd->DispBufferStart(), 2);
    lcd->SetBufferPos(25);
    EXPECT_GE(cursorCell(), 2);
    EXPECT_LE(cursorCell(), 20);
    lcd->BufferCursorLeft(100);
    EXPECT_EQ(lcd->BufferPos(), 1);
    EXPECT_EQ(lcd->DispBufferStart(), 1);
    lcd->BufferCursorRight(25);
    EXPECT_EQ(lcd->BufferPos(), 26);
    EXPECT_LE(cursorCell(), 20);
    EXPECT_NE(lcd->DispBufferStart(), 2);
    EXPECT_TRUE(Inverted(cursorCell() - 1, 0));
}

// A key shows the input line and the screen's redraw shows it again; the
// second showing must still restore what was drawn over the line between.
TEST_F(LCDDisplayTest, ShowingTheInputLineAgainRestoresWhatWasDrawnOverIt) {
    lcd->SetInputBuffer("12+3");
    const std::string codes = Codes(0);
    // Every cell plain but the cursor's, after the four characters.
    const auto expectShown = [&] {
        for (int c = 0; c < lcd->LineWidth(); ++c) {
            if (c != 4) {
                EXPECT_EQ(Shown(c, 0), static_cast<unsigned char>(codes[c])) << c;
            }
        }
        EXPECT_TRUE(Inverted(4, 0));
    };
    const TRect line(0, lcd->LineY(0), lcd->Width(), lcd->LineY(0) + lcd->CellHeight());
    lcd->GetCanvas()->Brush.SetColor(kInk);
    lcd->GetCanvas()->FillRect(TRect(0, line.Top + 2, 20, line.Top + 3));
    lcd->ShowInputBuffer();
    expectShown();
    lcd->ToDrawBuffer(7, line.Top + 1, kInk);
    lcd->ShowInputBuffer();
    expectShown();
    EXPECT_EQ(Codes(0), codes);
}

// With ink and paper alike no glyph changes a pixel, yet the cells follow.
TEST_F(LCDDisplayTest, TheInputLineShownAgainTakesItsCellsBackInOneColour) {
    lcd->SetFontColor(kPaper);
    lcd->SetInputBuffer("12+3");
    const std::string codes = Codes(0);
    lcd->SetLine(0, "xyz", taLeftJustify, 0);
    ASSERT_NE(Codes(0), codes);
    lcd->ShowInputBuffer();
    EXPECT_EQ(Codes(0), codes);
}

// A new colour changes no pixel of the canvas, yet the line shows in it.
TEST_F(LCDDisplayTest, TheInputLineShownAgainTakesANewColour) {
    lcd->SetInputBuffer("12");
    const std::string codes = Codes(0);
    for (const auto& recolour : std::vector<std::function<void()>>{
             [&] { lcd->SetFontColor(RGB(120, 0, 0)); }, [&] { lcd->SetColor(RGB(0, 90, 200)); }}) {
        recolour();
        lcd->ShowInputBuffer();
        for (int c = 0; c < lcd->LineWidth(); ++c) {
            if (c != 2) {
                EXPECT_EQ(Shown(c, 0), static_cast<unsigned char>(codes[c])) << c;
            }
        }
    }
}

TEST_F(LCDDisplayTest, EditingTheInputBuffer) {
    lcd->InsertToBuffer("SIN()");
    lcd->BufferCursorLeft(1);
    lcd->InsertToBuffer("30");
    EXPECT_EQ(lcd->InputBuffer(), "SIN(30)");
    EXPECT_EQ(lcd->BufferPos(), 7);
    EXPECT_TRUE(Inverted(6, 0));
    lcd->DeleteFromBuffer(1); // the character before the cursor
    EXPECT_EQ(lcd->InputBuffer(), "SIN(3)");
    EXPECT_EQ(lcd->BufferPos(), 6);
    lcd->DeleteOnPos(1); // the character at the cursor
    EXPECT_EQ(lcd->InputBuffer(), "SIN(3");
    lcd->DeleteFromBuffer(1); // at the end: the last character
    EXPECT_EQ(lcd->InputBuffer(), "SIN(");
    EXPECT_EQ(lcd->BufferPos(), 5);
    EXPECT_EQ(Codes(0), "SIN( " + std::string(15, ' '));
    lcd->SetInputBuffer("");
    EXPECT_EQ(lcd->BufferPos(), 0);
    EXPECT_TRUE(Inverted(0, 0));
}

TEST_F(LCDDisplayTest, DeletingWithNothingToDeleteChangesNothing) {
    lcd->DeleteFromBuffer(1);
    lcd->DeleteOnPos(1);
    lcd->BufferCursorLeft(1);
    EXPECT_EQ(lcd->InputBuffer(), "");
    EXPECT_EQ(lcd->BufferPos(), 0);
    lcd->SetInputBuffer("abc");
    lcd->BufferCursorHome();
    lcd->DeleteFromBuffer(1); // nothing before the cursor
    EXPECT_EQ(lcd->InputBuffer(), "abc");
    EXPECT_EQ(lcd->BufferPos(), 1);
    lcd->BufferCursorEnd();
    lcd->DeleteOnPos(1); // nothing at the cursor
    EXPECT_EQ(lcd->InputBuffer(), "abc");
    for (int i = 0; i < 5; ++i)
        lcd->DeleteFromBuffer(1);
    EXPECT_EQ(lcd->InputBuffer(), "");
    EXPECT_GE(lcd->BufferPos(), 0);
    EXPECT_EQ(lcd->DispBufferStart(), 1);
    lcd->InsertToBuffer("x");
    EXPECT_EQ(lcd->InputBuffer(), "x");
    EXPECT_EQ(Codes(0), "x" + std::string(19, ' '));
}

TEST_F(LCDDisplayTest, StatusRowInTheModeFont) {
    const int n = 120 / 5;
    EXPECT_EQ(lcd->GetUpRow(), std::string(n, ' '));
    lcd->SetUpRow("Base=[DEC] >> <<");
    EXPECT_EQ(lcd->GetUpRow(), "Base=[DEC] \x10\x11 \x12\x13" + std::string(n - 16, ' '));
    lcd->SetUpRow(12, "RPN");
    EXPECT_EQ(lcd->GetUpRow(), "Base=[DEC] RPN\x12\x13" + std::string(n - 16, ' '));
    for (int i = 0; i < n - 1; ++i) { // the last glyph's column 120 is outside
        const int g = static_cast<unsigned char>(lcd->GetUpRow()[i]);
        EXPECT_TRUE(GlyphIs(Canvas(), i * 5 + 1, 1, lcd->ModeFont(), g)) << i;
        EXPECT_TRUE(GlyphIs(Buffer(), i * 5 + 1, 1, lcd->ModeFont(), g)) << i;
    }
    // The line under the status row, from the first paint.
    EXPECT_TRUE(AllPixels(Canvas(), TRect(1, 10, 119, 11), kInk));
    EXPECT_EQ(Canvas().Pixels(0, 10), kPaper);
    EXPECT_EQ(Canvas().Pixels(119, 10), kPaper);
}

TEST_F(LCDDisplayTest, SoftKeyLabelsInCapitalsCutToThePlate) {
    Make(240, 60); // plates of 38 pixels: 7 glyphs of 5
    ASSERT_EQ(lcd->SoftKeyWidth(), 38);
    struct Case {
        int Index;
        std::string Label, Stored, Shown;
    };
    const Case cases[] = {
        {1, "cancel", "CANCEL", "CANCEL"},
        {2, " ok ", "OK", "OK"},
        {3, "longlabel", "LONGLABEL", "LONGLAB"},
        {4, "", "", ""},
    };
    const int y = 60 - 12 + 2;
    for (const Case& c : cases) {
        lcd->SetFuncKey(c.Index, c.Label);
        EXPECT_EQ(lcd->GetFuncKey(c.Index), c.Stored);
        EXPECT_EQ(lcd->GetShownFuncKey(c.Index), c.Shown);
        const int x0 = lcd->FuncKeyX(c.Index);
        const int x = x0 + (38 - static_cast<int>(c.Shown.size()) * 5) / 2;
        for (size_t i = 0; i < c.Shown.size(); ++i) {
            EXPECT_TRUE(GlyphIs(Canvas(), x + 5 * int(i), y, lcd->SmallFont(), c.Shown[i]))
                << c.Label;
            EXPECT_TRUE(GlyphIs(Buffer(), x + 5 * int(i), y, lcd->SmallFont(), c.Shown[i]))
                << c.Label;
        }
        // Left of the label the plate is ink (the small font's paper).
        EXPECT_TRUE(AllPixels(Canvas(), TRect(x0, y, x, 60), kInk)) << c.Label;
        EXPECT_TRUE(AllPixels(Buffer(), TRect(x0, y, x, 60), kInk)) << c.Label;
    }
    // Glyph 127 stands on a key no one has labelled; index 7 is ignored.
    EXPECT_EQ(lcd->GetFuncKey(6), std::string(1, kCut));
    lcd->SetFuncKey(7, "X");
    lcd->SetFuncKey(0, "X");
    EXPECT_EQ(lcd->GetFuncKey(7), "");
    EXPECT_EQ(lcd->GetFuncKey(6), std::string(1, kCut));
}

TEST_F(LCDDisplayTest, FirstPaintDrawsPlatesLaterPaintsCopyTheBuffer) {
    // The six plates of the first paint, between them paper.
    const int b = 120 / 6;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Canvas().Pixels(b * i + 1, 49), kInk) << i;
        EXPECT_EQ(Canvas().Pixels(b * i, 49), kPaper) << i;
    }
    EXPECT_FALSE(lcd->NeedsFullPaint());
    // What a screen draws on the canvas alone is gone after a paint; what
    // it copied into the buffer stays.
    TCanvas* c = lcd->GetCanvas();
    c->SetPixels(50, 30, clRed);
    lcd->Paint();
    EXPECT_EQ(Canvas().Pixels(50, 30), kPaper);
    c->SetPixels(50, 30, clRed);
    lcd->CopyCanvas();
    lcd->Paint();
    EXPECT_EQ(Canvas().Pixels(50, 30), clRed);
}

TEST_F(LCDDisplayTest, CanvasHelpersWorkOnBothPictures) {
    lcd->SetLine(2, "AB", taLeftJustify, 0);
    const TRect cell = Bounds(lcd->CellX(0), lcd->LineY(2), 6, 8);
    lcd->InverseRect(cell);
    EXPECT_TRUE(Inverted(0, 2));
    lcd->InvertChr(0, 2); // and back
    EXPECT_EQ(Shown(0, 2), 'A');
    lcd->ClearRect(cell);
    EXPECT_TRUE(AllPixels(Canvas(), cell, kPaper));
    EXPECT_TRUE(AllPixels(Buffer(), cell, kPaper));
    lcd->ToDrawBuffer(3, 3, clRed);
    lcd->ToDrawBuffer(-1, 500, clRed);
    EXPECT_EQ(Buffer().Pixels(3, 3), clRed);
    EXPECT_NE(Canvas().Pixels(3, 3), clRed);
    lcd->TextOutA(12, 20, "Hi", lfMode);
    EXPECT_TRUE(GlyphIs(Canvas(), 17, 20, lcd->ModeFont(), 'i'));
    EXPECT_TRUE(GlyphIs(Buffer(), 17, 20, lcd->ModeFont(), 'i'));
    lcd->TextOutA(120, 20, "Hi", lfNormal); // outside: nothing
    lcd->Clear();
    EXPECT_EQ(Codes(2), std::string(20, ' '));
    EXPECT_TRUE(AllPixels(Buffer(), TRect(0, 0, 120, 60), kPaper));
    EXPECT_TRUE(AllPixels(Canvas(), TRect(0, 0, 120, 60), kPaper));
}

TEST_F(LCDDisplayTest, FontRecolouringNeverMergesInkAndPaper) {
    lcd->SetLine(1, "Q", taLeftJustify, 0);
    const auto before = CopyOf(lcd->NormalFont().Picture());
    // A black paper, and ink equal to paper for a moment.
    lcd->SetColor(clBlack);
    lcd->SetColor(kPaper);
    lcd->SetFontColor(kPaper);
    lcd->SetFontColor(kInk);
    EXPECT_TRUE(SamePixels(lcd->NormalFont().Picture(), *before, TRect(0, 0, 96, 128)));
    // Ordinary colours recolour exactly: glyphs in ink, the rest paper.
    lcd->SetColor(clWhite);
    lcd->SetFontColor(clRed);
    const auto pattern = MakePatternFont(6, 8);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(lcd->NormalFont().Picture().Pixels(x, y),
                      pattern->Pixels(x, y) == clBlack ? clRed : clWhite);
    // The small font is the inverse: ink Color, paper FontColor.
    EXPECT_EQ(lcd->SmallFont().Ink(), clWhite);
    EXPECT_EQ(lcd->SmallFont().Paper(), clRed);
    EXPECT_EQ(lcd->SmallFont().Picture().Pixels(0, 0), clWhite); // glyph 0's marker
    EXPECT_EQ(lcd->Font().Color(), clRed);

    // Black paper before the fonts are loaded.
    lcd = std::make_unique<TLCDDisplay>();
    lcd->SetColor(clBlack);
    lcd->SetFontColor(clWhite);
    lcd->SetNormalFont(PatternFontFile(6, 8));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(lcd->NormalFont().Picture().Pixels(x, y),
                      pattern->Pixels(x, y) == clBlack ? clWhite : clBlack);
}

TEST_F(LCDDisplayTest, TooSmallFontPicturesAreRefusedByName) {
    for (const TSize size : {TSize(15, 200), TSize(200, 15)}) {
        TBitmap tiny(size.cx, size.cy);
        const std::string path = PatternFontFile(6, 8) + ".tiny" + std::to_string(size.cx) + ".bmp";
        tiny.SaveToFile(path);
        try {
            lcd->SetNormalFont(path);
            ADD_FAILURE() << "a font of " << size.cx << " x " << size.cy << " was taken";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find(path), std::string::npos) << e.Message;
        }
        // The font and the layout stay as they were.
        EXPECT_EQ(lcd->NormalFont().GlyphWidth(), 6);
        EXPECT_EQ(lcd->NormalFont().GlyphHeight(), 8);
        EXPECT_EQ(lcd->LineWidth(), 20);
        EXPECT_EQ(lcd->LineCount(), 4);
    }
    EXPECT_THROW(lcd->SetSmallFont(PatternFontFile(6, 8) + ".missing"), Exception);
}

TEST_F(LCDDisplayTest, MessageWindowBreaksItsTextAndCloses) {
    Make(120, 100);
    const auto before = CopyOf(Canvas());
    TFont font;
    font.SetName("Arial");
    font.SetSize(8);
    lcd->SetFont(font);
    EXPECT_EQ(lcd->Font().Charset(), EASTEUROPE_CHARSET);
    // A word wider than the window, then words to break at blanks.
    const std::string text = "  Supercalifragilisticexpialidocious is far too long  ";
    lcd->Msg(text);
    EXPECT_EQ(lcd->LCDMode(), lcdMessage);
    ASSERT_TRUE(lcd->IsWindow());
    const TRect frame = lcd->WindowRect();
    EXPECT_EQ(frame, TRect(4, 15, 116, 73));
    // The frame: paper inside, the outline, a two-pixel shadow.
    EXPECT_EQ(Canvas().Pixels(frame.Left + 1, frame.Top + 1), kInk);
    EXPECT_EQ(Canvas().Pixels(frame.Right - 3, frame.Bottom - 3), kInk);
    EXPECT_EQ(Canvas().Pixels(frame.Right - 2, frame.Bottom - 2), kInk);
    EXPECT_EQ(Canvas().Pixels(frame.Right - 1, frame.Bottom - 1), kPaper);
    EXPECT_EQ(Canvas().Pixels(frame.Left + 2, frame.Bottom - 2), kPaper);
    EXPECT_TRUE(SamePixels(Canvas(), Buffer(), TRect(0, 0, 120, 100)));

    // Every line fits the window and is centred in it.
    TBitmap probe(10, 10);
    probe.Canvas()->Font.Assign(lcd->Font());
    const int fw = frame.Width();
    const int first = probe.Canvas()->TextWidth("Supercalifragilisticexpialidocious");
    ASSERT_GT(first, fw - 6);
    // Ink of the first line starts where its centred piece starts.
    int piece = 1;
    while (probe.Canvas()->TextWidth(text.substr(2, piece + 1)) <= fw - 6)
        ++piece;
    const int x = frame.Left + (fw - 2 - probe.Canvas()->TextWidth(text.substr(2, piece))) / 2;
    const int h = probe.Canvas()->TextHeight("Wg");
    bool inkInFirstLine = false;
    for (int yy = frame.Top + 5; yy < frame.Top + 5 + h; ++yy)
        for (int xx = x; xx < x + probe.Canvas()->TextWidth(text.substr(2, piece)); ++xx)
            inkInFirstLine |= Canvas().Pixels(xx, yy) != kPaper;
    EXPECT_TRUE(inkInFirstLine);
    for (int yy = frame.Top + 2; yy < frame.Top + 5 + h; ++yy)
        for (int xx = frame.Left + 2; xx < x; ++xx)
            ASSERT_EQ(Canvas().Pixels(xx, yy), kPaper) << xx << "," << yy;

    // A second message waits for the first to close.
    lcd->Msg("other");
    EXPECT_EQ(lcd->WindowRect(), frame);
    lcd->CloseWindow();
    EXPECT_EQ(lcd->LCDMode(), lcdNormal);
    EXPECT_FALSE(lcd->IsWindow());
    EXPECT_TRUE(SamePixels(Canvas(), *before, TRect(0, 0, 120, 100)));
    EXPECT_TRUE(SamePixels(Buffer(), *before, TRect(0, 0, 120, 100)));
}

TEST_F(LCDDisplayTest, CloseWindowWithoutAWindowKeepsTheLcd) {
    lcd->SetLine(1, "KEEP", taLeftJustify, 0);
    lcd->CloseWindow();
    EXPECT_EQ(Shown(0, 1), 'K');
    EXPECT_EQ(lcd->LCDMode(), lcdNormal);
}

TEST_F(LCDDisplayTest, MenuShowsTitleItemsAndScrollingSelection) {
    Make(120, 100);
    const auto before = CopyOf(Canvas());
    const TStringList items =
        Lines({"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"});
    lcd->OpenMenu("Pick", items);
    ASSERT_NE(lcd->GetMenu(), nullptr);
    const TLCDMenu& m = *lcd->GetMenu();
    EXPECT_EQ(lcd->LCDMode(), lcdMenu);
    EXPECT_EQ(m.Title(), "**PICK**");
    // room 100 - 12 - 11 - 10 = 67 < 10 * 9 + 12: the menu takes the room.
    EXPECT_EQ(m.Height(), 67);
    EXPECT_EQ(m.TitleY(), 5 + 7 + 5);
    EXPECT_EQ(m.VisibleRows(), (67 - 7 - 4) / 9 - 1);
    const int rows = m.VisibleRows();
    ASSERT_EQ(rows, 5);
    const TFontImage& f = lcd->ModeFont();
    const int tx = 8 + 1 + (107 - 8 * 5) / 2;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(GlyphIs(Canvas(), tx + 5 * i, m.TitleY(), f, m.Title()[i])) << i;
    const int top = m.ListTop();
    // The selected first row inverted: its glyphs' ink is paper.
    EXPECT_EQ(Canvas().Pixels(9, top), kPaper); // the marker of 'O'
    EXPECT_EQ(Canvas().Pixels(8, top), kInk);   // the paper beside it
    EXPECT_EQ(Canvas().Pixels(8, top + 9), kPaper);
    EXPECT_TRUE(GlyphIs(Canvas(), 9, top + 9, f, 'T'));
    EXPECT_TRUE(GlyphIs(Buffer(), 9, top + 9, f, 'T'));
    EXPECT_EQ(lcd->MenuResult(), 1);

    for (int i = 0; i < 6; ++i)
        lcd->MenuCursorDown();
    EXPECT_EQ(lcd->MenuResult(), 7);
    EXPECT_EQ(m.FirstShown(), 2);
    EXPECT_TRUE(GlyphIs(Canvas(), 9, top, f, 'T')); // "THREE" on top
    for (int i = 0; i < 20; ++i)
        lcd->MenuCursorDown();
    EXPECT_EQ(lcd->MenuResult(), 9);
    for (int i = 0; i < 20; ++i)
        lcd->MenuCursorUp();
    EXPECT_EQ(lcd->MenuResult(), 1);
    EXPECT_EQ(m.FirstShown(), 0);

    // A second menu and a message wait; closing brings the LCD back.
    lcd->OpenMenu("Other", Lines({"x"}));
    EXPECT_EQ(lcd->GetMenu()->Title(), "**PICK**");
    lcd->Msg("text");
    EXPECT_EQ(lcd->LCDMode(), lcdMenu);
    lcd->CloseMenu();
    EXPECT_EQ(lcd->GetMenu(), nullptr);
    EXPECT_EQ(lcd->LCDMode(), lcdNormal);
    EXPECT_EQ(lcd->MenuResult(), -1);
    EXPECT_TRUE(SamePixels(Canvas(), *before, TRect(0, 0, 120, 100)));
    EXPECT_TRUE(SamePixels(Buffer(), *before, TRect(0, 0, 120, 100)));
}

TEST_F(LCDDisplayTest, MenuWhileAMessageIsOpenDoesNothing) {
    lcd->Msg("Error");
    lcd->OpenMenu("Angle measure", Lines({"Degrees", "Radians"}));
    EXPECT_EQ(lcd->GetMenu(), nullptr);
    EXPECT_EQ(lcd->LCDMode(), lcdMessage);
    EXPECT_EQ(lcd->MenuResult(), -1);
}

TEST_F(LCDDisplayTest, ShortMenuIsCentred) {
    Make(240, 133);
    lcd->OpenMenu("Angle measure", Lines({"Degrees", "Radians"}));
    const TLCDMenu& m = *lcd->GetMenu();
    const int g = 7;
    EXPECT_EQ(m.Height(), 3 * (g + 2) + g + 5);
    const int y0 = (133 - 11 - m.Height()) / 2;
    EXPECT_EQ(m.TitleY(), y0 + g + 5);
    EXPECT_EQ(lcd->WindowRect(), TRect(4, y0 + 10, m.Width() + 11, y0 + m.Height() + 6));
    EXPECT_EQ(m.VisibleRows(), 2);
    EXPECT_TRUE(GlyphIs(Canvas(), 9, m.ListTop() + 9, lcd->ModeFont(), 'R'));
}

TEST(LCDDisplay, WithoutFontsKeepsItsDefaultsAndDrawsNothing) {
    TLCDDisplay lcd;
    EXPECT_EQ(lcd.Width(), 100);
    EXPECT_EQ(lcd.Height(), 60);
    EXPECT_EQ(lcd.LineCount(), 4);
    EXPECT_EQ(lcd.LineWidth(), 25);
    EXPECT_EQ(lcd.Color(), RGB(255, 255, 128));
    EXPECT_EQ(lcd.DispBufferStart(), 1);
    EXPECT_EQ(lcd.GetFuncKey(1), std::string(1, kCut));
    lcd.SetLine(0, "text", taLeftJustify, 0);
    lcd.SetUpRow("status");
    lcd.SetFuncKey(1, "ok");
    lcd.Paint();
    lcd.OpenMenu("menu", Lines({"a"}));
    lcd.CloseMenu();
    EXPECT_TRUE(AllPixels(lcd.GetBufferBitmap(), TRect(0, 12, 100, 48), RGB(255, 255, 128)));
}

// ------------------------------------------------------ changed rectangles

namespace {

// Copies the changed rectangles of the canvas onto shown, as the window
// does: what a missed rectangle leaves out stays as it was.
void ShowChanges(TLCDDisplay& lcd, TBitmap& shown) {
    for (const TRect& r : lcd.TakeChangedRects())
        shown.Canvas()->CopyRect(r, lcd.GetCanvas(), r);
}

} // namespace

TEST_F(LCDDisplayTest, ReportsOnlyTheCellsThatChanged) {
    const int w = 6, h = 8; // normal glyphs
    const auto cells = [&](int column, int line, int count) {
        return Bounds(lcd->CellX(column), lcd->LineY(line), w * count, h);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<TRect> changed;
    };
    const Case cases[] = {
        {"one character of a line",
         [&] { lcd->SetLine(2, "12+4", taLeftJustify, 0); },
         {cells(2, 2, 1)}},
        {"the same line again", [&] { lcd->SetLine(2, "12+4", taLeftJustify, 0); }, {}},
        {"a typed key: its character and the cursor",
         [&] { lcd->InsertToBuffer("7"); },
         {cells(0, 0, 2)}},
        {"BUSY", [&] { lcd->SetUpRow(20, "BUSY"); }, {Bounds(19 * 5 + 1, 1, 4 * 5, 7)}},
        {"BUSY gone", [&] { lcd->SetUpRow(20, "    "); }, {Bounds(19 * 5 + 1, 1, 4 * 5, 7)}},
        {"a soft key's plate",
         [&] { lcd->SetFuncKey(2, "ab"); },
         {TRect(lcd->FuncKeyX(2), 60 - 12 + 2, lcd->FuncKeyX(2) + lcd->SoftKeyWidth() - 1, 60)}},
        {"the whole canvas", [&] { lcd->Invalidate(); }, {TRect(0, 0, 120, 60)}},
    };
    lcd->SetLine(2, "12-4", taLeftJustify, 0);
    lcd->TakeChangedRects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        const std::vector<TRect> changed = lcd->TakeChangedRects();
        ASSERT_EQ(changed.size(), c.changed.size());
        for (size_t i = 0; i < changed.size(); ++i)
            EXPECT_EQ(changed[i], c.changed[i]) << i;
    }
}

TEST_F(LCDDisplayTest, ChangedRectanglesCoverEveryChangeOfTheCanvas) {
    TBitmap shown;
    shown.Assign(&Canvas());
    lcd->TakeChangedRects();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"lines", [&] { lcd->SetLine(3, "2+3*4", taLeftJustify, 1); }},
        {"typing", [&] { lcd->InsertToBuffer("SIN(30)+2^8+1234567"); }},
        {"cursor", [&] { lcd->BufferCursorHome(); }},
        {"deleting", [&] { lcd->DeleteOnPos(2); }},
        {"status row", [&] { lcd->SetUpRow("Base=[DEC] Alg Deg"); }},
        {"BUSY", [&] { lcd->SetUpRow(20, "BUSY"); }},
        {"soft key", [&] { lcd->SetFuncKey(6, "ok"); }},
        {"message", [&] { lcd->Msg("Division by zero in the formula"); }},
        {"closed", [&] { lcd->CloseWindow(); }},
        {"menu",
         [&] {
             lcd->OpenMenu("Angle", Lines({"Degrees", "Radians", "Grads"}));
         }},
        {"menu down", [&] { lcd->MenuCursorDown(); }},
        {"menu closed", [&] { lcd->CloseMenu(); }},
        {"inverted bar", [&] { lcd->InverseRect(TRect(1, 20, 118, 28)); }},
        {"cleared", [&] { lcd->ClearRect(TRect(30, 15, 70, 40)); }},
        {"text area", [&] { lcd->ClearTextArea(); }},
        {"a screen's own drawing",
         [&] {
             lcd->GetCanvas()->Brush.SetColor(clRed);
             lcd->GetCanvas()->FillRect(TRect(40, 20, 52, 31));
             lcd->CopyCanvas();
         }},
        {"text", [&] { lcd->TextOutA(7, 13, "ab", lfMode); }},
        {"repaint", [&] { lcd->Repaint(); }},
    };
    for (const auto& [what, act] : steps) {
        act();
        ShowChanges(*lcd, shown);
        ASSERT_TRUE(SamePixels(shown, Canvas(), TRect(0, 0, 120, 60))) << "after " << what;
    }
}

// A line drawn again over a cell where a screen's picture left a pixel
// (its last column is where a glyph that skipped it would keep the pixel)
// shows the glyph whole: on the canvas, in the buffer and in the window.
TEST_F(LCDDisplayTest, AGlyphOverOtherPixelsOfItsCellDrawsTheWholeCell) {
    const int w = 6, h = 8;
    const struct {
        const char* Where;
        int X, Y;
    } pixels[] = {{"first column", 0, 3},
                  {"last column", w - 1, 3},
                  {"last row", 2, h - 1},
                  {"last corner", w - 1, h - 1}};
    for (const auto& pixel : pixels) {
        for (const bool kept : {true, false}) {
            SCOPED_TRACE(std::string(pixel.Where) + (kept ? ", kept in the buffer" : ""));
            Make();
            lcd->SetLine(2, "AB", taLeftJustify, 0);
            TBitmap shown;
            shown.Assign(&Canvas());
            lcd->TakeChangedRects();
            // The picture's pixel: ink where the glyph has paper, or paper.
            const int x = lcd->CellX(1) + pixel.X, y = lcd->LineY(2) + pixel.Y;
            lcd->GetCanvas()->SetPixels(x, y, Canvas().Pixels(x, y) == kInk ? kPaper : kInk);
            if (kept) lcd->CopyCanvas();
            ShowChanges(*lcd, shown);
            lcd->SetLine(2, "AB", taLeftJustify, 0);
            ShowChanges(*lcd, shown);
            const auto drawnOver = std::move(lcd);
            Make();
            lcd->SetLine(2, "AB", taLeftJustify, 0);
            const TRect all(0, 0, 120, 60);
            EXPECT_TRUE(SamePixels(drawnOver->GetCanvasBitmap(), Canvas(), all)) << "canvas";
            EXPECT_TRUE(SamePixels(drawnOver->GetBufferBitmap(), Canvas(), all)) << "buffer";
            EXPECT_TRUE(SamePixels(shown, Canvas(), all)) << "window";
        }
    }
}

// A message window or a menu keeps the lines clear of its frame as they
// were, the input line's cursor and the browse bar's inverted cells with
// them; the window shows the same.
TEST_F(LCDDisplayTest, AWindowLeavesTheLinesBesideItAsTheyWere) {
    const struct {
        const char* What;
        std::function<void()> Open;
    } windows[] = {
        {"message", [&] { lcd->Msg("Error"); }},
        {"menu", [&] { lcd->OpenMenu("Angle", Lines({"Degrees"})); }},
    };
    // Each on the bottom line, the one line below either window.
    const struct {
        const char* What;
        std::function<void()> Show;
    } lines[] = {
        {"cursor", [&] { lcd->InsertToBuffer("12+3"); }},
        {"cursor on an empty line", [&] { lcd->ShowInputBuffer(); }},
        {"cursor amid the text",
         [&] {
             lcd->InsertToBuffer("12+3");
             lcd->BufferCursorLeft(2);
         }},
        {"browse bar",
         [&] {
             lcd->SetLine(0, "1:        4", taLeftJustify, 0);
             lcd->InverseRect(Bounds(0, lcd->LineY(0), lcd->CellX(lcd->LineWidth()), 8));
         }},
    };
    for (const auto& window : windows)
        for (const auto& line : lines) {
            SCOPED_TRACE(std::string(window.What) + " beside the " + line.What);
            Make(120, 100);
            line.Show();
            const TRect band(0, lcd->LineY(0), 120, lcd->LineY(0) + 8);
            const auto before = CopyOf(Canvas());
            TBitmap shown;
            shown.Assign(&Canvas());
            lcd->TakeChangedRects();
            window.Open();
            ASSERT_TRUE(lcd->IsWindow());
            ASSERT_GE(band.Top, lcd->WindowRect().Bottom) << "the line is under the window";
            ShowChanges(*lcd, shown);
            EXPECT_TRUE(SamePixels(*before, Canvas(), band)) << "canvas";
            EXPECT_TRUE(SamePixels(*before, Buffer(), band)) << "buffer";
            EXPECT_TRUE(SamePixels(*before, shown, band)) << "window";
        }
}

// BUSY is written twice for every key: only its own cells are drawn, and
// the row then looks as a whole redraw of its text would draw it.
TEST_F(LCDDisplayTest, StatusRowWritesDrawTheirCellsAndEqualAWholeRedraw) {
    const TRect row(0, 0, 120, 10);
    struct Case {
        const char* what;
        std::function<void()> before; // what happens to the row between writes
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"shift shown under a message window",
         [&] {
             lcd->Msg("Wait");
             lcd->SetUpRow(12, "ALPHA");
             lcd->CloseWindow();
         }},
        {"colours changed",
         [&] {
             lcd->SetColor(RGB(180, 200, 140));
             lcd->SetFontColor(RGB(10, 10, 80));
         }},
        {"cleared and repainted", [&] { lcd->Clear(); }},
        {"arrows written at a column", [&] { lcd->SetUpRow(1, ">>"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        lcd->SetUpRow("Base=[DEC] Alg Deg");
        c.before();
        for (const char* busy : {"BUSY", "    "}) {
            lcd->SetUpRow(20, busy);
            const std::unique_ptr<TBitmap> written = CopyOf(Canvas());
            lcd->SetUpRow(AnsiString());
            EXPECT_TRUE(SamePixels(*written, Canvas(), row)) << busy;
            EXPECT_TRUE(SamePixels(Buffer(), Canvas(), row)) << busy;
        }
    }
    // A mark on the row's first cell outlives BUSY: no other cell is drawn.
    Make();
    lcd->SetUpRow("Base=[DEC] Alg Deg");
    lcd->GetCanvas()->SetPixels(2, 2, clRed);
    lcd->SetUpRow(20, "BUSY");
    EXPECT_EQ(Canvas().Pixels(2, 2), clRed);
}
