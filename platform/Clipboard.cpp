/*
 * Routes clipboard text through one swappable service pointer. The free functions ask
 * ClipboardService, which answers with the installed service or, while none is set, a store kept
 * in this process. TClipboardRecorder counts reads and logs each write for tests.
 */
#include "platform/Clipboard.h"

namespace {

// The stand-in when no service is installed: the text stays in the process.
class TProcessClipboard : public TClipboardService {
public:
    AnsiString GetText() override { return FText; }
    void SetText(const AnsiString& text) override { FText = text; }

private:
    AnsiString FText;
};

TClipboardService* gService = nullptr;

TClipboardService& ProcessClipboard() {
    // Built on the first call that finds no service installed, then kept for the rest of the
    // process.
    static TProcessClipboard store;
    return store;
}

} // namespace

TClipboardService* SetClipboardService(TClipboardService* service) {
    TClipboardService* previous = gService;
    gService = service;
    return previous;
}

TClipboardService& ClipboardService() {
    return gService ? *gService : ProcessClipboard();
}

AnsiString ClipboardText() {
    return ClipboardService().GetText();
}
void SetClipboardText(const AnsiString& text) {
    ClipboardService().SetText(text);
}

AnsiString TClipboardRecorder::GetText() {
    ++Reads;
    return Text;
}

void TClipboardRecorder::SetText(const AnsiString& text) {
    Writes.push_back(text);
    Text = text;
}
