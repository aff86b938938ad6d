#include "skineditor/BitView.h"

#include "platform/FileIO.h"
#include "platform/QtBridge.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The bitmap reader's own limit: larger files are not bitmaps it reads.
constexpr std::size_t kMaxFileSize = 512u << 20;

// For count target pixels from first on, within a span of target pixels
// that shows source pixels: the source pixel nearest to each one's centre.
std::vector<int> SourceIndices(int first, int count, int target, int source) {
    std::vector<int> index(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const long long centre2 = 2LL * (first + i) + 1; // twice the centre
        const long long at = centre2 * source / (2LL * target);
        index[static_cast<std::size_t>(i)] = static_cast<int>(std::min<long long>(at, source - 1));
    }
    return index;
}

} // namespace

TBigBitmapViewer::TBigBitmapViewer(QWidget* owner) : QWidget(owner) {
    resize(150, 150);
}

TBigBitmapViewer::~TBigBitmapViewer() {
    CloseViewer();
}

void TBigBitmapViewer::SetActive(bool value) {
    if (value == FActive) return;
    if (value)
        OpenViewer();
    else
        CloseViewer();
}

void TBigBitmapViewer::SetFilename(const TBMPFilename& name) {
    if (name == FFilename) return;
    if (FActive) throw Exception("Not on an active big bitmap viewer");
    FFilename = name;
}

void TBigBitmapViewer::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    Changes();
}

void TBigBitmapViewer::SetStretch(bool value) {
    if (value == FStretch) return;
    FStretch = value;
    Changes();
}

void TBigBitmapViewer::SetCentre(bool value) {
    if (value == FCentre) return;
    FCentre = value;
    Changes();
}

// 1. Read the whole file; it is closed again at once.
// 2. Decode it; any file the reader refuses is not a valid bitmap.
// 3. Take size, colour count and palette from the header; show it.
void TBigBitmapViewer::OpenViewer() {
    if (FActive) return;
    std::string bytes;
    switch (ReadWholeFile(NativePath(FFilename), bytes, kMaxFileSize)) {
    case TReadResult::CannotOpen:
        throw Exception("Failed to open " + FFilename);
    case TReadResult::TooLarge:
        throw Exception("Bitmap image is not valid");
    case TReadResult::Ok:
        break;
    }
    auto bitmap = std::make_unique<TBitmap>();
    TBitmapFileFormat format;
    try {
        bitmap->LoadFromBytes(bytes, FFilename, &format);
    } catch (const Exception&) {
        throw Exception("Bitmap image is not valid");
    }
    FBitmap = std::move(bitmap);
    FBitmapWidth = format.Width;
    FBitmapHeight = format.Height;
    GetBitmapPalette(format);
    FActive = true;
    Changes();
}

// Colours: the colour table's length, which the reader already keeps
// within 2^BitCount; 0 for the depths without a table. Only files of 3
// colours or more get a palette.
void TBigBitmapViewer::GetBitmapPalette(const TBitmapFileFormat& format) {
    const std::size_t allowed = format.BitCount <= 8 ? std::size_t{1} << format.BitCount : 0;
    FColours = static_cast<int>(std::min(format.Palette.size(), allowed));
    FPalette.clear();
    if (FColours >= 3) FPalette.assign(format.Palette.begin(), format.Palette.begin() + FColours);
}

void TBigBitmapViewer::CloseViewer() {
    if (!FActive) return;
    FActive = false;
    FBitmap.reset();
    FPalette.clear();
    UpdateOpacity();
    update();
}

void TBigBitmapViewer::Changes() {
    UpdateOpacity();
    if (FAutoSize && FBitmapWidth > 0 && FBitmapHeight > 0)
        resize(FBitmapWidth, FBitmapHeight);
    else
        update();
}

// The control paints every pixel itself only while a picture covers it;
// otherwise the parent shows through around (or instead of) the picture.
void TBigBitmapViewer::UpdateOpacity() {
    const bool covers = FActive && FBitmapWidth > 0 && FBitmapHeight > 0 &&
                        (FStretch || (FBitmapWidth >= width() && FBitmapHeight >= height()));
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

TRect TBigBitmapViewer::DestRect() const {
    if (FStretch) return TRect(0, 0, width(), height());
    if (FCentre) {
        const int left = (width() - FBitmapWidth) / 2;
        const int top = (height() - FBitmapHeight) / 2;
        return TRect(left, top, left + FBitmapWidth, top + FBitmapHeight);
    }
    return TRect(0, 0, FBitmapWidth, FBitmapHeight);
}

// Only the painted part of the picture is scaled, so a zoomed background
// costs what the screen shows, not what the zoom would make of the whole.
void TBigBitmapViewer::paintEvent(QPaintEvent* event) {
    if (!FActive || !FBitmap || FBitmap->Empty()) return;
    const TRect d = DestRect();
    if (d.IsEmpty()) return;
    const QRect area = event->rect() & rect() & QRect(d.Left, d.Top, d.Width(), d.Height());
    if (area.isEmpty()) return;
    const std::vector<int> columns =
        SourceIndices(area.left() - d.Left, area.width(), d.Width(), FBitmap->Width());
    const std::vector<int> rows =
        SourceIndices(area.top() - d.Top, area.height(), d.Height(), FBitmap->Height());
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const TColor* source = FBitmap->ScanLine(rows[static_cast<std::size_t>(y)]);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const TColor c = source[columns[static_cast<std::size_t>(x)]];
            out[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    QPainter painter(this);
    painter.drawImage(area.topLeft(), image);
}

void TBigBitmapViewer::resizeEvent(QResizeEvent* event) {
    UpdateOpacity();
    QWidget::resizeEvent(event);
}

void TBigBitmapViewer::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) FPressed = true;
    if (OnMouseDown)
        OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateOf(event), p.x(), p.y());
}

void TBigBitmapViewer::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, ShiftStateOf(event), p.x(), p.y());
}

// A click is a left press and release both on the control.
void TBigBitmapViewer::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const bool click = event->button() == Qt::LeftButton && FPressed && rect().contains(p);
    if (event->button() == Qt::LeftButton) FPressed = false;
    if (OnMouseUp)
        OnMouseUp(this, MouseButtonOf(event->button()), ShiftStateOf(event), p.x(), p.y());
    if (click && OnClick) OnClick(this);
}

// The second press of a double click makes no click of its own.
void TBigBitmapViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
    if (OnMouseDown)
        OnMouseDown(this, MouseButtonOf(event->button()), ShiftStateOf(event), p.x(), p.y());
}
