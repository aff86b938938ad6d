/*
 * Builds the skin file as INI text by appending lines to one AnsiString. The Main section holds
 * fixed values and the background's name, the Display section comes from the layout's LCD, and
 * then each button gets its own section. Put writes every "key=value" line, and each section
 * header starts with a blank line.
 */
#include "tools/skingen/SkinFile.h"

#include "platform/CodePage.h"

namespace {

void Put(AnsiString& out, const char* key, const AnsiString& value) {
    out += key;
    out += '=';
    out += value;
    out += '\n';
}

// Red, green and blue as decimals joined by commas, e.g. (255, 128, 0) gives "255,128,0"; alpha is
// left out.
AnsiString ColourText(const QColor& c) {
    return IntToStr(c.red()) + "," + IntToStr(c.green()) + "," + IntToStr(c.blue());
}

// The number comes from SkinFileText's counter, so the sections run from 1 in the order of
// face.Buttons; Kind is always 0, and a key code of 65 is written as "065".
void PutButton(AnsiString& out, int number, const TFaceButton& b) {
    out += "\n[Button " + IntToStr(number) + "]\n";
    Put(out, "Name", Utf8ToAnsi(b.Name));
    Put(out, "Left", IntToStr(b.Rect.left()));
    Put(out, "Top", IntToStr(b.Rect.top()));
    Put(out, "Width", IntToStr(b.Rect.width()));
    Put(out, "Height", IntToStr(b.Rect.height()));
    if (b.Key != 0) Put(out, "Key", "0" + IntToStr(b.Key));
    Put(out, "Kind", "0");
    if (!b.Action1.empty()) Put(out, "Action1", b.Action1);
    if (!b.Action2.empty()) Put(out, "Action2", b.Action2);
    if (!b.Action3.empty()) Put(out, "Action3", b.Action3);
    if (b.Char != 0) Put(out, "Char", AnsiString(1, b.Char));
}

} // namespace

AnsiString SkinFileText(const TFaceLayout& face, const TSkinPictureNames& pictures) {
    AnsiString out = "[Main]\n";
    Put(out, "SkinName", "Default");
    Put(out, "Author", "VQCalc");
    Put(out, "Model", "VQCalc");
    Put(out, "Background", pictures.Background);
    Put(out, "Logo", "1");
    Put(out, "StayOnTop", "0");

    const TFaceLcd& lcd = face.Lcd;
    out += "\n[Display]\n";
    Put(out, "NormalFont", pictures.NormalFont);
    Put(out, "SmallFont", pictures.SmallFont);
    Put(out, "UpRowSize", IntToStr(lcd.UpRowSize));
    Put(out, "DownRowSize", IntToStr(lcd.DownRowSize));
    Put(out, "Left", IntToStr(lcd.Rect.left()));
    Put(out, "Top", IntToStr(lcd.Rect.top()));
    Put(out, "Width", IntToStr(lcd.Rect.width()));
    Put(out, "Height", IntToStr(lcd.Rect.height()));
    Put(out, "BackColor", ColourText(lcd.Paper));
    Put(out, "FontColor", ColourText(lcd.Ink));
    Put(out, "FontName", Utf8ToAnsi(lcd.FontName));
    Put(out, "FontSize", IntToStr(lcd.FontSize));
    Put(out, "StartMode", "Algebraic");
    Put(out, "BaseMode", "Dec");
    Put(out, "Angle", "Deg");

    int number = 1;
    for (const TFaceButton& b : face.Buttons)
        PutButton(out, number++, b);
    return out;
}
