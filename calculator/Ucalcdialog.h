#pragma once
// Dialogs drawn on the LCD itself and worked with the calculator's keys and
// soft keys. A TCalcDialog is a screen that covers the LCD's text area with
// a framed title and a list of controls: static text (TCalcLabel), a
// one-line text field (TCalcEdit), a check box (TCalcCheckBox) and a
// left/right choice list (TCalcComboBox). One control has the focus and
// gets the keys first; Up and Down move the focus round the controls that
// can take it, CANCL and OK close the dialog.
//
// A dialog is made once and shown again and again: the main window calls
// Open and Activate each time, and the dialog closes itself on CANCL (close
// result 0) or OK (1). While shown it keeps the pixels it covers and puts
// them back when it closes. A text field edits in the LCD's input line,
// which the main window has kept aside and emptied before the dialog opened
// and brings back when control returns to the screen it belongs to. Its
// soft keys are its own: after it closed, the screen below sets its keys
// again in its Activate.
//
// Everything a dialog draws is clipped to the area it covers, in whole
// glyphs, so a control placed beyond a small LCD is not drawn at all and
// never draws over the soft keys.

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcobj.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TCalcDialog;

// Glyphs of the dialogs' controls and title.
constexpr int glComboRight = 16;  // the combo box's "more to the right" mark
constexpr int glComboLeft = 17;   // ... and "more to the left"
constexpr int glCheckOff = 26;    // check box, not ticked
constexpr int glCheckOn = 27;     // check box, ticked
constexpr int glDialogTitle = 30; // fills the title line on both sides

// The base of a dialog's controls. The position given is relative to the
// dialog's covered area; FX and FY are the control's place on the LCD.
class TCalcComponent {
public:
    TCalcComponent(int x, int y, TCalcDialog* dialog);
    virtual ~TCalcComponent() = default;
    TCalcComponent(const TCalcComponent&) = delete;
    TCalcComponent& operator=(const TCalcComponent&) = delete;

    virtual void Draw() = 0;
    // Sets code to 155 when the control used it.
    virtual void KeyPress(std::uint8_t& code) = 0;
    // A character typed in the ALPHA shift state; the base does nothing.
    virtual void InsertChar(int ch);
    // Ends an editing that is under way as CANCL would; the base has none.
    virtual void CancelEditing() {}

    // The height of the row it draws: one cell of its font.
    virtual int Height() const;

    int X() const { return FX; }
    int Y() const { return FY; }
    // Where the constructor placed it; the dialog may move it down (MoveTo)
    // when its rows would run into each other there.
    int PlacedY() const { return FPlacedY; }
    void MoveTo(int y) { FY = y; }
    bool Focusable() const { return FFocusable; }
    bool Focused() const { return FFocused; }
    void SetFocused(bool focused) { FFocused = focused; }
    bool Editing() const { return FEditing; }

protected:
    TLCDDisplay* FLCD;
    TCalcDialog* FDialog; // borrowed: the dialog owns its controls
    int FX;
    int FY;
    int FPlacedY;
    bool FEditing = false;
    bool FFocused = false;
    bool FFocusable = true;
};

// Static text in the mode font; never takes the focus.
class TCalcLabel : public TCalcComponent {
public:
    TCalcLabel(int x, int y, TCalcDialog* dialog, const AnsiString& text);
    void Draw() override;
    // A cell of the mode font.
    int Height() const override;
    void KeyPress(std::uint8_t& code) override;
    const AnsiString& Text() const { return FText; }

private:
    AnsiString FText;
};

// A one-line text field in the normal font. EDIT or Enter starts editing
// in the LCD's input line, OK or Enter accepts, CANCL brings the old text
// back. Keys that type into the field act only while it is being edited.
class TCalcEdit : public TCalcComponent {
public:
    TCalcEdit(int x, int y, TCalcDialog* dialog, const AnsiString& text);
    void Draw() override;
    void KeyPress(std::uint8_t& code) override;
    // Inserted at the input line's cursor while editing; refused (a beep)
    // otherwise.
    void InsertChar(int ch) override;
    void CancelEditing() override;
    const AnsiString& Text() const { return FText; }
    void SetText(const AnsiString& text) { FText = text; }

private:
    void StartEditing();
    void EndEditing(const AnsiString& text);
    // Types the text of a key into the input line; false for a code that
    // types nothing.
    bool TypeKey(std::uint8_t code);

    AnsiString FText;
    AnsiString FOldText; // the text before editing began
};

// A caption with a tick box in front; SELCT toggles it.
class TCalcCheckBox : public TCalcComponent {
public:
    TCalcCheckBox(int x, int y, TCalcDialog* dialog, const AnsiString& caption);
    void Draw() override;
    void KeyPress(std::uint8_t& code) override;
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked) { FChecked = checked; }
    const AnsiString& Caption() const { return FCaption; }

private:
    TRect BoxRect() const;

    AnsiString FCaption;
    bool FChecked = false;
};

// One item of a list at a time, chosen with Left and Right; arrow marks
// show on the sides where there are more items.
class TCalcComboBox : public TCalcComponent {
public:
    TCalcComboBox(int x, int y, TCalcDialog* dialog, const TStrings* items = nullptr);
    void Draw() override;
    void KeyPress(std::uint8_t& code) override;
    const TStrings& Items() const { return FItems; }
    void SetItems(const TStrings& items);
    // -1: no item chosen.
    int ItemIndex() const { return FItemIndex; }
    // An index outside the items chooses none.
    void SetItemIndex(int index);
    // The field as drawn: the item between its marks; empty with none chosen.
    AnsiString ShownText() const;

private:
    TStringList FItems;
    int FItemIndex = -1;
};

class TCalcDialog : public TCalcObject {
public:
    // Name "CalcDlg"; the title line is laid out for the LCD's width.
    TCalcDialog(const AnsiString& title, TCalcWindow* owner);
    ~TCalcDialog() override;

    // Takes a control; the first one added gets the focus.
    TCalcComponent* AddControl(std::unique_ptr<TCalcComponent> control);
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = control.get();
        AddControl(std::move(control));
        return raw;
    }

    // Focus moves round the focusable controls; each does nothing while no
    // control has the focus. A field that loses the focus while it is being
    // edited keeps its old text.
    void FocusNext();
    void FocusPrev();
    void FocusFirst();
    void FocusLast();

    // Soft keys EDIT, SELCT, CANCL, OK; the covered area and the input line
    // kept and cleared; the first focusable control focused; Redraw.
    void Activate() override;
    // Editing under way cancelled; the input line and the covered pixels
    // back; the dialog's soft keys cleared; closed.
    void Close() override;
    // The title line, then every control.
    void Redraw() override;
    void InsertChar(int ch) override;
    void KeyPress(std::uint8_t& code) override;
    void MenuCommand(int result) override;

    // ------------------------------------------------------------- state
    const AnsiString& Title() const { return FTitle; }
    // Top of the title line.
    int TitleY() const;
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TCalcComponent* Control(int index) const;
    int Focus() const { return FFocus; }
    // The covered area: from below the status row to above the soft keys.
    TRect CoveredRect() const { return TRect(FLeft, FTop, FRight, FBottom); }
    int Left() const { return FLeft; }
    int Top() const { return FTop; }

    // ------------------------------------------ drawing for the controls
    // The text's glyphs from (x, y) that fit whole in the covered area.
    void DrawText(int x, int y, const AnsiString& text, TLCDFont font);
    // The rectangles' parts inside the covered area.
    void ClearArea(const TRect& r);
    void InvertArea(const TRect& r);

private:
    // The controls' rows at their places when the fonts' cells fit there,
    // else one cell of the taller font and a pixel apart below the title,
    // in the same order.
    void LayOutRows();
    // Steps from the focus by step (+1 or -1), wrapping, to the next
    // focusable control; the focus stays when no other can take it.
    void StepFocus(int step);
    void SetFocus(int index);

    std::vector<std::unique_ptr<TCalcComponent>> FControls;
    int FFocus = -1;
    AnsiString FTitle;
    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    int FBottom = 0;
};
