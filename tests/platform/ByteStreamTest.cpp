/*
 * Checks the byte streams and the little-endian helpers. The encoders append integers and doubles
 * low byte first. A memory stream overwrites or grows at its position up to a size limit, and a
 * view stream reads a fixed buffer but takes no writes. A file stream reports how many bytes are
 * left only when its file can seek. ReadInt32 and WriteInt32 work through any of these streams and
 * return whether all four bytes passed.
 */
#include "platform/ByteStream.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(ByteStream, EncodersAreLittleEndian) {
    std::vector<uint8_t> out;
    PutInt32LE(out, -2);
    PutInt32LE(out, 0x01020304);
    PutFloat64LE(out, 1.5);
    // -2 is 0xFFFFFFFE in two's complement, so its low byte 0xFE comes first. 1.5 as an IEEE
    // double is 0x3FF8000000000000, so its two high bytes end the run.
    const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01,
                                           0,    0,    0,    0,    0,    0,    0xF8, 0x3F};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(GetInt32LE(out.data()), -2);
    EXPECT_EQ(GetInt32LE(out.data() + 4), 0x01020304);
    EXPECT_EQ(GetFloat64LE(out.data() + 8), 1.5);
}

TEST(ByteStream, MemoryStreamOverwritesExtendsAndStopsAtItsLimit) {
    TMemoryByteStream s;
    EXPECT_EQ(s.Write("abcd", 4), 4u);
    s.SetPosition(2);
    // Three bytes written at position 2 of a four-byte stream overwrite one byte and append two,
    // which leaves five.
    EXPECT_EQ(s.Write("XYZ", 3), 3u);
    EXPECT_EQ(std::string(s.Bytes().begin(), s.Bytes().end()), "abXYZ");
    s.SetPosition(1);
    EXPECT_EQ(s.Remaining(), 4);
    char buffer[8] = {};
    EXPECT_EQ(s.Read(buffer, 8), 4u);
    EXPECT_STREQ(buffer, "bXYZ");
    EXPECT_EQ(s.Read(buffer, 1), 0u);
    // A position past the end is held at the stream's size, 5.
    s.SetPosition(99);
    EXPECT_EQ(s.GetPosition(), 5u);
    s.SetSizeLimit(7);
    // With five bytes held and a limit of 7, only two of the three bytes fit.
    EXPECT_EQ(s.Write("123", 3), 2u); // a full disk
    EXPECT_EQ(s.Write("4", 1), 0u);
    EXPECT_EQ(s.Bytes().size(), 7u);

    TMemoryByteStream in({1, 2, 3, 4, 5});
    int32_t v = 0;
    EXPECT_TRUE(ReadInt32(in, v));
    EXPECT_EQ(v, 0x04030201);
    EXPECT_FALSE(ReadInt32(in, v)); // one byte left
}

TEST(ByteStream, ViewStreamReadsItsBytesAndWritesNothing) {
    const char bytes[] = {1, 2, 3, 4, 5};
    TByteViewStream s(bytes, sizeof bytes);
    int32_t v = 0;
    EXPECT_TRUE(ReadInt32(s, v));
    EXPECT_EQ(v, 0x04030201);
    EXPECT_EQ(s.Remaining(), 1);
    EXPECT_EQ(s.Write("x", 1), 0u);
    EXPECT_FALSE(ReadInt32(s, v)); // one byte left, then none
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(bytes[0], 1);
}

TEST(ByteStream, FileStreamTellsWhatIsLeftWhenItCanSeek) {
    const std::string path = ScratchDir("ByteStream") + "/f.bin";
    {
        auto out = TFileByteStream::Open(path, "wb");
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(WriteInt32(*out, 7));
        EXPECT_TRUE(WriteInt32(*out, 8));
    }
    auto in = TFileByteStream::Open(path, "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Remaining(), 8);
    int32_t v = 0;
    EXPECT_TRUE(ReadInt32(*in, v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(in->Remaining(), 4); // and the position stays
    EXPECT_TRUE(ReadInt32(*in, v));
    EXPECT_EQ(v, 8);
    EXPECT_EQ(in->Remaining(), 0);
    EXPECT_EQ(TFileByteStream::Open(path + ".missing/x", "rb"), nullptr);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE* reader = fdopen(fds[0], "rb");
    ASSERT_NE(reader, nullptr);
    {
        TFileByteStream pipeStream(reader); // borrowed: closed below
        // A pipe cannot seek, so the bytes left are unknown and reported as -1.
        EXPECT_EQ(pipeStream.Remaining(), -1);
    }
    std::fclose(reader);
    close(fds[1]);
}
