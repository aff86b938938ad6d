// Auto-hide by idle timer ticks.

#include "calculator/Uautohide.h"

#include <gtest/gtest.h>

namespace {

// The tick (from 1) at which the window hides, 0 when it does not within limit.
int HidingTick(TAutoHide& hide, int limit) {
    for (int tick = 1; tick <= limit; ++tick)
        if (hide.Tick()) return tick;
    return 0;
}

} // namespace

TEST(AutoHide, TheLimitIsStrict) {
    struct Case {
        int Limit, Tick;
    };
    for (const Case& c : {Case{30, 31}, Case{60, 61}, Case{180, 181}, Case{600, 601}}) {
        TAutoHide hide;
        hide.SetLimit(c.Limit);
        EXPECT_TRUE(hide.Enabled());
        EXPECT_EQ(HidingTick(hide, 1000), c.Tick) << c.Limit;
        // Hiding stops the timer and starts the count again.
        EXPECT_FALSE(hide.Enabled());
        EXPECT_EQ(hide.IdleTicks(), 0);
        EXPECT_FALSE(hide.Tick());
    }
}

TEST(AutoHide, InputAndActivationStartTheCountAgain) {
    TAutoHide hide;
    hide.SetLimit(30);
    EXPECT_EQ(HidingTick(hide, 20), 0);
    hide.Reset();
    EXPECT_EQ(HidingTick(hide, 30), 0);
    hide.Arm();
    EXPECT_EQ(HidingTick(hide, 31), 31);
    // Once hidden, the tray click or the hot key arms it anew.
    hide.Arm();
    EXPECT_TRUE(hide.Enabled());
    EXPECT_EQ(HidingTick(hide, 31), 31);
}

// "Off" is a limit of 99999 ticks, which would hide the window after a day
// of idling when an activation runs the timer again.
TEST(AutoHide, OffNeverHides) {
    TAutoHide hide;
    EXPECT_EQ(hide.Limit(), TAutoHide::Off);
    hide.SetLimit(30);
    hide.SetLimit(TAutoHide::Off);
    EXPECT_FALSE(hide.Enabled());
    hide.Arm();
    EXPECT_FALSE(hide.Enabled());
    EXPECT_EQ(HidingTick(hide, 200000), 0);
    EXPECT_EQ(hide.IdleTicks(), 0);
}
