#include "calculator/Ucalcobj.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "values/Ucomplex.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kFirstSoftKeyLetter = 'R'; // 82, "btnF1"
constexpr std::uint8_t kLastSoftKeyLetter = 'W';  // 87, "btnF6"

bool ValidIndex(int index) {
    return index >= 1 && index <= 6;
}

} // namespace

TCalcObject::TCalcObject(TCalcWindow* owner)
    : FOwner(owner), FLCD(owner ? owner->GetDisplay() : nullptr),
      FDecimalSeparator(UserDecimalSeparator()) {}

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

// -------------------------------------------------------------- soft keys

void TCalcObject::SetSoftKey(int index, const AnsiString& label, std::uint8_t code) {
    if (!ValidIndex(index)) return;
    FSoftKeys[index - 1] = TFunctionKey(label, code);
    if (FLCD) FLCD->SetFuncKey(index, label);
}

void TCalcObject::ClearSoftKey(int index) {
    if (!ValidIndex(index)) return;
    FSoftKeys[index - 1].Clear();
    if (FLCD) FLCD->SetFuncKey(index, AnsiString());
}

void TCalcObject::SaveSoftKeys() {
    for (int i = 1; i <= 6; ++i) {
        FSavedSoftKeys[i - 1] = FSoftKeys[i - 1];
        ClearSoftKey(i);
    }
    FSoftKeysSaved = true;
}

void TCalcObject::RestoreSoftKeys() {
    if (!FSoftKeysSaved) return;
    for (int i = 1; i <= 6; ++i) {
        const TFunctionKey key = FSavedSoftKeys[i - 1];
        SetSoftKey(i, key.Label, key.Code);
        FSavedSoftKeys[i - 1].Clear();
    }
    FSoftKeysSaved = false;
}

std::uint8_t TCalcObject::GetSoftKeyCode(int index) const {
    return ValidIndex(index) ? FSoftKeys[index - 1].Code : acNone;
}

std::uint8_t TCalcObject::SoftKeyCode(std::uint8_t code) const {
    if (code < kFirstSoftKeyLetter || code > kLastSoftKeyLetter) return acNone;
    return GetSoftKeyCode(code - kFirstSoftKeyLetter + 1);
}

TFunctionKey TCalcObject::GetSoftKey(int index) const {
    return ValidIndex(index) ? FSoftKeys[index - 1] : TFunctionKey();
}

TFunctionKey TCalcObject::GetSavedSoftKey(int index) const {
    return ValidIndex(index) ? FSavedSoftKeys[index - 1] : TFunctionKey();
}

// ---------------------------------------------------------------- helpers

long double TCalcObject::RoundTo(int digits, long double x) {
    return RoundPart(x, digits);
}

void TCalcObject::SaveArea(const TRect& r) {
    if (FSavedArea || !FLCD) return;
    const int w = std::max(r.Width(), 0);
    const int h = std::max(r.Height(), 0);
    FSavedArea = std::make_unique<TBitmap>(w, h);
    FSavedArea->Canvas()->CopyRect(TRect(0, 0, w, h), FLCD->GetCanvas(), r);
}

void TCalcObject::RestoreArea(const TRect& r) {
    if (!FSavedArea || !FLCD) return;
    const TRect dest = Bounds(r.Left, r.Top, FSavedArea->Width(), FSavedArea->Height());
    TCanvas* canvas = FLCD->GetCanvas();
    const TCopyMode mode = canvas->CopyMode;
    canvas->CopyMode = cmSrcCopy;
    canvas->CopyRect(dest, FSavedArea->Canvas(),
                     TRect(0, 0, FSavedArea->Width(), FSavedArea->Height()));
    canvas->CopyMode = mode;
    // Into the buffer too, so that a repaint does not bring back what
    // covered the area.
    FLCD->CopyRect(dest, canvas, dest);
    FLCD->Invalidate();
    FSavedArea.reset();
}

// -------------------------------------------------------------- key rules

std::uint8_t TCalcObject::TranslateSoftKey(std::uint8_t code) const {
    return code >= kFirstSoftKeyLetter && code <= kLastSoftKeyLetter ? SoftKeyCode(code) : code;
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
