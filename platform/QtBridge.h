#pragma once
// The one platform header that shows Qt types: window code uses it to move
// system text (and pictures) across to Qt. The engine never includes it.

#include "platform/SysUtils.h"

#include <QString>

QString ToQString(const AnsiString& s);
AnsiString FromQString(const QString& s);
