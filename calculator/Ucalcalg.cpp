#include "calculator/Ucalcalg.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"
#include "calculator/Uglyphs.h"
#include "formula/MathParser.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"

#include <cstring>

namespace {

// Key codes with an action of their own.
enum : std::uint8_t {
    kAns = 93,
    kEnter = 26,
    kCancel = 31,
    kClear = 29,
    kBackSpace = 27,
    kDel = 28,
    kLeft = 76,
    kRight = 77,
    kHome = 78,
    kEnd = 79,
    kBrowse = 63,
    kUp = 74,
    kDown = 75,
    kPaste = 147,
    kOff = 30,
    kEcho = 144,
    kDrop = 145,
    kCopy = 146,
};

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
    int Left;
    TKeyKind Kind;
    const char* BrowseOpen;
    const char* BrowseClose;
};

// clang-format off
const TAlgKey kKeys[] = {
    {0, "0", 0, kkInsert, nullptr, nullptr},  {1, "1", 0, kkInsert, nullptr, nullptr},
    {2, "2", 0, kkInsert, nullptr, nullptr},  {3, "3", 0, kkInsert, nullptr, nullptr},
    {4, "4", 0, kkInsert, nullptr, nullptr},  {5, "5", 0, kkInsert, nullptr, nullptr},
    {6, "6", 0, kkInsert, nullptr, nullptr},  {7, "7", 0, kkInsert, nullptr, nullptr},
    {8, "8", 0, kkInsert, nullptr, nullptr},  {9, "9", 0, kkInsert, nullptr, nullptr},
    {10, ".", 0, kkInsert, nullptr, nullptr},
    {140, ",", 0, kkInsert, nullptr, nullptr},
    {62, " ", 0, kkInsert, nullptr, nullptr},
    {141, "=", 0, kkInsert, nullptr, nullptr},
    {118, ":=", 0, kkInsert, nullptr, nullptr},
    {105, "==", 0, kkInsert, nullptr, nullptr},
    {12, "X", 0, kkInsert, nullptr, nullptr},
    {116, "DEFVAR('')", 2, kkInsert, nullptr, nullptr},
    {117, "DELVAR('')", 2, kkInsert, nullptr, nullptr},
    {32, "1/", 0, kkInsert, "1/(", ")"},
    {33, "\x83", 0, kkInsert, "\x83(", ")"},
    {34, "XROOT(,)", 2, kkInsert, nullptr, nullptr},
    {39, "ABS()", 1, kkInsert, "ABS(", ")"},
    {17, "ARG()", 1, kkInsert, "ARG(", ")"},
    {18, "CONJ()", 1, kkInsert, nullptr, nullptr},
    {19, "NORM()", 1, kkInsert, nullptr, nullptr},
    {20, "INV()", 1, kkInsert, nullptr, nullptr},
    {37, "EXP()", 1, kkInsert, "EXP(", ")"},
    {38, "ALOG()", 1, kkInsert, "10^(", ")"},
    {36, "LN()", 1, kkInsert, "LN(", ")"},
    {35, "LOG()", 1, kkInsert, "LOG(", ")"},
    {40, "SIN()", 1, kkInsert, "SIN(", ")"},
    {48, "SINH()", 1, kkInsert, nullptr, nullptr},
    {44, "ASIN()", 1, kkInsert, "ASIN(", ")"},
    {52, "ARGSH()", 1, kkInsert, nullptr, nullptr},
    {41, "COS()", 1, kkInsert, "COS(", ")"},
    {49, "COSH()", 1, kkInsert, nullptr, nullptr},
    {45, "ACOS()", 1, kkInsert, "ACOS(", ")"},
    {53, "ARGCH()", 1, kkInsert, nullptr, nullptr},
    {42, "TAN()", 1, kkInsert, "TAN(", ")"},
    {50, "TANH()", 1, kkInsert, nullptr, nullptr},
    {43, "CTAN()", 1, kkInsert, nullptr, nullptr},
    {51, "CTANH()", 1, kkInsert, nullptr, nullptr},
    {46, "ATAN()", 1, kkInsert, "ATAN(", ")"},
    {54, "ARGTH()", 1, kkInsert, nullptr, nullptr},
    {47, "ACTAN()", 1, kkInsert, nullptr, nullptr},
    {55, "ARGCTH()", 1, kkInsert, nullptr, nullptr},
    {56, "SEC()", 1, kkInsert, nullptr, nullptr},
    {57, "CSEC()", 1, kkInsert, nullptr, nullptr},
    {58, "SECH()", 1, kkInsert, nullptr, nullptr},
    {59, "CSECH()", 1, kkInsert, nullptr, nullptr},
    {96, "()", 1, kkInsert, nullptr, nullptr},
    {99, "[]", 1, kkInsert, nullptr, nullptr},
    {101, "||", 1, kkInsert, nullptr, nullptr},
    {94, "(", 0, kkInsert, nullptr, nullptr},
    {95, ")", 0, kkInsert, nullptr, nullptr},
    {97, "[", 0, kkInsert, nullptr, nullptr},
    {98, "]", 0, kkInsert, nullptr, nullptr},
    {100, "|", 0, kkInsert, nullptr, nullptr},
    {102, "{;}", 2, kkInsert, nullptr, nullptr},
    {103, "\"\"", 1, kkInsert, nullptr, nullptr},
    {104, "''", 1, kkInsert, nullptr, nullptr},
    {121, "\x87", 0, kkInsert, nullptr, nullptr},
    {123, "i", 0, kkInsert, nullptr, nullptr},
    {122, "e", 0, kkInsert, nullptr, nullptr},
    {61, "e", 0, kkInsert, nullptr, nullptr},
    {124, "RE()", 1, kkInsert, nullptr, nullptr},
    {125, "IM()", 1, kkInsert, nullptr, nullptr},
    {113, "DIV(,)", 2, kkInsert, nullptr, nullptr},
    {114, "MOD(,)", 2, kkInsert, nullptr, nullptr},
    {21, "\x85()", 1, kkInsert, nullptr, nullptr},
    {22, "PROD()", 1, kkInsert, nullptr, nullptr},
    {23, "AVG()", 1, kkInsert, nullptr, nullptr},
    {25, "MAX()", 1, kkInsert, nullptr, nullptr},
    {24, "MIN()", 1, kkInsert, nullptr, nullptr},
    {115, "\x84()", 1, kkInsert, nullptr, nullptr},
    {126, "#", 0, kkInsert, nullptr, nullptr},
    {129, "BIN()", 1, kkInsert, "BIN(", ")"},
    {130, "DEC()", 1, kkInsert, "DEC(", ")"},
    {127, "HEX()", 1, kkInsert, "HEX(", ")"},
    {128, "OCT()", 1, kkInsert, "OCT(", ")"},
    {131, "DEG2RAD()", 1, kkInsert, nullptr, nullptr},
    {132, "RAD2DEG()", 1, kkInsert, nullptr, nullptr},
    {119, "DOT([],[])", 1, kkInsert, nullptr, nullptr},
    {120, "CROSS([],[])", 1, kkInsert, nullptr, nullptr},
    {13, "+", 0, kkOperator, "(", ")+"},
    {14, "-", 0, kkMinus, "(", ")-"},
    {15, "*", 0, kkOperator, "(", ")*"},
    {16, "/", 0, kkOperator, "(", ")/"},
    {60, "^", 0, kkOperator, "(", ")^"},
    {91, "\xB2", 0, kkOperator, "(", ")\xB2"},
    {142, "%", 0, kkOperator, nullptr, nullptr},
    {143, "!", 0, kkOperator, nullptr, nullptr},
    {111, " AND ", 0, kkOperator, nullptr, nullptr},
    {112, " OR ", 0, kkOperator, nullptr, nullptr},
    {106, "<>", 0, kkOperator, nullptr, nullptr},
    {108, "<=", 0, kkOperator, nullptr, nullptr},
    {110, ">=", 0, kkOperator, nullptr, nullptr},
    {107, "<", 0, kkOperator, nullptr, nullptr},
    {109, ">", 0, kkOperator, nullptr, nullptr},
};
// clang-format on

const TAlgKey* KeyOf(std::uint8_t code) {
    for (const TAlgKey& key : kKeys)
        if (key.Code == code) return &key;
    return nullptr;
}

const char kTag[] = "Algebra";
constexpr size_t kTagLength = 7;

} // namespace

bool InputLineKeyText(std::uint8_t code, AnsiString& text, int& back) {
    if (code == kAns) {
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
    SetBrowse(0);
    if (FLCD) FLCD->SetInputBuffer("");
    Redraw();
}

void TCalcAlg::InsertChar(int ch) {
    if (FBrowse) SetBrowse(0);
    if (FLCD) FLCD->InsertToBuffer(AnsiString(1, char(ch)));
    Redraw();
}

void TCalcAlg::MenuCommand(int) {}

void TCalcAlg::KeyPress(std::uint8_t& code) {
    if (code == acNone) return;
    if (FBrowse) {
        BrowseKey(code);
        return;
    }
    if (!Act(TranslateSoftKey(code))) return;
    ConsumeKey(code);
}

bool TCalcAlg::Act(std::uint8_t code) {
    if (!FLCD) return false;
    const TAlgKey* key = KeyOf(code);
    if (!key) return Command(code);
    const bool empty = FLCD->InputBuffer().empty();
    if (key->Kind == kkInsert || !empty) {
        FLCD->InsertToBuffer(key->Text);
    } else if (HasHistory()) {
        FLCD->InsertToBuffer(AnsiString("ANS(1)") + key->Text);
    } else if (key->Kind == kkMinus) {
        FLCD->InsertToBuffer(key->Text);
    }
    if (key->Left > 0) FLCD->BufferCursorLeft(key->Left);
    return true;
}

// The keys that do more than insert a text.
bool TCalcAlg::Command(std::uint8_t code) {
    switch (code) {
    case kAns:
        if (!HasHistory()) {
            Beep(1500, 30);
            break;
        }
        FLCD->InsertToBuffer("ANS(1)");
        FLCD->BufferCursorLeft(1);
        break;
    case kEnter:
        Enter();
        break;
    case kCancel:
        FLCD->SetInputBuffer("");
        FLCD->BufferCursorHome();
        break;
    case kClear:
        FLCD->SetInputBuffer("");
        FCalcParser->GetHistory()->Clear();
        break;
    case kBackSpace:
        FLCD->DeleteFromBuffer(1);
        break;
    case kDel:
        FLCD->DeleteOnPos(1);
        break;
    case kLeft:
        FLCD->BufferCursorLeft(1);
        break;
    case kRight:
        FLCD->BufferCursorRight(1);
        break;
    case kHome:
        FLCD->BufferCursorHome();
        break;
    case kEnd:
        FLCD->BufferCursorEnd();
        break;
    case kBrowse:
    case kUp:
    case kDown:
        EnterBrowse();
        break;
    case kPaste:
        Paste();
        break;
    case kOff:
        FOwner->Close();
        break;
    case 11:
    case 89:
    case 90:
        break;
    default:
        return false;
    }
    return true;
}

void TCalcAlg::Enter() {
    const AnsiString line = FLCD->InputBuffer();
    if (Trim(line).empty()) {
        Beep(1500, 30);
        return;
    }
    FCalcParser->Evaluate(line);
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
    return FLCD->LCDMode() == lcdMessage || FLCD->LCDMode() == lcdMenu;
}

// ------------------------------------------------------------ browse mode

void TCalcAlg::SetBrowse(int mode) {
    FBrowse = mode ? 1 : 0;
    if (!FBrowse) {
        for (int i = 1; i <= 4; ++i)
            ClearSoftKey(i);
        SetSoftKey(5, "PASTE", kPaste);
        SetSoftKey(6, "CLEAR", kClear);
        FFirstLine = 0;
        FSelected = 0;
        return;
    }
    ClearSoftKey(1);
    ClearSoftKey(2);
    SetSoftKey(3, "ECHO", kEcho);
    SetSoftKey(4, "DROP", kDrop);
    SetSoftKey(5, "COPY", kCopy);
    SetSoftKey(6, "CANCL", kCancel);
}

AnsiString TCalcAlg::SelectedText() const {
    const TCalcHistory& history = *FCalcParser->GetHistory();
    if (FSelected < 0 || FSelected >= history.GetStrings().Count()) return "";
    if (FSelected % 2 == 0) return history.GetResults().Get(FSelected / 2)->GetString();
    return history.GetStrings()[FSelected];
}

void TCalcAlg::LeaveWith(const AnsiString& line) {
    SetBrowse(0);
    if (FLCD) FLCD->SetInputBuffer(line);
}

void TCalcAlg::BrowseKey(std::uint8_t& code) {
    TCalcHistory& history = *FCalcParser->GetHistory();
    const std::uint8_t c = TranslateSoftKey(code);
    const AnsiString t = SelectedText();
    const TAlgKey* key = KeyOf(c);
    if (key && key->BrowseOpen) {
        LeaveWith(key->BrowseOpen + Trim(t) + key->BrowseClose);
    } else if (c == kUp) {
        if (FSelected < history.GetStrings().Count() - 1) {
            ++FSelected;
            if (FSelected - FFirstLine > FLCD->LineCount() - 1) ++FFirstLine;
        } else {
            Beep(1500, 30);
        }
    } else if (c == kDown) {
        if (FSelected > 0) {
            --FSelected;
            if (FSelected < FFirstLine) --FFirstLine;
        } else {
            Beep(1500, 30);
        }
    } else if (c == kEcho) {
        LeaveWith(t);
    } else if (c == kDrop) {
        history.Delete(FSelected);
        SetBrowse(0);
    } else if (c == kCopy) {
        // Readable text, never the LCD's glyph bytes: a typed line goes out
        // with its glyphs as names, so that it also pastes back.
        SetClipboardText(FSelected % 2 ? RewriteGlyphs(t) : t);
        SetBrowse(0);
    } else if (c == kCancel || c == kBrowse) {
        SetBrowse(0);
    } else if (c == kOff) {
        FOwner->Close();
    } else if (c != 89 && c != 90) {
        Beep(1500, 30);
    }
    ConsumeKey(code);
}

// ------------------------------------------------------------------ redraw

void TCalcAlg::Redraw() {
    if (!FLCD || Covered() || FLCD->CellWidth() <= 0 || FLCD->CellHeight() <= 0) return;
    // 1. The input line, when there is one, takes the bottom line.
    const bool inputShown = !FLCD->InputBuffer().empty();
    if (inputShown) FLCD->ShowInputBuffer();
    // 2. Text lines, or 4. pictures.
    if (!FGraphics || FBrowse) {
        DrawText(inputShown ? 1 : 0, inputShown ? 0 : FFirstLine);
        if (FBrowse) DrawBrowseBar();
    } else {
        DrawPictures(inputShown);
    }
    // 5. What was drawn stays through a repaint.
    FLCD->CopyCanvas();
    FOwner->Update();
}

void TCalcAlg::DrawText(int firstScreenLine, int firstHistoryLine) {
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
    FLCD->InverseRect(TRect(0, top, cellW * (FLCD->Width() / cellW), top + cellH));
}

void TCalcAlg::DrawPictures(bool inputShown) {
    const int cellH = FLCD->CellHeight();
    const int top = FLCD->UpRowSize() + 1;
    const int bottom = FLCD->Height() - FLCD->DownRowSize() - (inputShown ? cellH : 0);
    const TRect room(0, top, FLCD->Width() + 1, bottom);
    TCanvas* canvas = FLCD->GetCanvas();
    canvas->Brush.SetColor(FLCD->Color());
    const auto draw = [&] {
        // The newest entries stand right above the line.
        return FHistoryPicture.Draw(*FCalcParser->GetHistory(), FLCD->Width() - 3,
                                    FLCD->FontColor(), FLCD->Color(), bottom - top, canvas, 1,
                                    bottom);
    };
    if (canvas->CopyMode != cmSrcCopy) {
        canvas->FillRect(room);
        draw();
        return;
    }
    // A plain copy covers what stood there: paper goes only around it. Paper
    // under the pictures first would change their ink twice for every key,
    // and the LCD would show the whole room again each time.
    const TRect d = IntersectRect(draw(), room);
    if (d.IsEmpty()) {
        canvas->FillRect(room);
        return;
    }
    for (const TRect& r :
         {TRect(room.Left, room.Top, room.Right, d.Top),
          TRect(room.Left, d.Bottom, room.Right, room.Bottom),
          TRect(room.Left, d.Top, d.Left, d.Bottom), TRect(d.Right, d.Top, room.Right, d.Bottom)})
        if (r.Left < r.Right && r.Top < r.Bottom) canvas->FillRect(r);
}

// ------------------------------------------------------------ state block

int TCalcAlg::Save(TByteStream* f) {
    if (!f) return -1;
    if (f->Write(kTag, kTagLength) != kTagLength || !WriteInt32(*f, FGraphics ? 1 : 0)) return 10;
    return FCalcParser->GetParser()->SaveVars(f);
}

int TCalcAlg::Load(TByteStream* f) {
    if (!f) return -1;
    char tag[kTagLength];
    int32_t flag = 0;
    if (f->Read(tag, kTagLength) != kTagLength || std::memcmp(tag, kTag, kTagLength) != 0 ||
        !ReadInt32(*f, flag)) {
        MessageBox("Error loading Algebra objects!", "Error!", MB_ICONERROR);
        return 10;
    }
    FGraphics = flag != 0;
    return FCalcParser->GetParser()->LoadVars(f);
}

// ------------------------------------------------------------ typed links

void TCalcAlg::SetAngleMeasure(TAngleMeasure angle) {
    FCalcParser->SetAngleMeasure(angle);
}

void TCalcAlg::SetPrecision(int precision) {
    FCalcParser->SetPrecision(precision);
    FHistoryPicture.Invalidate();
}

void TCalcAlg::SetGraphics(bool on) {
    FGraphics = on;
    FHistoryPicture.Invalidate();
}

std::vector<std::pair<AnsiString, AnsiString>> TCalcAlg::GetVariables() const {
    std::vector<std::pair<AnsiString, AnsiString>> variables;
    const TMathParser* parser = FCalcParser->GetParser();
    for (int i = 0; i < parser->GetObjectCount(); ++i)
        if (const TMathObject* obj = parser->GetObjectA(i))
            variables.emplace_back(UpperCase(obj->FName), obj->GetString());
    return variables;
}

void TCalcAlg::InsertName(const AnsiString& name) {
    if (FBrowse) SetBrowse(0);
    if (FLCD) FLCD->InsertToBuffer(name);
    Redraw();
}
