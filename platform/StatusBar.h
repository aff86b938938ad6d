#pragma once
// The state of a status bar that a control writes into (one simple panel
// and its text); the window that shows the bar follows it through OnChange.

#include "platform/SysUtils.h"

#include <functional>

class TStatusBar {
public:
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool simple) {
        FSimplePanel = simple;
        Changed();
    }
    const AnsiString& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const AnsiString& text) {
        FSimpleText = text;
        Changed();
    }

    std::function<void()> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    bool FSimplePanel = false;
    AnsiString FSimpleText;
};
