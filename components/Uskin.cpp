/*
 * Reads a skin description from an INI file: the main section, three pictures, the display section
 * and the numbered button sections. ReadSkin starts from an empty description and stops with a
 * message box when the file is unreadable or a picture is missing. Numbers are clamped into
 * ranges, and texts that do not decode fall back to defaults. FindSkinPicture accepts only bare
 * names and tries the exact name before a case-insensitive match in the folder. CheckSkinFits is a
 * separate step that needs the background picture's size.
 */
#include "components/Uskin.h"

#include "components/Uactions.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/ScreenColor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const char* const kMain = "Main";
const char* const kDisplay = "Display";

struct TNamedCode {
    const char* Name;
    std::uint8_t Code;
};
// Looked up by name in upper case; the walk ends at "?".
const TNamedCode kModeNames[] = {
    {"RPN", smRPN}, {"STANDARD", smStandard}, {"ALGEBRAIC", smAlgebraic}, {"?", 0}};
const TNamedCode kBaseNames[] = {{"HEX", sbHEX}, {"BIN", sbBIN}, {"OCT", sbOCT}, {"?", 0}};

// An unknown name leaves code unchanged, so the caller's value stays. The defaults "tcmClear" and
// "Dec" are in neither table, so StartMode and StartBase keep the values TSkinDescription() gave
// them.
void LookUp(const TNamedCode* table, const AnsiString& text, std::uint8_t& code) {
    const AnsiString name = UpperCase(text);
    for (const TNamedCode* entry = table; AnsiString(entry->Name) != "?"; ++entry)
        if (name == entry->Name) {
            code = entry->Code;
            return;
        }
}

// value is written only on success. The Exception from StrToInt becomes false.
bool ParseInt(const AnsiString& text, int& value) {
    try {
        value = StrToInt(text);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// One character is its own code, a longer text a decimal number; false for
// anything else, the empty text included.
bool DecodeCode(const AnsiString& text, int& code) {
    // A single character is taken as its character code, so "7" gives 55, not 7, while "65" gives
    // 65.
    if (text.size() == 1) {
        code = static_cast<unsigned char>(text[0]);
        return true;
    }
    return !text.empty() && ParseInt(text, code);
}

// Rejects the "?" default and any path separator or "..", so the picture is looked up only
// directly in the skin folder.
bool IsBareName(const AnsiString& name) {
    return !name.empty() && name != "?" && name.find('/') == AnsiString::npos &&
           name.find('\\') == AnsiString::npos && name.find("..") == AnsiString::npos;
}

bool IsFile(const std::string& nativePath) {
    std::error_code error;
    // The error_code overload makes a failed check return false instead of throwing.
    return std::filesystem::is_regular_file(nativePath, error);
}

// The folder's file whose name matches without regard to case; the first in
// name order when several do, so the choice does not hang on the folder.
bool FindWithoutCase(const AnsiString& folder, const AnsiString& name, AnsiString& found) {
    std::error_code error;
    std::vector<AnsiString> matches;
    // The scan ends quietly at the first error, keeping the matches found so far.
    for (std::filesystem::directory_iterator it(NativePath(folder), error), end;
         !error && it != end; it.increment(error)) {
        const std::string native = it->path().filename().string();
        const AnsiString candidate = Utf8ToAnsi(native);
        if (AnsiToUtf8(candidate) != native) continue; // not spelled in the code page
        if (SameText(candidate, name) && IsFile(it->path().string())) matches.push_back(candidate);
    }
    if (matches.empty()) return false;
    // The smallest name wins, so several spellings always resolve to the same file.
    found = *std::min_element(matches.begin(), matches.end());
    return true;
}

// Finds a picture or shows the message that it is missing.
bool FindPicture(const TSkinDescription& skin, const AnsiString& name, AnsiString& path,
                 const AnsiString& message, const AnsiString& caption) {
    if (FindSkinPicture(skin.SkinFolder, name, path)) return true;
    MessageBox("[" + skin.SkinFile + "]\n" + message, caption, MB_ICONERROR);
    return false;
}

bool ReadPictures(const TIniFile& ini, TSkinDescription& skin) {
    // A missing key yields "?", which IsBareName refuses, so the skin fails here.
    skin.Background = ini.ReadString(kMain, "Background", "?");
    if (!FindPicture(skin, skin.Background, skin.BackgroundPath,
                     Utf8ToAnsi("Brak pliku z obrazem tła!"), Utf8ToAnsi("Błąd!")))
        return false;
    // Pictures are checked in order, and the first missing one stops the read before later keys
    // are read.
    skin.NormalFont = ini.ReadString(kDisplay, "NormalFont", "?");
    if (!FindPicture(skin, skin.NormalFont, skin.NormalFontPath,
                     "Error loading normal fonts bitmap!", "Error!"))
        return false;
    skin.SmallFont = ini.ReadString(kDisplay, "SmallFont", "?");
    return FindPicture(skin, skin.SmallFont, skin.SmallFontPath,
                       "Error loading small fonts bitmap!", "Error!");
}

int ReadClamped(const TIniFile& ini, const AnsiString& section, const AnsiString& ident,
                int defaultValue, int low, int high) {
    // The default is clamped too. A FontSize of 0 becomes 1.
    return std::clamp(ini.ReadInteger(section, ident, defaultValue), low, high);
}

int ReadPosition(const TIniFile& ini, const AnsiString& section, const AnsiString& ident) {
    // Positions may be negative down to -MaxSkinExtent; sizes run from 0 to MaxSkinExtent.
    return ReadClamped(ini, section, ident, 0, -MaxSkinExtent, MaxSkinExtent);
}

int ReadSize(const TIniFile& ini, const AnsiString& section, const AnsiString& ident) {
    return ReadClamped(ini, section, ident, 0, 0, MaxSkinExtent);
}

void ReadDisplay(const TIniFile& ini, TSkinDescription& skin) {
    skin.Left = ReadPosition(ini, kDisplay, "Left");
    skin.Top = ReadPosition(ini, kDisplay, "Top");
    skin.Width = ReadSize(ini, kDisplay, "Width");
    skin.Height = ReadSize(ini, kDisplay, "Height");
    // The rows fit the LCD's height; an LCD without a height keeps its rows.
    const int rowLimit = skin.Height > 0 ? skin.Height : MaxSkinExtent;
    skin.UpRowSize = ReadClamped(ini, kDisplay, "UpRowSize", 11, 0, rowLimit);
    skin.DownRowSize = ReadClamped(ini, kDisplay, "DownRowSize", 12, 0, rowLimit);
    skin.BackColor = DecodeColor(ini.ReadString(kDisplay, "BackColor", "255,0,255"));
    skin.FontColor = DecodeColor(ini.ReadString(kDisplay, "FontColor", "255,0,255"));
    skin.FontName = ini.ReadString(kDisplay, "FontName", "MS Sans Serif");
    skin.FontSize = ReadClamped(ini, kDisplay, "FontSize", 8, 1, MaxSkinFontSize);
    DecodeStartMode(ini.ReadString(kDisplay, "StartMode", "tcmClear"), skin.StartMode);
    DecodeBaseMode(ini.ReadString(kDisplay, "BaseMode", "Dec"), skin.StartBase);
    skin.StartAngle = DecodeAngle(ini.ReadString(kDisplay, "Angle", "Rad"));
}

} // namespace

bool ReadSkin(const TIniFile& ini, const AnsiString& skinFolder, TSkinDescription& skin) {
    // The reset means a failed read leaves no values from an earlier skin.
    skin = TSkinDescription();
    skin.SkinFile = ini.FileName();
    skin.SkinFolder = skinFolder;
    if (ini.Unreadable()) {
        MessageBox("[" + skin.SkinFile + "]\nThe skin file can't be read!", "Error!", MB_ICONERROR);
        return false;
    }
    skin.Model = ini.ReadString(kMain, "Model", Utf8ToAnsi("DA©duvavaved"));
    skin.StayOnTop = ini.ReadBool(kMain, "StayOnTop", false);
    // Only exactly 1 turns the logo on.
    skin.ShowLogo = ini.ReadInteger(kMain, "Logo", 0) == 1;
    if (!ReadPictures(ini, skin)) return false;
    ReadDisplay(ini, skin);
    skin.Buttons = ReadSkinButtons(ini);
    return true;
}

TSkinButton ReadSkinButton(const TIniFile& ini, int number) {
    const AnsiString section = "Button " + IntToStr(number);
    TSkinButton button;
    button.Number = number;
    button.Name = ini.ReadString(section, "Name", "NoShapeButton" + IntToStr(number));
    button.Left = ReadPosition(ini, section, "Left");
    button.Top = ReadPosition(ini, section, "Top");
    button.Width = ReadSize(ini, section, "Width");
    button.Height = ReadSize(ini, section, "Height");
    // An empty Key fails DecodeCode and gives NoKeyAssigned.
    button.Key = DecodeKey(ini.ReadString(section, "Key", ""));
    button.Kind = ini.ReadInteger(section, "Kind", 0);
    // Any Kind outside 0 to 2 falls back to 0.
    if (button.Kind < 0 || button.Kind > 2) button.Kind = 0;
    button.Action1 = DecodeAction(ini.ReadString(section, "Action1", "?"));
    button.Action2 = DecodeAction(ini.ReadString(section, "Action2", "?"));
    button.Action3 = DecodeAction(ini.ReadString(section, "Action3", "?"));
    // The default "000" is three characters long, so it parses as the decimal 0.
    button.Char = DecodeChar(ini.ReadString(section, "Char", "000"));
    return button;
}

std::vector<TSkinButton> ReadSkinButtons(const TIniFile& ini) {
    std::vector<TSkinButton> buttons;
    // Numbering starts at 1 and stops at the first missing section. With Button 1, 2 and 4, only 1
    // and 2 are read.
    for (int n = 1; ini.SectionExists("Button " + IntToStr(n)); ++n)
        buttons.push_back(ReadSkinButton(ini, n));
    return buttons;
}

namespace {

bool Inside(int left, int top, int width, int height, int outerWidth, int outerHeight) {
    // An edge may touch the outer edge: left 90 and width 10 fit in a width of 100.
    return left >= 0 && top >= 0 && left + width <= outerWidth && top + height <= outerHeight;
}

// Always false, so callers can return its result directly.
bool RefuseSkin(const TSkinDescription& skin, const AnsiString& part) {
    MessageBox("[" + skin.SkinFile + "]\n" + part + " does not fit on the background picture!",
               "Error!", MB_ICONERROR);
    return false;
}

} // namespace

bool CheckSkinFits(const TSkinDescription& skin, int backgroundWidth, int backgroundHeight) {
    // The LCD is checked first. Only the first button that does not fit is reported, and the rest
    // go unchecked.
    if (!Inside(skin.Left, skin.Top, skin.Width, skin.Height, backgroundWidth, backgroundHeight))
        return RefuseSkin(skin, "The LCD");
    for (const TSkinButton& b : skin.Buttons)
        if (!Inside(b.Left, b.Top, b.Width, b.Height, backgroundWidth, backgroundHeight))
            return RefuseSkin(skin, "Button " + IntToStr(b.Number) + " (" + b.Name + ")");
    return true;
}

TColor DecodeColor(const AnsiString& text) {
    // The added comma ends the last number too. Parts beyond three are ignored and missing or
    // empty parts stay 0, so "10,20" gives 10, 20, 0.
    AnsiString rest = text + ",";
    int parts[3] = {0, 0, 0};
    for (int& part : parts) {
        const int comma = Pos(",", rest);
        const AnsiString number = comma > 0 ? Trim(Copy(rest, 1, comma - 1)) : AnsiString();
        Delete(rest, 1, comma);
        // A part that is not a number shows a message and returns the 255,0,255 fallback.
        if (!number.empty() && !ParseInt(number, part)) {
            MessageBox("Error decoding color value!", "Error!", MB_ICONERROR);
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
    // Key codes must lie from 1 to 255. "A" gives 65, but "00" and "300" give NoKeyAssigned.
    if (!DecodeCode(text, code) || code < 1 || code > 255) return NoKeyAssigned;
    return code;
}

int DecodeChar(const AnsiString& text) {
    int code = 0;
    // Keeps only the low byte, so "300" gives 44; text that does not decode gives 0.
    return DecodeCode(text, code) ? code & 0xFF : 0;
}

void DecodeStartMode(const AnsiString& text, std::uint8_t& mode) {
    LookUp(kModeNames, text, mode);
}

void DecodeBaseMode(const AnsiString& text, std::uint8_t& base) {
    LookUp(kBaseNames, text, base);
}

std::uint8_t DecodeAngle(const AnsiString& text) {
    // Only the first three letters count, so "degrees" selects degrees and any other text selects
    // radians.
    return Copy(UpperCase(text), 1, 3) == "DEG" ? saDegree : saRadian;
}

bool FindSkinPicture(const AnsiString& folder, const AnsiString& name, AnsiString& path) {
    if (!IsBareName(name)) return false;
    // The exact name is tried first, and the folder is scanned only when it is absent.
    if (IsFile(NativePath(folder + "/" + name))) {
        path = folder + "/" + name;
        return true;
    }
    AnsiString found;
    if (!FindWithoutCase(folder, name, found)) return false;
    path = folder + "/" + found;
    return true;
}
