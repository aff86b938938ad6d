// The editor as a user walks it: the real frame with the real skin windows,
// every dialog answered by the recorders.

#include "tests/skineditor/EditorRoad.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FileIO.h"
#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "platform/Processes.h"
#include "skin/Uskin.h"
#include "skineditor/BitView.h"
#include "skineditor/fMain.h"
#include "skineditor/fSkinEd.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a scratch folder named after it, a redirected registry inside it, a recorded
// calculator install under Dir/install and a fresh main form. The message, file dialog and process
// recorders answer or capture every question, dialog and launch while the test runs.
class EditorRoad : public testing::Test {
protected:
    void SetUp() override {
        Dir = ScratchDir(std::string("EditorRoad-") +
                         testing::UnitTest::GetInstance()->current_test_info()->name());
        // The registry scope must exist before InstallCalculator writes, or the install path would
        // not land in this test's user.ini.
        Registry = std::make_unique<TScopedEditorRegistry>(Dir);
        InstallCalculator(Dir + "/install");
        Form = std::make_unique<TMainForm>();
        // The form's calculator probe always answers false in these tests.
        Form->CalculatorProbe = [] { return false; };
    }
    void TearDown() override {
        // The form goes first, so anything it does while being destroyed still runs under the
        // scratch registry.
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

// Walks New, Save, Close, Open and Test on one skin and checks that nothing changes along the way.
TEST_F(EditorRoad, NewSkinSavedReopenedAndTested) {
    // Every save of a skin whose fonts came from the font pages was refused.
    const TRoadPictures pictures = CopyRoadPictures(Dir + "/pictures");
    const std::string skin = Dir + "/fresh/My skin.csk";
    TViraZereor* made = MakeSkinOnTheRoad(*Form, Dialogs, pictures, skin);
    ASSERT_NE(made, nullptr);
    // gtest builds the streamed message only when the check fails, and the list is then non-empty,
    // so indexing [0] is reached only with an entry present.
    EXPECT_TRUE(Messages.Entries.empty()) << Messages.Entries[0].Text;
    EXPECT_FALSE(made->Modified());
    EXPECT_EQ(made->GetCaption(), skin);
    // The save copies all three pictures next to the skin file and keeps the names they had when
    // chosen.
    for (const char* name : {"My skin.csk", "Face.bmp", "Big font.bmp", "Small font.bmp"})
        EXPECT_TRUE(fs::is_regular_file(Dir + "/fresh/" + name)) << name;

    const std::string before = DescribeSkin(made->Model());
    EXPECT_NE(before.find("Button 2=[KeySoft2],119,208,166,224,Key=0113,Char=+,btnF2"),
              std::string::npos)
        << before;
    Form->miClose->trigger();
    // Closed windows are removed through deferred deletion; flushing those events lets the
    // subwindow list show the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Form->MdiArea()->subWindowList().isEmpty());

    Dialogs.Answer = {true, skin, 1};
    Form->miOpen->trigger();
    auto* opened = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(Messages.Entries.empty());
    // Equal descriptions mean every field and button came back from the skin file as it was saved.
    EXPECT_EQ(DescribeSkin(opened->Model()), before);
    ExpectSamePicture(*opened->Model().Background, pictures.Background);
    ExpectSamePicture(*opened->Model().NormalFontPicture, pictures.NormalFont);
    ExpectSamePicture(*opened->Model().SmallFontPicture, pictures.SmallFont);
    // The controls show what was typed.
    EXPECT_EQ(opened->edSkinName->text(), "Road skin");
    EXPECT_EQ(opened->edAuthor->text(), "Me ");
    EXPECT_EQ(opened->edLCDLeft->value(), 52);
    // The font field now shows the copy in the skin's folder, not the one picked from the pictures
    // folder.
    EXPECT_EQ(opened->edNormalFonts->text().toStdString(), Dir + "/fresh/Big font.bmp");
    EXPECT_EQ(opened->ButtonsNode->childCount(), 2);

    // Test launches the program under the recorded install path with the skin file as its only
    // argument; the process recorder captures the start instead of running it.
    Form->miTest->trigger();
    ASSERT_EQ(Processes.Starts.size(), 1u);
    EXPECT_EQ(Processes.Last()->Program, Dir + "/install/vqcalc");
    EXPECT_EQ(Processes.Last()->Arguments, std::vector<AnsiString>{skin});
    EXPECT_TRUE(Messages.Entries.empty());
}

// Maps each file name in folder, without descending into subfolders, to its full contents, so two
// snapshots compare whole folders at once.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::directory_iterator(folder))
        bytes[entry.path().filename().string()] = FileBytes(entry.path().string());
    return bytes;
}

// A picture unlike the default skin's fonts, 256 x 256.
void WriteOtherFont(const std::string& path, TColor ink) {
    // Every fifth diagonal is ink and the rest black, e.g. (0,0), (1,4) and (4,1) are ink.
    // Different inks give the same name different bytes.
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
    // Twin.csk names the same font files as A.csk, so any change to A's old font file would also
    // change Twin.
    fs::copy_file(a + "/A.csk", a + "/Twin.csk"); // another skin sharing the fonts
    fs::create_directories(Dir + "/B");
    WriteOtherFont(Dir + "/B/Other font.bmp", RGB(255, 255, 255));
    const auto aBefore = FolderBytes(a);
    const auto bBefore = FolderBytes(Dir + "/B");
    ASSERT_TRUE(Messages.Entries.empty());

    // Reopens A, picks font for the normal font and saves. It assumes the open yields the editor's
    // project window, without checking for null.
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
    // The chosen font is copied, not moved or changed: B keeps its bytes, A's old pictures and
    // Twin keep theirs, and A gains a copy under the font's own name.
    EXPECT_EQ(FolderBytes(Dir + "/B"), bBefore);
    for (const char* kept : {"Twin.csk", "Face.bmp", "Big font.bmp", "Small font.bmp"})
        EXPECT_EQ(aAfter[kept], aBefore.at(kept)) << kept;
    EXPECT_EQ(aAfter["Other font.bmp"], bBefore.at("Other font.bmp"));
    // The skin file now names the new font by its bare file name.
    EXPECT_EQ(TIniFile(a + "/A.csk").ReadString("Display", "NormalFont", ""), "Other font.bmp");
    Form->miClose->trigger();

    // A different picture of that name from elsewhere: the save asks first.
    fs::create_directories(Dir + "/C");
    // Same file name as the font already in A but a different ink, so saving this choice would
    // replace a different picture.
    WriteOtherFont(Dir + "/C/Other font.bmp", RGB(0, 0, 255));
    // IDNO first, then IDYES: a refusal keeps A's file and leaves the project modified, while
    // consent replaces the file and clears the modified flag.
    for (const int answer : {IDNO, IDYES}) {
        Messages.Clear();
        Messages.Answer = answer;
        const auto before = FolderBytes(a);
        w = chooseAndSave(Dir + "/C/Other font.bmp");
        ASSERT_EQ(Messages.Entries.size(), 1u);
        EXPECT_EQ(Messages.Entries[0].Caption, "Confirm replace");
        // The question names the file in A that would be replaced.
        EXPECT_NE(Messages.Entries[0].Text.find(a + "/Other font.bmp"), AnsiString::npos);
        EXPECT_EQ(w->Modified(), answer == IDNO);
        EXPECT_EQ(FolderBytes(a)["Other font.bmp"] == before.at("Other font.bmp"), answer == IDNO);
        // The next question comes from the close, which asks about the project left modified;
        // answering IDNO closes it without saving.
        Messages.Answer = IDNO; // the close question
        Form->miClose->trigger();
    }
}

TEST_F(EditorRoad, AnOpenThatCannotReadItsFileLeavesNoWindow) {
    // An empty window named after the path stayed, with Save enabled.
    const std::string missing = Dir + "/missing.csk";
    const std::string unreadable = Dir + "/locked.csk";
    // Writes a readable skin text, so only the injected fault can make the open fail.
    std::ofstream(unreadable) << "[Main]\r\nSkinName=Locked\r\n";
    // Tests run as root, who reads any file: the file layer refuses it.
    TScopedFileFault fault([&](TFileStep step, const std::string& native) {
        // The callback returns an errno for a file step, or 0 to let that step through; only reads
        // of the locked file fail.
        return step == TFileStep::OpenForRead && native == unreadable ? EACCES : 0;
    });
    // Both the missing file and the refused one must leave no window, keep Save disabled and give
    // one message that names the path.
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
    // Ends the injection explicitly before the test finishes.
    fault.End();
}

TEST_F(EditorRoad, ARefusedSaveOfANewSkinKeepsItsName) {
    // The window was renamed to the path that the writer refused.
    Form->miNew->trigger();
    TSkinWindow* bare = Form->ActiveProject();
    Dialogs.Answer = {true, Dir + "/bare.csk", 1};
    Form->miSave->trigger();
    ASSERT_EQ(Messages.Entries.size(), 1u);
    EXPECT_EQ(Messages.Entries[0].Text, "You should select background bitmap!");
    // After the refusal the project keeps no file name and keeps its numbered caption.
    EXPECT_EQ(bare->GetFileName(), "?");
    EXPECT_EQ(bare->GetCaption(), "[Project 1]");

    // A folder that is not there: the message names the user's file and why.
    Messages.Clear();
    const std::string nowhere = Dir + "/nowhere/Skin.csk";
    // The folder is not created (makeFolder false), so writing the skin file fails. This is the
    // second New of the test, hence Project 2.
    TViraZereor* w =
        MakeSkinOnTheRoad(*Form, Dialogs, CopyRoadPictures(Dir + "/pictures"), nowhere, false);
    ASSERT_EQ(Messages.Entries.size(), 1u);
    const AnsiString& text = Messages.Entries[0].Text;
    // The message opens with the bracketed path of the user's file.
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
    // Three projects, each changed so that closing it asks a question.
    for (int i = 0; i < 3; ++i) {
        Form->miNew->trigger();
        dynamic_cast<TViraZereor*>(Form->ActiveProject())->edSkinName->setText("changed");
    }
    // Cancel on the first question must stop the whole exit: only one question is asked and all
    // three windows stay.
    Messages.Answer = IDCANCEL;
    Form->miExit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Messages.Entries.size(), 1u);
    EXPECT_EQ(Messages.Entries[0].Caption, "Confirm close");
    EXPECT_EQ(Form->MdiArea()->subWindowList().size(), 3);
    EXPECT_TRUE(Form->isVisible());

    Messages.Clear();
    // With IDNO every project is asked once and closed unsaved, giving three questions, and the
    // form hides.
    Messages.Answer = IDNO;
    Form->miExit->trigger();
    EXPECT_EQ(Messages.Entries.size(), 3u);
    EXPECT_FALSE(Form->isVisible());
}

// ------------------------------------------------ what the editor refuses

// Bytes of a file that no skin is: random bytes, nothing, or another text.
TEST_F(EditorRoad, AFileThatHoldsNoSkinOpensNoWindow) {
    // Each opened silently as an empty project named after the file.
    std::string noise;
    // A fixed seed makes the same 4096 bytes on every run; each step is a linear congruential
    // update, and the character keeps the low byte of seed >> 16.
    unsigned seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>(seed >> 16);
    }
    // Random bytes, an empty file and a text with a section and keys that no skin uses.
    const std::pair<const char*, std::string> files[] = {
        {"noise.csk", noise},
        {"empty.csk", ""},
        {"notes.csk", "Shopping list\r\nBackground=milk\r\n[sub]\r\nx=1\r\n"},
    };
    for (const auto& file : files) {
        const std::string path = Dir + "/" + file.first;
        std::ofstream(path, std::ios::binary) << file.second;
        Messages.Clear();
        Dialogs.Answer = {true, path, 1};
        Form->miOpen->trigger();
        EXPECT_TRUE(Form->MdiArea()->subWindowList().isEmpty()) << path;
        EXPECT_FALSE(Form->miSave->isEnabled()) << path;
        ASSERT_EQ(Messages.Entries.size(), 1u) << path;
        // The one message must begin with the bracketed path of the refused file.
        EXPECT_EQ(Messages.Entries[0].Text.find("[" + path + "]"), 0u) << Messages.Entries[0].Text;
    }
}

// A bitmap of width x height pixels whose pixels are a hole in the file: the
// headers say how large it is, no pixel is ever stored.
std::string SparseBitmap(const std::string& path, int width, int height) {
    // Rows of 24-bit pixels are padded to a multiple of 4 bytes: width 6000 gives 18000 + 3 =
    // 18003, divided by 4 is 4500, times 4 is 18000 bytes per row, and 6000 rows make 108,000,000
    // bytes.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t data = row * static_cast<std::uint32_t>(height);
    // Every header byte not written below stays zero, which includes the compression field,
    // meaning uncompressed pixels.
    unsigned char h[54] = {'B', 'M'};
    // Stores v little-endian in the given number of bytes, as the BMP headers require.
    const auto put = [&h](int at, std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            h[at + k] = static_cast<unsigned char>(v >> (8 * k));
    };
    // The fields written are file size, offset of the pixels (right after the 54 header bytes),
    // info header size 40, width, height, 1 plane, 24 bits per pixel and pixel data size.
    put(2, 54 + data, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, data, 4);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(h), sizeof h);
    // Extending the file appends zero bytes up to the size the header declares, without writing
    // them.
    fs::resize_file(path, 54 + data);
    return path;
}

TEST_F(EditorRoad, ABackgroundLargerThanTheCalculatorTakesIsRefusedFromItsHeader) {
    // The editor read all 108 MB of it and opened it, seconds later.
    const std::string huge = SparseBitmap(Dir + "/huge.bmp", 6000, 6000);
    // The expected text built from the calculator's limit; the editor's message must be this text
    // with "!" added.
    const AnsiString why = huge + " is 6000 x 6000 pixels, more than the calculator takes (" +
                           IntToStr(MaxSkinBackground) + " x " + IntToStr(MaxSkinBackground) + ")";
    EXPECT_EQ(BackgroundSizeFault(huge), why); // the calculator's own words
    Form->miNew->trigger();
    auto* w = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(w, nullptr);
    Dialogs.Answer = {true, huge, 1};
    w->sbBkgrFile->click();
    ASSERT_EQ(Messages.Entries.size(), 1u);
    EXPECT_EQ(Messages.Entries[0].Text, why + "!");
    // The refused picture leaves the project with neither picture nor file name.
    EXPECT_TRUE(w->Model().Background->Empty());
    EXPECT_EQ(w->Model().BackgroundFile, "");

    // Named by a skin file: the project opens without it.
    Messages.Clear();
    // The skin file names the oversized picture relative to its own folder, so the open meets the
    // same limit.
    std::ofstream(Dir + "/huge.csk") << "[Main]\r\nBackground=huge.bmp\r\n";
    Dialogs.Answer = {true, Dir + "/huge.csk", 1};
    Form->miOpen->trigger();
    auto* opened = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    // A new window opened, and it has no background, with the size message as its first message.
    ASSERT_NE(opened, w);
    EXPECT_TRUE(opened->Model().Background->Empty());
    ASSERT_FALSE(Messages.Entries.empty());
    EXPECT_EQ(Messages.Entries[0].Text, why + "!");
}

// Only the background has the calculator's limit: a font picture of large
// glyphs is wider or higher than it, and is taken when chosen and when a
// skin file names it.
TEST_F(EditorRoad, AFontPictureBeyondTheBackgroundsLimitIsTaken) {
    // The smallest multiple of 16 above the limit: for a limit of 1000 it would be 16 * (62 + 1) =
    // 1008.
    const int beyond = 16 * (MaxSkinBackground / 16 + 1);
    const std::string wide = SparseBitmap(Dir + "/wide.bmp", beyond, 32);
    const std::string tall = SparseBitmap(Dir + "/tall.bmp", 32, beyond);
    Form->miNew->trigger();
    auto* w = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(w, nullptr);
    Dialogs.Answer = {true, wide, 1};
    w->sbNormalFonts->click();
    Dialogs.Answer = {true, tall, 1};
    w->sbSmallFonts->click();
    // Both oversized fonts are taken without a message, and the full width and height are kept.
    EXPECT_TRUE(Messages.Entries.empty()) << Messages.Entries[0].Text;
    EXPECT_EQ(w->Model().NormalFontFile, wide);
    EXPECT_EQ(w->Model().NormalFontPicture->Width(), beyond);
    EXPECT_EQ(w->Model().SmallFontFile, tall);
    EXPECT_EQ(w->Model().SmallFontPicture->Height(), beyond);

    // A skin file that names only the two fonts, relative to its folder.
    std::ofstream(Dir + "/fonts.csk")
        << "[Display]\r\nNormalFont=wide.bmp\r\nSmallFont=tall.bmp\r\n";
    Dialogs.Answer = {true, Dir + "/fonts.csk", 1};
    Form->miOpen->trigger();
    auto* opened = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(opened, w);
    EXPECT_TRUE(Messages.Entries.empty()) << Messages.Entries[0].Text;
    EXPECT_EQ(opened->Model().NormalFontPicture->Width(), beyond);
    EXPECT_EQ(opened->Model().SmallFontPicture->Height(), beyond);
}

TEST_F(EditorRoad, APictureNameOutsideTheCodePageIsRefusedWhenChosen) {
    // Taken as "??.bmp", it failed only at Save, as a file that cannot be opened.
    const TRoadPictures pictures = CopyRoadPictures(Dir + "/pictures");
    // A file name whose letters the code page cannot hold; the copy is a valid background, so only
    // the name can make it refused.
    const std::string cjk = Dir + "/pictures/\u80cc\u666f.bmp";
    fs::copy_file(pictures.Background, cjk);
    Form->miNew->trigger();
    auto* w = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(w, nullptr);
    // Both the background and the normal-font button must refuse the name when it is chosen, each
    // with its own message.
    for (QToolButton* button : {w->sbBkgrFile, w->sbNormalFonts}) {
        Messages.Clear();
        Dialogs.Answer = {true, Utf8ToAnsi(cjk), 1};
        button->click();
        ASSERT_EQ(Messages.Entries.size(), 1u);
        EXPECT_NE(Messages.Entries[0].Text.find("The skin file cannot hold this picture's name"),
                  AnsiString::npos)
            << Messages.Entries[0].Text;
    }
    // Neither refusal stored a file name, and the background field shows nothing.
    EXPECT_EQ(w->Model().BackgroundFile, "");
    EXPECT_EQ(w->Model().NormalFontFile, "");
    EXPECT_TRUE(w->edBkgrFile->text().isEmpty());
}

TEST_F(EditorRoad, AFailedSaveNamesTheSkinFileThenThePicture) {
    // Only the picture was named: the user did not know which save failed.
    const std::string skin = Dir + "/full/Full.csk";
    TScopedFileFault fault([](TFileStep step, const std::string& native) {
        // Every write step to any path without ".csk" fails with ENOSPC, so copying the pictures
        // fails while the skin file itself could be written.
        return step != TFileStep::OpenForRead && native.find(".csk") == std::string::npos ? ENOSPC
                                                                                          : 0;
    });
    TViraZereor* w = MakeSkinOnTheRoad(*Form, Dialogs, CopyRoadPictures(Dir + "/pictures"), skin);
    fault.End();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Messages.Entries.size(), 1u);
    const AnsiString& text = Messages.Entries[0].Text;
    // The message names the skin file first, then the picture whose copy failed, in brackets.
    EXPECT_EQ(
        text.find("[" + skin + "]\nThe skin could not be saved:\n[" + Dir + "/full/Face.bmp]"), 0u)
        << text;
    EXPECT_NE(text.find("No space left on device"), AnsiString::npos) << text;
    // The failed save leaves the project without a file name.
    EXPECT_EQ(w->GetFileName(), "?");
}

TEST_F(EditorRoad, EscCancelsAPick) {
    // Only the page's Esc button did.
    const TRoadPictures pictures = CopyRoadPictures(Dir + "/pictures");
    Form->show();
    Form->miNew->trigger();
    auto* w = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(w, nullptr);
    Dialogs.Answer = {true, pictures.Background, 1};
    w->sbBkgrFile->click();
    w->tree->setCurrentItem(w->LCDNode);
    // The colour pick gets Esc on its own button and the corner pick gets it on the picture view;
    // both must end the pick mode, show the LCD page and hide the Esc button.
    for (QToolButton* pick : {w->sbBackColor, w->sbLCDLeftTop}) {
        pick->click();
        ASSERT_NE(w->PickMode(), TViraZereor::pmNone);
        // Moves over the picture while the pick is active, before Esc is sent.
        w->bkgrMouseMove(3, 4);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(pick == w->sbBackColor ? static_cast<QWidget*>(pick)
                                                       : static_cast<QWidget*>(w->bkgr),
                                &esc);
        EXPECT_EQ(w->PickMode(), TViraZereor::pmNone);
        EXPECT_EQ(w->pc->currentWidget(), w->tsLCDProp);
        EXPECT_TRUE(w->sbEsc->isHidden());
    }
    // After both cancelled picks the colour and corner fields hold these values.
    EXPECT_EQ(w->edLCDBackColor->text(), "0,0,0");
    EXPECT_EQ(w->edLCDLeft->value(), 0);
    EXPECT_EQ(w->edLCDTop->value(), 0);
}

TEST_F(EditorRoad, APictureNamedLikeAFolderFileButForCaseIsAskedAbout) {
    // "Face.bmp" went beside "FACE.BMP" unasked; the calculator's search and a
    // file system without case take them for one file.
    const TRoadPictures pictures = CopyRoadPictures(Dir + "/pictures");
    const std::string folder = Dir + "/skin";
    fs::create_directories(folder);
    // A small picture with the background's name in upper case, so its bytes show whether the save
    // replaced it.
    TBitmap other(5, 5);
    other.SaveToFile(folder + "/FACE.BMP");
    const std::string otherBytes = FileBytes(folder + "/FACE.BMP");
    // IDNO keeps FACE.BMP as it was, IDYES replaces it; in neither case is a second file named
    // Face.bmp created.
    for (const int answer : {IDNO, IDYES}) {
        Messages.Clear();
        Messages.Answer = answer;
        TViraZereor* w = MakeSkinOnTheRoad(*Form, Dialogs, pictures, folder + "/Skin.csk", false);
        ASSERT_NE(w, nullptr);
        // Exactly one replace question must come, and it must name the file already in the folder.
        int asked = 0;
        for (const auto& e : Messages.Entries)
            if (e.Caption == "Confirm replace") {
                ++asked;
                EXPECT_NE(e.Text.find("[" + folder + "/FACE.BMP]"), AnsiString::npos) << e.Text;
            }
        EXPECT_EQ(asked, 1) << answer;
        EXPECT_FALSE(fs::exists(folder + "/Face.bmp")) << answer;
        EXPECT_EQ(FileBytes(folder + "/FACE.BMP") == otherBytes, answer == IDNO);
        if (answer == IDYES) {
            TIniFile ini(folder + "/Skin.csk");
            // After consent the skin file names the existing upper-case file, and that file now
            // holds the chosen background.
            EXPECT_EQ(ini.ReadString("Main", "Background", ""), "FACE.BMP");
            ExpectSamePicture(*w->Model().Background, folder + "/FACE.BMP");
        }
        // The next question comes from the close; IDNO closes the project without saving.
        Messages.Answer = IDNO; // the close question
        Form->miClose->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EditorRoad, PictureNamesWithTheCodePagesLettersSaveAndReadBack) {
    const TRoadPictures copied = CopyRoadPictures(Dir + "/pictures");
    // Names whose letters the code page can hold, so these pictures must save and read back.
    const std::string background = Dir + "/pictures/t\u0142o.bmp";
    const std::string font = Dir + "/pictures/\u017c\u00f3\u0142w.bmp";
    fs::copy_file(copied.Background, background);
    fs::copy_file(copied.NormalFont, font);
    // The editor gets the code-page forms of the names; the file system checks below use the UTF-8
    // names.
    const TRoadPictures pictures{Utf8ToAnsi(background), Utf8ToAnsi(font), copied.SmallFont};
    const std::string skin = Dir + "/skin/Skin.csk";
    TViraZereor* made = MakeSkinOnTheRoad(*Form, Dialogs, pictures, skin);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Messages.Entries.empty()) << Messages.Entries[0].Text;
    EXPECT_TRUE(fs::is_regular_file(Dir + "/skin/t\u0142o.bmp"));
    EXPECT_TRUE(fs::is_regular_file(Dir + "/skin/\u017c\u00f3\u0142w.bmp"));
    Form->miClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Dialogs.Answer = {true, skin, 1};
    Form->miOpen->trigger();
    auto* opened = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(Messages.Entries.empty()) << Messages.Entries[0].Text;
    EXPECT_EQ(opened->Model().BackgroundFile, Utf8ToAnsi(Dir + "/skin/t\u0142o.bmp"));
    // The model holds the code-page forms: the full path of the background and the bare name of
    // the font.
    EXPECT_EQ(opened->Model().NormalFont, Utf8ToAnsi("\u017c\u00f3\u0142w.bmp"));
    ExpectSamePicture(*opened->Model().Background, Utf8ToAnsi(background));
    ExpectSamePicture(*opened->Model().NormalFontPicture, Utf8ToAnsi(font));
}

TEST_F(EditorRoad, TheKeyFieldSaysWhichKeysItCannotTake) {
    // Refused keys left the field as it was without a word; Shift+A was
    // refused, though the calculator reads it by the letter's key.
    Form->miNew->trigger();
    auto* w = dynamic_cast<TViraZereor*>(Form->ActiveProject());
    ASSERT_NE(w, nullptr);
    w->tree->setCurrentItem(w->ButtonsNode);
    // Adds a button so that the key field is live.
    w->pmButton1->actions().at(0)->trigger(); // "&Add button"
    struct TCase {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
        const char* Stored; // nullptr: not taken
        const char* Says;   // in the status bar
    };
    // Stored is what the field must show after a taken key, and the status bar must then be clear.
    // For a refused key the field keeps its text, and the status bar starts with "Key not taken: "
    // and contains Says.
    const TCase cases[] = {
        {Qt::Key_F5, Qt::NoModifier, "", "0116", ""},
        // a letter with Shift is its key, as the calculator reads it
        {Qt::Key_A, Qt::ShiftModifier, "A", "065", ""},
        {Qt::Key_AsciiTilde, Qt::ShiftModifier, "~", nullptr,
         "\"~\" reaches the calculator as a character"},
        // Ctrl+Alt+Delete was taken as Delete, Super ignored, without a word
        {Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, "\x7F", nullptr,
         "pressed with Ctrl+Alt; a button's key is pressed alone"},
        {Qt::Key_S, Qt::ControlModifier, "\x13", nullptr, "pressed with Ctrl"},
        {Qt::Key_Super_L, Qt::MetaModifier, "", nullptr, "the Super key is the desktop's"},
        {Qt::Key_Meta, Qt::NoModifier, "", nullptr, "the Super key is the desktop's"},
        {Qt::Key_F2, Qt::MetaModifier, "", nullptr, "pressed with Super"},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", nullptr, "reads \"+\" by the character it types"},
        {Qt::Key_BracketLeft, Qt::NoModifier, "[", nullptr, "reads \"[\" by the character"},
        {Qt::Key_Semicolon, Qt::NoModifier, ";", nullptr, "reads \";\" by the character"},
        {Qt::Key_Apostrophe, Qt::NoModifier, "'", nullptr, "reads \"'\" by the character"},
        {Qt::Key_Less, Qt::ShiftModifier, "<", nullptr, "reads \"<\" by the character"},
        {Qt::Key_Tab, Qt::NoModifier, "\t", nullptr, "Tab moves to the next field"},
        {Qt::Key_A, Qt::NoModifier, "a", "065", ""},
        {Qt::Key_Return, Qt::NoModifier, "\r", "013", ""},
        {Qt::Key_5, Qt::KeypadModifier, "5", "053", ""},
    };
    for (const TCase& c : cases) {
        // Puts a message on the status bar first, so a taken key is seen to clear it.
        Form->sb->showMessage("old word");
        const QString before = w->edKey->text();
        // The event carries both the key code and the text it types, so the cases can tell
        // key-read keys from character-read ones.
        QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers, c.Text);
        QApplication::sendEvent(w->edKey, &press);
        const QString said = Form->sb->currentMessage();
        if (c.Stored) {
            EXPECT_EQ(w->edKey->text(), c.Stored) << c.Text;
            EXPECT_TRUE(said.isEmpty()) << c.Text << " " << said.toStdString();
        } else {
            EXPECT_EQ(w->edKey->text(), before) << c.Text;
            EXPECT_TRUE(said.startsWith("Key not taken: ")) << c.Text << " " << said.toStdString();
            EXPECT_TRUE(said.contains(c.Says)) << c.Text << " " << said.toStdString();
        }
    }
}

// Records which project window is the active one when each question comes.
class TActiveAtQuestion : public TScopedMessageRecorder {
public:
    explicit TActiveAtQuestion(TMainForm& form) : FForm(form) {}
    // The active window is noted before the base recorder answers, so each entry in Active matches
    // the question at the same index.
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override {
        Active.push_back(FForm.ActiveProject());
        return TScopedMessageRecorder::MessageBox(text, caption, flags);
    }
    std::vector<TSkinWindow*> Active;

private:
    TMainForm& FForm;
};

TEST_F(EditorRoad, ExitAsksAboutAProjectWithItsWindowActive) {
    // The question came over whichever window was active last.
    Form->show();
    std::vector<TSkinWindow*> windows;
    for (int i = 0; i < 3; ++i) {
        Form->miNew->trigger();
        windows.push_back(Form->ActiveProject());
        // The middle project is left unchanged, so the exit asks only about the first and third.
        if (i != 1) dynamic_cast<TViraZereor*>(windows.back())->edSkinName->setText("changed");
    }
    TActiveAtQuestion questions(*Form);
    questions.Answer = IDNO;
    Form->miExit->trigger();
    ASSERT_EQ(questions.Entries.size(), 2u);
    EXPECT_EQ(questions.Entries[0].Text, "Project has been changed!\nDo you want to save?");
    // Each question was asked while its own window was the active one.
    EXPECT_EQ(questions.Active, (std::vector<TSkinWindow*>{windows[0], windows[2]}));
}

} // namespace
