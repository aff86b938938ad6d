/*
 * Tests the editor's skin file code: SaveSkin, LoadSkin and the picture loaders, checked against
 * the calculator's own reader ReadSkin. SkinFolders creates a scratch folder with three generated
 * pictures, and Fill builds a project the way the editor would. CalculatorView and
 * ExpectSameMeaning compare what the calculator makes of two files field by field, and Snapshot
 * records every file's bytes to show that a refused or failed save changed nothing. The tests
 * cover the exact bytes written, rotation of the .BAK backup, refusals that happen before any
 * write, failures injected part way through a save with SetSkinSaveHook, round trips of the
 * default skin and of odd files, and the default of every key.
 */
#include "skineditor/Uskinfile.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "skin/Uactions.h"
#include "skin/Uskin.h"
#include "skin/Uskinkeys.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TSnapshot = std::map<std::string, std::string>;

// Every file under folder with its bytes.
TSnapshot Snapshot(const std::string& folder) {
    TSnapshot files;
    // Keys are paths relative to the folder, so snapshots taken at different roots can be
    // compared; only regular files count, so an empty subfolder makes no difference.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = FileBytes(entry.path().string());
    return files;
}

void WritePicture(const std::string& path, int width, int height, TColor color) {
    TBitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixels(x, y, (x + y) % 3 == 0 ? RGB(0, 0, 0) : color);
    b.SaveToFile(path);
}

// What the calculator makes of a skin file.
TSkinDescription CalculatorView(const std::string& skinFile) {
    TScopedMessageRecorder quiet;
    const TIniFile ini(skinFile);
    TSkinDescription skin;
    // Picture names in the skin are resolved against the skin file's folder, so that folder is
    // passed as the base.
    EXPECT_TRUE(ReadSkin(ini, fs::path(skinFile).parent_path().string(), skin)) << skinFile;
    return skin;
}

void ExpectSameMeaning(const TSkinDescription& a, const TSkinDescription& b) {
    EXPECT_EQ(a.Model, b.Model);
    EXPECT_EQ(a.StayOnTop, b.StayOnTop);
    EXPECT_EQ(a.ShowLogo, b.ShowLogo);
    EXPECT_EQ(a.Background, b.Background);
    EXPECT_EQ(a.NormalFont, b.NormalFont);
    EXPECT_EQ(a.SmallFont, b.SmallFont);
    EXPECT_EQ(a.UpRowSize, b.UpRowSize);
    EXPECT_EQ(a.DownRowSize, b.DownRowSize);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.BackColor, b.BackColor);
    EXPECT_EQ(a.FontColor, b.FontColor);
    EXPECT_EQ(a.FontName, b.FontName);
    EXPECT_EQ(a.FontSize, b.FontSize);
    EXPECT_EQ(a.StartMode, b.StartMode);
    EXPECT_EQ(a.StartBase, b.StartBase);
    EXPECT_EQ(a.StartAngle, b.StartAngle);
    ASSERT_EQ(a.Buttons.size(), b.Buttons.size());
    // SCOPED_TRACE labels each failure with the button's number, counted from 1 as in the file's
    // section names.
    for (std::size_t i = 0; i < a.Buttons.size(); ++i) {
        const TSkinButton &x = a.Buttons[i], &y = b.Buttons[i];
        SCOPED_TRACE("button " + std::to_string(i + 1));
        EXPECT_EQ(x.Name, y.Name);
        EXPECT_EQ(x.Left, y.Left);
        EXPECT_EQ(x.Top, y.Top);
        EXPECT_EQ(x.Width, y.Width);
        EXPECT_EQ(x.Height, y.Height);
        EXPECT_EQ(x.Key, y.Key);
        EXPECT_EQ(x.Kind, y.Kind);
        EXPECT_EQ(x.Action1, y.Action1);
        EXPECT_EQ(x.Action2, y.Action2);
        EXPECT_EQ(x.Action3, y.Action3);
        EXPECT_EQ(x.Char, y.Char);
    }
}

void ExpectSamePixels(const std::string& a, const std::string& b) {
    TBitmap x, y;
    x.LoadFromFile(a);
    y.LoadFromFile(b);
    // Sizes are asserted first so that the pixel loop never indexes outside the smaller picture;
    // the first differing pixel stops the comparison and reports its coordinates.
    ASSERT_EQ(x.Width(), y.Width());
    ASSERT_EQ(x.Height(), y.Height());
    for (int j = 0; j < x.Height(); ++j)
        for (int i = 0; i < x.Width(); ++i)
            ASSERT_EQ(x.Pixels(i, j), y.Pixels(i, j)) << a << " " << i << "," << j;
}

// A scratch folder with a source folder of pictures and an output folder.
struct SkinFolders {
    explicit SkinFolders(const std::string& name) : Root(ScratchDir("skinfile-" + name)) {
        fs::create_directories(Src());
        fs::create_directories(Out());
        // The font pictures' sizes matter elsewhere: FontSizes expects 32x48 to read as "Font
        // size: 2x3".
        WritePicture(Src() + "/Back.bmp", 40, 30, RGB(200, 10, 10));
        WritePicture(Src() + "/Normal.bmp", 32, 48, RGB(255, 255, 255));
        WritePicture(Src() + "/Small.bmp", 16, 32, RGB(0, 255, 0));
    }
    std::string Src() const { return Root + "/src"; }
    std::string Out() const { return Root + "/out"; }
    std::string OutSkin() const { return Out() + "/Skin.csk"; }

    // A new project as the editor builds one, with its pictures chosen.
    void Fill(TSkinModel& m) const {
        TScopedMessageRecorder quiet;
        m.SkinName = "Mine";
        m.Author = "Me";
        m.Model = "My Calc";
        m.Logo = true;
        // LCD edges are inclusive: Left 2 and Right 21 are saved as Width=20, and Top 3 and Bottom
        // 12 as Height=10, as the expected bytes show.
        m.LCDLeft = 2, m.LCDTop = 3, m.LCDRight = 21, m.LCDBottom = 12;
        m.LCDBackColor = "1,2,3";
        // The padded colour is saved trimmed, as FontColor=4,5,6.
        m.LCDFontColor = " 4,5,6 ";
        m.UpRowSize = 10, m.DownRowSize = 10;
        m.StartMode = "RPN";
        m.Angle = "Deg";
        ASSERT_TRUE(LoadBackgroundPicture(m, Src() + "/Back.bmp"));
        ASSERT_TRUE(LoadNormalFont(m, Src() + "/Normal.bmp"));
        ASSERT_TRUE(LoadSmallFont(m, Src() + "/Small.bmp"));
        auto a = std::make_unique<TCalcButton>("Add");
        // Button edges are inclusive too: Left 1 and Right 10 give Width=10, and Top 2 and Bottom
        // 8 give Height=7.
        a->Left = 1, a->Top = 2, a->Right = 10, a->Bottom = 8;
        a->Key = "0107", a->Char = "+";
        // Action2 "None" is not written to the file at all, while Action1 and Action3 are.
        a->Action1 = "btnAdd", a->Action2 = "None", a->Action3 = "btnSub";
        m.Buttons.Add(std::move(a));
        // With all edges at zero, this button is saved as Width=1 and Height=1 (0 - 0 + 1), with
        // an empty Key line.
        m.Buttons.Add(std::make_unique<TCalcButton>("Button1")); // as "Add button" makes it
        m.Buttons.Items(1)->Kind = 2;
    }

    std::string Root;
};

TEST(SkinFileWrite, KeysInTheirOrderAndWhatTheCalculatorReads) {
    const SkinFolders f("order");
    TSkinModel m;
    f.Fill(m);
    m.Modified = true;
    ASSERT_TRUE(SaveSkin(m, f.OutSkin()));
    // A successful save clears the modified flag.
    EXPECT_FALSE(m.Modified);
    // After the save, NormalFont holds only the file name of the picture copied beside the skin.
    EXPECT_EQ(m.NormalFont, "Normal.bmp");
    // The file uses CRLF line endings and sections in the order Main, Display, then Button n.
    // BaseMode=DEC is written even though Fill never sets it, and each button gets Pict=0.bmp.
    EXPECT_EQ(FileBytes(f.OutSkin()), "[Main]\r\nSkinName=Mine\r\nAuthor=Me\r\nModel=My Calc\r\n"
                                      "Background=Back.bmp\r\nLogo=1\r\n"
                                      "[Display]\r\nLeft=2\r\nTop=3\r\nWidth=20\r\nHeight=10\r\n"
                                      "BackColor=1,2,3\r\nFontColor=4,5,6\r\nUpRowSize=10\r\n"
                                      "DownRowSize=10\r\nStartMode=RPN\r\nAngle=Deg\r\n"
                                      "NormalFont=Normal.bmp\r\nSmallFont=Small.bmp\r\n"
                                      "BaseMode=DEC\r\n"
                                      "[Button 1]\r\nName=Add\r\nTop=2\r\nLeft=1\r\nWidth=10\r\n"
                                      "Height=7\r\nKey=0107\r\nChar=+\r\nAction1=btnAdd\r\n"
                                      "Action3=btnSub\r\nKind=0\r\nPict=0.bmp\r\n"
                                      "[Button 2]\r\nName=Button1\r\nTop=0\r\nLeft=0\r\n"
                                      "Width=1\r\nHeight=1\r\nKey=\r\nKind=2\r\nPict=0.bmp\r\n");
    for (const char* picture : {"Back.bmp", "Normal.bmp", "Small.bmp"})
        ExpectSamePixels(f.Src() + "/" + picture, f.Out() + "/" + picture);

    const TSkinDescription skin = CalculatorView(f.OutSkin());
    EXPECT_EQ(skin.Model, "My Calc");
    EXPECT_TRUE(skin.ShowLogo);
    EXPECT_EQ(skin.Width, 20);
    EXPECT_EQ(skin.FontColor, RGB(4, 5, 6));
    EXPECT_EQ(skin.StartMode, mdRPN);
    EXPECT_EQ(skin.StartBase, nbDEC);
    EXPECT_EQ(skin.StartAngle, amDegree);
    ASSERT_EQ(skin.Buttons.size(), 2u);
    // The calculator reads the text "0107" as the number 107 and "+" as the character '+'.
    EXPECT_EQ(skin.Buttons[0].Key, 107);
    EXPECT_EQ(skin.Buttons[0].Char, '+');
    EXPECT_EQ(skin.Buttons[0].Action1, DecodeAction("btnAdd"));
    EXPECT_EQ(skin.Buttons[0].Action2, acNone);
    // An empty Key becomes NoKeyAssigned, and a button with no Char line gets character 0.
    EXPECT_EQ(skin.Buttons[1].Key, NoKeyAssigned);
    EXPECT_EQ(skin.Buttons[1].Char, 0);
}

TEST(SkinFileWrite, ThePreviousFileBecomesBakOnEverySave) {
    const SkinFolders f("bak");
    TSkinModel m;
    f.Fill(m);
    ASSERT_TRUE(SaveSkin(m, f.OutSkin()));
    // The first save has no earlier file to keep, so no backup is made.
    EXPECT_FALSE(fs::exists(f.OutSkin() + ".BAK"));
    const std::string first = FileBytes(f.OutSkin());
    const TSnapshot firstFolder = Snapshot(f.Out());

    ASSERT_TRUE(SaveSkin(m, f.OutSkin()));
    EXPECT_EQ(FileBytes(f.OutSkin()), first); // no edit, the same bytes
    // The backup holds the file as it was before this save, which here is the same as the new one.
    EXPECT_EQ(FileBytes(f.OutSkin() + ".BAK"), first);
    TSnapshot second = Snapshot(f.Out());
    second.erase("Skin.csk.BAK");
    // Apart from the backup, the folder is unchanged byte for byte, so the pictures were written
    // identically and no temporary file remains.
    EXPECT_EQ(second, firstFolder); // pictures too, and no file left over

    m.Author = "Someone else";
    ASSERT_TRUE(SaveSkin(m, f.OutSkin()));
    // The backup is the file from the save before, which still had the first bytes.
    EXPECT_EQ(FileBytes(f.OutSkin() + ".BAK"), first);
    const std::string third = FileBytes(f.OutSkin());
    EXPECT_NE(third.find("Author=Someone else"), std::string::npos);
    ASSERT_TRUE(SaveSkin(m, f.OutSkin()));
    // Each save moves the current file to .BAK, so the backup now holds the third save's bytes.
    EXPECT_EQ(FileBytes(f.OutSkin() + ".BAK"), third);
}

TEST(SkinFileWrite, EmptiedKeysAndRemovedButtonsDoNotSurvive) {
    const SkinFolders f("fresh");
    TSkinModel m;
    f.Fill(m);
    ASSERT_TRUE(SaveSkin(m, f.OutSkin()));
    // These edits go away with Clear below; they only make sure the file written afterwards
    // reflects the list as it is now.
    m.Buttons.Items(0)->Key.clear();
    m.Buttons.Items(0)->Char.clear();
    m.Buttons.Items(0)->Action3 = "None";
    auto first = std::make_unique<TCalcButton>("Only");
    // Right and Bottom of 4 give a positive size, so the save accepts the button.
    first->Right = first->Bottom = 4;
    m.Buttons.Clear();
    m.Buttons.Add(std::move(first));
    ASSERT_TRUE(SaveSkin(m, f.OutSkin()));
    const TIniFile ini(f.OutSkin());
    // The earlier save's Button 2 section is gone: the file is written fresh, not merged into the
    // old one.
    EXPECT_FALSE(ini.SectionExists("Button 2"));
    // Key is still written, with an empty value; the fallback "gone" would show if the line were
    // missing.
    EXPECT_EQ(ini.ReadString("Button 1", "Key", "gone"), "");
    EXPECT_FALSE(ini.ValueExists("Button 1", "Char"));
    // An Action3 of "None" is left out, as Action2 was in the first test.
    EXPECT_FALSE(ini.ValueExists("Button 1", "Action3"));
}

// Every refusal comes before anything is written.
TEST(SkinFileWrite, ARefusedSaveLeavesTheFolderAsItWas) {
    const SkinFolders f("refused");
    fs::create_directories(f.Root + "/other");
    // This picture shares the background's file name but has different pixels; the "one name, two
    // pictures" case relies on that.
    WritePicture(f.Root + "/other/Back.bmp", 16, 16, RGB(1, 1, 1));
    struct Case {
        const char* Name;
        void (*Spoil)(TSkinModel&, const std::string& root);
        // Matched as a prefix, so cases that report a bracketed path need only give "[".
        const char* Message; // the start of the message
    };
    const Case cases[] = {
        {"no background", [](TSkinModel& m, const std::string&) { m.Background->SetSize(0, 0); },
         "You should select background bitmap!"},
        {"no background path", [](TSkinModel& m, const std::string&) { m.BackgroundFile.clear(); },
         "You should select background bitmap!"},
        {"no normal font", [](TSkinModel& m, const std::string&) { m.NormalFontFile.clear(); },
         "You should select fonts bitmap!"},
        {"no small font",
         [](TSkinModel& m, const std::string&) { m.SmallFontPicture->SetSize(0, 0); },
         "You should select small fonts bitmap!"},
        {"a name twice",
         [](TSkinModel& m, const std::string&) { m.Buttons.Items(1)->Name = "ADD"; },
         "Button name \"ADD\" is used twice!"},
        {"a flat button",
         [](TSkinModel& m, const std::string&) {
             m.Buttons.Items(0)->Bottom = m.Buttons.Items(0)->Top - 1;
         },
         "Button \"Add\" should have a positive width"},
        {"a flat LCD", [](TSkinModel& m, const std::string&) { m.LCDRight = m.LCDLeft - 5; },
         "The LCD should have a positive width"},
        {"an LCD too wide to write",
         [](TSkinModel& m, const std::string&) {
             // Left at the smallest int and Right at the largest mean Right - Left + 1 does not
             // fit in an int; the save refuses this with the same message as a flat LCD.
             m.LCDLeft = -2147483647 - 1, m.LCDRight = 2147483647;
         },
         "The LCD should have a positive width"},
        {"a colour in words", [](TSkinModel& m, const std::string&) { m.LCDFontColor = "red"; },
         "Error decoding color value!"},
        {"one name, two pictures",
         [](TSkinModel& m, const std::string& root) {
             TScopedMessageRecorder quiet;
             // The small font becomes other/Back.bmp, a second picture named Back.bmp beside the
             // real background.
             ASSERT_TRUE(LoadSmallFont(m, root + "/other/Back.bmp"));
         },
         "["},
        {"a picture named as the skin",
         [](TSkinModel& m, const std::string&) { m.NormalFontFile = "x/skin.CSK"; },
         "[x/skin.CSK]\nA picture cannot take the skin file's name!"},
        {"a picture name the calculator refuses",
         [](TSkinModel& m, const std::string&) { m.NormalFontFile = "x/a..bmp"; },
         "[x/a..bmp]\nThis picture name cannot be used in a skin!"},
        // Found by fuzzing: a NUL cut the name short on its way to the
        // system, so every temporary name beside it was taken and Save hung.
        {"a picture name holding a NUL",
         [](TSkinModel& m, const std::string& root) {
             m.NormalFontFile = root + "/Back.bmp" + std::string(1, '\0') + "x";
         },
         "["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a clean output folder, a good save and a made-up backup, so a
        // refused save that touched the skin, the pictures or the backup would change the
        // snapshot.
        fs::remove_all(f.Out());
        fs::create_directories(f.Out());
        TSkinModel good;
        f.Fill(good);
        ASSERT_TRUE(SaveSkin(good, f.OutSkin()));
        WriteFileBytes(f.OutSkin() + ".BAK", "an old backup");
        const TSnapshot before = Snapshot(f.Out());

        TSkinModel m;
        f.Fill(m);
        c.Spoil(m, f.Root);
        m.Modified = true;
        TScopedMessageRecorder recorder;
        EXPECT_FALSE(SaveSkin(m, f.OutSkin()));
        // A refused save leaves the project marked as modified.
        EXPECT_TRUE(m.Modified);
        ASSERT_EQ(recorder.Messages().size(), 1u);
        // rfind with start 0 returns 0 only when the message begins with the expected text.
        EXPECT_EQ(recorder.Messages()[0].rfind(c.Message, 0), 0u) << recorder.Messages()[0];
        EXPECT_EQ(recorder.Last(TMessageRecorder::rkMessageBox)->Caption, "Error!");
        EXPECT_EQ(Snapshot(f.Out()), before);
    }
}

TEST(SkinFileWrite, APathOutsideTheCodePageIsRefused) {
    const SkinFolders f("codepage");
    TSkinModel m;
    f.Fill(m);
    TScopedMessageRecorder recorder;
    EXPECT_FALSE(SaveSkin(m, f.Out() + "/Sk?n.csk"));    // how such a name arrives
    EXPECT_FALSE(LoadSkin(m, f.Out() + "/Sk\x81n.csk")); // an unassigned byte
    // Each name is refused with one message, and nothing is written to the folder.
    EXPECT_EQ(recorder.Messages().size(), 2u);
    EXPECT_TRUE(fs::is_empty(f.Out()));
}

// A failure at any file of a save, staged or moving into place, leaves the
// skin file and its pictures as they were, and no temporary file behind.
TEST(SkinFileWrite, ASaveThatFailsPartWayLeavesTheOldSkin) {
    const SkinFolders f("partway");
    const std::string fresh = f.Root + "/new";
    fs::create_directories(fresh);
    WritePicture(fresh + "/Back.bmp", 40, 30, RGB(1, 2, 3));
    WritePicture(fresh + "/Normal.bmp", 32, 32, RGB(4, 5, 6));
    WritePicture(fresh + "/Small.bmp", 32, 16, RGB(7, 8, 9));
    // The loop has no upper bound: failAt grows until the hook is no longer reached that many
    // times and the save succeeds, so every file step of a save is made to fail once.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE("failing at file " + std::to_string(failAt));
        fs::remove_all(f.Out());
        fs::create_directories(f.Out());
        TSkinModel old;
        f.Fill(old);
        // The old skin's model is "Old", so a new skin that got into place could be told from it.
        old.Model = "Old";
        ASSERT_TRUE(SaveSkin(old, f.OutSkin()));
        TSnapshot before = Snapshot(f.Out());

        TSkinModel m;
        f.Fill(m);
        {
            TScopedMessageRecorder quiet;
            // Each new picture differs from the old one, so the save has to replace all three.
            ASSERT_TRUE(LoadBackgroundPicture(m, fresh + "/Back.bmp"));
            ASSERT_TRUE(LoadNormalFont(m, fresh + "/Normal.bmp"));
            ASSERT_TRUE(LoadSmallFont(m, fresh + "/Small.bmp"));
        }
        int calls = 0;
        AnsiString failed;
        // The hook sees each target in turn and throws on call number failAt; failed keeps that
        // target so a failure report can name it.
        SetSkinSaveHook([&](const AnsiString& target) {
            if (++calls == failAt) {
                failed = target;
                throw Exception("injected");
            }
        });
        TScopedMessageRecorder recorder;
        // Answers the question about replacing the old skin's pictures with yes.
        recorder.Answer = IDYES; // the old skin's pictures give way to the new ones
        const bool saved = SaveSkin(m, f.OutSkin());
        // The hook must be cleared before the next round, whose opening SaveSkin of the old skin
        // would otherwise fail too.
        SetSkinSaveHook(nullptr);
        std::vector<AnsiString> errors;
        for (const auto& e : recorder.Entries)
            if (e.Caption == "Error!") errors.push_back(e.Text);
        if (saved) {
            EXPECT_GT(failAt, 8); // three pictures and .BAK staged and moved, then the skin
            EXPECT_NE(FileBytes(f.OutSkin()).find("Model=My Calc"), std::string::npos);
            break;
        }
        // Exactly one error, naming the skin file and carrying the injected text.
        EXPECT_EQ(errors, std::vector<AnsiString>{"[" + f.OutSkin() +
                                                  "]\nThe skin could not be saved:\ninjected"});
        TSnapshot after = Snapshot(f.Out());
        after.erase("Skin.csk.BAK"); // may hold the old skin already
        // Removed from both sides so the comparison covers only the skin and its pictures.
        before.erase("Skin.csk.BAK");
        EXPECT_EQ(after, before) << failed;
    }
}

TEST(SkinFileRoundTrip, TheDefaultSkinKeepsItsMeaning) {
    const std::string original = std::string(VQ_SOURCE_DIR) + "/skins/Default/Skin.csk";
    const std::string out = ScratchDir("skinfile-default");
    TSkinModel m;
    {
        TScopedMessageRecorder recorder;
        ASSERT_TRUE(LoadSkin(m, original));
        // The default skin loads without a single message.
        EXPECT_TRUE(recorder.Messages().empty());
    }
    EXPECT_FALSE(m.Modified);
    EXPECT_EQ(m.SkinName, "Default");
    ASSERT_TRUE(SaveSkin(m, out + "/Skin.csk"));
    // Meaning is compared rather than bytes, because the editor may write the file differently
    // from the way the shipped file is written.
    ExpectSameMeaning(CalculatorView(original), CalculatorView(out + "/Skin.csk"));
    for (const char* picture : {"Background.bmp", "NormalFont.bmp", "SmallFont.bmp"})
        ExpectSamePixels(std::string(VQ_SOURCE_DIR) + "/skins/Default/" + picture,
                         out + "/" + picture);

    // Read back by the editor and saved again: the same bytes.
    const std::string first = FileBytes(out + "/Skin.csk");
    TSkinModel again;
    ASSERT_TRUE(LoadSkin(again, out + "/Skin.csk"));
    ASSERT_TRUE(SaveSkin(again, out + "/Skin.csk"));
    // Saving the editor's own output again gives identical bytes, so a load and a save change
    // nothing.
    EXPECT_EQ(FileBytes(out + "/Skin.csk"), first);
}

// Names the file system takes are taken: a picture and a skin file of 248
// bytes (the .BAK copy 252). The editor's temporary names were the target's
// with a dot, ".~", the process number and a count added, past 255 bytes.
TEST(SkinFileRoundTrip, NamesAsLongAsTheFileSystemTakes) {
    const SkinFolders f("long");
    // 244 characters plus ".bmp" make 248 bytes; the skin name is 244 plus ".csk", also 248, and
    // its backup adds ".BAK" to reach 252.
    const std::string picture = std::string(244, 'p') + ".bmp";
    const std::string skin = f.Out() + "/" + std::string(244, 's') + ".csk";
    WritePicture(f.Src() + "/" + picture, 40, 30, RGB(10, 200, 10));
    TSkinModel m;
    f.Fill(m);
    {
        TScopedMessageRecorder quiet;
        ASSERT_TRUE(LoadBackgroundPicture(m, f.Src() + "/" + picture));
    }
    for (int save = 0; save < 2; ++save) { // the second keeps the first as .BAK
        TScopedMessageRecorder recorder;
        // A different author on each save lets the backup be told apart from the current file.
        m.Author = "Save " + IntToStr(save);
        ASSERT_TRUE(SaveSkin(m, skin))
            << (recorder.Messages().empty() ? AnsiString() : recorder.Messages()[0]);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(f.Out()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::string bare = fs::path(skin).filename().string();
    // Names are sorted by bytes: uppercase "Normal.bmp" and "Small.bmp" come before the names
    // starting with lowercase 'p' and 's', and the skin comes before its .BAK.
    EXPECT_EQ(names, (std::vector<std::string>{"Normal.bmp", "Small.bmp", picture, bare,
                                               bare + ".BAK"})); // no temporary left
    TSkinModel back;
    ASSERT_TRUE(LoadSkin(back, skin));
    EXPECT_EQ(back.Author, "Save 1");
    // The loaded background path points at the copy in the output folder, beside the skin.
    EXPECT_EQ(back.BackgroundFile, f.Out() + "/" + picture);
    ExpectSamePixels(f.Src() + "/" + picture, f.Out() + "/" + picture);
    EXPECT_EQ(CalculatorView(skin).Model, "My Calc");
    EXPECT_NE(FileBytes(skin + ".BAK").find("Author=Save 0"), std::string::npos);
}

// Fragments of skin files whose meaning to the calculator must survive a
// load and a save in the editor. Each row's lines come first in their
// section, so that they win over the base lines (the first key counts).
TEST(SkinFileRoundTrip, OddValuesKeepTheirMeaning) {
    // Each field is text placed at the head of its section: Main and Display, while Buttons
    // supplies whole button sections.
    struct Row {
        const char* Name;
        const char* Main;
        const char* Display;
        const char* Buttons;
    };
    const Row rows[] = {
        {"keys of every form", "", "",
         "[Button 1]\nKey=A\n[Button 2]\nKey=065\n[Button 3]\nKey=9\n[Button 4]\n"
         "[Button 5]\nKey=\n[Button 6]\nKey=999\n"},
        {"characters", "", "",
         "[Button 1]\nChar=A\n[Button 2]\nChar=065\n[Button 3]\nChar=000\n[Button 4]\n"
         "[Button 5]\nChar=321\n"},
        {"actions", "", "",
         "[Button 1]\nAction1=BTNADD\nAction2=None\nAction3=?\n[Button 2]\nAction1=nothing\n"
         "Action2=btnDelVar\n"},
        {"kinds", "", "", "[Button 1]\nKind=7\n[Button 2]\nKind=-1\n[Button 3]\nKind=x\n"},
        {"names", "", "", "[Button 1]\n[Button 2]\nName= two blanks \n[Button 3]\nName=\"q\n"},
        {"a gap in the numbers", "", "", "[Button 1]\n[Button 2]\n[Button 4]\nKey=B\n"},
        {"row sizes absent", "", "", ""},
        {"colours", "", "BackColor=0,128\nFontColor= 7 , 8 , 300 \n", ""},
        {"start settings", "", "StartMode=rpn\nAngle=Degrees\nBaseMode=oct\n", ""},
        {"start settings unknown", "", "StartMode=Algebra\nAngle=Grad\nBaseMode=dec\n", ""},
        {"font", "", "FontName=' Arial '\nFontSize=x\n", ""},
        {"main", "Model=  spaced  \nLogo=2\nStayOnTop=1\nExtra=kept\n", "", ""},
        {"no model", "", "", ""},
        {"numbers that are not", "", "Left=x\nUpRowSize=1e3\nDownRowSize=\n", ""},
        // The editor read 1e30 as 0 while the calculator clamps it.
        {"numbers in other forms", "", "Left=1.5\nTop=2e0\nWidth=3e1\nHeight=1e30\n",
         "[Button 1]\nLeft=1e9\nTop=-2.5\n"},
        {"quotes", "Model=\"a\" b\"\n", "FontName='x\n", ""},
    };
    const SkinFolders f("fragments");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string in = f.Src() + "/Skin.csk";
        std::string text = std::string("[Main]\n") + row.Main + "Background=Back.bmp\n";
        // The "no model" row also leaves out SkinName.
        if (std::string(row.Name) != "no model") text += "SkinName=s\n";
        text += std::string("[Display]\n") + row.Display +
                "NormalFont=Normal.bmp\nSmallFont=Small.bmp\nLeft=1\nTop=2\nWidth=30\n"
                "Height=20\n";
        // The "row sizes absent" row leaves out both row sizes.
        if (std::string(row.Name) != "row sizes absent") text += "UpRowSize=9\nDownRowSize=0\n";
        // Every button gets a size, so that the editor can write it.
        std::string buttons = row.Buttons, sized;
        std::istringstream lines(buttons);
        // Width=3 and Height=4 go straight after each "[Button" header, so "[Button 4]\n" with no
        // keys of its own still becomes a button of 3 by 4.
        for (std::string line; std::getline(lines, line);) {
            sized += line + "\n";
            if (line.rfind("[Button", 0) == 0) sized += "Width=3\nHeight=4\n";
        }
        WriteFileBytes(in, text + sized);
        fs::remove_all(f.Out());
        fs::create_directories(f.Out());

        TSkinModel m;
        {
            TScopedMessageRecorder quiet;
            ASSERT_TRUE(LoadSkin(m, in));
            // On failure, the first recorded message is printed to explain it.
            ASSERT_TRUE(SaveSkin(m, f.OutSkin()))
                << (quiet.Messages().empty() ? "" : quiet.Messages()[0]);
        }
        ExpectSameMeaning(CalculatorView(in), CalculatorView(f.OutSkin()));
        if (std::string(row.Name) == "main") {
            // A key the editor does not know is carried through the save unchanged.
            EXPECT_EQ(TIniFile(f.OutSkin()).ReadString("Main", "Extra", ""), "kept");
        }
    }
}

namespace {

// A value other than its default for every key of the skin file.
const std::map<TSkinKeyId, const char*> kNotDefault = {
    {skSkinName, "s"},
    {skAuthor, "a"},
    {skModel, "Pocket"},
    {skBackground, "Back.bmp"},
    {skLogo, "1"},
    {skStayOnTop, "1"},
    {skLCDLeft, "1"},
    {skLCDTop, "2"},
    {skLCDWidth, "30"},
    {skLCDHeight, "20"},
    {skBackColor, "1,2,3"},
    {skFontColor, "4,5,6"},
    {skUpRowSize, "5"},
    {skDownRowSize, "6"},
    {skStartMode, "RPN"},
    {skAngle, "Deg"},
    {skNormalFont, "Normal.bmp"},
    {skSmallFont, "Small.bmp"},
    {skFontName, "Arial"},
    {skFontSize, "10"},
    {skBaseMode, "HEX"},
    {skButtonName, "Add"},
    {skButtonTop, "1"},
    {skButtonLeft, "2"},
    {skButtonWidth, "3"},
    {skButtonHeight, "4"},
    {skKey, "A"},
    {skChar, "B"},
    {skAction1, "btnAdd"},
    {skAction2, "btnsin"},
    {skAction3, "btnf1"},
    {skKind, "1"},
    {skPict, "1.bmp"},
};

// A skin file with every key of the table and one button, the key given
// taken out (value nullptr) or at that value.
std::string EveryKey(TSkinKeyId key, const char* value) {
    std::string text;
    AnsiString section;
    for (const TSkinKey& row : SkinKeys) {
        // A section header is written whenever a row's section differs from the previous row's, so
        // the table's order decides the layout of the file.
        if (SkinSectionOf(row.Id, 1) != section) {
            section = SkinSectionOf(row.Id, 1);
            text += "[" + section + "]\n";
        }
        // Only the tested key is omitted or set to the given value; every other key is at a
        // non-default value, so a difference in meaning can come only from that key.
        const char* written = row.Id == key ? value : kNotDefault.at(row.Id);
        if (written) text += std::string(row.Ident) + "=" + written + "\n";
    }
    return text;
}

// What the calculator makes of a skin file; false when it refuses it.
bool CalculatorReads(const std::string& skinFile, TSkinDescription& skin) {
    TScopedMessageRecorder quiet;
    const TIniFile ini(skinFile);
    // The file counts as usable only if ReadSkin accepts it and CheckLCDSize also passes.
    return ReadSkin(ini, fs::path(skinFile).parent_path().string(), skin) &&
           CheckLCDSize(ini, skin);
}

} // namespace

// For every key, a skin file without it means to the calculator what the
// file with the key at its default means; the editor saves the file without
// it with the editor's default (a key it keeps, not at all), which means the
// same to the calculator again. A key the calculator cannot do without, the
// editor cannot save without.
TEST(SkinFileRoundTrip, EveryKeysDefaultMeansTheSameToBothPrograms) {
    const SkinFolders f("defaults");
    for (const TSkinKey& row : SkinKeys)
        ASSERT_EQ(kNotDefault.count(row.Id), 1u) << row.Ident;
    const std::string absent = f.Src() + "/Absent.csk", atDefault = f.Src() + "/AtDefault.csk";
    for (const TSkinKey& row : SkinKeys) {
        const AnsiString section = SkinSectionOf(row.Id, 1);
        SCOPED_TRACE(section + " " + row.Ident);
        WriteFileBytes(absent, EveryKey(row.Id, nullptr));
        // The value written is the calculator's own default for that key, in the first button's
        // section.
        WriteFileBytes(atDefault, EveryKey(row.Id, SkinDefault(row.Id, srCalculator, 1).c_str()));
        TSkinDescription withoutKey, withDefault, saved;
        const bool usable = CalculatorReads(absent, withoutKey);
        EXPECT_EQ(CalculatorReads(atDefault, withDefault), usable);
        // A missing key and a key at its default must agree on whether the calculator accepts the
        // file and, when it does, on every field.
        if (usable) ExpectSameMeaning(withoutKey, withDefault);

        fs::remove_all(f.Out());
        fs::create_directories(f.Out());
        TSkinModel m;
        bool written = false;
        {
            TScopedMessageRecorder quiet;
            ASSERT_TRUE(LoadSkin(m, absent));
            written = SaveSkin(m, f.OutSkin());
        }
        // A button without a size the calculator makes and nobody can press;
        // the editor asks for one.
        const bool sizeless = row.Id == skButtonWidth || row.Id == skButtonHeight;
        // The editor saves exactly when the calculator accepts the file and the missing key is not
        // a button's width or height.
        ASSERT_EQ(written, usable && !sizeless);
        if (!written) continue;
        const TIniFile out(f.OutSkin());
        // A key the editor keeps is still absent after the save; every other key is written with
        // the editor's default.
        if (row.Editor == euKept)
            EXPECT_FALSE(out.ValueExists(section, row.Ident));
        else
            EXPECT_EQ(out.ReadString(section, row.Ident, ""), SkinDefault(row.Id, srEditor, 1));
        ASSERT_TRUE(CalculatorReads(f.OutSkin(), saved));
        // The saved file must mean to the calculator what the file without the key meant.
        ExpectSameMeaning(withoutKey, saved);
    }
}

// Reading with the calculator's rules: what the editor's model holds.
TEST(SkinFileRead, OddFiles) {
    const SkinFolders f("odd");
    const std::string in = f.Src() + "/Skin.csk";
    // The file points the background at back.BMP while the picture on disk is Back.bmp. It also
    // has Logo=2, a small font that does not exist, an LCD Left at the largest int, a Top of x, a
    // button Width of abc, and Button 4 with no Button 3 before it.
    WriteFileBytes(in, "[Main]\nBackground=back.BMP\nLogo=2\n[Display]\nNormalFont=Normal.bmp\n"
                       "SmallFont=Missing.bmp\nLeft=2147483647\nWidth=10\nTop=x\nHeight=5\n"
                       "[Button 1]\nLeft=5\nWidth=abc\n[Button 2]\nName=Two\nKind=9\nKey=065\n"
                       "[Button 4]\nName=Four\n");
    TSkinModel m;
    TScopedMessageRecorder recorder;
    ASSERT_TRUE(LoadSkin(m, in));
    EXPECT_FALSE(m.Logo); // only 1 shows the logo
    EXPECT_EQ(m.Model, Utf8ToAnsi("DA©duvavaved"));
    // Without these keys, the row sizes read as 11 and 12 and the LCD background colour as
    // 255,0,255.
    EXPECT_EQ(m.UpRowSize, 11);
    EXPECT_EQ(m.DownRowSize, 12);
    EXPECT_EQ(m.LCDBackColor, "255,0,255");
    EXPECT_EQ(m.LCDLeft, 2147483647);
    EXPECT_EQ(m.LCDRight, 2147483647); // too far to hold; a save refuses it
    // Top=x reads as 0, so Bottom is 0 + 5 - 1 = 4.
    EXPECT_EQ(m.LCDTop, 0);
    EXPECT_EQ(m.LCDBottom, 4);
    // Reading stops at the gap, so Button 4 after the missing Button 3 is not read.
    ASSERT_EQ(m.Buttons.Count(), 2);
    // A button without a Name gets a generated one; Width=abc reads as 0, so Right is 5 + 0 - 1 =
    // 4.
    EXPECT_EQ(m.Buttons.Items(0)->Name, "NoShapeButton1");
    EXPECT_EQ(m.Buttons.Items(0)->Right, 4);
    EXPECT_EQ(m.Buttons.Items(1)->Kind, 9); // kept as it was
    // The key text is kept as written; it is not converted to the calculator's number.
    EXPECT_EQ(m.Buttons.Items(1)->Key, "065");
    // The background found without regard to case, the lost font named.
    EXPECT_EQ(m.BackgroundFile, f.Src() + "/Back.bmp");
    EXPECT_EQ(m.Background->Width(), 40);
    EXPECT_EQ(m.NormalFontPicture->Width(), 32);
    EXPECT_EQ(m.SmallFont, "Missing.bmp");
    EXPECT_EQ(m.SmallFontFile, f.Src() + "/Missing.bmp");
    EXPECT_TRUE(m.SmallFontPicture->Empty());
    ASSERT_EQ(recorder.Messages().size(), 1u);
    // The only message names the missing small font picture.
    EXPECT_NE(recorder.Messages()[0].find("Missing.bmp"), AnsiString::npos);
    EXPECT_FALSE(m.Modified);

    recorder.Clear();
    m.LCDLeft = 0;
    // The save is refused with a single message, about the missing small font.
    EXPECT_FALSE(SaveSkin(m, f.OutSkin()));
    EXPECT_EQ(recorder.Messages(),
              std::vector<AnsiString>{"You should select small fonts bitmap!"});
}

TEST(SkinFileRead, PicturesOutsideTheFolderAreNotRead) {
    const SkinFolders f("outside");
    fs::create_directories(f.Src() + "/skin");
    const std::string in = f.Src() + "/skin/Skin.csk";
    // The background is named one folder up, outside the skin's folder, and "?" is given as the
    // font name.
    WriteFileBytes(in, "[Main]\nBackground=../Back.bmp\n[Display]\nNormalFont=?\n");
    TSkinModel m;
    TScopedMessageRecorder recorder;
    ASSERT_TRUE(LoadSkin(m, in));
    // The background stays empty even though Back.bmp exists one level up.
    EXPECT_TRUE(m.Background->Empty());
    EXPECT_EQ(m.NormalFontFile, "");
    EXPECT_EQ(recorder.Messages().size(), 1u); // the background; "?" is no font
}

TEST(SkinFilePictures, FontSizes) {
    const SkinFolders f("fonts");
    WritePicture(f.Src() + "/Tiny.bmp", 8, 16, RGB(9, 9, 9));
    WritePicture(f.Src() + "/Odd.bmp", 250, 256, RGB(9, 9, 9));
    TSkinModel m;
    TScopedMessageRecorder recorder;
    ASSERT_TRUE(LoadNormalFont(m, f.Src() + "/Normal.bmp"));
    // A 32x48 picture is reported as 2x3.
    EXPECT_EQ(FontSizeText(*m.NormalFontPicture), "Font size: 2x3");
    // An 8x16 picture is refused with a message.
    EXPECT_FALSE(LoadNormalFont(m, f.Src() + "/Tiny.bmp"));
    EXPECT_EQ(m.NormalFontPicture->Width(), 32); // the previous one stays
    EXPECT_EQ(m.NormalFont, "Normal.bmp");
    EXPECT_EQ(recorder.Messages().size(), 1u);
    ASSERT_TRUE(LoadSmallFont(m, f.Src() + "/Odd.bmp")); // kept, only marked
    EXPECT_EQ(FontSizeText(*m.SmallFontPicture), "Invalid font size!");
    EXPECT_EQ(m.SmallFont, "Odd.bmp");
    // A picture that does not exist fails to load, and the background path stays empty.
    EXPECT_FALSE(LoadBackgroundPicture(m, f.Src() + "/None.bmp"));
    EXPECT_EQ(m.BackgroundFile, "");
    // Only the background has the calculator's limit on its size.
    const int beyond = 16 * (MaxSkinBackground / 16 + 1);
    WritePicture(f.Src() + "/Wide.bmp", beyond, 32, RGB(9, 9, 9));
    recorder.Clear();
    EXPECT_TRUE(LoadNormalFont(m, f.Src() + "/Wide.bmp"));
    EXPECT_EQ(m.NormalFontPicture->Width(), beyond);
    // The same picture that the normal font accepts is refused as a background, with one message.
    EXPECT_FALSE(LoadBackgroundPicture(m, f.Src() + "/Wide.bmp"));
    EXPECT_EQ(recorder.Messages().size(), 1u);
}

} // namespace
