#pragma once
// How the editor's frame (TMainForm, fMain) and its project windows
// (TViraZereor, fSkinEd) reach each other, so that each is built and tested
// without the other.

#include "platform/SysUtils.h"

#include <memory>

class QWidget;
class TSkinWindow;

// What a project window needs of the frame.
class TSkinFrame {
public:
    virtual ~TSkinFrame() = default;
    // Writes the window's project, asking for a name when it has none (the
    // close question's Yes); false when cancelled or not written.
    virtual bool SaveProject(TSkinWindow* window) = 0;
    // The window became active: its Window entry checked, the others not.
    virtual void WindowActivated(TSkinWindow* window) = 0;
    // The window is closing: its Window entry goes, and with the last one
    // the project commands are switched off.
    virtual void WindowClosed(TSkinWindow* window) = 0;
    // A short word for the status bar (why a key was not taken); empty
    // clears it.
    virtual void ShowStatus(const AnsiString& text) { (void)text; }
};

// One project window as the frame sees it. The object is its widget
// (Widget() returns itself); once the frame hands that widget to its MDI
// area, Qt's parent owns it and it frees itself when closed.
class TSkinWindow {
public:
    virtual ~TSkinWindow() = default;
    virtual QWidget* Widget() = 0;
    // "?" for a project never saved, else the skin file's path.
    virtual AnsiString GetFileName() const = 0;
    virtual void SetFileName(const AnsiString& fileName) = 0;
    virtual void SetCaption(const AnsiString& caption) = 0;
    virtual AnsiString GetCaption() const = 0;
    virtual bool Modified() const = 0;
    // Reads the skin file into the window (its messages shown there); false
    // when the file could not be read at all, and the window is then of no use.
    virtual bool LoadSkin(const AnsiString& path) = 0;
    // The close question (asked only when modified): true when the window
    // may close. The frame asks every window before it closes any.
    virtual bool CloseQuery() = 0;
    // Closes the window (and its MDI frame) without the question: it was
    // answered already.
    virtual void CloseWithoutQuestion() = 0;
    // Writes the window's project as a skin file with its pictures; true
    // when the whole skin was written.
    virtual bool SaveSkin(const AnsiString& path) = 0;
};

// A new, empty project window (fSkinEd makes it).
std::unique_ptr<TSkinWindow> CreateSkinWindow(TSkinFrame& frame);
