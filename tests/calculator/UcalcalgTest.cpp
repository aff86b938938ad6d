/*
 * Tests for TCalcAlg, the algebraic screen. A rig builds the screen over a fake calculator window,
 * sends key codes through that window, and reads back the input line, the LCD's lines, the
 * history, beeps, message boxes and clipboard traffic. The cases cover templates inserted by keys,
 * which codes the screen consumes or passes on, Enter evaluating or showing an error, browsing the
 * history, graphics pictures, the links to the formula component, and saving and loading the
 * "Algebra" block. Table-driven tests build a fresh rig for every row, so no history or input
 * carries from one row to the next.
 */
#include "calculator/Ucalcalg.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Uglyphs.h"
#include "formula/MathParser.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "tests/calculator/FakeCalcWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Screen and window point at each other: the screen is built with the window as owner, and the
// window's Screen is set to it. Both happen before Activate, so every key sent afterwards through
// Window.Send reaches this screen.
struct TAlgRig {
    TAlgRig() {
        Screen = std::make_unique<TCalcAlg>(&Window);
        Window.Screen = Screen.get();
        Screen->Activate();
    }
    // The code each key leaves over is dropped; tests that care about it call Window.Send
    // themselves.
    void Keys(std::vector<std::uint8_t> codes) {
        for (std::uint8_t code : codes)
            Window.Send(code);
    }
    // Types a line with the ALPHA keys and evaluates it.
    void Evaluate(const AnsiString& line) {
        // Each byte goes in as unsigned char, so glyph bytes above 0x7F such as "\x83" reach
        // InsertChar as codes 128 to 255 and not as negative values.
        for (char c : line)
            Screen->InsertChar(static_cast<unsigned char>(c));
        Window.Send(acEnter);
    }
    // The input line with "|" where the cursor stands.
    std::string Buffer() const {
        // BufferPos counts from 1, so the bar goes before index p - 1, clamped to the line's
        // length. Example: "123" with position 4 gives "123|", and position 0 or 1 gives "|123".
        std::string s = Window.LCD.InputBuffer();
        const int p = std::max(Window.LCD.BufferPos(), 1);
        s.insert(size_t(std::min<int>(p - 1, int(s.size()))), "|");
        return s;
    }
    // A line of the LCD with its blanks trimmed.
    std::string Shown(int line) const {
        std::string s;
        // Each LCD code is narrowed to a single char before the blanks are trimmed.
        for (std::uint32_t c : Window.LCD.GetLineCodes(line))
            s += static_cast<char>(c);
        return std::string(Trim(s));
    }
    // The history belongs to the calculation parser, not to the screen itself.
    TCalcHistory& History() { return *Screen->GetCalcParser()->GetHistory(); }
    int Beeps() const { return Recorder.Count(TMessageRecorder::rkBeep); }

    // Members are destroyed in reverse order, so the screen goes first and the recorders it
    // reports to outlive it.
    TScopedMessageRecorder Recorder;
    TScopedClipboardRecorder Clipboard;
    TFakeCalcWindow Window;
    std::unique_ptr<TCalcAlg> Screen;
};

// With History set, "7" is evaluated first so that ANS(1) exists. An operator typed on an empty
// line then starts with ANS(1), while without history "+", "*" and "²" insert nothing and "-"
// stands alone as a sign.
TEST(TCalcAlg, KeysInsertTemplates) {
    const struct {
        bool History; // one entry evaluated first
        std::vector<std::uint8_t> Codes;
        const char* Buffer;
    } cases[] = {
        {false, {acSin}, "SIN(|)"},
        {false, {acDefVar}, "DEFVAR('|')"},
        {false, {acXRoot}, "XROOT(|,)"},
        {false, {acKlamry}, "{|;}"},
        {false, {acDotProduct}, "DOT([],[]|)"},
        {false, {acSum}, "\x85(|)"},
        {false, {acIntegral}, "\x84(|)"},
        {false, {acQuotas}, "\"|\""},
        {false, {ac1, acDot, ac5}, "1.5|"},
        {false,
         {acSqrt, 2},
         "\x83"
         "2|"},
        {false, {acPi, acI, acE}, "\x87ie|"},
        {false, {ac2, acAdd, acAnd, acNEq}, "2+ AND <>|"},
        {false, {acAdd}, "|"},
        {false, {acMul, acXPow2}, "|"},
        {false, {acSub}, "-|"},
        {true, {acMul}, "ANS(1)*|"},
        {true, {acSub}, "ANS(1)-|"},
        {true, {acXPow2}, "ANS(1)\xB2|"},
        {true, {acAnd}, "ANS(1) AND |"},
        {true, {acAns}, "ANS(1|)"},
        {true, {ac2, acAdd}, "2+|"},
        {false, {ac1, ac2, ac3, acLeft, acLeft, acBackSpace}, "|23"},
        {false, {ac1, ac2, ac3, acHome, acDel, acEnd}, "23|"},
        {false, {ac1, ac2, acLeft, acLeft, acRight, ac9}, "19|2"},
        {false, {ac1, ac2, acCancel}, "|"},
    };
    // A new rig per row keeps each row's input line and history on its own.
    for (const auto& c : cases) {
        TAlgRig rig;
        if (c.History) rig.Evaluate("7");
        rig.Keys(c.Codes);
        EXPECT_EQ(rig.Buffer(), c.Buffer) << c.Buffer;
    }
}

// A returned acNone means the screen used the key; any other code is handed back to the main
// window.
TEST(TCalcAlg, KeysAreConsumedOrPassedOn) {
    TAlgRig rig;
    EXPECT_EQ(rig.Window.Send(acSin), acNone);
    EXPECT_EQ(rig.Window.Send(acChangeSign), acNone);
    // The soft-key letter acts with its key's code: "PASTE" on soft key 5.
    rig.Clipboard.Text = "42";
    // With "SIN(" already typed, soft key 5 pastes the clipboard text into the parentheses.
    EXPECT_EQ(rig.Window.Send(acF5), acNone);
    EXPECT_EQ(rig.Buffer(), "SIN(42|)");
    // Codes the screen does not know go on to the main window.
    EXPECT_EQ(rig.Window.Send(acCat), acCat);
    EXPECT_EQ(rig.Window.Send(acVar), acVar);
}

// Each refused sequence beeps exactly once and changes nothing: the history stays empty and browse
// mode stays off. The cases include Enter on an empty line, Enter on a line of blanks, and moving
// up or down with no history.
TEST(TCalcAlg, RefusedKeysBeep) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {acAns}, {acEnter}, {acSpace, acSpace, acSpace, acEnter}, {acHist}, {acUp}, {ac1, acDown},
    };
    for (const auto& codes : cases) {
        TAlgRig rig;
        rig.Keys(codes);
        EXPECT_EQ(rig.Beeps(), 1);
        EXPECT_EQ(rig.History().EntryCount(), 0);
        EXPECT_EQ(rig.Screen->GetBrowse(), 0);
    }
}

// A good formula leaves no message and empties the input line. A bad one ("2+") shows the parser's
// error text and adds no entry to the history.
TEST(TCalcAlg, EnterEvaluatesOrShowsTheError) {
    TAlgRig rig;
    rig.Evaluate("2+3*4");
    EXPECT_TRUE(rig.Window.Messages.empty());
    EXPECT_EQ(rig.Buffer(), "|");
    ASSERT_EQ(rig.History().EntryCount(), 1);
    // The history fills the LCD from its bottom line: result, then formula.
    EXPECT_EQ(rig.Shown(0), "14");
    EXPECT_EQ(rig.Shown(1), ":2+3*4");
    EXPECT_EQ(rig.Shown(2), "");

    rig.Keys({ac2, acAdd});
    EXPECT_EQ(rig.Shown(0), "2+");
    EXPECT_EQ(rig.Shown(1), "14");
    rig.Window.Send(acEnter);
    ASSERT_EQ(rig.Window.Messages.size(), 1u);
    EXPECT_EQ(rig.Window.Messages[0], rig.Screen->GetCalcParser()->ErrorText());
    EXPECT_EQ(rig.History().EntryCount(), 1);
    // OK closes the message; the line is kept for correction.
    rig.Window.Send(acOK);
    EXPECT_EQ(rig.Buffer(), "2+|");
    EXPECT_EQ(rig.Screen->GetSoftKey(6).Label, AnsiString("CLEAR"));
    // The kept "2+" with "1" added evaluates to 3, and string 0 of the history holds that result.
    rig.Keys({ac1, acEnter});
    EXPECT_EQ(rig.History().GetStrings()[0], AnsiString("3"));

    // acClear empties the history and blanks the LCD.
    rig.Window.Send(acClear);
    EXPECT_EQ(rig.History().EntryCount(), 0);
    EXPECT_EQ(rig.Shown(0), "");
}

// The labels swap when browse mode is entered with Up, and CANCL on soft key 6 brings the normal
// set back.
TEST(TCalcAlg, SoftKeysFollowBrowseMode) {
    TAlgRig rig;
    rig.Evaluate("1");
    const char* normal[] = {"", "", "", "", "PASTE", "CLEAR"};
    const char* browse[] = {"", "", "ECHO", "DROP", "COPY", "CANCL"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(rig.Screen->GetSoftKey(i).Label, AnsiString(normal[i - 1]));
    rig.Window.Send(acUp);
    ASSERT_EQ(rig.Screen->GetBrowse(), 1);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(rig.Screen->GetSoftKey(i).Label, AnsiString(browse[i - 1]));
    rig.Window.Send(acF6); // CANCL
    EXPECT_EQ(rig.Screen->GetBrowse(), 0);
    EXPECT_EQ(rig.Screen->GetSoftKey(5).Label, AnsiString("PASTE"));
}

TEST(TCalcAlg, BrowseTemplatesTakeTheSelectedLine) {
    const struct {
        std::vector<std::uint8_t> Codes; // after entering browse mode
        const char* Buffer;
    } cases[] = {
        // The result's full text, not its rounded display.
        {{acSin}, "SIN(0.333333333333333)|"},
        {{acAdd}, "(0.333333333333333)+|"},
        {{acXPow2}, "(0.333333333333333)\xB2|"},
        {{acSqrt}, "\x83(0.333333333333333)|"},
        {{acALog}, "10^(0.333333333333333)|"},
        {{acEcho}, "0.333333333333333|"},
        {{acUp, acEcho}, "1/3|"},
        {{acUp, acDiv}, "(1/3)/|"},
        {{acUp, acUp, acUp, acToHex}, "HEX(2*4)|"},
        {{acUp, acDown, acEcho}, "0.333333333333333|"},
        {{acCancel}, "|"},
    };
    for (const auto& c : cases) {
        TAlgRig rig;
        rig.Evaluate("2*4");
        rig.Evaluate("1/3");
        rig.Window.Send(acHist);
        ASSERT_EQ(rig.Screen->GetBrowse(), 1);
        rig.Keys(c.Codes);
        EXPECT_EQ(rig.Screen->GetBrowse(), 0) << c.Buffer;
        EXPECT_EQ(rig.Buffer(), c.Buffer);
        EXPECT_EQ(rig.Beeps(), 0) << c.Buffer;
    }
}

// Five entries make ten history lines, indices 0 to 9, on an LCD of four lines. Selecting index 4
// scrolls the first shown line to 1, so the bottom row shows ":5" (index 1) and the top row shows
// "3" (index 4). Moving past index 9 or below index 0 beeps and leaves the selection where it was.
TEST(TCalcAlg, BrowseMovesWithinTheHistoryAndScrolls) {
    TAlgRig rig;
    for (const char* line : {"1", "2", "3", "4", "5"})
        rig.Evaluate(line);
    ASSERT_EQ(rig.Window.LCD.LineCount(), 4);
    rig.Window.Send(acUp);
    EXPECT_EQ(rig.Screen->GetSelected(), 0);
    rig.Keys({acUp, acUp, acUp});
    EXPECT_EQ(rig.Screen->GetSelected(), 3);
    EXPECT_EQ(rig.Screen->GetFirstLine(), 0);
    rig.Window.Send(acUp);
    EXPECT_EQ(rig.Screen->GetSelected(), 4);
    EXPECT_EQ(rig.Screen->GetFirstLine(), 1);
    EXPECT_EQ(rig.Shown(0), ":5");
    EXPECT_EQ(rig.Shown(3), "3");
    rig.Keys({acUp, acUp, acUp, acUp, acUp});
    EXPECT_EQ(rig.Screen->GetSelected(), 9);
    EXPECT_EQ(rig.Beeps(), 0);
    rig.Window.Send(acUp);
    EXPECT_EQ(rig.Beeps(), 1);
    for (int i = 0; i < 9; ++i)
        rig.Window.Send(acDown);
    EXPECT_EQ(rig.Screen->GetSelected(), 0);
    EXPECT_EQ(rig.Screen->GetFirstLine(), 0);
    rig.Window.Send(acDown);
    EXPECT_EQ(rig.Beeps(), 2);
    // Keys browse mode does not know beep and keep it.
    rig.Window.Send(ac5);
    EXPECT_EQ(rig.Beeps(), 3);
    EXPECT_EQ(rig.Screen->GetBrowse(), 1);
}

// Two Ups select index 1, the formula of the newest entry. The pixel is taken in column LineWidth
// - 2, one pixel right of that cell's left edge and at half the cell's height, where the line has
// no text.
TEST(TCalcAlg, BrowseBarInvertsTheSelectedLine) {
    TAlgRig rig;
    rig.Evaluate("1");
    rig.Evaluate("2");
    const TLCDDisplay& lcd = rig.Window.LCD;
    rig.Window.Send(acUp);
    rig.Window.Send(acUp); // line 1, the formula ":2"
    const int row = lcd.LineY(1) + lcd.CellHeight() / 2;
    const TBitmap& canvas = lcd.GetCanvasBitmap();
    // A blank cell of the bar shows ink; the same cell of an unselected
    // line shows paper.
    const int x = lcd.CellX(lcd.LineWidth() - 2) + 1;
    EXPECT_EQ(canvas.Pixels(x, row), ColorToRGB(lcd.FontColor()));
    EXPECT_EQ(canvas.Pixels(x, lcd.LineY(2) + lcd.CellHeight() / 2), ColorToRGB(lcd.Color()));
}

TEST(TCalcAlg, DropAndCopyInBrowseMode) {
    TAlgRig rig;
    rig.Evaluate("1");
    rig.Evaluate("\x83"
                 "16");
    // Copy writes the formula in readable form, with the square-root glyph spelt out as "sqrt". It
    // also leaves browse mode, which is why each later step presses acHist again.
    rig.Keys({acHist, acUp, acCopy});
    ASSERT_EQ(rig.Clipboard.Writes.size(), 1u);
    // The readable formula, no glyph bytes.
    EXPECT_EQ(rig.Clipboard.Writes[0], AnsiString("sqrt(16)"));
    rig.Keys({acHist, acCopy});
    EXPECT_EQ(rig.Clipboard.Writes.back(), AnsiString("4"));
    // Drop removes the selected newest entry; the remaining entry of "1" fills the bottom two
    // lines.
    rig.Keys({acHist, acDrop});
    EXPECT_EQ(rig.Screen->GetBrowse(), 0);
    ASSERT_EQ(rig.History().EntryCount(), 1);
    EXPECT_EQ(rig.History().GetStrings()[1], AnsiString("1"));
    EXPECT_EQ(rig.Shown(0), "1");
    EXPECT_EQ(rig.Shown(1), ":1");
}

// A typed character and a name inserted through the name link both end browse mode and land in the
// input line. The link is the screen itself.
TEST(TCalcAlg, TypingOrANameLeavesBrowseMode) {
    TAlgRig rig;
    rig.Evaluate("1");
    rig.Window.Send(acHist);
    rig.Screen->InsertChar('x');
    EXPECT_EQ(rig.Screen->GetBrowse(), 0);
    EXPECT_EQ(rig.Buffer(), "x|");
    rig.Window.Send(acCancel);
    rig.Window.Send(acHist);
    TNameInsertLink* link = rig.Screen->GetNameInsertLink();
    ASSERT_EQ(link, static_cast<TNameInsertLink*>(rig.Screen.get()));
    link->InsertName("ABC");
    EXPECT_EQ(rig.Screen->GetBrowse(), 0);
    EXPECT_EQ(rig.Buffer(), "ABC|");
    EXPECT_EQ(rig.Screen->GetSoftKey(5).Label, AnsiString("PASTE"));
}

// kMaxPasteLength is inclusive: text of exactly that length is pasted, and one byte more is
// refused whole with a message. Each of CR, LF and tab becomes one blank, so "1+\r\n2\t" becomes
// "1+  2 ". The clipboard is read once for each paste.
TEST(TCalcAlg, PasteTakesTheWholeTextAsOneLine) {
    const std::string longest(TCalcObject::kMaxPasteLength, '7');
    const struct {
        std::string Clipboard;
        std::string Buffer;
        const char* Message; // none when null
    } cases[] = {
        {"1+2", "1+2|", nullptr},
        {"1+\r\n2\t", "1+  2 |", nullptr},
        {"", "|", nullptr},
        {std::string(300, '7'), std::string(300, '7') + "|", nullptr},
        {longest, longest + "|", nullptr},
        // One more is refused whole, not cut.
        {longest + "7", "|", "Clipboard text is too long!"},
    };
    for (const auto& c : cases) {
        TAlgRig rig;
        rig.Clipboard.Text = c.Clipboard;
        rig.Window.Send(acPaste);
        EXPECT_EQ(rig.Buffer(), c.Buffer) << c.Clipboard.size();
        EXPECT_EQ(rig.Clipboard.Reads, 1);
        if (c.Message)
            EXPECT_EQ(rig.Window.Messages, std::vector<AnsiString>{c.Message});
        else
            EXPECT_TRUE(rig.Window.Messages.empty());
    }
}

// The composed picture of the whole history, as the LCD shows it.
std::unique_ptr<TBitmap> Composed(TAlgRig& rig) {
    // The pictures are laid out to the LCD's width less 3, in its font colour on its paper colour.
    return BitmapListToBitmap(&rig.History().GetImages(), rig.Window.LCD.Width() - 3,
                              rig.Window.LCD.FontColor(), rig.Window.LCD.Color());
}

// The lowest rows of picture, 1:1, stand at the bottom of the room above
// bottom on the LCD's canvas, from column 1: the rows of the newest pieces
// that fit whole; the room above them is paper.
void ExpectLowestRowsShown(const TLCDDisplay& lcd, const TBitmap& picture, int bottom,
                           const TQBitmapList& pieces) {
    // The room runs from the top row area down to one row above bottom. Pieces are taken from
    // index 0 while each one still fits whole together with one separating row. Example: pieces of
    // height 10, 12 and 8 in a room of 30 give 11, then 24, and the third would need 33, so 24
    // rows are checked.
    const int room = bottom - lcd.UpRowSize() - 1;
    int rows = 0;
    for (int i = 0; i < pieces.Count() && rows + pieces.Get(i)->GetHeight() + 1 <= room; ++i)
        rows += pieces.Get(i)->GetHeight() + 1;
    ASSERT_GT(rows, 0);
    const TBitmap& canvas = lcd.GetCanvasBitmap();
    // Row r counts upwards from bottom. Rows inside the counted height must match the picture's
    // rows counted from its foot, drawn from column 1; everything higher must be paper.
    for (int r = 1; r <= room; ++r)
        for (int x = 0; x < picture.Width(); ++x)
            ASSERT_EQ(canvas.Pixels(1 + x, bottom - r),
                      r <= rows ? picture.Pixels(x, picture.Height() - r) : lcd.Color())
                << "row " << r << " column " << x;
}

// Four entries with graphics on make a composed picture taller than the LCD, so only the newest
// pieces can be shown.
TEST(TCalcAlg, GraphicsShowTheNewestPictures) {
    TAlgRig rig;
    rig.Screen->SetGraphics(true);
    for (const char* line : {"1/3", "[[1,2],[3,4]]",
                             "\x83"
                             "2+1",
                             "2^10"})
        rig.Evaluate(line);
    const TLCDDisplay& lcd = rig.Window.LCD;
    const std::unique_ptr<TBitmap> all = Composed(rig);
    ASSERT_TRUE(all);
    ASSERT_GT(all->Height(), lcd.Height());
    ExpectLowestRowsShown(lcd, *all, lcd.Height() - lcd.DownRowSize(), rig.History().GetImages());
    // No text lines are drawn over the pictures.
    EXPECT_EQ(rig.Shown(1), "");

    // With the input line shown the room ends one cell higher.
    rig.Keys({ac1, acAdd});
    // With an input line the bottom of the room rises by one cell height; the composed picture
    // checked against it is the same.
    ExpectLowestRowsShown(lcd, *all, lcd.Height() - lcd.DownRowSize() - lcd.CellHeight(),
                          rig.History().GetImages());
    EXPECT_EQ(rig.Shown(0), "1+");

    // Browse mode and graphics off show text.
    rig.Window.Send(acCancel);
    rig.Screen->SetGraphics(false);
    rig.Screen->Redraw();
    EXPECT_EQ(rig.Shown(0), "1024");
    EXPECT_EQ(rig.Shown(1), ":2^10");
}

// A bare LCD has no font loaded. The owner counts Update calls, and neither activation, a key, an
// evaluation nor a redraw makes one.
TEST(TCalcAlg, NothingIsDrawnWithoutAFont) {
    TScopedMessageRecorder recorder;
    TLCDDisplay bare;
    struct TNoFontWindow : TCalcWindow {
        explicit TNoFontWindow(TLCDDisplay* lcd) : LCD(lcd) {}
        TLCDDisplay* GetDisplay() override { return LCD; }
        void ShowMsg(const AnsiString&) override {}
        TAngleMeasure GetAngle() const override { return amRadian; }
        void Close() override {}
        void Update() override { ++Updated; }
        TLCDDisplay* LCD;
        int Updated = 0;
    } owner(&bare);
    TCalcAlg screen(&owner);
    screen.SetGraphics(true);
    screen.Activate();
    screen.GetCalcParser()->Evaluate("1");
    std::uint8_t code = acUp;
    screen.KeyPress(code);
    screen.Redraw();
    EXPECT_EQ(owner.Updated, 0);
}

// Degrees and a precision of 3 make SIN(30)+1/3 show as 0.833. Variable names come back in upper
// case, so "abc" is listed as "ABC".
TEST(TCalcAlg, LinksReachTheFormulaComponent) {
    TAlgRig rig;
    TCalcObject* screen = rig.Screen.get();
    ASSERT_NE(screen->GetComputeLink(), nullptr);
    ASSERT_NE(screen->GetVariablesLink(), nullptr);
    ASSERT_NE(screen->GetGraphicsLink(), nullptr);
    EXPECT_EQ(screen->GetSettingsLink(), nullptr);
    EXPECT_EQ(screen->GetPlotFunctionLink(), nullptr);
    screen->GetComputeLink()->SetAngleMeasure(amDegree);
    screen->GetComputeLink()->SetPrecision(3);
    rig.Evaluate("SIN(30)+1/3");
    EXPECT_EQ(rig.Shown(0), "0.833");
    rig.Evaluate("abc:=5");
    bool found = false;
    for (const auto& v : screen->GetVariablesLink()->GetVariables())
        if (v.first == "ABC") found = v.second == "5";
    EXPECT_TRUE(found);
    screen->GetGraphicsLink()->SetGraphics(true);
    EXPECT_TRUE(rig.Screen->GetGraphics());
    EXPECT_EQ(rig.Screen->GetName(), AnsiString("CalcAlg"));
}

// The saved stream starts with the seven bytes "Algebra". Loading it restores both the graphics
// setting and the variable without any message box.
TEST(TCalcAlg, AlgebraBlockRoundTrip) {
    TAlgRig rig;
    rig.Evaluate("abc:=5");
    rig.Screen->SetGraphics(true);
    TMemoryByteStream stream;
    ASSERT_EQ(rig.Screen->Save(&stream), mosOk);
    ASSERT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().begin() + 7), "Algebra");

    TAlgRig loaded;
    stream.SetPosition(0);
    EXPECT_EQ(loaded.Screen->Load(&stream), mosOk);
    EXPECT_TRUE(loaded.Screen->GetGraphics());
    EXPECT_TRUE(loaded.Screen->GetCalcParser()->GetParser()->ObjectExists("ABC"));
    EXPECT_EQ(loaded.Recorder.Count(TMessageRecorder::rkMessageBox), 0);

    // Every size limit below the full length makes Save fail, as does a null stream.
    const size_t full = stream.Bytes().size();
    for (size_t limit = 0; limit < full; ++limit) {
        TMemoryByteStream shortStream;
        shortStream.SetSizeLimit(limit);
        EXPECT_NE(rig.Screen->Save(&shortStream), mosOk) << "limit " << limit;
    }
    EXPECT_NE(rig.Screen->Save(nullptr), mosOk);
}

TEST(TCalcAlg, AlgebraBlockWithAWrongTagLoadsNothing) {
    TAlgRig rig;
    rig.Evaluate("abc:=5");
    TMemoryByteStream stream;
    ASSERT_EQ(rig.Screen->Save(&stream), mosOk);
    // Cut 0 changes byte 3, inside the tag; 7 keeps only the tag; 10 stops just past it. In each
    // case Load fails with an error box, and the loaded rig keeps its own XYZ, gains no ABC and
    // keeps graphics off.
    for (size_t cut : {size_t(0), size_t(7), size_t(10)}) {
        std::vector<uint8_t> bytes = stream.Bytes();
        if (cut == 0)
            bytes[3] = 'E';
        else
            bytes.resize(cut);
        TAlgRig loaded;
        loaded.Evaluate("xyz:=1");
        TMemoryByteStream damaged(bytes);
        EXPECT_NE(loaded.Screen->Load(&damaged), mosOk);
        const TMessageRecorder::TEntry* box = loaded.Recorder.Last(TMessageRecorder::rkMessageBox);
        ASSERT_NE(box, nullptr) << cut;
        EXPECT_EQ(box->Text, AnsiString("Error loading Algebra objects!"));
        EXPECT_EQ(box->Caption, AnsiString("Error!"));
        EXPECT_EQ(box->Flags, unsigned(MB_ICONERROR));
        EXPECT_TRUE(loaded.Screen->GetCalcParser()->GetParser()->ObjectExists("XYZ"));
        EXPECT_FALSE(loaded.Screen->GetCalcParser()->GetParser()->ObjectExists("ABC"));
        EXPECT_FALSE(loaded.Screen->GetGraphics());
    }
}

} // namespace
