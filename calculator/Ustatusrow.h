#pragma once
// The status row: the LCD's top row of text, where each setting has its
// own columns (counted from 1) and each writer replaces only its own
// characters: "Base=[DEC]" from column 1, the mode ("Clr", "RPN", "Alg",
// "Std") at 12, the angle ("Deg", "Rad") at 16, the shift state at 21 and
// "BUSY" four columns before the end of the row.

#include "values/Umathtypes.h"

#include <cstdint>
#include <functional>

class TLCDDisplay;

class TStatusRow {
public:
    // lcd: asked at each write; while it is null nothing is written.
    explicit TStatusRow(std::function<TLCDDisplay*()> lcd);

    // Each writer ignores a value outside its codes.
    void ShowBase(std::uint8_t base);
    void ShowMode(std::uint8_t mode);
    void ShowAngle(TAngleMeasure angle);
    void ShowShift(std::uint8_t state);
    void ShowBusy(bool busy);

    // The characters of the small font that fit in the row.
    int Length() const;

private:
    std::function<TLCDDisplay*()> FLCD;
};
