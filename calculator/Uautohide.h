#pragma once
// Auto-hide: the window's one-second timer counts idle ticks, and once they
// pass the chosen limit the window hides to the tray. Input and activation
// set the count back to 0. "Off" never hides, however long the window idles.

class TAutoHide {
public:
    // The limit of "Off".
    static constexpr int Off = 99999;

    // Off1Click and the "30 sec." ... "10 min." items: a limit in ticks
    // (Off disarms the timer, any other limit arms it from 0).
    void SetLimit(int ticks);
    int Limit() const { return FLimit; }
    // A key, a click: the count starts again.
    void Reset() { FIdleTicks = 0; }
    // An activation, a tray click, the hot key: the count starts again and
    // the timer runs (unless the limit is Off).
    void Arm();
    // One timer tick; true when the window must hide now (the count went
    // past the limit), which also stops the timer and resets the count.
    bool Tick();

    int IdleTicks() const { return FIdleTicks; }
    // Whether the window's timer must run.
    bool Enabled() const { return FEnabled; }

private:
    int FIdleTicks = 0;
    int FLimit = Off;
    bool FEnabled = false;
};
