#pragma once
// Windows virtual-key codes, as skins store a button's key, and the one
// translation of Qt's key presses into them that both programs use. Plain
// ints, so that code without Qt can name the keys too.

#include "platform/SysUtils.h"

// The codes of the Windows API.
enum : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12, // Alt
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21, // Page Up
    VK_NEXT = 0x22,  // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, // Print Screen
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_HELP = 0x2F,
    VK_0 = 0x30, // '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A
    VK_A = 0x41,
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D, // the context-menu key
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, // F1..F24 are 0x70..0x87
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA, // ;:
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF, // /?
    VK_OEM_3 = 0xC0, // `~
    VK_OEM_4 = 0xDB, // [{
    VK_OEM_5 = 0xDC, // \|
    VK_OEM_6 = 0xDD, // ]}
    VK_OEM_7 = 0xDE, // '"
};

// A key press as a skin's buttons see it: either a virtual key, matched
// against the buttons' KeyAssigned, or a typed character, which goes to a
// button by the action that enters it.
struct TKeyStroke {
    // The virtual key after the mapping the buttons are bound by (see
    // ButtonKey); 0 when the press goes by its character or has no key.
    int Key = 0;
    // When Key is 0: the character typed (a code-page byte), 0 for none.
    int Char = 0;
};

// The one translation of a Qt key press (QKeyEvent's key(), modifiers() as
// an int and text() as system text) for both programs. Keys are named by
// their place on a US layout, as Windows does. A character key goes by key
// only when what it types is that key's own: a digit, a letter (with or
// without Shift, as Caps Lock's capitals: Windows names both by the one
// key), or unshifted punctuation with a key of its own (the back quote,
// the backslash). The signs + - * / % ^ ( ) ! = . , [ ] { } | " ' ; < >
// always go by character, and so does any other character typed with
// Shift or without a key of its own (Shift+5 types "%", never the digit 5).
// The numeric pad goes by key: its digits as the digit keys, "." and "," as
// its decimal key, its operators as its own keys.
TKeyStroke KeyStrokeFromQtKey(int qtKey, int qtModifiers, const AnsiString& text);

// The virtual key of a Qt key as Windows names it (KeyDown and KeyUp of a
// control): the numeric pad's keys as its own; 0 for a key without one.
int VirtualKeyOfQtKey(int qtKey, int qtModifiers);

// A virtual key as buttons are bound to it: the numeric pad's digits as the
// digit keys, comma and period as the pad's decimal key, slash and minus as
// the pad's divide and subtract; other keys stay.
int ButtonKey(int virtualKey);
