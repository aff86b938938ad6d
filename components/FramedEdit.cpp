#include "components/FramedEdit.h"

#include "platform/QtBridge.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

// ------------------------------------------------------------------ frame

TMyGraphic::TMyGraphic(QWidget* parent) : QWidget(parent) {}

void TMyGraphic::SetRoundSize(int size) {
    if (size == FRoundSize) return;
    FRoundSize = std::clamp(size, 0, 15);
    update();
}

void TMyGraphic::SetShadowSize(int size) {
    if (size == FShadowSize) return;
    FShadowSize = std::clamp(size, 0, 5);
    update();
}

void TMyGraphic::SetUnderline(bool on) {
    if (on == FUnderline) return;
    FUnderline = on;
    update();
}

void TMyGraphic::SetFrameEnabled(bool on) {
    if (on == FEnabled) return;
    FEnabled = on;
    update();
}

void TMyGraphic::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    update();
}

void TMyGraphic::PaintTo(TBitmap& bitmap) const {
    const int w = width(), h = height(), r = FRoundSize, s = FShadowSize;
    bitmap.SetSize(w, h);
    TCanvas& c = *bitmap.Canvas();
    // 1. and 2. The pen by the enabled state, the ground in the face colour.
    const TColor ink = FEnabled ? clBtnText : clGray;
    c.Pen.SetColor(ink);
    c.Brush.SetColor(clBtnFace);
    c.FillRect(TRect(0, 0, w, h));
    // 3. The shadow, 4. the face over it.
    if (s > 0) {
        c.Brush.SetColor(ink);
        c.RoundRect(s, s, w, h, r, r);
    }
    c.Brush.SetColor(FColor);
    c.RoundRect(0, 0, w - s, h - s, r, r);
    // 5. The underline: the first row below the inner edit.
    if (FUnderline) {
        c.MoveTo(3, h - 6);
        c.LineTo(w - 6, h - 6);
    }
}

void TMyGraphic::paintEvent(QPaintEvent*) {
    TBitmap picture;
    PaintTo(picture);
    QPainter(this).drawImage(0, 0, ToQImage(picture));
}

// ------------------------------------------------------------ framed edit

TFramedEdit::TFramedEdit(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit), FFrame(new TMyGraphic(this)) {
    setFocusPolicy(Qt::NoFocus); // TabStop false: the inner edit takes the tab
    FFrame->lower();
    FEdit->setParent(this);
    FEdit->setFrame(false);
    FEdit->setTextMargins(0, 0, 0, 0);
    FEdit->setContentsMargins(0, 0, 0, 0);
    FEdit->setFont(ToQFont(FFont));
    FEdit->installEventFilter(this);
    SetBounds(0, 0, 120, 23);
    SetColor(clWindow);
    SetEnabled(true);
}

void TFramedEdit::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    FEdit->setGeometry(3, 3, width - 7, height - 9);
    FFrame->setGeometry(0, 0, width, height);
}

void TFramedEdit::SetFocus() {
    setFocus();
    FEdit->setFocus();
}

AnsiString TFramedEdit::GetText() const {
    return FromQString(FEdit->text());
}

void TFramedEdit::SetText(const AnsiString& text) {
    if (text != GetText()) FEdit->setText(ToQString(text));
}

void TFramedEdit::SetFont(const TFont& font) {
    FFont.Assign(font);
    FEdit->setFont(ToQFont(FFont));
}

void TFramedEdit::SetCharCase(TEditCharCase charCase) {
    if (charCase == FCharCase) return;
    FCharCase = charCase;
    if (charCase == ecUpperCase) SetText(UpperCase(GetText()));
    if (charCase == ecLowerCase) SetText(LowerCase(GetText()));
    update();
}

void TFramedEdit::SetEnabled(bool on) {
    if (on == FEnabled) return;
    FEdit->setEnabled(on);
    FFrame->SetFrameEnabled(on);
    FEnabled = on;
    update();
}

void TFramedEdit::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    QPalette palette = FEdit->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    FEdit->setPalette(palette);
    FFrame->SetColor(color);
    update();
}

void TFramedEdit::SetPasswordChar(char c) {
    if (c == FPasswordChar) return;
    FPasswordChar = c;
    // Qt's style draws its own mask character for every password edit.
    FEdit->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
    update();
}

void TFramedEdit::DoOnEnter(QObject*) {
    if (FEdit && FEdit->isEnabled() && FEdit->isVisible()) FEdit->setFocus();
}

void TFramedEdit::DoOnKeyPress(QObject* sender, char& key) {
    if (OnKeyPress) OnKeyPress(sender, key);
}

// A typed character goes through the character case and OnKeyPress; one
// changed there is typed in its place, one set to 0 is swallowed.
bool TFramedEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FEdit || event->type() != QEvent::KeyPress) return false;
    const AnsiString typed = FromQString(static_cast<QKeyEvent*>(event)->text());
    if (typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 32) return false;
    char key = typed[0];
    if (FCharCase == ecUpperCase) key = UpCase(key);
    if (FCharCase == ecLowerCase) key = LoCase(key);
    DoOnKeyPress(FEdit, key);
    if (key == typed[0]) return false;
    if (key != 0) FEdit->insert(ToQString(AnsiString(1, key)));
    return true;
}
