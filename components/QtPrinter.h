#pragma once
// TQtPrinter: the printer of TQuickPrint on Qt's QPrinter, drawing with a
// QPainter. A named printer prints there; without one the output is a PDF
// file, written to the file SetOutputFileName names.

#include "components/quickprint.h"

#include <memory>

class QPainter;
class QPrinter;

class TQtPrinter : public TPrinterDevice, private TPrinterCanvas {
public:
    explicit TQtPrinter(const AnsiString& printerName = AnsiString());
    ~TQtPrinter() override;

    // The PDF file; BeginDoc fails while PDF output has no file name.
    void SetOutputFileName(const AnsiString& fileName);
    AnsiString OutputFileName() const;

    bool Printing() const override;
    void SetTitle(const AnsiString& title) override;
    void BeginDoc() override;
    void EndDoc() override;
    // Stops the job; a PDF file begun is removed.
    void Abort() override;
    void NewPage() override;

    int PixelsPerInchX() const override;
    int PixelsPerInchY() const override;
    int PhysicalWidth() const override;
    int PhysicalHeight() const override;
    int PhysicalOffsetX() const override;
    int PhysicalOffsetY() const override;
    TPrinterOrientation Orientation() const override;
    void SetOrientation(TPrinterOrientation orientation) override;

    TPrinterCanvas& Canvas() override { return *this; }

private:
    TFont& Font() override { return FFont; }
    TSize TextExtent(const AnsiString& text) override;
    // Written only while a document is open.
    void TextOut(int x, int y, const AnsiString& text) override;
    void UseFont();

    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
    TFont FFont;
    struct TResolved;
    std::unique_ptr<TResolved> FResolved;
};
