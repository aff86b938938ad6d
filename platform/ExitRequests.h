#pragma once
// The ways a program is asked to end other than by closing its window:
// SIGTERM, SIGHUP and SIGINT (a kill, a closed terminal, Ctrl+C in the
// terminal that started it, a logout that signals), the end of the desktop
// session, and the end of the display connection. Each signal reaches the
// program as a call on the event loop: the signal handler does nothing but
// write one byte to a pipe, which the loop reads.

#include <functional>
#include <memory>

class TExitRequests {
public:
    // After the application object; one at a time. Sets the handlers of
    // SIGTERM, SIGHUP and SIGINT ...
    TExitRequests();
    // ... and puts the former ones back.
    ~TExitRequests();
    TExitRequests(const TExitRequests&) = delete;
    TExitRequests& operator=(const TExitRequests&) = delete;

    // Ends the program at once by the default action of the latest of those
    // signals (SIGTERM before any), as if it had not been caught: for a
    // second signal while the first one's close waits on the user.
    [[noreturn]] void EndBySignal();

    // SIGTERM, SIGHUP or SIGINT arrived: end as the user would (close the
    // window).
    std::function<void()> OnSignal;
    // The session manager asks for the program's data to be saved now: the
    // session may end without any further call.
    std::function<void()> OnSessionEnd;
    // The process is ending by exit() while this object lives: the display
    // connection broke, and the window system's layer ends the program from
    // inside the event loop, so no close follows. Called at most once, from
    // the exit handlers: it may not show anything nor wait for events.
    std::function<void()> OnAbruptEnd;

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};
