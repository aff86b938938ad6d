/*
 * Checks that open and save dialogs hand their options to the installed dialog service and return
 * its answer. With no service, each dialog comes back cancelled and keeps the caller's filter
 * index. A Windows filter string of description and pattern pairs becomes Qt name filters, and the
 * chosen filter maps back to a one-based index.
 */
#include "platform/FileDialogs.h"

#include <gtest/gtest.h>

namespace {

const AnsiString TextAndBitmap = "Text file (*.txt)|*.txt|Bitmap (*.bmp)|*.bmp";

} // namespace

TEST(FileDialogs, TheRecorderSeesWhatTheCodeAskedAndGivesItsAnswer) {
    TScopedFileDialogRecorder recorder;
    // This is the answer the recorder gives the dialogs that follow: accepted, this file and the
    // second filter.
    recorder.Answer = {true, "/home/u/out.bmp", 2};

    TFileDialogOptions save;
    save.Title = "Save the result";
    save.InitialDir = "/home/u";
    save.FileName = "out";
    save.Filter = TextAndBitmap;
    save.FilterIndex = 1;
    save.DefaultExt = "txt";
    const TFileDialogAnswer answer = SaveFileDialog(save);
    EXPECT_TRUE(answer.Accepted);
    EXPECT_EQ(answer.FileName, "/home/u/out.bmp");
    EXPECT_EQ(answer.FilterIndex, 2);

    TFileDialogOptions open;
    open.Title = "Open";
    open.Filter = TextAndBitmap;
    open.FilterIndex = 2;
    OpenFileDialog(open);

    ASSERT_EQ(recorder.Entries.size(), 2u);
    const TFileDialogRecorder::TEntry& first = recorder.Entries[0];
    EXPECT_EQ(first.Kind, TFileDialogRecorder::fdSave);
    EXPECT_EQ(first.Options.Title, "Save the result");
    EXPECT_EQ(first.Options.InitialDir, "/home/u");
    EXPECT_EQ(first.Options.FileName, "out");
    EXPECT_EQ(first.Options.Filter, TextAndBitmap);
    EXPECT_EQ(first.Options.FilterIndex, 1);
    EXPECT_EQ(first.Options.DefaultExt, "txt");
    EXPECT_TRUE(first.Options.OverwritePrompt) << "a save asks before replacing by default";
    EXPECT_EQ(recorder.Last()->Kind, TFileDialogRecorder::fdOpen);
    EXPECT_EQ(recorder.Last()->Options.FilterIndex, 2);
}

TEST(FileDialogs, WithoutAServiceEveryDialogIsCancelled) {
    TFileDialogService* previous = SetFileDialogService(nullptr);
    TFileDialogOptions options;
    options.FilterIndex = 2;
    for (const TFileDialogAnswer& answer : {OpenFileDialog(options), SaveFileDialog(options)}) {
        EXPECT_FALSE(answer.Accepted);
        EXPECT_EQ(answer.FileName, "");
        // The filter index comes back as it was given, 2, even though nothing was chosen.
        EXPECT_EQ(answer.FilterIndex, 2);
    }
    SetFileDialogService(previous);
}

TEST(FileDialogs, WindowsFiltersBecomeQtNameFilters) {
    struct Case {
        const char* Filter;
        std::vector<AnsiString> Expected;
    };
    // As the cases show, a pair's patterns are split on ';' and trimmed, with empty ones dropped,
    // then joined by spaces in parentheses after the description. They replace any parenthesised
    // part the description ends with. An empty description leaves the patterns bare, and a pair
    // with no pattern gets (*).
    const Case cases[] = {
        {"Text file (*.txt)|*.txt|Bitmap (*.bmp)|*.bmp", {"Text file (*.txt)", "Bitmap (*.bmp)"}},
        {"Pictures|*.bmp;*.png", {"Pictures (*.bmp *.png)"}},
        {"Pictures| *.bmp ; ;*.png ", {"Pictures (*.bmp *.png)"}},
        // "*.*" on Windows matches names without a dot as well.
        {"All files (*.*)|*.*", {"All files (*)"}},
        // The pair's patterns count, not what the description claims.
        {"Skin (*.ini)|*.csk", {"Skin (*.csk)"}},
        // A pair cut short keeps its place, so later indexes stay right.
        {"Skin (*.csk)|*.csk|Other", {"Skin (*.csk)", "Other (*)"}},
        {"|*.txt", {"*.txt"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilters(c.Filter), c.Expected) << c.Filter;
}

TEST(FileDialogs, TheChosenQtFilterGivesTheOneBasedIndexBack) {
    const std::vector<AnsiString> filters = QtNameFilters(TextAndBitmap + "|All (*.*)|*.*");
    EXPECT_EQ(NameFilterIndex(filters, "Text file (*.txt)"), 1);
    EXPECT_EQ(NameFilterIndex(filters, "Bitmap (*.bmp)"), 2);
    EXPECT_EQ(NameFilterIndex(filters, "All (*)"), 3);
    // A name that is not among the filters returns the fallback passed as the third argument.
    EXPECT_EQ(NameFilterIndex(filters, "Unknown (*.x)", 2), 2);
    EXPECT_EQ(NameFilterIndex({}, "", 1), 1);
}
