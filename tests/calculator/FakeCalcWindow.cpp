/*
 * A fake calculator window whose constructor loads pattern fonts and paints the LCD. ShowMsg and
 * Send let a message window take every key until OK or cancel closes it, as the dispatcher does.
 */
#include "tests/calculator/FakeCalcWindow.h"

#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "tests/calculator/LcdTestFonts.h"

TFakeCalcWindow::TFakeCalcWindow() {
    LCD.SetNormalFont(PatternFontFile(6, 8));
    LCD.SetSmallFont(PatternFontFile(5, 7));
    LCD.SetModeFont(PatternFontFile(5, 7));
    LCD.SetUpRowSize(11);
    LCD.SetDownRowSize(12);
    LCD.SetBounds(0, 0, 240, 60);
    LCD.Paint();
}

void TFakeCalcWindow::ShowMsg(const AnsiString& text) {
    Messages.push_back(text);
    // The screen's soft keys are put aside here so that Send can bring them back when the message
    // closes.
    if (Screen) {
        Screen->SaveSoftKeys();
        Screen->SetSoftKey(6, "OK", acOK);
    }
    LCD.Msg(text);
    OpenMessage = text;
}

std::uint8_t TFakeCalcWindow::Send(std::uint8_t code) {
    if (LCD.LCDMode() == lcdMessage) {
        if (code == acCancel || code == acOK) {
            LCD.CloseWindow();
            if (Screen) Screen->RestoreSoftKeys();
            OpenMessage.clear();
        } else {
            Beep(1500, 30);
        }
        // acNone is returned, so the screen never sees a key that the message window took.
        return acNone;
    }
    if (Screen) Screen->KeyPress(code);
    return code;
}
