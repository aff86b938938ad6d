#pragma once
// The skin file's sections and keys with their defaults, in one table: the
// calculator's reader (Uskin.h), the editor's reader and its writer
// (skineditor/Uskinfile.h) take every section name, key name and default
// from here, so that the two programs cannot drift apart by a typing slip.
//
// A default is what a reader takes for a key absent from its section. The
// two readers differ only where a row says so (euReadEmpty): the editor
// reads the start mode, the angle, a button's Char and actions with an
// empty default, so that its pages show them as not set and a save writes
// them as the user leaves them. The editor reads a section it finds; a
// missing [Main] or [Display] leaves its project's values as they were.
//
// Rows are in the order the editor writes the keys it edits; the keys it
// keeps follow them in its section, in the order the file had them.

#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

#include <cstddef>
#include <cstdint>

enum TSkinKeyId : std::uint8_t {
    // [Main]
    skSkinName,
    skAuthor,
    skModel,
    skBackground,
    skLogo,
    skStayOnTop,
    // [Display]
    skLCDLeft,
    skLCDTop,
    skLCDWidth,
    skLCDHeight,
    skBackColor,
    skFontColor,
    skUpRowSize,
    skDownRowSize,
    skStartMode,
    skAngle,
    skNormalFont,
    skSmallFont,
    skFontName,
    skFontSize,
    skBaseMode,
    // [Button n]
    skButtonName,
    skButtonTop,
    skButtonLeft,
    skButtonWidth,
    skButtonHeight,
    skKey,
    skChar,
    skAction1,
    skAction2,
    skAction3,
    skKind,
    skPict,
    SkinKeyCount
};

enum TSkinSection : std::uint8_t { ssMain, ssDisplay, ssButton };

// What the editor does with a key.
enum TSkinEditorUse : std::uint8_t {
    euRead,          // read into its model with the default, written from the model
    euReadEmpty,     // the same, but read with an empty default
    euKept,          // not edited: kept as read and written again; absent, not written
    euKeptOrDefault, // as euKept; a file without it gets the default written
    euWritten,       // not read: every save writes the default
};

struct TSkinKey {
    TSkinKeyId Id; // its place in SkinKeys
    TSkinSection Section;
    const char* Ident;
    // UTF-8. A number key's default is a decimal integer, a colour's "r,g,b".
    // A button's Name defaults to this text followed by the button's number.
    const char* Default;
    bool Calculator; // the calculator reads it
    TSkinEditorUse Editor;
};

inline constexpr TSkinKey SkinKeys[] = {
    {skSkinName, ssMain, "SkinName", "", false, euRead},
    {skAuthor, ssMain, "Author", "", false, euRead},
    {skModel, ssMain, "Model", "DA©duvavaved", true, euRead},
    {skBackground, ssMain, "Background", "?", true, euRead},
    {skLogo, ssMain, "Logo", "0", true, euRead},
    {skStayOnTop, ssMain, "StayOnTop", "0", true, euKept},

    {skLCDLeft, ssDisplay, "Left", "0", true, euRead},
    {skLCDTop, ssDisplay, "Top", "0", true, euRead},
    {skLCDWidth, ssDisplay, "Width", "0", true, euRead},
    {skLCDHeight, ssDisplay, "Height", "0", true, euRead},
    {skBackColor, ssDisplay, "BackColor", "255,0,255", true, euRead},
    {skFontColor, ssDisplay, "FontColor", "255,0,255", true, euRead},
    {skUpRowSize, ssDisplay, "UpRowSize", "11", true, euRead},
    {skDownRowSize, ssDisplay, "DownRowSize", "12", true, euRead},
    {skStartMode, ssDisplay, "StartMode", "tcmClear", true, euReadEmpty},
    {skAngle, ssDisplay, "Angle", "Rad", true, euReadEmpty},
    {skNormalFont, ssDisplay, "NormalFont", "?", true, euRead},
    {skSmallFont, ssDisplay, "SmallFont", "?", true, euRead},
    {skFontName, ssDisplay, "FontName", "MS Sans Serif", true, euKept},
    {skFontSize, ssDisplay, "FontSize", "8", true, euKept},
    // A skin without it starts in DEC; the editor writes it so.
    {skBaseMode, ssDisplay, "BaseMode", "DEC", true, euKeptOrDefault},

    {skButtonName, ssButton, "Name", "NoShapeButton", true, euRead},
    {skButtonTop, ssButton, "Top", "0", true, euRead},
    {skButtonLeft, ssButton, "Left", "0", true, euRead},
    {skButtonWidth, ssButton, "Width", "0", true, euRead},
    {skButtonHeight, ssButton, "Height", "0", true, euRead},
    // Empty: no key bound.
    {skKey, ssButton, "Key", "", true, euRead},
    {skChar, ssButton, "Char", "000", true, euReadEmpty},
    {skAction1, ssButton, "Action1", "?", true, euReadEmpty},
    {skAction2, ssButton, "Action2", "?", true, euReadEmpty},
    {skAction3, ssButton, "Action3", "?", true, euReadEmpty},
    {skKind, ssButton, "Kind", "0", true, euRead},
    {skPict, ssButton, "Pict", "0.bmp", false, euWritten},
};

constexpr bool SkinKeysInOrder() {
    for (std::size_t i = 0; i < sizeof SkinKeys / sizeof SkinKeys[0]; ++i)
        if (SkinKeys[i].Id != i) return false;
    return sizeof SkinKeys / sizeof SkinKeys[0] == SkinKeyCount;
}
static_assert(SkinKeysInOrder(), "SkinKeys holds one row per TSkinKeyId, in its order");

constexpr const TSkinKey& SkinKey(TSkinKeyId key) {
    return SkinKeys[key];
}

// The decimal integer a number key defaults to.
constexpr int SkinDefaultNumber(TSkinKeyId key) {
    int value = 0;
    for (const char* c = SkinKey(key).Default; *c; ++c)
        value = value * 10 + (*c - '0');
    return value;
}

// The colour a colour key defaults to, as its "r,g,b" gives it.
constexpr TColor SkinDefaultColor(TSkinKeyId key) {
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (const char* c = SkinKey(key).Default; *c; ++c)
        if (*c == ',')
            ++part;
        else
            parts[part] = parts[part] * 10 + (*c - '0');
    return RGB(parts[0], parts[1], parts[2]);
}

// The section names: "Main", "Display" and "Button " + n.
extern const char* const SkinMainSection;
extern const char* const SkinDisplaySection;
AnsiString SkinButtonSection(int number);
// Whether a section name is that of a button ("Button " and anything).
bool IsSkinButtonSection(const AnsiString& section);
// The key's section; number is the button's for a button key.
AnsiString SkinSectionOf(TSkinKeyId key, int number = 0);

enum TSkinReader : std::uint8_t { srCalculator, srEditor };

// The key's default as system text, as the reader takes it; number is the
// button's for a button key.
AnsiString SkinDefault(TSkinKeyId key, TSkinReader reader = srCalculator, int number = 0);
// The key's text in the file (ReadString's rules), its default when absent.
AnsiString ReadSkinText(const TIniFile& ini, TSkinKeyId key, TSkinReader reader = srCalculator,
                        int number = 0);
// A number key by ReadInteger's rules (both readers take it so).
int ReadSkinInteger(const TIniFile& ini, TSkinKeyId key, int number = 0);

// Whether the editor writes the key of that section from its model, so
// that it keeps no copy of it; a button's keys are all written so.
bool EditorWritesSkinKey(const AnsiString& section, const AnsiString& ident);
