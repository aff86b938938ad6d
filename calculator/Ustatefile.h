#pragma once
// The state file, "vqcalc.dat" in the skin folder: what a user set and
// computed, kept from one run to the next.
//
// Layout: seven int32 values (base, mode, angle, precision, stay on top,
// window left, window top), then the "Algebra" block of the algebraic
// screen, the "Stack" block of the RPN screen and the "History" block of the
// algebraic screen's history, each written and read by its owner. Numbers
// are little-endian.
//
// The file is built in memory and replaces the old one in one rename, so a
// failed save leaves the previous file as it was. It is read whole (with a
// cap) before parsing, so every block reader checks its lengths against the
// bytes left. The three blocks are always written: an absent owner writes
// its tag with an empty body, so the blocks after it still read. A load that
// met any error keeps the file beside it as "vqcalc.dat.bad" (the copies of
// earlier damaged loads move on to "vqcalc.dat.bad.1" and so on, the newest
// few kept), so that the next save never costs the user the blocks that
// were intact. A file that can't be read, or a damaged one that could not be
// kept aside, is never overwritten. What went wrong is said in one message
// (StateReport), shown once the window is up.

#include "platform/SingleInstance.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TByteStream;

// The seven settings of the header, as the file holds them.
struct TStateHeader {
    std::int32_t Base = 0;      // 0 DEC, 1 BIN, 2 OCT, 3 HEX
    std::int32_t Mode = 0;      // 0 clear, 1 RPN, 3 algebraic, 5 standard
    std::int32_t Angle = 1;     // 0 degrees, 1 radians
    std::int32_t Precision = 5; // 0..9
    std::int32_t StayOnTop = 0; // 0 or 1
    std::int32_t Left = 0;
    std::int32_t Top = 0;
};
constexpr int kStateHeaderSize = 28;

// read with every setting outside its table (stay on top: 0 or 1) replaced
// by fallback's; replaced, when given, gets the names of those ("base",
// "stay on top"), in header order.
TStateHeader SanitizedHeader(const TStateHeader& read, const TStateHeader& fallback,
                             std::vector<AnsiString>* replaced = nullptr);

// One block's owner: Save writes the whole block (its tag included), Load
// reads it back from the stream's position; both return 0 on success. An
// owner left unset is absent. Contents says what the block holds, in words
// ("2 stack items"), for the message after a damaged load.
struct TStateBlock {
    static constexpr int Done = 0; // what Save and Load return on success
    std::function<int(TByteStream*)> Save;
    std::function<int(TByteStream*)> Load;
    std::function<AnsiString()> Contents;
};

// The blocks after the header, in file order.
struct TStateParts {
    TStateBlock Algebra;
    TStateBlock Stack;
    TStateBlock History;
};

// The whole file's bytes.
std::string BuildState(const TStateHeader& header, const TStateParts& parts);

// What a read found.
struct TStateRead {
    bool Found = false;      // a file was there
    bool Damaged = false;    // the header was short, a block failed, or it was too large
    bool Unreadable = false; // it was there but could not be read
    bool TooLarge = false;   // it was not read for its size
    bool HeaderRead = false; // the settings came back
    AnsiString Reason;       // why it could not be read or kept aside
    // The blocks that failed ("Algebra", "Stack", "History") and what
    // their readers said, in file order.
    std::vector<AnsiString> FailedBlocks;
    std::vector<AnsiString> Said;
    AnsiString BadCopy;       // where the damaged file was kept; empty when it could not be
    AnsiString BadCopyWanted; // where it was to be kept
    // The settings that were out of their ranges and took the skin's values
    // (SanitizedHeader's names); set by the reader's caller.
    std::vector<AnsiString> OutOfRange;
    // The file must outlive this run: it could not be read, or it is
    // damaged and no copy of it could be kept.
    bool KeepFile() const { return Unreadable || (Damaged && BadCopy.empty()); }
};

// Reads bytes: with all 28 header bytes, applyHeader gets the header before
// the blocks are read (so their texts see its precision), then each block
// reads in turn; a block that fails ends only itself, and the next block
// reads on from where it stopped. What the block readers say goes into the
// result's Said, not onto the screen. An absent owner ends the reading:
// what follows its block cannot be found.
TStateRead ReadState(const std::string& bytes, const TStateParts& parts,
                     const std::function<void(const TStateHeader&)>& applyHeader);
// The same for the bytes a stream holds from its position on.
class TByteStream;
TStateRead ReadState(TByteStream& stream, const TStateParts& parts,
                     const std::function<void(const TStateHeader&)>& applyHeader);

// Writes the file at path (system text) through write; a failure shows
// "Error saving state!" (caption "Error!") and returns false.
using TWholeFileWriter =
    std::function<bool(const std::string& nativePath, const std::string& bytes)>;
bool SaveStateFile(const AnsiString& path, const TStateHeader& header, const TStateParts& parts,
                   const TWholeFileWriter& write);
bool SaveStateFile(const AnsiString& path, const TStateHeader& header, const TStateParts& parts);

// Reads the file at path (system text): no file, or one that can't be read,
// changes nothing. A damaged file is copied to path + ".bad" after the
// earlier copies moved on (path + ".bad.1" ... ".bad.<BadCopies - 1>").
constexpr int BadCopies = 5;
TStateRead LoadStateFile(const AnsiString& path, const TStateParts& parts,
                         const std::function<void(const TStateHeader&)>& applyHeader);
// The same for the file at a native path, a damaged one copied to keepAs +
// ".bad" (and so on): beside it, or elsewhere when its folder takes no file.
TStateRead LoadNativeStateFile(const std::string& nativePath, const std::string& keepAs,
                               const TStateParts& parts,
                               const std::function<void(const TStateHeader&)>& applyHeader);

// The one message about a state file that was not read whole: what was
// wrong, which block failed, what came back and where the damaged file was
// kept (parts give what came back). Empty when there is nothing to say.
AnsiString StateReport(const AnsiString& path, const TStateRead& read, const TStateParts& parts);

// The window's top-left corner moved, when needed, so that the whole window
// of the given size lies in the screens' area (a window closed at another
// scale factor, or on a monitor that is gone): into the screen that holds
// most of it (the first when none does), as near the saved place as it
// goes; unchanged when no screen is known.
struct TScreenArea {
    int X, Y, Width, Height;
};
void PlaceOnScreens(int& left, int& top, int width, int height,
                    const std::vector<TScreenArea>& screens);

// ------------------------------------------------ where the state is kept
//
// vqcalc.dat in the skin folder, the first place. A skin folder the user
// may read but not write (a shared or system-wide install) keeps it in the
// user's data folder instead: DataFolderStatePath. At the start, while the
// skin folder takes the state file, the newer of its file and the data
// folder's is read and the skin folder's is written (the data folder's then
// goes); while it can't, the data folder's file is read when there is one
// (a shared install's own file never overrides the user's session), else
// the skin folder's, and the data folder's is written. Only the data
// folder's copy is ever removed. The file written is locked for the whole
// run (the folder that holds it, which outlives the rename of every
// write), so that two calculators in two sessions never overwrite each
// other's session.

// $XDG_DATA_HOME/vqcalc/Skins/<skin folder name>-<digest>/vqcalc.dat, the
// digest one of the skin folder's whole path, so that no two installs share
// it; ~/.local/share when XDG_DATA_HOME is unset or not absolute. A native
// path: the data folder's bytes stay as the file system has them.
std::string DataFolderStatePath(const AnsiString& skinFolder);

class TStatePlace {
public:
    // Chooses the state files of the skin in skinFolder and locks the one
    // written: lrTaken when another calculator holds it; lrFailed when no
    // lock could be taken (a file system without locks), which does not
    // stop the run. Holding the lock, it removes what a crash left of a
    // write there (the file layer's temporaries of a few minutes ago).
    TLockResult Open(const AnsiString& skinFolder);
    // The state file written at close (native path).
    const std::string& Path() const { return FPath; }
    // The state file read at the start (native path).
    const std::string& ReadPath() const { return FReadPath; }
    // Where a damaged file read is kept aside (".bad" added): beside it, or
    // in the data folder when it is the skin folder's, which can't take it.
    const std::string& BadCopyPath() const;
    bool InDataFolder() const { return FInDataFolder; }
    // Whether the close leaves the file read as it is: the skin folder's,
    // which can't take the state file. One that must outlive the run then
    // does not stop the session being saved.
    bool SaveLeavesFileRead() const { return FInDataFolder && FReadPath == FSkinPath; }

    // Writes the state file through write; when the skin folder can't take
    // it, the data folder's. A failure shows "Error saving state!" with a
    // second line naming the file and the reason (the first step that
    // failed), and where the state was kept instead when it was. A state
    // kept in the data folder is no error: the first save of a run that
    // puts it there says where it went and why, in a note. False when it
    // was kept nowhere.
    bool Save(const TStateHeader& header, const TStateParts& parts, const TWholeFileWriter& write);
    bool Save(const TStateHeader& header, const TStateParts& parts);

private:
    TLockResult LockDataFolder();

    AnsiString FSkinFolder;
    std::string FSkinPath, FDataPath, FPath, FReadPath;
    AnsiString FSkinReason;      // why the skin folder can't take the file
    AnsiString FDataFolderError; // why the data folder could not be made
    bool FInDataFolder = false;
    bool FDataFileWasThere = false;
    bool FSaidWhere = false;
    TFolderLock FLock;
    TFolderLock FDataLock;
};
