#include "calculator/Ucalcdialog.h"

#include "calculator/Ucalcalg.h"

#include "platform/Dialogs.h"
#include "skin/Uactions.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

// ---------------------------------------------------------- TCalcComponent

TCalcComponent::TCalcComponent(int x, int y, TCalcDialog* dialog)
    : FLCD(dialog ? dialog->GetLCD() : nullptr), FDialog(dialog),
      FX(x + (dialog ? dialog->Left() : 0)), FY(y + (dialog ? dialog->Top() : 0)), FPlacedY(FY) {}

void TCalcComponent::InsertChar(int) {}

int TCalcComponent::Height() const {
    return FLCD ? FLCD->CellHeight() : 0;
}

// -------------------------------------------------------------- TCalcLabel

TCalcLabel::TCalcLabel(int x, int y, TCalcDialog* dialog, const AnsiString& text)
    : TCalcComponent(x, y, dialog), FText(text) {
    FFocusable = false;
}

void TCalcLabel::Draw() {
    FDialog->DrawText(FX, FY, FText, lfMode);
}

void TCalcLabel::KeyPress(std::uint8_t&) {}

int TCalcLabel::Height() const {
    return FLCD ? FLCD->ModeFont().GlyphHeight() : 0;
}

// --------------------------------------------------------------- TCalcEdit

TCalcEdit::TCalcEdit(int x, int y, TCalcDialog* dialog, const AnsiString& text)
    : TCalcComponent(x, y, dialog), FText(text) {}

void TCalcEdit::Draw() {
    const int w = FLCD->CellWidth();
    const int h = FLCD->CellHeight();
    // To the LCD's edge: a text longer than the field is inverted up to the
    // last column, which a shorter text must clear again.
    FDialog->ClearArea(TRect(FX, FY, FLCD->Width(), FY + h));
    FDialog->DrawText(FX, FY, FText, lfNormal);
    if (FFocused)
        FDialog->InvertArea(TRect(FX, FY, FX + static_cast<int>(FText.size()) * w, FY + h));
}

void TCalcEdit::StartEditing() {
    FEditing = true;
    FOldText = FText;
    FLCD->SetInputBuffer(FText);
    FLCD->BufferCursorEnd();
    FLCD->ShowInputBuffer();
}

void TCalcEdit::EndEditing(const AnsiString& text) {
    FText = text;
    FEditing = false;
    Draw();
    FLCD->SetInputBuffer(AnsiString());
    FLCD->SetLine(0, AnsiString(), taLeftJustify, 0);
}

bool TCalcEdit::TypeKey(std::uint8_t code) {
    // The keys type what they type on the algebraic input line, brackets
    // included.
    AnsiString text;
    int back = 0;
    if (!InputLineKeyText(code, text, back)) return false;
    FLCD->InsertToBuffer(text);
    if (back > 0) FLCD->BufferCursorLeft(back);
    return true;
}

void TCalcEdit::KeyPress(std::uint8_t& code) {
    if (!FEditing) {
        // Only starting to edit: anything else typed here goes back to the
        // window, which refuses it, instead of into a line nobody edits.
        if (code != acEnter && code != acEdit) return;
        StartEditing();
    } else if (code == acEnter || code == acOK) {
        EndEditing(FLCD->InputBuffer());
    } else if (code == acCancel) {
        EndEditing(FOldText);
    } else if (code == acLeft) {
        FLCD->BufferCursorLeft(1);
    } else if (code == acRight) {
        FLCD->BufferCursorRight(1);
    } else if (code == acBackSpace) {
        FLCD->DeleteFromBuffer(1);
    } else if (code != acPlot && !TypeKey(code)) {
        return;
    }
    code = acNone;
}

void TCalcEdit::CancelEditing() {
    if (FEditing) EndEditing(FOldText);
}

void TCalcEdit::InsertChar(int ch) {
    if (!FEditing) {
        Beep(1500, 30);
        return;
    }
    FLCD->InsertToBuffer(AnsiString(1, static_cast<char>(ch)));
}

// ----------------------------------------------------------- TCalcCheckBox

TCalcCheckBox::TCalcCheckBox(int x, int y, TCalcDialog* dialog, const AnsiString& caption)
    : TCalcComponent(x, y, dialog), FCaption(caption) {}

TRect TCalcCheckBox::BoxRect() const {
    const int width =
        static_cast<int>(FCaption.size()) * FLCD->ModeFont().GlyphWidth() + FLCD->CellWidth();
    return TRect(FX, FY, FX + width, FY + FLCD->CellHeight());
}

void TCalcCheckBox::Draw() {
    const TRect box = BoxRect();
    FDialog->ClearArea(box);
    const char glyph = static_cast<char>(FChecked ? glCheckOn : glCheckOff);
    FDialog->DrawText(FX, FY, AnsiString(1, glyph), lfNormal);
    const int dy = (FLCD->CellHeight() - FLCD->ModeFont().GlyphHeight()) / 2;
    FDialog->DrawText(FX + FLCD->CellWidth(), FY + dy, FCaption, lfMode);
    if (FFocused) FDialog->InvertArea(box);
}

void TCalcCheckBox::KeyPress(std::uint8_t& code) {
    if (code != acSelect) return;
    FChecked = !FChecked;
    Draw();
    code = acNone;
}

// ----------------------------------------------------------- TCalcComboBox

TCalcComboBox::TCalcComboBox(int x, int y, TCalcDialog* dialog, const TStrings* items)
    : TCalcComponent(x, y, dialog) {
    if (items) FItems.Assign(*items);
}

void TCalcComboBox::SetItems(const TStrings& items) {
    FItems.Assign(items);
    SetItemIndex(FItemIndex);
}

void TCalcComboBox::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < FItems.Count() ? index : -1;
}

AnsiString TCalcComboBox::ShownText() const {
    if (FItemIndex < 0) return AnsiString();
    size_t width = 0;
    for (const AnsiString& item : FItems)
        width = std::max(width, item.size());
    AnsiString item = FItems[FItemIndex];
    item.resize(width, ' ');
    // No mark on a side with nothing more to choose (a single item has
    // neither).
    const char left = FItemIndex == 0 ? ' ' : static_cast<char>(glComboLeft);
    const char right = FItemIndex == FItems.Count() - 1 ? ' ' : static_cast<char>(glComboRight);
    return left + item + right;
}

void TCalcComboBox::Draw() {
    const AnsiString text = ShownText();
    const int w = FLCD->CellWidth();
    // Glyphs draw their ink only: the choice before, its marks and its bar
    // go first.
    FDialog->ClearArea(Bounds(FX, FY, static_cast<int>(text.size()) * w, FLCD->CellHeight()));
    FDialog->DrawText(FX, FY, text, lfNormal);
    if (!FFocused || text.empty()) return;
    const int length = static_cast<int>(text.size()) - 2;
    FDialog->InvertArea(Bounds(FX + w, FY, length * w, FLCD->CellHeight()));
}

void TCalcComboBox::KeyPress(std::uint8_t& code) {
    if (code != acLeft && code != acRight) return;
    if (code == acLeft && FItemIndex > 0) {
        --FItemIndex;
        Draw();
    } else if (code == acRight && FItemIndex < FItems.Count() - 1) {
        ++FItemIndex;
        Draw();
    }
    code = acNone;
}

// ------------------------------------------------------------- TCalcDialog

TCalcDialog::TCalcDialog(const AnsiString& title, TCalcWindow* owner) : TCalcObject(owner) {
    FName = "CalcDlg";
    // 1. The title between square brackets, centred by title marks; an LCD
    //    without a mode font has no columns, a long title no marks.
    const int glyph = FLCD ? FLCD->ModeFont().GlyphWidth() : 0;
    const int columns = glyph > 0 ? FLCD->Width() / glyph : 0;
    //    The marks keep a blank cell from the brackets, which they would
    //    otherwise run into.
    const int k = std::max((columns - static_cast<int>(title.size()) - 2) / 2, 0);
    const AnsiString marks(static_cast<size_t>(std::max(k - 1, 0)),
                           static_cast<char>(glDialogTitle));
    const AnsiString gap = k > 0 ? " " : "";
    FTitle = marks + gap + "[" + title + "]" + gap + marks;
    // 2. The covered area: the text area between the status and soft-key rows.
    if (FLCD) {
        FTop = FLCD->UpRowSize() + 1;
        FRight = FLCD->Width();
        FBottom = FLCD->Height() - FLCD->DownRowSize();
    }
}

TCalcDialog::~TCalcDialog() = default;

TCalcComponent* TCalcDialog::AddControl(std::unique_ptr<TCalcComponent> control) {
    TCalcComponent* raw = control.get();
    FControls.push_back(std::move(control));
    if (FControls.size() == 1) FFocus = 0;
    return raw;
}

TCalcComponent* TCalcDialog::Control(int index) const {
    return index >= 0 && index < ControlCount() ? FControls[index].get() : nullptr;
}

void TCalcDialog::LayOutRows() {
    if (!FLCD) return;
    // 1. The rows at the places given: a control placed less than the
    //    smaller font's height from the one before shares its row.
    struct TRow {
        std::vector<TCalcComponent*> Controls;
        int Top;
        int Bottom;
    };
    const int titleHeight = FLCD->ModeFont().GlyphHeight();
    const int near = std::min(FLCD->CellHeight(), titleHeight);
    std::vector<TRow> rows;
    for (const auto& owned : FControls) {
        TCalcComponent* c = owned.get();
        c->MoveTo(c->PlacedY());
        const int top = c->PlacedY();
        const int bottom = top + c->Height();
        TRow* last = rows.empty() ? nullptr : &rows.back();
        if (last && std::abs(top - last->Controls.back()->PlacedY()) < near) {
            last->Controls.push_back(c);
            last->Top = std::min(last->Top, top);
            last->Bottom = std::max(last->Bottom, bottom);
        } else {
            rows.push_back({{c}, top, bottom});
        }
    }
    // 2. They stay when each clears the one above (a row the LCD has no room
    //    for is cut off either way).
    int above = TitleY() + titleHeight;
    bool fits = true;
    for (const TRow& row : rows) {
        fits = fits && row.Top >= above;
        above = row.Bottom;
    }
    if (fits) return;
    // 3. Otherwise a row's height apart, each control centred in its row;
    //    the pixel between two rows gives way where the text area is short.
    const int cell = std::max(FLCD->CellHeight(), titleHeight);
    int top = TitleY() + titleHeight + 1;
    const int n = static_cast<int>(rows.size());
    const int room = FLCD->Height() - FLCD->DownRowSize() - top;
    const int gap = n * cell + (n - 1) <= room ? 1 : 0;
    for (const TRow& row : rows) {
        for (TCalcComponent* c : row.Controls)
            c->MoveTo(top + (cell - c->Height()) / 2);
        top += cell + gap;
    }
}

// ------------------------------------------------------------------ focus

void TCalcDialog::SetFocus(int index) {
    if (FFocus >= 0 && FFocus != index) {
        // A field left half edited would later take whatever the input
        // line then holds.
        FControls[FFocus]->CancelEditing();
        FControls[FFocus]->SetFocused(false);
    }
    FFocus = index;
    if (FFocus >= 0) FControls[FFocus]->SetFocused(true);
}

void TCalcDialog::StepFocus(int step) {
    if (FFocus < 0) return;
    const int n = ControlCount();
    for (int i = 1; i <= n; ++i) {
        const int index = ((FFocus + step * i) % n + n) % n;
        if (FControls[index]->Focusable()) {
            SetFocus(index);
            return;
        }
    }
}

void TCalcDialog::FocusNext() {
    StepFocus(1);
}

void TCalcDialog::FocusPrev() {
    StepFocus(-1);
}

void TCalcDialog::FocusFirst() {
    if (FFocus < 0) return;
    int index = 0;
    while (index < ControlCount() && !FControls[index]->Focusable())
        ++index;
    SetFocus(index < ControlCount() ? index : -1);
}

void TCalcDialog::FocusLast() {
    if (FFocus < 0) return;
    int index = ControlCount() - 1;
    while (index >= 0 && !FControls[index]->Focusable())
        --index;
    SetFocus(index);
}

// ----------------------------------------------------- screen operations

void TCalcDialog::Activate() {
    // The keys are the dialog's own; the screen below sets its keys again
    // when it is activated after the dialog closed.
    SetSoftKey(1, "EDIT", acEdit);
    SetSoftKey(2, "SELCT", acSelect);
    ClearSoftKey(3);
    ClearSoftKey(4);
    SetSoftKey(5, "CANCL", acCancel);
    SetSoftKey(6, "OK", acOK);
    if (!FControls.empty() && FLCD && !HasSavedArea()) {
        LayOutRows();
        SaveArea(CoveredRect());
        FLCD->ClearRect(CoveredRect());
        FocusFirst();
    }
    Redraw();
}

void TCalcDialog::Close() {
    for (const auto& control : FControls)
        control->CancelEditing();
    if (FLCD && HasSavedArea()) RestoreArea(CoveredRect());
    for (int i = 1; i <= 6; ++i)
        ClearSoftKey(i);
    TCalcObject::Close();
}

int TCalcDialog::TitleY() const {
    return FTop + 1;
}

void TCalcDialog::Redraw() {
    if (!FLCD) return;
    DrawText(0, TitleY(), FTitle, lfMode);
    for (const auto& control : FControls)
        control->Draw();
}

void TCalcDialog::InsertChar(int ch) {
    if (FFocus >= 0) FControls[FFocus]->InsertChar(ch);
}

void TCalcDialog::KeyPress(std::uint8_t& code) {
    // 1. Consumed already.
    if (code == acNone) return;
    // 2.-4. The soft keys act with their codes; the focused control first.
    std::uint8_t c = TranslateSoftKey(code);
    if (FFocus >= 0) FControls[FFocus]->KeyPress(c);
    if (c == acNone) {
        code = acNone;
        return;
    }
    // 5. The dialog's own keys; any other goes back as it arrived.
    switch (c) {
    case acCancel:
        FCloseResult = 0;
        Close();
        break;
    case acOK:
        FCloseResult = 1;
        Close();
        break;
    case acUp:
        FocusPrev();
        break;
    case acDown:
        FocusNext();
        break;
    case acFirstControl:
        FocusFirst();
        break;
    case acLastControl:
        FocusLast();
        break;
    default:
        return;
    }
    // 6.
    if (!FClosed) Redraw();
    code = acNone;
}

void TCalcDialog::MenuCommand(int) {}

// ---------------------------------------------------------------- drawing

void TCalcDialog::DrawText(int x, int y, const AnsiString& text, TLCDFont font) {
    if (!FLCD || text.empty()) return;
    const TFontImage& image = font == lfNormal ? FLCD->NormalFont() : FLCD->ModeFont();
    const int w = image.GlyphWidth();
    if (w <= 0 || x < FLeft || y < FTop || y + image.GlyphHeight() > FBottom) return;
    const int fit = std::min(static_cast<int>(text.size()), (FRight - x) / w);
    if (fit > 0) FLCD->TextOutA(x, y, text.substr(0, static_cast<size_t>(fit)), font);
}

void TCalcDialog::ClearArea(const TRect& r) {
    const TRect area = IntersectRect(r, CoveredRect());
    if (FLCD && !area.IsEmpty()) FLCD->ClearRect(area);
}

void TCalcDialog::InvertArea(const TRect& r) {
    const TRect area = IntersectRect(r, CoveredRect());
    if (FLCD && !area.IsEmpty()) FLCD->InverseRect(area);
}
