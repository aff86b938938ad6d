#pragma once
// The skin put on the main window: the background gives the window its face
// and outline, the LCD takes its place, fonts and colours, the logo takes
// the LCD's colours, and at the first activation one picture button is made
// per button of the skin. The window keeps one TSkinLoader and hands it its
// pieces; the loader keeps what it made (all owned by the form) and the
// description it read, so that the window needs no second look at the file.

#include "platform/Graphics.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"
#include "skin/Uskin.h"
#include "window/ImgButtonView.h"
#include "window/LCDDisplayWidget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TFormShaper;
class TLCDDisplay;

// The pieces of the main window a skin is applied to; all borrowed, the
// form and its shaper required.
struct TSkinWindow {
    // The form: parent of the LCD and of the buttons, repainted after each step.
    QWidget* Form = nullptr;
    // Gives the form the background's face and outline (the form's BkGr2).
    TFormShaper* Shaper = nullptr;
    // The window's soft key index (1..6) with its label and action code;
    // set empty for the six keys when the LCD has a soft-key row.
    std::function<void(int index, const AnsiString& label, std::uint8_t code)> SetSoftKey;
};

// Holds the LCD of a TSkinLCDView; a base of it, so that the LCD is made
// before the view and freed after it.
struct TSkinLCDHolder {
    explicit TSkinLCDHolder(std::unique_ptr<TLCDDisplay> lcd);
    ~TSkinLCDHolder();
    std::unique_ptr<TLCDDisplay> FOwnedLCD;
};

// The LCD on the form: a view that owns the LCD it shows, so that the form
// (its parent) frees both together.
class TSkinLCDView : private TSkinLCDHolder, public TLCDDisplayWidget {
public:
    TSkinLCDView(std::unique_ptr<TLCDDisplay> lcd, QWidget* form);
};

class TSkinLoader {
public:
    // Raises Exception without a form or a shaper.
    explicit TSkinLoader(const TSkinWindow& window);
    ~TSkinLoader();
    TSkinLoader(const TSkinLoader&) = delete;
    TSkinLoader& operator=(const TSkinLoader&) = delete;

    // Shows "Load background..." as the application title, reads the skin
    // file into skin (ReadSkin) and checks that its LCD has a size; false,
    // with the message shown, when the skin cannot be used. skin then holds
    // what was read, the model name and the stay-on-top flag at least.
    bool Read(const TIniFile& skinIni, const AnsiString& skinFolder, TSkinDescription& skin);
    // Read, then ApplySkin. When a picture is
    // missing, or the skin does not fit on its background, its message has
    // been shown once and nothing is made: the
    // answer is false, and the window ends its start there, making no
    // screens and writing no state file. A picture that is there but cannot
    // be read raises Exception, with nothing made either.
    bool LoadSkin(const TIniFile& skinIni, const AnsiString& skinFolder);
    // Applies a description ReadSkin has given, once per window: the
    // background into the shaper, the LCD on the form (fonts, row sizes,
    // bounds, colours, text font), the logo in the LCD's colours, and the
    // six soft keys emptied when the LCD has a soft-key row. The pictures
    // are read before anything is made, so that one that cannot be read
    // (Exception) leaves the window as it was. The start mode, base and
    // angle are the description's, for the window to apply. A skin whose
    // LCD or buttons do not lie on its background is refused like a missing
    // picture (CheckSkinFits): its message, nothing made, false.
    bool ApplySkin(const TSkinDescription& skin);

    // Once, at the first activation: the logo on the LCD when the skin
    // asks for it, then one picture button per button of the skin, in
    // order, on the form, cut from the background, each clicking
    // OnButtonClick. The application title counts the progress and ends as
    // the skin's model name.
    void CreateButtons();
    bool ButtonsCreated() const { return FButtonsCreated; }

    // The logo copied onto the LCD's canvas, centred in its text area, and
    // not into its picture buffer: the LCD's next repaint from the buffer
    // removes it, and the screens' drawing covers it. An LCD not painted
    // yet is painted first, so that its first showing keeps the logo.
    void DrawLogo();

    // The description last applied.
    const TSkinDescription& Skin() const { return FSkin; }
    // The LCD; null before a skin is applied.
    TLCDDisplay* Display() const { return FDisplay; }
    // The buttons in creation order (the first whose key matches a key
    // press takes it).
    const std::vector<TImgButton*>& Buttons() const { return FButtons; }
    // The logo as the LCD shows it.
    const TBitmap& Logo() const { return FLogo; }

    TImgButtonEvent OnButtonClick;

private:
    void CreateButton(const TSkinButton& description);
    void RepaintForm() const;

    TSkinWindow FWindow;
    TSkinDescription FSkin;
    TBitmap FLogo;
    TLCDDisplay* FDisplay = nullptr; // owned by its view, which the form owns
    std::vector<TImgButton*> FButtons;
    bool FButtonsCreated = false;
};
