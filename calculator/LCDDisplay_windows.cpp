// Status row, soft keys, framed windows, messages, menus, the canvas
// helpers and Paint of the LCD.

#include "calculator/LCDDisplay.h"

#include <algorithm>

namespace {

void SolidPen(TCanvas* canvas, TColor color) {
    canvas->Pen.SetStyle(psSolid);
    canvas->Pen.SetMode(pmCopy);
    canvas->Pen.SetWidth(1);
    canvas->Pen.SetColor(color);
}

void ReplaceFirst(AnsiString& s, const AnsiString& what, char a, char b) {
    const size_t at = s.find(what);
    if (at == AnsiString::npos) return;
    s[at] = a;
    s[at + 1] = b;
}

// Only blanks: a label may start with a glyph below 0x20 (the arrow of TOP).
AnsiString TrimBlanks(const AnsiString& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == AnsiString::npos) return AnsiString();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

// ---------------------------------------------------- status row, soft keys

int TLCDDisplay::StatusRowLength() const {
    const int w = FModeFont->GlyphWidth();
    return w > 0 ? FWidth / w : -1;
}

void TLCDDisplay::PadStatusText() {
    const int n = StatusRowLength();
    if (n > static_cast<int>(FStatusText.size())) FStatusText.resize(static_cast<size_t>(n), ' ');
}

int TLCDDisplay::StatusBandBottom() const {
    return std::max(FUpRowSize, 1 + FModeFont->GlyphHeight());
}

void TLCDDisplay::DrawStatusCells(size_t from, size_t to) {
    const int w = FModeFont->GlyphWidth();
    FDrawingStatus = true;
    for (size_t i = from; i < to && i < FStatusText.size(); ++i)
        FModeFont->DrawGlyph(static_cast<unsigned char>(FStatusText[i]),
                             static_cast<int>(i) * w + 1, 1, GetCanvas());
    FDrawingStatus = false;
}

void TLCDDisplay::SetUpRow(const AnsiString& text) {
    if (FUpRowSize <= 0) return;
    // 1. The text, with its first ">>" and "<<" as arrow glyphs.
    if (!text.empty()) {
        FStatusText = text;
        ReplaceFirst(FStatusText, ">>", glRightArrow1, glRightArrow1 + 1);
        ReplaceFirst(FStatusText, "<<", glLeftArrow1, glLeftArrow1 + 1);
    }
    // 2. A full row.
    PadStatusText();
    // 3. Drawn byte by byte in the mode font.
    DrawStatusCells(0, FStatusText.size());
    FStatusRowStale = false;
    Changed();
}

void TLCDDisplay::SetUpRow(int column, const AnsiString& text) {
    if (column < 1) return;
    const size_t from = static_cast<size_t>(column - 1);
    const AnsiString before = FStatusText;
    if (FStatusText.size() < from + text.size()) FStatusText.resize(from + text.size(), ' ');
    FStatusText.replace(from, text.size(), text);
    // The row as it stands on the canvas is the text before: only the
    // characters written, and those the arrows or the padding change, are
    // drawn (a key writes BUSY twice). A row something else drew over is
    // drawn whole.
    if (FStatusRowStale || FUpRowSize <= 0) {
        SetUpRow(FStatusText);
        return;
    }
    ReplaceFirst(FStatusText, ">>", glRightArrow1, glRightArrow1 + 1);
    ReplaceFirst(FStatusText, "<<", glLeftArrow1, glLeftArrow1 + 1);
    PadStatusText();
    for (size_t i = 0; i < FStatusText.size(); ++i) {
        const bool written = i >= from && i < from + text.size();
        if (written || i >= before.size() || before[i] != FStatusText[i]) DrawStatusCells(i, i + 1);
    }
    Changed();
}

void TLCDDisplay::SetFuncKey(int index, const AnsiString& label) {
    if (FDownRowSize <= 0 || index < 1 || index > 6) return;
    // 1. Capitals; what does not fit the plate is kept but not shown.
    const int gw = FSmallFont->GlyphWidth();
    const int room = gw > 0 ? FSoftKeyWidth / gw : 0;
    AnsiString text = UpperCase(label);
    AnsiString& stored = FSoftKeyLabels[index - 1];
    if (static_cast<int>(text.size()) > room) {
        stored = text;
        text = Copy(text, 1, room);
    } else {
        text = TrimBlanks(text);
        stored = text;
    }
    // 2. The plate in the small font's paper (the ink colour).
    const int x0 = FuncKeyX(index);
    const int y = FHeight - FDownRowSize + 2;
    const TRect plate(x0, y, x0 + FSoftKeyWidth - 1, FHeight + 1);
    TCanvas* canvas = GetCanvas();
    canvas->Brush.SetColor(FSmallFont->Paper());
    canvas->FillRect(plate);
    AddChanged(plate);
    // 3. The label centred on it.
    const int x = x0 + (FSoftKeyWidth - static_cast<int>(text.size()) * gw) / 2;
    for (size_t i = 0; i < text.size(); ++i)
        FSmallFont->DrawGlyph(static_cast<unsigned char>(text[i]), x + static_cast<int>(i) * gw, y,
                              canvas);
    // 4. Into the buffer.
    BufferCanvas()->CopyRect(plate, canvas, plate);
    Changed();
}

AnsiString TLCDDisplay::GetFuncKey(int index) const {
    if (index < 1 || index > 6) return AnsiString();
    return FSoftKeyLabels[index - 1];
}

AnsiString TLCDDisplay::GetShownFuncKey(int index) const {
    if (index < 1 || index > 6) return AnsiString();
    const int gw = FSmallFont->GlyphWidth();
    const int room = gw > 0 ? FSoftKeyWidth / gw : 0;
    return Copy(FSoftKeyLabels[index - 1], 1, room);
}

// ---------------------------------------------------- windows and messages

void TLCDDisplay::OpenWindow(int x, int y, int width, int height) {
    const TRect all(0, 0, FWidth, FHeight);
    FWindowSave.Canvas()->CopyRect(all, GetCanvas(), all);
    FWindowRect = TRect(x - 1, y + FUpRowSize - 1, x + width + 1, y + height + 1);
    ClearCutLines(FWindowRect);
    DrawFrame(FWindowRect);
    FWindowOpen = true;
}

// Beside a window the text area keeps only the lines clear of its frame
// that show their own cells; pieces of glyphs the frame cuts, and what a
// screen drew itself (the history's pictures), go with the strips between
// and beside the lines.
void TLCDDisplay::ClearCutLines(const TRect& frame) {
    if (FCellHeight <= 0) return;
    const int right = CellX(FLineWidth);
    const int bottom = FHeight - FDownRowSize;
    TCanvas* canvas = GetCanvas();
    canvas->Brush.SetColor(FColor);
    int y = FUpRowSize;
    for (int line = FLineCount - 1; line >= 0; --line) {
        const int top = LineY(line);
        const bool clear = top + FCellHeight <= frame.Top || top >= frame.Bottom;
        if (!clear || !ShowsItsCells(line)) continue;
        if (y < top) canvas->FillRect(TRect(0, y, FWidth, top));
        canvas->FillRect(TRect(right, top, FWidth, top + FCellHeight));
        y = top + FCellHeight;
    }
    if (y < bottom) canvas->FillRect(TRect(0, y, FWidth, bottom));
    AddChanged(TRect(0, FUpRowSize, FWidth, bottom));
}

bool TLCDDisplay::ShowsItsCells(int line) const {
    const TBitmap& glyphs = FNormalFont->Picture();
    const int w = FNormalFont->GlyphWidth();
    const int h = FNormalFont->GlyphHeight();
    const TColor ink = ColorToRGB(FNormalFont->Ink());
    const TColor paper = ColorToRGB(FNormalFont->Paper());
    const int y0 = LineY(line);
    for (int column = 0; column < FLineWidth; ++column) {
        const int g = GetCell(column, line);
        const int gx = (g % 16) * w;
        const int gy = (g / 16) * h;
        // Plain, or inverted as the cursor and the browse bar show it.
        bool plain = true;
        bool inverted = true;
        for (int y = 0; y < h && (plain || inverted); ++y)
            for (int x = 0; x < w; ++x) {
                const TColor shown = FCanvas.Pixels(CellX(column) + x, y0 + y);
                const TColor drawn = glyphs.Pixels(gx + x, gy + y);
                plain = plain && shown == drawn;
                inverted = inverted && shown == (drawn == ink ? paper : ink);
            }
        if (!plain && !inverted) return false;
    }
    return true;
}

void TLCDDisplay::ClearTextArea() {
    ClearDispBuffor();
    ClearRect(TRect(0, FUpRowSize, FWidth, FHeight - FDownRowSize));
}

void TLCDDisplay::OpenWindow() {
    OpenWindow(5, 5, FWidth - 10, FHeight - FUpRowSize - FDownRowSize - 10);
}

void TLCDDisplay::CloseWindow() {
    // Without a window the saved picture is stale: putting it back would
    // wipe what the screens drew since.
    if (FWindowOpen) {
        const TRect all(0, 0, FWidth, FHeight);
        GetCanvas()->CopyRect(all, FWindowSave.Canvas(), all);
        AddChanged(all);
        CopyCanvas();
        FWindowOpen = false;
    }
    FLCDMode = lcdNormal;
}

void TLCDDisplay::DrawFrame(const TRect& r) {
    TCanvas* canvas = GetCanvas();
    canvas->Brush.SetColor(FColor);
    canvas->FillRect(r);
    SolidPen(canvas, FFontColor);
    canvas->Rectangle(r.Left + 1, r.Top + 1, r.Right - 3, r.Bottom - 3);
    // A shadow two pixels wide below and to the right.
    for (int d = 3; d >= 2; --d) {
        canvas->MoveTo(r.Left + 3, r.Bottom - d);
        canvas->LineTo(r.Right - d, r.Bottom - d);
        canvas->LineTo(r.Right - d, r.Top + 3);
    }
    AddChanged(r);
    CopyCanvas();
}

void TLCDDisplay::Msg(const AnsiString& text) {
    if (FWindowOpen) return;
    OpenWindow();
    TCanvas* canvas = GetCanvas();
    canvas->Font.Assign(FFont);
    const TRect frame = FWindowRect;
    const int fw = frame.Width();
    const int lineHeight = canvas->TextHeight("Wg");
    int y = frame.Top + 5;
    auto drawLine = [&](const AnsiString& line) {
        canvas->TextOut(frame.Left + (fw - 2 - canvas->TextWidth(line)) / 2, y, line);
        y += lineHeight + 1;
    };
    AnsiString rest = Trim(text);
    while (!rest.empty()) {
        if (canvas->TextWidth(rest) <= fw - 10) {
            drawLine(rest);
            break;
        }
        // The longest piece that ends before a blank and fits.
        size_t cut = 0;
        for (size_t k = 1; k < rest.size(); ++k) {
            if (rest[k] != ' ') continue;
            if (canvas->TextWidth(rest.substr(0, k)) > fw - 6) break;
            cut = k;
        }
        size_t next = cut + 1;
        if (cut == 0) {
            // A word wider than the window is cut at its width (one
            // character at least, so the loop always ends).
            cut = 1;
            while (cut < rest.size() && canvas->TextWidth(rest.substr(0, cut + 1)) <= fw - 6)
                ++cut;
            next = cut;
        }
        drawLine(rest.substr(0, cut));
        rest = Trim(rest.substr(next));
    }
    AddChanged(frame);
    CopyCanvas();
    FLCDMode = lcdMessage;
}

// ------------------------------------------------------------------ menus

void TLCDDisplay::OpenMenu(const AnsiString& title, const TStrings& items) {
    if (FMenu || FLCDMode != lcdNormal) return;
    FMenu = std::make_unique<TLCDMenu>(this, FModeFont.get());
    FMenu->Open(title, items);
    FLCDMode = lcdMenu;
}

int TLCDDisplay::MenuResult() const {
    if (!FMenu || !FMenu->IsOpen() || FLCDMode != lcdMenu) return -1;
    return FMenu->Selected() + 1;
}

void TLCDDisplay::MenuCursorUp() {
    if (FMenu) FMenu->CursorUp();
}

void TLCDDisplay::MenuCursorDown() {
    if (FMenu) FMenu->CursorDown();
}

void TLCDDisplay::CloseMenu() {
    if (!FMenu || !FMenu->IsOpen() || FLCDMode != lcdMenu) return;
    CloseWindow();
    FMenu.reset();
    FLCDMode = lcdNormal;
}

void TLCDMenu::Open(const AnsiString& title, const TStrings& items) {
    const int g = FFont->GlyphHeight();
    // 1. Title and items.
    FTitle = "**" + UpperCase(title) + "**";
    FItems.Assign(items);
    FSelected = 0;
    FFirst = 0;
    // 2. Size: all items when they fit, else the room there is.
    const int lcdHeight = FOwner->Height();
    const int up = FOwner->UpRowSize();
    FX = 8;
    FWidth = FOwner->Width() - 13;
    const int room = lcdHeight - FOwner->DownRowSize() - up - 10;
    const int wanted = (FItems.Count() + 1) * (g + 2) + g + 5;
    FHeight = wanted < room ? wanted : room;
    // 3. Centred when it fits.
    const int y0 = FHeight < room ? (lcdHeight - up - FHeight) / 2 : 5;
    FTitleY = y0 + g + 5;
    FVisible = std::max(0, (FHeight - g - 4) / (g + 2) - 1);
    // 4. The window.
    FOwner->OpenWindow(5, y0, FWidth + 5, FHeight + 5);
    FOpen = true;
    Draw();
}

int TLCDMenu::ListTop() const {
    return FTitleY + FFont->GlyphHeight() + 4;
}

void TLCDMenu::Draw() {
    const int g = FFont->GlyphHeight();
    const int w = FFont->GlyphWidth();
    TCanvas* canvas = FOwner->GetCanvas();
    // The title, centred, and a line under it.
    const int tx = FX + 1 + (FWidth - static_cast<int>(FTitle.size()) * w) / 2;
    for (size_t i = 0; i < FTitle.size(); ++i)
        FFont->DrawGlyph(static_cast<unsigned char>(FTitle[i]), tx + static_cast<int>(i) * w,
                         FTitleY, canvas);
    SolidPen(canvas, FOwner->FontColor());
    canvas->MoveTo(FX, FTitleY + g + 1);
    canvas->LineTo(FX + FWidth - 2, FTitleY + g + 1);
    // The visible items on a clean list area.
    const int top = ListTop();
    canvas->Brush.SetColor(FFont->Paper());
    canvas->FillRect(TRect(FX - 1, top - 1, FX + FWidth - 1, top + (g + 2) * FVisible));
    for (int r = 0; r < FVisible && FFirst + r < FItems.Count(); ++r) {
        const AnsiString item = UpperCase(FItems[FFirst + r]);
        for (size_t i = 0; i < item.size(); ++i)
            FFont->DrawGlyph(static_cast<unsigned char>(item[i]), FX + 1 + static_cast<int>(i) * w,
                             top + (g + 2) * r, canvas);
    }
    // The selected row inverted: ink to paper, everything else to ink.
    const int row = FSelected - FFirst;
    if (row >= 0 && row < FVisible)
        FOwner->InvertPixels(FOwner->FCanvas,
                             Bounds(FX, top + (g + 2) * row - 1, FWidth - 2, g + 2),
                             ColorToRGB(FFont->Ink()), ColorToRGB(FFont->Paper()), true);
    // The list is cleared on the canvas alone: the whole window is shown
    // again, as the buffer cannot tell what the clearing changed.
    FOwner->AddChanged(FOwner->WindowRect());
    FOwner->CopyCanvas();
}

void TLCDMenu::CursorUp() {
    if (FSelected <= 0) return;
    --FSelected;
    if (FSelected < FFirst) FFirst = FSelected;
    Draw();
}

void TLCDMenu::CursorDown() {
    if (FSelected >= FItems.Count() - 1) return;
    ++FSelected;
    if (FVisible > 0 && FSelected >= FFirst + FVisible) FFirst = FSelected - FVisible + 1;
    Draw();
}

// ---------------------------------------------------------- canvas, buffer

void TLCDDisplay::CopyRect(const TRect& dest, const TCanvas* canvas, const TRect& source) {
    BufferCanvas()->CopyRect(dest, canvas, source);
}

// Everywhere else the two are the same already: what the canvas shows
// there went to the window when it was drawn.
void TLCDDisplay::CopyCanvas() {
    // A screen's own drawing on the status row makes it stale, as a change
    // the control makes there does.
    if (FStatusRowDrawn) FStatusRowStale = true;
    std::vector<TRect> unequal;
    unequal.swap(FUnequalRects);
    for (const TRect& r : unequal)
        BufferCanvas()->CopyRect(r, GetCanvas(), r);
    PicturesEqual();
    Changed();
}

void TLCDDisplay::ClearRect(const TRect& r) {
    GetCanvas()->Brush.SetColor(FColor);
    GetCanvas()->FillRect(r);
    CopyRect(r, GetCanvas(), r);
    AddChanged(r);
    Changed();
}

void TLCDDisplay::InverseRect(const TRect& r) {
    const TColor paper = ColorToRGB(FColor);
    const TColor ink = ColorToRGB(FFontColor);
    InvertPixels(FCanvas, r, paper, ink, false);
    InvertPixels(FBuffer, r, paper, ink, false);
    AddChanged(r);
    Changed();
}

void TLCDDisplay::ToDrawBuffer(int x, int y, TColor color) {
    BufferCanvas()->SetPixels(x, y, color);
}

// ------------------------------------------------------------------ paint

void TLCDDisplay::Paint() {
    const TRect all(0, 0, FWidth, FHeight);
    TCanvas* canvas = GetCanvas();
    // 1. Paper.
    canvas->Brush.SetColor(FColor);
    canvas->FillRect(all);
    // 2. Later paints show the buffer.
    if (!FFullPaint) {
        canvas->CopyRect(all, FBuffer.Canvas(), all);
        PicturesEqual();
        Invalidate();
        return;
    }
    // 3. The first paint draws everything.
    TCanvas* buffer = BufferCanvas();
    buffer->Brush.SetColor(FColor);
    buffer->FillRect(all);
    SetUpRow(AnsiString());
    SolidPen(buffer, FFontColor);
    buffer->MoveTo(1, FUpRowSize - 1);
    buffer->LineTo(FWidth - 1, FUpRowSize - 1);
    if (FDownRowSize > 0) {
        const int b = FWidth / 6;
        FSoftKeyWidth = b - 2;
        buffer->Brush.SetColor(FFontColor);
        for (int i = 0; i < 6; ++i)
            buffer->FillRect(
                TRect(b * i + 1, FHeight - FDownRowSize + 1, b * (i + 1) - 1, FHeight));
        for (int i = 1; i <= 6; ++i)
            if (!FSoftKeyLabels[i - 1].empty()) SetFuncKey(i, FSoftKeyLabels[i - 1]);
    }
    for (int line = 0; line < FLineCount; ++line)
        for (int c = 0; c < FLineWidth; ++c)
            DrawChr(c, line);
    canvas->CopyRect(all, FBuffer.Canvas(), all);
    FFullPaint = false;
    PicturesEqual();
    Invalidate();
}
