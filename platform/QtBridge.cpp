#include "platform/QtBridge.h"

#include "platform/CodePage.h"

QString ToQString(const AnsiString& s) {
    return QString::fromStdString(AnsiToUtf8(s));
}

AnsiString FromQString(const QString& s) {
    return Utf8ToAnsi(s.toStdString());
}
