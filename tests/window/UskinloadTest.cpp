// A skin put on a form: face and outline, the LCD, the logo, the soft keys
// and the picture buttons; a skin that cannot be used leaves the form as it
// was.

#include "window/Uskinload.h"
#include "calculator/LCDDisplay.h"
#include "calculator/Ulogo.h"
#include "components/FormShaper.h"
#include "platform/Dialogs.h"
#include "platformui/Application.h"
#include "skin/Uactions.h"
#include "tests/TestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shipped default skin in the source tree; tests load it in place and copy its pictures from
// it, never writing into it.
const std::string kDefaultSkin = std::string(VQ_SOURCE_DIR) + "/skins/Default";

// A form with its shaper and a loader, as the main window holds them.
struct TForm {
    // The window must hold the form, the shaper and the soft-key hook before the loader is made
    // from it. The hook captures this, so a TForm must stay where it was built and never be copied
    // or moved.
    TForm() {
        window.Form = &form;
        window.Shaper = &shaper;
        window.SetSoftKey = [this](int index, const AnsiString& label, std::uint8_t code) {
            // Each soft key the loader sets is recorded in call order, so tests can check index,
            // label and action code one by one.
            softKeys.push_back({index, label, code});
        };
        // Made last, from a window that is complete by now; loader is also the last member
        // declared, so everything it refers to already exists.
        loader = std::make_unique<TSkinLoader>(window);
    }

    // The skin's settings come from Skin.csk. The folder is passed as well, so the loader can find
    // the pictures the settings name.
    bool Load(const std::string& folder) {
        TIniFile ini(folder + "/Skin.csk");
        return loader->LoadSkin(ini, folder);
    }

    // findChildren searches the whole widget tree. After a load this gives 1 (the LCD alone) and 1
    // plus the button count once buttons exist.
    int Children() const { return form.findChildren<QWidget*>().size(); }

    struct TSoftKey {
        int Index;
        AnsiString Label;
        std::uint8_t Code;
    };
    QWidget form;
    // form is declared above, so it is already built when the shaper takes its address.
    TFormShaper shaper{&form};
    TSkinWindow window;
    std::vector<TSoftKey> softKeys;
    std::unique_ptr<TSkinLoader> loader;
};

// The default skin's pictures under another skin file.
std::string SkinWith(const std::string& name, const std::string& text) {
    // Only the three pictures are copied; the skin file comes entirely from text, so each test
    // decides every key the loader sees.
    const std::string folder = ScratchDir("skinload-" + name);
    for (const char* picture : {"Background.bmp", "NormalFont.bmp", "SmallFont.bmp"})
        std::filesystem::copy_file(kDefaultSkin + "/" + picture, folder + "/" + picture);
    // Binary mode writes each newline as a single byte, whatever the platform.
    std::ofstream(folder + "/Skin.csk", std::ios::binary) << text;
    return folder;
}

// Names exactly the three copied pictures. This is enough for the loader to find them, but not
// enough for a skin it accepts.
const std::string kPictures = "[Main]\nBackground=Background.bmp\n[Display]\n"
                              "NormalFont=NormalFont.bmp\nSmallFont=SmallFont.bmp\n";
// An LCD size, without which a skin is refused.
const std::string kSized = kPictures + "Width=360\nHeight=140\n";

} // namespace

TEST(SkinLoad, TheDefaultSkinOnAForm) {
    TScopedMessageRecorder recorder;
    TForm f;
    ASSERT_TRUE(f.Load(kDefaultSkin));
    EXPECT_TRUE(recorder.Messages().empty());
    // After a load and before CreateButtons, the title still shows the loader's progress text;
    // CreateButtons replaces it (see the next test).
    EXPECT_EQ(ApplicationTitle(), "Load background...");
    const TSkinDescription& skin = f.loader->Skin();

    // The face and outline.
    const TBitmap& face = f.shaper.BkgndBitmap();
    ASSERT_FALSE(face.Empty());
    EXPECT_EQ(f.form.width(), face.Width());
    EXPECT_EQ(f.form.height(), face.Height());
    EXPECT_TRUE(f.form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(f.form.mask().isEmpty());

    // The LCD as the skin describes it, on the form.
    TLCDDisplay* lcd = f.loader->Display();
    ASSERT_NE(lcd, nullptr);
    EXPECT_EQ(lcd->Left(), skin.Left);
    EXPECT_EQ(lcd->Top(), skin.Top);
    EXPECT_EQ(lcd->Width(), skin.Width);
    EXPECT_EQ(lcd->Height(), skin.Height);
    EXPECT_EQ(lcd->UpRowSize(), skin.UpRowSize);
    EXPECT_EQ(lcd->DownRowSize(), skin.DownRowSize);
    // These values are the default skin's LCD colours and font as its Skin.csk sets them, so
    // changes to that file show up here.
    EXPECT_EQ(lcd->Color(), RGB(199, 211, 174));
    EXPECT_EQ(lcd->FontColor(), RGB(28, 36, 32));
    EXPECT_EQ(lcd->Font().Color(), RGB(28, 36, 32));
    EXPECT_EQ(lcd->Font().Name(), "Arial");
    EXPECT_EQ(lcd->Font().Size(), 9);
    EXPECT_EQ(lcd->Font().Charset(), EASTEUROPE_CHARSET);
    EXPECT_EQ(lcd->NormalFont().GlyphWidth(), 12);
    EXPECT_EQ(lcd->SmallFont().GlyphWidth(), 6);
    EXPECT_EQ(lcd->ModeFont().GlyphWidth(), 6);
    EXPECT_GE(lcd->LineCount(), 4);
    EXPECT_GE(lcd->LineWidth(), 22);
    // The LCD is the only widget the load itself puts on the form.
    EXPECT_EQ(f.Children(), 1);

    // Six empty soft keys.
    ASSERT_EQ(f.softKeys.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.softKeys[i].Index, i + 1);
        EXPECT_EQ(f.softKeys[i].Label, "");
        EXPECT_EQ(f.softKeys[i].Code, acNone);
    }
}

TEST(SkinLoad, ButtonsAsTheSkinDescribesThem) {
    TForm f;
    ASSERT_TRUE(f.Load(kDefaultSkin));
    std::vector<TImgButton*> clicked;
    f.loader->OnButtonClick = [&](TImgButton* sender) { clicked.push_back(sender); };
    // Loading makes no buttons; they appear only when CreateButtons is called.
    EXPECT_TRUE(f.loader->Buttons().empty());
    f.loader->CreateButtons();
    ASSERT_TRUE(f.loader->ButtonsCreated());
    const auto& skin = f.loader->Skin().Buttons;
    const auto& buttons = f.loader->Buttons();
    ASSERT_EQ(buttons.size(), skin.size());
    EXPECT_EQ(f.Children(), 1 + int(skin.size()));
    EXPECT_EQ(ApplicationTitle(), "VQCalc");
    for (size_t i = 0; i < skin.size(); ++i) {
        const TImgButton& b = *buttons[i];
        EXPECT_EQ(b.Name(), skin[i].Name);
        // Bounds turns the skin's left, top, width and height into the rectangle the button
        // occupies.
        EXPECT_EQ(b.BoundsRect(), Bounds(skin[i].Left, skin[i].Top, skin[i].Width, skin[i].Height));
        EXPECT_EQ(b.KeyAssigned(), skin[i].Key);
        EXPECT_EQ(b.Char(), skin[i].Char);
        EXPECT_EQ(b.Kind(), skin[i].Kind);
        EXPECT_EQ(b.Action_1(), skin[i].Action1);
        EXPECT_EQ(b.Action_2(), skin[i].Action2);
        EXPECT_EQ(b.Action_3(), skin[i].Action3);
        EXPECT_EQ(b.Action_4(), 0);
        // Every button shares the one background the shaper holds rather than a picture of its
        // own.
        EXPECT_EQ(b.Bitmap(), &f.shaper.BkgndBitmap());
        EXPECT_TRUE(b.Visible());
        EXPECT_TRUE(b.Enabled());
    }
    // The face is cut from the background under the button.
    const TImgButton& first = *buttons[0];
    // Pixel (3, 4) of the face must equal the background pixel offset by the button's Left and
    // Top, so the cut is taken from the button's own place.
    EXPECT_EQ(first.Face().Pixels(3, 4),
              f.shaper.BkgndBitmap().Pixels(first.Left() + 3, first.Top() + 4));

    // A click reaches the window with the button as sender.
    TImgButton& last = *buttons.back();
    // A left press and release at (1, 1), inside the button, make one click; OnButtonClick was set
    // before the buttons were made.
    last.MouseDown(mbLeft, ssLeft, 1, 1);
    last.MouseUp(mbLeft, 0, 1, 1);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], &last);

    // Only once.
    f.loader->CreateButtons();
    EXPECT_EQ(f.loader->Buttons().size(), skin.size());
    EXPECT_EQ(f.Children(), 1 + int(skin.size()));
}

TEST(SkinLoad, AMissingPictureEndsTheStartCleanly) {
    // The first text names a background that does not exist; the second names a font picture "?"
    // in a skin otherwise able to load.
    for (const char* text : {"[Main]\nBackground=Gone.bmp\n",
                             "[Main]\nBackground=Background.bmp\n[Display]\nNormalFont=?\n"}) {
        TScopedMessageRecorder recorder;
        TForm f;
        const QSize size = f.form.size();
        EXPECT_FALSE(f.Load(SkinWith("missing", text))) << text;
        // One message per failure; after it the form keeps its size, gets no widgets, background
        // or soft keys.
        EXPECT_EQ(recorder.Messages().size(), 1u);
        EXPECT_EQ(f.loader->Display(), nullptr);
        EXPECT_EQ(f.Children(), 0);
        EXPECT_TRUE(f.shaper.BkgndBitmap().Empty());
        EXPECT_EQ(f.form.size(), size);
        EXPECT_TRUE(f.softKeys.empty());
        f.loader->CreateButtons(); // a window that goes on anyway makes nothing
        EXPECT_TRUE(f.loader->Buttons().empty());
        EXPECT_FALSE(f.loader->ButtonsCreated());
        EXPECT_EQ(f.Children(), 0);
    }
}

// A background smaller than the LCD or a button used to run as a 1 x 1
// window without a word.
TEST(SkinLoad, ASkinOffItsBackgroundEndsTheStartCleanly) {
    // The first part asks for an LCD 32767 wide, the second for a 99999-square button; each lies
    // outside the copied background.
    for (const char* part :
         {"Width=32767\nHeight=10\n", "[Button 1]\nName=Big\nWidth=99999\nHeight=99999\n"}) {
        TScopedMessageRecorder recorder;
        TForm f;
        EXPECT_FALSE(f.Load(SkinWith("offside", kPictures + part))) << part;
        EXPECT_EQ(recorder.Messages().size(), 1u);
        EXPECT_EQ(f.loader->Display(), nullptr);
        EXPECT_EQ(f.Children(), 0);
        EXPECT_TRUE(f.shaper.BkgndBitmap().Empty());
    }
}

// Each key read once scanned the whole file: 10,000 buttons took minutes.
// The load takes well under a second here (bench_skinread measures the
// reader); the bound is wide so that a loaded CI machine never trips it,
// while a quadratic reader still would.
TEST(SkinLoad, TenThousandButtonsLoadInLinearTime) {
    // The LCD is 10 x 10 pixels. Each button sits at Left n % 100 (0 to 99), Top 20, 4 x 4 pixels,
    // so one file holds 10,000 button sections.
    std::string text = kPictures + "Width=10\nHeight=10\n";
    for (int n = 1; n <= 10000; ++n)
        text += "[Button " + std::to_string(n) + "]\nName=B" + std::to_string(n) +
                "\nLeft=" + std::to_string(n % 100) +
                "\nTop=20\nWidth=4\nHeight=4\n"
                "Key=65\nAction1=Sin\nChar=a\n";
    const std::string folder = SkinWith("many", text);
    TForm f;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(f.Load(folder));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(f.loader->Skin().Buttons.size(), 10000u);
    EXPECT_EQ(f.loader->Skin().Buttons.back().Name, "B10000");
    // The bound is in seconds.
    EXPECT_LT(took.count(), 20.0);
}

// Each pass makes a fresh skin in which one picture is replaced by a few bytes that start like a
// bitmap but are none.
TEST(SkinLoad, AnUnreadablePictureChangesNothing) {
    for (const char* picture : {"Background.bmp", "SmallFont.bmp"}) {
        const std::string folder = SkinWith("unreadable", kSized);
        std::ofstream(folder + "/" + picture, std::ios::binary | std::ios::trunc) << "BM nothing";
        TScopedMessageRecorder recorder;
        TForm f;
        if (std::string(picture) == "Background.bmp") {
            // A background that is no picture raised an exception that named no key.
            EXPECT_FALSE(f.Load(folder));
            ASSERT_EQ(recorder.Messages().size(), 1u);
            EXPECT_NE(
                recorder.Messages()[0].find("\n[Main] Background=Background.bmp: Bitmap file \"" +
                                            folder + "/Background.bmp\" is not valid"),
                AnsiString::npos)
                << recorder.Messages()[0];
        } else {
            // A font picture that is no picture is not turned into a message: the Exception leaves
            // Load.
            EXPECT_THROW(f.Load(folder), Exception) << picture;
        }
        // Whether Load fails or throws, the form gets no LCD, no widget and no background.
        EXPECT_EQ(f.loader->Display(), nullptr);
        EXPECT_EQ(f.Children(), 0);
        EXPECT_TRUE(f.shaper.BkgndBitmap().Empty());
    }
}

TEST(SkinLoad, NoSoftKeysWithoutTheirRow) {
    TForm f;
    // Without a soft-key row, SetSoftKey is never called, though the skin loads.
    ASSERT_TRUE(f.Load(SkinWith("norow", kSized + "DownRowSize=0\n")));
    EXPECT_EQ(f.loader->Display()->DownRowSize(), 0);
    EXPECT_TRUE(f.softKeys.empty());
}

TEST(SkinLoad, TheLogoInTheLCDsColours) {
    TForm f;
    // Paper black and ink white; MakeLogo gives the shipped logo to compare against.
    ASSERT_TRUE(f.Load(SkinWith("logocolours", kSized + "BackColor=0,0,0\n"
                                                        "FontColor=255,255,255\n")));
    TBitmap expected;
    MakeLogo(expected);
    const TBitmap& logo = f.loader->Logo();
    ASSERT_EQ(logo.Width(), LogoWidth);
    ASSERT_EQ(logo.Height(), LogoHeight);
    // Paper black and ink white: the shipped picture inverted, pixel for pixel.
    for (int y = 0; y < LogoHeight; ++y)
        for (int x = 0; x < LogoWidth; ++x)
            ASSERT_EQ(logo.Pixels(x, y), expected.Pixels(x, y) ^ 0xFFFFFF) << x << "," << y;
}

TEST(SkinLoad, TheLogoOnTheCanvasOnly) {
    const struct {
        const char* Logo;
        int Left, Top, Width, Height, Up, Down;
    } cases[] = {
        {"1", 40, 50, 288, 133, 11, 12}, // x 66, y 11 + 17
        {"1", 0, 0, 120, 60, 11, 12},    // smaller than the logo: both offsets negative
        {"0", 40, 50, 288, 133, 11, 12},
    };
    // Each case loads its own skin with one button, then creates the buttons so the logo is drawn
    // before the checks.
    for (const auto& c : cases) {
        TForm f;
        const std::string text =
            "[Main]\nLogo=" + std::string(c.Logo) + "\nBackground=Background.bmp\n" +
            "[Display]\nNormalFont=NormalFont.bmp\nSmallFont=SmallFont.bmp\n" +
            "BackColor=199,211,174\nFontColor=28,36,32\n" + "Left=" + std::to_string(c.Left) +
            "\nTop=" + std::to_string(c.Top) + "\nWidth=" + std::to_string(c.Width) +
            "\nHeight=" + std::to_string(c.Height) + "\nUpRowSize=" + std::to_string(c.Up) +
            "\nDownRowSize=" + std::to_string(c.Down) +
            "\n[Button 1]\nLeft=10\nTop=10\nWidth=20\nHeight=20\n";
        ASSERT_TRUE(f.Load(SkinWith("logo", text)));
        f.loader->CreateButtons();
        const TLCDDisplay& lcd = *f.loader->Display();
        const TBitmap& canvas = lcd.GetCanvasBitmap();
        const TBitmap& logo = f.loader->Logo();
        // Centred across the whole LCD width, but vertically only in the space between the up and
        // down rows.
        const int x = (c.Width - LogoWidth) / 2; // both truncate toward zero
        const int y = c.Up + (c.Height - c.Up - c.Down - LogoHeight) / 2;
        int same = 0, inBuffer = 0, inside = 0;
        for (int j = 0; j < LogoHeight; ++j)
            for (int i = 0; i < LogoWidth; ++i) {
                // Logo pixels outside the LCD rectangle are skipped. In the small case the offsets
                // are negative, so only the overlap counts, and inside > 0 makes sure there is
                // one.
                if (!TRect(0, 0, c.Width, c.Height).Contains(TPoint(x + i, y + j))) continue;
                ++inside;
                // Booleans add as 0 or 1, so same counts matching pixels on the canvas and
                // inBuffer counts them in the buffer bitmap.
                same += canvas.Pixels(x + i, y + j) == logo.Pixels(i, j);
                inBuffer += lcd.GetBufferBitmap().Pixels(x + i, y + j) == logo.Pixels(i, j);
            }
        ASSERT_GT(inside, 0);
        if (std::string(c.Logo) == "1") {
            EXPECT_EQ(same, inside) << c.Width;
            EXPECT_LT(inBuffer, inside) << c.Width; // the buffer keeps the LCD's own picture
        } else {
            // With Logo=0, at least one covered pixel differs from the logo, so the canvas does
            // not show it.
            EXPECT_LT(same, inside);
        }
    }
}
