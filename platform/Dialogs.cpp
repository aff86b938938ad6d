/*
 * Sends message boxes, plain messages, beeps and sleeps to one swappable service. Until one is
 * installed, a console fallback prints text to standard error, answers without asking, stays
 * silent and really sleeps. TMessageRecorder keeps each call as an entry in order, and its queries
 * count entries, find the latest one or list the texts.
 */
#include "platform/Dialogs.h"

#include "platform/CodePage.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

class TConsoleMessageService : public TMessageService {
public:
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override {
        std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(caption).c_str(), AnsiToUtf8(text).c_str());
        // The low four bits select the buttons. MB_YESNO | MB_ICONQUESTION is 0x24, masked to
        // 0x04, so the answer is IDYES; every other button set gets IDOK.
        return (flags & 0x0F) == MB_YESNO || (flags & 0x0F) == MB_YESNOCANCEL ? IDYES : IDOK;
    }
    void ShowMessage(const AnsiString& text) override {
        std::fprintf(stderr, "%s\n", AnsiToUtf8(text).c_str());
    }
    void Beep(unsigned, unsigned) override {}
    // Sleep still waits here, so timing code keeps its pace without a window.
    void Sleep(unsigned milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

TConsoleMessageService gConsole;
TMessageService* gService = nullptr;

} // namespace

TMessageService* SetMessageService(TMessageService* service) {
    TMessageService* previous = gService;
    gService = service;
    return previous;
}

TMessageService& MessageService() {
    return gService ? *gService : gConsole;
}

int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    return MessageService().MessageBox(text, caption, flags);
}
void ShowMessage(const AnsiString& text) {
    MessageService().ShowMessage(text);
}
void Beep(unsigned frequency, unsigned duration) {
    MessageService().Beep(frequency, duration);
}
void Sleep(unsigned milliseconds) {
    MessageService().Sleep(milliseconds);
}

int TMessageRecorder::MessageBox(const AnsiString& text, const AnsiString& caption,
                                 unsigned flags) {
    Entries.push_back({rkMessageBox, text, caption, flags, 0});
    return Answer;
}

void TMessageRecorder::ShowMessage(const AnsiString& text) {
    Entries.push_back({rkShowMessage, text, AnsiString(), 0, 0});
}

void TMessageRecorder::Beep(unsigned frequency, unsigned duration) {
    // A beep keeps its frequency in Flags and its duration in Duration; a sleep uses Duration
    // alone.
    Entries.push_back({rkBeep, AnsiString(), AnsiString(), frequency, duration});
}

void TMessageRecorder::Sleep(unsigned milliseconds) {
    Entries.push_back({rkSleep, AnsiString(), AnsiString(), 0, milliseconds});
}

int TMessageRecorder::Count(TKind kind) const {
    int n = 0;
    for (const auto& e : Entries)
        n += e.Kind == kind;
    return n;
}

const TMessageRecorder::TEntry* TMessageRecorder::Last(TKind kind) const {
    for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
        if (it->Kind == kind) return &*it;
    return nullptr;
}

std::vector<AnsiString> TMessageRecorder::Messages() const {
    std::vector<AnsiString> texts;
    // Beeps and sleeps carry no text and are skipped; the order of Entries is kept.
    for (const auto& e : Entries)
        if (e.Kind == rkMessageBox || e.Kind == rkShowMessage) texts.push_back(e.Text);
    return texts;
}
