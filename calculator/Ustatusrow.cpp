/*
 * Writes the calculator's settings into their own columns of the LCD's upper row. Each Show method
 * fetches the display through the stored callback on every call and writes only for a code it
 * knows. ShowBusy's column comes from Length, the row's width in small-font characters.
 */
#include "calculator/Ustatusrow.h"

#include "calculator/LCDDisplay.h"
#include "platform/SysUtils.h"
#include "skin/Uactions.h"

#include <utility>

namespace {

// "Base=[DEC]" fills columns 1 to 10, the mode 12 to 14, the angle 16 to 18 and the shift state 21
// to 25, so no writer overwrites another.
constexpr int kBaseColumn = 1;
constexpr int kModeColumn = 12;
constexpr int kAngleColumn = 16;
constexpr int kShiftColumn = 21;

const char* const kBaseNames[] = {"DEC", "BIN", "OCT", "HEX"};

// Null for an unknown mode, which makes ShowMode write nothing.
const char* ModeText(std::uint8_t mode) {
    switch (mode) {
    case mdClear:
        return "Clr";
    case mdRPN:
        return "RPN";
    case mdAlgebraic:
        return "Alg";
    case mdStandard:
        return "Std";
    default:
        return nullptr;
    }
}

} // namespace

TStatusRow::TStatusRow(std::function<TLCDDisplay*()> lcd) : FLCD(std::move(lcd)) {}

// Rounds down: a 160-pixel display with 6-pixel glyphs gives 26. No display, or a zero glyph
// width, gives 0.
int TStatusRow::Length() const {
    TLCDDisplay* lcd = FLCD();
    if (!lcd) return 0;
    const int w = lcd->SmallFont().GlyphWidth();
    return w > 0 ? lcd->Width() / w : 0;
}

void TStatusRow::ShowBase(std::uint8_t base) {
    TLCDDisplay* lcd = FLCD();
    if (lcd && base <= nbHEX)
        lcd->SetUpRow(kBaseColumn, AnsiString("Base=[") + kBaseNames[base] + "]");
}

void TStatusRow::ShowMode(std::uint8_t mode) {
    TLCDDisplay* lcd = FLCD();
    if (const char* text = ModeText(mode))
        if (lcd) lcd->SetUpRow(kModeColumn, text);
}

void TStatusRow::ShowAngle(TAngleMeasure angle) {
    TLCDDisplay* lcd = FLCD();
    if (lcd && (angle == amDegree || angle == amRadian))
        lcd->SetUpRow(kAngleColumn, angle == amDegree ? "Deg" : "Rad");
}

void TStatusRow::ShowShift(std::uint8_t state) {
    // Five characters each, so that one indicator never leaves a piece of
    // another behind: none, first shift, second shift, ALPHA.
    static const char* const kIndicators[] = {"     ", "\x0E\x0F   ", "\x0C\x0D   ", "ALPHA"};
    TLCDDisplay* lcd = FLCD();
    if (lcd && state < 4) lcd->SetUpRow(kShiftColumn, kIndicators[state]);
}

void TStatusRow::ShowBusy(bool busy) {
    TLCDDisplay* lcd = FLCD();
    // A 26-character row gives column 22. A row under five characters, or no display (Length 0),
    // puts the column below 1, and nothing is written.
    const int column = Length() - 4;
    if (lcd && column >= 1) lcd->SetUpRow(column, busy ? "BUSY" : "    ");
}
