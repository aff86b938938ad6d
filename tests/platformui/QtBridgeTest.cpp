/*
 * Checks that SetStayOnTop sets and clears the stay-on-top hint on both the widget's flags and its
 * native window, before and after the window is shown. It must keep the frameless hint and must
 * neither hide nor move the window. A null widget is accepted and does nothing.
 */
#include "platform/QtBridge.h"

#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

TEST(StayOnTop, SetsTheHintInPlaceAndKeepsTheOtherFlags) {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    SetStayOnTop(&window, true); // before the native window exists
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window.setGeometry(40, 30, 120, 80);
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    // Off, on and off again checks both directions on a window that is already shown.
    for (bool onTop : {false, true, false}) {
        SetStayOnTop(&window, onTop);
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(window.isVisible()) << "the window must not be hidden";
        EXPECT_EQ(window.geometry(), QRect(40, 30, 120, 80));
    }
    SetStayOnTop(nullptr, true); // no window: nothing
}
