#pragma once
// Message boxes, ShowMessage, Beep and Sleep go through one service. The
// programs install the Qt form (CreateQtMessageService); tests install a
// TMessageRecorder, so that no test blocks on a dialog or makes a sound.

#include "platform/SysUtils.h"

#include <memory>
#include <vector>

// MessageBox flags and answers, with the values of the Windows API.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class TMessageService {
public:
    virtual ~TMessageService() = default;
    // Shows text under caption with the icon and buttons of flags; returns
    // the answer (IDOK, IDCANCEL, IDYES, IDNO).
    virtual int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) = 0;
    // The plain message dialog: the text and an OK button, the application's title.
    virtual void ShowMessage(const AnsiString& text) = 0;
    virtual void Beep(unsigned frequency, unsigned duration) = 0;
    virtual void Sleep(unsigned milliseconds) = 0;
};

// Makes service the one in use (borrowed; nullptr returns to the default,
// which writes messages to standard error) and returns the one before.
TMessageService* SetMessageService(TMessageService* service);
TMessageService& MessageService();

int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags);
void ShowMessage(const AnsiString& text);
void Beep(unsigned frequency, unsigned duration);
void Sleep(unsigned milliseconds);

// The Qt form of the service (message boxes of QtWidgets, the desktop's bell).
std::unique_ptr<TMessageService> CreateQtMessageService();

// Records every call instead of showing or sounding it.
class TMessageRecorder : public TMessageService {
public:
    enum TKind { rkMessageBox, rkShowMessage, rkBeep, rkSleep };
    struct TEntry {
        TKind Kind;
        AnsiString Text;
        AnsiString Caption;
        unsigned Flags = 0;    // MessageBox flags; the frequency of a beep
        unsigned Duration = 0; // of a beep or sleep, milliseconds
    };

    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override;
    void ShowMessage(const AnsiString& text) override;
    void Beep(unsigned frequency, unsigned duration) override;
    void Sleep(unsigned milliseconds) override;

    int Count(TKind kind) const;
    // The latest entry of a kind, nullptr when there is none.
    const TEntry* Last(TKind kind) const;
    // Message boxes and ShowMessage texts, oldest first.
    std::vector<AnsiString> Messages() const;
    void Clear() { Entries.clear(); }

    std::vector<TEntry> Entries;
    int Answer = IDOK; // what MessageBox returns
};

// Installs a recorder for the life of the scope and puts the previous
// service back afterwards.
class TScopedMessageRecorder : public TMessageRecorder {
public:
    TScopedMessageRecorder() : FPrevious(SetMessageService(this)) {}
    ~TScopedMessageRecorder() override { SetMessageService(FPrevious); }
    TScopedMessageRecorder(const TScopedMessageRecorder&) = delete;
    TScopedMessageRecorder& operator=(const TScopedMessageRecorder&) = delete;

private:
    TMessageService* FPrevious;
};
