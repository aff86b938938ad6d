// Lines, shapes, fills and copies of TCanvas, rasterised here so that every
// pixel follows the drawing rules the system's pictures were made with.

#include "platform/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr TColor kMask = 0xFFFFFF;

// The binary raster operation of a pen mode: pen p over target d.
TColor Rop2(TPenMode mode, TColor p, TColor d) {
    switch (mode) {
    case pmBlack:
        return 0;
    case pmWhite:
        return kMask;
    case pmNop:
        return d;
    case pmNot:
        return ~d & kMask;
    case pmCopy:
        return p;
    case pmNotCopy:
        return ~p & kMask;
    case pmMergePenNot:
        return (p | ~d) & kMask;
    case pmMaskPenNot:
        return p & ~d & kMask;
    case pmMergeNotPen:
        return (~p | d) & kMask;
    case pmMaskNotPen:
        return ~p & d & kMask;
    case pmMerge:
        return p | d;
    case pmNotMerge:
        return ~(p | d) & kMask;
    case pmMask:
        return p & d;
    case pmNotMask:
        return ~(p & d) & kMask;
    case pmXor:
        return p ^ d;
    case pmNotXor:
        return ~(p ^ d) & kMask;
    }
    return p;
}

// The ternary raster operation of a copy mode: source s, target d, brush b.
TColor Rop3(TCopyMode mode, TColor s, TColor d, TColor b) {
    switch (mode) {
    case cmBlackness:
        return 0;
    case cmDstInvert:
        return ~d & kMask;
    case cmMergeCopy:
        return s & b;
    case cmMergePaint:
        return (~s | d) & kMask;
    case cmNotSrcCopy:
        return ~s & kMask;
    case cmNotSrcErase:
        return ~(s | d) & kMask;
    case cmPatCopy:
        return b;
    case cmPatInvert:
        return b ^ d;
    case cmPatPaint:
        return (b | ~s | d) & kMask;
    case cmSrcAnd:
        return s & d;
    case cmSrcCopy:
        return s;
    case cmSrcErase:
        return s & ~d & kMask;
    case cmSrcInvert:
        return s ^ d;
    case cmSrcPaint:
        return s | d;
    case cmWhiteness:
        return kMask;
    }
    return s;
}

// Dash patterns of one-pixel pens, in pixels on, off, on, ...
struct TDash {
    int Count;
    int Runs[6];
};

TDash DashOf(TPenStyle style) {
    switch (style) {
    case psDash:
        return {2, {18, 6}};
    case psDot:
        return {2, {3, 3}};
    case psDashDot:
        return {4, {9, 6, 3, 6}};
    case psDashDotDot:
        return {6, {9, 3, 3, 3, 3, 3}};
    default:
        return {0, {}};
    }
}

// Whether pixel number i of a line is drawn.
bool DashOn(const TDash& dash, int i) {
    if (dash.Count == 0) return true;
    int period = 0;
    for (int k = 0; k < dash.Count; ++k)
        period += dash.Runs[k];
    int pos = i % period;
    for (int k = 0; k < dash.Count; ++k) {
        if (pos < dash.Runs[k]) return k % 2 == 0;
        pos -= dash.Runs[k];
    }
    return true;
}

// Whether pixel (x, y) lies inside the ellipse inscribed in the box
// [left, right) x [top, bottom): its centre is inside the continuous ellipse.
bool InEllipse(int x, int y, int left, int top, int right, int bottom) {
    const double a = (right - left) / 2.0;
    const double b = (bottom - top) / 2.0;
    if (a <= 0 || b <= 0) return false;
    const double dx = (x + 0.5 - (left + right) / 2.0) / a;
    const double dy = (y + 0.5 - (top + bottom) / 2.0) / b;
    return dx * dx + dy * dy <= 1.0;
}

// Whether pixel (x, y) lies inside the round rectangle [x1, x2) x [y1, y2)
// with corner ellipses w x h (w or h 0: a plain rectangle).
bool InRoundRect(int x, int y, int x1, int y1, int x2, int y2, int w, int h) {
    if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
    if (w <= 0 || h <= 0) return true;
    const bool left = x < x1 + w / 2;
    const bool right = x >= x2 - w / 2;
    const bool top = y < y1 + h / 2;
    const bool bottom = y >= y2 - h / 2;
    if (left && top) return InEllipse(x, y, x1, y1, x1 + w, y1 + h);
    if (right && top) return InEllipse(x, y, x2 - w, y1, x2, y1 + h);
    if (left && bottom) return InEllipse(x, y, x1, y2 - h, x1 + w, y2);
    if (right && bottom) return InEllipse(x, y, x2 - w, y2 - h, x2, y2);
    return true;
}

} // namespace

// ------------------------------------------------------------------ pixels

TRect TCanvas::ClipRect() const {
    return TRect(0, 0, FBitmap->Width(), FBitmap->Height());
}

TColor TCanvas::Pixels(int x, int y) const {
    return FBitmap->Pixels(x, y);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    FBitmap->SetPixels(x, y, color);
    Changed(TRect(x, y, x + 1, y + 1));
}

void TCanvas::Changed(const TRect& r) {
    if (!OnChange) return;
    const TRect clipped = IntersectRect(r, ClipRect());
    if (!clipped.IsEmpty()) OnChange(clipped);
}

// ------------------------------------------------------------------- lines

namespace {

// Plots one pen pixel (a square of the pen's width) with the pen mode.
void PlotPen(TBitmap& bmp, int x, int y, int width, TPenMode mode, TColor color) {
    const int from = -(width / 2);
    for (int dy = from; dy < from + width; ++dy) {
        const int py = y + dy;
        if (py < 0 || py >= bmp.Height()) continue;
        TColor* row = bmp.ScanLine(py);
        for (int dx = from; dx < from + width; ++dx) {
            const int px = x + dx;
            if (px >= 0 && px < bmp.Width()) row[px] = Rop2(mode, color, row[px]);
        }
    }
}

// The pixels from (x0, y0) towards (x1, y1), the end point left out.
void DrawLine(TBitmap& bmp, const TPen& pen, int x0, int y0, int x1, int y1) {
    if (pen.Style() == psClear) return;
    const TColor color = ColorToRGB(pen.Color());
    const int width = pen.Width();
    const TDash dash = width == 1 ? DashOf(pen.Style()) : TDash{0, {}};
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const int steps = std::max(dx, dy);
    int err = (dx > dy ? dx : -dy) / 2;
    int x = x0;
    int y = y0;
    for (int i = 0; i < steps; ++i) {
        if (DashOn(dash, i)) PlotPen(bmp, x, y, width, pen.Mode(), color);
        const int e = err;
        if (e > -dx) {
            err -= dy;
            x += sx;
        }
        if (e < dy) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

namespace {

// The pixels a line from a to b can reach with a pen of width (its square
// around each point, end points included).
TRect LineReach(const TPoint& a, const TPoint& b, int width) {
    const int from = -(width / 2);
    return TRect(std::min(a.x, b.x) + from, std::min(a.y, b.y) + from,
                 std::max(a.x, b.x) + from + width, std::max(a.y, b.y) + from + width);
}

} // namespace

void TCanvas::LineTo(int x, int y) {
    DrawLine(*FBitmap, Pen, FPenPos.x, FPenPos.y, x, y);
    if (Pen.Style() != psClear) Changed(LineReach(FPenPos, TPoint(x, y), Pen.Width()));
    FPenPos = TPoint(x, y);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        DrawLine(*FBitmap, Pen, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        if (Pen.Style() != psClear) Changed(LineReach(points[i - 1], points[i], Pen.Width()));
    }
}

// ------------------------------------------------------------------- fills

void TCanvas::FillRect(const TRect& rect) {
    if (Brush.Style() == bsClear) return;
    const TRect r = IntersectRect(rect, ClipRect());
    if (r.IsEmpty()) return;
    const TColor color = ColorToRGB(Brush.Color());
    if (!OnChange) {
        for (int y = r.Top; y < r.Bottom; ++y)
            std::fill_n(FBitmap->ScanLine(y) + r.Left, r.Width(), color);
        return;
    }
    // Only the rows that change: a row is all of the colour when its first
    // pixel is and every pixel equals the next.
    const std::size_t rest = static_cast<std::size_t>(r.Width() - 1) * sizeof(TColor);
    int first = r.Bottom;
    int last = r.Top - 1;
    for (int y = r.Top; y < r.Bottom; ++y) {
        TColor* row = FBitmap->ScanLine(y) + r.Left;
        if (row[0] == color && std::memcmp(row, row + 1, rest) == 0) continue;
        std::fill_n(row, r.Width(), color);
        first = std::min(first, y);
        last = y;
    }
    if (first <= last) Changed(TRect(r.Left, first, r.Right, last + 1));
}

// ------------------------------------------------------------------ shapes

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    DrawShape(x1, y1, x2, y2, 0, 0);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
    DrawShape(x1, y1, x2, y2, std::abs(w), std::abs(h));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    DrawShape(x1, y1, x2, y2, -1, -1);
}

// A shape is the set of pixels inside it; its outline is the part of that
// set within the pen's width of a pixel outside it, the rest is filled
// with the brush. w, h: corner ellipse; 0 a rectangle; -1 a whole ellipse.
void TCanvas::DrawShape(int x1, int y1, int x2, int y2, int w, int h) {
    // 1. Normalise the box; without a pen it is one pixel smaller.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const bool hasPen = Pen.Style() != psClear;
    if (!hasPen) {
        --x2;
        --y2;
    }
    if (x2 <= x1 || y2 <= y1) return;
    if (w < 0) {
        w = x2 - x1;
        h = y2 - y1;
    }
    w = std::min(w, x2 - x1);
    h = std::min(h, y2 - y1);

    // 2. The inside, over the visible part of the box and a margin of the
    // pen's width (outline pixels depend on their neighbours).
    const int pw = hasPen ? Pen.Width() : 0;
    const TRect area = IntersectRect(
        TRect(x1, y1, x2, y2), TRect(-pw, -pw, FBitmap->Width() + pw, FBitmap->Height() + pw));
    if (area.IsEmpty()) return;
    const int aw = area.Width();
    const int ah = area.Height();
    std::vector<unsigned char> inside(static_cast<std::size_t>(aw) * ah);
    for (int y = 0; y < ah; ++y)
        for (int x = 0; x < aw; ++x)
            inside[static_cast<std::size_t>(y) * aw + x] =
                InRoundRect(area.Left + x, area.Top + y, x1, y1, x2, y2, w, h);

    // 3. Erode the inside once per pen pixel: what goes is the outline.
    // Pixels beyond the area's edge count as outside only where the box ends.
    std::vector<unsigned char> core = inside;
    for (int pass = 0; pass < pw; ++pass) {
        std::vector<unsigned char> next = core;
        auto at = [&](int x, int y) -> bool {
            if (x < 0 || y < 0 || x >= aw || y >= ah)
                return InRoundRect(area.Left + x, area.Top + y, x1, y1, x2, y2, w, h) && pass == 0;
            return core[static_cast<std::size_t>(y) * aw + x] != 0;
        };
        for (int y = 0; y < ah; ++y)
            for (int x = 0; x < aw; ++x)
                if (core[static_cast<std::size_t>(y) * aw + x] &&
                    !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1)))
                    next[static_cast<std::size_t>(y) * aw + x] = 0;
        core.swap(next);
    }

    // 4. Paint: outline with the pen, the rest with the brush, both through
    // the pen mode.
    const TColor penColor = ColorToRGB(Pen.Color());
    const TColor brushColor = ColorToRGB(Brush.Color());
    const bool fill = Brush.Style() != bsClear;
    const TRect visible = IntersectRect(area, ClipRect());
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        TColor* row = FBitmap->ScanLine(y);
        for (int x = visible.Left; x < visible.Right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y - area.Top) * aw + (x - area.Left);
            if (!inside[i]) continue;
            if (!core[i])
                row[x] = Rop2(Pen.Mode(), penColor, row[x]);
            else if (fill)
                row[x] = Rop2(Pen.Mode(), brushColor, row[x]);
        }
    }
    Changed(visible);
}

// ------------------------------------------------------------------ copies

void TCanvas::Draw(int x, int y, const TBitmap* graphic) {
    if (graphic == nullptr || graphic->Empty()) return;
    CopyRect(Bounds(x, y, graphic->Width(), graphic->Height()), graphic->Canvas(),
             TRect(0, 0, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap* graphic) {
    if (graphic == nullptr || graphic->Empty()) return;
    CopyRect(rect, graphic->Canvas(), TRect(0, 0, graphic->Width(), graphic->Height()));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* canvas, const TRect& source) {
    if (canvas == nullptr) return;
    const int dw = dest.Width();
    const int dh = dest.Height();
    const int sw = source.Width();
    const int sh = source.Height();
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;

    // A copy within one bitmap reads from a snapshot, so overlaps are safe;
    // only then is one made (a bitmap and its canvas cost allocations).
    const TBitmap* src = canvas->FBitmap;
    std::unique_ptr<TBitmap> snapshot;
    if (src == FBitmap) {
        snapshot = std::make_unique<TBitmap>();
        snapshot->Assign(src);
        src = snapshot.get();
    }

    if (CopyMode == cmSrcCopy && dw == sw && dh == sh && dw > 0 && dh > 0) {
        CopySameSize(dest, *src, source);
        return;
    }

    // Each side may run backwards (a negative extent), which mirrors.
    const int adw = std::abs(dw), adh = std::abs(dh), asw = std::abs(sw), ash = std::abs(sh);
    const int dx0 = dw > 0 ? dest.Left : dest.Right;
    const int dy0 = dh > 0 ? dest.Top : dest.Bottom;
    const int sx0 = sw > 0 ? source.Left : source.Right;
    const int sy0 = sh > 0 ? source.Top : source.Bottom;
    const bool flipX = (dw > 0) != (sw > 0);
    const bool flipY = (dh > 0) != (sh > 0);
    const TColor brush = ColorToRGB(Brush.Color());

    std::vector<int> columns(static_cast<std::size_t>(adw));
    for (int i = 0; i < adw; ++i) {
        const int k = static_cast<int>(static_cast<long long>(i) * asw / adw);
        columns[static_cast<std::size_t>(i)] = sx0 + (flipX ? asw - 1 - k : k);
    }
    for (int j = 0; j < adh; ++j) {
        const int ty = dy0 + j;
        const int k = static_cast<int>(static_cast<long long>(j) * ash / adh);
        const int sy = sy0 + (flipY ? ash - 1 - k : k);
        if (ty < 0 || ty >= FBitmap->Height() || sy < 0 || sy >= src->Height()) continue;
        TColor* out = FBitmap->ScanLine(ty);
        const TColor* in = src->ScanLine(sy);
        for (int i = 0; i < adw; ++i) {
            const int tx = dx0 + i;
            const int sx = columns[static_cast<std::size_t>(i)];
            if (tx < 0 || tx >= FBitmap->Width() || sx < 0 || sx >= src->Width()) continue;
            out[tx] = CopyMode == cmSrcCopy ? in[sx] : Rop3(CopyMode, in[sx], out[tx], brush);
        }
    }
    Changed(TRect(std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom),
                  std::max(dest.Left, dest.Right), std::max(dest.Top, dest.Bottom)));
}

// The pictures' common case, a plain copy at the same size: whole clipped
// rows at once instead of pixel by pixel.
void TCanvas::CopySameSize(const TRect& dest, const TBitmap& src, const TRect& source) {
    const int i0 = std::max({0, -dest.Left, -source.Left});
    const int i1 =
        std::min({dest.Width(), FBitmap->Width() - dest.Left, src.Width() - source.Left});
    const int j0 = std::max({0, -dest.Top, -source.Top});
    const int j1 =
        std::min({dest.Height(), FBitmap->Height() - dest.Top, src.Height() - source.Top});
    if (i0 >= i1) return;
    if (!OnChange) {
        for (int j = j0; j < j1; ++j) {
            const TColor* in = src.ScanLine(source.Top + j) + source.Left;
            std::copy(in + i0, in + i1, FBitmap->ScanLine(dest.Top + j) + dest.Left + i0);
        }
        return;
    }
    // Only the rows that change.
    const std::size_t bytes = static_cast<std::size_t>(i1 - i0) * sizeof(TColor);
    int first = j1;
    int last = j0 - 1;
    for (int j = j0; j < j1; ++j) {
        const TColor* in = src.ScanLine(source.Top + j) + source.Left + i0;
        TColor* out = FBitmap->ScanLine(dest.Top + j) + dest.Left + i0;
        if (std::memcmp(in, out, bytes) == 0) continue;
        std::memcpy(out, in, bytes);
        first = std::min(first, j);
        last = j;
    }
    if (first <= last)
        Changed(TRect(dest.Left + i0, dest.Top + first, dest.Left + i1, dest.Top + last + 1));
}
