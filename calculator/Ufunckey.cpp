/*
 * Keeps six soft-key slots, each holding a label and an action code. Every change is mirrored onto
 * the LCD, which is fetched through the callback at each call. Save copies the set aside and
 * clears it; Restore puts it back through Set so the LCD shows the labels again, and it does
 * nothing unless a Save came first. Translate maps the letter codes acF1 to acF6 onto their keys'
 * codes.
 */
#include "calculator/Ufunckey.h"

#include "calculator/LCDDisplay.h"

namespace {

bool ValidIndex(int index) {
    return index >= 1 && index <= 6;
}

} // namespace

void TFunctionKey::Clear() {
    Label.clear();
    Code = acNone;
}

TSoftKeys::TSoftKeys(std::function<TLCDDisplay*()> lcd, TSavedLabel saved)
    : FLCD(std::move(lcd)), FSavedLabel(saved) {}

void TSoftKeys::Set(int index, const AnsiString& label, std::uint8_t code) {
    if (!ValidIndex(index)) return;
    FKeys[index - 1] = TFunctionKey(label, code);
    // A null LCD still changes the key; the label just isn't shown anywhere.
    if (TLCDDisplay* lcd = FLCD()) lcd->SetFuncKey(index, label);
}

void TSoftKeys::Clear(int index) {
    if (!ValidIndex(index)) return;
    FKeys[index - 1].Clear();
    if (TLCDDisplay* lcd = FLCD()) lcd->SetFuncKey(index, AnsiString());
}

void TSoftKeys::Save() {
    TLCDDisplay* lcd = FLCD();
    for (int i = 1; i <= 6; ++i) {
        FSavedKeys[i - 1] = FKeys[i - 1];
        // With slShown the kept label is the LCD's text, read before Clear blanks it.
        if (FSavedLabel == slShown && lcd) FSavedKeys[i - 1].Label = lcd->GetFuncKey(i);
        Clear(i);
    }
    FSaved = true;
}

void TSoftKeys::Restore() {
    if (!FSaved) return;
    for (int i = 1; i <= 6; ++i) {
        const TFunctionKey key = FSavedKeys[i - 1];
        Set(i, key.Label, key.Code);
        // The saved copy is emptied, so SavedKey returns an empty key after a restore.
        FSavedKeys[i - 1].Clear();
    }
    FSaved = false;
}

std::uint8_t TSoftKeys::Code(int index) const {
    return ValidIndex(index) ? FKeys[index - 1].Code : std::uint8_t(acNone);
}

TFunctionKey TSoftKeys::Key(int index) const {
    return ValidIndex(index) ? FKeys[index - 1] : TFunctionKey();
}

TFunctionKey TSoftKeys::SavedKey(int index) const {
    return ValidIndex(index) ? FSavedKeys[index - 1] : TFunctionKey();
}

bool TSoftKeys::IsLetter(std::uint8_t code) {
    return code >= acF1 && code <= acF6;
}

std::uint8_t TSoftKeys::CodeOfLetter(std::uint8_t code) const {
    // Letters count from acF1, so acF1 + 2 yields the code of key 3.
    return IsLetter(code) ? Code(code - acF1 + 1) : std::uint8_t(acNone);
}

std::uint8_t TSoftKeys::Translate(std::uint8_t code) const {
    return IsLetter(code) ? CodeOfLetter(code) : code;
}
