/*
 * Routes open and save dialogs through one swappable service whose fallback cancels every request,
 * and turns Windows-style filter strings into Qt name filters. QtNameFilters splits the filter at
 * '|' into description and pattern pairs, cleans each half and joins them. NameFilterIndex maps
 * the filter Qt reports back to a 1-based pair index. TFileDialogRecorder logs each request's
 * options and returns a fixed answer.
 */
#include "platform/FileDialogs.h"

namespace {

// Without a service there is nobody to ask: every dialog is cancelled.
class TCancellingDialogs : public TFileDialogService {
public:
    TFileDialogAnswer OpenFile(const TFileDialogOptions& options) override {
        return Cancelled(options);
    }
    TFileDialogAnswer SaveFile(const TFileDialogOptions& options) override {
        return Cancelled(options);
    }

private:
    static TFileDialogAnswer Cancelled(const TFileDialogOptions& options) {
        TFileDialogAnswer answer;
        // Keeps the caller's starting filter, so a cancelled dialog reports the index it was given
        // rather than 1.
        answer.FilterIndex = options.FilterIndex;
        return answer;
    }
};

TFileDialogService* gService = nullptr;

// Always returns at least one part: empty text gives one empty part, and "a||b" gives "a", "" and
// "b".
std::vector<AnsiString> SplitAt(const AnsiString& text, char separator) {
    std::vector<AnsiString> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == AnsiString::npos ? AnsiString::npos : at - start));
        if (at == AnsiString::npos) return parts;
        start = at + 1;
    }
}

// "*.txt;*.text" as "*.txt *.text"; "*.*" as "*"; "*" when nothing is left.
AnsiString QtPatterns(const AnsiString& patterns) {
    AnsiString result;
    // Parts are trimmed and empty ones skipped, so " *.txt ; ;*.*" becomes "*.txt *".
    for (AnsiString pattern : SplitAt(patterns, ';')) {
        pattern = Trim(pattern);
        if (pattern.empty()) continue;
        if (pattern == "*.*") pattern = "*";
        result += (result.empty() ? "" : " ") + pattern;
    }
    return result.empty() ? AnsiString("*") : result;
}

// The description without a trailing "(...)": Qt reads the patterns there.
AnsiString BareDescription(const AnsiString& description) {
    AnsiString d = Trim(description);
    const std::size_t open = d.rfind('(');
    // Only a description ending in ')' is cut, at its last '('. "Text file (*.txt)" becomes "Text
    // file", while "Text (old" stays as it is.
    if (!d.empty() && d.back() == ')' && open != AnsiString::npos) d = TrimRight(d.substr(0, open));
    return d;
}

} // namespace

TFileDialogService* SetFileDialogService(TFileDialogService* service) {
    TFileDialogService* previous = gService;
    gService = service;
    return previous;
}

TFileDialogService& FileDialogService() {
    static TCancellingDialogs cancelling;
    return gService ? *gService : cancelling;
}

TFileDialogAnswer OpenFileDialog(const TFileDialogOptions& options) {
    return FileDialogService().OpenFile(options);
}

TFileDialogAnswer SaveFileDialog(const TFileDialogOptions& options) {
    return FileDialogService().SaveFile(options);
}

std::vector<AnsiString> QtNameFilters(const AnsiString& filter) {
    std::vector<AnsiString> result;
    if (Trim(filter).empty()) return result;
    const std::vector<AnsiString> parts = SplitAt(filter, '|');
    // Steps through the parts by pairs, and a missing pattern half gives "*". So "Text|*.txt|All"
    // yields "Text (*.txt)" and "All (*)".
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const AnsiString patterns = QtPatterns(i + 1 < parts.size() ? parts[i + 1] : "");
        const AnsiString description = BareDescription(parts[i]);
        // A description left empty after cutting shows the patterns alone, so each pair still
        // gives one entry.
        result.push_back(description.empty() ? patterns : description + " (" + patterns + ")");
    }
    return result;
}

int NameFilterIndex(const std::vector<AnsiString>& filters, const AnsiString& chosen,
                    int fallback) {
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen) return static_cast<int>(i) + 1;
    return fallback;
}

TFileDialogAnswer TFileDialogRecorder::OpenFile(const TFileDialogOptions& options) {
    Entries.push_back({fdOpen, options});
    return Answer;
}

TFileDialogAnswer TFileDialogRecorder::SaveFile(const TFileDialogOptions& options) {
    Entries.push_back({fdSave, options});
    return Answer;
}
