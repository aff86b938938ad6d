#pragma once
// The screen protocol: every mode, dialog and the plot is a TCalcObject. The
// main window makes one screen current and drives it through the virtual
// operations below, in this order of calls:
// 1. construction (nothing is drawn);
// 2. Activate when a mode screen becomes current; Open, then Activate, when
//    a dialog or the plot is opened;
// 3. KeyPress for each action code while the LCD shows neither a message
//    window nor a menu (those the main window serves); afterwards IsDone
//    and the screen's slot decide a change of screens, and a code left
//    other than acNone goes on to the main window;
// 4. InsertChar for a character typed in the ALPHA shift state;
// 5. Redraw on every activation of the window and after settings change;
// 6. Save and Load of the algebraic and RPN screens with the state file.
//
// Rules every KeyPress follows (the protected helpers below carry them):
// - the soft-key letters acF1 to acF6 act with their soft key's code
//   (TranslateSoftKey);
// - a consumed code becomes acNone and the screen redraws (ConsumeKey);
// - a code the screen does not handle is left as it arrived, untranslated;
// - a refused key beeps (1500 Hz, 30 ms) and is consumed all the same
//   (RefuseKey);
// - a calculation error goes to the main window's ShowMsg (ShowError).

#include "calculator/Ufunckey.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class TByteStream;
class TCalcWindow;
class TLCDDisplay;
class TComputeLink;
class TVariablesLink;
class TNameInsertLink;
class TGraphicsLink;
class TSettingsLink;
class TPlotFunctionLink;
class THistoryLink;

class TCalcObject {
public:
    // The longest clipboard text PASTE takes.
    static constexpr size_t kMaxPasteLength = 65535;

    // Takes the LCD from the owner's GetDisplay; owner is borrowed.
    explicit TCalcObject(TCalcWindow* owner);
    virtual ~TCalcObject();
    TCalcObject(const TCalcObject&) = delete;
    TCalcObject& operator=(const TCalcObject&) = delete;

    // ------------------------------------------ virtual operations, in order
    // Prepares the screen to be shown again.
    virtual void Open();
    // Ends the screen; the main window notices it through IsDone.
    virtual void Close();
    // Draws the screen's content on the LCD.
    virtual void Redraw() = 0;
    // Makes the screen current: its soft keys, its input line, then Redraw.
    virtual void Activate() = 0;
    // A character typed in the ALPHA shift state; the base refuses it.
    virtual void InsertChar(int ch);
    // Handles an action code; sets it to acNone when it consumed it.
    virtual void KeyPress(std::uint8_t& code);
    // Reserved for a screen's own menu result; no screen acts on it.
    virtual void MenuCommand(int result);
    // Writes and reads the screen's block of the state file; the base
    // writes and reads nothing. The result is a status code (0 is success).
    virtual int Save(TByteStream* f);
    virtual int Load(TByteStream* f);

    // ------------------------------------------------------ typed links
    // What only some screens have (Ucalclinks.h); a screen that has it
    // answers with itself, every other screen with nullptr.
    virtual TComputeLink* GetComputeLink() { return nullptr; }
    virtual TVariablesLink* GetVariablesLink() { return nullptr; }
    virtual TNameInsertLink* GetNameInsertLink() { return nullptr; }
    virtual TGraphicsLink* GetGraphicsLink() { return nullptr; }
    virtual TSettingsLink* GetSettingsLink() { return nullptr; }
    virtual TPlotFunctionLink* GetPlotFunctionLink() { return nullptr; }
    virtual THistoryLink* GetHistoryLink() { return nullptr; }

    // ------------------------------------------------------------- state
    bool IsDone() const { return FClosed; }
    AnsiString GetName() const { return FName; }
    void SetName(const AnsiString& name) { FName = name; }
    TLCDDisplay* GetLCD() const { return FLCD; }
    // 0 cancel, 1 OK, 2 the alternative action; set by a screen that closes itself.
    int GetCloseResult() const { return FCloseResult; }
    const AnsiString& GetDecimalSeparator() const { return FDecimalSeparator; }
    const AnsiString& GetArgSeparator() const { return FArgSeparator; }

    // ---------------------------------------------------------- soft keys
    // Index 1 to 6; other indexes are ignored. The LCD shows the label
    // (TSoftKeys, Ufunckey.h, carries these rules for every screen).
    void SetSoftKey(int index, const AnsiString& label, std::uint8_t code) {
        FSoftKeys.Set(index, label, code);
    }
    // Label "", code acNone, the LCD's label cleared.
    void ClearSoftKey(int index) { FSoftKeys.Clear(index); }
    // Puts the six keys aside and clears them; a second save overwrites.
    void SaveSoftKeys() { FSoftKeys.Save(); }
    // Brings a saved set back onto the LCD; nothing without a save.
    void RestoreSoftKeys() { FSoftKeys.Restore(); }
    // The code of soft key 1 to 6; acNone for any other index.
    std::uint8_t GetSoftKeyCode(int index) const { return FSoftKeys.Code(index); }
    // The soft-key letters "R" to "W" (acF1 to acF6) as the codes of soft keys
    // 1 to 6; acNone for any other code.
    std::uint8_t SoftKeyCode(std::uint8_t code) const { return FSoftKeys.CodeOfLetter(code); }
    // Soft key 1 to 6 and its saved copy (an empty key for other indexes).
    TFunctionKey GetSoftKey(int index) const { return FSoftKeys.Key(index); }
    TFunctionKey GetSavedSoftKey(int index) const { return FSoftKeys.SavedKey(index); }
    bool SoftKeysSaved() const { return FSoftKeys.Saved(); }

    // ------------------------------------------------------------ helpers
    // x rounded to digits (0 to 9) decimals, half away from zero.
    static long double RoundTo(int digits, long double x);
    // Keeps a copy of the LCD canvas inside r, at r's own size; while one
    // is held a second save keeps the first.
    void SaveArea(const TRect& r);
    // Puts the kept copy back with its top-left corner at r's (on the
    // canvas and in the LCD's picture buffer) and lets it go.
    void RestoreArea(const TRect& r);
    bool HasSavedArea() const { return FSavedArea != nullptr; }

protected:
    // The code a key acts with: a soft-key letter's soft-key code, any
    // other code itself.
    std::uint8_t TranslateSoftKey(std::uint8_t code) const;
    // A consumed key: Redraw, and the code becomes acNone.
    void ConsumeKey(std::uint8_t& code);
    // A refused key: a beep, consumed all the same.
    void RefuseKey(std::uint8_t& code);
    // A calculation error in the main window's message window.
    void ShowError(const AnsiString& text);
    // Puts the clipboard's text, whole, at the input line's cursor, line
    // breaks, tabs and other control characters as blanks. A text longer
    // than kMaxPasteLength is refused with a message and nothing goes in;
    // false then, and for an empty clipboard (which inserts nothing).
    bool PasteToInputLine();

    bool FClosed = false;
    TSoftKeys FSoftKeys; // with the set put aside
    std::unique_ptr<TBitmap> FSavedArea;
    AnsiString FName = "CalcObject";
    TCalcWindow* FOwner;
    TLCDDisplay* FLCD;
    AnsiString FDecimalSeparator;
    AnsiString FArgSeparator = ",";
    int FBrowse = 0; // 0 normal, 1 browsing (RPN and algebraic screens)
    int FCloseResult = 0;
};
