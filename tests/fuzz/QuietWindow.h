#pragma once
// The main window as the calculator's readers see it, for the fuzz targets
// of the state file's blocks: an LCD without fonts, and no message shown.

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcwindow.h"

class TQuietWindow : public TCalcWindow {
public:
    TLCDDisplay* GetDisplay() override { return &LCD; }
    void ShowMsg(const AnsiString&) override {}
    TAngleMeasure GetAngle() const override { return amRadian; }
    void Close() override {}
    void Update() override {}
    TLCDDisplay LCD;
};
