/*
 * Turns the LCD picture and the calculation history into export files. A save dialog yields a name
 * and a filter index, and ChooseExportTarget settles the format and final file name from them. The
 * screenshot or the tape is then rendered, with its pixels recoloured to black on white, and
 * SavePicture writes it as a bitmap or metafile; the text tape goes straight to WriteWholeFile
 * instead. SaveScreenshot and SaveTape drive this path and turn any Exception raised along it into
 * an error box.
 */
#include "calculator/Uexport.h"

#include "calculator/Bmp2wmf.h"
#include "calculator/LCDDisplay.h"
#include "calculator/Ucalchist.h"
#include "platform/Classes.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FileIO.h"
#include "values/uQBitmap.h"

#include <utility>

namespace {

// The LCD's glyph bytes and their names on the tape, replaced in this order.
const std::pair<char, const char*> kTapeGlyphs[] = {
    {'\xB2', "^2"}, {'\x83', "Sqrt"}, {'\x87', "PI"}, {'\x84', "IntS"}, {'\x85', "Sum"},
};

// Returns the extension with its dot, or "" when there is no dot or the last dot lies in a
// directory part: "shot.wmf" gives ".wmf", "C:\a.b\shot" gives "".
AnsiString ExtensionOf(const AnsiString& fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.rfind('.');
    if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)) return "";
    return fileName.substr(dot);
}

// Black stays black, the ink turns black, everything else white.
void Recolour(TBitmap& bitmap, const TRect& r, TColor ink) {
    // The top byte is masked off so the ink compares equal to the plain RGB values read from the
    // scan lines; only pixels inside r are rewritten.
    const TColor inkRgb = ColorToRGB(ink) & 0xFFFFFF;
    for (int y = r.Top; y < r.Bottom; ++y) {
        TColor* row = bitmap.ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x)
            row[x] = (row[x] == clBlack || row[x] == inkRgb) ? clBlack : clWhite;
    }
}

} // namespace

TExportTarget ChooseExportTarget(const AnsiString& fileName, int filterIndex,
                                 const std::vector<TExportFilter>& filters) {
    // The extension is matched case-insensitively and an empty one never matches, so "shot.WMF"
    // with filter 1 stays "shot.wmf" as a metafile, while "shot" with filter 2 becomes "shot.wmf"
    // and "notes.doc" with filter 1 becomes "notes.doc.bmp".
    const AnsiString extension = ExtensionOf(fileName);
    for (const TExportFilter& f : filters)
        if (!extension.empty() && SameText(extension, f.Extension)) return {f.Format, fileName};
    const TExportFilter& chosen =
        filters.at(filterIndex >= 1 && filterIndex <= int(filters.size()) ? filterIndex - 1 : 0);
    return {chosen.Format, fileName + chosen.Extension};
}

std::unique_ptr<TBitmap> ScreenshotBitmap(const TBitmap& lcd, TColor ink) {
    const int w = lcd.Width(), h = lcd.Height();
    // A two-pixel margin on every side, so a 96x32 LCD gives a 100x36 picture.
    auto shot = std::make_unique<TBitmap>(w + 4, h + 4);
    TCanvas* c = shot->Canvas();
    c->Brush.SetColor(clWhite);
    c->FillRect(TRect(0, 0, w + 4, h + 4));
    c->Draw(2, 2, &lcd);
    // Only the area the LCD was drawn into is recoloured, so the white margin and the later black
    // frame are left alone.
    Recolour(*shot, TRect(2, 2, w + 2, h + 2), ink);
    // The frame, its lines without their end points, so the corners stay white.
    c->Pen.SetColor(clBlack);
    c->MoveTo(0, h + 2);
    c->LineTo(0, 1);
    c->LineTo(1, 0);
    c->LineTo(w + 3, 0);
    c->MoveTo(1, h + 3);
    c->LineTo(w + 2, h + 3);
    c->LineTo(w + 3, h + 2);
    c->LineTo(w + 3, 0);
    return shot;
}

std::string TapeText(const TStrings& lines) {
    std::string text;
    // Walks from the highest index down so the oldest entry is written first; each expression (odd
    // index) is followed by its result (the even index below it). For example, {"4", "2+2"} gives
    // "2+2 = 4" and CR LF.
    for (int i = lines.Count() - 1; i >= 0; --i) {
        if (i % 2 == 1) {
            AnsiString expression = lines[i];
            for (const auto& glyph : kTapeGlyphs)
                for (std::size_t at; (at = expression.find(glyph.first)) != AnsiString::npos;)
                    expression.replace(at, 1, glyph.second);
            text += expression;
        } else {
            text += " = " + lines[i] + "\r\n";
        }
    }
    return text;
}

std::unique_ptr<TBitmap> TapeBitmap(const TQBitmapList& pictures, int width, TColor paper,
                                    TColor ink) {
    std::unique_ptr<TBitmap> tape = BitmapListToBitmap(&pictures, width, clBlack, clWhite);
    // A null stack from BitmapListToBitmap is handed on to the caller, which then writes nothing.
    if (!tape) return nullptr;
    const TColor paperRgb = ColorToRGB(paper) & 0xFFFFFF, inkRgb = ColorToRGB(ink) & 0xFFFFFF;
    for (int y = 0; y < tape->Height(); ++y) {
        TColor* row = tape->ScanLine(y);
        for (int x = 0; x < tape->Width(); ++x) {
            // Only pixels exactly equal to the paper or the ink change; any other colour, such as
            // a marker, is kept.
            if (row[x] == paperRgb)
                row[x] = clWhite;
            else if (row[x] == inkRgb)
                row[x] = clBlack;
        }
    }
    return tape;
}

void SavePicture(const TBitmap& picture, TExportFormat format, const AnsiString& fileName) {
    // Any format other than the metafile is written by the bitmap's own SaveToFile.
    if (format == efMetafile)
        BMPCanvasToWmf(&picture, fileName);
    else
        picture.SaveToFile(fileName);
}

namespace {

const std::vector<TExportFilter> kScreenshotFilters = {{efBitmap, ".bmp"}, {efMetafile, ".wmf"}};
const std::vector<TExportFilter> kTapeFilters = {
    {efText, ".txt"}, {efBitmap, ".bmp"}, {efMetafile, ".wmf"}};

// The save dialog; false when cancelled.
bool ChooseFile(const AnsiString& title, const AnsiString& filter,
                const std::vector<TExportFilter>& filters, TExportTarget& target) {
    TFileDialogOptions options;
    options.Title = title;
    options.Filter = filter;
    const TFileDialogAnswer answer = SaveFileDialog(options);
    // An empty file name counts as cancelled, just like a refused dialog.
    if (!answer.Accepted || answer.FileName.empty()) return false;
    target = ChooseExportTarget(answer.FileName, answer.FilterIndex, filters);
    return true;
}

void ShowExportError(const AnsiString& text) {
    MessageBox(text, "Error!", MB_ICONERROR);
}

} // namespace

void SaveScreenshot(const TLCDDisplay& lcd) {
    TExportTarget target;
    if (!ChooseFile("Save screenshot as", "Windows Bitmap File|*.bmp|Windows MetaFile|*.wmf",
                    kScreenshotFilters, target))
        return;
    try {
        // The temporary unique_ptr lives to the end of the full expression, so the dereferenced
        // bitmap stays valid while SavePicture writes it.
        SavePicture(*ScreenshotBitmap(lcd.GetCanvasBitmap(), lcd.FontColor()), target.Format,
                    target.FileName);
    } catch (const Exception& e) {
        ShowExportError(e.Message);
    }
}

void SaveTape(const TLCDDisplay& lcd, const TCalcHistory* history) {
    TExportTarget target;
    if (!ChooseFile("Save tape as",
                    "Text File|*.txt|Windows Bitmap File|*.bmp|Window MetaFile|*.wmf", kTapeFilters,
                    target))
        return;
    // Checked only after the dialog, and a null history counts as an empty tape.
    if (!history || history->EntryCount() == 0) {
        MessageBox("The tape is empty: nothing was saved.", "Save tape as", MB_ICONINFORMATION);
        return;
    }
    try {
        if (target.Format == efText) {
            // A false return is raised as an Exception so that it reaches the same error box as
            // the picture formats.
            if (!WriteWholeFile(NativePath(target.FileName), TapeText(history->GetStrings())))
                throw Exception("Cannot write the file " + target.FileName);
            return;
        }
        const std::unique_ptr<TBitmap> tape =
            TapeBitmap(history->GetImages(), lcd.Width() - 3, lcd.Color(), lcd.FontColor());
        if (tape) SavePicture(*tape, target.Format, target.FileName);
    } catch (const Exception& e) {
        ShowExportError(e.Message);
    }
}
