/*
 * Tests TTrayIcon through the QSystemTrayIcon it places as a direct child of the application
 * object. The offscreen platform has no tray, yet the hint and icon are still kept. Activations
 * sent on the Qt icon reach whichever callbacks are set. After the tray object is destroyed, an
 * activation on its still-living Qt icon calls nothing.
 */
#include "platformui/TrayIcon.h"
#include "platform/CodePage.h"
#include "platform/QtBridge.h"

#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

// The Qt icon behind the newest TTrayIcon.
QSystemTrayIcon* NewestQtIcon() {
    // Only direct children of the application whose object name is "TTrayIcon" count. The last one
    // in the list is taken as the newest, and null comes back when there is none.
    const auto icons = QCoreApplication::instance()->findChildren<QSystemTrayIcon*>(
        "TTrayIcon", Qt::FindDirectChildrenOnly);
    return icons.isEmpty() ? nullptr : icons.last();
}

} // namespace

TEST(TrayIcon, OffscreenDesktopHasNoTray) {
    EXPECT_FALSE(TTrayIcon::Available());
}

TEST(TrayIcon, KeepsHintAndIcon) {
    TTrayIcon tray;
    const AnsiString hint = Utf8ToAnsi("Kalkulačka VQ");
    tray.SetHint(hint);
    EXPECT_EQ(tray.Hint(), hint);

    EXPECT_FALSE(tray.HasIcon());
    // A file that does not exist loads nothing and leaves the tray without an icon.
    EXPECT_FALSE(tray.LoadIcon(ScratchDir("tray") + "/missing.bmp"));
    EXPECT_FALSE(tray.HasIcon());
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string file = ScratchDir("tray") + "/icon.bmp";
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    EXPECT_TRUE(tray.LoadIcon(file));
    EXPECT_TRUE(tray.HasIcon());

    TTrayIcon other;
    // SetTrayIconImage sets the icon from a QImage directly, with no file involved, and does not
    // make the icon visible.
    SetTrayIconImage(other, picture);
    EXPECT_TRUE(other.HasIcon());
    EXPECT_FALSE(other.Visible());
}

TEST(TrayIcon, ActivationsReachTheEvents) {
    TTrayIcon tray;
    QSystemTrayIcon* icon = NewestQtIcon();
    ASSERT_NE(icon, nullptr);
    // Unset events are skipped.
    emit icon->activated(QSystemTrayIcon::Trigger);

    int clicks = 0, doubleClicks = 0, menus = 0, menuX = -1, menuY = -1;
    tray.OnClick = [&] { ++clicks; };
    tray.OnDblClick = [&] { ++doubleClicks; };
    tray.OnPopupMenu = [&](int x, int y) {
        ++menus;
        menuX = x;
        menuY = y;
    };
    emit icon->activated(QSystemTrayIcon::Trigger);
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    emit icon->activated(QSystemTrayIcon::Context);
    // MiddleClick has no event of its own, so it must leave all three counters alone.
    emit icon->activated(QSystemTrayIcon::MiddleClick);
    // The Trigger emitted before the events were set counted nothing, so each counter ends at one.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(menus, 1);
    // The menu callback receives the cursor position as QCursor reports it, not a position carried
    // by the activation.
    EXPECT_EQ(QPoint(menuX, menuY), QCursor::pos());
}

// An activation that arrives after the tray object is gone must not call
// into it (the Qt icon is deleted later, by the event loop).
TEST(TrayIcon, NoEventAfterDestruction) {
    QPointer<QSystemTrayIcon> icon;
    int clicks = 0;
    {
        TTrayIcon tray;
        tray.OnClick = [&] { ++clicks; };
        icon = NewestQtIcon();
    }
    // This makes sure the emit below reaches a Qt icon that still exists, so a count of zero shows
    // the destroyed tray was cut off rather than that nothing was sent.
    ASSERT_FALSE(icon.isNull());
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(clicks, 0);
}
