#include "calculator/Ucalchist.h"

#include "calculator/Uparser.h"
#include "formula/MathParser.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A history of the given lines, oldest first.
struct THistoryRig {
    explicit THistoryRig(std::vector<const char*> lines) {
        for (const char* line : lines) {
            Parser.Evaluate(line);
            EXPECT_FALSE(Parser.HasError()) << line << ": " << Parser.ErrorText();
        }
    }
    TCalcHistory& History() { return *Parser.GetHistory(); }
    std::vector<uint8_t> Saved() {
        TMemoryByteStream stream;
        EXPECT_EQ(History().Save(&stream), mosOk);
        return stream.Bytes();
    }
    TScopedMessageRecorder Recorder;
    TCalcParser Parser;
};

void ExpectSamePicture(const TQBitmap& a, const TQBitmap& b) {
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_EQ(a.X(), b.X());
    EXPECT_EQ(a.Y(), b.Y());
    EXPECT_EQ(a.Align(), b.Align());
    for (int y = 0; y < a.GetHeight(); ++y)
        ASSERT_EQ(std::memcmp(a.Bitmap()->ScanLine(y), b.Bitmap()->ScanLine(y),
                              sizeof(TColor) * size_t(a.GetWidth())),
                  0)
            << "row " << y;
}

void ExpectSameHistory(const TCalcHistory& a, const TCalcHistory& b) {
    ASSERT_EQ(a.EntryCount(), b.EntryCount());
    for (int i = 0; i < a.GetStrings().Count(); ++i)
        EXPECT_EQ(a.GetStrings()[i], b.GetStrings()[i]) << "line " << i;
    for (int k = 0; k < a.EntryCount(); ++k)
        EXPECT_EQ(a.GetResults().Get(k)->GetString(), b.GetResults().Get(k)->GetString());
    for (int i = 0; i < a.GetImages().Count(); ++i)
        ExpectSamePicture(*a.GetImages().Get(i), *b.GetImages().Get(i));
}

TEST(TCalcHistory, DeleteRemovesTheWholeEntryOfALine) {
    const struct {
        int Line;
        std::vector<const char*> Left; // the typed lines left, newest first
    } cases[] = {
        {3, {"3", "1"}}, {2, {"3", "1"}},       {0, {"2", "1"}},
        {5, {"3", "2"}}, {-1, {"3", "2", "1"}}, {6, {"3", "2", "1"}},
    };
    for (const auto& c : cases) {
        THistoryRig rig({"1", "2", "3"});
        rig.History().Delete(c.Line);
        ASSERT_EQ(rig.History().EntryCount(), int(c.Left.size())) << c.Line;
        ASSERT_EQ(rig.History().GetImages().Count(), 2 * int(c.Left.size())) << c.Line;
        for (size_t k = 0; k < c.Left.size(); ++k) {
            EXPECT_EQ(rig.History().GetStrings()[2 * int(k) + 1], AnsiString(c.Left[k])) << c.Line;
            EXPECT_EQ(rig.History().GetResults().Get(int(k))->GetString(), AnsiString(c.Left[k]));
        }
    }
}

TEST(TCalcHistory, KeepsTheNewestEntriesOnly) {
    THistoryRig rig({});
    for (int i = 1; i <= TCalcHistory::MaxEntries + 5; ++i)
        rig.Parser.Evaluate(IntToStr(i));
    EXPECT_EQ(rig.History().EntryCount(), TCalcHistory::MaxEntries);
    EXPECT_EQ(rig.History().GetStrings().Count(), 2 * TCalcHistory::MaxEntries);
    EXPECT_EQ(rig.History().GetImages().Count(), 2 * TCalcHistory::MaxEntries);
    EXPECT_EQ(rig.History().GetStrings()[1], IntToStr(TCalcHistory::MaxEntries + 5));
    EXPECT_EQ(rig.History().GetStrings()[2 * TCalcHistory::MaxEntries - 1], AnsiString("6"));
}

TEST(TCalcHistory, AMissingPictureIsStoredEmpty) {
    // Texts and pictures stay paired whatever the pictures were.
    TCalcHistory history;
    TMathSingle result(TQComplex(2, 0));
    history.Add(&result, 6, nullptr, nullptr, "1+1");
    ASSERT_EQ(history.EntryCount(), 1);
    ASSERT_EQ(history.GetImages().Count(), 2);
    EXPECT_EQ(history.GetImages().Get(0)->GetWidth(), 0);
    EXPECT_EQ(history.GetImages().Get(0)->Align(), taRightJustify);
    EXPECT_EQ(history.GetImages().Get(1)->Align(), taLeftJustify);
    history.Add(nullptr, 6, nullptr, nullptr, "x");
    EXPECT_EQ(history.EntryCount(), 1);
    TMemoryByteStream stream;
    EXPECT_EQ(history.Save(&stream), mosOk);
    // Found by fuzzing: an empty picture is drawn again at load, from the
    // result and the typed line (a fuzz target then lacked the text it needs).
    THistoryRig loaded({});
    TMemoryByteStream back(stream.Bytes());
    EXPECT_EQ(loaded.History().Load(&back), mosOk);
    ASSERT_EQ(loaded.History().EntryCount(), 1);
    EXPECT_GT(loaded.History().GetImages().Get(0)->GetWidth(), 0);
    EXPECT_GT(loaded.History().GetImages().Get(1)->GetWidth(), 0);
}

TEST(TCalcHistory, AResultThatCannotBeDrawnAgainComesBackAsText) {
    // Found by fuzzing: a NaN read from a file without its picture raised the math
    // error out of the load when its picture was drawn again.
    TCalcHistory history;
    TMathSingle result(TQComplex(std::numeric_limits<double>::signaling_NaN(), 0));
    history.Add(&result, 6, nullptr, nullptr, "x");
    TMemoryByteStream stream;
    ASSERT_EQ(history.Save(&stream), mosOk);
    THistoryRig loaded({});
    TMemoryByteStream back(stream.Bytes());
    EXPECT_EQ(loaded.History().Load(&back), mosOk);
    ASSERT_EQ(loaded.History().EntryCount(), 1);
    EXPECT_GT(loaded.History().GetImages().Get(0)->GetWidth(), 0);
}

TEST(TCalcHistory, AResultThatCannotBeRoundedShowsItsText) {
    // Rounding a part that is no number raises; a loaded record may hold one.
    TCalcHistory history;
    TMathSingle result(TQComplex(std::numeric_limits<double>::signaling_NaN(), 0));
    history.Add(&result, 6, nullptr, nullptr, "x");
    ASSERT_EQ(history.EntryCount(), 1);
    EXPECT_EQ(history.GetStrings()[0], result.GetString());
    history.Reround(3);
    EXPECT_EQ(history.GetStrings()[0], result.GetString());
}

TEST(TCalcHistory, SaveAndLoadGiveTheSameEntries) {
    // Kinds of picture with ink near their corners: none is drawn again.
    THistoryRig rig({"1/3", "[1,2]*2", "\"text\"", "[[1,2],[3,4]]", "Sqrt(2)/3", "2^(1/2)",
                     "(1+2)*(3-4)", "{1;2i}*{3;-4i}", "12!/(5!*7!)", "-1"});
    const std::vector<uint8_t> bytes = rig.Saved();
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 7), "History");

    THistoryRig loaded({});
    TMemoryByteStream stream(bytes);
    EXPECT_EQ(loaded.History().Load(&stream), mosOk);
    EXPECT_EQ(stream.Remaining(), 0);
    ExpectSameHistory(rig.History(), loaded.History());
    // Pictures read in place save again byte for byte.
    EXPECT_EQ(loaded.Saved(), bytes);
}

TEST(TCalcHistory, AnEmptyHistoryIsElevenBytes) {
    THistoryRig rig({});
    const std::vector<uint8_t> bytes = rig.Saved();
    EXPECT_EQ(bytes, std::vector<uint8_t>({'H', 'i', 's', 't', 'o', 'r', 'y', 0, 0, 0, 0}));
}

TEST(TCalcHistory, LoadedTextsTakeThePrecisionSetAfterTheLoad) {
    THistoryRig rig({"1/3"});
    const std::vector<uint8_t> bytes = rig.Saved();
    THistoryRig loaded({});
    TMemoryByteStream stream(bytes);
    ASSERT_EQ(loaded.History().Load(&stream), mosOk);
    EXPECT_EQ(loaded.History().GetStrings()[0], AnsiString("0.333333"));
    // The start settings apply after the state file: their precision wins.
    loaded.Parser.SetPrecision(2);
    EXPECT_EQ(loaded.History().GetStrings()[0], AnsiString("0.33"));
    // Later precision changes leave earlier texts as they were shown.
    loaded.Parser.SetPrecision(4);
    EXPECT_EQ(loaded.History().GetStrings()[0], AnsiString("0.33"));
}

TEST(TCalcHistory, EveryShortWriteIsReported) {
    THistoryRig rig({"1+1", "2*3"});
    const size_t full = rig.Saved().size();
    for (size_t limit = 0; limit < full; ++limit) {
        TMemoryByteStream stream;
        stream.SetSizeLimit(limit);
        EXPECT_NE(rig.History().Save(&stream), mosOk) << "limit " << limit;
    }
    EXPECT_EQ(rig.History().Save(nullptr), mosNoStream);
}

TEST(TCalcHistory, EveryPrefixOfABlockLoadsTheEntriesItHolds) {
    THistoryRig rig({"1+1", "2*3", "[1,2]"});
    const std::vector<uint8_t> bytes = rig.Saved();
    int last = 0;
    for (size_t n = 0; n < bytes.size(); ++n) {
        TCalcHistory loaded;
        TMemoryByteStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
        const int code = loaded.Load(&stream);
        const int count = loaded.EntryCount();
        EXPECT_TRUE(code == mosOk || code == chsBadBlock || code == chsBadEntry) << n;
        EXPECT_LT(count, 3) << n;
        EXPECT_GE(count, last) << n;
        last = count;
        // What was read is the oldest entries, whole.
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(loaded.GetStrings()[2 * (count - 1 - k) + 1],
                      rig.History().GetStrings()[2 * (2 - k) + 1]);
    }
    EXPECT_EQ(last, 2);
}

// The offsets inside a block of one entry "1" (result record, line, two
// pictures) to damage.
struct TOneEntry {
    std::vector<uint8_t> Bytes;
    size_t Line;    // the line's length field
    size_t Picture; // the formula picture's record
};

TOneEntry OneEntryBlock() {
    THistoryRig rig({"1"});
    TOneEntry block{rig.Saved(), 0, 0};
    TMemoryByteStream record;
    rig.History().GetResults().Get(0)->Save(&record);
    block.Line = 11 + record.Bytes().size();
    block.Picture = block.Line + 4 + 2;
    return block;
}

void Put(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    std::vector<uint8_t> le;
    PutInt32LE(le, value);
    std::copy(le.begin(), le.end(), bytes.begin() + std::ptrdiff_t(at));
}

TEST(TCalcHistory, DamagedBlocksStopTheLoad) {
    const TOneEntry block = OneEntryBlock();
    ASSERT_EQ(GetInt32LE(block.Bytes.data() + block.Line), 2);
    const struct {
        const char* Damage;
        size_t At;
        int32_t Value;
        int Code;
    } cases[] = {
        {"count far beyond the entries", 7, 0x7FFFFFFF, 11},
        {"negative count", 7, -5, 0},
        {"line longer than the block", block.Line, 0x7FFFFFF0, 11},
        {"negative line length", block.Line, -1, 11},
        {"pixel count beyond the block", block.Picture, 0x40000000, 11},
        {"pixel count not width x height", block.Picture, 3, 11},
        {"negative width", block.Picture + 12, -1, 11},
        {"picture wider than any LCD", block.Picture + 12, 0x10000, 11},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = block.Bytes;
        Put(bytes, c.At, c.Value);
        THistoryRig loaded({});
        TMemoryByteStream stream(bytes);
        EXPECT_EQ(loaded.History().Load(&stream), c.Code) << c.Damage;
        // A damaged entry adds nothing.
        const bool whole = c.Value == 0x7FFFFFFF;
        EXPECT_EQ(loaded.History().EntryCount(), whole ? 1 : 0) << c.Damage;
    }
    // Found by fuzzing: a picture 0 pixels wide and 2^29 rows tall held no
    // pixel, passed every check and took half a minute to walk.
    std::vector<uint8_t> tall = block.Bytes;
    Put(tall, block.Picture, 0);
    Put(tall, block.Picture + 12, 0);
    Put(tall, block.Picture + 16, 1 << 29);
    THistoryRig tallLoaded({});
    TMemoryByteStream tallStream(tall);
    EXPECT_EQ(tallLoaded.History().Load(&tallStream), chsBadEntry);
    EXPECT_EQ(tallLoaded.History().EntryCount(), 0);

    std::vector<uint8_t> wrong = block.Bytes;
    wrong[0] = 'h';
    TCalcHistory history;
    TMemoryByteStream stream(wrong);
    EXPECT_EQ(history.Load(&stream), chsBadBlock);
    EXPECT_EQ(history.Load(nullptr), mosNoStream);
}

// Another writer's colour words may carry a byte above the colour (an
// alpha); they load as the colours without it, the paper corner included,
// so the pictures are the ones saved and none is drawn again.
TEST(TCalcHistory, ColourWordsWithTheTopByteSetLoadAsTheirColours) {
    THistoryRig rig({"[[1,2],[3,4]]", "1/3"});
    const std::vector<uint8_t> bytes = rig.Saved();
    // The pixel words of every picture record, entry by entry.
    std::vector<std::pair<size_t, size_t>> pictures; // first word, count
    size_t at = 11;
    for (int k = rig.History().EntryCount() - 1; k >= 0; --k) {
        TMemoryByteStream record;
        ASSERT_EQ(rig.History().GetResults().Get(k)->Save(&record), 0);
        at += record.Bytes().size();
        at += 4 + size_t(GetInt32LE(bytes.data() + at));
        for (int picture = 0; picture < 2; ++picture) {
            const auto count = size_t(GetInt32LE(bytes.data() + at));
            ASSERT_GT(count, 1u);
            pictures.emplace_back(at + 20, count);
            at += 20 + 4 * count;
        }
    }
    ASSERT_EQ(at, bytes.size());
    for (const bool corner : {true, false}) {
        SCOPED_TRACE(corner ? "every word" : "every word but the paper corner's");
        std::vector<uint8_t> marked = bytes;
        for (const auto& [first, count] : pictures)
            for (size_t i = corner ? 0 : 1; i < count; ++i)
                marked[first + 4 * i + 3] = 0xFF;
        THistoryRig loaded({});
        TMemoryByteStream stream(marked);
        ASSERT_EQ(loaded.History().Load(&stream), 0);
        ExpectSameHistory(rig.History(), loaded.History());
        EXPECT_EQ(loaded.Saved(), bytes);
    }
}

TEST(TCalcHistory, ReferencePointsComeBackAsSaved) {
    THistoryRig rig({"[[1,2],[3,4]]"});
    const TQBitmap* formula = rig.History().GetImages().Get(1);
    ASSERT_GT(formula->GetHeight(), 2);
    THistoryRig loaded({});
    TMemoryByteStream stream(rig.Saved());
    ASSERT_EQ(loaded.History().Load(&stream), mosOk);
    EXPECT_EQ(loaded.History().GetImages().Get(1)->Y(), formula->Y());
    EXPECT_EQ(loaded.History().GetImages().Get(0)->Y(), rig.History().GetImages().Get(0)->Y());
}

} // namespace
