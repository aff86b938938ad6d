#pragma once
// Points, sizes and rectangles of the drawing code, and text alignment.
//
// A rectangle is (Left, Top) inclusive to (Right, Bottom) exclusive, as the
// drawing rules expect: Rect(0, 0, 10, 5) covers columns 0..9 and rows 0..4.

#include <cstdint>

struct TPoint {
    int x = 0;
    int y = 0;
    TPoint() = default;
    TPoint(int ax, int ay) : x(ax), y(ay) {}
    bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TPoint& o) const { return !(*this == o); }
};

struct TSize {
    int cx = 0;
    int cy = 0;
    TSize() = default;
    TSize(int w, int h) : cx(w), cy(h) {}
    bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const TSize& o) const { return !(*this == o); }
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    TRect() = default;
    TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    TRect(const TPoint& topLeft, const TPoint& bottomRight)
        : Left(topLeft.x), Top(topLeft.y), Right(bottomRight.x), Bottom(bottomRight.y) {}
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    TPoint TopLeft() const { return TPoint(Left, Top); }
    TPoint BottomRight() const { return TPoint(Right, Bottom); }
    // True when the rectangle covers no pixel.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(const TPoint& p) const {
        return p.x >= Left && p.x < Right && p.y >= Top && p.y < Bottom;
    }
    bool operator==(const TRect& o) const {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
    bool operator!=(const TRect& o) const { return !(*this == o); }
};

inline TPoint Point(int x, int y) {
    return TPoint(x, y);
}
inline TRect Rect(int left, int top, int right, int bottom) {
    return TRect(left, top, right, bottom);
}
// The rectangle of the given size with its top-left corner at (left, top).
inline TRect Bounds(int left, int top, int width, int height) {
    return TRect(left, top, left + width, top + height);
}
// The common part of two rectangles; an empty rectangle when they do not meet.
inline TRect IntersectRect(const TRect& a, const TRect& b) {
    TRect r(a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
            a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom);
    return r.IsEmpty() ? TRect() : r;
}

// One byte, as picture pieces store it.
enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
