#pragma once
// Byte streams for binary records, over a file or a memory buffer, so that a
// record can be written on its own or inside a larger file. Numbers in the
// records are little-endian whatever the machine: the encoders below are the
// only way they are read and written.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class TByteStream {
public:
    virtual ~TByteStream() = default;
    // Reads up to count bytes into buffer; returns how many were read.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes count bytes; returns how many were written.
    virtual size_t Write(const void* buffer, size_t count) = 0;
    // Bytes left to read from the current position, -1 when the stream cannot tell.
    virtual int64_t Remaining() = 0;
};

// A stream over a C file. The file is borrowed, unless Open made it.
class TFileByteStream : public TByteStream {
public:
    explicit TFileByteStream(FILE* file) : FFile(file) {}
    ~TFileByteStream() override;
    TFileByteStream(const TFileByteStream&) = delete;
    TFileByteStream& operator=(const TFileByteStream&) = delete;
    // Opens path with an fopen mode; null when the file cannot be opened.
    static std::unique_ptr<TFileByteStream> Open(const std::string& path, const char* mode);

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Remaining() override;
    FILE* File() const { return FFile; }

private:
    FILE* FFile;
    bool FOwned = false;
};

// A stream over a growing buffer. Writing at the position overwrites and
// extends; reading stops at the end.
class TMemoryByteStream : public TByteStream {
public:
    TMemoryByteStream() = default;
    explicit TMemoryByteStream(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}

    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    int64_t Remaining() override { return int64_t(FBytes.size() - FPosition); }

    const std::vector<uint8_t>& Bytes() const { return FBytes; }
    size_t GetPosition() const { return FPosition; }
    // Clipped to the size.
    void SetPosition(size_t position);
    // The buffer never grows beyond limit bytes: writes past it are cut
    // short, as on a full disk.
    void SetSizeLimit(size_t limit) { FLimit = limit; }

private:
    std::vector<uint8_t> FBytes;
    size_t FPosition = 0;
    size_t FLimit = SIZE_MAX;
};

// A stream that reads bytes it borrows (they must outlive it), for a
// large buffer read in place instead of copied. Writing writes nothing.
class TByteViewStream : public TByteStream {
public:
    TByteViewStream(const void* bytes, size_t size)
        : FBytes(static_cast<const uint8_t*>(bytes)), FSize(size) {}
    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void*, size_t) override { return 0; }
    int64_t Remaining() override { return int64_t(FSize - FPosition); }

private:
    const uint8_t* FBytes;
    size_t FSize;
    size_t FPosition = 0;
};

// Little-endian encoders.
void PutInt32LE(std::vector<uint8_t>& out, int32_t value);
void PutFloat64LE(std::vector<uint8_t>& out, double value);
int32_t GetInt32LE(const uint8_t* bytes);
double GetFloat64LE(const uint8_t* bytes);

// One int32 through a stream: true when all four bytes went through.
bool WriteInt32(TByteStream& stream, int32_t value);
bool ReadInt32(TByteStream& stream, int32_t& value);
