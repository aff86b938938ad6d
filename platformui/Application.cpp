#include "platformui/Application.h"

#include "platform/Dialogs.h"
#include "platform/QtBridge.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <clocale>

namespace {

AnsiString gTitle;

// Qt delivers every event through notify, so this one place catches what
// any handler lets escape, as the class library's message loop did.
class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        bool result = true; // an event whose handler failed counts as handled
        HandleException([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

} // namespace

void SetApplicationTitle(const AnsiString& title) {
    gTitle = title;
    QGuiApplication::setApplicationDisplayName(ToQString(title));
}

AnsiString ApplicationTitle() {
    return gTitle;
}

void ShowException(const std::exception& e) {
    MessageBox(e.what(), ApplicationTitle(), MB_OK | MB_ICONERROR);
}

bool HandleException(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) { // Exception and the standard library's
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
    return false;
}

class TApplication::TImpl {
public:
    TImpl(int& argc, char** argv) : App(argc, argv) {}
    TGuardedApplication App;
};

TApplication::TApplication(int& argc, char** argv) : FImpl(std::make_unique<TImpl>(argc, argv)) {
    std::setlocale(LC_NUMERIC, "C");
}

TApplication::~TApplication() = default;

int TApplication::Run() {
    return QApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}
