// The LCD as a person sees it: a picture to look at, and the widget that
// shows the canvas in a window.

#include "calculator/LCDDisplay.h"
#include "window/LCDDisplayWidget.h"

#include "platform/IniFiles.h"
#include "platform/PngFile.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"
#include "tests/calculator/LcdTestFonts.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The LCD background is set from kPaper and its text from kInk; both tests that save pictures use
// these two colours.
constexpr TColor kPaper = RGB(199, 211, 174);
constexpr TColor kInk = RGB(28, 36, 32);

// The tests below rely on these bounds and row sizes. The first test asserts that they give four
// text lines.
void SetUpReadable(TLCDDisplay& lcd) {
    lcd.SetNormalFont(ReadableFontFile(10, 18, 16));
    const std::string small = ReadableFontFile(6, 10, 9);
    lcd.SetSmallFont(small);
    lcd.SetModeFont(small);
    lcd.SetUpRowSize(13);
    lcd.SetDownRowSize(13);
    lcd.SetBounds(0, 0, 260, 98);
    lcd.SetColor(kPaper);
    lcd.SetFontColor(kInk);
}

} // namespace

TEST(LCDDisplayPicture, StatusRowLinesMenuAndSoftKeysToPng) {
    TLCDDisplay lcd;
    SetUpReadable(lcd);
    ASSERT_EQ(lcd.LineCount(), 4);
    // Paint comes before any text is written; everything after it goes onto the painted display.
    lcd.Paint();
    lcd.SetUpRow("Base=[DEC] Alg Deg");
    lcd.SetUpRow(39, "BUSY");
    lcd.SetFuncKey(5, "paste");
    lcd.SetFuncKey(6, "clear");
    // Soft keys 1 to 4 are left empty, so only 5 and 6 carry labels.
    for (int i = 1; i <= 4; ++i)
        lcd.SetFuncKey(i, "");
    lcd.SetLine(3, ":2+3*4", taLeftJustify, 0);
    lcd.SetLine(2, "14", taRightJustify, 0);
    lcd.SetLine(1, "1", taRightJustify, 1);
    lcd.InsertToBuffer("SIN(30)+2^8");
    lcd.SetFuncKey(5, "cancel");
    lcd.SetFuncKey(6, "ok");
    lcd.OpenMenu("Angle measure", Lines({"Degrees", "Radians"}));
    lcd.MenuCursorDown();
    // The menu result counts from 1, so one step down from "Degrees" gives 2.
    ASSERT_EQ(lcd.MenuResult(), 2);

    // Three times the size, so that every dot can be seen.
    TBitmap big(lcd.Width() * 3, lcd.Height() * 3);
    // The canvas is drawn three times larger into a separate bitmap; the LCD itself is not
    // changed.
    big.Canvas()->StretchDraw(TRect(0, 0, big.Width(), big.Height()), &lcd.GetCanvasBitmap());
    SaveBitmapToPng(big, ArtifactPath("lcd-display.png"));
    // The picture is the canvas, and the buffer holds the same.
    for (int y = 0; y < lcd.Height(); ++y)
        for (int x = 0; x < lcd.Width(); ++x)
            ASSERT_EQ(lcd.GetBufferBitmap().Pixels(x, y), lcd.GetCanvasBitmap().Pixels(x, y));
}

// The widget takes the LCD's bounds at construction and keeps following them after SetBounds. Each
// grab must equal the LCD's canvas.
TEST(LCDDisplayWidget, ShowsTheCanvasAndFollowsTheBounds) {
    TLCDDisplay lcd;
    SetUpReadable(lcd);
    TLCDDisplayWidget widget(lcd);
    EXPECT_EQ(widget.geometry(), QRect(0, 0, 260, 98));
    // A full paint is still pending until the widget's first paint event draws the canvas.
    ASSERT_TRUE(lcd.NeedsFullPaint());
    QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(lcd.NeedsFullPaint()); // the window's first paint drew it
    EXPECT_EQ(shown, ToQImage(lcd.GetCanvasBitmap()));

    lcd.SetLine(2, "shown at once", taLeftJustify, 0);
    // This pixel is written straight onto the canvas without notifying the widget, yet the next
    // grab must show it.
    lcd.GetCanvas()->SetPixels(100, 40, clRed); // a screen's own drawing
    shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, ToQImage(lcd.GetCanvasBitmap()));
    EXPECT_EQ(shown.pixel(100, 40), qRgb(255, 0, 0));

    lcd.SetBounds(30, 40, 200, 98);
    EXPECT_EQ(widget.geometry(), QRect(30, 40, 200, 98));
}

namespace {

// Keeps what the paint events of the widget it watches painted.
class TPaintRecorder : public QObject {
public:
    // The recorder installs itself on the widget at construction; from then on it sees every event
    // the widget receives.
    explicit TPaintRecorder(QWidget* watched) { watched->installEventFilter(this); }
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets the widget still handle its paint; the recorder only adds each
        // painted region to Painted.
        if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// What the window system was given to show, not a fresh paint.
QImage ShownByWindow(QWidget& widget) {
    // grabWindow returns what the window system last received, not a fresh paint. A widget that
    // skipped an update would therefore show stale pixels here.
    return widget.screen()
        ->grabWindow(widget.winId(), 0, 0, widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(LCDDisplayWidget, RepaintsOnlyWhatChanged) {
    TLCDDisplay lcd;
    SetUpReadable(lcd);
    TLCDDisplayWidget widget(lcd);
    widget.show();
    QCoreApplication::processEvents();
    TPaintRecorder recorder(&widget);
    // The first line is written and shown before the recorder is cleared. Only the one-character
    // change below is then measured.
    lcd.SetLine(2, "1234", taLeftJustify, 0);
    QCoreApplication::processEvents();
    recorder.Painted = QRegion();

    // One cell.
    lcd.SetLine(2, "1284", taLeftJustify, 0);
    QCoreApplication::processEvents();
    // "1234" becomes "1284", changing only the character at index 2. The expected region is
    // therefore exactly one cell at CellX(2) on LineY(2).
    const QRect cell(lcd.CellX(2), lcd.LineY(2), lcd.CellWidth(), lcd.CellHeight());
    EXPECT_EQ(recorder.Painted, QRegion(cell));

    // What the window shows follows every change, rectangle by rectangle.
    const std::vector<std::function<void()>> steps = {
        [&] { lcd.InsertToBuffer("SIN(30)"); },
        [&] { lcd.SetUpRow(39, "BUSY"); },
        [&] { lcd.BufferCursorLeft(3); },
        [&] { lcd.SetUpRow(39, "    "); },
        [&] { lcd.SetFuncKey(6, "ok"); },
        [&] { lcd.Msg("Syntax error"); },
        [&] { lcd.CloseWindow(); },
        [&] { lcd.SetLine(3, "2+3*4", taLeftJustify, 0); },
    };
    // After every step the window must match the buffer bitmap; the failure message names the
    // step's index.
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        QCoreApplication::processEvents();
        ASSERT_EQ(ShownByWindow(widget), ToQImage(lcd.GetBufferBitmap())) << "step " << i;
    }
}

TEST(LCDDisplayPicture, DefaultSkinFontsOnTheSkinsLcd) {
    // The LCD as the default skin sets it up: its rectangle, rows, colours
    // and font pictures.
    const std::string skin = std::string(VQ_SOURCE_DIR) + "/skins/Default/";
    TIniFile ini(skin + "Skin.csk");
    // Each Display value is read from Skin.csk, with 0 when the key is missing.
    const auto display = [&ini](const char* key) { return ini.ReadInteger("Display", key, 0); };
    TLCDDisplay lcd;
    lcd.SetNormalFont(skin + "NormalFont.bmp");
    lcd.SetSmallFont(skin + "SmallFont.bmp");
    lcd.SetModeFont(skin + "SmallFont.bmp");
    lcd.SetUpRowSize(display("UpRowSize"));
    lcd.SetDownRowSize(display("DownRowSize"));
    lcd.SetBounds(display("Left"), display("Top"), display("Width"), display("Height"));
    lcd.SetColor(kPaper);
    lcd.SetFontColor(kInk);
    EXPECT_EQ(lcd.LineCount(), 6);
    // The line width is the number of whole glyphs that fit across the display width.
    EXPECT_EQ(lcd.LineWidth(), display("Width") / lcd.NormalFont().GlyphWidth());
    lcd.Paint();
    lcd.SetUpRow("Base=[DEC] Alg Deg");
    lcd.SetFuncKey(5, "paste");
    lcd.SetFuncKey(6, "clear");
    lcd.SetLine(5, ":1/3", taLeftJustify, 0);
    lcd.SetLine(4, "0.333333333333333", taRightJustify, 0);
    lcd.SetLine(3, ":\x83(2)*\x87", taLeftJustify, 0);
    lcd.SetLine(2, "4.44288293815837", taRightJustify, 0);
    lcd.SetLine(1, "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1", taLeftJustify, 0);
    lcd.InsertToBuffer("\x85(X,X,1,10)+2\xb2");
    TBitmap big(lcd.Width() * 2, lcd.Height() * 2);
    big.Canvas()->StretchDraw(TRect(0, 0, big.Width(), big.Height()), &lcd.GetCanvasBitmap());
    SaveBitmapToPng(big, ArtifactPath("lcd-default-skin.png"));
    // Msg puts the LCD in message mode, asserted at the end, and the second picture records how
    // the message looks.
    lcd.Msg("Division by zero!");
    big.Canvas()->StretchDraw(TRect(0, 0, big.Width(), big.Height()), &lcd.GetCanvasBitmap());
    SaveBitmapToPng(big, ArtifactPath("lcd-default-skin-message.png"));
    EXPECT_EQ(lcd.LCDMode(), lcdMessage);
}

// A screen that draws on the canvas itself tells no one: the window shows
// its drawing all the same, call by call.
TEST(LCDDisplayWidget, ShowsAScreensOwnDrawingWithoutBeingTold) {
    TLCDDisplay lcd;
    SetUpReadable(lcd);
    TLCDDisplayWidget widget(lcd);
    widget.show();
    // Text is shown first, so the drawing calls below land on a display that already holds
    // content.
    lcd.SetLine(2, "1234", taLeftJustify, 0);
    QCoreApplication::processEvents();
    TCanvas* c = lcd.GetCanvas();
    TBitmap picture(30, 20);
    picture.Canvas()->Brush.SetColor(clBlue);
    picture.Canvas()->FillRect(TRect(3, 3, 25, 15));
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a pixel", [&] { c->SetPixels(100, 40, clRed); }},
        {"a fill",
         [&] {
             c->Brush.SetColor(clRed);
             c->FillRect(TRect(40, 20, 52, 31));
         }},
        {"a line",
         [&] {
             c->Pen.SetColor(clRed);
             c->MoveTo(5, 30);
             c->LineTo(200, 70);
         }},
        {"a rectangle", [&] { c->Rectangle(150, 15, 190, 45); }},
        {"text", [&] { c->TextOut(60, 50, "Wg"); }},
        {"a picture", [&] { c->Draw(210, 30, &picture); }},
        {"a stretched picture", [&] { c->StretchDraw(TRect(10, 60, 80, 80), &picture); }},
        {"a copy of the canvas",
         [&] { c->CopyRect(TRect(0, 40, 60, 60), c, TRect(30, 20, 90, 40)); }},
    };
    // Each drawing call goes straight to the canvas. The window must equal the canvas after every
    // call, and the step is named on failure.
    for (const auto& [what, draw] : steps) {
        draw();
        QCoreApplication::processEvents();
        ASSERT_EQ(ShownByWindow(widget), ToQImage(lcd.GetCanvasBitmap())) << "after " << what;
    }
    // Copied into the buffer, it stays through a repaint.
    lcd.CopyCanvas();
    // A copy is taken after CopyCanvas and before Repaint. The window must still show that drawing
    // once the repaint has been drawn from the buffer.
    const std::unique_ptr<TBitmap> drawn = CopyOf(lcd.GetCanvasBitmap());
    lcd.Repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownByWindow(widget), ToQImage(*drawn));
}
