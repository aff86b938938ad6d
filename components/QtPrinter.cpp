/*
 * Implements a printer device and its canvas on Qt's QPrinter, using a QPainter that exists only
 * while a document is open. The constructor picks PDF output when no printer name is given and
 * native output otherwise. BeginDoc creates and begins the painter, EndDoc and Abort end and
 * release it, and Printing is true only in between. The text calls go through UseFont, which
 * caches the QFont and its ascent and descent for the last TFont; each BeginDoc clears that cache.
 */
#include "components/QtPrinter.h"

#include "platform/QtBridge.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRectF>

// The Qt font of the last TFont used, and its metrics on the printer.
struct TQtPrinter::TResolved {
    // Compared with FFont by ==, so the cache is reused only for an equal font.
    TFont Key;
    // False until the first UseFont, and set false again by BeginDoc so each document measures
    // afresh.
    bool Valid = false;
    QFont Font;
    int Ascent = 0;
    int Descent = 0;
};

TQtPrinter::TQtPrinter(const AnsiString& printerName)
    : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FResolved(std::make_unique<TResolved>()) {
    if (printerName.empty()) {
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
    } else {
        FPrinter->setOutputFormat(QPrinter::NativeFormat);
        FPrinter->setPrinterName(ToQString(printerName));
    }
    // The canvas's font at the printer's resolution, at its point size.
    const int size = FFont.Size();
    FFont.SetPixelsPerInch(FPrinter->resolution());
    FFont.SetSize(size);
}

TQtPrinter::~TQtPrinter() {
    // An open document is ended while FPrinter still exists. Members are then destroyed in reverse
    // order, so the painter goes before the printer.
    if (Printing()) FPainter->end();
}

void TQtPrinter::SetOutputFileName(const AnsiString& fileName) {
    FPrinter->setOutputFileName(ToQString(fileName));
}

AnsiString TQtPrinter::OutputFileName() const {
    return FromQString(FPrinter->outputFileName());
}

bool TQtPrinter::Printing() const {
    // FPainter is null before the first BeginDoc and after EndDoc or Abort.
    return FPainter && FPainter->isActive();
}

void TQtPrinter::SetTitle(const AnsiString& title) {
    FPrinter->setDocName(ToQString(title));
}

void TQtPrinter::BeginDoc() {
    if (Printing()) throw Exception("The printer is already printing");
    // Checked before any painter is made, so a refused start leaves nothing behind.
    if (FPrinter->outputFormat() == QPrinter::PdfFormat && FPrinter->outputFileName().isEmpty())
        throw Exception("No file for the PDF output");
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FPrinter.get())) {
        // Dropping the painter keeps Printing false, so a later BeginDoc can try again.
        FPainter.reset();
        throw Exception("The printer cannot start a document");
    }
    FResolved->Valid = false;
}

void TQtPrinter::EndDoc() {
    if (!Printing()) throw Exception("The printer is not printing");
    const bool ended = FPainter->end();
    // Released before the result is checked, so even a failed end leaves the printer not printing.
    FPainter.reset();
    if (!ended) throw Exception("The printer cannot finish the document");
}

void TQtPrinter::Abort() {
    if (!Printing()) throw Exception("The printer is not printing");
    const bool pdf = FPrinter->outputFormat() == QPrinter::PdfFormat;
    // For PDF output the result of abort is ignored and the partial file is removed. For native
    // output a failed abort throws only after the painter is gone.
    const bool aborted = FPrinter->abort();
    FPainter->end();
    FPainter.reset();
    if (pdf) {
        QFile::remove(FPrinter->outputFileName());
        return;
    }
    if (!aborted) throw Exception("The printer cannot abort the document");
}

void TQtPrinter::NewPage() {
    // Throws both when no document is open and when QPrinter refuses the page.
    if (!Printing() || !FPrinter->newPage()) throw Exception("The printer cannot start a page");
}

int TQtPrinter::PixelsPerInchX() const {
    // Both axes report the one QPrinter resolution.
    return FPrinter->resolution();
}

int TQtPrinter::PixelsPerInchY() const {
    return FPrinter->resolution();
}

int TQtPrinter::PhysicalWidth() const {
    // Paper size in device pixels, rounded by toRect.
    return FPrinter->paperRect(QPrinter::DevicePixel).toRect().width();
}

int TQtPrinter::PhysicalHeight() const {
    return FPrinter->paperRect(QPrinter::DevicePixel).toRect().height();
}

int TQtPrinter::PhysicalOffsetX() const {
    // Where the printable page rect starts within the paper.
    return FPrinter->pageRect(QPrinter::DevicePixel).toRect().left();
}

int TQtPrinter::PhysicalOffsetY() const {
    return FPrinter->pageRect(QPrinter::DevicePixel).toRect().top();
}

TPrinterOrientation TQtPrinter::Orientation() const {
    return FPrinter->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape
                                                                          : poPortrait;
}

void TQtPrinter::SetOrientation(TPrinterOrientation orientation) {
    FPrinter->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
}

void TQtPrinter::UseFont() {
    TResolved& r = *FResolved;
    if (r.Valid && r.Key == FFont) return;
    r.Font = ToQFont(FFont);
    // Measured on the printer device, so the values are at the printer's resolution.
    const QFontMetrics metrics(r.Font, FPrinter.get());
    r.Ascent = metrics.ascent();
    r.Descent = metrics.descent();
    r.Key = FFont;
    r.Valid = true;
}

TSize TQtPrinter::TextExtent(const AnsiString& text) {
    UseFont();
    const QFontMetrics metrics(FResolved->Font, FPrinter.get());
    // The width is measured for each text, but the height is always the cached ascent plus
    // descent. With ascent 40 and descent 10 every text, the empty one included, is 50 high.
    return TSize(metrics.horizontalAdvance(ToQString(text)),
                 FResolved->Ascent + FResolved->Descent);
}

void TQtPrinter::TextOut(int x, int y, const AnsiString& text) {
    // Outside a document the text is dropped, while TextExtent works at any time.
    if (!Printing()) return;
    UseFont();
    FPainter->setFont(FResolved->Font);
    FPainter->setPen(ToQColor(FFont.Color()));
    // drawText takes a baseline, so adding the ascent makes y the top of the text.
    FPainter->drawText(x, y + FResolved->Ascent, ToQString(text));
}
