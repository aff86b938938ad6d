/*
 * Maps each skin key id to its INI section, ident and default through the SkinKey table, and reads
 * keys with those defaults. Button keys take the section "Button n" from the number given. The
 * editor sees an empty default for keys marked euReadEmpty, and EditorWritesSkinKey tells which
 * section and ident pairs it writes back.
 */
#include "skin/Uskinkeys.h"

#include "platform/CodePage.h"

const char* const SkinMainSection = "Main";
const char* const SkinDisplaySection = "Display";

namespace {

const char* const kButtonSection = "Button ";

} // namespace

AnsiString SkinButtonSection(int number) {
    return kButtonSection + IntToStr(number);
}

bool IsSkinButtonSection(const AnsiString& section) {
    // Only the first seven characters are compared, without regard to case, so "button 12" and
    // even "BUTTON x" count as button sections.
    return SameText(Copy(section, 1, 7), kButtonSection);
}

AnsiString SkinSectionOf(TSkinKeyId key, int number) {
    switch (SkinKey(key).Section) {
    case ssMain:
        return SkinMainSection;
    case ssDisplay:
        return SkinDisplaySection;
    case ssButton:
        break;
    }
    return SkinButtonSection(number);
}

AnsiString SkinDefault(TSkinKeyId key, TSkinReader reader, int number) {
    const TSkinKey& row = SkinKey(key);
    if (reader == srEditor && row.Editor == euReadEmpty) return "";
    AnsiString text = Utf8ToAnsi(row.Default);
    // A button's default name is the table's default followed by its number, so each default label
    // differs.
    if (key == skButtonName) text += IntToStr(number);
    return text;
}

AnsiString ReadSkinText(const TIniFile& ini, TSkinKeyId key, TSkinReader reader, int number) {
    return ini.ReadString(SkinSectionOf(key, number), SkinKey(key).Ident,
                          SkinDefault(key, reader, number));
}

int ReadSkinInteger(const TIniFile& ini, TSkinKeyId key, int number) {
    return ini.ReadInteger(SkinSectionOf(key, number), SkinKey(key).Ident, SkinDefaultNumber(key));
}

bool EditorWritesSkinKey(const AnsiString& section, const AnsiString& ident) {
    if (IsSkinButtonSection(section)) return true;
    for (const TSkinKey& row : SkinKeys)
        if (row.Section != ssButton && (row.Editor == euRead || row.Editor == euReadEmpty) &&
            SameText(section, SkinSectionOf(row.Id)) && SameText(ident, row.Ident))
            return true;
    return false;
}
