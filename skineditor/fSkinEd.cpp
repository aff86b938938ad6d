/*
 * Edits one calculator skin project inside the frame's MDI area. A tree on the left picks which
 * page of a stacked widget shows: the skin's properties, its background picture, the LCD, the two
 * font pictures, or one button. Each control writes its value into FModel through Edit, which also
 * marks the skin changed. Any code that fills the controls from the model runs under a TFilling
 * scope, so the change signals it raises don't write the values back or mark the skin changed. A
 * pick switches to the background page until a click on the picture fills the chosen coordinates
 * or colour. Closing asks the frame to save a changed skin, and activation is reported to the
 * frame.
 */
#include "skineditor/fSkinEd.h"

#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/QtBridge.h"
#include "platform/VirtualKeys.h"
#include "skin/Uactions.h"
#include "skin/Uskin.h"
#include "skineditor/BitView.h"
#include "skineditor/Uskinfile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVariant>

#include <cstring>
#include <limits>
#include <utility>

namespace {

const char* const kBitmapFilter = "Windows Bitmap file|*.bmp";
// Stored on every button node under Qt::UserRole + 1, next to the button pointer under
// Qt::UserRole.
constexpr int kButtonImage = 6;
// Bounds both ways for every coordinate and size edit made by NumberEdit; the row-height edits
// take the full int range instead.
constexpr int kMaxCoordinate = 99999999;

// Marks the controls as being filled from the model for the scope.
class TFilling {
public:
    // Keeps the flag's earlier value, so nested scopes work: ShowBackground inside ModelToControls
    // leaves the flag true when its own scope ends, and only the outermost scope sets it back to
    // false.
    explicit TFilling(bool& flag) : FFlag(flag), FBefore(flag) { FFlag = true; }
    ~TFilling() { FFlag = FBefore; }
    TFilling(const TFilling&) = delete;
    TFilling& operator=(const TFilling&) = delete;

private:
    bool& FFlag;
    bool FBefore;
};

// The part after the last slash or backslash, e.g. "skins/font.bmp" gives "font.bmp"; a path
// without either separator comes back whole.
AnsiString BareName(const AnsiString& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == AnsiString::npos ? path : path.substr(cut + 1);
}

// The folder with its trailing separator, e.g. "skins/font.bmp" gives "skins/"; empty when there
// is no separator, so folder + name still gives a usable relative name.
AnsiString FolderOf(const AnsiString& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == AnsiString::npos ? AnsiString() : path.substr(0, cut + 1);
}

// A whole-number edit with digit grouping; read-only ones show a result.
QSpinBox* NumberEdit(QWidget* parent, bool readOnly = false) {
    auto* edit = new QSpinBox(parent);
    edit->setRange(-kMaxCoordinate, kMaxCoordinate);
    edit->setGroupSeparatorShown(true);
    // A read-only edit loses its arrows, so a derived width or height can't be stepped by hand.
    if (readOnly) {
        edit->setReadOnly(true);
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    return edit;
}

QToolButton* ToolButton(QWidget* parent, const char* text, const char* hint) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(text));
    button->setToolTip(QString::fromLatin1(hint));
    return button;
}

QComboBox* List(QWidget* parent, std::initializer_list<const char*> items) {
    auto* combo = new QComboBox(parent);
    for (const char* item : items)
        combo->addItem(QString::fromLatin1(item));
    return combo;
}

// An edit with a button beside it.
QWidget* Row(QWidget* parent, QWidget* a, QWidget* b, QWidget* c = nullptr) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(a);
    layout->addWidget(b);
    if (c) layout->addWidget(c);
    return row;
}

AnsiString TextOf(const QLineEdit* edit) {
    return FromQString(edit->text());
}

} // namespace

template <typename F>
void TViraZereor::Edit(F&& apply) {
    // Changes raised while the controls are being filled from the model are dropped, so showing a
    // skin neither rewrites the model nor marks it changed.
    if (FFilling) return;
    apply();
    Changed();
}

// The model's defaults are set before the controls are built, because the ModelToControls call at
// the end shows them in the controls.
TViraZereor::TViraZereor(TSkinFrame& frame, QWidget* parent) : QWidget(parent), FFrame(frame) {
    setWindowTitle("Skin");
    resize(806, 645);
    setMinimumSize(500, 350); // what FormCanResize allows
    FModel.UpRowSize = 10;    // a new skin's row heights and start settings
    FModel.DownRowSize = 10;
    FModel.StartMode = "Algebraic";
    FModel.Angle = "Rad";

    // Held for the whole build. The signal connections are made only after the pages exist;
    // ModelToControls then opens its own scope, so the first fill also leaves the skin unchanged.
    TFilling filling(FFilling);
    auto* splitter = new QSplitter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    BuildTree();
    splitter->addWidget(tree);
    pc = new QStackedWidget(splitter);
    // The pages are added in this order, and treeNodeSelect switches between them by widget, not
    // by index.
    pc->addWidget(tsSkinProp = BuildSkinPage());
    pc->addWidget(tsBackground = BuildBackgroundPage());
    pc->addWidget(tsLCDProp = BuildLCDPage());
    pc->addWidget(tsButton = BuildButtonPage());
    pc->addWidget(tsNormalFont = BuildFontPage(edNormalFonts, sbNormalFonts, lbNormalFontSize,
                                               imgNormalFonts));
    pc->addWidget(tsSmallFont =
                      BuildFontPage(edSmallFonts, sbSmallFonts, lbSmallFontSize, imgSmallFonts));
    // An empty page, shown for the Buttons node and for any node without a page of its own.
    pc->addWidget(tsNone = new QWidget(pc));
    splitter->addWidget(pc);
    splitter->setStretchFactor(1, 1);
    // The two sizes add up to the window's 806-pixel width.
    splitter->setSizes({200, 606});
    FillCombos();
    ConnectSkinPage();
    ConnectLCDPage();
    ConnectButtonPage();
    ConnectPicks();
    ModelToControls();
}

TViraZereor::~TViraZereor() = default;

void TViraZereor::SetCaption(const AnsiString& caption) {
    setWindowTitle(ToQString(caption));
}

AnsiString TViraZereor::GetCaption() const {
    return FromQString(windowTitle());
}

// --- Building the form ------------------------------------------------------

void TViraZereor::BuildTree() {
    tree = new QTreeWidget(this);
    tree->setHeaderHidden(true);
    tree->setIconSize(QSize(18, 18));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The root and its five children stay for the window's lifetime; only the children of
    // ButtonsNode are rebuilt when a skin is shown.
    RootNode = new QTreeWidgetItem(tree, QStringList("Skin properties"));
    const char* const parts[] = {"Background", "LCD", "Fonts", "Small Fonts", "Buttons"};
    QTreeWidgetItem** nodes[] = {&BackgroundNode, &LCDNode, &FontsNode, &SmallFontsNode,
                                 &ButtonsNode};
    for (int i = 0; i < 5; ++i)
        *nodes[i] = new QTreeWidgetItem(RootNode, QStringList(parts[i]));
    RootNode->setExpanded(true);
    // Two context menus: treeNodeSelect sets FTreeMenu to the add menu for the Buttons node or to
    // the delete menu for a button node, and treeContextMenu pops up whichever is set.
    pmButton1 = new QMenu(this);
    pmButton1->addAction("&Add button", this, [this] { Addbutton1Click(); });
    pmButton2 = new QMenu(this);
    pmButton2->addAction("&Delete button", this, [this] { Deletebutton1Click(); });
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node, QTreeWidgetItem*) { treeNodeSelect(node); });
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { treeContextMenu(pos); });
}

QWidget* TViraZereor::BuildSkinPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow("Skin name:", edSkinName = new QLineEdit(page));
    form->addRow("Model name:", edModel = new QLineEdit(page));
    form->addRow("Author:", edAuthor = new QLineEdit(page));
    form->addRow(cbLogo = new QCheckBox("Show logo at startup", page));
    return page;
}

QWidget* TViraZereor::BuildBackgroundPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    edBkgrFile = new QLineEdit(page);
    sbBkgrFile = ToolButton(page, "...", "Background picture");
    layout->addWidget(Row(page, edBkgrFile, sbBkgrFile));
    auto* middle = new QHBoxLayout;
    SidePanel = new QWidget(page);
    auto* side = new QVBoxLayout(SidePanel);
    side->addWidget(sbZoomIn = ToolButton(SidePanel, "+", "Zoom in"));
    side->addWidget(sbZoomOut = ToolButton(SidePanel, "-", "Zoom out"));
    side->addWidget(sbEsc = ToolButton(SidePanel, "Esc", "Cancel the pick"));
    side->addStretch();
    // Esc shows only while a pick runs, and the colour panel only while the mouse is over the
    // picture.
    sbEsc->hide();
    middle->addWidget(SidePanel);
    sbox = new QScrollArea(page);
    bkgr = new TBigBitmapViewer(sbox);
    bkgr->SetStretch(true);
    bkgr->setMouseTracking(true);
    sbox->setWidget(bkgr);
    middle->addWidget(sbox, 1);
    layout->addLayout(middle, 1);
    BottomPanel = new QWidget(page);
    auto* bottom = new QHBoxLayout(BottomPanel);
    bottom->addWidget(lbCoord = new QLabel(BottomPanel));
    bottom->addWidget(lbZoom = new QLabel("x1", BottomPanel));
    bottom->addWidget(ColorPanel = new QLabel(BottomPanel));
    ColorPanel->setAutoFillBackground(true);
    ColorPanel->hide();
    layout->addWidget(BottomPanel);
    // Mouse moves over these panels around the picture go through eventFilter, which clears the
    // coordinate readout once the pointer has left the picture.
    for (QWidget* panel : {SidePanel, static_cast<QWidget*>(sbox), BottomPanel}) {
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
    }
    // The zoom starts at x1, so zooming out starts disabled, as SetZoom(1) also decides.
    sbZoomOut->setEnabled(false);
    return page;
}

QWidget* TViraZereor::BuildLCDPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    edLCDLeft = NumberEdit(page);
    edLCDTop = NumberEdit(page);
    edLCDRight = NumberEdit(page);
    edLCDBottom = NumberEdit(page);
    // Width and height are derived by UpdateSize from the edges and can't be typed.
    edLCDWidth = NumberEdit(page, true);
    edLCDHeight = NumberEdit(page, true);
    sbLCDLeftTop = ToolButton(page, "+", "Take the point from the picture");
    sbLCDRightBottom = ToolButton(page, "+", "Take the point from the picture");
    form->addRow("Left, top:", Row(page, edLCDLeft, edLCDTop, sbLCDLeftTop));
    form->addRow("Right, bottom:", Row(page, edLCDRight, edLCDBottom, sbLCDRightBottom));
    form->addRow("Width, height:", Row(page, edLCDWidth, edLCDHeight));
    edLCDBackColor = new QLineEdit(page);
    edLCDFontColor = new QLineEdit(page);
    sbBackColor = ToolButton(page, "...", "Take the colour from the picture");
    sbFontColor = ToolButton(page, "...", "Take the colour from the picture");
    form->addRow("Background color:", Row(page, edLCDBackColor, sbBackColor));
    form->addRow("Font color:", Row(page, edLCDFontColor, sbFontColor));
    form->addRow("Start mode:", cbStartMode = List(page, {"Algebraic", "RPN", "Standard"}));
    form->addRow("Angle:", cbAngle = List(page, {"Rad", "Deg"}));
    // Row heights keep whatever the calculator reads.
    for (QSpinBox** edit : {&edUpRowSize, &edDownRowSize}) {
        *edit = new QSpinBox(page);
        (*edit)->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    form->addRow("Upper row height:", edUpRowSize);
    form->addRow("Bottom row height:", edDownRowSize);
    return page;
}

QWidget* TViraZereor::BuildButtonPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow("Name:", edBName = new QLineEdit(page));
    edBLeft = NumberEdit(page);
    edBTop = NumberEdit(page);
    edBRight = NumberEdit(page);
    edBBottom = NumberEdit(page);
    edBWidth = NumberEdit(page, true);
    edBHeight = NumberEdit(page, true);
    sbBLeftTop = ToolButton(page, "+", "Take the point from the picture");
    sbBRightBottom = ToolButton(page, "+", "Take the point from the picture");
    form->addRow("Left, top:", Row(page, edBLeft, edBTop, sbBLeftTop));
    form->addRow("Right, bottom:", Row(page, edBRight, edBBottom, sbBRightBottom));
    form->addRow("Width, height:", Row(page, edBWidth, edBHeight));
    edKey = new QLineEdit(page);
    // Read-only with an event filter: each key press is caught by eventFilter and turned into a
    // key code by CaptureKey, never typed into the edit as text.
    edKey->setReadOnly(true);
    edKey->installEventFilter(this);
    sbNoKey = ToolButton(page, "No key", "The button has no key shortcut");
    form->addRow("Key shortcut:", Row(page, edKey, sbNoKey));
    form->addRow("Action 1:", cbAction1 = new QComboBox(page));
    form->addRow("Action 2:", cbAction2 = new QComboBox(page));
    form->addRow("Action 3:", cbAction3 = new QComboBox(page));
    form->addRow("Alpha sign:", cbAlpha = new QComboBox(page));
    form->addRow("Kind:", cbKind = List(page, {"Pushed above", "Pushed inside", "Highlighted 1"}));
    return page;
}

// Builds one font page and hands its edit, button, size label and image label back through the
// reference parameters. The same builder serves both the normal and the small font.
QWidget* TViraZereor::BuildFontPage(QLineEdit*& edit, QToolButton*& button, QLabel*& size,
                                    QLabel*& image) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    edit = new QLineEdit(page);
    button = ToolButton(page, "...", "Font picture");
    layout->addWidget(Row(page, edit, button));
    layout->addWidget(size = new QLabel("Font size ?x?", page));
    layout->addWidget(image = new QLabel(page), 1, Qt::AlignLeft | Qt::AlignTop);
    return page;
}

void TViraZereor::FillCombos() {
    // Each action list has "None" first, then the editor's action names, then "?" as an end mark.
    // ActionIndex searches only the names between these two items.
    for (QComboBox* combo : {cbAction1, cbAction2, cbAction3}) {
        combo->addItem("None");
        for (const AnsiString& name : EditorActionNames())
            combo->addItem(ToQString(name));
        combo->addItem("?");
    }
    // The alpha list holds 26 letters followed by 5 signs, 31 items in all.
    for (char c = 'A'; c <= 'Z'; ++c)
        cbAlpha->addItem(QString(QChar(c)));
    for (const char* sign : {"+", "-", "*", "/", "%"})
        cbAlpha->addItem(sign);
}

// --- Keeping the model in step ----------------------------------------------

void TViraZereor::Changed() {
    // Only sets the flag; the frame reads it through Modified when closing or saving.
    FModel.Modified = true;
}

void TViraZereor::ConnectSkinPage() {
    // Binds one line edit to one string field of the model through a member pointer. Each
    // keystroke then rewrites the whole field.
    const auto text = [this](QLineEdit* edit, AnsiString TSkinModel::*field) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, field] { Edit([&] { FModel.*field = TextOf(edit); }); });
    };
    text(edSkinName, &TSkinModel::SkinName);
    text(edModel, &TSkinModel::Model);
    text(edAuthor, &TSkinModel::Author);
    text(edBkgrFile, &TSkinModel::BackgroundFile);
    text(edLCDBackColor, &TSkinModel::LCDBackColor);
    text(edLCDFontColor, &TSkinModel::LCDFontColor);
    // A font's path is what the writer copies the picture under, as the
    // background's is.
    const auto font = [this](QLineEdit* edit, AnsiString TSkinModel::*file,
                             AnsiString TSkinModel::*name) {
        // The file field keeps the full path, and the name field keeps its bare name or "?" when
        // the edit is empty. LoadSkin treats "?" as "no font".
        connect(edit, &QLineEdit::textChanged, this, [this, edit, file, name] {
            Edit([&] {
                FModel.*file = TextOf(edit);
                FModel.*name = FModel.*file == "" ? AnsiString("?") : BareName(FModel.*file);
            });
        });
    };
    font(edNormalFonts, &TSkinModel::NormalFontFile, &TSkinModel::NormalFont);
    font(edSmallFonts, &TSkinModel::SmallFontFile, &TSkinModel::SmallFont);
    connect(cbLogo, &QCheckBox::toggled, this,
            [this](bool on) { Edit([&] { FModel.Logo = on; }); });
    connect(sbBkgrFile, &QToolButton::clicked, this, [this] { LoadBackground(); });
    connect(sbZoomIn, &QToolButton::clicked, this, [this] { sbZoomInClick(); });
    connect(sbZoomOut, &QToolButton::clicked, this, [this] { sbZoomOutClick(); });
    connect(sbNormalFonts, &QToolButton::clicked, this, [this] {
        const AnsiString path = ChooseBitmap();
        if (!path.empty()) LoadNormalFont(path);
    });
    connect(sbSmallFonts, &QToolButton::clicked, this, [this] {
        const AnsiString path = ChooseBitmap();
        if (!path.empty()) LoadSmallFont(path);
    });
}

void TViraZereor::ConnectLCDPage() {
    const auto number = [this](QSpinBox* edit, int TSkinModel::*field, QSpinBox* low,
                               QSpinBox* high, QSpinBox* size) {
        // The size is recomputed before Edit, so the width and height follow the edges even while
        // the controls are being filled.
        connect(edit, qOverload<int>(&QSpinBox::valueChanged), this,
                [this, field, low, high, size](int value) {
                    UpdateSize(low, high, size);
                    Edit([&] { FModel.*field = value; });
                });
    };
    number(edLCDLeft, &TSkinModel::LCDLeft, edLCDLeft, edLCDRight, edLCDWidth);
    number(edLCDRight, &TSkinModel::LCDRight, edLCDLeft, edLCDRight, edLCDWidth);
    number(edLCDTop, &TSkinModel::LCDTop, edLCDTop, edLCDBottom, edLCDHeight);
    number(edLCDBottom, &TSkinModel::LCDBottom, edLCDTop, edLCDBottom, edLCDHeight);
    for (auto [edit, field] : {std::pair{edUpRowSize, &TSkinModel::UpRowSize},
                               std::pair{edDownRowSize, &TSkinModel::DownRowSize}})
        connect(edit, qOverload<int>(&QSpinBox::valueChanged), this,
                [this, field = field](int value) { Edit([&] { FModel.*field = value; }); });
    // Index -1 comes from ShowComboValue showing a value that has no item. It must not overwrite
    // the model's value with nothing.
    connect(cbStartMode, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0) Edit([&] { FModel.StartMode = FromQString(cbStartMode->itemText(i)); });
    });
    connect(cbAngle, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0) Edit([&] { FModel.Angle = FromQString(cbAngle->itemText(i)); });
    });
}

void TViraZereor::ConnectButtonPage() {
    connect(edBName, &QLineEdit::textChanged, this, [this] {
        // Writes only while a button node is current; the tree item's text follows the name.
        if (TCalcButton* button = CurrentButton())
            Edit([&] {
                button->Name = TextOf(edBName);
                tree->currentItem()->setText(0, edBName->text());
            });
    });
    const auto number = [this](QSpinBox* edit, std::int32_t TCalcButton::*field, QSpinBox* low,
                               QSpinBox* high, QSpinBox* size) {
        connect(edit, qOverload<int>(&QSpinBox::valueChanged), this,
                [this, field, low, high, size](int value) {
                    UpdateSize(low, high, size);
                    // The size still updates without a current button, for example when
                    // EmptyButtonPage resets the edges.
                    if (TCalcButton* button = CurrentButton())
                        Edit([&] { button->*field = value; });
                });
    };
    number(edBLeft, &TCalcButton::Left, edBLeft, edBRight, edBWidth);
    number(edBRight, &TCalcButton::Right, edBLeft, edBRight, edBWidth);
    number(edBTop, &TCalcButton::Top, edBTop, edBBottom, edBHeight);
    number(edBBottom, &TCalcButton::Bottom, edBTop, edBBottom, edBHeight);
    connect(edKey, &QLineEdit::textChanged, this, [this] {
        if (TCalcButton* button = CurrentButton()) Edit([&] { button->Key = TextOf(edKey); });
    });
    connect(sbNoKey, &QToolButton::clicked, this, [this] { sbNoKeyClick(); });
    const auto action = [this](QComboBox* combo, AnsiString TCalcButton::*field) {
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, combo, field](int i) {
                    TCalcButton* button = CurrentButton();
                    if (!button || i < 0) return;
                    // The list's end mark means no action, as "None" does.
                    const bool none = i == 0 || i == combo->count() - 1;
                    Edit([&] { button->*field = none ? "None" : FromQString(combo->itemText(i)); });
                });
    };
    action(cbAction1, &TCalcButton::Action1);
    action(cbAction2, &TCalcButton::Action2);
    action(cbAction3, &TCalcButton::Action3);
    connect(cbAlpha, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        TCalcButton* button = CurrentButton();
        if (button && i >= 0) Edit([&] { button->Char = FromQString(cbAlpha->itemText(i)); });
    });
    connect(cbKind, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        TCalcButton* button = CurrentButton();
        // The kind is stored as the item's index: 0, 1 or 2.
        if (button && i >= 0) Edit([&] { button->Kind = i; });
    });
}

void TViraZereor::ConnectPicks() {
    connect(sbBackColor, &QToolButton::clicked, this, [this] { StartColourPick(edLCDBackColor); });
    connect(sbFontColor, &QToolButton::clicked, this, [this] { StartColourPick(edLCDFontColor); });
    connect(sbLCDLeftTop, &QToolButton::clicked, this,
            [this] { StartPointPick(edLCDLeft, edLCDTop); });
    connect(sbLCDRightBottom, &QToolButton::clicked, this,
            [this] { StartPointPick(edLCDRight, edLCDBottom); });
    connect(sbBLeftTop, &QToolButton::clicked, this, [this] { StartPointPick(edBLeft, edBTop); });
    connect(sbBRightBottom, &QToolButton::clicked, this,
            [this] { StartPointPick(edBRight, edBBottom); });
    connect(sbEsc, &QToolButton::clicked, this, [this] { sbEscClick(); });
    // The viewer reports positions in its own pixels. bkgrMouseMove divides them by the zoom.
    bkgr->OnMouseMove = [this](TBigBitmapViewer*, TShiftState, int x, int y) {
        bkgrMouseMove(x, y);
    };
    bkgr->OnMouseDown = [this](TBigBitmapViewer*, TMouseButton button, TShiftState, int x, int y) {
        // Only a left press arms a click to accept a pick.
        if (button == mbLeft) bkgrMouseDown(x, y);
    };
    bkgr->OnClick = [this](TBigBitmapViewer*) { bkgrClick(); };
}

void TViraZereor::UpdateSize(QSpinBox* low, QSpinBox* high, QSpinBox* size) {
    // Inclusive size: left 10 and right 19 give 10. A value of 0 or less paints the result red.
    const long long value = static_cast<long long>(high->value()) - low->value() + 1;
    size->setValue(static_cast<int>(value));
    QPalette palette = size->palette();
    palette.setColor(QPalette::Base, ToQColor(value <= 0 ? clRed : clBtnFace));
    size->setPalette(palette);
}

void TViraZereor::ShowComboValue(QComboBox* combo, int index, const AnsiString& value) {
    // An index of -1 leaves the list with no item chosen. The placeholder then shows the model's
    // text, e.g. an unknown action name, and the model keeps that name because no edit is made.
    combo->setCurrentIndex(index);
    // A value without an item is shown as it stands, and kept.
    combo->setPlaceholderText(index < 0 ? ToQString(value) : QString());
}

void TViraZereor::ModelToControls() {
    TFilling filling(FFilling);
    edSkinName->setText(ToQString(FModel.SkinName));
    edModel->setText(ToQString(FModel.Model));
    edAuthor->setText(ToQString(FModel.Author));
    cbLogo->setChecked(FModel.Logo);
    edLCDLeft->setValue(FModel.LCDLeft);
    edLCDTop->setValue(FModel.LCDTop);
    edLCDRight->setValue(FModel.LCDRight);
    edLCDBottom->setValue(FModel.LCDBottom);
    UpdateSize(edLCDLeft, edLCDRight, edLCDWidth);
    UpdateSize(edLCDTop, edLCDBottom, edLCDHeight);
    edLCDBackColor->setText(ToQString(FModel.LCDBackColor));
    edLCDFontColor->setText(ToQString(FModel.LCDFontColor));
    edUpRowSize->setValue(FModel.UpRowSize);
    edDownRowSize->setValue(FModel.DownRowSize);
    // Values the lists don't hold get index -1 and are shown as placeholder text.
    ShowComboValue(cbStartMode, StartModeIndex(FModel.StartMode), FModel.StartMode);
    ShowComboValue(cbAngle, AngleIndex(FModel.Angle), FModel.Angle);
    ShowBackground();
    ShowFontPicture(*FModel.NormalFontPicture, lbNormalFontSize, imgNormalFonts);
    ShowFontPicture(*FModel.SmallFontPicture, lbSmallFontSize, imgSmallFonts);

    // Cleared before the old button nodes are deleted, so treeNodeSelect never reads a deleted
    // node through FPreviousNode.
    FPreviousNode = nullptr;
    tree->setCurrentItem(RootNode);
    // Deletes the nodes only; the buttons belong to FModel.Buttons.
    qDeleteAll(ButtonsNode->takeChildren());
    for (int i = 0; i < FModel.Buttons.Count(); ++i)
        AddButtonNode(FModel.Buttons.Items(i));
    if (FModel.Buttons.Count() > 0) ButtonsNode->setExpanded(true);
    // Called directly because setCurrentItem emits nothing when RootNode is already current.
    treeNodeSelect(RootNode);
}

bool TViraZereor::LoadSkin(const AnsiString& path) {
    // Calls the free function, not this method. On failure the controls keep showing the previous
    // state.
    if (!::LoadSkin(FModel, path)) return false;
    ModelToControls();
    const AnsiString folder = FolderOf(path);
    // The font edits get folder + file name under the filling flag, so the edit shows the path
    // without rewriting the model. This relies on the font files lying beside the skin file.
    TFilling filling(FFilling);
    if (FModel.NormalFont != "?") edNormalFonts->setText(ToQString(folder + FModel.NormalFont));
    if (FModel.SmallFont != "?") edSmallFonts->setText(ToQString(folder + FModel.SmallFont));
    // Clears the flag so a freshly loaded skin counts as unchanged.
    FModel.Modified = false;
    return true;
}

bool TViraZereor::SaveSkin(const AnsiString& path) {
    // Calls the free function; the flag stays set when writing fails, so the frame can still ask
    // to save.
    if (!::SaveSkin(FModel, path)) return false;
    FModel.Modified = false;
    return true;
}

// --- The tree ---------------------------------------------------------------

TCalcButton* TViraZereor::ButtonOf(QTreeWidgetItem* node) const {
    // Only direct children of ButtonsNode carry a button pointer. Any other node, or null, gives
    // nullptr.
    if (!node || node->parent() != ButtonsNode) return nullptr;
    return reinterpret_cast<TCalcButton*>(node->data(0, Qt::UserRole).value<quintptr>());
}

TCalcButton* TViraZereor::CurrentButton() const {
    return ButtonOf(tree->currentItem());
}

QTreeWidgetItem* TViraZereor::AddButtonNode(TCalcButton* button) {
    auto* node = new QTreeWidgetItem(ButtonsNode, QStringList(ToQString(button->Name)));
    // The node holds a raw pointer to the button owned by FModel.Buttons. Deletebutton1Click
    // removes the node before the button, and ModelToControls rebuilds all nodes, so no node
    // outlives its button.
    node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(button)));
    node->setData(0, Qt::UserRole + 1, kButtonImage);
    return node;
}

void TViraZereor::treeNodeSelect(QTreeWidgetItem* node) {
    // Cleared first: only the Buttons node and button nodes set a menu.
    FTreeMenu = nullptr;
    // The page is cleared under the filling flag, so the old button keeps its values, and
    // ShowButton fills it again for the next button.
    if (ButtonOf(FPreviousNode)) EmptyButtonPage(); // its edits are in the button already
    QWidget* page = tsNone;
    if (node == RootNode)
        page = tsSkinProp;
    else if (node == BackgroundNode)
        page = tsBackground;
    else if (node == LCDNode)
        page = tsLCDProp;
    else if (node == FontsNode)
        page = tsNormalFont;
    else if (node == SmallFontsNode)
        page = tsSmallFont;
    else if (node == ButtonsNode)
        FTreeMenu = pmButton1;
    else if (TCalcButton* button = ButtonOf(node)) {
        page = tsButton;
        ShowButton(*button);
        FTreeMenu = pmButton2;
    }
    pc->setCurrentWidget(page);
    FPreviousNode = node;
}

void TViraZereor::treeContextMenu(const QPoint& pos) {
    // A right click on an item makes it current first, which runs treeNodeSelect and sets
    // FTreeMenu. A click on empty space opens the current node's menu.
    if (QTreeWidgetItem* node = tree->itemAt(pos)) tree->setCurrentItem(node);
    if (FTreeMenu) FTreeMenu->popup(tree->viewport()->mapToGlobal(pos));
}

void TViraZereor::ShowButton(const TCalcButton& button) {
    TFilling filling(FFilling);
    edBName->setText(ToQString(button.Name));
    edBLeft->setValue(button.Left);
    edBTop->setValue(button.Top);
    edBRight->setValue(button.Right);
    edBBottom->setValue(button.Bottom);
    UpdateSize(edBLeft, edBRight, edBWidth);
    UpdateSize(edBTop, edBBottom, edBHeight);
    edKey->setText(ToQString(button.Key));
    ShowComboValue(cbAction1, ActionIndex(button.Action1), button.Action1);
    ShowComboValue(cbAction2, ActionIndex(button.Action2), button.Action2);
    ShowComboValue(cbAction3, ActionIndex(button.Action3), button.Action3);
    ShowComboValue(cbAlpha, AlphaIndex(button.Char), button.Char);
    const bool kindKnown = button.Kind >= 0 && button.Kind <= 2;
    // A kind outside 0..2 is shown as its number, e.g. 5 shows "5"; -1 shows an empty list.
    ShowComboValue(cbKind, kindKnown ? button.Kind : -1,
                   button.Kind == -1 ? AnsiString() : IntToStr(button.Kind));
}

void TViraZereor::EmptyButtonPage() {
    TFilling filling(FFilling);
    edBName->clear();
    // Setting the edges to 0 also sets the width and height to 1 through their signals; no button
    // is current here, so nothing is written.
    for (QSpinBox* edit : {edBLeft, edBTop, edBRight, edBBottom})
        edit->setValue(0);
    for (QComboBox* combo : {cbAction1, cbAction2, cbAction3, cbAlpha, cbKind})
        ShowComboValue(combo, -1, AnsiString());
    edKey->clear();
}

void TViraZereor::Addbutton1Click() {
    // A unique name without blanks, so that names never collide with each other.
    const auto taken = [this](const AnsiString& name) {
        for (int i = 0; i < FModel.Buttons.Count(); ++i)
            if (FModel.Buttons.Items(i)->Name == name) return true;
        return false;
    };
    // Example: with no buttons added yet and Button1 and Button2 already in the skin, the loop
    // moves n from 1 to 3 and the new button is "Button3".
    int n = FAddedButtons + 1;
    while (taken("Button" + IntToStr(n)))
        ++n;
    auto button = std::make_unique<TCalcButton>("Button" + IntToStr(n));
    TCalcButton* added = button.get();
    FModel.Buttons.Add(std::move(button));
    QTreeWidgetItem* node = AddButtonNode(added);
    ButtonsNode->setExpanded(true);
    ++FAddedButtons;
    Changed();
    // Making the node current runs treeNodeSelect, which opens the new button's page.
    tree->setCurrentItem(node);
}

void TViraZereor::Deletebutton1Click() {
    QTreeWidgetItem* node = tree->currentItem();
    TCalcButton* button = ButtonOf(node);
    if (!button) return;
    // Moving the current item off the button first runs EmptyButtonPage while the button still
    // exists. The node is deleted next, then the button, so the tree never points to a freed
    // button.
    tree->setCurrentItem(ButtonsNode); // leaves the button's page first
    delete node;
    for (int i = 0; i < FModel.Buttons.Count(); ++i)
        if (FModel.Buttons.Items(i) == button) {
            FModel.Buttons.Delete(i);
            break;
        }
    Changed();
}

// --- What the lists show ----------------------------------------------------

int TViraZereor::ActionIndex(const AnsiString& action) const {
    const std::uint8_t code = DecodeAction(action);
    // Unknown names give -1 and are shown as placeholder text. An empty name, "None" (any case)
    // and "?" give item 0.
    if (code == acNone) return action.empty() || SameText(action, "None") || action == "?" ? 0 : -1;
    // Skips item 0 and the "?" end mark. Items are compared by decoded code, so any spelling that
    // decodes to the same code finds the listed name.
    for (int i = 1; i < cbAction1->count() - 1; ++i)
        if (DecodeAction(FromQString(cbAction1->itemText(i))) == code) return i;
    return -1;
}

int TViraZereor::AlphaIndex(const AnsiString& ch) const {
    const int code = DecodeChar(ch);
    // A character that decodes to 0 has no item.
    if (code == 0) return -1;
    for (int i = 0; i < cbAlpha->count(); ++i)
        if (DecodeChar(FromQString(cbAlpha->itemText(i))) == code) return i;
    return -1;
}

int TViraZereor::StartModeIndex(const AnsiString& mode) {
    // The code starts at 0xFF, which matches no case, so a mode the decode leaves unset gives -1.
    std::uint8_t code = 0xFF;
    DecodeStartMode(mode, code);
    switch (code) {
    case mdAlgebraic:
        return 0;
    case mdRPN:
        return 1;
    case mdStandard:
        return 2;
    default:
        return -1;
    }
}

int TViraZereor::AngleIndex(const AnsiString& angle) {
    if (DecodeAngle(angle) == amDegree) return 1;
    // Anything that isn't degrees is shown as Rad when its first three letters, in any case, read
    // RAD, e.g. "radian"; otherwise -1.
    return Copy(UpperCase(angle), 1, 3) == "RAD" ? 0 : -1;
}

// --- The background page ----------------------------------------------------

AnsiString TViraZereor::ChooseBitmap() {
    TFileDialogOptions options;
    options.Filter = kBitmapFilter;
    options.DefaultExt = "bmp";
    const TFileDialogAnswer answer = OpenFileDialog(options);
    // Empty after a cancel. The callers skip empty paths.
    return answer.Accepted ? answer.FileName : AnsiString();
}

void TViraZereor::LoadBackground() {
    const AnsiString path = ChooseBitmap();
    if (!path.empty()) LoadBackgroundFile(path);
}

bool TViraZereor::LoadBackgroundFile(const AnsiString& path) {
    // The picture is loaded into a new bitmap first, so a refused name or a failed load leaves the
    // current background as it was.
    if (!PictureMayBeChosen(path, true)) return false;
    auto picture = std::make_unique<TBitmap>();
    try {
        picture->LoadFromFile(path);
    } catch (const Exception& e) {
        ShowMessage(e.Message);
        return false;
    }
    FModel.Background = std::move(picture);
    FModel.BackgroundFile = path; // also when the edit showed that path already
    Changed();
    ShowBackground();
    return true;
}

void TViraZereor::ShowBackground() {
    TFilling filling(FFilling);
    // The viewer is reopened from the file name, and only when a picture is loaded and a file name
    // is set; otherwise it stays closed.
    bkgr->Close();
    edBkgrFile->setText(ToQString(FModel.BackgroundFile));
    if (!FModel.Background->Empty() && !FModel.BackgroundFile.empty()) {
        bkgr->SetFilename(FModel.BackgroundFile);
        try {
            bkgr->Open();
        } catch (const Exception& e) {
            ShowMessage(e.Message);
        }
    }
    // Each shown background starts at x1.
    SetZoom(1);
}

void TViraZereor::SetZoom(int zoom) {
    FZoom = zoom;
    const TBitmap& picture = *FModel.Background;
    // Without a picture the viewer keeps a 150 x 150 area at the current zoom.
    const int width = picture.Empty() ? 150 : picture.Width();
    const int height = picture.Empty() ? 150 : picture.Height();
    bkgr->resize(width * zoom, height * zoom);
    lbZoom->setText("x" + QString::number(zoom));
    sbZoomIn->setEnabled(zoom < 16);
    sbZoomOut->setEnabled(zoom > 1);
}

void TViraZereor::sbZoomInClick() {
    // The zoom doubles through 1, 2, 4, 8 and 16; halving goes back down the same steps.
    if (FZoom < 16) SetZoom(FZoom * 2);
}

void TViraZereor::sbZoomOutClick() {
    if (FZoom > 1) SetZoom(FZoom / 2);
}

void TViraZereor::bkgrMouseMove(int x, int y) {
    // Checked against the picture itself: the viewer may be larger than it.
    const TBitmap& picture = *FModel.Background;
    // Example: at x4 over a 100 x 80 picture, viewer points from x 400 or y 320 on are outside and
    // clear the readout.
    if (x < 0 || y < 0 || x >= picture.Width() * FZoom || y >= picture.Height() * FZoom) {
        lbCoord->clear();
        return;
    }
    // Viewer pixels become picture pixels: at x4, point (10, 7) is picture pixel (2, 1).
    FPictureX = x / FZoom;
    FPictureY = y / FZoom;
    lbCoord->setText(QString("%1, %2").arg(FPictureX).arg(FPictureY));
    // The colour and its text are kept so that bkgrClick can hand them to a colour pick.
    FColor = picture.Pixels(FPictureX, FPictureY);
    FColorText = ColorText(FColor);
    QPalette palette = ColorPanel->palette();
    palette.setColor(QPalette::Window, ToQColor(FColor));
    ColorPanel->setPalette(palette);
    ColorPanel->setText(ToQString(FColorText));
    ColorPanel->show();
}

void TViraZereor::bkgrMouseDown(int x, int y) {
    bkgrMouseMove(x, y);
    // A press counts as inside only when the move just before it found a picture pixel; bkgrClick
    // accepts a pick only after such a press.
    FPressInside = !lbCoord->text().isEmpty();
}

void TViraZereor::bkgrClick() {
    // Clicks outside a pick, or ones whose press fell outside the picture, do nothing.
    if (FPickMode == pmNone || !FPressInside) return;
    FPickAccepted = true;
    SetPickMode(pmNone);
}

void TViraZereor::sbEscClick() {
    if (FPickMode == pmNone) return;
    // Ends the pick without filling the target.
    FPickAccepted = false;
    SetPickMode(pmNone);
}

// Esc cancels a pick, wherever in the window the focus is.
void TViraZereor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && FPickMode != pmNone) {
        sbEscClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TViraZereor::ClearCoordinates() {
    lbCoord->clear();
    ColorPanel->hide();
}

AnsiString TViraZereor::ColorText(TColor color) {
    // Example: pure red gives "255,0,0", which is the text a colour pick writes into the LCD
    // colour edits.
    const TColor rgb = ColorToRGB(color);
    return IntToStr(GetRValue(rgb)) + "," + IntToStr(GetGValue(rgb)) + "," +
           IntToStr(GetBValue(rgb));
}

// --- Picks ------------------------------------------------------------------

void TViraZereor::StartColourPick(QLineEdit* target) {
    // Only one pick at a time; a second request while one runs is ignored.
    if (FPickMode != pmNone) return;
    FColorTarget = target;
    SetPickMode(pmColour);
}

void TViraZereor::StartPointPick(QSpinBox* xTarget, QSpinBox* yTarget) {
    if (FPickMode != pmNone) return;
    FXTarget = xTarget;
    FYTarget = yTarget;
    SetPickMode(pmPoint);
}

void TViraZereor::SetPickMode(std::uint8_t mode) {
    // Starting a pick locks the tree and the background file controls, so neither the page nor the
    // picture can change during the pick.
    if (mode != pmNone) {
        FPickMode = mode;
        FPickAccepted = false;
        FPressInside = false;
        bkgr->setCursor(mode == pmColour ? Qt::PointingHandCursor : Qt::CrossCursor);
        for (QWidget* w : {static_cast<QWidget*>(tree), static_cast<QWidget*>(edBkgrFile),
                           static_cast<QWidget*>(sbBkgrFile)})
            w->setEnabled(false);
        // The page that started the pick is remembered and shown again when the pick ends.
        FReturnPage = pc->currentWidget();
        pc->setCurrentWidget(tsBackground);
        sbEsc->show();
        return;
    }
    const std::uint8_t ended = FPickMode;
    FPickMode = pmNone;
    // Setting the targets' values goes through their signals, so the model and the derived sizes
    // update as if typed.
    if (FPickAccepted && ended == pmPoint && FXTarget && FYTarget) {
        FXTarget->setValue(FPictureX);
        FYTarget->setValue(FPictureY);
    } else if (FPickAccepted && ended == pmColour && FColorTarget) {
        FColorTarget->setText(ToQString(FColorText));
    }
    // The targets are cleared every time, so a later pick never writes to an earlier pick's edits.
    FColorTarget = nullptr;
    FXTarget = FYTarget = nullptr;
    if (FReturnPage) pc->setCurrentWidget(FReturnPage);
    FReturnPage = nullptr;
    sbEsc->hide();
    for (QWidget* w : {static_cast<QWidget*>(tree), static_cast<QWidget*>(edBkgrFile),
                       static_cast<QWidget*>(sbBkgrFile)})
        w->setEnabled(true);
    bkgr->unsetCursor();
}

// --- The font pages ---------------------------------------------------------

void TViraZereor::ShowFontPicture(const TBitmap& picture, QLabel* size, QLabel* image) {
    if (picture.Empty()) {
        size->setText("Font size ?x?");
        image->clear();
        return;
    }
    TBitmap shown;
    // A copy is drawn on, so the model's picture keeps its own pixels.
    shown.Assign(picture);
    // The picture is a grid of 16 by 16 cells: 128 x 192 gives "Font size: 8x12".
    if (picture.Width() % 16 == 0 && picture.Height() % 16 == 0) {
        size->setText(
            QString("Font size: %1x%2").arg(picture.Width() / 16).arg(picture.Height() / 16));
        // Shown as the LCD would: ink on the face colour of the moment.
        const TColor face = ColorToRGB(clBtnFace);
        for (int y = 0; y < shown.Height(); ++y) {
            TColor* row = shown.ScanLine(y);
            for (int x = 0; x < shown.Width(); ++x)
                if ((row[x] & 0xFFFFFF) != 0) row[x] = face;
        }
    } else {
        // Sizes that don't divide by 16 are still shown, unrecoloured, under this warning.
        size->setText("Invalid font size!");
    }
    image->setPixmap(QPixmap::fromImage(ToQImage(shown)));
    image->adjustSize();
}

bool TViraZereor::LoadFont(const AnsiString& path, QLineEdit* edit, AnsiString& file,
                           AnsiString& name, TBitmap& picture, QLabel* size, QLabel* image) {
    if (!PictureMayBeChosen(path, false)) return false;
    TBitmap loaded;
    try {
        loaded.LoadFromFile(path);
    } catch (const Exception& e) {
        ShowMessage(e.Message);
        return false;
    }
    // Example: a 200 x 12 picture is refused, while 20 x 20 loads and is then marked "Invalid font
    // size!" by ShowFontPicture.
    if (loaded.Width() < 16 || loaded.Height() < 16) {
        ShowMessage("Invalid font size!"); // not even one cell of the grid
        return false;
    }
    picture.Assign(loaded); // saved as loaded, whatever the page shows
    // When the edit's text changes, its signal already sets the file and name fields.
    edit->setText(ToQString(path));
    // Also when the text did not change: the picture did.
    file = path;
    name = BareName(path);
    Changed();
    ShowFontPicture(picture, size, image);
    return true;
}

bool TViraZereor::LoadNormalFont(const AnsiString& path) {
    return LoadFont(path, edNormalFonts, FModel.NormalFontFile, FModel.NormalFont,
                    *FModel.NormalFontPicture, lbNormalFontSize, imgNormalFonts);
}

bool TViraZereor::LoadSmallFont(const AnsiString& path) {
    return LoadFont(path, edSmallFonts, FModel.SmallFontFile, FModel.SmallFont,
                    *FModel.SmallFontPicture, lbSmallFontSize, imgSmallFonts);
}

// --- Keys -------------------------------------------------------------------

namespace {

// Why a press is not taken as a button's key: the calculator does not
// match it by its key.
AnsiString KeyRefusal(const TKeyStroke& stroke) {
    if (stroke.Char == 0) return "Key not taken: the calculator has no code for this key.";
    // The character is quoted in the message, e.g. a plus sign is shown as "+".
    const AnsiString typed = "\"" + AnsiString(1, static_cast<char>(stroke.Char)) + "\"";
    // These characters reach the calculator as typed text, so they can't be bound as keys.
    if (std::strchr("+-*/%^()!=.,[]{}|\"';<>", stroke.Char))
        return "Key not taken: the calculator reads " + typed +
               " by the character it types, through the button's action.";
    return "Key not taken: typed with Shift or without a key of its own, " + typed +
           " reaches the calculator as a character; take the key without Shift.";
}

bool IsSuperKey(int qtKey) {
    return qtKey == Qt::Key_Meta || qtKey == Qt::Key_Super_L || qtKey == Qt::Key_Super_R;
}

// Why a press with Ctrl, Alt or Super (or the Super key itself) is not
// taken: the field keeps one key, and storing the key alone would bind a
// press the user did not make. Empty for a press without them.
AnsiString ModifierRefusal(int qtKey, int qtModifiers) {
    const AnsiString alone = "; a button's key is pressed alone, without Ctrl, Alt or Super.";
    if (IsSuperKey(qtKey)) return "Key not taken: the Super key is the desktop's" + alone;
    AnsiString held;
    // Names every modifier held, joined by plus signs, e.g. "Ctrl+Alt".
    for (const auto& [modifier, name] : {std::pair<int, const char*>{Qt::ControlModifier, "Ctrl"},
                                         {Qt::AltModifier, "Alt"},
                                         {Qt::MetaModifier, "Super"}})
        if (qtModifiers & modifier) held += (held.empty() ? "" : "+") + AnsiString(name);
    return held.empty() ? AnsiString() : "Key not taken: pressed with " + held + alone;
}

} // namespace

bool TViraZereor::CaptureKey(int qtKey, int qtModifiers, const AnsiString& text) {
    // A modifier alone begins a combination: what it ends in is said.
    switch (qtKey) {
    // A modifier pressed alone is ignored without a message; the key that ends the combination
    // decides.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return false;
    default:
        break;
    }
    if (const AnsiString refusal = ModifierRefusal(qtKey, qtModifiers); !refusal.empty()) {
        FFrame.ShowStatus(refusal);
        return false;
    }
    // Stored as the calculator will match the press (a letter with Shift as
    // its key); a character that goes by its text reaches its button through
    // the action, never by a key.
    const TKeyStroke stroke = KeyStrokeFromQtKey(qtKey, qtModifiers, text);
    // A zero key code means the calculator can't match this press by key, so the refusal says why.
    if (stroke.Key == 0) {
        FFrame.ShowStatus(KeyRefusal(stroke));
        return false;
    }
    // A successful capture clears any earlier refusal shown in the status bar.
    FFrame.ShowStatus("");
    // Stored as decimal text with a leading "0": key code 65 is stored as "065". The edit's signal
    // then writes it to the current button.
    edKey->setText(ToQString("0" + IntToStr(stroke.Key)));
    return true;
}

void TViraZereor::sbNoKeyClick() {
    // The signal writes the empty key to the current button.
    edKey->clear();
}

bool TViraZereor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edKey && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab move the focus on: no button is bound to them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            FFrame.ShowStatus("Key not taken: Tab moves to the next field.");
            // Returning false lets the edit handle Tab itself and move the focus on.
            return false;
        }
        CaptureKey(key->key(), static_cast<int>(key->modifiers()), FromQString(key->text()));
        // Every other press is consumed, whether it was taken or refused, so nothing is typed into
        // the edit.
        return true;
    }
    // These panels surround the picture; moving over them means the pointer has left it.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        if (watched == SidePanel || watched == sbox || watched == BottomPanel) ClearCoordinates();
    return QWidget::eventFilter(watched, event);
}

// --- The window -------------------------------------------------------------

bool TViraZereor::FormCloseQuery() {
    // An unchanged skin closes without asking.
    if (!FModel.Modified) return true;
    // Asked at Exit too, one window after another: the user sees which.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The window is restored and made active before the question, so the user sees which
        // project is meant.
        if (sub->isMinimized()) sub->showNormal();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    switch (MessageBox("Project has been changed!\nDo you want to save?", "Confirm close",
                       MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // Closes only if the frame's save succeeds; a cancelled or failed save keeps the window
        // open.
        return FFrame.SaveProject(this);
    case IDNO:
        return true;
    // Cancel and any other answer keep the window open.
    default:
        return false;
    }
}

void TViraZereor::CloseWithoutQuestion() {
    // Set for the time of the close only, so closeEvent skips the save question; later closes ask
    // again.
    FCloseAnswered = true;
    if (parentWidget())
        parentWidget()->close(); // the MDI frame closes this widget with it
    else
        close();
    FCloseAnswered = false;
}

void TViraZereor::closeEvent(QCloseEvent* event) {
    // A refusal ignores the event, so the window stays open and the frame isn't told.
    if (!FCloseAnswered && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The frame is told only once the close is certain.
    FFrame.WindowClosed(this);
    event->accept();
}

void TViraZereor::FormActivate() {
    FFrame.WindowActivated(this);
}

bool TViraZereor::event(QEvent* event) {
    // Window activation is reported to the frame before the base class handles the event.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

// Creates the project windows the frame asks for. The frame owns each one through the returned
// pointer.
std::unique_ptr<TSkinWindow> CreateSkinWindow(TSkinFrame& frame) {
    return std::make_unique<TViraZereor>(frame);
}
