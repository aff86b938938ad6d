// A shaped window with picture buttons on a real X server: the test starts
// its own Xvfb and runs this program again on it as the helper, which shows
// the window, takes a screenshot (written to the artifacts for a person to
// look at) and compares it with the picture pixel by pixel.

#include "components/FormShaper.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"
#include "tests/XvfbServer.h"
#include "window/ImgButtonView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLeft = 40, kTop = 30; // where the window stands on the screen
constexpr TColor kKey = clFuchsia;
const char* const kHelperVariable = "VQ_SHAPED_WINDOW_HELPER";

// An oval skin on magenta with a square hole, shaded so that every
// button's face shows.
std::unique_ptr<TBitmap> Skin() {
    auto skin = std::make_unique<TBitmap>(160, 100);
    TCanvas* c = skin->Canvas();
    c->Brush.SetColor(kKey);
    c->FillRect(TRect(0, 0, 160, 100));
    c->Pen.SetColor(clBlack);
    c->Brush.SetColor(clBlack);
    c->Ellipse(0, 0, 160, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            if (skin->Pixels(x, y) == clBlack) skin->SetPixels(x, y, RGB(x, 40 + y * 2, 180));
    c->Brush.SetColor(kKey);
    c->FillRect(TRect(70, 40, 90, 60));
    return skin;
}

struct TButtonSpec {
    TRect Bounds;
    TImgButtonKind Kind;
};
const TButtonSpec kButtons[] = {
    {Bounds(20, 40, 30, 20), ibPushed},
    {Bounds(100, 30, 40, 20), ibHighlighted},
};

void Wait(int ms) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        loop.processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

// The helper's side; skipped in a normal run.
TEST(ShapedWindowHelper, Show) {
    const char* out = std::getenv(kHelperVariable);
    if (!out) GTEST_SKIP() << "runs only as the helper of ShapedWindow.OnAnXServer";
    auto skin = Skin();
    QWidget form;
    form.resize(300, 200);
    TFormShaper shaper(&form);
    shaper.SetBkgndBitmap(skin.get());
    std::vector<TImgButton*> buttons;
    for (const TButtonSpec& spec : kButtons) {
        auto* view = new TImgButtonView(&form);
        TImgButton& b = view->Button();
        b.SetBitmap(&shaper.BkgndBitmap());
        b.SetBounds(spec.Bounds.Left, spec.Bounds.Top, spec.Bounds.Width(), spec.Bounds.Height());
        b.SetKind(spec.Kind);
        buttons.push_back(&b);
    }
    form.move(kLeft, kTop);
    form.show();
    for (TImgButton* b : buttons)
        b->SetPressed(true);

    // What the screen must show: the root's black where the skin is
    // transparent, else the skin with the pressed buttons on it.
    TBitmap expected(skin->Width() + 20, skin->Height() + 20);
    expected.Canvas()->Brush.SetColor(clBlack);
    expected.Canvas()->FillRect(TRect(0, 0, expected.Width(), expected.Height()));
    for (int y = 0; y < skin->Height(); ++y)
        for (int x = 0; x < skin->Width(); ++x) {
            TColor c = skin->Pixels(x, y);
            if (c == kKey) continue;
            for (TImgButton* b : buttons)
                if (b->BoundsRect().Contains(Point(x, y)))
                    c = b->Shown().Pixels(x - b->Left(), y - b->Top());
            expected.SetPixels(x + 10, y + 10, c);
        }

    // Compare until the window is on the screen, for a few seconds at most.
    QImage shot;
    int wrong = -1;
    TPoint first;
    QElapsedTimer clock;
    clock.start();
    while (wrong != 0 && clock.elapsed() < 8000) {
        Wait(100);
        if (!form.windowHandle() || !form.windowHandle()->isExposed()) continue;
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        wrong = 0;
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                const QPoint at(kLeft - 10 + x, kTop - 10 + y);
                if (FromQColor(shot.pixelColor(at)) != expected.Pixels(x, y) && wrong++ == 0)
                    first = Point(at.x(), at.y());
            }
    }
    ASSERT_FALSE(shot.isNull()) << "the window was never exposed";
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    EXPECT_EQ(wrong, 0) << "first wrong pixel on the screen at " << first.x << "," << first.y;
}

TEST(ShapedWindow, OnAnXServer) {
    VQ_NEED_PROGRAM(!TXvfb::Program().empty(), "Xvfb");
    TXvfb server;
    ASSERT_TRUE(server.Start("800x600x24", {"-br"}));
    const QString shot = QString::fromStdString(ArtifactPath("shaped-window-xvfb.png"));
    QFile::remove(shot);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHelperVariable, shot);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromStdString(server.Display()));
    env.remove("XAUTHORITY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("ASAN_OPTIONS", "detect_leaks=0"); // the X libraries keep their caches
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=ShapedWindowHelper.Show"});
    if (!helper.waitForFinished(30000)) {
        helper.kill();
        helper.waitForFinished(1000);
        FAIL() << "the helper did not finish";
    }
    const std::string output = helper.readAll().toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
    const QImage picture(shot);
    EXPECT_EQ(picture.size(), QSize(800, 600)) << shot.toStdString();
}
