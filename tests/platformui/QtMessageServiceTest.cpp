// The Qt form of the message service: whose window a message is.

#include "platform/Dialogs.h"
#include "platform/QtBridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// What the open message was, read from inside its own loop, which it then
// leaves.
struct TSeenMessage {
    bool Seen = false;
    QWidget* Parent = nullptr;
    QWindow* TransientParent = nullptr;
    bool StaysOnTop = false;
};

TSeenMessage ShowAndLook(const std::function<void()>& show) {
    TSeenMessage seen;
    QTimer::singleShot(0, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            seen.Seen = true;
            seen.Parent = box->parentWidget();
            seen.TransientParent =
                box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            seen.StaysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->done(QMessageBox::Ok);
        }
    });
    show();
    return seen;
}

// A message shown while a stay-on-top window was up had no owner: it opened
// behind the window, half hidden under it.
TEST(QtMessageService, AMessageIsOwnedByTheWindowAndStandsAboveIt) {
    const auto service = CreateQtMessageService();
    const std::function<void()> shows[] = {
        [&service] { service->MessageBox("damaged", "Error!", MB_ICONERROR); },
        [&service] { service->ShowMessage("said"); },
    };
    for (const bool onTop : {true, false}) {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(40, 30, 200, 300);
        SetStayOnTop(&window, onTop);
        window.show();
        for (const auto& show : shows) {
            SCOPED_TRACE(onTop ? "stay on top" : "not on top");
            const TSeenMessage seen = ShowAndLook(show);
            ASSERT_TRUE(seen.Seen);
            EXPECT_EQ(seen.Parent, &window);
            EXPECT_EQ(seen.TransientParent, window.windowHandle());
            EXPECT_EQ(seen.StaysOnTop, onTop);
        }
    }
    // With no window up, a message is its own.
    const TSeenMessage alone = ShowAndLook(shows[0]);
    ASSERT_TRUE(alone.Seen);
    EXPECT_EQ(alone.Parent, nullptr);
}

} // namespace
