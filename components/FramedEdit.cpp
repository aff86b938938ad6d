#include "components/FramedEdit.h"

#include "platform/QtBridge.h"

#include "platform/VirtualKeys.h"

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

#include <algorithm>

// ------------------------------------------------------------------ frame

TMyGraphic::TMyGraphic(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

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

namespace {

QString Cased(const QString& text, TEditCharCase charCase) {
    if (charCase == ecUpperCase) return text.toUpper();
    if (charCase == ecLowerCase) return text.toLower();
    return text;
}

// Puts what is typed, pasted or dropped in the inner edit into its case.
class TCaseValidator : public QValidator {
public:
    TCaseValidator(const TEditCharCase& charCase, QObject* parent)
        : QValidator(parent), FCharCase(charCase) {}
    State validate(QString& input, int& pos) const override {
        input = Cased(input, FCharCase);
        pos = std::min(pos, static_cast<int>(input.size()));
        return Acceptable;
    }

private:
    const TEditCharCase& FCharCase;
};

// The Qt key of a character that OnKeyPress put in place of the typed one.
int QtKeyOfChar(char key) {
    switch (key) {
    case '\b':
        return Qt::Key_Backspace;
    case '\r':
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    default:
        return Qt::Key_unknown; // the edit types it by its text
    }
}

// Focus that moves to a popup or comes back with the window stays in the
// framed edit as far as its form is concerned.
bool MovesFocus(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

TFramedEdit::TFramedEdit(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit), FFrame(new TMyGraphic(this)) {
    setFocusPolicy(Qt::NoFocus); // TabStop false: the inner edit takes the tab
    setMouseTracking(true);      // OnMouseMove without a button held, too
    setAcceptDrops(true);
    FFrame->lower();
    FEdit->setParent(this);
    FEdit->setFrame(false);
    FEdit->setTextMargins(0, 0, 0, 0);
    FEdit->setContentsMargins(0, 0, 0, 0);
    FEdit->setValidator(new TCaseValidator(FCharCase, FEdit));
    FEdit->installEventFilter(this);
    FFont.OnChange = [this] { ApplyFont(); };
    ApplyFont();
    SetBounds(0, 0, 120, 23);
    SetColor(clWindow);
    SetEnabled(true);
}

TFramedEdit::~TFramedEdit() {
    FFont.OnChange = nullptr;
}

void TFramedEdit::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    PlaceChildren(); // a hidden widget hears of its new size only when shown
}

void TFramedEdit::PlaceChildren() {
    FEdit->setGeometry(3, 3, width() - 7, height() - 9);
    FFrame->setGeometry(0, 0, width(), height());
}

void TFramedEdit::resizeEvent(QResizeEvent*) {
    PlaceChildren();
}

QSize TFramedEdit::sizeHint() const {
    return QSize(120, 23);
}

void TFramedEdit::SetFocus() {
    setFocus();
    FEdit->setFocus();
}

AnsiString TFramedEdit::GetText() const {
    return FromQString(FEdit->text());
}

void TFramedEdit::SetText(const AnsiString& text) {
    const QString cased = Cased(ToQString(text), FCharCase);
    if (cased != FEdit->text()) FEdit->setText(cased);
}

void TFramedEdit::SetFont(const TFont& font) {
    FFont.Assign(font);
}

// The font and its colour; a disabled edit keeps the style's grey text.
void TFramedEdit::ApplyFont() {
    FEdit->setFont(ToQFont(FFont));
    QPalette palette = FEdit->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, ToQColor(FFont.Color()));
    FEdit->setPalette(palette);
}

void TFramedEdit::SetCharCase(TEditCharCase charCase) {
    if (charCase == FCharCase) return;
    FCharCase = charCase;
    const QString cased = Cased(FEdit->text(), FCharCase);
    if (cased != FEdit->text()) FEdit->setText(cased);
    update();
}

// The state set by Qt's setEnabled on the framed edit itself, whatever its
// parent's.
bool TFramedEdit::GetEnabled() const {
    return !testAttribute(Qt::WA_ForceDisabled);
}

// Qt passes the state on to the inner edit; changeEvent to the frame.
void TFramedEdit::SetEnabled(bool on) {
    if (on == GetEnabled()) return;
    setEnabled(on);
    update();
}

void TFramedEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) FFrame->SetFrameEnabled(isEnabled());
    QWidget::changeEvent(event);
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

// --------------------------------------------------- the inner edit's events

bool TFramedEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FEdit || FRetyping) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return FilterKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return FilterFocus(static_cast<QFocusEvent*>(event));
    default:
        return false;
    }
}

// OnKeyDown or OnKeyUp first; a key pressed and not swallowed there goes on
// to OnKeyPress with the character it types.
bool TFramedEdit::FilterKey(QKeyEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    const TKeyEvent& handler = press ? OnKeyDown : OnKeyUp;
    if (handler) {
        int key = VirtualKeyOfQtKey(event->key(), static_cast<int>(event->modifiers()));
        handler(FEdit, key, ShiftStateOf(event->modifiers(), QApplication::mouseButtons()));
        if (key == 0) return true;
    }
    return press && FilterTypedChar(event);
}

// The character typed (Tab moves the focus and Delete types nothing, as
// under Windows); one changed by OnKeyPress is typed in its place, one set
// to 0 is swallowed.
bool TFramedEdit::FilterTypedChar(QKeyEvent* event) {
    const AnsiString typed = FromQString(event->text());
    if (typed.size() != 1 || typed[0] == '\t' || typed[0] == '\x7f') return false;
    char key = typed[0];
    DoOnKeyPress(FEdit, key);
    if (key == typed[0]) return false;
    if (key == 0) return true;
    QKeyEvent retyped(QEvent::KeyPress, QtKeyOfChar(key), Qt::NoModifier,
                      ToQString(AnsiString(1, key)));
    FRetyping = true;
    QApplication::sendEvent(FEdit, &retyped);
    FRetyping = false;
    return true;
}

bool TFramedEdit::FilterFocus(QFocusEvent* event) {
    if (!MovesFocus(event->reason())) return false;
    const TNotifyEvent& handler = event->gotFocus() ? OnEnter : OnExit;
    if (handler) handler(this);
    return false;
}

// ------------------------------------------------------ the framed edit's own

void TFramedEdit::mousePressEvent(QMouseEvent* event) {
    FClicked = event->button() == Qt::LeftButton;
    const QPoint at = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateOf(event), at.x(), at.y());
}

// A double click reports itself, then its press (with ssDouble); its
// release is no second click.
void TFramedEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    FClicked = false;
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
    const QPoint at = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateOf(event), at.x(), at.y());
}

void TFramedEdit::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, ShiftStateOf(event), at.x(), at.y());
}

void TFramedEdit::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool click = FClicked && event->button() == Qt::LeftButton && rect().contains(at);
    FClicked = false;
    if (OnMouseUp)
        OnMouseUp(this, MouseButtonOf(event->button()), ShiftStateOf(event), at.x(), at.y());
    if (click && OnClick) OnClick(this);
}

namespace {

// OnDragOver's answer for a drag at a point; taken only while one is hooked.
void OfferDrag(TFramedEdit* edit, QDropEvent* event, TDragState state) {
    bool accept = static_cast<bool>(edit->OnDragOver);
    const QPoint at = event->position().toPoint();
    if (accept) edit->OnDragOver(edit, event->source(), at.x(), at.y(), state, accept);
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace

void TFramedEdit::dragEnterEvent(QDragEnterEvent* event) {
    OfferDrag(this, event, dsDragEnter);
}

void TFramedEdit::dragMoveEvent(QDragMoveEvent* event) {
    OfferDrag(this, event, dsDragMove);
}

void TFramedEdit::dragLeaveEvent(QDragLeaveEvent*) {
    const QPoint at = mapFromGlobal(QCursor::pos());
    bool accept = false;
    if (OnDragOver) OnDragOver(this, nullptr, at.x(), at.y(), dsDragLeave, accept);
}

void TFramedEdit::dropEvent(QDropEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnDragDrop) OnDragDrop(this, event->source(), at.x(), at.y());
    event->acceptProposedAction();
}
