#pragma once
// The application object of a program and its exception box. No exception
// ends the program: one that leaves an event handler, a timer or a slot is
// caught where Qt delivers the event and shown as a message box, and the
// program goes on with the next event.

#include "platform/SysUtils.h"

#include <exception>
#include <functional>
#include <memory>

// The application's title: the caption of the exception box and of
// ShowMessage (and Qt's application display name).
void SetApplicationTitle(const AnsiString& title);
AnsiString ApplicationTitle();

// The exception box: the message of e through the message service
// (platform/Dialogs.h) with the error icon, captioned with the title.
void ShowException(const std::exception& e);

// Runs action; an exception that escapes it is shown by the exception box.
// True when action ran to its end.
bool HandleException(const std::function<void()>& action);

class TApplication {
public:
    // Makes the Qt application object (one per process; before any window)
    // whose event delivery shows escaping exceptions, and puts LC_NUMERIC
    // back to "C" after Qt has set it from the user's locale.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The message loop, until the last window closes or Terminate; returns
    // the exit code.
    int Run();
    void Terminate();

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};
