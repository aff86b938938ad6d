/*
 * Gives the lookup button its drawn icon, its search operator and its place beside an edit box,
 * and runs the lookup. Click takes the edit's text only when UseTextFromEdit is set, and calls
 * SetOperator so the dialog gets the operator of the current SearchKind. It then builds a
 * TDBSelector, places it on the screen and shows it through ExecDialog or exec. Only an accepted
 * dialog changes FReturnValue and the edit, and only then does OnSuccess run.
 */
#include "skineditor/DBSelectButton.h"

#include "platform/CodePage.h"
#include "platform/QtBridge.h"
#include "skineditor/DBSel2.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace {

// The glyphs are our own: a magnifier, a card, or both, drawn in code.
QIcon GlyphOf(TDBSelectorGlyphKind kind) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    // The card is drawn before the magnifier, so in MagnifyCard and LikeSAP the lens lies over it.
    if (kind == MagnifyCard || kind == Card || kind == LikeSAP) {
        p.setBrush(kind == LikeSAP ? QColor(255, 255, 200) : QColor(Qt::white));
        p.drawRect(1, 3, 10, 8);
        p.drawLine(3, 6, 9, 6);
        p.drawLine(3, 8, 7, 8);
    }
    if (kind == MagnifyCard || kind == Magnify || kind == LikeSAP) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(6, 5, 6, 6);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(11, 11, 14, 14);
    }
    return QIcon(pixmap);
}

} // namespace

TDBSelectButton::TDBSelectButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setIcon(GlyphOf(FGlyphKind));
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void TDBSelectButton::SetOperator() {
    static const char* const operators[] = {"START", "HAVE", "=", ">=", "<=", "<>"};
    // The clamp keeps the index inside the six-entry table: a kind value above 5 gives "<>".
    const int kind = std::clamp(int(SearchKind), 0, 5);
    FSearchOperator = operators[kind];
}

void TDBSelectButton::AssignEdit(QLineEdit* edit) {
    FAssignedEdit = edit;
    if (!edit) return;
    const QRect r = edit->geometry();
    // An edit at left 10, width 100 and height 20 puts the button at x 111, 20 by 20, one pixel
    // past the edit's right edge.
    setGeometry(r.left() + r.width() + 1, r.top(), r.height(), r.height());
}

void TDBSelectButton::SetGlyphKind(TDBSelectorGlyphKind kind) {
    FGlyphKind = kind;
    setIcon(GlyphOf(kind));
}

AnsiString TDBSelectButton::CaptionFor(const AnsiString& op) {
    if (op == "START") return Utf8ToAnsi("Znajdź zaczynające się na...");
    if (op == "HAVE") return Utf8ToAnsi("Znajdź zawierające...");
    return Utf8ToAnsi("Znajdź ") + op;
}

void TDBSelectButton::Click() {
    const AnsiString text =
        FAssignedEdit && UseTextFromEdit ? FromQString(FAssignedEdit->text()) : AnsiString();
    SetOperator();
    TDBSelector dialog(this, SearchIndex, text, FSQL, FDatabaseName, FSearchOperator, TestMode);
    // Below the button, right edges aligned, and on the screen.
    const QPoint at = mapToGlobal(QPoint(0, 0));
    // A button at x 500 and width 20 with a 400-wide dialog gives left 120; a negative result
    // falls back to the button's own left.
    int left = at.x() + width() - dialog.width();
    if (left < 0) left = at.x();
    int top = at.y() + height();
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // The max keeps clamp's upper bound from falling below its lower one, so a dialog larger
        // than the screen area sits at the area's left or top edge.
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() - dialog.width()));
        top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() - dialog.height()));
    }
    dialog.move(left, top);
    dialog.setWindowTitle(ToQString(CaptionFor(FSearchOperator)));
    const int result = ExecDialog ? ExecDialog(dialog) : dialog.exec();
    // A cancelled dialog leaves FReturnValue and the edit as they were.
    if (result != QDialog::Accepted) return;
    FReturnValue = dialog.Value();
    if (FAssignedEdit) {
        FAssignedEdit->setText(ToQString(FReturnValue));
        FAssignedEdit->setFocus();
    }
    if (OnSuccess) OnSuccess();
}
