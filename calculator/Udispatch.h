#pragma once
// The calculator's action dispatch: key presses and button clicks become
// action codes, and each code goes to the LCD's message window or menu while
// one is open, else to the current screen, and what the screen leaves
// unconsumed to the main window's own handling (menus, dialogs, closing,
// minimising) or a beep. The dispatcher also keeps the settings the status
// row shows (base, mode, angle, precision, shift state), the four LCD menus,
// the switches between screens when a dialog or the plot closes, and the six
// soft keys of the time when no screen is current.
//
// It owns the six screens, each in its slot. A slot may stay empty: the
// calculator then works with the screens that exist (a mode whose screen is
// missing is not chosen, a dialog that is missing is not opened and its key
// beeps). The window (TCalc) owns the dispatcher; tests drive it with a
// stand-in window and a headless LCD.

#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcwindow.h"
#include "calculator/Ufunckey.h"
#include "calculator/Ulcdmenus.h"
#include "calculator/Ustatusrow.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "skin/Uactions.h"
#include "values/Umathtypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QTimer;
class TCalcObject;
class TImgButton;
struct TKeyStroke;
class TLCDDisplay;

// The screens' slots, in their order of creation. The slot tells what a
// screen is to the dispatcher: the mode screens, the mode dialog, the plot
// dialog and the plot.
enum TScreenSlot { scAlg = 0, scRPN, scStd, scModeDlg, scPlotDlg, scPlot, scCount };

// Shift states.
enum : std::uint8_t { shNone = 0, shFirst = 1, shSecond = 2, shAlpha = 3 };

// What the dispatcher needs of the main window beyond what screens need.
class TDispatchHost : public TCalcWindow {
public:
    // Minimises the application (into the tray where the desktop has one).
    virtual void MinimizeApplication() = 0;
    // Closes the form, which ends the program (Close is the screens' way:
    // it lets the dispatcher drop the current screen first).
    virtual void CloseForm() = 0;
    // The stay-on-top flag; setting it also puts the window on top or not
    // and moves the pop-up menu's check mark.
    virtual bool StayOnTop() const = 0;
    virtual void SetStayOnTop(bool onTop) = 0;
};

class TActionDispatcher {
public:
    explicit TActionDispatcher(TDispatchHost& host);
    ~TActionDispatcher();
    TActionDispatcher(const TActionDispatcher&) = delete;
    TActionDispatcher& operator=(const TActionDispatcher&) = delete;

    // ------------------------------------------------------------ screens
    // Takes a screen (made with the host as its owner) into its slot.
    void AddScreen(TScreenSlot slot, std::unique_ptr<TCalcObject> screen);
    TCalcObject* Screen(TScreenSlot slot) const;
    int ScreenCount() const;
    // Frees the screens; none is current afterwards.
    void FreeScreens();
    // The screen that receives the keys; null when none is.
    TCalcObject* CurrentScreen() const { return FScreen; }
    TCalcObject* PrevScreen() const { return FPrevScreen; }
    // The algebraic screen current, else the first mode screen that exists
    // (RPN, standard); none when there is none.
    void SelectFirstScreen();

    // --------------------------------------------------------- keys, codes
    // The skin's buttons in creation order (borrowed); the first whose key
    // matches a key press takes it.
    void SetButtons(const std::vector<TImgButton*>* buttons);
    // A key press (platform/VirtualKeys.h): the button bound to its key, or
    // for a typed character the one whose action enters it, shows pressed
    // and its code is dispatched at once; a typed character that reaches no
    // button beeps. A timer releases the button PressedTime ms later (never
    // a wait, so a key typed meanwhile is handled at once and in order, and
    // releases the button before). When the action raises, the button is
    // released and BUSY hidden before the exception goes on to the
    // application's box.
    void FormKeyDown(const TKeyStroke& stroke);
    // A key press as a virtual-key code.
    void FormKeyDown(int key);
    // The click of a skin button; BUSY is hidden also when the action raises.
    void ButtonClick(TImgButton* sender);
    // The button shown pressed by the last key, until its timer ends.
    TImgButton* PressedButton() const { return FPressed; }
    // Shows the pressed button released (the timer's work; at once when
    // another key comes, the action raises or the buttons change).
    void ReleaseButton();
    static constexpr int PressedTime = 50;
    // The dispatcher proper.
    void ExecAction(std::uint8_t code);
    // Shift state 0, then ExecAction.
    void ExecShiftedAction(std::uint8_t code);
    // A character typed in the ALPHA state, for the current screen; 0 does
    // nothing at all.
    void InsertChar(int ch);
    // Opening (false) and closing (true) the mode dialog, the plot dialog
    // and the plot. Opened from a mode screen, the LCD's input line is
    // kept here, and only here (and emptied: a dialog's text field edits in
    // it and leaves it empty); when control returns to that screen it comes
    // back after the screen's Activate, unless the mode dialog changed the
    // mode.
    //
    // The links (Ucalclinks.h) come from the screens in the slots: the mode
    // dialog's TSettingsLink is filled before it opens (with the algebraic
    // screen's TGraphicsLink flag) and read when it closed with a result
    // other than 0; on the plot dialog's close with 2 its TPlotFunctionLink
    // function goes to the plot's.
    void ModeDialog(bool closing);
    void PlotDialog(bool closing);
    void PlotScreen(bool closing);
    // acClose and the menu's Exit: no screen current, the form closed.
    void CloseProgram();
    // The key code as the dispatcher sees it: the numeric pad's digits as
    // the digit keys, comma and period as the pad's decimal key, slash and
    // minus as the pad's divide and subtract (ButtonKey).
    static int MapKey(int key);

    // ---------------------------------------------------------- soft keys
    // The current screen's keys, or the dispatcher's own when no screen is
    // current; index 1 to 6, others ignored.
    void SetSoftKey(int index, const AnsiString& label, std::uint8_t code);
    void ClearSoftKey(int index);
    void SaveSoftKeys();
    void RestoreSoftKeys();
    // The dispatcher's own key (1 to 6), acNone for other indexes.
    std::uint8_t GetSoftKeyCode(int index) const;
    // The soft-key letters "R" to "W" (acF1 to acF6) as the own keys' codes.
    std::uint8_t SoftKeyCode(std::uint8_t code) const;
    TFunctionKey GetSoftKey(int index) const;
    bool SoftKeysSaved() const;

    // A calculation error in an LCD message window with the soft key "OK"
    // (acOK); nothing while a message window or menu is open.
    void ShowMsg(const AnsiString& text);

    // ---------------------------------------------- settings, status row
    // Each stores its value and writes it into the status row; values
    // outside their codes change nothing.
    void SetBase(std::uint8_t base);
    // mdRPN, mdAlgebraic, mdStandard make that screen current (when it
    // exists) and activate it; mdClear keeps the current screen.
    void SetMode(std::uint8_t mode);
    // amDegree or amRadian, also to the TComputeLink of the algebraic and
    // RPN screens.
    void SetAngle(TAngleMeasure angle);
    // 0 to 9, also to the same two screens' TComputeLink.
    void SetPrecision(int precision);
    void SetShiftState(std::uint8_t state);
    void ShowBusy(bool busy);
    std::uint8_t Base() const { return FBase; }
    std::uint8_t Mode() const { return FMode; }
    TAngleMeasure Angle() const { return FAngle; }
    int Precision() const { return FPrecision; }
    std::uint8_t Shift() const { return FShift; }

    // The start values, applied at the first activation: base, mode, angle
    // and precision in this order. A start mode whose screen is missing
    // gives the mode of the screen that is current.
    std::uint8_t FStartMode = mdClear;
    std::uint8_t FStartBase = nbDEC;
    TAngleMeasure FStartAngle = amRadian;
    int FStartPrecision = 5;
    void ApplyStartValues();
    // Every activation of the window: the LCD repainted and the current
    // screen redrawn, but not over an open message window or menu.
    void Activated();

    // -------------------------------------------------------------- menus
    // The soft keys put aside, 5 "CANCEL" (acCancel) and 6 "OK" (acOK),
    // the menu open.
    void OpenLCDMenu(const AnsiString& title, const TStrings& items);
    void FunctionMenu();
    void AngleMenu();
    void BaseMenu();
    // The algebraic screen's TVariablesLink variables; a choice goes to the
    // current screen's TNameInsertLink, and does nothing on a screen
    // without one.
    void VariablesMenu();
    // After a choice: acts on the stored menu result (the argument is not used).
    void MenuDone(int result);
    int MenuResult() const { return FMenus.Result(); }
    int MenuBase() const { return FMenus.Base(); }

private:
    // One code of the dispatcher's own (what no screen consumed); a null
    // handler takes the code silently.
    struct TOwnCode {
        std::uint8_t Code;
        void (TActionDispatcher::*Handler)();
    };
    static const TOwnCode OwnCodes[];

    TLCDDisplay* LCD() const;
    TImgButton* ButtonOfKey(int key) const;
    // A key's code on its button by the shift state; in ALPHA the button's
    // character is typed (typed tells whether there was one) and the code
    // is 155.
    std::uint8_t KeyCodeOf(TImgButton& button, bool& typed);
    // The first button with the action, unshifted before first shift before
    // second shift; state is the shift state it needs.
    TImgButton* ButtonOfAction(std::uint8_t code, std::uint8_t& state) const;
    // The action a typed character stands for, at the input line's cursor.
    std::uint8_t TypedAction(int ch) const;
    void HandleCode(std::uint8_t code);
    // The text area emptied for the current screen, which draws itself anew.
    void ClearForScreen();
    void RedrawAfresh();
    bool TrySetMode(std::uint8_t mode);
    void ScreenDone();
    void MakeCurrent(TCalcObject* screen);
    bool IsDialogOrPlot(const TCalcObject* screen) const;
    std::uint8_t TranslateSoftKey(std::uint8_t code) const;
    std::uint8_t ButtonCode(const TImgButton& button) const;
    void PressButton(TImgButton* button);
    // Before a dialog or the plot opens over a mode screen, and after
    // control came back to it.
    void KeepInput();
    void PutBackInput();
    void ApplySettings(const TCalcSettings& chosen);
    // The own codes' handlers.
    void OpenModeDialog() { ModeDialog(false); }
    void OpenPlotDialog() { PlotDialog(false); }
    void Minimize();
    void AngleDegrees() { SetAngle(amDegree); }
    void AngleRadians() { SetAngle(amRadian); }

    TDispatchHost& FHost;
    std::array<std::unique_ptr<TCalcObject>, scCount> FScreens;
    TCalcObject* FScreen = nullptr;
    TCalcObject* FPrevScreen = nullptr;
    const std::vector<TImgButton*>* FButtons = nullptr;
    TImgButton* FPressed = nullptr;
    std::unique_ptr<QTimer> FPressTimer;

    std::uint8_t FShift = shNone;
    std::uint8_t FBase = nbDEC;
    std::uint8_t FMode = mdClear;
    TAngleMeasure FAngle = amRadian;
    int FPrecision = 5;

    TSoftKeys FSoftKeys;
    TStatusRow FStatusRow;
    TLCDMenus FMenus;

    bool FInputKept = false;
    AnsiString FKeptInput;
    int FKeptInputPos = 0;
};

// Whether a code sets a shift state (acAlpha, acShift1, acShift2) instead of
// being dispatched.
bool IsShiftCode(std::uint8_t code);
