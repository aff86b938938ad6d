/*
 * Tests the string, number, code page, locale, dialog and floating-point helpers. String positions
 * count from 1, and indexes out of range are clamped instead of failing. Case mapping and UTF-8
 * conversion both go through the single-byte code page table, and a character the table lacks
 * becomes '?'. FloatChecked turns a raised floating-point flag into a typed math exception, and
 * TFloatRun postpones those checks to the end of a block.
 */
#include "platform/SysUtils.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FloatGuard.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cfenv>

#include <cmath>

TEST(SysUtils, PositionsCountFromOne) {
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    // An empty needle is reported as not found (0), not as found at 1.
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abc", 3, 10), "c");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    // A start of 0 is treated as 1, and a negative count gives an empty result.
    EXPECT_EQ(Copy("abc", 0, 2), "ab");
    EXPECT_EQ(Copy("abc", 1, -1), "");
    AnsiString s = "ab-developcd";
    // This removes the 8 characters "-develop" that start at position 3, which leaves "ab" + "cd".
    Delete(s, 3, 8);
    EXPECT_EQ(s, "abcd");
    // A start past the end leaves the string unchanged.
    Delete(s, 9, 1);
    EXPECT_EQ(s, "abcd");
    Insert("XY", s, 3);
    EXPECT_EQ(s, "abXYcd");
    // An insert position past the end appends the text.
    Insert("!", s, 100);
    EXPECT_EQ(s, "abXYcd!");
}

TEST(SysUtils, TrimRemovesBlanksAndControlCharacters) {
    // The control character \x01 is trimmed just as blanks are, while the inner space stays.
    EXPECT_EQ(Trim(" \t\r\n x y \x01"), "x y");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("\xA0x"), "\xA0x"); // a no-break space is no blank here
}

TEST(SysUtils, CaseFollowsTheCodePageTable) {
    EXPECT_EQ(UpperCase("abc xyz 09"), "ABC XYZ 09");
    EXPECT_EQ(UpperCase(Utf8ToAnsi("zażółć gęślą jaźń")), Utf8ToAnsi("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    EXPECT_EQ(LowerCase(Utf8ToAnsi("ŠŤŽĽ")), Utf8ToAnsi("šťžľ"));
    // A character with no counterpart in the table keeps its case in both directions.
    EXPECT_EQ(UpperCase(Utf8ToAnsi("÷ß")), Utf8ToAnsi("÷ß"));
    EXPECT_EQ(LowerCase(Utf8ToAnsi("×")), Utf8ToAnsi("×"));
    EXPECT_TRUE(SameText("Main", "mAIN"));
    // The comparison ignores case: "abc" sorts before "ABD" by its third letter, and "abcd" sorts
    // after "ABC" because it is longer with an equal prefix.
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
}

TEST(SysUtils, IntegersAndFormat) {
    EXPECT_EQ(IntToStr(-42), "-42");
    // Surrounding blanks and a plus sign are accepted, and leading zeros still read as decimal.
    EXPECT_EQ(StrToInt(" +065 "), 65);
    // The minimum int is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // an int.
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    // One past the int maximum, a hex prefix and an empty string all give the default 7, whereas
    // StrToInt throws on bad input.
    EXPECT_EQ(StrToIntDef("2147483648", 7), 7);
    EXPECT_EQ(StrToIntDef("0x10", 7), 7);
    EXPECT_EQ(StrToIntDef("", 7), 7);
    EXPECT_THROW(StrToInt("1a"), Exception);
    // The format is printf-style, so %X prints 255 as FF.
    EXPECT_EQ(Format("#%Xh", 255u), "#FFh");
    EXPECT_EQ(Format("%s=%d", "a", 3), "a=3");
}

TEST(CodePage, RoundTripsEveryAssignedByte) {
    // Byte 0 and bytes whose table entry is 0 are skipped, since they have no character to convert
    // back.
    for (int b = 1; b < 256; ++b) {
        const AnsiString one(1, static_cast<char>(b));
        if (AnsiCharToUnicode(static_cast<unsigned char>(b)) == 0) continue;
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one)), one) << b;
    }
    EXPECT_EQ(AnsiToUtf8("\xB9\xE6"), "ąć");
    EXPECT_EQ(Utf8ToAnsi("€ ł"), "\x80 \xB3");
    // Each character outside the code page, and the invalid UTF-8 byte \xFF, becomes a single '?'.
    EXPECT_EQ(Utf8ToAnsi("日本"), "??");
    EXPECT_EQ(Utf8ToAnsi("a\xFF"
                         "b"),
              "a?b");
}

TEST(Locale, DecimalSeparatorCanBeChosen) {
    SetUserDecimalSeparator(",");
    EXPECT_EQ(UserDecimalSeparator(), ",");
    // An empty choice never leaves the separator empty.
    SetUserDecimalSeparator("");
    EXPECT_FALSE(UserDecimalSeparator().empty());
}

TEST(Dialogs, RecorderTakesEveryCall) {
    // The recorder keeps message boxes, messages, beeps and sleeps, four entries here, and Answer
    // is what MessageBox returns.
    TScopedMessageRecorder recorder;
    recorder.Answer = IDNO;
    EXPECT_EQ(MessageBox("text", "Error!", MB_ICONERROR), IDNO);
    ShowMessage("plain");
    Beep(1500, 30);
    Sleep(50);
    ASSERT_EQ(recorder.Entries.size(), 4u);
    EXPECT_EQ(recorder.Last(TMessageRecorder::rkMessageBox)->Caption, "Error!");
    EXPECT_EQ(recorder.Last(TMessageRecorder::rkMessageBox)->Flags, unsigned(MB_ICONERROR));
    // For a beep, the frequency is stored in Flags and the length in Duration.
    EXPECT_EQ(recorder.Last(TMessageRecorder::rkBeep)->Flags, 1500u);
    EXPECT_EQ(recorder.Last(TMessageRecorder::rkBeep)->Duration, 30u);
    EXPECT_EQ(recorder.Messages(), (std::vector<AnsiString>{"text", "plain"}));
}

// Volatile stops the compiler from folding these operations, so they run, and raise their flags,
// at run time.
static volatile double gZero = 0.0;
static volatile double gHuge = 1e308;

TEST(FloatGuard, RaisesTheMathErrorOfTheFlag) {
    EXPECT_THROW(FloatChecked([] { return 1.0 / gZero; }), EZeroDivide);
    EXPECT_THROW(FloatChecked([] { return gHuge * 10.0; }), EOverflow);
    EXPECT_THROW(FloatChecked([] { return std::sqrt(-1.0 - gZero); }), EInvalidOp);
    EXPECT_DOUBLE_EQ(FloatChecked([] { return 1.0 / (gZero + 4.0); }), 0.25);
    try {
        FloatChecked([] { return 1.0 / gZero; });
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
}

// One guard for a run of operations: no operation raises inside it, the run
// tells that a flag was raised, and afterwards each operation guards itself
// again with the flags as they were before the run.
TEST(FloatGuard, ARunChecksTheFlagsOnceAtItsEnd) {
    {
        TFloatRun run;
        EXPECT_TRUE(run.Clean());
        EXPECT_DOUBLE_EQ(FloatChecked([] { return 1.0 / (gZero + 4.0); }), 0.25);
        EXPECT_TRUE(run.Clean());
        // Inside a run, the overflow does not throw; it only marks the run as not clean.
        EXPECT_NO_THROW(FloatChecked([] { return gHuge * 10.0; }));
        EXPECT_FALSE(run.Clean());
    }
    // When the run ends, the flags are back as they were before it, so the overflow no longer
    // shows.
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_THROW(FloatChecked([] { return 1.0 / gZero; }), EZeroDivide);
    // A run inside a run leaves its flags to the outer one.
    {
        TFloatRun outer;
        {
            TFloatRun inner;
            FloatChecked([] { return std::sqrt(-1.0 - gZero); });
            EXPECT_FALSE(inner.Clean());
        }
        // The outer run stays active after the inner one ends, and the inner run's
        // invalid-operation flag is left to the outer run, which makes it not clean.
        EXPECT_TRUE(TFloatRun::Active());
        EXPECT_FALSE(outer.Clean());
    }
    EXPECT_FALSE(TFloatRun::Active());
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
}
