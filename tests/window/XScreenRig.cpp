/*
 * Checks the program's screen on a separate X server against an LCD drawn here. LCDAfterKeys
 * starts a window in this process, types the keys and copies its LCD bitmap. WaitForLCD calls
 * GrabFromServer again and again. GrabFromServer reruns this test binary with only
 * XScreenHelper.Grab selected and the grab spec in VQ_X_GRAB, then reads the PNG that run wrote.
 * ShowsLCD compares the two pixel by pixel. The helper test skips itself unless that variable is
 * set, so an ordinary run passes over it.
 */
#include "tests/window/XScreenRig.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"
#include "tests/XvfbServer.h"
#include "tests/window/WindowRig.h"
#include "window/FMainFrm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

const char* const kGrabVariable = "VQ_X_GRAB";

bool ShowsLCD(const QImage& shot, int left, int top, const TBitmap& lcd) {
    // A null shot, or one too small to hold the LCD at left, top, fails the match before any pixel
    // is read.
    if (shot.isNull() || shot.width() < left + lcd.Width() || shot.height() < top + lcd.Height())
        return false;
    for (int y = 0; y < lcd.Height(); ++y)
        for (int x = 0; x < lcd.Width(); ++x)
            if (FromQColor(shot.pixelColor(left + x, top + y)) != lcd.Pixels(x, y)) return false;
    return true;
}

} // namespace

// The helper's side: grabs a piece of the screen it is run on.
TEST(XScreenHelper, Grab) {
    const char* spec = std::getenv(kGrabVariable);
    if (!spec) GTEST_SKIP() << "runs only as the helper of GrabFromServer";
    ASSERT_TRUE(GrabScreenPiece(spec)) << spec;
}

void LCDAfterKeys(const std::string& base, const std::vector<TTypedKey>& keys, TBitmap& lcd) {
    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    std::unique_ptr<TCalc> calc = StartCalc(base, machine);
    EXPECT_TRUE(calc->Started());
    for (const TTypedKey& key : keys)
        TypeKey(*calc, key.Key, key.Modifiers, key.Text);
    lcd.Assign(calc->GetDisplay()->GetCanvasBitmap());
}

QImage GrabFromServer(const QProcessEnvironment& env, const QRect& piece, const std::string& png) {
    // The old PNG is removed first, so a file left by an earlier grab cannot be read as this
    // grab's result.
    std::filesystem::remove(png);
    QProcess helper;
    QProcessEnvironment helperEnv = env;
    // The spec is x,y,width,height,path. For example, a 464 by 713 piece at 10,20 into shot.png
    // gives "10,20,464,713,shot.png".
    helperEnv.insert(kGrabVariable, QString("%1,%2,%3,%4,%5")
                                        .arg(piece.x())
                                        .arg(piece.y())
                                        .arg(piece.width())
                                        .arg(piece.height())
                                        .arg(QString::fromStdString(png)));
    helper.setProcessEnvironment(helperEnv);
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=XScreenHelper.Grab"});
    // If the helper runs past 30 seconds or exits with a non-zero code, it is killed, a failure is
    // recorded with its output, and a null image is returned.
    if (!helper.waitForFinished(30000) || helper.exitCode() != 0) {
        helper.kill();
        helper.waitForFinished(1000);
        ADD_FAILURE() << "the grab failed: " << helper.readAllStandardOutput().toStdString();
        return QImage();
    }
    return QImage(QString::fromStdString(png));
}

bool WaitForLCD(const QProcessEnvironment& env, const QRect& window, int lcdLeft, int lcdTop,
                const TBitmap& expected, const std::string& png, QImage& shot) {
    // Each grab is a program's start: the loop needs no pause of its own.
    QElapsedTimer clock;
    clock.start();
    do {
        shot = GrabFromServer(env, window, png);
        if (ShowsLCD(shot, lcdLeft, lcdTop, expected)) return true;
    } while (!shot.isNull() && clock.elapsed() < 20000);
    return false;
}
