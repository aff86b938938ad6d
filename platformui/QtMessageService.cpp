// The Qt form of the message service.

#include "platform/Dialogs.h"
#include "platform/QtBridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace {

// The window a message belongs to: the one in front (a modal dialog, the
// active window), else the program's first visible window. A message owned
// by it stands above it, a stay-on-top window included.
QWidget* MessageOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return w;
    return nullptr;
}

int ShowOwned(QMessageBox::Icon icon, const QString& caption, const QString& text,
              QMessageBox::StandardButtons buttons) {
    QWidget* owner = MessageOwner();
    // On the heap: an owner that goes while the message is open takes it.
    QPointer<QMessageBox> box = new QMessageBox(icon, caption, text, buttons, owner);
    // The stacking hint is the owner's, so no window manager puts the
    // message under a window that stays on top.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    const int answer = box->exec();
    delete box.data();
    return answer;
}

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(unsigned flags) {
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDOK;
    }
}

class TQtMessageService : public TMessageService {
public:
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override {
        return AnswerOf(
            ShowOwned(IconOf(flags), ToQString(caption), ToQString(text), ButtonsOf(flags)));
    }
    void ShowMessage(const AnsiString& text) override {
        ShowOwned(QMessageBox::NoIcon, QApplication::applicationDisplayName(), ToQString(text),
                  QMessageBox::Ok);
    }
    void Beep(unsigned, unsigned) override { QApplication::beep(); }
    void Sleep(unsigned milliseconds) override { QThread::msleep(milliseconds); }
};

} // namespace

std::unique_ptr<TMessageService> CreateQtMessageService() {
    return std::make_unique<TQtMessageService>();
}
