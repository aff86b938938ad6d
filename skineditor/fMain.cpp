#include "skineditor/fMain.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FileIO.h"
#include "platform/Processes.h"
#include "platform/QtBridge.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platformui/Application.h"
#include "skineditor/fAbout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

const char* const SkinFileFilter = "VQ Calculator Skin File|*.csk";
const char* const CalculatorKey = "\\Software\\VQ Calculator";

namespace {

const char* const kNoName = "?";
const char* const kNewProjectName = "[New project]";

bool HasNoFile(const AnsiString& fileName) {
    return fileName == kNoName || fileName == kNewProjectName;
}

// Runs a command as the class library does: an exception it raises goes to
// the exception box and the program goes on.
void Connect(QAction* action, QObject* context, const std::function<void()>& command) {
    QObject::connect(action, &QAction::triggered, context, [command] { HandleException(command); });
}

// The skin file's full path, as the calculator is started from another folder.
AnsiString FullPath(const AnsiString& fileName) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(NativePath(fileName), error);
    return error ? fileName : Utf8ToAnsi(full.lexically_normal().string());
}

AnsiString WithoutTrailingSeparators(AnsiString path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

} // namespace

bool CalculatorRunning() {
    TSingleInstanceLock lock("VQCALC");
    return lock.Acquire() == lrTaken;
}

// ------------------------------------------------------------- the form

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("VQ Skin Editor v.1.0");
    resize(783, 540);
    FMdi = new QMdiArea(this);
    setCentralWidget(FMdi);
    CreateMenus();
    CreateToolBar();
    sb = new QStatusBar(this);
    sb->setObjectName("sb");
    setStatusBar(sb);
    EnableProjectCommands(false);
    connect(FMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        for (const auto& entry : FEntries)
            if (sub && entry.second.Widget == sub->widget()) WindowActivated(entry.first);
    });

    setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(*MakeAboutPicture()))));
    QApplication::setWindowIcon(windowIcon());
}

TMainForm::~TMainForm() {
    // The project windows go with the MDI area after this body: nothing
    // of theirs may reach the bookkeeping then.
    disconnect(FMdi, nullptr, this, nullptr);
    for (const auto& entry : FEntries)
        disconnect(entry.second.Widget, nullptr, this, nullptr);
    FEntries.clear();
}

void TMainForm::CreateMenus() {
    const auto item = [this](QMenu* menu, const char* caption, const char* name) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    miFile = menuBar()->addMenu("&File");
    miNew = item(miFile, "&New skin", "miNew");
    miOpen = item(miFile, "&Open skin", "miOpen");
    miSave = item(miFile, "&Save skin", "miSave");
    miSaveAs = item(miFile, "Save skin &as...", "miSaveAs");
    miClose = item(miFile, "&Close", "miClose");
    miTest = item(miFile, "&Test skin", "miTest");
    miExit = item(miFile, "E&xit", "miExit");
    miWindow = menuBar()->addMenu("&Window");
    miWindow->setObjectName("miWindow");
    Next1 = item(miWindow, "&Next", "Next1");
    Previous1 = item(miWindow, "&Previous", "Previous1");
    miWindow->addSeparator();
    miHelp = menuBar()->addMenu("&Help");
    Contents1 = item(miHelp, "&Contents", "Contents1");
    About1 = item(miHelp, "&About...", "About1");

    Connect(miNew, this, [this] { miNewClick(); });
    Connect(miOpen, this, [this] { miOpenClick(); });
    Connect(miSave, this, [this] { miSaveClick(); });
    Connect(miSaveAs, this, [this] { miSaveAsClick(); });
    Connect(miClose, this, [this] { miCloseClick(); });
    Connect(miTest, this, [this] { miTestClick(); });
    Connect(miExit, this, [this] { miExitClick(); });
    Connect(About1, this, [this] { About1Click(); });
}

void TMainForm::CreateToolBar() {
    tb = addToolBar("tb");
    tb->setObjectName("tb");
    tb->setMovable(false);
    const auto button = [this](QAction* mirrored, const char* caption, const char* name) {
        QAction* action = tb->addAction(caption);
        action->setObjectName(name);
        action->setToolTip(mirrored->text().remove('&'));
        connect(action, &QAction::triggered, mirrored, &QAction::trigger);
        return action;
    };
    tbNew = button(miNew, "New", "tbNew");
    tbOpen = button(miOpen, "Open", "tbOpen");
    tb->addSeparator();
    tbSave = button(miSave, "Save", "tbSave");
    tbSaveAs = button(miSaveAs, "Save as", "tbSaveAs");
    tb->addSeparator();
    tbTest = button(miTest, "Test", "tbTest");
}

void TMainForm::EnableProjectCommands(bool on) {
    for (QAction* action : {miSave, miSaveAs, miClose, miTest, tbSave, tbSaveAs, tbTest})
        action->setEnabled(on);
}

// --------------------------------------------------- the project windows

TSkinWindow* TMainForm::ActiveProject() const {
    if (QMdiSubWindow* sub = FMdi->currentSubWindow())
        for (const auto& entry : FEntries)
            if (entry.second.Widget == sub->widget()) return entry.first;
    return nullptr;
}

QMdiSubWindow* TMainForm::SubWindowOf(TSkinWindow* window) const {
    const auto found = FEntries.find(window);
    if (found == FEntries.end()) return nullptr;
    for (QMdiSubWindow* sub : FMdi->subWindowList())
        if (sub->widget() == found->second.Widget) return sub;
    return nullptr;
}

void TMainForm::AddProjectWindow(std::unique_ptr<TSkinWindow> window) {
    TSkinWindow* project = window.get();
    QWidget* widget = project->Widget();
    QMdiSubWindow* sub = FMdi->addSubWindow(widget);
    window.release(); // the MDI area owns it now
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window freed without its close (the frame going) leaves no entry.
    connect(widget, &QObject::destroyed, this, [this, project] {
        const auto found = FEntries.find(project);
        if (found == FEntries.end()) return;
        delete found->second.Item;
        FEntries.erase(found);
    });
    AddWindowEntry(project, widget);
    sub->show();
    FMdi->setActiveSubWindow(sub);
    EnableProjectCommands(true);
    WindowActivated(project);
}

void TMainForm::AddWindowEntry(TSkinWindow* window, QWidget* widget) {
    // Captioned once: the entry does not follow later renames.
    QAction* entry = miWindow->addAction(ToQString(window->GetCaption()));
    entry->setCheckable(true);
    FEntries[window] = {widget, entry};
    connect(entry, &QAction::triggered, this, [this, window] {
        if (QMdiSubWindow* sub = SubWindowOf(window)) {
            sub->show();
            FMdi->setActiveSubWindow(sub);
        }
        WindowActivated(window);
    });
}

void TMainForm::WindowActivated(TSkinWindow* window) {
    const auto found = FEntries.find(window);
    if (found == FEntries.end()) return;
    for (QAction* action : miWindow->actions())
        if (action->isCheckable()) action->setChecked(false);
    found->second.Item->setChecked(true);
}

void TMainForm::WindowClosed(TSkinWindow* window) {
    const auto found = FEntries.find(window);
    if (found != FEntries.end()) {
        delete found->second.Item;
        FEntries.erase(found);
    }
    // Only Next, Previous and the separator left.
    if (miWindow->actions().size() < 4) EnableProjectCommands(false);
}

void TMainForm::ShowStatus(const AnsiString& text) {
    if (text.empty())
        sb->clearMessage();
    else
        sb->showMessage(ToQString(text));
}

// ------------------------------------------------------------ the dialogs

AnsiString TMainForm::AskSkinFile(bool save, const AnsiString& title) {
    TFileDialogOptions options;
    options.Title = title;
    options.Filter = SkinFileFilter;
    options.DefaultExt = "csk";
    options.OverwritePrompt = true;
    const TFileDialogAnswer answer = save ? SaveFileDialog(options) : OpenFileDialog(options);
    if (!answer.Accepted || answer.FileName.empty()) return "";
    // The dialog turns characters the code page lacks into '?': such a
    // name would be another file.
    if (answer.FileName.find('?') != AnsiString::npos) {
        MessageBox("The file name cannot be written in the program's code page:\n" +
                       answer.FileName,
                   "Error!", MB_ICONERROR);
        return "";
    }
    return answer.FileName;
}

// ------------------------------------------------------------- the commands

TSkinWindow* TMainForm::NewProject() {
    std::unique_ptr<TSkinWindow> window = WindowFactory(*this);
    TSkinWindow* project = window.get();
    project->SetCaption("[Project " + IntToStr(static_cast<int>(FProjectCounter)) + "]");
    ++FProjectCounter;
    AddProjectWindow(std::move(window));
    return project;
}

bool TMainForm::OpenProject() {
    const AnsiString path = AskSkinFile(false, Utf8ToAnsi("Otwórz plik..."));
    if (path.empty()) return false;
    std::unique_ptr<TSkinWindow> window = WindowFactory(*this);
    // A file that could not be read leaves no window: the half-built one
    // goes, nothing of it stays on screen.
    try {
        if (!window->LoadSkin(path)) return false; // its message said why
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    window->SetCaption(path);
    window->SetFileName(path);
    AddProjectWindow(std::move(window));
    return true;
}

bool TMainForm::SaveProject(TSkinWindow* window) {
    if (!window) return false;
    if (!HasNoFile(window->GetFileName())) return window->SaveSkin(window->GetFileName());
    const AnsiString path = AskSkinFile(true, "Zapisz plik...");
    if (path.empty()) return false;
    // Named only once written: a refused save keeps the project new.
    if (!window->SaveSkin(path)) return false;
    window->SetFileName(path);
    window->SetCaption(path);
    return true;
}

bool TMainForm::SaveProjectAs(TSkinWindow* window) {
    if (!window) return false;
    const AnsiString path = AskSkinFile(true, "Zapisz plik jako...");
    if (path.empty()) return false;
    // Renamed only once written: a failed write keeps the old name.
    if (!window->SaveSkin(path)) return false;
    window->SetFileName(path);
    window->SetCaption(path);
    return true;
}

bool TMainForm::ReadMainPath(AnsiString& mainPath) {
    // As the calculator reads it: the machine's key, then the user's.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        TRegistry registry;
        registry.SetRootKey(root);
        if (!registry.KeyExists(CalculatorKey) || !registry.OpenKeyReadOnly(CalculatorKey))
            continue;
        mainPath = WithoutTrailingSeparators(Trim(registry.ReadString("MainPath")));
        if (!mainPath.empty()) return true;
    }
    return false;
}

void TMainForm::TestProject() {
    TSkinWindow* window = ActiveProject();
    if (!window) return;
    // 1. The calculator reads the file, so it must hold what is on screen.
    if (window->Modified() || HasNoFile(window->GetFileName())) {
        const int answer = MessageBox("Before test you should save your project.\n"
                                      "Do you want save your project now?",
                                      "Confirm save", MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer != IDYES || !SaveProject(window)) return;
    }
    // 2. Where the calculator is installed.
    AnsiString mainPath;
    if (!ReadMainPath(mainPath)) {
        MessageBox(AnsiString("Key [") + CalculatorKey + "] not found!", "Error!", MB_ICONERROR);
        return;
    }
    // 3. A second calculator would only refuse to start.
    if (CalculatorProbe && CalculatorProbe()) {
        MessageBox("VQ Calculator is already running.\n"
                   "Close it first to test the skin.",
                   "Error!", MB_ICONERROR);
        return;
    }
    // 4. The calculator itself, with the skin file as its one argument; no
    //    shell reads the path.
    TProcessStart start;
    start.Program = mainPath + "/vqcalc";
    start.Arguments = {FullPath(window->GetFileName())};
    start.WorkingDir = mainPath;
    AnsiString error;
    if (!StartDetachedProcess(start, error))
        MessageBox("VQ Calculator could not be started:\n" + error, "Error!", MB_ICONERROR);
}

void TMainForm::miNewClick() {
    NewProject();
}

void TMainForm::miOpenClick() {
    OpenProject();
}

void TMainForm::miSaveClick() {
    SaveProject(ActiveProject());
}

void TMainForm::miSaveAsClick() {
    SaveProjectAs(ActiveProject());
}

void TMainForm::miCloseClick() {
    if (QMdiSubWindow* sub = SubWindowOf(ActiveProject())) sub->close();
}

void TMainForm::miTestClick() {
    TestProject();
}

void TMainForm::miExitClick() {
    close();
}

void TMainForm::ExitBySignal() {
    // 1. The first one still waits on the user (its questions, or a dialog
    //    before them): nobody answers, so this one ends the program.
    if (FSignalWaits) {
        EndAtOnce();
        return;
    }
    FSignalWaits = true;
    // 2. Exit's questions stand: they are this signal's too.
    if (FAsking) return;
    CloseForSignal();
}

void TMainForm::CloseForSignal() {
    if (!FSignalWaits) return; // a close since then took it
    // A dialog or menu of another command runs its own loop, and that
    // command still uses its project when it returns: the close waits.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(100, this, [this] { CloseForSignal(); });
        return;
    }
    close();
    FSignalWaits = false;
}

void TMainForm::About1Click() {
    TAbout about(this);
    about.exec();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // 1. Every project window is asked, in order, before any closes; the
    //    first Cancel keeps them all and the frame. A signal that came
    //    meanwhile was answered with them.
    std::vector<TSkinWindow*> windows;
    for (QMdiSubWindow* sub : FMdi->subWindowList())
        for (const auto& entry : FEntries)
            if (entry.second.Widget == sub->widget()) windows.push_back(entry.first);
    struct TAsking {
        TMainForm& Form;
        ~TAsking() { Form.FAsking = Form.FSignalWaits = false; }
    } asking{*this};
    FAsking = true;
    for (TSkinWindow* window : windows)
        if (!window->CloseQuery()) {
            event->ignore();
            return;
        }
    // 2. Then they close without asking again.
    for (TSkinWindow* window : windows)
        window->CloseWithoutQuestion();
    if (FMdi->subWindowList().isEmpty())
        event->accept();
    else
        event->ignore();
}
