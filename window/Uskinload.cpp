#include "window/Uskinload.h"

#include "calculator/LCDDisplay.h"
#include "calculator/Ulogo.h"
#include "components/FormShaper.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platformui/Application.h"
#include "skin/Uactions.h"

#include <QWidget>

#include <utility>

namespace {

// Holds a shown window's updates off while it lasts: each child made and
// placed on it would otherwise mark the window again, a cost that grows
// with the children already there. Letting them on again marks it once.
class TUpdatesHeld {
public:
    explicit TUpdatesHeld(QWidget* window)
        : FWindow(window), FWereOn(window && window->updatesEnabled()) {
        if (FWereOn) FWindow->setUpdatesEnabled(false);
    }
    ~TUpdatesHeld() {
        if (FWereOn) FWindow->setUpdatesEnabled(true);
    }
    TUpdatesHeld(const TUpdatesHeld&) = delete;
    TUpdatesHeld& operator=(const TUpdatesHeld&) = delete;

private:
    QWidget* FWindow;
    bool FWereOn;
};

} // namespace

TSkinLCDHolder::TSkinLCDHolder(std::unique_ptr<TLCDDisplay> lcd) : FOwnedLCD(std::move(lcd)) {}

TSkinLCDHolder::~TSkinLCDHolder() = default;

TSkinLCDView::TSkinLCDView(std::unique_ptr<TLCDDisplay> lcd, QWidget* form)
    : TSkinLCDHolder(std::move(lcd)), TLCDDisplayWidget(*FOwnedLCD, form) {}

TSkinLoader::TSkinLoader(const TSkinWindow& window) : FWindow(window) {
    if (!FWindow.Form || !FWindow.Shaper) throw Exception("A skin needs a form and its shaper");
}

TSkinLoader::~TSkinLoader() = default;

bool TSkinLoader::Read(const TIniFile& skinIni, const AnsiString& skinFolder,
                       TSkinDescription& skin) {
    SetApplicationTitle("Load background...");
    return ReadSkin(skinIni, skinFolder, skin) && CheckLCDSize(skinIni, skin);
}

bool TSkinLoader::LoadSkin(const TIniFile& skinIni, const AnsiString& skinFolder) {
    TSkinDescription skin;
    return Read(skinIni, skinFolder, skin) && ApplySkin(skin);
}

bool TSkinLoader::ApplySkin(const TSkinDescription& skin) {
    if (FDisplay) throw Exception("The window has its skin already");
    // 1. Every picture is read, and the LCD and buttons found on the
    // background, before the window changes.
    TBitmap background;
    try {
        background.LoadFromFile(skin.BackgroundPath);
    } catch (const Exception& e) {
        // A background that is there but no picture is missing all the same.
        MessageBox("[" + skin.SkinFile + "]\n" + Utf8ToAnsi("Brak pliku z obrazem tła!") +
                       "\n[Main] Background=" + skin.Background + ": " + e.Message + "!",
                   Utf8ToAnsi("Błąd!"), MB_ICONERROR);
        return false;
    }
    if (!CheckSkinFits(skin, background.Width(), background.Height())) return false;
    auto lcd = std::make_unique<TLCDDisplay>();
    lcd->SetNormalFont(skin.NormalFontPath);
    lcd->SetSmallFont(skin.SmallFontPath);
    lcd->SetModeFont(skin.SmallFontPath);

    // 2. The LCD's layout, colours and text font.
    lcd->SetUpRowSize(skin.UpRowSize);
    lcd->SetDownRowSize(skin.DownRowSize);
    lcd->SetBounds(skin.Left, skin.Top, skin.Width, skin.Height);
    lcd->SetColor(skin.BackColor);
    lcd->Font().SetColor(skin.FontColor);
    lcd->SetFontColor(skin.FontColor);
    lcd->Font().SetName(skin.FontName);
    lcd->Font().SetSize(skin.FontSize);
    lcd->Font().SetCharset(EASTEUROPE_CHARSET);

    // 3. The window takes the face and outline, then the LCD.
    FSkin = skin;
    FWindow.Shaper->SetBkgndBitmap(std::move(background));
    FDisplay = lcd.get();
    (new TSkinLCDView(std::move(lcd), FWindow.Form))->show(); // the form owns it

    // 4. The logo in the LCD's colours.
    MakeLogo(FLogo);
    RecolorLogo(FLogo, FDisplay->Color(), FDisplay->FontColor());

    // 5. A soft-key row starts with six empty keys.
    if (FDisplay->DownRowSize() > 0 && FWindow.SetSoftKey)
        for (int i = 1; i <= 6; ++i)
            FWindow.SetSoftKey(i, "", acNone);
    return true;
}

void TSkinLoader::CreateButtons() {
    if (FButtonsCreated || !FDisplay) return;
    if (FSkin.ShowLogo) DrawLogo();
    RepaintForm();
    AnsiString title = "Initialize";
    SetApplicationTitle(title);
    {
        const TUpdatesHeld held(FWindow.Form);
        for (const TSkinButton& button : FSkin.Buttons) {
            if (button.Number % 4 == 0) SetApplicationTitle(title += ".");
            CreateButton(button);
        }
    }
    SetApplicationTitle(FSkin.Model);
    RepaintForm();
    FButtonsCreated = true;
}

void TSkinLoader::CreateButton(const TSkinButton& description) {
    auto* view = new TImgButtonView(FWindow.Form); // the form owns it
    TImgButton& button = view->Button();
    button.SetName(description.Name);
    button.SetKeyAssigned(description.Key);
    button.SetChar(description.Char);
    button.SetBitmap(&FWindow.Shaper->BkgndBitmap());
    button.SetBounds(description.Left, description.Top, description.Width, description.Height);
    button.SetKind(static_cast<TImgButtonKind>(description.Kind));
    button.SetVisible(true);
    button.SetEnabled(true);
    button.SetAction_1(description.Action1);
    button.SetAction_2(description.Action2);
    button.SetAction_3(description.Action3);
    button.OnClick = [this](TImgButton* sender) {
        if (OnButtonClick) OnButtonClick(sender);
    };
    FButtons.push_back(&button);
}

void TSkinLoader::DrawLogo() {
    if (!FDisplay) return;
    TLCDDisplay& lcd = *FDisplay;
    if (lcd.NeedsFullPaint()) lcd.Paint();
    const int x = (lcd.Width() - FLogo.Width()) / 2;
    const int y =
        lcd.UpRowSize() + (lcd.Height() - lcd.UpRowSize() - lcd.DownRowSize() - FLogo.Height()) / 2;
    lcd.GetCanvas()->Draw(x, y, &FLogo);
    lcd.Invalidate();
    RepaintForm();
}

void TSkinLoader::RepaintForm() const {
    FWindow.Form->repaint();
}
