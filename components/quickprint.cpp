#include "components/quickprint.h"

#include "components/QtPrinter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Far beyond any paper, and small enough that sums of two stay in an int.
constexpr double kMaxPixels = 1 << 29;

struct TStyleTag {
    const char* Name;
    TFontStyle Style;
    bool On;
};

const TStyleTag kStyleTags[] = {
    {"B", fsBold, true},           {"/B", fsBold, false},           {"I", fsItalic, true},
    {"/I", fsItalic, false},       {"U", fsUnderline, true},        {"/U", fsUnderline, false},
    {"STRIKE", fsStrikeOut, true}, {"/STRIKE", fsStrikeOut, false},
};

const TStyleTag* FindStyleTag(const AnsiString& name) {
    const AnsiString upper = UpperCase(name);
    for (const TStyleTag& t : kStyleTags)
        if (upper == t.Name) return &t;
    return nullptr;
}

void SwitchStyle(TFont& font, const TStyleTag& tag) {
    TFontStyles s = font.Style();
    if (tag.On)
        s << tag.Style;
    else
        s >> tag.Style;
    font.SetStyle(s);
}

// One step of writing a line: a run of text (tags of other names included)
// or a style switch.
struct TRun {
    AnsiString Text;
    const TStyleTag* Tag;
};

// A tag runs from a "<" to the next ">"; a ">" before any "<" is text.
std::vector<TRun> StyleRuns(const AnsiString& text) {
    std::vector<TRun> runs;
    std::size_t runStart = 0, from = 0;
    for (;;) {
        const std::size_t lt = text.find('<', from);
        if (lt == AnsiString::npos) break;
        const std::size_t gt = text.find('>', lt + 1);
        if (gt == AnsiString::npos) break;
        if (const TStyleTag* tag = FindStyleTag(text.substr(lt + 1, gt - lt - 1))) {
            if (lt > runStart) runs.push_back({text.substr(runStart, lt - runStart), nullptr});
            runs.push_back({AnsiString(), tag});
            runStart = gt + 1;
        }
        from = gt + 1;
    }
    if (runStart < text.size()) runs.push_back({text.substr(runStart), nullptr});
    return runs;
}

// Where a wrapped line may be cut: before every character, never inside a
// tag (a split style tag would be printed as text).
std::vector<std::size_t> UnitStarts(const AnsiString& text) {
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    for (;;) {
        const std::size_t lt = text.find('<', i);
        const std::size_t gt = lt == AnsiString::npos ? lt : text.find('>', lt + 1);
        const std::size_t stop = gt == AnsiString::npos ? text.size() : lt;
        for (; i < stop; ++i)
            starts.push_back(i);
        if (gt == AnsiString::npos) return starts;
        starts.push_back(lt);
        i = gt + 1;
    }
}

int ClampPixels(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -kMaxPixels, kMaxPixels));
}

double SpacingFactor(TLineSpacing spacing) {
    switch (spacing) {
    case HalfSpace:
        return 0.5;
    case SingleAndAHalf:
        return 1.5;
    case DoubleSpace:
        return 2.0;
    default:
        return 1.0;
    }
}

} // namespace

TQuickPrint::TQuickPrint(std::unique_ptr<TPrinterDevice> printer)
    : FPrinter(printer ? std::move(printer) : std::make_unique<TQtPrinter>()),
      FLines(std::make_unique<TStringList>()), FParsedLines(std::make_unique<TStringList>()) {}

TQuickPrint::~TQuickPrint() = default;

// ------------------------------------------------------------ properties

void TQuickPrint::SetWordWrap(bool value) {
    if (!GetPrinting()) FWordWrap = value;
}

void TQuickPrint::SetMeasureUnit(TMeasureUnit value) {
    if (GetPrinting() || value == FMeasureUnit) return;
    const float factor = value == Millimeters ? 25.4f : 0.03937007874015748f;
    FMarginTop *= factor;
    FMarginBottom *= factor;
    FMarginLeft *= factor;
    FMarginRight *= factor;
    FMeasureUnit = value;
}

void TQuickPrint::SetLineSpacing(TLineSpacing value) {
    if (!GetPrinting()) FLineSpacing = value;
}

void TQuickPrint::SetLines(const TStrings& lines) {
    if (!GetPrinting()) FLines->Assign(lines);
}

void TQuickPrint::SetMarginTop(float value) {
    if (!GetPrinting()) FMarginTop = value;
}

void TQuickPrint::SetMarginBottom(float value) {
    if (!GetPrinting()) FMarginBottom = value;
}

void TQuickPrint::SetMarginLeft(float value) {
    if (!GetPrinting()) FMarginLeft = value;
}

void TQuickPrint::SetMarginRight(float value) {
    if (!GetPrinting()) FMarginRight = value;
}

void TQuickPrint::SetPrintTitle(const AnsiString& value) {
    if (!GetPrinting()) FPrintTitle = value;
}

void TQuickPrint::SetPrintPageNo(bool value) {
    if (!GetPrinting()) FPrintPageNo = value;
}

TPrinterOrientation TQuickPrint::GetOrientation() const {
    try {
        return FPrinter->Orientation();
    } catch (...) {
        return poPortrait;
    }
}

void TQuickPrint::SetOrientation(TPrinterOrientation value) {
    if (GetPrinting()) return;
    try {
        if (FPrinter->Orientation() != value) FPrinter->SetOrientation(value);
    } catch (...) {
        // Without a usable printer the orientation stays portrait.
    }
}

TFont& TQuickPrint::GetFont() {
    return FPrinter->Canvas().Font();
}

void TQuickPrint::SetFont(const TFont& font) {
    if (GetPrinting()) return;
    try {
        TFont& target = FPrinter->Canvas().Font();
        target.Assign(font);
        // The height follows the printer's resolution.
        target.SetSize(font.Size());
    } catch (...) {
        // Without a usable printer the font stays as it is.
    }
}

// --------------------------------------------------------------- queries

bool TQuickPrint::GetPrinting() const {
    return FPrinter->Printing();
}

float TQuickPrint::ToMeasureUnit(int pixels, bool horizontal) const {
    float dpi = 300;
    try {
        const int d = horizontal ? FPrinter->PixelsPerInchX() : FPrinter->PixelsPerInchY();
        if (d > 0) dpi = static_cast<float>(d);
    } catch (...) {
    }
    const float inches = static_cast<float>(pixels) / dpi;
    return FMeasureUnit == Millimeters ? inches * 25.4f : inches;
}

int TQuickPrint::ToPixels(float value, bool horizontal) const {
    double dpi = 300;
    try {
        const int d = horizontal ? FPrinter->PixelsPerInchX() : FPrinter->PixelsPerInchY();
        if (d > 0) dpi = d;
    } catch (...) {
    }
    double pixels = dpi * static_cast<double>(value);
    if (FMeasureUnit == Millimeters) pixels /= kMillimetresPerInch;
    if (!std::isfinite(pixels)) return 0;
    return static_cast<int>(std::clamp(std::round(pixels), -kMaxPixels, kMaxPixels));
}

float TQuickPrint::PixelsToMeasureUnitHorz(int pixels) const {
    return ToMeasureUnit(pixels, true);
}

float TQuickPrint::PixelsToMeasureUnitVert(int pixels) const {
    return ToMeasureUnit(pixels, false);
}

int TQuickPrint::MeasureUnitToPixelsHorz(float value) const {
    return ToPixels(value, true);
}

int TQuickPrint::MeasureUnitToPixelsVert(float value) const {
    return ToPixels(value, false);
}

float TQuickPrint::GetPhysicalPageWidth() const {
    return PixelsToMeasureUnitHorz(FPrinter->PhysicalWidth());
}

float TQuickPrint::GetPhysicalPageHeight() const {
    return PixelsToMeasureUnitVert(FPrinter->PhysicalHeight());
}

float TQuickPrint::GetPhysicalOffsetX() const {
    return PixelsToMeasureUnitHorz(FPrinter->PhysicalOffsetX());
}

float TQuickPrint::GetPhysicalOffsetY() const {
    return PixelsToMeasureUnitVert(FPrinter->PhysicalOffsetY());
}

float TQuickPrint::MarginOrOffsetLeft() const {
    return std::max(FMarginLeft, GetPhysicalOffsetX());
}

float TQuickPrint::MarginOrOffsetRight() const {
    return std::max(FMarginRight, GetPhysicalOffsetX());
}

float TQuickPrint::MarginOrOffsetTop() const {
    return std::max(FMarginTop, GetPhysicalOffsetY());
}

float TQuickPrint::MarginOrOffsetBottom() const {
    return std::max(FMarginBottom, GetPhysicalOffsetY());
}

float TQuickPrint::GetPageWidth() const {
    return GetPhysicalPageWidth() - GetPhysicalOffsetX() - MarginOrOffsetLeft() -
           MarginOrOffsetRight();
}

float TQuickPrint::GetPageHeight() const {
    return GetPhysicalPageHeight() - GetPhysicalOffsetY() - MarginOrOffsetTop() -
           MarginOrOffsetBottom();
}

int TQuickPrint::PageBottom() const {
    return MeasureUnitToPixelsVert(GetPageHeight() + MarginOrOffsetTop());
}

int TQuickPrint::FindNext(const AnsiString& text, const AnsiString& what, int from) {
    if (what.empty() || from > static_cast<int>(text.size())) return 0;
    const std::size_t at = text.find(what, static_cast<std::size_t>(std::max(from, 1) - 1));
    return at == AnsiString::npos ? 0 : static_cast<int>(at) + 1;
}

// -------------------------------------------------------------- printing

void TQuickPrint::BeginDoc() {
    try {
        FPrinter->SetTitle(FPrintTitle);
        FPrinter->BeginDoc();
    } catch (...) {
        throw Exception("Unable to Start new Print Job");
    }
    Raise(OnBeginDoc);
    FLineCount = 0;
    FPageCount = 0;
    NewPage(); // page 1, without a printer page break
}

void TQuickPrint::EndDoc() {
    try {
        FPrinter->EndDoc();
    } catch (...) {
        throw Exception("Unable to Finish Print Job");
    }
    Raise(OnEndDoc);
}

void TQuickPrint::AbortDoc() {
    try {
        FPrinter->Abort();
    } catch (...) {
        throw Exception("Unable to Abort Print Job");
    }
    Raise(OnAbortDoc);
}

void TQuickPrint::NewPage() {
    // 1. and 2. A printer page break for every page but the first.
    if (FPageCount != 0) {
        try {
            FPrinter->NewPage();
        } catch (...) {
            throw Exception("Unable to Set New Page");
        }
    }
    ++FPageCount;
    // 3. The page number, centred on the paper, two text heights above its foot.
    if (FPrintPageNo) {
        TPrinterCanvas& canvas = FPrinter->Canvas();
        const AnsiString number = IntToStr(FPageCount);
        const TSize size = canvas.TextExtent(number);
        const int x = MeasureUnitToPixelsHorz(0.5f * GetPhysicalPageWidth() - GetPhysicalOffsetX());
        const int y = MeasureUnitToPixelsVert(GetPhysicalPageHeight() - GetPhysicalOffsetY());
        canvas.TextOut(x - size.cx / 2, y - 2 * size.cy, number);
    }
    // 4. The text starts again at the top margin.
    FCurrentX = 0;
    FCurrentY = MeasureUnitToPixelsVert(MarginOrOffsetTop() - GetPhysicalOffsetY());
    FLineCount = 0;
    Raise(OnNewPage);
}

void TQuickPrint::PrintLines() {
    if (FLines->Count() == 0) return;
    ParseLines();
    for (int i = 0; i < FParsedLines->Count(); ++i) {
        const AnsiString line = FParsedLines->Get(i); // an event handler may parse anew
        PrintLine(line, i);
    }
}

void TQuickPrint::Print(float x, float y, const AnsiString& text) {
    FParsedLines->Clear();
    FLineAlignments.clear();
    ParseLine(text);
    FCurrentX = MeasureUnitToPixelsHorz(x);
    FCurrentY = ClampPixels(static_cast<long long>(MeasureUnitToPixelsVert(y)) +
                            MeasureUnitToPixelsVert(MarginOrOffsetTop() - GetPhysicalOffsetY()));
    for (int i = 0; i < FParsedLines->Count(); ++i) {
        const AnsiString line = FParsedLines->Get(i); // an event handler may parse anew
        PrintLine(line, i);
    }
}

void TQuickPrint::PrintLine(const AnsiString& line, int index) {
    if (index < 0 || index >= static_cast<int>(FLineAlignments.size())) return;
    const int code = FLineAlignments[static_cast<std::size_t>(index)];
    if (code < 0 || code > 2) return;
    if (FWordWrap)
        WrapLine(line, code);
    else
        WritePiece(line, code);
}

// One output line: a page break when it would reach the page bottom, then
// the text at its alignment. Centred and right-aligned text is placed between
// the margins and never starts left of the left one.
void TQuickPrint::WritePiece(const AnsiString& piece, int code) {
    const TSize size = TextExtentEx(piece);
    // A piece of tags alone takes no line, yet at the foot it too starts a page.
    if (static_cast<long long>(FCurrentY) + size.cy >= PageBottom()) NewPage();
    long long x = FCurrentX;
    if (code != 0) {
        const long long span = MeasureUnitToPixelsHorz(GetPageWidth() + GetPhysicalOffsetX());
        x = std::max(0LL, code == 1 ? (span - size.cx) / 2 : span - size.cx);
    }
    TextOutEx(ClampPixels(x), FCurrentY, piece);
}

// Cuts a line wider than the page into output lines: at the last blank that
// fits, or before the first unit that does not fit; a piece at the margin
// always takes at least one unit (a character or a whole tag), so every line
// comes to an end.
void TQuickPrint::WrapLine(const AnsiString& line, int code) {
    const long long width = MeasureUnitToPixelsHorz(GetPageWidth());
    auto fits = [&](const AnsiString& piece) {
        return FCurrentX + TextExtentEx(piece).cx <= width;
    };
    if (fits(line)) {
        WritePiece(line, code);
        return;
    }
    const std::vector<std::size_t> starts = UnitStarts(line);
    const std::size_t n = starts.size(), none = AnsiString::npos;
    auto piece = [&](std::size_t from, std::size_t to) {
        const std::size_t end = to < n ? starts[to] : line.size();
        return line.substr(starts[from], end - starts[from]);
    };
    auto isBlank = [&](std::size_t k) {
        return line[starts[k]] == ' ' && piece(k, k + 1).size() == 1;
    };
    std::size_t q = 0, k = 0, blank = none;
    while (k < n) {
        if (isBlank(k)) blank = k;
        if (fits(piece(q, k + 1))) {
            ++k;
            continue;
        }
        if (k == q && FCurrentX > 0) {
            // No room for one unit right of X: it begins the next line.
            WritePiece(AnsiString(), code);
            continue;
        }
        std::size_t cut = k, next = k; // the unit that does not fit begins the next piece
        if (blank != none && blank > q)
            cut = blank, next = blank + 1; // the blank itself is dropped
        else if (k == q)
            cut = next = k + 1; // a unit wider than the line goes alone
        const AnsiString text = piece(q, cut);
        if (text != " ") WritePiece(text, code); // a lone blank at a cut makes no line
        q = k = next;
        blank = none;
    }
    if (q < n) WritePiece(piece(q, n), code);
}

// ------------------------------------------------------------------- tags

void TQuickPrint::ParseLines() {
    FParsedLines->Clear();
    FLineAlignments.clear();
    for (const AnsiString& line : *FLines)
        ParseLine(line);
}

void TQuickPrint::ParseLine(const AnsiString& line) {
    auto add = [this](const AnsiString& text, int code) {
        FParsedLines->Add(text);
        FLineAlignments.push_back(code);
    };
    AnsiString text = line;
    int current = 0, block = 0;
    std::size_t from = 0;
    for (;;) {
        // 1. and 2. An empty text, or one without a further tag, is the last line.
        if (text.empty()) return add(text, current);
        const std::size_t lt = text.find('<', from), gt = text.find('>', from);
        if (lt == AnsiString::npos || gt == AnsiString::npos) return add(text, current);
        if (gt < lt) {
            from = gt + 1;
            continue;
        }
        // 3. The alignment tags cut the text; any other tag stays in it.
        const AnsiString name = UpperCase(text.substr(lt + 1, gt - lt - 1));
        const AnsiString before = text.substr(0, lt);
        if (name == "CENTER" || name == "RIGHT") {
            if (lt > 0) add(before, current);
            block = current = name == "CENTER" ? 1 : 2;
        } else if (name == "BR") {
            add(before, current);
        } else if (name == "/CENTER" || name == "/RIGHT") {
            add(before, block);
            current = 0;
        } else {
            from = lt + 1;
            continue;
        }
        // 4. Go on behind the tag; a block's end with nothing behind it ends the text.
        text = TrimLeft(text.substr(gt + 1));
        from = 0;
        if (text.empty() && name[0] == '/') return;
    }
}

bool TQuickPrint::OnlyContainsTags(const AnsiString& text) {
    bool style = false;
    std::size_t i = 0;
    if (text.empty()) return false;
    while (i < text.size()) {
        if (text[i] != '<') return false;
        const std::size_t gt = text.find('>', i + 1);
        if (gt == AnsiString::npos) return false;
        if (FindStyleTag(text.substr(i + 1, gt - i - 1))) style = true;
        i = gt + 1;
    }
    return style;
}

TSize TQuickPrint::TextExtentEx(const AnsiString& text) {
    TPrinterCanvas& canvas = FPrinter->Canvas();
    TFont& font = canvas.Font();
    const TFontStyles entry = font.Style();
    TSize size(0, canvas.TextExtent(AnsiString()).cy);
    for (const TRun& run : StyleRuns(text)) {
        if (run.Tag) {
            SwitchStyle(font, *run.Tag);
            continue;
        }
        const TSize piece = canvas.TextExtent(run.Text);
        size.cx = ClampPixels(static_cast<long long>(size.cx) + piece.cx);
        size.cy = std::max(size.cy, piece.cy);
    }
    font.SetStyle(entry);
    return size;
}

void TQuickPrint::TextOutEx(int x, int y, const AnsiString& text) {
    TPrinterCanvas& canvas = FPrinter->Canvas();
    TFont& font = canvas.Font();
    // 1. and 2. The line's height; pieces go right of the left margin.
    FLineHeight = canvas.TextExtent(text).cy;
    const long long left = static_cast<long long>(MeasureUnitToPixelsHorz(MarginOrOffsetLeft() -
                                                                          GetPhysicalOffsetX())) +
                           x;
    long long w = 0;
    // 3. Text runs are written, style tags switch the font.
    for (const TRun& run : StyleRuns(text)) {
        if (run.Tag) {
            SwitchStyle(font, *run.Tag);
            continue;
        }
        canvas.TextOut(ClampPixels(left + w), y, run.Text);
        w += canvas.TextExtent(run.Text).cx;
    }
    // 4. Unless the text only switched the style, the line ends.
    if (OnlyContainsTags(text)) return;
    FCurrentY =
        ClampPixels(static_cast<long long>(FCurrentY + FLineHeight * SpacingFactor(FLineSpacing)));
    FCurrentX = 0;
    ++FLineCount;
    Raise(OnNewLine);
}
