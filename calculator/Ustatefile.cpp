#include "calculator/Ustatefile.h"

#include "platform/ByteStream.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "skin/Uactions.h"
#include "values/Umathtypes.h"

#include "platform/CodePage.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

// A history of pictures is a few megabytes; a file far beyond that is not ours.
constexpr std::size_t kMaxStateFile = 256u << 20;

// A path as this machine writes it, for a message.
AnsiString Shown(AnsiString path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsBase(std::int32_t v) {
    return v >= nbDEC && v <= nbHEX;
}
bool IsMode(std::int32_t v) {
    return v == mdClear || v == mdRPN || v == mdAlgebraic || v == mdStandard;
}
bool IsAngle(std::int32_t v) {
    return v == amDegree || v == amRadian;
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

TStateHeader SanitizedHeader(const TStateHeader& read, const TStateHeader& fallback,
                             std::vector<AnsiString>* replaced) {
    TStateHeader h = read;
    const auto check = [replaced](std::int32_t& value, bool valid, std::int32_t skin,
                                  const char* name) {
        if (valid) return;
        value = skin;
        if (replaced) replaced->push_back(name);
    };
    check(h.Base, IsBase(h.Base), fallback.Base, "base");
    check(h.Mode, IsMode(h.Mode), fallback.Mode, "mode");
    check(h.Angle, IsAngle(h.Angle), fallback.Angle, "angle");
    check(h.Precision, IsPrecision(h.Precision), fallback.Precision, "precision");
    // Anything but 0 or 1 is not a flag this program wrote.
    check(h.StayOnTop, h.StayOnTop == 0 || h.StayOnTop == 1, fallback.StayOnTop != 0 ? 1 : 0,
          "stay on top");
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
    TByteViewStream stream(bytes.data(), bytes.size());
    return ReadState(stream, parts, applyHeader);
}

TStateRead ReadState(TByteStream& stream, const TStateParts& parts,
                     const std::function<void(const TStateHeader&)>& applyHeader) {
    TStateRead result;
    result.Found = true;
    // 1. The header, whole or not at all.
    std::uint8_t p[kStateHeaderSize];
    if (stream.Read(p, sizeof p) != sizeof p) {
        result.Damaged = true;
        return result;
    }
    TStateHeader h;
    std::int32_t* fields[] = {&h.Base,      &h.Mode, &h.Angle, &h.Precision,
                              &h.StayOnTop, &h.Left, &h.Top};
    for (int i = 0; i < 7; ++i)
        *fields[i] = GetInt32LE(p + 4 * i);
    result.HeaderRead = true;
    if (applyHeader) applyHeader(h);
    // 2. The blocks in order, each from where the one before stopped; their
    //    readers' boxes become lines of the one message.
    const struct {
        const TStateBlock* Block;
        const char* Name;
    } blocks[] = {
        {&parts.Algebra, "Algebra"}, {&parts.Stack, "Stack"}, {&parts.History, "History"}};
    for (const auto& b : blocks) {
        if (!b.Block->Load) break;
        TScopedMessageRecorder said;
        if (b.Block->Load(&stream) == TStateBlock::Done) continue;
        result.Damaged = true;
        result.FailedBlocks.push_back(b.Name);
        for (const AnsiString& text : said.Messages())
            result.Said.push_back(text);
    }
    return result;
}

AnsiString WriteFailure(const AnsiString& path);

bool SaveStateFile(const AnsiString& path, const TStateHeader& header, const TStateParts& parts,
                   const TWholeFileWriter& write) {
    errno = 0;
    if (write(NativePath(path), BuildState(header, parts))) return true;
    MessageBox("Error saving state!\n" + WriteFailure(path), "Error!", MB_ICONERROR);
    return false;
}

bool SaveStateFile(const AnsiString& path, const TStateHeader& header, const TStateParts& parts) {
    return SaveStateFile(path, header, parts, WriteWholeFile);
}

namespace {

std::string BadName(const std::string& path, int n) {
    return n == 0 ? path + ".bad" : path + ".bad." + std::to_string(n);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Makes room for a new ".bad" copy: the copies before the first free number
// move one number on (all taken: the oldest beyond the last number goes),
// the ones after it stay. False when ".bad" is still taken.
bool ShiftBadCopies(const std::string& path) {
    int free = 0;
    while (free < BadCopies - 1 && Exists(BadName(path, free)))
        ++free;
    for (int n = free; n >= 1; --n)
        std::rename(BadName(path, n - 1).c_str(), BadName(path, n).c_str());
    return !Exists(BadName(path, 0));
}

// Keeps the damaged file at path aside as keepAs + ".bad" (moved when it was
// too large to read, else copied as it is now); sets BadCopy, or Reason
// when that failed.
void KeepBadCopy(const std::string& path, const std::string& keepAs, TStateRead& result) {
    const std::string bad = BadName(keepAs, 0);
    result.BadCopyWanted = Utf8ToAnsi(bad);
    std::string bytes;
    bool kept = ShiftBadCopies(keepAs);
    if (!kept)
        result.Reason = "an earlier copy is in the way";
    else if (result.TooLarge)
        kept = std::rename(path.c_str(), bad.c_str()) == 0;
    else
        kept = ReadWholeFile(path, bytes, kMaxStateFile) == TReadResult::Ok &&
               WriteWholeFile(bad, bytes);
    if (kept)
        result.BadCopy = Utf8ToAnsi(bad);
    else if (result.Reason.empty())
        result.Reason =
            Utf8ToAnsi(LastFileError().empty() ? std::strerror(errno) : LastFileError());
}

} // namespace

TStateRead LoadStateFile(const AnsiString& path, const TStateParts& parts,
                         const std::function<void(const TStateHeader&)>& applyHeader) {
    return LoadNativeStateFile(NativePath(path), NativePath(path), parts, applyHeader);
}

TStateRead LoadNativeStateFile(const std::string& native, const std::string& keepAs,
                               const TStateParts& parts,
                               const std::function<void(const TStateHeader&)>& applyHeader) {
    TReadResult read;
    // Read through the file, not from a copy of it: a large history's
    // pictures then hold the only copy of their pixels.
    const std::unique_ptr<TFileReadStream> file =
        TFileReadStream::Open(native, kMaxStateFile, read);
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
        result = ReadState(*file, parts, applyHeader);
    }
    if (result.Damaged) KeepBadCopy(native, keepAs, result);
    return result;
}

namespace {

AnsiString Joined(const std::vector<AnsiString>& items, const char* between) {
    AnsiString out;
    for (const AnsiString& item : items)
        out += (out.empty() ? "" : between) + item;
    return out;
}

// The block that failed first by itself: the blocks after it are read on
// from where it stopped, and their failures most often follow from it.
// "its Algebra block could not be read, nor the Stack and History blocks
// after it."
AnsiString FailedBlocksText(const std::vector<AnsiString>& failed) {
    if (failed.empty()) return "a block could not be read.";
    AnsiString text = "its " + failed.front() + " block could not be read";
    const std::vector<AnsiString> after(failed.begin() + 1, failed.end());
    if (after.empty()) return text + ".";
    return text + ", nor the " + Joined(after, " and ") +
           (after.size() > 1 ? " blocks" : " block") + " after it.";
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
    // Settings a random or foreign file gave, which took the skin's values.
    const AnsiString outOfRange = read.OutOfRange.empty()
                                      ? AnsiString()
                                      : "Settings out of their ranges took the skin's values: " +
                                            Joined(read.OutOfRange, ", ") + ".";
    if (!read.Damaged && outOfRange.empty()) return AnsiString();
    if (!read.Damaged)
        return "The state file " + path + " held settings out of their ranges.\n" + outOfRange;
    // 1. What was wrong.
    AnsiString text = "The state file " + path + " was damaged: ";
    if (read.TooLarge)
        text += "it is larger than " + IntToStr(int(kMaxStateFile >> 20)) + " MB.";
    else if (!read.HeaderRead)
        text += "it ends before its settings.";
    else
        text += FailedBlocksText(read.FailedBlocks);
    for (const AnsiString& said : read.Said)
        text += "\n" + said;
    if (!outOfRange.empty()) text += "\n" + outOfRange;
    // 2. What came back, 3. where the damaged file is.
    text += "\nCame back: " + WhatCameBack(read, parts) + ".";
    if (!badCopy.empty())
        text += "\nThe damaged file was kept as " + badCopy + ".";
    else
        text += "\nThe damaged file could not be kept as " +
                (read.BadCopyWanted.empty() ? path + ".bad" : Shown(read.BadCopyWanted)) + " (" +
                read.Reason + ")." + kept;
    return text;
}

void PlaceOnScreens(int& left, int& top, int width, int height,
                    const std::vector<TScreenArea>& screens) {
    if (screens.empty()) return;
    const long long w = std::max(width, 1), h = std::max(height, 1);
    const auto overlap = [&](const TScreenArea& s) {
        const long long x = std::min<long long>(left + w, (long long)s.X + s.Width) -
                            std::max<long long>(left, s.X);
        const long long y =
            std::min<long long>(top + h, (long long)s.Y + s.Height) - std::max<long long>(top, s.Y);
        return x > 0 && y > 0 ? x * y : 0;
    };
    // 1. Shown whole (across neighbouring screens too): where it was.
    long long shown = 0;
    const TScreenArea* most = &screens.front();
    long long mostShown = 0;
    for (const TScreenArea& s : screens) {
        const long long o = overlap(s);
        shown += o;
        if (o > mostShown) {
            mostShown = o;
            most = &s;
        }
    }
    if (shown >= w * h) return;
    // 2. Into the screen that holds most of it, as near the saved place as
    //    it goes; a window larger than the screen keeps its top-left corner
    //    on it.
    const TScreenArea& s = *most;
    const long long maxLeft = std::max<long long>(s.X, (long long)s.X + s.Width - w);
    const long long maxTop = std::max<long long>(s.Y, (long long)s.Y + s.Height - h);
    left = int(std::clamp<long long>(left, s.X, maxLeft));
    top = int(std::clamp<long long>(top, s.Y, maxTop));
}

// ------------------------------------------------ where the state is kept

namespace {

const char* const kStateFileName = "vqcalc.dat";

// A temporary older than this beside the state file is a crash's, not a
// write in progress.
constexpr std::time_t kLeftTemporaryAge = 5 * 60;

std::string NativeFolderOf(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? std::string("/") : path.substr(0, cut);
}

// Why the last write failed: the file layer's text, else errno's.
AnsiString Why() {
    const int error = errno;
    const std::string text = LastFileError();
    if (!text.empty()) return Utf8ToAnsi(text);
    return error ? Utf8ToAnsi(std::strerror(error)) : AnsiString("the file could not be written");
}

void SayNotSaved(const AnsiString& details) {
    MessageBox("Error saving state!\n" + details, "Error!", MB_ICONERROR);
}

bool IsThere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether the file at path was modified after the one at other (which may
// be missing).
bool NewerThan(const std::string& path, const std::string& other) {
    struct stat a {
    }, b{};
    if (::stat(path.c_str(), &a) != 0) return false;
    if (::stat(other.c_str(), &b) != 0) return true;
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// A short digest of a path's bytes (FNV-1a), the same on every run.
std::string PathDigest(const std::string& path) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%012llx",
                  static_cast<unsigned long long>(hash & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace

std::string DataFolderStatePath(const AnsiString& skinFolder) {
    namespace fs = std::filesystem;
    std::string data;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string homeFolder = home && home[0] == '/' ? home : "";
        if (homeFolder.empty())
            if (const passwd* user = ::getpwuid(::getuid()))
                if (user->pw_dir) homeFolder = user->pw_dir;
        data = homeFolder + "/.local/share";
    }
    // The skin folder's name tells the user which skin it is; the digest of
    // its whole path keeps two installs' skins of one name apart.
    std::error_code error;
    fs::path folder = fs::absolute(NativePath(skinFolder), error).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    std::string name = folder.filename().string();
    if (name.empty() || name == "." || name == "..") name = "Default";
    return data + "/vqcalc/Skins/" + name + "-" + PathDigest(folder.string()) + "/" +
           kStateFileName;
}

// "The state file <path> could not be written: <why>."
AnsiString WriteFailure(const AnsiString& path) {
    return "The state file " + Shown(path) + " could not be written: " + Why() + ".";
}

TLockResult TStatePlace::Open(const AnsiString& skinFolder) {
    FSkinFolder = skinFolder;
    FSkinPath = NativePath(skinFolder + "\\" + kStateFileName);
    FDataPath = DataFolderStatePath(skinFolder);
    FDataFileWasThere = IsThere(FDataPath);
    // 1. A skin folder that takes the state file: the newer of its file and
    //    the data folder's is read, its own is written.
    FInDataFolder = !FolderTakesFile(FSkinPath);
    TLockResult lock;
    if (!FInDataFolder) {
        FPath = FSkinPath;
        FReadPath = NewerThan(FDataPath, FSkinPath) ? FDataPath : FSkinPath;
        lock = FLock.Acquire(NativeFolderOf(FSkinPath));
    } else {
        // 2. One that can't: the data folder's file, else the skin folder's,
        //    whose state then moves to the data folder.
        FSkinReason = Why();
        FPath = FDataPath;
        FReadPath = FDataFileWasThere || !IsThere(FSkinPath) ? FDataPath : FSkinPath;
        lock = LockDataFolder();
    }
    // 3. What a crash left of a write beside the file written, while no
    //    other calculator writes there.
    if (lock == lrAcquired)
        RemoveLeftTemporaries(NativeFolderOf(FPath), std::time(nullptr) - kLeftTemporaryAge);
    return lock;
}

const std::string& TStatePlace::BadCopyPath() const {
    return SaveLeavesFileRead() ? FDataPath : FReadPath;
}

TLockResult TStatePlace::LockDataFolder() {
    if (FDataLock.Held()) return lrAcquired;
    const std::string folder = NativeFolderOf(FDataPath);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    FDataFolderError = error ? Utf8ToAnsi(error.message()) : AnsiString();
    return FDataLock.Acquire(folder);
}

bool TStatePlace::Save(const TStateHeader& header, const TStateParts& parts,
                       const TWholeFileWriter& write) {
    const std::string bytes = BuildState(header, parts);
    AnsiString skinFailed; // why the skin folder did not take it
    if (!FInDataFolder) {
        // 1. The skin folder; once it has the state, the data folder's older
        //    copy would only hide it. Only a folder that refuses files sends
        //    the state on.
        if (write(FSkinPath, bytes)) {
            if (IsThere(FDataPath)) ::unlink(FDataPath.c_str());
            return true;
        }
        skinFailed = WriteFailure(Utf8ToAnsi(FSkinPath));
        if (FolderTakesFile(FSkinPath)) {
            SayNotSaved(skinFailed);
            return false;
        }
    } else {
        skinFailed = "The skin folder " + Shown(FSkinFolder) +
                     " can't take the state file: " + FSkinReason + ".";
    }
    // 2. The user's data folder, locked as the skin folder would have been;
    //    the first step that failed is the reason.
    const AnsiString dataPath = Utf8ToAnsi(FDataPath);
    AnsiString failed;
    if (LockDataFolder() == lrTaken)
        failed =
            "Nor could it be kept in " + dataPath + ": another calculator keeps its state there.";
    else if (!FDataFolderError.empty())
        failed = "Nor could the folder " + Utf8ToAnsi(NativeFolderOf(FDataPath)) +
                 " be made to keep it: " + FDataFolderError + ".";
    else if (!write(FDataPath, bytes))
        failed = "Nor could it be kept in " + dataPath + ": " + Why() + ".";
    if (!failed.empty()) {
        SayNotSaved(skinFailed + "\n" + failed);
        return false;
    }
    // 3. Where it went and why, once a run: no error, the state is whole.
    const bool first = !FInDataFolder || !FDataFileWasThere;
    FDataFileWasThere = true;
    if (first && !FSaidWhere) {
        FSaidWhere = true;
        MessageBox("The state was kept in " + dataPath + ".\n" + skinFailed +
                       " The calculator reads it from there while the skin folder can't take it.",
                   "State file", MB_ICONINFORMATION);
    }
    return true;
}

bool TStatePlace::Save(const TStateHeader& header, const TStateParts& parts) {
    return Save(header, parts, WriteWholeFile);
}
