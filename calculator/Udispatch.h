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
#include "platform/Classes.h"
#include "platform/SysUtils.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCalcObject;
class TImgButton;
class TLCDDisplay;

// The screens' slots, in their order of creation.
enum TScreenSlot { scAlg = 0, scRPN, scStd, scModeDlg, scPlotDlg, scPlot, scCount };

// Shift states and the codes that set them.
enum : std::uint8_t { shNone = 0, shFirst = 1, shSecond = 2, shAlpha = 3 };
enum : std::uint8_t { acShift1 = 89, acShift2 = 90, acAlpha = 88 };

// Menu bases: added to the item number (from 1) an LCD menu returns.
enum : int { mbAngle = 20, mbBaseFunctions = 30, mbCatalogue = 100, mbVariables = 2000 };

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

// Links to what only particular screens have, set where those screens are
// made; a link left unset does nothing.
struct TScreenLinks {
    // The angle measure (0 degrees, 1 radians) for the RPN screen's stack and
    // the algebraic screen's formula component.
    std::function<void(std::uint8_t angle)> SetAngle;
    // The display precision (0..9) for the same two.
    std::function<void(int precision)> SetPrecision;
    // The mode dialog filled before it opens (the algebraic screen's
    // graphics flag is the link's own business) ...
    std::function<void(TCalcObject* dialog, const TCalcSettings& settings)> FillModeDialog;
    // ... and read after it closed with OK.
    std::function<void(TCalcObject* dialog, TCalcSettings& settings)> ReadModeDialog;
    // The plot dialog's function handed to the plot when PLOT closed it.
    std::function<void(TCalcObject* plotDialog, TCalcObject* plot)> PassPlotFunction;
    // The algebraic screen's variables in their order: name and value text.
    std::function<std::vector<std::pair<AnsiString, AnsiString>>()> Variables;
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
    TScreenLinks Links;

    // --------------------------------------------------------- keys, codes
    // The skin's buttons in creation order (borrowed); the first whose key
    // matches a key press takes it.
    void SetButtons(const std::vector<TImgButton*>* buttons) { FButtons = buttons; }
    // A key press as a virtual-key code (platform/VirtualKeys.h): the
    // button bound to it shows pressed for 50 ms and its code is dispatched.
    void FormKeyDown(int key);
    // The click of a skin button.
    void ButtonClick(TImgButton* sender);
    // The dispatcher proper.
    void ExecAction(std::uint8_t code);
    // Shift state 0, then ExecAction.
    void ExecShiftedAction(std::uint8_t code);
    // A character typed in the ALPHA state, for the current screen; 0 does
    // nothing at all.
    void InsertChar(int ch);
    // Opening (false) and closing (true) the mode dialog, the plot dialog
    // and the plot.
    void ModeDialog(bool closing);
    void PlotDialog(bool closing);
    void PlotScreen(bool closing);
    // Code 30 and the menu's Exit: no screen current, the form closed.
    void CloseProgram();
    // The key code as the dispatcher sees it: the numeric pad's digits as
    // the digit keys, comma and period as the pad's decimal key, slash and
    // minus as the pad's divide and subtract.
    static int MapKey(int key);

    // ---------------------------------------------------------- soft keys
    // The current screen's keys, or the dispatcher's own when no screen is
    // current; index 1 to 6, others ignored.
    void SetSoftKey(int index, const AnsiString& label, std::uint8_t code);
    void ClearSoftKey(int index);
    void SaveSoftKeys();
    void RestoreSoftKeys();
    // The dispatcher's own key (1 to 6), 155 for other indexes.
    std::uint8_t GetSoftKeyCode(int index) const;
    // The soft-key letters "R" to "W" (82 to 87) as the own keys' codes.
    std::uint8_t SoftKeyCode(std::uint8_t code) const;
    TFunctionKey GetSoftKey(int index) const;
    bool SoftKeysSaved() const { return FSoftKeysSaved; }

    // A calculation error in an LCD message window with the soft key "OK"
    // (136); nothing while a message window or menu is open.
    void ShowMsg(const AnsiString& text);

    // ---------------------------------------------- settings, status row
    // Each stores its value and writes it into the status row; values
    // outside their codes change nothing.
    void SetBase(std::uint8_t base);
    // 1 RPN, 3 algebraic, 5 standard make that screen current (when it
    // exists) and activate it; 0 keeps the current screen.
    void SetMode(std::uint8_t mode);
    void SetAngle(std::uint8_t angle);
    void SetPrecision(int precision);
    void SetShiftState(std::uint8_t state);
    void ShowBusy(bool busy);
    std::uint8_t Base() const { return FBase; }
    std::uint8_t Mode() const { return FMode; }
    std::uint8_t Angle() const { return FAngle; }
    int Precision() const { return FPrecision; }
    std::uint8_t Shift() const { return FShift; }

    // The start values, applied at the first activation: base, mode, angle
    // and precision in this order. A start mode whose screen is missing
    // gives the mode of the screen that is current.
    std::uint8_t FStartMode = 0;
    std::uint8_t FStartBase = 0;
    std::uint8_t FStartAngle = 1;
    int FStartPrecision = 5;
    void ApplyStartValues();
    // Every activation of the window: the LCD repainted and the current
    // screen redrawn, but not over an open message window or menu.
    void Activated();

    // -------------------------------------------------------------- menus
    // The soft keys put aside, 5 "CANCEL" (31) and 6 "OK" (136), the menu open.
    void OpenLCDMenu(const AnsiString& title, const TStrings& items);
    void FunctionMenu();
    void AngleMenu();
    void BaseMenu();
    void VariablesMenu();
    // After a choice: acts on the stored menu result (the argument is not used).
    void MenuDone(int result);
    int MenuResult() const { return FMenuResult; }
    int MenuBase() const { return FMenuBase; }

private:
    TLCDDisplay* LCD() const;
    void HandleCode(std::uint8_t code);
    bool TrySetMode(std::uint8_t mode);
    void ScreenDone();
    void MakeCurrent(TCalcObject* screen);
    bool IsDialogOrPlot(const TCalcObject* screen) const;
    std::uint8_t TranslateSoftKey(std::uint8_t code) const;
    int StatusRowLength() const;

    TDispatchHost& FHost;
    std::array<std::unique_ptr<TCalcObject>, scCount> FScreens;
    TCalcObject* FScreen = nullptr;
    TCalcObject* FPrevScreen = nullptr;
    const std::vector<TImgButton*>* FButtons = nullptr;

    std::uint8_t FShift = shNone;
    std::uint8_t FBase = 0;
    std::uint8_t FMode = 0;
    std::uint8_t FAngle = 1;
    int FPrecision = 5;

    TFunctionKey FSoftKeys[6];
    TFunctionKey FSavedSoftKeys[6];
    bool FSoftKeysSaved = false;

    TStringList FMenuItems;
    int FMenuResult = 0;
    int FMenuBase = 0;
    int FCatalogueCount = 0;
};

// Whether a code sets a shift state (88, 89, 90) instead of being dispatched.
bool IsShiftCode(std::uint8_t code);
