#pragma once
// The fonts and the ink colour of a formula component's pictures. The
// picture makers set the point size they need on a copy of a font, so the
// sizes held here do not matter.

#include "platform/Graphics.h"

class TMathImageSource;

class TMathParserFonts {
public:
    // Faces "Symbol", "MS Sans Serif", "Courier New", "Times New Roman",
    // everything in clBlack. owner is kept, never read.
    explicit TMathParserFonts(TMathImageSource* owner = nullptr);
    TMathParserFonts(const TMathParserFonts&) = delete;
    TMathParserFonts& operator=(const TMathParserFonts&) = delete;

    // Operator glyphs, in the Symbol face's own encoding.
    TFont& SymbolFont() { return FSymbolFont; }
    const TFont& SymbolFont() const { return FSymbolFont; }
    // Function names, and operators written in letters.
    TFont& IdentFont() { return FIdentFont; }
    const TFont& IdentFont() const { return FIdentFont; }
    TFont& StringFont() { return FStringFont; }
    const TFont& StringFont() const { return FStringFont; }
    // Every value's picture.
    TFont& NumberFont() { return FNumberFont; }
    const TFont& NumberFont() const { return FNumberFont; }

    // Copy the attributes of font; the caller keeps font.
    void SetSymbolFont(const TFont& font) { FSymbolFont.Assign(font); }
    void SetIdentFont(const TFont& font) { FIdentFont.Assign(font); }
    void SetStringFont(const TFont& font) { FStringFont.Assign(font); }
    void SetNumberFont(const TFont& font) { FNumberFont.Assign(font); }

    // The ink of every picture.
    TColor Color() const { return FColor; }
    // Recolours the four fonts too; the current colour changes nothing.
    void SetColor(TColor c);

    // Takes the four fonts and the colour of source; null changes nothing.
    void Assign(const TMathParserFonts* source);

    TMathImageSource* Owner() const { return FOwner; }

private:
    TMathImageSource* FOwner;
    TFont FSymbolFont;
    TFont FIdentFont;
    TFont FStringFont;
    TFont FNumberFont;
    TColor FColor = clBlack;
};
