#pragma once
// The open and save dialogs go through one service, as message boxes do.
// The programs install the Qt form (CreateQtFileDialogService, in the widget
// layer); tests install a TFileDialogRecorder. Without either, every dialog
// answers as cancelled, so code that links no widgets never blocks.
//
// Filters are in the Windows form: pairs of a description and its patterns,
// all separated by "|": "Text file (*.txt)|*.txt|Bitmap (*.bmp)|*.bmp";
// several patterns of one pair are separated by ";". FilterIndex counts the
// pairs from 1.

#include "platform/SysUtils.h"

#include <memory>
#include <vector>

struct TFileDialogOptions {
    AnsiString Title;
    AnsiString InitialDir;
    AnsiString FileName; // proposed at the start; may be empty
    AnsiString Filter;
    int FilterIndex = 1;         // the filter chosen at the start
    AnsiString DefaultExt;       // without the dot; added to a name typed without one
    bool OverwritePrompt = true; // save: ask before replacing an existing file
};

struct TFileDialogAnswer {
    bool Accepted = false; // false: the user cancelled
    AnsiString FileName;   // the chosen path
    int FilterIndex = 1;   // the filter chosen at the end
};

class TFileDialogService {
public:
    virtual ~TFileDialogService() = default;
    // An existing file to open.
    virtual TFileDialogAnswer OpenFile(const TFileDialogOptions& options) = 0;
    // A file to write, asking before it replaces one when the options say so.
    virtual TFileDialogAnswer SaveFile(const TFileDialogOptions& options) = 0;
};

// Makes service the one in use (borrowed; nullptr returns to the default,
// which cancels) and returns the one before.
TFileDialogService* SetFileDialogService(TFileDialogService* service);
TFileDialogService& FileDialogService();

TFileDialogAnswer OpenFileDialog(const TFileDialogOptions& options);
TFileDialogAnswer SaveFileDialog(const TFileDialogOptions& options);

// The Windows filter as Qt's list of name filters, one per pair:
// "Description (pattern pattern)". The patterns in the parentheses are the
// pair's own (a description's trailing parenthesis is replaced), and "*.*"
// becomes "*", since on Windows it matches names without a dot too. Every
// pair gives one entry, so the indexes stay those of the pairs; a pair
// without patterns (or a description without its pair) takes "*".
std::vector<AnsiString> QtNameFilters(const AnsiString& filter);
// The 1-based index in filters of the name filter Qt reports as chosen;
// fallback when it is not in the list.
int NameFilterIndex(const std::vector<AnsiString>& filters, const AnsiString& chosen,
                    int fallback = 1);

// Records every dialog the code asked for and answers with Answer.
class TFileDialogRecorder : public TFileDialogService {
public:
    enum TKind { fdOpen, fdSave };
    struct TEntry {
        TKind Kind;
        TFileDialogOptions Options; // title, folder, filters, overwrite question
    };

    TFileDialogAnswer OpenFile(const TFileDialogOptions& options) override;
    TFileDialogAnswer SaveFile(const TFileDialogOptions& options) override;

    // The latest dialog, nullptr when none was asked for.
    const TEntry* Last() const { return Entries.empty() ? nullptr : &Entries.back(); }

    std::vector<TEntry> Entries;
    TFileDialogAnswer Answer; // cancelled unless a test sets it
};

// Installs a recorder for the life of the scope and puts the previous
// service back afterwards.
class TScopedFileDialogRecorder : public TFileDialogRecorder {
public:
    TScopedFileDialogRecorder() : FPrevious(SetFileDialogService(this)) {}
    ~TScopedFileDialogRecorder() override { SetFileDialogService(FPrevious); }
    TScopedFileDialogRecorder(const TScopedFileDialogRecorder&) = delete;
    TScopedFileDialogRecorder& operator=(const TScopedFileDialogRecorder&) = delete;

private:
    TFileDialogService* FPrevious;
};

// The Qt form of the service (QFileDialog).
std::unique_ptr<TFileDialogService> CreateQtFileDialogService();
