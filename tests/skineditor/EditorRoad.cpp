/*
 * Helpers that walk the skin editor the way a new user would, shared by several tests. A scratch
 * registry scope and InstallCalculator set where the editor finds the calculator. CopyRoadPictures
 * puts the default skin's bitmaps under new names. MakeSkinOnTheRoad then drives a fresh project
 * window's own controls, answering each file dialog through the recorder, up to Save. DescribeSkin
 * and ExpectSamePicture let a test compare what was saved with what reopens, field by field and
 * pixel by pixel.
 */
#include "tests/skineditor/EditorRoad.h"

#include "platform/Graphics.h"
#include "platform/Registry.h"
#include "skineditor/fMain.h"
#include "skineditor/fSkinEd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

// TypeButton types these values and DescribeSkin prints them back; Key must match what edKey shows
// after a QtKey press, or a reopened skin will not describe the same.
const TRoadButton RoadButtons[2] = {
    {"KeySoft1", 59, 208, 106, 224, Qt::Key_F1, "0112", "btnF1", "A", 0},
    {"KeySoft2", 119, 208, 166, 224, Qt::Key_F2, "0113", "btnF2", "+", 1},
};

// Points both registry roots at ini files inside dir, so the editor's registry reads and writes
// during a test stay in that test's scratch folder.
TScopedEditorRegistry::TScopedEditorRegistry(const std::string& dir) {
    SetRegistryFileName(HKEY_LOCAL_MACHINE, dir + "/machine.ini");
    SetRegistryFileName(HKEY_CURRENT_USER, dir + "/user.ini");
}

// Sets both names back when the scope ends; the fixture ends this scope only after its form has
// been destroyed.
TScopedEditorRegistry::~TScopedEditorRegistry() {
    SetRegistryFileName(HKEY_LOCAL_MACHINE, "");
    SetRegistryFileName(HKEY_CURRENT_USER, "");
}

// Writes MainPath under the calculator's key in the current-user root; a failed ASSERT here only
// returns from this helper, so the test goes on.
void InstallCalculator(const std::string& mainPath) {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\Software\\VQ Calculator", true));
    registry.WriteString("MainPath", mainPath);
}

// Copies from the source tree's default skin under other names, so a save has to carry the
// pictures under the names chosen here. overwrite_existing lets a call repeat into the same
// folder, where copy_file would otherwise throw; create_directories does nothing when the folder
// already exists.
TRoadPictures CopyRoadPictures(const std::string& folder) {
    const fs::path from = fs::path(VQ_SOURCE_DIR) / "skins" / "Default";
    fs::create_directories(folder);
    TRoadPictures pictures{folder + "/Face.bmp", folder + "/Big font.bmp",
                           folder + "/Small font.bmp"};
    const auto options = fs::copy_options::overwrite_existing;
    fs::copy_file(from / "Background.bmp", pictures.Background, options);
    fs::copy_file(from / "NormalFont.bmp", pictures.NormalFont, options);
    fs::copy_file(from / "SmallFont.bmp", pictures.SmallFont, options);
    return pictures;
}

namespace {

// The answer is set before the click, because the click is what asks the file dialog for a path.
void Choose(TFileDialogRecorder& dialogs, QToolButton* button, const std::string& path) {
    dialogs.Answer = {true, path, 1};
    button->click();
}

// Looks the entry up by its shown text; when it is missing, the failure is recorded and index -1
// leaves the combo with no current item.
void Select(QComboBox* combo, const char* text) {
    const int index = combo->findText(text);
    EXPECT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
}

// Each call starts from the buttons node, so a second call adds a second button instead of editing
// the first. The key goes in as a press sent to edKey, because that field captures keys rather
// than typed text.
void TypeButton(TViraZereor& w, const TRoadButton& b) {
    w.tree->setCurrentItem(w.ButtonsNode);
    w.pmButton1->actions().at(0)->trigger(); // "&Add button"
    w.edBName->setText(b.Name);
    w.edBLeft->setValue(b.Left);
    w.edBTop->setValue(b.Top);
    w.edBRight->setValue(b.Right);
    w.edBBottom->setValue(b.Bottom);
    QKeyEvent press(QEvent::KeyPress, b.QtKey, Qt::NoModifier);
    QApplication::sendEvent(w.edKey, &press);
    Select(w.cbAction1, b.Action1);
    Select(w.cbAlpha, b.Char);
    w.cbKind->setCurrentIndex(b.Kind);
}

} // namespace

TViraZereor* MakeSkinOnTheRoad(TMainForm& form, TFileDialogRecorder& dialogs,
                               const TRoadPictures& pictures, const std::string& skinPath,
                               bool makeFolder) {
    form.miNew->trigger();
    auto* w = dynamic_cast<TViraZereor*>(form.ActiveProject());
    // The walk needs the editor's own project window type; with any other window it stops before a
    // field is typed.
    if (!w) return nullptr;
    // 1. Skin properties; the blanks at the ends are the user's.
    w->edSkinName->setText("Road skin");
    w->edModel->setText("VQ ");
    w->edAuthor->setText("Me ");
    w->cbLogo->setChecked(false);
    // 2. The pictures, chosen through the dialog.
    Choose(dialogs, w->sbBkgrFile, pictures.Background);
    Choose(dialogs, w->sbNormalFonts, pictures.NormalFont);
    Choose(dialogs, w->sbSmallFonts, pictures.SmallFont);
    // 3. The LCD of the default skin.
    w->edLCDLeft->setValue(52);
    w->edLCDTop->setValue(48);
    w->edLCDRight->setValue(411);
    w->edLCDBottom->setValue(187);
    w->edLCDBackColor->setText("199,211,174");
    w->edLCDFontColor->setText("28,36,32");
    w->edUpRowSize->setValue(15);
    w->edDownRowSize->setValue(15);
    Select(w->cbAngle, "Deg");
    // 4. Two buttons, each left for the next through the tree.
    for (const TRoadButton& b : RoadButtons)
        TypeButton(*w, b);
    // Puts the tree back on the root node before Save.
    w->tree->setCurrentItem(w->RootNode);
    // 5. Save, into a fresh folder the user made.
    if (makeFolder) fs::create_directories(fs::path(skinPath).parent_path());
    // A new project has no file yet, so Save asks the dialog for a path; the recorder answers it
    // with skinPath.
    dialogs.Answer = {true, skinPath, 1};
    form.miSave->trigger();
    return w;
}

std::string DescribeSkin(const TSkinModel& m) {
    std::ostringstream out;
    // Only the background's file name is printed, so a project whose picture was copied next to
    // its skin file still describes the same as it did before the copy.
    out << "SkinName=[" << m.SkinName << "]\nAuthor=[" << m.Author << "]\nModel=[" << m.Model
        << "]\nBackground=" << fs::path(m.BackgroundFile).filename().string() << "\nLogo=" << m.Logo
        << "\nLCD=" << m.LCDLeft << "," << m.LCDTop << "," << m.LCDRight << "," << m.LCDBottom
        << "\nColors=" << m.LCDBackColor << "/" << m.LCDFontColor << "\nRows=" << m.UpRowSize << ","
        << m.DownRowSize << "\nStart=" << m.StartMode << "," << m.Angle
        << "\nFonts=" << m.NormalFont << "," << m.SmallFont << "\n";
    // One line per button, numbered from 1, in the list's order.
    for (int i = 0; i < m.Buttons.Count(); ++i) {
        const TCalcButton& b = *m.Buttons.Items(i);
        out << "Button " << i + 1 << "=[" << b.Name << "]," << b.Left << "," << b.Top << ","
            << b.Right << "," << b.Bottom << ",Key=" << b.Key << ",Char=" << b.Char << ","
            << b.Action1 << "," << b.Action2 << "," << b.Action3 << ",Kind=" << b.Kind << "\n";
    }
    return out.str();
}

void ExpectSamePicture(const TBitmap& picture, const std::string& path) {
    TBitmap expected;
    expected.LoadFromFile(path);
    // Sizes are asserted first because the loop indexes both pictures with the same x and y; a
    // fatal failure returns before that loop is reached.
    ASSERT_EQ(picture.Width(), expected.Width()) << path;
    ASSERT_EQ(picture.Height(), expected.Height()) << path;
    // Counts the differing pixels instead of expecting each one, so a mismatch gives one report
    // with the number wrong.
    int wrong = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            wrong += picture.Pixels(x, y) != expected.Pixels(x, y);
    EXPECT_EQ(wrong, 0) << path;
}
