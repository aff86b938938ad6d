#include "window/ImgButtonView.h"

#include "tests/calculator/ButtonSkin.h"

#include "platform/QtBridge.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPointF at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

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

    SendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, QPointF(3, 3));
    EXPECT_FALSE(b.Pressed());
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(3, 3));
    EXPECT_TRUE(b.Pressed());
    SendMouse(view, QEvent::MouseMove, Qt::NoButton, QPointF(300, 3));
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(300, 3));
    EXPECT_FALSE(b.Pressed());
    EXPECT_EQ(clicks, 1);
}
