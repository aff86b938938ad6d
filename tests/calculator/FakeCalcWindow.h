#pragma once
// The main window as a screen sees it, for every screen test: an LCD of
// 40 x 4 cells in the pattern fonts, painted, and the dispatcher's part that
// serves message windows (OK and cancel close them, any other key beeps).

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcobj.h"
#include "calculator/Ucalcwindow.h"

#include <cstdint>
#include <vector>

class TFakeCalcWindow : public TCalcWindow {
public:
    TFakeCalcWindow();

    TLCDDisplay* GetDisplay() override { return &LCD; }
    // The screen's soft keys put aside, "OK" (136) on soft key 6, the text
    // in the LCD's message window.
    void ShowMsg(const AnsiString& text) override;
    TAngleMeasure GetAngle() const override { return Angle; }
    void Close() override { ++Closed; }
    void Update() override { ++Updated; }

    // One key as the dispatcher hands it on; the code as the screen left it
    // (155 when a message window took it).
    std::uint8_t Send(std::uint8_t code);

    TLCDDisplay LCD;
    TCalcObject* Screen = nullptr; // the screen Send drives (borrowed)
    std::vector<AnsiString> Messages;
    AnsiString OpenMessage; // the message window's text while it is open
    TAngleMeasure Angle = amRadian;
    int Closed = 0;
    int Updated = 0;
};
