#pragma once
// Picture pieces: a bitmap with a reference point, the pieces every typeset
// formula, value and result is built from. The reference row Y is the axis
// on which neighbouring pieces are lined up; X is normally the centre.
//
// TQBitmapList owns its pieces; BitmapListToBitmap stacks them into one
// picture, item 0 at the bottom (the history and the tape export).

#include "platform/Graphics.h"
#include "platform/Types.h"
#include "values/Umathtypes.h"

#include <memory>
#include <vector>

class TQBitmap;

// One part of a piece laid out but not drawn yet, at (X, Y) of the piece.
struct TQLayoutStep {
    enum TKind { lsPicture, lsText, lsBracket };
    TKind Kind = lsPicture;
    int X = 0;
    int Y = 0;
    std::shared_ptr<const TQBitmap> Picture; // lsPicture
    AnsiString Text;                         // lsText, in Font on the paper
    TFont Font;
    int Height = 0; // lsBracket: columns Column .. Column + 3 of a rounded
    int Column = 0; // box Height high in Ink (see DrawBracketBox)
    TColor Ink = clBlack;
};

// A piece's size and parts in drawing order. Parts draw within the first
// DrawnWidth columns only; the rest of the piece is paper.
struct TQLayout {
    int Width = 0;
    int Height = 0;
    int DrawnWidth = 0;
    TColor Paper = clWhite;
    TFont Font; // the font the piece's canvas is left with
    std::vector<TQLayoutStep> Steps;
};

// Columns column .. column + 3 of a rounded box 12 x height (outline in
// ink on paper), as a 4 x (height - 1) strip at (x, y), within clip;
// nothing for a height of 1 or less. Columns 0-3 are "(", 7-10 are ")".
void DrawBracketBox(TCanvas* canvas, TColor paper, TColor ink, int height, int x, int y, int column,
                    const TRect& clip);

class TQBitmap {
public:
    // A deep copy of source; for null an empty piece: 0 x 0, type moUnknown,
    // white paper.
    explicit TQBitmap(const TQBitmap* source);
    // An empty 0 x 0 piece on the given paper, type moSingle. The picture
    // makers start from this one.
    explicit TQBitmap(TColor backColor);
    // A copy of picture (empty for null) with the given type; x (y) of 0
    // means the centre column (row). The paper is the colour of pixel (0, 0).
    TQBitmap(const TBitmap* picture, TMathObjectType type, int x, int y);
    // The same, taking picture itself instead of a copy (empty for null):
    // a reader that filled a bitmap hands it on without copying its pixels.
    TQBitmap(std::unique_ptr<TBitmap> picture, TMathObjectType type, int x, int y);
    virtual ~TQBitmap();
    TQBitmap(const TQBitmap&) = delete;
    TQBitmap& operator=(const TQBitmap&) = delete;

    // Takes source's pixels, reference point, type, paper and alignment;
    // null changes nothing.
    void Assign(const TQBitmap* source);

    // The pixels; a laid-out piece is drawn here, once, at its final size.
    TBitmap* Bitmap() const {
        Realize();
        return FPicture.get();
    }
    TCanvas* Canvas() const { return Bitmap()->Canvas(); }

    int GetWidth() const { return FLayout ? FLayout->Width : FPicture->Width(); }
    int GetHeight() const { return FLayout ? FLayout->Height : FPicture->Height(); }

    // Makes the piece layout's size; its pixels are drawn when first asked
    // for, its parts straight into them, so that a picture of pictures costs
    // its area once however deep it nests. Copies share the layout.
    void SetLayout(std::shared_ptr<const TQLayout> layout);
    // Puts the piece's pixels at (x, y) of canvas, within clip; a laid-out
    // piece draws its parts there without drawing itself first.
    void DrawOn(TCanvas* canvas, int x, int y, const TRect& clip) const;
    // Cropping keeps the left (top) pixels; growing keeps them and paints
    // the new columns (rows) with the paper colour.
    void SetWidth(int w);
    void SetHeight(int h);

    int X() const { return FX; }
    int Y() const { return FY; }
    // x when 0 <= x < width, else the centre column (width div 2).
    void SetFX(int x);
    // y when 0 <= y < height, else the centre row (height div 2).
    void SetFY(int y);
    void SetPoint(int x, int y) {
        SetFX(x);
        SetFY(y);
    }

    // A tag of the kind of value shown, carried along by the copies.
    TMathObjectType Type() const { return FType; }
    void SetType(TMathObjectType type) { FType = type; }

    TColor BackColor() const { return FBackColor; }
    // Repaints every pixel of the old paper colour with c.
    void SetBackColor(TColor c);

    // taLeftJustify marks an expression line of the history, anything else
    // a result line set flush right.
    TAlignment Align() const { return FAlign; }
    void SetAlign(TAlignment align) { FAlign = align; }

private:
    // Grows to w x h (neither smaller than now) with the paper around the
    // old pixels; false, having changed nothing, when the plain copy does
    // not apply.
    bool GrowInPlace(int w, int h);
    void Realize() const {
        if (FLayout) DrawLayout();
    }
    void DrawLayout() const;
    // DrawOn where the area holds nothing but paper of the layout's colour
    // outside stale, so that only stale needs painting with paper again.
    void DrawParts(TCanvas* canvas, int x, int y, const TRect& clip, const TRect& stale) const;

    TMathObjectType FType = moSingle;
    mutable std::unique_ptr<TBitmap> FPicture;
    mutable std::shared_ptr<const TQLayout> FLayout;
    TAlignment FAlign = taLeftJustify;
    TColor FBackColor = clBlack;
    int FY = 0;
    int FX = 0;
};

// An owning list of pieces; it never holds null.
class TQBitmapList {
public:
    TQBitmapList() = default;
    ~TQBitmapList() = default;
    TQBitmapList(const TQBitmapList&) = delete;
    TQBitmapList& operator=(const TQBitmapList&) = delete;

    // Appends a copy of piece; the caller keeps piece. Null is ignored.
    void Add(const TQBitmap* piece);
    // Stores piece itself at index, moving the items from index on up; an
    // index outside 0 .. Count - 1 appends. Null is ignored.
    void Insert(int index, std::unique_ptr<TQBitmap> piece);
    // Removes and frees item index; nothing outside 0 .. Count - 1.
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // Item index, kept by the list; null outside 0 .. Count - 1.
    TQBitmap* Get(int index) const;
    int Count() const { return static_cast<int>(FItems.size()); }

    // The largest Y of the items, 0 for none.
    int MaxAscent() const;
    // The largest height - Y of the items, 0 for none.
    int MaxDescent() const;

private:
    std::vector<std::unique_ptr<TQBitmap>> FItems;
};

// The pieces one below the other in a new bitmap width wide, item 0 at the
// bottom: two empty rows at the top, one at the bottom and one between
// items. Left-justified items start at column 5 behind a 4 x 5 marker of
// markColor centred on their axis; the others are set flush right (at 0
// when wider than width). Null for an empty (or no) list.
std::unique_ptr<TBitmap> BitmapListToBitmap(const TQBitmapList* list, int width, TColor markColor,
                                            TColor backColor);
