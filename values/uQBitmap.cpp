#include "values/uQBitmap.h"

#include <algorithm>

namespace {

// A new bitmap of the given size painted with color.
std::unique_ptr<TBitmap> PaintedBitmap(int width, int height, TColor color) {
    auto b = std::make_unique<TBitmap>(width, height);
    b->Canvas()->Brush.SetColor(color);
    b->Canvas()->FillRect(TRect(0, 0, b->Width(), b->Height()));
    return b;
}

} // namespace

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

TQBitmap::TQBitmap(const TBitmap* picture, TMathObjectType type, int x, int y)
    : FType(type), FPicture(std::make_unique<TBitmap>()) {
    if (picture != nullptr) FPicture->Assign(picture);
    FX = x != 0 ? x : GetWidth() / 2;
    FY = y != 0 ? y : GetHeight() / 2;
    // An empty picture has no pixel to take the paper from.
    FBackColor = FPicture->Empty() ? clWhite : FPicture->Pixels(0, 0);
}

TQBitmap::~TQBitmap() = default;

void TQBitmap::Assign(const TQBitmap* source) {
    if (source == nullptr || source == this) return;
    FPicture->Assign(source->FPicture.get());
    FX = source->FX;
    FY = source->FY;
    FType = source->FType;
    FBackColor = source->FBackColor;
    FAlign = source->FAlign;
}

void TQBitmap::SetWidth(int w) {
    const int width = GetWidth();
    if (w == width) return;
    if (w < width) {
        FPicture->SetWidth(w);
        return;
    }
    auto grown = PaintedBitmap(w, GetHeight(), FBackColor);
    if (width > 0) grown->Canvas()->Draw(0, 0, FPicture.get());
    FPicture->SetWidth(w);
    FPicture->Canvas()->Draw(0, 0, grown.get());
}

void TQBitmap::SetHeight(int h) {
    const int height = GetHeight();
    if (h == height) return;
    if (h < height) {
        FPicture->SetHeight(h);
        return;
    }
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
