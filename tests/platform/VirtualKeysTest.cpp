#include "platform/VirtualKeys.h"

#include <QKeySequence>
#include <Qt>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kShift = Qt::ShiftModifier;
constexpr int kPad = Qt::KeypadModifier;
constexpr int kCtrl = Qt::ControlModifier;

struct TKeyCase {
    int QtKey;
    int Modifiers;
    const char* Text;
    int Key;  // what the buttons are matched against
    int Char; // the character that goes by its action, when Key is 0
};

// The codes written as Windows documents them, so that a wrong constant in
// the header shows up as well as a wrong row.
const TKeyCase KeyCases[] = {
    // digits and letters of the main block go by key
    {Qt::Key_0, 0, "0", 0x30, 0},
    {Qt::Key_7, 0, "7", 0x37, 0},
    {Qt::Key_9, 0, "9", 0x39, 0},
    {Qt::Key_1, kShift, "1", 0x31, 0}, // layouts that need Shift for digits
    {Qt::Key_5, kCtrl, "", 0x35, 0},
    {Qt::Key_A, 0, "a", 0x41, 0},
    {Qt::Key_M, 0, "m", 0x4D, 0},
    {Qt::Key_Z, 0, "z", 0x5A, 0},
    {Qt::Key_A, kCtrl, "\x01", 0x41, 0},
    // ... and so they are with Shift, as with Caps Lock: the capital E of
    // 1E4 went by its character, which no button enters
    {Qt::Key_A, kShift, "A", 0x41, 0},
    {Qt::Key_E, kShift, "E", 0x45, 0},
    {Qt::Key_S, kShift, "S", 0x53, 0},
    {Qt::Key_A, 0, "A", 0x41, 0},      // Caps Lock
    {Qt::Key_A, kShift, "a", 0x41, 0}, // Caps Lock and Shift
    {Qt::Key_S, kShift | kCtrl, "\x13", 0x53, 0},
    // the shifted digits of a US layout are their characters, not digits
    {Qt::Key_Exclam, kShift, "!", 0, '!'},
    {Qt::Key_At, kShift, "@", 0, '@'},
    {Qt::Key_NumberSign, kShift, "#", 0, '#'},
    {Qt::Key_Dollar, kShift, "$", 0, '$'},
    {Qt::Key_Percent, kShift, "%", 0, '%'},
    {Qt::Key_AsciiCircum, kShift, "^", 0, '^'},
    {Qt::Key_Ampersand, kShift, "&", 0, '&'},
    {Qt::Key_Asterisk, kShift, "*", 0, '*'},
    {Qt::Key_ParenLeft, kShift, "(", 0, '('},
    {Qt::Key_ParenRight, kShift, ")", 0, ')'},
    // a character with a key of its own elsewhere ("(" unshifted on French
    // keyboards) is its character too
    {Qt::Key_ParenLeft, 0, "(", 0, '('},
    {Qt::Key_Ampersand, 0, "&", 0, '&'},
    {Qt::Key_Less, 0, "<", 0, '<'},
    {Qt::Key_Eacute, 0, "\xE9", 0, 0xE9},
    // the signs go by character, shifted or not; without text by the key's
    {Qt::Key_Plus, kShift, "+", 0, '+'},
    {Qt::Key_Plus, 0, "+", 0, '+'},
    {Qt::Key_Equal, 0, "=", 0, '='},
    {Qt::Key_Minus, 0, "-", 0, '-'},
    {Qt::Key_Slash, 0, "/", 0, '/'},
    {Qt::Key_Period, 0, ".", 0, '.'},
    {Qt::Key_Comma, 0, ",", 0, ','},
    {Qt::Key_Percent, kShift, "", 0, '%'},
    // other US punctuation: unshifted by key, shifted by character; the
    // signs formulas use ([ ] ; ') by character also unshifted ("[" went to
    // the button bound to its key, "(" on the default skin)
    {Qt::Key_Semicolon, 0, ";", 0, ';'},
    {Qt::Key_Colon, kShift, ":", 0, ':'},
    {Qt::Key_QuoteLeft, 0, "`", 0xC0, 0},
    {Qt::Key_AsciiTilde, kShift, "~", 0, '~'},
    {Qt::Key_BracketLeft, 0, "[", 0, '['},
    {Qt::Key_BraceLeft, kShift, "{", 0, '{'},
    {Qt::Key_Backslash, 0, "\\", 0xDC, 0},
    {Qt::Key_Bar, kShift, "|", 0, '|'},
    {Qt::Key_BracketRight, 0, "]", 0, ']'},
    {Qt::Key_BraceRight, kShift, "}", 0, '}'},
    {Qt::Key_Apostrophe, 0, "'", 0, '\''},
    {Qt::Key_QuoteDbl, kShift, "\"", 0, '"'},
    {Qt::Key_Question, kShift, "?", 0, '?'},
    {Qt::Key_Greater, kShift, ">", 0, '>'},
    {Qt::Key_Underscore, kShift, "_", 0, '_'},
    {Qt::Key_Space, 0, " ", 0x20, 0},
    {Qt::Key_Space, kShift, " ", 0, ' '},
    // numeric pad with Num Lock: digits as the digit keys, "." and "," as
    // its decimal key, its operators by their own keys
    {Qt::Key_0, kPad, "0", 0x30, 0},
    {Qt::Key_7, kPad, "7", 0x37, 0},
    {Qt::Key_9, kPad, "9", 0x39, 0},
    {Qt::Key_Period, kPad, ".", 0x6E, 0},
    {Qt::Key_Comma, kPad, ",", 0x6E, 0},
    {Qt::Key_Slash, kPad, "/", 0x6F, 0},
    {Qt::Key_Asterisk, kPad, "*", 0x6A, 0},
    {Qt::Key_Minus, kPad, "-", 0x6D, 0},
    {Qt::Key_Plus, kPad, "+", 0x6B, 0},
    {Qt::Key_Enter, kPad, "\r", 0x0D, 0},
    // numeric pad without Num Lock: the cursor keys
    {Qt::Key_Home, kPad, "", 0x24, 0},
    {Qt::Key_Up, kPad, "", 0x26, 0},
    {Qt::Key_Insert, kPad, "", 0x2D, 0},
    {Qt::Key_Delete, kPad, "", 0x2E, 0},
    {Qt::Key_Clear, kPad, "", 0x0C, 0},
    // editing and cursor keys, Shift or not
    {Qt::Key_Return, 0, "\r", 0x0D, 0},
    {Qt::Key_Return, kShift, "\r", 0x0D, 0},
    {Qt::Key_Enter, 0, "\r", 0x0D, 0},
    {Qt::Key_Backspace, 0, "\b", 0x08, 0},
    {Qt::Key_Tab, 0, "\t", 0x09, 0},
    {Qt::Key_Backtab, kShift, "", 0x09, 0},
    {Qt::Key_Escape, 0, "\x1B", 0x1B, 0},
    {Qt::Key_Insert, 0, "", 0x2D, 0},
    {Qt::Key_Delete, 0, "\x7F", 0x2E, 0},
    {Qt::Key_Home, 0, "", 0x24, 0},
    {Qt::Key_End, 0, "", 0x23, 0},
    {Qt::Key_PageUp, 0, "", 0x21, 0},
    {Qt::Key_PageDown, 0, "", 0x22, 0},
    {Qt::Key_Left, kShift, "", 0x25, 0},
    {Qt::Key_Up, 0, "", 0x26, 0},
    {Qt::Key_Right, 0, "", 0x27, 0},
    {Qt::Key_Down, 0, "", 0x28, 0},
    {Qt::Key_F1, 0, "", 0x70, 0},
    {Qt::Key_F6, kShift, "", 0x75, 0},
    {Qt::Key_F12, 0, "", 0x7B, 0},
    {Qt::Key_F24, 0, "", 0x87, 0},
    // modifiers, locks, system keys
    {Qt::Key_Shift, kShift, "", 0x10, 0},
    {Qt::Key_Control, kCtrl, "", 0x11, 0},
    {Qt::Key_Alt, 0, "", 0x12, 0},
    {Qt::Key_AltGr, 0, "", 0x12, 0},
    {Qt::Key_Meta, 0, "", 0x5B, 0},
    {Qt::Key_Super_L, 0, "", 0x5B, 0},
    {Qt::Key_Super_R, 0, "", 0x5C, 0},
    {Qt::Key_Menu, 0, "", 0x5D, 0},
    {Qt::Key_CapsLock, 0, "", 0x14, 0},
    {Qt::Key_NumLock, 0, "", 0x90, 0},
    {Qt::Key_ScrollLock, 0, "", 0x91, 0},
    {Qt::Key_Pause, 0, "", 0x13, 0},
    {Qt::Key_Print, 0, "", 0x2C, 0},
    {Qt::Key_Help, 0, "", 0x2F, 0},
    // nothing
    {Qt::Key_unknown, 0, "", 0, 0},
    {Qt::Key_F25, 0, "", 0, 0},
    {Qt::Key_VolumeUp, 0, "", 0, 0},
    {0, 0, "", 0, 0},
};

} // namespace

TEST(VirtualKeys, QtKeyPressesMapToKeysOrCharacters) {
    for (const TKeyCase& c : KeyCases) {
        const TKeyStroke stroke = KeyStrokeFromQtKey(c.QtKey, c.Modifiers, c.Text);
        const std::string name = QKeySequence(c.QtKey | c.Modifiers).toString().toStdString();
        EXPECT_EQ(stroke.Key, c.Key) << name;
        EXPECT_EQ(stroke.Char, c.Char) << name;
    }
}

TEST(VirtualKeys, ButtonKeys) {
    const int cases[][2] = {
        {0x60, 0x30}, {0x67, 0x37}, {0x69, 0x39}, {0xBC, 0x6E}, {0xBE, 0x6E}, {0xBF, 0x6F},
        {0xBD, 0x6D}, {0x37, 0x37}, {0x6E, 0x6E}, {0x6B, 0x6B}, {0xBB, 0xBB}, {0x10, 0x10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ButtonKey(c[0]), c[1]) << c[0];
}
