#include "calculator/Uhistpic.h"

#include "values/uQBitmap.h"

#include <algorithm>

namespace {

// A marker is 5 rows high, centred on the piece's axis.
bool MarkerInside(const TQBitmap& piece) {
    return piece.Align() != taLeftJustify || (piece.Y() >= 2 && piece.Y() + 2 < piece.GetHeight());
}

std::unique_ptr<TBitmap> Paper(int width, int height, TColor color) {
    auto b = std::make_unique<TBitmap>(width, height);
    b->Canvas()->Brush.SetColor(color);
    b->Canvas()->FillRect(TRect(0, 0, b->Width(), b->Height()));
    return b;
}

// Pieces first .. last - 1 upwards as BitmapListToBitmap sets them: the
// empty row under piece first is row below of canvas.
void StackPieces(TCanvas* canvas, const TQBitmapList& pieces, int first, int last, int width,
                 TColor markColor, int below) {
    for (int i = first; i < last; ++i) {
        const TQBitmap* piece = pieces.Get(i);
        const int top = below - piece->GetHeight();
        int x = width - piece->GetWidth();
        if (piece->Align() == taLeftJustify) {
            canvas->Brush.SetColor(markColor);
            canvas->FillRect(Bounds(0, top + piece->Y() - 2, 4, 5));
            x = 5;
        }
        // A result wider than the space keeps its leading digits in view.
        canvas->Draw(std::max(x, 0), top, piece->Bitmap());
        below -= piece->GetHeight() + 1;
    }
}

// The rows pieces first .. last - 1 take, each with the empty row under it.
int RowsOf(const TQBitmapList& pieces, int first, int last) {
    int rows = 0;
    for (int i = first; i < last; ++i)
        rows += pieces.Get(i)->GetHeight() + 1;
    return rows;
}

// How many of the newest pieces a fresh stacking for room takes (each
// while the stack so far leaves room), and that stack's height.
int ShownPieces(const TQBitmapList& pieces, int room, int& height) {
    int count = 0;
    int reach = 3;
    while (count < pieces.Count() && reach <= room)
        reach += pieces.Get(count++)->GetHeight() + 1;
    height = reach - 1;
    return count;
}

// The rows the newest pieces that fit room whole take, each with the empty
// row under it; 0 when not even the newest fits.
int WholeRows(const TQBitmapList& pieces, int room) {
    int rows = 0;
    for (int i = 0; i < pieces.Count(); ++i) {
        const int next = rows + pieces.Get(i)->GetHeight() + 1;
        if (next > room) break;
        rows = next;
    }
    return rows;
}

} // namespace

TRect THistoryPicture::Draw(const TCalcHistory& history, int width, TColor markColor,
                            TColor backColor, int room, TCanvas* canvas, int left, int bottom) {
    if (room <= 0 || width <= 0 || canvas == nullptr) return TRect();
    // 1. The stack, kept, extended or made again.
    if (!Fresh(history, width, markColor, backColor, room)) {
        const bool sameLook = FStack && width == FWidth && markColor == FMarkColor &&
                              backColor == FBackColor && history.Removals() == FRemovals;
        if (!sameLook || !FSeparable || room > FRoom || !Extend(history)) {
            FWidth = width;
            FMarkColor = markColor;
            FBackColor = backColor;
            Build(history, sameLook && FSeparable ? std::max(room, FRoom) : room);
            if (!FSeparable && FRoom != room) Build(history, room);
        }
    }
    // 2. The lowest rows of a fresh stacking for room; its two top rows are
    // paper when the pieces are separable. A stack taller than the room
    // shows its whole pieces only: the bottom rows of one cut at the top
    // would stand under the status row as a strip of nothing readable.
    int height = 0;
    if (ShownPieces(history.GetImages(), room, height) == 0) return TRect();
    const int whole = height > room ? WholeRows(history.GetImages(), room) : 0;
    const int rows = whole > 0 ? whole : std::min(height, room);
    const int first = FSeparable || whole > 0 ? std::max(height - rows, 2) : height - rows;
    const int offset = FStack->Height() - height;
    const TRect dest(left, bottom - (height - first), left + width, bottom);
    canvas->CopyRect(dest, FStack->Canvas(), TRect(0, first + offset, width, height + offset));
    return dest;
}

bool THistoryPicture::Fresh(const TCalcHistory& history, int width, TColor markColor,
                            TColor backColor, int room) const {
    return FStack && width == FWidth && markColor == FMarkColor && backColor == FBackColor &&
           history.Adds() == FAdds && history.Removals() == FRemovals &&
           (FSeparable ? room <= FRoom : room == FRoom);
}

// New entries only since the stack was made: the kept pieces' rows are
// copied, the new pieces set under them.
bool THistoryPicture::Extend(const TCalcHistory& history) {
    const TQBitmapList& pieces = history.GetImages();
    if (history.Adds() < FAdds || history.Adds() - FAdds > std::uint64_t(pieces.Count()))
        return false;
    const int added = 2 * int(history.Adds() - FAdds);
    int height = 0;
    const int shown = ShownPieces(pieces, FRoom, height);
    const int kept = shown - added; // the stack's pieces 0 .. kept - 1
    if (kept <= 0 || kept > FPieces) return false;
    for (int i = 0; i < added; ++i)
        if (!MarkerInside(*pieces.Get(i))) return false;
    const int keptRows = RowsOf(pieces, added, shown);
    auto stack = Paper(FWidth, height, FBackColor);
    stack->Canvas()->CopyRect(TRect(0, 2, FWidth, 2 + keptRows), FStack->Canvas(),
                              TRect(0, FStack->Height() - keptRows, FWidth, FStack->Height()));
    StackPieces(stack->Canvas(), pieces, 0, added, FWidth, FMarkColor, height - 1);
    FStack = std::move(stack);
    FPieces = shown;
    FAdds = history.Adds();
    ++FExtensions;
    return true;
}

void THistoryPicture::Build(const TCalcHistory& history, int room) {
    const TQBitmapList& pieces = history.GetImages();
    int height = 0;
    FPieces = ShownPieces(pieces, room, height);
    FSeparable = true;
    for (int i = 0; i < FPieces; ++i)
        FSeparable = FSeparable && MarkerInside(*pieces.Get(i));
    FStack = Paper(FWidth, height, FBackColor);
    StackPieces(FStack->Canvas(), pieces, 0, FPieces, FWidth, FMarkColor, height - 1);
    FAdds = history.Adds();
    FRemovals = history.Removals();
    FRoom = room;
    ++FBuilds;
}
