// The framed edit's geometry, clamps, key routing and its frame's picture.

#include "components/FramedEdit.h"

#include "platform/QtBridge.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TBitmap> Grab(QWidget& w) {
    auto b = std::make_unique<TBitmap>();
    FromQImage(w.grab().toImage(), *b);
    return b;
}

TEST(FramedEdit, Geometry) {
    TFramedEdit e;
    EXPECT_EQ(e.geometry(), QRect(0, 0, 120, 23));
    EXPECT_EQ(e.InnerEdit()->geometry(), QRect(3, 3, 113, 14));
    EXPECT_EQ(e.Frame()->geometry(), QRect(0, 0, 120, 23));
    e.SetBounds(5, 6, 200, 30);
    EXPECT_EQ(e.geometry(), QRect(5, 6, 200, 30));
    EXPECT_EQ(e.InnerEdit()->geometry(), QRect(3, 3, 193, 21));
    EXPECT_EQ(e.Frame()->geometry(), QRect(0, 0, 200, 30));
    // Its text fits the inner edit.
    EXPECT_LE(e.InnerEdit()->fontMetrics().height(), e.InnerEdit()->height());
}

TEST(FramedEdit, SizesAreClamped) {
    TFramedEdit e;
    struct TRow {
        int Round, Shadow, WantRound, WantShadow;
    } rows[] = {{40, 9, 15, 5}, {-3, -1, 0, 0}, {7, 3, 7, 3}};
    for (const TRow& r : rows) {
        e.SetRoundSize(r.Round);
        e.SetShadowSize(r.Shadow);
        EXPECT_EQ(e.GetRoundSize(), r.WantRound);
        EXPECT_EQ(e.GetShadowSize(), r.WantShadow);
    }
}

TEST(FramedEdit, FramePicture) {
    TFramedEdit e;
    e.SetColor(RGB(255, 255, 255));
    e.SetRoundSize(0);
    TBitmap b;
    e.Frame()->PaintTo(b);
    const TColor ink = ColorToRGB(clBtnText), face = ColorToRGB(clBtnFace);
    // The face's outline from (0, 0) to (W - S, H - S), the shadow beyond it.
    EXPECT_EQ(b.Pixels(0, 10), ink);
    EXPECT_EQ(b.Pixels(117, 10), ink);
    EXPECT_EQ(b.Pixels(118, 10), ink); // shadow
    EXPECT_EQ(b.Pixels(1, 22), face);  // beside the shadow, below the face
    EXPECT_EQ(b.Pixels(20, 8), clWhite);
    // The underline on the first row below the inner edit, up to W - 6.
    EXPECT_EQ(b.Pixels(3, 17), ink);
    EXPECT_EQ(b.Pixels(113, 17), ink);
    EXPECT_EQ(b.Pixels(114, 17), clWhite);
    EXPECT_EQ(b.Pixels(2, 17), clWhite);

    e.SetShadowSize(0);
    e.Frame()->PaintTo(b);
    EXPECT_EQ(b.Pixels(119, 10), ink); // the face's own outline now
    EXPECT_EQ(b.Pixels(20, 22), ink);

    e.SetEnabled(false);
    EXPECT_FALSE(e.InnerEdit()->isEnabled());
    e.Frame()->PaintTo(b);
    EXPECT_EQ(b.Pixels(0, 10), clGray);
    EXPECT_EQ(b.Pixels(3, 17), clGray);
    // What the window shows is the same picture.
    const auto grabbed = Grab(*e.Frame());
    EXPECT_EQ(grabbed->Pixels(0, 10), clGray);
}

TEST(FramedEdit, KeysReachOnKeyPressFromTheInnerEdit) {
    TFramedEdit e;
    QObject* sender = nullptr;
    e.OnKeyPress = [&](QObject* from, char& key) {
        sender = from;
        if (key == 'x') key = 0;
        if (key == 'a') key = 'b';
    };
    for (const char* text : {"x", "a", "c"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(e.InnerEdit(), &press);
    }
    EXPECT_EQ(sender, e.InnerEdit());
    EXPECT_EQ(e.GetText(), "bc");
    e.SetCharCase(ecUpperCase);
    EXPECT_EQ(e.GetText(), "BC");
}

} // namespace
