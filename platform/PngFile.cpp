/*
 * Saves a bitmap as PNG by copying its pixels into a QImage and letting Qt write the file; any
 * failure raises Exception.
 */
#include "platform/PngFile.h"

#include "platform/CodePage.h"
#include "platform/QtBridge.h"

#include <QImage>
#include <QString>

void SaveBitmapToPng(const TBitmap& bitmap, const std::string& nativePath) {
    const QImage image = ToQImage(bitmap);
    if (image.isNull() || !image.save(QString::fromStdString(nativePath), "PNG"))
        throw Exception("Cannot write the picture " + Utf8ToAnsi(nativePath));
}
