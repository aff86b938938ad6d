#include "platform/IniFiles.h"

#include "platform/CodePage.h"
#include "platform/FileIO.h"

#include <sys/stat.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t kMaxIniFile = 16u << 20;

struct TIniLine {
    std::string Text;
    std::string Eol; // "\r\n", "\n", "\r", or "" for a last line without one
};

// What a line is: a section header, a key, or anything else (comments,
// blank lines, text without "=").
enum class TLineKind { Other, Section, Key };

TLineKind Classify(const std::string& text, AnsiString& name, AnsiString& value) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return TLineKind::Other;
    if (text[first] == '[') {
        const std::size_t close = text.find(']', first + 1);
        name = Trim(text.substr(first + 1, close == std::string::npos ? std::string::npos
                                                                      : close - first - 1));
        return TLineKind::Section;
    }
    if (text[first] == ';') return TLineKind::Other;
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) return TLineKind::Other;
    name = Trim(text.substr(0, eq));
    if (name.empty()) return TLineKind::Other;
    value = text.substr(eq + 1);
    return TLineKind::Key;
}

AnsiString Unquote(AnsiString v) {
    v = Trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

} // namespace

// One header of a section and the keys under it, up to the next header.
struct TIniBlock {
    struct TKey {
        AnsiString Name;  // as written, trimmed
        AnsiString Value; // as written after "="
        int Line;
        AnsiString Upper; // the name in upper case, as lookups compare it
    };
    AnsiString Name; // as written, trimmed
    int Header = 0;
    int End = 0; // the line after the block's last line
    std::vector<TKey> Keys;
    // Upper-case name to Keys index, made only for a block of many keys: a
    // few are found faster in Keys itself, and a file of thousands of small
    // sections would pay a map for each.
    std::unordered_map<AnsiString, std::size_t> FirstKey;
    static constexpr std::size_t MappedFrom = 16;

    // The index of the first key of that upper-case name, or -1.
    long Find(const AnsiString& upper) const {
        if (!FirstKey.empty()) {
            const auto it = FirstKey.find(upper);
            return it == FirstKey.end() ? -1 : static_cast<long>(it->second);
        }
        for (std::size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i].Upper == upper) return static_cast<long>(i);
        return -1;
    }
    void Add(TKey key) {
        Keys.push_back(std::move(key));
        if (Keys.size() < MappedFrom) return;
        if (FirstKey.empty())
            for (std::size_t i = 0; i < Keys.size(); ++i)
                FirstKey.emplace(Keys[i].Upper, i); // the first of a name counts
        else
            FirstKey.emplace(Keys.back().Upper, Keys.size() - 1);
    }
};

struct TIniData {
    std::vector<TIniLine> Lines;
    std::string Eol = "\r\n"; // of new lines: the file's first line end
    // The file as it was read: a changed file is read again.
    bool Read = false;
    struct stat Stat {};
    bool Exists = false;
    bool Unreadable = false; // there, but not a file that could be read

    // The index of Lines, built once per read and again after each change,
    // so that a read finds its key without scanning the lines.
    std::vector<TIniBlock> Blocks;                          // in file order
    std::unordered_map<AnsiString, std::size_t> FirstBlock; // upper-case name to Blocks index

    void Reindex() {
        Blocks.clear();
        FirstBlock.clear();
        AnsiString name, value;
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            const TLineKind kind = Classify(Lines[i].Text, name, value);
            if (kind == TLineKind::Section) {
                if (!Blocks.empty()) Blocks.back().End = static_cast<int>(i);
                FirstBlock.emplace(UpperCase(name), Blocks.size());
                Blocks.push_back(TIniBlock{name, static_cast<int>(i), 0, {}, {}});
            } else if (kind == TLineKind::Key &&
                       !Blocks.empty()) { // keys before any header count for none
                Blocks.back().Add({name, value, static_cast<int>(i), UpperCase(name)});
            }
        }
        if (!Blocks.empty()) Blocks.back().End = static_cast<int>(Lines.size());
    }

    // The section's first header, or nullptr.
    const TIniBlock* FindSection(const AnsiString& section) const {
        const auto it = FirstBlock.find(UpperCase(Trim(section)));
        return it == FirstBlock.end() ? nullptr : &Blocks[it->second];
    }
    // The key within the section's first header, or nullptr.
    const TIniBlock::TKey* FindKey(const AnsiString& section, const AnsiString& ident) const {
        const TIniBlock* block = FindSection(section);
        if (!block) return nullptr;
        const long index = block->Find(UpperCase(Trim(ident)));
        return index < 0 ? nullptr : &block->Keys[static_cast<std::size_t>(index)];
    }
    // The key lines of the section's first header.
    template <class F>
    void ForEachKey(const AnsiString& section, F f) const {
        if (const TIniBlock* block = FindSection(section))
            for (const TIniBlock::TKey& key : block->Keys)
                f(key.Name, key.Value);
    }
    // Writes the key as TIniFile::WriteString describes, keeping the index
    // in step without building it again: a file written key by key in
    // order costs time in proportion to its length.
    void WriteKey(const AnsiString& section, const AnsiString& ident, const std::string& value) {
        const AnsiString name = UpperCase(Trim(section));
        const auto found = FirstBlock.find(name);
        if (found == FirstBlock.end()) {
            // 1. A new section goes at the end of the file.
            const int header = static_cast<int>(Lines.size());
            InsertLine(header, "[" + section + "]");
            InsertLine(header + 1, ident + "=" + value);
            FirstBlock.emplace(name, Blocks.size());
            Blocks.push_back(TIniBlock{Trim(section), header, header + 2, {}, {}});
            AddKey(Blocks.back(), ident, value, header + 1);
            return;
        }
        TIniBlock& block = Blocks[found->second];
        const long index = block.Find(UpperCase(Trim(ident)));
        if (index >= 0) {
            // 2. An existing key keeps its line and its written name.
            TIniBlock::TKey& k = block.Keys[static_cast<std::size_t>(index)];
            Lines[static_cast<std::size_t>(k.Line)].Text = k.Name + "=" + value;
            k.Value = value;
            return;
        }
        // 3. A new key goes after the last key of its section; the lines
        //    after it move down by one.
        const int line = (block.Keys.empty() ? block.Header : block.Keys.back().Line) + 1;
        InsertLine(line, ident + "=" + value);
        for (std::size_t b = found->second; b < Blocks.size(); ++b) {
            TIniBlock& later = Blocks[b];
            if (later.Header >= line) ++later.Header;
            if (later.End >= line) ++later.End;
            for (TIniBlock::TKey& k : later.Keys)
                if (k.Line >= line) ++k.Line;
        }
        AddKey(block, ident, value, line);
    }
    static void AddKey(TIniBlock& block, const AnsiString& ident, const std::string& value,
                       int line) {
        const AnsiString name = Trim(ident);
        block.Add({name, value, line, UpperCase(name)});
    }
    // Inserts a line before index, giving the line before it a line end.
    void InsertLine(int index, const std::string& text) {
        if (index > 0 && Lines[static_cast<std::size_t>(index) - 1].Eol.empty())
            Lines[static_cast<std::size_t>(index) - 1].Eol = Eol;
        Lines.insert(Lines.begin() + index, TIniLine{text, Eol});
    }
};

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void Parse(const std::string& bytes, TIniData& data) {
    data.Lines.clear();
    data.Eol = "\r\n";
    bool eolSeen = false;
    // A UTF-8 byte order mark is no part of the first line.
    std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            data.Lines.push_back({bytes.substr(start), ""});
            break;
        }
        const std::size_t eolLength = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        TIniLine line{bytes.substr(start, end - start), bytes.substr(end, eolLength)};
        if (!eolSeen) {
            data.Eol = line.Eol;
            eolSeen = true;
        }
        data.Lines.push_back(std::move(line));
        start = end + eolLength;
    }
}

void CheckSection(const AnsiString& section) {
    if (section.find_first_of("]\r\n") != AnsiString::npos)
        throw Exception("Section name \"" + section + "\" cannot be stored in an INI file");
}

void CheckIdent(const AnsiString& ident) {
    const AnsiString t = Trim(ident);
    if (t.empty() || t[0] == '[' || t[0] == ';' || t.find_first_of("=\r\n") != AnsiString::npos)
        throw Exception("Key name \"" + ident + "\" cannot be stored in an INI file");
}

// The value as its line stores it; names that cannot be stored raise.
AnsiString Storable(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
    CheckSection(section);
    CheckIdent(ident);
    AnsiString stored = value;
    for (char& ch : stored)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return stored;
}

std::string TextOf(const TIniData& data) {
    std::size_t size = 0;
    for (const TIniLine& line : data.Lines)
        size += line.Text.size() + line.Eol.size();
    std::string bytes;
    bytes.reserve(size);
    for (const TIniLine& line : data.Lines)
        bytes.append(line.Text).append(line.Eol);
    return bytes;
}

} // namespace

TIniFile::TIniFile(const AnsiString& fileName)
    : FFileName(fileName), FPath(NativePath(fileName)), FData(std::make_unique<TIniData>()) {}

std::unique_ptr<TIniFile> TIniFile::FromNativePath(const std::string& path) {
    auto ini = std::make_unique<TIniFile>(Utf8ToAnsi(path));
    ini->FPath = path;
    return ini;
}

TIniFile::~TIniFile() = default;

const TIniData& TIniFile::Load() const {
    return FHeld > 0 && FData->Read ? *FData : LoadFresh();
}

const TIniData& TIniFile::LoadFresh() const {
    struct stat st {};
    const bool exists = ::stat(FPath.c_str(), &st) == 0;
    if (FData->Read && exists == FData->Exists && (!exists || SameFile(st, FData->Stat)))
        return *FData;
    auto data = std::make_unique<TIniData>();
    std::string bytes;
    switch (ReadWholeFile(FPath, bytes, kMaxIniFile)) {
    case TReadResult::Ok:
        Parse(bytes, *data);
        data->Reindex();
        break;
    case TReadResult::TooLarge:
        throw Exception("File \"" + FFileName + "\" is too large for an INI file");
    case TReadResult::CannotOpen:
        data->Unreadable = exists; // reads as empty, as a missing file does
        break;
    }
    data->Read = true;
    data->Exists = exists;
    data->Stat = st;
    FData = std::move(data);
    return *FData;
}

void TIniFile::Store() {
    if (!WriteWholeFile(FPath, TextOf(*FData))) {
        FData->Read = false; // read the file again next time
        throw Exception("Unable to write to " + FFileName);
    }
    struct stat st {};
    FData->Exists = ::stat(FPath.c_str(), &st) == 0;
    FData->Stat = st;
}

bool TIniFile::Unreadable() const {
    return Load().Unreadable;
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& defaultValue) const {
    const TIniBlock::TKey* key = Load().FindKey(section, ident);
    return key ? Unquote(key->Value) : defaultValue;
}

int TIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident,
                          int defaultValue) const {
    return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

bool TIniFile::ReadBool(const AnsiString& section, const AnsiString& ident,
                        bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident,
                           const AnsiString& value) {
    const AnsiString stored = Storable(section, ident, value);
    LoadFresh();
    FData->WriteKey(section, ident, stored);
    Store();
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const AnsiString& section) const {
    bool any = false;
    Load().ForEachKey(section, [&](const AnsiString&, const AnsiString&) { any = true; });
    return any;
}

bool TIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
    return Load().FindKey(section, ident) != nullptr;
}

void TIniFile::ReadSection(const AnsiString& section, TStrings* strings) const {
    if (strings == nullptr) return;
    strings->Clear();
    Load().ForEachKey(section,
                      [&](const AnsiString& name, const AnsiString&) { strings->Add(name); });
}

void TIniFile::ReadSections(TStrings* strings) const {
    if (strings == nullptr) return;
    strings->Clear();
    std::unordered_set<AnsiString> seen;
    for (const TIniBlock& block : Load().Blocks)
        if (seen.insert(UpperCase(block.Name)).second) strings->Add(block.Name);
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) const {
    if (strings == nullptr) return;
    strings->Clear();
    Load().ForEachKey(section, [&](const AnsiString& name, const AnsiString& value) {
        strings->Add(name + "=" + Unquote(value));
    });
}

void TIniFile::EraseSection(const AnsiString& section) {
    LoadFresh();
    TIniData& data = *FData;
    const AnsiString name = UpperCase(Trim(section));
    bool changed = false;
    for (auto block = data.Blocks.rbegin(); block != data.Blocks.rend(); ++block)
        if (UpperCase(block->Name) == name) { // from the end: earlier lines keep their place
            data.Lines.erase(data.Lines.begin() + block->Header, data.Lines.begin() + block->End);
            changed = true;
        }
    if (!changed) return;
    data.Reindex();
    Store();
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
    LoadFresh();
    const TIniBlock::TKey* key = FData->FindKey(section, ident);
    if (!key) return;
    FData->Lines.erase(FData->Lines.begin() + key->Line);
    FData->Reindex();
    Store();
}

// ------------------------------------------------------------ TMemIniFile

TMemIniFile::TMemIniFile() : FData(std::make_unique<TIniData>()) {}

TMemIniFile::~TMemIniFile() = default;

AnsiString TMemIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                   const AnsiString& defaultValue) const {
    const TIniBlock::TKey* key = FData->FindKey(section, ident);
    return key ? Unquote(key->Value) : defaultValue;
}

void TMemIniFile::WriteString(const AnsiString& section, const AnsiString& ident,
                              const AnsiString& value) {
    FData->WriteKey(section, ident, Storable(section, ident, value));
}

void TMemIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

std::string TMemIniFile::Text() const {
    return TextOf(*FData);
}
