#pragma once
// The clipboard's text goes through one service, as message boxes do. The
// programs install the Qt form (CreateQtClipboardService, in the widget
// layer); tests install a TClipboardRecorder. Without either, a private
// store inside the process stands in, so code that links no widgets works.
//
// Text is system text (code page 1250) on this side; the Qt form converts
// at the boundary, and a character the code page lacks becomes "?".

#include "platform/SysUtils.h"

#include <memory>
#include <vector>

class TClipboardService {
public:
    virtual ~TClipboardService() = default;
    // The clipboard's text; "" when it holds no text.
    virtual AnsiString GetText() = 0;
    // Replaces what the clipboard holds with text.
    virtual void SetText(const AnsiString& text) = 0;
};

// Makes service the one in use (borrowed; nullptr returns to the private
// store) and returns the one before.
TClipboardService* SetClipboardService(TClipboardService* service);
TClipboardService& ClipboardService();

AnsiString ClipboardText();
void SetClipboardText(const AnsiString& text);

// Records what the code asked and answers reads with Text.
class TClipboardRecorder : public TClipboardService {
public:
    AnsiString GetText() override;
    void SetText(const AnsiString& text) override;

    AnsiString Text;                // what a read returns; a write replaces it
    std::vector<AnsiString> Writes; // every SetText, oldest first
    int Reads = 0;
};

// Installs a recorder for the life of the scope and puts the previous
// service back afterwards.
class TScopedClipboardRecorder : public TClipboardRecorder {
public:
    TScopedClipboardRecorder() : FPrevious(SetClipboardService(this)) {}
    ~TScopedClipboardRecorder() override { SetClipboardService(FPrevious); }
    TScopedClipboardRecorder(const TScopedClipboardRecorder&) = delete;
    TScopedClipboardRecorder& operator=(const TScopedClipboardRecorder&) = delete;

private:
    TClipboardService* FPrevious;
};

// The Qt form of the service (QGuiApplication's clipboard).
std::unique_ptr<TClipboardService> CreateQtClipboardService();
