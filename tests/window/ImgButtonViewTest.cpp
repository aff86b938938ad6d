/*
 * Tests TImgButtonView, a Qt widget placed on a form that shows a TImgButton reached through
 * Button(). The tests drive the button's own setters and check that the widget follows them. It
 * takes the button's bounds as its geometry and paints the button's bitmap, or nothing at all when
 * there is none. It mirrors the button's visible and enabled flags. Mouse events sent to the
 * widget reach the button's pressed state and its OnClick.
 */
#include "window/ImgButtonView.h"

#include "tests/calculator/ButtonSkin.h"

#include "platform/QtBridge.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointF>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The release reports no buttons still held, while a press or move reports the given button as
// held. sendEvent delivers the event at once, so the caller can check the button's state on the
// next line.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPointF at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// A form that paints itself in one colour.
class TColouredForm : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        // One distinctive colour, so that any pixel of the form can be told apart from a pixel
        // drawn by the button.
        QPainter(this).fillRect(event->rect(), QColor(1, 200, 3));
    }
};

} // namespace

// Without a picture the button draws nothing: the form shows through it,
// and it covers the form again once it has one.
TEST(ImgButtonView, WithoutAPictureTheFormShowsThrough) {
    TColouredForm form;
    form.resize(100, 100);
    auto* view = new TImgButtonView(&form);
    TImgButton& b = view->Button();
    b.SetBounds(10, 20, 30, 20);
    form.show();
    // (15, 25) lies inside the bounds, which run from (10, 20) to (40, 40).
    EXPECT_EQ(form.grab().toImage().pixelColor(15, 25), QColor(1, 200, 3));
    auto skin = MakeSkin();
    b.SetBitmap(skin.get());
    // The expected colour comes from SkinPixel at the same form coordinates. The button therefore
    // shows the part of the skin that lies under its bounds.
    EXPECT_EQ(FromQColor(form.grab().toImage().pixelColor(15, 25)), SkinPixel(15, 25));
    b.SetBitmap(nullptr);
    EXPECT_EQ(form.grab().toImage().pixelColor(15, 25), QColor(1, 200, 3));
}

TEST(ImgButtonView, StandsAtTheBoundsAndShowsTheButton) {
    auto skin = MakeSkin();
    QWidget form;
    form.resize(100, 100);
    auto* view = new TImgButtonView(&form);
    TImgButton& b = view->Button();
    b.SetBitmap(skin.get());
    b.SetBounds(10, 20, 30, 20);
    b.SetKind(ibPushed);
    EXPECT_EQ(view->geometry(), QRect(10, 20, 30, 20));
    form.show();
    EXPECT_TRUE(view->isVisible());

    b.SetPressed(true);
    const QImage pressed = view->grab().toImage();
    ASSERT_EQ(pressed.size(), QSize(30, 20));
    EXPECT_EQ(FromQColor(pressed.pixelColor(0, 0)), clBlack);
    EXPECT_EQ(FromQColor(pressed.pixelColor(29, 19)), clWhite);
    // The view's (5, 5) is form point (15, 25), yet while pressed it shows skin pixel (14, 24).
    // The pressed picture is shifted by one pixel in each direction.
    EXPECT_EQ(FromQColor(pressed.pixelColor(5, 5)), SkinPixel(14, 24));

    b.SetVisible(false);
    EXPECT_FALSE(view->isVisible());
    b.SetVisible(true);
    b.SetEnabled(false);
    EXPECT_FALSE(view->isEnabled());
}

TEST(ImgButtonView, ForwardsTheMouse) {
    auto skin = MakeSkin();
    QWidget form;
    form.resize(100, 100);
    auto* view = new TImgButtonView(&form);
    TImgButton& b = view->Button();
    b.SetBitmap(skin.get());
    int clicks = 0;
    b.OnClick = [&](TImgButton*) { ++clicks; };
    form.show();

    // A right press must leave the button unpressed; only the left button presses it.
    SendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPointF(3, 3));
    EXPECT_FALSE(b.Pressed());
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(3, 3));
    EXPECT_TRUE(b.Pressed());
    SendMouse(view, QEvent::MouseMove, Qt::NoButton, QPointF(300, 3));
    // The release comes at x = 300, well outside the 30-pixel-wide view, and still counts exactly
    // one click.
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(300, 3));
    EXPECT_FALSE(b.Pressed());
    EXPECT_EQ(clicks, 1);
}
