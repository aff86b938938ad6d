#include "values/uQBitmap.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// A new bitmap of the given size painted with color.
std::unique_ptr<TBitmap> PaintedBitmap(int width, int height, TColor color) {
    auto b = std::make_unique<TBitmap>(width, height);
    b->Canvas()->Brush.SetColor(color);
    b->Canvas()->FillRect(TRect(0, 0, b->Width(), b->Height()));
    return b;
}

// The boxes drawn so far, by paper, ink and height: drawing a rounded outline
// costs more than copying it, and a formula's brackets share few heights.
// Kept for the program's life (so never freed after the application), and
// forgotten when there are many.
TCanvas* BracketBox(TColor paper, TColor ink, int height) {
    using TKey = std::tuple<TColor, TColor, int>;
    static auto* boxes = new std::map<TKey, std::unique_ptr<TBitmap>>();
    if (boxes->size() >= 256 && boxes->count(TKey(paper, ink, height)) == 0) boxes->clear();
    std::unique_ptr<TBitmap>& box = (*boxes)[TKey(paper, ink, height)];
    if (!box) {
        box = std::make_unique<TBitmap>(12, height);
        TCanvas* c = box->Canvas();
        c->Brush.SetColor(paper);
        c->FillRect(TRect(0, 0, 12, height));
        c->Pen.SetColor(ink);
        c->RoundRect(0, 0, 11, height - 1, 6, 4);
    }
    return box->Canvas();
}

std::mutex gBracketBoxesLock;

} // namespace

void DrawBracketBox(TCanvas* canvas, TColor paper, TColor ink, int height, int x, int y, int column,
                    const TRect& clip) {
    if (canvas == nullptr || height <= 1) return;
    const TRect dest = IntersectRect(Bounds(x, y, 4, height - 1), clip);
    if (dest.IsEmpty()) return;
    const std::lock_guard<std::mutex> lock(gBracketBoxesLock);
    canvas->CopyRect(dest, BracketBox(paper, ink, height),
                     Bounds(column + dest.Left - x, dest.Top - y, dest.Width(), dest.Height()));
}

// --------------------------------------------------------------- TQBitmap

TQBitmap::TQBitmap(const TQBitmap* source) : FPicture(std::make_unique<TBitmap>()) {
    if (source == nullptr) {
        FType = moUnknown;
        FBackColor = clWhite;
        return;
    }
    Assign(source);
}

TQBitmap::TQBitmap(TColor backColor)
    : FPicture(std::make_unique<TBitmap>()), FBackColor(backColor) {}

namespace {

std::unique_ptr<TBitmap> CopyOf(const TBitmap* picture) {
    auto copy = std::make_unique<TBitmap>();
    if (picture != nullptr) copy->Assign(picture);
    return copy;
}

} // namespace

TQBitmap::TQBitmap(const TBitmap* picture, TMathObjectType type, int x, int y)
    : TQBitmap(CopyOf(picture), type, x, y) {}

TQBitmap::TQBitmap(std::unique_ptr<TBitmap> picture, TMathObjectType type, int x, int y)
    : FType(type), FPicture(picture ? std::move(picture) : std::make_unique<TBitmap>()) {
    FX = x != 0 ? x : GetWidth() / 2;
    FY = y != 0 ? y : GetHeight() / 2;
    // An empty picture has no pixel to take the paper from.
    FBackColor = FPicture->Empty() ? clWhite : FPicture->Pixels(0, 0);
}

TQBitmap::~TQBitmap() = default;

void TQBitmap::Assign(const TQBitmap* source) {
    if (source == nullptr || source == this) return;
    // The bitmap object stays the one Bitmap() gave out before.
    FLayout = source->FLayout;
    if (FLayout)
        FPicture->SetSize(0, 0);
    else
        FPicture->Assign(source->FPicture.get());
    FX = source->FX;
    FY = source->FY;
    FType = source->FType;
    FBackColor = source->FBackColor;
    FAlign = source->FAlign;
}

void TQBitmap::SetLayout(std::shared_ptr<const TQLayout> layout) {
    FPicture->SetSize(0, 0);
    FLayout = std::move(layout);
}

void TQBitmap::DrawOn(TCanvas* canvas, int x, int y, const TRect& clip) const {
    DrawParts(canvas, x, y, clip, clip);
}

namespace {

TRect UnionOf(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom));
}

} // namespace

// A part laid out inside another is drawn where its parent has just painted
// paper: of its area it paints with paper again only what the parts drawn
// before it may have reached (all of it on another paper), so that nested
// layouts cost their area once, not once per level. What the parts drawn so
// far may have reached is kept as one bounding rectangle.
void TQBitmap::DrawParts(TCanvas* canvas, int x, int y, const TRect& clip,
                         const TRect& stale) const {
    const TRect area = IntersectRect(Bounds(x, y, GetWidth(), GetHeight()), clip);
    if (canvas == nullptr || area.IsEmpty()) return;
    if (!FLayout) {
        canvas->CopyRect(area, FPicture->Canvas(),
                         Bounds(area.Left - x, area.Top - y, area.Width(), area.Height()));
        return;
    }
    const TQLayout& layout = *FLayout;
    const TBrushStyle style = canvas->Brush.Style();
    canvas->Brush.SetStyle(bsSolid);
    canvas->Brush.SetColor(layout.Paper);
    canvas->FillRect(IntersectRect(area, stale));
    const TRect inner = IntersectRect(Bounds(x, y, layout.DrawnWidth, layout.Height), area);
    TRect reached;
    for (const TQLayoutStep& step : layout.Steps) {
        const int sx = x + step.X;
        const int sy = y + step.Y;
        switch (step.Kind) {
        case TQLayoutStep::lsPicture: {
            const TQBitmap& part = *step.Picture;
            const TRect at =
                IntersectRect(Bounds(sx, sy, part.GetWidth(), part.GetHeight()), inner);
            const bool samePaper = part.FLayout && part.FLayout->Paper == layout.Paper;
            part.DrawParts(canvas, sx, sy, inner, samePaper ? IntersectRect(reached, at) : at);
            reached = UnionOf(reached, at);
            break;
        }
        case TQLayoutStep::lsText: {
            // TextOut within inner: the text's cell in paper, then its ink.
            canvas->Font = step.Font;
            canvas->Brush.SetColor(layout.Paper);
            const TSize extent = canvas->TextExtent(step.Text);
            const TRect cell = IntersectRect(Bounds(sx, sy, extent.cx, extent.cy), inner);
            canvas->FillRect(cell);
            canvas->Brush.SetStyle(bsClear);
            canvas->TextRect(inner, sx, sy, step.Text);
            canvas->Brush.SetStyle(bsSolid);
            reached = UnionOf(reached, cell);
            reached = UnionOf(reached, IntersectRect(canvas->TextReach(sx, sy, step.Text), inner));
            break;
        }
        case TQLayoutStep::lsBracket:
            DrawBracketBox(canvas, layout.Paper, step.Ink, step.Height, sx, sy, step.Column, inner);
            if (step.Height > 1)
                reached =
                    UnionOf(reached, IntersectRect(Bounds(sx, sy, 4, step.Height - 1), inner));
            break;
        }
    }
    canvas->Brush.SetStyle(style);
}

void TQBitmap::DrawLayout() const {
    const TQLayout& layout = *FLayout;
    FPicture->SetSize(layout.Width, layout.Height);
    TCanvas* canvas = FPicture->Canvas();
    DrawOn(canvas, 0, 0, TRect(0, 0, layout.Width, layout.Height));
    canvas->Font = layout.Font;
    canvas->Brush.SetColor(layout.Paper);
    FLayout.reset();
}

// The grown picture keeps its pixels at the top left and has the paper
// elsewhere: what drawing it into a new painted bitmap and back gives when
// its canvas copies plainly, without those two bitmaps.
bool TQBitmap::GrowInPlace(int w, int h) {
    if (FPicture->Canvas()->CopyMode != cmSrcCopy) return false;
    const int width = GetWidth();
    const int height = GetHeight();
    FPicture->SetSize(w, h);
    const TColor paper = ColorToRGB(FBackColor);
    for (int y = 0; y < h; ++y) {
        TColor* row = FPicture->ScanLine(y);
        const int from = y < height ? width : 0;
        std::fill(row + from, row + w, paper);
    }
    return true;
}

void TQBitmap::SetWidth(int w) {
    Realize();
    const int width = GetWidth();
    if (w == width) return;
    if (w < width) {
        FPicture->SetWidth(w);
        return;
    }
    if (GrowInPlace(w, GetHeight())) return;
    auto grown = PaintedBitmap(w, GetHeight(), FBackColor);
    if (width > 0) grown->Canvas()->Draw(0, 0, FPicture.get());
    FPicture->SetWidth(w);
    FPicture->Canvas()->Draw(0, 0, grown.get());
}

void TQBitmap::SetHeight(int h) {
    Realize();
    const int height = GetHeight();
    if (h == height) return;
    if (h < height) {
        FPicture->SetHeight(h);
        return;
    }
    if (GrowInPlace(GetWidth(), h)) return;
    auto grown = PaintedBitmap(GetWidth(), h, FBackColor);
    if (height > 0) grown->Canvas()->Draw(0, 0, FPicture.get());
    FPicture->SetHeight(h);
    FPicture->Canvas()->Draw(0, 0, grown.get());
}

// A point set to the value it already has stays there, so that a piece read
// back keeps its reference point.
void TQBitmap::SetFX(int x) {
    FX = x >= 0 && x < GetWidth() ? x : GetWidth() / 2;
}

void TQBitmap::SetFY(int y) {
    FY = y >= 0 && y < GetHeight() ? y : GetHeight() / 2;
}

void TQBitmap::SetBackColor(TColor c) {
    if (c == FBackColor) return;
    Realize();
    // Pixels hold resolved colours, so a system colour is compared resolved.
    const TColor from = ColorToRGB(FBackColor);
    const TColor to = ColorToRGB(c);
    for (int y = 0; y < GetHeight(); ++y) {
        TColor* row = FPicture->ScanLine(y);
        std::replace(row, row + GetWidth(), from, to);
    }
    FBackColor = c;
}

// ----------------------------------------------------------- TQBitmapList

void TQBitmapList::Add(const TQBitmap* piece) {
    if (piece != nullptr) FItems.push_back(std::make_unique<TQBitmap>(piece));
}

void TQBitmapList::Insert(int index, std::unique_ptr<TQBitmap> piece) {
    if (!piece) return;
    if (index >= 0 && index < Count())
        FItems.insert(FItems.begin() + index, std::move(piece));
    else
        FItems.push_back(std::move(piece));
}

void TQBitmapList::Delete(int index) {
    if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

TQBitmap* TQBitmapList::Get(int index) const {
    return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
}

int TQBitmapList::MaxAscent() const {
    int a = 0;
    for (const auto& item : FItems)
        a = std::max(a, item->Y());
    return a;
}

int TQBitmapList::MaxDescent() const {
    int d = 0;
    for (const auto& item : FItems)
        d = std::max(d, item->GetHeight() - item->Y());
    return d;
}

// ------------------------------------------------------------- stacking

std::unique_ptr<TBitmap> BitmapListToBitmap(const TQBitmapList* list, int width, TColor markColor,
                                            TColor backColor) {
    // 1. Nothing to stack.
    if (list == nullptr || list->Count() == 0) return nullptr;

    // 2. One row between items, two above them and one below.
    int total = 2;
    for (int i = 0; i < list->Count(); ++i)
        total += list->Get(i)->GetHeight() + 1;
    auto result = PaintedBitmap(width, total, backColor);
    TCanvas* canvas = result->Canvas();

    // 3. From the bottom up, item 0 first.
    int base = total - 1;
    for (int i = 0; i < list->Count(); ++i) {
        const TQBitmap* item = list->Get(i);
        const int top = base - item->GetHeight();
        int x = width - item->GetWidth();
        if (item->Align() == taLeftJustify) {
            canvas->Brush.SetColor(markColor);
            canvas->FillRect(Bounds(0, top + item->Y() - 2, 4, 5));
            x = 5;
        }
        // A result wider than the space keeps its leading digits in view.
        x = std::max(x, 0);
        canvas->Draw(x, top, item->Bitmap());
        base -= item->GetHeight() + 1;
    }
    return result;
}
