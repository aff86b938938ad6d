/*
 * Turns a skin INI file into a TSkinDescription and checks it against its background. ReadSkin
 * reads [Main] first and stops if the file could not be read. It then finds the three pictures,
 * sizing the background from its bitmap headers, and reads the [Display] keys and the [Button n]
 * sections in order. Numbers pass through ReadSkinNumber and are clamped, and colours pass through
 * DecodeColor. Each fault shows one message box naming the skin file and the key. CheckLCDSize and
 * CheckSkinFits are separate calls on what was read.
 */
#include "skin/Uskin.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/ScreenColor.h"
#include "skin/Uactions.h"
#include "skin/Uskinkeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// A name and its code; each table ends with the name "?", whose code is never returned.
struct TNamedCode {
    const char* Name;
    std::uint8_t Code;
};
// Looked up by name in upper case; the walk ends at "?".
const TNamedCode kModeNames[] = {
    {"RPN", mdRPN}, {"STANDARD", mdStandard}, {"ALGEBRAIC", mdAlgebraic}, {"?", 0}};
const TNamedCode kBaseNames[] = {{"HEX", nbHEX}, {"BIN", nbBIN}, {"OCT", nbOCT}, {"?", 0}};

// Leaves code untouched when no entry matches, so the caller's start value stands: "hex" becomes
// "HEX" and gives nbHEX, while "dec" finds nothing and a StartBase of nbDEC stays. The text "?"
// also finds nothing, since the walk stops before comparing it.
void LookUp(const TNamedCode* table, const AnsiString& text, std::uint8_t& code) {
    const AnsiString name = UpperCase(text);
    for (const TNamedCode* entry = table; AnsiString(entry->Name) != "?"; ++entry)
        if (name == entry->Name) {
            code = entry->Code;
            return;
        }
}

bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// StrToInt reports bad text by throwing; value is assigned only when it succeeds, so a failure
// leaves it as it was.
bool ParseInt(const AnsiString& text, int& value) {
    try {
        value = StrToInt(text);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

bool ReadSkinNumber(const AnsiString& text, int low, int high, int& value) {
    if (ParseInt(text, value)) return true;
    // A number in another form (1e30, 12.5, a decimal integer past the int
    // range) is a number all the same: clamped, truncated toward zero.
    const AnsiString t = Trim(text);
    // Only a digit, sign or point may lead, so bare words strtod would also read, such as "inf" or
    // "nan", are refused.
    if (t.empty() || !(IsDigitChar(t[0]) || t[0] == '+' || t[0] == '-' || t[0] == '.'))
        return false;
    char* end = nullptr;
    const double number = std::strtod(t.c_str(), &end);
    // Trailing text makes it no number: "12px" stops strtod at "p".
    if (end != t.c_str() + t.size() || std::isnan(number)) return false;
    // With low 0, "12.5" gives 12, "1e30" gives high and "-3.7" gives 0; with a negative low,
    // "-3.7" gives -3. The comparisons run on the double, so the cast never sees a value outside
    // int.
    value = number <= low ? low : number >= high ? high : static_cast<int>(number);
    return true;
}

namespace {

// One character is its own code, a longer text a decimal number; false for
// anything else, the empty text included.
bool DecodeCode(const AnsiString& text, int& code) {
    // A single character is its own code even when it is a digit: "7" gives 55, while "65" gives
    // 65.
    if (text.size() == 1) {
        code = static_cast<unsigned char>(text[0]);
        return true;
    }
    return !text.empty() && ParseInt(text, code);
}

// Refuses any separator and "..", so a picture can only be a file directly inside the skin folder;
// "?" is the no-picture name.
bool IsBareName(const AnsiString& name) {
    return !name.empty() && name != "?" && name.find('/') == AnsiString::npos &&
           name.find('\\') == AnsiString::npos && name.find("..") == AnsiString::npos;
}

bool IsFile(const std::string& nativePath) {
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_regular_file(nativePath, error);
}

// The folder's file whose name matches without regard to case; the first in
// name order when several do, so the choice does not hang on the folder.
bool FindWithoutCase(const AnsiString& folder, const AnsiString& name, AnsiString& found) {
    std::error_code error;
    std::vector<AnsiString> matches;
    for (std::filesystem::directory_iterator it(NativePath(folder), error), end;
         !error && it != end; it.increment(error)) {
        const std::string native = it->path().filename().string();
        const AnsiString candidate = Utf8ToAnsi(native);
        if (AnsiToUtf8(candidate) != native) continue; // not spelled in the code page
        if (SameText(candidate, name) && IsFile(it->path().string())) matches.push_back(candidate);
    }
    if (matches.empty()) return false;
    // min_element compares the bytes, so of "Back.BMP" and "back.bmp" the upper-case "Back.BMP" is
    // taken.
    found = *std::min_element(matches.begin(), matches.end());
    return true;
}

// One picture key of the skin file with the message of its absence.
struct TPictureKey {
    TSkinKeyId Key;
    const char* Message; // UTF-8
    const char* Caption; // UTF-8
};
const TPictureKey kBackgroundKey = {skBackground, "Brak pliku z obrazem tła!", "Błąd!"};
const TPictureKey kNormalFontKey = {skNormalFont, "Error loading normal fonts bitmap!", "Error!"};
const TPictureKey kSmallFontKey = {skSmallFont, "Error loading small fonts bitmap!", "Error!"};

AnsiString KeyText(TSkinKeyId key) {
    return "[" + SkinSectionOf(key) + "] " + SkinKey(key).Ident;
}

// The skin file, the line of the picture's absence, then which key is wrong
// and how.
void ShowPictureFault(const TSkinDescription& skin, const TPictureKey& key,
                      const AnsiString& fault) {
    MessageBox("[" + skin.SkinFile + "]\n" + Utf8ToAnsi(key.Message) + "\n" + fault + "!",
               Utf8ToAnsi(key.Caption), MB_ICONERROR);
}

// Why the picture the key names cannot be had: what the user must mend.
AnsiString PictureFault(const TIniFile& ini, const TSkinDescription& skin, const TPictureKey& key,
                        const AnsiString& name) {
    const AnsiString given = KeyText(key.Key) + "=" + name;
    // The checks go from the broadest cause down: no key at all, then no name, then a name with a
    // folder in it, and only then a bare name that is not in the folder.
    if (!ini.ValueExists(SkinSectionOf(key.Key), SkinKey(key.Key).Ident))
        return KeyText(key.Key) + " is missing";
    if (name.empty() || name == "?") return given + ": no picture named";
    if (!IsBareName(name)) return given + ": not a file name of the skin folder " + skin.SkinFolder;
    return given + ": no such file in " + skin.SkinFolder;
}

// Finds a picture or shows the message that it is missing, with the key and
// the file.
bool FindPicture(const TIniFile& ini, const TSkinDescription& skin, const TPictureKey& key,
                 AnsiString& name, AnsiString& path) {
    name = ReadSkinText(ini, key.Key);
    if (FindSkinPicture(skin.SkinFolder, name, path)) return true;
    ShowPictureFault(skin, key, PictureFault(ini, skin, key, name));
    return false;
}

// The width and height a bitmap file's headers give, without reading its
// pixels; false when the file has no such headers (the loader reports it).
bool PeekBitmapSize(const AnsiString& path, long long& width, long long& height) {
    std::ifstream in(NativePath(path), std::ios::binary);
    unsigned char h[26] = {};
    // The first 26 bytes hold the 14-byte file header, the info header's size at 14 and the sizes
    // after it; a short file or one not starting with "BM" gives false.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[0] != 'B' || h[1] != 'M') return false;
    // Reads a little-endian field: bytes 00 08 00 00 at 18 give a width of 2048.
    auto u = [&h](int at, int bytes) {
        std::uint32_t v = 0;
        for (int k = bytes - 1; k >= 0; --k)
            v = v << 8 | h[at + k];
        return v;
    };
    if (u(14, 4) == 12) { // the old core header: 16-bit sizes
        width = u(18, 2);
        height = u(20, 2);
    } else {
        width = static_cast<std::int32_t>(u(18, 4));
        // A negative height marks rows stored top-down, so only its magnitude is the size.
        height = std::llabs(static_cast<std::int32_t>(u(22, 4)));
    }
    return true;
}

} // namespace

AnsiString BackgroundSizeFault(const AnsiString& path) {
    long long width = 0, height = 0;
    // A file without headers passes here and is left to the picture loader; a 2049 x 100 picture
    // is refused, a 2048 x 2048 one is not.
    if (!PeekBitmapSize(path, width, height) ||
        (width <= MaxSkinBackground && height <= MaxSkinBackground))
        return "";
    return path + " is " + IntToStr(width) + " x " + IntToStr(height) +
           " pixels, more than the calculator takes (" + IntToStr(MaxSkinBackground) + " x " +
           IntToStr(MaxSkinBackground) + ")";
}

namespace {

bool ReadPictures(const TIniFile& ini, TSkinDescription& skin) {
    if (!FindPicture(ini, skin, kBackgroundKey, skin.Background, skin.BackgroundPath)) return false;
    const AnsiString tooLarge = BackgroundSizeFault(skin.BackgroundPath);
    if (!tooLarge.empty()) {
        ShowPictureFault(skin, kBackgroundKey,
                         KeyText(skBackground) + "=" + skin.Background + ": " + tooLarge);
        return false;
    }
    if (!FindPicture(ini, skin, kNormalFontKey, skin.NormalFont, skin.NormalFontPath)) return false;
    return FindPicture(ini, skin, kSmallFontKey, skin.SmallFont, skin.SmallFontPath);
}

// The LCD's size as the skin file gives it: a number above 0.
bool CheckLCDExtent(const TIniFile& ini, const TSkinDescription& skin, TSkinKeyId key) {
    // The raw text is read with no default so that a missing key is told apart from a bad one.
    // With low 0 a negative size clamps to 0: "-5" and "0.4" are "no size", "abc" is "not a
    // number".
    const AnsiString text = ini.ReadString(SkinDisplaySection, SkinKey(key).Ident, "");
    int value = 0;
    AnsiString fault;
    if (!ini.ValueExists(SkinDisplaySection, SkinKey(key).Ident))
        fault = KeyText(key) + " is missing";
    else if (!ReadSkinNumber(text, 0, MaxSkinExtent, value))
        fault = KeyText(key) + "=" + text + " is not a number";
    else if (value <= 0)
        fault = KeyText(key) + "=" + text + " is no size";
    if (fault.empty()) return true;
    MessageBox("[" + skin.SkinFile + "]\n" + fault + ": the LCD needs a width and a height!",
               "Error!", MB_ICONERROR);
    return false;
}

// A number key, its default when absent or no number.
int ReadClamped(const TIniFile& ini, TSkinKeyId key, int number, int low, int high) {
    // The default is the start value, which ReadSkinNumber leaves on failure, and it is clamped
    // too, since a limit such as the row limit may lie below it. An UpRowSize of "25" on an LCD 10
    // high gives 10.
    int value = SkinDefaultNumber(key);
    ReadSkinNumber(ReadSkinText(ini, key, srCalculator, number), low, high, value);
    return std::clamp(value, low, high);
}

int ReadPosition(const TIniFile& ini, TSkinKeyId key, int number = 0) {
    return ReadClamped(ini, key, number, -MaxSkinExtent, MaxSkinExtent);
}

int ReadSize(const TIniFile& ini, TSkinKeyId key, int number = 0) {
    return ReadClamped(ini, key, number, 0, MaxSkinExtent);
}

// A colour key, its message naming the skin file and the key as written.
TColor ReadColor(const TIniFile& ini, const TSkinDescription& skin, TSkinKeyId key) {
    const AnsiString text = ReadSkinText(ini, key);
    return DecodeColor(text, "[" + skin.SkinFile + "] " + KeyText(key) + "=" + text);
}

void ReadDisplay(const TIniFile& ini, TSkinDescription& skin) {
    skin.Left = ReadPosition(ini, skLCDLeft);
    skin.Top = ReadPosition(ini, skLCDTop);
    skin.Width = ReadSize(ini, skLCDWidth);
    skin.Height = ReadSize(ini, skLCDHeight);
    // The rows fit the LCD's height; an LCD without a height keeps its rows.
    const int rowLimit = skin.Height > 0 ? skin.Height : MaxSkinExtent;
    skin.UpRowSize = ReadClamped(ini, skUpRowSize, 0, 0, rowLimit);
    skin.DownRowSize = ReadClamped(ini, skDownRowSize, 0, 0, rowLimit);
    skin.BackColor = ReadColor(ini, skin, skBackColor);
    skin.FontColor = ReadColor(ini, skin, skFontColor);
    skin.FontName = ReadSkinText(ini, skFontName);
    skin.FontSize = ReadClamped(ini, skFontSize, 0, 1, MaxSkinFontSize);
    // Unknown names leave StartMode at mdClear and StartBase at nbDEC from the fresh description;
    // any angle text not starting with "DEG" is radians.
    DecodeStartMode(ReadSkinText(ini, skStartMode), skin.StartMode);
    DecodeBaseMode(ReadSkinText(ini, skBaseMode), skin.StartBase);
    skin.StartAngle = DecodeAngle(ReadSkinText(ini, skAngle));
}

} // namespace

bool ReadSkin(const TIniFile& ini, const AnsiString& skinFolder, TSkinDescription& skin) {
    // Some ten keys a button: the file is looked at once, not for each.
    const TIniFile::THold held(ini);
    // Starting from a fresh description keeps nothing of a skin read before in this one.
    skin = TSkinDescription();
    skin.SkinFile = ini.FileName();
    skin.SkinFolder = skinFolder;
    skin.Model = ReadSkinText(ini, skModel);
    skin.StayOnTop = ReadSkinInteger(ini, skStayOnTop) != 0;
    // StayOnTop takes any non-zero number, the logo only exactly 1.
    skin.ShowLogo = ReadSkinInteger(ini, skLogo) == 1;
    if (ini.Unreadable()) {
        MessageBox("[" + skin.SkinFile + "]\nThe skin file can't be read!", "Error!", MB_ICONERROR);
        return false;
    }
    if (!ReadPictures(ini, skin)) return false;
    ReadDisplay(ini, skin);
    skin.Buttons = ReadSkinButtons(ini);
    return true;
}

TSkinButton ReadSkinButton(const TIniFile& ini, int number) {
    TSkinButton button;
    button.Number = number;
    // An absent Name gets the default label with the section number appended.
    button.Name = ReadSkinText(ini, skButtonName, srCalculator, number);
    button.Left = ReadPosition(ini, skButtonLeft, number);
    button.Top = ReadPosition(ini, skButtonTop, number);
    button.Width = ReadSize(ini, skButtonWidth, number);
    button.Height = ReadSize(ini, skButtonHeight, number);
    button.Key = DecodeKey(ReadSkinText(ini, skKey, srCalculator, number));
    button.Kind = ReadSkinInteger(ini, skKind, number);
    // Kind is read through ReadInteger with its default; anything outside 0..2 falls back to 0.
    if (button.Kind < 0 || button.Kind > 2) button.Kind = 0;
    button.Action1 = DecodeAction(ReadSkinText(ini, skAction1, srCalculator, number));
    button.Action2 = DecodeAction(ReadSkinText(ini, skAction2, srCalculator, number));
    button.Action3 = DecodeAction(ReadSkinText(ini, skAction3, srCalculator, number));
    button.Char = DecodeChar(ReadSkinText(ini, skChar, srCalculator, number));
    return button;
}

std::vector<TSkinButton> ReadSkinButtons(const TIniFile& ini) {
    std::vector<TSkinButton> buttons;
    // The walk ends at the first absent section: with [Button 1], [Button 2] and [Button 4], only
    // two buttons are read.
    for (int n = 1; ini.SectionExists(SkinButtonSection(n)); ++n)
        buttons.push_back(ReadSkinButton(ini, n));
    return buttons;
}

namespace {

bool Inside(int left, int top, int width, int height, int outerWidth, int outerHeight) {
    // Each part is clamped to at most MaxSkinExtent, so left plus width stays within 65534 and
    // cannot overflow int. A rectangle touching the right or bottom edge still fits.
    return left >= 0 && top >= 0 && left + width <= outerWidth && top + height <= outerHeight;
}

// The part with its rectangle as the skin file gives it (clamped), so that
// the user finds the key to mend.
bool RefuseSkin(const TSkinDescription& skin, const AnsiString& part, const AnsiString& section,
                int left, int top, int width, int height, int backgroundWidth,
                int backgroundHeight) {
    MessageBox("[" + skin.SkinFile + "]\n" + part + " does not fit on the background picture!\n[" +
                   section + "] Left=" + IntToStr(left) + ", Top=" + IntToStr(top) +
                   ", Width=" + IntToStr(width) + ", Height=" + IntToStr(height) + " on " +
                   IntToStr(backgroundWidth) + " x " + IntToStr(backgroundHeight) + " pixels",
               "Error!", MB_ICONERROR);
    return false;
}

} // namespace

bool CheckLCDSize(const TIniFile& ini, const TSkinDescription& skin) {
    return CheckLCDExtent(ini, skin, skLCDWidth) && CheckLCDExtent(ini, skin, skLCDHeight);
}

bool CheckSkinFits(const TSkinDescription& skin, int backgroundWidth, int backgroundHeight) {
    // The LCD is checked before the buttons, and the buttons in section order; the first that does
    // not fit is the only one reported.
    if (!Inside(skin.Left, skin.Top, skin.Width, skin.Height, backgroundWidth, backgroundHeight))
        return RefuseSkin(skin, "The LCD", SkinDisplaySection, skin.Left, skin.Top, skin.Width,
                          skin.Height, backgroundWidth, backgroundHeight);
    for (const TSkinButton& b : skin.Buttons)
        if (!Inside(b.Left, b.Top, b.Width, b.Height, backgroundWidth, backgroundHeight))
            return RefuseSkin(skin, SkinButtonSection(b.Number) + " (" + b.Name + ")",
                              SkinButtonSection(b.Number), b.Left, b.Top, b.Width, b.Height,
                              backgroundWidth, backgroundHeight);
    return true;
}

TColor DecodeColor(const AnsiString& text, const AnsiString& where) {
    // The appended comma ends the last part; once the commas run out Pos gives 0, the part is
    // empty and counts 0. "255, 128" gives 255, 128, 0; "1,2,3,4" ignores the 4; "300" keeps its
    // low byte 44.
    AnsiString rest = text + ",";
    int parts[3] = {0, 0, 0};
    for (int& part : parts) {
        const int comma = Pos(",", rest);
        const AnsiString number = comma > 0 ? Trim(Copy(rest, 1, comma - 1)) : AnsiString();
        Delete(rest, 1, comma);
        // Only the first bad part is reported, and the colour is then magenta whatever the other
        // parts said.
        if (!number.empty() && !ParseInt(number, part)) {
            MessageBox("Error decoding color value!" + (where.empty() ? "" : "\n" + where),
                       "Error!", MB_ICONERROR);
            return GetNearestColor(RGB(255, 0, 255));
        }
    }
    return GetNearestColor(RGB(parts[0], parts[1], parts[2])); // RGB keeps the low bytes
}

std::uint8_t DecodeAction(const AnsiString& name) {
    return ActionCodeOf(name);
}

int DecodeKey(const AnsiString& text) {
    int code = 0;
    // Through DecodeCode, "A" gives 65 and "13" gives 13, but "0" gives 48; empty text, "256" or
    // "-1" bind no key.
    if (!DecodeCode(text, code) || code < 1 || code > 255) return NoKeyAssigned;
    return code;
}

int DecodeChar(const AnsiString& text) {
    int code = 0;
    // The low byte is kept: "300" gives 44 and "-1" gives 255; text that decodes to nothing gives
    // 0.
    return DecodeCode(text, code) ? code & 0xFF : 0;
}

void DecodeStartMode(const AnsiString& text, std::uint8_t& mode) {
    LookUp(kModeNames, text, mode);
}

void DecodeBaseMode(const AnsiString& text, std::uint8_t& base) {
    LookUp(kBaseNames, text, base);
}

std::uint8_t DecodeAngle(const AnsiString& text) {
    // Only the first three letters count, in any case: "degrees" and "Deg" both give degrees,
    // anything else radians.
    return Copy(UpperCase(text), 1, 3) == "DEG" ? amDegree : amRadian;
}

bool FindSkinPicture(const AnsiString& folder, const AnsiString& name, AnsiString& path) {
    if (!IsBareName(name)) return false;
    // The exact name is tried first, so the folder is listed only when the case differs. The path
    // keeps the skin file's text and a "/" separator, and NativePath converts it for the check.
    if (IsFile(NativePath(folder + "/" + name))) {
        path = folder + "/" + name;
        return true;
    }
    AnsiString found;
    if (!FindWithoutCase(folder, name, found)) return false;
    path = folder + "/" + found;
    return true;
}
