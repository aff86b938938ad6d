#include "calculator/Uhistpic.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcalg.h"
#include "calculator/Uparser.h"
#include "calculator/Ustart.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "tests/calculator/FakeCalcWindow.h"
#include "tests/window/WindowRig.h"
#include "window/FMainFrm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr TColor kInk = TColor(0x203024);
constexpr TColor kPaper = TColor(0xAED3C7);
constexpr int kWidth = 120;

// The rows of a stack taller than room that its newest whole pieces take,
// each with the empty row under it; 0 when not even the newest fits.
int WholeRowsOf(const TQBitmapList& pieces, int room) {
    int rows = 0;
    for (int i = 0; i < pieces.Count(); ++i) {
        if (rows + pieces.Get(i)->GetHeight() + 1 > room) break;
        rows += pieces.Get(i)->GetHeight() + 1;
    }
    return rows;
}

// How many of a fresh stack's lowest rows room shows: all that fit, but of
// a stack taller than room only its whole pieces.
int ShownRows(const TQBitmapList& pieces, int stackHeight, int room) {
    const int whole = stackHeight > room ? WholeRowsOf(pieces, room) : 0;
    return whole > 0 ? std::min(whole, stackHeight - 2) : std::min(stackHeight, room);
}

// What the screen drew before it kept its stack: the newest pieces that
// reach into room stacked afresh, their lowest rows (ShownRows) copied 1:1.
void DrawFresh(const TCalcHistory& history, int width, int room, TCanvas* canvas, int bottom) {
    const TQBitmapList& images = history.GetImages();
    TQBitmapList shown;
    int height = 3;
    for (int i = 0; i < images.Count() && height <= room; ++i) {
        shown.Add(images.Get(i));
        height += images.Get(i)->GetHeight() + 1;
    }
    const std::unique_ptr<TBitmap> picture = BitmapListToBitmap(&shown, width, kInk, kPaper);
    if (!picture || room <= 0) return;
    const int rows = ShownRows(images, picture->Height(), room);
    canvas->CopyRect(TRect(1, bottom - rows, 1 + width, bottom), picture->Canvas(),
                     TRect(0, picture->Height() - rows, width, picture->Height()));
}

std::unique_ptr<TBitmap> Screen(int height) {
    auto b = std::make_unique<TBitmap>(kWidth + 2, height);
    b->Canvas()->Brush.SetColor(kPaper);
    b->Canvas()->FillRect(TRect(0, 0, b->Width(), b->Height()));
    return b;
}

void ExpectSameBitmap(const TBitmap& a, const TBitmap& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        ASSERT_EQ(std::memcmp(a.ScanLine(y), b.ScanLine(y), sizeof(TColor) * size_t(a.Width())), 0)
            << "row " << y;
}

// The kept stack's rows for room equal a fresh stacking's, on a screen of
// room + 6 rows.
void ExpectAsFresh(THistoryPicture& kept, const TCalcHistory& history, int room) {
    const auto drawn = Screen(room + 6);
    const auto fresh = Screen(room + 6);
    kept.Draw(history, kWidth, kInk, kPaper, room, drawn->Canvas(), 1, room + 3);
    DrawFresh(history, kWidth, room, fresh->Canvas(), room + 3);
    ExpectSameBitmap(*drawn, *fresh);
}

// A formula piece of h rows in ink with its axis on row y, so that its
// marker may reach beyond it.
std::unique_ptr<TQBitmap> Piece(int h, int y) {
    TBitmap bitmap(30, h);
    bitmap.Canvas()->Brush.SetColor(kPaper);
    bitmap.Canvas()->FillRect(TRect(0, 0, 30, h));
    bitmap.Canvas()->Brush.SetColor(kInk);
    bitmap.Canvas()->FillRect(TRect(2, 0, 28, h));
    auto piece = std::make_unique<TQBitmap>(&bitmap, moSingle, 0, 0);
    piece->SetFY(y);
    return piece;
}

const char* const Lines[] = {"1+2",
                             "2^10",
                             "[[1,2],[3,4]]",
                             "1/3",
                             "\x83"
                             "2+1",
                             "12!/(5!*7!)"};

} // namespace

TEST(THistoryPicture, ExtendedStackEqualsAFreshOne) {
    TScopedMessageRecorder recorder;
    TCalcParser parser;
    THistoryPicture kept;
    const TCalcHistory& history = *parser.GetHistory();
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        parser.Evaluate(Lines[i % 6]);
        ASSERT_FALSE(parser.HasError());
        // The room with the input line hidden, then shown, as keys go.
        ExpectAsFresh(kept, history, 90);
        ExpectAsFresh(kept, history, 78);
    }
    EXPECT_EQ(kept.Builds(), 1);
    EXPECT_EQ(kept.Extensions(), 13);
    // A full history drops its oldest entry with each new one.
    for (int i = history.EntryCount(); i < TCalcHistory::MaxEntries + 3; ++i) {
        parser.Evaluate(Lines[i % 6]);
        ExpectAsFresh(kept, history, 90);
    }
    EXPECT_EQ(history.EntryCount(), TCalcHistory::MaxEntries);
    EXPECT_EQ(kept.Builds(), 1);
}

TEST(THistoryPicture, EveryOtherChangeStacksAgain) {
    TScopedMessageRecorder recorder;
    TCalcParser parser;
    THistoryPicture kept;
    TCalcHistory& history = *parser.GetHistory();
    for (const char* line : Lines)
        parser.Evaluate(line);
    ExpectAsFresh(kept, history, 60);
    // A smaller room is served by the stack; a larger one is not.
    ExpectAsFresh(kept, history, 20);
    ExpectAsFresh(kept, history, 2);
    EXPECT_EQ(kept.Builds(), 1);
    ExpectAsFresh(kept, history, 80);
    EXPECT_EQ(kept.Builds(), 2);
    history.Delete(2);
    ExpectAsFresh(kept, history, 80);
    EXPECT_EQ(kept.Builds(), 3);
    // Another width or colour.
    const auto screen = Screen(60);
    kept.Draw(history, kWidth - 10, kInk, kPaper, 50, screen->Canvas(), 1, 53);
    EXPECT_EQ(kept.Builds(), 4);
    kept.Draw(history, kWidth - 10, kPaper, kInk, 50, screen->Canvas(), 1, 53);
    EXPECT_EQ(kept.Builds(), 5);
    ExpectAsFresh(kept, history, 80);
    EXPECT_EQ(kept.Builds(), 6);
    kept.Invalidate();
    ExpectAsFresh(kept, history, 80);
    EXPECT_EQ(kept.Builds(), 7);
    history.Clear();
    ExpectAsFresh(kept, history, 80);
    EXPECT_EQ(kept.Builds(), 8);
}

// Markers reaching beyond their piece: an empty formula picture, axes on
// the first and last rows, a piece lower than its marker.
TEST(THistoryPicture, MarkersBeyondTheirPieceStayAsAFreshStackDrawsThem) {
    TScopedMessageRecorder recorder;
    const struct {
        int Height;
        int Y; // -1: no formula picture
    } cases[] = {{0, -1}, {12, 0}, {12, 1}, {12, 11}, {12, 10}, {3, 1}, {12, 6}};
    for (int room : {40, 41, 42, 43, 57}) {
        TCalcHistory history;
        THistoryPicture kept;
        const TMathSingle result(TQComplex(7, 0));
        const auto resultPicture = Piece(9, 4);
        resultPicture->SetAlign(taRightJustify);
        for (const auto& c : cases)
            for (const auto& d : cases) {
                SCOPED_TRACE(std::to_string(room) + ": " + std::to_string(c.Height) + "/" +
                             std::to_string(c.Y) + " after " + std::to_string(d.Height) + "/" +
                             std::to_string(d.Y));
                for (const auto* e : {&d, &c}) {
                    const auto formula = e->Y < 0 ? nullptr : Piece(e->Height, e->Y);
                    history.Add(&result, 6, resultPicture.get(), formula.get(), "7");
                }
                ExpectAsFresh(kept, history, room);
                ExpectAsFresh(kept, history, room - 12);
            }
    }
}

// The screen keeps its stack through keys, and stacks again when the
// precision, the graphics flag or the LCD changes.
TEST(THistoryPicture, TheScreenStacksAgainAfterASettingOrTheLCDChanges) {
    TScopedMessageRecorder recorder;
    TFakeCalcWindow window;
    TCalcAlg screen(&window);
    window.Screen = &screen;
    screen.SetGraphics(true);
    screen.Activate();
    for (const char* line : Lines) {
        window.LCD.SetInputBuffer(line);
        window.Send(acEnter);
    }
    const THistoryPicture& kept = screen.GetHistoryPicture();
    const int builds = kept.Builds();
    for (std::uint8_t key : {ac1, ac2, acBackSpace, ac3})
        window.Send(key);
    EXPECT_EQ(kept.Builds(), builds);
    screen.SetPrecision(3);
    screen.Redraw();
    EXPECT_EQ(kept.Builds(), builds + 1);
    screen.SetGraphics(false);
    screen.SetGraphics(true);
    screen.Redraw();
    EXPECT_EQ(kept.Builds(), builds + 2);
    window.LCD.SetColor(TColor(0x102030));
    screen.Redraw();
    EXPECT_EQ(kept.Builds(), builds + 3);
    window.LCD.SetBounds(0, 0, window.LCD.Width() - 20, window.LCD.Height());
    screen.Redraw();
    EXPECT_EQ(kept.Builds(), builds + 4);
}

// In the real window the LCD shows, key by key, what a fresh stacking of
// the history shows: Enter extends the kept stack, other keys reuse it.
TEST(THistoryPicture, TheWindowsLCDShowsAFreshStackKeyByKey) {
    TScopedMessageRecorder recorder;
    TSystemStartEnvironment machine;
    const auto started = StartCalc(CopyDefaultSkin("histpic-window"), machine);
    TCalc& calc = *started;
    ASSERT_TRUE(calc.Started());
    auto* screen = static_cast<TCalcAlg*>(calc.Dispatcher().Screen(scAlg));
    ASSERT_EQ(calc.Dispatcher().CurrentScreen(), screen);
    screen->SetGraphics(true);
    TLCDDisplay& lcd = *calc.GetDisplay();
    const TCalcHistory& history = *screen->GetCalcParser()->GetHistory();
    const auto expectFresh = [&](const std::string& step) {
        SCOPED_TRACE(step);
        TBitmap fresh;
        fresh.Assign(&lcd.GetCanvasBitmap());
        const int top = lcd.UpRowSize() + 1;
        const int bottom =
            lcd.Height() - lcd.DownRowSize() - (lcd.InputBuffer().empty() ? 0 : lcd.CellHeight());
        fresh.Canvas()->Brush.SetColor(lcd.Color());
        fresh.Canvas()->FillRect(TRect(0, top, lcd.Width() + 1, bottom));
        const std::unique_ptr<TBitmap> picture = [&] {
            TQBitmapList shown;
            int height = 3;
            for (int i = 0; i < history.GetImages().Count() && height <= bottom - top; ++i) {
                shown.Add(history.GetImages().Get(i));
                height += history.GetImages().Get(i)->GetHeight() + 1;
            }
            return BitmapListToBitmap(&shown, lcd.Width() - 3, lcd.FontColor(), lcd.Color());
        }();
        if (picture) {
            const int rows = ShownRows(history.GetImages(), picture->Height(), bottom - top);
            fresh.Canvas()->CopyRect(
                TRect(1, bottom - rows, 1 + picture->Width(), bottom), picture->Canvas(),
                TRect(0, picture->Height() - rows, picture->Width(), picture->Height()));
        }
        ExpectSameBitmap(lcd.GetCanvasBitmap(), fresh);
    };
    for (int i = 0; i < 8; ++i) {
        lcd.SetInputBuffer(Lines[i % 6]);
        TypeKey(calc, Qt::Key_Enter, Qt::KeypadModifier, "\r");
        expectFresh("after entry " + std::to_string(i));
        TypeKey(calc, Qt::Key_7, Qt::KeypadModifier, "7");
        expectFresh("a digit after entry " + std::to_string(i));
        TypeKey(calc, Qt::Key_Backspace, Qt::NoModifier, "\b");
        expectFresh("the digit taken back after entry " + std::to_string(i));
    }
    EXPECT_EQ(history.EntryCount(), 8);
    EXPECT_GE(screen->GetHistoryPicture().Extensions(), 6);
}
