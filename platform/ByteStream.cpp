/*
 * Implements the three byte streams and the little-endian encoders. The file stream passes calls
 * through to stdio. The memory stream keeps a position into a vector that writes extend, up to a
 * limit. The view stream reads from bytes it borrows. The encoders build values byte by byte with
 * shifts, so the byte order never depends on the machine. WriteInt32 and ReadInt32 report success
 * only when all four bytes pass.
 */
#include "platform/ByteStream.h"

#include <algorithm>
#include <cstring>

TFileByteStream::~TFileByteStream() {
    if (FOwned && FFile) std::fclose(FFile);
}

std::unique_ptr<TFileByteStream> TFileByteStream::Open(const std::string& path, const char* mode) {
    FILE* file = std::fopen(path.c_str(), mode);
    if (!file) return nullptr;
    auto stream = std::make_unique<TFileByteStream>(file);
    // Only a stream made here closes its file in the destructor; one built from a caller's FILE*
    // leaves it open.
    stream->FOwned = true;
    return stream;
}

size_t TFileByteStream::Read(void* buffer, size_t count) {
    return FFile && count > 0 ? std::fread(buffer, 1, count, FFile) : 0;
}

size_t TFileByteStream::Write(const void* buffer, size_t count) {
    return FFile && count > 0 ? std::fwrite(buffer, 1, count, FFile) : 0;
}

int64_t TFileByteStream::Remaining() {
    if (!FFile) return 0;
    // Pipes and terminals cannot seek: they cannot tell either.
    const long here = std::ftell(FFile);
    // The size is found by seeking to the end and then back to here, so a read after Remaining
    // goes on where it stood.
    if (here < 0 || std::fseek(FFile, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(FFile);
    std::fseek(FFile, here, SEEK_SET);
    return end < here ? -1 : int64_t(end) - here;
}

size_t TMemoryByteStream::Read(void* buffer, size_t count) {
    // FPosition never passes the size, because SetPosition clips it and Write grows the vector to
    // cover it, so this subtraction cannot wrap.
    const size_t n = std::min(count, FBytes.size() - FPosition);
    if (n > 0) std::memcpy(buffer, FBytes.data() + FPosition, n);
    FPosition += n;
    return n;
}

size_t TMemoryByteStream::Write(const void* buffer, size_t count) {
    // With limit 10, position 8 and count 5, room is 2, so two bytes go in and 2 comes back: a
    // short count the caller treats as a full disk.
    const size_t room = FLimit > FPosition ? FLimit - FPosition : 0;
    const size_t n = std::min(count, room);
    if (n == 0) return 0;
    // Overwriting existing bytes leaves the size alone; only bytes past the end grow the vector.
    if (FPosition + n > FBytes.size()) FBytes.resize(FPosition + n);
    std::memcpy(FBytes.data() + FPosition, buffer, n);
    FPosition += n;
    return n;
}

void TMemoryByteStream::SetPosition(size_t position) {
    FPosition = std::min(position, FBytes.size());
}

size_t TByteViewStream::Read(void* buffer, size_t count) {
    const size_t n = std::min(count, FSize - FPosition);
    if (n > 0) std::memcpy(buffer, FBytes + FPosition, n);
    FPosition += n;
    return n;
}

void PutInt32LE(std::vector<uint8_t>& out, int32_t value) {
    // Going through uint32_t keeps the shifts defined for negative values; shifts 0, 8, 16 and 24
    // put the low byte first, so 0x01020304 gives 04 03 02 01.
    const uint32_t u = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(u >> shift));
}

void PutFloat64LE(std::vector<uint8_t>& out, double value) {
    uint64_t u;
    // memcpy takes the double's bit pattern unchanged, so NaNs and signed zeros round-trip
    // exactly.
    std::memcpy(&u, &value, sizeof u);
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back(uint8_t(u >> shift));
}

int32_t GetInt32LE(const uint8_t* bytes) {
    uint32_t u = 0;
    // Reading from bytes[3] down to bytes[0] leaves bytes[0] in the lowest eight bits, the reverse
    // of PutInt32LE.
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | bytes[i];
    return int32_t(u);
}

double GetFloat64LE(const uint8_t* bytes) {
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | bytes[i];
    double value;
    std::memcpy(&value, &u, sizeof value);
    return value;
}

bool WriteInt32(TByteStream& stream, int32_t value) {
    std::vector<uint8_t> bytes;
    PutInt32LE(bytes, value);
    return stream.Write(bytes.data(), bytes.size()) == bytes.size();
}

bool ReadInt32(TByteStream& stream, int32_t& value) {
    uint8_t bytes[4];
    // On a short read, value keeps what it held.
    if (stream.Read(bytes, sizeof bytes) != sizeof bytes) return false;
    value = GetInt32LE(bytes);
    return true;
}
