#pragma once
// The skin file: an INI text with the sections [Main], [Display] and one
// [Button n] per button (n from 1, without gaps), beside the pictures it
// names. ReadSkin turns it into a TSkinDescription without touching any
// window, so that the calculator applies it (Uskinload.h) and tests of both
// programs can look at what a skin says.
//
// Reading rules:
// - a Key is one character (its code) or a decimal number (a virtual-key
//   code); an empty Key, one that is neither, or a number outside 1..255
//   binds no key (NoKeyAssigned), so that a button without a Key can never
//   take another button's key;
// - a Char is one character or a decimal number (its low byte); anything
//   else gives 0, which types nothing;
// - positions and sizes are numbers in any decimal form (12, 2.5, 1e30),
//   truncated and clamped; a text that is no number gives the default;
// - a Kind outside 0..2 is 0; a Name is only a label, any text;
// - pictures are bare file names in the skin folder, found exactly or else
//   without regard to case; a name with a folder in it counts as missing;
// - a skin without BaseMode starts in DEC.

#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"
#include "skin/Uactions.h"
#include "skin/Uskinkeys.h"
#include "values/Umathtypes.h"

#include <cstdint>
#include <vector>

// KeyAssigned of a button bound to no key: no key event carries it.
constexpr int NoKeyAssigned = -1;

// Positions and sizes of a skin are clamped to what a screen and a picture
// can hold (a position to -MaxSkinExtent..MaxSkinExtent, a size to
// 0..MaxSkinExtent), the LCD's row sizes to its height (when it has one),
// its text font size to 1..MaxSkinFontSize, before anything computes with
// them.
constexpr int MaxSkinExtent = 32767;
constexpr int MaxSkinFontSize = 400;
// A background wider or higher than this is refused: reading and shaping
// a larger one keeps the start busy for more than a second, and the
// outline of a finely cut one no longer fits one request to the X server.
constexpr int MaxSkinBackground = 2048;

// One [Button n] section.
struct TSkinButton {
    int Number = 0;  // n of its section
    AnsiString Name; // a label (SkinKeys has its default)
    int Left = 0;    // the rectangle on the window and on the background
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Key = NoKeyAssigned;       // virtual-key code bound to the button
    int Kind = 0;                  // pressed look: 0 right-down, 1 pushed, 2 highlighted
    std::uint8_t Action1 = acNone; // action codes of the shift states 0, 1, 2
    std::uint8_t Action2 = acNone;
    std::uint8_t Action3 = acNone;
    int Char = 0; // character typed in the ALPHA state; 0 types nothing
};

struct TSkinDescription {
    AnsiString SkinFile;   // the skin file's path, as the messages name it
    AnsiString SkinFolder; // the folder the pictures are found in

    // [Main]
    AnsiString Model;          // window caption, tray hint, application title
    bool StayOnTop = false;    // start value of the stay-on-top flag
    bool ShowLogo = false;     // Logo=1
    AnsiString Background;     // the picture's name, as the skin file gives it
    AnsiString BackgroundPath; // where it was found (system text)

    // [Display]
    AnsiString NormalFont, NormalFontPath;
    AnsiString SmallFont, SmallFontPath;
    int UpRowSize = SkinDefaultNumber(skUpRowSize);
    int DownRowSize = SkinDefaultNumber(skDownRowSize);
    int Left = 0; // the LCD's rectangle on the window
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TColor BackColor = SkinDefaultColor(skBackColor); // LCD paper
    TColor FontColor = SkinDefaultColor(skFontColor); // LCD ink
    AnsiString FontName;                              // text font of the LCD's message windows
    int FontSize = SkinDefaultNumber(skFontSize);
    // As the calculator codes them: a mode, a number base, an angle measure.
    std::uint8_t StartMode = mdClear;
    std::uint8_t StartBase = nbDEC;
    std::uint8_t StartAngle = amRadian;

    std::vector<TSkinButton> Buttons; // in section order
};

// Why a background picture is refused from its headers alone, before a
// pixel is read: wider or higher than MaxSkinBackground (both programs take
// the same pictures). Empty when it is not refused, or has no such headers.
AnsiString BackgroundSizeFault(const AnsiString& path);
// Reads the skin file into skin, finding its pictures in skinFolder. The
// model name and the stay-on-top and logo flags come first, so that a
// skin that fails still names the window. A skin
// file that is there but cannot be read says so and gives false. A missing
// background, normal font or small font picture (absent, "?", not found in
// the folder, or a name that is not bare) shows its message with the key and
// what is wrong, the first one only, and gives false, as does a background
// larger than MaxSkinBackground on either side; skin then holds what was read before it. Colours
// are decoded, with their message, only once the pictures are all there.
bool ReadSkin(const TIniFile& ini, const AnsiString& skinFolder, TSkinDescription& skin);
// Whether the skin file gives the LCD a width and a height above 0; else
// shows the message naming the skin file and the key, and gives false.
bool CheckLCDSize(const TIniFile& ini, const TSkinDescription& skin);
// Whether the LCD and every button lie on a background of that size; else
// shows the message naming the skin file and the part, the first one only,
// and gives false.
bool CheckSkinFits(const TSkinDescription& skin, int backgroundWidth, int backgroundHeight);
// A number of the skin file: a decimal integer, or a number in another
// form (1e30, 2.5) truncated and clamped to low..high. False for a text
// that is no number, value unchanged.
bool ReadSkinNumber(const AnsiString& text, int low, int high, int& value);
// The [Button n] sections from n = 1 up to the first that is absent.
std::vector<TSkinButton> ReadSkinButtons(const TIniFile& ini);
TSkinButton ReadSkinButton(const TIniFile& ini, int number);

// "r,g,b" (each part trimmed, an empty or absent part 0, the low byte of
// each number kept) as the screen shows it; a part that is not a decimal
// integer shows "Error decoding color value!", with where (the skin file
// and the key) on a second line when given, and gives magenta.
TColor DecodeColor(const AnsiString& text, const AnsiString& where = AnsiString());
// The code of an action name, without regard to case; 155 when unknown.
std::uint8_t DecodeAction(const AnsiString& name);
// A Key value: the virtual-key code, NoKeyAssigned when it binds none.
int DecodeKey(const AnsiString& text);
// A Char value: the character code, 0 for none.
int DecodeChar(const AnsiString& text);

// The start settings by their names in the skin file (upper or lower case);
// a name not known leaves the value as it is.
void DecodeStartMode(const AnsiString& text, std::uint8_t& mode);
void DecodeBaseMode(const AnsiString& text, std::uint8_t& base);
std::uint8_t DecodeAngle(const AnsiString& text);

// The path (system text) of the picture name in the folder: exactly that
// file, else the one whose name matches without regard to case. False for
// a name that is empty, "?", holds "/", "\" or "..", or is not found.
bool FindSkinPicture(const AnsiString& folder, const AnsiString& name, AnsiString& path);
