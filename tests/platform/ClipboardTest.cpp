#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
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

TEST(Clipboard, TheQtFormConvertsCodePage1250AtTheBoundary) {
    const auto service = CreateQtClipboardService();
    QClipboard* qt = QGuiApplication::clipboard();

    service->SetText("\xC8"
                     "aj \x80"
                     "5"); // "Čaj €5"
    EXPECT_EQ(qt->text(), QString::fromUtf8(u8"Čaj €5"));

    qt->setText(QString::fromUtf8(u8"Řez €"));
    EXPECT_EQ(service->GetText(), "\xD8"
                                  "ez \x80");
    // A character outside the code page becomes "?".
    qt->setText(QString::fromUtf8(u8"a\u2713b\u4E2D"));
    EXPECT_EQ(service->GetText(), "a?b?");
    qt->clear();
    EXPECT_EQ(service->GetText(), "");
}
