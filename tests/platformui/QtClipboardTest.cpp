/*
 * Checks that the Qt clipboard service converts between code-page bytes and Qt's Unicode text in
 * both directions. A character without a code-page form reads as "?", and an empty clipboard reads
 * as an empty string.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <gtest/gtest.h>

TEST(Clipboard, TheQtFormConvertsCodePage1250AtTheBoundary) {
    const auto service = CreateQtClipboardService();
    QClipboard* qt = QGuiApplication::clipboard();

    // The literal is split so each hex escape ends where meant: written as one string, the
    // following "a" and "5" would be read as more hex digits of the escapes.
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
