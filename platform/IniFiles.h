#pragma once
// INI files with the semantics of the Windows profile functions, which
// skin files were written with and are read by:
// - sections and keys match without regard to case and keep the case they
//   were written with; where a name occurs twice, the first one counts;
// - values are read trimmed ("Key=" reads as empty), with one pair of
//   enclosing quotes (' or ") removed;
// - a write changes only the key's line, in place, and keeps every other
//   line: comments (";" lines), blank lines and unknown keys; a new key
//   goes after the last key of its section, a new section at the end of
//   the file;
// - the file is read and written as bytes (code page 1250) with its own
//   line ends (CR LF for a new file); every write reaches the file at once
//   (replaced atomically), and every read sees the file as it is on disk
//   (looks at it again), unless a THold of it lives;
// - a UTF-8 byte order mark at the start is skipped (and dropped by a write);
// - a file that is there but cannot be read (no permission, a folder) reads
//   as empty, as a missing one does; Unreadable tells the two apart.
// Writing a value with a line break stores blanks in its place, so that a
// value can never add lines; names that cannot be stored raise Exception.

#include "platform/Classes.h"
#include "platform/SysUtils.h"

#include <memory>
#include <string>

struct TIniData;

class TIniFile {
public:
    // fileName is system text ("\" between folders allowed).
    explicit TIniFile(const AnsiString& fileName);
    // For a path this machine spelled (UTF-8), such as a configuration folder.
    static std::unique_ptr<TIniFile> FromNativePath(const std::string& path);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const AnsiString& FileName() const { return FFileName; }
    // True when the file is there but cannot be read.
    bool Unreadable() const;

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                          const AnsiString& defaultValue) const;
    // Base-10 integers with an optional sign ("065" is 65); the default for
    // anything else, a missing key or an empty value.
    int ReadInteger(const AnsiString& section, const AnsiString& ident, int defaultValue) const;
    // ReadInteger with the default as 0 or 1; true for any other number than 0.
    bool ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) const;

    // Raise Exception when the file cannot be written.
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
    void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
    void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);

    // True only for a section that holds at least one key.
    bool SectionExists(const AnsiString& section) const;
    bool ValueExists(const AnsiString& section, const AnsiString& ident) const;
    // The key names of the section in file order (the list is cleared first).
    void ReadSection(const AnsiString& section, TStrings* strings) const;
    // The section names in file order, each once.
    void ReadSections(TStrings* strings) const;
    // "key=value" for each key of the section, values as ReadString gives them.
    void ReadSectionValues(const AnsiString& section, TStrings* strings) const;
    // Removes every header of the section with all its lines.
    void EraseSection(const AnsiString& section);
    void DeleteKey(const AnsiString& section, const AnsiString& ident);
    // Writes reach the file at once; nothing is pending.
    void UpdateFile() {}

    // While one lives, reads take the file as it was when they began
    // instead of looking at the disk for every key: a reader of thousands
    // of keys (a skin's buttons) would spend its time asking whether the
    // file changed. A write through the file reads it afresh first, reaches
    // it, and is seen.
    class THold {
    public:
        explicit THold(const TIniFile& ini) : FIni(ini) { ++FIni.FHeld; }
        ~THold() { --FIni.FHeld; }
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

    private:
        const TIniFile& FIni;
    };

private:
    // The file as it is on disk, or as it was read while a THold lives.
    const TIniData& Load() const;
    // The file as it is on disk: what a write changes.
    const TIniData& LoadFresh() const;
    void Store();

    AnsiString FFileName;
    std::string FPath;
    mutable std::unique_ptr<TIniData> FData;
    mutable int FHeld = 0;
};

// An INI text built in memory with TIniFile's rules (the same names, the
// same places for new keys and sections), starting empty; the whole text is
// then written at once by its owner. Each write costs time in proportion to
// what follows the key, so a text written in order is built in linear time.
class TMemIniFile {
public:
    TMemIniFile();
    ~TMemIniFile();
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                          const AnsiString& defaultValue) const;
    // Names that cannot be stored raise Exception.
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
    void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
    // The bytes a file of this text holds (CR LF line ends).
    std::string Text() const;

private:
    std::unique_ptr<TIniData> FData;
};
