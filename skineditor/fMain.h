#pragma once
// The skin editor's frame: an MDI window whose children are skin projects
// (TSkinWindow), with the menus, the tool bar, the open and save dialogs,
// the Window menu listing the open projects and the Test command, which
// starts the calculator on the active project's skin file.

#include "platform/SysUtils.h"
#include "skineditor/Uskinwindow.h"

#include <QMainWindow>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;

// "VQ Calculator Skin File|*.csk", the filter of both dialogs.
extern const char* const SkinFileFilter;
// The registry key Test reads MainPath from.
extern const char* const CalculatorKey;

// Whether a calculator holds its single-instance lock now.
bool CalculatorRunning();

class TMainForm : public QMainWindow, public TSkinFrame {
public:
    // Caption "VQ Skin Editor v.1.0", 783 x 540; the application takes the
    // frame's icon. Project counter 1.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Makes the project windows (CreateSkinWindow unless tests set it).
    std::function<std::unique_ptr<TSkinWindow>(TSkinFrame&)> WindowFactory = CreateSkinWindow;
    // Probes for a running calculator before Test (CalculatorRunning unless set).
    std::function<bool()> CalculatorProbe = CalculatorRunning;
    // Ends the program at once, nothing saved (the program sets the exit
    // requests' end by the signal).
    std::function<void()> EndAtOnce = [] { std::_Exit(EXIT_FAILURE); };

    // The commands.
    TSkinWindow* NewProject();
    bool OpenProject();
    bool SaveProject(TSkinWindow* window) override;
    bool SaveProjectAs(TSkinWindow* window);
    void TestProject();
    void EnableProjectCommands(bool on);

    // The frame side of a project window.
    void WindowActivated(TSkinWindow* window) override;
    void WindowClosed(TSkinWindow* window) override;
    void ShowStatus(const AnsiString& text) override;

    // The active project window; nullptr when none is open.
    TSkinWindow* ActiveProject() const;
    QMdiArea* MdiArea() const { return FMdi; }

    // Menu handlers.
    void miNewClick();
    void miOpenClick();
    void miSaveClick();
    void miSaveAsClick();
    void miCloseClick();
    void miTestClick();
    void miExitClick();
    void About1Click();

    // An ending signal (a kill, Ctrl+C, a closed terminal): closes as Exit
    // does, each changed project asking. A second one while the first one
    // waits on the user ends the program at once (EndAtOnce).
    void ExitBySignal();

    // The form's parts (owned by the form).
    QMenu* miFile = nullptr;
    QAction* miNew = nullptr;
    QAction* miOpen = nullptr;
    QAction* miSave = nullptr;
    QAction* miSaveAs = nullptr;
    QAction* miClose = nullptr;
    QAction* miTest = nullptr;
    QAction* miExit = nullptr;
    QMenu* miWindow = nullptr;
    QAction* Next1 = nullptr;
    QAction* Previous1 = nullptr;
    QMenu* miHelp = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;
    QToolBar* tb = nullptr;
    QAction* tbNew = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSave = nullptr;
    QAction* tbSaveAs = nullptr;
    QAction* tbTest = nullptr;
    QStatusBar* sb = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    // Hands the window to the MDI area, shows it and adds its Window entry.
    void AddProjectWindow(std::unique_ptr<TSkinWindow> window);
    void AddWindowEntry(TSkinWindow* window, QWidget* widget);
    QMdiSubWindow* SubWindowOf(TSkinWindow* window) const;
    // A dialog's chosen path, or empty after a cancel or a refused name.
    AnsiString AskSkinFile(bool save, const AnsiString& title);
    // MainPath as the calculator reads it; false when the key is missing.
    bool ReadMainPath(AnsiString& mainPath);
    // The close a signal asked for, once no dialog runs its own loop.
    void CloseForSignal();

    std::uint32_t FProjectCounter = 1;
    // The close's questions stand; a signal waits on the user.
    bool FAsking = false;
    bool FSignalWaits = false;
    QMdiArea* FMdi = nullptr;
    // The open projects: each window's widget (compared without calling
    // into a window that may be going) and its Window entry.
    struct TEntry {
        QWidget* Widget;
        QAction* Item;
    };
    std::map<TSkinWindow*, TEntry> FEntries;
};
