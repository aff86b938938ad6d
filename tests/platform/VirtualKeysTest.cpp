#include "platform/VirtualKeys.h"

#include <QKeySequence>
#include <Qt>
#include <gtest/gtest.h>

namespace {

struct TKeyCase {
    int QtKey;
    bool Keypad;
    int Vk;
};

// The codes written as Windows documents them, so that a wrong constant in
// the header shows up as well as a wrong row.
const TKeyCase KeyCases[] = {
    // main block digits and letters, also shifted
    {Qt::Key_0, false, 0x30},
    {Qt::Key_7, false, 0x37},
    {Qt::Key_9, false, 0x39},
    {Qt::Key_Exclam, false, 0x31},
    {Qt::Key_At, false, 0x32},
    {Qt::Key_NumberSign, false, 0x33},
    {Qt::Key_Dollar, false, 0x34},
    {Qt::Key_Percent, false, 0x35},
    {Qt::Key_AsciiCircum, false, 0x36},
    {Qt::Key_Ampersand, false, 0x37},
    {Qt::Key_Asterisk, false, 0x38},
    {Qt::Key_ParenLeft, false, 0x39},
    {Qt::Key_ParenRight, false, 0x30},
    {Qt::Key_A, false, 0x41},
    {Qt::Key_M, false, 0x4D},
    {Qt::Key_Z, false, 0x5A},
    // numeric pad with Num Lock
    {Qt::Key_0, true, 0x60},
    {Qt::Key_7, true, 0x67},
    {Qt::Key_9, true, 0x69},
    {Qt::Key_Period, true, 0x6E},
    {Qt::Key_Comma, true, 0x6E},
    {Qt::Key_Slash, true, 0x6F},
    {Qt::Key_Asterisk, true, 0x6A},
    {Qt::Key_Minus, true, 0x6D},
    {Qt::Key_Plus, true, 0x6B},
    {Qt::Key_Enter, true, 0x0D},
    // numeric pad without Num Lock: the cursor keys
    {Qt::Key_Home, true, 0x24},
    {Qt::Key_Up, true, 0x26},
    {Qt::Key_Insert, true, 0x2D},
    {Qt::Key_Delete, true, 0x2E},
    {Qt::Key_Clear, true, 0x0C},
    // US punctuation, unshifted and shifted
    {Qt::Key_Comma, false, 0xBC},
    {Qt::Key_Less, false, 0xBC},
    {Qt::Key_Period, false, 0xBE},
    {Qt::Key_Greater, false, 0xBE},
    {Qt::Key_Minus, false, 0xBD},
    {Qt::Key_Underscore, false, 0xBD},
    {Qt::Key_Equal, false, 0xBB},
    {Qt::Key_Plus, false, 0xBB},
    {Qt::Key_Slash, false, 0xBF},
    {Qt::Key_Question, false, 0xBF},
    {Qt::Key_Semicolon, false, 0xBA},
    {Qt::Key_Colon, false, 0xBA},
    {Qt::Key_QuoteLeft, false, 0xC0},
    {Qt::Key_AsciiTilde, false, 0xC0},
    {Qt::Key_BracketLeft, false, 0xDB},
    {Qt::Key_BraceLeft, false, 0xDB},
    {Qt::Key_Backslash, false, 0xDC},
    {Qt::Key_Bar, false, 0xDC},
    {Qt::Key_BracketRight, false, 0xDD},
    {Qt::Key_BraceRight, false, 0xDD},
    {Qt::Key_Apostrophe, false, 0xDE},
    {Qt::Key_QuoteDbl, false, 0xDE},
    {Qt::Key_Space, false, 0x20},
    // editing and cursor keys
    {Qt::Key_Return, false, 0x0D},
    {Qt::Key_Enter, false, 0x0D},
    {Qt::Key_Backspace, false, 0x08},
    {Qt::Key_Tab, false, 0x09},
    {Qt::Key_Backtab, false, 0x09},
    {Qt::Key_Escape, false, 0x1B},
    {Qt::Key_Insert, false, 0x2D},
    {Qt::Key_Delete, false, 0x2E},
    {Qt::Key_Home, false, 0x24},
    {Qt::Key_End, false, 0x23},
    {Qt::Key_PageUp, false, 0x21},
    {Qt::Key_PageDown, false, 0x22},
    {Qt::Key_Left, false, 0x25},
    {Qt::Key_Up, false, 0x26},
    {Qt::Key_Right, false, 0x27},
    {Qt::Key_Down, false, 0x28},
    {Qt::Key_F1, false, 0x70},
    {Qt::Key_F6, false, 0x75},
    {Qt::Key_F12, false, 0x7B},
    {Qt::Key_F24, false, 0x87},
    // modifiers, locks, system keys
    {Qt::Key_Shift, false, 0x10},
    {Qt::Key_Control, false, 0x11},
    {Qt::Key_Alt, false, 0x12},
    {Qt::Key_AltGr, false, 0x12},
    {Qt::Key_Meta, false, 0x5B},
    {Qt::Key_Super_L, false, 0x5B},
    {Qt::Key_Super_R, false, 0x5C},
    {Qt::Key_Menu, false, 0x5D},
    {Qt::Key_CapsLock, false, 0x14},
    {Qt::Key_NumLock, false, 0x90},
    {Qt::Key_ScrollLock, false, 0x91},
    {Qt::Key_Pause, false, 0x13},
    {Qt::Key_Print, false, 0x2C},
    {Qt::Key_Help, false, 0x2F},
    // no virtual key
    {Qt::Key_unknown, false, 0},
    {Qt::Key_F25, false, 0},
    {Qt::Key_Eacute, false, 0},
    {Qt::Key_VolumeUp, false, 0},
    {0, false, 0},
};

} // namespace

TEST(VirtualKeys, QtKeysMapToTheirWindowsCodes) {
    for (const TKeyCase& c : KeyCases)
        EXPECT_EQ(VirtualKeyFromQtKey(c.QtKey, c.Keypad), c.Vk)
            << QKeySequence(c.QtKey).toString().toStdString() << (c.Keypad ? " (keypad)" : "");
}
