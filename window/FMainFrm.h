#pragma once
// The calculator's one window, TCalc: a borderless form shaped by its skin,
// with the LCD and the picture buttons on it, the tray icon, the global hot
// key Ctrl+Pause, stay-on-top, auto-hide after idle time, dragging by the
// face and the pop-up menu pm1. Keys and clicks go to the action dispatcher
// (Udispatch.h), which the window owns together with the screens.
//
// Construction loads the skin the command line names; when that fails (a
// picture missing) the window stops there: Started() is false, nothing else
// is made and the state file is never written. The first showing of the
// window draws the logo, makes the buttons and applies the start settings.

#include "calculator/Uautohide.h"
#include "calculator/Udispatch.h"
#include "calculator/Ustatefile.h"
#include "components/FormShaper.h"
#include "platform/IniFiles.h"
#include "platform/MouseEvents.h"
#include "platform/SysUtils.h"
#include "platform/VirtualKeys.h"
#include "platformui/HotKey.h"
#include "platformui/TrayIcon.h"
#include "window/Uskinload.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class TStartEnvironment;

// What the program entry hands the window.
struct TCalcStartup {
    AnsiString MainPath;         // the installation path (registry value MainPath)
    AnsiString CommandLine;      // the arguments, joined by blanks
    AnsiString WorkingDirectory; // the process's working directory
};

// The window's caption and application title before a skin names its model.
AnsiString DefaultModelName();

class TCalc : public QWidget, public TDispatchHost {
public:
    // env: the file system the skin is looked for in (borrowed, used during
    // construction only).
    TCalc(const TCalcStartup& startup, TStartEnvironment& env, QWidget* parent = nullptr);
    ~TCalc() override;

    // Whether the construction went through: skin, LCD, screens, state.
    bool Started() const { return FStarted; }

    // ------------------------------------------------ TCalcWindow, host
    TLCDDisplay* GetDisplay() override;
    void ShowMsg(const AnsiString& text) override;
    TAngleMeasure GetAngle() const override;
    void Close() override;
    void Update() override;
    void MinimizeApplication() override;
    void CloseForm() override;
    bool StayOnTop() const override { return FStayOnTop; }
    void SetStayOnTop(bool onTop) override;

    // ----------------------------------------------------------- pieces
    TActionDispatcher& Dispatcher() { return *FDispatcher; }
    // The skin's loader (null when the start failed before it).
    TSkinLoader* Skin() const { return FSkin.get(); }
    TAutoHide& AutoHide() { return FAutoHide; }
    const AnsiString& BasePath() const { return FBasePath; }
    const AnsiString& SkinFolder() const { return FSkinFolder; }
    const AnsiString& SkinFile() const { return FSkinFile; }
    const AnsiString& Model() const { return FModel; }
    bool TimerEnabled() const;
    TTrayIcon* Tray() const { return RxTray.get(); }

    // Called once the form has closed (the program entry ends the loop).
    std::function<void()> OnClose;

    // -------------------------------------------------- event handlers
    void FormCreate();
    void FormActivate();
    void FormDestroy();
    // A key press as the key map gives it (platform/VirtualKeys.h) ...
    void FormKeyDown(const TKeyStroke& stroke, TShiftState shift);
    // ... or as a virtual-key code.
    void FormKeyDown(int key, TShiftState shift);
    void FormMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TShiftState shift, int x, int y);
    void FormMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void ButtonClick(TImgButton* sender);
    void AppEvMinimize();
    void AppEvRestore();
    void RxTrayClick();
    void WMHotKey();
    void Stayontop1Click();
    void timerTimer();
    void Off1Click();
    void N30sec1Click();
    void N1min1Click();
    void N3min1Click();
    void N5min1Click();
    void N10min1Click();
    void Exit1Click();
    void pmiScreenShotClick();
    void Savetape1Click();
    void DrawLogo();

    // The state file, vqcalc.dat in the skin folder (in the user's data
    // folder when the skin folder can't take it: FStatePlace chooses the
    // file read and the file written): read at the end of a complete
    // construction, written by FormDestroy after a complete start (and at
    // the end of the desktop session), unless the file read could not be
    // read or was damaged and could not be kept aside, and the save would
    // replace or remove it. What was wrong with it is shown once, after the
    // first activation (StateReport).
    void LoadState();
    void SaveState();
    // The program ends without a close (its display went away): the state
    // is written once, unless FormDestroy wrote it already; nothing is
    // shown: what the save says goes to standard error.
    void SaveStateAtEnd();
    // A signal ends the program (a kill, Ctrl+C, a closed terminal): the
    // window closes as the user's close does, but nobody may be there to
    // answer, so what the close's save says goes to standard error.
    void EndBySignal();
    AnsiString StateFilePath() const;
    // The message about the state file still to be shown (empty: none).
    const AnsiString& PendingStateReport() const { return FStateReport; }
    TStateParts StateParts();
    void PlaceWindow(int left, int top);

    // ------------------------------------------------ the pop-up menu pm1
    QMenu* pm1 = nullptr;
    QAction* pmiScreenShot = nullptr;
    QAction* Savetape1 = nullptr;
    QMenu* AutoHide1 = nullptr;
    QAction* Off1 = nullptr;
    QAction* N30sec1 = nullptr;
    QAction* N1min1 = nullptr;
    QAction* N3min1 = nullptr;
    QAction* N5min1 = nullptr;
    QAction* N10min1 = nullptr;
    QAction* Stayontop1 = nullptr;
    QAction* Exit1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateScreens();
    void CreateTray();
    void ChooseAutoHide(QAction* item, int ticks);
    void FollowTimer();
    void BringBack();

    TFormShaper BkGr2;
    std::unique_ptr<TActionDispatcher> FDispatcher;
    std::unique_ptr<TSkinLoader> FSkin;
    std::unique_ptr<TIniFile> FSkinIni;
    std::unique_ptr<TTrayIcon> RxTray;
    TGlobalHotKey FHotKey;
    QTimer* timer = nullptr;
    QActionGroup* FAutoHideGroup = nullptr;

    AnsiString FBasePath;
    AnsiString FSkinFolder;
    AnsiString FSkinFile;
    AnsiString FModel;
    bool FStarted = false;
    bool FStayOnTop = false;
    bool FShowLogo = false;
    bool FFirstActivationDone = false;
    bool FDestroyed = false;
    bool FSavedAtEnd = false;
    bool FKeepStateFile = false;
    bool FUnattended = false; // nobody may answer a box: a signal or the display's end
    TStatePlace FStatePlace;
    AnsiString FStateReport;
    TAutoHide FAutoHide;
    bool FDragging = false;
    int FDragX = 0;
    int FDragY = 0;
};
