#pragma once
// Colours, fonts, pens, brushes, bitmaps and the canvas that paints on them.
//
// A TBitmap holds its pixels as 32-bit TColor values (0x00BBGGRR), row by
// row from the top, so per-pixel work stays cheap. Its TCanvas keeps pen,
// brush, font and pen position itself and paints every call straight into
// the bitmap, so it stays valid across a resize or Assign of its bitmap.
//
// Drawing rules (those of the Windows GDI, which the drawing code relies on):
// - rectangles, filled rectangles, round rectangles and ellipses cover
//   (Left, Top) to (Right - 1, Bottom - 1): right and bottom edges are left out;
// - LineTo draws from the pen position up to, not including, its end point;
// - TextOut places the text cell (TextWidth x TextHeight) by its top-left
//   corner and fills it with the brush when the brush is solid;
// - every drawing and copy is clipped at the target's edges.
// Text is drawn without antialiasing: every pixel is exactly ink or paper.

#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- colours

// 0x00BBGGRR, as skin and state files store it. Values with the top bit set
// name a system colour (clBtnFace, ...), resolved at drawing time.
using TColor = std::uint32_t;

constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
// What Pixels answers for a point outside the picture.
constexpr TColor CLR_INVALID = 0xFFFFFFFF;

// System colours: the flag and the Windows colour index.
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

// The RGB value of a colour: a system colour through the application's
// palette when an application object exists, else a fixed classic value;
// any other colour keeps its low 24 bits.
TColor ColorToRGB(TColor color);

// ------------------------------------------------------------------ fonts

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles: TFontStyles() << fsBold << fsItalic.
class TFontStyles {
public:
    TFontStyles() = default;
    TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles)
            *this << s;
    }
    TFontStyles& operator<<(TFontStyle s) {
        FBits |= Bit(s);
        return *this;
    }
    TFontStyles& operator>>(TFontStyle s) {
        FBits &= ~Bit(s);
        return *this;
    }
    bool Contains(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
    bool Empty() const { return FBits == 0; }
    unsigned Bits() const { return FBits; }
    bool operator==(const TFontStyles& o) const { return FBits == o.FBits; }
    bool operator!=(const TFontStyles& o) const { return FBits != o.FBits; }

private:
    static unsigned Bit(TFontStyle s) { return 1u << static_cast<unsigned>(s); }
    unsigned FBits = 0;
};

enum : std::uint8_t {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    EASTEUROPE_CHARSET = 238,
};

// A font description. Height in pixels: negative is the character (em)
// height, positive the cell height (ascent + descent); Size is in points at
// PixelsPerInch (96), so Size 8 is Height -11.
//
// Faces resolve through fontconfig: "Arial", "Times New Roman" and "Courier
// New" to the metric-compatible Liberation faces, "MS Sans Serif" to a sans
// face, "Symbol" to a face with the Symbol glyphs; DejaVu Sans is the
// fallback. Text in the "Symbol" face is in the Adobe Symbol encoding
// (platform/SymbolEncoding.h); any other face reads code page 1250.
class TFont {
public:
    TFont() = default;
    // A copy takes the description, never the OnChange of the font copied
    // (that stays with its control); assigning one is a change.
    TFont(const TFont& o);
    TFont& operator=(const TFont& o);

    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& name) {
        FName = name;
        Changed();
    }
    int Size() const;
    void SetSize(int points);
    int Height() const { return FHeight; }
    void SetHeight(int pixels) {
        FHeight = pixels;
        Changed();
    }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style) {
        FStyle = style;
        Changed();
    }
    TColor Color() const { return FColor; }
    void SetColor(TColor color) {
        FColor = color;
        Changed();
    }
    std::uint8_t Charset() const { return FCharset; }
    void SetCharset(std::uint8_t charset) {
        FCharset = charset;
        Changed();
    }
    int PixelsPerInch() const { return FPixelsPerInch; }
    // Keeps the height in pixels; call SetSize afterwards to rescale.
    void SetPixelsPerInch(int ppi) { FPixelsPerInch = ppi > 0 ? ppi : 96; }

    // Copies name, height, style, colour and character set; when the two
    // resolutions differ the point size is kept instead of the height.
    void Assign(const TFont& source);
    bool operator==(const TFont& o) const;
    bool operator!=(const TFont& o) const { return !(*this == o); }

    // Called after every change of the description, so that the control
    // whose font this is shows it.
    std::function<void()> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }

    AnsiString FName = "MS Sans Serif";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    std::uint8_t FCharset = DEFAULT_CHARSET;
    int FPixelsPerInch = 96;
};

// ------------------------------------------------------------ pen, brush

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// How the pen combines with the pixels below (the binary raster operations).
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor,
};

class TPen {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    int Width() const { return FWidth; }
    void SetWidth(int width) { FWidth = width < 1 ? 1 : width; }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style) { FStyle = style; }
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode mode) { FMode = mode; }
    void Assign(const TPen& source) { *this = source; }

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
    TColor Color() const { return FColor; }
    // A colour makes a clear brush solid again, as the drawing code expects.
    void SetColor(TColor color) {
        FColor = color;
        if (FStyle == bsClear) FStyle = bsSolid;
    }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style) { FStyle = style; }
    void Assign(const TBrush& source) { *this = source; }

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// How copies combine source, target and brush (the ternary raster
// operations; the values are those of the Windows API).
enum TCopyMode : std::uint32_t {
    cmBlackness = 0x00000042,
    cmDstInvert = 0x00550009,
    cmMergeCopy = 0x00C000CA,
    cmMergePaint = 0x00BB0226,
    cmNotSrcCopy = 0x00330008,
    cmNotSrcErase = 0x001100A6,
    cmPatCopy = 0x00F00021,
    cmPatInvert = 0x005A0049,
    cmPatPaint = 0x00FB0A09,
    cmSrcAnd = 0x008800C6,
    cmSrcCopy = 0x00CC0020,
    cmSrcErase = 0x00440328,
    cmSrcInvert = 0x00660046,
    cmSrcPaint = 0x00EE0086,
    cmWhiteness = 0x00FF0062,
};

// ----------------------------------------------------------------- canvas

class TBitmap;
struct TTextCache;

class TCanvas {
public:
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;

    // The bitmap this canvas paints on.
    TBitmap* Bitmap() const { return FBitmap; }
    // (0, 0, width, height) of the bitmap.
    TRect ClipRect() const;

    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(const TPoint& p) { FPenPos = p; }
    void MoveTo(int x, int y) { FPenPos = TPoint(x, y); }
    // A line from the pen position to (x, y), without (x, y); the pen moves there.
    void LineTo(int x, int y);
    // Lines through the points, without the last point; the pen stays.
    void Polyline(const std::vector<TPoint>& points);
    void Polyline(std::initializer_list<TPoint> points) { Polyline(std::vector<TPoint>(points)); }

    // Fills rect with the brush (nothing for a clear brush).
    void FillRect(const TRect& rect);
    // Outline with the pen, inside with the brush; both within
    // (x1, y1) .. (x2 - 1, y2 - 1). Wider pens grow inwards.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // A rectangle whose corners are quarters of a w x h ellipse.
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }

    // Text in Font with the cell's top-left corner at (x, y); the cell is
    // filled with the brush first when the brush is solid. The pen position
    // moves to (x + TextWidth, y).
    void TextOut(int x, int y, const AnsiString& text);
    // The same, clipped to rect; a solid brush fills the whole rect.
    void TextRect(const TRect& rect, int x, int y, const AnsiString& text);
    int TextWidth(const AnsiString& text) const;
    // Ascent + descent of Font, the same for every text.
    int TextHeight(const AnsiString& text) const;
    TSize TextExtent(const AnsiString& text) const;
    // The rectangle outside which the glyphs of text drawn at (x, y) put no
    // ink (its cell and a margin for glyphs that reach beyond it).
    TRect TextReach(int x, int y, const AnsiString& text) const;
    // Text drawn through a painter per text, never from the glyphs' stamps
    // of ink: the reference the stamps are compared with.
    static bool GetPaintedText() { return FPaintedText; }
    static void SetPaintedText(bool on) { FPaintedText = on; }

    // Copies the whole graphic with its top-left corner at (x, y) (CopyMode).
    void Draw(int x, int y, const TBitmap* graphic);
    // Scales the whole graphic into rect (nearest pixel, CopyMode).
    void StretchDraw(const TRect& rect, const TBitmap* graphic);
    // Copies source rectangle of canvas into dest of this canvas, scaling
    // when the sizes differ (CopyMode). Pixels outside either bitmap are
    // left out; the two may be the same canvas.
    void CopyRect(const TRect& dest, const TCanvas* canvas, const TRect& source);

    // CLR_INVALID outside the bitmap.
    TColor Pixels(int x, int y) const;
    // Ignored outside the bitmap.
    void SetPixels(int x, int y, TColor color);

    // Called after each drawing call with a rectangle of the bitmap (within
    // it, never empty) that holds every pixel the call changed, so that the
    // owner of a picture knows what changed without comparing it with an
    // older one. While it is set, a fill and a plain copy at the same size
    // write and report only the rows they change (nothing when the pixels
    // are already there); the other calls report the rectangle they reach.
    std::function<void(const TRect&)> OnChange;

private:
    friend class TBitmap;
    explicit TCanvas(TBitmap* owner);
    void DrawText(const TRect& clip, int x, int y, const AnsiString& text);
    void DrawShape(int x1, int y1, int x2, int y2, int w, int h);
    void CopySameSize(const TRect& dest, const TBitmap& src, const TRect& source);
    // r, clipped to the bitmap, to OnChange when it is set and r not empty.
    void Changed(const TRect& r);

    TBitmap* FBitmap;
    static inline bool FPaintedText = false;
    TPoint FPenPos;
    mutable std::unique_ptr<TTextCache> FTextCache;
};

// ----------------------------------------------------------------- bitmap

// What a Windows bitmap file declares besides its pixels.
struct TBitmapFileFormat {
    int Width = 0;
    int Height = 0; // the row count, also of a top-down file
    int BitCount = 0;
    bool TopDown = false;
    // The colour table of a 1-, 4- or 8-bit file: its colour count of
    // entries, or 2^BitCount when the count is 0; the decoder refuses a
    // count above 2^BitCount. Empty for the other depths.
    std::vector<TColor> Palette;
};

// Pixels whose new elements are left as they come (growing with a value
// still fills), so that pixels about to be overwritten are written once.
template <typename T>
struct TUnfilledAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = TUnfilledAllocator<U>;
    };
    TUnfilledAllocator() = default;
    template <typename U>
    TUnfilledAllocator(const TUnfilledAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using TBitmapPixels = std::vector<TColor, TUnfilledAllocator<TColor>>;

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    // A bitmap whose pixels are not filled, for a caller that writes every
    // one of them before any is read (a picture read from a file).
    struct TUnfilled {};
    TBitmap(int width, int height, TUnfilled);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Shrinking keeps the top-left pixels; growing keeps them and fills the
    // new area white. Negative sizes count as 0; a picture of more than
    // MaxPixels pixels raises Exception.
    void SetWidth(int width) { SetSize(width, FHeight); }
    void SetHeight(int height) { SetSize(FWidth, height); }
    void SetSize(int width, int height);
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    TCanvas* Canvas() { return FCanvas.get(); }
    const TCanvas* Canvas() const { return FCanvas.get(); }

    // CLR_INVALID outside the picture.
    TColor Pixels(int x, int y) const { return Inside(x, y) ? FPixels[Index(x, y)] : CLR_INVALID; }
    // System colours are resolved; ignored outside the picture.
    void SetPixels(int x, int y, TColor color) {
        if (Inside(x, y)) FPixels[Index(x, y)] = ColorToRGB(color) & 0xFFFFFF;
    }
    // Row y (0 at the top) as Width() TColor values; y must be inside.
    TColor* ScanLine(int y) { return FPixels.data() + Index(0, y); }
    const TColor* ScanLine(int y) const { return FPixels.data() + Index(0, y); }

    // A deep copy of the source's size and pixels; the canvas keeps its own
    // pen, brush and font. A null source empties the bitmap.
    void Assign(const TBitmap* source);
    void Assign(const TBitmap& source) { Assign(&source); }
    // Takes the source's size and pixels without copying them (a background
    // is tens of megabytes), leaving the source empty; each canvas keeps its
    // own pen, brush and font.
    void TakeFrom(TBitmap& source);

    // Reads a Windows bitmap file: 1, 4, 8, 16, 24 or 32 bits per pixel,
    // uncompressed or with bit fields, bottom-up or top-down. A file that
    // cannot be read, or whose headers do not fit its size, raises Exception
    // naming the file and leaves the bitmap as it was.
    void LoadFromFile(const AnsiString& fileName);
    // The same for the bytes of a bitmap file; name says where they came
    // from in the messages.
    void LoadFromBytes(const std::string& bytes, const AnsiString& name);
    // The same, and what the file declares besides its pixels into format
    // (when not null; left as it was when the file is refused).
    void LoadFromBytes(const std::string& bytes, const AnsiString& name, TBitmapFileFormat* format);
    // Writes a 24-bit bottom-up Windows bitmap; raises Exception on failure.
    void SaveToFile(const AnsiString& fileName) const;

    // The largest picture a bitmap holds (and a file may declare).
    static constexpr long long MaxPixels = 1LL << 26;

private:
    // Raises Exception for a picture of more than MaxPixels pixels.
    static void CheckSize(int width, int height);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
               static_cast<std::size_t>(x);
    }

    int FWidth = 0;
    int FHeight = 0;
    TBitmapPixels FPixels;
    std::unique_ptr<TCanvas> FCanvas;
};

// Whether a and b are of one size with the same pixels.
bool SamePixels(const TBitmap& a, const TBitmap& b);
