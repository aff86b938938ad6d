/*
 * Maps key codes to the text they type into the algebraic input line and drives TCalcAlg, the
 * screen that owns the evaluator and shows its history. In normal mode Act inserts a table entry
 * or hands the code to Command, while in browse mode every key goes to BrowseKey. Enter evaluates
 * the line through the owned TCalcParser, and Redraw shows that parser's history as text lines or
 * as pictures. The pictures are skipped when a snapshot of the history counters, room and colours
 * matches the last plain drawing. Save and Load write and read the "Algebra" tag, the graphics
 * flag and the parser's variables. Load reads the variable count ahead to word its error message,
 * then puts the count back in front of the stream for the parser.
 */
#include "calculator/Ucalcalg.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"
#include "calculator/Uglyphs.h"
#include "formula/MathParser.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "values/Umathobj.h"

#include <cstring>
#include <vector>

namespace {

// Matters only on an empty input line: on a non-empty one every kind simply inserts its text.
enum TKeyKind {
    kkInsert,   // the text, always
    kkOperator, // continues the newest result on an empty line
    kkMinus,    // the same, but a plain "-" without a history
};

// One key of the screen: what it inserts in normal mode and how far the
// cursor then goes back, and the template it makes of the selected history
// line in browse mode (none when BrowseOpen is null).
struct TAlgKey {
    std::uint8_t Code;
    const char* Text;
    // How many cells the cursor goes back after the insert; for example, 2 after "DEFVAR('')"
    // leaves it between the quotes.
    int Left;
    TKeyKind Kind;
    // In browse mode the new line is BrowseOpen, then the trimmed selected text, then BrowseClose;
    // for example, "(" + "3" + ")+" gives "(3)+".
    const char* BrowseOpen;
    const char* BrowseClose;
};

// clang-format off
const TAlgKey kKeys[] = {
    {ac0, "0", 0, kkInsert, nullptr, nullptr},  {ac1, "1", 0, kkInsert, nullptr, nullptr},
    {ac2, "2", 0, kkInsert, nullptr, nullptr},  {ac3, "3", 0, kkInsert, nullptr, nullptr},
    {ac4, "4", 0, kkInsert, nullptr, nullptr},  {ac5, "5", 0, kkInsert, nullptr, nullptr},
    {ac6, "6", 0, kkInsert, nullptr, nullptr},  {ac7, "7", 0, kkInsert, nullptr, nullptr},
    {ac8, "8", 0, kkInsert, nullptr, nullptr},  {ac9, "9", 0, kkInsert, nullptr, nullptr},
    {acDot, ".", 0, kkInsert, nullptr, nullptr},
    {acSeparator, ",", 0, kkInsert, nullptr, nullptr},
    {acSpace, " ", 0, kkInsert, nullptr, nullptr},
    {acSet, "=", 0, kkInsert, nullptr, nullptr},
    {acDefAssign, ":=", 0, kkInsert, nullptr, nullptr},
    {acEq, "==", 0, kkInsert, nullptr, nullptr},
    {acX, "X", 0, kkInsert, nullptr, nullptr},
    {acDefVar, "DEFVAR('')", 2, kkInsert, nullptr, nullptr},
    {acDelVar, "DELVAR('')", 2, kkInsert, nullptr, nullptr},
    {acOnePerX, "1/", 0, kkInsert, "1/(", ")"},
    {acSqrt, "\x83", 0, kkInsert, "\x83(", ")"},
    {acXRoot, "XROOT(,)", 2, kkInsert, nullptr, nullptr},
    {acAbs, "ABS()", 1, kkInsert, "ABS(", ")"},
    {acArg, "ARG()", 1, kkInsert, "ARG(", ")"},
    {acConj, "CONJ()", 1, kkInsert, nullptr, nullptr},
    {acNorm, "NORM()", 1, kkInsert, nullptr, nullptr},
    {acInv, "INV()", 1, kkInsert, nullptr, nullptr},
    {acExp, "EXP()", 1, kkInsert, "EXP(", ")"},
    {acALog, "ALOG()", 1, kkInsert, "10^(", ")"},
    {acLn, "LN()", 1, kkInsert, "LN(", ")"},
    {acLog, "LOG()", 1, kkInsert, "LOG(", ")"},
    {acSin, "SIN()", 1, kkInsert, "SIN(", ")"},
    {acSinH, "SINH()", 1, kkInsert, nullptr, nullptr},
    {acASin, "ASIN()", 1, kkInsert, "ASIN(", ")"},
    {acArgSH, "ARGSH()", 1, kkInsert, nullptr, nullptr},
    {acCos, "COS()", 1, kkInsert, "COS(", ")"},
    {acCosH, "COSH()", 1, kkInsert, nullptr, nullptr},
    {acACos, "ACOS()", 1, kkInsert, "ACOS(", ")"},
    {acArgCH, "ARGCH()", 1, kkInsert, nullptr, nullptr},
    {acTan, "TAN()", 1, kkInsert, "TAN(", ")"},
    {acTanH, "TANH()", 1, kkInsert, nullptr, nullptr},
    {acCTan, "CTAN()", 1, kkInsert, nullptr, nullptr},
    {acCTanH, "CTANH()", 1, kkInsert, nullptr, nullptr},
    {acATan, "ATAN()", 1, kkInsert, "ATAN(", ")"},
    {acArgTH, "ARGTH()", 1, kkInsert, nullptr, nullptr},
    {acACTan, "ACTAN()", 1, kkInsert, nullptr, nullptr},
    {acArgCTH, "ARGCTH()", 1, kkInsert, nullptr, nullptr},
    {acSec, "SEC()", 1, kkInsert, nullptr, nullptr},
    {acCSec, "CSEC()", 1, kkInsert, nullptr, nullptr},
    {acSecH, "SECH()", 1, kkInsert, nullptr, nullptr},
    {acCSecH, "CSECH()", 1, kkInsert, nullptr, nullptr},
    {acRndBracket, "()", 1, kkInsert, nullptr, nullptr},
    {acSqrBracket, "[]", 1, kkInsert, nullptr, nullptr},
    {acAbsBracket, "||", 1, kkInsert, nullptr, nullptr},
    {acRoLBrace, "(", 0, kkInsert, nullptr, nullptr},
    {acRoRBrace, ")", 0, kkInsert, nullptr, nullptr},
    {acSqLBrace, "[", 0, kkInsert, nullptr, nullptr},
    {acSqRBrace, "]", 0, kkInsert, nullptr, nullptr},
    {acAbsBrace, "|", 0, kkInsert, nullptr, nullptr},
    {acKlamry, "{;}", 2, kkInsert, nullptr, nullptr},
    {acQuotas, "\"\"", 1, kkInsert, nullptr, nullptr},
    {acExpression, "''", 1, kkInsert, nullptr, nullptr},
    {acPi, "\x87", 0, kkInsert, nullptr, nullptr},
    {acI, "i", 0, kkInsert, nullptr, nullptr},
    {acE, "e", 0, kkInsert, nullptr, nullptr},
    {acEex, "e", 0, kkInsert, nullptr, nullptr},
    {acRe, "RE()", 1, kkInsert, nullptr, nullptr},
    {acIm, "IM()", 1, kkInsert, nullptr, nullptr},
    {acIntDiv, "DIV(,)", 2, kkInsert, nullptr, nullptr},
    {acMod, "MOD(,)", 2, kkInsert, nullptr, nullptr},
    {acSum, "\x85()", 1, kkInsert, nullptr, nullptr},
    {acProd, "PROD()", 1, kkInsert, nullptr, nullptr},
    {acAvg, "AVG()", 1, kkInsert, nullptr, nullptr},
    {acMax, "MAX()", 1, kkInsert, nullptr, nullptr},
    {acMin, "MIN()", 1, kkInsert, nullptr, nullptr},
    {acIntegral, "\x84()", 1, kkInsert, nullptr, nullptr},
    {acHash, "#", 0, kkInsert, nullptr, nullptr},
    {acToBin, "BIN()", 1, kkInsert, "BIN(", ")"},
    {acToDec, "DEC()", 1, kkInsert, "DEC(", ")"},
    {acToHex, "HEX()", 1, kkInsert, "HEX(", ")"},
    {acToOct, "OCT()", 1, kkInsert, "OCT(", ")"},
    {acDeg2Rad, "DEG2RAD()", 1, kkInsert, nullptr, nullptr},
    {acRad2Deg, "RAD2DEG()", 1, kkInsert, nullptr, nullptr},
    {acDotProduct, "DOT([],[])", 1, kkInsert, nullptr, nullptr},
    {acCrossProduct, "CROSS([],[])", 1, kkInsert, nullptr, nullptr},
    {acAdd, "+", 0, kkOperator, "(", ")+"},
    {acSub, "-", 0, kkMinus, "(", ")-"},
    {acMul, "*", 0, kkOperator, "(", ")*"},
    {acDiv, "/", 0, kkOperator, "(", ")/"},
    {acYPowX, "^", 0, kkOperator, "(", ")^"},
    {acXPow2, "\xB2", 0, kkOperator, "(", ")\xB2"},
    {acPerc, "%", 0, kkOperator, nullptr, nullptr},
    {acFactorial, "!", 0, kkOperator, nullptr, nullptr},
    {acAnd, " AND ", 0, kkOperator, nullptr, nullptr},
    {acOr, " OR ", 0, kkOperator, nullptr, nullptr},
    {acNEq, "<>", 0, kkOperator, nullptr, nullptr},
    {acLessEq, "<=", 0, kkOperator, nullptr, nullptr},
    {acGreatEq, ">=", 0, kkOperator, nullptr, nullptr},
    {acLess, "<", 0, kkOperator, nullptr, nullptr},
    {acGreat, ">", 0, kkOperator, nullptr, nullptr},
};
// clang-format on

const TAlgKey* KeyOf(std::uint8_t code) {
    // This is a linear scan; a code that is not in the table yields null, and Act then passes it
    // to Command.
    for (const TAlgKey& key : kKeys)
        if (key.Code == code) return &key;
    return nullptr;
}

// The tag is written without its terminating zero: kTagLength counts only the 7 letters.
const char kTag[] = "Algebra";
constexpr size_t kTagLength = 7;
// No object record is shorter than its header: a count of more records than
// that leaves room for is out of range.
constexpr int64_t kLeastRecord = 12;

// A stream with bytes read ahead put back in front of it: the variable list
// reads its count itself, and the block needs it for its message.
class TReadAheadStream : public TByteStream {
public:
    // The stream holds references only, so ahead and rest must outlive it; in Load both live on
    // the same stack frame.
    TReadAheadStream(const std::vector<uint8_t>& ahead, TByteStream& rest)
        : FAhead(ahead), FRest(rest) {}
    // Buffered bytes are served first, and only the shortfall is asked of the rest. With 4 bytes
    // ahead and a request of 10, 4 come from the buffer and up to 6 from the rest.
    size_t Read(void* buffer, size_t count) override {
        auto* out = static_cast<uint8_t*>(buffer);
        size_t n = 0;
        for (; n < count && FAt < FAhead.size(); ++n)
            out[n] = FAhead[FAt++];
        return n + (n < count ? FRest.Read(out + n, count - n) : 0);
    }
    // Writing is not supported: nothing is written and 0 is reported.
    size_t Write(const void*, size_t) override { return 0; }
    // A negative value from the rest passes through unchanged, so VariablesFault skips its range
    // check; otherwise the unread buffered bytes are added.
    int64_t Remaining() override {
        const int64_t rest = FRest.Remaining();
        return rest < 0 ? rest : rest + int64_t(FAhead.size() - FAt);
    }

private:
    const std::vector<uint8_t>& FAhead;
    TByteStream& FRest;
    size_t FAt = 0;
};

AnsiString Variables(int n) {
    // Only exactly 1 takes the singular, so 0 gives "0 variables".
    return IntToStr(n) + (n == 1 ? " variable" : " variables");
}

// What went wrong with the variables and what of them came back.
AnsiString VariablesFault(int32_t count, int64_t room, int read) {
    // With room 100, at most 100 / 12 = 8 records fit, so a count of 9 is reported as out of
    // range. A negative room skips this size test.
    if (count < 0 || (room >= 0 && count > room / kLeastRecord))
        return "Its variable count " + IntToStr(count) + " is out of range; " +
               (read == 0 ? AnsiString("no variable was read.") : Variables(read) + " read.");
    // Otherwise the record after the ones read is the damaged one: 3 read out of 5 names variable
    // 4.
    return "Variable " + IntToStr(read + 1) + " of " + IntToStr(count) + " is damaged; " +
           (read == 0 ? AnsiString("none read before it.") : Variables(read) + " read before it.");
}

} // namespace

bool InputLineKeyText(std::uint8_t code, AnsiString& text, int& back) {
    // acAns has no table entry because Act treats it as a command that beeps without a history;
    // here it always types "ANS(1)", with the cursor before ")".
    if (code == acAns) {
        text = "ANS(1)";
        back = 1;
        return true;
    }
    const TAlgKey* key = KeyOf(code);
    if (!key) return false;
    text = key->Text;
    back = key->Left;
    return true;
}

// FLCD and FDecimalSeparator are set up by TCalcObject, which runs before this body. Without an
// LCD, only the colour step is skipped.
TCalcAlg::TCalcAlg(TCalcWindow* owner)
    : TCalcObject(owner), FCalcParser(std::make_unique<TCalcParser>()) {
    // 1. The evaluator, with the user's separator.
    FCalcParser->SetDecimalSeparator(FDecimalSeparator);
    // 2. The formula pictures in the LCD's colours.
    TMathParser* parser = FCalcParser->GetParser();
    if (FLCD) {
        parser->SetBackColor(FLCD->Color());
        parser->GetFonts().SetColor(FLCD->FontColor());
    }
    parser->SetBaseSize(10);
    TMathParserFonts& fonts = parser->GetFonts();
    // Numbers, identifiers and strings get bold Arial; the symbol font keeps its face and only
    // gets bold.
    for (TFont* font : {&fonts.NumberFont(), &fonts.IdentFont(), &fonts.StringFont()}) {
        font->SetName("Arial");
        font->SetStyle(TFontStyles() << fsBold);
    }
    fonts.SymbolFont().SetStyle(TFontStyles() << fsBold);
    // 3. Text history, precision 6, an empty line.
    FGraphics = false;
    FCalcParser->SetPrecision(6);
    if (FLCD) FLCD->SetInputBuffer("");
    FName = "CalcAlg";
}

TCalcAlg::~TCalcAlg() = default;

// ----------------------------------------------------- virtual operations

void TCalcAlg::Activate() {
    // SetBrowse(0) also restores the normal soft keys and resets the selection and scroll.
    SetBrowse(0);
    if (FLCD) FLCD->SetInputBuffer("");
    Redraw();
}

void TCalcAlg::InsertChar(int ch) {
    if (FBrowse) SetBrowse(0);
    if (FLCD) FLCD->InsertToBuffer(AnsiString(1, char(ch)));
    Redraw();
}

// This screen ignores menu results.
void TCalcAlg::MenuCommand(int) {}

void TCalcAlg::KeyPress(std::uint8_t& code) {
    // acNone is left in place. An unhandled code also stays in code, so the main window can still
    // act on it.
    if (code == acNone) return;
    if (FBrowse) {
        BrowseKey(code);
        return;
    }
    // The translated code is acted on, but ConsumeKey receives the caller's original code.
    if (!Act(TranslateSoftKey(code))) return;
    ConsumeKey(code);
}

bool TCalcAlg::Act(std::uint8_t code) {
    if (!FLCD) return false;
    const TAlgKey* key = KeyOf(code);
    if (!key) return Command(code);
    const bool empty = FLCD->InputBuffer().empty();
    // On an empty line with a history, operators continue the last result: "+" becomes "ANS(1)+".
    // Without a history only "-" types anything, yet the key still counts as handled.
    if (key->Kind == kkInsert || !empty) {
        FLCD->InsertToBuffer(key->Text);
    } else if (HasHistory()) {
        FLCD->InsertToBuffer(AnsiString("ANS(1)") + key->Text);
    } else if (key->Kind == kkMinus) {
        FLCD->InsertToBuffer(key->Text);
    }
    // For example, "ABS()" with Left 1 leaves the cursor before ")" so the argument can be typed.
    if (key->Left > 0) FLCD->BufferCursorLeft(key->Left);
    return true;
}

// The keys that do more than insert a text.
bool TCalcAlg::Command(std::uint8_t code) {
    switch (code) {
    case acAns:
        if (!HasHistory()) {
            // The short beep marks a key that has nothing to act on, here and throughout this
            // screen.
            Beep(1500, 30);
            break;
        }
        FLCD->InsertToBuffer("ANS(1)");
        FLCD->BufferCursorLeft(1);
        break;
    case acEnter:
        Enter();
        break;
    case acCancel:
        // Cancel empties only the line, whereas acClear also empties the history.
        FLCD->SetInputBuffer("");
        FLCD->BufferCursorHome();
        break;
    case acClear:
        FLCD->SetInputBuffer("");
        FCalcParser->GetHistory()->Clear();
        break;
    case acBackSpace:
        FLCD->DeleteFromBuffer(1);
        break;
    case acDel:
        FLCD->DeleteOnPos(1);
        break;
    case acLeft:
        FLCD->BufferCursorLeft(1);
        break;
    case acRight:
        FLCD->BufferCursorRight(1);
        break;
    case acHome:
        FLCD->BufferCursorHome();
        break;
    case acEnd:
        FLCD->BufferCursorEnd();
        break;
    case acHist:
    case acUp:
    case acDown:
        EnterBrowse();
        break;
    case acPaste:
        Paste();
        break;
    case acClose:
        FOwner->Close();
        break;
    // These codes are consumed without any effect in this mode.
    case acChangeSign:
    case acShift1:
    case acShift2:
        break;
    default:
        // Returning false leaves the code to the main window.
        return false;
    }
    return true;
}

void TCalcAlg::Enter() {
    const AnsiString line = FLCD->InputBuffer();
    // A line of only spaces beeps and is kept as it is.
    if (Trim(line).empty()) {
        Beep(1500, 30);
        return;
    }
    FCalcParser->Evaluate(line);
    // On an error the line stays, so it can be corrected; only a successful evaluation empties it.
    if (FCalcParser->HasError()) {
        ShowError(FCalcParser->ErrorText());
        return;
    }
    FLCD->SetInputBuffer("");
    FLCD->BufferCursorHome();
}

void TCalcAlg::Paste() {
    PasteToInputLine();
}

void TCalcAlg::EnterBrowse() {
    if (!FLCD->InputBuffer().empty() || !HasHistory()) {
        Beep(1500, 30);
        return;
    }
    SetBrowse(1);
    FSelected = 0;
}

bool TCalcAlg::HasHistory() const {
    return FCalcParser->GetHistory()->EntryCount() > 0;
}

bool TCalcAlg::Covered() const {
    // While a message window or menu covers the LCD, Redraw draws nothing.
    return FLCD->LCDMode() == lcdMessage || FLCD->LCDMode() == lcdMenu;
}

// ------------------------------------------------------------ browse mode

void TCalcAlg::SetBrowse(int mode) {
    // Leaving browse mode resets the selection and scroll. Entering it leaves them as they are, so
    // EnterBrowse sets FSelected after the call.
    FBrowse = mode ? 1 : 0;
    if (!FBrowse) {
        for (int i = 1; i <= 4; ++i)
            ClearSoftKey(i);
        SetSoftKey(5, "PASTE", acPaste);
        SetSoftKey(6, "CLEAR", acClear);
        FFirstLine = 0;
        FSelected = 0;
        return;
    }
    ClearSoftKey(1);
    ClearSoftKey(2);
    SetSoftKey(3, "ECHO", acEcho);
    SetSoftKey(4, "DROP", acDrop);
    SetSoftKey(5, "COPY", acCopy);
    SetSoftKey(6, "CANCL", acCancel);
}

AnsiString TCalcAlg::SelectedText() const {
    const TCalcHistory& history = *FCalcParser->GetHistory();
    if (FSelected < 0 || FSelected >= history.GetStrings().Count()) return "";
    if (FSelected % 2 == 0) return history.GetResults().Get(FSelected / 2)->GetString();
    return history.GetStrings()[FSelected];
}

void TCalcAlg::LeaveWith(const AnsiString& line) {
    // Browse mode ends first, which resets the selection before the line becomes the new input.
    SetBrowse(0);
    if (FLCD) FLCD->SetInputBuffer(line);
}

void TCalcAlg::BrowseKey(std::uint8_t& code) {
    TCalcHistory& history = *FCalcParser->GetHistory();
    const std::uint8_t c = TranslateSoftKey(code);
    // The text is read before any key changes the selection or the history.
    const AnsiString t = SelectedText();
    const TAlgKey* key = KeyOf(c);
    if (key && key->BrowseOpen) {
        // Selecting "12.5" and pressing SIN leaves "SIN(12.5)" as the input line.
        LeaveWith(key->BrowseOpen + Trim(t) + key->BrowseClose);
    } else if (c == acUp) {
        // Up moves towards higher indices, which are drawn higher on the screen. With 4 lines and
        // FFirstLine 0, selecting index 4 scrolls FFirstLine to 1.
        if (FSelected < history.GetStrings().Count() - 1) {
            ++FSelected;
            if (FSelected - FFirstLine > FLCD->LineCount() - 1) ++FFirstLine;
        } else {
            Beep(1500, 30);
        }
    } else if (c == acDown) {
        if (FSelected > 0) {
            --FSelected;
            // The view scrolls back once the selection moves below the first visible line.
            if (FSelected < FFirstLine) --FFirstLine;
        } else {
            Beep(1500, 30);
        }
    } else if (c == acEcho) {
        LeaveWith(t);
    } else if (c == acDrop) {
        // The selected line's index is handed to the history as it is.
        history.Delete(FSelected);
        SetBrowse(0);
    } else if (c == acCopy) {
        // Readable text, never the LCD's glyph bytes: a typed line goes out
        // with its glyphs as names, so that it also pastes back.
        SetClipboardText(FSelected % 2 ? RewriteGlyphs(t) : t);
        SetBrowse(0);
    } else if (c == acCancel || c == acHist) {
        SetBrowse(0);
    } else if (c == acClose) {
        FOwner->Close();
    } else if (c != acShift1 && c != acShift2) {
        Beep(1500, 30);
    }
    // Every code is consumed, handled or not, so the main window never sees keys of browse mode.
    ConsumeKey(code);
}

// ------------------------------------------------------------------ redraw

void TCalcAlg::Redraw() {
    // A zero cell size means the LCD has no font yet, and line positions would be meaningless.
    if (!FLCD || Covered() || FLCD->CellWidth() <= 0 || FLCD->CellHeight() <= 0) return;
    // 1. The input line, when there is one, takes the bottom line.
    const bool inputShown = !FLCD->InputBuffer().empty();
    if (inputShown) FLCD->ShowInputBuffer();
    // 2. Text lines, or 4. pictures.
    if (!FGraphics || FBrowse) {
        DrawText(inputShown ? 1 : 0, inputShown ? 0 : FFirstLine);
        // The bar is inverted after the text is drawn, so it covers the selected line's text.
        if (FBrowse) DrawBrowseBar();
    } else {
        DrawPictures(inputShown);
    }
    // 5. What was drawn stays through a repaint.
    FLCD->CopyCanvas();
    FOwner->Update();
}

void TCalcAlg::DrawText(int firstScreenLine, int firstHistoryLine) {
    // Screen lines count up from the bottom. History lines past the end are blanked so earlier
    // text does not linger.
    const TStrings& lines = FCalcParser->GetHistory()->GetStrings();
    int h = firstHistoryLine;
    for (int line = firstScreenLine; line < FLCD->LineCount(); ++line, ++h) {
        if (h >= lines.Count())
            FLCD->SetLine(line, AnsiString(), taLeftJustify, 0);
        else if (h % 2 == 0)
            FLCD->SetLine(line, lines[h], taRightJustify, 0);
        else
            FLCD->SetLine(line, ":" + lines[h], taLeftJustify, 0);
    }
}

void TCalcAlg::DrawBrowseBar() {
    const int cellW = FLCD->CellWidth();
    const int cellH = FLCD->CellHeight();
    // On the line's cells: one pixel higher, a stripe would stay under the
    // status row.
    const int top = FLCD->LineY(FSelected - FFirstLine);
    // The width rounds down to whole cells: a width of 130 with 8-pixel cells gives 128.
    FLCD->InverseRect(TRect(0, top, cellW * (FLCD->Width() / cellW), top + cellH));
}

void TCalcAlg::DrawPictures(bool inputShown) {
    const int cellH = FLCD->CellHeight();
    const int top = FLCD->UpRowSize() + 1;
    // The room lies between the status rows and, when the input line is shown, above it.
    const int bottom = FLCD->Height() - FLCD->DownRowSize() - (inputShown ? cellH : 0);
    const TRect room(0, top, FLCD->Width() + 1, bottom);
    TCanvas* canvas = FLCD->GetCanvas();
    canvas->Brush.SetColor(FLCD->Color());
    // In any copy mode other than a plain source copy, the room is filled and the pictures drawn
    // at once. The watch is dropped, so the next plain drawing cannot be skipped.
    if (canvas->CopyMode != cmSrcCopy) {
        FPicturesWatch = 0;
        canvas->FillRect(room);
        FHistoryPicture.Draw(*FCalcParser->GetHistory(), FLCD->Width() - 3, FLCD->FontColor(),
                             FLCD->Color(), bottom - top, canvas, 1, bottom);
        return;
    }
    const TCalcHistory* history = FCalcParser->GetHistory();
    // The Adds and Removals counters change with every edit of the history, so equal counts mean
    // the same entries.
    const TPicturesShown shown{history, history->Adds(),   history->Removals(),
                               room,    FLCD->FontColor(), FLCD->Color()};
    // Every key redraws the screen; comparing the room's pixels with the
    // pictures again was most of a key's memory traffic.
    if (shown == FPicturesShown && FLCD->CanvasUntouched(FPicturesWatch)) return;
    DrawPicturesIn(room);
    FPicturesShown = shown;
    // The watch covers the whole room, so any other drawing there makes the next redraw paint the
    // pictures again.
    FPicturesWatch = FLCD->WatchCanvas(room);
}

// A plain copy covers what stood there: paper goes only around it. Paper
// under the pictures first would change their ink twice for every key, and
// the LCD would show the whole room again each time.
void TCalcAlg::DrawPicturesIn(const TRect& room) {
    TCanvas* canvas = FLCD->GetCanvas();
    // The newest entries stand right above the line.
    const TRect d = IntersectRect(
        FHistoryPicture.Draw(*FCalcParser->GetHistory(), FLCD->Width() - 3, FLCD->FontColor(),
                             FLCD->Color(), room.Height(), canvas, 1, room.Bottom),
        room);
    if (d.IsEmpty()) {
        canvas->FillRect(room);
        return;
    }
    // These are the strips above, below, left and right of the drawing. With room (0,10,131,60)
    // and d (40,20,128,60), the bottom strip is empty and is skipped.
    for (const TRect& r :
         {TRect(room.Left, room.Top, room.Right, d.Top),
          TRect(room.Left, d.Bottom, room.Right, room.Bottom),
          TRect(room.Left, d.Top, d.Left, d.Bottom), TRect(d.Right, d.Top, room.Right, d.Bottom)})
        if (r.Left < r.Right && r.Top < r.Bottom) canvas->FillRect(r);
}

// ------------------------------------------------------------ state block

int TCalcAlg::Save(TByteStream* f) {
    if (!f) return mosNoStream;
    // A short write of the tag or flag gives algBadBlock, and the variables are not written.
    if (f->Write(kTag, kTagLength) != kTagLength || !WriteInt32(*f, FGraphics ? 1 : 0))
        return algBadBlock;
    // Otherwise the result is whatever the parser returns for its variables.
    return FCalcParser->GetParser()->SaveVars(f);
}

int TCalcAlg::Load(TByteStream* f) {
    if (!f) return mosNoStream;
    char tag[kTagLength];
    int32_t flag = 0;
    // A short read, another tag or a missing flag all stop the load before the graphics flag
    // changes.
    if (f->Read(tag, kTagLength) != kTagLength || std::memcmp(tag, kTag, kTagLength) != 0 ||
        !ReadInt32(*f, flag)) {
        MessageBox("Error loading Algebra objects!", "Error!", MB_ICONERROR);
        return algBadBlock;
    }
    // The flag is applied before the variables are read, so it holds even when they fail.
    FGraphics = flag != 0;
    // 1. The count, read ahead for the message; a negative one reads no
    //    variable.
    int32_t count = 0;
    // A cut-off count returns 2.
    if (!ReadInt32(*f, count)) {
        MessageBox("Error loading Algebra objects!", "Error!", MB_ICONERROR);
        return 2;
    }
    // The room is measured after the count, so it covers only the bytes of the records.
    const int64_t room = f->Remaining();
    TMathParser* parser = FCalcParser->GetParser();
    // A negative count returns 3 without reading any record.
    if (count < 0) {
        MessageBox("Error loading Algebra objects!\n" + VariablesFault(count, room, 0), "Error!",
                   MB_ICONERROR);
        return 3;
    }
    // 2. The variables, those before a damaged one kept.
    std::vector<uint8_t> ahead;
    // The count goes back in front of the stream because LoadVars reads it itself.
    PutInt32LE(ahead, count);
    TReadAheadStream stream(ahead, *f);
    const int code = parser->LoadVars(&stream);
    if (code != 0)
        MessageBox("Error loading Algebra objects!\n" +
                       VariablesFault(count, room, parser->GetObjectCount()),
                   "Error!", MB_ICONERROR);
    return code;
}

// ------------------------------------------------------------ typed links

void TCalcAlg::SetAngleMeasure(TAngleMeasure angle) {
    FCalcParser->SetAngleMeasure(angle);
}

void TCalcAlg::SetPrecision(int precision) {
    FCalcParser->SetPrecision(precision);
    // Results are drawn with the precision, so the cached pictures must be redrawn.
    FHistoryPicture.Invalidate();
}

void TCalcAlg::SetGraphics(bool on) {
    FGraphics = on;
    // The cached pictures are invalidated whichever way the flag is switched.
    FHistoryPicture.Invalidate();
}

std::vector<std::pair<AnsiString, AnsiString>> TCalcAlg::GetVariables() const {
    std::vector<std::pair<AnsiString, AnsiString>> variables;
    const TMathParser* parser = FCalcParser->GetParser();
    // Null objects are skipped, and names are listed in upper case.
    for (int i = 0; i < parser->GetObjectCount(); ++i)
        if (const TMathObject* obj = parser->GetObjectA(i))
            variables.emplace_back(UpperCase(obj->FName), obj->GetString());
    return variables;
}

void TCalcAlg::InsertName(const AnsiString& name) {
    // As with a typed character, browse mode ends before the name is inserted at the cursor.
    if (FBrowse) SetBrowse(0);
    if (FLCD) FLCD->InsertToBuffer(name);
    Redraw();
}
