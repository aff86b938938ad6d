#pragma once
// A private X server (Xvfb) for tests that need a real window system: it
// takes a display number it picks itself (-displayfd), so a test never meets
// the developer's display or a parallel run. Tests skip when Xvfb is absent.

#include <QProcessEnvironment>

#include <string>
#include <sys/types.h>
#include <vector>

class TXvfb {
public:
    TXvfb() = default;
    ~TXvfb() { Stop(); }
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    // The Xvfb program's path, empty when it is not installed.
    static std::string Program();
    // Starts the server with one screen of the given geometry and any extra
    // arguments (e.g. "-br" for a black root); true once it takes connections.
    bool Start(const std::string& screen = "1024x768x24",
               const std::vector<std::string>& extra = {});
    void Stop();
    // ":N" once started.
    const std::string& Display() const { return FDisplay; }

private:
    pid_t FPid = -1;
    std::string FDisplay;
};

// The grabbing side of a screenshot test, run as a program of its own on the
// private server: spec is "x,y,width,height,file"; the piece of the screen
// goes into file as a PNG. False when spec is malformed or the file can't be
// written.
bool GrabScreenPiece(const std::string& spec);

// The environment of a program the tests start on an X server as a user
// would: the xcb platform, its own config and runtime folders under root
// (which the caller makes), no leak report at its end, and nothing of the
// test's own session (no X authority, no Wayland display). The caller adds
// DISPLAY.
QProcessEnvironment XProgramEnvironment(const std::string& root);
