#pragma once
// What the tape and screenshot exports write, without their dialogs: the
// screenshot's black-on-white picture of the LCD, the tape's text and its
// picture, the format a chosen file name and filter decide, and the writing
// of a picture as a Windows bitmap or metafile. Every file goes to a
// temporary name first and is renamed into place, so a failed export never
// leaves half a file.

#include "platform/Graphics.h"
#include "platform/SysUtils.h"

#include <memory>
#include <string>
#include <vector>

class TCalcHistory;
class TLCDDisplay;
class TStrings;
class TQBitmapList;

enum TExportFormat { efText, efBitmap, efMetafile };

// One filter of a save dialog: its format and its extension (".bmp").
struct TExportFilter {
    TExportFormat Format;
    const char* Extension;
};

// The format a chosen file is written in, and its final name: a typed
// extension of an offered format decides it (shot.wmf chosen with the
// bitmap filter is a metafile); a name without such an extension gets the
// chosen filter's (filterIndex from 1; out of range means the first).
struct TExportTarget {
    TExportFormat Format;
    AnsiString FileName;
};
TExportTarget ChooseExportTarget(const AnsiString& fileName, int filterIndex,
                                 const std::vector<TExportFilter>& filters);

// The LCD picture (its canvas) inside a black frame with cut corners, two
// pixels wider each way: white underneath, the LCD's ink black, anything
// else in the LCD white, the frame black.
std::unique_ptr<TBitmap> ScreenshotBitmap(const TBitmap& lcd, TColor ink);

// The tape as text: one line per entry of the history's text list (entry k,
// 0 the newest, has its result at 2k and its expression at 2k + 1), the
// oldest first, "expression = result" and CR LF; the LCD's glyph bytes in
// expressions become their names, results are written as they stand.
std::string TapeText(const TStrings& lines);

// The history's pictures stacked into one, the LCD's paper white and its ink
// black; null for an empty history. Raises Exception when the picture would
// be too large for a bitmap.
std::unique_ptr<TBitmap> TapeBitmap(const TQBitmapList& pictures, int width, TColor paper,
                                    TColor ink);

// Writes picture as a bitmap or a metafile; raises Exception naming the file
// when it cannot be written or does not fit the format (nothing is left
// behind then).
void SavePicture(const TBitmap& picture, TExportFormat format, const AnsiString& fileName);

// The screenshot export: "Save screenshot as" with the bitmap and metafile
// filters, then the LCD's picture in the format chosen. A file that can't
// be written says so in an error box.
void SaveScreenshot(const TLCDDisplay& lcd);
// The tape export of history (null without an algebraic screen): "Save tape
// as" with the text, bitmap and metafile filters. An empty tape says so and
// writes nothing; a tape too large for the format, or a file that can't be
// written, says so in an error box and leaves no file.
void SaveTape(const TLCDDisplay& lcd, const TCalcHistory* history);
