/*
 * Keeps TStrings' lines in a vector. Every method that edits them calls Changed afterwards, but
 * Clear and AddStrings skip both the edit and the call when there is nothing to do. Index checks
 * raise Exception before anything changes. Text and SetText convert between the lines and CR LF
 * text, and LoadFromFile reads a whole file, up to a size cap, through SetText.
 */
#include "platform/Classes.h"

#include "platform/FileIO.h"

namespace {

// A file larger than this 64 MiB cap makes LoadFromFile raise "too large".
constexpr std::size_t kMaxTextFile = 64u << 20;

} // namespace

// Assignment, and so Assign, replaces only the lines. The target keeps its own case sensitivity,
// while the copy constructor copies both.
TStrings& TStrings::operator=(const TStrings& other) {
    if (this != &other) {
        FItems = other.FItems;
        Changed();
    }
    return *this;
}

// Callers pass Count() - 1 to address an existing line, and Insert passes Count() so that it can
// append.
void TStrings::Check(int index, int limit) const {
    if (index < 0 || index > limit) throw Exception(Format("List index out of bounds (%d)", index));
}

const AnsiString& TStrings::Get(int index) const {
    Check(index, Count() - 1);
    return FItems[static_cast<std::size_t>(index)];
}

void TStrings::Put(int index, const AnsiString& s) {
    Check(index, Count() - 1);
    FItems[static_cast<std::size_t>(index)] = s;
    Changed();
}

int TStrings::Add(const AnsiString& s) {
    FItems.push_back(s);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const AnsiString& s) {
    Check(index, Count());
    FItems.insert(FItems.begin() + index, s);
    Changed();
}

void TStrings::Delete(int index) {
    Check(index, Count() - 1);
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStrings::Clear() {
    if (FItems.empty()) return;
    FItems.clear();
    Changed();
}

int TStrings::IndexOf(const AnsiString& s) const {
    for (int i = 0; i < Count(); ++i) {
        const AnsiString& item = FItems[static_cast<std::size_t>(i)];
        if (FCaseSensitive ? item == s : SameText(item, s)) return i;
    }
    return -1;
}

void TStrings::AddStrings(const TStrings& strings) {
    if (strings.FItems.empty()) return;
    // The lines are copied first, because inserting a vector's own range into it would invalidate
    // the source iterators.
    const std::vector<AnsiString> copy = strings.FItems; // strings may be this list
    FItems.insert(FItems.end(), copy.begin(), copy.end());
    Changed();
}

AnsiString TStrings::Text() const {
    AnsiString text;
    for (const AnsiString& s : FItems) {
        text += s;
        text += "\r\n";
    }
    return text;
}

void TStrings::SetText(const AnsiString& text) {
    std::vector<AnsiString> items;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == AnsiString::npos) {
            items.push_back(text.substr(start));
            break;
        }
        items.push_back(text.substr(start, end - start));
        // CR LF counts as one break, so "a\r\nb" gives "a", "b". LF CR is two breaks: "a\n\rb"
        // gives "a", "", "b".
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    // The old lines are replaced only once the text is fully split, and Changed runs even for
    // empty text.
    FItems.swap(items);
    Changed();
}

void TStrings::LoadFromFile(const AnsiString& fileName) {
    std::string bytes;
    switch (ReadWholeFile(NativePath(fileName), bytes, kMaxTextFile)) {
    case TReadResult::CannotOpen:
        throw Exception("Cannot open file \"" + fileName + "\"");
    case TReadResult::TooLarge:
        throw Exception("File \"" + fileName + "\" is too large");
    case TReadResult::Ok:
        break;
    }
    // The file's bytes become the lines without any decoding.
    SetText(bytes);
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
    if (!WriteWholeFile(NativePath(fileName), Text()))
        throw Exception("Cannot create file \"" + fileName + "\"");
}
