// The Qt form of the message service.

#include "platform/Dialogs.h"
#include "platform/QtBridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {

// The icon comes from the flags' second hex digit (mask 0xF0); any value not listed shows no icon.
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

// The button set comes from the low hex digit (mask 0x0F); any other value gives a single OK
// button.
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

// Maps the standard button that exec returns back to an ID answer; Ok and any other result read as
// IDOK.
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
        QMessageBox box(IconOf(flags), ToQString(caption), ToQString(text), ButtonsOf(flags));
        return AnswerOf(box.exec());
    }
    void ShowMessage(const AnsiString& text) override {
        // A plain message has no caption of its own, so it takes the application's display name.
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                        ToQString(text), QMessageBox::Ok);
        box.exec();
    }
    // QApplication::beep takes no tone or length, so both arguments are ignored.
    void Beep(unsigned, unsigned) override { QApplication::beep(); }
    // Blocks the calling thread for the time given.
    void Sleep(unsigned milliseconds) override { QThread::msleep(milliseconds); }
};

} // namespace

std::unique_ptr<TMessageService> CreateQtMessageService() {
    return std::make_unique<TQtMessageService>();
}
