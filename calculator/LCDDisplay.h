#pragma once
// The calculator's dot-matrix LCD: character cells drawn with bitmap fonts,
// a status row at the top, six soft-key plates at the bottom, framed windows
// for messages and menus, and the input line with its cursor.
//
// The control keeps two pictures of its size. The canvas is what the window
// shows; every drawing lands on it and, mirrored, in the picture buffer,
// from which Paint restores the canvas. A screen that draws straight on the
// canvas (GetCanvas) copies its work into the buffer itself (CopyCanvas,
// CopyRect), or a later repaint loses it. Both pictures tell the control
// the rectangle each drawing call changed, so the window is told what to
// show again also of a screen's own drawing, and CopyCanvas copies only
// where the two pictures may differ: no picture is compared with the other.
// No window is needed for any of this: LCDDisplayWidget.h shows the canvas
// in one.
//
// Line 0 is the bottom line. Positions in the input buffer count from 1.

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TLCDDisplay;

enum TLCDMode { lcdNormal = 0, lcdMenu = 1, lcdMessage = 2, lcdObject = 3 };

// The fonts TextOutA draws with.
enum TLCDFont { lfNormal = 0, lfMode = 1 };

// Bounds and row sizes are clamped to this (positions to -MaxLCDExtent ..
// MaxLCDExtent, sizes to 0 .. MaxLCDExtent) before the layout uses them.
constexpr int MaxLCDExtent = 32767;

// Glyphs with a fixed role in every font picture.
constexpr int glCutMark = 127;    // a line cut at its left or right end
constexpr int glUnknown = 63;     // "?": a byte the glyph table lacks
constexpr int glRightArrow1 = 16; // ">>" in the status row: 16, 17
constexpr int glLeftArrow1 = 18;  // "<<" in the status row: 18, 19

// A 256-glyph bitmap font: glyph g is the cell at column g mod 16 and row
// g div 16 of its picture. The loaded picture's pure black pixels are the
// glyphs; recolouring paints them (ink) and all other pixels (paper) from
// that mask, so no colour, not even ink equal to paper for a moment, can
// merge the two.
class TFontImage {
public:
    explicit TFontImage(TLCDDisplay* owner) : FOwner(owner) {}

    // Loads the picture of count glyphs (a multiple of 16, up to 256). A
    // picture narrower or lower than 16 pixels is refused, naming the file;
    // a refused or unreadable picture raises Exception and keeps the font.
    void Load(const AnsiString& fileName, int count = 256);
    // The same with a picture made elsewhere; name says where it came from.
    void Assign(const TBitmap& picture, const AnsiString& name, int count = 256);

    // Glyph pixels become c.
    void SetInk(TColor c);
    // All other pixels become c.
    void SetPaper(TColor c);
    // Copies glyph g (0 <= g < count) to (x, y) of canvas and to the same
    // place of the owner's picture buffer; other g draw nothing.
    void DrawGlyph(int g, int x, int y, TCanvas* canvas) const;

    int GlyphWidth() const { return FGlyphWidth; }
    int GlyphHeight() const { return FGlyphHeight; }
    int Count() const { return FCount; }
    TColor Ink() const { return FInk; }
    TColor Paper() const { return FPaper; }
    bool Loaded() const { return !FPicture.Empty(); }
    // The picture in its present colours.
    const TBitmap& Picture() const { return FPicture; }

private:
    TBitmap FPicture;
    std::vector<bool> FMask; // the loaded picture's pure black pixels
    int FGlyphWidth = 0;
    int FGlyphHeight = 0;
    int FCount = 256;
    TColor FInk = clBlack;
    TColor FPaper = clWhite;
    TLCDDisplay* FOwner;
};

// The pick list an LCD shows in a window: a title, the items in the mode
// font and the selected item inverted. The LCD owns it while it is open.
class TLCDMenu {
public:
    TLCDMenu(TLCDDisplay* owner, const TFontImage* font) : FOwner(owner), FFont(font) {}

    // Opens the window and draws; the title is shown as "**TITLE**".
    void Open(const AnsiString& title, const TStrings& items);
    void Draw();
    void CursorUp();
    void CursorDown();

    const AnsiString& Title() const { return FTitle; }
    const TStrings& Items() const { return FItems; }
    int Selected() const { return FSelected; }   // from 0
    int FirstShown() const { return FFirst; }    // from 0
    int VisibleRows() const { return FVisible; } // items that fit
    bool IsOpen() const { return FOpen; }
    int X() const { return FX; }
    int TitleY() const { return FTitleY; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Top of the first item row.
    int ListTop() const;

private:
    TLCDDisplay* FOwner;
    const TFontImage* FFont;
    TStringList FItems;
    AnsiString FTitle;
    int FSelected = 0;
    int FFirst = 0;
    int FVisible = 0;
    bool FOpen = false;
    int FX = 0;
    int FTitleY = 0;
    int FWidth = 0;
    int FHeight = 0;
};

class TLCDDisplay {
public:
    TLCDDisplay();
    ~TLCDDisplay();
    TLCDDisplay(const TLCDDisplay&) = delete;
    TLCDDisplay& operator=(const TLCDDisplay&) = delete;

    // Called after every change of the canvas or of the bounds (the window
    // that shows the canvas updates itself), also after a drawing call a
    // screen makes on the canvas itself. The rectangles of the canvas that
    // changed wait in ChangedRects until the window takes them.
    std::function<void()> OnChange;

    // ---------------------------------------------------------- properties
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TColor Color() const { return FColor; } // paper
    void SetColor(TColor c);
    TColor FontColor() const { return FFontColor; } // ink
    void SetFontColor(TColor c);
    // The text font of message windows.
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    // Copies f and forces the Central European character set.
    void SetFont(const TFont& f);
    // Both follow from the size and the normal font; until a normal font
    // is loaded they keep 4 and 25.
    int LineCount() const { return FLineCount; }
    int LineWidth() const { return FLineWidth; }
    int UpRowSize() const { return FUpRowSize; }
    void SetUpRowSize(int size);
    int DownRowSize() const { return FDownRowSize; }
    void SetDownRowSize(int size);
    TLCDMode LCDMode() const { return FLCDMode; }
    void SetLCDMode(TLCDMode mode) { FLCDMode = mode; }
    const AnsiString& InputBuffer() const { return FInputBuffer; }
    void SetInputBuffer(const AnsiString& text);
    int BufferPos() const { return FBufferPos; }
    void SetBufferPos(int p);
    int DispBufferStart() const { return FDispBufferStart; }
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    int SoftKeyWidth() const { return FSoftKeyWidth; }

    // ---------------------------------------------------------------- setup
    // Each loads a font picture (Exception on failure) and colours it:
    // normal ink FontColor on Color, small inverted, mode as normal.
    void SetNormalFont(const AnsiString& file);
    void SetSmallFont(const AnsiString& file);
    void SetModeFont(const AnsiString& file);
    const TFontImage& NormalFont() const { return *FNormalFont; }
    const TFontImage& SmallFont() const { return *FSmallFont; }
    const TFontImage& ModeFont() const { return *FModeFont; }

    // Moves and sizes the control, lays the cells out anew (all blank) and
    // sizes the pictures; the values are clamped (MaxLCDExtent).
    void SetBounds(int left, int top, int width, int height);
    // Lays the cells out from the size and the normal font; the arguments
    // are not used.
    void CalcCellSize(int = 0, int = 0, int = 0, int = 0);
    // Every cell blank (32); nothing is drawn.
    void ClearDispBuffor();

    // ------------------------------------------------------ lines and cells
    // Shows text on a line: a prefix "n:" when number is not 0, a long text
    // cut at its left end (its first cell the cut mark), a short one padded.
    void SetLine(int line, const AnsiString& text, TAlignment align, int number);
    void SetLine(int line, const AnsiString& text, TAlignment align, bool numbered);
    // Glyph of character i (from 1) of text; 0 beyond the text.
    static int GetChr(const AnsiString& text, int i);
    void DrawChr(int column, int line);
    void DrawLine(int line);
    // Swaps ink and paper of the normal font within the cell.
    void InvertChr(int column, int line);
    // Glyph codes of a line, column 0 first (empty for a line that does not exist).
    std::vector<std::uint32_t> GetLineCodes(int line) const;
    // Glyph code of a cell; -1 outside the cells.
    int GetCell(int column, int line) const;
    // Left edge of a column and top of a line, in pixels.
    int CellX(int column) const { return column * FCellWidth; }
    int LineY(int line) const;

    // Each byte of text as a glyph of the font from (x, y), when (x, y)
    // lies inside the control.
    void TextOutA(int x, int y, const AnsiString& text, TLCDFont font, bool = false);
    // Blank cells, the buffer in Color, repainted.
    void Clear();

    // ----------------------------------------------------------- input line
    void SetDispBufferStart(int = 0);
    void InsertToBuffer(const AnsiString& s);
    void DeleteFromBuffer(int n);
    void DeleteLeftPos(int n) { DeleteFromBuffer(n); }
    void DeleteOnPos(int n);
    void BufferCursorLeft(int n);
    void BufferCursorRight(int n);
    void BufferCursorHome();
    void BufferCursorEnd();
    // Shows the input buffer on line 0 with its cursor inverted.
    void ShowInputBuffer();

    // ------------------------------------------------- status row, soft keys
    // A non-empty text becomes the status text (">>" and "<<" as arrows);
    // the status text is drawn in the mode font.
    void SetUpRow(const AnsiString& text);
    // Overwrites the status text from column (from 1) with text.
    void SetUpRow(int column, const AnsiString& text);
    const AnsiString& GetUpRow() const { return FStatusText; }
    // Label of soft key 1-6, in capitals, shown in the small font.
    void SetFuncKey(int index, const AnsiString& label);
    AnsiString GetFuncKey(int index) const;
    // The label as the plate shows it (cut to the plate's width).
    AnsiString GetShownFuncKey(int index) const;
    // Left edge of soft key index's plate.
    int FuncKeyX(int index) const { return (index - 1) * (FSoftKeyWidth + 2) + 2; }

    // -------------------------------------------------- windows and messages
    // Saves the canvas and draws a frame (x - 1, y + UpRowSize - 1,
    // x + width + 1, y + height + 1).
    void OpenWindow(int x, int y, int width, int height);
    void OpenWindow();
    // Puts the saved canvas back; the LCD is in its normal state again.
    void CloseWindow();
    // Blank cells, and paper from below the status row down to the soft
    // keys: where a screen draws itself anew.
    void ClearTextArea();
    bool IsWindow() const { return FWindowOpen; }
    const TRect& WindowRect() const { return FWindowRect; }
    void DrawFrame(const TRect& r);
    // The text in a window, broken into centred lines of Font.
    void Msg(const AnsiString& text);

    // ----------------------------------------------------------------- menus
    // Only in the normal state without a menu.
    void OpenMenu(const AnsiString& title, const TStrings& items);
    // The chosen item (from 1) while a menu is open, else -1.
    int MenuResult() const;
    void MenuCursorUp();
    void MenuCursorDown();
    void CloseMenu();
    // The open menu, or null.
    const TLCDMenu* GetMenu() const { return FMenu.get(); }

    // ------------------------------------------------------ canvas and buffer
    TCanvas* GetCanvas() { return FCanvas.Canvas(); }
    const TBitmap& GetCanvasBitmap() const { return FCanvas; }
    const TBitmap& GetBufferBitmap() const { return FBuffer; }
    // Copies source of canvas into dest of the picture buffer.
    void CopyRect(const TRect& dest, const TCanvas* canvas, const TRect& source);
    // The whole canvas into the picture buffer (only where the two may
    // differ is copied).
    void CopyCanvas();
    // Fills r with Color on the canvas and in the buffer.
    void ClearRect(const TRect& r);
    // Swaps Color and FontColor pixels of r on the canvas and in the buffer.
    void InverseRect(const TRect& r);
    // One pixel of the picture buffer; points outside are ignored.
    void ToDrawBuffer(int x, int y, TColor color);

    // Fills the canvas with Color and copies the buffer onto it; the first
    // paint draws everything into the buffer first.
    void Paint();
    bool NeedsFullPaint() const { return FFullPaint; }
    // Paint, as the class library's Repaint does it.
    void Repaint() { Paint(); }
    // Tells the window that the whole canvas changed (after a screen's own
    // drawing).
    void Invalidate();

    // The rectangles of the canvas changed since they were last taken, none
    // within another: what a window has to show again.
    const std::vector<TRect>& ChangedRects() const { return FChangedRects; }
    std::vector<TRect> TakeChangedRects();

    // A screen that draws the same again can leave it where nothing has
    // changed the canvas since: WatchCanvas starts watching r and returns
    // its ticket; CanvasUntouched(ticket) is true while no drawing has
    // changed a pixel of the canvas within r since, nor a later watch
    // taken its place.
    int WatchCanvas(const TRect& r);
    bool CanvasUntouched(int ticket) const;

private:
    friend class TFontImage;
    friend class TLCDMenu;

    TCanvas* BufferCanvas() { return FBuffer.Canvas(); }
    void Changed();
    // r (clipped to the canvas) joins the changed rectangles.
    void AddChanged(const TRect& r);
    // What a drawing call changed: on the canvas r joins the changed
    // rectangles (and the window is told, unless FQuiet); on either picture
    // r joins the rectangles where the two may differ.
    void CanvasDrawn(const TRect& r);
    void BufferDrawn(const TRect& r);
    // The canvas and the buffer are the same picture again.
    void PicturesEqual();
    // Whether canvas and buffer may differ within r.
    bool MayDiffer(const TRect& r) const;
    // Draws the status text's glyphs from..to - 1 (from 0).
    void DrawStatusCells(size_t from, size_t to);
    // The top rows the status text's glyphs can reach.
    int StatusBandBottom() const;
    void PadStatusText();
    int StatusRowLength() const;
    // Reports the rectangle to the picture's owner, as a canvas call would.
    void InvertPixels(TBitmap& bitmap, const TRect& r, TColor a, TColor b, bool others);
    // Clears on the canvas, outside a window frame, what its lines'
    // cells do not account for.
    void ClearCutLines(const TRect& frame);
    // Every cell of the line shows its glyph on the canvas, plain or inverted.
    bool ShowsItsCells(int line) const;
    // The bottom line's pixels.
    TRect InputLineRect() const;
    // A drawing within r on either picture: the bottom line may no longer
    // show what ShowInputBuffer drew there.
    void InputLineDrawn(const TRect& r);

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TColor FColor = RGB(255, 255, 128);
    TColor FFontColor = clBlack;
    TFont FFont;
    int FLineCount = 4;
    int FLineWidth = 25;
    int FUpRowSize = 10;
    int FDownRowSize = 10;
    TLCDMode FLCDMode = lcdNormal;
    AnsiString FInputBuffer;
    int FBufferPos = 0;
    int FDispBufferStart = 1;

    int FNormalGlyphHeight = -1;
    int FNormalGlyphWidth = -1;
    int FCellHeight = 0;
    int FCellWidth = 0;
    std::vector<std::uint32_t> FCells;
    int FSoftKeyWidth = 0;
    TBitmap FCanvas; // what the window shows
    TBitmap FBuffer; // what Paint shows
    TBitmap FWindowSave;
    bool FWindowOpen = false;
    TRect FWindowRect;
    AnsiString FSoftKeyLabels[6];
    AnsiString FStatusText;
    bool FFullPaint = true;
    std::vector<TRect> FChangedRects;
    // Where canvas and buffer may differ: every pixel where they do lies in
    // one of these.
    std::vector<TRect> FUnequalRects;
    // Something other than the status text's own drawing drew on the status
    // row of either picture since they were last made equal: copying the
    // canvas into the buffer makes the row stale, as a change of it would.
    bool FStatusRowDrawn = false;
    // The control's own drawing of glyphs or inversions is under way: the
    // call that makes it tells the window when it ends.
    int FQuiet = 0;
    // The same drawing goes on both pictures where they are the same: it
    // leaves them the same.
    int FMirroring = 0;
    // Something other than the status text's own drawing touched the status
    // row (or its colours changed): the next write draws the whole row.
    bool FStatusRowStale = true;
    bool FDrawingStatus = false;
    // The canvas watch of WatchCanvas.
    int FWatchTicket = 0;
    TRect FWatchRect;
    bool FWatchTouched = true;
    // What ShowInputBuffer drew on the bottom line, while both pictures and
    // the line's cells still hold it there: showing it again changes nothing.
    bool FInputShown = false;
    AnsiString FInputShownText;
    int FInputShownCell = 0;
    std::unique_ptr<TFontImage> FNormalFont;
    std::unique_ptr<TFontImage> FSmallFont;
    std::unique_ptr<TFontImage> FModeFont;
    std::unique_ptr<TLCDMenu> FMenu;
};
