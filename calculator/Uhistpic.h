#pragma once
// The history's pictures as the algebraic screen shows them: the newest
// pieces that reach into the room above the input line, stacked as
// BitmapListToBitmap stacks them. Stacking them for every redraw made a key
// cost what the pictures in view cost, so the stack is kept until the
// history or the LCD changes, and a new entry extends it instead of the
// stack being built again from every piece.
//
// Its pixels are always those of a fresh stacking. Where no marker of a
// piece reaches beyond the piece's own rows (the usual case), the rows of
// each piece depend on that piece alone: the kept stack then serves every
// room up to the one it was made for and is extended by copying its rows.
// Otherwise it is made again for each room and each change.

#include "calculator/Ucalchist.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <memory>

class THistoryPicture {
public:
    // The rows a fresh stacking (width wide, markers in markColor on
    // backColor) of the newest pieces of history that reach into room rows
    // would put at rows bottom - room .. bottom - 1 of canvas, from column
    // left: the lowest rows of the stack, 1:1; of a stack taller than room
    // only the rows of its newest whole pieces. Rows of the room above them
    // are left as they are (the caller fills the room with backColor).
    // Returns the rectangle of canvas the rows were copied to (empty when
    // none were).
    TRect Draw(const TCalcHistory& history, int width, TColor markColor, TColor backColor, int room,
               TCanvas* canvas, int left, int bottom);
    // Forgets the stack: the next Draw stacks every piece again.
    void Invalidate() { FStack.reset(); }

    // How often the stack was made from every piece, and extended.
    int Builds() const { return FBuilds; }
    int Extensions() const { return FExtensions; }

private:
    bool Fresh(const TCalcHistory& history, int width, TColor markColor, TColor backColor,
               int room) const;
    bool Extend(const TCalcHistory& history);
    void Build(const TCalcHistory& history, int room);

    std::unique_ptr<TBitmap> FStack; // the stacked pieces 0 .. FPieces - 1
    int FPieces = 0;
    // What the stack was made for.
    std::uint64_t FAdds = 0;
    std::uint64_t FRemovals = 0;
    int FWidth = 0;
    TColor FMarkColor = clBlack;
    TColor FBackColor = clBlack;
    int FRoom = 0;
    // Every piece's marker within its own rows: the stack serves smaller
    // rooms and extends.
    bool FSeparable = false;
    int FBuilds = 0;
    int FExtensions = 0;
};
