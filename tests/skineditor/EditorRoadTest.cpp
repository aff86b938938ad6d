// The editor as a user walks it: the real frame with the real skin windows,
// every dialog answered by the recorders.

#include "tests/skineditor/EditorRoad.h"

#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FileIO.h"
#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "platform/Processes.h"
#include "skineditor/fMain.h"
#include "skineditor/fSkinEd.h"
#include "tests/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>


#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

class EditorRoad : public testing::Test {
protected:
    void SetUp() override {
        Dir = ScratchDir(std::string("EditorRoad-") +
                         testing::UnitTest::GetInstance()->current_test_info()->name());
        Registry = std::make_unique<TScopedEditorRegistry>(Dir);
        InstallCalculator(Dir + "/install");
        Form = std::make_unique<TMainForm>();
        Form->CalculatorProbe = [] { return false; };
    }
    void TearDown() override {
        Form.reset();
        Registry.reset();
    }

    TScopedMessageRecorder Messages;
    TScopedFileDialogRecorder Dialogs;
    TScopedProcessRecorder Processes;
    std::string Dir;
    std::unique_ptr<TScopedEditorRegistry> Registry;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(EditorRoad, NewSkinSavedReopenedAndTested) {
    // Every save of a skin whose fonts came from the font pages was refused.
    const TRoadPictures pictures = CopyRoadPictures(Dir + "/pictures");
    const std::string skin = Dir + "/fresh/My skin.csk";
    TViraZereor* made = MakeSkinOnTheRoad(*Form, Dialogs, pictures, skin);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Messages.Entries.empty()) << Messages.Entries[0].Text;
    EXPECT_FALSE(made->Modified());
    EXPECT_EQ(made->GetCaption(), skin);
    for (const char* name : {"My skin.csk", "Face.bmp", "Big font.bmp", "Small font.bmp"})
        EXPECT_TRUE(fs::is_regular_file(Dir + "/fresh/" + name)) << name;

    const std::string before = DescribeSkin(made->Model());
    EXPECT_NE(before.find("Button 2=[KeySoft2],119,208,166,224,Key=0113,Char=+,btnF2"),
              std::string::npos)
        << before;
    Form->miClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Form->MdiArea()->subWindowList().isEmpty());

    Dialogs.Answer = {true, skin, 1};
    Form->miOpen->trigger();
    auto* opened = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(Messages.Entries.empty());
    EXPECT_EQ(DescribeSkin(opened->Model()), before);
    ExpectSamePicture(*opened->Model().Background, pictures.Background);
    ExpectSamePicture(*opened->Model().NormalFontPicture, pictures.NormalFont);
    ExpectSamePicture(*opened->Model().SmallFontPicture, pictures.SmallFont);
    // The controls show what was typed.
    EXPECT_EQ(opened->edSkinName->text(), "Road skin");
    EXPECT_EQ(opened->edAuthor->text(), "Me ");
    EXPECT_EQ(opened->edLCDLeft->value(), 52);
    EXPECT_EQ(opened->edNormalFonts->text().toStdString(), Dir + "/fresh/Big font.bmp");
    EXPECT_EQ(opened->ButtonsNode->childCount(), 2);

    Form->miTest->trigger();
    ASSERT_EQ(Processes.Starts.size(), 1u);
    EXPECT_EQ(Processes.Last()->Program, Dir + "/install/vqcalc");
    EXPECT_EQ(Processes.Last()->Arguments, std::vector<AnsiString>{skin});
    EXPECT_TRUE(Messages.Entries.empty());
}

std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        bytes[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return bytes;
}

// A picture unlike the default skin's fonts, 256 x 256.
void WriteOtherFont(const std::string& path, TColor ink) {
    TBitmap font;
    font.SetSize(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            font.SetPixels(x, y, (x + y) % 5 == 0 ? ink : RGB(0, 0, 0));
    font.SaveToFile(path);
}

// A new font for a loaded skin overwrote its old font file under the old
// name (changing another skin that shares it), and was not copied.
TEST_F(EditorRoad, AFontChosenForALoadedSkinIsCopiedUnderItsOwnName) {
    const TRoadPictures pictures = CopyRoadPictures(Dir + "/pictures");
    const std::string a = Dir + "/A";
    ASSERT_NE(MakeSkinOnTheRoad(*Form, Dialogs, pictures, a + "/A.csk"), nullptr);
    Form->miClose->trigger();
    fs::copy_file(a + "/A.csk", a + "/Twin.csk"); // another skin sharing the fonts
    fs::create_directories(Dir + "/B");
    WriteOtherFont(Dir + "/B/Other font.bmp", RGB(255, 255, 255));
    const auto aBefore = FolderBytes(a);
    const auto bBefore = FolderBytes(Dir + "/B");
    ASSERT_TRUE(Messages.Entries.empty());

    const auto chooseAndSave = [&](const std::string& font) {
        Dialogs.Answer = {true, a + "/A.csk", 1};
        Form->miOpen->trigger();
        auto* w = dynamic_cast<TViraZereor*>(Form->ActiveProject());
        Dialogs.Answer = {true, font, 1};
        w->sbNormalFonts->click();
        Form->miSave->trigger();
        return w;
    };
    TViraZereor* w = chooseAndSave(Dir + "/B/Other font.bmp");
    EXPECT_TRUE(Messages.Entries.empty());
    EXPECT_FALSE(w->Modified());
    auto aAfter = FolderBytes(a);
    EXPECT_EQ(FolderBytes(Dir + "/B"), bBefore);
    for (const char* kept : {"Twin.csk", "Face.bmp", "Big font.bmp", "Small font.bmp"})
        EXPECT_EQ(aAfter[kept], aBefore.at(kept)) << kept;
    EXPECT_EQ(aAfter["Other font.bmp"], bBefore.at("Other font.bmp"));
    EXPECT_EQ(TIniFile(a + "/A.csk").ReadString("Display", "NormalFont", ""), "Other font.bmp");
    Form->miClose->trigger();

    // A different picture of that name from elsewhere: the save asks first.
    fs::create_directories(Dir + "/C");
    WriteOtherFont(Dir + "/C/Other font.bmp", RGB(0, 0, 255));
    for (const int answer : {IDNO, IDYES}) {
        Messages.Clear();
        Messages.Answer = answer;
        const auto before = FolderBytes(a);
        w = chooseAndSave(Dir + "/C/Other font.bmp");
        ASSERT_EQ(Messages.Entries.size(), 1u);
        EXPECT_EQ(Messages.Entries[0].Caption, "Confirm replace");
        EXPECT_NE(Messages.Entries[0].Text.find(a + "/Other font.bmp"), AnsiString::npos);
        EXPECT_EQ(w->Modified(), answer == IDNO);
        EXPECT_EQ(FolderBytes(a)["Other font.bmp"] == before.at("Other font.bmp"), answer == IDNO);
        Messages.Answer = IDNO; // the close question
        Form->miClose->trigger();
    }
}

TEST_F(EditorRoad, AnOpenThatCannotReadItsFileLeavesNoWindow) {
    // An empty window named after the path stayed, with Save enabled.
    const std::string missing = Dir + "/missing.csk";
    const std::string unreadable = Dir + "/locked.csk";
    std::ofstream(unreadable) << "[Main]\r\nSkinName=Locked\r\n";
    // Tests run as root, who reads any file: the file layer refuses it.
    const TFileFault before = SetFileFault([&](TFileStep step, const std::string& native) {
        return step == TFileStep::OpenForRead && native == unreadable ? EACCES : 0;
    });
    for (const std::string& path : {missing, unreadable}) {
        Messages.Clear();
        Dialogs.Answer = {true, path, 1};
        Form->miOpen->trigger();
        EXPECT_TRUE(Form->MdiArea()->subWindowList().isEmpty()) << path;
        EXPECT_FALSE(Form->miSave->isEnabled()) << path;
        ASSERT_EQ(Messages.Entries.size(), 1u) << path;
        EXPECT_NE(Messages.Entries[0].Text.find(path), AnsiString::npos)
            << Messages.Entries[0].Text;
    }
    SetFileFault(before);
}

TEST_F(EditorRoad, ARefusedSaveOfANewSkinKeepsItsName) {
    // The window was renamed to the path that the writer refused.
    Form->miNew->trigger();
    TSkinWindow* bare = Form->ActiveProject();
    Dialogs.Answer = {true, Dir + "/bare.csk", 1};
    Form->miSave->trigger();
    ASSERT_EQ(Messages.Entries.size(), 1u);
    EXPECT_EQ(Messages.Entries[0].Text, "You should select background bitmap!");
    EXPECT_EQ(bare->GetFileName(), "?");
    EXPECT_EQ(bare->GetCaption(), "[Project 1]");

    // A folder that is not there: the message names the user's file and why.
    Messages.Clear();
    const std::string nowhere = Dir + "/nowhere/Skin.csk";
    TViraZereor* w =
        MakeSkinOnTheRoad(*Form, Dialogs, CopyRoadPictures(Dir + "/pictures"), nowhere, false);
    ASSERT_EQ(Messages.Entries.size(), 1u);
    const AnsiString& text = Messages.Entries[0].Text;
    EXPECT_EQ(text.find("[" + Dir + "/nowhere/"), 0u) << text;
    EXPECT_NE(text.find("No such file or directory"), AnsiString::npos) << text;
    EXPECT_EQ(text.find(".~"), AnsiString::npos) << text; // no hidden temporary name
    EXPECT_EQ(w->GetFileName(), "?");
    EXPECT_EQ(w->GetCaption(), "[Project 2]");
    EXPECT_TRUE(w->Modified());
}

TEST_F(EditorRoad, ExitAnsweredCancelClosesNothing) {
    // Every window was asked, and those that agreed were closed already.
    Form->show();
    for (int i = 0; i < 3; ++i) {
        Form->miNew->trigger();
        dynamic_cast<TViraZereor*>(Form->ActiveProject())->edSkinName->setText("changed");
    }
    Messages.Answer = IDCANCEL;
    Form->miExit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Messages.Entries.size(), 1u);
    EXPECT_EQ(Messages.Entries[0].Caption, "Confirm close");
    EXPECT_EQ(Form->MdiArea()->subWindowList().size(), 3);
    EXPECT_TRUE(Form->isVisible());

    Messages.Clear();
    Messages.Answer = IDNO;
    Form->miExit->trigger();
    EXPECT_EQ(Messages.Entries.size(), 3u);
    EXPECT_FALSE(Form->isVisible());
}

} // namespace
