/*
 * Tests drive the skin editor window through its widgets and handlers, then check what reached the
 * skin model, the Modified flag and the fake frame. The fixture builds a fresh TViraZereor bound
 * to a TFakeFrame before each test, and again on each Reset. The fake frame records save, activate
 * and close callbacks, and a scoped message recorder captures message boxes and supplies their
 * answers. Buttons put straight into the model only appear in the tree and pages after
 * ModelToControls, so tests call it before selecting their nodes.
 */
#include "skineditor/fSkinEd.h"

#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/QtBridge.h"
#include "platform/VirtualKeys.h"
#include "skin/Uskin.h"
#include "skineditor/BitView.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records each window handed to the frame's callbacks, in call order, so tests can count saves,
// activations and closes; SaveProject answers with SaveResult, letting a test make saving fail.
class TFakeFrame : public TSkinFrame {
public:
    bool SaveProject(TSkinWindow* window) override {
        Saved.push_back(window);
        return SaveResult;
    }
    void WindowActivated(TSkinWindow* window) override { Activated.push_back(window); }
    void WindowClosed(TSkinWindow* window) override { Closed.push_back(window); }

    bool SaveResult = true;
    std::vector<TSkinWindow*> Saved, Activated, Closed;
};

// Fixture shared by every test; members are destroyed in reverse order, so W goes before the Frame
// and recorder it was built with.
class SkinWindow : public testing::Test {
protected:
    // Replacing W destroys the previous window first, so loop-driven tests start each case from a
    // new project whose Modified flag is false.
    void Reset() { W = std::make_unique<TViraZereor>(Frame); }
    void SetUp() override { Reset(); }

    // A button added to the model, as the reader adds them.
    TCalcButton* AddModelButton(const AnsiString& name) {
        // Ownership moves into the model's button list; the raw pointer lets a test preset fields
        // before ModelToControls and inspect them after an edit.
        auto button = std::make_unique<TCalcButton>(name);
        TCalcButton* added = button.get();
        W->Model().Buttons.Add(std::move(button));
        return added;
    }

    // A picture file of the given size whose pixel (x, y) is RGB(x, y, 7).
    std::string Picture(const std::string& name, int width, int height) {
        // Each colour channel carries a coordinate, so a pick can be checked by its text: in a 5x3
        // picture, pixel (1, 2) reads back as "1,2,7"; sizes used here stay within 256 so
        // coordinates fit a channel.
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.SetPixels(x, y, RGB(x, y, 7));
        const std::string path = ScratchDir("fSkinEd") + "/" + name;
        bitmap.SaveToFile(path);
        return path;
    }

    TScopedMessageRecorder Messages;
    TFakeFrame Frame;
    std::unique_ptr<TViraZereor> W;
};

// A combo whose value is not among its items has index -1, so this returns the placeholder text
// instead; it reads what the user sees in either case.
QString Shown(const QComboBox* combo) {
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

// A new project has no file name, zoom x1 with zoom-out disabled, default start mode, angle and
// row sizes, and the root page open.
TEST_F(SkinWindow, StartsAsANewProject) {
    EXPECT_EQ(W->GetFileName(), "?");
    EXPECT_EQ(W->GetCaption(), "Skin");
    EXPECT_FALSE(W->Modified());
    EXPECT_EQ(W->Zoom(), 1);
    EXPECT_EQ(W->lbZoom->text(), "x1");
    EXPECT_FALSE(W->sbZoomOut->isEnabled());
    EXPECT_EQ(W->cbStartMode->currentText(), "Algebraic");
    EXPECT_EQ(W->cbAngle->currentText(), "Rad");
    EXPECT_EQ(W->edUpRowSize->value(), 10);
    EXPECT_EQ(W->edDownRowSize->value(), 10);
    EXPECT_EQ(W->lbNormalFontSize->text(), "Font size ?x?");
    EXPECT_TRUE(W->RootNode->isExpanded());
    EXPECT_EQ(W->pc->currentWidget(), W->tsSkinProp);
    // None, the editor's names, and the end mark.
    ASSERT_EQ(W->cbAction1->count(), 1 + 154 + 1);
    // Index 0 is "None" and the last index, 155, is the end mark; the editor's names sit in
    // between.
    EXPECT_EQ(W->cbAction1->itemText(0), "None");
    EXPECT_EQ(W->cbAction1->itemText(155), "?");
    // btnDelVar is absent from the list even though a button may hold it, as the next tests show.
    EXPECT_EQ(W->cbAction1->findText("btnDelVar"), -1);
    // 26 entries come before "+" at index 26; the last of the 31, at index 30, is "%".
    EXPECT_EQ(W->cbAlpha->count(), 26 + 5);
    EXPECT_EQ(W->cbAlpha->itemText(30), "%");
    // CreateSkinWindow builds a second window on the same frame; only its title is checked.
    EXPECT_EQ(CreateSkinWindow(Frame)->Widget()->windowTitle(), "Skin");
}

TEST_F(SkinWindow, TreeListsTheModelsButtonsAndShowsEachPage) {
    TCalcButton* first = AddModelButton("One");
    // Width and height count both edges: Right 12 minus Left 3 plus 1 gives 10, and Bottom 4 minus
    // Top 5 plus 1 gives 0, which the height field flags red.
    first->Left = 3;
    first->Right = 12;
    first->Top = 5;
    first->Bottom = 4;
    first->Action1 = "btnEnter";
    first->Char = "B";
    first->Kind = 2;
    first->Key = "013";
    AddModelButton("Two");
    // Needed because the buttons were added to the model directly; without it the Buttons node has
    // no children.
    W->ModelToControls();

    ASSERT_EQ(W->ButtonsNode->childCount(), 2);
    EXPECT_EQ(W->ButtonsNode->child(1)->text(0), "Two");
    EXPECT_TRUE(W->ButtonsNode->isExpanded());
    // Each tree node paired with the page it must raise; the last pair leaves the first button
    // selected for the checks below.
    const std::pair<QTreeWidgetItem*, QWidget*> pages[] = {{W->RootNode, W->tsSkinProp},
                                                           {W->BackgroundNode, W->tsBackground},
                                                           {W->LCDNode, W->tsLCDProp},
                                                           {W->FontsNode, W->tsNormalFont},
                                                           {W->SmallFontsNode, W->tsSmallFont},
                                                           {W->ButtonsNode, W->tsNone},
                                                           {W->ButtonsNode->child(0), W->tsButton}};
    for (const auto& [node, page] : pages) {
        W->tree->setCurrentItem(node);
        EXPECT_EQ(W->pc->currentWidget(), page) << node->text(0).toStdString();
    }
    // Key text, actions, character and kind are loaded from the selected button.
    EXPECT_EQ(W->edBName->text(), "One");
    EXPECT_EQ(W->edBWidth->value(), 10);
    EXPECT_EQ(W->edBHeight->value(), 0);
    EXPECT_EQ(W->edBHeight->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_NE(W->edBWidth->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(W->edKey->text(), "013");
    EXPECT_EQ(W->cbAction1->currentText(), "btnEnter");
    EXPECT_EQ(W->cbAction2->currentText(), "None"); // empty
    EXPECT_EQ(W->cbAlpha->currentText(), "B");
    EXPECT_EQ(W->cbKind->currentIndex(), 2);
    // Leaving the button empties its page; browsing changes nothing.
    W->tree->setCurrentItem(W->LCDNode);
    EXPECT_EQ(W->edBName->text(), "");
    EXPECT_EQ(W->cbKind->currentIndex(), -1);
    EXPECT_EQ(first->Kind, 2);
    EXPECT_EQ(first->Name, "One");
    EXPECT_FALSE(W->Modified());
}

// One case per model field: each edit must both set Modified and store the value.
TEST_F(SkinWindow, EveryUserEditMarksTheProjectAndReachesTheModel) {
    struct TCase {
        const char* Control;
        std::function<void(TViraZereor&)> Edit;
        std::function<bool(const TSkinModel&)> Stored;
    };
    // File edits given a full path store only the file name, as the font cases show with
    // "/x/n.bmp" becoming "n.bmp".
    const TCase cases[] = {
        {"edSkinName", [](auto& w) { w.edSkinName->setText("Blue"); },
         [](auto& m) { return m.SkinName == "Blue"; }},
        {"edModel", [](auto& w) { w.edModel->setText("M"); },
         [](auto& m) { return m.Model == "M"; }},
        {"edAuthor", [](auto& w) { w.edAuthor->setText("Me"); },
         [](auto& m) { return m.Author == "Me"; }},
        {"cbLogo", [](auto& w) { w.cbLogo->setChecked(true); }, [](auto& m) { return m.Logo; }},
        {"edBkgrFile", [](auto& w) { w.edBkgrFile->setText("b.bmp"); },
         [](auto& m) { return m.BackgroundFile == "b.bmp"; }},
        {"edLCDLeft", [](auto& w) { w.edLCDLeft->setValue(4); },
         [](auto& m) { return m.LCDLeft == 4; }},
        {"edLCDBottom", [](auto& w) { w.edLCDBottom->setValue(40); },
         [](auto& m) { return m.LCDBottom == 40; }},
        {"edLCDBackColor", [](auto& w) { w.edLCDBackColor->setText("1,2,3"); },
         [](auto& m) { return m.LCDBackColor == "1,2,3"; }},
        {"edLCDFontColor", [](auto& w) { w.edLCDFontColor->setText("4,5,6"); },
         [](auto& m) { return m.LCDFontColor == "4,5,6"; }},
        {"cbStartMode", [](auto& w) { w.cbStartMode->setCurrentIndex(1); },
         [](auto& m) { return m.StartMode == "RPN"; }},
        {"cbAngle", [](auto& w) { w.cbAngle->setCurrentIndex(1); },
         [](auto& m) { return m.Angle == "Deg"; }},
        {"edUpRowSize", [](auto& w) { w.edUpRowSize->setValue(12); },
         [](auto& m) { return m.UpRowSize == 12; }},
        {"edDownRowSize", [](auto& w) { w.edDownRowSize->setValue(25); },
         [](auto& m) { return m.DownRowSize == 25; }},
        {"edNormalFonts", [](auto& w) { w.edNormalFonts->setText("/x/n.bmp"); },
         [](auto& m) { return m.NormalFont == "n.bmp"; }},
        {"edSmallFonts", [](auto& w) { w.edSmallFonts->setText("/x/s.bmp"); },
         [](auto& m) { return m.SmallFont == "s.bmp"; }},
    };
    for (const TCase& c : cases) {
        // A fresh window per case, so an earlier edit cannot already have set Modified.
        Reset();
        c.Edit(*W);
        EXPECT_TRUE(W->Modified()) << c.Control;
        EXPECT_TRUE(c.Stored(W->Model())) << c.Control;
    }
}

// Same pattern for the button page, with the button selected before the edit.
TEST_F(SkinWindow, EveryButtonEditMarksTheProjectAndReachesTheButton) {
    struct TCase {
        const char* Control;
        std::function<void(TViraZereor&)> Edit;
        std::function<bool(const TCalcButton&)> Stored;
    };
    // Index 1 is the first editor name, "btn0"; choosing the end mark at 155 stores "None" rather
    // than "?"; index 26 of the character list stores "+".
    const TCase cases[] = {
        {"edBName", [](auto& w) { w.edBName->setText("Plus"); },
         [](auto& b) { return b.Name == "Plus"; }},
        {"edBLeft", [](auto& w) { w.edBLeft->setValue(7); }, [](auto& b) { return b.Left == 7; }},
        {"edBBottom", [](auto& w) { w.edBBottom->setValue(9); },
         [](auto& b) { return b.Bottom == 9; }},
        {"cbAction2", [](auto& w) { w.cbAction2->setCurrentIndex(1); },
         [](auto& b) { return b.Action2 == "btn0"; }},
        {"cbAction3 end mark", [](auto& w) { w.cbAction3->setCurrentIndex(155); },
         [](auto& b) { return b.Action3 == "None"; }},
        {"cbAlpha", [](auto& w) { w.cbAlpha->setCurrentIndex(26); },
         [](auto& b) { return b.Char == "+"; }},
        {"cbKind", [](auto& w) { w.cbKind->setCurrentIndex(1); },
         [](auto& b) { return b.Kind == 1; }},
        {"sbNoKey", [](auto& w) { w.sbNoKey->click(); }, [](auto& b) { return b.Key.empty(); }},
    };
    for (const TCase& c : cases) {
        Reset();
        TCalcButton* button = AddModelButton("B");
        // Preset so clearing the key and choosing the end mark for Action3 both change something.
        button->Key = "065";
        button->Action3 = "btnSin";
        W->ModelToControls();
        W->tree->setCurrentItem(W->ButtonsNode->child(0));
        // Loading the page must not count as an edit, otherwise the Modified check below would
        // prove nothing.
        ASSERT_FALSE(W->Modified()) << c.Control;
        c.Edit(*W);
        EXPECT_TRUE(W->Modified()) << c.Control;
        EXPECT_TRUE(c.Stored(*button)) << c.Control;
    }
    // The node's text follows the name.
    W->edBName->setText("Minus");
    EXPECT_EQ(W->ButtonsNode->child(0)->text(0), "Minus");
}

TEST_F(SkinWindow, ValuesTheListsDoNotHoldAreKeptAndShown) {
    TCalcButton* button = AddModelButton("B");
    button->Action1 = "btnDelVar"; // only the calculator's table has it
    button->Action2 = "BTNENTER";  // matched without regard to case
    button->Action3 = "?";         // the end mark is none
    button->Char = "a";            // types a small letter, no item of its own
    button->Kind = 7;
    W->Model().StartMode = "rpn";
    W->Model().Angle = "Grad";
    // Values the lists lack are shown, case-insensitive matches pick the list's spelling, and
    // unknown kind 7 appears as text.
    W->ModelToControls();
    W->tree->setCurrentItem(W->ButtonsNode->child(0));
    EXPECT_EQ(Shown(W->cbAction1), "btnDelVar");
    EXPECT_EQ(W->cbAction2->currentText(), "btnEnter");
    EXPECT_EQ(W->cbAction3->currentText(), "None");
    EXPECT_EQ(Shown(W->cbAlpha), "a");
    EXPECT_EQ(Shown(W->cbKind), "7");
    EXPECT_EQ(W->cbStartMode->currentText(), "RPN");
    EXPECT_EQ(Shown(W->cbAngle), "Grad");
    // Leaving the page writes nothing back: the odd spellings and values survive and the project
    // stays unmodified.
    W->tree->setCurrentItem(W->RootNode);
    EXPECT_EQ(button->Action1, "btnDelVar");
    EXPECT_EQ(button->Action2, "BTNENTER");
    EXPECT_EQ(button->Char, "a");
    EXPECT_EQ(button->Kind, 7);
    EXPECT_EQ(W->Model().StartMode, "rpn");
    EXPECT_EQ(W->Model().Angle, "Grad");
    EXPECT_FALSE(W->Modified());

    // AngleIndex matches ignoring case and accepts "degrees" and "RADIANS"; an empty name gives
    // -1, no item.
    const std::pair<const char*, int> angles[] = {
        {"Deg", 1}, {"degrees", 1}, {"RADIANS", 0}, {"Rad", 0}, {"", -1}};
    for (const auto& [angle, index] : angles)
        EXPECT_EQ(TViraZereor::AngleIndex(angle), index);
}

// Each zoom-in doubles the scale, 1, 2, 4, 8, 16, and stops at 16, so the 5x3 picture is shown at
// 80x48.
TEST_F(SkinWindow, ZoomStepsAndCoordinates) {
    ASSERT_TRUE(W->LoadBackgroundFile(Picture("bg.bmp", 5, 3)));
    EXPECT_EQ(W->bkgr->size(), QSize(5, 3));
    EXPECT_TRUE(W->bkgr->Active());
    for (int i = 0; i < 4; ++i)
        W->sbZoomInClick();
    EXPECT_EQ(W->Zoom(), 16);
    EXPECT_EQ(W->lbZoom->text(), "x16");
    EXPECT_FALSE(W->sbZoomIn->isEnabled());
    EXPECT_TRUE(W->sbZoomOut->isEnabled());
    EXPECT_EQ(W->bkgr->size(), QSize(80, 48));
    W->sbZoomInClick();
    EXPECT_EQ(W->Zoom(), 16);

    // Viewer positions are divided by the zoom: 15/16 gives 0 and 16/16 gives 1; (16, 47) gives
    // (1, 2), whose colour is "1,2,7".
    W->bkgrMouseMove(15, 16);
    EXPECT_EQ(W->lbCoord->text(), "0, 1");
    W->bkgrMouseMove(16, 47);
    EXPECT_EQ(W->lbCoord->text(), "1, 2");
    EXPECT_EQ(W->ColorPanel->text(), "1,2,7");
    EXPECT_FALSE(W->ColorPanel->isHidden());
    // 80/16 is column 5, past the last column 4, so the coordinate text is cleared.
    W->bkgrMouseMove(80, 0); // beyond the picture
    EXPECT_EQ(W->lbCoord->text(), "");

    EXPECT_FALSE(W->ColorPanel->isHidden());
    // A plain move over the side panel hides the colour readout.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(W->SidePanel, &move);
    EXPECT_TRUE(W->ColorPanel->isHidden());

    // Loading the background set Modified, so it is cleared to show that zooming alone does not
    // set it.
    W->Model().Modified = false;
    W->sbZoomOutClick();
    EXPECT_FALSE(W->Modified()); // looking is no edit
    EXPECT_EQ(W->lbZoom->text(), "x8");
    EXPECT_EQ(W->bkgr->size(), QSize(40, 24));
    // A new background returns to x1.
    ASSERT_TRUE(W->LoadBackgroundFile(Picture("bg2.bmp", 4, 4)));
    EXPECT_EQ(W->lbZoom->text(), "x1");
    EXPECT_EQ(W->bkgr->size(), QSize(4, 4));
    EXPECT_FALSE(W->sbZoomOut->isEnabled());
    EXPECT_EQ(TViraZereor::ColorText(RGB(255, 128, 0)), "255,128,0");
}

// A failed load shows one message and keeps the previous file name, edit text and picture.
TEST_F(SkinWindow, BackgroundThatFailsToLoadLeavesThePreviousOne) {
    const std::string good = Picture("bg.bmp", 5, 3);
    ASSERT_TRUE(W->LoadBackgroundFile(good));
    EXPECT_EQ(W->Model().BackgroundFile, good);
    EXPECT_TRUE(W->Modified());
    EXPECT_FALSE(W->LoadBackgroundFile(ScratchDir("fSkinEdMissing") + "/none.bmp"));
    EXPECT_EQ(Messages.Count(TMessageRecorder::rkShowMessage), 1);
    EXPECT_EQ(W->Model().BackgroundFile, good);
    EXPECT_EQ(W->edBkgrFile->text().toStdString(), good);
    EXPECT_EQ(W->Model().Background->Width(), 5);

    // The recorded file dialog accepts with a new picture; the browse button must open it with the
    // bitmap filter and load it.
    TScopedFileDialogRecorder dialogs;
    dialogs.Answer.Accepted = true;
    dialogs.Answer.FileName = Picture("chosen.bmp", 2, 2);
    W->sbBkgrFile->click();
    ASSERT_NE(dialogs.Last(), nullptr);
    EXPECT_EQ(dialogs.Last()->Options.Filter, "Windows Bitmap file|*.bmp");
    EXPECT_EQ(W->Model().Background->Width(), 2);
}

// Picks are made at x2 zoom, so viewer positions are halved before they reach the edits.
TEST_F(SkinWindow, PointPickFillsTheTargetsAndReturnsToThePage) {
    ASSERT_TRUE(W->LoadBackgroundFile(Picture("bg.bmp", 5, 3)));
    AddModelButton("B");
    W->ModelToControls();
    W->sbZoomInClick(); // x2
    W->tree->setCurrentItem(W->ButtonsNode->child(0));
    W->Model().Modified = false;

    // Starting a pick raises the background page, locks the tree and shows the Esc button until
    // the pick ends.
    W->sbBLeftTop->click();
    EXPECT_EQ(W->PickMode(), TViraZereor::pmPoint);
    EXPECT_EQ(W->pc->currentWidget(), W->tsBackground);
    EXPECT_FALSE(W->tree->isEnabled());
    EXPECT_FALSE(W->sbEsc->isHidden());
    W->bkgrMouseMove(1, 1);
    // (9, 5) halves to (4, 2); the earlier move to (1, 1) would give (0, 0), so the press position
    // wins.
    W->bkgrMouseDown(9, 5); // the click's own position counts
    W->bkgrClick();
    EXPECT_EQ(W->PickMode(), TViraZereor::pmNone);
    EXPECT_EQ(W->edBLeft->value(), 4);
    EXPECT_EQ(W->edBTop->value(), 2);
    EXPECT_EQ(W->Model().Buttons.Items(0)->Left, 4);
    EXPECT_TRUE(W->Modified());
    EXPECT_EQ(W->pc->currentWidget(), W->tsButton);
    EXPECT_TRUE(W->tree->isEnabled());
    EXPECT_TRUE(W->sbEsc->isHidden());

    // Cancelled: nothing changes.
    W->sbBRightBottom->click();
    W->bkgrMouseMove(3, 3);
    W->sbEscClick();
    EXPECT_EQ(W->edBRight->value(), 0);
    EXPECT_EQ(W->edBBottom->value(), 0);
    EXPECT_EQ(W->pc->currentWidget(), W->tsButton);

    // A click beside the picture accepts nothing.
    W->sbBRightBottom->click();
    // 10/2 is column 5, outside the 5-wide picture, so the pick stays open until escaped.
    W->bkgrMouseDown(10, 0);
    W->bkgrClick();
    EXPECT_EQ(W->PickMode(), TViraZereor::pmPoint);
    W->sbEscClick();

    // A colour pick then fills only its colour edit.
    W->tree->setCurrentItem(W->LCDNode);
    W->sbFontColor->click();
    EXPECT_EQ(W->PickMode(), TViraZereor::pmColour);
    // (7, 3) halves to (3, 1), whose colour is "3,1,7"; only the font colour edit receives it.
    W->bkgrMouseDown(7, 3);
    W->bkgrClick();
    EXPECT_EQ(W->edLCDFontColor->text(), "3,1,7");
    EXPECT_EQ(W->Model().LCDFontColor, "3,1,7");
    EXPECT_EQ(W->edLCDBackColor->text(), "0,0,0");
    EXPECT_EQ(W->edBRight->value(), 0);
    EXPECT_EQ(W->pc->currentWidget(), W->tsLCDProp);
}

// Real press and release events on the viewer at x1 zoom must complete a pick, not only direct
// handler calls.
TEST_F(SkinWindow, AClickOnTheViewerAcceptsAPickWhereItWasMade) {
    ASSERT_TRUE(W->LoadBackgroundFile(Picture("bg.bmp", 5, 3)));
    W->tree->setCurrentItem(W->LCDNode);
    W->sbLCDRightBottom->click();
    const QPointF at(4, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, W->bkgr->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, W->bkgr->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(W->bkgr, &press);
    QApplication::sendEvent(W->bkgr, &release);
    EXPECT_EQ(W->PickMode(), TViraZereor::pmNone);
    EXPECT_EQ(W->edLCDRight->value(), 4);
    EXPECT_EQ(W->edLCDBottom->value(), 2);
    // Width counts both edges as for buttons, so 5 means a left edge of 0 with right edge 4.
    EXPECT_EQ(W->edLCDWidth->value(), 5);
    EXPECT_EQ(W->Model().LCDRight, 4);
}

TEST_F(SkinWindow, ActivationReachesTheFrame) {
    // A WindowActivate event on the window must reach the frame exactly once, naming this window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(W.get(), &activate);
    ASSERT_EQ(Frame.Activated.size(), 1u);
    EXPECT_EQ(Frame.Activated[0], W.get());
}

TEST_F(SkinWindow, KeyCaptureStoresTheKeyTheCalculatorFiresOn) {
    // Each press is sent to the key edit; the edit and the button's Key must both show the
    // expected text.
    AddModelButton("B");
    W->ModelToControls();
    W->tree->setCurrentItem(W->ButtonsNode->child(0));
    struct TCase {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
        const char* Expected;
    };
    // The keypad 5 stores the same text as the main-row 5, and a lone Shift leaves the Backspace
    // text from the case before.
    const TCase cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "\r", "013"},
        {Qt::Key_F1, Qt::NoModifier, "", "0112"},
        {Qt::Key_A, Qt::NoModifier, "a", "065"},
        {Qt::Key_5, Qt::KeypadModifier, "5", "053"}, // the pad's 5 fires the digit's buttons
        {Qt::Key_Backspace, Qt::NoModifier, "\b", "08"},
        {Qt::Key_Shift, Qt::ShiftModifier, "", "08"}, // a modifier alone keeps the key
    };
    for (const TCase& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers, c.Text);
        QApplication::sendEvent(W->edKey, &press);
        EXPECT_EQ(W->edKey->text(), c.Expected) << c.Key;
        EXPECT_EQ(W->Model().Buttons.Items(0)->Key, c.Expected) << c.Key;
    }
    // The keypad press and the stored "053" must name the same key once decoded.
    const TKeyStroke pad = KeyStrokeFromQtKey(Qt::Key_5, Qt::KeypadModifier, "5");
    EXPECT_EQ(DecodeKey("053"), pad.Key);
    W->sbNoKey->click();
    EXPECT_EQ(W->edKey->text(), "");
    EXPECT_EQ(W->Model().Buttons.Items(0)->Key, "");
}

// The key field's filter ate every press: Tab could not leave it.
TEST_F(SkinWindow, TabAndShiftTabLeaveTheKeyField) {
    // The window is shown and made active so focus can really move; Tab and Shift+Tab must leave
    // the edit and keep the stored key.
    AddModelButton("B")->Key = "0112";
    W->ModelToControls();
    W->show();
    QApplication::setActiveWindow(W.get());
    W->tree->setCurrentItem(W->ButtonsNode->child(0));
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        W->edKey->setFocus();
        ASSERT_TRUE(W->edKey->hasFocus());
        QKeyEvent press(QEvent::KeyPress, key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(W->edKey, &press);
        EXPECT_FALSE(W->edKey->hasFocus()) << key;
        EXPECT_EQ(W->edKey->text(), "0112") << key;
    }
}

// An all-black 256x256 font with one white corner pixel, checked by size and by how it is shown.
TEST_F(SkinWindow, FontPicturesBySize) {
    TBitmap font;
    font.SetSize(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            font.SetPixels(x, y, RGB(0, 0, 0));
    font.SetPixels(0, 0, RGB(255, 255, 255));
    const std::string valid = ScratchDir("fSkinEdFonts") + "/font.bmp";
    font.SaveToFile(valid);
    ASSERT_TRUE(W->LoadNormalFont(valid));
    EXPECT_EQ(W->lbNormalFontSize->text(), "Font size: 16x16");
    // As for other file edits, only the file name is stored.
    EXPECT_EQ(W->Model().NormalFont, "font.bmp");
    EXPECT_TRUE(W->Modified());
    // Saved as loaded, shown recoloured.
    EXPECT_EQ(W->Model().NormalFontPicture->Pixels(0, 0), RGB(255, 255, 255));
    const QImage shown = W->imgNormalFonts->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(256, 256));
    EXPECT_EQ(FromQColor(shown.pixelColor(0, 0)), ColorToRGB(clBtnFace));
    EXPECT_EQ(FromQColor(shown.pixelColor(1, 0)), RGB(0, 0, 0));

    // A 250-pixel width is accepted and stored but labelled invalid.
    const std::string odd = Picture("odd.bmp", 250, 256);
    ASSERT_TRUE(W->LoadSmallFont(odd));
    EXPECT_EQ(W->lbSmallFontSize->text(), "Invalid font size!");
    EXPECT_EQ(W->Model().SmallFontPicture->Width(), 250);
    EXPECT_EQ(W->Model().SmallFont, "odd.bmp");

    // Smaller than one cell: refused, the previous font stays.
    EXPECT_FALSE(W->LoadSmallFont(Picture("tiny.bmp", 8, 16)));
    EXPECT_EQ(Messages.Messages().back(), "Invalid font size!");
    EXPECT_EQ(W->Model().SmallFontPicture->Width(), 250);
    EXPECT_EQ(W->Model().SmallFont, "odd.bmp");
    EXPECT_EQ(W->edSmallFonts->text().toStdString(), odd);
}

TEST_F(SkinWindow, AddAndDeleteButtons) {
    // Adding with the Buttons node selected names the new button after the first free number,
    // selects it and opens its page.
    AddModelButton("Button1");
    W->ModelToControls();
    W->tree->setCurrentItem(W->ButtonsNode);
    W->Addbutton1Click();
    ASSERT_EQ(W->Model().Buttons.Count(), 2);
    EXPECT_EQ(W->Model().Buttons.Items(1)->Name, "Button2"); // unique, no blanks
    EXPECT_EQ(W->tree->currentItem()->text(0), "Button2");
    EXPECT_EQ(W->pc->currentWidget(), W->tsButton);
    EXPECT_TRUE(W->Modified());
    W->tree->setCurrentItem(W->ButtonsNode);
    W->Addbutton1Click();
    EXPECT_EQ(W->Model().Buttons.Items(2)->Name, "Button3");

    // Deleting the middle button leaves the third button's object in place at index 1, and its
    // tree node follows.
    TCalcButton* last = W->Model().Buttons.Items(2);
    W->tree->setCurrentItem(W->ButtonsNode->child(1));
    W->Deletebutton1Click();
    ASSERT_EQ(W->Model().Buttons.Count(), 2);
    EXPECT_EQ(W->Model().Buttons.Items(1), last);
    ASSERT_EQ(W->ButtonsNode->childCount(), 2);
    EXPECT_EQ(W->ButtonsNode->child(1)->text(0), "Button3");
    W->tree->setCurrentItem(W->ButtonsNode->child(1));
    EXPECT_EQ(W->edBName->text(), "Button3");
}

TEST_F(SkinWindow, CloseQuestionAnswers) {
    // Yes saves and closes only if the save succeeds; No closes without saving; Cancel keeps the
    // window open.
    struct TCase {
        int Answer;
        bool SaveResult;
        bool Closes;
        size_t Saves;
    };
    const TCase cases[] = {{IDYES, true, true, 1},
                           {IDYES, false, false, 1},
                           {IDNO, true, true, 0},
                           {IDCANCEL, true, false, 0}};
    for (const TCase& c : cases) {
        // The fake frame is cleared before Reset, so the new window reports to an empty record.
        Frame = TFakeFrame();
        Frame.SaveResult = c.SaveResult;
        Reset();
        Messages.Clear();
        Messages.Answer = c.Answer;
        // An edit makes the project modified, which is what makes closing ask.
        W->edSkinName->setText("x");
        EXPECT_EQ(W->close(), c.Closes) << c.Answer;
        const auto* box = Messages.Last(TMessageRecorder::rkMessageBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Text, "Project has been changed!\nDo you want to save?");
        EXPECT_EQ(box->Caption, "Confirm close");
        EXPECT_EQ(box->Flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        EXPECT_EQ(Frame.Saved.size(), c.Saves);
        EXPECT_EQ(Frame.Closed.size(), c.Closes ? 1u : 0u);
    }
    // Not modified: no question.
    Reset();
    Messages.Clear();
    EXPECT_TRUE(W->close());
    EXPECT_EQ(Messages.Count(TMessageRecorder::rkMessageBox), 0);
}

} // namespace
