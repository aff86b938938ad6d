#include "calculator/Ucalcrpn.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"
#include "platform/ByteStream.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "values/Ucomplex.h"
#include "values/Umathcnv.h"
#include "values/Umathobj.h"

#include <cstring>

namespace {

const char kTag[] = "Stack";
constexpr size_t kTagSize = sizeof(kTag) - 1;

// A command key: the stack command it runs, and whether browse mode gives
// the command a copy of the selected level (the one-argument commands).
struct TRPNCommandKey {
    std::uint8_t Key;
    TMathStackOp Op;
    bool Browse;
};

// clang-format off
const TRPNCommandKey kCommandKeys[] = {
    {acAdd, 0, false}, {acSub, 1, false}, {acMul, 2, false}, {acDiv, 3, false},
    {acYPowX, 4, false},
    {acXPow2, 5, true}, {acSqrt, 6, true}, {acXRoot, 7, false},
    {acLn, 8, true}, {acLog, 9, true}, {acExp, 10, true}, {acALog, 11, true},
    {acSin, 14, true}, {acCos, 15, true}, {acTan, 16, true},
    {acASin, 20, true}, {acACos, 21, true}, {acATan, 22, true},
    {acArgSH, 30, true}, {acArgCH, 31, true}, {acArgTH, 32, true}, {acArgCTH, 33, true},
    {acArg, 34, true}, {acAbs, 37, true}, {acOnePerX, 38, true}, {acChangeSign, 39, true},
    {acSum, 41, false}, {acAvg, 42, false}, {acMin, 43, false}, {acMax, 44, false},
};
// clang-format on

const TRPNCommandKey* CommandOfKey(std::uint8_t key) {
    for (const TRPNCommandKey& c : kCommandKeys)
        if (c.Key == key) return &c;
    return nullptr;
}

// A key that types its text into the input line, the cursor then moved
// back into it by Back places.
struct TInsertKey {
    std::uint8_t Key;
    const char* Text;
    int Back;
};

const TInsertKey kInsertKeys[] = {
    {acDot, ".", 0},         {acSpace, " ", 0},    {acRndBracket, "()", 1},
    {acSqrBracket, "[]", 1}, {acKlamry, "{;}", 2}, {acQuotas, "\"\"", 1},
};

bool IsBlank(const AnsiString& text) {
    return Trim(text).empty();
}

// A number as typed: a plain number or a complex number in braces, with
// nothing but blanks around the braces. Raises Exception with the reason.
TQComplex ReadNumber(const AnsiString& text) {
    const int open = Pos("{", text);
    const int close = Pos("}", text);
    if (open > 0 && close > open &&
        (!IsBlank(Copy(text, 1, open - 1)) || !IsBlank(Copy(text, close + 1, text.size()))))
        throw Exception("[" + Trim(text) + "] - cannot convert to complex number...");
    return StrToComplex(text);
}

} // namespace

TCalcRPN::TCalcRPN(TCalcWindow* owner)
    : TCalcObject(owner), FStack(std::make_unique<TMathStack>()) {
    FName = "CalcRPN";
    FStack->SetSize(1024);
}

TCalcRPN::~TCalcRPN() = default;

const AnsiString& TCalcRPN::GetInput() const {
    static const AnsiString none;
    return FLCD ? FLCD->InputBuffer() : none;
}

// ----------------------------------------------------- virtual operations

void TCalcRPN::Activate() {
    SetBrowse(0);
    if (FLCD) FLCD->SetInputBuffer("");
    Redraw();
}

void TCalcRPN::Redraw() {
    // 1. Nothing under a window, nor before the LCD has a font.
    if (!FLCD || Covered() || FLCD->CellWidth() <= 0 || FLCD->CellHeight() <= 0) return;
    // 2. The input line, when there is one, keeps the bottom line.
    const bool input = !GetInput().empty();
    const int first = input ? 1 : 0;
    const int n = FLCD->LineCount() - first;
    // 3. Each line its level, or its label alone past the last level.
    for (int i = 0; i < n; ++i) {
        const int k = FFirstLine + i;
        const TMathObject* item = FStack->Item(k);
        const AnsiString text = item ? item->GetRoundedString(FPrecision) : AnsiString();
        FLCD->SetLine(first + i, text, taRightJustify, k + 1);
    }
    if (input) FLCD->ShowInputBuffer();
    // 4. The selected level's bar, on its line's cells: one pixel higher
    //    it would leave a stripe under the status row that no line redraws.
    if (FBrowse) {
        const int ch = FLCD->CellHeight();
        const int cw = FLCD->CellWidth();
        const int top = FLCD->LineY(FSelected - FFirstLine);
        FLCD->InverseRect(TRect(0, top, cw * (FLCD->Width() / cw), top + ch));
    }
}

void TCalcRPN::InsertChar(int ch) {
    // Browse mode knows only its keys; a line typed under the bar would
    // push the levels away from it.
    if (FBrowse) return Refuse();
    if (FLCD) FLCD->InsertToBuffer(AnsiString(1, static_cast<char>(ch)));
    Redraw();
}

void TCalcRPN::MenuCommand(int) {}

void TCalcRPN::KeyPress(std::uint8_t& code) {
    if (code == acNone || !FLCD) return;
    if (FBrowse) return BrowseKey(code);
    if (EntryKey(TranslateSoftKey(code))) ConsumeKey(code);
}

// ---------------------------------------------------------------- links

void TCalcRPN::SetAngleMeasure(TAngleMeasure angle) {
    FStack->SetAngleMeasure(angle);
}

void TCalcRPN::SetPrecision(int precision) {
    if (precision < 0 || precision > 9) return;
    FPrecision = precision;
    FStack->SetPrecision(precision);
}

void TCalcRPN::InsertName(const AnsiString& name) {
    if (FBrowse) SetBrowse(0);
    if (FLCD) FLCD->InsertToBuffer(name);
    Redraw();
}

// ------------------------------------------------------------ entry keys

bool TCalcRPN::EntryKey(std::uint8_t code) {
    if (const TRPNCommandKey* command = CommandOfKey(code)) {
        ApplyCommand(command->Op);
        return true;
    }
    if (code <= ac9) {
        FLCD->InsertToBuffer(AnsiString(1, static_cast<char>('0' + code)));
        return true;
    }
    for (const TInsertKey& k : kInsertKeys)
        if (k.Key == code) {
            FLCD->InsertToBuffer(k.Text);
            if (k.Back > 0) FLCD->BufferCursorLeft(k.Back);
            return true;
        }
    const bool empty = GetInput().empty();
    switch (code) {
    case acPi:
        FLCD->SetInputBuffer(DoubleToStr(3.141592653589793));
        break;
    case acE:
        FLCD->SetInputBuffer(DoubleToStr(2.718281828459045));
        break;
    case acI:
        FLCD->SetInputBuffer(TQComplex(0, 1).GetString());
        break;
    case acPaste:
        Paste();
        break;
    case acLeft:
    case acRight:
    case acHome:
    case acEnd:
        if (empty) {
            Refuse();
            break;
        }
        MoveCursor(code);
        break;
    case acBackSpace:
        if (!empty)
            FLCD->DeleteFromBuffer(1);
        else if (FStack->Count() > 0)
            FStack->Drop(0);
        break;
    case acEnter:
        PushInput(GetInput());
        break;
    case acClear:
        FStack->Clear();
        break;
    case acDrop:
    case acSwap:
        LevelOneCommand(code);
        break;
    case acUp:
    case acDown:
        if (!empty || FStack->Count() == 0) {
            Refuse();
            break;
        }
        SetBrowse(1);
        FSelected = 0;
        break;
    case acPerc: // the percent key
        break;
    default:
        return false;
    }
    return true;
}

// DROP and SWAP of the face outside browse mode: the browse commands on
// level 1 (and 2). Too few levels leave the stack's message and beep.
void TCalcRPN::LevelOneCommand(std::uint8_t code) {
    if (!GetInput().empty() && !PushInput(GetInput())) return;
    if (code == acDrop)
        FStack->Drop(0);
    else
        FStack->Swap(1, 0);
    if (FStack->Error()) Refuse();
}

void TCalcRPN::MoveCursor(std::uint8_t code) {
    if (code == acLeft) FLCD->BufferCursorLeft(1);
    if (code == acRight) FLCD->BufferCursorRight(1);
    if (code == acHome) FLCD->BufferCursorHome();
    if (code == acEnd) FLCD->BufferCursorEnd();
}

void TCalcRPN::Paste() {
    if (ClipboardText().empty()) return ShowError("Clipboard is empty!");
    PasteToInputLine();
}

bool TCalcRPN::PushInput(const AnsiString& text) {
    // 1. to 3. The value the text stands for.
    if (Pos("\"", text) > 0) {
        FStack->Push(text);
    } else if (text.empty()) {
        if (FStack->Count() == 0) return true;
        FStack->Push(CloneMathObject(FStack->Item(0)));
    } else {
        TQComplex value;
        try {
            value = ReadNumber(text);
        } catch (const Exception& e) {
            ShowError(e.Message);
            return false;
        }
        FStack->Push(value);
    }
    // A full stack refused it: the line stays for another try.
    if (FStack->Error()) {
        ShowError(FStack->ErrorMsg());
        return false;
    }
    // 4. The line is done with.
    if (FLCD) FLCD->SetInputBuffer("");
    return true;
}

void TCalcRPN::ApplyCommand(TMathStackOp op) {
    // 1. The input line first; what it could not push stops the command.
    if (!GetInput().empty()) {
        if (!PushInput(GetInput())) return;
        // The levels under a message window show what the command saw.
        Redraw();
    }
    // 2. and 3.
    FStack->Eval(op);
    if (FStack->Error()) ShowError(FStack->ErrorMsg());
}

void TCalcRPN::BrowseApply(TMathStackOp op) {
    const TMathObject* selected = FStack->Item(FSelected);
    if (!selected) return;
    // The level's own value, not its display text: every class and every
    // digit goes to the command.
    FStack->Push(CloneMathObject(selected));
    SetBrowse(0);
    Redraw();
    if (FStack->Error()) return ShowError(FStack->ErrorMsg());
    FStack->Eval(op);
    if (FStack->Error()) ShowError(FStack->ErrorMsg());
}

// ----------------------------------------------------------- browse mode

void TCalcRPN::SetBrowse(int mode) {
    FBrowse = mode;
    if (mode == 0) {
        for (int i = 1; i <= 4; ++i)
            ClearSoftKey(i);
        SetSoftKey(5, "PASTE", acPaste);
        SetSoftKey(6, "CLEAR", acClear);
        FFirstLine = 0;
        FSelected = 0;
        return;
    }
    SetSoftKey(1, AnsiString(1, '\x10') + "TOP", acToTop);
    SetSoftKey(2, "SWAP", acSwap);
    SetSoftKey(3, "ECHO", acEcho);
    SetSoftKey(4, "DROP", acDrop);
    SetSoftKey(5, "COPY", acCopy);
    SetSoftKey(6, "CANCL", acCancel);
}

AnsiString TCalcRPN::SelectedText() const {
    AnsiString t = FStack->GetString(FSelected);
    if (!t.empty() && t[0] == ':') t.erase(0, 1);
    return t;
}

void TCalcRPN::MoveSelection(int step) {
    if (step > 0) {
        if (FSelected >= FStack->Count() - 1) return Refuse();
        ++FSelected;
        if (FLCD && FSelected - FFirstLine > FLCD->LineCount() - 1) ++FFirstLine;
    } else {
        if (FSelected <= 0) return Refuse();
        --FSelected;
        if (FSelected < FFirstLine) --FFirstLine;
    }
}

void TCalcRPN::BrowseKey(std::uint8_t& code) {
    const std::uint8_t c = TranslateSoftKey(code);
    // Closing goes on to the main window, which ends the program; closed
    // from here, the main window would go on with a screen it has let go.
    if (c == acClose) return;
    const TRPNCommandKey* command = CommandOfKey(c);
    if (command && command->Browse) {
        BrowseApply(command->Op);
    } else {
        switch (c) {
        case acUp:
            MoveSelection(+1);
            break;
        case acDown:
            MoveSelection(-1);
            break;
        // Level 1 can move nowhere: the stack refuses, and that is all.
        case acToTop:
            FStack->ToTop(FSelected);
            break;
        case acSwap:
            FStack->Swap(FSelected, -1);
            break;
        case acEcho:
            if (FLCD) FLCD->SetInputBuffer(SelectedText());
            SetBrowse(0);
            break;
        case acDrop:
            FStack->Drop(FSelected);
            SetBrowse(0);
            break;
        case acCopy:
            SetClipboardText(SelectedText());
            SetBrowse(0);
            break;
        case acCancel:
            SetBrowse(0);
            break;
        case acShift1:
        case acShift2:
            break;
        default:
            Refuse();
            break;
        }
    }
    ConsumeKey(code);
}

// ------------------------------------------------------------ state file

int TCalcRPN::Save(TByteStream* f) {
    if (!f) return mssNoStream;
    if (f->Write(kTag, kTagSize) != kTagSize) return mssShortWrite;
    return FStack->Save(f);
}

int TCalcRPN::Load(TByteStream* f) {
    if (!f) return mssNoStream;
    char tag[kTagSize] = {};
    if (f->Read(tag, kTagSize) != kTagSize || std::memcmp(tag, kTag, kTagSize) != 0) {
        MessageBox("Error loading stack objects!", "Error!", MB_ICONERROR);
        return rpnBadTag;
    }
    return FStack->Load(f);
}

// ---------------------------------------------------------------- helpers

bool TCalcRPN::Covered() const {
    return FLCD->LCDMode() == lcdMessage || FLCD->LCDMode() == lcdMenu;
}

void TCalcRPN::Refuse() const {
    Beep(1500, 30);
}
