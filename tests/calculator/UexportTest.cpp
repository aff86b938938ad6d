// The exports' pictures, text and formats, without their dialogs.

#include "calculator/Uexport.h"

#include "calculator/Ucalchist.h"
#include "calculator/Uparser.h"
#include "platform/Classes.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FileIO.h"
#include "tests/TestSupport.h"
#include "tests/calculator/FakeCalcWindow.h"
#include "values/uQBitmap.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Paper and ink play the LCD's two skin colours; each exported picture is expected to turn them
// into white and black.
constexpr TColor kPaper = RGB(200, 220, 150);
constexpr TColor kInk = RGB(20, 40, 60);

// Opening for reading succeeds only for a file that exists and can be read, so the failed-save
// cases use this to see whether any file was left behind.
bool Exists(const std::string& path) {
    return std::ifstream(path).good();
}

// The LCD is filled with paper and gets three pixels in a row at (10,10): ink, black and an
// unrelated colour, so each recolouring rule is checked once.
TEST(Export, ScreenshotFrameCornersAndRecolouring) {
    TBitmap lcd(100, 40);
    TCanvas* c = lcd.Canvas();
    c->Brush.SetColor(kPaper);
    c->FillRect(TRect(0, 0, 100, 40));
    lcd.SetPixels(10, 10, kInk);
    lcd.SetPixels(11, 10, clBlack);
    lcd.SetPixels(12, 10, RGB(1, 2, 3));
    // Only the ink colour is passed in, yet the paper fill must still come out white, like the
    // unrelated colour.
    const std::unique_ptr<TBitmap> shot = ScreenshotBitmap(lcd, kInk);
    // Two pixels are added on each side, a black frame line and a white ring, so 100 x 40 becomes
    // 104 x 44 and LCD pixel (10,10) lands at (12,12).
    ASSERT_EQ(shot->Width(), 104);
    ASSERT_EQ(shot->Height(), 44);
    // The cut corners are no part of the frame.
    for (const TPoint p : {TPoint(0, 0), TPoint(103, 0), TPoint(0, 43), TPoint(103, 43)})
        EXPECT_EQ(shot->Pixels(p.x, p.y), clWhite) << p.x << "," << p.y;
    // The frame's edges, and the white ring between frame and LCD.
    for (const TPoint p : {TPoint(0, 1), TPoint(0, 42), TPoint(1, 0), TPoint(102, 0),
                           TPoint(103, 1), TPoint(103, 42), TPoint(1, 43), TPoint(102, 43)})
        EXPECT_EQ(shot->Pixels(p.x, p.y), clBlack) << p.x << "," << p.y;
    // (1,1) and (102,42) lie on the white ring just inside the frame.
    EXPECT_EQ(shot->Pixels(1, 1), clWhite);
    EXPECT_EQ(shot->Pixels(102, 42), clWhite);
    // Paper white; ink and black black; any other colour white.
    EXPECT_EQ(shot->Pixels(2, 2), clWhite);
    // LCD pixels 10, 11 and 12 of row 10, shifted by the two-pixel border.
    EXPECT_EQ(shot->Pixels(12, 12), clBlack);
    EXPECT_EQ(shot->Pixels(13, 12), clBlack);
    EXPECT_EQ(shot->Pixels(14, 12), clWhite);
}

TEST(Export, TapeTextOldestFirstWithGlyphNames) {
    TStringList lines;
    // Newest first: result, expression of entry 0, then of entry 1.
    lines.Add("3");
    // The literal is split so the hex escape ends before the digit; written as one literal, the 9
    // would be read as part of the escape.
    lines.Add("\x83"
              "9");
    lines.Add("4\xB2");
    lines.Add("2\xB2+\x87-\x84-\x85");
    // Lines are read in pairs of result then expression, newest pair first, and written oldest
    // first as expression, " = ", result and CRLF. Glyph bytes in expressions turn into names,
    // while the result text is copied as it stands. An empty list gives an empty string.
    EXPECT_EQ(TapeText(lines), "2^2+PI-IntS-Sum = 4\xB2\r\nSqrt9 = 3\r\n");
    EXPECT_EQ(TapeText(TStringList()), "");
}

TEST(Export, TheChosenFilterOrTypedExtensionDecidesTheFormat) {
    // Filter indexes are 1-based into this list: 1 is text, 2 bitmap, 3 metafile.
    const std::vector<TExportFilter> filters = {
        {efText, ".txt"}, {efBitmap, ".bmp"}, {efMetafile, ".wmf"}};
    struct TRow {
        const char* Name;
        int Filter;
        TExportFormat Format;
        const char* File;
    } rows[] = {
        {"/t/tape", 1, efText, "/t/tape.txt"},         {"/t/tape", 3, efMetafile, "/t/tape.wmf"},
        {"/t/shot.wmf", 2, efMetafile, "/t/shot.wmf"}, {"/t/shot.BMP", 1, efBitmap, "/t/shot.BMP"},
        {"/t/my.notes", 1, efText, "/t/my.notes.txt"}, {"/t.d/tape", 2, efBitmap, "/t.d/tape.bmp"},
        {"/t/tape", 0, efText, "/t/tape.txt"},
    };
    // A known extension typed by the user wins over the chosen filter and the name is kept,
    // matched without regard to case (.BMP). An unknown extension such as .notes gets the filter's
    // extension added. A dot in a folder name is no extension, and filter index 0 here yields
    // text.
    for (const TRow& r : rows) {
        const TExportTarget t = ChooseExportTarget(r.Name, r.Filter, filters);
        EXPECT_EQ(t.Format, r.Format) << r.Name;
        EXPECT_EQ(t.FileName, r.File) << r.Name;
    }
}

// Builds one tape piece: a filled bitmap with a single ink pixel at (1,1), wrapped in a TQBitmap
// and given its alignment.
std::unique_ptr<TQBitmap> Piece(int width, int height, TColor fill, TAlignment align) {
    TBitmap b(width, height);
    b.Canvas()->Brush.SetColor(fill);
    b.Canvas()->FillRect(TRect(0, 0, width, height));
    b.SetPixels(1, 1, kInk);
    auto piece = std::make_unique<TQBitmap>(&b, moSingle, 0, 0);
    piece->SetAlign(align);
    return piece;
}

TEST(Export, TapePictureInBlackAndWhite) {
    TQBitmapList pictures;
    // An empty list has no picture to give, so the result is nullptr rather than a blank bitmap.
    EXPECT_EQ(TapeBitmap(pictures, 100, kPaper, kInk), nullptr);
    pictures.Insert(-1, Piece(20, 8, kPaper, taRightJustify));
    pictures.Insert(-1, Piece(30, 8, kPaper, taLeftJustify));
    // The requested width of 97 is kept exactly, whatever the pieces' own widths, and every pixel
    // must end up pure white or pure black.
    const std::unique_ptr<TBitmap> tape = TapeBitmap(pictures, 97, kPaper, kInk);
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(tape->Width(), 97);
    for (int y = 0; y < tape->Height(); ++y)
        for (int x = 0; x < tape->Width(); ++x) {
            const TColor p = tape->Pixels(x, y);
            ASSERT_TRUE(p == clWhite || p == clBlack) << x << "," << y;
        }
}

TEST(Export, PicturesAreWrittenWholeOrNotAtAll) {
    // Each test writes into its own scratch folder, so the file checks see only what that test
    // wrote.
    const std::string dir = ScratchDir("export");
    TBitmap picture(30, 10);
    const std::string bmp = dir + "/shot.bmp", wmf = dir + "/shot.wmf";
    SavePicture(picture, efBitmap, bmp);
    SavePicture(picture, efMetafile, wmf);
    // Only the leading bytes are checked: BM for a Windows bitmap, and the four bytes the metafile
    // is expected to start with.
    EXPECT_EQ(FileBytes(bmp).substr(0, 2), "BM");
    EXPECT_EQ(FileBytes(wmf).substr(0, 4), "\xD7\xCD\xC6\x9A");
    // Wider than the metafile's 16-bit coordinates: an error, no file.
    TBitmap wide(40000, 1);
    const std::string tooWide = dir + "/wide.wmf";
    EXPECT_THROW(SavePicture(wide, efMetafile, tooWide), Exception);
    // The throw must leave no file at all, not even a truncated one.
    EXPECT_FALSE(Exists(tooWide));
    // A folder that does not exist makes the bitmap save throw as well.
    EXPECT_THROW(SavePicture(picture, efBitmap, dir + "/no/such/folder/shot.bmp"), Exception);
}

// An independent reader, libwmf's converter, sees the tape's own picture.
TEST(Export, ATapeMetafileReadsBackAsItsBitmap) {
    const std::string dir = ScratchDir("export-wmf");
    TQBitmapList pictures;
    pictures.Insert(-1, Piece(20, 8, kPaper, taRightJustify));
    pictures.Insert(-1, Piece(30, 8, kPaper, taLeftJustify));
    // The same two pieces as above, at width 60, give a black-and-white picture whose every pixel
    // can be compared.
    const std::unique_ptr<TBitmap> tape = TapeBitmap(pictures, 60, kPaper, kInk);
    ASSERT_NE(tape, nullptr);
    SavePicture(*tape, efMetafile, dir + "/tape.wmf");
    TMetafileReadBack frame;
    TBitmap read;
    std::string why;
    // ReadMetafileBack returns the picture frame's size and the rendered pixels, or false with a
    // reason. VQ_NEED_PROGRAM is told whether the reason was the missing wmf2svg, and any other
    // reason fails the test.
    if (!ReadMetafileBack(dir + "/tape.wmf", frame, read, why)) {
        VQ_NEED_PROGRAM(why != "no wmf2svg", "wmf2svg (libwmf-bin)");
        FAIL() << why;
    }
    // Both the frame size and every pixel must match the bitmap that was written.
    EXPECT_EQ(frame.Width, tape->Width());
    EXPECT_EQ(frame.Height, tape->Height());
    ASSERT_EQ(read.Width(), tape->Width());
    ASSERT_EQ(read.Height(), tape->Height());
    for (int y = 0; y < read.Height(); ++y)
        for (int x = 0; x < read.Width(); ++x)
            ASSERT_EQ(read.Pixels(x, y), tape->Pixels(x, y)) << x << "," << y;
}

// The dialogs: what was asked, and what was written where.
struct TExportRig {
    TExportRig() : Dir(ScratchDir("export-dialogs")) {}
    // Sets the recorded file dialog's next reply: accepted, a name inside the scratch folder, and
    // a 1-based filter index.
    void Answer(const std::string& name, int filter) {
        Dialogs.Answer.Accepted = true;
        Dialogs.Answer.FileName = Dir + "/" + name;
        Dialogs.Answer.FilterIndex = filter;
    }
    // While the rig lives, these scoped recorders capture the file dialogs asked and the message
    // boxes shown.
    TScopedFileDialogRecorder Dialogs;
    TScopedMessageRecorder Messages;
    TFakeCalcWindow Window;
    std::string Dir;
};

TEST(Export, TheScreenshotDialogAndItsFormats) {
    TExportRig rig;
    // Filter 2 of the screenshot dialog is the metafile, so the bare name gets .wmf added.
    rig.Answer("shot", 2);
    SaveScreenshot(rig.Window.LCD);
    ASSERT_NE(rig.Dialogs.Last(), nullptr);
    EXPECT_EQ(rig.Dialogs.Last()->Kind, TFileDialogRecorder::fdSave);
    EXPECT_EQ(rig.Dialogs.Last()->Options.Title, "Save screenshot as");
    EXPECT_EQ(rig.Dialogs.Last()->Options.Filter,
              "Windows Bitmap File|*.bmp|Windows MetaFile|*.wmf");
    EXPECT_TRUE(rig.Dialogs.Last()->Options.OverwritePrompt);
    EXPECT_EQ(FileBytes(rig.Dir + "/shot.wmf").substr(0, 4), "\xD7\xCD\xC6\x9A");
    rig.Answer("shot.bmp", 2); // the typed extension decides
    SaveScreenshot(rig.Window.LCD);
    EXPECT_EQ(FileBytes(rig.Dir + "/shot.bmp").substr(0, 2), "BM");
    // A refused dialog writes nothing and shows no message.
    rig.Dialogs.Answer.Accepted = false;
    SaveScreenshot(rig.Window.LCD);
    EXPECT_TRUE(rig.Messages.Messages().empty());
}

TEST(Export, TheTapeDialogAndItsFormats) {
    TExportRig rig;
    TCalcParser parser;
    // Two entries: the text lists 2+3 first, and the glyph in the second line is written as ^2.
    parser.Evaluate("2+3");
    parser.Evaluate("2\xB2");
    rig.Answer("tape", 1);
    SaveTape(rig.Window.LCD, parser.GetHistory());
    EXPECT_EQ(rig.Dialogs.Last()->Options.Title, "Save tape as");
    EXPECT_EQ(rig.Dialogs.Last()->Options.Filter,
              "Text File|*.txt|Windows Bitmap File|*.bmp|Window MetaFile|*.wmf");
    EXPECT_EQ(FileBytes(rig.Dir + "/tape.txt"), "2+3 = 5\r\n2^2 = 4\r\n");
    // Filter 2 here is the bitmap, since the tape dialog lists text first.
    rig.Answer("tape", 2);
    SaveTape(rig.Window.LCD, parser.GetHistory());
    EXPECT_EQ(FileBytes(rig.Dir + "/tape.bmp").substr(0, 2), "BM");
    EXPECT_TRUE(rig.Messages.Messages().empty());
}

TEST(Export, AnEmptyTapeOrAFailedWriteSaysSoAndLeavesNoFile) {
    TExportRig rig;
    TCalcParser parser;
    // With no entry, the tape is refused with one message box and no file is created.
    rig.Answer("empty", 1);
    SaveTape(rig.Window.LCD, parser.GetHistory());
    EXPECT_FALSE(Exists(rig.Dir + "/empty.txt"));
    EXPECT_EQ(rig.Messages.Count(TMessageRecorder::rkMessageBox), 1);

    parser.Evaluate("1+1");
    // Messages are cleared between cases, so each count covers a single save.
    rig.Messages.Clear();
    // The name points into a folder that does not exist, so the write fails and is reported with
    // the error icon.
    rig.Answer("no/such/folder/tape", 1);
    SaveTape(rig.Window.LCD, parser.GetHistory());
    ASSERT_EQ(rig.Messages.Count(TMessageRecorder::rkMessageBox), 1);
    EXPECT_EQ(rig.Messages.Last(TMessageRecorder::rkMessageBox)->Flags, unsigned(MB_ICONERROR));
    rig.Messages.Clear();
    // The screenshot's failed write is reported the same way, as one message box.
    rig.Answer("no/such/folder/shot", 1);
    SaveScreenshot(rig.Window.LCD);
    EXPECT_EQ(rig.Messages.Count(TMessageRecorder::rkMessageBox), 1);
}

} // namespace
