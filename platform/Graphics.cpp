/*
 * Resolves colours to RGB, converts font sizes between points and pixels, and keeps a bitmap's
 * pixels and size in step. System colours are looked up by their low byte in a table that gives a
 * fixed value or a palette role of the Qt application. Sizes go through a rounding MulDiv at the
 * font's resolution. Pixels sit in one row-major vector of FWidth × FHeight entries, which each
 * resize, move or copy sets together with both sizes.
 */
#include "platform/Graphics.h"

#include "platform/QtBridge.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- colours

namespace {

struct TSystemColor {
    TColor Fixed;          // the classic Windows value
    int Role;              // QPalette::ColorRole, or -1 for the fixed value
    bool Disabled = false; // taken from the disabled group
};

// Indexed by the low byte of a system colour, so its order must follow clScrollBar (0) through
// clInfoBk (24).
const TSystemColor kSystemColors[] = {
    {RGB(200, 200, 200), -1},               // scroll bar
    {RGB(0, 128, 128), -1},                 // desktop
    {RGB(0, 0, 128), -1},                   // active caption
    {RGB(128, 128, 128), -1},               // inactive caption
    {RGB(192, 192, 192), QPalette::Window}, // menu
    {RGB(255, 255, 255), QPalette::Base},   // window
    {RGB(0, 0, 0), QPalette::WindowText},   // window frame
    {RGB(0, 0, 0), QPalette::WindowText},   // menu text
    {RGB(0, 0, 0), QPalette::Text},         // window text
    {RGB(255, 255, 255), -1},               // caption text
    {RGB(192, 192, 192), -1},               // active border
    {RGB(192, 192, 192), -1},               // inactive border
    {RGB(128, 128, 128), -1},               // application work space
    {RGB(0, 0, 128), QPalette::Highlight},  // highlight
    {RGB(255, 255, 255), QPalette::HighlightedText},
    {RGB(192, 192, 192), QPalette::Button},      // button face
    {RGB(128, 128, 128), QPalette::Dark},        // button shadow
    {RGB(128, 128, 128), QPalette::Text, true},  // grey text
    {RGB(0, 0, 0), QPalette::ButtonText},        // button text
    {RGB(192, 192, 192), -1},                    // inactive caption text
    {RGB(255, 255, 255), QPalette::Light},       // button highlight
    {RGB(0, 0, 0), QPalette::Shadow},            // 3D dark shadow
    {RGB(223, 223, 223), QPalette::Midlight},    // 3D light
    {RGB(0, 0, 0), QPalette::ToolTipText},       // info text
    {RGB(255, 255, 225), QPalette::ToolTipBase}, // info background
};

} // namespace

TColor ColorToRGB(TColor color) {
    if ((color & clSystemColor) == 0) return color & 0xFFFFFF;
    const unsigned index = color & 0xFF;
    // An index past the table's 25 entries gives black.
    if (index >= sizeof(kSystemColors) / sizeof(kSystemColors[0])) return clBlack;
    const TSystemColor& sc = kSystemColors[index];
    // Without a QGuiApplication there is no palette to ask, so the fixed value is used.
    if (sc.Role < 0 || QGuiApplication::instance() == nullptr) return sc.Fixed;
    const QPalette palette = QGuiApplication::palette();
    const auto role = static_cast<QPalette::ColorRole>(sc.Role);
    return FromQColor(sc.Disabled ? palette.color(QPalette::Disabled, role)
                                  : palette.color(QPalette::Active, role));
}

// ------------------------------------------------------------------ fonts

static int MulDiv(int a, int b, int c) {
    // The product is taken in 64 bits so that a large height times 72 cannot overflow int.
    const long long p = static_cast<long long>(a) * b;
    // Rounds half away from zero. Height -11 at 96 ppi: -792 becomes (-792 - 48) / 96 = -8 after
    // truncation, so Size is 8.
    const long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
    return static_cast<int>(q);
}

int TFont::Size() const {
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

// OnChange is left empty, so a copy calls no control's handler.
TFont::TFont(const TFont& o)
    : FName(o.FName), FHeight(o.FHeight), FStyle(o.FStyle), FColor(o.FColor), FCharset(o.FCharset),
      FPixelsPerInch(o.FPixelsPerInch) {}

TFont& TFont::operator=(const TFont& o) {
    // Self-assignment returns without calling Changed.
    if (&o == this) return *this;
    FName = o.FName;
    FHeight = o.FHeight;
    FStyle = o.FStyle;
    FColor = o.FColor;
    FCharset = o.FCharset;
    FPixelsPerInch = o.FPixelsPerInch;
    Changed();
    return *this;
}

void TFont::SetSize(int points) {
    // Size 8 at 96 ppi: (768 + 36) / 72 = 11, so the height is -11.
    FHeight = -MulDiv(points, FPixelsPerInch, 72);
    Changed();
}

// One change however many parts are copied.
void TFont::Assign(const TFont& source) {
    if (&source == this) return;
    FName = source.FName;
    FStyle = source.FStyle;
    FColor = source.FColor;
    FCharset = source.FCharset;
    // At another resolution the point size is kept: size 8 copied to a 120 ppi font gives (960 +
    // 36) / 72 = 13, height -13.
    if (FPixelsPerInch == source.FPixelsPerInch)
        FHeight = source.FHeight;
    else
        FHeight = -MulDiv(source.Size(), FPixelsPerInch, 72);
    Changed();
}

bool TFont::operator==(const TFont& o) const {
    return FName == o.FName && FHeight == o.FHeight && FStyle == o.FStyle && FColor == o.FColor &&
           FCharset == o.FCharset && FPixelsPerInch == o.FPixelsPerInch;
}

// ----------------------------------------------------------------- bitmap

TBitmap::TBitmap() : FCanvas(new TCanvas(this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() {
    SetSize(width, height);
}

// Pixels are left unset (the allocator default-constructs them), and as the bitmap starts empty
// there is nothing to keep.
TBitmap::TBitmap(int width, int height, TUnfilled) : TBitmap() {
    width = std::max(width, 0);
    height = std::max(height, 0);
    CheckSize(width, height);
    FPixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    FWidth = width;
    FHeight = height;
}

TBitmap::~TBitmap() = default;

void TBitmap::CheckSize(int width, int height) {
    // Checked in 64 bits: 8192 × 8192 is exactly MaxPixels and passes, 8193 × 8192 raises.
    if (static_cast<long long>(width) * height > MaxPixels)
        throw Exception(Format("Bitmap of %d x %d pixels is too large", width, height));
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    CheckSize(width, height);
    // Built apart, so a raising CheckSize or allocation leaves the bitmap as it was; the new area
    // starts white.
    TBitmapPixels pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                         clWhite);
    const int keepW = std::min(width, FWidth);
    const int keepH = std::min(height, FHeight);
    // Old rows are read through Index, which still uses the old FWidth, so FWidth must change only
    // after this copy.
    for (int y = 0; y < keepH; ++y)
        std::copy_n(FPixels.begin() + static_cast<std::ptrdiff_t>(Index(0, y)), keepW,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    FPixels.swap(pixels);
    FWidth = width;
    FHeight = height;
}

void TBitmap::TakeFrom(TBitmap& source) {
    if (&source == this) return;
    FPixels = std::move(source.FPixels);
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    // A moved-from vector's state is not specified, so it is emptied explicitly; the source keeps
    // its canvas.
    source.FPixels.clear();
    source.FWidth = source.FHeight = 0;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    // Compared row by row through ScanLine, so bitmaps without rows or columns compare equal when
    // their sizes match.
    for (int y = 0; y < a.Height(); ++y)
        if (!std::equal(a.ScanLine(y), a.ScanLine(y) + a.Width(), b.ScanLine(y))) return false;
    return true;
}

void TBitmap::Assign(const TBitmap* source) {
    if (source == this) return;
    if (source == nullptr) {
        FPixels.clear();
        FWidth = FHeight = 0;
        return;
    }
    // Only the pixels and size are copied; this bitmap's canvas and its pen, brush and font stay.
    FPixels = source->FPixels;
    FWidth = source->FWidth;
    FHeight = source->FHeight;
}
