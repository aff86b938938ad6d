// The default skin on a real X server (a private Xvfb): the window shaped by
// its background, over a desktop colour, written as a screenshot to look at.

#include "calculator/LCDDisplay.h"
#include "components/FormShaper.h"
#include "platform/IniFiles.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"
#include "tests/XvfbServer.h"
#include "window/Uskinload.h"

#include <QColor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string kDefaultSkin = std::string(VQ_SOURCE_DIR) + "/skins/Default";
const QColor kDesktop(58, 110, 165);
constexpr int kMargin = 24; // desktop around the window in the screenshot

void Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Where the window stands on the screen.
constexpr int kLeft = 60;
constexpr int kTop = 30;

} // namespace

// The helper's side, run by the test below on the X server.
TEST(SkinScreenshotHelper, Show) {
    const char* png = std::getenv("VQ_SKIN_SCREENSHOT");
    if (!png) GTEST_SKIP() << "runs only as the helper of SkinScreenshot.DefaultSkinShaped";

    QWidget desktop(nullptr, Qt::FramelessWindowHint);
    QPalette palette = desktop.palette();
    palette.setColor(QPalette::Window, kDesktop);
    desktop.setPalette(palette);
    desktop.setAutoFillBackground(true);
    desktop.setGeometry(0, 0, 1024, 768);
    desktop.show();
    Wait(200);

    QWidget form;
    TFormShaper shaper(&form);
    TSkinWindow window;
    window.Form = &form;
    window.Shaper = &shaper;
    // The window's soft keys show their labels on the LCD.
    TSkinLoader* skin = nullptr;
    window.SetSoftKey = [&skin](int index, const AnsiString& label, std::uint8_t) {
        skin->Display()->SetFuncKey(index, label);
    };
    TSkinLoader loader(window);
    skin = &loader;
    TIniFile ini(kDefaultSkin + "/Skin.csk");
    ASSERT_TRUE(loader.LoadSkin(ini, kDefaultSkin));
    form.move(kLeft, kTop);
    form.show();
    Wait(300);
    // The first activation: the logo, then the buttons.
    loader.DrawLogo();
    loader.CreateButtons();
    Wait(500);

    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
        0, kLeft - kMargin, kTop - kMargin, form.width() + 2 * kMargin,
        form.height() + 2 * kMargin);
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(png)));
}

TEST(SkinScreenshot, DefaultSkinShaped) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    TXvfb server;
    ASSERT_TRUE(server.Start("1024x768x24"));

    const std::string png = ArtifactPath("default-skin.png");
    std::remove(png.c_str());
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VQ_SKIN_SCREENSHOT", QString::fromStdString(png));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromStdString(server.Display()));
    env.remove("XAUTHORITY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=SkinScreenshotHelper.Show"});
    ASSERT_TRUE(helper.waitForFinished(60000));
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardOutput().toStdString();

    QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    TBitmap face;
    face.LoadFromFile(kDefaultSkin + "/Background.bmp");
    ASSERT_EQ(shot.width(), face.Width() + 2 * kMargin);
    ASSERT_EQ(shot.height(), face.Height() + 2 * kMargin);
    const TColor desktop = FromQColor(kDesktop);
    const TColor transparent = face.Pixels(face.Width() - 1, face.Height() - 1);

    // The transparent pixels show the desktop (the window is cut to its
    // shape); all others the skin's face, but where the LCD stands.
    TIniFile ini(kDefaultSkin + "/Skin.csk");
    const TRect lcd =
        Bounds(ini.ReadInteger("Display", "Left", 0), ini.ReadInteger("Display", "Top", 0),
               ini.ReadInteger("Display", "Width", 0), ini.ReadInteger("Display", "Height", 0));
    int cut = 0, cutShown = 0, faceShown = 0, faceTotal = 0;
    for (int y = 0; y < face.Height(); ++y)
        for (int x = 0; x < face.Width(); ++x) {
            const TColor shown = FromQColor(shot.pixelColor(x + kMargin, y + kMargin));
            if (face.Pixels(x, y) == transparent) {
                ++cut;
                cutShown += shown == desktop;
            } else if (!lcd.Contains(TPoint(x, y))) {
                ++faceTotal;
                faceShown += shown == face.Pixels(x, y);
            }
        }
    ASSERT_GT(cut, 100); // rounded corners
    EXPECT_EQ(cutShown, cut);
    // Buttons at rest show the face under them, less their last row and column.
    EXPECT_GT(faceShown, faceTotal * 97 / 100);
    EXPECT_EQ(FromQColor(shot.pixelColor(0, 0)), desktop);

    // The LCD's paper, with the logo in its ink.
    const int paper = 0, ink = 1;
    int counts[2] = {0, 0};
    for (int y = lcd.Top + 12; y < lcd.Bottom - 13; ++y)
        for (int x = lcd.Left; x < lcd.Right; ++x) {
            const TColor shown = FromQColor(shot.pixelColor(x + kMargin, y + kMargin));
            counts[paper] += shown == RGB(199, 211, 174);
            counts[ink] += shown == RGB(28, 36, 32);
        }
    EXPECT_GT(counts[paper], counts[ink]);
    EXPECT_GT(counts[ink], 500);
}
