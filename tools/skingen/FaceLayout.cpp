/*
 * Describes the default skin's face as data. Letter, Key and Digit fill TFaceButton values,
 * SixKeyRows and FiveKeyRows list them row by row, and DefaultFaceLayout sets the LCD and places
 * every button on a grid from top to bottom. The six soft keys come first, under the LCD. Then
 * come six rows of six keys and four rows of five keys. Each row is pushed down by kShiftLabelBand
 * to leave room for its shifted labels, and the face's height follows from where the last row
 * ends. Buttons holds the keys in this order.
 */
#include "tools/skingen/FaceLayout.h"

namespace {

// Windows virtual-key codes, as skins store them.
enum : int {
    vkBack = 8,
    vkReturn = 13,
    vkEscape = 27,
    vkSpace = 32,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkDelete = 46,
    vkMultiply = 106,
    vkAdd = 107,
    vkSubtract = 109,
    vkDecimal = 110,
    vkDivide = 111,
    // The soft keys take vkF1 to vkF1 + 5 (codes 112 to 117), from the loop in DefaultFaceLayout.
    vkF1 = 112,
    vkF9 = 120,
    vkF10 = 121,
    vkF11 = 122,
    vkF12 = 123,
    vkOemOpenBracket = 219,
    vkOemCloseBracket = 221,
};

// A key bound to a letter types that letter in the ALPHA state (F10, then
// the letter). The shift buttons sit on F10-F12, not on Shift, Ctrl and Alt,
// so that a typed "*" or "+" (Shift with a key) reaches its button.
TFaceButton Letter(const char* name, const char* label, char letter, const char* a1,
                   const char* a2 = "", const char* l2 = "", const char* a3 = "",
                   const char* l3 = "", TKeyStyle style = TKeyStyle::Function) {
    // Key and Char both take the letter's character code. 'M' binds code 77 and types M in the
    // ALPHA state. Rect is left empty for DefaultFaceLayout to fill.
    return TFaceButton{name, label, a1, a2, l2, a3, l3, letter, letter, style, {}};
}

TFaceButton Key(const char* name, const char* label, int key, const char* a1, const char* a2 = "",
                const char* l2 = "", const char* a3 = "", const char* l3 = "",
                TKeyStyle style = TKeyStyle::Function, char ch = 0) {
    // Char defaults to 0, so these keys type nothing in ALPHA unless a character is given. The
    // four operation keys give '/', '*', '-' and '+'.
    return TFaceButton{name, label, a1, a2, l2, a3, l3, key, ch, style, {}};
}

TFaceButton Digit(int d, const char* a2 = "", const char* l2 = "", const char* a3 = "",
                  const char* l3 = "") {
    // The digit's character names the section, labels the cap and forms the first action. Digit(7)
    // gives KeyDigit7, "7", btn7, Key '7' (55) and no ALPHA character.
    const std::string n(1, char('0' + d));
    return TFaceButton{"KeyDigit" + n, n, "btn" + n,        a2, l2, a3, l3,
                       '0' + d,        0, TKeyStyle::Digit, {}};
}

constexpr TKeyStyle kMenu = TKeyStyle::Menu;
constexpr TKeyStyle kCursor = TKeyStyle::Cursor;
constexpr TKeyStyle kOperation = TKeyStyle::Operation;

// Rows of six keys under the LCD, then rows of five for the numbers.
std::vector<std::vector<TFaceButton>> SixKeyRows() {
    // Each inner list is one row, left to right. DefaultFaceLayout puts entry c at column c, so a
    // row's length decides how many keys it gets.
    return {
        {
            Letter("KeyMode", "MODE", 'M', "btnMode", "btnMinimize", "HIDE", "", "", kMenu),
            Letter("KeyPlot", "PLOT", 'G', "btnPlot", "", "", "", "", kMenu),
            Letter("KeyCatalogue", "CAT", 'K', "btnCat", "", "", "", "", kMenu),
            Letter("KeyVariables", "VAR", 'V', "btnVar", "btnDefVar", "DEFV", "btnDelVar", "DELV",
                   kMenu),
            Key("KeyUp", "\u25B2", vkUp, "btnUp", "", "", "", "", kCursor),
            Letter("KeyAnswer", "ANS", 'A', "btnAns", "btnCopy", "COPY", "btnPaste", "PASTE"),
        },
        {
            Letter("KeyAngle", "ANGLE", 'D', "btnDegRad", "btnDeg2Rad", "\u2192RAD", "btnRad2Deg",
                   "\u2192DEG", kMenu),
            Letter("KeyBase", "BASE", 'B', "btnBase", "btnHash", "#", "btn2Hex", "\u2192HEX",
                   kMenu),
            Letter("KeyX", "X", 'X', "btnX", "btnDefAssign", ":=", "btnSet", "="),
            Key("KeyLeft", "\u25C0", vkLeft, "btnLeft", "btnHome", "HOME", "", "", kCursor),
            Key("KeyDown", "\u25BC", vkDown, "btnDown", "", "", "", "", kCursor),
            Key("KeyRight", "\u25B6", vkRight, "btnRight", "btnEnd", "END", "", "", kCursor),
        },
        {
            Letter("KeySin", "SIN", 'S', "btnSin", "btnASin", "ASIN", "btnSinH", "SINH"),
            Letter("KeyCos", "COS", 'C', "btnCos", "btnACos", "ACOS", "btnCosH", "COSH"),
            Letter("KeyTan", "TAN", 'T', "btnTan", "btnATan", "ATAN", "btnTahH", "TANH"),
            Letter("KeySqrt", "\u221Ax", 'R', "btnSqrt", "btnXRoot", "^x\u221Ay", "btnAbs", "|x|"),
            Letter("KeySquare", "x^2", 'Q', "btnXpow2", "btn1perX", "1/x", "btnPerc", "%"),
            Letter("KeyPower", "y^x", 'Y', "btnYpowX", "btnInv", "INV", "btnNorm", "NORM"),
        },
        {
            Letter("KeyLn", "LN", 'N', "btnLn", "btnExp", "e^x"),
            Letter("KeyLog", "LOG", 'L', "btnLog", "btnALog", "10^x"),
            Letter("KeyPi", "\u03C0", 'P', "btnPi"),
            Letter("KeyFactorial", "x!", 'F', "btnFactorial", "btnSum", "\u03A3", "btnIntegral",
                   "\u222B"),
            Key("KeyOpenBracket", "(", vkOemOpenBracket, "btnRoLBrace", "btnSqLBrace", "[",
                "btnKlamry", "{ }"),
            Key("KeyCloseBracket", ")", vkOemCloseBracket, "btnRoRBrace", "btnSqRBrace", "]",
                "btnAbsBrace", "|"),
        },
        {
            Letter("KeyHistory", "HIST", 'H', "btnHist"),
            Letter("KeyUndo", "UNDO", 'U', "btnUndo"),
            Letter("KeySwap", "SWAP", 'W', "btnSwap", "btn2Top", "\u2192TOP"),
            Letter("KeyDrop", "DROP", 'O', "btnDrop", "btnEcho", "ECHO"),
            Letter("KeyI", "i", 'I', "btnI", "btnRe", "RE", "btnIm", "IM"),
            Letter("KeyE", "e", 'J', "btnE", "btnArg", "ARG", "btnConj", "CONJ"),
        },
        {
            Key("KeyEnter", "ENTER", vkReturn, "btnEnter", "", "", "", "", TKeyStyle::Enter),
            Key("KeyChangeSign", "+/\u2212", vkF9, "btnPlusMinus"),
            Letter("KeyExponent", "EEX", 'E', "btnEex"),
            Letter("KeyClear", "CLR", 'Z', "btnClear"),
            Key("KeyBackSpace", "\u2190", vkBack, "btnBackSpace"),
            Key("KeyDelete", "DEL", vkDelete, "btnDel"),
        },
    };
}

std::vector<std::vector<TFaceButton>> FiveKeyRows() {
    // The first column holds ALPHA and the two shift keys, on F10, F11 and F12 as the note on
    // Letter requires.
    return {
        {
            Key("KeyAlpha", "ALPHA", vkF10, "btnAlpha", "", "", "", "", TKeyStyle::Alpha),
            Digit(7, "btnAvg", "AVG"),
            Digit(8, "btnMin", "MIN"),
            Digit(9, "btnMax", "MAX"),
            Key("KeyDivide", "\u00F7", vkDivide, "btnDiv", "", "", "", "", kOperation, '/'),
        },
        {
            Key("KeyShift1", "\u21B0", vkF11, "btnMode1", "", "", "", "", TKeyStyle::Shift1),
            Digit(4, "btnLess", "<", "btnLessEq", "\u2264"),
            Digit(5, "btnGreat", ">", "btnGreatEq", "\u2265"),
            Digit(6, "btnEq", "==", "btnNEq", "\u2260"),
            Key("KeyMultiply", "\u00D7", vkMultiply, "btnMul", "btnSqrBracket", "[ ]", "", "",
                kOperation, '*'),
        },
        {
            Key("KeyShift2", "\u21B1", vkF12, "btnMode2", "", "", "", "", TKeyStyle::Shift2),
            Digit(1),
            Digit(2),
            Digit(3),
            Key("KeySubtract", "\u2212", vkSubtract, "btnSub", "", "", "", "", kOperation, '-'),
        },
        {
            Key("KeyCancel", "CANCEL", vkEscape, "btnCancel", "btnClose", "OFF", "", "",
                TKeyStyle::Cancel),
            Digit(0, "btnQuotas", "\" \"", "btnExpression", "' '"),
            Key("KeyDot", ".", vkDecimal, "btnDot", "btnSeparator", ",", "", "", TKeyStyle::Digit),
            Key("KeySpace", "SPC", vkSpace, "btnSpace", "", "", "", "", TKeyStyle::Digit),
            Key("KeyAdd", "+", vkAdd, "btnAdd", "", "", "", "", kOperation, '+'),
        },
    };
}

// Geometry, in pixels of the background picture. The LCD is as tall as six
// lines of the normal font between the status and soft-key rows of the small
// font; the keys are as wide as the pair of shifted labels above them.
constexpr int kFaceWidth = 464;
// With kUpRow and kDownRow at 15 each, 110 of the LCD's 140 rows are left between the status row
// and the soft-key row.
constexpr int kLcdLeft = 52, kLcdTop = 48, kLcdWidth = 360, kLcdHeight = 140;
constexpr int kUpRow = 15, kDownRow = 15;
constexpr int kSoftTop = 208, kSoftWidth = 48, kSoftHeight = 17;
// Pitch is the spacing from one key's left edge to the next. Six keys 60 wide at pitch 72 leave
// 12-pixel gaps and end at 22 + 5*72 + 60 = 442, inside the 464-pixel face.
constexpr int kSixLeft = 22, kSixPitch = 72, kSixWidth = 60, kSixHeight = 28;
// Five keys 72 wide at pitch 86 leave 14-pixel gaps and end at 24 + 4*86 + 72 = 440.
constexpr int kFiveLeft = 24, kFivePitch = 86, kFiveWidth = 72, kFiveHeight = 32;

} // namespace

// These colours are shared with the painter, which prints the shifted labels and ALPHA letters in
// them.
QColor Shift1Colour() {
    return QColor(255, 152, 48);
}
QColor Shift2Colour() {
    return QColor(88, 182, 255);
}
QColor AlphaColour() {
    return QColor(236, 214, 96);
}

TFaceLayout DefaultFaceLayout() {
    TFaceLayout face;
    face.Width = kFaceWidth;
    face.CornerRadius = 28;
    face.Lcd.Rect = QRect(kLcdLeft, kLcdTop, kLcdWidth, kLcdHeight);
    face.Lcd.UpRowSize = kUpRow;
    face.Lcd.DownRowSize = kDownRow;
    face.Lcd.Paper = QColor(199, 211, 174);
    face.Lcd.Ink = QColor(28, 36, 32);
    face.Lcd.FontName = "Arial";
    face.Lcd.FontSize = 9;
    // The bezel reaches 12 pixels past the LCD on every side: 384 by 164 at 40,36.
    face.Bezel = face.Lcd.Rect.adjusted(-12, -12, 12, 12);

    // The soft keys stand under the LCD's six label plates.
    const int plate = kLcdWidth / 6;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        TFaceButton soft{"KeySoft" + n, "", "btnF" + n,      "", "", "", "",
                         vkF1 + i,      0,  TKeyStyle::Soft, {}};
        // Each soft key is centred under its plate, then moved one pixel right. The plate is 360/6
        // = 60, so key 1 starts at 52 + (60-48)/2 + 1 = 59 and key 2 at 119.
        soft.Rect = QRect(kLcdLeft + plate * i + (plate - kSoftWidth) / 2 + 1, kSoftTop, kSoftWidth,
                          kSoftHeight);
        face.Buttons.push_back(soft);
    }

    // The key rows start 6 pixels below the soft keys: 208 + 17 + 6 = 231.
    int top = kSoftTop + kSoftHeight + 6;
    for (auto& row : SixKeyRows()) {
        // The label band is added before each row. The first six-key row's caps therefore start at
        // 231 + 14 = 245, and each following row is 14 + 28 + 2 = 44 lower.
        top += kShiftLabelBand;
        for (size_t c = 0; c < row.size(); ++c) {
            row[c].Rect = QRect(kSixLeft + kSixPitch * int(c), top, kSixWidth, kSixHeight);
            face.Buttons.push_back(row[c]);
        }
        top += kSixHeight + 2;
    }
    // An extra 4 pixels separate the six-key block from the five-key block. After six rows top is
    // 495, so it becomes 499.
    top += 4;
    for (auto& row : FiveKeyRows()) {
        // Each five-key row advances 14 + 32 + 3 = 49, so the first of these rows starts at 513.
        top += kShiftLabelBand;
        for (size_t c = 0; c < row.size(); ++c) {
            row[c].Rect = QRect(kFiveLeft + kFivePitch * int(c), top, kFiveWidth, kFiveHeight);
            face.Buttons.push_back(row[c]);
        }
        top += kFiveHeight + 3;
    }
    // After the four five-key rows top is 695, so the face is 713 pixels tall.
    face.Height = top + 18;
    return face;
}
