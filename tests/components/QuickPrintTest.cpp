// The tagged-text printer: its tag parser, style runs, wrapping, margins,
// spacing, page breaks and numbers on a recording printer, and a real PDF
// printed through Qt and read back as pictures.

#include "components/quickprint.h"
#include "components/QtPrinter.h"

#include "platform/QtBridge.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// One text the printer was given, with the style it was written in.
struct TWritten {
    // Text, position and style are taken from each TextOut call; Page is the fake's page counter
    // at that moment, so a test can tell which sheet a run landed on.
    AnsiString Text;
    int X, Y;
    TFontStyles Style;
    int Page;
};

// A printer that records what it is asked to do. Every character is 10
// pixels wide (14 in bold), every text 21 pixels high; a call named in Fail
// raises.
class TFakePrinter : public TPrinterDevice, public TPrinterCanvas {
public:
    // The font is set to the same 600 pixels per inch as the default Dpi, so a point size becomes
    // a height at that resolution. For example, 10 points is 10 * 600 / 72 ≈ 83, the -83 the font
    // test expects.
    TFakePrinter() { FontValue.SetPixelsPerInch(600); }

    // Dpi is read through Resolution on every call, so a test can change it halfway, as the unit
    // test does with 96.
    int Dpi = 600;
    // The defaults 5100 by 6600 are 8.5 by 11 inches at 600 dpi. The offsets are where the
    // printable area begins on the paper, and canvas coordinates count from there.
    int Width = 5100, Height = 6600, OffsetX = 0, OffsetY = 0;
    TPrinterOrientation OrientationValue = poPortrait;
    // Names the one call that throws. It can be "Orientation", "Resolution", or any name passed to
    // Call.
    AnsiString Fail;
    AnsiString Title;
    bool IsPrinting = false;
    // Set to 1 by BeginDoc and raised by NewPage; each recorded text carries the value current
    // when it was written.
    int Page = 0;
    // Holds only the calls that went through, in order. A refused call throws before it is
    // recorded.
    std::vector<AnsiString> Calls;
    std::vector<TWritten> Texts;
    // The component changes this font through Canvas().Font(). TextOut reads its style and WidthOf
    // reads its boldness, so both see whatever style is current at the time of the call.
    TFont FontValue;

    // Fixed sizes let positions be worked by hand. For example, "two" in bold is 3 * 14 = 42
    // pixels.
    static constexpr int CharWidth = 10, BoldWidth = 14, CellHeight = 21;

    bool Printing() const override { return IsPrinting; }
    void SetTitle(const AnsiString& title) override { Title = title; }
    // Call runs first, so a refused BeginDoc leaves IsPrinting false and Page unchanged.
    void BeginDoc() override {
        Call("BeginDoc");
        IsPrinting = true;
        Page = 1;
    }
    void EndDoc() override {
        Call("EndDoc");
        IsPrinting = false;
    }
    void Abort() override {
        Call("Abort");
        IsPrinting = false;
    }
    void NewPage() override {
        Call("NewPage");
        ++Page;
    }
    // Both axes go through Resolution, so the single Fail value "Resolution" breaks both.
    int PixelsPerInchX() const override { return Resolution(); }
    int PixelsPerInchY() const override { return Resolution(); }
    int PhysicalWidth() const override { return Width; }
    int PhysicalHeight() const override { return Height; }
    int PhysicalOffsetX() const override { return OffsetX; }
    int PhysicalOffsetY() const override { return OffsetY; }
    // Only the read can fail. SetOrientation never throws, so in the orientation test an unchanged
    // OrientationValue shows the component made no call.
    TPrinterOrientation Orientation() const override {
        if (Fail == "Orientation") throw Exception("no printer");
        return OrientationValue;
    }
    void SetOrientation(TPrinterOrientation o) override { OrientationValue = o; }
    // The device is its own canvas, so the font, the page counter and the recorded texts are one
    // shared state.
    TPrinterCanvas& Canvas() override { return *this; }

    TFont& Font() override { return FontValue; }
    // Width follows the current bold style; height is always 21 whatever the text, even for an
    // empty one.
    TSize TextExtent(const AnsiString& text) override { return TSize(WidthOf(text), CellHeight); }
    void TextOut(int x, int y, const AnsiString& text) override {
        Texts.push_back({text, x, y, FontValue.Style(), Page});
    }

    // Depends on the style the font holds when called. For example, "ab" measures 20 plain and 28
    // bold.
    int WidthOf(const AnsiString& text) const {
        const bool bold = FontValue.Style().Contains(fsBold);
        return static_cast<int>(text.size()) * (bold ? BoldWidth : CharWidth);
    }
    // Drops positions and styles so that tests can compare just the written strings in order.
    std::vector<AnsiString> WrittenTexts() const {
        std::vector<AnsiString> out;
        for (const TWritten& w : Texts)
            out.push_back(w.Text);
        return out;
    }

private:
    // With Fail set to "Resolution", both PixelsPerInch calls throw; the unit test uses this to
    // reach the component's fallback resolution.
    int Resolution() const {
        if (Fail == "Resolution") throw Exception("no printer");
        return Dpi;
    }
    // The component replaces this message with its own, as the failure test expects, so the text
    // here never reaches the caller.
    void Call(const AnsiString& name) {
        if (Fail == name) throw Exception("printer refused " + name);
        Calls.push_back(name);
    }
};

// A printer of fake's and the component that owns it.
struct TRig {
    // Non-owning pointer to the fake held by Print; it stays valid only while Print lives.
    TFakePrinter* Printer;
    std::unique_ptr<TQuickPrint> Print;
};

// The raw pointer is taken before the move, because afterwards fake is empty and the TQuickPrint
// owns the printer.
TRig MakeRig(int width = 5100, int height = 6600) {
    auto fake = std::make_unique<TFakePrinter>();
    fake->Width = width;
    fake->Height = height;
    TFakePrinter* raw = fake.get();
    return {raw, std::make_unique<TQuickPrint>(std::move(fake))};
}

TStringList LinesOf(std::initializer_list<const char*> lines) {
    TStringList list;
    for (const char* l : lines)
        list.Add(l);
    return list;
}

using TParsed = std::vector<std::pair<AnsiString, int>>;

// Pairs each parsed line with the alignment at the same index, which relies on both lists having
// the same length. In the tables, 0 is left, 1 is centre and 2 is right.
TParsed Parsed(const TQuickPrint& qp) {
    TParsed out;
    for (int i = 0; i < qp.ParsedLines().Count(); ++i)
        out.emplace_back(qp.ParsedLines()[i], qp.LineAlignments()[static_cast<std::size_t>(i)]);
    return out;
}

// ------------------------------------------------------------- tag parser

TEST(QuickPrint, ParseLineTable) {
    // Each row is one input line and the parsed lines with alignments it must produce. Tags are
    // matched without regard to case, and trailing blanks after a closing alignment tag leave no
    // line.
    struct TRow {
        const char* Input;
        TParsed Want;
    } rows[] = {
        {"plain text", {{"plain text", 0}}},
        {"", {{"", 0}}},
        {"<CENTER>Title</CENTER>Body", {{"Title", 1}, {"Body", 0}}},
        {"one<BR><BR>two", {{"one", 0}, {"", 0}, {"two", 0}}},
        {"left<RIGHT>right</RIGHT>", {{"left", 0}, {"right", 2}}},
        {"<center>x</Center>   ", {{"x", 1}}},
        {"<CENTER>a<BR>  b</CENTER>c", {{"a", 1}, {"b", 1}, {"c", 0}}},
        // The block's end takes the alignment of the block opened last.
        {"<RIGHT>r</CENTER>x", {{"r", 2}, {"x", 0}}},
        {"x <BR>", {{"x ", 0}, {"", 0}}},
        // Style tags and unknown tags stay in the line.
        {"<B>bold</B> <FOO>", {{"<B>bold</B> <FOO>", 0}}},
        // A ">" before any "<" is text.
        {"a > b <CENTER>c", {{"a > b ", 0}, {"c", 1}}},
        // A lone "<" does not hide the alignment tag behind it.
        {"a < b <CENTER>c", {{"a < b ", 0}, {"c", 1}}},
        {"no end <CENTER", {{"no end <CENTER", 0}}},
    };
    TRig rig = MakeRig();
    for (const TRow& r : rows) {
        rig.Print->ParseLines(); // empties both lists (Lines is empty)
        // ParseLine appends to the parsed lists rather than replacing them, which is why each row
        // resets them first.
        rig.Print->ParseLine(r.Input);
        // The input is streamed so that a failing row can be identified.
        EXPECT_EQ(Parsed(*rig.Print), r.Want) << r.Input;
    }
}

// Parsing the same Lines twice still gives four entries, so ParseLines clears its output before
// parsing again.
TEST(QuickPrint, ParseLinesKeepsEveryLineWithItsAlignment) {
    TRig rig = MakeRig();
    rig.Print->SetLines(LinesOf({"<RIGHT>r</RIGHT>", "", "a<BR>b"}));
    rig.Print->ParseLines();
    EXPECT_EQ(Parsed(*rig.Print), (TParsed{{"r", 2}, {"", 0}, {"a", 0}, {"b", 0}}));
    rig.Print->ParseLines();
    EXPECT_EQ(rig.Print->ParsedLines().Count(), 4);
}

// True only when the whole text is tags with nothing between or around them. Case is ignored, and
// a lone unknown tag gives false while one beside a style tag gives true.
TEST(QuickPrint, OnlyContainsTagsTable) {
    struct TRow {
        const char* Text;
        bool Want;
    } rows[] = {
        {"", false},      {"<B>", true},      {"<b></I><STRIKE>", true},
        {"<FOO>", false}, {"<B>x", false},    {"x<B>", false},
        {"<B", false},    {"<foo><u>", true}, {"<B> <I>", false},
        {"<a<B>", false},
    };
    TRig rig = MakeRig();
    for (const TRow& r : rows)
        EXPECT_EQ(rig.Print->OnlyContainsTags(r.Text), r.Want) << r.Text;
}

// Positions are 1-based and 0 means not found. The match is case-sensitive, From 0 searches as if
// from 1, and a From past the end finds nothing. For example, "c" from 4 in "abcabc" is found at
// 6.
TEST(QuickPrint, FindNextTable) {
    struct TRow {
        const char* Text;
        const char* What;
        int From, Want;
    } rows[] = {
        {"abcabc", "c", 1, 3}, {"abcabc", "c", 4, 6}, {"abcabc", "bc", 3, 5}, {"abc", "x", 1, 0},
        {"abc", "C", 1, 0},    {"abc", "a", 4, 0},    {"abc", "a", 0, 1},     {"", "a", 1, 0},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(TQuickPrint::FindNext(r.Text, r.What, r.From), r.Want)
            << r.Text << " " << r.What << " " << r.From;
}

// ----------------------------------------------------------- style runs

TEST(QuickPrint, StyleRunsAreWrittenSideBySide) {
    // Runs are written one after another on the same Y. "one " is 4 * 10 = 40 pixels, so "two"
    // starts 40 in, and bold "two" is 42, so " three" starts 82 in.
    TRig rig = MakeRig();
    rig.Print->BeginDoc();
    rig.Print->Print(0, 0, "one <B>two</B> three");
    const auto& t = rig.Printer->Texts;
    ASSERT_EQ(rig.Printer->WrittenTexts(), (std::vector<AnsiString>{"one ", "two", " three"}));
    EXPECT_FALSE(t[0].Style.Contains(fsBold));
    EXPECT_TRUE(t[1].Style.Contains(fsBold));
    EXPECT_FALSE(t[2].Style.Contains(fsBold));
    EXPECT_EQ(t[1].X, t[0].X + 4 * TFakePrinter::CharWidth);
    EXPECT_EQ(t[2].X, t[1].X + 3 * TFakePrinter::BoldWidth);
    EXPECT_EQ(t[0].Y, t[2].Y);
    EXPECT_EQ(rig.Print->LineCount(), 1);
}

// The style set on a tags-only line carries into later lines. "</b>" ends bold partway through a
// line, leaving italic and underline on.
TEST(QuickPrint, StyleTagsAloneUseNoLineAndStyleRunsOn) {
    TRig rig = MakeRig();
    rig.Print->SetLines(LinesOf({"<B><i>", "bold italic", "<U>x</b>y</I></U>", "", "end"}));
    rig.Print->BeginDoc();
    rig.Print->PrintLines();
    const auto& t = rig.Printer->Texts;
    ASSERT_EQ(rig.Printer->WrittenTexts(),
              (std::vector<AnsiString>{"bold italic", "x", "y", "end"}));
    EXPECT_EQ(t[0].Style, (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(t[1].Style, (TFontStyles{fsBold, fsItalic, fsUnderline}));
    EXPECT_EQ(t[2].Style, (TFontStyles{fsItalic, fsUnderline}));
    EXPECT_TRUE(t[3].Style.Empty());
    // The tags-only line took no line; the empty one did.
    EXPECT_EQ(t[0].Y, 0);
    // The tags-only line took no height, so the lines fall at 0, 21, 42 (the empty line) and 63,
    // and four lines are counted.
    EXPECT_EQ(t[1].Y, TFakePrinter::CellHeight);
    EXPECT_EQ(t[3].Y, 3 * TFakePrinter::CellHeight);
    EXPECT_EQ(rig.Print->LineCount(), 4);
}

// The width is "ab" (20) + bold "cd" (28) + "e" (10) + "<FOO>" measured as five plain characters
// (50) = 108.
TEST(QuickPrint, TextExtentExMeasuresRunsAndKeepsTheStyle) {
    TRig rig = MakeRig();
    const TSize size = rig.Print->TextExtentEx("ab<B>cd</B>e<FOO>");
    EXPECT_EQ(size, TSize(3 * TFakePrinter::CharWidth + 2 * TFakePrinter::BoldWidth +
                              5 * TFakePrinter::CharWidth,
                          TFakePrinter::CellHeight));
    EXPECT_EQ(rig.Print->TextExtentEx("<B>x"),
              TSize(TFakePrinter::BoldWidth, TFakePrinter::CellHeight));
    // Although "<B>x" leaves bold open, the font style is empty again after measuring.
    EXPECT_TRUE(rig.Print->GetFont().Style().Empty());
}

// Each row gets a fresh rig, so no style carries from one row to the next.
TEST(QuickPrint, OtherTagsAndLoneBracketsArePrintedUnchanged) {
    struct TRow {
        const char* Text;
        bool Bold;
    } rows[] = {
        {"a > b <FOO>c</FOO>", false},
        {"5 > 3", false},
        // A lone "<" joins up to the style tag's ">": the tag is text.
        {"a < b <B>c", false},
    };
    for (const TRow& r : rows) {
        TRig rig = MakeRig();
        rig.Print->BeginDoc();
        rig.Print->Print(0, 0, r.Text);
        ASSERT_EQ(rig.Printer->WrittenTexts(), std::vector<AnsiString>{r.Text});
        EXPECT_EQ(rig.Printer->Texts[0].Style.Contains(fsBold), r.Bold) << r.Text;
    }
}

// -------------------------------------------------------------- wrapping

// What is written, each text with "@x,y" when it starts elsewhere than at
// the left margin of its own line.
std::vector<AnsiString> Wrapped(int pageWidth, const AnsiString& text, bool wordWrap = true,
                                int x = 0) {
    // Only the page width varies; the offsets stay 0, so canvas X equals paper X.
    TRig rig = MakeRig(pageWidth);
    rig.Print->SetWordWrap(wordWrap);
    rig.Print->SetMeasureUnit(Inches);
    rig.Print->BeginDoc();
    // With Inches at 600 dpi, x / 600 inches lands exactly on pixel x.
    rig.Print->Print(static_cast<float>(x) / 600, 0, text);
    std::vector<AnsiString> out;
    for (const TWritten& w : rig.Printer->Texts)
        out.push_back(w.X == 0 ? w.Text : w.Text + "@" + IntToStr(w.X) + "," + IntToStr(w.Y));
    return out;
}

// Each page is 100 pixels wide, which holds 10 plain characters. A wrap breaks at the last blank
// that fits, and that blank is not written.
TEST(QuickPrint, WordWrapTable) {
    using TLines = std::vector<AnsiString>;
    // Pages 100 pixels wide: 10 plain characters.
    EXPECT_EQ(Wrapped(100, "aaa bbb ccc ddd"), (TLines{"aaa bbb", "ccc ddd"}));
    // Ten characters fill the line exactly, so nothing wraps.
    EXPECT_EQ(Wrapped(100, "aaa bbb cc"), (TLines{"aaa bbb cc"}));
    // A word longer than the line breaks before the first character that does not fit.
    EXPECT_EQ(Wrapped(100, "abcdefghijklmnopqrstuvwxy"),
              (TLines{"abcdefghij", "klmnopqrst", "uvwxy"}));
    // "ab" fits, the blank is dropped, and the long word starts a new line and is then cut at 10
    // characters.
    EXPECT_EQ(Wrapped(100, "ab abcdefghijklm"), (TLines{"ab", "abcdefghij", "klm"}));
    // With wrapping off, the whole 150-pixel text stays on one line past the page width.
    EXPECT_EQ(Wrapped(100, "aaa bbb ccc ddd", false), (TLines{"aaa bbb ccc ddd"}));
    // A character wider than the line goes alone: the line comes to an end.
    EXPECT_EQ(Wrapped(5, "abc"), (TLines{"a", "b", "c"}));
    // A blank that does not fit is dropped, not made a line.
    EXPECT_EQ(Wrapped(5, "a b"), (TLines{"a", "b"}));
    // Printed at X, the first character fits exactly in the room left ...
    EXPECT_EQ(Wrapped(100, "abc", true, 90), (TLines{"a@90,0", "bc"}));
    // ... or, with less than a character of room, wraps before it is written
    // (it was written past the page width).
    EXPECT_EQ(Wrapped(100, "abc", true, 91), (TLines{"abc"}));
    // At 99 only one pixel of room is left, so, as at 91, the whole text moves to the next line at
    // X 0.
    EXPECT_EQ(Wrapped(100, "abc", true, 99), (TLines{"abc"}));
}

// On a 5-pixel page each character goes alone. The tags are kept whole, and bold stays on across
// the wrapped lines until "</B>".
TEST(QuickPrint, WrappingNeverSplitsATag) {
    TRig rig = MakeRig(5);
    rig.Print->BeginDoc();
    rig.Print->Print(0, 0, "<B>ab</B>c");
    const auto& t = rig.Printer->Texts;
    ASSERT_EQ(rig.Printer->WrittenTexts(), (std::vector<AnsiString>{"a", "b", "c"}));
    EXPECT_TRUE(t[0].Style.Contains(fsBold));
    EXPECT_TRUE(t[1].Style.Contains(fsBold));
    EXPECT_FALSE(t[2].Style.Contains(fsBold));
    EXPECT_EQ(rig.Print->LineCount(), 3);
}

// X is 1 inch, which is 600 pixels, leaving room for 10 characters. "aaaa bbbbbbb" needs 12, so
// the break comes after "aaaa". The next piece starts at X 0, one line lower, on the full
// 700-pixel width.
TEST(QuickPrint, WrappedPiecesAreLinesAndOnlyTheFirstStartsAtX) {
    TRig rig = MakeRig(700);
    rig.Print->SetMeasureUnit(Inches);
    rig.Print->BeginDoc();
    rig.Print->Print(1, 0, "aaaa bbbbbbb ccc"); // starts 600 pixels in: 100 remain
    const auto& t = rig.Printer->Texts;
    ASSERT_EQ(rig.Printer->WrittenTexts(), (std::vector<AnsiString>{"aaaa", "bbbbbbb ccc"}));
    EXPECT_EQ(t[0].X, 600);
    EXPECT_EQ(t[1].X, 0);
    EXPECT_EQ(t[1].Y, TFakePrinter::CellHeight);
}

// ----------------------------------------------------- margins and pages

TEST(QuickPrint, UnitConversionsAt600Dpi) {
    TRig rig = MakeRig();
    TQuickPrint& qp = *rig.Print;
    EXPECT_EQ(qp.MeasureUnitToPixelsHorz(25.4f), 600);
    EXPECT_EQ(qp.MeasureUnitToPixelsVert(25.4f), 600);
    EXPECT_FLOAT_EQ(qp.PixelsToMeasureUnitHorz(600), 25.4f);
    EXPECT_FLOAT_EQ(qp.PixelsToMeasureUnitVert(300), 12.7f);
    qp.SetMarginLeft(25.4f);
    qp.SetMeasureUnit(Inches);
    EXPECT_FLOAT_EQ(qp.GetMarginLeft(), 1.0f);
    EXPECT_EQ(qp.MeasureUnitToPixelsHorz(1.5f), 900);
    qp.SetMeasureUnit(Millimeters);
    EXPECT_FLOAT_EQ(qp.GetMarginLeft(), 25.4f);
    // One rounding: 25.4 mm at 96 dpi is 96 pixels.
    rig.Printer->Dpi = 96;
    EXPECT_EQ(qp.MeasureUnitToPixelsHorz(25.4f), 96);
    EXPECT_EQ(qp.MeasureUnitToPixelsHorz(-25.4f), -96);
    // Without a resolution the printer counts as 300 dpi.
    rig.Printer->Fail = "Resolution";
    // The fallback of 300 dpi also applies in reverse: 300 pixels reads back as 25.4 mm.
    EXPECT_EQ(qp.MeasureUnitToPixelsHorz(25.4f), 300);
    EXPECT_FLOAT_EQ(qp.PixelsToMeasureUnitHorz(300), 25.4f);
}

// The right margin of 0.5 inches lies 5100 - 300 = 4800 from the left edge. Canvas X is paper X
// minus 150. So "ab" (20 wide), centred at 2700, is written at 2540, and "abc" (30 wide), ending
// at 4800, is written at 4620.
TEST(QuickPrint, CentredAndRightTextKeepBetweenTheMargins) {
    TRig rig = MakeRig(5100); // 8.5 inches
    TFakePrinter& p = *rig.Printer;
    p.OffsetX = 150;
    TQuickPrint& qp = *rig.Print;
    qp.SetMeasureUnit(Inches);
    qp.SetMarginLeft(1);    // 600 pixels from the paper's left edge
    qp.SetMarginRight(0.5); // 4800
    qp.SetLines(LinesOf({"<CENTER>ab</CENTER>", "<RIGHT>abc</RIGHT>", "left"}));
    qp.BeginDoc();
    qp.PrintLines();
    ASSERT_EQ(p.Texts.size(), 3u);
    // Canvas positions are on the printable area, which begins OffsetX in.
    const int centre = p.Texts[0].X + p.OffsetX + p.WidthOf("ab") / 2;
    EXPECT_EQ(centre, (600 + 4800) / 2);
    EXPECT_EQ(p.Texts[1].X + p.OffsetX + p.WidthOf("abc"), 4800);
    EXPECT_EQ(p.Texts[2].X + p.OffsetX, 600);
}

// Both offsets are 50 on a 1000-pixel page. A line fits while it ends below 900, so 900 / 21 = 42
// lines fit on a page, and 100 lines give 42, 42 and 16, which is three pages.
TEST(QuickPrint, DefaultMarginsPrintAPageOfText) {
    TRig rig = MakeRig(1000, 1000);
    TFakePrinter& p = *rig.Printer;
    p.OffsetX = 50;
    p.OffsetY = 50;
    TStringList lines;
    for (int i = 0; i < 100; ++i)
        lines.Add("line " + IntToStr(i));
    TQuickPrint& qp = *rig.Print;
    qp.SetLines(lines);
    qp.BeginDoc();
    qp.PrintLines();
    // The printable area less the offset at the foot: 900 pixels, 42 lines of 21.
    const int perPage = (1000 - 2 * 50) / TFakePrinter::CellHeight;
    int onFirst = 0;
    for (const TWritten& w : p.Texts) {
        EXPECT_EQ(w.X, 0);
        EXPECT_GE(w.Y, 0);
        EXPECT_LT(w.Y + TFakePrinter::CellHeight, 900) << w.Text;
        if (w.Page == 1) ++onFirst;
    }
    EXPECT_EQ(onFirst, perPage);
    EXPECT_EQ(qp.PageCount(), 3);
    EXPECT_EQ(p.Texts.back().Page, 3);
    qp.EndDoc();
    // Three pages need two NewPage calls; EndDoc closes the job and Abort is never called.
    EXPECT_EQ(p.Calls, (std::vector<AnsiString>{"BeginDoc", "NewPage", "NewPage", "EndDoc"}));
}

// With offsets 0, lines start at 0 and 21. A third line at 42 would end at 63, which is not below
// 63, so it goes to the next page.
TEST(QuickPrint, PageBreakTable) {
    // Pages 63 pixels high: two lines of 21 fit, a third reaches the foot.
    struct TRow {
        std::initializer_list<const char*> Lines;
        int Pages;
    } rows[] = {
        {{"a", "b"}, 1},
        {{"a", "b", "c"}, 2},
        {{"a", "<B>", "b"}, 1},
        // A piece made only of tags at the foot starts a new page too (it did not).
        {{"a", "b", "<B>"}, 2},
    };
    for (const TRow& r : rows) {
        TRig rig = MakeRig(5100, 63);
        rig.Print->SetLines(LinesOf(r.Lines));
        rig.Print->BeginDoc();
        rig.Print->PrintLines();
        EXPECT_EQ(rig.Print->PageCount(), r.Pages) << *r.Lines.begin() << " " << r.Lines.size();
    }
}

// The line step is 21 times the spacing factor, truncated. For example, half spacing gives 10, and
// one and a half gives 31, so the third line is at 62, not 63. LineHeight stays 21 in every case.
TEST(QuickPrint, LineSpacingTable) {
    struct TRow {
        TLineSpacing Spacing;
        int SecondY, ThirdY;
    } rows[] = {
        {HalfSpace, 10, 20}, // 10.5 truncated at every line
        {SingleSpace, 21, 42},
        {SingleAndAHalf, 31, 62},
        {DoubleSpace, 42, 84},
    };
    for (const TRow& r : rows) {
        TRig rig = MakeRig();
        rig.Print->SetLineSpacing(r.Spacing);
        rig.Print->SetLines(LinesOf({"a", "b", "c"}));
        rig.Print->BeginDoc();
        rig.Print->PrintLines();
        ASSERT_EQ(rig.Printer->Texts.size(), 3u);
        EXPECT_EQ(rig.Printer->Texts[1].Y, r.SecondY) << r.Spacing;
        EXPECT_EQ(rig.Printer->Texts[2].Y, r.ThirdY) << r.Spacing;
        EXPECT_EQ(rig.Print->LineHeight(), TFakePrinter::CellHeight);
    }
}

// With only BeginDoc and one NewPage, both numbers are already written, the second on page 2, so
// each number is written as its page begins. "1" is centred on the 5100-pixel paper regardless of
// the left margin: canvas X = 2550 - 5 - 150 = 2395 and Y = 6600 - 42 - 100 = 6458.
TEST(QuickPrint, PageNumberAtTheFootCentredOnThePaper) {
    TRig rig = MakeRig(5100, 6600);
    TFakePrinter& p = *rig.Printer;
    p.OffsetX = 150;
    p.OffsetY = 100;
    rig.Print->SetMeasureUnit(Inches);
    rig.Print->SetMarginLeft(1);
    rig.Print->SetPrintPageNo(true);
    rig.Print->BeginDoc();
    rig.Print->NewPage();
    ASSERT_EQ(p.WrittenTexts(), (std::vector<AnsiString>{"1", "2"}));
    for (const TWritten& w : p.Texts) {
        EXPECT_EQ(w.X + p.OffsetX + p.WidthOf(w.Text) / 2, 5100 / 2);
        EXPECT_EQ(w.Y + p.OffsetY + 2 * TFakePrinter::CellHeight, 6600);
    }
    EXPECT_EQ(p.Texts[1].Page, 2);
}

// A top margin of 0.5 inches is 300 pixels on the paper, which is 200 on a canvas starting 100
// down. Print's Y of 1 inch is added to that, giving 800, while X 0.25 inches becomes 150.
TEST(QuickPrint, PrintStartsBelowTheTopMargin) {
    TRig rig = MakeRig();
    rig.Printer->OffsetY = 100;
    rig.Print->SetMeasureUnit(Inches);
    rig.Print->SetMarginTop(0.5f);
    rig.Print->BeginDoc();
    EXPECT_EQ(rig.Print->CurrentY(), 200);
    rig.Print->Print(0.25f, 1, "x");
    EXPECT_EQ(rig.Printer->Texts[0].X, 150);
    EXPECT_EQ(rig.Printer->Texts[0].Y, 600 + 200);
    // Back at X 0 because the printed line was ended.
    EXPECT_EQ(rig.Print->CurrentX(), 0);
}

// ------------------------------------------------- properties and events

TEST(QuickPrint, WritersAreIgnoredWhilePrinting) {
    TRig rig = MakeRig();
    TQuickPrint& qp = *rig.Print;
    qp.BeginDoc();
    TFont font;
    font.SetName("Courier New");
    qp.SetWordWrap(false);
    qp.SetMeasureUnit(Inches);
    qp.SetLineSpacing(DoubleSpace);
    qp.SetLines(LinesOf({"x"}));
    qp.SetMarginTop(1);
    qp.SetMarginBottom(2);
    qp.SetMarginLeft(3);
    qp.SetMarginRight(4);
    qp.SetPrintTitle("title");
    qp.SetPrintPageNo(true);
    qp.SetOrientation(poLandscape);
    qp.SetFont(font);
    EXPECT_TRUE(qp.GetWordWrap());
    EXPECT_EQ(qp.GetMeasureUnit(), Millimeters);
    EXPECT_EQ(qp.GetLineSpacing(), SingleSpace);
    EXPECT_EQ(qp.GetLines().Count(), 0);
    EXPECT_EQ(qp.GetMarginTop() + qp.GetMarginBottom() + qp.GetMarginLeft() + qp.GetMarginRight(),
              0.0f);
    EXPECT_EQ(qp.GetPrintTitle(), "");
    EXPECT_FALSE(qp.GetPrintPageNo());
    EXPECT_EQ(qp.GetOrientation(), poPortrait);
    // Compared by name against a default-constructed font, since the font passed in names Courier
    // New.
    EXPECT_EQ(qp.GetFont().Name(), TFont().Name());
    qp.EndDoc();
    qp.SetPrintTitle("title");
    EXPECT_EQ(qp.GetPrintTitle(), "title");
}

// Name, size and style are kept, and the height is worked out at the fake's 600 pixels per inch.
TEST(QuickPrint, FontKeepsItsPointSizeAtThePrinterResolution) {
    TRig rig = MakeRig();
    TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    font.SetStyle(TFontStyles{fsItalic});
    rig.Print->SetFont(font);
    const TFont& f = rig.Print->GetFont();
    EXPECT_EQ(f.Name(), "Arial");
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Height(), -83); // 10 points at 600 dpi
    EXPECT_TRUE(f.Style().Contains(fsItalic));
}

// A failing orientation read gives portrait, and the setter that follows changes nothing on the
// printer.
TEST(QuickPrint, OrientationReadsPortraitWithoutAPrinter) {
    TRig rig = MakeRig();
    rig.Print->SetOrientation(poLandscape);
    EXPECT_EQ(rig.Print->GetOrientation(), poLandscape);
    rig.Printer->Fail = "Orientation";
    EXPECT_EQ(rig.Print->GetOrientation(), poPortrait);
    rig.Print->SetOrientation(poPortrait); // swallowed
    EXPECT_EQ(rig.Printer->OrientationValue, poLandscape);
}

// BeginDoc fires NewPage for the first page. In "a<BR><B>" only the "<BR>" gives a NewLine,
// because the tags-only piece after it takes no line. The title set before BeginDoc reaches the
// printer.
TEST(QuickPrint, EventsInOrder) {
    TRig rig = MakeRig();
    TQuickPrint& qp = *rig.Print;
    std::vector<AnsiString> events;
    auto record = [&](const char* name) {
        // The name is captured by value for each event; events and qp by reference, so every
        // handler writes to the same list.
        return [&events, name, &qp](TQuickPrint* sender) {
            EXPECT_EQ(sender, &qp);
            events.push_back(name);
        };
    };
    qp.OnBeginDoc = record("BeginDoc");
    qp.OnNewPage = record("NewPage");
    qp.OnNewLine = record("NewLine");
    qp.OnEndDoc = record("EndDoc");
    qp.OnAbortDoc = record("AbortDoc");
    qp.SetPrintTitle("job");
    qp.BeginDoc();
    qp.Print(0, 0, "a<BR><B>");
    qp.NewPage();
    qp.EndDoc();
    qp.BeginDoc();
    qp.AbortDoc();
    EXPECT_EQ(rig.Printer->Title, "job");
    EXPECT_EQ(events, (std::vector<AnsiString>{"BeginDoc", "NewPage", "NewLine", "NewPage",
                                               "EndDoc", "BeginDoc", "NewPage", "AbortDoc"}));
}

// For each printer call that refuses, the component raises its own message. The event count is
// unchanged, so events fire only after the printer call succeeds.
TEST(QuickPrint, PrinterFailuresRaiseTheirMessages) {
    struct TRow {
        const char* Fail;
        const char* Message;
    } rows[] = {
        {"BeginDoc", "Unable to Start new Print Job"},
        {"NewPage", "Unable to Set New Page"},
        {"EndDoc", "Unable to Finish Print Job"},
        {"Abort", "Unable to Abort Print Job"},
    };
    for (const TRow& r : rows) {
        TRig rig = MakeRig();
        TQuickPrint& qp = *rig.Print;
        int events = 0;
        // The chained assignment gives all four handlers the same counter.
        qp.OnBeginDoc = qp.OnEndDoc = qp.OnAbortDoc =
            qp.OnNewPage = [&](TQuickPrint*) { ++events; };
        const AnsiString fail = r.Fail;
        // The other failing calls need a started job, so BeginDoc runs before Fail is set.
        if (fail != "BeginDoc") qp.BeginDoc();
        const int before = events;
        rig.Printer->Fail = fail;
        try {
            if (fail == "BeginDoc") qp.BeginDoc();
            if (fail == "NewPage") qp.NewPage();
            if (fail == "EndDoc") qp.EndDoc();
            if (fail == "Abort") qp.AbortDoc();
            ADD_FAILURE() << "no exception for " << fail;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, r.Message);
        }
        EXPECT_EQ(events, before) << fail;
    }
}

// With no Lines, PrintLines writes nothing and ends no line.
TEST(QuickPrint, EmptyLinesPrintNothing) {
    TRig rig = MakeRig();
    int lines = 0;
    rig.Print->OnNewLine = [&](TQuickPrint*) { ++lines; };
    rig.Print->BeginDoc();
    rig.Print->PrintLines();
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(rig.Printer->Texts.empty());
}

// ------------------------------------------------------------- Qt printer

// The pages of a PDF as pictures, through poppler's pdftoppm.
std::vector<QImage> PdfPages(const QString& pdf, const QString& dir, QString& why) {
    // why is left empty on success. "no pdftoppm" is kept apart from a failed run so the caller
    // can skip rather than fail.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        why = "no pdftoppm";
        return {};
    }
    QProcess run;
    // Renders at 40 dpi to PNG files named with the prefix "page" in dir.
    run.start("pdftoppm", {"-r", "40", "-png", pdf, dir + "/page"});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        why = "pdftoppm failed: " + QString::fromLocal8Bit(run.readAllStandardError());
        return {};
    }
    std::vector<QImage> pages;
    // Pages are read back in name order.
    for (const QString& name : QDir(dir).entryList({"page*.png"}, QDir::Files, QDir::Name))
        pages.emplace_back(dir + "/" + name);
    return pages;
}

// Counts pixels darker than mid-grey.
int InkPixels(const QImage& page) {
    int ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) ++ink;
    return ink;
}

// The component's margins of 20 are in its default unit, millimetres. The lines per page come from
// the real printer's page height divided by its line height. Half again as many lines, plus a
// title line, should need exactly two pages.
TEST(QuickPrint, TwoPagePdfHasTextOnBothPages) {
    const QString dir = QString::fromStdString(ScratchDir("quickprint-pdf"));
    const QString pdf = dir + "/two.pdf";
    auto printer = std::make_unique<TQtPrinter>();
    printer->SetOutputFileName(FromQString(pdf));
    TQuickPrint qp(std::move(printer));
    qp.SetMarginTop(20);
    qp.SetMarginBottom(20);
    qp.SetMarginLeft(20);
    qp.SetMarginRight(20);
    qp.SetPrintPageNo(true);
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    qp.SetFont(font);
    // One and a half pages of lines, by the printer's own measures.
    const int lineHeight = qp.GetCanvas()->TextExtent("Xy").cy;
    ASSERT_GT(lineHeight, 0);
    const int perPage = qp.MeasureUnitToPixelsVert(qp.GetPageHeight()) / lineHeight;
    ASSERT_GT(perPage, 10);
    TStringList lines;
    lines.Add("<CENTER><B>A two-page print</B></CENTER>");
    for (int i = 0; i < perPage * 3 / 2; ++i)
        lines.Add("Line " + IntToStr(i) + " of <I>tagged</I> text <U>on the printer</U>.");
    qp.SetLines(lines);
    qp.BeginDoc();
    qp.PrintLines();
    qp.EndDoc();
    EXPECT_EQ(qp.PageCount(), 2);

    QString why;
    const std::vector<QImage> pages = PdfPages(pdf, dir, why);
    VQ_NEED_PROGRAM(why != "no pdftoppm", "pdftoppm");
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_EQ(pages.size(), 2u);
    for (const QImage& page : pages) {
        EXPECT_GT(InkPixels(page), 100);
        // The upper half holds text on both pages (the second begins at the top margin).
        EXPECT_GT(InkPixels(page.copy(0, 0, page.width(), page.height() / 2)), 50);
    }
    pages[0].save(QString::fromStdString(ArtifactPath("quickprint-page1.png")));
}

// A page full of lines and a line of tags behind them: the tags start the
// second page, in the PDF as in the page count.
TEST(QuickPrint, TagsAtTheFootOfAPdfPageStartTheNext) {
    // Runs once with a page's worth of lines and once with a tags-only line added, which must
    // start a second page in both the page count and the PDF.
    for (const bool tags : {false, true}) {
        SCOPED_TRACE(tags ? "tags" : "no tags");
        const QString dir =
            QString::fromStdString(ScratchDir(tags ? "quickprint-foot-tags" : "quickprint-foot"));
        const QString pdf = dir + "/foot.pdf";
        auto printer = std::make_unique<TQtPrinter>();
        printer->SetOutputFileName(FromQString(pdf));
        TQuickPrint qp(std::move(printer));
        qp.SetMarginTop(20);
        qp.SetMarginBottom(20);
        // The lines that fit, by the printer's own measures: one fits while
        // it ends above the page bottom.
        const int height = qp.GetCanvas()->TextExtent("").cy;
        const int top = qp.MeasureUnitToPixelsVert(qp.GetMarginTop() - qp.GetPhysicalOffsetY());
        const int bottom = qp.MeasureUnitToPixelsVert(qp.GetPageHeight() + qp.GetMarginTop());
        int fit = 0;
        for (int y = top; y + height < bottom; y += height)
            ++fit;
        ASSERT_GT(fit, 10);
        TStringList lines;
        for (int i = 0; i < fit; ++i)
            lines.Add("Line " + IntToStr(i));
        if (tags) lines.Add("<B>");
        qp.SetLines(lines);
        qp.BeginDoc();
        qp.PrintLines();
        qp.EndDoc();
        const int pages = tags ? 2 : 1;
        EXPECT_EQ(qp.PageCount(), pages);
        QString why;
        const std::vector<QImage> read = PdfPages(pdf, dir, why);
        VQ_NEED_PROGRAM(why != "no pdftoppm", "pdftoppm");
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        EXPECT_EQ(read.size(), static_cast<std::size_t>(pages));
    }
}

// A printer built without an output file cannot start, and EndDoc on a job that never started also
// raises.
TEST(QuickPrint, QtPrinterFailuresAndAbort) {
    const QString dir = QString::fromStdString(ScratchDir("quickprint-abort"));
    // PDF output without a file cannot start.
    TQuickPrint unnamed;
    EXPECT_THROW(unnamed.BeginDoc(), Exception);
    EXPECT_FALSE(unnamed.GetPrinting());
    EXPECT_THROW(unnamed.EndDoc(), Exception);

    auto printer = std::make_unique<TQtPrinter>();
    printer->SetOutputFileName(FromQString(dir + "/aborted.pdf"));
    TQuickPrint qp(std::move(printer));
    bool aborted = false;
    qp.OnAbortDoc = [&](TQuickPrint*) { aborted = true; };
    qp.BeginDoc();
    EXPECT_TRUE(qp.GetPrinting());
    qp.Print(0, 0, "never printed");
    // Aborting after text was written fires OnAbortDoc, stops printing and leaves no file behind.
    qp.AbortDoc();
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(qp.GetPrinting());
    EXPECT_FALSE(QFile::exists(dir + "/aborted.pdf"));
}

} // namespace
