#pragma once
// Stand-ins for the formula component and its nodes in the tests of the
// picture makers, and builders of pieces with known pixels.

#include "platform/Classes.h"
#include "values/Umakegrph.h"
#include "values/Umathgraph.h"
#include "values/uMathParserFonts.h"
#include "values/uQBitmap.h"

#include <initializer_list>
#include <memory>
#include <vector>

// The look of the pictures, as the formula component gives it.
class TFakeParser : public TMathImageSource {
public:
    const TMathParserFonts& GetFonts() const override { return Fonts; }
    TColor GetBackColor() const override { return BackColor; }
    int GetPrecision() const override { return 6; }
    int GetBaseSize() const override { return 10; }

    TMathParserFonts Fonts;
    TColor BackColor = clWhite;
};

// A node whose picture is a copy of a fixed piece.
class TPieceNode : public TMathImageNode {
public:
    TPieceNode(const AnsiString& func, const TQBitmap& piece) : FFunc(func), FPiece(&piece) {}
    std::unique_ptr<TQBitmap> GetImage(int) override {
        auto p = std::make_unique<TQBitmap>(&FPiece);
        LastImage = p.get();
        return p;
    }
    AnsiString GetFuncName() const override { return FFunc; }

    TQBitmap* LastImage = nullptr; // the picture last handed out

private:
    AnsiString FFunc;
    TQBitmap FPiece;
};

// A node that draws itself from its arguments, as a formula's node does:
// variable names and sub-nodes, through one of the typesetting routines.
class TFormulaNode : public TMathImageNode {
public:
    enum TKind { Infix, Prefix, Call };
    TFormulaNode(const TMathImageSource& parser, TKind kind, const AnsiString& func,
                 const AnsiString& op)
        : FParser(parser), FKind(kind), FFunc(func), FOp(op) {}

    TFormulaNode& Name(const AnsiString& name) {
        Names.Add(name);
        Nodes.push_back(nullptr);
        return *this;
    }
    TFormulaNode& Node(TMathImageNode* node) {
        Names.Add("");
        Nodes.push_back(node);
        return *this;
    }

    std::unique_ptr<TQBitmap> GetImage(int size) override {
        const int n = static_cast<int>(Nodes.size());
        switch (FKind) {
        case Infix:
            return MakeInfixOperatorImage(FOp, nullptr, Nodes.data(), &Names, &FParser, n, size);
        case Prefix:
            return MakePrefixOperatorImage(FOp, nullptr, Nodes.data(), &Names, &FParser, n, size);
        case Call:
            return MakeFunctionCallImage(FFunc, nullptr, Nodes.data(), &Names, &FParser, n, size);
        }
        return nullptr;
    }
    AnsiString GetFuncName() const override { return FFunc; }

    TStringList Names;
    std::vector<TMathImageNode*> Nodes;

private:
    const TMathImageSource& FParser;
    TKind FKind;
    AnsiString FFunc;
    AnsiString FOp;
};

inline TStringList Lines(std::initializer_list<const char*> lines) {
    TStringList list;
    for (const char* line : lines)
        list.Add(line);
    return list;
}

// A w x h piece of paper with a one-row line of ink on its reference row y.
inline std::unique_ptr<TQBitmap> AxisPiece(int w, int h, int y, TColor paper = clWhite,
                                           TColor ink = clRed) {
    auto p = std::make_unique<TQBitmap>(paper);
    p->SetHeight(h);
    p->SetWidth(w);
    p->Canvas()->Brush.SetColor(ink);
    p->Canvas()->FillRect(TRect(0, y, w, y + 1));
    p->SetPoint(w / 2, y);
    return p;
}

// The width of text in font at size, as a canvas measures it.
inline int TextWidthIn(const TFont& font, int size, const AnsiString& text) {
    TBitmap b(1, 1);
    b.Canvas()->Font.Assign(font);
    b.Canvas()->Font.SetSize(size);
    return b.Canvas()->TextWidth(text);
}

inline int TextHeightIn(const TFont& font, int size, const AnsiString& text) {
    TBitmap b(1, 1);
    b.Canvas()->Font.Assign(font);
    b.Canvas()->Font.SetSize(size);
    return b.Canvas()->TextHeight(text);
}

// Rows of column x (or columns of row y) of a picture that hold colour c.
inline std::vector<int> RowsOf(const TBitmap& b, int x, TColor c) {
    std::vector<int> rows;
    for (int y = 0; y < b.Height(); ++y)
        if (b.Pixels(x, y) == c) rows.push_back(y);
    return rows;
}
