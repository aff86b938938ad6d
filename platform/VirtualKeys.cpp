#include "platform/VirtualKeys.h"

#include <Qt>

#include <cstring>

namespace {

// Where a row applies: the numeric pad sends digits, "." and the operators
// with Qt::KeypadModifier and means other virtual keys by them.
enum TPad { kpAny, kpMain, kpKeypad };

// One row covers the Qt keys First..Last, which map in order onto Vk, Vk+1...
struct TKeyRow {
    int First;
    int Last;
    TPad Pad;
    int Vk;
};

constexpr TKeyRow KeyTable[] = {
    // Numeric pad with Num Lock on; with it off, the pad sends the cursor
    // keys, which the rows below map like those of the main block.
    {Qt::Key_0, Qt::Key_9, kpKeypad, VK_NUMPAD0},
    {Qt::Key_Period, Qt::Key_Period, kpKeypad, VK_DECIMAL},
    {Qt::Key_Comma, Qt::Key_Comma, kpKeypad, VK_DECIMAL}, // a locale's decimal comma
    {Qt::Key_Slash, Qt::Key_Slash, kpKeypad, VK_DIVIDE},
    {Qt::Key_Asterisk, Qt::Key_Asterisk, kpKeypad, VK_MULTIPLY},
    {Qt::Key_Minus, Qt::Key_Minus, kpKeypad, VK_SUBTRACT},
    {Qt::Key_Plus, Qt::Key_Plus, kpKeypad, VK_ADD},
    {Qt::Key_Enter, Qt::Key_Enter, kpAny, VK_RETURN},

    // Letters, digits and the punctuation keys of a US layout, unshifted:
    // the character keys that go by key (see KeyStrokeFromQtKey).
    {Qt::Key_A, Qt::Key_Z, kpMain, VK_A},
    {Qt::Key_0, Qt::Key_9, kpMain, VK_0},
    {Qt::Key_Comma, Qt::Key_Comma, kpMain, VK_OEM_COMMA},
    {Qt::Key_Period, Qt::Key_Period, kpMain, VK_OEM_PERIOD},
    {Qt::Key_Minus, Qt::Key_Minus, kpMain, VK_OEM_MINUS},
    {Qt::Key_Equal, Qt::Key_Equal, kpMain, VK_OEM_PLUS},
    {Qt::Key_Slash, Qt::Key_Slash, kpMain, VK_OEM_2},
    {Qt::Key_Semicolon, Qt::Key_Semicolon, kpMain, VK_OEM_1},
    {Qt::Key_QuoteLeft, Qt::Key_QuoteLeft, kpMain, VK_OEM_3},
    {Qt::Key_BracketLeft, Qt::Key_BracketLeft, kpMain, VK_OEM_4},
    {Qt::Key_Backslash, Qt::Key_Backslash, kpMain, VK_OEM_5},
    {Qt::Key_BracketRight, Qt::Key_BracketRight, kpMain, VK_OEM_6},
    {Qt::Key_Apostrophe, Qt::Key_Apostrophe, kpMain, VK_OEM_7},
    {Qt::Key_Space, Qt::Key_Space, kpAny, VK_SPACE},

    // Editing and cursor keys.
    {Qt::Key_Return, Qt::Key_Return, kpAny, VK_RETURN},
    {Qt::Key_Backspace, Qt::Key_Backspace, kpAny, VK_BACK},
    {Qt::Key_Tab, Qt::Key_Tab, kpAny, VK_TAB},
    {Qt::Key_Backtab, Qt::Key_Backtab, kpAny, VK_TAB}, // Shift+Tab
    {Qt::Key_Escape, Qt::Key_Escape, kpAny, VK_ESCAPE},
    {Qt::Key_Insert, Qt::Key_Insert, kpAny, VK_INSERT},
    {Qt::Key_Delete, Qt::Key_Delete, kpAny, VK_DELETE},
    {Qt::Key_Home, Qt::Key_Home, kpAny, VK_HOME},
    {Qt::Key_End, Qt::Key_End, kpAny, VK_END},
    {Qt::Key_PageUp, Qt::Key_PageUp, kpAny, VK_PRIOR},
    {Qt::Key_PageDown, Qt::Key_PageDown, kpAny, VK_NEXT},
    {Qt::Key_Left, Qt::Key_Left, kpAny, VK_LEFT},
    {Qt::Key_Up, Qt::Key_Up, kpAny, VK_UP},
    {Qt::Key_Right, Qt::Key_Right, kpAny, VK_RIGHT},
    {Qt::Key_Down, Qt::Key_Down, kpAny, VK_DOWN},
    {Qt::Key_Clear, Qt::Key_Clear, kpAny, VK_CLEAR}, // pad 5 without Num Lock
    {Qt::Key_F1, Qt::Key_F24, kpAny, VK_F1},

    // Modifiers, locks and system keys.
    {Qt::Key_Shift, Qt::Key_Shift, kpAny, VK_SHIFT},
    {Qt::Key_Control, Qt::Key_Control, kpAny, VK_CONTROL},
    {Qt::Key_Alt, Qt::Key_Alt, kpAny, VK_MENU},
    {Qt::Key_AltGr, Qt::Key_AltGr, kpAny, VK_MENU},
    {Qt::Key_Meta, Qt::Key_Meta, kpAny, VK_LWIN},
    {Qt::Key_Super_L, Qt::Key_Super_L, kpAny, VK_LWIN},
    {Qt::Key_Super_R, Qt::Key_Super_R, kpAny, VK_RWIN},
    {Qt::Key_Menu, Qt::Key_Menu, kpAny, VK_APPS},
    {Qt::Key_CapsLock, Qt::Key_CapsLock, kpAny, VK_CAPITAL},
    {Qt::Key_NumLock, Qt::Key_NumLock, kpAny, VK_NUMLOCK},
    {Qt::Key_ScrollLock, Qt::Key_ScrollLock, kpAny, VK_SCROLL},
    {Qt::Key_Pause, Qt::Key_Pause, kpAny, VK_PAUSE},
    {Qt::Key_Print, Qt::Key_Print, kpAny, VK_SNAPSHOT},
    {Qt::Key_Help, Qt::Key_Help, kpAny, VK_HELP},
};

// The signs that go to a button by the operation they enter, never by key:
// "[" is the key of "(" on the default skin, but typed it means "[".
bool IsSign(int ch) {
    return ch != 0 && std::strchr("+-*/%^()!=.,[]{}|\"';<>", ch) != nullptr;
}

int VirtualKeyOf(int qtKey, bool keypad) {
    for (const TKeyRow& row : KeyTable) {
        if (qtKey < row.First || qtKey > row.Last) continue;
        if ((row.Pad == kpKeypad && !keypad) || (row.Pad == kpMain && keypad)) continue;
        return row.Vk + (qtKey - row.First);
    }
    return 0;
}

// Qt names a character key by its Latin-1 code, everything else above it.
bool IsCharacterKey(int qtKey) {
    return qtKey >= 0x20 && qtKey <= 0xFF;
}

// The printable character typed; without one (Ctrl held, or an event made
// without its text) the ASCII character the key is named by.
int TypedChar(int qtKey, const AnsiString& text) {
    if (text.size() == 1) {
        const auto ch = static_cast<unsigned char>(text[0]);
        if (ch >= 0x20 && ch != 0x7F) return ch;
    }
    return qtKey >= 0x20 && qtKey < 0x7F ? qtKey : 0;
}

} // namespace

TKeyStroke KeyStrokeFromQtKey(int qtKey, int qtModifiers, const AnsiString& text) {
    const bool keypad = (qtModifiers & Qt::KeypadModifier) != 0;
    TKeyStroke stroke;
    if (keypad || !IsCharacterKey(qtKey)) {
        stroke.Key = ButtonKey(VirtualKeyOf(qtKey, keypad));
        return stroke;
    }
    const int ch = TypedChar(qtKey, text);
    const bool shift = (qtModifiers & Qt::ShiftModifier) != 0;
    const bool digit = qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9;
    const bool letter = qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
    // A digit is its key whatever it took to type it (Shift on some
    // layouts), and a letter is its key in either case; a shifted sign is
    // no longer the key's own.
    if (!IsSign(ch) && (digit || letter || !shift))
        stroke.Key = ButtonKey(VirtualKeyOf(qtKey, false));
    if (stroke.Key == 0) stroke.Char = ch;
    return stroke;
}

int VirtualKeyOfQtKey(int qtKey, int qtModifiers) {
    return VirtualKeyOf(qtKey, (qtModifiers & Qt::KeypadModifier) != 0);
}

int ButtonKey(int virtualKey) {
    if (virtualKey == VK_OEM_COMMA || virtualKey == VK_OEM_PERIOD) return VK_DECIMAL;
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return virtualKey - VK_NUMPAD0 + VK_0;
    if (virtualKey == VK_OEM_2) return VK_DIVIDE;
    if (virtualKey == VK_OEM_MINUS) return VK_SUBTRACT;
    return virtualKey;
}
