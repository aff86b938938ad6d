/*
 * Checks the binary records that value objects and object lists write and read. TBytes builds the
 * expected bytes independently of the writers. Each record is a header of three little-endian
 * int32s (type, total length including the header, format), then a body, then the name ending in a
 * 0 byte; the number (1.5, -2) named "x" is 12 + 16 + 2 = 30 bytes. The tests cover round trips
 * through memory and file, damaged, classless and cut-short records, and streams that cannot tell
 * their size. A recorder collects message boxes, and TAllocationProbe checks that no length field
 * leads to a large allocation.
 */
#include "values/Umathobj.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FloatGuard.h"
#include "tests/TestSupport.h"
#include "tests/values/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <typeinfo>

// ---- The largest single allocation while a probe is armed, seen through the
// sanitizer's allocation hooks (the only way to watch operator new too).

#if defined(__SANITIZE_ADDRESS__)
#define VQ_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQ_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef VQ_ALLOCATION_HOOKS
// Declared by hand, and only in builds with the address sanitizer, which calls these hooks on
// every allocation and free.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

// Atomic because the sanitizer can call the hook from any thread that allocates.
std::atomic<size_t> gLargestAllocation{0};

#ifdef VQ_ALLOCATION_HOOKS
// Keeps the maximum. On failure, compare_exchange_weak reloads seen, so the loop ends once size is
// no larger than the stored value or the store succeeds.
void OnAllocation(const volatile void*, size_t size) {
    size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size)) {
    }
}
// Does nothing; it exists because installing the hooks needs a free hook too.
void OnFree(const volatile void*) {}
#endif

// Resets the largest allocation on construction.
class TAllocationProbe {
public:
    // The static makes the hooks install once per process, on the first probe. A nonzero return
    // means they are in place. Resetting the maximum here means Largest covers only allocations
    // made after this probe was built. Without hooks FAvailable stays false, and the tests skip
    // their size checks.
    TAllocationProbe() {
#ifdef VQ_ALLOCATION_HOOKS
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;
        FAvailable = installed;
#endif
        gLargestAllocation = 0;
    }
    bool Available() const {
        return FAvailable;
    }
    size_t Largest() const {
        return gLargestAllocation;
    }

private:
    bool FAvailable = false;
};

// ---- Expected records, built independently of the writers.

class TBytes {
public:
    // Writes the low byte first through an unsigned cast, so negative values give their two's
    // complement bytes: -1 becomes FF FF FF FF.
    TBytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            FBytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    // Copies the IEEE bits with memcpy and writes them low byte first; 1.5 gives 00 00 00 00 00 00
    // F8 3F, as in the spelled-out record.
    TBytes& F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            FBytes.push_back(uint8_t(u >> (8 * i)));
        return *this;
    }
    // The text and its 0 byte.
    TBytes& Str(const AnsiString& s) {
        // Appends every byte of s, including any embedded zeros, so the tests can build texts the
        // writers would cut short.
        FBytes.insert(FBytes.end(), s.begin(), s.end());
        FBytes.push_back(0);
        return *this;
    }
    TBytes& Raw(const std::vector<uint8_t>& bytes) {
        FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    operator std::vector<uint8_t>() const { return FBytes; }
    size_t size() const { return FBytes.size(); }

private:
    std::vector<uint8_t> FBytes;
};

// Writes one object to a fresh memory stream, expects mosOk and returns exactly the bytes written.
std::vector<uint8_t> Saved(const TMathObject& obj) {
    TMemoryByteStream stream;
    EXPECT_EQ(obj.Save(&stream), mosOk);
    return stream.Bytes();
}

// Copies value into a heap object of its own type and sets the name and format, so one call builds
// any class ready for saving or comparing.
template <class T>
std::unique_ptr<TMathObject> Make(T value, const AnsiString& name, TMathFormat format = mfReal) {
    auto obj = std::make_unique<T>(value);
    obj->FName = name;
    obj->SetFormat(format);
    return obj;
}

// Loaded objects are compared by dynamic type, text form, name and format rather than by their raw
// values.
void ExpectSameObject(const TMathObject* got, const TMathObject* want) {
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(typeid(*got), typeid(*want));
    EXPECT_EQ(got->GetString(), want->GetString()) << want->FName;
    EXPECT_EQ(got->FName, want->FName);
    EXPECT_EQ(got->GetFormat(), want->GetFormat()) << want->FName;
}

// A list holding an object of every class, with names and formats.
void FillEveryClass(TMathObjectList& list) {
    list.Add(Make(TMathSingle(TQComplex(1.5, -2)), "x", mfHexadecimal));
    list.Add(Make(TMathSingle(TQComplex(-1e300, 2.5e-7)), "tiny"));
    list.Add(Make(TMathString(Utf8ToAnsi("zażółć")), Utf8ToAnsi("gęś"), mfString));
    list.Add(Make(TMathString(""), ""));
    list.Add(Make(TMathBool(true), "b", mfBinary));
    list.Add(Make(TMathResult(false), "r", mfDecimal));
    list.Add(Make(TMathExpression("sin(x)+1"), "f", mfScientific));
    list.Add(Make(TMathVector(Vec({Re(1), TQComplex(0, 2), Re(-3.25)})), "v"));
    list.Add(Make(TMathVector(TQVector()), "empty"));
    list.Add(Make(TMathMatrix(Mat({{Re(1), Re(2), Re(3)}, {TQComplex(4, 5), Re(6), Re(7)}})), "m"));
    list.Add(Make(TMathMatrix(TQMatrix()), "none"));
}

const char kLoadError[] = "Error loading object!";

} // namespace

// The spelled-out record is type 0, length 30, format 0. The flag record is 12 + 4 + 1 = 17 bytes
// with an empty name. The remaining cases follow the same arithmetic: a string "ab" named "s" is
// 12 + 3 + 2 = 17. A vector of two is 12 + 4 + 2 × 16 + 2 = 50. A 2x3 matrix, written row by row,
// is 12 + 8 + 6 × 16 + 1 = 117.
TEST(UmathobjRecord, ExactByteImageOfEveryClass) {
    // Spelled out byte by byte for one record: a number (1.5, -2) named x.
    const std::vector<uint8_t> single = {0x00, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00,                         // header
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // 1.5
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // -2
                                         'x',  0x00};
    EXPECT_EQ(Saved(*Make(TMathSingle(TQComplex(1.5, -2)), "x")), single);
    const std::vector<uint8_t> flag = {0x04, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Saved(TMathBool(true)), flag);

    const struct {
        const char* what;
        std::unique_ptr<TMathObject> obj;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"hexadecimal number", Make(TMathSingle(Re(255)), "", mfHexadecimal),
         TBytes().I32(0).I32(29).I32(3).F64(255).F64(0).Str("")},
        {"string", Make(TMathString("ab"), "s", mfOctal),
         TBytes().I32(3).I32(17).I32(4).Str("ab").Str("s")},
        {"expression", Make(TMathExpression("x+1"), ""),
         TBytes().I32(9).I32(17).I32(0).Str("x+1").Str("")},
        {"result", Make(TMathResult(false), "ok"), TBytes().I32(5).I32(19).I32(0).I32(0).Str("ok")},
        {"vector", Make(TMathVector(Vec({Re(1), TQComplex(0, 2)})), "v"),
         TBytes().I32(6).I32(50).I32(0).I32(2).F64(1).F64(0).F64(0).F64(2).Str("v")},
        {"empty vector", Make(TMathVector(0), ""), TBytes().I32(6).I32(17).I32(0).I32(0).Str("")},
        {"2x3 matrix",
         Make(TMathMatrix(Mat({{Re(1), Re(2), Re(3)}, {Re(4), Re(5), TQComplex(0, -6)}})), ""),
         TBytes()
             .I32(7)
             .I32(117)
             .I32(0)
             .I32(2)
             .I32(3)
             .F64(1)
             .F64(0)
             .F64(2)
             .F64(0)
             .F64(3)
             .F64(0)
             .F64(4)
             .F64(0)
             .F64(5)
             .F64(0)
             .F64(0)
             .F64(-6)
             .Str("")},
        {"empty matrix", Make(TMathMatrix(TQMatrix()), "e"),
         TBytes().I32(7).I32(22).I32(0).I32(0).I32(0).Str("e")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Saved(*c.obj), c.bytes) << c.what;
}

// Texts and names are written up to their first zero byte, and the length counts what is written.
// "ab\0cd" named "n\0m" gives 12 + 3 + 2 = 17, not the 12 + 6 + 4 its full bytes would need.
TEST(UmathobjRecord, TextsAreCutAtTheirFirstZeroAndTheLengthCountsWhatIsWritten) {
    const AnsiString text("ab\0cd", 5);
    const AnsiString name("n\0m", 3);
    EXPECT_EQ(Saved(*Make(TMathString(text), name)),
              std::vector<uint8_t>(TBytes().I32(3).I32(17).I32(0).Str("ab").Str("n")));
    EXPECT_EQ(Saved(*Make(TMathExpression(text), "")),
              std::vector<uint8_t>(TBytes().I32(9).I32(16).I32(0).Str("ab").Str("")));
    EXPECT_EQ(Saved(*Make(TMathBool(false), name)),
              std::vector<uint8_t>(TBytes().I32(4).I32(18).I32(0).I32(0).Str("n")));
}

// A limit of 13 bytes is below even the empty string with an empty name, which is 12 + 1 + 1 = 14.
// Limit 3 cannot hold the list's 4-byte count. Limit 34 holds the count and the 30-byte first
// record, and exactly those bytes end up in the stream.
TEST(UmathobjRecord, WritersReportNoStreamAndShortWrites) {
    TMathObjectList list;
    FillEveryClass(list);
    for (int i = 0; i < list.FCount; ++i) {
        const TMathObject* obj = list.Get(i);
        EXPECT_EQ(obj->Save(nullptr), mosNoStream) << obj->FName;
        TMemoryByteStream full;
        full.SetSizeLimit(13); // below the shortest record
        EXPECT_EQ(obj->Save(&full), mosShortWrite) << obj->FName;
    }
    EXPECT_EQ(list.Save(nullptr), mosNoStream);
    TMemoryByteStream noRoomForCount;
    noRoomForCount.SetSizeLimit(3);
    EXPECT_EQ(list.Save(&noRoomForCount), mosShortWrite);
    // Room for the count and the first record only: the second one fails.
    TMemoryByteStream oneRecord;
    oneRecord.SetSizeLimit(4 + 30);
    EXPECT_EQ(list.Save(&oneRecord), mosShortWrite);
    EXPECT_EQ(oneRecord.Bytes().size(), 34u);
}

// The list writes its count as a little-endian int32 before the records. Both readers must stop
// exactly at the end of the data (Remaining 0) and raise no message box.
TEST(UmathobjRecord, ListRoundTripThroughMemoryAndFile) {
    TMathObjectList list;
    FillEveryClass(list);
    TMemoryByteStream memory;
    ASSERT_EQ(list.Save(&memory), mosOk);
    EXPECT_EQ(GetInt32LE(memory.Bytes().data()), list.FCount);

    const std::string path = ScratchDir("UmathobjRecord") + "/list.dat";
    {
        auto file = TFileByteStream::Open(path, "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(list.Save(file.get()), mosOk);
    }
    TScopedMessageRecorder messages;
    TMathObjectList fromMemory, fromFile;
    memory.SetPosition(0);
    EXPECT_EQ(fromMemory.Load(&memory), mosOk);
    EXPECT_EQ(memory.Remaining(), 0);
    auto file = TFileByteStream::Open(path, "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fromFile.Load(file.get()), mosOk);
    EXPECT_EQ(file->Remaining(), 0);
    EXPECT_TRUE(messages.Entries.empty());

    for (const TMathObjectList* loaded : {&fromMemory, &fromFile}) {
        ASSERT_EQ(loaded->FCount, list.FCount);
        for (int i = 0; i < list.FCount; ++i)
            ExpectSameObject(loaded->Get(i), list.Get(i));
    }
    // The reader takes the parts through the zero rule.
    EXPECT_EQ(static_cast<TMathSingle*>(fromFile.Get(1))->GetValue(), TQComplex(-1e300, 2.5e-7));
}

// On reading, a part smaller than 1e-10 in size becomes 0, while 1e-10 itself is kept. So 5e-11,
// -9e-11 and 1e-12 read back as 0 and the other parts stay as written.
TEST(UmathobjRecord, TinyPartsReadBackAsZero) {
    TMemoryByteStream stream;
    TMathSingle tiny(TQComplex::Exact(5e-11, 1));
    ASSERT_EQ(tiny.Save(&stream), mosOk);
    TMathVector v(Vec({TQComplex::Exact(-9e-11, 2), TQComplex::Exact(1e-10, 0)}));
    ASSERT_EQ(v.Save(&stream), mosOk);
    TMathMatrix m(TQMatrix(1, 1));
    m.FValue.SetCell(0, TQComplex::Exact(3, 1e-12));
    ASSERT_EQ(m.Save(&stream), mosOk);
    stream.SetPosition(0);
    const auto a = LoadMathObject(&stream), b = LoadMathObject(&stream),
               c = LoadMathObject(&stream);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(static_cast<TMathSingle&>(*a).GetValue(), TQComplex::Exact(0, 1));
    EXPECT_EQ(static_cast<TMathVector&>(*b).GetValue().Get(0), TQComplex::Exact(0, 2));
    EXPECT_EQ(static_cast<TMathVector&>(*b).GetValue().Get(1), TQComplex::Exact(1e-10, 0));
    EXPECT_EQ(static_cast<TMathMatrix&>(*c).GetCell(0, 0), TQComplex::Exact(3, 0));
}

// Found by the fuzzer: a part that is not a number reads back as stored (the
// system never writes one), and showing it, rounded too, raises nothing.
TEST(UmathobjRecord, NonFinitePartsReadBackAsStored) {
    TScopedMessageRecorder messages;
    const double inf = std::numeric_limits<double>::infinity();
    TMemoryByteStream stream(TBytes()
                                 .I32(0)
                                 .I32(29)
                                 .I32(0)
                                 .F64(std::numeric_limits<double>::quiet_NaN())
                                 .F64(-inf)
                                 .Str(""));
    const auto obj = LoadMathObject(&stream);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetString(), "{NAN;-INFi}");
    EXPECT_EQ(obj->GetRoundedString(2), "{NAN;-INFi}");
    EXPECT_TRUE(messages.Entries.empty());
}

// The list reader stops right after its last record, so the int32s written before and after it
// read back intact.
TEST(UmathobjRecord, RecordsInsideALargerFile) {
    TMathObjectList list;
    FillEveryClass(list);
    TMemoryByteStream stream;
    ASSERT_TRUE(WriteInt32(stream, 1234));
    ASSERT_EQ(list.Save(&stream), mosOk);
    ASSERT_TRUE(WriteInt32(stream, 5678));
    stream.SetPosition(0);
    int32_t before = 0, after = 0;
    TMathObjectList loaded;
    ASSERT_TRUE(ReadInt32(stream, before));
    EXPECT_EQ(loaded.Load(&stream), mosOk);
    ASSERT_TRUE(ReadInt32(stream, after));
    EXPECT_EQ(before, 1234);
    EXPECT_EQ(after, 5678);
    EXPECT_EQ(loaded.FCount, list.FCount);
}

// Only the low byte of type and format counts: 0x100 selects type 0, a single, and 0x7F03 selects
// format 3, hexadecimal, so 2 is written "#2h". An unknown format such as 200 is kept as it is,
// and the number then writes "?".
TEST(UmathobjRecord, LowBytesOfTypeAndFormatSelect) {
    TScopedMessageRecorder messages;
    TMemoryByteStream stream(TBytes().I32(0x100).I32(29).I32(0x7F03).F64(2).F64(0).Str(""));
    const auto obj = LoadMathObject(&stream);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->FType, moSingle);
    EXPECT_EQ(obj->GetFormat(), mfHexadecimal);
    EXPECT_EQ(obj->GetString(), "#2h");
    // A format beyond the known ones is kept, and a number then writes "?".
    TMemoryByteStream odd(TBytes().I32(0).I32(29).I32(0xC8).F64(2).F64(0).Str(""));
    const auto strange = LoadMathObject(&odd);
    ASSERT_NE(strange, nullptr);
    EXPECT_EQ(strange->GetFormat(), TMathFormat(200));
    EXPECT_EQ(strange->GetString(), "?");
    EXPECT_TRUE(messages.Entries.empty());
}

// Each of these types has no class. The reader returns null without a message and skips exactly
// the declared 20 bytes (12 header + 8 body), so the flag record after it still loads. A null
// stream also returns null without a message.
TEST(UmathobjRecord, TypesWithoutAClassAreSkippedSilently) {
    TScopedMessageRecorder messages;
    for (int32_t type : {1, 2, 8, 10, 11, 12, 0x7F, 0xFF, -1}) {
        const TBytes next = TBytes().I32(4).I32(17).I32(0).I32(1).Str("");
        TMemoryByteStream stream(TBytes().I32(type).I32(20).I32(0).Raw({1, 2, 3, 4, 5, 6, 7, 8}));
        const size_t skipped = stream.Bytes().size();
        TMemoryByteStream two(TBytes()
                                  .I32(type)
                                  .I32(20)
                                  .I32(0)
                                  .Raw({1, 2, 3, 4, 5, 6, 7, 8})
                                  .Raw(std::vector<uint8_t>(next)));
        EXPECT_EQ(LoadMathObject(&two), nullptr) << type;
        EXPECT_EQ(two.GetPosition(), skipped) << type;
        const auto following = LoadMathObject(&two);
        ASSERT_NE(following, nullptr) << type;
        EXPECT_EQ(following->GetString(), "True");
    }
    EXPECT_TRUE(messages.Entries.empty());
    EXPECT_EQ(LoadMathObject(nullptr), nullptr);
    EXPECT_TRUE(messages.Entries.empty());
}

// Each case must return null with exactly one "Error!" box carrying MB_ICONERROR, must allocate
// under 4096 bytes, and must leave the stream at the listed position. That position is 12 when the
// length itself is refused, and the end of the declared record when the body is malformed; for
// example, a number needs at least 12 + 16 + 1 = 29 bytes, so length 28 is refused at 28. The
// wrapping cases show that rows times columns is not taken in 32 bits.
TEST(UmathobjRecord, DamagedRecordsAreRefusedWithTheMessage) {
    const int32_t huge = 0x7FFFFFFF;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t position; // where the stream is left
    } cases[] = {
        {"no header", {}, 0},
        {"header cut short", TBytes().I32(0).Raw({29}), 5},
        {"length below 12", TBytes().I32(10).I32(11).I32(0).Raw({0, 0, 0, 0}), 12},
        {"length 0", TBytes().I32(0).I32(0).I32(0), 12},
        {"negative length", TBytes().I32(0).I32(-20).I32(0).Raw({0, 0, 0, 0}), 12},
        {"classless type, length below 12", TBytes().I32(1).I32(4).I32(0), 12},
        {"length beyond the file", TBytes().I32(0).I32(30).I32(0).F64(1).F64(2).Str(""), 12},
        {"huge length", TBytes().I32(3).I32(huge).I32(0).Str("abc").Str(""), 12},
        {"number below its minimum", TBytes().I32(0).I32(28).I32(0).F64(1).F64(2), 28},
        {"number name without its 0", TBytes().I32(0).I32(29).I32(0).F64(1).F64(2).Raw({'x'}), 29},
        {"string without its 0", TBytes().I32(3).I32(15).I32(0).Raw({'a', 'b', 'c'}), 15},
        {"string without a name", TBytes().I32(3).I32(16).I32(0).Str("abc"), 16},
        {"expression below its minimum", TBytes().I32(9).I32(13).I32(0).Raw({0}), 13},
        {"flag below its minimum", TBytes().I32(4).I32(16).I32(0).I32(1), 16},
        {"result cut inside its value", TBytes().I32(5).I32(14).I32(0).Raw({1, 0}), 14},
        {"vector below its minimum", TBytes().I32(6).I32(16).I32(0).I32(0), 16},
        {"negative vector size", TBytes().I32(6).I32(17).I32(0).I32(-1).Str(""), 17},
        {"vector past its body", TBytes().I32(6).I32(33).I32(0).I32(2).F64(1).F64(2).Str(""), 33},
        {"huge vector size", TBytes().I32(6).I32(33).I32(0).I32(huge).F64(1).F64(2).Str(""), 33},
        {"vector without its name", TBytes().I32(6).I32(32).I32(0).I32(1).F64(1).F64(2), 32},
        {"matrix below its minimum", TBytes().I32(7).I32(20).I32(0).I32(0).I32(0), 20},
        {"negative rows", TBytes().I32(7).I32(21).I32(0).I32(-1).I32(0).Str(""), 21},
        {"negative cols", TBytes().I32(7).I32(21).I32(0).I32(0).I32(-3).Str(""), 21},
        {"negative rows and cols",
         TBytes().I32(7).I32(37).I32(0).I32(-1).I32(-1).F64(1).F64(0).Str(""), 37},
        // In 32 bits these products would be 1 and 0 cells.
        {"rows times cols wraps to 1",
         TBytes().I32(7).I32(37).I32(0).I32(huge).I32(huge).F64(1).F64(0).Str(""), 37},
        {"rows times cols wraps to 0", TBytes().I32(7).I32(21).I32(0).I32(65536).I32(65536).Str(""),
         21},
        {"matrix past its body", TBytes().I32(7).I32(37).I32(0).I32(2).I32(1).F64(1).F64(0).Str(""),
         37},
    };
    for (const auto& c : cases) {
        TScopedMessageRecorder messages;
        TMemoryByteStream stream(c.bytes);
        const TAllocationProbe probe;
        EXPECT_EQ(LoadMathObject(&stream), nullptr) << c.what;
        if (probe.Available()) {
            EXPECT_LT(probe.Largest(), 4096u) << c.what;
        }
        EXPECT_EQ(stream.GetPosition(), c.position) << c.what;
        ASSERT_EQ(messages.Count(TMessageRecorder::rkMessageBox), 1) << c.what;
        const auto* box = messages.Last(TMessageRecorder::rkMessageBox);
        EXPECT_EQ(box->Text, kLoadError);
        EXPECT_EQ(box->Caption, "Error!");
        EXPECT_EQ(box->Flags, unsigned(MB_ICONERROR));
    }
}

namespace {

// A stream that cannot tell how much it holds, as a pipe.
class TPipeStream : public TMemoryByteStream {
public:
    using TMemoryByteStream::TMemoryByteStream;
    // Returning -1 tells the reader the size is unknown, so it cannot check a length against the
    // bytes left.
    int64_t Remaining() override { return -1; }
};

} // namespace

// The record promises 100000 bytes, but only 30 are there. Reading in pieces keeps the largest
// allocation at or below 64 kB, consumes every byte and ends in one box. The second record's
// length, 25 = 12 + 7 + 6, matches its bytes exactly, so it loads.
TEST(UmathobjRecord, AStreamThatCannotTellItsSizeIsReadInPieces) {
    TScopedMessageRecorder messages;
    // A body of 100 kB promised, 20 bytes there.
    TPipeStream stream(TBytes().I32(3).I32(100000).I32(0).Str("a long text").Str("name!"));
    const TAllocationProbe probe;
    EXPECT_EQ(LoadMathObject(&stream), nullptr);
    if (probe.Available()) {
        EXPECT_LE(probe.Largest(), 64u * 1024);
    }
    EXPECT_EQ(stream.Remaining(), -1);
    EXPECT_EQ(stream.GetPosition(), stream.Bytes().size());
    EXPECT_EQ(messages.Count(TMessageRecorder::rkMessageBox), 1);

    TPipeStream whole(TBytes().I32(3).I32(25).I32(0).Str("a long").Str("name!"));
    const auto obj = LoadMathObject(&whole);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetString(), "a long");
    EXPECT_EQ(obj->FName, "name!");
}

// Makes sure the probe really sees allocations: a 1 MiB vector must show up as the largest.
TEST(UmathobjRecord, TheProbeSeesLargeAllocations) {
    const TAllocationProbe probe;
    if (!probe.Available()) GTEST_SKIP() << "no sanitizer allocation hooks in this build";
    std::vector<char> big(1 << 20);
    EXPECT_GE(probe.Largest(), big.size());
}

// In these cases, code 2 means the count could not be read, and the old item is kept. Code 0 with
// a count of 0 or less empties the list. Code 3 means a record failed after the count, keeping the
// records read before it. A missing record gives one box, a classless one gives none, and a
// damaged one (length 12 on a number) gives one. An empty list saves only its four zero bytes.
TEST(UmathobjRecord, ListLoadCodes) {
    const std::vector<uint8_t> number = TBytes().I32(0).I32(29).I32(0).F64(7).F64(0).Str("");
    const std::vector<uint8_t> classless = TBytes().I32(1).I32(13).I32(0).Raw({0});
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
        int count;    // items afterwards (the list held one before)
        int messages; // "Error loading object!" boxes
    } cases[] = {
        {"nothing", {}, 2, 1, 0},
        {"count cut short", {1, 0, 0}, 2, 1, 0},
        {"count 0", TBytes().I32(0), 0, 0, 0},
        {"negative count", TBytes().I32(-5).Raw(number), 0, 0, 0},
        {"two records", TBytes().I32(2).Raw(number).Raw(number), 0, 2, 0},
        {"count 3, two records", TBytes().I32(3).Raw(number).Raw(number), 3, 2, 1},
        {"huge count, one record", TBytes().I32(0x7FFFFFFF).Raw(number), 3, 1, 1},
        {"a type without a class", TBytes().I32(2).Raw(number).Raw(classless).Raw(number), 3, 1, 0},
        {"a damaged record", TBytes().I32(2).Raw(number).I32(0).I32(12).I32(0).Raw(number), 3, 1,
         1},
    };
    for (const auto& c : cases) {
        TScopedMessageRecorder messages;
        TMathObjectList list;
        list.Add(std::make_unique<TMathString>("old"));
        TMemoryByteStream stream(c.bytes);
        const TAllocationProbe probe;
        EXPECT_EQ(list.Load(&stream), c.code) << c.what;
        if (probe.Available()) {
            EXPECT_LT(probe.Largest(), 4096u) << c.what;
        }
        EXPECT_EQ(list.FCount, c.count) << c.what;
        EXPECT_EQ(messages.Count(TMessageRecorder::rkMessageBox), c.messages) << c.what;
        if (c.code == 2) {
            EXPECT_EQ(list.Get(0)->GetString(), "old") << c.what;
        }
    }
    TMathObjectList list;
    EXPECT_EQ(list.Load(nullptr), mosNoStream);

    // An empty list is its 0 count.
    TMemoryByteStream empty;
    EXPECT_EQ(list.Save(&empty), mosOk);
    EXPECT_EQ(empty.Bytes(), std::vector<uint8_t>(4, 0));
}

// In a list, a classless record stops loading right after itself, at 4 + 16, with no message, and
// the record after it can still be read on its own.
TEST(UmathobjRecord, AClasslessRecordStopsTheListAtTheNextRecord) {
    TScopedMessageRecorder messages;
    const TBytes classless = TBytes().I32(1).I32(16).I32(0).I32(9);
    TMemoryByteStream stream(TBytes().I32(2).Raw(classless).I32(4).I32(17).I32(0).I32(1).Str(""));
    TMathObjectList list;
    EXPECT_EQ(list.Load(&stream), mosBadRecord);
    EXPECT_EQ(stream.GetPosition(), 4 + classless.size());
    EXPECT_TRUE(messages.Entries.empty());
    const auto next = LoadMathObject(&stream);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetString(), "True");
}
