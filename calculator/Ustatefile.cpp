#include "calculator/Ustatefile.h"

#include "platform/ByteStream.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A history of pictures is a few megabytes; a file far beyond that is not ours.
constexpr std::size_t kMaxStateFile = 256u << 20;

bool IsBase(std::int32_t v) {
    return v >= 0 && v <= 3;
}
bool IsMode(std::int32_t v) {
    return v == 0 || v == 1 || v == 3 || v == 5;
}
bool IsAngle(std::int32_t v) {
    return v == 0 || v == 1;
}
bool IsPrecision(std::int32_t v) {
    return v >= 0 && v <= 9;
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + std::strlen(tag));
}

// An absent owner's block: its tag and a body that says "nothing".
std::vector<std::uint8_t> EmptyBlock(const char* tag, int zeros) {
    std::vector<std::uint8_t> out;
    PutTag(out, tag);
    for (int i = 0; i < zeros; ++i)
        PutInt32LE(out, 0);
    return out;
}

void WriteBlock(TMemoryByteStream& stream, const TStateBlock& block, const char* tag, int zeros) {
    if (block.Save) {
        block.Save(&stream);
        return;
    }
    const std::vector<std::uint8_t> empty = EmptyBlock(tag, zeros);
    stream.Write(empty.data(), empty.size());
}

} // namespace

TStateHeader SanitizedHeader(const TStateHeader& read, const TStateHeader& fallback) {
    TStateHeader h = read;
    if (!IsBase(h.Base)) h.Base = fallback.Base;
    if (!IsMode(h.Mode)) h.Mode = fallback.Mode;
    if (!IsAngle(h.Angle)) h.Angle = fallback.Angle;
    if (!IsPrecision(h.Precision)) h.Precision = fallback.Precision;
    h.StayOnTop = h.StayOnTop != 0 ? 1 : 0;
    return h;
}

std::string BuildState(const TStateHeader& header, const TStateParts& parts) {
    std::vector<std::uint8_t> head;
    for (const std::int32_t v : {header.Base, header.Mode, header.Angle, header.Precision,
                                 header.StayOnTop, header.Left, header.Top})
        PutInt32LE(head, v);
    TMemoryByteStream stream;
    stream.Write(head.data(), head.size());
    // Tag, then the graphics flag and the variable count; the item count;
    // the entry count.
    WriteBlock(stream, parts.Algebra, "Algebra", 2);
    WriteBlock(stream, parts.Stack, "Stack", 1);
    WriteBlock(stream, parts.History, "History", 1);
    const std::vector<std::uint8_t>& bytes = stream.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

TStateRead ReadState(const std::string& bytes, const TStateParts& parts,
                     const std::function<void(const TStateHeader&)>& applyHeader) {
    TStateRead result;
    result.Found = true;
    // 1. The header, whole or not at all.
    if (bytes.size() < std::size_t(kStateHeaderSize)) {
        result.Damaged = true;
        return result;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    TStateHeader h;
    std::int32_t* fields[] = {&h.Base,      &h.Mode, &h.Angle, &h.Precision,
                              &h.StayOnTop, &h.Left, &h.Top};
    for (int i = 0; i < 7; ++i)
        *fields[i] = GetInt32LE(p + 4 * i);
    if (applyHeader) applyHeader(h);
    // 2. The blocks in order, each from where the one before stopped.
    TMemoryByteStream stream(std::vector<std::uint8_t>(p + kStateHeaderSize, p + bytes.size()));
    for (const TStateBlock* block : {&parts.Algebra, &parts.Stack, &parts.History}) {
        if (!block->Load) break;
        if (block->Load(&stream) != 0) result.Damaged = true;
    }
    return result;
}

bool SaveStateFile(const AnsiString& path, const TStateHeader& header, const TStateParts& parts,
                   const TWholeFileWriter& write) {
    if (write(NativePath(path), BuildState(header, parts))) return true;
    MessageBox("Error saving state!", "Error!", MB_ICONERROR);
    return false;
}

bool SaveStateFile(const AnsiString& path, const TStateHeader& header, const TStateParts& parts) {
    return SaveStateFile(path, header, parts, WriteWholeFile);
}

TStateRead LoadStateFile(const AnsiString& path, const TStateParts& parts,
                         const std::function<void(const TStateHeader&)>& applyHeader) {
    std::string bytes;
    const TReadResult read = ReadWholeFile(NativePath(path), bytes, kMaxStateFile);
    if (read == TReadResult::CannotOpen) return {};
    TStateRead result;
    if (read == TReadResult::TooLarge) {
        result.Found = true;
        result.Damaged = true;
    } else {
        result = ReadState(bytes, parts, applyHeader);
    }
    // A copy keeps what the next save would overwrite; a file too large to
    // read is renamed instead of copied.
    if (result.Damaged) {
        if (read == TReadResult::TooLarge)
            std::rename(NativePath(path).c_str(), NativePath(path + ".bad").c_str());
        else
            WriteWholeFile(NativePath(path + ".bad"), bytes);
    }
    return result;
}

void PlaceOnScreens(int& left, int& top, int width, int height,
                    const std::vector<TScreenArea>& screens) {
    if (screens.empty()) return;
    const long long w = std::max(width, 1), h = std::max(height, 1);
    // A borderless window is found again only when a fair piece of it shows.
    const long long needX = std::min<long long>(w, 32), needY = std::min<long long>(h, 32);
    for (const TScreenArea& s : screens) {
        const long long overlapX = std::min<long long>(left + w, (long long)s.X + s.Width) -
                                   std::max<long long>(left, s.X);
        const long long overlapY =
            std::min<long long>(top + h, (long long)s.Y + s.Height) - std::max<long long>(top, s.Y);
        if (overlapX >= needX && overlapY >= needY) return;
    }
    // Into the first screen, as near the saved place as it goes.
    const TScreenArea& s = screens.front();
    const long long maxLeft = std::max<long long>(s.X, (long long)s.X + s.Width - w);
    const long long maxTop = std::max<long long>(s.Y, (long long)s.Y + s.Height - h);
    left = int(std::clamp<long long>(left, s.X, maxLeft));
    top = int(std::clamp<long long>(top, s.Y, maxTop));
}
