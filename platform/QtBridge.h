#pragma once
// The one platform header that shows Qt types: window code uses it to move
// system text (and pictures) across to Qt. The engine never includes it.

#include "platform/Graphics.h"
#include "platform/MouseEvents.h"
#include "platform/SysUtils.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <Qt>

class QMouseEvent;
class QWidget;
class TTrayIcon;

QString ToQString(const AnsiString& s);
AnsiString FromQString(const QString& s);

// Keeps a top-level window above all others, or lets it go back among them,
// in place and without hiding it (the window manager does the stacking).
// This and SetTrayIconImage are in the widget library, platformui.
void SetStayOnTop(QWidget* window, bool onTop);

// The tray icon's picture (platformui/TrayIcon.h).
void SetTrayIconImage(TTrayIcon& tray, const QImage& picture);
// A colour (system colours resolved) as Qt's, and back.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// A copy of the bitmap's pixels (Format_RGB32; a null image when empty).
QImage ToQImage(const TBitmap& bitmap);
// A copy of the pixels of rect (clipped to the bitmap), its top-left at
// (0, 0) of the image; a null image when nothing of rect is inside.
QImage ToQImage(const TBitmap& bitmap, const TRect& rect);
// The image's pixels into the bitmap, which takes its size; alpha is dropped.
void FromQImage(const QImage& image, TBitmap& bitmap);

// The Qt font a TFont resolves to (face, pixel size, style; no antialiasing),
// for window code that shows system text in the system's fonts.
QFont ToQFont(const TFont& font);

// The keys and buttons held, as the system's shift state (ssDouble for a
// double click), and the button an event is about (right and middle as
// such, every other one as the left).
TShiftState ShiftStateOf(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons,
                         bool doubleClick = false);
TShiftState ShiftStateOf(const QMouseEvent* event);
TMouseButton MouseButtonOf(Qt::MouseButton button);
