#pragma once
// The ways a program is asked to end other than by closing its window:
// SIGTERM and SIGHUP (a kill, a closed terminal, a logout that signals) and
// the end of the desktop session. Each reaches the program as a call on the
// event loop: the signal handler does nothing but write one byte to a pipe,
// which the loop reads.

#include <functional>
#include <memory>

class TExitRequests {
public:
    // After the application object; one at a time. Sets the handlers of
    // SIGTERM and SIGHUP ...
    TExitRequests();
    // ... and puts the former ones back.
    ~TExitRequests();
    TExitRequests(const TExitRequests&) = delete;
    TExitRequests& operator=(const TExitRequests&) = delete;

    // SIGTERM or SIGHUP arrived: end as the user would (close the window).
    std::function<void()> OnSignal;
    // The session manager asks for the program's data to be saved now: the
    // session may end without any further call.
    std::function<void()> OnSessionEnd;

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};
