#pragma once
// What a screen needs of the main window, and no more: the LCD, the message
// window for calculation errors, the angle setting, closing the program and
// showing what was drawn. The main window implements it; tests give screens
// a stand-in, so every screen is built and tested without a window.

#include "platform/SysUtils.h"
#include "values/Umathtypes.h"

class TLCDDisplay;

class TCalcWindow {
public:
    virtual ~TCalcWindow() = default;

    // The LCD every screen draws on (borrowed; lives as long as the window).
    virtual TLCDDisplay* GetDisplay() = 0;
    // A calculation error: the screen's soft keys are put aside, soft key 6
    // reads "OK" (acOK) and the LCD shows text in a message window until
    // OK or cancel closes it.
    virtual void ShowMsg(const AnsiString& text) = 0;
    // The angle setting the status row shows: amDegree or amRadian.
    virtual TAngleMeasure GetAngle() const = 0;
    // Closes the window: the program writes its state file and ends.
    virtual void Close() = 0;
    // Shows what the screens drew on the LCD: its view repaints, not the
    // window.
    virtual void Update() = 0;
};
