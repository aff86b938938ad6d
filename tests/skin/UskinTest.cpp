// Reading skin files: values, defaults, button sections, pictures and the
// messages of a skin that cannot be used; the default skin reads cleanly.

#include "skin/Uskin.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "skin/Uactions.h"
#include "skin/Uskin.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The keys naming the three pictures that a skin needs. Tests append text right after it, so added
// lines fall into the [Display] section unless they open a section of their own.
const std::string kPictures = "[Main]\nBackground=Back.bmp\n"
                              "[Display]\nNormalFont=Normal.bmp\nSmallFont=Small.bmp\n";

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode writes "\n" as it is, so the skin file has the same bytes on every platform.
    std::ofstream(path, std::ios::binary) << text;
}

void WritePicture(const std::string& path) {
    // A 16 x 16 picture stays within the background size limit, so the reading tests that expect
    // success accept it.
    TBitmap picture(16, 16);
    picture.SaveToFile(path);
}

// A skin folder made for one test: the skin file and the pictures named.
class TSkinFolder {
public:
    // Writes Skin.csk with the given text, then a picture for each listed name. The default list
    // is the three that kPictures names; a different list lets a test leave a picture out or
    // change its letter case.
    explicit TSkinFolder(const std::string& name, const std::string& text,
                         const std::vector<std::string>& pictures = {"Back.bmp", "Normal.bmp",
                                                                     "Small.bmp"})
        : Folder(ScratchDir("skin-" + name)) {
        WriteText(Folder + "/Skin.csk", text);
        for (const std::string& picture : pictures)
            WritePicture(Folder + "/" + picture);
        // The ini is kept so tests can use its FileName in expected messages and pass it to
        // CheckLCDSize.
        Ini = std::make_unique<TIniFile>(Folder + "/Skin.csk");
    }

    // This form leaves judging the result to the caller, for skins that must be refused.
    bool Read(TSkinDescription& skin) const { return ReadSkin(*Ini, Folder, skin); }
    TSkinDescription Read() const {
        TSkinDescription skin;
        // EXPECT_TRUE rather than ASSERT_TRUE, since gtest allows fatal assertions only in
        // functions returning void. A failed read still returns whatever was filled in.
        EXPECT_TRUE(Read(skin));
        return skin;
    }

    std::string Folder;
    std::unique_ptr<TIniFile> Ini;
};

} // namespace

TEST(SkinDecode, Colors) {
    // Error marks the texts for which DecodeColor shows one message box and returns magenta,
    // RGB(255, 0, 255).
    const struct {
        const char* Text;
        TColor Color;
        bool Error;
    } cases[] = {
        {"255,0,255", RGB(255, 0, 255), false}, {" 1 , 2 ,3 ", RGB(1, 2, 3), false},
        {"0,128", RGB(0, 128, 0), false},       {"0,0,256", RGB(0, 0, 0), false},
        {"1,,3", RGB(1, 0, 3), false},          {"", RGB(0, 0, 0), false},
        {"-1,0,0", RGB(255, 0, 0), false},      {"10,20,30,40", RGB(10, 20, 30), false},
        {"red", RGB(255, 0, 255), true},        {"1,2,x", RGB(255, 0, 255), true},
        {"1.5,0,0", RGB(255, 0, 255), true},
    };
    // Missing or empty parts read as 0, parts after the third are ignored, and blanks around
    // numbers are skipped. 256 and -1 come out as 0 and 255, as their low bytes would. Letters or
    // a decimal point anywhere make the whole text an error.
    for (const auto& c : cases) {
        // A fresh recorder for each case, so each case's count starts from zero.
        TScopedMessageRecorder recorder;
        EXPECT_EQ(DecodeColor(c.Text), c.Color) << c.Text;
        ASSERT_EQ(recorder.Count(TMessageRecorder::rkMessageBox), c.Error ? 1 : 0) << c.Text;
        if (c.Error) {
            const auto* box = recorder.Last(TMessageRecorder::rkMessageBox);
            EXPECT_EQ(box->Text, "Error decoding color value!");
            EXPECT_EQ(box->Caption, "Error!");
            EXPECT_EQ(box->Flags, unsigned(MB_ICONERROR));
        }
    }
}

TEST(SkinDecode, ActionsInAnyCase) {
    for (const char* name : {"btnAdd", "BTNADD", "btnadd", "BtNaDd", "btn+"})
        EXPECT_EQ(DecodeAction(name), acAdd) << name;
    for (const char* name : {"?", "", "btnNothing", "None"})
        EXPECT_EQ(DecodeAction(name), acNone) << name;
    // Lookup ignores case, so "btnf1" finds acF1. "None" is no name in the table and gives acNone,
    // like "?" and the empty name.
    EXPECT_EQ(DecodeAction("btnf1"), acF1);
}

TEST(SkinDecode, KeysAndChars) {
    const struct {
        const char* Text;
        int Key;
        int Char;
    } cases[] = {
        {"A", 65, 65},
        {"065", 65, 65},
        {"9", 57, 57},
        {"0", 48, 48},
        {"0112", 112, 112},
        {"000", NoKeyAssigned, 0},
        {"", NoKeyAssigned, 0},
        {"AB", NoKeyAssigned, 0},
        {"F1", NoKeyAssigned, 0},
        {"256", NoKeyAssigned, 0},
        {"321", NoKeyAssigned, 65},
        {"-5", NoKeyAssigned, 251},
    };
    // A single character is taken as that character, so "9" is 57, not 9; longer text is read as a
    // decimal number. DecodeKey accepts 1 to 255 and gives NoKeyAssigned for anything else,
    // including 0, 256, "AB" and "F1". DecodeChar keeps the low byte of any number (321 = 256 + 65
    // gives 65, -5 gives 251, 256 gives 0) and gives 0 for text that is not a number.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeKey(c.Text), c.Key) << c.Text;
        EXPECT_EQ(DecodeChar(c.Text), c.Char) << c.Text;
    }
}

TEST(SkinDecode, StartSettingsInAnyCase) {
    const struct {
        const char* Text;
        std::uint8_t Mode, Base, Angle;
    } cases[] = {
        {"rpn", mdRPN, nbDEC, amRadian},           {"Algebraic", mdAlgebraic, nbDEC, amRadian},
        {"STANDARD", mdStandard, nbDEC, amRadian}, {"Algebra", mdClear, nbDEC, amRadian},
        {"hex", mdClear, nbHEX, amRadian},         {"Bin", mdClear, nbBIN, amRadian},
        {"OCT", mdClear, nbOCT, amRadian},         {"Dec", mdClear, nbDEC, amRadian},
        {"Degrees", mdClear, nbDEC, amDegree},     {"deg", mdClear, nbDEC, amDegree},
        {"Grad", mdClear, nbDEC, amRadian},        {"De", mdClear, nbDEC, amRadian},
    };
    // Each text goes to all three decoders. A decoder that does not know the text leaves its
    // variable as it was set here, or for the angle returns amRadian. Words match in any case;
    // "deg" counts as degrees, while "Algebra", "Grad" and "De" match nothing.
    for (const auto& c : cases) {
        std::uint8_t mode = mdClear, base = nbDEC;
        DecodeStartMode(c.Text, mode);
        DecodeBaseMode(c.Text, base);
        EXPECT_EQ(mode, c.Mode) << c.Text;
        EXPECT_EQ(base, c.Base) << c.Text;
        EXPECT_EQ(DecodeAngle(c.Text), c.Angle) << c.Text;
    }
}

TEST(SkinRead, DefaultsOfAnAlmostEmptySkin) {
    TScopedMessageRecorder recorder;
    TSkinFolder folder("defaults", kPictures);
    // Everything except the three pictures comes from defaults, and reading such a skin raises no
    // message.
    const TSkinDescription skin = folder.Read();
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(skin.SkinFile, folder.Folder + "/Skin.csk");
    EXPECT_EQ(skin.Model, Utf8ToAnsi("DA©duvavaved"));
    EXPECT_FALSE(skin.StayOnTop);
    EXPECT_FALSE(skin.ShowLogo);
    EXPECT_EQ(skin.BackgroundPath, folder.Folder + "/Back.bmp");
    EXPECT_EQ(skin.NormalFontPath, folder.Folder + "/Normal.bmp");
    EXPECT_EQ(skin.SmallFontPath, folder.Folder + "/Small.bmp");
    EXPECT_EQ(skin.UpRowSize, 11);
    EXPECT_EQ(skin.DownRowSize, 12);
    EXPECT_EQ(skin.Left + skin.Top + skin.Width + skin.Height, 0);
    EXPECT_EQ(skin.BackColor, RGB(255, 0, 255));
    EXPECT_EQ(skin.FontColor, RGB(255, 0, 255));
    EXPECT_EQ(skin.FontName, "MS Sans Serif");
    EXPECT_EQ(skin.FontSize, 8);
    EXPECT_EQ(skin.StartMode, mdClear);
    EXPECT_EQ(skin.StartBase, nbDEC); // not HEX
    EXPECT_EQ(skin.StartAngle, amRadian);
    EXPECT_TRUE(skin.Buttons.empty());
}

TEST(SkinRead, MainAndDisplayValues) {
    TScopedMessageRecorder recorder;
    TSkinFolder folder("values", "[Main]\nModel=Pocket\nLogo=1\nStayOnTop=1\n"
                                 "Background=Back.bmp\n[Display]\nNormalFont=Normal.bmp\n"
                                 "SmallFont=Small.bmp\nUpRowSize=9\nDownRowSize=0\nLeft=5\n"
                                 "Top=6\nWidth=120\nHeight=60\nBackColor=10, 20, 30\n"
                                 "FontColor=1,2,3\nFontName=Arial\nFontSize=10\n"
                                 "StartMode=rpn\nBaseMode=oct\nAngle=DEGREES\n");
    // DownRowSize=0 is kept as 0, not replaced by the default of 12. The blanks after the commas
    // in BackColor read the same as none.
    const TSkinDescription skin = folder.Read();
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(skin.Model, "Pocket");
    EXPECT_TRUE(skin.ShowLogo);
    EXPECT_TRUE(skin.StayOnTop);
    EXPECT_EQ(skin.UpRowSize, 9);
    EXPECT_EQ(skin.DownRowSize, 0);
    EXPECT_EQ(skin.Left, 5);
    EXPECT_EQ(skin.Top, 6);
    EXPECT_EQ(skin.Width, 120);
    EXPECT_EQ(skin.Height, 60);
    EXPECT_EQ(skin.BackColor, RGB(10, 20, 30));
    EXPECT_EQ(skin.FontColor, RGB(1, 2, 3));
    EXPECT_EQ(skin.FontName, "Arial");
    EXPECT_EQ(skin.FontSize, 10);
    EXPECT_EQ(skin.StartMode, mdRPN);
    EXPECT_EQ(skin.StartBase, nbOCT);
    EXPECT_EQ(skin.StartAngle, amDegree);
}

TEST(SkinRead, LogoOnlyForOne) {
    // Only the text "1" shows the logo: other numbers, -1 and "yes" all leave it off.
    for (const char* value : {"0", "2", "-1", "yes"}) {
        TSkinFolder folder("logo", kPictures + "[Main]\nLogo=" + value + "\n");
        EXPECT_FALSE(folder.Read().ShowLogo) << value;
    }
}

TEST(SkinRead, ButtonSectionsUpToTheFirstGap) {
    std::string text = kPictures;
    // Button 6 is left out, so reading stops at the gap and button 7 is not read: the result is
    // five buttons, numbered 1 to 5 in order.
    for (int n : {1, 2, 3, 4, 5, 7})
        text += "[Button " + std::to_string(n) + "]\nName=B" + std::to_string(n) + "\n";
    TSkinFolder folder("gap", text);
    const TSkinDescription skin = folder.Read();
    ASSERT_EQ(skin.Buttons.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(skin.Buttons[i].Number, i + 1);
        EXPECT_EQ(skin.Buttons[i].Name, "B" + std::to_string(i + 1));
    }
}

TEST(SkinRead, ButtonValues) {
    TScopedMessageRecorder recorder;
    TSkinFolder folder("buttons", kPictures +
                                      "[Button 1]\nName=Plus\nLeft=10\nTop=20\nWidth=30\n"
                                      "Height=15\nKey=107\nKind=2\nAction1=BTNADD\n"
                                      "Action2=btnsin\nAction3=btnNothing\nChar=+\nPict=0.bmp\n"
                                      "[Button 2]\nName=Plus\nKind=3\nChar=AB\n"
                                      "[Button 3]\nLeft=1\nKind=-1\nKey=\n"
                                      "[Button 4]\nName=a name, with blanks!\nKind=1\nKey=F1\n");
    const TSkinDescription skin = folder.Read();
    // Unknown action names, out-of-range Kind values, a two-letter Char and key names are all
    // taken without any message.
    EXPECT_TRUE(recorder.Messages().empty());
    ASSERT_EQ(skin.Buttons.size(), 4u);
    const TSkinButton& plus = skin.Buttons[0];
    EXPECT_EQ(plus.Name, "Plus");
    EXPECT_EQ(plus.Left, 10);
    EXPECT_EQ(plus.Top, 20);
    EXPECT_EQ(plus.Width, 30);
    EXPECT_EQ(plus.Height, 15);
    EXPECT_EQ(plus.Key, 107);
    EXPECT_EQ(plus.Kind, 2);
    EXPECT_EQ(plus.Action1, acAdd);
    EXPECT_EQ(plus.Action2, acSin);
    EXPECT_EQ(plus.Action3, acNone);
    EXPECT_EQ(plus.Char, '+');
    // A name is only a label: the same one twice is kept.
    EXPECT_EQ(skin.Buttons[1].Name, "Plus");
    // Kind=3 reads as 0, as Kind=-1 does in button 3, while 1 and 2 are kept. Char=AB is more than
    // one character, so Char stays 0.
    EXPECT_EQ(skin.Buttons[1].Kind, 0);
    EXPECT_EQ(skin.Buttons[1].Char, 0);
    EXPECT_EQ(skin.Buttons[1].Action1, acNone);
    // No Key binds no key, not the key "0" of the first key-less button.
    EXPECT_EQ(skin.Buttons[1].Key, NoKeyAssigned);
    // A button without a Name gets a made-up name that ends in its section number.
    EXPECT_EQ(skin.Buttons[2].Name, "NoShapeButton3");
    EXPECT_EQ(skin.Buttons[2].Kind, 0);
    EXPECT_EQ(skin.Buttons[2].Key, NoKeyAssigned);
    EXPECT_EQ(skin.Buttons[3].Name, "a name, with blanks!");
    EXPECT_EQ(skin.Buttons[3].Kind, 1);
    // "F1" is neither one character nor a number, so no key is bound.
    EXPECT_EQ(skin.Buttons[3].Key, NoKeyAssigned);
}

TEST(SkinRead, MissingPictures) {
    const AnsiString noBackground = Utf8ToAnsi("Brak pliku z obrazem tła!");
    const AnsiString noBackgroundCaption = Utf8ToAnsi("Błąd!");
    const std::string absolute = std::string(VQ_BINARY_DIR) + "/Back.bmp";
    // The messages used to name neither the key nor what was wrong with it.
    const struct {
        std::string Background, NormalFont, SmallFont;
        AnsiString Message, Caption, Fault; // Fault: after the folder's name when it ends in ":"
    } cases[] = {
        {"", "Normal.bmp", "Small.bmp", noBackground, noBackgroundCaption,
         "[Main] Background is missing"},
        {"Background=?", "Normal.bmp", "Small.bmp", noBackground, noBackgroundCaption,
         "[Main] Background=?: no picture named"},
        {"Background=", "Normal.bmp", "Small.bmp", noBackground, noBackgroundCaption,
         "[Main] Background=: no picture named"},
        {"Background=Gone.bmp", "Normal.bmp", "Small.bmp", noBackground, noBackgroundCaption,
         "[Main] Background=Gone.bmp: no such file in "},
        {"Background=../Back.bmp", "Normal.bmp", "Small.bmp", noBackground, noBackgroundCaption,
         "[Main] Background=../Back.bmp: not a file name of the skin folder "},
        {"Background=sub/Back.bmp", "Normal.bmp", "Small.bmp", noBackground, noBackgroundCaption,
         "[Main] Background=sub/Back.bmp: not a file name of the skin folder "},
        {"Background=sub\\Back.bmp", "Normal.bmp", "Small.bmp", noBackground, noBackgroundCaption,
         "[Main] Background=sub\\Back.bmp: not a file name of the skin folder "},
        {"Background=" + absolute, "Normal.bmp", "Small.bmp", noBackground, noBackgroundCaption,
         "[Main] Background=" + absolute + ": not a file name of the skin folder "},
        // Only the first missing picture is reported.
        {"Background=?", "?", "?", noBackground, noBackgroundCaption,
         "[Main] Background=?: no picture named"},
        {"Background=Back.bmp", "?", "Small.bmp", "Error loading normal fonts bitmap!", "Error!",
         "[Display] NormalFont=?: no picture named"},
        {"Background=Back.bmp", "..", "?", "Error loading normal fonts bitmap!", "Error!",
         "[Display] NormalFont=..: not a file name of the skin folder "},
        {"Background=Back.bmp", "Normal.bmp", "Gone.bmp", "Error loading small fonts bitmap!",
         "Error!", "[Display] SmallFont=Gone.bmp: no such file in "},
        {"Background=Back.bmp", "Normal.bmp", "", "Error loading small fonts bitmap!", "Error!",
         "[Display] SmallFont is missing"},
    };
    // Each case writes [Main] with the case's background line and a [Display] with a bad
    // BackColor, plus whichever font keys are not empty. The sub folder holds a real Back.bmp, so
    // the sub/Back.bmp cases are refused for the form of the path, not for a missing file.
    for (const auto& c : cases) {
        TScopedMessageRecorder recorder;
        // The background line goes in as written: "" leaves no Background key at all, while
        // "Background=" leaves an empty one, and the two give different faults.
        std::string text = "[Main]\n" + c.Background + "\n[Display]\nBackColor=red\n";
        if (!c.NormalFont.empty()) text += "NormalFont=" + c.NormalFont + "\n";
        if (!c.SmallFont.empty()) text += "SmallFont=" + c.SmallFont + "\n";
        TSkinFolder folder("missing", text);
        // create_directory just returns false when sub is left over from an earlier case;
        // WritePicture then rewrites sub/Back.bmp.
        std::filesystem::create_directory(folder.Folder + "/sub");
        WritePicture(folder.Folder + "/sub/Back.bmp");
        TSkinDescription skin;
        EXPECT_FALSE(folder.Read(skin)) << text;
        // One message, and the bad colour is never reached.
        ASSERT_EQ(recorder.Messages().size(), 1u) << text;
        const auto* box = recorder.Last(TMessageRecorder::rkMessageBox);
        // A fault ending in a blank has the folder's path appended, so "...no such file in " is
        // completed with Folder; other faults are used as they are.
        const AnsiString fault = c.Fault.back() == ' ' ? c.Fault + folder.Folder : c.Fault;
        // The message has one part per line: the skin file's name in brackets, what failed to
        // load, then the fault naming the key and value, ending with "!".
        EXPECT_EQ(box->Text, "[" + folder.Ini->FileName() + "]\n" + c.Message + "\n" + fault + "!")
            << text;
        // Background faults use a caption converted with Utf8ToAnsi, while font faults use
        // "Error!".
        EXPECT_EQ(box->Caption, c.Caption);
        EXPECT_EQ(box->Flags, unsigned(MB_ICONERROR));
    }
}

namespace {

// A 1-bit bitmap's headers claiming that size, without its pixel rows.
void WriteBitmapHeaders(const std::string& path, int width, int height) {
    std::string bmp = "BM";
    // put appends value in little-endian order over the given number of bytes: put(62, 4) adds 62,
    // 0, 0, 0, and put(1, 2) adds 1, 0.
    auto put = [&bmp](std::uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k)
            bmp += static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    put(0, 4), put(0, 4), put(62, 4);
    // int converts to std::uint32_t modulo 2^32, so a negative height such as -(MaxSkinBackground
    // + 1) is written as its two's-complement bytes.
    put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(1, 2);
    put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(2, 4), put(0, 4), put(0, 4), put(0xFFFFFF, 4);
    // Only headers are written, with no pixel rows after them, so the size the file claims is all
    // the reader has to judge it by.
    WriteText(path, bmp);
}

} // namespace

// An 8000 x 8000 background took 5.5 s to read and shape at every start.
TEST(SkinRead, BackgroundsLargerThanAScreenAreRefused) {
    // The limit applies to each side on its own: one side above MaxSkinBackground is enough to
    // refuse, and both sides exactly at the limit are accepted.
    const struct {
        int Width, Height;
        bool Refused;
    } cases[] = {
        {8000, 8000, true},
        {MaxSkinBackground + 1, 10, true},
        {10, -(MaxSkinBackground + 1), true}, // a top-down picture
        {MaxSkinBackground, MaxSkinBackground, false},
    };
    for (const auto& c : cases) {
        // TSkinFolder first writes a normal Back.bmp, and the headers below replace it before
        // ReadSkin runs.
        TSkinFolder folder("large", kPictures);
        WriteBitmapHeaders(folder.Folder + "/Back.bmp", c.Width, c.Height);
        // The recorder starts after the folder is made, so only ReadSkin's messages are counted.
        TScopedMessageRecorder recorder;
        TSkinDescription skin;
        EXPECT_EQ(folder.Read(skin), !c.Refused) << c.Width << " x " << c.Height;
        ASSERT_EQ(recorder.Messages().size(), c.Refused ? 1u : 0u);
        if (!c.Refused) continue;
        // The height is shown as its absolute value, so the top-down -(MaxSkinBackground + 1) is
        // reported as MaxSkinBackground + 1.
        EXPECT_EQ(recorder.Messages()[0],
                  "[" + folder.Ini->FileName() + "]\n" + Utf8ToAnsi("Brak pliku z obrazem tła!") +
                      "\n[Main] Background=Back.bmp: " + folder.Folder + "/Back.bmp is " +
                      IntToStr(c.Width) + " x " + IntToStr(std::abs(c.Height)) +
                      " pixels, more than the calculator takes (" + IntToStr(MaxSkinBackground) +
                      " x " + IntToStr(MaxSkinBackground) + ")!");
    }
}

// An LCD without a size started a calculator with no display and no word.
TEST(SkinRead, AnLCDWithoutASizeIsRefusedNamingTheKey) {
    // Exponent forms count as sizes: 1e30 is clamped and 2.5e2 reads as 250, as
    // DamagedValuesAreClamped shows, and the blanks around 10 are ignored.
    const struct {
        const char* Display;
        const char* Fault; // empty: the LCD has its size
    } cases[] = {
        {"Height=10\n", "[Display] Width is missing"},
        {"Width=10\n", "[Display] Height is missing"},
        {"Width=0\nHeight=10\n", "[Display] Width=0 is no size"},
        {"Width=10\nHeight=-5\n", "[Display] Height=-5 is no size"},
        {"Width=wide\nHeight=10\n", "[Display] Width=wide is not a number"},
        {"Width=10\nHeight=12px\n", "[Display] Height=12px is not a number"},
        {"Width=1e30\nHeight= 10 \n", ""},
        {"Width=2.5e2\nHeight=10\n", ""},
    };
    // ReadSkin accepts all of these texts, since folder.Read() expects success. The recorder is
    // made afterwards, so only CheckLCDSize's message is counted, and that message quotes the raw
    // value, such as "wide" or "12px".
    for (const auto& c : cases) {
        TSkinFolder folder("lcdsize", kPictures + c.Display);
        const TSkinDescription skin = folder.Read();
        TScopedMessageRecorder recorder;
        EXPECT_EQ(CheckLCDSize(*folder.Ini, skin), std::string(c.Fault).empty()) << c.Display;
        if (std::string(c.Fault).empty()) {
            EXPECT_TRUE(recorder.Messages().empty());
            continue;
        }
        ASSERT_EQ(recorder.Messages().size(), 1u) << c.Display;
        EXPECT_EQ(recorder.Messages()[0], "[" + folder.Ini->FileName() + "]\n" + c.Fault +
                                              ": the LCD needs a width and a height!");
    }
}

// The colour's message named neither the key nor the skin file.
TEST(SkinRead, AColourThatIsNoColourNamesTheKeyAndTheSkinFile) {
    const struct {
        const char* Display;
        std::vector<const char*> Keys; // what each message's second line names
    } cases[] = {
        {"BackColor=red\n", {"[Display] BackColor=red"}},
        {"FontColor=0,0,x\n", {"[Display] FontColor=0,0,x"}},
        {"BackColor=1.5,0,0\nFontColor=blue\n",
         {"[Display] BackColor=1.5,0,0", "[Display] FontColor=blue"}},
        {"BackColor=0,128\nFontColor=1,2,3\n", {}},
    };
    // Here the recorder is made before Read, because the colour messages come from ReadSkin
    // itself. Each bad colour gives its own message, BackColor first, then FontColor.
    for (const auto& c : cases) {
        TSkinFolder folder("colour", kPictures + c.Display);
        TScopedMessageRecorder recorder;
        const TSkinDescription skin = folder.Read();
        ASSERT_EQ(recorder.Messages().size(), c.Keys.size()) << c.Display;
        for (size_t i = 0; i < c.Keys.size(); ++i) {
            // DecodeColor's text comes first, then the skin file's name in brackets and the key
            // with its raw value; Entries holds the messages in the order they came.
            EXPECT_EQ(recorder.Entries[i].Text,
                      "Error decoding color value!\n[" + folder.Ini->FileName() + "] " + c.Keys[i]);
            EXPECT_EQ(recorder.Entries[i].Caption, "Error!");
        }
        if (c.Keys.empty()) {
            // In "0,128" the missing blue reads as 0, so there is no message and the background is
            // RGB(0, 128, 0).
            EXPECT_EQ(skin.BackColor, RGB(0, 128, 0));
        }
    }
}

TEST(SkinRead, PicturesFoundWithoutRegardToCase) {
    // Both SMALL.BMP and Small.bmp are written. The name in the skin matches Small.bmp exactly,
    // and that match is preferred to a match that ignores case.
    TSkinFolder folder("case", kPictures, {"BACK.BMP", "normal.bmp", "SMALL.BMP", "Small.bmp"});
    const TSkinDescription skin = folder.Read();
    EXPECT_EQ(skin.BackgroundPath, folder.Folder + "/BACK.BMP");
    EXPECT_EQ(skin.NormalFontPath, folder.Folder + "/normal.bmp");
    EXPECT_EQ(skin.SmallFontPath, folder.Folder + "/Small.bmp"); // the exact one first
    // Background keeps the name as written in the skin, while BackgroundPath carries the name
    // found on disk.
    EXPECT_EQ(skin.Background, "Back.bmp");
}

TEST(SkinRead, AFolderIsNoPicture) {
    TSkinFolder folder("folder", kPictures, {"Normal.bmp", "Small.bmp"});
    // A folder named back.bmp matches Back.bmp when case is ignored, but it is not a file, so
    // reading fails with a single message.
    std::filesystem::create_directory(folder.Folder + "/back.bmp");
    TScopedMessageRecorder recorder;
    TSkinDescription skin;
    EXPECT_FALSE(folder.Read(skin));
    EXPECT_EQ(recorder.Messages().size(), 1u);
}

TEST(SkinRead, TheDefaultSkin) {
    TScopedMessageRecorder recorder;
    // The skin shipped in the source tree is read in place, so an edit to skins/Default that
    // breaks reading fails here.
    const std::string folder = std::string(VQ_SOURCE_DIR) + "/skins/Default";
    TIniFile ini(folder + "/Skin.csk");
    TSkinDescription skin;
    ASSERT_TRUE(ReadSkin(ini, folder, skin));
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(skin.StartMode, mdAlgebraic);
    EXPECT_EQ(skin.StartBase, nbDEC);
    EXPECT_GT(skin.Width, 0);
    EXPECT_GT(skin.Height, 0);
    ASSERT_FALSE(skin.Buttons.empty());
    std::set<int> keys;
    for (const TSkinButton& button : skin.Buttons) {
        const AnsiString section = "Button " + IntToStr(button.Number);
        // Every ActionN key present in a section must decode to an action, so a misspelt action
        // name in the skin shows up. Action1 must be set on every button.
        const std::uint8_t actions[] = {button.Action1, button.Action2, button.Action3};
        for (int i = 0; i < 3; ++i) {
            const AnsiString key = "Action" + IntToStr(i + 1);
            if (ini.ValueExists(section, key)) {
                EXPECT_NE(actions[i], acNone) << section << " " << key;
            }
        }
        EXPECT_NE(button.Action1, acNone) << section;
        // No key may be bound to two buttons: insert's second member is false when the key is
        // already in the set. At least 30 buttons must have a key.
        if (button.Key != NoKeyAssigned) {
            EXPECT_TRUE(keys.insert(button.Key).second) << section << " key " << button.Key;
        }
    }
    EXPECT_GE(keys.size(), 30u);
}

// Values a damaged skin gives, clamped before anything computes with them.
TEST(SkinRead, DamagedValuesAreClamped) {
    const struct {
        const char* Display; // lines of [Display]
        const char* Button;  // lines of [Button 1]
        int Up, Down, Left, Top, Width, Height, FontSize, ButtonLeft, ButtonWidth;
    } cases[] = {
        // Row sizes at the int limit used to overflow the LCD's cell layout.
        {"UpRowSize=2147483647\nDownRowSize=2147483647\nHeight=40\n", "", 40, 40, 0, 0, 0, 40, 8, 0,
         0},
        // Positions at the int limits used to overflow the widget's geometry.
        {"Left=-2147483648\nTop=2147483647\nWidth=2147483647\nHeight=-5\n", "", 11, 12,
         -MaxSkinExtent, MaxSkinExtent, MaxSkinExtent, 0, 8, 0, 0},
        // A button as large as no bitmap can hold.
        {"Height=30\nFontSize=-3\n", "Left=-99999\nWidth=99999\n", 11, 12, 0, 0, 0, 30, 1,
         -MaxSkinExtent, MaxSkinExtent},
        {"Height=30\nFontSize=100000\n", "", 11, 12, 0, 0, 0, 30, MaxSkinFontSize, 0, 0},
        // Numbers not written as integers used to read as 0 (the default).
        {"Width=1e30\nHeight=2.5e2\nLeft=-1e30\nTop=7.9\n", "Width=1E5\n", 11, 12, -MaxSkinExtent,
         7, MaxSkinExtent, 250, 8, 0, MaxSkinExtent},
    };
    // Row sizes go no higher than the LCD height (40 here), and positions and sizes stay within
    // MaxSkinExtent either way, with a negative height raised to 0. The font size stays between 1
    // and MaxSkinFontSize. Exponent and decimal forms are read and then clamped: 7.9 gives 7 and
    // 2.5e2 gives 250.
    for (const auto& c : cases) {
        // Name=A gives [Button 1] a key even when the case adds no button lines.
        const std::string text = kPictures + c.Display + "[Button 1]\nName=A\n" + c.Button;
        TSkinFolder folder("clamped", text);
        const TSkinDescription skin = folder.Read();
        EXPECT_EQ(skin.UpRowSize, c.Up) << text;
        EXPECT_EQ(skin.DownRowSize, c.Down) << text;
        EXPECT_EQ(skin.Left, c.Left) << text;
        EXPECT_EQ(skin.Top, c.Top) << text;
        EXPECT_EQ(skin.Width, c.Width) << text;
        EXPECT_EQ(skin.Height, c.Height) << text;
        EXPECT_EQ(skin.FontSize, c.FontSize) << text;
        // The ASSERT stops the case before Buttons[0] would be read from an empty vector.
        ASSERT_EQ(skin.Buttons.size(), 1u);
        EXPECT_EQ(skin.Buttons[0].Left, c.ButtonLeft) << text;
        EXPECT_EQ(skin.Buttons[0].Width, c.ButtonWidth) << text;
    }
}

// A skin file with a byte order mark used to say its background was missing.
TEST(SkinRead, AByteOrderMarkIsNoPartOfTheFile) {
    TSkinFolder folder("bom", "\xEF\xBB\xBF[Main]\nModel=Bom\nBackground=Back.bmp\n[Display]\n"
                              "NormalFont=Normal.bmp\nSmallFont=Small.bmp\n");
    // Model=Bom is read only if the first line is still taken as the [Main] header despite the
    // bytes in front of it.
    EXPECT_EQ(folder.Read().Model, "Bom");
}

// An unreadable skin file used to say its background was missing.
TEST(SkinRead, AnUnreadableSkinFileSaysSo) {
    const std::string dir = ScratchDir("skin-unreadable");
    // Skin.csk is made a directory, so the path exists but cannot be read as a file.
    std::filesystem::create_directory(dir + "/Skin.csk");
    TIniFile ini(dir + "/Skin.csk");
    TScopedMessageRecorder recorder;
    TSkinDescription skin;
    EXPECT_FALSE(ReadSkin(ini, dir, skin));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    // Only this one message comes, naming the skin file's path in brackets, with no picture fault
    // after it.
    EXPECT_EQ(recorder.Last(TMessageRecorder::rkMessageBox)->Text,
              "[" + dir + "/Skin.csk]\nThe skin file can't be read!");
    // The window shows the model name all the same.
    EXPECT_EQ(skin.Model, SkinDefault(skModel));
}

// The LCD and the buttons must lie on the background: a smaller background
// used to run as a 1 x 1 window without a word.
TEST(SkinRead, PartsOffTheBackgroundAreRefused) {
    const struct {
        const char* Display;
        const char* Button;
        const char* Part; // empty: the skin fits
        const char* Keys; // the message named no key
    } cases[] = {
        {"Left=0\nTop=0\nWidth=100\nHeight=50\n", "Left=0\nTop=60\nWidth=100\nHeight=40\n", "", ""},
        {"Left=0\nTop=0\nWidth=101\nHeight=50\n", "", "The LCD",
         "[Display] Left=0, Top=0, Width=101, Height=50"},
        {"Left=-1\nTop=0\nWidth=10\nHeight=10\n", "", "The LCD",
         "[Display] Left=-1, Top=0, Width=10, Height=10"},
        {"Left=0\nTop=0\nWidth=10\nHeight=10\n", "Left=90\nTop=90\nWidth=11\nHeight=10\n",
         "Button 1 (A)", "[Button 1] Left=90, Top=90, Width=11, Height=10"},
        {"Left=0\nTop=0\nWidth=10\nHeight=10\n", "Left=0\nTop=0\nWidth=99999\nHeight=99999\n",
         "Button 1 (A)", "[Button 1] Left=0, Top=0, Width=32767, Height=32767"},
    };
    // The LCD and every button must lie within the 100 x 100 size passed to CheckSkinFits. A
    // 100-wide LCD at 0 fits and a 101-wide one does not, Left=-1 does not, and a button at 90
    // with width 11 ends at 101.
    for (const auto& c : cases) {
        const std::string text = kPictures + c.Display + "[Button 1]\nName=A\n" + c.Button;
        TSkinFolder folder("fits", text);
        const TSkinDescription skin = folder.Read();
        // The recorder starts after Read, so only CheckSkinFits' message is counted.
        TScopedMessageRecorder recorder;
        const bool fits = CheckSkinFits(skin, 100, 100);
        EXPECT_EQ(fits, std::string(c.Part).empty()) << text;
        if (fits) continue;
        ASSERT_EQ(recorder.Messages().size(), 1u);
        // The part is named as "The LCD" or as the button's section with its name in brackets. The
        // values shown are those after clamping, so 99999 appears as 32767, and the picture size
        // ends the message.
        EXPECT_EQ(recorder.Last(TMessageRecorder::rkMessageBox)->Text,
                  "[" + folder.Ini->FileName() + "]\n" + c.Part +
                      " does not fit on the background picture!\n" + c.Keys +
                      " on 100 x 100 pixels")
            << text;
    }
}
