#include "calculator/Udispatch.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcobj.h"
#include "components/ImgButton.h"
#include "components/Uactions.h"
#include "platform/Dialogs.h"
#include "platform/VirtualKeys.h"

namespace {

// A refused key.
void RefuseBeep() {
    Beep(1500, 30);
}

bool IsSoftKeyLetter(std::uint8_t code) {
    return code >= 82 && code <= 87;
}

// Status row columns (from 1).
constexpr int kBaseColumn = 1;
constexpr int kModeColumn = 12;
constexpr int kAngleColumn = 16;
constexpr int kShiftColumn = 21;

const char* const kBaseNames[] = {"DEC", "BIN", "OCT", "HEX"};

} // namespace

bool IsShiftCode(std::uint8_t code) {
    return code == acShift1 || code == acShift2 || code == acAlpha;
}

TActionDispatcher::TActionDispatcher(TDispatchHost& host) : FHost(host) {}

TActionDispatcher::~TActionDispatcher() {
    FreeScreens();
}

TLCDDisplay* TActionDispatcher::LCD() const {
    return FHost.GetDisplay();
}

// ------------------------------------------------------------------ screens

void TActionDispatcher::AddScreen(TScreenSlot slot, std::unique_ptr<TCalcObject> screen) {
    if (slot < 0 || slot >= scCount) throw Exception("No such screen slot");
    TCalcObject* old = FScreens[slot].get();
    if (FScreen == old) FScreen = nullptr;
    if (FPrevScreen == old) FPrevScreen = nullptr;
    FScreens[slot] = std::move(screen);
}

TCalcObject* TActionDispatcher::Screen(TScreenSlot slot) const {
    return slot >= 0 && slot < scCount ? FScreens[slot].get() : nullptr;
}

int TActionDispatcher::ScreenCount() const {
    int n = 0;
    for (const auto& s : FScreens)
        n += s != nullptr;
    return n;
}

void TActionDispatcher::FreeScreens() {
    FScreen = nullptr;
    FPrevScreen = nullptr;
    for (auto& s : FScreens)
        s.reset();
}

void TActionDispatcher::SelectFirstScreen() {
    FPrevScreen = nullptr;
    FScreen = nullptr;
    for (TScreenSlot slot : {scAlg, scRPN, scStd})
        if (Screen(slot)) {
            FScreen = Screen(slot);
            return;
        }
}

void TActionDispatcher::MakeCurrent(TCalcObject* screen) {
    FScreen = screen;
    if (FScreen) FScreen->Activate();
}

bool TActionDispatcher::IsDialogOrPlot(const TCalcObject* screen) const {
    if (!screen) return false;
    const AnsiString name = screen->GetName();
    return screen == Screen(scModeDlg) || screen == Screen(scPlotDlg) || screen == Screen(scPlot) ||
           name == "ModeDlg" || name == "CalcDlg" || name == "CalcPlotDlg" || name == "CalcPlot";
}

// --------------------------------------------------------------- the keys

int TActionDispatcher::MapKey(int key) {
    if (key == VK_OEM_COMMA || key == VK_OEM_PERIOD) return VK_DECIMAL;
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return key - VK_NUMPAD0 + VK_0;
    if (key == VK_OEM_2) return VK_DIVIDE;
    if (key == VK_OEM_MINUS) return VK_SUBTRACT;
    return key;
}

void TActionDispatcher::FormKeyDown(int key) {
    // 1. BUSY (the window has set the idle ticks to 0).
    ShowBusy(true);
    // 2. The key as the skins bind it.
    key = MapKey(key);
    // 3. The first button bound to it, pressed; its code by shift state.
    TImgButton* button = nullptr;
    if (FButtons)
        for (TImgButton* b : *FButtons)
            if (b && b->KeyAssigned() == key) {
                button = b;
                break;
            }
    std::uint8_t code = acNone;
    bool typed = false;
    if (button) {
        button->SetPressed(true);
        switch (FShift) {
        case shNone:
            code = static_cast<std::uint8_t>(button->Action_1());
            break;
        case shFirst:
            code = static_cast<std::uint8_t>(button->Action_2());
            break;
        case shSecond:
            code = static_cast<std::uint8_t>(button->Action_3());
            break;
        default:
            typed = button->Char() != 0;
            InsertChar(button->Char());
            break;
        }
    }
    // 4. The pressed look stays for a moment.
    Sleep(50);
    // 5. Shift codes set the state; a typed character has done the key's
    //    work; anything else is dispatched by the present state.
    if (IsShiftCode(code))
        SetShiftState(code == acShift1 ? shFirst : code == acShift2 ? shSecond : shAlpha);
    else if (!typed) {
        if (FShift == shNone)
            ExecAction(code);
        else
            ExecShiftedAction(code);
    }
    // 6. Released, BUSY gone.
    if (button) button->SetPressed(false);
    ShowBusy(false);
}

void TActionDispatcher::ButtonClick(TImgButton* sender) {
    ShowBusy(true);
    std::uint8_t code = 0;
    if (sender) {
        switch (FShift) {
        case shNone:
            code = static_cast<std::uint8_t>(sender->Action_1());
            if (!IsShiftCode(code)) ExecAction(code);
            break;
        case shFirst:
        case shSecond:
            code = static_cast<std::uint8_t>(FShift == shFirst ? sender->Action_2()
                                                               : sender->Action_3());
            // A shift code in a shift state sets that state, dispatched never.
            if (!IsShiftCode(code)) ExecShiftedAction(code);
            break;
        default:
            InsertChar(sender->Char());
            code = 0;
            break;
        }
    }
    if (IsShiftCode(code))
        SetShiftState(code == acShift1 ? shFirst : code == acShift2 ? shSecond : shAlpha);
    ShowBusy(false);
}

void TActionDispatcher::ExecShiftedAction(std::uint8_t code) {
    SetShiftState(shNone);
    ExecAction(code);
}

void TActionDispatcher::InsertChar(int ch) {
    if (ch == 0) return;
    TLCDDisplay* lcd = LCD();
    const TLCDMode mode = lcd ? lcd->LCDMode() : lcdNormal;
    // A message window or menu takes no typing: the screen beneath would
    // draw its input line over it.
    // draw its input line over it. A menu ignores it as it ignores other keys.
    if (mode == lcdMessage || (mode != lcdMenu && !FScreen))
        RefuseBeep();
    else if (mode != lcdMenu)
        FScreen->InsertChar(ch);
    SetShiftState(shNone);
}

std::uint8_t TActionDispatcher::TranslateSoftKey(std::uint8_t code) const {
    if (!IsSoftKeyLetter(code)) return code;
    return FScreen ? FScreen->SoftKeyCode(code) : SoftKeyCode(code);
}

void TActionDispatcher::ExecAction(std::uint8_t code) {
    // 1. Minimising works in every state.
    if (code == 139) {
        FHost.MinimizeApplication();
        return;
    }
    TLCDDisplay* lcd = LCD();
    const TLCDMode mode = lcd ? lcd->LCDMode() : lcdNormal;
    // 2. A message window: only its closing codes count.
    if (mode == lcdMessage) {
        code = TranslateSoftKey(code);
        if (code == 31 || code == 136) {
            lcd->CloseWindow();
            RestoreSoftKeys();
        } else {
            RefuseBeep();
        }
        return;
    }
    // 3. A menu: the cursor, OK and cancel.
    if (mode == lcdMenu) {
        code = TranslateSoftKey(code);
        if (code == 75) {
            lcd->MenuCursorDown();
        } else if (code == 74) {
            lcd->MenuCursorUp();
        } else if (code == 26 || code == 136) {
            FMenuResult = lcd->MenuResult() + FMenuBase;
            lcd->CloseMenu();
            RestoreSoftKeys();
            MenuDone(-1);
        } else if (code == 31) {
            lcd->CloseMenu();
            RestoreSoftKeys();
        }
        return;
    }
    // 4. The current screen first.
    if (FScreen) {
        FScreen->KeyPress(code);
        if (FScreen->IsDone()) {
            ScreenDone();
            return;
        }
        if (code == acNone) return;
    }
    // 5. What no screen consumed.
    HandleCode(code);
}

void TActionDispatcher::HandleCode(std::uint8_t code) {
    switch (code) {
    case 26:
    case 31:
    case 64:
    case 152:
    case 115:
    case acShift1:
    case acShift2:
    case acNone: // a key no button binds
        break;
    case 30:
        CloseProgram();
        break;
    case 69:
        ModeDialog(false);
        break;
    case 71:
        VariablesMenu();
        break;
    case 151:
        PlotDialog(false);
        break;
    case 65:
        FunctionMenu();
        break;
    case 135:
        AngleMenu();
        break;
    case 92:
        BaseMenu();
        break;
    case 133:
        SetAngle(0);
        break;
    case 134:
        SetAngle(1);
        break;
    default:
        RefuseBeep();
        break;
    }
}

void TActionDispatcher::ScreenDone() {
    const AnsiString name = FScreen->GetName();
    if (name == "ModeDlg")
        ModeDialog(true);
    else if (name == "CalcPlotDlg")
        PlotDialog(true);
    else if (name == "CalcPlot")
        PlotScreen(true);
    else if (FPrevScreen)
        MakeCurrent(FPrevScreen);
}

void TActionDispatcher::CloseProgram() {
    FScreen = nullptr;
    FHost.CloseForm();
}

// ---------------------------------------------------- dialogs and the plot

void TActionDispatcher::ModeDialog(bool closing) {
    TCalcObject* dialog = Screen(scModeDlg);
    if (!closing) {
        // A dialog or the plot never becomes its own previous screen.
        if (!dialog || IsDialogOrPlot(FScreen)) {
            RefuseBeep();
            return;
        }
        FPrevScreen = FScreen;
        if (Links.FillModeDialog) {
            TCalcSettings now;
            now.Mode = FMode;
            now.Base = FBase;
            now.Angle = static_cast<TAngleMeasure>(FAngle);
            now.Precision = FPrecision;
            now.StayOnTop = FHost.StayOnTop();
            Links.FillModeDialog(dialog, now);
        }
        FScreen = dialog;
        dialog->Open();
        dialog->Activate();
        return;
    }
    FScreen = FPrevScreen;
    if (dialog && dialog->GetCloseResult() != 0) {
        TCalcSettings chosen;
        chosen.Mode = FMode;
        chosen.Base = FBase;
        chosen.Angle = static_cast<TAngleMeasure>(FAngle);
        chosen.Precision = FPrecision;
        chosen.StayOnTop = FHost.StayOnTop();
        if (Links.ReadModeDialog) Links.ReadModeDialog(dialog, chosen);
        SetMode(chosen.Mode);
        SetBase(chosen.Base);
        SetAngle(static_cast<std::uint8_t>(chosen.Angle));
        SetPrecision(chosen.Precision);
        FHost.SetStayOnTop(chosen.StayOnTop);
        if (FScreen) FScreen->Redraw();
    }
    if (FScreen) FScreen->Activate();
}

void TActionDispatcher::PlotDialog(bool closing) {
    TCalcObject* dialog = Screen(scPlotDlg);
    if (!closing) {
        if (!dialog || IsDialogOrPlot(FScreen)) {
            RefuseBeep();
            return;
        }
        FPrevScreen = FScreen;
        FScreen = dialog;
        dialog->Open();
        dialog->Activate();
        return;
    }
    TCalcObject* plot = Screen(scPlot);
    if (dialog && plot && dialog->GetCloseResult() == 2) {
        FScreen = plot;
        if (Links.PassPlotFunction) Links.PassPlotFunction(dialog, plot);
        plot->Open();
    } else {
        FScreen = FPrevScreen;
    }
    if (FScreen) FScreen->Activate();
}

void TActionDispatcher::PlotScreen(bool closing) {
    if (!closing) return;
    TCalcObject* plot = Screen(scPlot);
    TCalcObject* dialog = Screen(scPlotDlg);
    if (plot && dialog && plot->GetCloseResult() == 2) {
        dialog->Open();
        FScreen = dialog;
    } else {
        FScreen = FPrevScreen;
    }
    if (FScreen) FScreen->Activate();
}

// ---------------------------------------------------------------- soft keys

void TActionDispatcher::SetSoftKey(int index, const AnsiString& label, std::uint8_t code) {
    if (index < 1 || index > 6) return;
    if (FScreen) {
        FScreen->SetSoftKey(index, label, code);
        return;
    }
    FSoftKeys[index - 1] = TFunctionKey(label, code);
    if (TLCDDisplay* lcd = LCD()) lcd->SetFuncKey(index, label);
}

void TActionDispatcher::ClearSoftKey(int index) {
    if (index < 1 || index > 6) return;
    if (FScreen) {
        FScreen->ClearSoftKey(index);
        return;
    }
    FSoftKeys[index - 1].Clear();
    if (TLCDDisplay* lcd = LCD()) lcd->SetFuncKey(index, "");
}

void TActionDispatcher::SaveSoftKeys() {
    if (FScreen) {
        FScreen->SaveSoftKeys();
    } else {
        TLCDDisplay* lcd = LCD();
        for (int i = 1; i <= 6; ++i) {
            FSavedSoftKeys[i - 1] = FSoftKeys[i - 1];
            if (lcd) FSavedSoftKeys[i - 1].Label = lcd->GetFuncKey(i);
            ClearSoftKey(i);
        }
    }
    FSoftKeysSaved = true;
}

void TActionDispatcher::RestoreSoftKeys() {
    if (!FSoftKeysSaved) return;
    if (FScreen) {
        FScreen->RestoreSoftKeys();
    } else {
        for (int i = 1; i <= 6; ++i) {
            const TFunctionKey saved = FSavedSoftKeys[i - 1];
            SetSoftKey(i, saved.Label, saved.Code);
            FSavedSoftKeys[i - 1].Clear();
        }
    }
    FSoftKeysSaved = false;
}

std::uint8_t TActionDispatcher::GetSoftKeyCode(int index) const {
    return index >= 1 && index <= 6 ? FSoftKeys[index - 1].Code : acNone;
}

std::uint8_t TActionDispatcher::SoftKeyCode(std::uint8_t code) const {
    return IsSoftKeyLetter(code) ? GetSoftKeyCode(code - 81) : acNone;
}

TFunctionKey TActionDispatcher::GetSoftKey(int index) const {
    return index >= 1 && index <= 6 ? FSoftKeys[index - 1] : TFunctionKey();
}

void TActionDispatcher::ShowMsg(const AnsiString& text) {
    TLCDDisplay* lcd = LCD();
    if (!lcd) return;
    // One window at a time: a second message would put the soft keys of
    // the first aside and lose the screen's own for good.
    if (lcd->LCDMode() == lcdMessage || lcd->LCDMode() == lcdMenu || lcd->IsWindow()) return;
    SaveSoftKeys();
    SetSoftKey(6, "OK", 136);
    lcd->Msg(text);
}

// ---------------------------------------------------- settings, status row

int TActionDispatcher::StatusRowLength() const {
    TLCDDisplay* lcd = LCD();
    if (!lcd) return 0;
    const int w = lcd->SmallFont().GlyphWidth();
    return w > 0 ? lcd->Width() / w : 0;
}

void TActionDispatcher::SetBase(std::uint8_t base) {
    if (base > 3) return;
    FBase = base;
    if (TLCDDisplay* lcd = LCD())
        lcd->SetUpRow(kBaseColumn, AnsiString("Base=[") + kBaseNames[base] + "]");
}

void TActionDispatcher::SetMode(std::uint8_t mode) {
    TrySetMode(mode);
}

bool TActionDispatcher::TrySetMode(std::uint8_t mode) {
    const char* text = nullptr;
    TCalcObject* screen = nullptr;
    switch (mode) {
    case 0:
        text = "Clr";
        break;
    case 1:
        text = "RPN";
        screen = Screen(scRPN);
        break;
    case 3:
        text = "Alg";
        screen = Screen(scAlg);
        break;
    case 5:
        text = "Std";
        screen = Screen(scStd);
        break;
    default:
        return false;
    }
    // A mode whose screen does not exist is not taken.
    if (mode != 0 && !screen) return false;
    FMode = mode;
    if (screen) MakeCurrent(screen);
    if (TLCDDisplay* lcd = LCD()) lcd->SetUpRow(kModeColumn, text);
    return true;
}

void TActionDispatcher::SetAngle(std::uint8_t angle) {
    if (angle > 1) return;
    FAngle = angle;
    if (Links.SetAngle) Links.SetAngle(angle);
    if (TLCDDisplay* lcd = LCD()) lcd->SetUpRow(kAngleColumn, angle == 0 ? "Deg" : "Rad");
}

void TActionDispatcher::SetPrecision(int precision) {
    if (precision < 0 || precision > 9) return;
    FPrecision = precision;
    if (Links.SetPrecision) Links.SetPrecision(precision);
}

void TActionDispatcher::SetShiftState(std::uint8_t state) {
    if (state > shAlpha) return;
    FShift = state;
    // Five characters each, so that one indicator never leaves a piece of
    // another behind.
    static const char* const kIndicators[] = {"     ", "\x0E\x0F   ", "\x0C\x0D   ", "ALPHA"};
    if (TLCDDisplay* lcd = LCD()) lcd->SetUpRow(kShiftColumn, kIndicators[state]);
}

void TActionDispatcher::ShowBusy(bool busy) {
    TLCDDisplay* lcd = LCD();
    const int column = StatusRowLength() - 4;
    if (!lcd || column < 1) return;
    lcd->SetUpRow(column, busy ? "BUSY" : "    ");
}

void TActionDispatcher::ApplyStartValues() {
    SetBase(FStartBase);
    // Where the start mode's screen is missing, the row tells the mode of
    // the screen there is.
    if (!TrySetMode(FStartMode)) {
        std::uint8_t shown = 0;
        if (FScreen && FScreen == Screen(scAlg)) shown = 3;
        if (FScreen && FScreen == Screen(scRPN)) shown = 1;
        if (FScreen && FScreen == Screen(scStd)) shown = 5;
        TrySetMode(shown);
    }
    SetAngle(FStartAngle);
    SetPrecision(FStartPrecision);
}

void TActionDispatcher::Activated() {
    TLCDDisplay* lcd = LCD();
    if (!lcd) return;
    // The message window and menus live on the canvas and in the buffer:
    // a repaint keeps them, a screen's redraw would cover them.
    lcd->Repaint();
    const TLCDMode mode = lcd->LCDMode();
    if (FScreen && mode != lcdMessage && mode != lcdMenu) FScreen->Redraw();
}

// -------------------------------------------------------------------- menus

void TActionDispatcher::OpenLCDMenu(const AnsiString& title, const TStrings& items) {
    TLCDDisplay* lcd = LCD();
    if (!lcd || lcd->LCDMode() != lcdNormal) return;
    SaveSoftKeys();
    SetSoftKey(5, "CANCEL", 31);
    SetSoftKey(6, "OK", 136);
    lcd->OpenMenu(title, items);
}

void TActionDispatcher::FunctionMenu() {
    FMenuItems.Clear();
    for (const TActionRecord& r : FunctionCatalogueTable) {
        if (r.Code == acNone) break;
        FMenuItems.Add(r.Name);
    }
    FCatalogueCount = FMenuItems.Count();
    FMenuBase = mbCatalogue;
    OpenLCDMenu("Select function (Total=" + IntToStr(FCatalogueCount) + ")", FMenuItems);
}

void TActionDispatcher::AngleMenu() {
    FMenuItems.Clear();
    FMenuItems.Add("Degrees");
    FMenuItems.Add("Radians");
    FMenuBase = mbAngle;
    OpenLCDMenu("Angle measure", FMenuItems);
}

void TActionDispatcher::BaseMenu() {
    FMenuItems.Clear();
    for (const char* item : {"#", "BIN()", "DEC()", "HEX()", "OCT()"})
        FMenuItems.Add(item);
    FMenuBase = mbBaseFunctions;
    OpenLCDMenu("Base functions menu", FMenuItems);
}

void TActionDispatcher::VariablesMenu() {
    FMenuItems.Clear();
    if (Links.Variables)
        for (const auto& v : Links.Variables())
            FMenuItems.Add(UpperCase(v.first) + "=" + v.second);
    FMenuBase = mbVariables;
    OpenLCDMenu("Variables menu", FMenuItems);
}

void TActionDispatcher::MenuDone(int) {
    const int r = FMenuResult;
    if (FMenuBase == mbCatalogue) {
        const int k = r - mbCatalogue - 1;
        if (k >= 0 && k < FCatalogueCount) ExecAction(FunctionCatalogueTable[k].Code);
    } else if (FMenuBase == mbVariables) {
        TCalcObject* alg = Screen(scAlg);
        const int k = r - mbVariables - 1;
        if (alg && FScreen == alg && Links.Variables && k >= 0) {
            const auto variables = Links.Variables();
            if (k < static_cast<int>(variables.size())) {
                if (TLCDDisplay* lcd = LCD()) lcd->InsertToBuffer(UpperCase(variables[k].first));
                alg->Redraw();
            }
        }
    } else {
        static const struct {
            int Result;
            std::uint8_t Code;
        } kBaseChoices[] = {{31, 126}, {32, 129}, {33, 130}, {34, 127}, {35, 128}};
        if (r == 21) SetAngle(0);
        if (r == 22) SetAngle(1);
        for (const auto& c : kBaseChoices)
            if (r == c.Result) ExecAction(c.Code);
    }
    FMenuResult = 65000;
}
