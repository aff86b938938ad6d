#pragma once
// The one platform header that shows Qt types: window code uses it to move
// system text (and pictures) across to Qt. The engine never includes it.

#include "platform/SysUtils.h"

#include <QString>

class QImage;
class QWidget;
class TTrayIcon;

QString ToQString(const AnsiString& s);
AnsiString FromQString(const QString& s);

// Keeps a top-level window above all others, or lets it go back among them,
// in place and without hiding it (the window manager does the stacking).
void SetStayOnTop(QWidget* window, bool onTop);

// The tray icon's picture (platform/TrayIcon.h).
void SetTrayIconImage(TTrayIcon& tray, const QImage& picture);
