#pragma once
// TQuickPrint: prints lines of text on a printer, with a small tag language
// for bold, italic, underline and strike-out runs (<B> </B>, <I> </I>,
// <U> </U>, <STRIKE> </STRIKE>), centred and right-aligned blocks (<CENTER>
// </CENTER>, <RIGHT> </RIGHT>) and forced line breaks (<BR>); tag names match
// without regard to case, any other tag is printed as it stands. It wraps
// long lines at blanks, keeps margins, line spacing, page breaks and page
// numbers.
//
// Call order: BeginDoc, then any number of PrintLines, Print, NewPage and
// PrintLine, then EndDoc or AbortDoc. Between BeginDoc and the end every
// property writer is ignored. Nothing starts a print job by itself.
//
// Positions are signed pixels on the printer's canvas, whose origin is the
// corner of the printable area. A margin smaller than the printer's physical
// offset counts as that offset (left and right against the horizontal
// offset, top and bottom against the vertical one), so text always starts
// inside the printable area.

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TMeasureUnit : std::uint8_t { Inches, Millimeters };
enum TLineSpacing : std::uint8_t { HalfSpace, SingleSpace, SingleAndAHalf, DoubleSpace };
enum TPrinterOrientation { poPortrait, poLandscape };

// The text surface of a printer: one font, text measured and written in it
// in device pixels. TextOut places the text cell (ascent + descent high) by
// its top-left corner.
class TPrinterCanvas {
public:
    virtual ~TPrinterCanvas() = default;
    // Its resolution is the printer's, so that Size follows the printer.
    virtual TFont& Font() = 0;
    virtual TSize TextExtent(const AnsiString& text) = 0;
    virtual void TextOut(int x, int y, const AnsiString& text) = 0;
};

// What TQuickPrint needs of a printer. Sizes and offsets are device pixels;
// the physical offsets are where the printable area begins on the paper.
// Any call may raise; TQuickPrint turns a failure of the document calls into
// its own message.
class TPrinterDevice {
public:
    virtual ~TPrinterDevice() = default;

    // True from BeginDoc until EndDoc or Abort.
    virtual bool Printing() const = 0;
    virtual void SetTitle(const AnsiString& title) = 0;
    virtual void BeginDoc() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    virtual void NewPage() = 0;

    virtual int PixelsPerInchX() const = 0;
    virtual int PixelsPerInchY() const = 0;
    virtual int PhysicalWidth() const = 0;
    virtual int PhysicalHeight() const = 0;
    virtual int PhysicalOffsetX() const = 0;
    virtual int PhysicalOffsetY() const = 0;
    virtual TPrinterOrientation Orientation() const = 0;
    virtual void SetOrientation(TPrinterOrientation orientation) = 0;

    virtual TPrinterCanvas& Canvas() = 0;
};

class TQuickPrint {
public:
    using TNotifyEvent = std::function<void(TQuickPrint* sender)>;

    // Owns the printer; without one it prints on Qt's printer, which writes
    // a PDF file as long as no printer is chosen (components/QtPrinter.h).
    explicit TQuickPrint(std::unique_ptr<TPrinterDevice> printer = nullptr);
    virtual ~TQuickPrint();
    TQuickPrint(const TQuickPrint&) = delete;
    TQuickPrint& operator=(const TQuickPrint&) = delete;

    // ------------------------------------------------------- properties
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TMeasureUnit GetMeasureUnit() const { return FMeasureUnit; }
    // Converts the four margins into the new unit.
    void SetMeasureUnit(TMeasureUnit value);
    TLineSpacing GetLineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(TLineSpacing value);
    const TStringList& GetLines() const { return *FLines; }
    void SetLines(const TStrings& lines);
    // Margins in the measure unit, from the edges of the paper.
    float GetMarginTop() const { return FMarginTop; }
    void SetMarginTop(float value);
    float GetMarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(float value);
    float GetMarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(float value);
    float GetMarginRight() const { return FMarginRight; }
    void SetMarginRight(float value);
    const AnsiString& GetPrintTitle() const { return FPrintTitle; }
    void SetPrintTitle(const AnsiString& value);
    bool GetPrintPageNo() const { return FPrintPageNo; }
    void SetPrintPageNo(bool value);
    // Portrait when the printer cannot tell; setting swallows failures.
    TPrinterOrientation GetOrientation() const;
    void SetOrientation(TPrinterOrientation value);
    // The printer canvas's font; setting keeps the given point size at the
    // printer's resolution and swallows failures.
    TFont& GetFont();
    void SetFont(const TFont& font);

    TNotifyEvent OnBeginDoc, OnEndDoc, OnAbortDoc, OnNewLine, OnNewPage;

    // ---------------------------------------------------------- queries
    bool GetPrinting() const;
    TPrinterCanvas* GetCanvas() const { return &FPrinter->Canvas(); }
    TPrinterDevice& Printer() const { return *FPrinter; }
    // In the measure unit.
    float GetPhysicalPageWidth() const;
    float GetPhysicalPageHeight() const;
    float GetPhysicalOffsetX() const;
    float GetPhysicalOffsetY() const;
    // The physical size less the offset and both margins.
    float GetPageWidth() const;
    float GetPageHeight() const;
    // Pixels into the measure unit; 300 pixels per inch when the printer
    // cannot tell its resolution.
    float PixelsToMeasureUnitHorz(int pixels) const;
    float PixelsToMeasureUnitVert(int pixels) const;
    // The measure unit into pixels, rounded once to the nearest pixel.
    int MeasureUnitToPixelsHorz(float value) const;
    int MeasureUnitToPixelsVert(float value) const;

    int LineCount() const { return FLineCount; }
    int PageCount() const { return FPageCount; }
    int LineHeight() const { return FLineHeight; }
    int CurrentX() const { return FCurrentX; }
    int CurrentY() const { return FCurrentY; }
    const TStringList& ParsedLines() const { return *FParsedLines; }
    // One code per parsed line: 0 left, 1 centre, 2 right.
    const std::vector<int>& LineAlignments() const { return FLineAlignments; }

    // -------------------------------------------------------- printing
    // Failures raise Exception "Unable to Start new Print Job", "Unable to
    // Finish Print Job", "Unable to Abort Print Job" and "Unable to Set New
    // Page"; the operation's event is not raised then.
    void BeginDoc();
    void EndDoc();
    void AbortDoc();
    void NewPage();
    // Prints Lines from the current position.
    void PrintLines();
    // Prints text starting x units right of the left margin and y units
    // below the top margin; only its first output line starts at x.
    void Print(float x, float y, const AnsiString& text);
    // Lays out one parsed line with the alignment code at index.
    void PrintLine(const AnsiString& line, int index);

    // Alignment tags: Lines, or one text, into output lines and codes.
    virtual void ParseLines();
    virtual void ParseLine(const AnsiString& text);
    // True when text is nothing but tags, one of them a style tag.
    virtual bool OnlyContainsTags(const AnsiString& text);
    // Style tags: the size of text as TextOutEx writes it (the style in force
    // is kept), and the writing of one output line at x right of the margin.
    virtual TSize TextExtentEx(const AnsiString& text);
    virtual void TextOutEx(int x, int y, const AnsiString& text);

    // The position (from 1) of the first what in text at or after from, 0
    // when there is none; exact comparison.
    static int FindNext(const AnsiString& text, const AnsiString& what, int from);

private:
    float MarginOrOffsetLeft() const;
    float MarginOrOffsetRight() const;
    float MarginOrOffsetTop() const;
    float MarginOrOffsetBottom() const;
    int ToPixels(float value, bool horizontal) const;
    float ToMeasureUnit(int pixels, bool horizontal) const;
    int PageBottom() const;
    void WritePiece(const AnsiString& piece, int code);
    void WrapLine(const AnsiString& line, int code);
    void Raise(const TNotifyEvent& event) {
        if (event) event(this);
    }

    std::unique_ptr<TPrinterDevice> FPrinter;
    bool FWordWrap = true;
    TMeasureUnit FMeasureUnit = Millimeters;
    TLineSpacing FLineSpacing = SingleSpace;
    std::unique_ptr<TStringList> FLines;
    float FMarginTop = 0, FMarginBottom = 0, FMarginLeft = 0, FMarginRight = 0;
    AnsiString FPrintTitle;
    bool FPrintPageNo = false;
    int FLineCount = 0;
    int FPageCount = 0;
    int FLineHeight = 0;
    int FCurrentX = 0;
    int FCurrentY = 0;
    std::unique_ptr<TStringList> FParsedLines;
    std::vector<int> FLineAlignments;
};
