#pragma once
// What the picture makers need from the formula component and from a node
// of a compiled formula, and nothing more. TMathParser implements
// TMathImageSource and TMathNode implements TMathImageNode; the value
// pictures and the typesetting routines see only these, so they build and
// are tested without the formula engine.

#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "values/uQBitmap.h"

#include <memory>

class TMathParserFonts;

// The look of every picture: the formula component's fonts, paper colour,
// number precision and base font size.
class TMathImageSource {
public:
    virtual ~TMathImageSource() = default;

    // The four fonts and the ink colour (Color) of the pictures.
    virtual const TMathParserFonts& GetFonts() const = 0;
    // The paper of the pictures.
    virtual TColor GetBackColor() const = 0;
    // Digits after the point of the numbers drawn, 0 to 9.
    virtual int GetPrecision() const = 0;
    // Font size in points of a whole formula's picture, 6 to 36.
    virtual int GetBaseSize() const = 0;
};

// One application of a function in a compiled formula, as an argument of
// the node above it.
class TMathImageNode {
public:
    virtual ~TMathImageNode() = default;

    // A new picture of the application at the font size (points), owned by
    // the caller; null when it has none.
    virtual std::unique_ptr<TQBitmap> GetImage(int size) = 0;
    // The name of the node's function as the formula writes it ("+", "Sin");
    // "" when the node has no function.
    virtual AnsiString GetFuncName() const = 0;
};
