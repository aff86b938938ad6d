/*
 * Gives the four formula fonts their faces and black ink, and keeps the shared colour in step with
 * them.
 */
#include "values/uMathParserFonts.h"

TMathParserFonts::TMathParserFonts(TMathImageSource* owner) : FOwner(owner) {
    FSymbolFont.SetName("Symbol");
    FIdentFont.SetName("MS Sans Serif");
    FStringFont.SetName("Courier New");
    FNumberFont.SetName("Times New Roman");
    for (TFont* f : {&FSymbolFont, &FIdentFont, &FStringFont, &FNumberFont})
        f->SetColor(clBlack);
}

void TMathParserFonts::SetColor(TColor c) {
    // The early return skips recolouring, so a font recoloured through its accessor keeps its
    // colour when SetColor gets the current colour.
    if (c == FColor) return;
    for (TFont* f : {&FSymbolFont, &FIdentFont, &FStringFont, &FNumberFont})
        f->SetColor(c);
    FColor = c;
}

void TMathParserFonts::Assign(const TMathParserFonts* source) {
    // A null source or the object itself changes nothing.
    if (source == nullptr || source == this) return;
    FSymbolFont.Assign(source->FSymbolFont);
    FIdentFont.Assign(source->FIdentFont);
    FStringFont.Assign(source->FStringFont);
    FNumberFont.Assign(source->FNumberFont);
    FColor = source->FColor;
}
