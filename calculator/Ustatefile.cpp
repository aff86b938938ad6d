#include "calculator/Ustatefile.h"

#include "platform/ByteStream.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"

#include "platform/CodePage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
    result.HeaderRead = true;
    if (applyHeader) applyHeader(h);
    // 2. The blocks in order, each from where the one before stopped; their
    //    readers' boxes become lines of the one message.
    TByteViewStream stream(p + kStateHeaderSize, bytes.size() - kStateHeaderSize);
    const struct {
        const TStateBlock* Block;
        const char* Name;
    } blocks[] = {
        {&parts.Algebra, "Algebra"}, {&parts.Stack, "Stack"}, {&parts.History, "History"}};
    for (const auto& b : blocks) {
        if (!b.Block->Load) break;
        TScopedMessageRecorder said;
        if (b.Block->Load(&stream) == 0) continue;
        result.Damaged = true;
        result.FailedBlocks.push_back(b.Name);
        for (const AnsiString& text : said.Messages())
            result.Said.push_back(text);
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

namespace {

AnsiString BadName(const AnsiString& path, int n) {
    return n == 0 ? path + ".bad" : path + ".bad." + IntToStr(n);
}

// Makes room for a new ".bad" copy: each earlier copy moves one number on,
// the oldest beyond the last number goes. False when ".bad" is still taken.
bool ShiftBadCopies(const AnsiString& path) {
    for (int n = BadCopies - 1; n >= 1; --n) {
        const std::string from = NativePath(BadName(path, n - 1));
        if (::access(from.c_str(), F_OK) == 0)
            std::rename(from.c_str(), NativePath(BadName(path, n)).c_str());
    }
    return ::access(NativePath(BadName(path, 0)).c_str(), F_OK) != 0;
}

// Keeps the damaged file aside (moved when it was too large to read); sets
// BadCopy, or Reason when that failed.
void KeepBadCopy(const AnsiString& path, const std::string& bytes, TStateRead& result) {
    const std::string bad = NativePath(BadName(path, 0));
    bool kept = ShiftBadCopies(path);
    if (!kept)
        result.Reason = "an earlier copy is in the way";
    else if (result.TooLarge)
        kept = std::rename(NativePath(path).c_str(), bad.c_str()) == 0;
    else
        kept = WriteWholeFile(bad, bytes);
    if (kept)
        result.BadCopy = BadName(path, 0);
    else if (result.Reason.empty())
        result.Reason =
            Utf8ToAnsi(LastFileError().empty() ? std::strerror(errno) : LastFileError());
}

} // namespace

TStateRead LoadStateFile(const AnsiString& path, const TStateParts& parts,
                         const std::function<void(const TStateHeader&)>& applyHeader) {
    const std::string native = NativePath(path);
    std::string bytes;
    const TReadResult read = ReadWholeFile(native, bytes, kMaxStateFile);
    TStateRead result;
    if (read == TReadResult::CannotOpen) {
        // Missing is the first run; there but not readable is said.
        struct stat st {};
        if (::stat(native.c_str(), &st) != 0) return result;
        result.Found = result.Unreadable = true;
        result.Reason = Utf8ToAnsi(LastFileError().empty() ? "not a file" : LastFileError());
        return result;
    }
    if (read == TReadResult::TooLarge) {
        result.Found = result.Damaged = result.TooLarge = true;
    } else {
        result = ReadState(bytes, parts, applyHeader);
    }
    if (result.Damaged) KeepBadCopy(path, bytes, result);
    return result;
}

namespace {

AnsiString Joined(const std::vector<AnsiString>& items, const char* between) {
    AnsiString out;
    for (const AnsiString& item : items)
        out += (out.empty() ? "" : between) + item;
    return out;
}

// "the settings, 2 variables, 0 stack items, 4 history entries"
AnsiString WhatCameBack(const TStateRead& read, const TStateParts& parts) {
    std::vector<AnsiString> back{read.HeaderRead ? "the settings" : "no settings"};
    if (read.HeaderRead)
        for (const TStateBlock* block : {&parts.Algebra, &parts.Stack, &parts.History})
            if (block->Contents) back.push_back(block->Contents());
    return Joined(back, ", ");
}

} // namespace

AnsiString StateReport(const AnsiString& systemPath, const TStateRead& read,
                       const TStateParts& parts) {
    // The paths as this machine writes them.
    AnsiString path = systemPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    AnsiString badCopy = read.BadCopy;
    std::replace(badCopy.begin(), badCopy.end(), '\\', '/');
    const AnsiString kept = " The file is not overwritten when the calculator closes.";
    if (read.Unreadable)
        return "The state file " + path + " could not be read (" + read.Reason +
               "). The calculator starts with the skin's settings." + kept;
    if (!read.Damaged) return AnsiString();
    // 1. What was wrong.
    AnsiString text = "The state file " + path + " was damaged: ";
    if (read.TooLarge)
        text += "it is larger than " + IntToStr(int(kMaxStateFile >> 20)) + " MB.";
    else if (!read.HeaderRead)
        text += "it ends before its settings.";
    else
        text += "its " + Joined(read.FailedBlocks, " and ") +
                (read.FailedBlocks.size() > 1 ? " blocks" : " block") + " could not be read.";
    for (const AnsiString& said : read.Said)
        text += "\n" + said;
    // 2. What came back, 3. where the damaged file is.
    text += "\nCame back: " + WhatCameBack(read, parts) + ".";
    if (!badCopy.empty())
        text += "\nThe damaged file was kept as " + badCopy + ".";
    else
        text += "\nThe damaged file could not be kept as " + path + ".bad (" + read.Reason + ")." +
                kept;
    return text;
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
