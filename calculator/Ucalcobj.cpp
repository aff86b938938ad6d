/*
 * The base of every screen: default virtual operations that do nothing, or beep in InsertChar,
 * plus helpers the screens share. SaveArea and RestoreArea work as a pair: a save copies part of
 * the LCD canvas into a bitmap that is held until the matching restore puts it back and frees it.
 * ConsumeKey, RefuseKey and ShowError carry the key rules, and PasteToInputLine moves clipboard
 * text into the LCD's input line.
 */
#include "calculator/Ucalcobj.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "values/Ucomplex.h"

#include <algorithm>

// FSoftKeys is declared before FLCD, so it gets a lambda that reads FLCD when called rather than
// FLCD's value, which is not yet set here.
TCalcObject::TCalcObject(TCalcWindow* owner)
    : FSoftKeys([this] { return FLCD; }, TSoftKeys::slOwn), FOwner(owner),
      FLCD(owner ? owner->GetDisplay() : nullptr), FDecimalSeparator(UserDecimalSeparator()) {}

TCalcObject::~TCalcObject() = default;

// ----------------------------------------------------- virtual operations

void TCalcObject::Open() {
    FClosed = false;
}

void TCalcObject::Close() {
    FClosed = true;
}

void TCalcObject::InsertChar(int) {
    Beep(1500, 30);
}

void TCalcObject::KeyPress(std::uint8_t&) {}

void TCalcObject::MenuCommand(int) {}

int TCalcObject::Save(TByteStream*) {
    return 0;
}

int TCalcObject::Load(TByteStream*) {
    return 0;
}

// ---------------------------------------------------------------- helpers

long double TCalcObject::RoundTo(int digits, long double x) {
    return RoundPart(x, digits);
}

void TCalcObject::SaveArea(const TRect& r) {
    if (FSavedArea || !FLCD) return;
    // A rectangle with negative width or height gives an empty bitmap instead of a negative size.
    const int w = std::max(r.Width(), 0);
    const int h = std::max(r.Height(), 0);
    FSavedArea = std::make_unique<TBitmap>(w, h);
    FSavedArea->Canvas()->CopyRect(TRect(0, 0, w, h), FLCD->GetCanvas(), r);
}

void TCalcObject::RestoreArea(const TRect& r) {
    if (!FSavedArea || !FLCD) return;
    // The size comes from the saved copy, not from r. For example, a 100x50 copy restored at r's
    // corner (10,10) covers 10..110 by 10..60.
    const TRect dest = Bounds(r.Left, r.Top, FSavedArea->Width(), FSavedArea->Height());
    TCanvas* canvas = FLCD->GetCanvas();
    const TCopyMode mode = canvas->CopyMode;
    // Source copy replaces the pixels outright; the caller's copy mode is put back afterwards.
    canvas->CopyMode = cmSrcCopy;
    canvas->CopyRect(dest, FSavedArea->Canvas(),
                     TRect(0, 0, FSavedArea->Width(), FSavedArea->Height()));
    canvas->CopyMode = mode;
    // Into the buffer too, so that a repaint does not bring back what
    // covered the area.
    FLCD->CopyRect(dest, canvas, dest);
    FLCD->Invalidate();
    // Freed so that the next SaveArea takes a fresh picture.
    FSavedArea.reset();
}

// -------------------------------------------------------------- key rules

std::uint8_t TCalcObject::TranslateSoftKey(std::uint8_t code) const {
    return FSoftKeys.Translate(code);
}

void TCalcObject::ConsumeKey(std::uint8_t& code) {
    code = acNone;
    Redraw();
}

void TCalcObject::RefuseKey(std::uint8_t& code) {
    Beep(1500, 30);
    ConsumeKey(code);
}

void TCalcObject::ShowError(const AnsiString& text) {
    if (FOwner) FOwner->ShowMsg(text);
}

bool TCalcObject::PasteToInputLine() {
    AnsiString text = ClipboardText();
    if (text.empty() || !FLCD) return false;
    if (text.size() > kMaxPasteLength) {
        ShowError("Clipboard text is too long!");
        return false;
    }
    // The service gives code page text already; control characters would
    // be glyphs of the LCD.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = ' ';
    FLCD->InsertToBuffer(text);
    return true;
}
