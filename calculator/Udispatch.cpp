#include "calculator/Udispatch.h"

#include "calculator/ImgButton.h"
#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcobj.h"
#include "platform/Dialogs.h"
#include "platform/VirtualKeys.h"

#include <QTimer>

#include <cstring>

namespace {

// A refused key.
void RefuseBeep() {
    Beep(1500, 30);
}

std::uint8_t ShiftStateOf(std::uint8_t code) {
    return code == acShift1 ? shFirst : code == acShift2 ? shSecond : shAlpha;
}

} // namespace

bool IsShiftCode(std::uint8_t code) {
    return code == acShift1 || code == acShift2 || code == acAlpha;
}

// What no screen consumed: the rows with a handler act, the others are
// taken silently, and a code without a row beeps.
const TActionDispatcher::TOwnCode TActionDispatcher::OwnCodes[] = {
    {acEnter, nullptr},
    {acCancel, nullptr},
    {acClose, &TActionDispatcher::CloseProgram},
    {acMode, &TActionDispatcher::OpenModeDialog},
    {acVar, &TActionDispatcher::VariablesMenu},
    {acCmd, nullptr},
    {acNoAction, nullptr},
    {acIntegral, nullptr},
    {acShift1, nullptr},
    {acShift2, nullptr},
    {acNone, nullptr}, // a key no button binds
    {acPlot, &TActionDispatcher::OpenPlotDialog},
    {acCat, &TActionDispatcher::FunctionMenu},
    {acDegRad, &TActionDispatcher::AngleMenu},
    {acBase, &TActionDispatcher::BaseMenu},
    {acMinimize, &TActionDispatcher::Minimize},
    {acDeg, &TActionDispatcher::AngleDegrees},
    {acRad, &TActionDispatcher::AngleRadians},
};

TActionDispatcher::TActionDispatcher(TDispatchHost& host)
    : FHost(host), FPressTimer(std::make_unique<QTimer>()),
      FSoftKeys([this] { return LCD(); }, TSoftKeys::slShown),
      FStatusRow([this] { return LCD(); }) {
    FPressTimer->setSingleShot(true);
    FPressTimer->setInterval(PressedTime);
    QObject::connect(FPressTimer.get(), &QTimer::timeout, [this] { ReleaseButton(); });
}

TActionDispatcher::~TActionDispatcher() {
    FPressTimer->stop();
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
    return screen &&
           (screen == Screen(scModeDlg) || screen == Screen(scPlotDlg) || screen == Screen(scPlot));
}

// --------------------------------------------------------------- the keys

int TActionDispatcher::MapKey(int key) {
    return ButtonKey(key);
}

void TActionDispatcher::SetButtons(const std::vector<TImgButton*>* buttons) {
    // The pressed one may be among the buttons that go.
    ReleaseButton();
    FButtons = buttons;
}

std::uint8_t TActionDispatcher::ButtonCode(const TImgButton& button) const {
    switch (FShift) {
    case shNone:
        return static_cast<std::uint8_t>(button.Action_1());
    case shFirst:
        return static_cast<std::uint8_t>(button.Action_2());
    case shSecond:
        return static_cast<std::uint8_t>(button.Action_3());
    default:
        return acNone;
    }
}

void TActionDispatcher::PressButton(TImgButton* button) {
    ReleaseButton();
    if (!button) return;
    FPressed = button;
    FPressed->SetPressed(true);
    FPressTimer->start();
}

void TActionDispatcher::ReleaseButton() {
    FPressTimer->stop();
    if (FPressed) FPressed->SetPressed(false);
    FPressed = nullptr;
}

void TActionDispatcher::FormKeyDown(int key) {
    TKeyStroke stroke;
    stroke.Key = key;
    FormKeyDown(stroke);
}

TImgButton* TActionDispatcher::ButtonOfKey(int key) const {
    if (FButtons)
        for (TImgButton* b : *FButtons)
            if (b && b->KeyAssigned() == key) return b;
    return nullptr;
}

TImgButton* TActionDispatcher::ButtonOfAction(std::uint8_t code, std::uint8_t& state) const {
    if (!FButtons || code == acNone) return nullptr;
    // The unshifted action first: "+" is the button with btnAdd before one
    // that has it as a shifted action.
    for (std::uint8_t s : {shNone, shFirst, shSecond})
        for (TImgButton* b : *FButtons) {
            if (!b) continue;
            const int action = s == shNone    ? b->Action_1()
                               : s == shFirst ? b->Action_2()
                                              : b->Action_3();
            if (action == code) {
                state = s;
                return b;
            }
        }
    return nullptr;
}

std::uint8_t TActionDispatcher::TypedAction(int ch) const {
    // A sign that a template put after the cursor ("}" and ";" of "{;}", the
    // second quote, the ")" of SIN(), the "]" of []) is typed over: the
    // cursor steps past it, so that {1;2} or SIN(30) typed as it reads gives
    // itself. The keyboard cannot tell a template's sign from a typed one,
    // so any such sign is stepped over.
    const TLCDDisplay* lcd = LCD();
    if (lcd && ch != 0 && std::strchr("};\"')]", ch)) {
        const AnsiString& line = lcd->InputBuffer();
        const int at = lcd->BufferPos();
        if (at >= 1 && at <= static_cast<int>(line.size()) &&
            static_cast<unsigned char>(line[static_cast<size_t>(at - 1)]) == ch)
            return acRight;
    }
    return TypedCharAction(ch);
}

std::uint8_t TActionDispatcher::KeyCodeOf(TImgButton& button, bool& typed) {
    if (FShift != shAlpha) return ButtonCode(button);
    typed = button.Char() != 0;
    InsertChar(button.Char());
    return acNone;
}

void TActionDispatcher::FormKeyDown(const TKeyStroke& stroke) {
    // 1. BUSY (the window has set the idle ticks to 0).
    ShowBusy(true);
    try {
        // 2.-3. A typed character goes to the button whose action enters
        //    it, in the shift state that action needs, as a click of it
        //    would; a key to the first button bound to it as the skins bind
        //    it, its code by the shift state. The button shows pressed until
        //    its timer ends.
        const bool byChar = stroke.Key == 0 && stroke.Char != 0;
        TImgButton* button = nullptr;
        std::uint8_t code = acNone;
        bool typed = false;
        if (byChar) {
            const std::uint8_t action = TypedAction(stroke.Char);
            std::uint8_t state = shNone;
            button = ButtonOfAction(action, state);
            if (button) {
                SetShiftState(state);
                code = action;
            }
        } else if ((button = ButtonOfKey(MapKey(stroke.Key)))) {
            code = KeyCodeOf(*button, typed);
        }
        PressButton(button);
        // 4. A character that reaches no button is refused. Shift codes set
        //    the state; a typed character has done the key's work; anything
        //    else is dispatched by the present state.
        if (byChar && !button) {
            RefuseBeep();
            SetShiftState(shNone);
        } else if (IsShiftCode(code))
            SetShiftState(ShiftStateOf(code));
        else if (!typed) {
            if (FShift == shNone)
                ExecAction(code);
            else
                ExecShiftedAction(code);
        }
    } catch (...) {
        // The exception box must not show a key still held down.
        ReleaseButton();
        ShowBusy(false);
        throw;
    }
    // 5. BUSY gone.
    ShowBusy(false);
}

void TActionDispatcher::ButtonClick(TImgButton* sender) {
    ShowBusy(true);
    try {
        std::uint8_t code = ac0;
        if (sender) {
            if (FShift == shAlpha) {
                InsertChar(sender->Char());
            } else {
                code = ButtonCode(*sender);
                // A shift code sets its state, dispatched never.
                if (!IsShiftCode(code)) {
                    if (FShift == shNone)
                        ExecAction(code);
                    else
                        ExecShiftedAction(code);
                }
            }
        }
        if (IsShiftCode(code)) SetShiftState(ShiftStateOf(code));
    } catch (...) {
        ShowBusy(false);
        throw;
    }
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
    // A message window takes no typing: the screen beneath would draw its
    // input line over it. A menu ignores it as it ignores other keys.
    if (mode == lcdMessage || (mode != lcdMenu && !FScreen))
        RefuseBeep();
    else if (mode != lcdMenu)
        FScreen->InsertChar(ch);
    SetShiftState(shNone);
}

std::uint8_t TActionDispatcher::TranslateSoftKey(std::uint8_t code) const {
    if (!TSoftKeys::IsLetter(code)) return code;
    return FScreen ? FScreen->SoftKeyCode(code) : SoftKeyCode(code);
}

void TActionDispatcher::ExecAction(std::uint8_t code) {
    // 1. Minimising works in every state.
    if (code == acMinimize) {
        Minimize();
        return;
    }
    TLCDDisplay* lcd = LCD();
    const TLCDMode mode = lcd ? lcd->LCDMode() : lcdNormal;
    // 2. A message window: only its closing codes count.
    if (mode == lcdMessage) {
        code = TranslateSoftKey(code);
        if (code == acCancel || code == acOK) {
            lcd->CloseWindow();
            RestoreSoftKeys();
            RedrawAfresh();
        } else {
            RefuseBeep();
        }
        return;
    }
    // 3. A menu: the cursor, OK and cancel.
    if (mode == lcdMenu) {
        code = TranslateSoftKey(code);
        if (code == acDown) {
            lcd->MenuCursorDown();
        } else if (code == acUp) {
            lcd->MenuCursorUp();
        } else if (code == acEnter || code == acOK) {
            FMenus.Choose(lcd->MenuResult());
            lcd->CloseMenu();
            RestoreSoftKeys();
            RedrawAfresh();
            MenuDone(-1);
        } else if (code == acCancel) {
            lcd->CloseMenu();
            RestoreSoftKeys();
            RedrawAfresh();
        }
        return;
    }
    // 4. The current screen first.
    if (FScreen) {
        FScreen->KeyPress(code);
        // A screen may close the program (OFF), which lets go of the screen.
        if (!FScreen) return;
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
    for (const TOwnCode& row : OwnCodes)
        if (row.Code == code) {
            if (row.Handler) (this->*row.Handler)();
            return;
        }
    RefuseBeep();
}

void TActionDispatcher::ScreenDone() {
    if (FScreen == Screen(scModeDlg))
        ModeDialog(true);
    else if (FScreen == Screen(scPlotDlg))
        PlotDialog(true);
    else if (FScreen == Screen(scPlot))
        PlotScreen(true);
    else if (FPrevScreen)
        MakeCurrent(FPrevScreen);
}

// What a window, dialog or the plot covered is drawn by the screen beneath
// anew, on an empty text area: pixels kept from before it opened may be
// stale, and a screen draws only its own cells.
void TActionDispatcher::ClearForScreen() {
    if (TLCDDisplay* lcd = LCD())
        if (FScreen && lcd->LCDMode() == lcdNormal) lcd->ClearTextArea();
}

void TActionDispatcher::RedrawAfresh() {
    ClearForScreen();
    if (FScreen) FScreen->Redraw();
}

void TActionDispatcher::CloseProgram() {
    FScreen = nullptr;
    FHost.CloseForm();
}

void TActionDispatcher::Minimize() {
    FHost.MinimizeApplication();
}

// ---------------------------------------------------- dialogs and the plot

void TActionDispatcher::KeepInput() {
    FInputKept = false;
    TLCDDisplay* lcd = LCD();
    if (!lcd) return;
    FInputKept = true;
    FKeptInput = lcd->InputBuffer();
    FKeptInputPos = lcd->BufferPos();
    // The dialogs' text fields are edited in the same line.
    lcd->SetInputBuffer(AnsiString());
}

void TActionDispatcher::PutBackInput() {
    TLCDDisplay* lcd = LCD();
    if (!FInputKept || !lcd || !FScreen) return;
    FInputKept = false;
    if (FKeptInput.empty()) return;
    lcd->SetInputBuffer(FKeptInput);
    lcd->SetBufferPos(FKeptInputPos);
    FScreen->Redraw();
}

void TActionDispatcher::ModeDialog(bool closing) {
    TCalcObject* dialog = Screen(scModeDlg);
    TSettingsLink* settings = dialog ? dialog->GetSettingsLink() : nullptr;
    TCalcObject* alg = Screen(scAlg);
    TGraphicsLink* graphics = alg ? alg->GetGraphicsLink() : nullptr;
    if (!closing) {
        // A dialog or the plot never becomes its own previous screen.
        if (!dialog || IsDialogOrPlot(FScreen)) {
            RefuseBeep();
            return;
        }
        FPrevScreen = FScreen;
        if (settings) {
            TCalcSettings now;
            now.Mode = FMode;
            now.Base = FBase;
            now.Angle = FAngle;
            now.Precision = FPrecision;
            now.StayOnTop = FHost.StayOnTop();
            now.Graphics = graphics && graphics->GetGraphics();
            settings->SetSettings(now);
        }
        KeepInput();
        FScreen = dialog;
        dialog->Open();
        dialog->Activate();
        return;
    }
    FScreen = FPrevScreen;
    ClearForScreen();
    const std::uint8_t mode = FMode;
    if (dialog && dialog->GetCloseResult() != 0 && settings) ApplySettings(settings->GetSettings());
    if (FScreen) FScreen->Activate();
    if (FMode == mode)
        PutBackInput();
    else
        FInputKept = false;
}

void TActionDispatcher::ApplySettings(const TCalcSettings& chosen) {
    SetMode(chosen.Mode);
    SetBase(chosen.Base);
    SetAngle(chosen.Angle);
    SetPrecision(chosen.Precision);
    FHost.SetStayOnTop(chosen.StayOnTop);
    if (TCalcObject* alg = Screen(scAlg))
        if (TGraphicsLink* graphics = alg->GetGraphicsLink())
            graphics->SetGraphics(chosen.Graphics);
    if (FScreen) FScreen->Redraw();
}

void TActionDispatcher::PlotDialog(bool closing) {
    TCalcObject* dialog = Screen(scPlotDlg);
    if (!closing) {
        if (!dialog || IsDialogOrPlot(FScreen)) {
            RefuseBeep();
            return;
        }
        FPrevScreen = FScreen;
        KeepInput();
        FScreen = dialog;
        dialog->Open();
        dialog->Activate();
        return;
    }
    TCalcObject* plot = Screen(scPlot);
    if (dialog && plot && dialog->GetCloseResult() == 2) {
        FScreen = plot;
        TPlotFunctionLink* from = dialog->GetPlotFunctionLink();
        TPlotFunctionLink* to = plot->GetPlotFunctionLink();
        if (from && to) to->SetPlotFunction(from->GetPlotFunction());
        plot->Open();
    } else {
        FScreen = FPrevScreen;
    }
    ClearForScreen();
    if (FScreen) FScreen->Activate();
    if (FScreen == FPrevScreen) PutBackInput();
}

void TActionDispatcher::PlotScreen(bool closing) {
    if (!closing) return;
    TCalcObject* plot = Screen(scPlot);
    TCalcObject* dialog = Screen(scPlotDlg);
    if (dialog && plot && plot->GetCloseResult() == 2) {
        dialog->Open();
        FScreen = dialog;
    } else {
        FScreen = FPrevScreen;
    }
    ClearForScreen();
    if (FScreen) FScreen->Activate();
    if (FScreen == FPrevScreen) PutBackInput();
}

// ---------------------------------------------------------------- soft keys

void TActionDispatcher::SetSoftKey(int index, const AnsiString& label, std::uint8_t code) {
    if (FScreen)
        FScreen->SetSoftKey(index, label, code);
    else
        FSoftKeys.Set(index, label, code);
}

void TActionDispatcher::ClearSoftKey(int index) {
    if (FScreen)
        FScreen->ClearSoftKey(index);
    else
        FSoftKeys.Clear(index);
}

void TActionDispatcher::SaveSoftKeys() {
    if (FScreen)
        FScreen->SaveSoftKeys();
    else
        FSoftKeys.Save();
}

void TActionDispatcher::RestoreSoftKeys() {
    if (FScreen)
        FScreen->RestoreSoftKeys();
    else
        FSoftKeys.Restore();
}

bool TActionDispatcher::SoftKeysSaved() const {
    return FScreen ? FScreen->SoftKeysSaved() : FSoftKeys.Saved();
}

std::uint8_t TActionDispatcher::GetSoftKeyCode(int index) const {
    return FSoftKeys.Code(index);
}

std::uint8_t TActionDispatcher::SoftKeyCode(std::uint8_t code) const {
    return FSoftKeys.CodeOfLetter(code);
}

TFunctionKey TActionDispatcher::GetSoftKey(int index) const {
    return FSoftKeys.Key(index);
}

void TActionDispatcher::ShowMsg(const AnsiString& text) {
    TLCDDisplay* lcd = LCD();
    if (!lcd) return;
    // One window at a time: a second message would put the soft keys of
    // the first aside and lose the screen's own for good.
    if (lcd->LCDMode() == lcdMessage || lcd->LCDMode() == lcdMenu || lcd->IsWindow()) return;
    SaveSoftKeys();
    SetSoftKey(6, "OK", acOK);
    lcd->Msg(text);
}

// ---------------------------------------------------- settings, status row

void TActionDispatcher::SetBase(std::uint8_t base) {
    if (base > nbHEX) return;
    FBase = base;
    FStatusRow.ShowBase(base);
}

void TActionDispatcher::SetMode(std::uint8_t mode) {
    TrySetMode(mode);
}

bool TActionDispatcher::TrySetMode(std::uint8_t mode) {
    TCalcObject* screen = nullptr;
    switch (mode) {
    case mdClear:
        break;
    case mdRPN:
        screen = Screen(scRPN);
        break;
    case mdAlgebraic:
        screen = Screen(scAlg);
        break;
    case mdStandard:
        screen = Screen(scStd);
        break;
    default:
        return false;
    }
    // A mode whose screen does not exist is not taken.
    if (mode != mdClear && !screen) return false;
    FMode = mode;
    if (screen) MakeCurrent(screen);
    FStatusRow.ShowMode(mode);
    return true;
}

void TActionDispatcher::SetAngle(TAngleMeasure angle) {
    if (angle != amDegree && angle != amRadian) return;
    FAngle = angle;
    for (TScreenSlot slot : {scAlg, scRPN})
        if (TCalcObject* screen = Screen(slot))
            if (TComputeLink* link = screen->GetComputeLink()) link->SetAngleMeasure(angle);
    FStatusRow.ShowAngle(angle);
}

void TActionDispatcher::SetPrecision(int precision) {
    if (precision < 0 || precision > 9) return;
    FPrecision = precision;
    for (TScreenSlot slot : {scAlg, scRPN})
        if (TCalcObject* screen = Screen(slot))
            if (TComputeLink* link = screen->GetComputeLink()) link->SetPrecision(precision);
}

void TActionDispatcher::SetShiftState(std::uint8_t state) {
    if (state > shAlpha) return;
    FShift = state;
    FStatusRow.ShowShift(state);
}

void TActionDispatcher::ShowBusy(bool busy) {
    FStatusRow.ShowBusy(busy);
}

void TActionDispatcher::ApplyStartValues() {
    SetBase(FStartBase);
    // Where the start mode's screen is missing, the row tells the mode of
    // the screen there is.
    if (!TrySetMode(FStartMode)) {
        std::uint8_t shown = mdClear;
        if (FScreen && FScreen == Screen(scAlg)) shown = mdAlgebraic;
        if (FScreen && FScreen == Screen(scRPN)) shown = mdRPN;
        if (FScreen && FScreen == Screen(scStd)) shown = mdStandard;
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
    SetSoftKey(5, "CANCEL", acCancel);
    SetSoftKey(6, "OK", acOK);
    lcd->OpenMenu(title, items);
}

void TActionDispatcher::FunctionMenu() {
    FMenus.FunctionMenu();
    OpenLCDMenu(FMenus.Title(), FMenus.Items());
}

void TActionDispatcher::AngleMenu() {
    FMenus.AngleMenu();
    OpenLCDMenu(FMenus.Title(), FMenus.Items());
}

void TActionDispatcher::BaseMenu() {
    FMenus.BaseMenu();
    OpenLCDMenu(FMenus.Title(), FMenus.Items());
}

void TActionDispatcher::VariablesMenu() {
    TCalcObject* alg = Screen(scAlg);
    TVariablesLink* link = alg ? alg->GetVariablesLink() : nullptr;
    FMenus.VariablesMenu(link ? link->GetVariables()
                              : std::vector<std::pair<AnsiString, AnsiString>>());
    OpenLCDMenu(FMenus.Title(), FMenus.Items());
}

void TActionDispatcher::MenuDone(int) {
    const TMenuChoice choice = FMenus.TakeChoice();
    switch (choice.Kind) {
    case TMenuChoice::mcDispatch:
        ExecAction(choice.Code);
        break;
    case TMenuChoice::mcAngle:
        SetAngle(choice.Angle);
        break;
    case TMenuChoice::mcInsertName:
        if (FScreen)
            if (TNameInsertLink* link = FScreen->GetNameInsertLink()) link->InsertName(choice.Name);
        break;
    case TMenuChoice::mcNothing:
        break;
    }
}
