#include "window/FMainFrm.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ucalcalg.h"
#include "calculator/Ucalchist.h"
#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcobj.h"
#include "calculator/Ucalcplot.h"
#include "calculator/Ucalcplotdlg.h"
#include "calculator/Ucalcrpn.h"
#include "calculator/Ucalcstd.h"
#include "calculator/Uexport.h"
#include "calculator/Umodedlg.h"
#include "calculator/Ustart.h"
#include "calculator/Ustatefile.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/QtBridge.h"
#include "platform/VirtualKeys.h"
#include "platformui/Application.h"
#include "skin/Uskinkeys.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace {

AnsiString ShownPath(AnsiString path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

AnsiString Counted(int n, const char* one, const char* many) {
    return IntToStr(n) + " " + (n == 1 ? one : many);
}

// The tray's picture: a small calculator body with its LCD.
QImage TrayPicture() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 58, 64));
    p.drawRoundedRect(QRectF(4, 1, 24, 30), 4, 4);
    p.setBrush(QColor(199, 211, 174));
    p.drawRect(QRectF(7, 4, 18, 9));
    p.setBrush(QColor(230, 230, 230));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(7 + col * 6.5, 16 + row * 4.5, 5, 3));
    return image;
}

} // namespace

AnsiString DefaultModelName() {
    return SkinDefault(skModel);
}

// ------------------------------------------------------------ construction

TCalc::TCalc(const TCalcStartup& startup, TStartEnvironment& env, QWidget* parent)
    : QWidget(parent), BkGr2(this), FDispatcher(std::make_unique<TActionDispatcher>(*this)) {
    // 1. The form: borderless, its cursor, the pop-up menu, the idle timer.
    setWindowFlag(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setWindowTitle(ToQString(DefaultModelName()));
    CreateMenu();
    timer = new QTimer(this);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, this, [this] { timerTimer(); });

    // 2. Where skins are, and the skin the command line names.
    FBasePath = ChooseBasePath(env, startup.WorkingDirectory, startup.MainPath);
    const TSkinChoice skin =
        ChooseSkin(env, FBasePath, startup.WorkingDirectory, startup.CommandLine);
    FSkinFolder = skin.Folder;
    FSkinFile = skin.File;
    // The state file's place, locked for the run: a calculator that has it
    // already (another session on this install) ends this one, as the
    // single-instance check does, rather than overwrite its session.
    if (FStatePlace.Open(FSkinFolder) == lrTaken) {
        MessageBox("The state file " + ShownPath(Utf8ToAnsi(FStatePlace.Path())) +
                       " is in use by another calculator!\nProgram will stop!",
                   "Error!", MB_ICONERROR);
        return;
    }

    // 3. The skin file, open for the window's life.
    FSkinIni = std::make_unique<TIniFile>(FSkinFile);

    // 4. The skin, read once: the model and stay-on-top, then face, outline
    // and LCD. Without its pictures the start ends.
    TSkinWindow window;
    window.Form = this;
    window.Shaper = &BkGr2;
    window.SetSoftKey = [this](int index, const AnsiString& label, std::uint8_t code) {
        FDispatcher->SetSoftKey(index, label, code);
    };
    FSkin = std::make_unique<TSkinLoader>(window);
    FSkin->OnButtonClick = [this](TImgButton* sender) { ButtonClick(sender); };
    TSkinDescription description;
    const bool usable = FSkin->Read(*FSkinIni, FSkinFolder, description);
    // The model names the window also when its skin cannot be used.
    FModel = description.Model;
    setWindowTitle(ToQString(FModel));
    FStayOnTop = description.StayOnTop;
    if (!usable || !FSkin->ApplySkin(description)) return;
    FShowLogo = description.ShowLogo;
    FDispatcher->FStartMode = description.StartMode;
    FDispatcher->FStartBase = description.StartBase;
    FDispatcher->FStartAngle = description.StartAngle == amDegree ? amDegree : amRadian;

    // 5. Auto-hide off; the screens; the first mode screen current.
    FAutoHide.SetLimit(TAutoHide::Off);
    Off1->setChecked(true);
    CreateScreens();
    FDispatcher->SelectFirstScreen();

    // 6. The state file may change the start values, the flag and the place.
    LoadState();
    FStarted = true;
    CreateTray();
    FormCreate();
}

TCalc::~TCalc() {
    FormDestroy();
}

// The screens, in their order of creation: algebraic, RPN, standard, mode
// dialog, plot dialog, plot. Each screen that exists is one line here, e.g.
//     FDispatcher->AddScreen(scStd, std::make_unique<TStandardCalc>(this));
// What a screen offers beyond the screen protocol (angle and precision,
// variables, the mode dialog's settings, the plot's function) the
// dispatcher finds through the screen's typed links (Ucalclinks.h).
void TCalc::CreateScreens() {
    FDispatcher->AddScreen(scAlg, std::make_unique<TCalcAlg>(this));
    FDispatcher->AddScreen(scRPN, std::make_unique<TCalcRPN>(this));
    FDispatcher->AddScreen(scStd, std::make_unique<TStandardCalc>(this));
    FDispatcher->AddScreen(scModeDlg, std::make_unique<TCalcModeDlg>(this));
    FDispatcher->AddScreen(scPlotDlg, std::make_unique<TCalcPlotDlg>(this));
    FDispatcher->AddScreen(scPlot, std::make_unique<TCalcPlot>(this));
}

void TCalc::CreateMenu() {
    pm1 = new QMenu(this);
    pmiScreenShot = pm1->addAction("&Take screenshot");
    Savetape1 = pm1->addAction("Sa&ve tape");
    AutoHide1 = pm1->addMenu("AutoHide");
    FAutoHideGroup = new QActionGroup(this);
    const struct {
        QAction** Item;
        const char* Caption;
        void (TCalc::*Handler)();
    } items[] = {
        {&Off1, "Off", &TCalc::Off1Click},        {&N30sec1, "30 sec.", &TCalc::N30sec1Click},
        {&N1min1, "1 min.", &TCalc::N1min1Click}, {&N3min1, "3 min.", &TCalc::N3min1Click},
        {&N5min1, "5 min.", &TCalc::N5min1Click}, {&N10min1, "10 min.", &TCalc::N10min1Click},
    };
    for (const auto& item : items) {
        QAction* action = AutoHide1->addAction(item.Caption);
        action->setCheckable(true);
        FAutoHideGroup->addAction(action);
        const auto handler = item.Handler;
        QObject::connect(action, &QAction::triggered, this,
                         [this, handler] { (this->*handler)(); });
        *item.Item = action;
    }
    pm1->addSeparator(); // N2
    Stayontop1 = pm1->addAction("&Stay on top");
    Stayontop1->setCheckable(true);
    pm1->addSeparator(); // N3
    Exit1 = pm1->addAction("&Exit");
    QObject::connect(pmiScreenShot, &QAction::triggered, this, [this] { pmiScreenShotClick(); });
    QObject::connect(Savetape1, &QAction::triggered, this, [this] { Savetape1Click(); });
    QObject::connect(Stayontop1, &QAction::triggered, this, [this] { Stayontop1Click(); });
    QObject::connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
}

void TCalc::CreateTray() {
    RxTray = std::make_unique<TTrayIcon>();
    RxTray->SetHint(FModel);
    SetTrayIconImage(*RxTray, TrayPicture());
    RxTray->OnClick = [this] { HandleException([this] { RxTrayClick(); }); };
    RxTray->OnPopupMenu = [this](int x, int y) { pm1->popup(QPoint(x, y)); };
}

// ------------------------------------------------------------ life events

void TCalc::FormCreate() {
    FHotKey.OnHotKey = [this] { HandleException([this] { WMHotKey(); }); };
    if (!FHotKey.Register(MOD_CONTROL, VK_PAUSE))
        MessageBox("HotKey assigning error!", "Error!", MB_ICONERROR);
}

void TCalc::FormActivate() {
    if (!FStarted) return;
    // 1. Once: the logo, the buttons, the start settings.
    if (!FFirstActivationDone) {
        FFirstActivationDone = true;
        DrawLogo();
        FSkin->CreateButtons();
        // The logo has served: an LCD smaller than it would keep its edges
        // in the status and soft-key rows, which no screen draws over.
        if (TLCDDisplay* lcd = GetDisplay()) lcd->Repaint();
        FDispatcher->SetButtons(&FSkin->Buttons());
        FDispatcher->ApplyStartValues();
        // The desktop's title follows the application title, which the
        // loader's progress has changed since the window was shown.
        setWindowTitle(QString());
        setWindowTitle(ToQString(FModel));
        repaint();
        // What the state file lost is said once the window is up.
        if (!FStateReport.empty())
            QTimer::singleShot(0, this, [this] {
                const AnsiString report = std::move(FStateReport);
                FStateReport.clear();
                MessageBox(report, "Error!", MB_ICONERROR);
            });
    }
    // 2. Every time: the LCD and the screen, the idle count from 0.
    FDispatcher->Activated();
    FAutoHide.Arm();
    FollowTimer();
}

void TCalc::FormDestroy() {
    if (FDestroyed) return;
    FDestroyed = true;
    FHotKey.Unregister();
    timer->stop();
    // Only a complete start has a state worth keeping.
    if (FStarted && !FSavedAtEnd) SaveState();
    FDispatcher->FreeScreens();
}

AnsiString TCalc::StateFilePath() const {
    return FStatePlace.ReadPath().empty() ? FSkinFolder + "\\vqcalc.dat"
                                          : Utf8ToAnsi(FStatePlace.ReadPath());
}

// The blocks after the header: the algebraic screen's, the RPN screen's and
// the algebraic screen's history; a screen that is missing is absent.
TStateParts TCalc::StateParts() {
    TStateParts parts;
    const auto screenBlock = [](TCalcObject* screen) {
        TStateBlock block;
        if (!screen) return block;
        block.Save = [screen](TByteStream* f) { return screen->Save(f); };
        block.Load = [screen](TByteStream* f) { return screen->Load(f); };
        return block;
    };
    TCalcObject* alg = FDispatcher->Screen(scAlg);
    parts.Algebra = screenBlock(alg);
    if (TVariablesLink* link = alg ? alg->GetVariablesLink() : nullptr)
        parts.Algebra.Contents = [link] {
            return Counted(int(link->GetVariables().size()), "variable", "variables");
        };
    TCalcObject* rpn = FDispatcher->Screen(scRPN);
    parts.Stack = screenBlock(rpn);
    if (auto* stack = dynamic_cast<TCalcRPN*>(rpn))
        parts.Stack.Contents = [stack] {
            return Counted(stack->GetStack().Count(), "stack item", "stack items");
        };
    if (THistoryLink* link = alg ? alg->GetHistoryLink() : nullptr) {
        TCalcHistory* history = link->GetHistory();
        parts.History.Save = [history](TByteStream* f) { return history->Save(f); };
        parts.History.Load = [history](TByteStream* f) { return history->Load(f); };
        parts.History.Contents = [history] {
            return Counted(history->EntryCount(), "history entry", "history entries");
        };
    }
    return parts;
}

void TCalc::LoadState() {
    TStateHeader skin;
    skin.Base = FDispatcher->FStartBase;
    skin.Mode = FDispatcher->FStartMode;
    skin.Angle = FDispatcher->FStartAngle;
    skin.Precision = FDispatcher->FStartPrecision;
    skin.StayOnTop = FStayOnTop;
    const TStateParts parts = StateParts();
    std::vector<AnsiString> outOfRange;
    // The data folder's path as the file system has it, never through
    // system text.
    const std::string path =
        FStatePlace.ReadPath().empty() ? NativePath(StateFilePath()) : FStatePlace.ReadPath();
    const std::string keepAs = FStatePlace.BadCopyPath().empty() ? path : FStatePlace.BadCopyPath();
    TStateRead read = LoadNativeStateFile(
        path, keepAs, parts, [this, &skin, &outOfRange](const TStateHeader& read) {
            const TStateHeader h = SanitizedHeader(read, skin, &outOfRange);
            FDispatcher->FStartBase = std::uint8_t(h.Base);
            FDispatcher->FStartMode = std::uint8_t(h.Mode);
            FDispatcher->FStartAngle = TAngleMeasure(h.Angle);
            FDispatcher->FStartPrecision = h.Precision;
            // The history's texts are rounded with the precision they come back to.
            FDispatcher->SetPrecision(h.Precision);
            FStayOnTop = h.StayOnTop != 0;
            PlaceWindow(h.Left, h.Top);
        });
    read.OutOfRange = std::move(outOfRange);
    // A file that must outlive the run holds back the save only where the
    // save would replace or remove it.
    FKeepStateFile = read.KeepFile() && !FStatePlace.SaveLeavesFileRead();
    FStateReport = StateReport(StateFilePath(), read, parts);
    if (FStayOnTop) SetStayOnTop(true);
}

// At the saved place, moved where needed so that it shows on a screen.
void TCalc::PlaceWindow(int left, int top) {
    std::vector<TScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    PlaceOnScreens(left, top, width(), height(), screens);
    move(left, top);
}

void TCalc::SaveState() {
    // A file that could not be read, or damaged and not kept aside, is the
    // user's only copy of the earlier runs.
    if (FKeepStateFile) return;
    TStateHeader h;
    h.Base = FDispatcher->Base();
    h.Mode = FDispatcher->Mode();
    h.Angle = FDispatcher->Angle();
    h.Precision = FDispatcher->Precision();
    h.StayOnTop = FStayOnTop ? 1 : 0;
    h.Left = x();
    h.Top = y();
    // Nobody may be there to answer a box: what the save says goes to
    // standard error, and the process ends.
    TMessageService* const before = FUnattended ? SetMessageService(nullptr) : nullptr;
    FStatePlace.Save(h, StateParts());
    if (FUnattended) SetMessageService(before);
}

void TCalc::SaveStateAtEnd() {
    if (!FStarted || FDestroyed || FSavedAtEnd) return;
    FSavedAtEnd = true;
    FUnattended = true;
    SaveState();
}

void TCalc::EndBySignal() {
    FUnattended = true;
    close();
}

void TCalc::DrawLogo() {
    if (FSkin) FSkin->DrawLogo();
}

// ----------------------------------------------------- TCalcWindow, host

TLCDDisplay* TCalc::GetDisplay() {
    return FSkin ? FSkin->Display() : nullptr;
}

void TCalc::ShowMsg(const AnsiString& text) {
    FDispatcher->ShowMsg(text);
}

TAngleMeasure TCalc::GetAngle() const {
    return FDispatcher->Angle();
}

void TCalc::Close() {
    FDispatcher->CloseProgram();
}

void TCalc::Update() {
    // The LCD alone, through the event loop as its changes go: repainting
    // the whole face for every key was most of a key's cost.
    if (TLCDDisplay* lcd = GetDisplay())
        if (lcd->OnChange) lcd->OnChange();
}

void TCalc::MinimizeApplication() {
    // Into the tray where there is one; else on the taskbar, from where the
    // desktop brings it back.
    if (TTrayIcon::Available())
        AppEvMinimize();
    else
        showMinimized();
}

void TCalc::CloseForm() {
    close();
}

void TCalc::SetStayOnTop(bool onTop) {
    FStayOnTop = onTop;
    ::SetStayOnTop(this, onTop);
    Stayontop1->setChecked(onTop);
}

bool TCalc::TimerEnabled() const {
    return timer->isActive();
}

// ------------------------------------------------------------ key, mouse

void TCalc::FormKeyDown(const TKeyStroke& stroke, TShiftState) {
    if (!FStarted) return;
    FAutoHide.Reset();
    FDispatcher->FormKeyDown(stroke);
}

void TCalc::FormKeyDown(int key, TShiftState shift) {
    TKeyStroke stroke;
    stroke.Key = key;
    FormKeyDown(stroke, shift);
}

void TCalc::ButtonClick(TImgButton* sender) {
    FAutoHide.Reset();
    FDispatcher->ButtonClick(sender);
}

void TCalc::FormMouseDown(TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    FDragging = true;
    FDragX = x;
    FDragY = y;
}

void TCalc::FormMouseMove(TShiftState, int x, int y) {
    if (FDragging) move(x + this->x() - FDragX, y + this->y() - FDragY);
}

void TCalc::FormMouseUp(TMouseButton, TShiftState, int, int) {
    FDragging = false;
}

// ------------------------------------------------ tray, hot key, minimise

void TCalc::AppEvMinimize() {
    // Without a tray a hidden window could never come back.
    if (!TTrayIcon::Available()) return;
    hide();
    if (RxTray) RxTray->SetVisible(true);
}

void TCalc::AppEvRestore() {}

void TCalc::BringBack() {
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (RxTray) RxTray->SetVisible(false);
    FAutoHide.Arm();
    FollowTimer();
}

void TCalc::RxTrayClick() {
    BringBack();
}

void TCalc::WMHotKey() {
    BringBack();
}

// ------------------------------------------------------- the pop-up menu

void TCalc::Stayontop1Click() {
    // The item has toggled its check mark already: it shows the new state.
    SetStayOnTop(Stayontop1->isChecked());
}

void TCalc::timerTimer() {
    if (FAutoHide.Tick()) MinimizeApplication();
    FollowTimer();
}

void TCalc::FollowTimer() {
    if (FAutoHide.Enabled() && FStarted)
        timer->start();
    else
        timer->stop();
}

void TCalc::ChooseAutoHide(QAction* item, int ticks) {
    item->setChecked(true);
    FAutoHide.SetLimit(ticks);
    FollowTimer();
}

void TCalc::Off1Click() {
    ChooseAutoHide(Off1, TAutoHide::Off);
}

void TCalc::N30sec1Click() {
    ChooseAutoHide(N30sec1, 30);
}

void TCalc::N1min1Click() {
    ChooseAutoHide(N1min1, 60);
}

void TCalc::N3min1Click() {
    ChooseAutoHide(N3min1, 180);
}

void TCalc::N5min1Click() {
    ChooseAutoHide(N5min1, 300);
}

void TCalc::N10min1Click() {
    ChooseAutoHide(N10min1, 600);
}

void TCalc::Exit1Click() {
    FDispatcher->CloseProgram();
}

void TCalc::pmiScreenShotClick() {
    if (TLCDDisplay* lcd = GetDisplay()) SaveScreenshot(*lcd);
}

void TCalc::Savetape1Click() {
    TLCDDisplay* lcd = GetDisplay();
    if (!lcd) return;
    TCalcObject* alg = FDispatcher->Screen(scAlg);
    THistoryLink* link = alg ? alg->GetHistoryLink() : nullptr;
    SaveTape(*lcd, link ? link->GetHistory() : nullptr);
}

// ------------------------------------------------------------- Qt events

void TCalc::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(
        KeyStrokeFromQtKey(event->key(), event->modifiers().toInt(), FromQString(event->text())),
        ShiftStateOf(event->modifiers(), Qt::NoButton));
}

void TCalc::mousePressEvent(QMouseEvent* event) {
    // Only the face itself drags: the LCD and the buttons keep their presses.
    if (childAt(event->position().toPoint())) return;
    const QPoint at = event->position().toPoint();
    FormMouseDown(MouseButtonOf(event->button()),
                  ShiftStateOf(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TCalc::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    FormMouseMove(ShiftStateOf(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TCalc::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    FormMouseUp(MouseButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons()),
                at.x(), at.y());
}

void TCalc::contextMenuEvent(QContextMenuEvent* event) {
    pm1->popup(event->globalPos());
}

void TCalc::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first showing does the first activation's work, so that a
    // desktop that never activates the window still gets its buttons.
    if (!FFirstActivationDone) FormActivate();
}

void TCalc::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized)
            AppEvMinimize();
        else
            AppEvRestore();
    }
}

void TCalc::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (OnClose) OnClose();
}
