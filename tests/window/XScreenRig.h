#pragma once
// What the tests of the real vqcalc on a private X server share: pieces of
// the server's screen grabbed by a helper run of this test program, and
// the LCD the same keys leave on a window here under the offscreen
// platform, to wait for on the server's screen.

#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <Qt>

#include <string>
#include <vector>

class TBitmap;

// A key pressed on the window here: what xdotool sends as one key.
struct TTypedKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    const char* Text = "";
};

// The LCD of a calculator started on the skins under base after keys.
void LCDAfterKeys(const std::string& base, const std::vector<TTypedKey>& keys, TBitmap& lcd);

// The piece of the screen of the server env names (its DISPLAY), grabbed
// into png by a helper run of this program; a null image when that fails.
QImage GrabFromServer(const QProcessEnvironment& env, const QRect& piece, const std::string& png);

// Grabs the window piece (screen coordinates) until the LCD at lcdLeft,
// lcdTop of it shows expected, within a few seconds; the last grab (kept
// in png). True when it showed.
bool WaitForLCD(const QProcessEnvironment& env, const QRect& window, int lcdLeft, int lcdTop,
                const TBitmap& expected, const std::string& png, QImage& shot);
