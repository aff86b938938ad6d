#pragma once
// The soft keys of the LCD's bottom row (the actions "btnF1" to "btnF6"):
// one key (TFunctionKey), and the six keys with the set put aside while a
// message window, menu or dialog covers them (TSoftKeys). Every screen
// keeps a TSoftKeys, and so does the dispatcher for the time when no screen
// is current.

#include "platform/SysUtils.h"
#include "skin/Uactions.h"

#include <cstdint>
#include <functional>
#include <utility>

class TLCDDisplay;

class TFunctionKey {
public:
    TFunctionKey() = default;
    TFunctionKey(AnsiString label, std::uint8_t code) : Label(std::move(label)), Code(code) {}

    // No label and no action.
    void Clear();
    bool IsEmpty() const { return Label.empty() && Code == acNone; }

    AnsiString Label;
    std::uint8_t Code = acNone;
};

class TSoftKeys {
public:
    // How Save keeps a label: the key's own, or the text the LCD shows for
    // it (which may have been written there by someone else).
    enum TSavedLabel { slOwn, slShown };

    // lcd: where the labels are shown, asked at each change (null shows
    // nothing; the keys are kept all the same).
    TSoftKeys(std::function<TLCDDisplay*()> lcd, TSavedLabel saved);

    // Index 1 to 6; other indexes are ignored. The LCD shows the label.
    void Set(int index, const AnsiString& label, std::uint8_t code);
    // Label "", code acNone, the LCD's label cleared.
    void Clear(int index);
    // Puts the six keys aside and clears them; a second save overwrites.
    void Save();
    // Brings a saved set back onto the LCD; nothing without a save.
    void Restore();
    bool Saved() const { return FSaved; }

    // The code of key 1 to 6; acNone for any other index.
    std::uint8_t Code(int index) const;
    // Key 1 to 6 and its saved copy (an empty key for other indexes).
    TFunctionKey Key(int index) const;
    TFunctionKey SavedKey(int index) const;

    // Whether code is one of the soft-key letters "R" to "W" (acF1 to acF6).
    static bool IsLetter(std::uint8_t code);
    // A soft-key letter as the code of its key; acNone for any other code.
    std::uint8_t CodeOfLetter(std::uint8_t code) const;
    // The code a key acts with: a letter's key code, any other code itself.
    std::uint8_t Translate(std::uint8_t code) const;

private:
    std::function<TLCDDisplay*()> FLCD;
    TSavedLabel FSavedLabel;
    TFunctionKey FKeys[6];
    TFunctionKey FSavedKeys[6];
    bool FSaved = false;
};
