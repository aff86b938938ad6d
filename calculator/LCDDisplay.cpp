// Fonts, layout, character cells and the input line of the LCD.

#include "calculator/LCDDisplay.h"

#include <algorithm>
#include <climits>

namespace {

// Polish letters and a few signs of code page 1250, by their glyphs.
const unsigned char kCapitals[] = {0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3,
                                   0x8C, 0xAF, 0x8F, 0xB1, 0xB0}; // 0xC0..
// Entry i of kCapitals maps to glyph 0xC0 + i and entry i of kSmall to glyph 0xD0 + i, so the two
// tables must keep eleven entries each, the count the loop in GlyphOfByte runs to.
const unsigned char kSmall[] = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3,
                                0x9C, 0xBF, 0x9F, 0xAC, 0xAD}; // 0xD0..
// GlyphOfByte returns bytes found here unchanged, as their own glyph numbers.
const unsigned char kThemselves[] = {0x83, 0x87, 0xB2, 0x85, 0x84};

// Maps one byte of text to a glyph number of the normal font. For example, byte 0x41 gives 0x41, a
// byte equal to kSmall[3] gives 0xD3, and a byte in no table gives glUnknown.
int GlyphOfByte(unsigned char b) {
    if (b < 0x80) return b;
    for (int i = 0; i < 11; ++i) {
        if (kCapitals[i] == b) return 0xC0 + i;
        if (kSmall[i] == b) return 0xD0 + i;
    }
    for (unsigned char t : kThemselves)
        if (t == b) return b;
    return glUnknown;
}

// Whether source of picture already stands at (x, y) of target, so that
// copying it would change nothing (only the part within target counts);
// false where the source leaves its picture.
bool AlreadyThere(const TBitmap& target, int x, int y, const TBitmap& picture,
                  const TRect& source) {
    // A source reaching outside its picture counts as not there, so the caller copies it anyway.
    if (source.Left < 0 || source.Top < 0 || source.Right > picture.Width() ||
        source.Bottom > picture.Height())
        return false;
    // i0..i1 and j0..j1 are the source columns and rows that land inside target. For example, x =
    // -3 with an 8-wide source on a 100-wide target gives i0 = 3 and i1 = 8.
    const int i0 = std::max(0, -x);
    const int i1 = std::min(source.Width(), target.Width() - x);
    const int j0 = std::max(0, -y);
    const int j1 = std::min(source.Height(), target.Height() - y);
    if (i0 >= i1 || j0 >= j1) return true; // nothing of it on the target
    for (int j = j0; j < j1; ++j) {
        const TColor* in = picture.ScanLine(source.Top + j) + source.Left;
        // A single differing pixel in the row means the copy would change the target.
        if (!std::equal(in + i0, in + i1, target.ScanLine(y + j) + x + i0)) return false;
    }
    return true;
}

// Whether r and s together cover exactly their bounding rectangle.
bool JoinsExactly(const TRect& r, const TRect& s) {
    // With the same top and bottom, the two form one rectangle when they touch or overlap across:
    // (0,0,8,10) and (8,0,16,10) make (0,0,16,10). The next line applies the same rule to the
    // other axis.
    if (r.Top == s.Top && r.Bottom == s.Bottom) return r.Left <= s.Right && s.Left <= r.Right;
    if (r.Left == s.Left && r.Right == s.Right) return r.Top <= s.Bottom && s.Top <= r.Bottom;
    return false;
}

// Edges are inclusive, so a rectangle contains an equal one, and JoinRect drops a duplicate in
// step 1.
bool Contains(const TRect& outer, const TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

TRect BoundingRect(const TRect& r, const TRect& s) {
    return TRect(std::min(r.Left, s.Left), std::min(r.Top, s.Top), std::max(r.Right, s.Right),
                 std::max(r.Bottom, s.Bottom));
}

// More rectangles than this become their bounding rectangle: past it,
// keeping them apart costs more than showing the few pixels between them.
constexpr size_t kMaxChangedRects = 32;

// r joins rects, none within another.
void JoinRect(std::vector<TRect>& rects, TRect r) {
    // An empty rectangle has nothing to show, so it is not stored.
    if (r.IsEmpty()) return;
    // 1. Nothing new inside a known rectangle.
    for (const TRect& known : rects)
        if (Contains(known, r)) return;
    // 2. Rectangles it covers or continues exactly (a line's glyphs one
    //    after the other) become part of it, until none is left to join.
    for (size_t i = 0; i < rects.size();) {
        if (Contains(r, rects[i]) || JoinsExactly(r, rects[i])) {
            r = BoundingRect(r, rects[i]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            // After a join r has grown and may now cover or continue a rectangle the scan already
            // passed, so the scan starts again from the first.
            i = 0;
        } else {
            ++i;
        }
    }
    // 3. Too many: their bounding rectangle.
    if (rects.size() >= kMaxChangedRects) {
        // Whenever 32 are stored, all of them collapse with r into one, so the list never holds
        // more than 32 rectangles.
        for (const TRect& known : rects)
            r = BoundingRect(r, known);
        rects.clear();
    }
    rects.push_back(r);
}

// Counts one more while it lasts (none for a null count): the control's
// own drawing under way, which tells the window once when it ends, or the
// same drawing going on both pictures.
class TScopedCount {
public:
    // A null count does nothing, which lets a caller skip the counting by passing null, as
    // InvertChr does where the pictures may differ.
    explicit TScopedCount(int* count) : FCount(count) {
        if (FCount) ++*FCount;
    }
    ~TScopedCount() {
        if (FCount) --*FCount;
    }
    TScopedCount(const TScopedCount&) = delete;
    TScopedCount& operator=(const TScopedCount&) = delete;

private:
    int* FCount;
};

} // namespace

// ------------------------------------------------------------- TFontImage

void TFontImage::Load(const AnsiString& fileName, int count) {
    // The file is read into a local picture, so if LoadFromFile throws, the font keeps its
    // previous picture.
    TBitmap picture;
    picture.LoadFromFile(fileName);
    Assign(picture, fileName, count);
}

void TFontImage::Assign(const TBitmap& picture, const AnsiString& name, int count) {
    // Glyphs fill whole rows of 16, so the count must be 16 to 256 in steps of 16; 64, for
    // example, gives four rows.
    if (count < 16 || count > 256 || count % 16 != 0)
        throw Exception(Format("Font picture %s: %d glyphs cannot be laid out in rows of 16",
                               name.c_str(), count));
    // Smaller pictures give glyphs of no size, which no layout can divide by.
    if (picture.Width() < 16 || picture.Height() < 16)
        throw Exception(Format("Font picture %s is smaller than 16 x 16 pixels (%d x %d)",
                               name.c_str(), picture.Width(), picture.Height()));
    // Both checks come before any member changes, so a rejected picture leaves the font as it was.
    FPicture.Assign(picture);
    // The mask keeps which pixels were black (RGB zero, top byte ignored) in the loaded picture.
    // SetInk and SetPaper recolour through it, so colours can change again after the black has
    // been painted over.
    FMask.assign(static_cast<size_t>(picture.Width()) * picture.Height(), false);
    for (int y = 0; y < picture.Height(); ++y) {
        const TColor* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            FMask[static_cast<size_t>(y) * picture.Width() + x] = (row[x] & 0xFFFFFF) == 0;
    }
    FCount = count;
    // A 160 x 96 picture with 64 glyphs gives 10 x 24 glyphs; pixels left over by the integer
    // division are never shown.
    FGlyphWidth = picture.Width() / 16;
    FGlyphHeight = picture.Height() / (count / 16);
}

// Ink goes on the mask's pixels and paper (SetPaper) on all the others; ColorToRGB turns system
// colours into plain RGB first.
void TFontImage::SetInk(TColor c) {
    FInk = c;
    const TColor rgb = ColorToRGB(c);
    for (int y = 0; y < FPicture.Height(); ++y) {
        TColor* row = FPicture.ScanLine(y);
        for (int x = 0; x < FPicture.Width(); ++x)
            if (FMask[static_cast<size_t>(y) * FPicture.Width() + x]) row[x] = rgb;
    }
}

void TFontImage::SetPaper(TColor c) {
    FPaper = c;
    const TColor rgb = ColorToRGB(c);
    for (int y = 0; y < FPicture.Height(); ++y) {
        TColor* row = FPicture.ScanLine(y);
        for (int x = 0; x < FPicture.Width(); ++x)
            if (!FMask[static_cast<size_t>(y) * FPicture.Width() + x]) row[x] = rgb;
    }
}

void TFontImage::DrawGlyph(int g, int x, int y, TCanvas* canvas) const {
    // A glyph number outside the font, or a font with no picture, draws nothing.
    if (g < 0 || g >= FCount || !Loaded()) return;
    // Glyph g sits in column g % 16 and row g / 16. With 10 x 24 glyphs, g = 0x41 is taken from
    // (10, 96).
    const TRect source =
        Bounds((g % 16) * FGlyphWidth, (g / 16) * FGlyphHeight, FGlyphWidth, FGlyphHeight);
    const TRect dest = Bounds(x, y, FGlyphWidth, FGlyphHeight);
    // Raising the owner's FQuiet keeps CanvasDrawn from calling Changed once per glyph; callers
    // such as SetLine call Changed once at the end.
    const TScopedCount quiet(FOwner ? &FOwner->FQuiet : nullptr);
    // A glyph that already stands on the owner's canvas changes nothing
    // there: the window need not show it again.
    if (canvas && FOwner && canvas == FOwner->GetCanvas()) {
        // Compared against the canvas picture itself, so a glyph already standing there is not
        // marked as changed.
        const bool there = AlreadyThere(FOwner->FCanvas, x, y, FPicture, source);
        // Where the two pictures are the same, the buffer holds the glyph
        // exactly when the canvas does, and drawn on both they stay the same.
        if (!FOwner->MayDiffer(dest)) {
            if (there) return;
            // Both pictures get the same glyph here, so FMirroring keeps BufferDrawn from
            // recording this area as unequal.
            const TScopedCount mirrored(&FOwner->FMirroring);
            canvas->CopyRect(dest, FPicture.Canvas(), source);
            FOwner->AddChanged(dest);
            FOwner->BufferCanvas()->CopyRect(dest, FPicture.Canvas(), source);
            return;
        }
        // Where the pictures may differ, the canvas is drawn only if the glyph is missing there;
        // the buffer is checked on its own below.
        if (!there) {
            canvas->CopyRect(dest, FPicture.Canvas(), source);
            FOwner->AddChanged(dest);
        }
    } else if (canvas) {
        canvas->CopyRect(dest, FPicture.Canvas(), source);
    }
    // The buffer is drawn only where it lacks the glyph.
    if (FOwner && !AlreadyThere(FOwner->FBuffer, x, y, FPicture, source))
        FOwner->BufferCanvas()->CopyRect(dest, FPicture.Canvas(), source);
}

// ------------------------------------------------------------ TLCDDisplay

TLCDDisplay::TLCDDisplay()
    : FNormalFont(std::make_unique<TFontImage>(this)),
      FSmallFont(std::make_unique<TFontImage>(this)),
      FModeFont(std::make_unique<TFontImage>(this)) {
    // SetFont sets this charset again, so an assigned font keeps it.
    FFont.SetCharset(EASTEUROPE_CHARSET);
    FFont.SetColor(FFontColor);
    for (AnsiString& label : FSoftKeyLabels)
        label = AnsiString(1, static_cast<char>(glCutMark));
    // Drawing on the canvas is passed to CanvasDrawn, which also handles it as buffer drawing.
    FCanvas.Canvas()->OnChange = [this](const TRect& r) { CanvasDrawn(r); };
    FBuffer.Canvas()->OnChange = [this](const TRect& r) { BufferDrawn(r); };
    // This sizes the pictures before any drawing; the cell grid stays empty until a normal font
    // gives glyph sizes.
    SetBounds(10, 10, 100, 60);
    ClearDispBuffor();
}

TLCDDisplay::~TLCDDisplay() = default;

void TLCDDisplay::Changed() {
    if (OnChange) OnChange();
}

void TLCDDisplay::Invalidate() {
    // The whole display is marked changed, then the listener is told.
    AddChanged(TRect(0, 0, FWidth, FHeight));
    Changed();
}

std::vector<TRect> TLCDDisplay::TakeChangedRects() {
    std::vector<TRect> taken;
    // The swap hands over the list and leaves it empty, so each rectangle is reported once.
    taken.swap(FChangedRects);
    return taken;
}

void TLCDDisplay::AddChanged(const TRect& rect) {
    const TRect r = IntersectRect(rect, TRect(0, 0, FWidth, FHeight));
    if (r.IsEmpty()) return;
    // Drawing that reaches the status band marks the status row stale, except while the status row
    // itself is drawn.
    if (!FDrawingStatus && r.Top < StatusBandBottom()) FStatusRowStale = true;
    JoinRect(FChangedRects, r);
}

void TLCDDisplay::CanvasDrawn(const TRect& r) {
    // Canvas drawing counts as buffer drawing as well (status row, unequal areas, input line), and
    // as a change to show; it also touches the watch when it meets FWatchRect.
    BufferDrawn(r);
    if (!FWatchTouched && !IntersectRect(r, FWatchRect).IsEmpty()) FWatchTouched = true;
    JoinRect(FChangedRects, IntersectRect(r, TRect(0, 0, FWidth, FHeight)));
    // While FQuiet is above zero the drawer calls Changed itself once it is done.
    if (FQuiet == 0) Changed();
}

void TLCDDisplay::BufferDrawn(const TRect& r) {
    if (!FDrawingStatus && r.Top < StatusBandBottom()) FStatusRowDrawn = true;
    // Drawing on one picture alone, outside mirrored drawing, makes that area possibly differ
    // between the two pictures.
    if (FMirroring == 0) JoinRect(FUnequalRects, r);
    // Drawing over the input line means it may no longer show FInputShownText, so ShowInputBuffer
    // must draw it again.
    InputLineDrawn(r);
}

int TLCDDisplay::WatchCanvas(const TRect& r) {
    FWatchRect = r;
    FWatchTouched = false;
    // CanvasUntouched(ticket) is true only while no canvas drawing has met r and WatchCanvas has
    // not been called again; SetBounds also counts as touching.
    return ++FWatchTicket;
}

bool TLCDDisplay::CanvasUntouched(int ticket) const {
    return ticket == FWatchTicket && !FWatchTouched;
}

TRect TLCDDisplay::InputLineRect() const {
    const int top = LineY(0);
    return TRect(0, top, FWidth, top + FCellHeight);
}

void TLCDDisplay::InputLineDrawn(const TRect& r) {
    if (FInputShown && !IntersectRect(r, InputLineRect()).IsEmpty()) FInputShown = false;
}

bool TLCDDisplay::MayDiffer(const TRect& r) const {
    for (const TRect& unequal : FUnequalRects)
        if (!IntersectRect(unequal, r).IsEmpty()) return true;
    return false;
}

// The caller declares both pictures equal, so the unequal areas and the status-row flag are
// forgotten.
void TLCDDisplay::PicturesEqual() {
    FUnequalRects.clear();
    FStatusRowDrawn = false;
}

// ------------------------------------------------------------------ setup

void TLCDDisplay::SetNormalFont(const AnsiString& file) {
    // If Load throws, the glyph sizes below keep their old values. The normal font uses the font
    // colour on the display colour.
    FNormalFont->Load(file);
    FNormalFont->SetPaper(FColor);
    FNormalFont->SetInk(FFontColor);
    FNormalGlyphHeight = FNormalFont->GlyphHeight();
    FNormalGlyphWidth = FNormalFont->GlyphWidth();
    // CalcCellSize rebuilds the cell grid for the new glyph size and clears the cells.
    CalcCellSize();
}

void TLCDDisplay::SetSmallFont(const AnsiString& file) {
    FSmallFont->Load(file);
    // The small font is inverted: display colour as ink, font colour as paper.
    FSmallFont->SetInk(FColor);
    FSmallFont->SetPaper(FFontColor);
}

void TLCDDisplay::SetModeFont(const AnsiString& file) {
    FModeFont->Load(file);
    FModeFont->SetInk(FFontColor);
    FModeFont->SetPaper(FColor);
    // The status row is marked stale so it is drawn again.
    FStatusRowStale = true;
}

void TLCDDisplay::SetColor(TColor c) {
    // An equal colour changes nothing; otherwise every font is recoloured, and the input line and
    // status row are flagged to be drawn again.
    if (c == FColor) return;
    FColor = c;
    FInputShown = false;
    FStatusRowStale = true;
    FNormalFont->SetPaper(c);
    FModeFont->SetPaper(c);
    FSmallFont->SetInk(c);
}

void TLCDDisplay::SetFontColor(TColor c) {
    if (c == FFontColor) return;
    FFontColor = c;
    FInputShown = false;
    FStatusRowStale = true;
    FNormalFont->SetInk(c);
    FModeFont->SetInk(c);
    FSmallFont->SetPaper(c);
    FFont.SetColor(c);
}

void TLCDDisplay::SetFont(const TFont& f) {
    FFont.Assign(f);
    FFont.SetCharset(EASTEUROPE_CHARSET);
}

void TLCDDisplay::SetUpRowSize(int size) {
    // The size is capped first; a negative or unchanged size is ignored, and otherwise the grid is
    // recomputed through SetBounds.
    size = std::min(size, MaxLCDExtent);
    if (size < 0 || size == FUpRowSize) return;
    FUpRowSize = size;
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TLCDDisplay::SetDownRowSize(int size) {
    size = std::min(size, MaxLCDExtent);
    if (size < 0 || size == FDownRowSize) return;
    FDownRowSize = size;
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TLCDDisplay::SetBounds(int left, int top, int width, int height) {
    // Clamped, so that no sum of bounds and row sizes can overflow.
    FLeft = std::clamp(left, -MaxLCDExtent, MaxLCDExtent);
    FTop = std::clamp(top, -MaxLCDExtent, MaxLCDExtent);
    // With a width of 100 and glyphs 10 wide, the line holds 10 cells.
    FWidth = std::clamp(width, 0, MaxLCDExtent);
    FHeight = std::clamp(height, 0, MaxLCDExtent);
    CalcCellSize();
    FBuffer.SetSize(FWidth, FHeight);
    FWindowSave.SetSize(FWidth, FHeight);
    FCanvas.SetSize(FWidth, FHeight);
    const int n = StatusRowLength();
    // A negative status row length leaves FStatusText as it was.
    if (n >= 0) FStatusText.resize(static_cast<size_t>(n), ' ');
    // Old rectangles belong to the old size; Invalidate below marks the whole new area.
    FChangedRects.clear();
    FStatusRowStale = true;
    // A resize counts as touching the watched area, so tickets handed out earlier report the
    // canvas touched.
    FWatchTouched = true;
    Invalidate();
}

void TLCDDisplay::CalcCellSize(int, int, int, int) {
    // Until a normal font is loaded the glyph sizes are 0 and the counts stay as they were. For
    // example, height 60 with rows of 8 and 8 and glyphs 10 x 11 gives (60 - 16) / 11 = 4 lines of
    // 100 / 10 = 10 cells.
    if (FNormalGlyphWidth > 0 && FNormalGlyphHeight > 0) {
        FCellHeight = FNormalGlyphHeight;
        FCellWidth = FNormalGlyphWidth;
        // A height below the two rows leaves no text line, never a negative count.
        FLineCount = std::max(0, (FHeight - FUpRowSize - FDownRowSize) / FCellHeight);
        FLineWidth = std::max(0, FWidth / FCellWidth);
    }
    ClearDispBuffor();
}

void TLCDDisplay::ClearDispBuffor() {
    FInputShown = false;
    // FCells is always FLineCount x FLineWidth after this, and every cell holds a space.
    FCells.assign(static_cast<size_t>(FLineCount) * static_cast<size_t>(FLineWidth), 32);
}

// ------------------------------------------------------- lines and cells

int TLCDDisplay::GetChr(const AnsiString& text, int i) {
    // The index is 1-based; out of range gives 0.
    if (i < 1 || i > static_cast<int>(text.size())) return 0;
    return GlyphOfByte(static_cast<unsigned char>(text[static_cast<size_t>(i - 1)]));
}

int TLCDDisplay::LineY(int line) const {
    return FCellHeight * (FLineCount - line - 1) + FUpRowSize + 2;
}

void TLCDDisplay::SetLine(int line, const AnsiString& text, TAlignment align, bool numbered) {
    SetLine(line, text, align, numbered ? line : 0);
}

void TLCDDisplay::SetLine(int line, const AnsiString& text, TAlignment align, int number) {
    if (line < 0 || line >= FLineCount) return;
    if (line == 0) FInputShown = false;
    // 1. The line number.
    const AnsiString prefix = number != 0 ? Format("%1d:", number) : AnsiString();
    const size_t width = static_cast<size_t>(FLineWidth);
    // 2. A long text keeps its right end behind the cut mark. What cannot
    // shrink further (the mark alone, or no text) is drawn as far as it fits.
    AnsiString t = text;
    // With width 10, prefix "3:" and text "1234567890", the first character becomes the mark and
    // "2" and "3" are erased, leaving the mark plus "4567890" in 8 cells.
    while (prefix.size() + t.size() > width && !t.empty()) {
        if (static_cast<unsigned char>(t[0]) != glCutMark)
            t[0] = static_cast<char>(glCutMark);
        else if (t.size() > 1)
            t.erase(1, 1);
        else
            break;
    }
    // 3. A short text is padded.
    if (prefix.size() + t.size() < width) {
        // Centring splits an odd pad with the extra space on the right: a pad of 5 gives 2 before
        // and 3 after.
        const size_t pad = width - prefix.size() - t.size();
        if (align == taRightJustify) {
            t.insert(0, pad, ' ');
        } else if (align == taCenter) {
            t.insert(0, pad / 2, ' ');
            t.append(pad - pad / 2, ' ');
        } else {
            t.append(pad, ' ');
        }
    }
    // 4. Into the cells, drawn at once.
    const AnsiString s = prefix + t;
    // A prefix with the mark alone can still be wider than the line; only the cells that fit are
    // set.
    const size_t n = std::min(s.size(), width);
    for (size_t i = 0; i < n; ++i) {
        const size_t index = i + static_cast<size_t>(line) * width;
        if (index >= FCells.size()) break;
        // Each cell stores a glyph number, and DrawChr draws it at once.
        FCells[index] = static_cast<std::uint32_t>(GetChr(s, static_cast<int>(i) + 1));
        DrawChr(static_cast<int>(i), line);
    }
    // One Changed for the whole line, while the glyph drawing itself stays quiet.
    Changed();
}

void TLCDDisplay::DrawChr(int column, int line) {
    const int cell = GetCell(column, line);
    if (cell < 0) return;
    FNormalFont->DrawGlyph(cell, CellX(column), LineY(line), GetCanvas());
}

void TLCDDisplay::DrawLine(int line) {
    if (line < 0 || line >= FLineCount) return;
    for (int c = 0; c < FLineWidth; ++c)
        DrawChr(c, line);
    Changed();
}

void TLCDDisplay::InvertPixels(TBitmap& bitmap, const TRect& r, TColor a, TColor b, bool others) {
    // Inside the clipped area, pixels of colour a become b and pixels of b become a; other pixels
    // become a only when others is true.
    const TRect area = IntersectRect(r, TRect(0, 0, bitmap.Width(), bitmap.Height()));
    for (int y = area.Top; y < area.Bottom; ++y) {
        TColor* row = bitmap.ScanLine(y);
        for (int x = area.Left; x < area.Right; ++x) {
            if (row[x] == a)
                row[x] = b;
            else if (others || row[x] == b)
                row[x] = a;
        }
    }
    if (area.IsEmpty()) return;
    // The pictures are told apart by address; any other bitmap only has its pixels changed, with
    // no notice.
    const TScopedCount quiet(&FQuiet);
    if (&bitmap == &FCanvas)
        CanvasDrawn(area);
    else if (&bitmap == &FBuffer)
        BufferDrawn(area);
}

void TLCDDisplay::InvertChr(int column, int line) {
    if (GetCell(column, line) < 0) return;
    const TRect r =
        Bounds(CellX(column), LineY(line), FNormalFont->GlyphWidth(), FNormalFont->GlyphHeight());
    const TColor ink = ColorToRGB(FNormalFont->Ink());
    const TColor paper = ColorToRGB(FNormalFont->Paper());
    // Where the pictures agree, inverting both keeps them equal, so FMirroring stops the cell
    // being recorded as unequal; where they may differ, the null count skips that.
    const TScopedCount mirrored(MayDiffer(r) ? nullptr : &FMirroring);
    // With others false, pixels that are neither ink nor paper stay as they are.
    InvertPixels(FCanvas, r, ink, paper, false);
    InvertPixels(FBuffer, r, ink, paper, false);
    AddChanged(r);
    Changed();
}

std::vector<std::uint32_t> TLCDDisplay::GetLineCodes(int line) const {
    if (line < 0 || line >= FLineCount) return {};
    // Line l starts at cell l x FLineWidth; the grid size always matches the counts, because
    // CalcCellSize clears it after every change.
    const auto first = FCells.begin() + static_cast<std::ptrdiff_t>(line) * FLineWidth;
    return std::vector<std::uint32_t>(first, first + FLineWidth);
}

int TLCDDisplay::GetCell(int column, int line) const {
    if (column < 0 || column >= FLineWidth || line < 0 || line >= FLineCount) return -1;
    const size_t index = static_cast<size_t>(column) + static_cast<size_t>(line) * FLineWidth;
    return index < FCells.size() ? static_cast<int>(FCells[index]) : -1;
}

void TLCDDisplay::TextOutA(int x, int y, const AnsiString& text, TLCDFont font, bool) {
    // An origin outside the display, or empty text, draws nothing.
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight || text.empty()) return;
    const TFontImage* image = font == lfNormal ? FNormalFont.get()
                              : font == lfMode ? FModeFont.get()
                                               : nullptr;
    // Fonts other than lfNormal and lfMode draw nothing.
    if (!image) return;
    for (size_t i = 0; i < text.size(); ++i)
        image->DrawGlyph(static_cast<unsigned char>(text[i]),
                         x + static_cast<int>(i) * image->GlyphWidth(), y, GetCanvas());
    Changed();
}

void TLCDDisplay::Clear() {
    ClearDispBuffor();
    // The cells become spaces and the buffer is filled with the display colour.
    BufferCanvas()->Brush.SetColor(FColor);
    BufferCanvas()->FillRect(TRect(0, 0, FWidth, FHeight));
    Repaint();
}

// ------------------------------------------------------------- input line

void TLCDDisplay::SetInputBuffer(const AnsiString& text) {
    // Equal text keeps the cursor. New text puts the cursor after its last character (size + 1),
    // or at 0 when empty, and the start is recomputed from 1.
    if (text == FInputBuffer) return;
    FInputBuffer = text;
    FBufferPos = text.empty() ? 0 : static_cast<int>(text.size()) + 1;
    FDispBufferStart = 1;
    SetDispBufferStart();
    ShowInputBuffer();
}

void TLCDDisplay::SetBufferPos(int p) {
    // Valid positions are 1 to size + 1; anything else, or the same position, is ignored.
    if (p <= 0 || p > static_cast<int>(FInputBuffer.size()) + 1 || p == FBufferPos) return;
    FBufferPos = p;
    SetDispBufferStart();
    ShowInputBuffer();
}

// From start 2 on the first cell shows the cut mark, so buffer position p
// sits in cell p - start + 2; the start moves as far as the cursor needs
// and never rests at 2 (a mark that would hide just one character).
void TLCDDisplay::SetDispBufferStart(int) {
    // With w = 10, start 1 and cursor 15, s first becomes 6; since 15 > 6 + 8, s becomes 7, and
    // the cursor sits in cell 15 - 7 + 2 = 10, the last one.
    const int c = FBufferPos;
    const int w = FLineWidth;
    int s = std::max(FDispBufferStart, 1);
    if (s == 1) {
        if (c > w) {
            s = c - w + 1;
            if (s == 2) s = 3;
        }
    } else if (c < s) {
        // A cursor left of the start pulls the start onto it, and a start of 2 drops to 1.
        s = c;
        if (s == 2) s = 1;
    }
    s = std::max(s, 1);
    // Behind the mark the line shows w - 1 characters, so the cursor may go no further than s + w
    // - 2.
    if (s > 1 && c > s + w - 2) {
        s = c - w + 2;
        if (s == 2) s = 3;
    }
    FDispBufferStart = s;
}

void TLCDDisplay::ShowInputBuffer() {
    const int s = FDispBufferStart;
    // An empty buffer, or a start of 0, shows one space with the cursor on cell 1.
    AnsiString shown(" ");
    int cell = 1;
    if (s > 0 && !FInputBuffer.empty()) {
        shown = s == 1
                    ? FInputBuffer
                    : AnsiString(1, static_cast<char>(glCutMark)) + Copy(FInputBuffer, s, INT_MAX);
        // The trailing space gives the cursor a cell after the last character.
        shown += ' ';
        if (static_cast<int>(shown.size()) > FLineWidth)
            shown = Copy(shown, 1, FLineWidth - 1) + static_cast<char>(glCutMark);
        // The cell is 1-based; InvertChr below takes column cell - 1.
        cell = s == 1 ? FBufferPos - s + 1 : FBufferPos - s + 2;
    }
    // A key shows the line, and the screen's redraw shows it again.
    if (FInputShown && shown == FInputShownText && cell == FInputShownCell) return;
    // The flags are set only after drawing, since the drawing of SetLine and InvertChr clears
    // FInputShown through InputLineDrawn.
    SetLine(0, shown, taLeftJustify, 0);
    InvertChr(cell - 1, 0);
    FInputShown = true;
    FInputShownText = shown;
    FInputShownCell = cell;
}

void TLCDDisplay::InsertToBuffer(const AnsiString& s) {
    const int length = static_cast<int>(FInputBuffer.size());
    if (!s.empty()) {
        // On an empty buffer the cursor may be 0 (after BufferCursorHome), so the text replaces
        // the buffer and the cursor goes after it.
        if (FInputBuffer.empty()) {
            FInputBuffer = s;
            FBufferPos = static_cast<int>(s.size()) + 1;
        } else {
            // A cursor past the end appends; otherwise the text goes in at the cursor position,
            // taken as at least 1.
            if (FBufferPos >= length + 1)
                FInputBuffer += s;
            else
                Insert(s, FInputBuffer, std::max(FBufferPos, 1));
            FBufferPos = std::max(FBufferPos, 1) + static_cast<int>(s.size());
        }
    }
    SetDispBufferStart();
    ShowInputBuffer();
}

void TLCDDisplay::DeleteFromBuffer(int n) {
    const int length = static_cast<int>(FInputBuffer.size());
    // Nothing before the cursor, or an empty buffer: nothing changes.
    if (length > 0 && n > 0) {
        // At the end, the last character is the one before the cursor, and it is removed.
        if (FBufferPos == length + 1) {
            FInputBuffer.pop_back();
            --FBufferPos;
        } else if (FBufferPos > 1) {
            // Buffer "12345" with the cursor at 3 and n = 1 deletes "2", giving "1345" with the
            // cursor at 2; a cursor at 1 deletes nothing.
            Delete(FInputBuffer, FBufferPos - 1, n);
            --FBufferPos;
        }
    }
    SetDispBufferStart();
    ShowInputBuffer();
}

void TLCDDisplay::DeleteOnPos(int n) {
    const int length = static_cast<int>(FInputBuffer.size());
    // Deletes from the character under the cursor; a cursor after the end deletes nothing.
    if (n > 0 && FBufferPos >= 1 && FBufferPos <= length) Delete(FInputBuffer, FBufferPos, n);
    // Every edit and move ends with these two calls in this order, since ShowInputBuffer reads the
    // start that SetDispBufferStart sets.
    SetDispBufferStart();
    ShowInputBuffer();
}

void TLCDDisplay::BufferCursorLeft(int n) {
    // A negative n counts as 0, and the cursor stops at 1; a cursor at 0 or 1 stays.
    if (FBufferPos > 1) FBufferPos = std::max(1, FBufferPos - std::max(n, 0));
    SetDispBufferStart();
    ShowInputBuffer();
}

void TLCDDisplay::BufferCursorRight(int n) {
    const int end = static_cast<int>(FInputBuffer.size()) + 1;
    // The cursor is capped one past the last character.
    FBufferPos = std::min(end, std::max(FBufferPos + std::max(n, 0), 0));
    SetDispBufferStart();
    ShowInputBuffer();
}

void TLCDDisplay::BufferCursorHome() {
    // An empty buffer puts the cursor at 0, as SetInputBuffer does.
    FBufferPos = FInputBuffer.empty() ? 0 : 1;
    SetDispBufferStart();
    ShowInputBuffer();
}

void TLCDDisplay::BufferCursorEnd() {
    // One past the last character, which is 1 for an empty buffer.
    FBufferPos = static_cast<int>(FInputBuffer.size()) + 1;
    SetDispBufferStart();
    ShowInputBuffer();
}
