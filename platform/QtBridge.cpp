/*
 * Converts between the engine's types and Qt's. Text passes through UTF-8 between the system code
 * page and QString, and colours through their RGB parts. Bitmaps are copied pixel by pixel in
 * Format_RGB32. Qt's modifier and button flags become shift state and mouse button values. Each
 * conversion is a free function with no shared state.
 */
#include "platform/QtBridge.h"

#include "platform/CodePage.h"

#include <QMouseEvent>

QString ToQString(const AnsiString& s) {
    return QString::fromStdString(AnsiToUtf8(s));
}

AnsiString FromQString(const QString& s) {
    return Utf8ToAnsi(s.toStdString());
}

QColor ToQColor(TColor color) {
    // ColorToRGB resolves system colours first, so the parts read are those of a plain RGB value.
    const TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

QImage ToQImage(const TBitmap& bitmap) {
    return ToQImage(bitmap, TRect(0, 0, bitmap.Width(), bitmap.Height()));
}

QImage ToQImage(const TBitmap& bitmap, const TRect& rect) {
    // Clipping first keeps every ScanLine read inside the bitmap; for example, rect (-5, 0, 10,
    // 10) on an 8x8 bitmap copies (0, 0, 8, 8).
    const TRect r = IntersectRect(rect, TRect(0, 0, bitmap.Width(), bitmap.Height()));
    if (r.IsEmpty()) return QImage();
    QImage image(r.Width(), r.Height(), QImage::Format_RGB32);
    for (int y = 0; y < r.Height(); ++y) {
        // Offsetting by r.Left and r.Top puts the clipped rectangle's top-left at (0, 0) of the
        // image.
        const TColor* in = bitmap.ScanLine(r.Top + y) + r.Left;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < r.Width(); ++x)
            out[x] = qRgb(GetRValue(in[x]), GetGValue(in[x]), GetBValue(in[x]));
    }
    return image;
}

void FromQImage(const QImage& image, TBitmap& bitmap) {
    // Converting to RGB32 gives every source format one 32-bit pixel layout, and qRed, qGreen and
    // qBlue then ignore alpha.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The pixels go into a fresh bitmap that Assign then copies, so the target takes the image's
    // size whatever it had before.
    TBitmap fresh(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        TColor* out = fresh.ScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = RGB(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
    }
    bitmap.Assign(&fresh);
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons, bool doubleClick) {
    TShiftState shift = 0;
    if (keys & Qt::ShiftModifier) shift |= ssShift;
    if (keys & Qt::AltModifier) shift |= ssAlt;
    if (keys & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    if (doubleClick) shift |= ssDouble;
    return shift;
}

TShiftState ShiftStateOf(const QMouseEvent* event) {
    // A double click is read from the event type; the buttons are those held during the event, not
    // the one it is about.
    return ShiftStateOf(event->modifiers(), event->buttons(),
                        event->type() == QEvent::MouseButtonDblClick);
}

TMouseButton MouseButtonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return mbRight;
    if (button == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}
