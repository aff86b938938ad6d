#pragma once
// The window of one skin project: a tree of the skin's parts on the left,
// the page of the selected part on the right, and a pick mode that takes
// points and colours from the background picture.
//
// The window owns a TSkinModel and keeps its controls in step with it: every
// user edit writes its value into the model at once and marks the project
// modified; filling the controls from the model (loading, showing a button)
// marks nothing. A value the lists do not hold (an action only the
// calculator knows, a lower-case Char, a Kind out of range) stays in the
// model untouched and is shown as the list's text until the user picks an
// item.

#include "platform/SysUtils.h"
#include "skineditor/Uskinmodel.h"
#include "skineditor/Uskinwindow.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBigBitmapViewer;

class TViraZereor : public QWidget, public TSkinWindow {
public:
    // Pick modes.
    enum : std::uint8_t { pmNone = 0, pmColour = 1, pmPoint = 2 };

    explicit TViraZereor(TSkinFrame& frame, QWidget* parent = nullptr);
    ~TViraZereor() override;

    // TSkinWindow
    QWidget* Widget() override { return this; }
    AnsiString GetFileName() const override { return FModel.FileName; }
    void SetFileName(const AnsiString& fileName) override { FModel.FileName = fileName; }
    void SetCaption(const AnsiString& caption) override;
    AnsiString GetCaption() const override;
    bool Modified() const override { return FModel.Modified; }
    bool LoadSkin(const AnsiString& path) override;
    bool CloseQuery() override { return FormCloseQuery(); }
    void CloseWithoutQuestion() override;
    bool SaveSkin(const AnsiString& path) override;

    TSkinModel& Model() { return FModel; }
    const TSkinModel& Model() const { return FModel; }
    // Fills every control from the model (after reading a skin); marks nothing.
    void ModelToControls();

    // The tree and its pages.
    void treeNodeSelect(QTreeWidgetItem* node);
    void ShowButton(const TCalcButton& button);
    void EmptyButtonPage();
    void Addbutton1Click();
    void Deletebutton1Click();
    // The button of a button node, nullptr for any other node.
    TCalcButton* ButtonOf(QTreeWidgetItem* node) const;

    // The list items a value shows as: the calculator's own reading of the
    // value decides; -1 when the list holds no item of that meaning.
    int ActionIndex(const AnsiString& action) const;
    int AlphaIndex(const AnsiString& ch) const;
    static int StartModeIndex(const AnsiString& mode);
    static int AngleIndex(const AnsiString& angle);

    // The background page.
    void LoadBackground();
    // True when the picture was read; a picture that cannot be read leaves
    // the previous one and its file name (the message says why).
    bool LoadBackgroundFile(const AnsiString& path);
    void sbZoomInClick();
    void sbZoomOutClick();
    void bkgrMouseMove(int x, int y);
    void bkgrMouseDown(int x, int y);
    void bkgrClick();
    void sbEscClick();
    void ClearCoordinates();
    static AnsiString ColorText(TColor color);

    // Picks: the targets are the edits the pick fills.
    void SetPickMode(std::uint8_t mode);
    void StartColourPick(QLineEdit* target);
    void StartPointPick(QSpinBox* xTarget, QSpinBox* yTarget);

    // The font pages. False when the picture was refused (unreadable, or
    // smaller than one 16 x 16 grid of pixels).
    bool LoadNormalFont(const AnsiString& path);
    bool LoadSmallFont(const AnsiString& path);

    // The key capture of edKey: a press as the calculator will match it.
    // Returns false (and leaves the key) for a press no button can be bound
    // to: a modifier alone, a press with Ctrl, Alt or Super (or the Super
    // key itself), or a character that goes by its text.
    bool CaptureKey(int qtKey, int qtModifiers, const AnsiString& text);
    void sbNoKeyClick();

    // Asks the close question when modified; true when the window may close.
    bool FormCloseQuery();
    void FormActivate();

    int Zoom() const { return FZoom; }
    std::uint8_t PickMode() const { return FPickMode; }
    int PictureX() const { return FPictureX; }
    int PictureY() const { return FPictureY; }

    // Form controls, by the form's names.
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* RootNode = nullptr;
    QTreeWidgetItem* ButtonsNode = nullptr;
    QTreeWidgetItem* BackgroundNode = nullptr;
    QTreeWidgetItem* LCDNode = nullptr;
    QTreeWidgetItem* FontsNode = nullptr;
    QTreeWidgetItem* SmallFontsNode = nullptr;
    QMenu* pmButton1 = nullptr;
    QMenu* pmButton2 = nullptr;
    QStackedWidget* pc = nullptr;
    QWidget* tsSkinProp = nullptr;
    QWidget* tsBackground = nullptr;
    QWidget* tsLCDProp = nullptr;
    QWidget* tsButton = nullptr;
    QWidget* tsNormalFont = nullptr;
    QWidget* tsSmallFont = nullptr;
    QWidget* tsNone = nullptr; // shown for "Buttons", which has no page

    QLineEdit* edSkinName = nullptr;
    QLineEdit* edModel = nullptr;
    QLineEdit* edAuthor = nullptr;
    QCheckBox* cbLogo = nullptr;

    QLineEdit* edBkgrFile = nullptr;
    QToolButton* sbBkgrFile = nullptr;
    QWidget* SidePanel = nullptr;
    QToolButton* sbZoomIn = nullptr;
    QToolButton* sbZoomOut = nullptr;
    QToolButton* sbEsc = nullptr;
    QScrollArea* sbox = nullptr;
    TBigBitmapViewer* bkgr = nullptr;
    QWidget* BottomPanel = nullptr;
    QLabel* lbCoord = nullptr;
    QLabel* lbZoom = nullptr;
    QLabel* ColorPanel = nullptr;

    QSpinBox* edLCDLeft = nullptr;
    QSpinBox* edLCDRight = nullptr;
    QSpinBox* edLCDTop = nullptr;
    QSpinBox* edLCDBottom = nullptr;
    QSpinBox* edLCDWidth = nullptr;
    QSpinBox* edLCDHeight = nullptr;
    QToolButton* sbLCDLeftTop = nullptr;
    QToolButton* sbLCDRightBottom = nullptr;
    QLineEdit* edLCDBackColor = nullptr;
    QLineEdit* edLCDFontColor = nullptr;
    QToolButton* sbBackColor = nullptr;
    QToolButton* sbFontColor = nullptr;
    QComboBox* cbStartMode = nullptr;
    QComboBox* cbAngle = nullptr;
    QSpinBox* edUpRowSize = nullptr;
    QSpinBox* edDownRowSize = nullptr;

    QLineEdit* edBName = nullptr;
    QSpinBox* edBLeft = nullptr;
    QSpinBox* edBTop = nullptr;
    QSpinBox* edBRight = nullptr;
    QSpinBox* edBBottom = nullptr;
    QSpinBox* edBWidth = nullptr;
    QSpinBox* edBHeight = nullptr;
    QToolButton* sbBLeftTop = nullptr;
    QToolButton* sbBRightBottom = nullptr;
    QLineEdit* edKey = nullptr;
    QToolButton* sbNoKey = nullptr;
    QComboBox* cbAction1 = nullptr;
    QComboBox* cbAction2 = nullptr;
    QComboBox* cbAction3 = nullptr;
    QComboBox* cbAlpha = nullptr;
    QComboBox* cbKind = nullptr;

    QLineEdit* edNormalFonts = nullptr;
    QToolButton* sbNormalFonts = nullptr;
    QLabel* lbNormalFontSize = nullptr;
    QLabel* imgNormalFonts = nullptr;
    QLineEdit* edSmallFonts = nullptr;
    QToolButton* sbSmallFonts = nullptr;
    QLabel* lbSmallFontSize = nullptr;
    QLabel* imgSmallFonts = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TFontPage;

    void BuildTree();
    QWidget* BuildSkinPage();
    QWidget* BuildBackgroundPage();
    QWidget* BuildLCDPage();
    QWidget* BuildButtonPage();
    QWidget* BuildFontPage(QLineEdit*& edit, QToolButton*& button, QLabel*& size, QLabel*& image);
    void FillCombos();
    void ConnectSkinPage();
    void ConnectLCDPage();
    void ConnectButtonPage();
    void ConnectPicks();

    void Changed();
    // Runs a user edit: nothing while the controls are being filled,
    // otherwise the edit and then the modified mark.
    template <typename F>
    void Edit(F&& apply);
    TCalcButton* CurrentButton() const;
    QTreeWidgetItem* AddButtonNode(TCalcButton* button);
    void UpdateSize(QSpinBox* low, QSpinBox* high, QSpinBox* size);
    void ShowComboValue(QComboBox* combo, int index, const AnsiString& value);
    void ShowFontPicture(const TBitmap& picture, QLabel* size, QLabel* image);
    bool LoadFont(const AnsiString& path, QLineEdit* edit, AnsiString& file, AnsiString& name,
                  TBitmap& picture, QLabel* size, QLabel* image);
    void ShowBackground();
    void SetZoom(int zoom);
    AnsiString ChooseBitmap();
    void treeContextMenu(const QPoint& pos);

    TSkinFrame& FFrame;
    TSkinModel FModel;
    int FZoom = 1;
    QWidget* FReturnPage = nullptr; // the page shown when a pick began
    int FPictureX = 0;
    int FPictureY = 0;
    TColor FColor = 0;
    AnsiString FColorText;
    std::uint8_t FPickMode = pmNone;
    bool FPickAccepted = false;
    bool FPressInside = false; // the last press on the picture was on a pixel
    QTreeWidgetItem* FPreviousNode = nullptr;
    QMenu* FTreeMenu = nullptr; // the tree's pop-up for the selected node
    int FAddedButtons = 0;
    QLineEdit* FColorTarget = nullptr;
    QSpinBox* FXTarget = nullptr;
    QSpinBox* FYTarget = nullptr;
    bool FFilling = false;       // the controls are being filled from the model
    bool FCloseAnswered = false; // the frame asked the close question already
};
