#pragma once
// Windows metafiles of bitmaps. The tape and screenshot exports save their
// pictures as ".wmf" files that other programs open: a metafile canvas
// records the bitmaps drawn on it, and the metafile writes them in the
// placeable form (all numbers little-endian):
// - the placeable header (22 bytes): key, bounding box (0, 0, Width,
//   Height) at 96 units per inch, checksum;
// - the metafile header (9 words);
// - SetWindowOrg (0, 0) and SetWindowExt (Width, Height);
// - one StretchDIB record per drawn bitmap: a 24-bit bottom-up DIB copied
//   (SRCCOPY) into the rectangle it was drawn to;
// - the end record.
// The format's coordinates are 16-bit: a size or position beyond them
// cannot be saved.

#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMetafileCanvas;

class TMetafile {
public:
    TMetafile();
    ~TMetafile();
    TMetafile(const TMetafile&) = delete;
    TMetafile& operator=(const TMetafile&) = delete;

    // The picture's frame in pixels (the bounding box and window extent).
    int Width() const { return FWidth; }
    void SetWidth(int width) { FWidth = width < 0 ? 0 : width; }
    int Height() const { return FHeight; }
    void SetHeight(int height) { FHeight = height < 0 ? 0 : height; }

    // Number of bitmaps the picture holds.
    int DrawingCount() const { return static_cast<int>(FDrawings.size()); }

    // The placeable metafile; raises Exception when a size or position does
    // not fit the format.
    std::vector<std::uint8_t> SaveToBytes() const;
    // Raises Exception when the file cannot be written (an old file of
    // that name is then left as it was).
    void SaveToFile(const AnsiString& fileName) const;

private:
    friend class TMetafileCanvas;
    struct TDrawing {
        TRect Dest;
        std::unique_ptr<TBitmap> Picture;
    };
    int FWidth = 0;
    int FHeight = 0;
    std::vector<TDrawing> FDrawings;
};

// Records drawing for a metafile; freeing the canvas completes it: the
// metafile's picture becomes what was drawn on the canvas. Each drawing is
// a copy of the bitmap as it was when drawn.
class TMetafileCanvas {
public:
    // The metafile must outlive the canvas.
    explicit TMetafileCanvas(TMetafile& metafile);
    ~TMetafileCanvas();
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

    // The whole graphic with its top-left corner at (x, y); an empty or
    // null graphic draws nothing.
    void Draw(int x, int y, const TBitmap* graphic);
    // The whole graphic scaled into rect.
    void StretchDraw(const TRect& rect, const TBitmap* graphic);

private:
    TMetafile& FMetafile;
    std::vector<TMetafile::TDrawing> FDrawings;
};

// A new canvas on the metafile; the caller draws on it and frees it.
std::unique_ptr<TMetafileCanvas> GetMetafileCanvas(TMetafile* metafile);

// Loads the bitmap file and saves it as a metafile of its size. Raises
// Exception when either file fails.
void BmpToWmf(const AnsiString& bmpFile, const AnsiString& wmfFile);
// The same for a bitmap in memory (a null bitmap counts as empty).
void BMPCanvasToWmf(const TBitmap* bitmap, const AnsiString& wmfFile);
