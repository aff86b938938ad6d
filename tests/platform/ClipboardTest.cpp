/*
 * Checks that clipboard reads and writes go to the installed service. A scoped recorder stands in
 * as that service, counting reads and keeping each written text, and with no service the text is
 * kept inside the process.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

TEST(Clipboard, TheRecorderSeesTextBothWays) {
    TScopedClipboardRecorder recorder;
    recorder.Text = "12.5";
    EXPECT_EQ(ClipboardText(), "12.5");
    EXPECT_EQ(recorder.Reads, 1);

    SetClipboardText("3\x9Ax"); // code page 1250 bytes pass as they stand
    SetClipboardText("");
    EXPECT_EQ(recorder.Writes, (std::vector<AnsiString>{"3\x9Ax", ""}));
    EXPECT_EQ(ClipboardText(), "");
}

TEST(Clipboard, WithoutAServiceTheTextStaysInTheProcess) {
    TClipboardService* previous = SetClipboardService(nullptr);
    SetClipboardText("in the process");
    EXPECT_EQ(ClipboardText(), "in the process");
    SetClipboardService(previous);
}
