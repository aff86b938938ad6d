/*
 * Keeps the idle count of the auto-hide timer and reports the one tick that passes the limit.
 */
#include "calculator/Uautohide.h"

void TAutoHide::SetLimit(int ticks) {
    FLimit = ticks;
    FIdleTicks = 0;
    FEnabled = ticks != Off;
}

void TAutoHide::Arm() {
    FIdleTicks = 0;
    FEnabled = FLimit != Off;
}

bool TAutoHide::Tick() {
    if (!FEnabled || FLimit == Off) return false;
    ++FIdleTicks;
    // With a limit of 30, ticks 1 to 30 return false and the 31st hides.
    if (FIdleTicks <= FLimit) return false;
    FEnabled = false;
    FIdleTicks = 0;
    return true;
}
