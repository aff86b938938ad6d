#pragma once
// One skin project as the editor holds it, without widgets: what the skin
// window's controls show, and what the reader and writer move between them
// and the skin file. The skin window keeps its controls in step with it;
// reading and writing are tested on it alone.
//
// Rectangles are kept with inclusive right and bottom edges, as the
// editor's pages show them (Width = Right - Left + 1 in the file).

#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "skineditor/Ubuttons.h"

#include <memory>
#include <vector>

// A key the editor does not edit ([Main] StayOnTop, [Display] FontName,
// FontSize, BaseMode, any unknown key or section), as read, so that every
// save writes it again.
struct TKeptKey {
    AnsiString Section;
    AnsiString Ident;
    AnsiString Value;
};

struct TSkinModel {
    AnsiString FileName = "?"; // "?" for a project never saved

    // [Main]
    AnsiString SkinName;
    AnsiString Author;
    AnsiString Model = "VQ Calculator";
    AnsiString BackgroundFile; // the chosen picture's path (the file keeps its bare name)
    bool Logo = false;

    // [Display]
    int LCDLeft = 0;
    int LCDTop = 0;
    int LCDRight = -1; // inclusive
    int LCDBottom = -1;
    AnsiString LCDBackColor = "0,0,0"; // "r,g,b" as the file writes it
    AnsiString LCDFontColor = "0,0,0";
    int UpRowSize = 0;
    int DownRowSize = 0;
    AnsiString StartMode;        // the item's text ("Algebraic", ...); empty for none
    AnsiString Angle;            // "Degrees" or "Radians"; empty for none
    AnsiString NormalFont = "?"; // bare picture names; "?" for none
    AnsiString SmallFont = "?";
    // The chosen font pictures' paths, as BackgroundFile; empty for none.
    // A save copies each picture under the bare name of its path.
    AnsiString NormalFontFile;
    AnsiString SmallFontFile;

    // The pictures in memory: what the pages show and the writer saves.
    std::unique_ptr<TBitmap> Background = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> NormalFontPicture = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> SmallFontPicture = std::make_unique<TBitmap>();

    TCalcButtonList Buttons; // in file order

    std::vector<TKeptKey> KeptKeys; // in file order

    bool Modified = false;
};
