#pragma once
// The About box's OK button: a bitmap button of kind OK that closes its
// dialog with the answer mrOk. Its glyph is drawn here, two 16 x 16 images
// side by side (normal, disabled) on a key colour taken from the bottom-left
// pixel, as bitmap buttons expect.

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/MouseEvents.h"

#include <QPushButton>

#include <memory>

// The glyph kinds of a bitmap button; only OK is used.
enum TBitBtnKind { bkCustom, bkOK };

// The glyph: 32 x 16 pixels, a green check mark on the left and its greyed,
// embossed form on the right, both on the key colour clOlive.
std::unique_ptr<TBitmap> MakeOKButtonGlyph();

class TVQOKButton : public QPushButton {
public:
    // Kind bkOK, ModalResult mrOk, the glyph (2 images), 85 x 28, caption "OK".
    explicit TVQOKButton(QWidget* owner);
    ~TVQOKButton() override;

    TBitBtnKind Kind() const { return FKind; }
    TModalResult ModalResult() const { return FModalResult; }
    const TBitmap& Glyph() const { return *FGlyph; }
    int NumGlyphs() const { return FNumGlyphs; }
    TCursor Cursor() const { return crDefault; }

private:
    void ShowGlyph();
    void Click();

    TBitBtnKind FKind = bkOK;
    TModalResult FModalResult = mrOk;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 2;
};
