#pragma once
// The default skin's face: the LCD's place and colours and every button with
// its labels, actions, keyboard key and ALPHA character, laid out on a grid.

#include <QColor>
#include <QRect>

#include <string>
#include <vector>

// How a key cap looks; the shift keys' colours are those of their labels.
enum class TKeyStyle {
    Soft,
    Menu,
    Function,
    Cursor,
    Digit,
    Operation,
    Enter,
    Cancel,
    Shift1,
    Shift2,
    Alpha
};

struct TFaceButton {
    std::string Name;    // the section's Name (a label only)
    std::string Label;   // text on the key cap; "^" raises the character after it
    std::string Action1; // action names; empty for none
    std::string Action2;
    std::string Label2; // printed above the key in the first shift's colour
    std::string Action3;
    std::string Label3; // printed above the key in the second shift's colour
    int Key = 0;        // Windows virtual-key code; 0 binds none
    char Char = 0;      // typed in the ALPHA state; 0 types nothing
    TKeyStyle Style = TKeyStyle::Function;
    QRect Rect; // on the background picture; Width and Height as the skin stores them
};

struct TFaceLcd {
    QRect Rect;
    int UpRowSize = 0;
    int DownRowSize = 0;
    QColor Paper;
    QColor Ink;
    std::string FontName;
    int FontSize = 0;
};

struct TFaceLayout {
    int Width = 0;
    int Height = 0;
    int CornerRadius = 0;
    TFaceLcd Lcd;
    QRect Bezel; // the dark frame around the LCD
    std::vector<TFaceButton> Buttons;
};

// Pixels above a key for its shifted labels.
constexpr int kShiftLabelBand = 14;

// Colours of the printed labels of the two shifts and of the ALPHA letters.
QColor Shift1Colour();
QColor Shift2Colour();
QColor AlphaColour();

TFaceLayout DefaultFaceLayout();
